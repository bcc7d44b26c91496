#pragma once
// The battle as the shot simulator sees it, over terrain tiles: the map's size, the land test of
// the tiles (a destructible tile's pixel inside a hole the simulation made counts as air), the
// boxes of the combatants a bullet can strike and the hole masks. The client builds one from its
// drawn tiles and roster, the local server from its battle terrain and seats, so both ask the very
// same questions of the same ground.
//
// The tile pointers and masks are borrowed and must outlive the world and stay unchanged while a
// simulation runs. Drawing-free; one thread.

#include <cstdint>
#include <vector>

#include "map/HoleMasks.h"
#include "map/TerrainTile.h"
#include "model/QuickShotSim.h"

class TerrainWorld : public QuickShotSim::World {
public:
    // A combatant's box: centre x, feet y, size.
    struct Box {
        int32_t x = 0;
        int32_t y = 0;
        int32_t w = 24;
        int32_t h = 24;
        bool collides = true;
    };

    TerrainWorld(int32_t width, int32_t height, std::vector<const TerrainTile*> tiles, const HoleMasks* masks,
                 std::vector<Box> boxes);

    template <class TilePtr>
    static std::vector<const TerrainTile*> tilesOf(const std::vector<TilePtr>& list) {
        std::vector<const TerrainTile*> out;
        out.reserve(list.size());
        for (const auto& t : list) out.push_back(&*t);
        return out;
    }

    // The box size of a boss by its gun id (24 × 24 for any other id; gun 17 has no size).
    static int32_t bossW(int32_t gun);
    static int32_t bossH(int32_t gun);

    int32_t width() const override { return width_; }
    int32_t height() const override { return height_; }
    bool land(int32_t x, int32_t y, const QuickShotSim* sim) const override;
    int32_t players() const override { return int32_t(boxes_.size()); }
    bool collides(int32_t i) const override { return boxes_.at(size_t(i)).collides; }
    int32_t px(int32_t i) const override { return boxes_.at(size_t(i)).x; }
    int32_t py(int32_t i) const override { return boxes_.at(size_t(i)).y; }
    int32_t pw(int32_t i) const override { return boxes_.at(size_t(i)).w; }
    int32_t ph(int32_t i) const override { return boxes_.at(size_t(i)).h; }
    const int32_t* holeMask(int32_t k) const override;
    int32_t holeW(int32_t k) const override;
    int32_t holeH(int32_t k) const override;

    const std::vector<Box>& boxes() const { return boxes_; }

private:
    // Tiles are indexed by columns of 64 pixels, so a land test looks at the few tiles over its x.
    static constexpr int32_t kColumnShift = 6;

    int32_t width_;
    int32_t height_;
    std::vector<const TerrainTile*> tiles_;
    const HoleMasks* masks_;
    std::vector<Box> boxes_;
    int32_t minX_ = 0;
    int32_t maxX_ = 0;
    std::vector<std::vector<const TerrainTile*>> columns_;
};
