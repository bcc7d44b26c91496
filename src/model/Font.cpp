/*
 * Draws and measures text with bitmap fonts, each a vertical strip of equally high glyphs plus a
 * table of widths. Text is decoded from UTF-8 to code points, each code point is looked up as a
 * glyph number, and that number picks both the row of the strip and the advance. Measuring needs
 * only the tables, so layout works before an image has arrived. The first draw starts the loading
 * of the shared fonts, and a reset makes them load again on a later draw.
 */
#include "model/Font.h"

#include <cstdio>
#include <exception>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "model/FontTables.h"
#include "model/IAction2.h"

namespace {

// UTF-8 to code points; a malformed byte becomes U+FFFD (drawn as glyph 0).
std::u32string decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The leading bits give the sequence length; 0 marks a byte that cannot start one. A
        // sequence running past the end of the text is treated as malformed too.
        int n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + size_t(n) > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + size_t(k)]);
            ok = ok && (cont & 0xC0) == 0x80;
            // Each continuation byte adds six bits: 0xC4 0x91 gives (0x04 << 6) | 0x11 = 0x111,
            // the letter "đ".
            c = (c << 6) | (cont & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips only the lead byte, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(c);
        i += size_t(n);
    }
    return out;
}

// The inverse of decode for well-formed text: U+1EA4 becomes the bytes E1 BA A4. A malformed byte
// does not come back, since decode has already turned it into U+FFFD.
std::string encode(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Copies width arrays of different sizes into the one type the constructor takes.
template <size_t N>
std::vector<int8_t> table(const std::array<int8_t, N>& a) {
    return std::vector<int8_t>(a.begin(), a.end());
}

// Glyph anchors: TOP | LEFT for the clip-switch form, BOTTOM | VCENTER (34) for the short form.
// The drawing object offsets neither, so in both forms y is the top of the text.
constexpr int32_t kAnchorTopLeft = 20;
constexpr int32_t kAnchorShortForm = 34;

}  // namespace

using namespace fonttables;

// The list, the widths and the image of a font must agree in order, because one glyph number
// indexes all three. Fonts built on the same list and widths measure alike and differ only in
// image or height. The last number is extra space per glyph; a negative one draws glyphs closer
// together than their widths.
Font Font::normalFont(kListA, table(kNormalWidths), 13, "fb.png", 0);
Font Font::normalYFont(kListB, table(kNormalYWidths), 13, "fb2.png", 0);
Font Font::normalGFont(kListC, table(kNormalGWidths), 13, "fb3.png", 0);
Font Font::normalRFont(kListA, table(kNormalWidths), 13, "fb4.png", 0);
Font Font::borderFont(kListA, table(kNormalWidths), 15, "fb1.png", 0);
Font Font::bigFont(kListD, table(kBigWidths), 21, "fcg14m.png", 0);
Font Font::numberFont(kListNumber, table(kNumberWidths), 13, "so.png", -3);
Font Font::smallFontRed(kListE, table(kSmallDigitWidths), 8, "fs0.png", -1);
Font Font::smallFontYellow(kListE, table(kSmallDigitWidths), 8, "fs1.png", -1);
Font Font::smallFont(kListF, table(kSmallWidths), 10, "tahoma9.png", 0);
Font Font::arialFont(kListG, table(kArialWidths), 14, "arialf.png", 1);
Font Font::blackF(kListG, table(kBlackWidths), 13, "arial11b.png", 0);

namespace {

// The fonts that loadAll and reset walk. A shared font added above also needs an entry here, or
// reset would leave its old image in place.
Font* const kShared[] = {&Font::normalFont,  &Font::normalYFont,  &Font::normalGFont,   &Font::normalRFont,
                         &Font::borderFont,  &Font::bigFont,      &Font::numberFont,    &Font::smallFontRed,
                         &Font::smallFontYellow, &Font::smallFont, &Font::arialFont,    &Font::blackF};

}  // namespace

Font::Font(std::string_view list, std::vector<int8_t> widths, int32_t height, std::string fileName, int32_t space)
    : charList(decode(list)), charWidth(std::move(widths)), charHeight(height), charSpace(space),
      nameFont(std::move(fileName)) {
    for (size_t i = 0; i < charList.size(); ++i) index_.emplace(charList[i], int32_t(i));  // first position wins
}

void Font::load() {
    if (loadStarted_) return;
    // Set before the request, so further draws do not queue it again. It stays set after a
    // failure, which means no retry until reset.
    loadStarted_ = true;
    try {
        // The callback keeps the generation of its request. If reset raises it from 0 to 1 in the
        // meantime, the late image sees 0 != 1 and is dropped instead of overwriting newer state.
        // The callback also holds this, so the font must outlive the request.
        const uint32_t generation = generation_;
        mImage::createImage("/font/fontT/" + nameFont,
                            IAction2::of([this, generation](const std::shared_ptr<Image>& image) {
                                if (generation != generation_ || !image) return;
                                imgFont = std::make_shared<mImage>(image);
                                imgWidth = image->getWidth();
                            }));
    } catch (const std::exception& e) {
        // The font keeps measuring; it just draws nothing.
        std::fprintf(stderr, "Font %s: %s\n", nameFont.c_str(), e.what());
    }
}

void Font::loadAll() {
    for (Font* f : kShared) f->load();
}

std::function<void(std::string_view)> Font::drawnText;

void Font::reset() {
    drawnText = nullptr;
    for (Font* f : kShared) {
        f->imgFont.reset();
        f->imgWidth = 0;
        f->loadStarted_ = false;
        ++f->generation_;
    }
}

namespace {

// The plain letter under each Vietnamese letter with marks ("A" for "Ấ", "d" for "đ"), in the order
// of the Vietnamese runs of the character lists; 0 for every other character.
char32_t plainLetterOf(char32_t c) {
    static const std::u32string marked = decode(std::string(kVietLower) + std::string(kVietUpper));
    static constexpr std::u32string_view plain =
        U"aaaaaaaaaaaaaaaaaeeeeeeeeeeeiiiiiooooooooooooooooouuuuuuuuuuuyyyyyd"
        U"AAAAAAAAAAAAAAAAAEEEEEEEEEEEIIIIIOOOOOOOOOOOOOOOOOUUUUUUUUUUUYYYYYD";
    // A position in marked is used directly in plain, so both must keep the same order and length.
    const size_t at = marked.find(c);
    return at == std::u32string::npos ? 0 : plain[at];
}

}  // namespace

int32_t Font::glyphOf(char32_t c) const {
    auto it = index_.find(c);
    // A font without marked letters (the 8-pixel labels) draws one as its plain letter rather than
    // as glyph 0, so a name keeps every letter.
    if (it == index_.end())
        if (const char32_t plain = plainLetterOf(c)) it = index_.find(plain);
    return it == index_.end() ? 0 : it->second;
}

int32_t Font::advanceOf(int32_t glyph) const {
    if (charWidth.empty()) return 0;
    // Glyphs beyond the table take its last width: with 90 widths, glyph 95 uses entry 89. The
    // empty check above keeps size() - 1 from wrapping around.
    const size_t w = std::min(size_t(glyph), charWidth.size() - 1);
    return charWidth[w];
}

int32_t Font::getWidth(std::string_view text) const {
    int32_t sum = 0;
    for (char32_t c : decode(text)) sum += advanceOf(glyphOf(c));
    return sum;
}

int32_t Font::startX(std::string_view text, int32_t x, int32_t align) const {
    // Alignment measures without the spacing, as the layouts expect.
    if (align == LEFT) return x;
    if (align == RIGHT) return x - getWidth(text);
    // Any alignment other than LEFT and RIGHT centres. Half of an odd width rounds down, so a
    // width of 25 starts the text 12 pixels left of x.
    return x - (getWidth(text) >> 1);
}

void Font::drawString(mGraphics& g, std::string_view text, int32_t x, int32_t y, int32_t align, bool clip) {
    drawGlyphs(g, text, x, y, align, kAnchorTopLeft, clip);
}

void Font::drawString(mGraphics& g, std::string_view text, int32_t x, int32_t y, int32_t align) {
    drawGlyphs(g, text, x, y, align, kAnchorShortForm, true);
}

void Font::drawGlyphs(mGraphics& g, std::string_view text, int32_t x, int32_t y, int32_t align, int32_t anchor,
                      bool clip) {
    // loadAll covers the shared fonts; load then serves a font outside that list and returns at
    // once for the others.
    if (!loadStarted_) {
        loadAll();
        load();
    }
    // The hook gets the text even when no image is loaded, so it reports what was asked for, not
    // what became visible.
    if (drawnText) drawnText(text);
    int32_t pen = startX(text, x, align);
    for (char32_t c : decode(text)) {
        const int32_t glyph = glyphOf(c);
        // Glyph 5 of a font 13 pixels high is the row starting at y 65 of the strip. Without an
        // image the pen still moves on.
        if (imgFont) g.drawRegion(imgFont, 0, glyph * charHeight, imgWidth, charHeight, 0, pen, y, anchor, clip);
        pen += advanceOf(glyph) + charSpace;
    }
}

// Breaks text into lines by width, preferring the gaps between words. With every character 1 wide
// and a maximum of 3, "ab cd" grows to "ab ", stops at index 3, falls back to the end of "ab" and
// gives "ab" and "cd". Blank text gives nullopt, not an empty list.
std::optional<std::vector<std::string>> Font::splitFontBStrInLine(std::string_view text, int32_t maxWidth) const {
    const std::u32string all = decode(text);
    // Trimming removes newlines and other control characters along with spaces. It also guarantees
    // that the last character is not blank, which the scans below rely on to stop.
    size_t from = 0, to = all.size();
    while (from < to && all[from] <= U' ') ++from;
    while (to > from && all[to - 1] <= U' ') --to;
    const std::u32string t = all.substr(from, to - from);
    const size_t n = t.size();
    if (n == 0) return std::nullopt;
    if (n == 1) return std::vector<std::string>{encode(t)};

    // Measures like getWidth, without charSpace, but on code points that are already decoded.
    auto width = [this](std::u32string_view s) {
        int32_t sum = 0;
        for (char32_t c : s) sum += advanceOf(glyphOf(c));
        return sum;
    };
    std::vector<std::string> lines;
    const size_t last = n - 1;
    size_t start = 0;
    for (;;) {
        // Grow a line until it reaches the width, meets a newline or takes the last character.
        size_t i = start;
        size_t end = 0;
        bool ended = false;
        for (;;) {
            if (width(std::u32string_view(t).substr(start, i - start)) >= maxWidth) break;
            // Stepping before the newline test lets a line that begins on a newline move past it
            // instead of stopping there again.
            ++i;
            if (t[i] == U'\n') break;
            if (i >= last) {
                end = last;
                ended = true;
                break;
            }
        }
        if (!ended) {
            // i is the first character not taken: keep a word whole where a space follows it.
            if (i == last) {
                end = last;
            } else if (t[i + 1] == U' ') {
                end = i;
            } else {
                end = i;
                // Walks back to the nearest place where a word ends before a space or newline. If
                // there is none, end stays at i and the word is cut there. Stopping at start + 1
                // keeps the unsigned j from passing below zero.
                for (size_t j = i; j >= start + 1; --j) {
                    if (t[j + 1] == U'\n' || (t[j + 1] == U' ' && t[j] != U' ')) {
                        end = j;
                        break;
                    }
                }
            }
        }
        // end is inclusive and never less than start, so each line takes at least one character
        // and the outer loop always advances.
        lines.push_back(encode(std::u32string_view(t).substr(start, end - start + 1)));
        if (end == last) break;
        size_t k = end + 1;
        while (t[k] == U' ') ++k;  // stops at the last character at the latest: it is not blank
        start = k;
        // A single remaining character becomes its own line here, so the growing loop need not
        // step past the end.
        if (start == last) {
            lines.push_back(encode(std::u32string_view(t).substr(last, 1)));
            break;
        }
    }
    return lines;
}

std::string Font::replace(std::string_view text, std::string_view find, std::string_view repl) {
    // An empty pattern would match at every position without moving forward, so the text is
    // returned unchanged.
    if (find.empty()) return std::string(text);
    std::string out;
    size_t at = 0;
    for (;;) {
        const size_t hit = text.find(find, at);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(at, hit - at));
        out.append(repl);
        // The search resumes after the match in the source, so replacements are never searched
        // themselves: "aaa" with "aa" replaced by "a" gives "aa".
        at = hit + find.size();
    }
    out.append(text.substr(at));
    return out;
}
