#pragma once
// The twelve glyph strips under "font/fontT/" and their advance-width tables. Each glyph is
// rendered once per design (face, size, cell, baseline), measured, and painted into the bands of
// the strips that share the design, with the strip's colour and, on all but the black font, a dark
// one-pixel outline. Vietnamese letters are composed of the face's base letter and pixel-drawn
// marks (GlyphMarks), so every tone mark reads apart at the fonts' small sizes.
// The widths are derived from the rendered ink, so a strip and its table agree by construction;
// the fixed tables (the digit font's, the "@" of the yellow font) squeeze their glyphs to fit.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Raster.h"

namespace assetgen {

struct FontSources {
    std::string regular;  // DejaVuSans.ttf
    std::string bold;     // DejaVuSans-Bold.ttf
};

struct StripResult {
    std::string file;            // "fb.png", ...
    std::string list;            // the character list (UTF-8)
    int cell = 0;                // band height
    int spacing = 0;             // extra advance the game adds after each glyph
    std::vector<int8_t> widths;  // the table the game measures with
    Raster strip;
};

// Renders every strip; throws when a requirement cannot be met (a character the face lacks, or
// the standard caption width of the normal font not coming out at 72).
std::vector<StripResult> buildFontStrips(const FontSources& fonts);

// The generated C++ that defines the width tables declared by the game's FontTables.h.
std::string widthTablesSource(const std::vector<StripResult>& strips);

// UTF-8 to code points (the lists are UTF-8 in the shared header).
std::u32string decodeUtf8(std::string_view s);

}  // namespace assetgen
