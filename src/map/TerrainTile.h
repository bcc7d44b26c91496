#pragma once
// One tile of the terrain without its drawing: where it lies on the map, its ARGB pixels (a pixel
// is land exactly when its alpha byte is not 0), whether holes may be cut into it, and the
// rectangle its cuts changed since the drawing side last refreshed it. A tile whose image is not
// known yet has size 0: it is never land and never cut.
//
// Shared by the client's tiles (CMap derives from it), the local server's battle terrain and the
// shot prediction. Not thread-safe: one thread owns a terrain.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class HoleMasks;

class TerrainTile {
public:
    TerrainTile(int32_t id, int32_t x, int32_t y, bool isDestroy);
    virtual ~TerrainTile() = default;
    TerrainTile(const TerrainTile&) = default;
    TerrainTile& operator=(const TerrainTile&) = default;

    // Tile image id, position in the tile list (the tile index of hole records), top-left corner.
    int32_t id;
    int32_t index = 0;
    int32_t x;
    int32_t y;
    // Size in pixels, 0 until the pixels are known.
    int32_t width = 0;
    int32_t height = 0;
    // width * height ARGB pixels, row-major.
    std::vector<int32_t> aMap;
    bool isDestroy;
    // Pixels changed since the last refresh; the changed rectangle in tile pixels (x0, y0 inclusive,
    // x1, y1 exclusive) while it is set.
    bool changed = false;
    int32_t changedX0 = 0, changedY0 = 0, changedX1 = 0, changedY1 = 0;

    // Gives the tile its pixels; throws std::invalid_argument for a negative size or fewer pixels
    // than width * height (extra pixels are dropped).
    void setPixels(int32_t w, int32_t h, std::vector<int32_t> pixels);
    bool hasPixels() const { return width > 0 && height > 0; }

    // The pixel at (column, row) of the tile; throws std::out_of_range outside it.
    int32_t getPixel(int32_t column, int32_t row) const;

    // Whether map point (mx, my) lies in this tile on a pixel whose alpha is not 0.
    bool isLandAt(int32_t mx, int32_t my) const {
        // Unsigned differences: one compare per axis, and no overflow for far-off points.
        const uint32_t cx = uint32_t(mx) - uint32_t(x), cy = uint32_t(my) - uint32_t(y);
        if (cx >= uint32_t(width) || cy >= uint32_t(height)) return false;
        return (uint32_t(aMap[size_t(cy) * size_t(width) + cx]) >> 24) != 0;
    }

    // Whether the rectangle (left, top, w, h) overlaps or touches the tile.
    bool touches(int32_t left, int32_t top, int32_t w, int32_t h) const {
        return int64_t(left) + w >= x && int64_t(x) + width >= left && int64_t(top) + h >= y &&
               int64_t(y) + height >= top;
    }

    // Cuts the hole of `bulletType` centred at map point (cx, cy) into the tile's pixels: where the
    // mask is rim the land turns black, where it is cut the pixel becomes air, whatever it was;
    // nothing outside the tile changes. Returns whether any pixel was written (then `changed` is
    // set and the changed rectangle grows). Nothing is cut while the kind's mask is missing or the
    // tile has no pixels. With `altered`, it is also told whether some pixel now differs from
    // before (a cut over air alone writes pixels but alters none).
    bool makeHole(int32_t cx, int32_t cy, int32_t bulletType, const HoleMasks& masks,
                  bool* altered = nullptr);

    // Forgets the changed rectangle (the drawing side refreshed it).
    void clearChanged() { changed = false; }

    // Counts every tile made and every tile given pixels, on any thread: a land index built over a
    // list (TileColumns) is stale once it moved on.
    static uint32_t geometryVersion() { return geometryVersion_.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<uint32_t> geometryVersion_{0};

    void markChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
};
