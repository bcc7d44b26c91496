/*
 * Draws sheets for checking the generated fonts and pictures by eye: a sample line per font, a
 * chart of one font's glyphs, and the whole catalogue. Each sheet is composed at its true size and
 * then enlarged by repeating pixels. For text, a character's position in the font's list is its
 * glyph number, which selects both its width and its band of rows in the vertical strip.
 */
#include "Preview.h"

#include <algorithm>

namespace assetgen {

namespace {

// File names are matched exactly; a font not named here gets the Vietnamese sentence.
const char* sampleFor(const std::string& file) {
    if (file == "so.png") return "0123456789+-$";
    if (file == "fs0.png" || file == "fs1.png") return "0123456789+-%$: ABCXYZ";
    if (file == "tahoma9.png") return "Version 2.0.1 (Quick brown fox jumps)";
    if (file == "fcg14m.png") return "LỰC MAX 12:30 ĐÃ XONG!";
    return "Chào bạn! Trận đấu: 1234 xu, LỰC MAX ĐẤU Ệ";
}

}  // namespace

Raster fontPreview(const std::vector<StripResult>& strips, int zoom) {
    const int width = 330;
    int height = 4;
    // The raster needs its height up front: cells of 12 and 16 give 4 + 16 + 20 = 40 rows.
    for (const StripResult& r : strips) height += r.cell + 4;
    Raster logical(width, height, opaque(0x2A5C9A));
    logical.fillRect(width / 2, 0, width / 2, height, opaque(0xC5D6EE));
    int y = 2;
    for (const StripResult& r : strips) {
        const std::u32string list = decodeUtf8(r.list);
        const std::u32string text = decodeUtf8(sampleFor(r.file));
        int x = 2;
        for (char32_t c : text) {
            size_t g = list.find(c);
            // A character the list lacks is shown as glyph 0.
            if (g == std::u32string::npos) g = 0;
            // The clamp covers a width table shorter than the list, but the table must hold at
            // least one entry.
            const int advance = r.widths[std::min(g, r.widths.size() - 1)];
            // Glyph 3 in a font with cells of 12 occupies strip rows 36 to 47. The full strip
            // width is blended, not just the advance, so ink reaching past the advance still
            // shows.
            for (int j = 0; j < r.cell; ++j)
                for (int i = 0; i < r.strip.width(); ++i)
                    logical.blend(x + i, y + j, r.strip.at(i, int(g) * r.cell + j));
            x += advance + r.spacing;
        }
        y += r.cell + 4;
    }
    Raster out(width * zoom, height * zoom);
    // Whole-number division repeats pixels: at zoom 3, output columns 3 to 5 all read column 1.
    // The zoom must be at least 1.
    for (int j = 0; j < out.height(); ++j)
        for (int i = 0; i < out.width(); ++i) out.set(i, j, logical.at(i / zoom, j / zoom));
    return out;
}

namespace {

// Lays `text` out in `r`'s glyphs at (x, y) of `into`, as the game does (band, advance + spacing).
void layOut(Raster& into, const StripResult& r, std::u32string_view text, int x, int y) {
    const std::u32string list = decodeUtf8(r.list);
    for (char32_t c : text) {
        size_t g = list.find(c);
        if (g == std::u32string::npos) g = 0;
        const int advance = r.widths[std::min(g, r.widths.size() - 1)];
        for (int j = 0; j < r.cell; ++j)
            for (int i = 0; i < r.strip.width(); ++i) into.blend(x + i, y + j, r.strip.at(i, int(g) * r.cell + j));
        x += advance + r.spacing;
    }
}

Raster zoomed(const Raster& logical, int zoom) {
    Raster out(logical.width() * zoom, logical.height() * zoom);
    for (int j = 0; j < out.height(); ++j)
        for (int i = 0; i < out.width(); ++i) out.set(i, j, logical.at(i / zoom, j / zoom));
    return out;
}

}  // namespace

Raster fontChart(const StripResult& r, int zoom) {
    constexpr int kPerLine = 24;
    const std::u32string list = decodeUtf8(r.list);
    std::vector<std::u32string> lines;
    // A list of 50 characters gives lines of 24, 24 and 2.
    for (size_t i = 0; i < list.size(); i += kPerLine) lines.push_back(list.substr(i, kPerLine));
    // Words whose marked letters stand next to others, in the case the font carries.
    for (const char* w : {"BẮT ĐẦU TIỀN ĐẾN TIẾP NẠP ITEM ĐỘI Ô", "bắt đầu tiền đến tiếp ô item đã cài"})
        lines.push_back(decodeUtf8(w));
    // Every glyph gets the full strip width, and negative spacing counts as 0: a strip 10 wide
    // with spacing 1 gives 8 + 24 * 11 = 272.
    const int width = 8 + kPerLine * (r.strip.width() + std::max(0, r.spacing));
    const int height = 4 + int(lines.size()) * (r.cell + 3);
    Raster logical(width, height, opaque(0x2A5C9A));
    logical.fillRect(0, height / 2, width, height - height / 2, opaque(0xC5D6EE));
    for (size_t l = 0; l < lines.size(); ++l) layOut(logical, r, lines[l], 4, 2 + int(l) * (r.cell + 3));
    return zoomed(logical, zoom);
}

Raster catalogueSheet(int zoom) {
    const int width = 330;
    int x = 2, y = 2, rowH = 0, height = 4;
    std::vector<std::pair<Raster, std::pair<int, int>>> placed;
    for (const Asset& a : catalogue()) {
        Raster r = renderAsset(a);
        // A picture 40 wide at x = 300 would need 342 columns, so it starts a new row below the
        // tallest picture of the current one.
        if (x + r.width() + 2 > width) {
            x = 2;
            y += rowH + 4;
            rowH = 0;
        }
        // Pictures are kept with their positions first, since the sheet's height is known only
        // after the last one.
        placed.push_back({r, {x, y}});
        x += r.width() + 4;
        rowH = std::max(rowH, r.height());
        height = std::max(height, y + r.height() + 2);
    }
    Raster logical(width, height);
    // The checkerboard of 4 x 4 squares makes clear areas visible, and must be painted before the
    // pictures.
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) logical.set(i, j, ((i / 4 + j / 4) % 2) ? opaque(0x9AA4B0) : opaque(0x6A7480));
    for (const auto& [r, at] : placed) logical.draw(r, at.first, at.second);
    Raster out(width * zoom, height * zoom);
    for (int j = 0; j < out.height(); ++j)
        for (int i = 0; i < out.width(); ++i) out.set(i, j, logical.at(i / zoom, j / zoom));
    return out;
}

}  // namespace assetgen
