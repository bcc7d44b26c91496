#pragma once
// Renders single characters of one TrueType face as one-bit masks, so that bitmap text stays crisp
// (no grey edges) at every zoom level. Two ways to get the bits: the face's own monochrome hinting
// (best for thin regular strokes), or light hinting with the grey coverage thresholded (keeps bold
// shapes such as "x" and "k" readable at small sizes). Build-time only.

#include <cstdint>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace assetgen {

// A glyph's ink: `w` × `h` cells (true = ink), trimmed to the ink's bounding box. `top` is the row
// of the mask's first line counted upwards from the baseline (FreeType's bitmap_top minus the rows
// trimmed away); `advance` is the hinted advance in whole pixels.
struct GlyphMask {
    int w = 0;
    int h = 0;
    int top = 0;
    int advance = 0;
    // Columns of the mask left of the base letter's left edge (a composed letter whose marks
    // reach further left than the letter); 0 for a face's own glyph.
    int left = 0;
    std::vector<bool> ink;

    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && ink[size_t(y) * w + x]; }
    bool empty() const { return w == 0 || h == 0; }
};

class GlyphRenderer {
public:
    explicit GlyphRenderer(const std::string& fontPath);
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    enum class Mode { Mono, Threshold };

    // Renders `c` at `pixelSize` (fractional sizes allowed), squeezed horizontally by `xScale`
    // (1 = natural width). Throws std::runtime_error when the face lacks the character.
    GlyphMask render(char32_t c, double pixelSize, double xScale = 1.0, Mode mode = Mode::Mono) const;

private:
    FT_LibraryRec_* lib_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
};

}  // namespace assetgen
