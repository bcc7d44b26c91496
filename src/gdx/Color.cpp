/*
 * Converts colours between float components and a packed 32-bit value with red in the top byte.
 */
#include "gdx/Color.h"

#include <algorithm>

namespace gdx {

// The constexpr constructor lets these be initialised at compile time, so other static
// initialisers can use them.
const Color Color::White(1, 1, 1, 1);
const Color Color::Black(0, 0, 0, 1);
const Color Color::Clear(0, 0, 0, 0);

uint8_t Color::toByte(float component) {
    // NaN fails both comparisons of the clamp below, so test it first.
    if (!(component > 0)) return 0;
    if (component >= 1) return 255;
    // 0.5 gives 127.5, stored as 127; 255 needs a full 1.
    return static_cast<uint8_t>(component * 255.0f);
}

uint32_t Color::toRgba8888() const {
    return static_cast<uint32_t>(toByte(r)) << 24 | static_cast<uint32_t>(toByte(g)) << 16 |
           static_cast<uint32_t>(toByte(b)) << 8 | toByte(a);
}

Color Color::fromRgba8888(uint32_t rgba) {
    // 0xFF000080 gives red 1, green and blue 0, and alpha 128/255, about 0.502.
    return Color(static_cast<float>((rgba >> 24) & 0xFF) / 255.0f,
                 static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f);
}

}  // namespace gdx
