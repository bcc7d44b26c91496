#pragma once
// Decodes a PNG into ARGB pixels (alpha << 24 | red << 16 | green << 8 | blue, row-major), fully
// clear pixels as 0x00FFFFFF, which is how the game reads pixels from an image: the server's
// terrain tiles and hole masks then hold the very values the clients' do. Any thread.

#include <cstdint>
#include <vector>

#include "map/Terrain.h"

namespace localserver {

class PngReader {
public:
    // Throws std::runtime_error for bytes that do not decode.
    static TilePixels decode(const std::vector<uint8_t>& png);
};

}  // namespace localserver
