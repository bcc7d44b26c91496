#pragma once
// The battle effect pictures: explosion strips of the "effect" pack, particle and smoke strips,
// the loose effect files under "effect/", the snow flake, and the particle pieces of the "bg" pack.

#include <vector>

#include "Catalogue.h"

namespace assetgen {

std::vector<Asset> effectAssets();

}  // namespace assetgen
