// Boss battles driven directly: the boss list after the start, each boss kind's turn as the
// messages a client decodes, the balloon's parts, gift boxes brought in and opened, and the result
// whichever side falls. Then the lobby's boss area.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Battle.h"
#include "BossMaps.h"
#include "DataPackStore.h"
#include "Lobby.h"
#include "PlayerCards.h"
#include "codec/DataInputStream.h"
#include "map/Terrain.h"
#include "network/ShotPath.h"

namespace {

using localserver::Battle;
using localserver::BattleSetup;
using localserver::BossMaps;
using localserver::BossSpec;
using localserver::FireRequest;
using localserver::Outbox;
using localserver::PlayerCard;

constexpr int kPlayer = 11;
constexpr int kFirstBoss = 8;

using testing_client::card;

// One player at seat 0 against `bosses`, on the level field, unpaced (turns follow at once).
BattleSetup against(std::vector<BossSpec> bosses) {
    BattleSetup s;
    s.paced = false;
    s.map = 7;
    s.areaLevel = 5;
    s.seats[0] = card(kPlayer, 1001);
    s.bosses = std::move(bosses);
    return s;
}

BattleSetup onBossMap(int8_t map) {
    return against(BossMaps::of(map)->bosses);
}

std::vector<int8_t> commands(const Outbox& out, int clientId = kPlayer) {
    std::vector<int8_t> c;
    for (const auto& o : out)
        if (o.clientId == clientId) c.push_back(o.command);
    return c;
}

std::vector<std::vector<uint8_t>> payloads(const Outbox& out, int8_t command) {
    std::vector<std::vector<uint8_t>> p;
    for (const auto& o : out)
        if (o.clientId == kPlayer && o.command == command) p.push_back(o.payload);
    return p;
}

// The boss list (89) as the client reads it outside a room of level 7.
struct BossRecord {
    int32_t id;
    std::string name;
    int32_t maxHp;
    int8_t gun;
    int16_t x, y;
};

std::vector<BossRecord> bossList(const std::vector<uint8_t>& payload) {
    codec::DataInputStream in(payload);
    std::vector<BossRecord> list(static_cast<size_t>(in.readByte()));
    for (auto& b : list) {
        b.id = in.readInt();
        b.name = in.readUTF();
        b.maxHp = in.readInt();
        b.gun = in.readByte();
        b.x = in.readShort();
        b.y = in.readShort();
    }
    EXPECT_EQ(in.available(), 0u);
    return list;
}

ShotPath shotOf(const std::vector<uint8_t>& payload) {
    codec::DataInputStream in(payload);
    ShotPath s = ShotPath::decode(in);
    EXPECT_EQ(in.available(), 0u);
    return s;
}

// The slots whose hit points were sent, with the points.
std::vector<std::pair<int8_t, int32_t>> hits(const Outbox& out) {
    std::vector<std::pair<int8_t, int32_t>> h;
    for (const auto& p : payloads(out, 51)) {
        codec::DataInputStream in(p);
        const int8_t slot = in.readByte();
        h.emplace_back(slot, in.readUnsignedShort());
    }
    return h;
}

TEST(BossBattleTest, BossListFollowsTheStartWithEveryBossInItsSlot) {
    Battle b(onBossMap(8), {});
    const Outbox out = b.start();
    // Start, boss list, then the first turn (the player's).
    const auto c = commands(out);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], 20);
    EXPECT_EQ(c[1], 89);
    EXPECT_EQ(c[3], 24);
    EXPECT_EQ(b.turn(), 0);

    const auto list = bossList(payloads(out, 89).at(0));
    const auto& specs = BossMaps::of(8)->bosses;
    ASSERT_EQ(list.size(), specs.size());
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].gun, specs[i].kind);
        EXPECT_EQ(list[i].maxHp, specs[i].hp);
        EXPECT_EQ(list[i].name, specs[i].name);
        EXPECT_EQ(list[i].id, 800000 + kFirstBoss + int(i));
        EXPECT_EQ(b.positionOf(kFirstBoss + int(i)), std::make_pair(list[i].x, list[i].y));
    }
    // The balloon's gun, bomb, fan and eye ride where the client puts them on the balloon.
    const BossRecord& balloon = list[0];
    const int16_t offsets[4][2] = {{51, 10}, {-10, 30}, {-60, -13}, {53, -24}};
    for (int part = 0; part < 4; ++part) {
        EXPECT_EQ(list[size_t(part + 1)].x, balloon.x + offsets[part][0]);
        EXPECT_EQ(list[size_t(part + 1)].y, balloon.y + offsets[part][1]);
    }
}

TEST(BossBattleTest, WalkersStandOnTheGroundAndFliersHoldTheirHeight) {
    Battle b(against({{12, "Bom", 600, 700, 0}, {16, "Ufo", 900, 800, 150}}), {});
    const auto list = bossList(payloads(b.start(), 89).at(0));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].y, BattleSetup{}.field.groundY);
    EXPECT_EQ(list[1].y, 150);
}

// Each kind's first turn after the player skips his: the messages in order, and the shot it fires.
TEST(BossBattleTest, EachBossKindTakesItsTurnWithTheMessagesTheClientPlays) {
    struct Case {
        const char* what;
        std::vector<BossSpec> bosses;
        std::vector<int8_t> turn;  // from the boss's turn to the player's next one
        int8_t bullet;             // -1: no shot
        size_t paths;
    };
    // The player stands at x 60; 25 wind, 24 turn, then the boss's messages.
    const std::vector<Case> cases = {
        {"far walking bomb walks", {{11, "b", 300, 300, 0}}, {25, 24, 21, 25, 24}, -1, 0},
        // Its own blast hurts the bomb, then it is spent; the far one walks on.
        {"near walking bomb blows up",
         {{12, "b", 600, 110, 0}, {11, "b", 300, 900, 0}},
         {25, 24, 21, 22, 51, 51, 51, 25, 24, 21, 25, 24},
         31,
         1},
        {"bug robot's missiles", {{13, "r", 800, 400, 0}}, {25, 24, 22, 51, 25, 24}, 33, 5},
        {"robot's attack jump", {{14, "r", 800, 400, 0}}, {25, 24, 22, 51, 25, 24}, 35, 1},
        {"big robot's attack jump", {{15, "r", 1500, 400, 0}}, {25, 24, 22, 51, 25, 24}, 35, 1},
        {"UFO flies over and beams", {{16, "u", 1200, 600, 150}}, {25, 24, 93, 22, 51, 25, 24}, 42, 1},
        {"ghost flies beside and bites", {{25, "g", 700, 600, 220}}, {25, 24, 93, 124, 51, 25, 24}, -1, 0},
        {"spider lifts the player", {{22, "s", 1200, 600, 110}}, {25, 24, 93, 95, 51, 25, 24}, -1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Battle b(against(k.bosses), {});
        b.start();
        const Outbox out = b.skip(kPlayer);
        EXPECT_EQ(commands(out), k.turn);
        EXPECT_EQ(b.turn(), 0);
        const auto shots = payloads(out, 22);
        if (k.bullet < 0) {
            EXPECT_TRUE(shots.empty());
            continue;
        }
        ASSERT_EQ(shots.size(), 1u);
        const ShotPath shot = shotOf(shots[0]);
        EXPECT_EQ(shot.shooter, kFirstBoss);
        EXPECT_EQ(shot.kind, k.bullet);
        EXPECT_EQ(shot.pathX.size(), k.paths);
        for (const auto& path : shot.pathX) EXPECT_FALSE(path.empty());
    }
}

// On the boss maps' own terrain the server's ground after each boss turn is the ground its clients
// see: every projectile of a boss shot blasts the hole of the shot's bullet kind where its path ends,
// in the air or on the ground alike, and the bombs and the robot's attack (31, 32, 35) blast one
// where their path starts too.
TEST(BossBattleTest, BossShotsCutTheHolesTheClientsCut) {
    const localserver::DataPackStore store{localserver::DataPackStore::defaultDir()};
    const auto onTerrain = [&](BattleSetup s, int8_t map) {
        auto terrain = store.terrain(map);
        EXPECT_TRUE(terrain);
        s.map = map;
        s.field = store.battlefield(map);
        if (terrain) s.terrain = std::move(*terrain);
        s.masks = &store.holeMasks();
        return s;
    };
    // The boss maps as the server sets them up, and each walking bomb set down a little way from
    // the player on the first of them (it walks to him and blows up).
    std::vector<std::pair<std::string, BattleSetup>> battles;
    for (const int8_t map : {5, 6, 7, 8}) battles.emplace_back("map " + std::to_string(map), onTerrain(onBossMap(map), map));
    {
        Battle probe(battles[0].second, {});
        probe.start();
        const int16_t x = probe.positionOf(0)->first;
        for (const int8_t bomb : {11, 12})
            battles.emplace_back("walking bomb " + std::to_string(bomb),
                                 onTerrain(against({{bomb, "b", 600, int16_t(x + 60), 0}}), 5));
    }
    std::set<int8_t> kindsCut;
    for (const auto& [what, setup] : battles) {
        SCOPED_TRACE(what);
        Battle b(setup, {});
        b.start();
        Terrain seen = *store.terrain(setup.map);
        for (int turn = 0; turn < 12 && !b.over(); ++turn) {
            const Outbox out = b.skip(kPlayer);
            for (const auto& payload : payloads(out, 22)) {
                const ShotPath shot = shotOf(payload);
                const bool blastsAtStart = shot.kind == 31 || shot.kind == 32 || shot.kind == 35;
                for (size_t p = 0; p < shot.pathX.size(); ++p) {
                    if (shot.pathX[p].empty()) continue;
                    if (blastsAtStart)
                        seen.makeHole(shot.pathX[p].front(), shot.pathY[p].front(), shot.kind,
                                      store.holeMasks());
                    seen.makeHole(shot.pathX[p].back(), shot.pathY[p].back(), shot.kind, store.holeMasks());
                }
                kindsCut.insert(shot.kind);
            }
            ASSERT_EQ(b.terrain().holes, seen.holes) << "turn " << turn;
        }
    }
    // The walking bombs, the robots' missiles and jumps, the UFO's beam and the balloon's shots.
    EXPECT_EQ(kindsCut, (std::set<int8_t>{31, 32, 33, 35, 42, 43, 44, 45}));
}

TEST(BossBattleTest, FlightsBitesAndCapturesNameTheBossAndItsPlayer) {
    Battle ghost(against({{25, "g", 700, 600, 220}}), {});
    ghost.start();
    const Outbox bite = ghost.skip(kPlayer);
    codec::DataInputStream flight(payloads(bite, 93).at(0));
    EXPECT_EQ(flight.readByte(), kFirstBoss);
    const auto player = *ghost.positionOf(0);
    EXPECT_EQ(flight.readShort(), player.first + 30);  // beside him, on the side it came from
    EXPECT_EQ(flight.readShort(), player.second - 10);
    codec::DataInputStream strike(payloads(bite, 124).at(0));
    EXPECT_EQ(strike.readByte(), kFirstBoss);
    EXPECT_EQ(strike.readByte(), 0);
    EXPECT_EQ(hits(bite), (std::vector<std::pair<int8_t, int32_t>>{{0, Battle::kStartHp - Battle::kBiteDamage}}));

    // The spider lifts him on its first turn and spits acid on its second (the angle comes along).
    Battle spider(against({{22, "s", 1200, 600, 110}}), {});
    spider.start();
    const Outbox lift = spider.skip(kPlayer);
    codec::DataInputStream capture(payloads(lift, 95).at(0));
    EXPECT_EQ(capture.readByte(), kFirstBoss);  // the capturer, then the captured
    EXPECT_EQ(capture.readByte(), 0);
    // He drops back where he was taken from when his turn lets him fall: the server keeps him there.
    EXPECT_EQ(*spider.positionOf(0), player);
    const ShotPath acid = shotOf(payloads(spider.skip(kPlayer), 22).at(0));
    EXPECT_EQ(acid.kind, 47);
    EXPECT_EQ(acid.pathX.size(), 5u);
    EXPECT_TRUE(acid.bmAngle.has_value());
}

TEST(BossBattleTest, TheBalloonBombsItsGunShootsItsEyeBeamsAndItFallsWithItsParts) {
    Battle b(onBossMap(8), {});
    b.start();
    // Balloon (8), gun (9), eye (12) take turns; the bomb (10) and the fan (11) never do.
    const Outbox round = b.skip(kPlayer);
    std::vector<int8_t> turns;
    for (const auto& p : payloads(round, 24)) turns.push_back(codec::DataInputStream(p).readByte());
    EXPECT_EQ(turns, (std::vector<int8_t>{8, 9, 12, 0}));
    const auto shots = payloads(round, 22);
    ASSERT_EQ(shots.size(), 3u);
    const std::vector<std::pair<int8_t, size_t>> expected = {{43, 10}, {44, 15}, {45, 1}};
    for (size_t i = 0; i < shots.size(); ++i) {
        const ShotPath s = shotOf(shots[i]);
        EXPECT_EQ(s.kind, expected[i].first);
        EXPECT_EQ(s.pathX.size(), expected[i].second);
    }
    EXPECT_FALSE(b.over());
}

TEST(BossBattleTest, BalloonGoesDownWithItsLastPartAndTheBattleIsWon) {
    // Weak parts right above the player: his shot straight up brings them all down.
    Battle b(against({{17, "k", 1, 80, 200},
                      {18, "g", 1, 0, 0},
                      {19, "b", 1, 0, 0},
                      {20, "f", 1, 0, 0},
                      {21, "e", 1, 0, 0}}),
             {});
    b.start();
    for (int slot = kFirstBoss + 1; slot < kFirstBoss + 5; ++slot) {
        // Shots from below each part until it falls (the parts are near one another).
        const auto at = *b.positionOf(slot);
        FireRequest r;
        r.kind = 0;
        r.x = at.first;
        r.y = int16_t(at.second + 30);
        r.angle = 90;
        r.force = 5;
        if (b.over() || *b.hitPointsOf(slot) == 0) continue;
        // The player stands where he fires from.
        b.putAt(0, r.x, r.y);
        const Outbox out = b.fire(kPlayer, r, 22);
        if (b.over()) {
            EXPECT_EQ(hits(out).back(), (std::pair<int8_t, int32_t>{int8_t(kFirstBoss), 0}));  // the balloon last
            codec::DataInputStream result(payloads(out, 50).at(0));
            EXPECT_EQ(result.readByte(), 1);
        }
    }
    EXPECT_TRUE(b.over());
    EXPECT_EQ(*b.hitPointsOf(kFirstBoss), 0);
}

TEST(BossBattleTest, BattleEndsWhenTheBossFallsOrThePlayerDoes) {
    // A weak big robot: the player's aimed shots bring it down first.
    {
        Battle b(against({{15, "r", 300, 600, 0}}), {});
        b.start();
        for (int guard = 0; guard < 20 && !b.over(); ++guard) {
            int16_t walkX = 0;
            const FireRequest aim = b.botAim(0, walkX, false);
            const Outbox out = b.fire(kPlayer, aim, 22);
            if (b.over()) {
                codec::DataInputStream result(payloads(out, 50).at(0));
                EXPECT_EQ(result.readByte(), 1);
            }
        }
        EXPECT_TRUE(b.over());
        EXPECT_EQ(*b.hitPointsOf(kFirstBoss), 0);
        EXPECT_GT(*b.hitPointsOf(0), 0);
    }
    // A UFO against a player who only skips: its beams bring him down.
    {
        Battle b(against({{16, "u", 1200, 600, 150}}), {});
        b.start();
        Outbox last;
        for (int guard = 0; guard < 20 && !b.over(); ++guard) last = b.skip(kPlayer);
        ASSERT_TRUE(b.over());
        EXPECT_EQ(*b.hitPointsOf(0), 0);
        codec::DataInputStream result(payloads(last, 50).at(0));
        EXPECT_EQ(result.readByte(), -1);
    }
}

TEST(BossBattleTest, GiftBoxComesDownEveryFewBossTurnsAndItsOpenerGetsCoins) {
    int64_t gained = 0;
    Battle b(against({{25, "g", 5000, 900, 220}}), [&](int32_t id, int64_t xu, int32_t, int32_t, bool) {
        EXPECT_EQ(id, 1001);
        gained += xu;
        return localserver::Progress{};
    });
    b.start();
    Outbox out;
    for (int turn = 0; turn < Battle::kGiftEvery; ++turn) {
        EXPECT_TRUE(payloads(out, 89).empty());
        out = b.skip(kPlayer);
    }
    // The box is the one boss of its own list (the client holds later messages until it lands).
    const auto boxes = payloads(out, 89);
    ASSERT_EQ(boxes.size(), 1u);
    const auto list = bossList(boxes[0]);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].gun == 23 || list[0].gun == 24);
    EXPECT_EQ(list[0].maxHp, Battle::kGiftHp);
    const int box = kFirstBoss + 1;
    EXPECT_EQ(b.positionOf(box), std::make_pair(list[0].x, list[0].y));

    // A shot that ends on the box opens it: its hit points go to 0 and the notice names the opener.
    const auto at = *b.positionOf(box);
    const auto me = *b.positionOf(0);
    FireRequest r, best;
    r.x = me.first;
    r.y = me.second;
    double bestMiss = 1e9;
    for (int angle = 5; angle < 180; angle += 2)
        for (int force = 2; force <= 30; ++force) {
            r.angle = int16_t(angle);
            r.force = int8_t(force);
            const ShotPath path = b.shotOf(0, r);
            if (path.pathX.empty() || path.pathX[0].empty()) continue;
            const double miss = std::hypot(path.pathX[0].back() - at.first, path.pathY[0].back() - (at.second - 10));
            if (miss < bestMiss) bestMiss = miss, best = r;
        }
    ASSERT_LT(bestMiss, 30);
    const Outbox opened = b.fire(kPlayer, best, 22);
    EXPECT_NE(std::find(hits(opened).begin(), hits(opened).end(), std::make_pair(int8_t(box), 0)), hits(opened).end());
    const auto gifts = payloads(opened, 119);
    ASSERT_EQ(gifts.size(), 1u);
    codec::DataInputStream gift(gifts[0]);
    gift.readByte();
    EXPECT_EQ(gift.readByte(), 0);  // the opener's slot
    EXPECT_EQ(gift.readByte(), 0);  // coins
    EXPECT_EQ(gift.readUnsignedShort(), Battle::kGiftXu);
    EXPECT_EQ(gained, Battle::kGiftXu);
    // The box is nobody's side: the ghost still stands, so the battle goes on.
    EXPECT_FALSE(b.over());
}

// ---- the lobby's boss area ----

TEST(BossLobbyTest, BossAreaPlaysOnlyBossMapsAndNeedsNoSecondTeam) {
    localserver::Lobby lobby({0, 1, 2}, 2, {5, 7});
    PlayerCard a = card(1, 1001);
    // Area 7 is the boss area (level 5); its boards start on the boss maps.
    ASSERT_FALSE(lobby.join(a, 7, 1, "").empty());
    Outbox refused;
    // A map of the other areas is refused there (with a text to him alone); a boss map is taken.
    const Outbox other = lobby.selectMap(1, 0);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].command, 45);
    EXPECT_EQ(lobby.selectMap(1, 5).size(), 1u);
    const auto start = lobby.startBattle(1, refused);
    ASSERT_TRUE(start.has_value());
    EXPECT_TRUE(refused.empty());
    EXPECT_EQ(start->level, localserver::Lobby::kBossLevel);
    EXPECT_EQ(start->map, 5);
    // After the battle the board goes on to the next boss map.
    codec::DataInputStream next(lobby.endBattle(7, 1).at(0).payload);
    EXPECT_EQ(next.readByte(), 7);

    // Elsewhere a lone player still needs an opponent, and boss maps are not offered.
    PlayerCard b = card(2, 1002);
    lobby.join(b, 1, 0, "");
    EXPECT_EQ(lobby.selectMap(2, 5).at(0).command, 45);
    Outbox alone;
    EXPECT_FALSE(lobby.startBattle(2, alone).has_value());
    EXPECT_EQ(alone.size(), 1u);
}

}  // namespace
