// A battle on the local server over loopback: two scripted players and a bot called in by room
// chat play to the result, and both players are back in the room afterwards. The shots arrive in
// the path mode the server is set to, and decode to the same points in both.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Battle.h"
#include "GameServer.h"
#include "network/ShotPath.h"
#include "support/QuietServer.h"
#include "support/ScriptedClient.h"

namespace {

using localserver::GameServer;
using testing_client::ScriptedClient;

// What a player saw of the battle between two turns.
struct Event {
    int8_t turn = -1;              // the slot whose turn began, or -1 at the result
    std::vector<ShotPath> shots;   // shots decoded since the last event
    std::vector<int8_t> hitSlots;  // hit-point messages since the last event
    int8_t result = 0;             // 1 won, -1 lost (at the result)
};

class GameServerBattleTest : public ::testing::Test {
protected:
    void TearDown() override { game.reset(); }

    void startServer(int pathMode, bool hp64) {
        localserver::ServerConfig config;
        config.pathMode = pathMode;
        config.hp64 = hp64;
        config.botDelayMs = 0;
        game = testing_client::startQuietServer(config);
    }

    std::unique_ptr<ScriptedClient> enter(const std::string& name) {
        auto c = std::make_unique<ScriptedClient>(game->server().port());
        c->registerAndLogIn(name);
        c->joinBoard(2, 5);
        return c;
    }

    // Reads until a turn begins or the battle's result arrives. Both players play every shot to its
    // end at once: when `c` reads a shot, it and `watcher` (the other player, whose events are read
    // after c's) report it with the cross-check report, which the next turn waits for.
    static Event nextEvent(ScriptedClient& c, bool hp64, ScriptedClient* watcher) {
        Event e;
        while (auto f = c.next()) {
            codec::DataInputStream in(f->payload);
            switch (f->command) {
                case 22:
                    e.shots.push_back(ShotPath::decode(in));
                    EXPECT_EQ(in.available(), 0);
                    if (watcher) {
                        for (ScriptedClient* p : {&c, watcher})
                            p->send(79, [](codec::DataOutputStream& o) { o.writeByte(0); });
                    }
                    break;
                case 51:
                    e.hitSlots.push_back(in.readByte());
                    in.readUnsignedShort();
                    in.readByte();
                    EXPECT_EQ(in.available(), hp64 ? 20 : 0);
                    break;
                case 24:
                    e.turn = in.readByte();
                    return e;
                case 50:
                    e.result = in.readByte();
                    return e;
                default:
                    break;
            }
        }
        ADD_FAILURE() << "the battle stalled";
        return e;
    }

    // The whole battle; returns the first shot player A fired, as player B received it.
    ShotPath playBattle(bool hp64) {
        auto a = enter("Vorq");
        auto b = enter("Lina");
        a->send(9, [](codec::DataOutputStream& o) { o.writeUTF("bot"); });
        codec::DataInputStream botJoined(b->waitFor(12).payload);
        EXPECT_EQ(botJoined.readByte(), 2);  // the bot sits at seat 2, on A's team
        b->send(16, [](codec::DataOutputStream& o) { o.writeBoolean(true); });
        // A starts once he has seen B ready (the bot's own ready comes first).
        while (codec::DataInputStream(a->waitFor(16).payload).readInt() >= 900000) {
        }
        a->send(20);

        int16_t ax = 0, ay = 0;
        for (ScriptedClient* c : {a.get(), b.get()}) {
            codec::DataInputStream start(c->waitFor(20).payload);
            start.skipBytes(4);
            for (int seat = 0; seat < 8; ++seat) {
                const int16_t x = start.readShort();
                EXPECT_EQ(x == -1, seat >= 3) << seat;
                if (x != -1) {
                    const int16_t y = start.readShort();
                    EXPECT_EQ(start.readShort(), localserver::Battle::kStartHp);
                    if (seat == 0) ax = x, ay = y;
                }
            }
            EXPECT_EQ(start.available(), hp64 ? 76 : 0);
        }

        std::optional<ShotPath> firstShot;
        std::vector<int8_t> turns;
        int botShots = 0;
        for (int guard = 0; guard < 200; ++guard) {
            const Event ea = nextEvent(*a, hp64, b.get());
            const Event eb = nextEvent(*b, hp64, nullptr);
            EXPECT_EQ(ea.turn, eb.turn);
            EXPECT_EQ(ea.hitSlots, eb.hitSlots);
            EXPECT_EQ(ea.shots.size(), eb.shots.size());
            for (const ShotPath& s : eb.shots) {
                if (s.shooter == 0 && !firstShot) firstShot = s;
                botShots += s.shooter == 2;
            }
            if (ea.turn < 0) {
                EXPECT_EQ(ea.result, 1);  // A's team (A and the bot) won
                EXPECT_EQ(eb.result, -1);
                break;
            }
            turns.push_back(ea.turn);
            if (ea.turn == 0 && !firstShot) {
                // A fires once, at B's side of the field.
                a->send(22, [ax, ay](codec::DataOutputStream& o) {
                    o.writeByte(0);
                    o.writeShort(ax);
                    o.writeShort(ay);
                    o.writeShort(50);
                    o.writeByte(20);
                    o.writeByte(1);
                });
            } else if (ea.turn == 0) {
                a->send(49);
            } else if (ea.turn == 1) {
                b->send(49);
            }
            // The bot's turn (slot 2) is played by the server: its shot comes with the next event.
        }
        // Turns go round the standing seats in order, the bot's included.
        EXPECT_GE(turns.size(), 3u);
        EXPECT_GT(botShots, 0);
        for (size_t i = 0; i + 1 < turns.size(); ++i) EXPECT_NE(turns[i], turns[i + 1]);

        // Rewards follow, then the next map takes both back to the room, where B can get ready again.
        for (ScriptedClient* c : {a.get(), b.get()}) {
            c->waitFor(52);
            c->waitFor(75);
        }
        b->send(16, [](codec::DataOutputStream& o) { o.writeBoolean(true); });
        a->waitFor(16);
        EXPECT_TRUE(firstShot.has_value());
        return firstShot.value_or(ShotPath{});
    }

    std::unique_ptr<GameServer> game;
};

TEST_F(GameServerBattleTest, APlayerWhoLeavesMidBattleLosesItAndTheOtherIsBackInTheRoom) {
    startServer(-1, true);
    auto a = enter("Vorq");
    auto b = enter("Lina");
    b->send(16, [](codec::DataOutputStream& o) { o.writeBoolean(true); });
    a->waitFor(16);
    a->send(20);
    b->waitFor(24);
    a->waitFor(24);
    a->send(15);
    codec::DataInputStream hp(b->waitFor(51).payload);
    EXPECT_EQ(hp.readByte(), 0);
    EXPECT_EQ(hp.readUnsignedShort(), 0);
    codec::DataInputStream result(b->waitFor(50).payload);
    EXPECT_EQ(result.readByte(), 1);
    b->waitFor(14);  // A has left the board
    b->waitFor(75);
    // The leaver hears nothing of the room he left.
    a->send(42, [](codec::DataOutputStream& o) { o.writeInt(1); });
    a->waitFor(42);
    for (const auto& f : a->skipped) EXPECT_NE(f.command, 75);
}

TEST_F(GameServerBattleTest, TwoPlayersAndABotPlayToTheResultInEitherPathMode) {
    startServer(0, true);
    const ShotPath steps = playBattle(true);
    game.reset();
    startServer(1, false);
    const ShotPath absolute = playBattle(false);
    EXPECT_EQ(steps.mode, 0);
    EXPECT_EQ(absolute.mode, 1);
    ASSERT_EQ(steps.nOrbit(), 1);
    EXPECT_GT(steps.pathX[0].size(), 10u);
    EXPECT_EQ(steps.pathX, absolute.pathX);
    EXPECT_EQ(steps.pathY, absolute.pathY);
    EXPECT_EQ(steps.angle, 50);
}

}  // namespace
