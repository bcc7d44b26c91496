// Walking on the battle's terrain at the local server: a player's walk report is taken only within
// the turn's walking allowance and where the ground lets the walker go, and a bot walks by the
// same rules as the client's combatants, so the move it announces is where a client walker ends.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Battle.h"
#include "PlayerCards.h"
#include "codec/DataInputStream.h"
#include "map/Terrain.h"
#include "player/CombatantBody.h"
#include "player/TerrainLand.h"

namespace {

using localserver::Battle;
using localserver::BattleSetup;
using localserver::Outbox;
using localserver::Progress;

using testing_client::card;

// Level ground from y 420 over 1000 x 560, and a ledge `rise` pixels high from x `ledgeX` on.
Terrain ground(int32_t ledgeX, int32_t rise) {
    Terrain t;
    t.width = 1000;
    t.height = 560;
    auto tile = std::make_shared<TerrainTile>(0, 0, 0, true);
    std::vector<int32_t> px(size_t(t.width) * size_t(t.height), 0);
    for (int32_t y = 0; y < t.height; ++y)
        for (int32_t x = 0; x < t.width; ++x)
            if (y >= 420 || (x >= ledgeX && y >= 420 - rise))
                px[size_t(y * t.width + x)] = int32_t(0xFF406020);
    tile->setPixels(t.width, t.height, px);
    t.tiles.push_back(tile);
    return t;
}

struct Move {
    int8_t command;
    int slot;
    int16_t x, y;
};

std::vector<Move> movesTo(const Outbox& out, int clientId) {
    std::vector<Move> found;
    for (const auto& o : out) {
        if (o.clientId != clientId || (o.command != 21 && o.command != 53)) continue;
        codec::DataInputStream in(o.payload);
        Move m{o.command, in.readByte(), 0, 0};
        m.x = in.readShort();
        m.y = in.readShort();
        found.push_back(m);
    }
    return found;
}

// Two players, 11 and 12, on the ground with a 3-pixel ledge from x 100 on.
BattleSetup twoOnTheLedge() {
    BattleSetup s;
    s.paced = false;
    s.seats[0] = card(11, 1001);
    s.seats[1] = card(12, 1002);
    s.terrain = ground(100, 3);
    return s;
}

Battle::Settle settle() {
    return [](int32_t, int64_t, int32_t, int32_t, bool) { return Progress{}; };
}

}  // namespace

TEST(BattleWalkTest, APlayersWalkIsTakenOnlyWithinTheAllowance) {
    Battle b(twoOnTheLedge(), settle());
    b.start();
    ASSERT_EQ(b.turn(), 0);
    ASSERT_EQ(b.positionOf(0), std::make_pair(int16_t(60), int16_t(420)));

    // 50 steps, up the 3-pixel ledge: taken, at the height the rules give.
    auto moves = movesTo(b.move(11, 110, 420, false), 12);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].command, 21);
    EXPECT_EQ(moves[0].x, 110);
    EXPECT_EQ(moves[0].y, 417);

    // 20 more would pass the 61 steps of a turn: refused, the walker (alone) is put back.
    Outbox out = b.move(11, 130, 417, false);
    EXPECT_TRUE(movesTo(out, 12).empty());
    moves = movesTo(out, 11);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].command, 53);
    EXPECT_EQ(moves[0].x, 110);
    EXPECT_EQ(moves[0].y, 417);
    EXPECT_EQ(b.positionOf(0), std::make_pair(int16_t(110), int16_t(417)));

    // Within what is left (11 steps): taken; put back this turn, the walker hears it too.
    out = b.move(11, 121, 417, false);
    moves = movesTo(out, 12);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].command, 21);
    EXPECT_EQ(moves[0].x, 121);
    moves = movesTo(out, 11);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].command, 53);
    EXPECT_EQ(moves[0].x, 121);

    // Out of turn: nothing.
    EXPECT_TRUE(b.move(12, 200, 420, false).empty());
}

TEST(BattleWalkTest, OwnMovesAreTakenOnlyOnTheOwnTurnAndWithinTheWalkingRules) {
    struct Sent {
        int8_t command = 0;  // 0: nothing
        int16_t x = 0, y = 0;
    };
    struct Case {
        const char* what;
        int client;
        int16_t x, y;
        bool fix;
        Sent toOther, toWalker;
        std::pair<int16_t, int16_t> at;
    };
    const Case cases[] = {
        // The walker knows where he walked: the others alone hear it (an echo would reach him after
        // his next walk and put him back).
        {"walk within the allowance", 11, 110, 420, false, {21, 110, 417}, {}, {110, 417}},
        {"landing report where he stands", 11, 60, 420, true, {}, {}, {60, 420}},
        {"landing report off the ground", 11, 60, 300, true, {}, {53, 60, 420}, {60, 420}},
        {"fix far away", 11, 5000, -30000, true, {}, {53, 60, 420}, {60, 420}},
        {"fix out of turn", 12, 300, 420, true, {}, {}, {60, 420}},
        {"walk out of turn", 12, 300, 420, false, {}, {}, {60, 420}},
    };
    for (const Case& c : cases) {
        Battle b(twoOnTheLedge(), settle());
        b.start();
        ASSERT_EQ(b.positionOf(0), std::make_pair(int16_t(60), int16_t(420)));
        const int walker = c.client, other = c.client == 11 ? 12 : 11;
        const Outbox out = b.move(c.client, c.x, c.y, c.fix);
        for (const auto& [client, expected] :
             {std::make_pair(other, c.toOther), std::make_pair(walker, c.toWalker)}) {
            const auto moves = movesTo(out, client);
            ASSERT_EQ(moves.size(), expected.command ? 1u : 0u) << c.what << " to " << client;
            if (moves.empty()) continue;
            EXPECT_EQ(moves[0].command, expected.command) << c.what;
            EXPECT_EQ(moves[0].x, expected.x) << c.what;
            EXPECT_EQ(moves[0].y, expected.y) << c.what;
        }
        EXPECT_EQ(b.positionOf(0), c.at) << c.what;
    }
}

TEST(BattleWalkTest, ABotWalksByTheClientsRulesOnTheTerrain) {
    BattleSetup s;
    s.paced = false;
    s.seats[0] = card(0, 1);  // a bot, first to play
    s.seats[1] = card(12, 1002);
    s.terrain = ground(80, 4);
    Battle b(s, settle());
    const Outbox out = b.start();
    const auto moves = movesTo(out, 12);
    ASSERT_FALSE(moves.empty());
    const Move walk = moves.front();
    EXPECT_EQ(walk.command, 21);
    EXPECT_EQ(walk.slot, 0);
    EXPECT_EQ(walk.y, 416) << "on top of the ledge";

    // A client's remote walker from the start point, tick by tick, ends where the server said.
    TerrainLand land(s.terrain);
    CombatantBody client;
    client.x = client.nextx = 60;
    client.y = client.nexty = 420;
    client.falling = false;
    client.isCom = true;
    client.nextx = walk.x;
    for (int t = 0; t < 200 && (client.x != walk.x || client.falling); ++t) client.walkTick(land);
    EXPECT_EQ(client.x, walk.x);
    EXPECT_EQ(client.y, walk.y);
}
