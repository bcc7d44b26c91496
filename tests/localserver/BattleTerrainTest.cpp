// The local server's terrain: the tile images it serves (126, type 2), the hole masks it cuts with,
// and each battle's own terrain, where every seat stands on land.

#include <gtest/gtest.h>

#include <vector>

#include "Battle.h"
#include "DataPackStore.h"
#include "codec/DataInputStream.h"

namespace {

using localserver::Battle;
using localserver::BattleSetup;
using localserver::DataPackStore;

// Each test gets its own store, read from the default data directory. Battles built here point
// into that store, so they must not outlive the fixture.
class BattleTerrainTest : public ::testing::Test {
protected:
    DataPackStore store{DataPackStore::defaultDir()};

    // Seats are filled from 0 with client ids from 11 and player ids from 1001, so seat 2 is
    // client 13, player 1003. The map must be one the store knows, because its terrain is
    // dereferenced unchecked.
    Battle battle(int8_t map, int seats = 2) {
        BattleSetup s;
        s.paced = false;
        s.map = map;
        for (int seat = 0; seat < seats; ++seat) {
            localserver::PlayerCard p;
            p.clientId = 11 + seat;
            p.id = 1001 + seat;
            p.name = "p" + std::to_string(seat);
            s.seats[size_t(seat)] = p;
        }
        s.field = store.battlefield(map);
        s.terrain = *store.terrain(map);
        s.masks = &store.holeMasks();
        // Settling returns an empty Progress, so no player accounts are needed.
        return Battle(s, [](int32_t, int64_t, int32_t, int32_t, bool) { return localserver::Progress{}; });
    }
};

TEST_F(BattleTerrainTest, ServesEveryTileOfTheSampleMapsAsAPngAnswer) {
    for (const int8_t mapId : store.mapIds()) {
        const auto terrain = store.terrain(mapId);
        ASSERT_TRUE(terrain) << int(mapId);
        for (const auto& tile : terrain->tiles) {
            SCOPED_TRACE(tile->id);
            EXPECT_TRUE(tile->hasPixels());
            const auto answer = store.tileAnswer(tile->id);
            ASSERT_TRUE(answer);
            codec::DataInputStream in(*answer);
            EXPECT_EQ(in.readByte(), 2);
            EXPECT_EQ(in.readUnsignedByte(), uint8_t(tile->id));
            const int32_t len = in.readUnsignedShort();
            // Compared after the length is read, so the image must fill the rest of the answer
            // exactly, with no trailing bytes.
            EXPECT_EQ(size_t(len), in.available());
            EXPECT_EQ(in.readUnsignedByte(), 0x89);  // PNG signature
        }
    }
    EXPECT_FALSE(store.tileAnswer(99));
    for (int32_t k = 0; k < HoleMasks::COUNT; ++k) EXPECT_FALSE(store.holeMasks()[k].empty()) << k;
}

TEST_F(BattleTerrainTest, EverySeatStandsOnLandOnEveryMap) {
    for (const int8_t mapId : store.mapIds()) {
        // The battle is never started: the seats have their positions from construction.
        const Battle b = battle(mapId, 8);
        for (int seat = 0; seat < 8; ++seat) {
            const auto [x, y] = *b.positionOf(seat);
            EXPECT_TRUE(b.terrain().isLand(x, y))
                << "map " << int(mapId) << " seat " << seat << " at " << x << "," << y;
            // Y grows downward, so a seat at y 420 needs land at 420 and none at 419: on the
            // surface, not buried in it.
            EXPECT_FALSE(b.terrain().isLand(x, y - 1)) << "map " << int(mapId) << " seat " << seat;
        }
    }
}

}  // namespace
