#pragma once
// The skin packs ("SKR3") of the local server. Set 20, the crystal skin, recolours every class's
// gun, hat, armour, glasses and flapping wings in ice blue and carries every layer kind: a glow at
// the feet (with the wide-class band), a ring split around the body, ten particle swarms (motion
// styles 0 to 8 and a fountain), crystals beside and orbiting the body, gems circling the head, a
// crown above it, a bullet trail, a muzzle flash, an explosion and footprints. Set 21, the gold
// skin, replaces the parts in gold and black and nothing else: its layer table has another version
// and its layer images stop at a gap (chunks 10, 11 and 13), so it draws no layers.

#include <cstdint>
#include <vector>

namespace assetgen {

inline constexpr int kSkinCrystalSet = 20;
inline constexpr int kSkinGoldSet = 21;

std::vector<uint8_t> crystalSkinPack();
std::vector<uint8_t> goldSkinPack();

}  // namespace assetgen
