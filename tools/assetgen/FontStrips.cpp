#include "FontStrips.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "GlyphMarks.h"
#include "GlyphRenderer.h"
#include "model/FontTables.h"

namespace assetgen {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        if (i + n > s.size()) throw std::runtime_error("bad UTF-8 in a character list");
        for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += size_t(n);
    }
    return out;
}

namespace {

enum class Effect { None, Outline };

// A glyph shape family: one face at one size, laid out in `fillRows` rows with the baseline
// below row `baseline` − 1. `widthExtra` is what a glyph's advance adds to its ink width (the
// outline column the next glyph shares, or a gap), for the designs whose table is derived from the ink.
struct Design {
    const GlyphRenderer* face = nullptr;
    double size = 0;
    int fillRows = 0;
    int baseline = 0;
    int widthExtra = 0;
    GlyphRenderer::Mode mode = GlyphRenderer::Mode::Threshold;
    // Size of one pixel of the drawn Vietnamese marks.
    int markScale = 1;
    // Per-character corrections of the derived advance (used to land the caption width exactly).
    std::map<char32_t, int> bias;
};

struct Placed {
    GlyphMask mask;
    int row = 0;  // fill row of the mask's first line
};

// The mask with `extra` blank columns added on its right.
GlyphMask widened(const GlyphMask& m, int extra) {
    GlyphMask out = m;
    out.w = m.w + extra;
    out.ink.assign(size_t(out.w) * out.h, false);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) out.ink[size_t(y) * out.w + x] = m.at(x, y);
    return out;
}

// One glyph of the design at pixel size `s`: the face's own rendering, or a Vietnamese letter
// composed of the face's base letter and drawn marks.
GlyphMask renderGlyph(const Design& d, char32_t c, double s, double xScale) {
    if (const auto v = decomposeVietnamese(c)) {
        const GlyphMask base = d.face->render(v->base, s, xScale, d.mode);
        return composeVietnamese(base, *v, d.baseline, d.fillRows - d.baseline, d.markScale);
    }
    GlyphMask m = d.face->render(c, s, xScale, d.mode);
    const int below = d.fillRows - d.baseline;
    if (c >= U'A' && c <= U'Z' && !m.empty() && m.h - m.top > below) {
        // A design with no rows below the baseline would shrink a capital that reaches under it
        // until it fits, leaving a small letter ("Q" a little ring like a "q", "J" like a "j").
        // The capital keeps its full height instead.
        const GlyphMask ring = c == U'Q' ? d.face->render(U'O', s, xScale, d.mode) : GlyphMask{};
        if (!ring.empty()) {
            // The "O" takes the tail: a diagonal from inside the ring through its lower right
            // corner to a step past it.
            const int k = d.markScale;
            GlyphMask q = widened(ring, k);
            auto dot = [&](int x, int y) {
                for (int dy = 0; dy < k; ++dy)
                    for (int dx = 0; dx < k; ++dx)
                        if (x + dx >= 0 && x + dx < q.w && y + dy >= 0 && y + dy < q.h)
                            q.ink[size_t(y + dy) * q.w + x + dx] = true;
            };
            for (int j = 3; j >= 1; --j) dot(ring.w - j * k, ring.h - j * k);
            dot(ring.w, ring.h - k);
            q.advance = ring.advance + k;
            return q;
        }
        // Any other such capital stands on the baseline and loses the rows it then has above the
        // capital height (a "J" the top of its stem).
        m.top = m.h - below;
        const int cut = std::max(0, m.top - d.baseline);
        if (cut > 0 && cut < m.h) {
            m.ink.erase(m.ink.begin(), m.ink.begin() + ptrdiff_t(cut) * m.w);
            m.h -= cut;
            m.top -= cut;
        }
        return m;
    }
    if (c == U'l' && !m.empty()) {
        // Where the face's "l" comes out as the same bar as its "I" (a bold face whose ascender
        // and capital height meet), the "l" gets a foot to the right, so the two read apart.
        const GlyphMask capital = d.face->render(U'I', s, xScale, d.mode);
        if (capital.w == m.w && capital.h == m.h && capital.top == m.top && capital.ink == m.ink) {
            const int k = d.markScale;
            GlyphMask footed = widened(m, k);
            for (int y = m.h - k; y < m.h; ++y)
                for (int x = m.w; x < footed.w; ++x) footed.ink[size_t(y) * footed.w + x] = true;
            return footed;
        }
    }
    return m;
}

// Renders `c` so that it fits the design's rows (glyphs with tall accents or deep descenders are
// rendered a little smaller, keeping the baseline) and, when `maxInk` is given, its width
// (squeezed horizontally).
Placed place(const Design& d, char32_t c, int maxInk = -1) {
    Placed best;
    for (double xScale = 1.0; xScale >= 0.4; xScale -= 0.05) {
        for (double s = d.size; s >= d.size * 0.5; s -= 0.25) {
            GlyphMask m = renderGlyph(d, c, s, xScale);
            int row = d.baseline - m.top;
            if (m.empty() || (row >= 0 && row + m.h <= d.fillRows)) {
                best = {std::move(m), row};
                break;
            }
            if (s - 0.25 < d.size * 0.5) {  // give up shrinking: keep it inside the rows
                row = std::clamp(row, 0, std::max(0, d.fillRows - m.h));
                best = {std::move(m), row};
            }
        }
        if (maxInk < 0 || best.mask.w <= maxInk) return best;
    }
    return best;
}

int spaceWidth(const Design& d) { return std::max(2, d.face->render(U' ', d.size, 1.0, d.mode).advance); }

// The plain letter under a Vietnamese vowel with marks ("a" for "ấ"); the character itself for
// every other one.
char32_t plainOf(char32_t c) {
    const auto v = decomposeVietnamese(c);
    if (!v) return c;
    return v->base == U'\u0131' ? U'i' : v->base;
}

int naturalWidth(const Design& d, char32_t c) {
    if (c == U' ') return spaceWidth(d);
    // A letter with marks advances as its plain letter does: the marks stand over it (a tone
    // beside a circumflex may reach into the gap after it), they never push the next letter away.
    c = plainOf(c);
    const auto b = d.bias.find(c);
    return place(d, c).mask.w + d.widthExtra + (b == d.bias.end() ? 0 : b->second);
}

// Rows below the baseline that the design's descenders need.
int descentOf(const GlyphRenderer& face, double size, GlyphRenderer::Mode mode) {
    int descent = 0;
    for (char32_t c : std::u32string(U"gjpqy")) {
        const GlyphMask m = face.render(c, size, 1.0, mode);
        descent = std::max(descent, m.h - m.top);
    }
    return descent;
}

Design makeDesign(const GlyphRenderer& face, double size, int fillRows, int widthExtra,
                  GlyphRenderer::Mode mode = GlyphRenderer::Mode::Threshold) {
    Design d;
    d.face = &face;
    d.size = size;
    d.fillRows = fillRows;
    d.mode = mode;
    d.baseline = fillRows - descentOf(face, size, mode);
    d.widthExtra = widthExtra;
    return d;
}

struct StripStyle {
    Argb fill;
    Argb effectColour;
    Effect effect;
    // Where the design's first fill row and column lie in the band. An outlined face whose band
    // has no spare row for the outline uses every row (leadY 0); its outline is then cut at the
    // band's top and bottom edges.
    int leadX = 0;
    int leadY = 0;
};

// Paints every glyph of `list` into its band; glyph i is measured with widths[min(i, n − 1)],
// and squeezed when its ink does not fit that advance. A letter with marks keeps its plain
// letter's shape and place, and its marks may reach past the advance (the strip is widened for them).
Raster paintStrip(const Design& d, const std::u32string& list, const std::vector<int8_t>& widths, int cell,
                  const StripStyle& style, int squeezeExtra) {
    struct Glyph {
        Placed p;
        int left = 0;
    };
    std::vector<Glyph> glyphs(list.size());
    int stripW = 1;
    for (int8_t w : widths) stripW = std::max(stripW, int(w) + 2);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == U' ') continue;
        const int advance = widths[std::min(i, widths.size() - 1)];
        const int room = advance - squeezeExtra;
        // Ink narrower than its advance (tabular digits, fixed tables) is centred in it.
        const Placed plain = place(d, plainOf(list[i]), room);
        const int plainLeft = style.leadX + std::max(0, (room - plain.mask.w) / 2);
        Glyph& g = glyphs[i];
        g.p = plainOf(list[i]) == list[i] ? plain : place(d, list[i]);
        g.left = std::max(0, plainLeft - g.p.mask.left);
        stripW = std::max(stripW, g.left + g.p.mask.w + 2);
    }
    Raster strip(stripW, int(list.size()) * cell);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == U' ') continue;
        const Glyph& g = glyphs[i];
        Raster band(stripW, cell);
        for (int y = 0; y < g.p.mask.h; ++y)
            for (int x = 0; x < g.p.mask.w; ++x)
                if (g.p.mask.at(x, y)) band.set(g.left + x, style.leadY + g.p.row + y, style.fill);
        if (style.effect == Effect::Outline) band.outline(style.effectColour);
        strip.draw(band, 0, int(i) * cell);
    }
    return strip;
}

// One advance per glyph of the list.
std::vector<int8_t> deriveWidths(const Design& d, std::string_view list) {
    std::vector<int8_t> widths;
    for (char32_t c : decodeUtf8(list)) {
        const int w = naturalWidth(d, c);
        if (w > 127) throw std::runtime_error("glyph advance beyond a signed byte");
        widths.push_back(int8_t(w));
    }
    return widths;
}

int captionWidth(const Design& d) {
    int sum = 0;
    for (char32_t c : std::u32string(U"ABCDEFGHJKL")) sum += naturalWidth(d, c);
    return sum;
}

// The layouts size their soft-key zones by the width of "ABCDEFGHJKL" in the normal font, so the
// normal design's size is chosen to make it exactly 72: the size nearest 10 px that does, or else
// the nearest miss with the difference spread over the caption's letters one pixel each (a
// narrower advance squeezes the glyph to fit). The regular face with its own monochrome hinting:
// one-pixel strokes with open counters, which an outline keeps readable (the bold face's
// two-pixel strokes leave no room inside a 5-pixel letter). One column after the ink holds the
// outline both neighbours share.
Design normalDesign(const GlyphRenderer& face) {
    constexpr int kTarget = 72;
    Design best;
    int bestDistance = 1 << 30;
    double bestSizeGap = 1e9;
    for (double size = 9.0; size <= 11.5; size += 1.0 / 16) {
        const Design d = makeDesign(face, size, 13, 1, GlyphRenderer::Mode::Mono);
        const int distance = std::abs(captionWidth(d) - kTarget);
        const double sizeGap = std::abs(size - 10.0);
        if (distance < bestDistance || (distance == bestDistance && sizeGap < bestSizeGap)) {
            best = d;
            bestDistance = distance;
            bestSizeGap = sizeGap;
        }
    }
    int diff = kTarget - captionWidth(best);
    for (char32_t c : std::u32string(U"HDGKBACEFLJ")) {
        if (diff == 0) break;
        best.bias[c] = diff > 0 ? 1 : -1;
        diff += diff > 0 ? -1 : 1;
    }
    if (captionWidth(best) != kTarget) throw std::runtime_error("the normal font's caption is not 72 pixels");
    return best;
}

}  // namespace

std::vector<StripResult> buildFontStrips(const FontSources& fonts) {
    const GlyphRenderer regular(fonts.regular);
    const GlyphRenderer bold(fonts.bold);

    const Argb white = opaque(0xFFFFFF);
    const Argb ink = opaque(0x10203A);

    std::vector<StripResult> out;
    auto add = [&](const char* file, std::string_view list, int cell, int spacing, std::vector<int8_t> widths,
                   const Design& d, const StripStyle& style, int squeezeExtra) {
        StripResult r;
        r.file = file;
        r.list = std::string(list);
        r.cell = cell;
        r.spacing = spacing;
        r.widths = std::move(widths);
        r.strip = paintStrip(d, decodeUtf8(list), r.widths, cell, style, squeezeExtra);
        out.push_back(std::move(r));
    };

    // The normal family: one shape, one width table, five colourings, each face with a dark
    // one-pixel outline so that it reads on the pale panels and the sky as well as on dark ground.
    // The shape uses all 13 rows of the band (the outline is cut at its top and bottom edges);
    // the title font is the same shape one pixel in, with its outline whole (cell 15).
    const Design normal = normalDesign(regular);
    std::vector<int8_t> normalWidths = deriveWidths(normal, fonttables::kListA);
    std::vector<int8_t> yellowWidths = deriveWidths(normal, fonttables::kListB);
    yellowWidths[146] = fonttables::kAtWidth;
    const StripStyle inBand{white, ink, Effect::Outline, 1, 0};
    auto coloured = [&](Argb fill) { return StripStyle{fill, ink, Effect::Outline, 1, 0}; };
    add("fb.png", fonttables::kListA, 13, 0, normalWidths, normal, inBand, 1);
    add("fb2.png", fonttables::kListB, 13, 0, yellowWidths, normal, coloured(opaque(0xFFDB49)), 1);
    add("fb3.png", fonttables::kListC, 13, 0, deriveWidths(normal, fonttables::kListC), normal,
        coloured(opaque(0x6CF06C)), 1);
    add("fb4.png", fonttables::kListA, 13, 0, normalWidths, normal, coloured(opaque(0xFF6A5A)), 1);
    add("fb1.png", fonttables::kListA, 15, 0, normalWidths, normal, {white, ink, Effect::Outline, 1, 1}, 1);

    // Large outlined capitals (timers, big captions).
    Design big = makeDesign(bold, 15.0, 19, 2, GlyphRenderer::Mode::Mono);
    big.markScale = 2;
    add("fcg14m.png", fonttables::kListD, 21, 0, deriveWidths(big, fonttables::kListD), big,
        {white, ink, Effect::Outline, 1, 1}, 2);

    // Outlined digits drawn to fit the fixed table; the −3 spacing is room the glyphs leave free.
    {
        Design digits = makeDesign(bold, 14.5, 11, 0);
        digits.baseline = 11;  // "$" shrinks to fit; the digits need no descent
        const std::vector<int8_t> w(fonttables::kNumberWidths.begin(), fonttables::kNumberWidths.end());
        add("so.png", fonttables::kListNumber, 13, -3, w, digits,
            {opaque(0xFFC830), opaque(0x3A1800), Effect::Outline, 1, 1}, 5);
    }

    // Tiny outlined digits and capitals over icons; neighbours share their outline column (−1).
    {
        Design tiny = makeDesign(bold, 8.5, 6, 2, GlyphRenderer::Mode::Mono);
        tiny.baseline = 6;
        const std::vector<int8_t> w = deriveWidths(tiny, fonttables::kListE);
        add("fs0.png", fonttables::kListE, 8, -1, w, tiny,
            {opaque(0xFF4A3A), opaque(0x200808), Effect::Outline, 1, 1}, 2);
        add("fs1.png", fonttables::kListE, 8, -1, w, tiny,
            {opaque(0xFFDB49), opaque(0x201808), Effect::Outline, 1, 1}, 2);
    }

    // Small Latin text (version line and the like), outlined like the normal family.
    {
        const Design small = makeDesign(regular, 10.0, 10, 1, GlyphRenderer::Mode::Mono);
        add("tahoma9.png", fonttables::kListF, 10, 0, deriveWidths(small, fonttables::kListF),
            small, {white, ink, Effect::Outline, 1, 0}, 1);
    }

    // A taller regular face with +1 spacing, outlined, and a bold black one for light panels.
    {
        const Design arial = makeDesign(regular, 11.0, 14, 1, GlyphRenderer::Mode::Mono);
        add("arialf.png", fonttables::kListG, 14, 1, deriveWidths(arial, fonttables::kListG),
            arial, {white, ink, Effect::Outline, 1, 0}, 1);
        const Design black = makeDesign(bold, 10.0, 13, 1, GlyphRenderer::Mode::Mono);
        add("arial11b.png", fonttables::kListG, 13, 0, deriveWidths(black, fonttables::kListG),
            black, {opaque(0x141414), kClear, Effect::None}, 1);
    }
    return out;
}

std::string widthTablesSource(const std::vector<StripResult>& strips) {
    static const std::map<std::string, std::string> kNames = {
        {"fb.png", "kNormalWidths"},      {"fb2.png", "kNormalYWidths"},  {"fcg14m.png", "kBigWidths"},
        {"fb3.png", "kNormalGWidths"},     {"fs0.png", "kSmallDigitWidths"}, {"tahoma9.png", "kSmallWidths"}, {"arialf.png", "kArialWidths"},
        {"arial11b.png", "kBlackWidths"},
    };
    std::ostringstream s;
    s << "// Generated by tools/assetgen from the glyph strips it renders; do not edit.\n"
      << "#include \"model/FontTables.h\"\n\nnamespace fonttables {\n";
    for (const StripResult& r : strips) {
        auto it = kNames.find(r.file);
        if (it == kNames.end()) continue;
        s << "\n// " << r.file << "\nconst std::array<int8_t, " << r.widths.size() << "> " << it->second << " = {";
        for (size_t i = 0; i < r.widths.size(); ++i) s << (i % 20 == 0 ? "\n    " : " ") << int(r.widths[i]) << ",";
        s << "\n};\n";
    }
    s << "\n}  // namespace fonttables\n";
    return s.str();
}

}  // namespace assetgen
