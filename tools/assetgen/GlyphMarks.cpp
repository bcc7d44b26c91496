#include "GlyphMarks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace assetgen {

using namespace std::literals;

namespace {

// One family of letters: the base, the mark it always has, and its letters in the order
// none, acute, grave, hook, tilde, dot below (lists without the unmarked letter start at acute).
struct Family {
    char32_t base;
    Shape shape;
    std::u32string_view letters;
};

constexpr Tone kTones[] = {Tone::None, Tone::Acute, Tone::Grave, Tone::Hook, Tone::Tilde, Tone::DotBelow};

const std::array<Family, 24>& families() {
    static const std::array<Family, 24> f = {{
        {U'a', Shape::None, U"\0áàảãạ"sv},       {U'a', Shape::Breve, U"ăắằẳẵặ"sv},
        {U'a', Shape::Circumflex, U"âấầẩẫậ"sv}, {U'e', Shape::None, U"\0éèẻẽẹ"sv},
        {U'e', Shape::Circumflex, U"êếềểễệ"sv}, {U'\u0131', Shape::None, U"\0íìỉĩị"sv},
        {U'o', Shape::None, U"\0óòỏõọ"sv},       {U'o', Shape::Circumflex, U"ôốồổỗộ"sv},
        {U'o', Shape::Horn, U"ơớờởỡợ"sv},       {U'u', Shape::None, U"\0úùủũụ"sv},
        {U'u', Shape::Horn, U"ưứừửữự"sv},       {U'y', Shape::None, U"\0ýỳỷỹỵ"sv},
        {U'A', Shape::None, U"\0ÁÀẢÃẠ"sv},       {U'A', Shape::Breve, U"ĂẮẰẲẴẶ"sv},
        {U'A', Shape::Circumflex, U"ÂẤẦẨẪẬ"sv}, {U'E', Shape::None, U"\0ÉÈẺẼẸ"sv},
        {U'E', Shape::Circumflex, U"ÊẾỀỂỄỆ"sv}, {U'I', Shape::None, U"\0ÍÌỈĨỊ"sv},
        {U'O', Shape::None, U"\0ÓÒỎÕỌ"sv},       {U'O', Shape::Circumflex, U"ÔỐỒỔỖỘ"sv},
        {U'O', Shape::Horn, U"ƠỚỜỞỠỢ"sv},       {U'U', Shape::None, U"\0ÚÙỦŨỤ"sv},
        {U'U', Shape::Horn, U"ƯỨỪỬỮỰ"sv},       {U'Y', Shape::None, U"\0ÝỲỶỸỴ"sv},
    }};
    return f;
}

using Pattern = std::vector<std::string_view>;

// The marks, one character a pixel ('#' ink). A hook has a short form for tight rows.
const Pattern kAcute = {".#", "#."};
const Pattern kGrave = {"#.", ".#"};
const Pattern kHook = {"##.", "..#", ".#."};
const Pattern kHookShort = {"##.", "..#"};
const Pattern kTilde = {".#..#", "#.##."};
const Pattern kCircumflex = {".#.", "#.#"};
const Pattern kBreve = {"#..#", ".##."};
const Pattern kDot = {"#"};

const Pattern* toneMark(Tone t, bool shortForm) {
    switch (t) {
        case Tone::Acute: return &kAcute;
        case Tone::Grave: return &kGrave;
        case Tone::Hook: return shortForm ? &kHookShort : &kHook;
        case Tone::Tilde: return &kTilde;
        default: return nullptr;
    }
}

// Ink points, x from the base's left edge, y from the baseline (negative above it).
class Canvas {
public:
    explicit Canvas(int scale) : k_(scale) {}

    void add(int x, int y) { ink_.insert({x, y}); }

    // Stamps `p` with its top-left pixel at (x, y), each pattern pixel a k × k block.
    void stamp(const Pattern& p, int x, int y) {
        for (size_t r = 0; r < p.size(); ++r)
            for (size_t c = 0; c < p[r].size(); ++c)
                if (p[r][c] == '#')
                    for (int dy = 0; dy < k_; ++dy)
                        for (int dx = 0; dx < k_; ++dx) add(x + int(c) * k_ + dx, y + int(r) * k_ + dy);
    }

    GlyphMask mask(int baseAdvance, int baseWidth) const {
        GlyphMask m;
        if (ink_.empty()) return m;
        int x0 = ink_.begin()->first, x1 = x0, y0 = ink_.begin()->second, y1 = y0;
        for (const auto& [x, y] : ink_) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
        m.w = x1 - x0 + 1;
        m.h = y1 - y0 + 1;
        m.top = -y0;
        m.left = -x0;
        m.advance = baseAdvance + (m.w - baseWidth);
        m.ink.assign(size_t(m.w) * m.h, false);
        for (const auto& [x, y] : ink_) m.ink[size_t(y - y0) * m.w + (x - x0)] = true;
        return m;
    }

private:
    int k_;
    std::set<std::pair<int, int>> ink_;
};

int widthOf(const Pattern& p, int k) { return int(p.front().size()) * k; }
int heightOf(const Pattern& p, int k) { return int(p.size()) * k; }

}  // namespace

std::optional<VietLetter> decomposeVietnamese(char32_t c) {
    for (const Family& f : families()) {
        const size_t at = f.letters.find(c);
        if (c == 0 || at == std::u32string_view::npos) continue;
        return VietLetter{f.base, f.shape, kTones[at]};
    }
    return std::nullopt;
}

GlyphMask composeVietnamese(const GlyphMask& base, const VietLetter& v, int roomAbove, int roomBelow, int k) {
    Canvas canvas(k);
    bool descends = false;
    for (int y = 0; y < base.h; ++y)
        for (int x = 0; x < base.w; ++x)
            if (base.at(x, y)) {
                canvas.add(x, y - base.top);
                descends = descends || y - base.top >= 0;
            }
    const int top = base.top;                 // the base's top row is at y = −top
    const double centre = (base.w - 1) / 2.0;
    auto centred = [&](int width) { return int(std::lround(centre - (width - 1) / 2.0)); };
    const int highest = -roomAbove;           // highest row the glyph may use
    auto fits = [&](int topRow) { return topRow >= highest; };
    // Lowest mark row: one clear row (k rows) above the base; where even the lowest mark would not
    // fit so (a capital in a small cell), the mark stands on the letter, so that the capital keeps
    // its height and stays apart from its lower case.
    const Pattern* lowest = v.shape == Shape::Circumflex ? &kCircumflex
                            : v.shape == Shape::Breve    ? &kBreve
                            : v.tone != Tone::None && v.tone != Tone::DotBelow ? toneMark(v.tone, true)
                                                                               : nullptr;
    int markBottom = -top - k - 1;
    if (lowest != nullptr && !fits(markBottom - heightOf(*lowest, k) + 1)) markBottom = -top - 1;

    if (v.shape == Shape::Horn) {
        // A small tail at the upper right, raised one row over the letter's top.
        for (int dy = 0; dy < k; ++dy)
            for (int dx = 0; dx < k; ++dx) {
                canvas.add(base.w + dx - k, -top + dy);
                canvas.add(base.w + dx, -top + dy);
                canvas.add(base.w + dx, -top - k + dy);
            }
    }

    const Pattern* shape = v.shape == Shape::Circumflex ? &kCircumflex : v.shape == Shape::Breve ? &kBreve : nullptr;
    const bool topTone = v.tone != Tone::None && v.tone != Tone::DotBelow;
    if (shape == nullptr && topTone) {
        // A tone over a plain vowel (or one with a horn): centred, the full form when it fits.
        const Pattern* mark = toneMark(v.tone, false);
        if (!fits(markBottom - heightOf(*mark, k) + 1)) mark = toneMark(v.tone, true);
        canvas.stamp(*mark, centred(widthOf(*mark, k)), markBottom - heightOf(*mark, k) + 1);
    } else if (shape != nullptr) {
        const int shapeLeft = centred(widthOf(*shape, k)) - (topTone ? k : 0);
        const int shapeTop = markBottom - heightOf(*shape, k) + 1;
        canvas.stamp(*shape, shapeLeft, shapeTop);
        if (topTone) {
            // The tone at the shape's upper right: above its top row when there is room, else
            // level with it one clear column to its right. The full form of a mark first.
            struct Place {
                bool shortForm;
                bool above;
            };
            const Place order[] = {{false, true}, {true, true}, {false, false}, {true, false}};
            const Place* chosen = &order[3];
            for (const Place& p : order) {
                const Pattern& m = *toneMark(v.tone, p.shortForm);
                const int y = p.above ? shapeTop - heightOf(m, k) : markBottom - heightOf(m, k) + 1;
                if (fits(y)) {
                    chosen = &p;
                    break;
                }
            }
            const Pattern& m = *toneMark(v.tone, chosen->shortForm);
            const int x = shapeLeft + widthOf(*shape, k) + (chosen->above ? 0 : k);
            const int y = chosen->above ? shapeTop - heightOf(m, k) : markBottom - heightOf(m, k) + 1;
            canvas.stamp(m, x, y);
        }
    }

    if (v.tone == Tone::DotBelow) {
        // One clear row under the baseline; under a letter that descends there, right of its tail.
        const int y = std::min(k, std::max(0, roomBelow - k));
        const int x = descends ? base.w - k : centred(k);
        canvas.stamp(kDot, x, y);
    }
    return canvas.mask(base.advance, base.w);
}

}  // namespace assetgen
