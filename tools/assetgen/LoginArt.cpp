#include "LoginArt.h"

#include <array>
#include <string_view>

#include "ArtKit.h"

namespace assetgen {

namespace {

using kit::framed;
using kit::shade;

// 5 × 7 block letters of the logo, one string per row ('#' = ink).
struct Letter {
    char c;
    std::array<std::string_view, 7> rows;
};
constexpr Letter kLetters[] = {
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
};

const Letter* letterOf(char c) {
    for (const Letter& l : kLetters)
        if (l.c == c) return &l;
    return nullptr;
}

// A letter at (x, y), each ink cell a `scale` × `scale` block.
void letter(Raster& f, char c, int x, int y, int scale, Argb ink) {
    const Letter* l = letterOf(c);
    if (!l) return;
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
            if (l->rows[size_t(row)][size_t(col)] == '#') f.fillRect(x + col * scale, y + row * scale, scale, scale, ink);
}

// Text with a drop shadow one block down and right.
void shadowedText(Raster& f, std::string_view text, int x, int y, int scale, Argb ink, Argb shadow) {
    for (size_t i = 0; i < text.size(); ++i) letter(f, text[i], x + int(i) * 6 * scale + scale, y + scale, scale, shadow);
    for (size_t i = 0; i < text.size(); ++i) letter(f, text[i], x + int(i) * 6 * scale, y, scale, ink);
}

// The game logo: a navy banner with an orange face and the name in white block letters, a
// cannon ball in flight over the last letter.
void gameLogo(Raster& f) {
    const Argb navy = opaque(0x14305A);
    f.fillRoundRect(0, 4, 112, 30, 8, navy);
    f.fillRoundRect(2, 6, 108, 26, 6, opaque(0xFF9A1F));
    f.fillRect(6, 8, 100, 3, opaque(0xFFD27A));
    f.fillRect(6, 27, 100, 3, shade(0xFF9A1F, 0.8));
    shadowedText(f, "VUKOVORQ", 9, 12, 2, opaque(0xFFFFFF), navy);
    // The shot: a dark ball with a light glint and a short trail.
    f.fillDisc(104, 5, 4, navy);
    f.set(103, 3, opaque(0xFFFFFF));
    f.line(92, 9, 99, 6, opaque(0xFFD27A), 2);
}

// The logo's second part: a red round badge with a gold "2".
void logoTwo(Raster& f) {
    f.fillDisc(16, 16, 15, opaque(0x8A1A1A));
    f.fillDisc(16, 16, 13, opaque(0xE8483A));
    f.fillEllipse(12, 9, 6, 3, opaque(0xF48070));
    letter(f, '2', 10, 7, 3, opaque(0x5A1A1A));
    letter(f, '2', 9, 6, 3, opaque(0xFFD23A));
}

// The remember box: a light square with a dark rim; ticked, a green check mark in it.
void rememberBox(Raster& f, int k) {
    f.fillRect(1, 1, 16, 14, opaque(0x2A3A4A));
    f.fillRect(2, 2, 14, 12, opaque(0xFFFFFF));
    f.fillRect(2, 11, 14, 3, opaque(0xD8E2EC));
    if (k == 1) {
        f.line(4, 7, 7, 10, opaque(0x2E8A2E), 2);
        f.line(7, 10, 14, 2, opaque(0x2E8A2E), 2);
    }
}

// One volume step: filled (green, lit on top) or empty (a hollow grey bar).
void step(Raster& f, bool filled) {
    if (filled) {
        f.fillRect(0, 0, 8, 12, opaque(0x1E5A1E));
        f.fillRect(1, 1, 6, 10, opaque(0x4AC04A));
        f.fillRect(1, 1, 6, 2, opaque(0x9AE88A));
    } else {
        f.fillRect(0, 0, 8, 12, opaque(0x4A5A6A));
        f.fillRect(1, 1, 6, 10, opaque(0xC8D4E0));
    }
}

}  // namespace

std::vector<Asset> loginAssets() {
    std::vector<Asset> a;
    a.push_back(framed("", "gui/logoGame.png", 112, 36, 1, 0, [](Raster& f, int, int) { gameLogo(f); }));
    a.push_back(framed("gui/gui", "logo_2.png", 32, 32, 1, 0, [](Raster& f, int, int) { logoTwo(f); }));
    a.push_back(framed("", "remember.png", 18, 16, 2, 0, [](Raster& f, int k, int) { rememberBox(f, k); }));
    a.push_back(framed("", "tick0.png", 8, 12, 1, 0, [](Raster& f, int, int) { step(f, true); }));
    a.push_back(framed("", "tick1.png", 8, 12, 1, 0, [](Raster& f, int, int) { step(f, false); }));
    return a;
}

}  // namespace assetgen
