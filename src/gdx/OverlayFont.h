#pragma once
// Internal to the platform layer: the font of the platform's own overlays (the text-input dialog).
// It renders the system's DejaVu Sans (fonts-dejavu-core) through FreeType, so that Vietnamese shows
// with every mark and descenders have their room; each glyph is rendered once per size and kept as
// a small white texture, tinted when drawn. Where the face cannot be opened it falls back to its
// built-in 5x7 glyphs of printable ASCII, which draw letters with diacritics as their base letter
// and anything else as "?". Owned by the overlay that uses it; render thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "gdx/Color.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace gdx {

class SpriteBatch;
class Texture;

class OverlayFont {
public:
    static constexpr int GlyphWidth = 5;
    static constexpr int GlyphHeight = 7;
    // Horizontal distance between the built-in glyphs' origins, in unscaled pixels.
    static constexpr int Advance = 6;
    // The face's pixel size at scale 1.
    static constexpr int PixelSize = 12;

    // Opens `facePath`; an empty path or a face that cannot be read leaves the built-in glyphs.
    explicit OverlayFont(const std::string& facePath = defaultFacePath());
    ~OverlayFont();
    OverlayFont(const OverlayFont&) = delete;
    OverlayFont& operator=(const OverlayFont&) = delete;

    // The system's DejaVu Sans.
    static std::string defaultFacePath();
    // Whether the face is in use (else the built-in glyphs are).
    bool hasFace() const { return face_ != nullptr; }

    // Draws text with the top of its line at (x, y) in a y-down projection.
    void draw(SpriteBatch& batch, std::u32string_view text, float x, float y, int scale, const Color& color);
    float width(std::u32string_view text, int scale);
    // The height of a line, ascenders and descenders included.
    float lineHeight(int scale) const;

    // The ASCII character the built-in glyphs draw for a code point.
    static char fold(char32_t c);

private:
    struct Glyph {
        std::shared_ptr<Texture> texture;  // null for a blank glyph
        int left = 0, top = 0, w = 0, h = 0;
        float advance = 0;
    };
    const Glyph& glyph(char32_t c, int pixelSize);

    std::shared_ptr<Texture> atlas_;
    FT_LibraryRec_* lib_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    std::map<std::pair<int, char32_t>, Glyph> glyphs_;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

}  // namespace gdx
