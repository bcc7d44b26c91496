// The land test's column index: over tile lists of every shape (side by side, overlapping, wider
// than a column, at negative x, not yet given pixels) it answers every point exactly as the scan
// of the whole list does, and it follows the list as tiles are added, given pixels or removed.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "map/Terrain.h"
#include "map/TileColumns.h"

namespace {

using Tiles = std::vector<std::shared_ptr<TerrainTile>>;

// A tile at (x, y) of w x h whose pixels are land below row `top` and on every third column.
std::shared_ptr<TerrainTile> tile(int32_t x, int32_t y, int32_t w, int32_t h, int32_t top) {
    auto t = std::make_shared<TerrainTile>(0, x, y, true);
    std::vector<int32_t> px(size_t(w) * size_t(h), 0x00FFFFFF);
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c)
            if (r >= top || c % 3 == 0) px[size_t(r) * size_t(w) + size_t(c)] = int32_t(0xFF804020u);
    t->setPixels(w, h, std::move(px));
    return t;
}

// Every point of the area around the tiles, plus far-off and extreme ones, against the plain scan.
void expectSameAsScan(TileColumns& index, const Tiles& tiles) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    for (int32_t x = -300; x < 1400; x += 7)
        for (int32_t y = -20; y < 420; y += 5)
            ASSERT_EQ(index.isLand(tiles, x, y), Terrain::isLand(tiles, x, y)) << x << "," << y;
    for (const auto& [x, y] :
         std::vector<std::pair<int32_t, int32_t>>{{kMin, 0}, {kMax, 0}, {0, kMin}, {0, kMax}})
        EXPECT_EQ(index.isLand(tiles, x, y), Terrain::isLand(tiles, x, y)) << x << "," << y;
}

TEST(TileColumns, AnswersAsTheScanForEveryLayout) {
    struct Case {
        const char* name;
        Tiles tiles;
    };
    const std::vector<Case> cases = {
        {"empty list", {}},
        {"side by side",
         {tile(0, 200, 250, 160, 80), tile(250, 200, 250, 160, 40), tile(500, 200, 250, 160, 0)}},
        {"overlapping, one inside a column", {tile(10, 100, 600, 300, 150), tile(70, 50, 20, 30, 10)}},
        {"negative x, a gap between", {tile(-200, 0, 130, 100, 50), tile(900, 300, 64, 64, 32)}},
        {"one wide tile", {tile(3, 0, 1300, 400, 200)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileColumns index;
        expectSameAsScan(index, c.tiles);
    }
}

TEST(TileColumns, FollowsTheListAsItChanges) {
    Tiles tiles = {tile(0, 200, 250, 160, 80)};
    TileColumns index;
    expectSameAsScan(index, tiles);
    // A tile added, then one whose pixels arrive later (size 0 until then: never land).
    tiles.push_back(tile(250, 200, 250, 160, 0));
    expectSameAsScan(index, tiles);
    auto late = std::make_shared<TerrainTile>(0, 600, 0, true);
    tiles.push_back(late);
    expectSameAsScan(index, tiles);
    EXPECT_FALSE(index.isLand(tiles, 610, 10));
    late->setPixels(100, 100, std::vector<int32_t>(100 * 100, int32_t(0xFF000000u)));
    EXPECT_TRUE(index.isLand(tiles, 610, 10));
    expectSameAsScan(index, tiles);
    // Removed again, and the list emptied.
    tiles.erase(tiles.begin());
    expectSameAsScan(index, tiles);
    tiles.clear();
    expectSameAsScan(index, tiles);
}

TEST(TileColumns, TerrainLandTestGoesThroughTheIndexAndSeesCuts) {
    Terrain t;
    t.tiles = {tile(0, 0, 200, 100, 0), tile(200, 0, 200, 100, 0)};
    ASSERT_TRUE(t.isLand(199, 50));
    // A cut turns land into air; the index reads the pixels, so it needs no rebuild for holes.
    t.tiles[0]->aMap[size_t(50) * 200 + 199] = 0x00FFFFFF;
    EXPECT_FALSE(t.isLand(199, 50));
    EXPECT_TRUE(t.isLand(200, 50));
}

}  // namespace
