/*
 * Builds the column index that isLand searches, as two flat arrays: tiles_ holds list positions
 * grouped by column, and first_ holds where each group starts. Columns count from the leftmost
 * tile with pixels, not from map zero. A tile wider than a column is entered under each column it
 * covers.
 */
#include "map/TileColumns.h"

#include <algorithm>
#include <limits>

void TileColumns::build(const std::vector<const TerrainTile*>& tiles) {
    version_ = TerrainTile::geometryVersion();
    int64_t lo = std::numeric_limits<int32_t>::max(), hi = std::numeric_limits<int32_t>::min();
    for (const TerrainTile* t : tiles) {
        if (!t->hasPixels()) continue;
        lo = std::min<int64_t>(lo, t->x);
        hi = std::max<int64_t>(hi, int64_t(t->x) + t->width);
    }
    tiles_.clear();
    if (lo >= hi) {
        minX_ = 0;
        columns_ = 0;
        first_.assign(1, 0);
        return;
    }
    minX_ = int32_t(lo);
    columns_ = uint32_t(((hi - 1 - lo) >> kShift) + 1);
    // Counted first, then placed: each column keeps its tiles in list order.
    first_.assign(columns_ + 1, 0);
    auto span = [&](const TerrainTile* t) {
        return std::pair<uint32_t, uint32_t>(uint32_t((int64_t(t->x) - lo) >> kShift),
                                             uint32_t((int64_t(t->x) + t->width - 1 - lo) >> kShift));
    };
    for (const TerrainTile* t : tiles) {
        if (!t->hasPixels()) continue;
        const auto [a, b] = span(t);
        // Counts sit one slot to the right, so the running sum turns them into starts. Tiles at x
        // 100 (width 100) and 200 (width 50) give 0, 1, 3, 4.
        for (uint32_t c = a; c <= b; ++c) ++first_[c + 1];
    }
    for (uint32_t c = 0; c < columns_; ++c) first_[c + 1] += first_[c];
    tiles_.resize(first_[columns_]);
    std::vector<uint32_t> next(first_.begin(), first_.end() - 1);
    for (uint32_t i = 0; i < tiles.size(); ++i) {
        if (!tiles[i]->hasPixels()) continue;
        const auto [a, b] = span(tiles[i]);
        for (uint32_t c = a; c <= b; ++c) tiles_[next[c]++] = i;
    }
}
