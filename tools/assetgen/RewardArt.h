#pragma once
// The lucky wheel's and the top-up screen's single image files: "vong.png" (one 90 × 90 quarter of
// the wheel, its centre at the bottom-right corner, drawn four times with mirror transforms, so
// everything on it is a ring or a dot placed symmetrically about the quarter's diagonal and no seam
// shows where the quarters meet), "kim.png" (the needle: a hub with a pointer aimed down at the
// winning label), "vong_tron.png" (the wheel's dark rim shadow, drawn under it) and "coin.png" (the
// coin of the top-up rows).

#include <vector>

#include "Catalogue.h"

namespace assetgen {

std::vector<Asset> rewardAssets();

}  // namespace assetgen
