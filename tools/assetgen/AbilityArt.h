#pragma once
// The pictures of the level and equipment screens: the five ability icons ("item/ability.png", a
// strip of 16 × 16: health, strength, defence, luck, team) and the small arrow that steps an
// ability's points ("map/arrow1.png", 4 × 7, pointing left; the game mirrors it to point right).

#include <vector>

#include "Catalogue.h"

namespace assetgen {

std::vector<Asset> abilityAssets();

}  // namespace assetgen
