/*
 * Paints the projectile pictures in code, with no image input. Small painter functions each draw
 * one animation frame into a Raster, with the frame index k choosing the pose, the flicker or the
 * direction. Single pictures and strips are made by bulletAssets, which hands a painter to framed
 * together with a name, a frame size, a frame count and an ink colour. The character sheets are
 * made by bulletSheet, which has sheetFrame draw each tint and sub-frame, outlines the result
 * where wanted and stacks it into one tall image. The painters keep no state between calls, so
 * frames can be drawn in any order.
 */
#include "BulletArt.h"

#include <cmath>
#include <string>

#include "ArtKit.h"

namespace assetgen {

namespace {

using kit::framed;
using kit::kPi;
using kit::shade;

// Colours here are bare 24-bit RGB values; they go through opaque() or shade() before a direct
// drawing call.
constexpr uint32_t kInk = 0x1E1410;
const char* const kItem = "item/item";

// Four variant tints of the character sheets: steel, gold, crimson, violet.
constexpr uint32_t kVariant[kBulletVariants] = {0x8FA3B8, 0xF2B705, 0xD83A3A, 0x8E5BD0};

// A shaded ball: body, a darker lower half, a light spot.
void ball(Raster& f, int cx, int cy, int r, uint32_t rgb) {
    f.fillDisc(cx, cy, r, opaque(rgb));
    // Integer offsets scale with r: for r = 8 the dark ellipse sits 2 right and 2 down with radii
    // 6 and 4, and the light spot 2 left and 2 up with radius 2. The max keeps a spot on balls
    // with r below 3.
    f.fillEllipse(cx + r / 4, cy + r / 3, r * 3 / 4, r / 2, shade(rgb, 0.7));
    f.fillDisc(cx - r / 3, cy - r / 3, std::max(1, r / 3), shade(rgb, 1.6));
}

// A point at distance d along direction a (radians, y down) from (cx, cy).
std::pair<int, int> along(double cx, double cy, double a, double d, double side = 0) {
    // A positive side moves the point a quarter turn clockwise from a, so for a = 0 it goes down.
    // Rounding to the nearest pixel, not truncating, keeps shapes even around their centre as they
    // turn.
    return {int(std::lround(cx + std::cos(a) * d - std::sin(a) * side)),
            int(std::lround(cy + std::sin(a) * d + std::cos(a) * side))};
}

// A rocket pointing along a (radians): a body, a bright nose and two fins; `len` long.
void rocket(Raster& f, double cx, double cy, double a, double len, uint32_t body, uint32_t nose) {
    // All proportions follow from len: for len = 18, h is 9 and w is 3.6, so the body runs from 9
    // behind the centre to about 4 ahead, the nose ends 9 ahead, and the fins spread about 7.9 to
    // either side at the tail.
    const double h = len / 2, w = len / 5;
    f.fillPolygon({along(cx, cy, a, -h, -w), along(cx, cy, a, h * 0.45, -w), along(cx, cy, a, h * 0.45, w),
                   along(cx, cy, a, -h, w)},
                  opaque(body));
    f.fillPolygon({along(cx, cy, a, h * 0.45, -w), along(cx, cy, a, h, 0), along(cx, cy, a, h * 0.45, w)},
                  opaque(nose));
    f.fillPolygon({along(cx, cy, a, -h, -w), along(cx, cy, a, -h * 0.4, -w), along(cx, cy, a, -h, -w * 2.2)},
                  shade(body, 0.6));
    f.fillPolygon({along(cx, cy, a, -h, w), along(cx, cy, a, -h * 0.4, w), along(cx, cy, a, -h, w * 2.2)},
                  shade(body, 0.6));
    const auto [wx, wy] = along(cx, cy, a, h * 0.1, 0);
    f.fillDisc(wx, wy, std::max(1, int(w / 2)), opaque(0xBFE8FF));
}

// Builds a five-pointed star from ten corners 36° apart, outer and inner radius in turn. With turn
// = 0 the first point faces up, and the shape repeats after a turn of 72°.
void star(Raster& f, int cx, int cy, double r, double turn, uint32_t rgb) {
    std::vector<std::pair<int, int>> pts;
    for (int i = 0; i < 10; ++i) {
        const double a = turn + kPi * i / 5 - kPi / 2;
        const double d = (i % 2 == 0) ? r : r * 0.45;
        pts.emplace_back(int(std::lround(cx + std::cos(a) * d)), int(std::lround(cy + std::sin(a) * d)));
    }
    f.fillPolygon(pts, opaque(rgb));
    f.fillDisc(cx, cy, std::max(1, int(r / 4)), shade(rgb, 1.6));
}

// Frame k of a 16-direction strip points at k × 22.5° (clockwise from the right, y down).
double direction16(int k) {
    return k * kPi / 8;
}

// --- Item pack pictures ------------------------------------------------------------------------

void bombBall(Raster& f, int k, int) {
    // Black bomb with a fuse; the spark blinks between the two frames.
    ball(f, 11, 13, 8, 0x2E2E3A);
    f.fillRect(15, 3, 3, 4, opaque(0x8A6A3A));
    f.fillDisc(18, 3, k == 0 ? 2 : 3, opaque(k == 0 ? 0xFFE45C : 0xF0641E));
}

void flagShell(Raster& f, int k, int) {
    // A round shell carrying a little flag: the flag waves between frames.
    ball(f, 14, 19, 8, 0x5A6A7A);
    f.fillRect(14, 4, 2, 12, opaque(0x3A2A1A));
    // Only the free tip of the flag moves, by one pixel; the two corners at the pole stay put so
    // the flag remains attached.
    const int wave = k == 0 ? 0 : 1;
    f.fillPolygon({{16, 4}, {27, 6 + wave}, {16, 10}}, opaque(0xE53935));
    f.fillRect(17, 6, 4, 1, opaque(0xFF8A80));
}

void grenade(Raster& f, int, int) {
    f.fillEllipse(8, 9, 5, 6, opaque(0x4E7A2E));
    // The bands fall at y = 5, 8 and 11.
    for (int y = 5; y <= 13; y += 3) f.fillRect(4, y, 9, 1, shade(0x4E7A2E, 0.6));
    f.fillRect(6, 1, 5, 3, opaque(0x6A6A6A));
    f.fillRect(11, 2, 3, 1, opaque(0xB0B0B0));
    f.fillDisc(6, 7, 1, shade(0x4E7A2E, 1.6));
}

void webBall(Raster& f, int k, int) {
    // Each strand runs through the centre, so four of them 45° apart give eight spokes. A step of
    // 22.5° puts the spokes halfway between the previous ones, and the layout repeats after two
    // steps.
    const double turn = k * kPi / 8;
    for (int i = 0; i < 4; ++i) {
        const auto [x0, y0] = along(6, 6, turn + i * kPi / 4, -5);
        const auto [x1, y1] = along(6, 6, turn + i * kPi / 4, 5);
        f.line(x0, y0, x1, y1, opaque(0xF0F0F8));
    }
    f.fillDisc(6, 6, 2, opaque(0xD0D0E0));
}

void banana(Raster& f, uint32_t rgb, int size) {
    // A crescent: discs along a lower arc, thick in the middle, with brown tips.
    const double c = size / 2.0, r = size * 0.38;
    for (int i = 0; i <= 12; ++i) {
        // The angle runs from 27° to 153°, which is the lower side because y grows downwards. For
        // size 18 the disc radius grows from 1 at the ends to 4 in the middle (18 / 7 rounded to
        // 3, plus 1).
        const double a = kPi * (0.15 + 0.7 * i / 12.0);
        const int t = std::max(1, int(std::lround(size / 7.0 * std::sin(kPi * i / 12.0))) + 1);
        f.fillDisc(int(std::lround(c + std::cos(a) * r)), int(std::lround(c - 2 + std::sin(a) * r * 0.8)), t, opaque(rgb));
    }
    // Repeats the arc formula of the loop above, so a change to the curve has to be made in both
    // places or the tips come away from the ends.
    const auto tip = [&](double a) {
        f.fillRect(int(std::lround(c + std::cos(a) * r)) - 1, int(std::lround(c - 2 + std::sin(a) * r * 0.8)) - 1, 2, 2,
                   opaque(0x5A3A14));
    };
    tip(kPi * 0.15);
    tip(kPi * 0.85);
}

void chickenRight(Raster& f, int w, uint32_t body, bool fiery) {
    // Every part is placed from the half width c, so one painter serves both the 20 and the 25
    // pixel frame. For w = 25, c is 12, the head is centred at (18, 8) with radius 4, and the beak
    // runs from x = 21 to 24.
    const int c = w / 2;
    // The flame goes first so that the body covers its front part and it shows only behind the
    // tail.
    if (fiery) {
        f.fillDisc(c - c / 2, c, c / 2, opaque(0xF0641E));
        f.fillDisc(c - c / 2, c, c / 4, opaque(0xFFE45C));
    }
    f.fillEllipse(c, c + 1, c * 2 / 3, c / 2, opaque(body));
    f.fillDisc(c + c / 2, c - c / 3, c / 3, opaque(body));
    f.fillPolygon({{c + c / 2 + c / 3 - 1, c - c / 3 - 1}, {w - 1, c - c / 4}, {c + c / 2 + c / 3 - 1, c - c / 8}},
                  opaque(0xF2A705));
    f.fillRect(c + c / 2, c - c / 2 - 1, 2, 2, opaque(0xD83A3A));
    f.set(c + c / 2 + 1, c - c / 3, opaque(kInk));
    f.fillEllipse(c - 1, c + 1, c / 3, c / 5, shade(body, 0.8));
}

void egg(Raster& f, uint32_t rgb, int k) {
    const int cx = f.width() / 2, cy = f.height() / 2;
    // Radii follow the frame size less one pixel: a 12 by 11 frame gives the centre (6, 5) and
    // radii 5 and 4. The second frame brightens the whole shell.
    f.fillEllipse(cx, cy, cx - 1, cy - 1, opaque(k == 0 ? rgb : shade(rgb, 1.2)));
    f.fillEllipse(cx - 1, cy - 1, std::max(1, cx / 3), std::max(1, cy / 3), shade(rgb, 1.7));
}

void mouse(Raster& f, int k, int) {
    // Running right: the legs alternate between the two frames.
    f.fillEllipse(12, 6, 8, 4, opaque(0x8A8A96));
    f.fillDisc(20, 5, 3, opaque(0x8A8A96));
    f.fillDisc(18, 2, 2, opaque(0xE8A0B0));
    f.set(22, 4, opaque(kInk));
    f.set(24, 6, opaque(0xE8A0B0));
    f.line(4, 6, 0, k == 0 ? 3 : 8, opaque(0xE8A0B0));
    // The shift moves the legs towards each other: they stand at x = 8 and 15 in frame 0, and at
    // 10 and 13 in frame 1.
    const int s = k == 0 ? 0 : 2;
    f.fillRect(8 + s, 10, 2, 2, opaque(0x5A5A66));
    f.fillRect(15 - s, 10, 2, 2, opaque(0x5A5A66));
}

void fireBall(Raster& f, int k, int) {
    // The outer two discs grow and shrink together while the bright core keeps its size, which
    // makes the flicker.
    const int r = 5 + (k % 2);
    f.fillDisc(7, 7, r, opaque(0xF0641E));
    f.fillDisc(7, 7, r - 2, opaque(0xFFA426));
    f.fillDisc(6, 6, 2, opaque(0xFFF3B0));
}

void boomerang(Raster& f, uint32_t rgb) {
    const int s = f.width();
    // Both arms meet at the top centre. Their thickness grows with the frame, 3 for 20 pixels and
    // 4 for 24, and never falls below 2.
    f.line(2, s - 3, s / 2, 2, opaque(rgb), std::max(2, s / 6));
    f.line(s / 2, 2, s - 3, s - 3, opaque(rgb), std::max(2, s / 6));
    f.set(s / 2, 3, shade(rgb, 1.6));
}

void meteorFrame(Raster& f, int k, int) {
    // A burning rock falling to the lower left, its flame flickering.
    for (int i = 0; i < 3; ++i) f.fillDisc(20 - i * 3 + (k + i) % 2, 7 + i * 3, 5 - i, opaque(i == 0 ? 0xFFE45C : 0xF0641E));
    ball(f, 10, 18, 7, 0x6A4A3A);
    f.fillRect(8, 16, 2, 2, shade(0x6A4A3A, 0.6));
}

void spinningShell(Raster& f, int k, uint32_t rgb) {
    const int c = f.width() / 2;
    // One step of k is 45°. The character sheet passes 0 to 3, while dan.png passes k * 2 so that
    // its four frames make a full turn in quarter steps. The light and dark spots sit opposite
    // each other, so a half turn looks different from none.
    const double a = k * kPi / 4;
    f.fillDisc(c, c, c - 4, opaque(rgb));
    const auto [x, y] = along(c, c, a, c - 5);
    f.fillDisc(x, y, 2, shade(rgb, 1.6));
    const auto [x2, y2] = along(c, c, a + kPi, c - 5);
    f.fillDisc(x2, y2, 2, shade(rgb, 0.55));
}

void rainFlag(Raster& f, int, int) {
    // A missile pointing down under a flag: calls the missile rain.
    rocket(f, 11, 12, kPi / 2, 18, 0x6A7A8A, 0xE53935);
    f.fillRect(3, 1, 1, 9, opaque(0x3A2A1A));
    f.fillPolygon({{4, 1}, {10, 3}, {4, 6}}, opaque(0xFFC61A));
}

void drill(Raster& f, int k, int, uint32_t rgb) {
    // A drill bit pointing down; its thread turns between frames.
    const int w = f.width(), h = f.height();
    f.fillPolygon({{2, 1}, {w - 3, 1}, {w / 2, h - 2}}, opaque(rgb));
    // The grooves are 4 rows apart and odd frames start 2 rows lower, midway between those of even
    // frames: for h = 16 they start at 3, 7 and 11, then at 5 and 9.
    for (int y = 3 + (k % 2) * 2; y < h - 4; y += 4) f.line(w / 4, y, w * 3 / 4, y + 2, shade(rgb, 0.55));
    f.fillRect(w / 2 - 2, 0, 4, 3, opaque(0x6A6A6A));
}

void nuke(Raster& f, int k, int) {
    // The big missile points up; its exhaust flickers below it.
    rocket(f, 9, 16, -kPi / 2, 30, 0x3A5A3A, 0xFFC61A);
    f.fillDisc(9, 11, 3, opaque(0xFFC61A));
    f.fillDisc(9, 11, 1, opaque(kInk));
    // The rocket's tail is at y = 31, where the flame begins. With k = 1 the flame reaches row 38,
    // the last row of the 39-pixel frame, so a third frame would need a taller one.
    f.fillDisc(9, 34 + k, 3, opaque(0xF0641E));
    f.fillDisc(9, 34 + k, 1, opaque(0xFFE45C));
}

void laserBall(Raster& f, int k, int) {
    // An electric ball with a bright leading edge towards frame k's direction (eight directions).
    ball(f, 9, 9, 6, 0x3AA0F0);
    // Eight steps of 45° make the full circle; k = 2 points down.
    const auto [x, y] = along(9, 9, k * kPi / 4, 5);
    f.fillDisc(x, y, 2, opaque(0xE8F8FF));
}

void poisonBlob(Raster& f, int k, int) {
    // The radius goes 7, 8, 7, and the light spot moves one pixel right per frame, so the first
    // and last frames still differ.
    const int r = 7 + (k == 1 ? 1 : 0);
    f.fillDisc(10, 11, r, opaque(0x6AB82E));
    f.fillDisc(7 + k, 8, 2, opaque(0xC8F0A0));
    f.fillDisc(13, 14, 2, opaque(0x3A7A1A));
}

void pingBall(Raster& f, int k, int) {
    // Four frames per colour: the ball spins (the spot moves) and changes colour at each bounce.
    constexpr uint32_t kColours[] = {0xF5F5F5, 0xFFC61A, 0x43C443, 0x3AA0F0, 0xE53935, 0xB05AE0};
    // k / 4 picks the colour and k % 4 the quarter turn, so six colours need 24 frames. Frame 9
    // takes the third colour with the spot straight below the centre, at (7, 10).
    ball(f, 7, 7, 5, kColours[(k / 4) % 6]);
    const auto [x, y] = along(7, 7, (k % 4) * kPi / 2, 3);
    f.set(x, y, opaque(0xFF6A00));
}

void flare(Raster& f, int k, int) {
    // The super-hit flare: a star burst that pulses.
    const double r = 9 + (k % 3) * 2;
    star(f, 16, 16, r + 4, k * kPi / 10, 0xFFE45C);
    f.fillDisc(16, 16, int(r / 2), opaque(0xFFFFF0));
}

void acidDrop(Raster& f, int k, int) {
    const double a = direction16(k);
    f.fillDisc(7, 7, 4, opaque(0x9AE02E));
    const auto [x, y] = along(7, 7, a, 6);
    // The two base corners lie 2 ahead of the centre and 3 to either side, inside the disc, so the
    // tip grows out of it without a gap. For k = 4 they are (10, 9) and (4, 9), and the tip is (7,
    // 13).
    const auto [l, m] = along(7, 7, a, 2, -3);
    const auto [p, q] = along(7, 7, a, 2, 3);
    f.fillPolygon({{l, m}, {x, y}, {p, q}}, opaque(0x9AE02E));
    f.set(6, 6, opaque(0xE8FFB0));
}

void gunIcon(Raster& f, int, int) {
    f.line(3, 15, 16, 5, opaque(0x5A6A7A), 4);
    // Drawn after the slanted bar so that it covers the bar's lower end.
    f.fillDisc(6, 15, 4, opaque(0x8A5A2A));
    f.fillDisc(6, 15, 1, opaque(kInk));
}

// --- Character sheets -------------------------------------------------------------------------

// Frame size of each sheet and the frames each sprite id takes.
struct SheetShape {
    int size;
    int perSprite;
};
// Indexed by the same number c that sheetFrame switches on, so the order here must match its
// cases; entry 9 belongs to the default case.
constexpr SheetShape kSheets[10] = {{12, 1}, {12, 1}, {20, 2}, {16, 1}, {18, 1},
                                    {20, 4}, {20, 1}, {20, 1}, {20, 1}, {12, 1}};

// Draws one frame of sheet c without its outline. In most sheets variant 0 takes a natural colour
// in place of its tint; the bullet, the orb and the gem use the tint for every variant. Only cases
// 2 and 5 read sub, the two whose table entry has more than one frame per sprite.
void sheetFrame(Raster& f, int c, int variant, int sub) {
    const uint32_t tint = kVariant[variant];
    const int s = f.width();
    switch (c) {
        case 0:  // cannon ball
            ball(f, s / 2, s / 2, s / 2 - 2, variant == 0 ? 0x3A3A46 : tint);
            break;
        case 1: {  // rifle bullet pointing right
            f.fillRect(1, 4, 6, 4, opaque(0xC8901E));
            f.fillPolygon({{7, 4}, {10, 6}, {7, 7}}, opaque(tint));
            f.fillRect(7, 4, 1, 4, opaque(tint));
            f.fillRect(2, 4, 4, 1, shade(0xC8901E, 1.5));
            break;
        }
        case 2: {  // proton orb, pulsing over two frames
            const int r = sub == 0 ? 6 : 8;
            // The mask leaves only the 24 colour bits of the shaded value, the form that opaque()
            // is given elsewhere. The core is 3 smaller than the orb, so the ring keeps its width
            // as the orb pulses.
            f.fillDisc(s / 2, s / 2, r, opaque(shade(tint, 0.8) & 0xFFFFFF));
            f.fillDisc(s / 2, s / 2, r - 3, opaque(0xE8F8FF));
            break;
        }
        case 3:  // banana
            banana(f, variant == 0 ? 0xF5D442 : tint, s);
            break;
        case 4:  // rocket pointing right
            // A length of s - 2 puts the nose at x = 17, the last column of the 18-pixel frame.
            rocket(f, s / 2, s / 2, 0, s - 2, variant == 0 ? 0xB0B8C0 : tint, 0xE53935);
            break;
        case 5:  // spinning shell, four frames per sprite
            spinningShell(f, sub, variant == 0 ? 0x6A7A5A : tint);
            break;
        case 6:  // chicken facing right
            chickenRight(f, s, variant == 0 ? 0xF5F5F0 : shade(tint, 1.3) & 0xFFFFFF, false);
            break;
        case 7:  // boomerang
            boomerang(f, variant == 0 ? 0xA06A2A : tint);
            break;
        case 8: {  // hammer head pointing right
            f.fillRect(2, 8, 10, 3, opaque(0x8A5A2A));
            f.fillRect(11, 3, 6, 13, opaque(variant == 0 ? 0x7A8A9A : tint));
            f.fillRect(12, 4, 2, 11, shade(variant == 0 ? 0x7A8A9A : tint, 1.5));
            break;
        }
        default: {  // laser gem: its top row carries the beam colour
            f.fillRect(0, 0, s, s, opaque(tint));
            f.fillRect(2, 2, s - 4, s - 4, shade(tint, 1.5));
            f.fillRect(4, 4, s - 8, s - 8, opaque(0xFFFFFF));
            break;
        }
    }
}

}  // namespace

Raster bulletSheet(int c) {
    // The index is clamped to entry 0 for a c outside 0 to 9, which keeps the table access in
    // range.
    const SheetShape shape = kSheets[c < 0 || c > 9 ? 0 : c];
    const int frames = kBulletVariants * shape.perSprite;
    Raster sheet(shape.size, shape.size * frames);
    for (int v = 0; v < kBulletVariants; ++v)
        for (int sub = 0; sub < shape.perSprite; ++sub) {
            // Each frame gets its own raster, so the outline is worked out for that shape alone
            // and cannot run into the frames above and below it in the sheet.
            Raster f(shape.size, shape.size);
            sheetFrame(f, c, v, sub);
            // The laser gem keeps its coloured top row (the beam colour) unoutlined.
            if (c != 9) f.outline(opaque(kInk));
            // Frames are grouped by variant: on sheet 5, variant 2 with sub 3 is frame 2 * 4 + 3 =
            // 11 and starts at y = 220.
            sheet.draw(f, 0, (v * shape.perSprite + sub) * shape.size);
        }
    return sheet;
}

std::vector<Asset> bulletAssets() {
    std::vector<Asset> a;
    // The numbers are frame width, frame height and frame count. Many painters use fixed
    // coordinates, so a new frame size needs a matching change in the painter, and the count must
    // suit the way the painter reads k.
    a.push_back(framed(kItem, "bomb.png", 24, 24, 2, kInk, bombBall));
    a.push_back(framed(kItem, "specialbullet.png", 32, 32, 2, kInk, flagShell));
    a.push_back(framed(kItem, "grenade.png", 16, 16, 1, kInk, grenade));
    a.push_back(framed(kItem, "web.png", 12, 12, 4, 0x4A4A5A, webBall));
    // The size 18 is given twice, to the frame and to the painter; change both together.
    a.push_back(framed(kItem, "chuoi2.png", 18, 18, 1, kInk, [](Raster& f, int, int) { banana(f, 0xFFC61A, 18); }));
    a.push_back(framed(kItem, "gaBull2.png", 25, 25, 1, kInk,
                       [](Raster& f, int, int) { chickenRight(f, 25, 0xFFF3B0, true); }));
    a.push_back(framed(kItem, "rocket2.png", 15, 15, 1, kInk,
                       [](Raster& f, int, int) { rocket(f, 7, 7, 0, 14, 0xB0B8C0, 0xE53935); }));
    a.push_back(framed(kItem, "trungvang.png", 12, 11, 2, kInk, [](Raster& f, int k, int) { egg(f, 0xF5F0E0, k); }));
    a.push_back(framed(kItem, "trung2.png", 20, 20, 2, kInk, [](Raster& f, int k, int) { egg(f, 0xF2B705, k); }));
    a.push_back(framed(kItem, "chuotBull.png", 25, 13, 2, kInk, mouse));
    a.push_back(framed(kItem, "cannon.png", 14, 14, 2, kInk, fireBall));
    a.push_back(framed(kItem, "boomerang-big.png", 24, 24, 1, kInk,
                       [](Raster& f, int, int) { boomerang(f, 0xF0641E); }));
    a.push_back(framed(kItem, "thienthach.png", 27, 28, 2, kInk, meteorFrame));
    a.push_back(framed(kItem, "dan.png", 18, 18, 4, kInk,
                       [](Raster& f, int k, int) { spinningShell(f, k * 2, 0xD83A3A); }));
    a.push_back(framed(kItem, "13Missile.png", 23, 23, 1, kInk, rainFlag));
    // The three drill pictures share one painter, which takes its proportions from the frame size.
    a.push_back(framed(kItem, "khoang.png", 32, 32, 2, kInk,
                       [](Raster& f, int k, int n) { drill(f, k, n, 0xB0B8C0); }));
    a.push_back(framed(kItem, "daodat.png", 16, 16, 2, kInk,
                       [](Raster& f, int k, int n) { drill(f, k, n, 0xC8901E); }));
    a.push_back(framed(kItem, "daodat2.png", 24, 24, 2, kInk,
                       [](Raster& f, int k, int n) { drill(f, k, n, 0xE53935); }));
    // Dividing by 5 makes the step 4.5°, so 16 frames cover 72°, exactly one point of the star,
    // and the strip loops without a jump.
    a.push_back(framed(kItem, "saobang.png", 15, 15, 16, 0x3A3A10,
                       [](Raster& f, int k, int) { star(f, 7, 7, 6.5, direction16(k) / 5, 0xFFE45C); }));
    a.push_back(framed(kItem, "gunIcon.png", 20, 20, 1, kInk, gunIcon));
    a.push_back(framed(kItem, "bigMissile.png", 18, 39, 2, kInk, nuke));
    a.push_back(framed(kItem, "laser.png", 19, 19, 8, 0x10305A, laserBall));
    a.push_back(framed(kItem, "chatlong.png", 20, 20, 3, 0x1E4A14, poisonBlob));
    a.push_back(framed(kItem, "stone.png", 14, 14, 1, kInk, [](Raster& f, int, int) { ball(f, 7, 7, 5, 0x7A6A5A); }));
    a.push_back(framed(kItem, "balloonBull.png", 14, 14, 1, kInk, [](Raster& f, int, int) { ball(f, 7, 7, 5, 0xE53935); }));
    a.push_back(framed(kItem, "pingpong.png", 14, 14, 24, kInk, pingBall));
    a.push_back(framed("", "effect/no.png", 32, 32, 5, 0x6A4A00, flare));
    a.push_back(framed("", "item/axit.png", 15, 15, 16, 0x1E4A14, acidDrop));
    return a;
}

}  // namespace assetgen
