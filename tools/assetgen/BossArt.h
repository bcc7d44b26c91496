#pragma once
// The boss pictures: the monsters of the boss levels with their parts and effects, which travel in
// the character sprite pack under their entry names, and the loose gift-box images of the item
// folder. Sheets that the game mirrors by facing are drawn facing left, except the bug robot's body
// and legs, which the game draws unmirrored when the robot faces right; the balloon and its parts
// are never mirrored and face right.

#include <string>
#include <utility>
#include <vector>

#include "Catalogue.h"
#include "Raster.h"

namespace assetgen {

// The boss entries of the character sprite pack (name, picture), frames stacked vertically.
std::vector<std::pair<std::string, Raster>> bossPackImages();
// The loose gift-box images: item/box.png, item/box2.png, item/bongbong.png, item/boxEmpty.png.
std::vector<Asset> bossAssets();

}  // namespace assetgen
