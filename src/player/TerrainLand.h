#pragma once
// The walking rules' view of a drawing-free Terrain: its land test and its height. Holds a
// reference; the terrain must outlive it. Owner's thread.

#include "map/Terrain.h"
#include "player/CombatantBody.h"

class TerrainLand : public Land {
public:
    explicit TerrainLand(const Terrain& terrain) : terrain_(terrain) {}
    bool isLand(int32_t x, int32_t y) const override { return terrain_.isLand(x, y); }
    int32_t landHeight() const override { return terrain_.height; }

private:
    const Terrain& terrain_;
};
