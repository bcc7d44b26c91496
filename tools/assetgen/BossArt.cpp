#include "BossArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "ArtKit.h"

namespace assetgen {

namespace {

using kit::kPi;
using kit::shade;
using Pts = std::vector<std::pair<int, int>>;

constexpr uint32_t kInk = 0x1A1420;

// Colours of the monsters, one family each so that they are told apart at a glance.
constexpr uint32_t kSteel = 0x8A94A6, kDarkSteel = 0x4A5266, kBlack = 0x22262E;
constexpr uint32_t kSpark = 0xFFE45C, kFlame = 0xF07F1E, kRed = 0xE03A2A, kGold = 0xF2C230;
constexpr uint32_t kGlass = 0x6FE0FF;

// A strip of `frames` frames of w × h, each painted on its own clear canvas, outlined in `edge`
// (0: none) and stacked vertically.
Raster strip(int w, int h, int frames, uint32_t edge, const std::function<void(Raster&, int)>& paint) {
    Raster r(w, h * frames);
    for (int k = 0; k < frames; ++k) {
        Raster f(w, h);
        paint(f, k);
        if (edge != 0) f.outline(opaque(edge));
        r.draw(f, 0, k * h);
    }
    return r;
}

Raster single(int w, int h, uint32_t edge, const std::function<void(Raster&)>& paint) {
    return strip(w, h, 1, edge, [&](Raster& f, int) { paint(f); });
}

// An ellipse in three flat tones, lit from the upper left.
void ball(Raster& f, double cx, double cy, double rx, double ry, uint32_t rgb) {
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y) {
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            const double u = (x - cx) / (rx + 0.25), v = (y - cy) / (ry + 0.25);
            if (u * u + v * v > 1.0) continue;
            const double light = 0.55 * u + 0.8 * v;
            f.set(x, y, light > 0.5 ? shade(rgb, 0.7) : light < -0.55 ? shade(rgb, 1.35) : opaque(rgb));
        }
    }
}

// The point at distance d from (x, y) in the direction `deg` (degrees, counter-clockwise from the
// right, y up as the game's angles).
std::pair<double, double> toward(double x, double y, double deg, double d) {
    const double a = deg * kPi / 180;
    return {x + std::cos(a) * d, y - std::sin(a) * d};
}

// A straight bar from distance `from` to `to` along `deg`, 2 × hw thick, with a lit upper edge.
void bar(Raster& f, double x, double y, double deg, double from, double to, double hw, uint32_t rgb) {
    const auto [x0, y0] = toward(x, y, deg, from);
    const auto [x1, y1] = toward(x, y, deg, to);
    const double a = deg * kPi / 180, nx = std::sin(a) * hw, ny = std::cos(a) * hw;
    auto pt = [](double px, double py) { return std::pair<int, int>{int(std::lround(px)), int(std::lround(py))}; };
    f.fillPolygon({pt(x0 - nx, y0 - ny), pt(x1 - nx, y1 - ny), pt(x1 + nx, y1 + ny), pt(x0 + nx, y0 + ny)},
                  opaque(rgb));
    const double lx = -nx * 0.5, ly = -ny * 0.5;
    f.line(int(std::lround(x0 + lx)), int(std::lround(y0 + ly)), int(std::lround(x1 + lx)), int(std::lround(y1 + ly)),
           shade(rgb, 1.35));
}

// A limb of two segments with a lit joint.
void limb(Raster& f, std::pair<int, int> hip, std::pair<int, int> knee, std::pair<int, int> foot, uint32_t rgb,
          int thick) {
    f.line(hip.first, hip.second, knee.first, knee.second, opaque(rgb), thick);
    f.line(knee.first, knee.second, foot.first, foot.second, opaque(rgb), std::max(1, thick - 1));
    f.set(knee.first, knee.second, shade(rgb, 1.8));
    f.set(foot.first, foot.second, opaque(kBlack));
}

// --- Walking bombs ------------------------------------------------------------------------------

// Frames: 0 and 1 standing, 1 and 2 walking, 3 dead, 4 shooting, then 5 walking, 6 hurt, 7 dead,
// 8 and 9 cheering, so that any combatant frame number shows something fitting.
void walkingBomb(Raster& f, int k, bool big) {
    const double sx = f.width() / 18.0, sy = f.height() / 19.0;
    auto X = [&](double v) { return int(std::lround(v * sx)); };
    auto Y = [&](double v) { return int(std::lround(v * sy)); };
    const uint32_t body = big ? 0xB8322C : 0x39415A;
    const bool dead = k == 3 || k == 7, hurt = k == 6, shooting = k == 4;
    if (dead) {
        ball(f, X(9), Y(13.5), 6.5 * sx, 4.5 * sy, 0x3A3A3A);
        f.line(X(5), Y(11), X(7), Y(13), opaque(0xD0D0D0));
        f.line(X(7), Y(11), X(5), Y(13), opaque(0xD0D0D0));
        f.line(X(9), Y(11), X(11), Y(13), opaque(0xD0D0D0));
        f.line(X(11), Y(11), X(9), Y(13), opaque(0xD0D0D0));
        f.line(X(12), Y(9), X(14), Y(13), opaque(0x111111));
        f.fillEllipse(X(12), Y(5), X(2), Y(1.5), kit::alpha(0x9A9A9A, 200));
        f.fillEllipse(X(14), Y(3), X(1.5), Y(1), kit::alpha(0xBABABA, 180));
        return;
    }
    const int bob = (k == 1 || k == 9) ? -1 : 0;
    // Feet, stepping apart while walking.
    const bool step = k == 2 || k == 5;
    const uint32_t foot = 0xF2A91A;
    f.fillEllipse(X(step ? 4.5 : 6), Y(17), std::max(1, X(2)), std::max(1, Y(1)), opaque(foot));
    f.fillEllipse(X(step ? 12.5 : 12), Y(step ? 16 : 17), std::max(1, X(2)), std::max(1, Y(1)), opaque(foot));
    const double cy = 10 + bob;
    ball(f, X(9), Y(cy), 6.2 * sx, 6.2 * sy, hurt ? 0xE8E0F0 : body);
    if (big) {
        // An iron band with rivets.
        f.fillRect(X(3), Y(cy + 2), X(12), std::max(2, Y(1.3)), opaque(0x5A5A64));
        for (double rx = 4.5; rx < 15; rx += 3) f.set(X(rx), Y(cy + 2.5), opaque(0xB0B0B8));
    }
    // The fuse cap, the fuse and its spark (bigger while it shoots or cheers).
    f.fillRect(X(10.5), Y(cy - 7), X(3), std::max(2, Y(2)), opaque(0x9AA0A8));
    f.line(X(13), Y(cy - 7), X(15), Y(cy - 9), opaque(0x8A6A3A), big ? 2 : 1);
    const bool flare = shooting || k >= 8;
    if (flare) f.fillDisc(X(15.5), std::max(1, Y(cy - 9.3)), X(1.6), opaque(kFlame));
    f.fillDisc(X(15.5), std::max(1, Y(cy - 9.3)), big ? 2 : 1, opaque(kSpark));
    // Eyes looking left; shut while hurt, glaring while shooting.
    if (hurt) {
        f.line(X(5), Y(cy - 1), X(7), Y(cy - 1), opaque(0x111111));
        f.line(X(9), Y(cy - 1), X(11), Y(cy - 1), opaque(0x111111));
    } else {
        for (double ex : {6.0, 10.0}) {
            f.fillEllipse(X(ex), Y(cy - 1), std::max(1, X(1.3)), std::max(1, Y(1.8)), opaque(0xFFFFFF));
            f.fillRect(X(ex - 1), Y(cy - 1), std::max(1, X(1)), std::max(1, Y(1.5)), opaque(big ? 0xC00000 : 0x111111));
        }
        if (big || shooting) {
            f.line(X(4), Y(cy - 4), X(7), Y(cy - 3), opaque(0x111111), big ? 2 : 1);
            f.line(X(9), Y(cy - 3), X(12), Y(cy - 4), opaque(0x111111), big ? 2 : 1);
        }
    }
    if (shooting) {
        f.fillEllipse(X(7), Y(cy + 3.5), std::max(1, X(2)), std::max(1, Y(1.5)), opaque(0x6A0A0A));
        f.fillRect(X(6), Y(cy + 3.5), std::max(1, X(2)), 1, opaque(kFlame));
    }
}

// --- Bug robot ----------------------------------------------------------------------------------

constexpr uint32_t kBugShell = 0x3FA06A;

// Body, facing right: a beetle shell with a metal head in front. Frame 1: wrecked.
void bugBody(Raster& f, int k) {
    const bool dead = k == 1;
    const uint32_t shell = dead ? 0x56605A : kBugShell;
    f.line(33, 14, 37, 4, opaque(kDarkSteel));
    f.fillDisc(37, 4, 1, opaque(dead ? 0x505050 : kRed));
    ball(f, 35, 19, 6, 6, dead ? 0x3A3E48 : kDarkSteel);
    ball(f, 19, 16, 17, 11, shell);
    f.fillRect(5, 23, 28, 3, shade(shell, 0.55));
    f.line(19, 6, 19, 22, shade(shell, 0.6));
    if (dead) {
        f.line(8, 12, 14, 18, opaque(0x202020));
        f.line(14, 18, 12, 23, opaque(0x202020));
        f.line(26, 9, 24, 16, opaque(0x202020));
        f.line(24, 16, 30, 20, opaque(0x202020));
        f.line(36, 17, 40, 21, opaque(0x701818));
        f.line(40, 17, 36, 21, opaque(0x701818));
        return;
    }
    for (auto [x, y, r] : {std::array<int, 3>{12, 12, 2}, {26, 11, 2}, {13, 19, 1}, {25, 18, 1}})
        f.fillDisc(x, y, r, shade(shell, 1.5));
    f.fillDisc(38, 18, 2, opaque(0xFF3A2A));
    f.set(37, 17, opaque(0xFFFFFF));
}

// Legs, facing right: four jointed legs. Frames: 0 standing, 1 springing on a jump, 2 collapsed.
void bugLegs(Raster& f, int k) {
    using P = std::pair<int, int>;
    static const std::array<std::array<P, 3>, 4> kStand = {{{P{13, 11}, P{6, 5}, P{2, 23}},
                                                            {P{18, 12}, P{14, 7}, P{11, 23}},
                                                            {P{25, 12}, P{29, 7}, P{32, 23}},
                                                            {P{30, 11}, P{37, 5}, P{41, 23}}}};
    static const std::array<std::array<P, 3>, 4> kJump = {{{P{13, 11}, P{8, 15}, P{5, 23}},
                                                           {P{18, 12}, P{16, 17}, P{15, 23}},
                                                           {P{25, 12}, P{27, 17}, P{28, 23}},
                                                           {P{30, 11}, P{35, 15}, P{38, 23}}}};
    static const std::array<std::array<P, 3>, 4> kDead = {{{P{13, 11}, P{5, 18}, P{1, 23}},
                                                           {P{18, 12}, P{12, 20}, P{8, 23}},
                                                           {P{25, 12}, P{31, 20}, P{35, 23}},
                                                           {P{30, 11}, P{38, 18}, P{42, 23}}}};
    const auto& legs = k == 0 ? kStand : k == 1 ? kJump : kDead;
    const uint32_t c = k == 2 ? 0x3A3E48 : 0x3A4250;
    for (const auto& l : legs) {
        limb(f, l[0], l[1], l[2], c, 3);
        f.fillDisc(l[0].first, l[0].second, 2, opaque(kDarkSteel));
    }
}

// The gun's elevation in a frame (degrees up from the facing direction): frames 0 to 3 aim low to
// high, the walking frames level, the hurt and dead frames dropped, the cheering frames raised.
double aimOf(int frame) {
    static constexpr double kAim[10] = {-25, 0, 35, 70, -8, -8, -15, -30, 45, 60};
    return kAim[std::clamp(frame, 0, 9)];
}

// Gun turret, facing left: a steel ball with a red sight and a barrel by aiming frame.
void bugGun(Raster& f, int k) {
    const double deg = 180 - aimOf(k);
    bar(f, 9, 10, deg, 0, 9, 2, 0x6A7488);
    bar(f, 9, 10, deg, 7, 9, 2.5, kBlack);
    ball(f, 9, 10, 4, 4, kDarkSteel);
    f.fillDisc(9, 10, 1, opaque(0xFF3A2A));
}

// --- Robot and big robot ------------------------------------------------------------------------

// Rocket jet under a foot: frame 1 burns longer.
void jet(Raster& f, int k) {
    const int len = k == 0 ? 9 : 7;
    f.fillPolygon({{0, 0}, {4, 0}, {3, len - 3}, {2, len}, {1, len - 3}}, opaque(0xD83A1A));
    f.fillPolygon({{1, 0}, {3, 0}, {2, len - 3}}, opaque(kFlame));
    f.fillRect(2, 0, 1, len / 2, opaque(kSpark));
}

// The jumping robot, facing left: frames 0 to 3 aim its arm cannon low to high, 4 and 5 walk,
// 6 hurt, 7 broken down, 8 and 9 cheer.
void robot(Raster& f, int k) {
    const uint32_t body = 0xE8862A;
    if (k == 7) {
        f.fillEllipse(14, 19, 3, 2, kit::alpha(0x9A9A9A, 200));
        f.fillEllipse(17, 16, 2, 2, kit::alpha(0xBABABA, 170));
        f.fillRect(2, 25, 6, 3, opaque(kDarkSteel));
        f.fillRoundRect(6, 22, 13, 7, 2, shade(body, 0.7));
        f.fillRoundRect(17, 21, 6, 8, 2, shade(body, 0.8));
        f.line(18, 23, 20, 25, opaque(0x111111));
        f.line(20, 23, 18, 25, opaque(0x111111));
        f.line(8, 24, 12, 27, opaque(0x202020));
        return;
    }
    const bool hurt = k == 6;
    const int bob = (k == 5 || k == 9) ? -1 : 0;
    const uint32_t tone = hurt ? 0xF8C8A0 : body;
    // Jetpack behind (to the right), legs, torso, head.
    f.fillRoundRect(17, 9 + bob, 6, 13, 2, opaque(kDarkSteel));
    f.fillRect(18, 9 + bob, 1, 12, shade(kDarkSteel, 1.4));
    f.fillRect(18, 22 + bob, 4, 2, opaque(kBlack));
    const int lf = k == 4 ? -1 : k == 5 ? 1 : 0;
    f.fillRect(7 + lf, 22, 4, 6, opaque(kSteel));
    f.fillRect(13 - lf, 22, 4, 6, shade(kSteel, 0.8));
    f.fillRect(5 + lf, 27, 6, 2, opaque(kBlack));
    f.fillRect(12 - lf, 27, 6, 2, opaque(kBlack));
    f.fillRoundRect(4, 10 + bob, 15, 13, 2, opaque(tone));
    f.fillRect(16, 11 + bob, 2, 11, shade(tone, 0.75));
    f.fillRect(5, 20 + bob, 13, 2, opaque(0x3A3A44));
    f.fillRect(6, 13 + bob, 5, 4, opaque(kSteel));
    f.set(7, 14 + bob, opaque(kRed));
    f.fillRoundRect(5, 1 + bob, 13, 10, 2, opaque(tone));
    f.fillRect(16, 2 + bob, 1, 8, shade(tone, 0.75));
    f.fillRect(5, 4 + bob, 7, 3, opaque(hurt ? 0xFF4A3A : kGlass));
    f.fillRect(6, 4 + bob, 2, 1, opaque(0xFFFFFF));
    f.line(15, 1 + bob, 16, 0, opaque(kDarkSteel));
    // Arm cannon from the shoulder.
    const double deg = 180 - aimOf(k);
    bar(f, 12, 15 + bob, deg, 0, 11, 2, kSteel);
    const auto [mx, my] = toward(12, 15 + bob, deg, 11);
    f.fillDisc(int(std::lround(mx)), int(std::lround(my)), 1, opaque(kBlack));
    f.fillDisc(12, 15 + bob, 2, opaque(kDarkSteel));
}

constexpr uint32_t kBigBlue = 0x4A78B8;

void bigLegs(Raster& f) {
    f.fillRect(10, 0, 20, 6, opaque(0x2E3648));
    for (int ox : {0, 16}) {
        f.fillRect(8 + ox, 3, 8, 10, opaque(kBigBlue));
        f.fillRect(14 + ox, 3, 2, 10, shade(kBigBlue, 0.7));
        f.fillDisc(12 + ox, 13, 3, opaque(0x2E3648));
        f.fillRect(9 + ox, 14, 7, 6, opaque(kBigBlue));
        f.fillRect(9 + ox, 16, 7, 2, opaque(kGold));
        f.fillRoundRect(3 + ox, 19, 15, 5, 1, opaque(kDarkSteel));
        f.fillRect(3 + ox, 19, 15, 1, shade(kDarkSteel, 1.4));
    }
}

// Torso, facing left: a boxy hull with a visor face, a hazard band and exhaust pipes on its back.
void bigBody(Raster& f) {
    f.fillRect(27, 0, 4, 8, opaque(kDarkSteel));
    f.fillRect(33, 1, 4, 7, opaque(kDarkSteel));
    f.fillRect(27, 0, 4, 1, opaque(kBlack));
    f.fillRect(33, 1, 4, 1, opaque(kBlack));
    f.fillRect(8, 36, 26, 5, opaque(0x2E3648));
    f.fillRoundRect(3, 4, 36, 34, 5, shade(kBigBlue, 0.7));
    f.fillRoundRect(3, 4, 31, 32, 5, opaque(kBigBlue));
    f.fillRect(6, 8, 2, 24, shade(kBigBlue, 1.35));
    f.fillRoundRect(6, 9, 16, 11, 2, opaque(0x1E2A3A));
    f.fillRect(7, 10, 14, 9, opaque(0x3A8CB0));
    f.fillRect(8, 11, 4, 1, opaque(0xDFF8FF));
    f.fillRect(10, 13, 3, 2, opaque(0xFF3A2A));
    f.fillRect(16, 13, 3, 2, opaque(0xFF3A2A));
    f.fillRect(9, 17, 10, 1, opaque(0x9FE8F5));
    f.fillRect(5, 28, 31, 5, opaque(kGold));
    for (int s = 5; s < 36; s += 5) f.line(s, 32, s + 4, 28, opaque(0x202020), 2);
    for (auto [x, y] : {std::pair{6, 6}, {35, 6}, {6, 25}, {35, 25}}) f.set(x, y, opaque(0x202A3A));
    f.fillDisc(28, 16, 3, shade(kBigBlue, 0.6));
}

// An arm cannon, facing left: frames 0 to 2 turn about the frame's centre (low, level, raised),
// frame 3 points up from the bottom centre.
void bigArm(Raster& f, int k) {
    const double px = 17, py = k == 3 ? 34 : 20, len = k == 3 ? 20 : 15;
    const double deg = 180 - aimOf(k);
    bar(f, px, py, deg, 0, len, 3.5, kSteel);
    bar(f, px, py, deg, len - 9, len - 7, 4.5, kGold);
    bar(f, px, py, deg, len - 2, len, 4, kDarkSteel);
    const auto [mx, my] = toward(px, py, deg, len);
    f.fillDisc(int(std::lround(mx)), int(std::lround(my)), 2, opaque(kBlack));
    ball(f, px, py, 5.5, 5.5, kBigBlue);
    f.fillDisc(int(px), int(py), 1, opaque(0x2E3648));
}

// The big robot's wreck: the hull on its back, an arm torn off, smoke and sparks.
void bigWreck(Raster& f) {
    f.fillEllipse(30, 5, 4, 3, kit::alpha(0x8A8A8A, 210));
    f.fillEllipse(35, 2, 3, 2, kit::alpha(0xAAAAAA, 180));
    bar(f, 8, 25, 160, 0, 14, 3, 0x5A6070);
    f.fillRoundRect(10, 10, 32, 19, 4, opaque(0x3A4A68));
    f.fillRect(10, 24, 32, 5, opaque(0x8A7020));
    f.fillRoundRect(14, 12, 12, 8, 2, opaque(0x101820));
    f.line(15, 13, 24, 19, opaque(0x708090));
    f.line(30, 12, 36, 22, opaque(0x101010));
    f.fillEllipse(36, 18, 3, 2, opaque(0x1A1A1A));
    for (auto [x, y] : {std::pair{44, 9}, {42, 7}, {9, 8}, {7, 11}}) f.set(x, y, opaque(kSpark));
}

// --- UFO ----------------------------------------------------------------------------------------

// Rows: 0 flying, 1 hurt (flashing red, the pilot startled), 2 shot down.
void ufo(Raster& f, int k) {
    const bool hurt = k == 1, dead = k == 2;
    const uint32_t hull = dead ? 0x6E7480 : hurt ? 0xE0A8A8 : 0xB4C0D0;
    for (int side : {-1, 1}) {
        const int lx = 25 + side * 13, fx = 25 + side * (dead ? 19 : 17);
        f.line(lx, 34, fx, 42, opaque(kDarkSteel), 2);
        f.fillRect(fx - 3, 42, 6, 2, opaque(kBlack));
    }
    ball(f, 25, 35, 13, 6, shade(hull, 0.75) & 0xFFFFFF);
    f.fillRect(21, 37, 9, 5, opaque(0x3A4250));
    f.fillRect(22, 41, 7, 1, opaque(dead ? 0x303030 : 0x9FE8F5));
    // Dome glass with the pilot.
    for (int y = 7; y <= 22; ++y)
        for (int x = 12; x <= 38; ++x) {
            const double u = (x - 25) / 12.5, v = (y - 22) / 15.0;
            if (u * u + v * v <= 1) f.set(x, y, opaque(dead ? 0x2E4A55 : 0x5FB8D0));
        }
    if (!dead) {
        ball(f, 25, 16, 5, 6, 0x6AD04A);
        f.fillEllipse(22, 16, 1, 2, opaque(0x111111));
        f.fillEllipse(26, 16, 1, 2, opaque(0x111111));
        if (hurt) {
            f.fillRect(21, 14, 3, 1, opaque(0xFFFFFF));
            f.fillRect(25, 14, 3, 1, opaque(0xFFFFFF));
            f.fillEllipse(24, 20, 1, 1, opaque(0x202020));
        }
        f.line(16, 15, 18, 11, kit::alpha(0xFFFFFF, 230));
        f.line(19, 10, 22, 9, kit::alpha(0xFFFFFF, 230));
    } else {
        f.fillEllipse(25, 19, 5, 3, opaque(0x4A7A3A));
        f.line(15, 20, 22, 10, opaque(0xC8E8F0));
        f.line(22, 10, 28, 14, opaque(0xC8E8F0));
        f.line(28, 14, 33, 9, opaque(0xC8E8F0));
    }
    // The saucer with its ring of lights.
    ball(f, 25, 28, 24, 7, hull);
    f.fillRect(13, 21, 25, 2, shade(hull, 0.8));
    f.fillRect(3, 30, 45, 1, shade(hull, 0.65));
    for (int i = 0; i < 5; ++i) {
        const uint32_t lamp = dead ? 0x404040 : hurt ? 0xFF3A2A : (i % 2 == 0 ? kSpark : 0xFF5A5A);
        f.fillDisc(9 + 8 * i, 27, 1, opaque(lamp));
    }
    if (hurt)
        for (auto [x0, y0, x1, y1] : {std::array<int, 4>{8, 12, 11, 16}, {42, 12, 39, 16}, {45, 20, 48, 18}})
            f.line(x0, y0, x1, y1, opaque(kSpark));
    if (dead) {
        f.fillEllipse(14, 27, 4, 2, opaque(0x2A2A2A));
        f.fillEllipse(36, 29, 3, 2, opaque(0x2A2A2A));
        f.fillEllipse(40, 8, 3, 3, kit::alpha(0x8A8A8A, 200));
        f.fillEllipse(44, 4, 2, 2, kit::alpha(0xAAAAAA, 170));
    }
}

// Plasma exhaust under the saucer; the two frames flicker.
void ufoFire(Raster& f, int k) {
    const int len = k == 0 ? 10 : 8, wide = k == 0 ? 0 : 1;
    f.fillPolygon({{2 + wide, 0}, {13 - wide, 0}, {10, len - 3}, {8, len}, {5, len - 3}}, opaque(0x3FA8F0));
    f.fillPolygon({{5, 0}, {10, 0}, {9, len - 4}, {8, len - 2}, {6, len - 4}}, opaque(0xBFF4FF));
    f.fillRect(7, 0, 2, len / 2, opaque(0xFFFFFF));
}

// --- The balloon and its parts -------------------------------------------------------------------

constexpr uint32_t kEnvelope = 0xC0392B;

// The airship, nose to the right: envelope with fins and a side engine, the gondola underneath.
// Its parts (gun under the nose, bomb under the gondola, tail fan, eye on the nose, lamps, top
// engine and propellers) are drawn over it at fixed offsets.
void airship(Raster& f) {
    f.fillPolygon({{8, 18}, {13, 2}, {24, 2}, {27, 15}}, shade(kEnvelope, 0.7));
    f.fillPolygon({{8, 32}, {13, 47}, {24, 47}, {27, 35}}, shade(kEnvelope, 0.7));
    f.line(42, 38, 44, 43, opaque(0x3A2A1A));
    f.line(76, 38, 74, 43, opaque(0x3A2A1A));
    ball(f, 57, 25, 52, 18, kEnvelope);
    for (int y = 7; y <= 43; ++y)
        for (int x = 5; x <= 109; ++x) {
            const double u = (x - 57) / 52.25, v = (y - 25) / 18.25;
            if (u * u + v * v > 1) continue;
            if (y >= 23 && y <= 25) f.set(x, y, x > 85 ? shade(kGold, 0.85) : opaque(kGold));
            if ((x == 31 || x == 83) && (y < 23 || y > 25)) f.set(x, y, shade(kEnvelope, 0.8));
        }
    f.fillEllipse(40, 14, 7, 2, shade(kEnvelope, 1.4));
    // Side engine whose propeller turns at its front.
    f.fillRoundRect(34, 28, 16, 8, 3, opaque(kSteel));
    f.fillRect(34, 33, 16, 2, shade(kSteel, 0.7));
    f.fillDisc(50, 32, 2, opaque(kDarkSteel));
    // Gondola.
    f.fillRoundRect(38, 42, 44, 11, 3, opaque(0x8A5A32));
    f.fillRect(38, 42, 44, 2, opaque(0x5A3A1E));
    f.fillRect(38, 50, 44, 2, shade(0x8A5A32, 0.7));
    for (int wx = 43; wx < 80; wx += 10) {
        f.fillRect(wx, 45, 5, 3, opaque(kGlass));
        f.set(wx, 45, opaque(0xFFFFFF));
    }
}

// The mount of the balloon's gun: a strut from the nose down to the turret.
void gunMount(Raster& f) {
    f.fillRect(4, 0, 4, 24, opaque(0x6A7280));
    f.fillRect(4, 0, 1, 24, shade(0x6A7280, 1.4));
    f.line(2, 6, 9, 12, opaque(kDarkSteel));
    f.line(9, 12, 2, 18, opaque(kDarkSteel));
    f.fillRoundRect(1, 22, 10, 7, 2, opaque(0x3A4250));
    f.fillRect(2, 23, 8, 1, shade(0x3A4250, 1.5));
}

// The balloon's gun turret: frame 0 aims down and to the right (the game mirrors it for a target on
// the left), frame 1 straight down.
void balloonGun(Raster& f, int k) {
    const double deg = k == 0 ? -40 : -90;
    bar(f, 10, 10, deg, 0, 10, 2.2, kSteel);
    bar(f, 10, 10, deg, 8, 10, 3, kDarkSteel);
    ball(f, 10, 10, 5, 5, kDarkSteel);
    f.fillDisc(10, 10, 1, opaque(0xFF3A2A));
}

// The big bomb that hangs under the gondola on a hook.
void hangingBomb(Raster& f) {
    for (int y = 0; y < 7; y += 2) f.fillRect(9, y, 2, 1, opaque(kDarkSteel));
    f.fillRect(9, 1, 1, 6, opaque(0x6A7280));
    f.fillEllipse(10, 8, 2, 1, opaque(0x6A7280));
    f.fillPolygon({{4, 10}, {16, 10}, {13, 14}, {7, 14}}, opaque(kSteel));
    ball(f, 10, 21, 7, 9, 0x2E3440);
    f.fillRect(3, 17, 15, 2, opaque(0xD83A3A));
    f.fillRect(9, 29, 3, 2, opaque(0x6A7280));
}

// One of the ten bombs the balloon drops on its run: nose down, fins up.
void droppedBomb(Raster& f) {
    f.fillPolygon({{1, 1}, {8, 1}, {7, 4}, {2, 4}}, opaque(kSteel));
    ball(f, 5, 8, 4, 5, 0x2E3440);
    f.fillRect(1, 7, 8, 1, opaque(0xD83A3A));
    f.set(5, 13, opaque(0x6A7280));
}

// A propeller blade seen edge-on: frame 0 along its length, frame 1 turned away (shorter, with a
// blur where it passed).
void blade(Raster& f, int k) {
    if (k == 0) {
        f.fillRoundRect(0, 0, 4, 23, 1, opaque(0xB4C0D0));
        f.fillRect(3, 0, 1, 23, shade(0xB4C0D0, 0.7));
        f.fillRect(0, 10, 4, 3, opaque(0x3A4250));
    } else {
        f.fillRect(0, 0, 4, 23, kit::alpha(0xDDE6F0, 90));
        f.fillRoundRect(0, 6, 4, 11, 1, opaque(0xB4C0D0));
        f.fillRect(0, 10, 4, 3, opaque(0x3A4250));
    }
}

// A signal lamp on the envelope (the game blinks it).
void lamp(Raster& f) {
    f.fillRect(1, 5, 4, 2, opaque(kDarkSteel));
    f.fillDisc(3, 3, 2, opaque(0xFF3A2A));
    f.set(2, 2, opaque(0xFFD0C0));
}

// The top engine: a pod on a pylon, its hub on the right where the propeller turns.
void topEngine(Raster& f) {
    f.fillRect(5, 6, 3, 4, opaque(kDarkSteel));
    f.fillRoundRect(1, 2, 12, 6, 2, opaque(kSteel));
    f.fillRect(1, 6, 12, 1, shade(kSteel, 0.7));
    f.fillRect(3, 3, 6, 1, shade(kSteel, 1.4));
    f.fillDisc(13, 5, 2, opaque(kDarkSteel));
}

// The tail fan: a ducted propeller on a shaft that joins the tail on the right.
void tailFan(Raster& f) {
    f.fillRect(10, 13, 11, 4, opaque(kSteel));
    f.fillRect(10, 13, 11, 1, shade(kSteel, 1.4));
    f.fillEllipse(7, 15, 5, 13, opaque(0x6A7280));
    f.fillEllipse(7, 15, 3, 11, opaque(0x2A303A));
    f.fillRect(6, 4, 2, 23, opaque(0xB4C0D0));
    f.fillDisc(7, 15, 2, opaque(kDarkSteel));
}

// Burnt tears in the envelope of a downed balloon; three shapes.
void tear(Raster& f, int k) {
    static const std::array<Pts, 3> kHoles = {Pts{{1, 4}, {5, 1}, {9, 2}, {12, 5}, {10, 9}, {6, 10}, {2, 8}},
                                              Pts{{2, 2}, {8, 1}, {12, 3}, {11, 8}, {7, 10}, {3, 9}, {1, 6}},
                                              Pts{{1, 3}, {4, 1}, {7, 3}, {11, 1}, {12, 6}, {8, 10}, {3, 9}}};
    f.fillPolygon(kHoles[size_t(k)], opaque(0x5A2A20));
    Pts inner;
    for (auto [x, y] : kHoles[size_t(k)]) inner.emplace_back((x * 2 + 6) / 3 + 0, (y * 2 + 5) / 3);
    f.fillPolygon(inner, opaque(0x1A0A08));
    f.set(3 + k, 2, opaque(kFlame));
}

// The balloon's eye on the nose: frames 0 and 1 pulse (the game swaps them every tick), 2 is dead.
void eyeball(Raster& f, int k) {
    ball(f, 6, 6, 5, 5, k == 2 ? 0xA0A0A0 : 0xF4F0E8);
    if (k == 2) {
        f.line(3, 3, 8, 8, opaque(0x6A1010));
        f.line(8, 3, 3, 8, opaque(0x6A1010));
        return;
    }
    f.fillDisc(5, 6, 3, opaque(k == 0 ? kRed : 0xFF6A3A));
    f.fillEllipse(4, 6, 1, k == 0 ? 2 : 1, opaque(0x111111));
    f.set(6, 4, opaque(0xFFFFFF));
}

// A diamond.
void gem(Raster& f) {
    f.fillPolygon({{1, 4}, {4, 1}, {8, 1}, {11, 4}}, opaque(0xBFF4FF));
    f.fillPolygon({{1, 4}, {11, 4}, {6, 11}}, opaque(0x3FB8E8));
    f.line(6, 4, 6, 10, opaque(0x2A90C8));
    f.set(4, 2, opaque(0xFFFFFF));
}

// --- Spider ---------------------------------------------------------------------------------------

// The upper half of the spider seen from above, head to the left, its middle line on the bottom row
// (the game draws the lower half as the mirror image). Frames: 0 resting, 1 legs astride (swapped
// with 0 while it flies), 2 hurt (legs drawn in, flashing), 3 dead (legs curled).
void spiderHalf(Raster& f, int k) {
    using P = std::pair<int, int>;
    struct Leg {
        P hip, knee, tip;
    };
    std::array<Leg, 4> legs = {{{{13, 17}, {7, 7}, {1, 5}},
                                {{15, 16}, {12, 5}, {9, 1}},
                                {{18, 16}, {22, 5}, {26, 1}},
                                {{20, 17}, {28, 8}, {35, 6}}}};
    for (size_t i = 0; i < legs.size(); ++i) {
        Leg& l = legs[i];
        const int sign = i % 2 == 0 ? 1 : -1;
        if (k == 1) {
            l.knee.first += 2 * sign;
            l.tip.first += 3 * sign;
        } else if (k == 2) {
            l.knee = {(l.knee.first + l.hip.first) / 2, l.knee.second + 2};
            l.tip = {(l.tip.first + l.hip.first) / 2, (l.tip.second + l.hip.second) / 2};
        } else if (k == 3) {
            l.knee = {(l.knee.first * 2 + l.hip.first) / 3, (l.knee.second + l.hip.second) / 2};
            l.tip = {(l.hip.first + l.knee.first) / 2, l.hip.second - 3};
        }
    }
    const bool dead = k == 3, hurt = k == 2;
    const uint32_t legColour = dead ? 0x4A4452 : 0x2A2030;
    for (const Leg& l : legs) limb(f, l.hip, l.knee, l.tip, legColour, 2);
    const uint32_t back = dead ? 0x5A5060 : hurt ? 0x9A6ABA : 0x4A2A6A;
    ball(f, 29, 21, 11, 10, back);
    ball(f, 13, 21, 6, 6, dead ? 0x4A4452 : 0x2E2238);
    ball(f, 6, 21, 4, 4, dead ? 0x4A4452 : 0x2E2238);
    if (!dead) {
        f.fillPolygon({{26, 21}, {32, 21}, {29, 17}}, opaque(kRed));
        f.fillPolygon({{27, 13}, {31, 13}, {29, 15}}, opaque(kRed));
    }
    if (hurt || dead) {
        f.line(4, 18, 6, 20, opaque(0xFFFFFF));
        f.line(6, 18, 4, 20, opaque(0xFFFFFF));
    } else {
        f.set(4, 19, opaque(kSpark));
        f.set(6, 18, opaque(kSpark));
        f.set(7, 20, opaque(kSpark));
    }
    f.set(1, 21, opaque(0xE8E0D0));
    f.set(2, 20, opaque(0xE8E0D0));
}

// --- Ghosts ---------------------------------------------------------------------------------------

// A ghost facing left: frames 0 and 1 float (the tail waves), 2 winds up its strike, 3 strikes.
// The second ghost is a green wraith with horns and a ragged tail.
void ghostFrame(Raster& f, int k, bool second) {
    const uint32_t body = second ? 0xA8EEC4 : 0xF2EEFF;
    const int lean = k == 2 ? 1 : k == 3 ? -2 : 0;
    const int cx = 18 + lean;
    if (second) {
        f.fillPolygon({{cx - 8, 5}, {cx - 10, 0}, {cx - 4, 3}}, opaque(0xE8E0B0));
        f.fillPolygon({{cx + 6, 4}, {cx + 9, 0}, {cx + 9, 6}}, opaque(0xE8E0B0));
    }
    // Tail: a row of scallops (frames 0 and 1 shift them), pointed for the wraith.
    const int wave = k % 2 == 1 ? 2 : 0;
    Pts tail = {{cx - 11, 20}};
    for (int i = 0; i <= 5; ++i) {
        const int tx = cx - 11 + i * 4 + wave;
        tail.emplace_back(tx, second ? 30 : 28 - (i % 2) * 2);
        tail.emplace_back(tx + 2, second ? 24 : 25);
    }
    tail.emplace_back(cx + 13, 27);
    tail.emplace_back(cx + 11, 18);
    f.fillPolygon(tail, opaque(body));
    ball(f, cx, 12, 11, 10, body);
    f.fillRect(cx - 11, 12, 22, 13, opaque(body));
    f.fillRect(cx + 8, 10, 3, 15, shade(body, 0.8));
    // Arms: at rest beside the body, raised for the wind-up, a clawed reach for the strike.
    if (k == 3) {
        f.fillPolygon({{cx - 9, 13}, {1, 11}, {1, 17}, {cx - 9, 18}}, opaque(body));
        f.line(0, 10, 3, 12, opaque(kInk));
        f.line(0, 14, 3, 14, opaque(kInk));
        f.line(0, 18, 3, 16, opaque(kInk));
    } else if (k == 2) {
        f.fillEllipse(cx - 12, 6, 3, 2, opaque(body));
        f.fillEllipse(cx + 12, 6, 3, 2, shade(body, 0.85));
    } else {
        f.fillEllipse(cx - 12, 16, 3, 2, opaque(body));
        f.fillEllipse(cx + 12, 16, 3, 2, shade(body, 0.85));
    }
    // Face: eyes to the left, glowing when it strikes.
    const uint32_t eye = k == 3 ? 0xFF3A2A : second ? 0xFFE45C : 0x111111;
    if (second) {
        f.fillEllipse(cx - 6, 11, 2, 2, opaque(0x1E3A2A));
        f.fillEllipse(cx + 1, 11, 2, 2, opaque(0x1E3A2A));
    }
    f.fillEllipse(cx - 6, 11, 1, 2, opaque(eye));
    f.fillEllipse(cx + 1, 11, 1, 2, opaque(eye));
    if (!second && k < 3) {
        f.set(cx - 6, 10, opaque(0xFFFFFF));
        f.set(cx + 1, 10, opaque(0xFFFFFF));
    }
    if (k >= 2) {
        f.line(cx - 9, 7, cx - 5, 9, opaque(kInk));
        f.line(cx + 4, 7, cx, 9, opaque(kInk));
    }
    if (k == 3) {
        f.fillEllipse(cx - 3, 18, 4, 3, opaque(0x6A0A1A));
        f.fillRect(cx - 6, 16, 7, 1, opaque(0xFFFFFF));
    } else if (k == 2) {
        f.fillEllipse(cx - 3, 18, 2, 2, opaque(0x3A1A2A));
    } else {
        f.fillEllipse(cx - 3, 17, 2, 1, opaque(0x3A1A2A));
        if (!second) {
            f.set(cx - 9, 15, opaque(0xF0A0C0));
            f.set(cx + 4, 15, opaque(0xF0A0C0));
        }
    }
}

// --- Gift boxes ---------------------------------------------------------------------------------

// A wrapped box with a ribbon and a bow, in a w × h frame.
void giftBox(Raster& f, uint32_t paper, uint32_t ribbon) {
    const int w = f.width(), h = f.height();
    const int top = h * 3 / 10, lidH = std::max(3, h / 5), mid = w / 2;
    f.fillRect(2, top + lidH - 1, w - 4, h - top - lidH, opaque(paper));
    f.fillRect(w - 2 - (w - 4) / 4, top + lidH - 1, (w - 4) / 4, h - top - lidH, shade(paper, 0.75));
    f.fillRect(1, top, w - 2, lidH, shade(paper, 1.2));
    f.fillRect(mid - w / 10 - 1, top, w / 5 + 1, h - top - 1, opaque(ribbon));
    f.fillRect(mid + w / 10 - 1, top + lidH, 1, h - top - lidH - 1, shade(ribbon, 0.75));
    const int loopR = std::max(2, w / 7);
    f.fillEllipse(mid - loopR - 1, top - loopR + 1, loopR, loopR - 1, opaque(ribbon));
    f.fillEllipse(mid + loopR, top - loopR + 1, loopR, loopR - 1, opaque(ribbon));
    f.fillEllipse(mid - loopR - 1, top - loopR + 1, loopR / 2, std::max(1, (loopR - 1) / 2), shade(ribbon, 0.7));
    f.fillEllipse(mid + loopR, top - loopR + 1, loopR / 2, std::max(1, (loopR - 1) / 2), shade(ribbon, 0.7));
    f.fillDisc(mid, top, 2, shade(ribbon, 0.85));
}

// The opened box: no lid, the dark inside showing, the lid leaning on its side.
void emptyBox(Raster& f) {
    f.fillRect(2, 10, 20, 12, opaque(0xD83A3A));
    f.fillRect(17, 10, 5, 12, shade(0xD83A3A, 0.75));
    f.fillRect(3, 10, 18, 3, opaque(0x4A0E0E));
    f.fillRect(10, 13, 4, 9, opaque(kGold));
    f.fillPolygon({{20, 4}, {24, 6}, {24, 22}, {20, 20}}, shade(0xD83A3A, 1.2));
    f.fillRect(21, 11, 2, 4, opaque(kGold));
}

// The bubble around box 24: a see-through sphere with a rim and a glint; frame 1 squashed.
void bubble(Raster& f, int k) {
    const double cx = 17, cy = k == 0 ? 17 : 18, rx = k == 0 ? 16 : 16.8, ry = k == 0 ? 16 : 15.2;
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 35; ++x) {
            const double u = (x - cx) / rx, v = (y - cy) / ry, d = std::sqrt(u * u + v * v);
            if (d > 1.0) continue;
            const double ang = std::atan2(v, u) * 180 / kPi;
            if (d > 0.88) {
                f.set(x, y, kit::alpha(0x5FB8E0, 210));
            } else if (d > 0.7 && ang > -160 && ang < -105) {
                f.set(x, y, kit::alpha(0xFFFFFF, 220));
            } else {
                f.set(x, y, kit::alpha(0xBFEFFF, d > 0.6 ? 90 : 55));
            }
        }
    f.fillDisc(24, 9, 1, kit::alpha(0xFFFFFF, 230));
}

}  // namespace

std::vector<std::pair<std::string, Raster>> bossPackImages() {
    std::vector<std::pair<std::string, Raster>> v;
    v.emplace_back("bosssmall.png", strip(18, 19, 10, kInk, [](Raster& f, int k) { walkingBomb(f, k, false); }));
    v.emplace_back("bossbig.png", strip(30, 28, 10, kInk, [](Raster& f, int k) { walkingBomb(f, k, true); }));
    v.emplace_back("bug_gun.png", strip(15, 15, 10, kInk, bugGun));
    v.emplace_back("bug_body.png", strip(42, 30, 2, kInk, bugBody));
    v.emplace_back("bug_leg.png", strip(44, 25, 3, kInk, bugLegs));
    v.emplace_back("fire.png", strip(5, 10, 2, 0, jet));
    v.emplace_back("arm.png", strip(35, 40, 4, kInk, bigArm));
    v.emplace_back("leg.png", single(40, 24, kInk, bigLegs));
    v.emplace_back("body.png", single(42, 42, kInk, bigBody));
    v.emplace_back("body_injured.png", single(48, 30, kInk, bigWreck));
    v.emplace_back("bossrobot.png", strip(24, 30, 10, kInk, robot));
    v.emplace_back("UFO.png", strip(51, 46, 3, kInk, ufo));
    v.emplace_back("UFOFire.png", strip(16, 11, 2, 0, ufoFire));
    v.emplace_back("khicau.png", single(118, 54, kInk, airship));
    v.emplace_back("gun.png", single(12, 30, kInk, gunMount));
    v.emplace_back("bomb.png", single(10, 14, kInk, droppedBomb));
    v.emplace_back("fan1.png", strip(4, 23, 2, 0, blade));
    v.emplace_back("fan2.png", single(6, 7, kInk, lamp));
    v.emplace_back("gunbig.png", single(20, 32, kInk, hangingBomb));
    v.emplace_back("mainGun.png", strip(21, 20, 2, kInk, balloonGun));
    v.emplace_back("eye.png", strip(12, 12, 3, kInk, eyeball));
    v.emplace_back("ma.png", strip(35, 32, 4, 0x3A2A5A, [](Raster& f, int k) { ghostFrame(f, k, false); }));
    v.emplace_back("ma2.png", strip(35, 32, 4, 0x1A4A3A, [](Raster& f, int k) { ghostFrame(f, k, true); }));
    v.emplace_back("back_fan.png", single(22, 30, kInk, tailFan));
    v.emplace_back("front_fan.png", single(16, 10, kInk, topEngine));
    v.emplace_back("injured.png", strip(14, 12, 3, 0, tear));
    v.emplace_back("spider.png", strip(41, 22, 4, kInk, spiderHalf));
    v.emplace_back("diamond.png", single(12, 12, kInk, gem));
    return v;
}

std::vector<Asset> bossAssets() {
    std::vector<Asset> a;
    a.push_back(kit::framed("", "item/box.png", 26, 24, 1, kInk,
                            [](Raster& f, int, int) { giftBox(f, 0xD83A3A, kGold); }));
    a.push_back(kit::framed("", "item/bongbong.png", 35, 35, 2, 0, [](Raster& f, int k, int) { bubble(f, k); }));
    a.push_back(kit::framed("", "item/box2.png", 20, 18, 1, kInk,
                            [](Raster& f, int, int) { giftBox(f, 0x2E86DE, 0xF4F4F4); }));
    a.push_back(kit::framed("", "item/boxEmpty.png", 26, 24, 1, kInk, [](Raster& f, int, int) { emptyBox(f); }));
    return a;
}

}  // namespace assetgen
