#pragma once
// The terrain tile images of the sample maps, which the local server holds and sends on request
// (message 126): ground with a textured body and a lighter rim at its surface, floating islands and
// a wooden bridge, in one palette per map theme. Every pixel is opaque or fully clear, since the
// game's land test reads only the alpha.

#include <cstdint>
#include <vector>

#include "Raster.h"

namespace assetgen {

// The tile image ids the sample maps use.
std::vector<int8_t> tileIds();
// The picture of one tile id; throws std::out_of_range for an unknown id.
Raster tileImage(int8_t id);

}  // namespace assetgen
