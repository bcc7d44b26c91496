#pragma once
// An index of a tile list by columns of 64 map pixels, for the land test: a point asks only the
// tiles over its column (one or two on a map of side-by-side tiles) instead of the whole list.
// Owned by whoever owns the list (a terrain, the client's map manager) and used on that thread.
//
// The index rebuilds itself when the list it last saw changed: another length or storage, or any
// tile made or given its pixels since (TerrainTile::geometryVersion). A tile moved after it joined
// the list, or an existing tile put in place of another, needs invalidate().

#include <cstdint>
#include <vector>

#include "map/TerrainTile.h"

class TileColumns {
public:
    // Whether some tile of `list` has a pixel with alpha not 0 at (x, y): Terrain::isLand's answer.
    template <class TilePtr>
    bool isLand(const std::vector<TilePtr>& list, int32_t x, int32_t y) {
        if (stale(list.data(), list.size())) rebuild(list);
        const uint32_t column = (uint32_t(x) - uint32_t(minX_)) >> kShift;
        if (column >= columns_) return false;
        for (uint32_t k = first_[column], end = first_[column + 1]; k < end; ++k)
            if (list[tiles_[k]]->isLandAt(x, y)) return true;
        return false;
    }

    void invalidate() { list_ = nullptr; }

private:
    static constexpr int kShift = 6;

    bool stale(const void* list, size_t size) const {
        return list != list_ || size != size_ || version_ != TerrainTile::geometryVersion();
    }
    template <class TilePtr>
    void rebuild(const std::vector<TilePtr>& list) {
        std::vector<const TerrainTile*> tiles;
        tiles.reserve(list.size());
        for (const auto& t : list) tiles.push_back(&*t);
        build(tiles);
        list_ = list.data();
        size_ = list.size();
    }
    // Fills the columns from the tiles in list order; tiles without pixels are left out.
    void build(const std::vector<const TerrainTile*>& tiles);

    const void* list_ = nullptr;
    size_t size_ = 0;
    uint32_t version_ = 0;
    int32_t minX_ = 0;
    uint32_t columns_ = 0;
    // Column c holds the list positions tiles_[first_[c]] up to tiles_[first_[c + 1]].
    std::vector<uint32_t> first_{0};
    std::vector<uint32_t> tiles_;
};
