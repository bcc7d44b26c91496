#pragma once
// The character lists and advance-width tables of the twelve shared bitmap fonts. The lists are
// fixed; the width tables belong to the glyph strips and are generated together with them by
// tools/assetgen (FontTables.cpp in the build's generated folder), so a strip and its table always
// agree band by band. The one table fixed by hand is the digit font's: its strip is drawn to fit.
// Read-only data, used by Font on the render thread and by the generator at build time.

#include <array>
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

// The seven character lists (A to G) and the digit font's list, in glyph order.
inline constexpr std::string_view kListA =
    " 0123456789.,:!?()+*$#/-%abcdefghijklmnopqrstuvwxyz"
    "áàảãạăắằẳẵặâấầẩẫậéèẻẽẹêếềểễệíìỉĩịóòỏõọôốồổỗộơớờởỡợúùủũụưứừửữựýỳỷỹỵđ"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZĐ$";
inline constexpr std::string_view kListB =
    " 0123456789.,:!?()+*$#/-%abcdefghijklmnopqrstuvwxyz"
    "áàảãạăắằẳẵặâấầẩẫậéèẻẽẹêếềểễệíìỉĩịóòỏõọôốồổỗộơớờởỡợúùủũụưứừửữựýỳỷỹỵđ"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZĐ$@";
inline constexpr std::string_view kListC =
    " 0123456789.,:!?()+*$#/-%abcdefghijklmnopqrstuvwxyz"
    "áàảãạăắằẳẵặâấầẩẫậéèẻẽẹêếềểễệíìỉĩịóòỏõọôốồổỗộơớờởỡợúùủũụưứừửữựýỳỷỹỵđ"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "ÁÀẢÃẠĂẮẰẲẴẶÂẤẦẨẪẬÉÈẺẼẸÊẾỀỂỄỆÍÌỈĨỊÓÒỎÕỌÔỐỒỔỖỘƠỚỜỞỠỢÚÙỦŨỤƯỨỪỬỮỰÝỲỶỸỴĐ$";
inline constexpr std::string_view kListD =
    " 0123456789.,:!?()-'/ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "ÁÀẢÃẠĂẮẰẲẴẶÂẤẦẨẪẬÉÈẺẼẸÊẾỀỂỄỆÍÌỈĨỊÓÒỎÕỌÔỐỒỔỖỘƠỚỜỞỠỢÚÙỦŨỤƯỨỪỬỮỰÝỲỶỸỴĐ";
inline constexpr std::string_view kListE = "0123456789+-%$:ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view kListF =
    " 0123456789.,:!?()+*$#/-%abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view kListG =
    " 0123456789.,:!?()+*$#/-%abcdefghijklmnopqrstuvwxyz"
    "áàảãạăắằẳẵặâấầẩẫậéèẻẽẹêếềểễệíìỉĩịóòỏõọôốồổỗộơớờởỡợúùủũụưứừửữựýỳỷỹỵđ"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view kListNumber = "0123456789$+-";

// The digit font's advances: "0" to "9", "$", "+", "-".
inline constexpr std::array<int8_t, 13> kNumberWidths = {15, 12, 15, 15, 15, 15, 15,
                                                         15, 15, 15, 15, 10, 10};
// The advance of "@", the one glyph the yellow font adds to list A.
inline constexpr int8_t kAtWidth = 9;

// Generated tables (tools/assetgen writes their definitions).
extern const std::array<int8_t, 146> kNormalWidths;  // fb, fb1, fb3, fb4 (and fb2 without "@")
extern const std::array<int8_t, 147> kNormalYWidths;  // fb2: kNormalWidths followed by kAtWidth
extern const std::array<int8_t, 114> kBigWidths;      // fcg14m
extern const std::array<int8_t, 41> kSmallDigitWidths;  // fs0, fs1
extern const std::array<int8_t, 77> kSmallWidths;       // tahoma9
extern const std::array<int8_t, 146> kArialWidths;      // arialf
extern const std::array<int8_t, 147> kBlackWidths;      // arial11b

}  // namespace fonttables
