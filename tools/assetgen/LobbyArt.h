#pragma once
// The lobby and item-shop pictures of the "gui" pack: the battle-item icon strip, the area-type
// icons, the caption-row tile, the board mode icons and the password lock.

#include <vector>

#include "Catalogue.h"

namespace assetgen {

std::vector<Asset> lobbyAssets();

}  // namespace assetgen
