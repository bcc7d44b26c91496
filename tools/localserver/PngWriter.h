#pragma once
// A minimal PNG encoder for the small pictures the server hands out (icons): 8-bit RGBA, no
// interlacing, filter 0 on every row, one zlib-compressed data chunk. Every decoder reads it.

#include <cstdint>
#include <vector>

namespace localserver {

class PngWriter {
public:
    // `rgba` holds width * height pixels row by row, each 0xRRGGBBAA. Throws std::invalid_argument
    // when the sizes do not match or are not positive.
    static std::vector<uint8_t> encodeRgba(int width, int height, const std::vector<uint32_t>& rgba);
};

}  // namespace localserver
