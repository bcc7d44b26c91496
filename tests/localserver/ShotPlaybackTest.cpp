// The shots the shot simulator does not cover (the item bullets and the ping-pong ball), played
// back by the local server as the clients play them: after each shot the server's terrain is, pixel
// for pixel and tile for tile, the terrain the client's own shot manager leaves when it plays the
// server's shot message, and every combatant still standing stands where the client's combatants
// come to rest. A teleport moves the shooter for the server too, so his next walk is his own.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Battle.h"
#include "CLib/mImage.h"
#include "DataPackStore.h"
#include "ShotPlayback.h"
#include "TrainingBattle.h"
#include "codec/DataInputStream.h"
#include "item/ShotFixture.h"
#include "player/TerrainLand.h"

namespace {

using localserver::Battle;
using localserver::BattleSetup;
using localserver::DataPackStore;
using localserver::FireRequest;
using localserver::Outbox;
using localserver::ShotPlayback;
using localserver::TrainingBattle;
using shottest::line;

constexpr int kShooter = 11;

ShotPath decodedShot(const Outbox& out) {
    for (const auto& o : out)
        if (o.clientId == kShooter && o.command == 22) {
            codec::DataInputStream in(o.payload);
            return ShotPath::decode(in);
        }
    ADD_FAILURE() << "no shot message";
    return {};
}

class ShotPlaybackTest : public shottest::ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        // The web the client spins is the picture of its own pack.
        for (int i = 0; i < 10 && !(CMap::MANGNHEN && CMap::MANGNHEN->image); ++i) fx.backend.frame();
        ASSERT_TRUE(CMap::MANGNHEN && CMap::MANGNHEN->image);
        ASSERT_NE(store.webTile(), nullptr);
        // Client and server cut with the same masks.
        for (int32_t k = 0; k < HoleMasks::COUNT; ++k)
            ASSERT_EQ(CMap::holeIntMask[k].pixels, store.holeMasks()[k].pixels) << "mask " << k;
    }

    BattleSetup setup(int8_t map, int8_t gun) const {
        BattleSetup s;
        s.paced = false;
        s.map = map;
        for (int seat = 0; seat < 2; ++seat) {
            localserver::PlayerCard p;
            p.clientId = kShooter + seat;
            p.id = 1001 + seat;
            p.gun = gun;
            s.seats[size_t(seat)] = p;
        }
        s.field = store.battlefield(map);
        s.terrain = *store.terrain(map);
        s.masks = &store.holeMasks();
        s.web = store.webTile();
        return s;
    }

    // A client in the battle: its tiles copies of `terrain`'s, a new shot manager, the combatants
    // standing where `where` puts them.
    void joinClient(const Terrain& terrain, const std::vector<std::pair<int16_t, int16_t>>& where) {
        MM::maps.clear();
        for (const auto& t : terrain.tiles) {
            auto tile = std::make_shared<CMap>(t->id, t->x, t->y, nullptr, t->isDestroy);
            tile->index = t->index;
            tile->setPixels(t->width, t->height, t->aMap);
            MM::maps.push_back(tile);
        }
        MM::mapWidth = terrain.width;
        MM::mapHeight = terrain.height;
        MM::vHoleInfo.clear();
        Bullet::webId = 200;
        PM::init();
        for (size_t s = 0; s < where.size(); ++s) seat(int(s), where[s].first, where[s].second);
        GameScr::bm = std::make_shared<BM>();
        bm = GameScr::bm.get();
        BM::removeTornado();
    }

    // The client plays the shot message as its handler hands it over, then its combatants come to
    // rest.
    void playOnClient(const ShotPath& shot) {
        BM::nOrbit = shot.nOrbit();
        PM::curP = shot.shooter;
        PM::p[size_t(shot.shooter)]->shoot(shot);
        run();
        ASSERT_FALSE(BM::active);
        // The roster reports the holes once the shot is over, and empties the record.
        cut = MM::vHoleInfo;
        for (int t = 0; t < 600; ++t) {
            PM::update();
            if (std::none_of(PM::p.begin(), PM::p.end(), [](const auto& p) { return p && p->falling; }))
                break;
        }
    }

    // The client's ground is the server's: the same tiles, in order, with the same pixels, and the
    // client recorded the holes the server cut since `holesBefore`, in order.
    void expectSameGround(const Terrain& server, size_t holesBefore) const {
        EXPECT_EQ(cut, std::vector<HoleInfo>(server.holes.begin() + std::ptrdiff_t(holesBefore),
                                             server.holes.end()))
            << "hole records";
        ASSERT_EQ(MM::maps.size(), server.tiles.size()) << "tiles";
        for (size_t i = 0; i < server.tiles.size(); ++i) {
            const TerrainTile& mine = *MM::maps[i];
            const TerrainTile& theirs = *server.tiles[i];
            EXPECT_EQ(std::tie(mine.id, mine.x, mine.y, mine.isDestroy),
                      std::tie(theirs.id, theirs.x, theirs.y, theirs.isDestroy))
                << "tile " << i;
            ASSERT_EQ(mine.aMap.size(), theirs.aMap.size()) << "tile " << i;
            size_t differ = 0;
            for (size_t p = 0; p < mine.aMap.size(); ++p) differ += mine.aMap[p] != theirs.aMap[p];
            EXPECT_EQ(differ, 0u) << "pixels of tile " << i << " that differ";
        }
    }

    DataPackStore store{DataPackStore::defaultDir()};
    // The holes the client's playback recorded.
    std::vector<HoleInfo> cut;
};

// Every item that fires a bullet of its own (and the ping-pong ball, single and doubled), fired at
// seeded random angles and powers on every sample map.
TEST_F(ShotPlaybackTest, EveryUncoveredBulletLeavesTheServersGroundAsTheClientsPlaybackLeavesIt) {
    struct Case {
        const char* name;
        int8_t gun;
        int8_t item;
        // What some shot of the case must show.
        bool cuts, spins, moves;
    };
    const Case cases[] = {
        {"teleport", 0, 1, false, false, true},
        {"air strike flag", 0, 8, false, false, false},
        {"web", 0, 9, false, true, false},
        {"shell rain flag", 0, 11, false, false, false},
        {"laser flag", 0, 16, false, false, false},
        {"tornado", 0, 17, false, false, false},
        {"mouse", 0, 18, true, false, false},
        {"four missiles", 0, 19, true, false, false},
        {"underground", 0, 20, true, false, false},
        {"meteor flag", 0, 21, false, false, false},
        {"missile rain flag", 0, 22, false, false, false},
        {"hole digger", 0, 23, true, false, false},
        {"suicide", 0, 24, true, false, false},
        {"smoke", 0, 25, true, false, false},
        {"big digger", 0, 26, true, false, false},
        {"ufo", 0, 27, false, false, false},
        {"freeze", 0, 28, true, false, false},
        {"poison", 0, 29, true, false, false},
        {"second web", 0, 30, false, false, false},
        {"time bomb", 0, 31, false, false, false},
        {"ping-pong", 10, -1, true, false, false},
        {"ping-pong doubled", 10, 2, true, false, false},
    };
    std::mt19937 rng(50);
    for (const Case& c : cases) {
        bool cut = false, spun = false, moved = false;
        for (const int8_t map : store.mapIds()) {
            for (int shot = 0; shot < 3; ++shot) {
                SCOPED_TRACE(std::string(c.name) + " on map " + std::to_string(map) + " shot " +
                             std::to_string(shot));
                Battle b(setup(map, c.gun), {});
                b.start();
                ASSERT_EQ(b.turn(), 0);
                joinClient(b.terrain(), {*b.positionOf(0), *b.positionOf(1)});
                const size_t holesBefore = b.terrain().holes.size(), tilesBefore = b.terrain().tiles.size();
                const auto [x, y] = *b.positionOf(0);
                if (c.item >= 0) b.useItem(kShooter, c.item);
                FireRequest r;
                r.kind = localserver::allowedFire(c.gun, c.item).kind;
                r.x = x;
                r.y = y;
                r.angle = int16_t(std::uniform_int_distribution<int>(20, 160)(rng));
                r.force = int8_t(std::uniform_int_distribution<int>(6, 26)(rng));
                r.numShoot = localserver::allowedFire(c.gun, c.item).volleys;
                const ShotPath sent = decodedShot(b.fire(kShooter, r, 22));
                ASSERT_EQ(sent.kind, r.kind);

                playOnClient(sent);
                expectSameGround(b.terrain(), holesBefore);
                for (int s = 0; s < 2; ++s) {
                    if (b.hitPointsOf(s) == 0) continue;  // fallen off the map
                    EXPECT_EQ(std::make_pair(int16_t(PM::p[size_t(s)]->x), int16_t(PM::p[size_t(s)]->y)),
                              *b.positionOf(s))
                        << "seat " << s;
                }
                cut |= b.terrain().holes.size() > holesBefore;
                spun |= b.terrain().tiles.size() > tilesBefore;
                moved |= b.positionOf(0)->first != x;
            }
        }
        EXPECT_EQ(cut, c.cuts) << c.name << " cuts holes";
        EXPECT_EQ(spun, c.spins) << c.name << " spins webs";
        EXPECT_EQ(moved, c.moves) << c.name << " moves its shooter";
    }
}

// Paths written by hand on a small map (level ground from y 400, a block on it from x 300 to 400
// and y 300 to 400), each played by the server's playback on its terrain and by the client's shot
// manager on a copy: the diggers' tunnels and where they burst, projectiles that leave the map,
// one-point paths, two volleys, three webs at once, a flag with no strike to call, a teleport into
// the air.
TEST_F(ShotPlaybackTest, HandWrittenPathsPlayOnTheServerAsOnTheClient) {
    auto joined = [](std::initializer_list<std::pair<BM::Path, BM::Path>> parts) {
        std::pair<BM::Path, BM::Path> all;
        for (const auto& [xs, ys] : parts) {
            all.first.insert(all.first.end(), xs.begin(), xs.end());
            all.second.insert(all.second.end(), ys.begin(), ys.end());
        }
        return all;
    };
    struct Case {
        const char* name;
        int8_t kind;
        int8_t volleys;
        std::vector<std::pair<BM::Path, BM::Path>> paths;
        bool cuts;
        size_t webs;
        bool teleports;
    };
    const std::vector<Case> cases = {
        {"underground through the block, bursting at the ceiling",
         25,
         1,
         {joined({line(200, 350, 450, 350, 26), line(460, 340, 700, 60, 30)})},
         true,
         0,
         false},
        {"underground down out of the bottom", 25, 1, {line(500, 380, 520, 700, 40)}, true, 0, false},
        {"underground out of the left side", 25, 1, {line(100, 420, -50, 420, 16)}, true, 0, false},
        {"hole digger through the block", 30, 1, {line(250, 390, 450, 390, 41)}, true, 0, false},
        {"big digger into the ground", 52, 1, {line(600, 300, 700, 500, 21)}, true, 0, false},
        {"mouse off the left of the map", 22, 1, {line(100, 300, -150, 300, 26)}, false, 0, false},
        {"freeze on a single point", 54, 1, {{{500}, {410}}}, true, 0, false},
        {"ping-pong twice",
         48,
         2,
         {line(100, 300, 600, 405, 30), line(100, 300, 700, 405, 35)},
         true,
         0,
         false},
        {"second web, three at once",
         56,
         1,
         {line(100, 300, 600, 400, 20), line(100, 300, 650, 400, 10), line(100, 300, 350, 300, 15)},
         false,
         3,
         false},
        {"second web on one path", 56, 1, {line(100, 300, 600, 400, 20)}, false, 0, false},
        {"shell rain flag", 16, 1, {line(100, 300, 600, 400, 20)}, false, 0, false},
        {"teleport into the air", 5, 1, {line(100, 300, 800, 200, 20)}, false, 0, true},
    };
    Terrain ground;
    ground.width = 1000;
    ground.height = 600;
    {
        auto tile = std::make_shared<TerrainTile>(0, 0, 0, true);
        std::vector<int32_t> px(1000 * 600, int32_t(HoleMasks::AIR));
        for (int32_t y = 300; y < 600; ++y)
            for (int32_t x = 0; x < 1000; ++x)
                if (y >= 400 || (x >= 300 && x < 400)) px[size_t(y * 1000 + x)] = int32_t(0xFF7A5A3A);
        tile->setPixels(1000, 600, px);
        ground.tiles.push_back(tile);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terrain server = ground;
        server.tiles = {std::make_shared<TerrainTile>(*ground.tiles[0])};
        joinClient(server, {{100, 400}, {900, 400}});
        ShotPath shot;
        shot.kind = c.kind;
        shot.x = 100;
        shot.y = 400;
        shot.numShoot = c.volleys;
        for (const auto& [xs, ys] : c.paths) {
            shot.pathX.push_back(xs);
            shot.pathY.push_back(ys);
            if (c.kind == ShotPath::KIND_HIT_LIST) {
                shot.hitX.emplace_back(std::vector<int16_t>{});
                shot.hitY.emplace_back(std::vector<int16_t>{});
            }
        }
        const TerrainLand land(server);
        const ShotPlayback::Outcome played = ShotPlayback::play(
            {land, server.width, server.height, &server, &store.holeMasks(), store.webTile()}, shot);
        playOnClient(shot);
        expectSameGround(server, 0);
        EXPECT_EQ(!server.holes.empty(), c.cuts);
        EXPECT_EQ(server.tiles.size(), 1 + c.webs);
        ASSERT_EQ(played.teleport.has_value(), c.teleports);
        if (played.teleport) {
            // Where the client's shooter comes to rest is where he falls from the teleport's end.
            CombatantBody body;
            body.x = body.nextx = played.teleport->first;
            body.y = body.nexty = played.teleport->second;
            ASSERT_TRUE(body.settle(land));
            EXPECT_EQ(std::make_pair(PM::p[0]->x, PM::p[0]->y), std::make_pair(body.x, body.y));
            EXPECT_EQ(body.y, 400);
        }
    }
}

// A teleport moves the shooter for the server as for his client: he stands where it put him,
// unhurt, and at his next turn his report of standing there is taken as it is (the server does not
// put him back where he fired from).
TEST_F(ShotPlaybackTest, ATeleportedShooterStandsForTheServerWhereHisClientPutHim) {
    constexpr int8_t kTeleportItem = 1;
    int teleports = 0;
    for (int16_t angle = 30; angle <= 150; angle += 15) {
        SCOPED_TRACE("angle " + std::to_string(angle));
        Battle b(setup(store.mapIds().front(), 0), {});
        b.start();
        const auto [x, y] = *b.positionOf(0);
        b.useItem(kShooter, kTeleportItem);
        const FireRequest r{localserver::allowedFire(0, kTeleportItem).kind, x, y, angle, 14, 0, 1};
        const ShotPath sent = decodedShot(b.fire(kShooter, r, 22));
        // His client puts him where the bullet ended, and he falls from there.
        CombatantBody client;
        client.x = client.nextx = sent.pathX[0].back();
        client.y = client.nexty = sent.pathY[0].back();
        if (!client.settle(TerrainLand(b.terrain())) || std::abs(client.x - x) < 100) continue;
        ++teleports;
        EXPECT_EQ(*b.positionOf(0), std::make_pair(int16_t(client.x), int16_t(client.y)));
        EXPECT_EQ(b.hitPointsOf(0), Battle::kStartHp) << "a teleport hurts nobody";
        b.skip(kShooter + 1);
        ASSERT_EQ(b.turn(), 0);
        const Outbox landed = b.move(kShooter, int16_t(client.x), int16_t(client.y), true);
        EXPECT_TRUE(std::none_of(landed.begin(), landed.end(), [](const auto& o) {
            return o.clientId == kShooter && o.command == 53;
        })) << "put back";
    }
    EXPECT_GE(teleports, 3);
}

// A boss's bomb and a robot's attack blast where they start as well as where they end: the server's
// ground after such a shot is the ground the client's playback leaves.
TEST_F(ShotPlaybackTest, BossBombsAndRobotAttacksBlastWhereTheyStartOnTheServerToo) {
    struct Case {
        const char* name;
        int8_t boss;
        int8_t kind;
        int16_t besidePlayer;
    };
    for (const Case& c : {Case{"walking bomb", 12, 31, 60}, Case{"robot's attack", 14, 35, 300}}) {
        SCOPED_TRACE(c.name);
        BattleSetup s = setup(5, 0);
        s.areaLevel = 5;
        s.seats[1].reset();
        const int16_t playerX = Battle(s, {}).positionOf(0)->first;
        s.bosses = {{c.boss, "b", 600, int16_t(playerX + c.besidePlayer), 0}};
        Battle b(s, {});
        b.start();
        PM::MAX_PLAYER = Battle::kSlots;
        joinClient(b.terrain(), {*b.positionOf(0)});
        const size_t holesBefore = b.terrain().holes.size();
        const Outbox out = b.skip(kShooter);
        std::vector<ShotPath> shots;
        for (const auto& o : out)
            if (o.clientId == kShooter && o.command == 22) {
                codec::DataInputStream in(o.payload);
                shots.push_back(ShotPath::decode(in));
            }
        ASSERT_EQ(shots.size(), 1u);
        ASSERT_EQ(shots[0].kind, c.kind);
        BM::nOrbit = shots[0].nOrbit();
        bm->setBullType(0, shots[0].shooter, shots[0].kind, shots[0].pathX, shots[0].pathY, shots[0].numShoot,
                        0, {}, {}, 0);
        run();
        cut = MM::vHoleInfo;
        expectSameGround(b.terrain(), holesBefore);
    }
}

// The training's ping-pong ball, the one character's bullet the simulator does not cover, cuts the
// client's holes in the training terrain too.
TEST_F(ShotPlaybackTest, TheTrainingsPingPongBallLeavesTheGroundAsTheClientLeavesIt) {
    const int8_t map = store.mapIds().front();
    TrainingBattle training(store.terrain(map), store.battlefield(map), &store.holeMasks(), 10, -1);
    const auto [x1, y1] = training.standingNear(training.width() / 4);
    const auto [x2, y2] = training.standingNear(x1 + TrainingBattle::kTargetDistance);
    training.place(TrainingBattle::kPlayerSeat, x1, y1);
    training.place(TrainingBattle::kTargetSeat, x2, y2);
    ASSERT_NE(training.terrain(), nullptr);
    for (const int16_t angle : {30, 60, 75}) {
        SCOPED_TRACE("angle " + std::to_string(angle));
        joinClient(*training.terrain(), {{training.x(0), training.y(0)}, {training.x(1), training.y(1)}});
        const size_t holesBefore = training.terrain()->holes.size();
        const auto shot = training.fire(FireRequest{48, training.x(0), training.y(0), angle, 12, 0, 1});
        ASSERT_TRUE(shot);
        playOnClient(shot->path);
        expectSameGround(*training.terrain(), holesBefore);
        EXPECT_GT(training.terrain()->holes.size(), holesBefore);
    }
}

}  // namespace
