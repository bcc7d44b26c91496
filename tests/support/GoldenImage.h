#pragma once
// Golden-image checks: compare a part of a drawn frame with a small table of expected pixels, or a
// whole image with a tiny PNG. A table is rows of characters, one per pixel; the legend gives each
// character's colour as 0xRRGGBBAA, and '?' matches anything. Failures list the differing pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gdx/Pixmap.h"

namespace vk2test {

using Legend = std::map<char, uint32_t>;

// The rows' top-left character is pixel (x, y) of the image. Each colour channel may differ from the
// expected one by at most `tolerance`.
::testing::AssertionResult matchesPixels(const gdx::Pixmap& image, int x, int y,
                                         const std::vector<std::string>& rows, const Legend& legend,
                                         int tolerance = 0);

// The whole image against a PNG file (compared after decoding).
::testing::AssertionResult matchesPng(const gdx::Pixmap& image, const std::filesystem::path& png,
                                      int tolerance = 0);

// Channel-wise comparison of two 0xRRGGBBAA colours.
bool sameColor(uint32_t a, uint32_t b, int tolerance = 0);
std::string hex(uint32_t rgba);

}  // namespace vk2test
