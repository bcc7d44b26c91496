#pragma once
// Vietnamese letters composed from a rendered base letter and pixel-drawn marks. At the sizes of the
// game's fonts a TrueType face's own accents melt into one blob (acute, grave, hook and tilde come
// out alike), so every tone mark, the circumflex, the breve, the horn and the dot below is drawn
// here pixel by pixel and placed over the hinted base letter: a tone over a plain vowel stands
// centred above it, a tone over a circumflex or breve stands at its upper right (where the room
// allows, raised by a row), the dot below sits one clear row under the baseline. Build-time only.

#include <optional>

#include "GlyphRenderer.h"

namespace assetgen {

enum class Shape { None, Circumflex, Breve, Horn };
enum class Tone { None, Acute, Grave, Hook, Tilde, DotBelow };

struct VietLetter {
    char32_t base = 0;  // the plain letter to render ("ı" for i, so no dot fights the mark)
    Shape shape = Shape::None;
    Tone tone = Tone::None;
};

// The parts of a Vietnamese vowel with marks (upper or lower case); absent for any other character,
// "đ" and "Đ" included (the face draws those whole).
std::optional<VietLetter> decomposeVietnamese(char32_t c);

// Places the marks of `v` around `base` (the rendered base letter). `roomAbove` is how many rows
// above the baseline the glyph may use and `roomBelow` how many below it; `scale` is the size of
// one mark pixel (1 for the small fonts, 2 for the large one). The result may be taller than the
// room when the marks cannot fit any other way; the caller then renders the base smaller.
GlyphMask composeVietnamese(const GlyphMask& base, const VietLetter& v, int roomAbove, int roomBelow, int scale);

}  // namespace assetgen
