/*
 * Opens one font face through FreeType and turns single characters into trimmed one-bit masks. The
 * constructor starts the library before it opens the face, and the destructor releases them in the
 * opposite order. A render call sets size and transform on the shared face, loads the glyph into
 * the face's only slot, reads its pixels and cuts the empty rim away. Although render is const, it
 * changes the face, so two calls on one object must not overlap.
 */
#include "GlyphRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

namespace assetgen {

GlyphRenderer::GlyphRenderer(const std::string& fontPath) {
    if (FT_Init_FreeType(&lib_) != 0) throw std::runtime_error("FreeType: init failed");
    if (FT_New_Face(lib_, fontPath.c_str(), 0, &face_) != 0) {
        // No destructor runs for an object whose constructor throws, so the library has to be
        // released here.
        FT_Done_FreeType(lib_);
        throw std::runtime_error("FreeType: cannot open " + fontPath);
    }
}

GlyphRenderer::~GlyphRenderer() {
    FT_Done_Face(face_);
    FT_Done_FreeType(lib_);
}

namespace {

// Coverage from which a grey pixel counts as ink: a little above half keeps bold strokes apart.
constexpr int kInkThreshold = 140;

}  // namespace

GlyphMask GlyphRenderer::render(char32_t c, double pixelSize, double xScale, Mode mode) const {
    const FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(c));
    // Index 0 is the face's missing-glyph picture, which would otherwise be drawn without any
    // error.
    if (index == 0) throw std::runtime_error("font lacks U+" + std::to_string(uint32_t(c)));
    // FreeType takes sizes in 1/64 units, so 9.5 becomes 608; at 72 dpi one point is one pixel.
    const auto size26 = FT_F26Dot6(std::lround(pixelSize * 64));
    if (FT_Set_Char_Size(face_, 0, size26, 72, 72) != 0) throw std::runtime_error("FreeType: bad size");
    FT_Matrix m{FT_Fixed(std::lround(xScale * 65536)), 0, 0, 0x10000};
    // The transform stays on the face between calls, so the natural width must reset it with a
    // null matrix.
    FT_Set_Transform(face_, xScale == 1.0 ? nullptr : &m, nullptr);
    const FT_Int32 flags = mode == Mode::Mono ? (FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)
                                              : (FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT);
    if (FT_Load_Glyph(face_, index, flags) != 0)
        throw std::runtime_error("FreeType: cannot render U+" + std::to_string(uint32_t(c)));
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bm = slot->bitmap;

    GlyphMask raw;
    raw.w = int(bm.width);
    raw.h = int(bm.rows);
    raw.top = slot->bitmap_top;
    // Adding 32, half a pixel in 1/64 units, rounds to the nearest pixel: 416 (6.5) gives 7.
    raw.advance = int((slot->advance.x + 32) >> 6);
    raw.ink.assign(size_t(raw.w) * raw.h, false);
    for (int y = 0; y < raw.h; ++y) {
        const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
        for (int x = 0; x < raw.w; ++x) {
            // Monochrome rows pack eight pixels into a byte, highest bit first: x = 10 reads byte
            // 1 with mask 0x20.
            const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] & (0x80 >> (x & 7))) != 0
                                                                : row[x] >= kInkThreshold;
            raw.ink[size_t(y) * raw.w + x] = on;
        }
    }

    // Trim to the ink's bounding box (FreeType may leave empty rows or columns).
    int x0 = raw.w, x1 = -1, y0 = raw.h, y1 = -1;
    for (int y = 0; y < raw.h; ++y)
        for (int x = 0; x < raw.w; ++x)
            if (raw.at(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    GlyphMask out;
    out.advance = raw.advance;
    // A glyph without ink, such as a space, leaves x1 at -1 and returns an empty mask that still
    // carries its advance.
    if (x1 < 0) return out;
    out.w = x1 - x0 + 1;
    out.h = y1 - y0 + 1;
    out.top = raw.top - y0;
    out.ink.assign(size_t(out.w) * out.h, false);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) out.ink[size_t(y) * out.w + x] = raw.at(x0 + x, y0 + y);
    return out;
}

}  // namespace assetgen
