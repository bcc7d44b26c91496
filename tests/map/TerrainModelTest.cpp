// The drawing-free terrain: map-file parsing, the bullet-to-hole table, the land test and the cut
// over fixture tiles drawn as text, and the hole records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/HoleMasks.h"
#include "map/MapLayout.h"
#include "map/Terrain.h"

namespace {

using Bytes = std::vector<uint8_t>;

// ---- map files ----

struct ParseCase {
    const char* name;
    Bytes bytes;
    bool ok;
    uint16_t width = 0, height = 0;
    std::vector<MapLayout::Entry> tiles = {};
};

class MapLayoutParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MapLayoutParse, ReadsOrRefuses) {
    const ParseCase& c = GetParam();
    const auto m = MapLayout::parse(c.bytes);
    ASSERT_EQ(m.has_value(), c.ok);
    if (!c.ok) return;
    EXPECT_EQ(m->width, c.width);
    EXPECT_EQ(m->height, c.height);
    EXPECT_EQ(m->tiles, c.tiles);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MapLayoutParse,
    ::testing::Values(
        ParseCase{"two_tiles", {0x03, 0xE8, 0x02, 0x08, 2, 0, 0, 0, 0x01, 0x7C, 7, 0x00, 0xFA, 0x01, 0x68}, true, 1000,
                  520, {{0, 0, 380}, {7, 250, 360}}},
        // Sizes and positions are unsigned 16-bit; ids are signed bytes.
        ParseCase{"unsigned_sizes_signed_id", {0xFF, 0xFF, 0x80, 0x00, 1, 0xFD, 0x9C, 0x40, 0xFF, 0xFE}, true, 65535,
                  32768, {{-3, 40000, 65534}}},
        ParseCase{"no_tiles", {0x01, 0x00, 0x01, 0x00, 0}, true, 256, 256},
        ParseCase{"trailing_bytes_ignored", {0x00, 0x10, 0x00, 0x20, 1, 4, 0, 1, 0, 2, 0xAA, 0xBB, 0xCC}, true, 16, 32,
                  {{4, 1, 2}}},
        ParseCase{"empty", {}, false},
        ParseCase{"four_bytes", {0x00, 0x10, 0x00, 0x20}, false},
        ParseCase{"negative_count", {0x00, 0x10, 0x00, 0x20, 0xFF, 1, 0, 0, 0, 0}, false},
        ParseCase{"count_past_end", {0x00, 0x10, 0x00, 0x20, 2, 1, 0, 0, 0, 0}, false},
        ParseCase{"entry_cut_short", {0x00, 0x10, 0x00, 0x20, 1, 1, 0, 0, 0}, false},
        ParseCase{"largest_count_without_entries", {0x00, 0x10, 0x00, 0x20, 0x7F}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- bullet types to hole kinds ----

TEST(HoleMasks, BulletTypesMapToTheirHoleKind) {
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> kinds = {
        {0, {2, 4, 5, 8, 13, 14, 16, 20, 23, 26, 28, 29, 30, 33, 34, 35, 36, 38, 39, 40, 41, 46, 49, 50, 51, 53, 54,
             55, 56}},
        {1, {1, 27}},
        {2, {11, 17, 18, 19, 21, 44}},
        {3, {0, 24, 32, 48, 52}},
        {4, {10}},
        {5, {9}},
        {6, {6, 12}},
        {7, {7, 15, 22, 31, 37, 42, 43, 45, 57}},
        {8, {25, 47}},
        {9, {3}},
        // Outside 0..57: kind 0.
        {0, {58, 127, -1, -128}},
    };
    int32_t listed = 0;
    for (const auto& [kind, types] : kinds) {
        for (int32_t t : types) {
            EXPECT_EQ(HoleMasks::getHoleType(t), kind) << "bullet type " << t;
            if (t >= 0 && t <= 57) ++listed;
        }
    }
    EXPECT_EQ(listed, 58);
    EXPECT_STREQ(HoleMasks::fileName(1), HoleMasks::fileName(2));
}

TEST(HoleMasks, RefusesMasksWithTooFewPixels) {
    HoleMasks m;
    EXPECT_THROW(m.set(0, 3, 3, std::vector<int32_t>(8)), std::invalid_argument);
    EXPECT_THROW(m.set(10, 1, 1, {0}), std::invalid_argument);
    EXPECT_THROW(m.set(-1, 1, 1, {0}), std::invalid_argument);
    EXPECT_EQ(m.forBullet(0), nullptr);
    EXPECT_EQ(m.getHoleW(0), 0);
}

// ---- fixtures drawn as text ----
// Tiles: '#' land (brown), '=' land of another colour, '.' air. Masks: 'r' rim, 'x' cut (opaque
// black), 'f' faint cut (0x01000000), 'g' opaque green and 'a' transparent red (both leave the
// terrain alone), '.' 0. Results add 'b' for the burnt rim (opaque black).

constexpr uint32_t kLand = 0xFF8B5A2Bu, kLand2 = 0xFF4CAF50u;

uint32_t tilePixel(char c) {
    switch (c) {
        case '#': return kLand;
        case '=': return kLand2;
        case 'b': return HoleMasks::BURNT;
        default: return HoleMasks::AIR;
    }
}

uint32_t maskPixel(char c) {
    switch (c) {
        case 'r': return HoleMasks::RIM;
        case 'x': return HoleMasks::CUT;
        case 'f': return HoleMasks::CUT_FAINT;
        case 'g': return 0xFF00FF00u;
        case 'a': return 0x00FF0000u;
        default: return 0;
    }
}

std::vector<int32_t> pixels(const std::vector<std::string>& rows, uint32_t (*of)(char)) {
    std::vector<int32_t> out;
    for (const auto& r : rows)
        for (char c : r) out.push_back(int32_t(of(c)));
    return out;
}

std::vector<std::string> draw(const TerrainTile& t) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < t.height; ++y) {
        std::string row;
        for (int32_t x = 0; x < t.width; ++x) {
            const uint32_t p = uint32_t(t.getPixel(x, y));
            row += p == kLand ? '#' : p == kLand2 ? '=' : p == HoleMasks::BURNT ? 'b' : (p >> 24) == 0 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

std::shared_ptr<TerrainTile> tile(int32_t index, int32_t x, int32_t y, const std::vector<std::string>& rows,
                                  bool destroy = true) {
    auto t = std::make_shared<TerrainTile>(index + 10, x, y, destroy);
    t->index = index;
    t->setPixels(int32_t(rows[0].size()), int32_t(rows.size()), pixels(rows, tilePixel));
    return t;
}

// One mask per hole kind, each of its own size, so that every kind's size and centring is used.
HoleMasks masks() {
    const std::vector<std::vector<std::string>> shapes = {
        {".rrr.", "rxxxr", "rxfxr", ".rrr."},  // 0: 5 x 4
        {"rr", "xx"},                          // 1: 2 x 2
        {"xrx"},                               // 2: 3 x 1
        {"gxg", "xax", "gxg"},                 // 3: 3 x 3
        {"x"},                                 // 4: 1 x 1
        {"rrrrrr", "rffffr"},                  // 5: 6 x 2
        {"r", "x", "r"},                       // 6: 1 x 3
        {"xxxx", "xxxx", "xxxx", "xxxx"},      // 7: 4 x 4
        {"f."},                                // 8: 2 x 1
        {"rrrrr", "rxxxr", "rxxxr", "rxxxr", "rrrrr"},  // 9: 5 x 5
    };
    HoleMasks m;
    for (int32_t k = 0; k < HoleMasks::COUNT; ++k) {
        const auto& s = shapes[size_t(k)];
        m.set(k, int32_t(s[0].size()), int32_t(s.size()), pixels(s, maskPixel));
    }
    return m;
}

// The fixture tile: 8 x 5 at map (100, 50), land below a sloped surface, the top-left corner air.
const std::vector<std::string> kTile = {
    "....####",
    "...#####",
    "..######",
    "########",
    "=======#",
};

struct CutCase {
    const char* name;
    int32_t bullet;
    int32_t x, y;  // hole centre, map pixels
    std::vector<std::string> expected;
    bool recorded = true;
};

class TerrainCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(TerrainCut, CutsExactlyWhatTheMaskMarks) {
    const CutCase& c = GetParam();
    const HoleMasks m = masks();
    Terrain t;
    t.tiles = {tile(0, 100, 50, kTile)};
    t.makeHole(c.x, c.y, c.bullet, m);
    EXPECT_EQ(draw(*t.tiles[0]), c.expected);
    if (c.recorded) {
        ASSERT_EQ(t.holes.size(), 1u);
        EXPECT_EQ(t.holes[0], (HoleInfo{0, int16_t(c.x), int16_t(c.y), int8_t(c.bullet)}));
        EXPECT_TRUE(t.tiles[0]->changed);
    } else {
        EXPECT_TRUE(t.holes.empty());
        EXPECT_FALSE(t.tiles[0]->changed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PerKind, TerrainCut,
    ::testing::Values(
        // Kind 0 (5 x 4) centred at tile (4, 2): left = 2, top = 0. Rim on land burns, rim on air
        // stays air; both cut colours make air.
        CutCase{"kind0_proton", 2, 104, 52, {"....bb##", "......b#", "..b...b#", "###bbb##", "=======#"}},
        // Kind 1 (2 x 2) at the top-left air corner: the rim lies on air only, the cut row on air
        // and land, and the record is made.
        CutCase{"kind1_ak_rim_over_air", 1, 101, 51, {"....####", "...#####", "..######", "########", "=======#"}},
        // Kind 2 (3 x 1): rim in the middle burns land, both ends cut.
        CutCase{"kind2_small", 11, 105, 53, {"....####", "...#####", "..######", "####.b.#", "=======#"}},
        // Kind 3 (3 x 3): green and transparent red leave the land alone.
        CutCase{"kind3_cannon_other_colours", 0, 106, 53, {"....####", "...#####", "..####.#", "#####.#.", "======.#"}},
        // Kind 4 (1 x 1) on the bottom-right pixel.
        CutCase{"kind4_rocket_corner", 10, 107, 54, {"....####", "...#####", "..######", "########", "=======."}},
        // Kind 5 (6 x 2) hanging over the left edge: the mask starts 3 columns left of the tile.
        CutCase{"kind5_range_left_edge", 9, 100, 54, {"....####", "...#####", "..######", "bbb#####", "..b====#"}},
        // Kind 6 (1 x 3) hanging over the top edge.
        CutCase{"kind6_rangcua_top_edge", 6, 105, 50, {"....#.##", "...##b##", "..######", "########", "=======#"}},
        // Kind 7 (4 x 4) hanging off the bottom-right corner: only the 2 x 2 inside changes.
        CutCase{"kind7_grenade_corner", 7, 108, 55, {"....####", "...#####", "..######", "######..", "======.."}},
        // Kind 8 (2 x 1): the faint cut on land, the 0 beside it untouched.
        CutCase{"kind8_smallest_faint", 25, 104, 52, {"....####", "...#####", "..#.####", "########", "=======#"}},
        // Kind 9 (5 x 5) centred on the slope.
        CutCase{"kind9_bighole", 3, 103, 52, {"....bb##", ".....b##", ".....b##", "#b...b##", "=bbbbb=#"}},
        // Bullet types outside 0..57 cut with kind 0.
        CutCase{"type58_is_kind0", 58, 104, 52, {"....bb##", "......b#", "..b...b#", "###bbb##", "=======#"}},
        CutCase{"negative_type_is_kind0", -5, 104, 52, {"....bb##", "......b#", "..b...b#", "###bbb##", "=======#"}},
        // Wholly beside the tile: nothing changes and nothing is recorded.
        CutCase{"beside_the_tile", 4, 120, 52, {"....####", "...#####", "..######", "########", "=======#"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two destructible tiles side by side and a third that holes cannot destroy, each 8 x 5.
TEST(Terrain, AHoleOverTwoTilesCutsBothAndRecordsEach) {
    const HoleMasks m = masks();
    const std::vector<std::string> land(5, "########");
    Terrain t;
    t.tiles = {tile(0, 0, 0, land), tile(1, 8, 0, land), tile(2, 16, 0, land, false)};
    // Kind 9 (5 x 5) centred on the seam of tiles 0 and 1: columns 6..10.
    t.makeHole(8, 2, 3, m);
    EXPECT_EQ(draw(*t.tiles[0]), (std::vector<std::string>{"######bb", "######b.", "######b.", "######b.",
                                                           "######bb"}));
    EXPECT_EQ(draw(*t.tiles[1]), (std::vector<std::string>{"bbb#####", "..b#####", "..b#####", "..b#####",
                                                           "bbb#####"}));
    EXPECT_EQ(t.holes, (std::vector<HoleInfo>{{0, 8, 2, 3}, {1, 8, 2, 3}}));

    // A hole that covers the indestructible tile wholly leaves it alone and records nothing.
    t.holes.clear();
    t.makeHole(20, 2, 3, m);
    EXPECT_EQ(draw(*t.tiles[2]), land);
    EXPECT_TRUE(t.holes.empty());
    EXPECT_FALSE(t.tiles[2]->changed);
}

TEST(Terrain, WithoutMaskOrPixelsNothingIsCut) {
    HoleMasks none;
    Terrain t;
    t.tiles = {tile(0, 0, 0, kTile)};
    auto blank = std::make_shared<TerrainTile>(5, 0, 0, true);
    t.tiles.push_back(blank);
    t.makeHole(4, 2, 0, none);
    EXPECT_EQ(draw(*t.tiles[0]), kTile);
    EXPECT_TRUE(t.holes.empty());

    const HoleMasks m = masks();
    t.makeHole(4, 2, 0, m);
    EXPECT_EQ(t.holes.size(), 1u);  // only the tile with pixels
    EXPECT_FALSE(blank->changed);
    EXPECT_FALSE(t.isLand(-1, 0));
}

TEST(Terrain, LandIsAnyTileWithAnOpaquePixelThere) {
    Terrain t;
    // Tile 1 lies over tile 0's air corner; a tile without pixels covers everything and is never land.
    t.tiles = {tile(0, 100, 50, kTile), tile(1, 100, 50, {"##", "#."}), std::make_shared<TerrainTile>(9, 0, 0, true)};
    struct Probe {
        int32_t x, y;
        bool land;
    } probes[] = {
        {100, 50, true},   // air in tile 0, land in tile 1
        {101, 51, false},  // air in both
        {104, 50, true},   {107, 54, true}, {99, 53, false}, {108, 53, false}, {103, 49, false}, {103, 55, false},
        {-2147483647 - 1, 50, false}, {2147483647, 2147483647, false},
    };
    for (const auto& p : probes) EXPECT_EQ(t.isLand(p.x, p.y), p.land) << p.x << "," << p.y;
}

TEST(Terrain, BuildsFromAMapFileAndTileImages) {
    // Map 64 x 32 with tiles 3 (twice), 4 (no image yet) and -2 (indestructible).
    const Bytes file = {0, 64, 0, 32, 4, 3, 0, 0, 0, 0, 4, 0, 8, 0, 0, 3, 0, 16, 0, 8, 0xFE, 0, 40, 0, 4};
    const TilePixels img{2, 1, {int32_t(kLand), int32_t(HoleMasks::AIR)}};
    const auto t = Terrain::fromMapFile(
        file, [&](int32_t id) { return id == 3 || id == -2 ? &img : nullptr; }, {-2});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 64);
    EXPECT_EQ(t->height, 32);
    ASSERT_EQ(t->tiles.size(), 4u);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(t->tiles[size_t(i)]->index, i);
    EXPECT_TRUE(t->isLand(0, 0));
    EXPECT_FALSE(t->isLand(1, 0));
    EXPECT_TRUE(t->isLand(16, 8));
    EXPECT_FALSE(t->tiles[1]->hasPixels());
    EXPECT_FALSE(t->tiles[3]->isDestroy);
    EXPECT_TRUE(t->tiles[0]->isDestroy);
    // The two tiles of id 3 hold separate pixels.
    EXPECT_NE(t->tiles[0]->aMap.data(), t->tiles[2]->aMap.data());
    EXPECT_FALSE(Terrain::fromMapFile({0, 1, 0, 1, 0x80}, nullptr));
}

}  // namespace
