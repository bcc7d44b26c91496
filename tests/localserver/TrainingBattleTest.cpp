// The local server's training battle: the start stands both combatants on the training map; every
// training shot (84) is answered with the flight the client predicts over the terrain with the
// holes of the shots before it, and the turn comes back to the player (24); leaving the training
// (83 with 1) is answered with 83 and ends the battle's shots; the target stands in the view beside
// the player and takes hits as a battle's combatants do (51); a target whose ground is shot away
// falls off the map.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "Battle.h"
#include "DataPackStore.h"
#include "GameServer.h"
#include "TrainingBattle.h"
#include "codec/DataInputStream.h"
#include "model/QuickShotSim.h"
#include "model/TerrainWorld.h"
#include "network/ShotPath.h"
#include "support/ScriptedClient.h"

namespace {

using localserver::DataPackStore;
using localserver::FireRequest;
using localserver::GameServer;
using localserver::TrainingBattle;
using testing_client::ScriptedClient;

constexpr int8_t kTrainingMap = -6;
constexpr int8_t kTraining = 83;
constexpr int8_t kTrainingFire = 84;

ShotPath decoded(const codec::Frame& f) {
    codec::DataInputStream in(f.payload);
    return ShotPath::decode(in);
}

// Sends the training shot request (84) for `r`, one shot at a time.
void sendFire(ScriptedClient& c, const FireRequest& r) {
    c.send(kTrainingFire, [&](codec::DataOutputStream& o) {
        o.writeByte(r.kind);
        o.writeShort(r.x);
        o.writeShort(r.y);
        o.writeShort(r.angle);
        o.writeByte(r.force);
        o.writeByte(1);
    });
}

// What the shooter's client predicts for a plain shot of the first character: the training
// terrain with the holes cut so far, the two combatants standing, no wind.
std::optional<QuickShotSim::Result> predicted(const Terrain& terrain, const DataPackStore& store,
                                              const FireRequest& r, std::vector<TerrainWorld::Box> boxes) {
    const TerrainWorld world(terrain.width, terrain.height, TerrainWorld::tilesOf(terrain.tiles),
                             &store.holeMasks(), std::move(boxes));
    QuickShotSim::Shot s;
    s.bullId = r.kind;
    s.x = r.x;
    s.y = r.y;
    s.angle = r.angle;
    s.force = r.force;
    s.characterId = 0;
    s.training = true;
    return QuickShotSim::simulate(world, s);
}

// A player logged in on a fresh local server, in the training on the map it sent: its start (20).
struct Trainee {
    static localserver::ServerConfig quiet() {
        localserver::ServerConfig config;
        config.port = 0;
        config.httpPort = -1;
        config.quiet = true;
        return config;
    }
    Trainee() : game(quiet()) {
        game.start();
        client = std::make_unique<ScriptedClient>(game.server().port());
        client->registerAndLogIn("trainee");
        client->send(kTrainingMap);
        map = codec::DataInputStream(client->waitFor(kTrainingMap).payload).readByte();
        client->send(kTraining, [](codec::DataOutputStream& o) { o.writeByte(0); });
        start = client->waitFor(20).payload;
    }
    GameServer game;
    std::unique_ptr<ScriptedClient> client;
    int8_t map = 0;
    std::vector<uint8_t> start;
};

TEST(TrainingBattleTest, ShotsAreAnsweredAsTheClientPredictsThemOverTheTerrainTheyCut) {
    const DataPackStore store{DataPackStore::defaultDir()};
    Trainee trainee;
    ScriptedClient& c = *trainee.client;
    const int8_t map = trainee.map;
    codec::DataInputStream start(trainee.start);
    for (int i = 0; i < 5; ++i) start.readShort();
    start.readByte();
    start.readByte();
    start.readShort();
    std::vector<TerrainWorld::Box> boxes;
    for (int seat = 0; seat < 2; ++seat) {
        const int16_t x = start.readShort(), y = start.readShort();
        start.readShort();
        boxes.push_back({x, y, 24, 24, true});
    }

    // The client's own copy of the terrain, cut only by the holes it predicts.
    std::optional<Terrain> terrain = store.terrain(map);
    ASSERT_TRUE(terrain);
    FireRequest r;
    r.kind = 0;
    r.x = int16_t(boxes[0].x);
    r.y = int16_t(boxes[0].y);
    r.angle = 60;
    r.force = 12;
    std::vector<ShotPath> answers;
    for (int shot = 0; shot < 2; ++shot) {
        sendFire(c, r);
        const ShotPath answer = decoded(c.waitFor(kTrainingFire));
        codec::DataInputStream turn(c.waitFor(24).payload);
        EXPECT_EQ(turn.readByte(), TrainingBattle::kPlayerSeat) << "the turn comes back to the player";
        const auto expected = predicted(*terrain, store, r, boxes);
        ASSERT_TRUE(expected);
        EXPECT_EQ(answer.shooter, TrainingBattle::kPlayerSeat);
        EXPECT_EQ(answer.kind, r.kind);
        EXPECT_EQ(answer.pathX, expected->xs) << "shot " << shot;
        EXPECT_EQ(answer.pathY, expected->ys) << "shot " << shot;
        ASSERT_FALSE(expected->holes.empty()) << "the shot lands on the terrain";
        for (const auto& h : expected->holes) terrain->makeHole(h.x, h.y, h.bulletId, store.holeMasks());
        answers.push_back(answer);
    }
    EXPECT_GT(answers[1].pathY.front().back(), answers[0].pathY.front().back())
        << "the second shot flies into the first one's crater";

    // Leaving: 83 comes back, and a shot after it is not answered.
    c.send(kTraining, [](codec::DataOutputStream& o) { o.writeByte(1); });
    c.waitFor(kTraining);
    sendFire(c, r);
    c.send(kTrainingMap);
    c.waitFor(kTrainingMap);
    for (const auto& f : c.skipped) EXPECT_NE(f.command, kTrainingFire);
}

TEST(TrainingBattleTest, TheTargetStandsBesideThePlayerAndTakesHitsAsInABattle) {
    const DataPackStore store{DataPackStore::defaultDir()};
    Trainee trainee;
    ScriptedClient& c = *trainee.client;
    const std::optional<Terrain> terrain = store.terrain(trainee.map);
    ASSERT_TRUE(terrain);
    // [5 × S outfit][B][B turn time][S bonus], then per seat [S x][S y][S hp].
    codec::DataInputStream start(trainee.start);
    start.skipBytes(5 * 2 + 1 + 1 + 2);
    int16_t x[2], y[2], hp[2];
    for (int seat = 0; seat < 2; ++seat) {
        x[seat] = start.readShort();
        y[seat] = start.readShort();
        hp[seat] = start.readShort();
        EXPECT_TRUE(terrain->isLand(x[seat], y[seat])) << "seat " << seat << " stands on land";
        EXPECT_FALSE(terrain->isLand(x[seat], y[seat] - 1)) << "seat " << seat;
    }
    EXPECT_EQ(hp[1], TrainingBattle::kTargetHp);
    // The camera shows a player facing right from 140 pixels left of him to 220 right of him on
    // the narrowest screen (360 wide): the target stands in that view.
    EXPECT_GT(x[1], x[0] + 24);
    EXPECT_LE(x[1], x[0] + 200);

    // A shell straight down onto the target: [B slot][US hp][B bar], then the 64-bit block.
    FireRequest r;
    r.kind = 0;
    r.x = x[1];
    r.y = int16_t(y[1] - 80);
    r.angle = -90;
    r.force = 5;
    sendFire(c, r);
    c.waitFor(kTrainingFire);
    codec::DataInputStream hit(c.waitFor(51).payload);
    EXPECT_EQ(hit.readByte(), 1);
    const int32_t left = hit.readUnsignedShort();
    EXPECT_LT(left, TrainingBattle::kTargetHp);
    EXPECT_GE(left, TrainingBattle::kTargetHp - localserver::Battle::kBlastDamage);
    EXPECT_EQ(hit.readByte(), left * 30 / TrainingBattle::kTargetHp);
    EXPECT_EQ(hit.readInt(), localserver::Battle::kHp64Magic);
    EXPECT_EQ(hit.readLong(), left);
    EXPECT_EQ(hit.readLong(), TrainingBattle::kTargetHp);
    c.waitFor(24);

    // A bullet that is not the player's own is not flown.
    r.kind = 11;
    sendFire(c, r);
    c.send(kTrainingMap);
    c.waitFor(kTrainingMap);
    for (const auto& f : c.skipped) EXPECT_NE(f.command, kTrainingFire);
}

TEST(TrainingBattleTest, TargetWhoseGroundIsShotAwayFallsOffTheMap) {
    const DataPackStore store{DataPackStore::defaultDir()};
    const int8_t map = store.mapIds().front();
    TrainingBattle training(store.terrain(map), store.battlefield(map), &store.holeMasks(), 0, -1);
    const int16_t targetX = int16_t(training.width() * 3 / 4);
    training.place(TrainingBattle::kPlayerSeat, 40, training.groundAt(40));
    training.place(TrainingBattle::kTargetSeat, targetX, training.groundAt(targetX));
    const int16_t startY = training.y(TrainingBattle::kTargetSeat);
    // Shells fired straight down from above the map, just beside the target on either side (one
    // that meets his box explodes above his feet), dig a shaft under him.
    FireRequest r;
    r.kind = 0;
    r.x = targetX;
    r.y = -200;
    r.angle = -90;
    r.force = 5;
    for (int shot = 0; shot < 80 && !training.targetGone(); ++shot) {
        r.x = int16_t(targetX + (shot % 2 ? 14 : -14));
        const auto answer = training.fire(r);
        ASSERT_TRUE(answer);
        ASSERT_FALSE(answer->path.pathX.empty());
    }
    EXPECT_TRUE(training.targetGone()) << training.y(TrainingBattle::kTargetSeat);
    EXPECT_GT(training.y(TrainingBattle::kTargetSeat), startY);
}

}  // namespace
