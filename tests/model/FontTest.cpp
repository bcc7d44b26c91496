#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gdx/OverlayFont.h"
#include "model/Font.h"
#include "model/FontTables.h"

namespace {

// Every character one pixel wide, so widths are character counts; "\n" is outside the list.
Font unitFont() { return Font(" abcdefghijklmnopqrstuvwxyz", std::vector<int8_t>(27, 1), 10, "none.png", 0); }

}  // namespace

TEST(FontTest, SharedFontsMeasureAsTheLayoutsExpect) {
    EXPECT_EQ(Font::normalFont.getWidth("ABCDEFGHJKL"), 72);
    EXPECT_EQ(Font::normalFont.getHeight(), 13);
    EXPECT_EQ(Font::borderFont.getHeight(), 15);
    EXPECT_EQ(Font::normalYFont.getWidth("@"), 9);
    EXPECT_EQ(Font::numberFont.getWidth("1+-$0"), 12 + 10 + 10 + 15 + 15);
    // The family shares one table: the same text measures the same in all five.
    for (const Font* f : {&Font::normalYFont, &Font::normalGFont, &Font::normalRFont, &Font::borderFont})
        EXPECT_EQ(f->getWidth("Chào bạn đấu 1234 xu, LMAX"), Font::normalFont.getWidth("Chào bạn đấu 1234 xu, LMAX"));
    EXPECT_EQ(Font::normalFont.getWidth(""), 0);
}

TEST(FontTest, MissingCharactersUseGlyphZero) {
    struct Case {
        const Font* font;
        std::string missing;
        std::string sameAs;
    };
    const Case cases[] = {
        {&Font::normalFont, "€", " "},     // not in list A: a blank as wide as the space
        {&Font::smallFont, "ß", " "},
        {&Font::numberFont, "x", "0"},     // lists without the space draw the digit 0
        {&Font::smallFontRed, "a", "0"},   // list E has no lower case
        {&Font::normalFont, "\xFF", " "},  // a malformed byte is one unknown character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.font->getWidth(c.missing), c.font->getWidth(c.sameAs)) << c.missing;
        EXPECT_EQ(c.font->glyphOf(U'\x1F'), 0);
    }
}

// A space is a gap in every font, the label and digit fonts included, and a letter with marks that a
// font lacks is drawn as its plain letter: a player's name keeps its words and every letter.
TEST(FontTest, EveryFontDrawsASpaceAndLabelFontsDrawMarkedLettersPlain) {
    const Font* fonts[] = {&Font::normalFont,  &Font::normalYFont,  &Font::normalGFont,
                           &Font::normalRFont, &Font::borderFont,   &Font::bigFont,
                           &Font::numberFont,  &Font::smallFontRed, &Font::smallFontYellow,
                           &Font::smallFont,   &Font::arialFont,    &Font::blackF};
    for (const Font* f : fonts) {
        const int32_t space = f->glyphOf(U' ');
        EXPECT_EQ(f->charList[size_t(space)], U' ') << f->nameFont;
        EXPECT_GT(f->advanceOf(space), 0) << f->nameFont;
    }
    struct Case {
        const Font* font;
        std::string text;
        std::string drawnAs;
    };
    const Case cases[] = {
        {&Font::smallFontRed, "LONG LÁNH", "LONG LANH"},
        {&Font::smallFontYellow, "NGUYỄN VĂN ĐỨC", "NGUYEN VAN DUC"},
        {&Font::smallFontYellow, "ỚỲÍ", "OYI"},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> glyphs, plainGlyphs;
        for (char32_t ch : gdx::decodeUtf8(c.text)) glyphs.push_back(c.font->glyphOf(ch));
        for (char32_t ch : gdx::decodeUtf8(c.drawnAs)) plainGlyphs.push_back(c.font->glyphOf(ch));
        EXPECT_EQ(glyphs, plainGlyphs) << c.text;
        EXPECT_EQ(c.font->getWidth(c.text), c.font->getWidth(c.drawnAs)) << c.text;
    }
    EXPECT_EQ(Font::smallFontRed.glyphOf(U'Á'), Font::smallFontRed.glyphOf(U'A'));
    EXPECT_EQ(Font::smallFontYellow.glyphOf(U'Đ'), Font::smallFontYellow.glyphOf(U'D'));
    EXPECT_EQ(Font::smallFontYellow.glyphOf(U'Ữ'), Font::smallFontYellow.glyphOf(U'U'));
    // Fonts that hold the marked letter keep drawing their own glyph.
    EXPECT_NE(Font::normalFont.glyphOf(U'Á'), Font::normalFont.glyphOf(U'A'));
}

TEST(FontTest, GlyphsPastTheWidthTableUseItsLastEntry) {
    // Every shared font has an advance for each glyph: a capital with marks measures as its plain
    // letter, in the font that always held it (list C) and in those it was appended to (A, D).
    const Font& g = Font::normalGFont;
    EXPECT_EQ(g.glyphOf(U'Ầ'), 144 + 13);
    EXPECT_EQ(g.getWidth("Ầ"), g.getWidth("A"));
    EXPECT_EQ(Font::normalFont.getWidth("ỘI"), Font::normalFont.getWidth("OI"));
    EXPECT_EQ(Font::bigFont.getWidth("BẮT ĐẦU"), Font::bigFont.getWidth("BAT ĐAU"));
    // "$" stands twice in the list: its first position is used.
    EXPECT_EQ(g.glyphOf(U'$'), 20);
    EXPECT_EQ(Font::normalFont.glyphOf(U'$'), 20);

    const Font shortTable("abc", {3, 5}, 10, "none.png", 0);
    EXPECT_EQ(shortTable.getWidth("c"), 5);
    EXPECT_EQ(shortTable.getWidth("abc"), 13);
    const Font noTable("abc", {}, 10, "none.png", 0);
    EXPECT_EQ(noTable.getWidth("abc"), 0);
}

TEST(FontTest, AlignmentPlacesTheFirstGlyph) {
    const Font f = unitFont();
    struct Case {
        int32_t align;
        std::string text;
        int32_t start;
    };
    const Case cases[] = {
        {Font::LEFT, "abcde", 100},  {Font::RIGHT, "abcde", 95}, {Font::CENTER, "abcde", 98},
        {Font::CENTER, "abcd", 98},  {3, "abcde", 98},           {-1, "abcde", 98},
        {Font::RIGHT, "", 100},
    };
    for (const Case& c : cases) EXPECT_EQ(f.startX(c.text, 100, c.align), c.start) << c.align << " " << c.text;

    // Alignment ignores the spacing: right-aligned digits stop their pen 3 pixels per character
    // short of x.
    const std::string digits = "123";
    const int32_t start = Font::numberFont.startX(digits, 200, Font::RIGHT);
    int32_t pen = start;
    for (char c : digits) pen += Font::numberFont.getWidth(std::string(1, c)) + Font::numberFont.charSpace;
    EXPECT_EQ(pen, 200 - 3 * 3);
}

TEST(FontTest, SplitsTextIntoLines) {
    const Font f = unitFont();
    using Lines = std::vector<std::string>;
    struct Case {
        std::string text;
        int32_t maxWidth;
        std::optional<Lines> lines;
    };
    const Case cases[] = {
        {"", 10, std::nullopt},
        {" \t \n ", 10, std::nullopt},
        {"  x  ", 10, Lines{"x"}},
        // A four-letter word, a space and a one-letter word at the word's width.
        {"abcd e", 4, Lines{"abcd", "e"}},
        {"abcd efgh", 4, Lines{"abcd", "efgh"}},
        {"ab cd ef", 100, Lines{"ab cd ef"}},
        // Breaks after the last whole word that fits.
        {"ab cd efg", 6, Lines{"ab cd", "efg"}},
        // A word wider than the line is cut one glyph past the width.
        {"abcdefghij", 4, Lines{"abcde", "fghij"}},
        // A newline stays at the start of the next line, or at the end of its line before a space.
        {"ab\ncd", 10, Lines{"ab", "\ncd"}},
        {"ab\n cd", 10, Lines{"ab\n", "cd"}},
        // Spaces after a line are dropped, except the one the line reached its width before.
        {"abcd    ef", 4, Lines{"abcd ", "ef"}},
    };
    for (const Case& c : cases) EXPECT_EQ(f.splitFontBStrInLine(c.text, c.maxWidth), c.lines) << c.text;

    // Vietnamese text splits by characters, not bytes.
    const auto lines = Font::normalFont.splitFontBStrInLine("Chào bạn, trận đấu sắp bắt đầu rồi!", 60);
    ASSERT_TRUE(lines.has_value());
    std::string joined;
    for (const std::string& l : *lines) joined += (joined.empty() ? "" : " ") + l;
    EXPECT_EQ(joined, "Chào bạn, trận đấu sắp bắt đầu rồi!");
    EXPECT_GT(lines->size(), 1u);
}

TEST(FontTest, ReplaceSubstitutesEveryOccurrenceOnce) {
    struct Case {
        std::string text, find, repl, expected;
    };
    const Case cases[] = {
        {"Chào @username!", "@username", "Bảo", "Chào Bảo!"},
        {"@username và @username", "@username", "An", "An và An"},
        {"@u", "@u", "@u@u", "@u@u"},  // the replacement is never searched again
        {"aaa", "aa", "b", "ba"},      // resumes after each occurrence
        {"không có gì", "@username", "An", "không có gì"},
        {"abc", "", "x", "abc"},
    };
    for (const Case& c : cases) EXPECT_EQ(Font::replace(c.text, c.find, c.repl), c.expected) << c.text;
}
