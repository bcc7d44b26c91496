#pragma once
// Builds small PNG files byte by byte (any colour type and bit depth, with an optional palette and
// transparency chunk), so that tests can feed the decoder images that our own encoder never writes.

#include <cstdint>
#include <vector>

namespace vk2test {

struct PngSpec {
    int width = 1;
    int height = 1;
    int bitDepth = 8;
    int colorType = 6;  // 0 gray, 2 RGB, 3 palette, 4 gray+alpha, 6 RGBA
    // Unfiltered scanlines without the filter byte, as the format packs them.
    std::vector<uint8_t> rows;
    std::vector<uint8_t> palette;       // PLTE: RGB triples
    std::vector<uint8_t> transparency;  // tRNS
};

std::vector<uint8_t> buildPng(const PngSpec& spec);

// A well-formed PNG whose header claims width x height RGBA pixels while its data holds a single
// pixel: a few dozen bytes that a decoder must refuse before allocating the size claimed.
std::vector<uint8_t> pngClaiming(int width, int height);

}  // namespace vk2test
