#pragma once
// Comparing a colour read back from a drawn frame with the colour that was drawn.

#include <cstdint>

namespace vk2test {

// True when `got` (0xRRGGBB read back) is `want` as drawn: each 8-bit channel passes through a
// scale by 1/256 and may come out one lower.
inline bool nearColour(uint32_t got, uint32_t want) {
    for (int s = 0; s < 24; s += 8) {
        const int a = int((got >> s) & 0xFF), b = int((want >> s) & 0xFF);
        if (a > b || b - a > 1) return false;
    }
    return true;
}

}  // namespace vk2test
