#include "RoomArt.h"

#include <algorithm>
#include <string>

#include "ArtKit.h"

namespace assetgen {

namespace {

using kit::framed;
using kit::shade;

// The stage's rail colours (the room fills the stage with 0xC5D6EE and edges it with 0x6A95BD).
constexpr uint32_t kRail = 0x6A95BD;
constexpr uint32_t kRailDark = 0x002449;

// One 33 x 8 rail tile: k 0 ends at its right, k 1 at its left, k 2 runs on.
void railTile(Raster& r, int x, int y, int k, int) {
    const int w = 33;
    const bool capRight = k == 0, capLeft = k == 1;
    for (int i = 0; i < w; ++i) {
        const bool inCap = (capRight && i > w - 5) || (capLeft && i < 4);
        const int inset = inCap ? (capRight ? i - (w - 5) : 4 - i) : 0;
        for (int j = inset; j < 8 - inset; ++j) {
            Argb c = shade(kRail, 1.0);
            if (j == inset) c = shade(kRail, 1.45);
            if (j == 1 + inset) c = shade(kRail, 1.2);
            if (j >= 6 - inset) c = shade(kRail, 0.7);
            if (j == 7 - inset) c = opaque(kRailDark);
            r.set(x + i, y + j, c);
        }
    }
    // Rivets along the rail.
    for (int i = 5; i < w - 4; i += 11) {
        if ((capLeft && i < 6) || (capRight && i > w - 7)) continue;
        r.set(x + i, y + 3, opaque(kRailDark));
        r.set(x + i + 1, y + 3, shade(kRail, 0.6));
        r.set(x + i, y + 2, shade(kRail, 1.6));
    }
}

// 76 x 46: a night-blue card with a large question mark.
void randomMapCard(Raster& f, int, int) {
    f.fillRoundRect(0, 0, 76, 46, 4, opaque(0x1F3B63));
    f.fillRoundRect(2, 2, 72, 20, 3, opaque(0x2C5286));
    const Argb ink = opaque(0xFFD24A), deep = opaque(0x8A5A00);
    // The hook of the mark, drawn twice for a shade below it.
    for (int pass = 0; pass < 2; ++pass) {
        const Argb c = pass == 0 ? deep : ink;
        const int d = pass == 0 ? 1 : 0;
        f.line(30 + d, 14 + d, 33 + d, 9 + d, c, 4);
        f.line(33 + d, 9 + d, 42 + d, 9 + d, c, 4);
        f.line(42 + d, 9 + d, 45 + d, 14 + d, c, 4);
        f.line(45 + d, 14 + d, 38 + d, 22 + d, c, 4);
        f.line(38 + d, 22 + d, 38 + d, 28 + d, c, 4);
        f.fillRect(36 + d, 33 + d, 5, 5, c);
    }
}

// 28 x 28: a round blue button with a white speech bubble.
void chatButton(Raster& f, int, int) {
    f.fillRoundRect(0, 0, 28, 28, 6, opaque(0x10203A));
    f.fillRoundRect(1, 1, 26, 26, 5, opaque(0x2289EF));
    f.fillRoundRect(2, 2, 24, 12, 4, opaque(0x4FA6F5));
    f.fillRoundRect(5, 6, 18, 12, 4, opaque(0x10203A));
    f.fillRoundRect(6, 7, 16, 10, 3, opaque(0xFFFFFF));
    f.fillPolygon({{9, 16}, {14, 16}, {8, 22}}, opaque(0xFFFFFF));
    for (int k = 0; k < 3; ++k) f.fillRect(9 + k * 4, 11, 2, 2, opaque(0x2289EF));
}

// A five-pointed star of radius `r` centred at (cx, cy).
void star(Raster& f, double cx, double cy, double r, Argb c) {
    std::vector<std::pair<int, int>> pts;
    for (int i = 0; i < 10; ++i) {
        const double a = -kit::kPi / 2 + i * kit::kPi / 5;
        const double rr = i % 2 == 0 ? r : r * 0.45;
        pts.emplace_back(int(std::lround(cx + rr * std::cos(a))), int(std::lround(cy + rr * std::sin(a))));
    }
    f.fillPolygon(pts, c);
}

// Rank k of 33 (0 the highest): chevrons for the low ranks, bars for the middle ones, stars on a
// red plate for the high ones.
void rankBadge(Raster& f, int k, int) {
    if (k >= 24) {
        const int n = 1 + (32 - k) % 3;
        const uint32_t metal = k >= 30 ? 0xB87333 : k >= 27 ? 0xC0C0C0 : 0xE6B422;
        for (int i = 0; i < n; ++i) {
            const int y = 2 + i * 3;
            f.line(1, y + 1, 5, y + 4, shade(metal, 1.0), 2);
            f.line(5, y + 4, 9, y + 1, shade(metal, 1.0), 2);
        }
    } else if (k >= 13) {
        const int n = 1 + (23 - k) % 4;
        const uint32_t metal = k >= 18 ? 0xC0C0C0 : 0xE6B422;
        f.fillRect(1, 1, 9, 9, opaque(0x1E4D8C));
        for (int i = 0; i < n; ++i) f.fillRect(2, 2 + i * 2, 7, 1, shade(metal, 1.1));
    } else {
        const int n = 1 + (12 - k) % 4;
        f.fillRect(0, 0, 11, 11, opaque(0xA31B1B));
        f.fillRect(0, 0, 11, 1, opaque(0xD84343));
        const uint32_t metal = k >= 4 ? 0xE6B422 : 0xFFF2A8;
        if (n == 1) {
            star(f, 5, 5.5, 4.2, shade(metal, 1.0));
        } else {
            for (int i = 0; i < n; ++i) star(f, 2.5 + i * (6.0 / (n - 1)), 5.5, 2.4, shade(metal, 1.0));
        }
    }
}

// 14 x 14 ready marks: a green disc with a tick, a grey disc with a bar.
void readyMark(Raster& f, bool on) {
    const uint32_t body = on ? 0x3DBB4A : 0x8C96A0;
    f.fillDisc(6, 6, 6, shade(body, 1.0));
    f.fillDisc(5, 4, 3, shade(body, 1.35));
    if (on) {
        f.line(3, 6, 5, 9, opaque(0xFFFFFF), 2);
        f.line(5, 9, 10, 3, opaque(0xFFFFFF), 2);
    } else {
        f.fillRect(3, 5, 7, 2, opaque(0xFFFFFF));
    }
}

// 13 x 11: an up arrow (the shops draw it rotated to point left and right).
void upArrow(Raster& f, int, int) {
    f.fillPolygon({{6, 0}, {12, 6}, {9, 6}, {9, 10}, {3, 10}, {3, 6}, {0, 6}}, opaque(0xFFC928));
    f.fillRect(4, 7, 1, 3, opaque(0xFFE78A));
}

}  // namespace

std::vector<Asset> roomAssets() {
    std::vector<Asset> a;
    a.push_back(Asset{"", "map/line.png", 33, 8, 3, railTile});
    a.push_back(framed("", "randomMap.png", 76, 46, 1, 0x0B1626, randomMapCard));
    a.push_back(framed("", "iconChat.png", 28, 28, 1, 0, chatButton));
    a.push_back(framed("gui/gui", "quanham.png", 12, 12, 33, 0x202020, rankBadge));
    a.push_back(
        framed("gui/gui", "on.png", 14, 14, 1, 0x124A18, [](Raster& f, int, int) { readyMark(f, true); }));
    a.push_back(
        framed("gui/gui", "off.png", 14, 14, 1, 0x3A4048, [](Raster& f, int, int) { readyMark(f, false); }));
    a.push_back(framed("gui/gui", "r2.png", 14, 14, 1, 0x4A0E0E, [](Raster& f, int, int) {
        f.fillDisc(6, 6, 6, opaque(0xE53935));
        f.fillDisc(6, 6, 3, opaque(0xFFFFFF));
    }));
    a.push_back(framed("gui/gui", "arrowup.png", 13, 11, 1, 0x6B4A00, upArrow));
    a.push_back(framed("gui/gui", "tile1.png", 16, 16, 1, 0x2A3A52, [](Raster& f, int, int) {
        f.fillRect(0, 0, 16, 16, opaque(0x6A95BD));
        f.fillRect(0, 0, 16, 2, opaque(0x9DBCE0));
        f.fillRect(0, 14, 16, 2, opaque(0x3D6690));
    }));
    return a;
}

}  // namespace assetgen
