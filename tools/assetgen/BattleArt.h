#pragma once
// The battle screen's own pictures: the head-up display (bar strip, angle dial, wind dial and
// arrow, free-camera arrow), the touch buttons, the aiming cross, the air-strike plane, and the
// small interface pictures of its image table that other screens share.

#include <vector>

#include "Catalogue.h"

namespace assetgen {

std::vector<Asset> battleAssets();

}  // namespace assetgen
