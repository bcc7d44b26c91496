#pragma once
// The character lists and advance-width tables of the twelve shared bitmap fonts. The lists are
// fixed; the width tables belong to the glyph strips and are generated together with them by
// tools/assetgen (FontTables.cpp in the build's generated folder), so a strip and its table always
// agree band by band. The one table fixed by hand is the digit font's: its strip is drawn to fit.
// Read-only data, used by Font on the render thread and by the generator at build time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fonttables {

// Runs the lists are made of (UTF-8).
inline constexpr std::string_view kSigns = " 0123456789.,:!?()+*$#/-%";
inline constexpr std::string_view kLatinLower = "abcdefghijklmnopqrstuvwxyz";
inline constexpr std::string_view kLatinUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view kVietLower =
    "áàảãạăắằẳẵặâấầẩẫậéèẻẽẹêếềểễệíìỉĩịóòỏõọôốồổỗộơớờởỡợúùủũụưứừửữựýỳỷỹỵđ";
inline constexpr std::string_view kVietUpper =
    "ÁÀẢÃẠĂẮẰẲẴẶÂẤẦẨẪẬÉÈẺẼẸÊẾỀỂỄỆÍÌỈĨỊÓÒỎÕỌÔỐỒỔỖỘƠỚỜỞỠỢÚÙỦŨỤƯỨỪỬỮỰÝỲỶỸỴĐ";

// The seven character lists (A to G) and the digit font's list, in glyph order. Each list starts
// with the glyphs in the order the layouts know; the letters a list lacked at first (the
// Vietnamese capitals of A and B, the lower case of the title and tiny fonts, the Vietnamese of
// the small Latin font) follow at its end, so that every font with text draws every letter of the
// language and keeps every earlier glyph at its index.
inline constexpr std::string_view kListA =
    " 0123456789.,:!?()+*$#/-%abcdefghijklmnopqrstuvwxyz"
    "áàảãạăắằẳẵặâấầẩẫậéèẻẽẹêếềểễệíìỉĩịóòỏõọôốồổỗộơớờởỡợúùủũụưứừửữựýỳỷỹỵđ"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZĐ$"
    "ÁÀẢÃẠĂẮẰẲẴẶÂẤẦẨẪẬÉÈẺẼẸÊẾỀỂỄỆÍÌỈĨỊÓÒỎÕỌÔỐỒỔỖỘƠỚỜỞỠỢÚÙỦŨỤƯỨỪỬỮỰÝỲỶỸỴ";
inline constexpr std::string_view kListB =
    " 0123456789.,:!?()+*$#/-%abcdefghijklmnopqrstuvwxyz"
    "áàảãạăắằẳẵặâấầẩẫậéèẻẽẹêếềểễệíìỉĩịóòỏõọôốồổỗộơớờởỡợúùủũụưứừửữựýỳỷỹỵđ"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZĐ$@"
    "ÁÀẢÃẠĂẮẰẲẴẶÂẤẦẨẪẬÉÈẺẼẸÊẾỀỂỄỆÍÌỈĨỊÓÒỎÕỌÔỐỒỔỖỘƠỚỜỞỠỢÚÙỦŨỤƯỨỪỬỮỰÝỲỶỸỴ";
inline constexpr std::string_view kListC =
    " 0123456789.,:!?()+*$#/-%abcdefghijklmnopqrstuvwxyz"
    "áàảãạăắằẳẵặâấầẩẫậéèẻẽẹêếềểễệíìỉĩịóòỏõọôốồổỗộơớờởỡợúùủũụưứừửữựýỳỷỹỵđ"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "ÁÀẢÃẠĂẮẰẲẴẶÂẤẦẨẪẬÉÈẺẼẸÊẾỀỂỄỆÍÌỈĨỊÓÒỎÕỌÔỐỒỔỖỘƠỚỜỞỠỢÚÙỦŨỤƯỨỪỬỮỰÝỲỶỸỴĐ$";
inline constexpr std::string_view kListD =
    " 0123456789.,:!?()-'/ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "ÁÀẢÃẠĂẮẰẲẴẶÂẤẦẨẪẬÉÈẺẼẸÊẾỀỂỄỆÍÌỈĨỊÓÒỎÕỌÔỐỒỔỖỘƠỚỜỞỠỢÚÙỦŨỤƯỨỪỬỮỰÝỲỶỸỴĐ"
    "abcdefghijklmnopqrstuvwxyz"
    "áàảãạăắằẳẵặâấầẩẫậéèẻẽẹêếềểễệíìỉĩịóòỏõọôốồổỗộơớờởỡợúùủũụưứừửữựýỳỷỹỵđ";
// List E stays digits, signs and capitals: its 8-pixel cell labels icons with numbers and short
// Latin tags, and holds no room for a legible mark over a letter (Font draws a marked capital as
// its plain one). The space follows at its end, so that a name of two words keeps its gap.
inline constexpr std::string_view kListE = "0123456789+-%$:ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
inline constexpr std::string_view kListF =
    " 0123456789.,:!?()+*$#/-%abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "áàảãạăắằẳẵặâấầẩẫậéèẻẽẹêếềểễệíìỉĩịóòỏõọôốồổỗộơớờởỡợúùủũụưứừửữựýỳỷỹỵđ"
    "ÁÀẢÃẠĂẮẰẲẴẶÂẤẦẨẪẬÉÈẺẼẸÊẾỀỂỄỆÍÌỈĨỊÓÒỎÕỌÔỐỒỔỖỘƠỚỜỞỠỢÚÙỦŨỤƯỨỪỬỮỰÝỲỶỸỴĐ";
inline constexpr std::string_view kListG =
    " 0123456789.,:!?()+*$#/-%abcdefghijklmnopqrstuvwxyz"
    "áàảãạăắằẳẵặâấầẩẫậéèẻẽẹêếềểễệíìỉĩịóòỏõọôốồổỗộơớờởỡợúùủũụưứừửữựýỳỷỹỵđ"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "ÁÀẢÃẠĂẮẰẲẴẶÂẤẦẨẪẬÉÈẺẼẸÊẾỀỂỄỆÍÌỈĨỊÓÒỎÕỌÔỐỒỔỖỘƠỚỜỞỠỢÚÙỦŨỤƯỨỪỬỮỰÝỲỶỸỴĐ";
// The digit font's list; the space at its end keeps a gap between numbers.
inline constexpr std::string_view kListNumber = "0123456789$+- ";

// The number of characters of a UTF-8 list (its glyph count).
constexpr size_t glyphCount(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// The digit font's advances: "0" to "9", "$", "+", "-", and the space.
inline constexpr std::array<int8_t, 14> kNumberWidths = {15, 12, 15, 15, 15, 15, 15,
                                                         15, 15, 15, 15, 10, 10, 8};
// The advance of "@", the one glyph the yellow font adds to list A.
inline constexpr int8_t kAtWidth = 9;

// Generated tables (tools/assetgen writes their definitions), one advance per glyph of the list.
extern const std::array<int8_t, glyphCount(kListA)> kNormalWidths;   // fb, fb1, fb4
extern const std::array<int8_t, glyphCount(kListB)> kNormalYWidths;  // fb2: list A's advances, "@" among them
extern const std::array<int8_t, glyphCount(kListC)> kNormalGWidths;  // fb3
extern const std::array<int8_t, glyphCount(kListD)> kBigWidths;      // fcg14m
extern const std::array<int8_t, glyphCount(kListE)> kSmallDigitWidths;  // fs0, fs1
extern const std::array<int8_t, glyphCount(kListF)> kSmallWidths;       // tahoma9
extern const std::array<int8_t, glyphCount(kListG)> kArialWidths;       // arialf
extern const std::array<int8_t, glyphCount(kListG)> kBlackWidths;       // arial11b

}  // namespace fonttables
