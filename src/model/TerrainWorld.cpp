/*
 * Answers the shot simulator's questions about the ground and the combatants. The constructor
 * sorts the tiles that have pixels into columns by x, measured from the leftmost such tile. land()
 * then tests only the tiles of one column, and asks the simulation about holes when a destructible
 * tile has land there. The index is built once, so a tile's x or width changed afterwards would go
 * unseen.
 */
#include "model/TerrainWorld.h"

#include <algorithm>
#include <limits>

TerrainWorld::TerrainWorld(int32_t width, int32_t height, std::vector<const TerrainTile*> tiles,
                           const HoleMasks* masks, std::vector<Box> boxes)
    : width_(width), height_(height), tiles_(std::move(tiles)), masks_(masks), boxes_(std::move(boxes)) {
    int64_t lo = std::numeric_limits<int32_t>::max(), hi = std::numeric_limits<int32_t>::min();
    for (const TerrainTile* t : tiles_) {
        if (!t->hasPixels()) continue;
        lo = std::min<int64_t>(lo, t->x);
        hi = std::max<int64_t>(hi, int64_t(t->x) + t->width);
    }
    // With no pixels anywhere the range stays empty (minX_ and maxX_ both 0), so land() answers
    // false before it touches columns_.
    if (lo >= hi) return;
    minX_ = int32_t(lo);
    maxX_ = int32_t(hi);
    columns_.resize(size_t(((hi - lo) >> kColumnShift) + 1));
    // Each column keeps the tiles over it in list order.
    for (const TerrainTile* t : tiles_) {
        if (!t->hasPixels()) continue;
        const int64_t first = (int64_t(t->x) - lo) >> kColumnShift;
        // The last pixel decides the last column: a tile 64 wide at the left edge ends at offset
        // 63 and stays in column 0, one of 65 reaches column 1.
        const int64_t last = (int64_t(t->x) + t->width - 1 - lo) >> kColumnShift;
        for (int64_t c = first; c <= last; ++c) columns_[size_t(c)].push_back(t);
    }
}

bool TerrainWorld::land(int32_t x, int32_t y, const QuickShotSim* sim) const {
    if (x < minX_ || x >= maxX_) return false;
    // Whether (x, y) lies in a simulated hole, asked once and only when a destructible tile has land.
    int inHole = -1;
    for (const TerrainTile* t : columns_[size_t((int64_t(x) - minX_) >> kColumnShift)]) {
        if (!t->isLandAt(x, y)) continue;
        // A tile that cannot be destroyed is land even inside a hole.
        if (sim == nullptr || !t->isDestroy) return true;
        if (inHole < 0) inHole = sim->inHole(x, y) ? 1 : 0;
        if (inHole == 0) return true;
    }
    return false;
}

const int32_t* TerrainWorld::holeMask(int32_t k) const {
    if (masks_ == nullptr || k < 0 || k >= HoleMasks::COUNT) return nullptr;
    const HoleMask& m = (*masks_)[k];
    return m.empty() ? nullptr : m.pixels.data();
}

int32_t TerrainWorld::holeW(int32_t k) const {
    return masks_ == nullptr ? 0 : (*masks_)[k].width;
}

int32_t TerrainWorld::holeH(int32_t k) const {
    return masks_ == nullptr ? 0 : (*masks_)[k].height;
}

namespace {
// Boss boxes by gun id 11..26: width, height.
constexpr int32_t kBossBox[16][2] = {{18, 18}, {28, 28}, {42, 42}, {24, 25}, {45, 50}, {51, 46}, {0, 0},   {21, 20},
                                     {35, 39}, {10, 19}, {13, 14}, {45, 48}, {30, 30}, {30, 30}, {35, 31}, {35, 31}};
}  // namespace

int32_t TerrainWorld::bossW(int32_t gun) {
    return gun >= 11 && gun <= 26 ? kBossBox[gun - 11][0] : 24;
}

int32_t TerrainWorld::bossH(int32_t gun) {
    return gun >= 11 && gun <= 26 ? kBossBox[gun - 11][1] : 24;
}
