#pragma once
// The one canvas of the application: it owns the current screen, the modal dialog, the popups and
// the long-lived screens, runs the paced logic step, the per-frame work and the drawing of a frame,
// and routes input. Everything else reaches it through its static members.
//
// The application object builds the one instance at start (GameMidlet::gameCanvas); its constructor
// shows the splash screen and builds the long-lived screens and dialogs, which the game reset builds
// again. Its logic step also sends the keep-alive ping every 30 s, offers a reconnection while no
// ping answer has come, and counts the steps that release the message dispatch gate. Besides, it
// holds the static services the rest of the game leans on (the logical screen size, the platform
// predicates, the resource-path rule, the shared random numbers, the image cutting and rotation
// helpers, defined beside the drawing code). The frame's work and the input routing are defined
// in CCanvasScreens.cpp, the data-pack cache in CCanvasData.cpp. Render thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CLib/mVector.h"
#include "app/MotherCanvas.h"
#include "base/DeviceFacts.h"
#include "codec/JavaRandom.h"

namespace codec {
class DataInputStream;
}

class Image;
class mImage;
class mGraphics;
class IAction;
class IAction2;
class CScreen;
class Dialog;
class MsgDlg;
class InputDlg;
class Menu;
class PauseMenu;
class Popup;
class MsgPopup;
class InfoPopup;
class GameScr;
class LoginScr;
class ConfigScr;
class MenuScr;
class MsgScreen;
class SplashScr;
class ServerListScreen;
class ListScr;
class PrepareScr;
class Inventory;
class EquipScreen;
class ShopEquipment;
class ShopLinhTinh;
class ShopBietDoi;
class ClanScreen;
class MissionScreen;
class ArchivementScr;
class FomulaScreen;
class LuckyGame;
class LuckyGifrScreen;
class MoneyScr;
class ChangePlayerCSr;
class LevelScreen;
class RoomListScr2;
class BoardListScr;
class RoomListScr;
class ShopItem;
class QuangCao;
class IconManager;

class CCanvas : public MotherCanvas {
public:
    // The logical screen size every screen lays out for, and its halves (copied from MotherCanvas
    // once the zoom level is chosen). The size is the device facts' logical size, which the device
    // layer reads there.
    static inline int32_t& width = base::DeviceFacts::width;
    static inline int32_t& hieght = base::DeviceFacts::height;
    static int32_t hw;
    static int32_t hh;

    // The shared pseudo-random generator behind random(a, b).
    static java::Random r;

    // Device predicates over GameMidlet::DEVICE and the build mode (all false on this platform).
    static bool isPc();
    static bool isAndroid();
    static bool isOldPhone();
    static bool isDebugging();

    // Where a resource file lies among the read-only resources: "res/" + path ("/res/" + path on a
    // PC device kind).
    static std::string getClassPathConfig(const std::string& path);

    // a + a uniform draw in [0, b - a): a value in [a, b). With b <= a there is no such value; the
    // result is then a, so a caller's degenerate range never fails.
    static int32_t random(int32_t a, int32_t b);

    // Frame n of a vertical strip of square frames, as a new image (made at once, or with its
    // texture handed to `done` on the render thread).
    static std::shared_ptr<Image> cutImage(const std::shared_ptr<mImage>& strip, int32_t n);
    static std::shared_ptr<Image> cutImage(const std::shared_ptr<mImage>& strip, int32_t n,
                                           std::shared_ptr<IAction2> done);
    // A copy of `source` rotated by `angle` degrees about its centre, handed to `done`.
    static void rotateImage(const std::shared_ptr<Image>& source, int32_t angle, mGraphics& g, int32_t x,
                            int32_t y, bool flag, std::shared_ptr<IAction2> done);
    // Draws `image` rotated by `angle` degrees with its centre at (x, y).
    static void rotateImage(const std::shared_ptr<mImage>& image, int32_t angle, mGraphics& g, int32_t x,
                            int32_t y, bool flag);

    // The current screen, the modal dialog over it (none when absent), the shared message and
    // input dialogs, the command menu, the battle's pause menu, and the popups in display order.
    static std::shared_ptr<CScreen> curScr;
    static std::shared_ptr<Dialog> currentDialog;
    static std::shared_ptr<MsgDlg> msgdlg;
    static std::shared_ptr<InputDlg> inputDlg;
    static std::shared_ptr<Menu> menu;
    static std::shared_ptr<PauseMenu> pausemenu;
    static mVector<std::shared_ptr<Popup>> arrPopups;
    static std::shared_ptr<MsgPopup> msgPopup;
    static std::shared_ptr<InfoPopup> infoPopup;
    // Long-lived screens the toolkit reaches: the battle, the private messages, the main menu, the
    // login. Absent until their users build them.
    static std::shared_ptr<GameScr> gameScr;
    static std::shared_ptr<MsgScreen> msgScr;
    static std::shared_ptr<MenuScr> menuScr;
    static std::shared_ptr<LoginScr> loginScr;
    // The settings screen, built by its first user (the main menu).
    static std::shared_ptr<ConfigScr> configScr;
    // The splash screen (the first screen; the login screen drops it), and the long-lived screens
    // that loadScreen builds, at start and after every game reset.
    static std::shared_ptr<SplashScr> splashScr;
    static std::shared_ptr<ServerListScreen> serverListScreen;
    static std::shared_ptr<ListScr> listScr;
    static std::shared_ptr<PrepareScr> prepareScr;
    static std::shared_ptr<Inventory> inventory;
    static std::shared_ptr<EquipScreen> equipScreen;
    static std::shared_ptr<ShopEquipment> shopEquipScr;
    static std::shared_ptr<ShopLinhTinh> shopLinhtinh;
    static std::shared_ptr<FomulaScreen> fomulaScreen;
    // Type 1 shows one clan's information, type 0 the clan ranking.
    static std::shared_ptr<ClanScreen> clanScreen;
    static std::shared_ptr<ClanScreen> topClanScreen;
    static std::shared_ptr<ArchivementScr> archScreen;
    static std::shared_ptr<LuckyGame> luckyGame;
    static std::shared_ptr<LuckyGifrScreen> luckyGifrScreen;
    static std::shared_ptr<MoneyScr> moneyScr;
    // Made when first needed (the clan shop on its first list, the others by the main menu or the
    // messages that open them); the game reset drops them.
    static std::shared_ptr<ShopBietDoi> shopBietDoi;
    static std::shared_ptr<ChangePlayerCSr> changePScr;
    static std::shared_ptr<LevelScreen> levelScreen;
    static std::shared_ptr<MissionScreen> missionScreen;
    // The lobby's area and board lists and the advert screen: built when their messages first
    // arrive, dropped by the game reset.
    static std::shared_ptr<RoomListScr2> roomListScr2;
    static std::shared_ptr<BoardListScr> boardListScr;
    // The room's map choice (the room screen makes it) and the battle-item shop (made at start).
    static std::shared_ptr<RoomListScr> roomListScr;
    static std::shared_ptr<ShopItem> shopItemScr;
    static std::shared_ptr<QuangCao> quangCaoScr;
    // The clan-icon cache.
    static std::shared_ptr<IconManager> iconMn;

    // A legacy device flag, never set.
    static bool isBB;
    // Wall-clock time of the last keep-alive ping.
    static int64_t lastKeepAlivePing;
    // The reconnect offer has been made and not answered (shared with the ping answer's handler).
    static bool isReconnect;
    // Anti-flood countdown of the private-message screen, lowered by one per step.
    static int32_t waitSendMessage;
    // An animation ended: the dispatch gate opens three steps later (tNotify counts them). Shared
    // with the session and the battle code.
    static bool lockNotify;
    static int32_t tNotify;
    // Steps spent with the dispatch gate closed, counted across holds; the 3001st opens it.
    static int32_t countNotify;
    static constexpr int64_t KEEP_ALIVE_MS = 30000;
    static constexpr int32_t GATE_RELEASE_STEPS = 3001;

    // Builds the canvas: the zoom level and logical size, the splash screen, the long-lived screens,
    // and the hooks through which the network code reaches the canvas.
    CCanvas();
    ~CCanvas() override;
    // Copies the screen size, shows the splash screen and builds the long-lived screens.
    void screenInit(bool unused);
    // Builds the long-lived screens, dialogs and popups (start and game reset).
    static void loadScreen();
    // Drops them and makes a fresh message dialog and popup list (game reset, before loadScreen).
    static void onClearCCanvas();
    // The screen part of the game reset: rebuilt screens, the server list shown.
    static void rebuildAfterReset();
    // The reconnect offer of the logic step (a yes/no dialog while no ping answer has come).
    static void offerReconnect();

    // The device has a touch screen (always, here): screens lay out touch controls.
    static bool isTouch;
    // Logic-step counter, 0 to 10000, +1 at the start of every update.
    static int32_t gameTick;
    // Time of the last pointer release, and whether the latest press is a double click: for a touch,
    // a press within MAX_TIME_CLICK of the last release; for a mouse, a press the desktop counts as
    // the second click or later (its own double-click time, far longer than a finger's 120 ms).
    static int64_t timeClick;
    static constexpr int32_t MAX_TIME_CLICK = 120;
    static bool isDoubleClick;
    // The desktop's click count of the mouse press about to be handled (1 a single click, 2 a double
    // click, ...), 0 for a touch; set by the input processor before each press.
    static int32_t pressClicks;

    // Per game key index (2 up, 8 down, 4 left, 6 right, 5 fire, 12 and 13 the soft keys, 10 and 11
    // star and hash): the key went down (cleared by the screens) and the key is held.
    static constexpr size_t KEY_COUNT = 55;
    static std::array<bool, KEY_COUNT> keyPressed;
    static std::array<bool, KEY_COUNT> keyHold;
    // Per pointer (0 and 1): down, released since the screens last cleared it, latest position, and
    // where it last went down.
    static constexpr size_t POINTER_COUNT = 2;
    static std::array<bool, POINTER_COUNT> isPointerDown;
    static std::array<bool, POINTER_COUNT> isPointerClick;
    static std::array<int32_t, POINTER_COUNT> pX;
    static std::array<int32_t, POINTER_COUNT> pY;
    static std::array<int32_t, POINTER_COUNT> pxFirst;
    static std::array<int32_t, POINTER_COUNT> pyFirst;

    // Whether `pointer` is down or has clicked and lies in the rectangle, edges included.
    static bool isPointer(int32_t x, int32_t y, int32_t w, int32_t h, int32_t pointer);
    // The game key index of a phone key code, or -1.
    static int32_t keyIndex(int32_t keyCode);

    // Dialog calls: each fills the shared message dialog and makes it current, replacing any open
    // dialog. A command that "closes the dialog" clears currentDialog (without calling its close)
    // after restarting the main menu's scroll when the current screen asks for it.
    static void startOKDlg(const std::string& text);
    static void startOKDlg(const std::string& text, std::shared_ptr<IAction> action);
    static void startYesNoDlg(const std::string& text, std::shared_ptr<IAction> yes);
    static void startYesNoDlg(const std::string& text, std::shared_ptr<IAction> yes,
                              std::shared_ptr<IAction> no);
    static void startWaitDlg(const std::string& text);
    static void startWaitDlgWithoutCancel(const std::string& text, int32_t id);
    // A wait box with no commands that ends at wall-clock time `time` and then runs `action`.
    static void startWaitDlgWithoutCancel(const std::string& text, int64_t time,
                                          std::shared_ptr<IAction> action);
    // Closes the open dialog, if any, and clears currentDialog.
    static void endDlg();

    // The frame: one paced logic step, the unpaced per-frame work, and the drawing of the current
    // screen, the dialog, the menu (or else the pause menu), the popups and the compose box.
    void update() override;
    void mainLoop();
    void paint(mGraphics& g);

    // Input in logical pixels of the game area, pointers 0 and 1.
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer, int32_t button) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer, int32_t button) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;
    // Every frame while a pointer is held: passed on to the screen at most once every 50 ms.
    void onPointerHolder(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerHolder() override {}
    void onClearMap() override {}
    // Phone key codes going down and up. (The press entry is named apart from the keyPressed table.)
    void keyPress(int32_t keyCode) { mapKeyPress(keyCode); }
    void keyReleased(int32_t keyCode) { mapKeyRelease(keyCode); }
    void mapKeyPress(int32_t keyCode);
    void mapKeyRelease(int32_t keyCode);
    // The platform's back key: the current screen's right command.
    void backAndroid();

    // The earliest time the next pointer-hold event is passed on.
    int64_t timeHold = 0;

    // ---- The data-pack cache (CCanvasData.cpp) ----------------------------------------------------
    // Each pack the game server sends (room icons, values with the map list, character sprites,
    // equipment catalogue, rank captions) is kept in the record store with its one-byte version; the
    // first login of a run hands the cached packs to their users and reports the versions (the
    // server then sends the packs that changed), and the data-pack messages replace a pack when a
    // newer one arrives.
    // Record names: each pack's data and version.
    static constexpr const char* ICON_DATA = "icondata2";
    static constexpr const char* ICON_VERSION = "iconversion2";
    static constexpr const char* VALUES_DATA = "valuesdata2";
    static constexpr const char* VALUES_VERSION = "valuesversion2";
    static constexpr const char* TILE_DATA = "tiledata2";
    static constexpr const char* PLAYER_DATA = "playerdata2";
    static constexpr const char* PLAYER_VERSION = "playerVersion2";
    static constexpr const char* EQUIP_DATA = "equipdata2";
    static constexpr const char* EQUIP_VERSION = "equipVersion2";
    static constexpr const char* LEVEL_DATA = "levelCData2";
    static constexpr const char* LEVEL_VERSION = "levelCVersion2";

    // readMess pack types.
    static constexpr int8_t TYPE_VALUES = 0;
    static constexpr int8_t TYPE_EQUIP = 1;
    static constexpr int8_t TYPE_LEVEL = 2;

    // The version of the pack of each kind in the cache (0: none). The tile data has no version
    // record; its field stays 0.
    static int8_t mapIconVersion;
    static int8_t mapValuesVersion;
    static int8_t tileMapVersion;
    static int8_t playerVersion;
    static int8_t equipVersion;
    static int8_t levelCVersion;
    // Character classes of the last equipment pack read: one big equipment image each.
    static int32_t nBigImage;

    // Whole records; failures are logged and otherwise ignored (a load gives nothing).
    static void saveData(const std::string& name, const std::vector<uint8_t>& data);
    static std::optional<std::vector<uint8_t>> loadData(const std::string& name);
    // One-byte records: the stored byte sign-extended, -1 when missing, empty or unreadable.
    static void saveVersion(const std::string& name, int8_t version);
    static int32_t loadVersion(const std::string& name);

    // First login of a run: loads the versions, starts the exchange with the values pack's version,
    // and hands every cached pack to its user. A cached values, equipment or rank-caption pack that
    // fails to parse is held as version 0, so that the exchange fetches the server's copy again.
    static void sendMapData();
    // Parses a values (0), equipment (1) or rank-caption (2) pack; any other type does nothing.
    // False when the pack is cut or malformed: the data-pack messages then store neither the pack
    // nor its version, so that a broken pack is never cached as current.
    static bool readMess(const std::vector<uint8_t>& data, int8_t type);

    // Restores the versions and nBigImage (reset calls it).
    static void resetData();

    // Restores the statics of this file to their start-up values (game reset, tests).
    static void reset();
    // The same for the screen, dialog, popup and input state (reset calls it).
    static void resetScreens();

private:
    // Which overlay took each pointer's latest press, so that its release can tell whether that
    // press closed the overlay (the dialog by identity: a press may close one and open another).
    // Swallowed: the press reaches nobody, nor do its drags, holds and release.
    enum class Taker { None, Menu, Dialog, PauseMenu, Screen, Swallowed };
    static std::array<Taker, POINTER_COUNT> pressTaker;
    static std::weak_ptr<Dialog> pressDialog_;
    static bool pressTakerClosed(size_t pointer);

    // What is on show for input: the screen, the dialog, and whether the menu or the pause menu is
    // open. The second click of a desktop double-click belongs to the first: when the first changed
    // what is on show (its press chose from a menu, its release opened another screen, an answer
    // came in between), the second reaches nobody instead of acting on what came.
    struct Shown {
        const void* screen = nullptr;
        const void* dialog = nullptr;
        bool menuOpen = false;
        bool pauseMenuOpen = false;
        bool operator==(const Shown&) const = default;
    };
    static Shown shownNow();
    static Shown pressShown_;

    // A version record under the version rule: missing (or 255) counts as 0.
    static int8_t versionOf(const char* record);
    static void readValues(codec::DataInputStream& in);
    static void readEquip(codec::DataInputStream& in);
};
