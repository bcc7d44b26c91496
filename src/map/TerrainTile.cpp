/*
 * Holds one tile's pixels and cuts holes into them. setPixels must run before a cut can do
 * anything; makeHole then clips the mask to the tile, writes air or burnt rim into aMap, and has
 * markChanged grow the rectangle of pixels touched since the changed flag was last cleared.
 */
#include "map/TerrainTile.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "map/HoleMasks.h"

TerrainTile::TerrainTile(int32_t id_, int32_t x_, int32_t y_, bool isDestroy_)
    : id(id_), x(x_), y(y_), isDestroy(isDestroy_) {
    // A new tile or new pixels raise the version; a hole does not, as position and size stay the
    // same.
    geometryVersion_.fetch_add(1, std::memory_order_relaxed);
}

void TerrainTile::setPixels(int32_t w, int32_t h, std::vector<int32_t> pixels) {
    // Negative sizes are tested first, because as size_t they would become huge.
    if (w < 0 || h < 0 || pixels.size() < size_t(w) * size_t(h))
        throw std::invalid_argument("tile " + std::to_string(id) + ": " + std::to_string(pixels.size()) +
                                    " pixels for " + std::to_string(w) + " x " + std::to_string(h));
    // Surplus pixels are dropped, so aMap holds exactly w * h and row * width + column stays
    // valid.
    pixels.resize(size_t(w) * size_t(h));
    width = w;
    height = h;
    aMap = std::move(pixels);
    changed = false;
    geometryVersion_.fetch_add(1, std::memory_order_relaxed);
}

int32_t TerrainTile::getPixel(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || column >= width || row >= height)
        throw std::out_of_range("tile pixel " + std::to_string(column) + "," + std::to_string(row));
    return aMap[size_t(row) * size_t(width) + size_t(column)];
}

bool TerrainTile::makeHole(int32_t cx, int32_t cy, int32_t bulletType, const HoleMasks& masks,
                           bool* altered) {
    if (altered) *altered = false;
    const HoleMask* mask = masks.forBullet(bulletType);
    if (mask == nullptr || !hasPixels()) return false;
    const int32_t hw = mask->width, hh = mask->height;
    // Example: a tile at x = 100, 50 wide, and a 40 wide mask at cx = 95 give left = 75, c0 = 25,
    // c1 = 40 and dx = -25, so mask columns 25..39 fall on tile columns 0..14.
    const int32_t left = cx - hw / 2, top = cy - hh / 2;
    // The part of the mask over the tile, in mask coordinates (64-bit: positions come from outside).
    const int64_t c0 = std::max<int64_t>(0, int64_t(x) - left),
                  c1 = std::min<int64_t>(hw, int64_t(x) + width - left);
    const int64_t r0 = std::max<int64_t>(0, int64_t(y) - top),
                  r1 = std::min<int64_t>(hh, int64_t(y) + height - top);
    if (c0 >= c1 || r0 >= r1) return false;

    // Row by row over the mask's runs, each clipped to the part over the tile: a cut run fills
    // air, a rim run burns the land under it.
    bool written = false;
    int32_t* tilePixels = aMap.data();
    const int64_t dx = int64_t(left) - x, dy = int64_t(top) - y;
    for (int64_t r = r0; r < r1; ++r) {
        // Shifted by dx so that t[c] takes a mask column; only columns from c0 to c1 - 1 lie in
        // the tile.
        int32_t* t = tilePixels + (r + dy) * width + dx;
        for (uint32_t i = mask->rowStart[size_t(r)]; i < mask->rowStart[size_t(r) + 1]; ++i) {
            const HoleMask::Run& run = mask->runs[i];
            const int64_t from = std::max<int64_t>(run.start, c0),
                          to = std::min<int64_t>(run.start + run.length, c1);
            if (from >= to) continue;
            if (!run.rim) {
                if (altered && !*altered)
                    *altered = std::any_of(t + from, t + to,
                                           [](int32_t p) { return uint32_t(p) != HoleMasks::AIR; });
                std::fill(t + from, t + to, int32_t(HoleMasks::AIR));
                // A cut run counts as written even over pixels that were already air; `altered`
                // tells whether a value really changed.
                written = true;
                continue;
            }
            if (altered && !*altered)
                *altered = std::any_of(t + from, t + to, [](int32_t p) {
                    return (uint32_t(p) >> 24) != 0 && uint32_t(p) != HoleMasks::BURNT;
                });
            // Branch-free: land turns black, air stays as it is.
            uint32_t land = 0;
            for (int64_t c = from; c < to; ++c) {
                const uint32_t alpha = uint32_t(t[c]) >> 24;
                // Gathers the alphas of the run: it stays 0 over pure air, and such a rim alone
                // does not count as written.
                land |= alpha;
                t[c] = alpha != 0 ? int32_t(HoleMasks::BURNT) : t[c];
            }
            written = written || land != 0;
        }
    }
    // The whole overlap is marked, not just the written runs; the right and bottom edges are
    // exclusive.
    if (written) markChanged(int32_t(c0 + dx), int32_t(r0 + dy), int32_t(c1 + dx), int32_t(r1 + dy));
    return written;
}

void TerrainTile::markChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (!changed) {
        changed = true;
        changedX0 = x0, changedY0 = y0, changedX1 = x1, changedY1 = y1;
        return;
    }
    // Keeps one bounding box: 0..10 joined with 30..40 becomes 0..40, including the untouched gap.
    changedX0 = std::min(changedX0, x0), changedY0 = std::min(changedY0, y0);
    changedX1 = std::max(changedX1, x1), changedY1 = std::max(changedY1, y1);
}
