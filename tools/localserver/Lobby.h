#pragma once
// The local server's areas, boards and the players seated at them: the lobby lists (area list 6,
// zoned list of free boards -28, area names -19, area type captions 88, board list 7) and the
// room events (join 8 and 12, leave 14, ready 16, stake 19 and its refusal 10, seat change 71,
// board chat 9, removal 11, map choice 75, quick join 76) and the owner's settings (password 18,
// board name 54, player count 56), refused with a server message (45) to anyone but the owner.
// Players are known by the id of their connection; each operation returns the messages it makes,
// for the caller to send once the lock is released. Thread-safe: one mutex guards all areas and boards.
//
// Seats: a board has `maxPlayer` seats (4 unless changed); even seats form one team, odd seats the
// other. The first player at an empty board owns it; when the owner leaves, the next seated player
// does. An emptied board forgets its stake, password and name.
//
// Boss maps: with boss maps, one more area of level 5 (a boss area) plays them and only them, and the
// other areas play the other maps; a boss area's battle needs no second team (the bosses are it).
//
// Bots: the owner's "bot" chat seats computer-controlled players (PlayerCard with a clientId of 0
// or less, never sent anything), always ready; they leave with the last player. A board whose
// battle has started is shown playing and takes no one until the battle ends.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Outbox.h"

namespace localserver {

// A seated player as the room messages show him.
struct PlayerCard {
    int clientId = 0;
    int32_t id = 0;
    int16_t clanId = 0;
    std::string name;
    int64_t xu = 0;
    uint8_t level = 1;
    int8_t gun = 0;
    std::array<int16_t, 5> equip{};
    // The aura level (0: none), carried in slot 4 of the outfit the room messages show.
    int32_t aura = 0;
    bool ready = false;
};

class Lobby {
public:
    // The random-map choice a board may have instead of a map id.
    static constexpr int8_t kRandomMap = 100;
    static constexpr int kSeats = 8;

    // `mapIds`: the maps of the values pack, which a board may choose (the first is every board's
    // starting map; none leaves the random map).
    // boardsPerArea: 1 to 127 (board ids are bytes); the lists show 12.
    // `bossMaps`: the maps of the boss area (none: no boss area).
    // `areas`: the game's kGameAreas, or more (up to kMaxAreas, for load runs), each one past the
    // game's of the highest level; the boss area comes after them.
    static constexpr int kGameAreas = 6;
    static constexpr int kMaxAreas = 60;
    explicit Lobby(std::vector<int8_t> mapIds, int boardsPerArea = 12, std::vector<int8_t> bossMaps = {},
                   int areas = kGameAreas);
    static constexpr int8_t kBossLevel = 5;

    // Lists.
    Outbox areaList(int clientId) const;                                 // 88, then 6
    Outbox areaNames(int clientId) const;                                // -19
    Outbox freeBoardsOfLevel(int clientId, int8_t level) const;          // -28
    Outbox freeBoardsOfArea(int clientId, const std::string& id) const;  // -28, id = area × 1000 + board
    Outbox boardList(int clientId, int8_t area) const;                   // 7

    // Room events.
    Outbox join(const PlayerCard& player, int8_t area, int8_t board, const std::string& password);
    Outbox joinAny(const PlayerCard& player);
    Outbox leave(int clientId);
    Outbox ready(int clientId, bool ready);
    // The owner's stake, 0 up to `balance`, his coins as his saved world holds them now (the room
    // card's are those of his joining).
    Outbox setMoney(int clientId, int32_t money, int64_t balance);
    Outbox changeTeam(int clientId);
    Outbox chat(int clientId, const std::string& text);
    Outbox kick(int clientId, int32_t playerId);
    Outbox selectMap(int clientId, int8_t map);
    // The owner's "bot" or "bot N" in the room chat: seats N (1 to 7) computer-controlled players.
    // Empty (nothing happens) when the text asks for none.
    std::optional<Outbox> botRequest(int clientId, const std::string& text);

    // Battles. The owner's start: with everyone else ready and both teams seated, the board is
    // marked playing and its seats are returned; otherwise `refusal` gets the reason.
    struct BattleStart {
        int8_t area = 0;
        int8_t board = 0;
        int8_t map = 0;
        int8_t level = 0;
        int32_t stake = 0;
        std::array<std::optional<PlayerCard>, kSeats> seats;
    };
    //
    // `hold`, when given, takes the stake from every seated player as the battle is about to start
    // and returns the player ids of those who could not pay it (then nothing is taken from anyone).
    // The start is then refused: the owner hears who cannot pay (kOwnerCannotPay, or kCannotPay when
    // he is one of them), and each other such player is not ready any more and hears kCannotPay.
    using StakeHolder = std::function<std::vector<int32_t>(const BattleStart&)>;
    std::optional<BattleStart> startBattle(int clientId, Outbox& refusal, const StakeHolder& hold = {});
    static constexpr const char* kCannotPay = "Bạn không đủ tiền.";
    static constexpr const char* kOwnerCannotPay = " không đủ tiền cược.";
    // The battle at that board is over: everyone is asked to confirm again, the board moves on to
    // its next map and every player hears of it (75), which takes him back to the room.
    Outbox endBattle(int8_t area, int8_t board);

    // Owner settings that need no answer; anyone else hears kOwnerOnly. The player count is 2, 4, 6
    // or 8 and may not drop below a seat someone holds.
    Outbox setPassword(int clientId, const std::string& password);
    Outbox setBoardName(int clientId, const std::string& name);
    Outbox setMaxPlayer(int clientId, int players);
    // What a player who does not own the board hears when he changes its settings, its map, its
    // stake, kicks or calls bots.
    static constexpr const char* kOwnerOnly = "Chỉ chủ phòng mới được thay đổi.";

    // Where a player sits (area id, board id, seat), for tests and logs.
    struct Place {
        int8_t area = 0;
        int8_t board = 0;
        int seat = 0;
    };
    std::optional<Place> placeOf(int clientId) const;
    // The name of the board a player sits at ("" when he is not seated), for invitations.
    std::string boardNameOf(int clientId) const;

private:
    struct Board {
        int8_t id = 0;
        std::string name;
        std::string password;
        int32_t money = 0;
        int8_t mode = 0;
        int8_t map = 0;
        int maxPlayer = 4;
        int32_t ownerId = -1;
        bool playing = false;
        std::array<std::optional<PlayerCard>, kSeats> seats;
        int players() const;
        int humans() const;
    };
    struct Area {
        int8_t id = 0;
        int8_t level = 0;
        std::string name;
        std::vector<Board> boards;
    };

    Area* findArea(int8_t id);
    const Area* findArea(int8_t id) const;
    // The board and seat of a player, or nulls.
    Board* boardOf(int clientId, int* seat = nullptr);
    void resetBoard(Board& b) const;
    Outbox joinLocked(const PlayerCard& player, Area& area, Board& board, const std::string& password);
    // A board picked for the player (quick play, the search's "create" row): the choice (kBoardChosen)
    // and the join, added to `out`.
    void chooseLocked(const PlayerCard& player, Area& area, Board& board, Outbox& out);
    Outbox leaveLocked(int clientId);
    static Outgoing ownerOnly(int clientId);
    // The free boards of an area after its caption (`onlyBoard` >= 0: that board alone).
    void freeBoardEntries(const Area& area, std::vector<uint8_t>& out, int onlyBoard = -1) const;
    static void toBoard(const Board& b, Outbox& out, int8_t command, const std::vector<uint8_t>& payload);
    // After the clients cleared every ready flag (a map chosen, a stake set, a battle over): the
    // players are not ready any more, and each computer player says again that it is.
    static void readyAgain(Board& b, Outbox& out);

    std::vector<int8_t> mapIds_;
    std::vector<int8_t> bossMaps_;
    // The maps an area's boards play.
    const std::vector<int8_t>& mapsOf(const Area& area) const {
        return area.level == kBossLevel ? bossMaps_ : mapIds_;
    }
    mutable std::mutex mutex_;
    std::vector<Area> areas_;
    std::map<int, Place> places_;
    // Bots get client ids 0, -1, -2, ... (no connection) and player ids from kFirstBotId.
    static constexpr int32_t kFirstBotId = 900000;
    int nextBot_ = 0;
    // Turns through the maps for boards that play a random one.
    size_t nextRandomMap_ = 0;
    // The level each client searched for free boards last (-28 by level), which its "create" row
    // (board -1) joins.
    mutable std::map<int, int8_t> searchLevel_;
};

}  // namespace localserver
