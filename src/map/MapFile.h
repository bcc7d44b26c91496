#pragma once
// One entry of the map list of the values pack: the map file bytes, the map's id and its five
// scenery values. Shared by the map
// list (std::shared_ptr); render thread.

#include <array>
#include <cstdint>
#include <vector>

class MapFile {
public:
    MapFile(std::vector<uint8_t> data, int8_t id, const std::array<int16_t, 5>& values);

    std::vector<uint8_t> data;
    int8_t mapID;
    std::array<int16_t, 5> values;
    // values[0..4] unpacked: background theme, background y, cloud y, water offset, water kind
    // (-1: none).
    int16_t backGroundID, yBackGround, yCloud, yWater, water_class;
};
