// The local server's shots: simulated kinds fly exactly as the shot simulator says over the battle
// terrain with its holes and dig their own holes; blasts take hit points falling off with
// distance; a combatant whose ground is gone falls, and off the map bottom he dies; bots aim with
// the simulator close enough to hit.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Battle.h"
#include "DataPackStore.h"
#include "codec/DataInputStream.h"
#include "model/QuickShotSim.h"
#include "model/TerrainWorld.h"
#include "network/ShotPath.h"

namespace {

using localserver::Battle;
using localserver::BattleSetup;
using localserver::DataPackStore;
using localserver::FireRequest;
using localserver::Outbox;

std::vector<Outbox::value_type> of(const Outbox& out, int clientId, int8_t command) {
    std::vector<Outbox::value_type> found;
    for (const auto& o : out)
        if (o.clientId == clientId && o.command == command) found.push_back(o);
    return found;
}

// Hit points of the 51 messages for a slot, in order.
std::vector<int32_t> hpOf(const Outbox& out, int slot) {
    std::vector<int32_t> hp;
    for (const auto& o : of(out, 11, 51)) {
        codec::DataInputStream in(o.payload);
        if (in.readByte() == slot) hp.push_back(in.readUnsignedShort());
    }
    return hp;
}

class ServerShotsTest : public ::testing::Test {
protected:
    DataPackStore store{DataPackStore::defaultDir()};

    BattleSetup setup(bool terrain, bool secondIsBot = false) {
        BattleSetup s;
        s.paced = false;  // the next turn at once, bots without delay
        s.map = store.mapIds().front();
        for (int seat = 0; seat < 2; ++seat) {
            localserver::PlayerCard p;
            p.clientId = secondIsBot && seat == 1 ? 0 : 11 + seat;
            p.id = 1001 + seat;
            p.name = "p" + std::to_string(seat);
            s.seats[size_t(seat)] = p;
        }
        if (terrain) {
            s.field = store.battlefield(s.map);
            s.terrain = *store.terrain(s.map);
            s.masks = &store.holeMasks();
        }
        return s;
    }
    static Battle battle(const BattleSetup& s) {
        return Battle(s, [](int32_t, int64_t, int32_t, int32_t, bool) { return localserver::Progress{}; });
    }
};

TEST_F(ServerShotsTest, SimulatedShotsFlyAsTheSimulatorSaysAndDigTheirHoles) {
    Battle b = battle(setup(true));
    b.start();
    ASSERT_EQ(b.turn(), 0);
    for (int shot = 0; shot < 2; ++shot) {
        const auto [x, y] = *b.positionOf(b.turn());
        int16_t walkX = 0;
        const FireRequest request = b.botAim(b.turn(), walkX, false);
        // What the shooter's client predicts: the same terrain, the standing combatants, the wind.
        std::vector<TerrainWorld::Box> boxes;
        for (int s = 0; s < 2; ++s) boxes.push_back({b.positionOf(s)->first, b.positionOf(s)->second, 24, 24, true});
        const TerrainWorld world(b.terrain().width, b.terrain().height, TerrainWorld::tilesOf(b.terrain().tiles),
                                 &store.holeMasks(), boxes);
        QuickShotSim::Shot sim;
        sim.bullId = 0;
        sim.x = request.x;
        sim.y = request.y;
        EXPECT_EQ(request.x, x);
        EXPECT_EQ(request.y, y);
        sim.angle = request.angle;
        sim.force = request.force;
        sim.windX = b.wind();
        sim.windY = b.windY();
        const auto predicted = QuickShotSim::simulate(world, sim);
        ASSERT_TRUE(predicted);
        const size_t holesBefore = b.terrain().holes.size();

        const int client = 11 + b.turn();
        const Outbox out = b.fire(client, request, 22);
        const auto msg = of(out, 11, 22);
        ASSERT_EQ(msg.size(), 1u);
        codec::DataInputStream in(msg[0].payload);
        const ShotPath sent = ShotPath::decode(in);
        EXPECT_EQ(sent.pathX, predicted->xs) << shot;
        EXPECT_EQ(sent.pathY, predicted->ys) << shot;
        // The shot's hole is dug: where it struck is air now (the cut middle of its mask).
        ASSERT_FALSE(predicted->holes.empty());
        EXPECT_GT(b.terrain().holes.size(), holesBefore);
        const auto& h = predicted->holes[0];
        if (b.terrain().isLand(h.x, h.y)) ADD_FAILURE() << "no hole at " << h.x << "," << h.y;
    }
}

TEST_F(ServerShotsTest, BlastDamageFallsOffWithDistanceFromTheImpact) {
    Battle b = battle(setup(false));
    b.start();
    const auto [x1, y1] = *b.positionOf(1);
    // Straight down from 30 pixels beside seat 1: the shell starts in the ground at (x, y + 8).
    b.putAt(0, int16_t(x1 + 30), y1);
    const Outbox out = b.fire(11, FireRequest{0, int16_t(x1 + 30), y1, 270, 1, 0, 1}, 22);
    // Seat 0 (the shooter, moved there) is 20 pixels from the impact, seat 1 sqrt(30² + 20²) = 36.
    EXPECT_EQ(hpOf(out, 0), std::vector<int32_t>{Battle::kStartHp - Battle::kBlastDamage * (50 - 20) / 50});
    EXPECT_EQ(hpOf(out, 1), std::vector<int32_t>{Battle::kStartHp - Battle::kBlastDamage * (50 - 36) / 50});
    static_assert(Battle::kBlastReach == 50);
}

TEST_F(ServerShotsTest, ACombatantWhoseGroundIsGoneFallsOffTheMapAndDies) {
    BattleSetup s = setup(true);
    const auto [x1, y1] = *battle(s).positionOf(1);
    // A shaft where seat 1 stands, through every destructible tile, down past the map's bottom.
    for (int32_t y = y1 - 10; y < s.terrain.height + 40; y += 8)
        for (const int32_t dx : {-12, 0, 12}) s.terrain.makeHole(x1 + dx, y, 3, *s.masks);
    for (int32_t y = y1; y < s.terrain.height; ++y)
        if (s.terrain.isLand(x1, y)) GTEST_SKIP() << "the first sample map has solid ground under seat 1";
    Battle b = battle(s);
    b.start();
    b.putAt(1, x1, y1);
    // Any shot settles the battle: seat 1 falls out and is dead, and the battle is over.
    const auto [x0, y0] = *b.positionOf(0);
    const Outbox out = b.fire(11, FireRequest{0, x0, y0, 90, 5, 0, 1}, 22);
    const auto hp = hpOf(out, 1);
    ASSERT_FALSE(hp.empty());
    EXPECT_EQ(hp.back(), 0);
    EXPECT_TRUE(b.over());
}

TEST_F(ServerShotsTest, BotsAimCloseToTheirOpponent) {
    for (const bool terrain : {false, true}) {
        Battle b = battle(setup(terrain, true));
        b.start();
        int16_t walkX = 0;
        const FireRequest aim = b.botAim(0, walkX, false);
        const auto [x1, y1] = *b.positionOf(1);
        const Outbox out = b.fire(11, aim, 22);
        const auto msg = of(out, 11, 22);
        ASSERT_FALSE(msg.empty());  // then the bot's answer
        codec::DataInputStream in(msg[0].payload);
        const ShotPath sent = ShotPath::decode(in);
        ASSERT_FALSE(sent.pathX.empty());
        const double dx = sent.pathX[0].back() - x1, dy = sent.pathY[0].back() - (y1 - 12);
        EXPECT_LT(std::sqrt(dx * dx + dy * dy), 30.0) << "terrain " << terrain << " aim " << aim.angle << "/"
                                                       << int(aim.force);
        EXPECT_FALSE(hpOf(out, 1).empty());
    }
}

}  // namespace
