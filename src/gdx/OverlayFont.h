#pragma once
// Internal to the platform layer: the small built-in bitmap font of the platform's own overlays (the
// text-input dialog), so that they need no resource file. 5x7 glyphs of printable ASCII, drawn at a
// whole-number scale; letters with diacritics (Vietnamese included) are drawn as their base letter,
// anything else as "?". Owned by the overlay that uses it; render thread only.

#include <memory>
#include <string>
#include <string_view>

#include "gdx/Color.h"

namespace gdx {

class SpriteBatch;
class Texture;

class OverlayFont {
public:
    static constexpr int GlyphWidth = 5;
    static constexpr int GlyphHeight = 7;
    // Horizontal distance between glyph origins, in unscaled pixels.
    static constexpr int Advance = 6;

    OverlayFont();
    ~OverlayFont();

    // Draws UTF-8 text with its top-left corner at (x, y) in a y-down projection.
    void draw(SpriteBatch& batch, std::u32string_view text, float x, float y, int scale, const Color& color);
    static float width(std::u32string_view text, int scale) {
        return static_cast<float>(text.size() * Advance * scale);
    }

    // The ASCII character drawn for a code point.
    static char fold(char32_t c);

private:
    std::shared_ptr<Texture> atlas_;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

}  // namespace gdx
