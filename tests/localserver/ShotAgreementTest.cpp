// Agreement of the shooter's prediction with the local server's shot message, over many random
// shots on the sample maps: each character in turn fires its own kind at random angles, powers and
// second powers in the winds the server deals. The "client" keeps its own copy of the map's terrain
// (loaded separately from the same pack), sees the combatants where the server placed them and the
// wind of the server's wind message, predicts with the shot simulator, and cuts the holes its
// playback would cut; the server's message is decoded as the client decodes it. Every shot must
// agree point for point; the share is printed for the record.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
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

// The bullet each character fires.
constexpr int8_t kBullet[10] = {0, 1, 2, 9, 10, 11, 19, 21, 17, 49};

struct Wind {
    int8_t x = 0, y = 0;
};

// The last wind message (25) to client 11 in a batch, if any.
void windOf(const Outbox& out, Wind& wind) {
    for (const auto& o : out)
        if (o.clientId == 11 && o.command == 25) {
            codec::DataInputStream in(o.payload);
            wind.x = in.readByte();
            wind.y = in.readByte();
        }
}

}  // namespace

TEST(ShotAgreementTest, PredictionsAgreeWithTheServersShotsOnTheSampleMaps) {
    const DataPackStore store{DataPackStore::defaultDir()};
    const auto& maps = store.mapIds();
    ASSERT_FALSE(maps.empty());
    std::mt19937 rng(2112);
    int shots = 0, agreed = 0;
    constexpr int kPerCharacter = 24;
    for (int gun = 0, battles = 0; gun < 10; ++gun) {
      // Battles of this character until it has fired its share (a battle ends when one falls).
      for (int fired = 0; fired < kPerCharacter;) {
        const int8_t map = maps[size_t(gun + battles) % maps.size()];
        BattleSetup s;
        s.paced = false;
        s.seed = uint32_t(++battles);
        s.map = map;
        for (int seat = 0; seat < 2; ++seat) {
            localserver::PlayerCard p;
            p.clientId = 11 + seat;
            p.id = 1001 + seat;
            p.gun = int8_t(gun);
            s.seats[size_t(seat)] = p;
        }
        s.field = store.battlefield(map);
        s.terrain = *store.terrain(map);
        s.masks = &store.holeMasks();
        Battle b(s, [](int32_t, int64_t, int32_t, int32_t, bool) { return localserver::Progress{}; });
        // The client's own terrain, cut only by its own playback.
        Terrain mine = *store.terrain(map);
        Wind wind;
        windOf(b.start(), wind);
        for (; fired < kPerCharacter && !b.over(); ++fired) {
            const int slot = b.turn();
            const auto [x, y] = *b.positionOf(slot);
            std::vector<TerrainWorld::Box> boxes;
            for (int t = 0; t < 2; ++t)
                if (const auto pos = b.positionOf(t)) boxes.push_back({pos->first, pos->second, 24, 24, true});
            const TerrainWorld world(mine.width, mine.height, TerrainWorld::tilesOf(mine.tiles), &store.holeMasks(),
                                     boxes);
            FireRequest r;
            r.kind = kBullet[gun];
            r.x = x;
            r.y = y;
            r.angle = int16_t(std::uniform_int_distribution<int>(5, 175)(rng));
            r.force = int8_t(std::uniform_int_distribution<int>(1, 30)(rng));
            r.force2 = ShotPath::hasForce2(r.kind) ? int8_t(std::uniform_int_distribution<int>(3, 25)(rng)) : 0;
            QuickShotSim::Shot shot;
            shot.bullId = r.kind;
            shot.x = x;
            shot.y = y;
            shot.angle = r.angle;
            shot.force = r.force;
            shot.force2 = r.force2;
            shot.characterId = gun;
            shot.windX = wind.x;
            shot.windY = wind.y;
            const auto predicted = QuickShotSim::simulate(world, shot);
            ASSERT_TRUE(predicted) << "gun " << gun;

            const Outbox out = b.fire(11 + slot, r, 22);
            const localserver::Outgoing* msg = nullptr;
            for (const auto& o : out)
                if (o.clientId == 11 && o.command == 22 && msg == nullptr) msg = &o;
            ASSERT_NE(msg, nullptr);
            codec::DataInputStream in(msg->payload);
            const ShotPath sent = ShotPath::decode(in);
            ++shots;
            const bool same = sent.pathX == predicted->xs && sent.pathY == predicted->ys &&
                              sent.superKind == predicted->superType && sent.superX == predicted->superX;
            agreed += same;
            EXPECT_TRUE(same) << "gun " << gun << " shot " << fired << " angle " << r.angle << " force " << int(r.force);
            // The playback cuts the holes the agreed paths end in.
            for (const auto& h : predicted->holes) mine.makeHole(h.x, h.y, h.bulletId, store.holeMasks());
            windOf(out, wind);
        }
      }
    }
    std::printf("[agreement] %d of %d shots agree (%.1f %%)\n", agreed, shots, shots ? 100.0 * agreed / shots : 0.0);
    EXPECT_GE(shots, 200);
    EXPECT_EQ(agreed, shots);
}
