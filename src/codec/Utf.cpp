/*
 * Converts text between UTF-8, UTF-16 and Java's modified UTF-8, and changes case or trims it.
 * Strict UTF-8 input goes through decodeCodePoint, one code point at a time, and splitUtf16 turns
 * each into code units where the target needs them. The way back from modified UTF-8 collects code
 * units first and lets utf16ToUtf8 join the pairs. Malformed input throws MalformedText, except in
 * the case functions, which keep the rest as it is, and in isValidUtf8, which returns false. Lone
 * surrogates in UTF-16 are replaced instead.
 */
#include "codec/Utf.h"

#include "codec/CodecError.h"

namespace codec {
namespace {

// Stands in for a surrogate without a partner, which UTF-8 cannot encode.
constexpr char32_t kReplacement = 0xFFFD;

// Strict UTF-8 decoding: calls emit(code point) for each character, throws MalformedText on the
// first invalid sequence.
template <typename Emit>
void decodeUtf8(std::string_view text, Emit emit) {
    // No step in the loop header: decodeCodePoint moves i past each sequence it accepts.
    for (size_t i = 0; i < text.size();) emit(decodeCodePoint(text, i));
}

// One UTF-16 code unit in modified UTF-8: 1 byte for 1..7F, 3 bytes from 800, else 2 (U+0000 too).
void appendModifiedUnit(std::string& out, char16_t u) {
    if (u >= 0x01 && u <= 0x7F) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        // U+0000 lands here and becomes C0 80, so the output never contains a zero byte.
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// Must keep the same boundaries as appendModifiedUnit, or modifiedUtf8Length would disagree with
// the size of toModifiedUtf8's result.
size_t modifiedUnitLength(char16_t u) {
    if (u >= 0x01 && u <= 0x7F) return 1;
    return u < 0x800 ? 2 : 3;
}

// Calls unit(u) for each UTF-16 code unit of a code point.
template <typename Unit>
void splitUtf16(char32_t cp, Unit unit) {
    if (cp < 0x10000) {
        unit(static_cast<char16_t>(cp));
    } else {
        // For U+1F600, v is F600: the top ten bits give D83D and the low ten give DE00.
        const char32_t v = cp - 0x10000;
        unit(static_cast<char16_t>(0xD800 + (v >> 10)));
        unit(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
}

}  // namespace

// Moves pos only on success. On a throw it still points at the start of the bad sequence, which
// upperCase and lowerCase rely on to copy the remainder.
char32_t decodeCodePoint(std::string_view utf8, size_t& pos) {
    const auto* p = reinterpret_cast<const uint8_t*>(utf8.data());
    const size_t n = utf8.size();
    const size_t i = pos;
    if (i >= n) throw MalformedText("no UTF-8 sequence at offset " + std::to_string(i));
    const uint8_t b0 = p[i];
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        // min is the smallest code point that needs this many bytes; the check after the loop uses
        // it to refuse overlong forms.
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        throw MalformedText("invalid UTF-8 lead byte at offset " + std::to_string(i));
    }
    // The sequence needs extra + 1 bytes. Since i is below n, the subtraction cannot wrap.
    if (n - i <= static_cast<size_t>(extra)) {
        throw MalformedText("truncated UTF-8 sequence at offset " + std::to_string(i));
    }
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = p[i + k];
        if ((b & 0xC0) != 0x80) {
            throw MalformedText("invalid UTF-8 continuation byte at offset " + std::to_string(i + k));
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // C0 80 decodes to 0, below min 80, so modified UTF-8's form of U+0000 is refused here.
    // Encoded surrogates (ED A0 80) and values past 10FFFF (F4 90 80 80) are refused too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        throw MalformedText("invalid UTF-8 code point at offset " + std::to_string(i));
    }
    pos = i + extra + 1;
    return cp;
}

// Does no validation: a surrogate or a value above 10FFFF would be written as invalid UTF-8, so
// callers must pass real code points.
void appendCodePoint(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Maps one code point to one by ranges; whatever falls outside them comes back unchanged.
char32_t upperCodePoint(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    // F7 is the division sign, not a letter.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    // In these ranges the capital is even and the small letter follows it: U+0103 gives U+0102.
    if (((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && (c & 1)) return c - 1;
    // Here the parity is reversed, with odd capitals: U+017E gives U+017D.
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && !(c & 1)) return c - 1;
    if (c == 0x1A1 || c == 0x1B0) return c - 1;  // ơ, ư
    if (c >= 0x1EA0 && c <= 0x1EF9 && (c & 1)) return c - 1;
    return c;
}

// Text before the first malformed sequence is converted and everything from there on is copied
// untouched: 61 FF 62 becomes 41 FF 62.
std::string upperCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    try {
        while (i < utf8.size()) appendCodePoint(out, upperCodePoint(decodeCodePoint(utf8, i)));
    } catch (const MalformedText&) {
        out.append(utf8.substr(i));
    }
    return out;
}

// Mirrors upperCodePoint with the parity tests swapped; a range changed in one must change in the
// other.
char32_t lowerCodePoint(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    // D7 is the multiplication sign and stays as it is.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && !(c & 1)) return c + 1;
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && (c & 1)) return c + 1;
    // One capital is even and the other odd, so no parity rule covers both.
    if (c == 0x1A0 || c == 0x1AF) return c + 1;  // Ơ, Ư
    if (c >= 0x1EA0 && c <= 0x1EF9 && !(c & 1)) return c + 1;
    return c;
}

std::string lowerCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    try {
        while (i < utf8.size()) appendCodePoint(out, lowerCodePoint(decodeCodePoint(utf8, i)));
    } catch (const MalformedText&) {
        out.append(utf8.substr(i));
    }
    return out;
}

// Drops spaces and control bytes at both ends; blank text gives an empty string. The unsigned cast
// matters: where char is signed, bytes from 80 up would compare as negative and parts of accented
// letters would be cut off.
std::string trim(std::string_view utf8) {
    size_t begin = 0, end = utf8.size();
    while (begin < end && static_cast<unsigned char>(utf8[begin]) <= 0x20) ++begin;
    while (end > begin && static_cast<unsigned char>(utf8[end - 1]) <= 0x20) --end;
    return std::string(utf8.substr(begin, end - begin));
}

// Code points above FFFF grow from four bytes to six, as each surrogate is encoded alone: F0 9F 98
// 80 becomes ED A0 BD ED B8 80.
std::string toModifiedUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    decodeUtf8(utf8, [&](char32_t cp) { splitUtf16(cp, [&](char16_t u) { appendModifiedUnit(out, u); }); });
    return out;
}

size_t modifiedUtf8Length(std::string_view utf8) {
    size_t n = 0;
    decodeUtf8(utf8, [&](char32_t cp) { splitUtf16(cp, [&](char16_t u) { n += modifiedUnitLength(u); }); });
    return n;
}

std::string fromModifiedUtf8(const uint8_t* p, size_t n) {
    // Decode the code units exactly as a Java DataInput.readUTF does (it does not reject overlong
    // forms, so neither do we: a peer may legally send them), then join surrogate pairs.
    std::u16string units;
    // Each unit uses up at least one byte, so n units are enough.
    units.reserve(n);
    size_t i = 0;
    while (i < n) {
        const uint8_t c = p[i];
        // The high four bits give the length: 0 to 7 one byte, 12 and 13 two, 14 three.
        // Continuation bytes (8 to 11) and four-byte leads (15) reach the default and throw.
        switch (c >> 4) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
            case 7:
                units += static_cast<char16_t>(c);
                i += 1;
                break;
            case 12:
            case 13: {
                if (n - i < 2) throw MalformedText("truncated modified UTF-8 at offset " + std::to_string(i));
                const uint8_t c2 = p[i + 1];
                if ((c2 & 0xC0) != 0x80) {
                    throw MalformedText("bad modified UTF-8 continuation at offset " + std::to_string(i + 1));
                }
                // C3 A9 gives (3 << 6) | 29 hex, which is U+00E9; C0 80 gives U+0000.
                units += static_cast<char16_t>(((c & 0x1F) << 6) | (c2 & 0x3F));
                i += 2;
                break;
            }
            case 14: {
                if (n - i < 3) throw MalformedText("truncated modified UTF-8 at offset " + std::to_string(i));
                const uint8_t c2 = p[i + 1];
                const uint8_t c3 = p[i + 2];
                if ((c2 & 0xC0) != 0x80 || (c3 & 0xC0) != 0x80) {
                    throw MalformedText("bad modified UTF-8 continuation at offset " + std::to_string(i + 1));
                }
                units += static_cast<char16_t>(((c & 0x0F) << 12) | ((c2 & 0x3F) << 6) | (c3 & 0x3F));
                i += 3;
                break;
            }
            default:
                throw MalformedText("bad modified UTF-8 lead byte at offset " + std::to_string(i));
        }
    }
    // Surrogates arrived as separate three-byte units, so pairs can only be joined once all units
    // are collected.
    return utf16ToUtf8(units);
}

std::string fromModifiedUtf8(std::string_view bytes) {
    return fromModifiedUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough room: no UTF-8 sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    decodeUtf8(utf8, [&](char32_t cp) { splitUtf16(cp, [&](char16_t u) { out += u; }); });
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    const size_t n = utf16.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = utf16[i];
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // falls through to the replacement branch.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 10000 + F400 + 200 = 1F600 (hex).
            const char32_t cp = 0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{utf16[i + 1]} - 0xDC00);
            appendCodePoint(out, cp);
            // Skips the low surrogate just consumed, which would otherwise be replaced as a lone
            // one.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendCodePoint(out, kReplacement);
        } else {
            appendCodePoint(out, u);
        }
    }
    return out;
}

// Equals the size of utf8ToUtf16's result without building it, and throws on the same malformed
// input.
size_t utf16Length(std::string_view utf8) {
    size_t n = 0;
    decodeUtf8(utf8, [&](char32_t cp) { n += cp < 0x10000 ? 1 : 2; });
    return n;
}

// Decodes everything and discards the result, so it accepts exactly what the strict converters
// accept, including empty text.
bool isValidUtf8(std::string_view text) {
    try {
        decodeUtf8(text, [](char32_t) {});
        return true;
    } catch (const MalformedText&) {
        return false;
    }
}

}  // namespace codec
