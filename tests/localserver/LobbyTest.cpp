// The lobby's lists and room events, checked on the messages it decides to send.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Lobby.h"
#include "codec/DataInputStream.h"

namespace {

using localserver::Lobby;
using localserver::Outbox;
using localserver::PlayerCard;

PlayerCard player(int clientId, int32_t id, const std::string& name, int64_t xu = 5000) {
    PlayerCard p;
    p.clientId = clientId;
    p.id = id;
    p.name = name;
    p.xu = xu;
    p.gun = 2;
    p.equip = {200, 210, 220, 230, 240};
    return p;
}

// The commands sent to one client, in order.
std::vector<int> commandsTo(const Outbox& out, int clientId) {
    std::vector<int> c;
    for (const auto& o : out)
        if (o.clientId == clientId) c.push_back(o.command);
    return c;
}

const std::vector<uint8_t>& payloadTo(const Outbox& out, int clientId, int8_t command) {
    for (const auto& o : out)
        if (o.clientId == clientId && o.command == command) return o.payload;
    throw std::runtime_error("no message " + std::to_string(command) + " to " + std::to_string(clientId));
}

class LobbyTest : public ::testing::Test {
protected:
    Lobby lobby{{0, 1, 2}};
    PlayerCard a = player(1, 1001, "Vorq");
    PlayerCard b = player(2, 1002, "Lina");
    PlayerCard c = player(3, 1003, "Mai");
};

TEST_F(LobbyTest, AreaListComesWithItsCaptionsAndCountsBoards) {
    lobby.join(a, 1, 0, "");
    const Outbox out = lobby.areaList(9);
    EXPECT_EQ(commandsTo(out, 9), (std::vector<int>{88, 6}));
    codec::DataInputStream captions(payloadTo(out, 9, 88));
    EXPECT_EQ(captions.readByte(), 3);
    EXPECT_EQ(captions.readUTF(), "Sơ cấp");
    EXPECT_EQ(captions.readUTF(), "Beginner");

    codec::DataInputStream list(payloadTo(out, 9, 6));
    // Area 1: one board waiting, the other eleven free; level 0.
    EXPECT_EQ(list.readByte(), 1);
    EXPECT_EQ(list.readByte(), 11);
    EXPECT_EQ(list.readByte(), 1);
    EXPECT_EQ(list.readByte(), 0);
    int areas = 1;
    for (; list.available() >= 4; ++areas) list.skipBytes(4);
    EXPECT_EQ(areas, 6);
    EXPECT_EQ(list.available(), 0u);
}

TEST_F(LobbyTest, BoardListAndFreeBoardZones) {
    lobby.join(a, 3, 2, "");
    codec::DataInputStream boards(payloadTo(lobby.boardList(9, 3), 9, 7));
    EXPECT_EQ(boards.readByte(), 3);
    for (int skipped = 0; skipped < 2; ++skipped) {  // boards 0 and 1
        boards.skipBytes(1 + 1 + 1 + 1 + 4 + 1);
        boards.readUTF();
        boards.readByte();
    }
    EXPECT_EQ(boards.readByte(), 2);  // board id
    EXPECT_EQ(boards.readByte(), 1);  // players
    EXPECT_EQ(boards.readByte(), 4);  // seats
    EXPECT_FALSE(boards.readBoolean());
    EXPECT_EQ(boards.readInt(), 0);
    EXPECT_FALSE(boards.readBoolean());
    EXPECT_EQ(boards.readUTF(), "Sân 3");
    EXPECT_TRUE(lobby.boardList(9, 99).empty());

    // Free boards of level 1 (areas 3 and 4): a zone header per area, then its boards.
    codec::DataInputStream zones(payloadTo(lobby.freeBoardsOfLevel(9, 1), 9, -28));
    zones.readByte();
    EXPECT_EQ(zones.readByte(), -1);
    EXPECT_EQ(zones.readUTF(), "Khu đồng đội");
    EXPECT_EQ(zones.readByte(), 3);  // area
    EXPECT_EQ(zones.readByte(), 0);  // board
    // By number (area × 1000 + board): that board when it is free, else the area's free boards; a
    // number that names nothing gives an empty list.
    codec::DataInputStream one(payloadTo(lobby.freeBoardsOfArea(9, "3001"), 9, -28));
    one.readByte();
    EXPECT_EQ(one.readByte(), -1);
    EXPECT_EQ(one.readUTF(), "Khu đồng đội");
    EXPECT_EQ(one.readByte(), 3);
    EXPECT_EQ(one.readByte(), 1);
    one.skipBytes(3 + 4);
    EXPECT_EQ(one.available(), 0u);
    lobby.setPassword(1, "kín");  // board 3-2 is no longer free: the whole area is listed
    codec::DataInputStream area(payloadTo(lobby.freeBoardsOfArea(9, "3002"), 9, -28));
    area.skipBytes(1 + 1);
    area.readUTF();
    EXPECT_EQ(area.available(), 11u * (1 + 1 + 1 + 1 + 1 + 4));
    for (const char* nothing : {"5x", "77000", "-1", ""})
        EXPECT_EQ(payloadTo(lobby.freeBoardsOfArea(9, nothing), 9, -28).size(), 1u) << nothing;
    // The search's "create" row (area 0, board -1) takes the first empty board of the level searched.
    lobby.freeBoardsOfLevel(2, 2);
    const Outbox created = lobby.join(b, 0, -1, "");
    EXPECT_EQ(commandsTo(created, 2), (std::vector<int>{76, 8}));
    ASSERT_TRUE(lobby.placeOf(2));
    EXPECT_EQ(lobby.placeOf(2)->area, 5);
    EXPECT_EQ(lobby.placeOf(2)->board, 0);
}

// The board count is a setting: enough boards that a crowd of 500 can sit one per board, each area
// listing all of its boards and each board taking its player.
TEST_F(LobbyTest, BoardsPerAreaIsASettingUpToByteIds) {
    for (const int perArea : {1, 84, 127}) {
        Lobby crowd{{0, 1, 2}, perArea};
        codec::DataInputStream boards(payloadTo(crowd.boardList(9, 6), 9, 7));
        EXPECT_EQ(boards.readByte(), 6);
        int listed = 0, lastId = -1;
        while (boards.available() > 0) {
            lastId = boards.readByte();
            boards.skipBytes(1 + 1 + 1 + 4 + 1);
            boards.readUTF();
            boards.readByte();
            ++listed;
        }
        EXPECT_EQ(listed, perArea);
        EXPECT_EQ(lastId, perArea - 1);
        // The last board takes a player (the room answer 8); one past it does not exist.
        EXPECT_NO_THROW(
            payloadTo(crowd.join(player(5, 1005, "Khoa"), 6, static_cast<int8_t>(perArea - 1), ""), 5, 8));
        EXPECT_THROW(
            payloadTo(crowd.join(player(5, 1005, "Khoa"), 6, static_cast<int8_t>(perArea), ""), 5, 8),
            std::runtime_error);
    }
}

// More areas than the game's six, for load runs: the areas past the sixth are listed at the highest
// level and named by their number, the boss area after them, and their boards take players.
TEST_F(LobbyTest, AreasPastTheGamesSixAreListedBeforeTheBossArea) {
    struct Case {
        int areas;
        int8_t bossArea;
    };
    for (const Case& c : {Case{6, 7}, Case{8, 9}}) {
        SCOPED_TRACE(c.areas);
        Lobby many{{0, 1, 2}, 127, {5}, c.areas};
        codec::DataInputStream list(payloadTo(many.areaList(9), 9, 6));
        for (int8_t id = 1; id <= c.bossArea; ++id) {
            EXPECT_EQ(list.readByte(), id);
            EXPECT_EQ(list.readByte(), 127);  // free boards
            EXPECT_EQ(list.readByte(), 0);
            EXPECT_EQ(list.readByte(), id == c.bossArea ? Lobby::kBossLevel : id <= 2 ? 0 : id <= 4 ? 1 : 2);
        }
        EXPECT_EQ(list.available(), 0u);
        codec::DataInputStream names(payloadTo(many.areaNames(9), 9, -19));
        names.skipBytes(1);
        std::vector<std::string> named;
        while (names.available() > 0) {
            names.readByte();
            named.push_back(names.readUTF());
            names.readByte();
        }
        ASSERT_EQ(named.size(), size_t(c.bossArea));
        EXPECT_EQ(named.back(), "Khu săn boss");
        if (c.areas == 8) {
            EXPECT_EQ(named[7], "Khu 8");
        }
        EXPECT_NO_THROW(payloadTo(many.join(player(5, 1005, "Khoa"), int8_t(c.areas), 126, ""), 5, 8));
        EXPECT_THROW(payloadTo(many.join(player(6, 1006, "Lan"), int8_t(c.bossArea + 1), 0, ""), 6, 8),
                     std::runtime_error);
    }
}

TEST_F(LobbyTest, JoiningShowsTheRoomToTheNewcomerAndTheNewcomerToTheRoom) {
    const Outbox first = lobby.join(a, 1, 4, "");
    EXPECT_EQ(commandsTo(first, 1), (std::vector<int>{8}));
    const Outbox second = lobby.join(b, 1, 4, "");
    EXPECT_EQ(commandsTo(second, 1), (std::vector<int>{12}));
    EXPECT_EQ(commandsTo(second, 2), (std::vector<int>{8}));

    codec::DataInputStream joined(payloadTo(second, 1, 12));
    EXPECT_EQ(joined.readByte(), 1);  // seat
    EXPECT_EQ(joined.readInt(), 1002);
    joined.readShort();
    EXPECT_EQ(joined.readUTF(), "Lina");

    codec::DataInputStream room(payloadTo(second, 2, 8));
    EXPECT_EQ(room.readInt(), 1001);  // owner: the first to join
    EXPECT_EQ(room.readInt(), 0);
    EXPECT_EQ(room.readByte(), 1);  // board 4's map: the maps taken in turn
    room.readByte();
    EXPECT_EQ(room.readInt(), 1001);
    room.readShort();
    EXPECT_EQ(room.readUTF(), "Vorq");
    EXPECT_EQ(room.readInt(), 5000);
    EXPECT_EQ(room.readUnsignedByte(), 1);
    EXPECT_EQ(room.readByte(), 2);
    for (int e : {200, 210, 220, 230, 240}) EXPECT_EQ(room.readShort(), e);
    EXPECT_FALSE(room.readBoolean());
    EXPECT_EQ(room.readInt(), 1002);
    room.skipBytes(2 + 2 + 4 + 4 + 1 + 1 + 10 + 1);
    EXPECT_EQ(room.readInt(), -1);  // empty seats carry nothing more
    EXPECT_EQ(room.readInt(), -1);
    EXPECT_EQ(room.available(), 0u);
}

// Slot 4 of a seated player's outfit carries his aura: 16384 + (level - 1) * 2000 + id + 1 from
// level 1 on, the plain id without one. Bots show the levels in turn.
TEST_F(LobbyTest, TheRoomMessagesCarryEachPlayersAuraInTheWingsSlot) {
    a.aura = 3;
    lobby.join(a, 1, 0, "");
    const Outbox second = lobby.join(b, 1, 0, "");
    const auto wingsOf = [](codec::DataInputStream& in) {
        in.skipBytes(8);
        return in.readShort();
    };
    codec::DataInputStream joined(payloadTo(second, 1, 12));
    joined.skipBytes(1 + 4 + 2);
    joined.readUTF();
    joined.skipBytes(2);
    EXPECT_EQ(wingsOf(joined), 240) << "no aura: the plain id";
    codec::DataInputStream room(payloadTo(second, 2, 8));
    room.skipBytes(4 + 4 + 1 + 1 + 4 + 2);
    room.readUTF();
    room.skipBytes(4 + 1 + 1);
    EXPECT_EQ(wingsOf(room), 16384 + 2 * 2000 + 241);

    const auto bots = lobby.botRequest(1, "bot 2");
    ASSERT_TRUE(bots.has_value());
    std::vector<int> wings;
    for (const auto& o : *bots) {
        if (o.clientId != 1 || o.command != 12) continue;
        codec::DataInputStream in(o.payload);
        in.skipBytes(1 + 4 + 2);
        in.readUTF();
        in.skipBytes(2);
        wings.push_back(wingsOf(in));
    }
    // The second bot wears the crystal skin (set 20).
    EXPECT_EQ(wings, (std::vector<int>{16384 + 0 * 2000 + 1001 + 1, 16384 + 1 * 2000 + 1020 + 1}));
}

TEST_F(LobbyTest, RefusedJoins) {
    lobby.join(a, 1, 0, "");
    lobby.setPassword(1, "kín");
    struct Case {
        int8_t area, board;
        const char* password;
    };
    for (const Case& k :
         {Case{1, 0, ""}, Case{1, 0, "sai"}, Case{9, 0, ""}, Case{1, 12, ""}, Case{1, -1, ""}}) {
        const Outbox out = lobby.join(b, k.area, k.board, k.password);
        EXPECT_EQ(commandsTo(out, 2), (std::vector<int>{45})) << int(k.area) << "/" << int(k.board);
        EXPECT_FALSE(lobby.placeOf(2));
    }
    EXPECT_EQ(commandsTo(lobby.join(b, 1, 0, "kín"), 2), (std::vector<int>{8}));
    lobby.join(c, 1, 0, "kín");
    lobby.join(player(4, 1004, "Bốn"), 1, 0, "kín");
    EXPECT_EQ(commandsTo(lobby.join(player(5, 1005, "Năm"), 1, 0, "kín"), 5),
              (std::vector<int>{45}));  // full
}

TEST_F(LobbyTest, ReadyChatTeamAndLeaveReachEveryoneAtTheBoard) {
    lobby.join(a, 2, 1, "");
    lobby.join(b, 2, 1, "");
    lobby.join(c, 2, 7, "");  // another board: hears nothing

    const Outbox ready = lobby.ready(2, true);
    EXPECT_EQ(commandsTo(ready, 1), (std::vector<int>{16}));
    EXPECT_EQ(commandsTo(ready, 2), (std::vector<int>{16}));
    EXPECT_TRUE(commandsTo(ready, 3).empty());
    codec::DataInputStream r(payloadTo(ready, 1, 16));
    EXPECT_EQ(r.readInt(), 1002);
    EXPECT_TRUE(r.readBoolean());

    codec::DataInputStream chat(payloadTo(lobby.chat(1, std::string(400, 'x')), 2, 9));
    EXPECT_EQ(chat.readInt(), 1001);
    EXPECT_EQ(chat.readUTF().size(), 300u);  // long lines are cut

    // Seat 1 (odd team) moves to the first free even seat.
    codec::DataInputStream team(payloadTo(lobby.changeTeam(2), 1, 71));
    EXPECT_EQ(team.readInt(), 1002);
    EXPECT_EQ(team.readByte(), 2);
    EXPECT_EQ(lobby.placeOf(2)->seat, 2);

    // The owner leaves: the other player owns the board now.
    const Outbox left = lobby.leave(1);
    codec::DataInputStream l(payloadTo(left, 2, 14));
    EXPECT_EQ(l.readInt(), 1001);
    EXPECT_EQ(l.readInt(), 1002);
    EXPECT_FALSE(lobby.placeOf(1));
    EXPECT_TRUE(lobby.leave(1).empty());
    // The last one leaves: nobody to tell, and the board starts afresh.
    EXPECT_TRUE(lobby.leave(2).empty());
    EXPECT_EQ(commandsTo(lobby.join(a, 2, 1, ""), 1), (std::vector<int>{8}));
}

TEST_F(LobbyTest, OnlyTheOwnerSetsStakeMapAndKicks) {
    lobby.join(a, 1, 3, "");
    lobby.join(b, 1, 3, "");

    // Every setting of someone who does not own the board is refused to him alone, with the text.
    const std::string name = lobby.boardNameOf(1);
    const std::pair<const char*, Outbox> refused[] = {
        {"stake", lobby.setMoney(2, 100, 5000)},
        {"map", lobby.selectMap(2, 0)},
        {"kick", lobby.kick(2, 1001)},
        {"password", lobby.setPassword(2, "abc")},
        {"name", lobby.setBoardName(2, "Của tôi")},
        {"count", lobby.setMaxPlayer(2, 2)},
        {"bots", *lobby.botRequest(2, "bot 2")},
    };
    for (const auto& [what, out] : refused) {
        SCOPED_TRACE(what);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].clientId, 2);
        EXPECT_EQ(out[0].command, 45);
        EXPECT_EQ(codec::DataInputStream(out[0].payload).readUTF(), Lobby::kOwnerOnly);
    }
    EXPECT_TRUE(lobby.placeOf(1));
    EXPECT_EQ(lobby.boardNameOf(1), name);

    EXPECT_EQ(commandsTo(lobby.setMoney(1, -5, 5000), 1), (std::vector<int>{10}));
    EXPECT_EQ(commandsTo(lobby.setMoney(1, 6000, 5000), 1), (std::vector<int>{10}));  // more than he has
    codec::DataInputStream stake(payloadTo(lobby.setMoney(1, 300, 5000), 2, 19));
    stake.readShort();
    EXPECT_EQ(stake.readInt(), 300);

    EXPECT_EQ(commandsTo(lobby.selectMap(1, 9), 1), (std::vector<int>{45}));  // not a map of the pack
    lobby.ready(2, true);
    EXPECT_EQ(payloadTo(lobby.selectMap(1, Lobby::kRandomMap), 2, 75), std::vector<uint8_t>{100});
    codec::DataInputStream room(payloadTo(lobby.join(c, 1, 3, ""), 3, 8));
    room.skipBytes(4 + 4 + 1 + 1);
    room.skipBytes(4 + 2 + 2 + 4 + 4 + 1 + 1 + 10 + 1);
    room.skipBytes(4 + 2 + 2 + 4 + 4 + 1 + 1 + 10);
    EXPECT_FALSE(room.readBoolean());  // a new map cleared the ready flag

    const Outbox kicked = lobby.kick(1, 1002);
    for (int client : {1, 2, 3}) EXPECT_EQ(commandsTo(kicked, client), (std::vector<int>{11})) << client;
    EXPECT_FALSE(lobby.placeOf(2));
    EXPECT_TRUE(lobby.kick(1, 1001).empty());  // not himself
}

TEST_F(LobbyTest, QuickJoinNamesTheBoardFirst) {
    const Outbox out = lobby.joinAny(a);
    EXPECT_EQ(commandsTo(out, 1), (std::vector<int>{76, 8}));
    codec::DataInputStream chosen(payloadTo(out, 1, 76));
    EXPECT_EQ(chosen.readByte(), 1);
    EXPECT_EQ(chosen.readByte(), 0);
    EXPECT_EQ(chosen.readUTF(), "Sân 1");
    EXPECT_EQ(chosen.readByte(), 0);
}

}  // namespace

namespace {

// The texts of the server messages (45) sent to one client.
std::vector<std::string> noticesTo(const Outbox& out, int clientId) {
    std::vector<std::string> texts;
    for (const auto& o : out)
        if (o.clientId == clientId && o.command == 45)
            texts.push_back(codec::DataInputStream(o.payload).readUTF());
    return texts;
}

TEST_F(LobbyTest, TheOwnerCallsBotsByChatAndTheyAreSeatedReady) {
    lobby.join(a, 1, 0, "");
    lobby.join(b, 1, 0, "");
    struct Case {
        int clientId;
        std::string text;
        bool command;   // taken as a bot request (no chat line)
        size_t joined;  // bots seated by it
    };
    const Case cases[] = {
        {2, "bot", true, 0},     // only the owner calls bots
        {1, "bot", true, 1},     // seat 2
        {1, "bot 5", true, 1},   // only seat 3 is left of four
        {1, "bot x", false, 0},  // plain chat
        {1, "bots", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto answer = lobby.botRequest(c.clientId, c.text);
        EXPECT_EQ(answer.has_value(), c.command);
        if (!answer) continue;
        size_t joined = 0;
        for (const auto& o : *answer) joined += o.clientId == 2 && o.command == 12;
        EXPECT_EQ(joined, c.joined);
        // A bot is never sent anything.
        for (const auto& o : *answer) EXPECT_GT(o.clientId, 0);
    }
    // The bots are ready at once; when the last player leaves they go too and the board is free.
    Outbox refusal;
    lobby.ready(2, true);
    EXPECT_TRUE(lobby.startBattle(1, refusal).has_value());
    lobby.leave(1);
    lobby.leave(2);
    codec::DataInputStream list(payloadTo(lobby.boardList(9, 1), 9, 7));
    list.readByte();
    EXPECT_EQ(list.readByte(), 0);
    EXPECT_EQ(list.readByte(), 0);  // nobody seated
}

// Whenever the clients clear every ready flag (a map chosen, a stake set, a battle over), each bot
// says again that it is ready, so that the owner can start; the players must confirm again.
TEST_F(LobbyTest, TheBotsAreReadyAgainWhenTheRoomClearsItsFlags) {
    lobby.join(a, 1, 0, "");
    lobby.join(b, 1, 0, "");
    lobby.botRequest(1, "bot 2");
    const std::pair<const char*, std::function<Outbox()>> events[] = {
        {"a map", [&] { return lobby.selectMap(1, 1); }},
        {"a stake", [&] { return lobby.setMoney(1, 100, 5000); }},
        {"the battle over", [&] { return lobby.endBattle(1, 0); }},
    };
    for (const auto& [what, event] : events) {
        SCOPED_TRACE(what);
        lobby.ready(2, true);
        const Outbox out = event();
        const std::vector<int> toOwner = commandsTo(out, 1);
        ASSERT_EQ(toOwner.size(), 3u);
        EXPECT_EQ(toOwner[1], 16);
        EXPECT_EQ(toOwner[2], 16);
        for (int bot = 0; bot < 2; ++bot) {
            codec::DataInputStream ready(out[size_t(2 + 2 * bot)].payload);
            EXPECT_GE(ready.readInt(), 900000);  // a bot's id, not a player's
            EXPECT_TRUE(ready.readBoolean());
        }
        Outbox refusal;
        EXPECT_FALSE(lobby.startBattle(1, refusal));  // the player is not ready any more
        lobby.ready(2, true);
        EXPECT_TRUE(lobby.startBattle(1, refusal));
        lobby.endBattle(1, 0);
    }
}

// A move to a side with no free seat and a map of another area are refused with a text.
TEST_F(LobbyTest, RefusedTeamChangeAndMapSayWhy) {
    lobby.join(a, 1, 0, "");
    lobby.join(b, 1, 0, "");
    lobby.setMaxPlayer(1, 2);
    EXPECT_EQ(noticesTo(lobby.changeTeam(2), 2), (std::vector<std::string>{"Đội bên kia đã đủ người."}));
    EXPECT_EQ(lobby.placeOf(2)->seat, 1);
    EXPECT_EQ(noticesTo(lobby.selectMap(1, 77), 1),
              (std::vector<std::string>{"Bản đồ này không có ở khu vực này."}));
}

TEST_F(LobbyTest, ABattleStartsOnlyFromTheOwnerWithEveryoneReadyAndTwoTeams) {
    Outbox refusal;
    lobby.join(a, 1, 0, "");
    EXPECT_FALSE(lobby.startBattle(1, refusal));
    EXPECT_EQ(noticesTo(refusal, 1), std::vector<std::string>{"Cần người chơi ở cả hai đội."});
    lobby.join(b, 1, 0, "");
    refusal.clear();
    EXPECT_FALSE(lobby.startBattle(1, refusal));
    EXPECT_EQ(noticesTo(refusal, 1), std::vector<std::string>{"Còn người chơi chưa sẵn sàng."});
    lobby.ready(2, true);
    refusal.clear();
    EXPECT_FALSE(lobby.startBattle(2, refusal));
    EXPECT_EQ(noticesTo(refusal, 2), std::vector<std::string>{"Chỉ chủ phòng mới được bắt đầu."});

    const auto start = lobby.startBattle(1, refusal);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->area, 1);
    EXPECT_EQ(start->map, 0);
    EXPECT_EQ(start->seats[1]->id, 1002);
    // While it plays, the board is shown playing and nobody can join.
    codec::DataInputStream list(payloadTo(lobby.boardList(9, 1), 9, 7));
    list.skipBytes(1 + 1 + 1 + 1 + 1 + 4);
    EXPECT_TRUE(list.readBoolean());
    EXPECT_EQ(noticesTo(lobby.join(c, 1, 0, ""), 3), std::vector<std::string>{"Phòng đang chơi."});

    // Its end moves the board to the next map and asks everyone to confirm again.
    const Outbox end = lobby.endBattle(1, 0);
    EXPECT_EQ(payloadTo(end, 1, 75), std::vector<uint8_t>{1});
    EXPECT_EQ(payloadTo(end, 2, 75), std::vector<uint8_t>{1});
    EXPECT_FALSE(lobby.startBattle(1, refusal));
    EXPECT_EQ(commandsTo(lobby.join(c, 1, 0, ""), 3), std::vector<int>{8});
}

TEST_F(LobbyTest, TheOwnerSetsPasswordNameAndPlayerCountAndAFullBoardRefuses) {
    lobby.join(a, 1, 3, "");
    lobby.join(b, 1, 3, "");
    EXPECT_TRUE(lobby.setPassword(1, "kin").empty());
    EXPECT_TRUE(lobby.setBoardName(1, "Sân nhà").empty());
    EXPECT_EQ(lobby.boardNameOf(2), "Sân nhà");
    codec::DataInputStream list(payloadTo(lobby.boardList(3, 1), 3, 7));
    list.skipBytes(1);
    for (int i = 0; i < 3; ++i) list.skipBytes(1 + 1 + 1 + 1 + 4 + 1), list.readUTF(), list.skipBytes(1);
    EXPECT_EQ(list.readByte(), 3);
    EXPECT_EQ(list.readByte(), 2);  // players
    EXPECT_EQ(list.readByte(), 4);  // seats
    EXPECT_TRUE(list.readBoolean());

    // A count that would drop a seated player, or one that is not a team size, is refused.
    EXPECT_EQ(commandsTo(lobby.setMaxPlayer(1, 3), 1), (std::vector<int>{45}));
    lobby.changeTeam(2);  // Lina to seat 2
    EXPECT_EQ(commandsTo(lobby.setMaxPlayer(1, 2), 1), (std::vector<int>{45}));
    lobby.changeTeam(2);  // back to seat 1
    EXPECT_TRUE(lobby.setMaxPlayer(1, 2).empty());

    // One against one is full: a third player hears so; the password is asked first.
    EXPECT_EQ(codec::DataInputStream(payloadTo(lobby.join(c, 1, 3, ""), 3, 45)).readUTF(),
              "Sai mật khẩu phòng.");
    EXPECT_EQ(codec::DataInputStream(payloadTo(lobby.join(c, 1, 3, "kin"), 3, 45)).readUTF(),
              "Phòng đã đầy.");
    EXPECT_TRUE(lobby.setMaxPlayer(1, 8).empty());
    EXPECT_EQ(commandsTo(lobby.join(c, 1, 3, "kin"), 3), (std::vector<int>{8}));
}

}  // namespace
