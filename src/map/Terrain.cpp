/*
 * Builds a drawing-free terrain from map file bytes and makes the hole records that the header's
 * cut template collects. Parsing comes first, so a refused file creates no tiles.
 */
#include "map/Terrain.h"

#include <algorithm>

std::optional<Terrain> Terrain::fromMapFile(const std::vector<uint8_t>& mapFile,
                                            const std::function<const TilePixels*(int32_t id)>& image,
                                            const std::vector<int16_t>& undestroyable) {
    const auto layout = MapLayout::parse(mapFile);
    if (!layout) return std::nullopt;
    Terrain t;
    t.width = layout->width;
    t.height = layout->height;
    for (size_t i = 0; i < layout->tiles.size(); ++i) {
        const MapLayout::Entry& e = layout->tiles[i];
        const bool destroy = std::find(undestroyable.begin(), undestroyable.end(), e.id) == undestroyable.end();
        auto tile = std::make_shared<TerrainTile>(e.id, e.x, e.y, destroy);
        tile->index = int32_t(i);
        // The pixels are copied, so two tiles with the same image id can be cut independently.
        if (const TilePixels* px = image ? image(e.id) : nullptr) tile->setPixels(px->width, px->height, px->argb);
        t.tiles.push_back(std::move(tile));
    }
    return t;
}

HoleInfo Terrain::record(const TerrainTile& tile, int32_t x, int32_t y, int32_t bulletType) {
    // Index and position keep their low 16 bits, the bullet type its low 8.
    return HoleInfo{int16_t(tile.index), int16_t(x), int16_t(y), int8_t(bulletType)};
}
