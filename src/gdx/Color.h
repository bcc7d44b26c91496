#pragma once
// An RGBA colour with float components from 0 to 1, as the drawing calls take it. A value type.

#include <cstdint>

namespace gdx {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

    // Packed 0xRRGGBBAA; each component is clamped to 0..1 and scaled by 255, truncated.
    uint32_t toRgba8888() const;
    static Color fromRgba8888(uint32_t rgba);
    // One component as a byte: clamp to 0..1, times 255, truncated (the GL vertex colour rule).
    static uint8_t toByte(float component);

    bool operator==(const Color&) const = default;

    static const Color White;
    static const Color Black;
    static const Color Clear;
};

}  // namespace gdx
