#pragma once
// One recorded hole of the terrain, as the hole report sends it: the index of the tile that was
// cut, the hole centre in map pixels (as passed to the cut) and the bullet type that made it (not
// the hole kind). One record is made per tile and per cut that wrote pixels of that tile.

#include <cstdint>

struct HoleInfo {
    int16_t mapID = 0;
    int16_t x = 0;
    int16_t y = 0;
    int8_t holeType = 0;

    bool operator==(const HoleInfo&) const = default;
};
