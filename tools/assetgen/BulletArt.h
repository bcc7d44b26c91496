#pragma once
// The projectile pictures: the item pack's shared bullet images, the loose flare and acid strips,
// and the ten character bullet sheets of the equipment pack. Every sprite that the game turns to
// its flight points right (angle 0) with a clear nose.

#include <vector>

#include "Catalogue.h"
#include "Raster.h"

namespace assetgen {

// Sprite variants per character bullet sheet (the sprite id a gun piece names is one of them).
inline constexpr int kBulletVariants = 4;

std::vector<Asset> bulletAssets();
// Character kind c's bullet sheet (0..9): a vertical strip of square frames, by sprite id.
Raster bulletSheet(int c);

}  // namespace assetgen
