#include <gtest/gtest.h>

#include "codec/CodecError.h"
#include "codec/Utf.h"

namespace {

using namespace std::string_literals;

// Text with every width of character: ASCII, Vietnamese (2 and 3 bytes), U+0000 and U+1F600.
const std::string kMixed = "A\xC3\xA9\xE1\xBB\x87"s + '\0' + "\xF0\x9F\x98\x80" + "z";

TEST(UtfTest, ModifiedUtf8EncodesNulAndSupplementaryCharacters) {
    struct Case {
        std::string utf8;
        std::string modified;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"\0"s, "\xC0\x80"},
        {"\xC3\xA9", "\xC3\xA9"},                          // U+00E9
        {"\xE1\xBB\x87", "\xE1\xBB\x87"},                  // U+1EC7
        {"\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80"},  // U+1F600 as two surrogates
        {"\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},  // U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codec::toModifiedUtf8(c.utf8), c.modified);
        EXPECT_EQ(codec::modifiedUtf8Length(c.utf8), c.modified.size());
        EXPECT_EQ(codec::fromModifiedUtf8(c.modified), c.utf8);
    }
    EXPECT_EQ(codec::fromModifiedUtf8(codec::toModifiedUtf8(kMixed)), kMixed);
}

TEST(UtfTest, ModifiedUtf8DecodingAcceptsWhatAJavaPeerSends) {
    // A raw zero byte and overlong two-byte forms are accepted by Java's readUTF.
    EXPECT_EQ(codec::fromModifiedUtf8("a\0b"s), "a\0b"s);
    EXPECT_EQ(codec::fromModifiedUtf8("\xC1\x81"), "A");
    // A surrogate without its partner cannot be UTF-8: it becomes U+FFFD.
    EXPECT_EQ(codec::fromModifiedUtf8("\xED\xA0\xBDx"), "\xEF\xBF\xBDx");
    EXPECT_EQ(codec::fromModifiedUtf8("\xED\xB8\x80"), "\xEF\xBF\xBD");
}

TEST(UtfTest, MalformedModifiedUtf8IsATypedError) {
    const std::string cases[] = {
        "\x80",              // continuation byte as lead
        "\xBF",              //
        "\xF0\x9F\x98\x80",  // four-byte form: never produced by a Java writer
        "\xFF",              //
        "\xC3",              // truncated two-byte
        "\xE1\xBB",          // truncated three-byte
        "\xC3\x41",          // bad continuation
        "\xE1\x41\x87",      //
        "\xE1\xBB\x41",      //
    };
    for (const auto& c : cases) EXPECT_THROW(codec::fromModifiedUtf8(c), codec::MalformedText) << c.size();
}

TEST(UtfTest, InvalidUtf8IsRefused) {
    const std::string cases[] = {
        "\x80",              // stray continuation
        "\xC0\x80",          // overlong NUL (valid only in modified UTF-8)
        "\xE0\x80\xAF",      // overlong '/'
        "\xED\xA0\x80",      // encoded surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF8\x88\x80\x80\x80",
        "\xE1\xBB",  // truncated
        "ab\xC3",    // truncated at the end
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(codec::isValidUtf8(c));
        EXPECT_THROW(codec::toModifiedUtf8(c), codec::MalformedText);
        EXPECT_THROW(codec::utf8ToUtf16(c), codec::MalformedText);
    }
    EXPECT_TRUE(codec::isValidUtf8(kMixed));
}

TEST(UtfTest, Utf16CountsCharactersAsJavaStringsDo) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xE1\xBB\x87n", u"\u1EC7n"},
        {"\xF0\x9F\x98\x80!", u"\U0001F600!"},
        {"\0"s, u"\0"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codec::utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(codec::utf16Length(c.utf8), c.utf16.size());
        EXPECT_EQ(codec::utf16ToUtf8(c.utf16), c.utf8);
    }
    // Cutting a string between two surrogates leaves lone halves, which come out as U+FFFD.
    const std::u16string smiley = u"\U0001F600";
    EXPECT_EQ(codec::utf16ToUtf8(smiley.substr(0, 1)), "\xEF\xBF\xBD");
    EXPECT_EQ(codec::utf16ToUtf8(std::u16string(1, smiley[1]) + u"a"),
              "\xEF\xBF\xBD"
              "a");
}

}  // namespace

namespace {

TEST(UtfTest, OneCodePointDecodesAndAppendsAtEveryWidth) {
    struct Case {
        std::string utf8;
        char32_t cp;
    } cases[] = {
        {"\0"s, 0},
        {"A", U'A'},
        {"\x7F", 0x7F},
        {"\xC2\x80", 0x80},
        {"\xC3\xA9", 0xE9},
        {"\xDF\xBF", 0x7FF},
        {"\xE0\xA0\x80", 0x800},
        {"\xE1\xBB\x87", 0x1EC7},
        {"\xEF\xBF\xBF", 0xFFFF},
        {"\xF0\x90\x80\x80", 0x10000},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << uint32_t(c.cp));
        // Decoded from inside a text: the position moves past this character only.
        const std::string text = "x" + c.utf8 + "y";
        size_t pos = 1;
        EXPECT_EQ(codec::decodeCodePoint(text, pos), c.cp);
        EXPECT_EQ(pos, 1 + c.utf8.size());
        std::string out = "x";
        codec::appendCodePoint(out, c.cp);
        EXPECT_EQ(out, "x" + c.utf8);
    }

    const std::string invalid[] = {
        "",                  // nothing left
        "\x80",              // continuation as lead
        "\xF8\x88\x80\x80",  // five-byte lead
        "\xC3",              // cut
        "\xE1\xBB",          // cut
        "\xC3\x41",          // bad continuation
        "\xC0\x80",          // overlong U+0000
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
    };
    for (const auto& text : invalid) {
        size_t pos = 0;
        EXPECT_THROW(codec::decodeCodePoint(text, pos), codec::MalformedText) << testing::PrintToString(text);
        EXPECT_EQ(pos, 0u);
    }
}

TEST(UtfTest, UpperCaseCoversTheLatinAndVietnameseLetters) {
    struct Case {
        const char* text;
        const char* upper;
    } cases[] = {
        {"", ""},
        {"abc xyz 019", "ABC XYZ 019"},
        {"sự kiện", "SỰ KIỆN"},  // ư (U+01B0), ệ (U+1EC7)
        {"đồng ơn", "ĐỒNG ƠN"},  // đ (U+0111), ồ (U+1ED3), ơ (U+01A1)
        {"é÷ÿ", "É÷ÿ"},          // ÷ stays, and ÿ, whose capital lies outside Latin-1
        {"ĺ ż", "Ĺ Ż"},          // Latin Extended-A, both parities of pairs
        {"ÀĐỆ", "ÀĐỆ"},          // upper case already
        {"a😀b", "A😀B"},          // outside the letters: unchanged
        {"ab\xC3", "AB\xC3"},    // a cut sequence is copied as it is
    };
    for (const auto& c : cases) EXPECT_EQ(codec::upperCase(c.text), c.upper) << c.text;
}

TEST(UtfTest, LowerCaseUndoesUpperCaseOnTheSameLetters) {
    struct Case {
        const char* text;
        const char* lower;
    } cases[] = {
        {"", ""},
        {"Alice 019 XYZ", "alice 019 xyz"},
        {"SỰ KIỆN", "sự kiện"},  // Ư (U+01AF), Ệ (U+1EC6)
        {"ĐỒNG ƠN", "đồng ơn"},  // Đ (U+0110), Ồ (U+1ED2), Ơ (U+01A0)
        {"É×", "é×"},            // × stays
        {"Ĺ Ż", "ĺ ż"},          // Latin Extended-A, both parities of pairs
        {"àđệ", "àđệ"},          // lower case already
        {"AB\xC3", "ab\xC3"},    // a cut sequence is copied as it is
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codec::lowerCase(c.text), c.lower) << c.text;
        EXPECT_EQ(codec::upperCase(codec::lowerCase(c.text)), codec::upperCase(c.text)) << c.text;
    }
}

TEST(UtfTest, TrimCutsWhatJavaTrimCuts) {
    struct Case {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"", ""},
        {" \t\r\n\f\v", ""},  // nothing but blanks and controls
        {"  Vorq2 Local 1 \r\n", "Vorq2 Local 1"},
        {"\x01gift\x1F", "gift"},                      // every control up to U+0020
        {"a  b", "a  b"},                              // inner blanks stay
        {"\xC2\xA0đá\xC2\xA0", "\xC2\xA0đá\xC2\xA0"},  // U+00A0 is above U+0020: kept whole
    };
    for (const auto& c : cases) EXPECT_EQ(codec::trim(c.text), c.trimmed) << c.text;
}

}  // namespace
