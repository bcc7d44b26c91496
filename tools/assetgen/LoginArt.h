#pragma once
// The pictures of the login and settings screens: the game logo ("/gui/logoGame.png") and its
// second part ("logo_2.png" of the "gui" pack), the remember-me box strip ("/remember.png") and the
// filled and empty volume steps ("/tick0.png", "/tick1.png").

#include <vector>

#include "Catalogue.h"

namespace assetgen {

std::vector<Asset> loginAssets();

}  // namespace assetgen
