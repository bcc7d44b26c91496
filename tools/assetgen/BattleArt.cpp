#include "BattleArt.h"

#include <cmath>
#include <string>

#include "ArtKit.h"

namespace assetgen {

namespace {

using kit::framed;
using kit::shade;

constexpr const char* kGui = "gui/gui";
const Argb kInk = opaque(0x1A1A2A);
const Argb kWhite = opaque(0xFFFFFF);

// The bar strip: six 53 × 12 frames. Even frames are fills (movement, power, rage), odd frames
// the empty track with its frame; the fills are drawn cut to their share from the left.
constexpr int kBarW = 53;
constexpr int kBarH = 12;
const uint32_t kBarFill[3] = {0x3CC8F0, 0xF05A28, 0xB45AE6};

void barFrame(Raster& f, int k, int) {
    const uint32_t colour = kBarFill[k / 2];
    if (k % 2 == 0) {
        f.fillRect(0, 2, kBarW, kBarH - 4, opaque(colour));
        f.fillRect(0, 2, kBarW, 2, shade(colour, 1.45));
        f.fillRect(0, kBarH - 4, kBarW, 2, shade(colour, 0.7));
    } else {
        f.fillRect(0, 1, kBarW, kBarH - 2, kit::alpha(0x10203A, 0xB0));
        f.frameRect(0, 1, kBarW, kBarH - 2, kInk);
        f.frameRect(1, 2, kBarW - 2, kBarH - 4, shade(colour, 0.55));
    }
}

// A round touch button with a white glyph painted by `glyph` on a w × w canvas.
Asset button(const std::string& path, int w, uint32_t body, std::function<void(Raster&, int)> glyph) {
    return framed("", path, w, w, 1, 0x10182A, [w, body, glyph](Raster& f, int, int) {
        const int c = w / 2;
        f.fillDisc(c, c, c - 1, kit::alpha(body, 0xD8));
        f.fillDisc(c, c - 2, c - 4, kit::alpha(shade(body, 1.35) & 0xFFFFFF, 0xD8));
        f.fillDisc(c, c, c - 6, kit::alpha(body, 0xE8));
        glyph(f, w);
    });
}

void arrowGlyph(Raster& f, int w, bool right) {
    const int c = w / 2, s = w / 5;
    if (right)
        f.fillPolygon({{c - s + 2, c - s - 2}, {c + s + 2, c}, {c - s + 2, c + s + 2}}, kWhite);
    else
        f.fillPolygon({{c + s - 2, c - s - 2}, {c - s - 2, c}, {c + s - 2, c + s + 2}}, kWhite);
}

}  // namespace

std::vector<Asset> battleAssets() {
    std::vector<Asset> a;

    // ---- Head-up display ----
    a.push_back(framed("", "gui/barMove.png", kBarW, kBarH, 6, 0, barFrame));
    // Angle dial: a half disc with degree ticks; the number is drawn over its middle.
    a.push_back(framed(kGui, "angle.png", 34, 18, 1, 0x1A1A2A, [](Raster& f, int, int) {
        f.fillEllipse(17, 17, 16, 16, opaque(0x2A4A6E));
        f.fillEllipse(17, 17, 12, 12, opaque(0x3E6C9A));
        f.fillRect(0, 17, 34, 1, kClear);
        for (int d = 0; d <= 180; d += 30) {
            const double r = d * kit::kPi / 180;
            f.line(17 + int(std::lround(12 * std::cos(r))), 17 - int(std::lround(12 * std::sin(r))),
                   17 + int(std::lround(15 * std::cos(r))), 17 - int(std::lround(15 * std::sin(r))), kWhite);
        }
    }));
    // Wind dial: a compass disc and its ring, and the small arrow head that runs round it.
    a.push_back(framed("", "wind.png", 40, 40, 1, 0x14243A, [](Raster& f, int, int) {
        f.fillDisc(20, 20, 18, kit::alpha(0x1C3550, 0xC8));
        f.fillDisc(20, 20, 13, kit::alpha(0x2B557E, 0xD8));
    }));
    a.push_back(framed("", "wind2.png", 40, 40, 1, 0, [](Raster& f, int, int) {
        for (int d = 0; d < 360; d += 45) {
            const double r = d * kit::kPi / 180;
            const int x = 20 + int(std::lround(16 * std::cos(r))),
                      y = 20 - int(std::lround(16 * std::sin(r)));
            f.fillRect(x - 1, y - 1, 2, 2, opaque(d % 90 == 0 ? 0xFFE27A : 0xA9C8E8));
        }
    }));
    a.push_back(framed("", "gui/wind3.png", 9, 9, 1, 0x5A1A0A, [](Raster& f, int, int) {
        f.fillDisc(4, 4, 3, opaque(0xFF6A2A));
        f.set(3, 3, opaque(0xFFD0A0));
    }));
    // Free-camera arrow, pointing left.
    a.push_back(framed("", "arrow.png", 14, 22, 1, 0x3A2A00, [](Raster& f, int, int) {
        f.fillPolygon({{12, 1}, {1, 11}, {12, 20}}, opaque(0xFFD23A));
        f.fillPolygon({{10, 5}, {4, 11}, {10, 11}}, shade(0xFFD23A, 1.4));
    }));

    // ---- Touch buttons ----
    a.push_back(button("gui/nut1.png", 44, 0x2E6FB8, [](Raster& f, int w) { arrowGlyph(f, w, true); }));
    a.push_back(button("gui/nut2.png", 44, 0x2E6FB8, [](Raster& f, int w) { arrowGlyph(f, w, false); }));
    a.push_back(button("gui/nut3.png", 56, 0xC8302A, [](Raster& f, int w) {
        const int c = w / 2;
        f.fillDisc(c, c, 10, kWhite);
        f.fillDisc(c, c, 7, opaque(0xC8302A));
        f.fillRect(c - 1, c - 16, 3, 10, kWhite);
        f.fillRect(c - 1, c + 7, 3, 10, kWhite);
        f.fillRect(c - 16, c - 1, 10, 3, kWhite);
        f.fillRect(c + 7, c - 1, 10, 3, kWhite);
    }));
    a.push_back(button("gui/nut_up.png", 32, 0x2E6FB8, [](Raster& f, int w) {
        f.fillPolygon({{w / 2, 8}, {w - 9, w - 11}, {8, w - 11}}, kWhite);
    }));
    a.push_back(button("gui/nut_down.png", 32, 0x2E6FB8, [](Raster& f, int w) {
        f.fillPolygon({{8, 10}, {w - 9, 10}, {w / 2, w - 9}}, kWhite);
    }));

    // ---- Battle pictures of the interface pack ----
    // The aiming cross.
    a.push_back(framed(kGui, "hongTam.png", 15, 15, 1, 0, [](Raster& f, int, int) {
        const Argb red = opaque(0xFF3030);
        f.frameRect(3, 3, 9, 9, red);
        f.fillRect(7, 0, 1, 5, red);
        f.fillRect(7, 10, 1, 5, red);
        f.fillRect(0, 7, 5, 1, red);
        f.fillRect(10, 7, 5, 1, red);
        f.set(7, 7, kWhite);
    }));
    // The air-strike plane, flying right.
    a.push_back(framed(kGui, "fighter.png", 64, 26, 1, 0x1A2228, [](Raster& f, int, int) {
        const uint32_t body = 0x7A8C96;
        f.fillPolygon({{2, 10}, {50, 9}, {62, 13}, {50, 17}, {2, 16}}, opaque(body));
        f.fillRect(4, 10, 44, 2, shade(body, 1.35));
        f.fillPolygon({{22, 13}, {34, 13}, {20, 25}, {14, 25}}, shade(body, 0.75));
        f.fillPolygon({{4, 10}, {10, 10}, {6, 1}, {2, 1}}, shade(body, 0.8));
        f.fillEllipse(46, 11, 5, 2, opaque(0x8ED8F0));
    }));
    // The padlock of locked characters.
    a.push_back(framed(kGui, "lock.png", 14, 16, 1, 0x2A1A00, [](Raster& f, int, int) {
        f.frameRect(3, 1, 8, 8, opaque(0xB8B8C0));
        f.frameRect(4, 2, 6, 6, opaque(0x8A8A94));
        f.fillRect(1, 7, 12, 8, opaque(0xE8B030));
        f.fillRect(1, 7, 12, 2, shade(0xE8B030, 1.35));
        f.fillRect(6, 10, 2, 3, kInk);
    }));
    // The rounded corner of information pop-ups.
    a.push_back(framed(kGui, "popupRound.png", 12, 12, 1, 0, [](Raster& f, int, int) {
        f.fillDisc(11, 11, 11, opaque(0x303030));
        f.fillDisc(11, 11, 10, opaque(0xFFF6D8));
    }));
    // The current-position marker of the map list.
    a.push_back(framed(kGui, "curMapPos.png", 12, 16, 1, 0x3A0A0A, [](Raster& f, int, int) {
        f.fillDisc(6, 5, 5, opaque(0xE83A3A));
        f.fillPolygon({{2, 7}, {10, 7}, {6, 15}}, opaque(0xE83A3A));
        f.fillDisc(6, 5, 2, kWhite);
    }));
    // The red arrow of the equipment shop, pointing down.
    a.push_back(framed(kGui, "arrowRed.png", 11, 12, 1, 0x4A0A0A, [](Raster& f, int, int) {
        f.fillRect(3, 0, 5, 6, opaque(0xE8302A));
        f.fillPolygon({{0, 5}, {10, 5}, {5, 11}}, opaque(0xE8302A));
        f.fillRect(4, 1, 1, 5, shade(0xE8302A, 1.4));
    }));
    // The room statistics icon: three bars.
    a.push_back(framed(kGui, "stat.png", 14, 14, 1, 0x1A1A2A, [](Raster& f, int, int) {
        f.fillRect(1, 8, 3, 5, opaque(0x3CC850));
        f.fillRect(5, 4, 3, 9, opaque(0xF0C030));
        f.fillRect(9, 1, 3, 12, opaque(0xE85A3A));
    }));
    // The pointer of chat bubbles.
    a.push_back(framed(kGui, "chat.png", 10, 8, 1, 0, [](Raster& f, int, int) {
        f.fillPolygon({{0, 0}, {9, 0}, {2, 7}}, opaque(0x303030));
        f.fillPolygon({{1, 0}, {7, 0}, {2, 5}}, kWhite);
    }));
    // The translucent tile that darkens the view.
    a.push_back(framed(kGui, "transparent.png", 8, 8, 1, 0,
                       [](Raster& f, int, int) { f.fillRect(0, 0, 8, 8, kit::alpha(0x000000, 0x80)); }));
    return a;
}

}  // namespace assetgen
