#pragma once
// The VIP effect packs of the local server: the base pack of generic sprites (drawn white, tinted
// by the game), the two sample sets and the strip of VIP item icons. Set 1 is a pair of feathered
// wings with a magic circle, aura, bars, orbs, rising embers and a little winged light for a pet;
// set 2 a knight's pose (helm with a plume, breastplate, cape, sword), a costume (a golden gun, the
// other pieces hidden), rising stars, battle colours, a ribbon, shard trails and thunder. Set 2
// also comes in a second colouring, which the server may serve instead to make a set change. Sets 3
// to 7 each show a magic circle and one explosion style (ice, dark, tech, cosmic, holy), so that with
// set 1 (fire) and set 2 (thunder) the samples show every style.

#include <cstdint>
#include <vector>

namespace assetgen {

// The sample sets, by set number.
inline constexpr int kVipWingsSet = 1;
inline constexpr int kVipKnightSet = 2;
inline constexpr int kVipFirstBoomSet = 3;

struct VipPacks {
    std::vector<uint8_t> base;
    std::vector<uint8_t> iconStrip;           // 16 x 16 icons: 0 a plain VIP gem, then one per sample set
    std::vector<uint8_t> wings;               // set 1
    std::vector<uint8_t> knight;              // set 2
    std::vector<uint8_t> knightAlt;           // set 2, other colours
    std::vector<std::vector<uint8_t>> booms;  // sets 3, 4, ...: ice, dark, tech, cosmic, holy
};

VipPacks vipPacks();

}  // namespace assetgen
