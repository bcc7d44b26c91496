#pragma once
// The main menu after login: a framed box in the middle of the screen, over the menu sky, listing
// the rows of one menu level at a time (0 the top level, 1 a second-level list, 2 the leaderboard
// kinds). Above the play list it shows the player's name, level, cups, money, rank and avatar.
// Choosing a row opens the next level in the same box or starts an action: a request to the game
// server with a wait or OK box, a dialog, or another screen shown with the menu as its back screen.
// The box closes and reopens around every change of level; input waits while it moves. The right
// soft key steps back one level, and on the top level asks whether to leave the server.
//
// The login-success callback builds the one instance (CCanvas::menuScr) the first time; every
// screen that ends on the menu calls show(). The captions and lists are statics and outlive the
// instance. Render thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Position.h"
#include "screen/CScreen.h"
#include "screen/KeypadNav.h"

class Command;

class MenuScr : public CScreen, public KeypadNav {
public:
    // Top-level entry ids; row 2 is the event (menu type 0) or the advert (type 1), -1 when the menu
    // built last has no such row.
    static constexpr int8_t MENU_CHOINGAY = 0;
    static constexpr int8_t MENU_CUAHANG = 1;
    static int8_t MENU_SUKIEN;
    static int8_t MENU_QUANGCAO;
    static constexpr int8_t MENU_NAPTIEN = 3;
    static constexpr int8_t MENU_BANGHOI = 4;
    static constexpr int8_t MENU_TINTUC = 5;
    static constexpr int8_t MENU_CAUHINH = 6;
    // Play list rows.
    static constexpr int8_t MENU_DENKHUVUC = 0;
    static constexpr int8_t MENU_CHONNHANVAT = 1;
    static constexpr int8_t MENU_LEVEL = 2;
    static constexpr int8_t MENU_TRANGBI = 3;
    static constexpr int8_t MENU_LUYENTAP = 4;
    static constexpr int8_t MENU_QUAYSO = 5;
    // Shop list rows.
    static constexpr int8_t MENU_CUAHANG_ITEM = 0;
    static constexpr int8_t MENU_CUAHANG_TRANGBI = 1;
    static constexpr int8_t MENU_CUAHANG_LINHTINH = 2;
    static constexpr int8_t MENU_CUAHANG_BIEDOI = 3;
    // Information list rows.
    static constexpr int8_t MENU_BANXEPHANG = 0;
    static constexpr int8_t MENU_BANBE = 1;
    static constexpr int8_t MENU_TOPDOI = 2;
    static constexpr int8_t MENU_THANHTICH = 3;
    static constexpr int8_t MENU_ARCHIVEMENT = 4;
    static constexpr int8_t MENU_TINNHAN = 5;
    static constexpr int8_t MENU_DOIMATKHAU = 6;
    // Leaderboard kinds.
    static constexpr int8_t TOPCAOTHU = 0;
    static constexpr int8_t TOP_DAIGIAXU = 1;
    static constexpr int8_t TOP_DAIGIALUONG = 2;
    static constexpr int8_t TOP_CAOTHUTUAN = 3;
    static constexpr int8_t TOP_XUTUAN = 4;
    // Further list ids of subMenuString.
    static constexpr int8_t MENU_TUYCHONKHAC = 5;
    static constexpr int8_t MENU_CHOINHANH = 6;
    static constexpr int8_t MENU_XEPHANG = 7;
    static constexpr int8_t MENU_NGAUNHIEN = 8;
    static constexpr int8_t MENU_CHONBAN = 9;
    // Play-now modes and options (lists that are built but not shown).
    static constexpr int8_t MENU_1VS1 = 0;
    static constexpr int8_t MENU_2VS2 = 1;
    static constexpr int8_t MENU_3VS3 = 2;
    static constexpr int8_t MENU_4VS4 = 3;
    static constexpr int8_t MENU_CAUHINH1 = 0;
    static constexpr int8_t MENU_GAMEKHAC = 1;
    static constexpr int8_t MENU_ABOUT = 2;

    // Box geometry that does not change.
    static constexpr int32_t W = 152;
    static constexpr int32_t SELECT_COLOR = 0x337DFF;

    // The event caption (upper case), the event web link and the link offered to a player without
    // a clan, from the login answer.
    static std::string suKienStr;
    static std::string linkWapStr;
    static std::string linkTeam;
    // The description and the download link of an advertised other game.
    static std::string gameContent;
    static std::string gameLink;

    // Captions of the top-level rows, and the lists of the lower levels by entry or list id.
    static std::vector<std::string> menuString;
    static std::array<std::vector<std::string>, 10> subMenuString;
    // One x per row of the level on show; its length is the level's row count.
    static std::vector<int32_t> menuX;
    static int32_t curMenuLevel;
    static int32_t curMenuSelect;
    static int32_t curSubMenuSelect;
    // Training was chosen (the map manager starts it once the map is in); the upgrade row was
    // chosen (the character answer then opens the level screen).
    static bool isTraining;
    static bool viewInfo;

    // Rebuilds the top-level rows (type 0 standard, row 2 the event; type 1 advert, row 2 the
    // advertised game) and the lower lists; the caller writes row 2's caption. Any other type only
    // rebuilds the lower lists.
    static void getIdMenu(int32_t type);
    static void reset();

    MenuScr();

    void paint(mGraphics& g) override;
    void update() override;
    void mainLoop() override;
    void moveCamera() override;
    using CScreen::show;
    void show() override;
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;

    // Shows the advert screen.
    virtual void goToGame();
    // Lays the box out for the level on show.
    virtual void getRectHeight();
    // Switches to `level` with `sel` as the open entry (levels 1, 2) or the highlighted row (0).
    virtual void activeCroll(int32_t level, int32_t sel);
    // Reopens the hidden box (dialogs started from the menu call it when dismissed).
    virtual void startScrollDown();
    // Closes the box, then performs the highlighted row (into) or steps back one level.
    virtual void startScrollUp(bool into);
    // One frame of the closing and of the opening animation.
    virtual void scrollUp();
    virtual void scrollDown();
    virtual void createIAction();
    // The exit question of the top level.
    virtual void doExit();
    virtual void doClan();
    virtual void doLevelUp();
    virtual void doEquip();
    virtual void doTopClan();
    // Performs the highlighted row of the level on show.
    virtual void getMenuLevel();
    // Chooses the highlighted row: the box closes, then the row is performed.
    virtual void doFire();
    // Starts the local training battle from the server's start values: turn time, per seat the
    // start x (-1 empty), y and hit points, and the five outfit ids of the opponent.
    virtual void doTraining(int8_t first, int8_t turnTime, const std::vector<int16_t>& xs,
                            const std::vector<int16_t>& ys, const std::vector<int16_t>& hps,
                            const std::vector<int16_t>& equip);
    // Shows the equipment shop (its list has arrived).
    virtual void doEquipItem();
    virtual void doChargeMoney();
    virtual void doRequestRoomList();
    // The three-step password change.
    virtual void doChangePass();
    bool keypadNav(int direction) override;
    bool keypadOk() override;

    // Rows of the level on show.
    static int32_t rowCount() { return static_cast<int32_t>(menuX.size()); }

    // The highlighted row and the row pitch.
    int32_t select = 0;
    int32_t dis = 32;
    // The box: top of the frame, top of the first row, frame height now and when open, height of
    // the row area, rows that fit.
    int32_t yB = 0;
    int32_t yMenu = 0;
    int32_t hB = 0;
    int32_t hBMax = 0;
    int32_t hMenu = 0;
    int32_t nItemShow = 0;
    // The most rows the box shows at once.
    static constexpr int32_t kMaxRowsShown = 6;
    // Row scrolling: offset on show, target, fraction accumulator, last step.
    int32_t cmy = 0;
    int32_t cmtoY = 0;
    int32_t cmdy = 0;
    int32_t cmvy = 0;
    // Dragging: offset when the drag began, a drag is under way, drag multiplier.
    int32_t pa = 0;
    bool trans = false;
    int32_t speed = 1;
    // The box is hidden while an action runs; it is opening; it is closing, into the highlighted
    // row (levelUp) or back one level.
    bool hide = false;
    bool scrollDownFlag = false;
    bool scrollUpFlag = false;
    bool levelUp = false;
    // Marquee of over-long top-level captions: x the offset, y the direction.
    Position transText1{0, 1};
    std::shared_ptr<Command> cmdExit, cmdExitGame;
    // The entries of the password change: old, new, new again.
    std::array<std::string, 3> passEntries;

private:
    // Scrolls so that `row` of `count` rows shows.
    void activeCMTOY(int32_t row, int32_t count);
    bool moving() const { return scrollDownFlag || scrollUpFlag; }
    void doPlayRow(int32_t row);
    void doShopRow(int32_t row);
    void doInfoRow(int32_t row);
    void paintInformation(mGraphics& g, int32_t x, int32_t y);
    // The "Trở ra" command: close and step back one level.
    void stepBack();
    void passStep(int32_t step);
};
