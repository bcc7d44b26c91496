#pragma once
// The room screen before a battle. It keeps the room icon pack the data-pack cache hands over, the
// boss maps of the game configuration, and the room's state the room messages keep (the seats, the
// owner, the stake, the ready flags, the area and map, the bosses announced), and draws nothing
// yet. The canvas holds its one instance. Render thread.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "coreLG/CCanvas.h"
#include "screen/CScreen.h"

class PlayerInfo;
class mImage;

class PrepareScr : public CScreen {
public:
    // The room icon pack ("icondata2"): map previews and the map frame.
    static std::optional<std::vector<uint8_t>> fileData;
    // Builds the map-choice screen and the map thumbnails from the pack (none while the screen draws
    // nothing).
    static void init();

    // The canvas's one room screen (CCanvas::prepareScr), by the name the message handlers use.
    static inline std::shared_ptr<PrepareScr>& instance = CCanvas::prepareScr;
    // The area being joined, its level (7 marks limited-item areas) and the chosen map.
    static int8_t currentRoom;
    static int8_t currLevel;
    static int8_t curMap;
    // Closes the wait dialog and sets the chosen map.
    static void onMapChanged(int8_t map);
    // The boss maps and, index for index, their boss ids (from the game configuration tables).
    static std::vector<int8_t> mapBossID;
    static std::vector<int8_t> bossID;
    // The ground strip of the menu screens ("menubg.png" of the "gui" pack), and the sky pictures the
    // background's shared scenery block fills for the menu sky and the battle screen.
    static std::shared_ptr<mImage> imgBack;
    static std::shared_ptr<mImage> imgSun;
    static std::array<std::shared_ptr<mImage>, 3> imgCloud;
    static std::shared_ptr<mImage> cloud1;

    // The seats in order (an empty seat holds a record with IDDB -1), the owner and the stake.
    std::vector<std::shared_ptr<PlayerInfo>> players;
    int32_t ownerId = -1;
    int32_t money = 0;
    // Bosses announced for the board.
    std::vector<std::shared_ptr<PlayerInfo>> bossInfos;
    // The battle items chosen in the room.
    std::vector<int32_t> itemCur;
    // The last chat bubble shown over a seat: sender, text and time.
    int32_t chatFrom = -1;
    std::string chatText;
    int32_t chatTime = 0;

    // Takes a copy of the seats, sets the stake and the owner.
    void setPlayers(int32_t owner, int32_t stake, const std::vector<std::shared_ptr<PlayerInfo>>& seats);
    // Seats of a board.
    static constexpr int32_t MAX_SEATS = 8;
    // Battle item slots of a combatant.
    static constexpr int32_t numCurItemSlot = 8;
    // Puts a player into a seat (the seat list grows to reach it; a seat outside the board is
    // ignored).
    void setAt(int32_t seat, std::shared_ptr<PlayerInfo> player);
    // Empties the seat of the leaving player.
    void playerLeave(int32_t id);
    // Records the owner and marks the owner ready.
    void setOwner(int32_t id);
    // Sets the stake and clears every ready flag.
    void setMoney(int32_t stake);
    void setReady(int32_t id, bool ready);
    // Clears every ready flag except the owner's.
    void resetReady();
    // Moves the player with that id to the seat, leaving an empty player in the old seat.
    void onChangeTeam(int32_t id, int32_t seat);
    // Resets the chosen items to the defaults (no item chosen).
    void onResetPrepare() { itemCur.clear(); }
    // Asks for the clan icon of every seated player.
    void getIcon();
    void getPlayerIcon(int16_t clanId, std::shared_ptr<mImage> img);
    void showChat(int32_t id, const std::string& text, int32_t time);
    // The seated player with that id, or null.
    std::shared_ptr<PlayerInfo> playerOf(int32_t id) const;

    static void reset();
};
