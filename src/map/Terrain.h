#pragma once
// The terrain of one map without its drawing: the tiles in list order (later tiles over earlier
// ones), the land test, the cut of a hole over every destructible tile it touches and the record of
// each tile cut. The algorithms are also offered over any list of tile pointers (the client keeps
// its own drawn tiles), so that the client, the local server and the shot prediction test and cut
// the same ground with the same code.
//
// Not thread-safe: one thread owns a terrain.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "map/HoleInfo.h"
#include "map/HoleMasks.h"
#include "map/MapLayout.h"
#include "map/TerrainTile.h"
#include "map/TileColumns.h"

// The decoded pixels of one tile image.
struct TilePixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int32_t> argb;
};

class Terrain {
public:
    int32_t width = 0;
    int32_t height = 0;
    std::vector<std::shared_ptr<TerrainTile>> tiles;
    // The holes cut so far, in the order cut.
    std::vector<HoleInfo> holes;

    // Builds the terrain of a map file: one tile per entry, index = entry position, pixels from
    // `image(id)` (a tile whose image is unknown, nullptr, stays without pixels), destructible unless
    // its id is listed in `undestroyable`. nullopt for a map file the parser refuses.
    static std::optional<Terrain> fromMapFile(const std::vector<uint8_t>& mapFile,
                                              const std::function<const TilePixels*(int32_t id)>& image,
                                              const std::vector<int16_t>& undestroyable = {});

    // The land test through the column index: only the tiles over x are asked.
    bool isLand(int32_t x, int32_t y) const { return landIndex_.isLand(tiles, x, y); }
    // Cuts and records the hole of `bulletType` at (x, y).
    void makeHole(int32_t x, int32_t y, int32_t bulletType, const HoleMasks& masks) {
        cut(tiles, x, y, bulletType, masks, holes);
    }

    // The land test over a tile list: some tile has a pixel with alpha not 0 at (x, y).
    template <class TilePtr>
    static bool isLand(const std::vector<TilePtr>& list, int32_t x, int32_t y) {
        for (const auto& t : list)
            if (t->isLandAt(x, y)) return true;
        return false;
    }

    // The cut over a tile list: every destructible tile touching the hole rectangle is cut, and each
    // tile whose pixels were written adds one record (its index, x, y, bulletType) to `records`.
    // Nothing is cut while the bullet type's mask is missing.
    template <class TilePtr>
    static void cut(const std::vector<TilePtr>& list, int32_t x, int32_t y, int32_t bulletType,
                    const HoleMasks& masks, std::vector<HoleInfo>& records) {
        const HoleMask* mask = masks.forBullet(bulletType);
        if (mask == nullptr) return;
        const int32_t left = x - mask->width / 2, top = y - mask->height / 2;
        for (const auto& t : list) {
            if (!t->isDestroy || !t->touches(left, top, mask->width, mask->height)) continue;
            if (t->makeHole(x, y, bulletType, masks)) records.push_back(record(*t, x, y, bulletType));
        }
    }

    static HoleInfo record(const TerrainTile& tile, int32_t x, int32_t y, int32_t bulletType);

private:
    mutable TileColumns landIndex_;
};
