#pragma once
// The room of one board before a battle. Up to eight players sit in numbered seats (even seats one
// team, odd seats the other); the owner sets the stake and the map, every player chooses the battle
// items to carry in eight slots, the others declare themselves ready and the owner starts the
// battle; after it the players come back here.
//
// The room's state follows the server's messages (join, someone joined or left, ready, stake, team
// change, next map); the screen sends the ready, item, start and chat requests and the owner's
// settings from its menu. It draws the stage with the seated characters, the information box with
// the map thumbnail, the local player's line, the item bar and the item chooser, and takes touches
// on the map box, the item bar and the chat button. The canvas holds its one instance
// (CCanvas::prepareScr); the process-wide room data the lobby, the battle screen and the roster read
// are static. Render thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "coreLG/CCanvas.h"
#include "screen/CScreen.h"

class Command;
class MyItemIcon;
class PlayerInfo;
class TField;
class mGraphics;
class mImage;

class PrepareScr : public CScreen {
public:
    PrepareScr();

    // ---- process-wide room data ----

    // The canvas's one room screen (CCanvas::prepareScr), by the name the message handlers use.
    static inline std::shared_ptr<PrepareScr>& instance = CCanvas::prepareScr;
    // Seats and item slots.
    static constexpr int8_t numPlayer = 8;
    static constexpr int8_t numCurItemSlot = 8;
    // Level of the current area (5 boss rooms; 5 and 6 no bots; 7 limited-item rooms), its number
    // and the index of the chosen map in the map list.
    static int8_t currLevel;
    static int8_t currentRoom;
    static int8_t curMap;
    // The boss maps and, index for index, their boss kinds (game configuration).
    static std::vector<int8_t> mapBossID;
    static std::vector<int8_t> bossID;
    // The room icon pack (map thumbnails and their frame).
    static std::optional<std::vector<uint8_t>> fileData;
    // Character names by character index.
    static const std::array<std::string, 12> GUN_NAME;
    // Room number and area number last typed into the room search; -1 before any.
    static int32_t roomID;
    static int32_t zoneID;
    // The item chooser grid (built with the item shop's list) and the room chat field.
    static std::shared_ptr<MyItemIcon> prepareScrItemIcon;
    static std::shared_ptr<TField> tfChat;
    // Set by the main menu's play-now choice.
    static bool isBossRoom;

    // Images: map thumbnails by map index and their frame (icon pack), the substitute of a thumbnail
    // that fails, the stage tiles, the chat button, the rank sheet, the menu ground strip, the small
    // icons the shops and lists share, and the sky pictures the menu background fills.
    static std::vector<std::shared_ptr<mImage>> imgMap;
    static std::shared_ptr<mImage> khungMap;
    static std::shared_ptr<mImage> randomMap;
    static std::shared_ptr<mImage> line;
    static std::shared_ptr<mImage> iconChat;
    static std::shared_ptr<mImage> imgQuanHam;
    static std::shared_ptr<mImage> imgBack;
    static std::array<std::shared_ptr<mImage>, 9> imgReady;
    static std::shared_ptr<mImage> imgSun;
    static std::array<std::shared_ptr<mImage>, 3> imgCloud;
    static std::shared_ptr<mImage> cloud1;

    // Builds the map-choice screen and reads the map thumbnails from the icon pack.
    static void init();
    // Loads the room's own resource images and takes the battle screen's once (at the first paint).
    static void loadImages();
    // Closes the open dialog and sets the chosen map.
    static void onMapChanged(int8_t map);
    // The item bar of the training battle: eight slots of item 0.
    static std::vector<int32_t> getStrainingItem();
    // The 12 x 12 rank icon of that rank, with that anchor.
    static void paintQuanHam(int32_t rank, int32_t x, int32_t y, int32_t anchor, mGraphics& g);

    // ---- room state ----

    // The roster in seat order; a record with IDDB -1 is an empty seat.
    std::vector<std::shared_ptr<PlayerInfo>> playerInfos;
    // Bosses announced for the battle; the battle roster reads and empties it.
    std::vector<std::shared_ptr<PlayerInfo>> bossInfos;
    // The item type in each slot: -2 empty, -1 locked.
    std::vector<int32_t> itemCur;
    int32_t selectedItem = 0;
    int32_t ownerID = -1;
    int32_t money = 0;
    // Seat of the local player, -1 when not in the roster.
    int32_t indexOfMe = -1;
    // Logic steps during which a ready press is ignored, and before the next chat line may go.
    int32_t readyDelay = 0;
    int32_t chatDelay = 0;
    bool isChooseItem = false;
    bool isTouchItem = false;

    // Layout: the seat anchors, the item bar's corner, the map box's centre.
    std::array<int32_t, numPlayer> x_pos{};
    std::array<int32_t, numPlayer> y_pos{};
    int32_t x_item = 0;
    int32_t y_item = 0;
    int32_t xPaintMap = 0;
    int32_t yPaintMap = 36;
    int32_t anchorPainMap = 3;

    std::shared_ptr<Command> cmdMenu, cmdChangeTeam, cmdAddFriend, findRoom, cmdMap, cmdInvite, cmdReady,
        cmdStart, cmdExit, cmdBack, cmdBanBe, cmdTinNhan;

    // Roster operations the server's messages call.
    void setPlayers(int32_t owner, int32_t stake, const std::vector<std::shared_ptr<PlayerInfo>>& players);
    // Replaces the record of a seat; a seat outside the roster is ignored.
    void setAt(int32_t seat, std::shared_ptr<PlayerInfo> player);
    void setOwner(int32_t id);
    void playerLeave(int32_t id);
    void setReady(int32_t id, bool ready);
    void resetReady();
    void setMoney(int32_t stake);
    // Moves that player to the seat; a move to the seat he holds keeps him there.
    void onChangeTeam(int32_t id, int32_t seat);
    void onResetPrepare();
    void resetItemEquip();
    void getIcon();
    void getPlayerIcon(int16_t clanId, std::shared_ptr<mImage> img);
    void showChat(int32_t id, const std::string& text, int32_t time);

    // Queries.
    int32_t getNumberByID(int32_t id) const;
    std::shared_ptr<PlayerInfo> getPlayerFromID(int32_t id) const;
    std::string getPlayerNameFromID(int32_t id) const;
    std::shared_ptr<PlayerInfo> me() const;
    std::vector<int32_t> copyItemCurrent() const;
    // The local player owns the room; another player is seated.
    bool isOwner() const;
    bool othersSeated() const;

    // Ready, start and chat.
    void doReady();
    void doStartGame();
    void doChat();

    // The room menu and its rows.
    void doShowMenuPrepare();
    void doFindRoom();
    void doSelectMap();
    void doInvite();
    void doChangeTeam();
    void doShowSettings();
    void doSettingMoney();
    void doSettingPassword();
    void doSetMaxPlayer();
    void doSettingBoardName();
    void doCallBot();
    void doAddFriend();
    void doKick();
    void doViewMessage();
    void doShowSpeed();
    void doShowKeGoc();
    void doShowFriend();
    void doViewTinNhan();
    void doExit();
    void doLeaveBoard();
    // The stake text of the stake dialog: sent when a whole number within the balance.
    void applyStake(const std::string& text);
    // The refusal of a stake above the largest 32-bit value, followed by that value and " xu".
    static constexpr const char* MAX_STAKE_TEXT = "Tiền cược tối đa là ";
    // The bot count typed: the chat line that asks for the bots, none when no digit was typed.
    static std::optional<std::string> botChat(const std::string& text);

    // Puts the item chosen in the chooser into the selected slot.
    void doChooseItemEquip();

    // Screen.
    void show() override;
    using CScreen::show;
    void update() override;
    void mainLoop() override;
    void paint(mGraphics& g) override;
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;

    // Drawing steps.
    void paintBack(mGraphics& g);
    void paintPlayerPos(mGraphics& g);
    void paintPlayer(mGraphics& g);
    void paintMap(mGraphics& g);
    void paintItem(mGraphics& g, int32_t x, int32_t y);
    void paintChooseItem(mGraphics& g, int32_t gx);

    static void reset();

private:
    void initPosPlayers();
    void placeItemBar();
    // Grows the roster with empty seats to hold that seat; false for a seat outside the board.
    bool growTo(int32_t seat);
    // Sets the last four slots to locked where the slot item that opens them is not owned.
    void lockSlotItems();
    // The other seated players, in seat order.
    std::vector<std::shared_ptr<PlayerInfo>> others() const;
    // A menu of the other seated players, each row running `action` with that player.
    void playerMenu(void (PrepareScr::*action)(const std::shared_ptr<PlayerInfo>&));
    void addFriendOf(const std::shared_ptr<PlayerInfo>& p);
    void kickOf(const std::shared_ptr<PlayerInfo>& p);
    void viewRecordOf(const std::shared_ptr<PlayerInfo>& p);
    void paintInfoText(mGraphics& g, const std::string& text, int32_t x, int32_t y, int32_t align);
    // The experience bar of the local player's line, `percent` filled.
    static void paintExpBar(mGraphics& g, int32_t x, int32_t y, int32_t percent);
    // Room menu rows whose screens and settings live elsewhere.
    static void openMapChoice(bool boss);
    static void openAutoFight();
    static std::string angleGuideLabel();

    static bool imagesLoaded_;
};
