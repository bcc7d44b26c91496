#pragma once
// Text conversions between the game's internal UTF-8, the wire's modified UTF-8 and the UTF-16
// code units in which the game's text logic counts characters (indexes, lengths and substrings of
// captions were written against UTF-16 strings).
//
// Modified UTF-8 is the form of Java's DataOutput.writeUTF: U+0000 is written as C0 80 and a
// character outside the Basic Multilingual Plane as its two UTF-16 surrogates of three bytes each.
// Decoding accepts exactly what a Java peer accepts; a UTF-16 surrogate without its partner (legal
// in Java strings, impossible in UTF-8) becomes U+FFFD. Stateless; usable from any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace codec {

// UTF-8 -> modified UTF-8. Throws MalformedText when the input is not valid UTF-8.
std::string toModifiedUtf8(std::string_view utf8);
// Number of bytes toModifiedUtf8 would produce. Throws MalformedText like it.
size_t modifiedUtf8Length(std::string_view utf8);
// Modified UTF-8 -> UTF-8. Throws MalformedText on a bad lead or continuation byte or a
// truncated sequence.
std::string fromModifiedUtf8(const uint8_t* bytes, size_t size);
std::string fromModifiedUtf8(std::string_view bytes);

// UTF-8 <-> UTF-16. utf8ToUtf16 throws MalformedText on invalid UTF-8; utf16ToUtf8 turns a lone
// surrogate into U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);
// Length in UTF-16 code units (Java's String.length()). Throws MalformedText on invalid UTF-8.
size_t utf16Length(std::string_view utf8);

// One code point of UTF-8 text: decodes the sequence starting at `pos` and moves `pos` past it.
// Throws MalformedText (leaving `pos` alone) on an invalid or truncated sequence or at the end.
char32_t decodeCodePoint(std::string_view utf8, size_t& pos);
// Appends the UTF-8 encoding of one code point (up to U+10FFFF).
void appendCodePoint(std::string& out, char32_t cp);

// Upper case without regard to locale, code point by code point, of the letters of the Latin and
// Vietnamese ranges the game's captions use (ASCII, Latin-1, Latin Extended-A, the horned o and u,
// Latin Extended Additional); others stay. From the first invalid sequence on, the text is copied
// unchanged.
char32_t upperCodePoint(char32_t c);
std::string upperCase(std::string_view utf8);
// Lower case over the same letters (the inverse of upperCodePoint on them).
char32_t lowerCodePoint(char32_t c);
std::string lowerCase(std::string_view utf8);

// Java's String.trim: every character up to U+0020 (blanks, tabs, line ends, other controls) cut
// from both ends; the bytes of a multi-byte character are never cut.
std::string trim(std::string_view utf8);

// Strict UTF-8 check: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

}  // namespace codec
