#include "BossMaps.h"

#include <algorithm>

namespace localserver {

const std::vector<BossMaps::Map>& BossMaps::all() {
    // Walkers stand on the ground below their x (their y is found there); fliers keep their y. The
    // players' seats fill the left of the map, so the bosses start on the right. The balloon's parts
    // ride at their fixed places on the balloon (the client puts them there every tick).
    static const std::vector<Map> maps = {
        {5,
         11,
         {{11, "Bom nhỏ", 300, 620, 0},
          {12, "Bom lớn", 600, 700, 0},
          {13, "Người máy bọ", 800, 800, 0},
          {14, "Người máy", 800, 900, 0}}},
        {6, 15, {{15, "Người máy khổng lồ", 1500, 800, 0}}},
        {7, 16, {{16, "Đĩa bay", 1200, 750, 150}}},
        {8,
         17,
         {{17, "Khinh khí cầu", 1, 800, 130},
          {18, "Súng", 600, 851, 140},
          {19, "Bom", 500, 790, 160},
          {20, "Quạt", 400, 740, 117},
          {21, "Mắt", 500, 853, 106}}},
        {9, 22, {{22, "Nhện", 1200, 750, 110}}},
        {10, 25, {{25, "Bóng ma", 700, 700, 220}, {26, "Bóng ma", 700, 850, 220}}},
    };
    return maps;
}

const BossMaps::Map* BossMaps::of(int8_t mapId) {
    for (const Map& m : all())
        if (m.id == mapId) return &m;
    return nullptr;
}

std::vector<int8_t> BossMaps::bossMapsAmong(const std::vector<int8_t>& mapIds) {
    std::vector<int8_t> out;
    std::copy_if(mapIds.begin(), mapIds.end(), std::back_inserter(out), [](int8_t id) { return of(id) != nullptr; });
    return out;
}

std::vector<int8_t> BossMaps::otherMapsAmong(const std::vector<int8_t>& mapIds) {
    std::vector<int8_t> out;
    std::copy_if(mapIds.begin(), mapIds.end(), std::back_inserter(out), [](int8_t id) { return of(id) == nullptr; });
    return out;
}

}  // namespace localserver
