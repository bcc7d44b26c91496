#pragma once
// A bitmap font: every text of the game is drawn glyph by glyph as regions of one glyph strip
// image ("/font/fontT/<file>", glyph i in the band i × charHeight, full strip width), advanced by
// a per-glyph width table plus a fixed spacing. Also measures texts, word-wraps them for a pixel
// width, and offers the plain substring replacement callers use to fill in a user name.
//
// Twelve shared fonts are static members. Their tables are there from start-up, so they measure at
// once; their strips are loaded asynchronously the first time any text is drawn (or by loadAll),
// and a font draws visibly from the frame after its strip arrived. They are built by dynamic
// initialisation: code that itself runs during static initialisation must not use them.
// Texts are UTF-8; a character outside the list draws and measures as glyph 0.
// Render thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class mGraphics;
class mImage;

class Font {
public:
    // The alignment argument of drawString (any other value centres too).
    static constexpr int32_t LEFT = 0;
    static constexpr int32_t RIGHT = 1;
    static constexpr int32_t CENTER = 2;

    // The twelve shared fonts.
    static Font normalFont;
    static Font normalYFont;
    static Font normalGFont;
    static Font normalRFont;
    static Font borderFont;
    static Font bigFont;
    static Font numberFont;
    static Font smallFontRed;
    static Font smallFontYellow;
    static Font smallFont;
    static Font arialFont;
    static Font blackF;

    // `charList` in glyph order (UTF-8); `charWidth` may be shorter or longer than the list.
    // The strip is not loaded yet (see load).
    Font(std::string_view charList, std::vector<int8_t> charWidth, int32_t charHeight, std::string fileName,
         int32_t charSpace);

    // Starts loading this font's strip (once); the strip arrives on a later frame.
    void load();
    // Starts loading the strips of the twelve shared fonts.
    static void loadAll();

    // Draws `text` with its top at y: align LEFT puts its left end at x, RIGHT its right end,
    // anything else centres it on x. `clip` keeps the glyphs inside the clip rectangle.
    void drawString(mGraphics& g, std::string_view text, int32_t x, int32_t y, int32_t align, bool clip);
    // The same, clipped (the form most callers use).
    void drawString(mGraphics& g, std::string_view text, int32_t x, int32_t y, int32_t align);

    // The sum of the advances of the characters of `text` (the spacing is not added).
    int32_t getWidth(std::string_view text) const;
    int32_t getHeight() const { return charHeight; }

    // Word-wraps `text` for `maxWidth` pixels. Absent for an empty or all-blank text. A line stops
    // once its measured width has reached maxWidth, and may exceed it by the glyph that reached it
    // (plus the next one when that ends a word); a word wider than a line is cut.
    std::optional<std::vector<std::string>> splitFontBStrInLine(std::string_view text, int32_t maxWidth) const;

    // Every occurrence of `find` (searched left to right, resuming after each occurrence) replaced
    // by `repl`. An empty `find` changes nothing.
    static std::string replace(std::string_view text, std::string_view find, std::string_view repl);
    static void OnSaveImageFont() {}

    // Drops the shared fonts' strips and load state, and forgets drawnText (game reset, tests).
    static void reset();

    // When set, sees every text drawn, before its glyphs (a scripted run's watch for what is on show).
    static std::function<void(std::string_view)> drawnText;

    // Where drawString starts its first glyph for an alignment (alignment measures without the
    // spacing, so a right-aligned text with negative spacing stops short of x).
    int32_t startX(std::string_view text, int32_t x, int32_t align) const;
    // The glyph of character c (0 when c is not in the list; a letter with marks that the list lacks
    // takes its plain letter's glyph) and its advance.
    int32_t glyphOf(char32_t c) const;
    int32_t advanceOf(int32_t glyph) const;

    std::u32string charList;
    std::vector<int8_t> charWidth;
    int32_t charHeight = 0;
    int32_t charSpace = 0;
    std::string nameFont;
    std::shared_ptr<mImage> imgFont;
    int32_t imgWidth = 0;

private:
    void drawGlyphs(mGraphics& g, std::string_view text, int32_t x, int32_t y, int32_t align, int32_t anchor,
                    bool clip);

    // First position of each character of the list.
    std::unordered_map<char32_t, int32_t> index_;
    bool loadStarted_ = false;
    // Bumped by reset, so that a strip of a load started before it is not stored after it.
    uint32_t generation_ = 0;
};
