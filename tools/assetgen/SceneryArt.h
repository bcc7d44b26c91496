#pragma once
// The scenery pictures: the shared block of the "bg" pack (clouds, suns, water and glass rows,
// balloons, tree pieces, the spider web), the menu ground strip of the "gui" pack, and the battle
// theme strips under "map/bgItem/".

#include <vector>

#include "Catalogue.h"

namespace assetgen {

std::vector<Asset> sceneryAssets();

}  // namespace assetgen
