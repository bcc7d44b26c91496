/*
 * Paints the small effect sprites of the game (explosions, smoke, lightning, splashes, ice,
 * debris) and lists them as assets. Each painter fills one frame from its index k, and from the
 * frame count n where it needs to know how far the animation has run. Painters keep nothing
 * between calls, so a frame depends only on its arguments and the raster's size. effectAssets()
 * joins each painter to a pack, file name, frame size, frame count and outline colour through
 * framed(), and several strips share one painter with different colours.
 */
#include "EffectArt.h"

#include <algorithm>
#include <cmath>

#include "ArtKit.h"

namespace assetgen {

namespace {

using kit::alpha;
using kit::framed;
using kit::kPi;
using kit::shade;

constexpr uint32_t kInk = 0x2A1A14;  // outline of warm pieces
constexpr uint32_t kNavy = 0x14305A;  // outline of cold pieces

// A blast: a ring of flame that grows, then turns to smoke; frame k of n.
void blast(Raster& f, int k, int n) {
    const int cx = f.width() / 2, cy = f.height() / 2;
    const double t = double(k + 1) / n;
    // The radius grows evenly and ends 2 short of the nearer half-size. At 59 by 64 with n = 5
    // that half is 29, so r runs 11, 15, 19, 23, 27.
    const int r = int(8 + t * (std::min(cx, cy) - 10));
    // The last two frames are smoke and the ones before them fire: with n = 5, k = 0 to 2 burn, 3
    // is brown smoke and 4 is grey.
    if (k < n - 2) {
        for (int i = 0; i < 10; ++i) {
            // Adding k turns the ring by one radian a frame, so the flame lobes do not sit at the
            // same angles while they grow.
            const double a = 2 * kPi * i / 10 + k;
            f.fillDisc(cx + int(std::cos(a) * r * 0.55), cy + int(std::sin(a) * r * 0.55), r / 2, opaque(0xF0641E));
        }
        f.fillDisc(cx, cy, r * 2 / 3, opaque(0xFFA426));
        f.fillDisc(cx - 2, cy - 2, r / 3, opaque(0xFFE45C));
        if (k == 0) f.fillDisc(cx - 1, cy - 1, r / 5 + 1, opaque(0xFFFFF0));
    } else {
        const uint32_t grey = k == n - 1 ? 0x8A8A8A : 0x6A5A52;
        for (int i = 0; i < 7; ++i) {
            const double a = 2 * kPi * i / 7 + 0.4;
            f.fillDisc(cx + int(std::cos(a) * r * 0.5), cy + int(std::sin(a) * r * 0.4), r / 3, opaque(grey));
        }
        f.fillDisc(cx, cy, r / 2, shade(grey, 1.25));
        // A last ember glows in the first smoke frame only, which softens the change from fire to
        // grey.
        if (k == n - 2) f.fillDisc(cx, cy + 2, r / 4, opaque(0xF08A2A));
    }
}

void puff(Raster& f, int k, int n, uint32_t rgb) {
    const int cx = f.width() / 2, cy = f.height() / 2;
    // Shrinks to 65% of the starting radius by the last frame: at 14 by 15 with n = 3, r is 6, 4,
    // 3. The inner max keeps a one-frame strip from dividing 0 by 0, and the outer one keeps at
    // least a dot in tiny frames.
    const int r = std::max(1, int((std::min(cx, cy) - 1) * (1.0 - 0.35 * k / std::max(1, n - 1))));
    f.fillDisc(cx, cy, r, opaque(rgb));
    f.fillDisc(cx - r / 3, cy - r / 3, std::max(1, r / 2), shade(rgb, 1.35));
}

void bolt(Raster& f, int k, uint32_t core, uint32_t glow) {
    const int w = f.width(), h = f.height();
    // A small generator seeded from k alone, so every run draws the same bolts, and two strips of
    // equal size differ only in colour. Unsigned arithmetic is needed because the multiplication
    // is meant to wrap. Adding, removing or reordering rnd calls changes all the bolts that follow
    // in the frame.
    unsigned s = 17u + unsigned(k) * 31u;
    auto rnd = [&s](int m) {
        s = s * 1103515245u + 12345u;
        return int((s >> 16) % unsigned(m));
    };
    for (int b = 0; b < 3; ++b) {
        int x = w / 2 + rnd(21) - 10, y = 2;
        while (y < h - 4) {
            // Each step strays up to 8 pixels sideways and drops 6 to 11. The clamp leaves room at
            // the sides for the 3-wide glow, but ny has no limit: at height 64 a step from 59 can
            // end at 70, so line() must accept points below the frame.
            const int nx = std::clamp(x + rnd(17) - 8, 3, w - 4), ny = y + 6 + rnd(6);
            f.line(x, y, nx, ny, opaque(glow), 3);
            // The thin core goes over the wide glow; in the other order the glow would hide it.
            f.line(x, y, nx, ny, opaque(core), 1);
            x = nx;
            y = ny;
        }
    }
    // Only even frames light the foot of the bolt, which makes it flicker.
    if (k % 2 == 0) f.fillDisc(w / 2, h - 8, 6, alpha(glow, 170));
}

void splashColumn(Raster& f, int k, int n) {
    const int w = f.width(), h = f.height();
    // The column climbs up to the frame after the middle, then drops. With h = 48 and n = 4 the
    // factors 1, 2, 3, 1 over 3 give top = 30, 17, 4, 30. Multiplying before the integer division
    // matters: dividing first would leave a height of 0 in all but the tallest frame.
    const int top = h - 6 - (h - 10) * (k < n / 2 + 1 ? k + 1 : n - k) / (n / 2 + 1);
    f.fillPolygon({{w / 2 - 4, h - 1}, {w / 2 - 2, top}, {w / 2 + 2, top}, {w / 2 + 4, h - 1}}, opaque(0x3C8EE0));
    f.fillPolygon({{2, h - 1}, {w / 2 - 9, top + 10}, {w / 2 - 5, h - 1}}, opaque(0x3C8EE0));
    f.fillPolygon({{w - 3, h - 1}, {w / 2 + 8, top + 10}, {w / 2 + 4, h - 1}}, opaque(0x3C8EE0));
    f.line(w / 2 - 1, top + 2, w / 2 - 1, h - 4, opaque(0xCFEFFF));
    // The drops have a fixed spacing, x = 4, 12, 20, 28, chosen for a frame 32 wide; they do not
    // spread with a wider one.
    for (int i = 0; i < 4; ++i) f.fillDisc(4 + i * 8, top + (i % 2) * 6 + 2, 2, opaque(0x9ED4FF));
}

void sparkleRing(Raster& f, int k, uint32_t rgb) {
    const int cx = f.width() / 2, cy = f.height() / 2;
    const int r = 6 + k * 3;
    for (int i = 0; i < 8; ++i) {
        // The twist of 0.4 radians a frame is about half the gap between two sparks (0.785), so
        // the ring is seen to turn as it widens.
        const double a = 2 * kPi * i / 8 + k * 0.4;
        const int x = cx + int(std::cos(a) * r), y = cy + int(std::sin(a) * r);
        f.fillPolygon({{x, y - 3}, {x + 1, y}, {x, y + 3}, {x - 1, y}}, opaque(rgb));
        f.fillPolygon({{x - 3, y}, {x, y - 1}, {x + 3, y}, {x, y + 1}}, opaque(rgb));
    }
    // The centre shrinks 3, 2, 1 and then stays at 1; without the min it would reach radius 0 at k
    // = 3.
    f.fillDisc(cx, cy, 3 - std::min(k, 2), opaque(0xFFFFFF));
}

void star(Raster& f, int cx, int cy, int r, uint32_t rgb) {
    std::vector<std::pair<int, int>> pts;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up, as y grows downwards, and alternates tips with inner corners at 45%
        // of the radius.
        const double a = -kPi / 2 + kPi * i / 5;
        const double rr = i % 2 == 0 ? r : r * 0.45;
        // Rounds to the nearest pixel, since truncation would pull corners towards the centre.
        // With r = 5 the first inner corner is at (1.32, -1.82) and lands on (1, -2), not (1, -1).
        pts.push_back({cx + int(std::lround(std::cos(a) * rr)), cy + int(std::lround(std::sin(a) * rr))});
    }
    f.fillPolygon(pts, opaque(rgb));
    f.fillDisc(cx - 1, cy - 1, std::max(1, r / 4), shade(rgb, 1.5));
}

void feather(Raster& f, int k, uint32_t rgb) {
    const int w = f.width(), h = f.height();
    // The midrib tips one way on even frames and the other way on odd ones, so the feather seems
    // to flutter.
    const int tilt = (k % 2 == 0) ? 1 : -1;
    f.fillEllipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, opaque(rgb));
    f.line(2, h / 2 + tilt, w - 3, h / 2 - tilt, shade(rgb, 0.7));
}

void leaf(Raster& f, int k, uint32_t rgb) {
    const int w = f.width(), h = f.height();
    // Over four frames the leaf shifts 0, 1, 1, 0 pixels, a sway that loops without a jump.
    const int dx = (k == 1 || k == 2) ? 1 : 0;
    f.fillEllipse(w / 2 + dx, h / 2, w / 2 - 1, std::max(1, h / 2 - 1), opaque(rgb));
    f.line(1, h / 2, w - 2, h / 2, shade(rgb, 0.7));
}

void shard(Raster& f, int k, uint32_t rgb) {
    const int w = f.width(), h = f.height();
    // Odd frames pull both side corners in by 2, so the shard looks as if it turns: at width 16
    // they move from 1 and 14 to 3 and 12.
    const int o = k % 2 == 0 ? 0 : 2;
    f.fillPolygon({{1 + o, h - 2}, {w / 2, 1}, {w - 2 - o, h / 2}, {w / 2 + 1, h - 1}}, alpha(rgb, 220));
    f.line(w / 2, 2, w / 2 + 1, h - 3, opaque(0xFFFFFF));
}

void tornadoPuff(Raster& f, int k) {
    // One ring of the whirlwind: a grey swirl whose light streaks move round over the three frames.
    const int w = f.width(), h = f.height();
    f.fillEllipse(w / 2, h / 2, w / 2 - 2, h / 2 - 4, opaque(0x8A9AA8));
    f.fillEllipse(w / 2, h / 2 + 2, w / 2 - 6, h / 2 - 9, opaque(0x9AA8B4));
    for (int i = 0; i < 4; ++i) {
        const int y = 7 + i * 6;
        // Takes the values -6, 0 and 6, each streak one step ahead of the one above. The pattern
        // repeats after three frames, so the strip needs that count to loop; the halves used below
        // are exact.
        const int off = ((k + i) % 3) * 6 - 6;
        f.line(7 + off / 2, y, w - 9 + off / 2, y + 2, opaque(0xDDE6EE), 2);
    }
}

void whirl(Raster& f, int k) {
    const int cx = f.width() / 2;
    for (int i = 0; i < 5; ++i) {
        const int y = 5 + i * 5;
        // The rings narrow downwards into a funnel, with half-widths 13, 11, 9, 7, 5.
        const int rx = 3 + (5 - i) * 2;
        // Since k and i are added, a ring takes in the next frame the offset of the ring below it,
        // and the wobble travels up the funnel.
        const int off = int(std::sin((k + i) * 1.3) * 2);
        f.fillEllipse(cx + off, y, rx, 2, opaque(0xC8E6F0));
        f.set(cx + off - rx + 1, y, opaque(0x6FA8C0));
    }
}

void batFrame(Raster& f, int k) {
    const int cx = f.width() / 2, cy = f.height() / 2;
    // Moves the wing tips only: 5 pixels above the body's middle in the first frame, 3 below it in
    // the other.
    const int up = k == 0 ? -5 : 3;
    f.fillPolygon({{cx, cy}, {1, cy + up}, {4, cy + 2}, {7, cy}, {9, cy + 3}}, opaque(0x4A3A5A));
    f.fillPolygon({{cx, cy}, {f.width() - 2, cy + up}, {f.width() - 5, cy + 2}, {f.width() - 8, cy}, {f.width() - 10, cy + 3}},
                  opaque(0x4A3A5A));
    f.fillEllipse(cx, cy + 1, 3, 4, opaque(0x5C4A6E));
    f.set(cx - 1, cy, opaque(0xFF5050));
    f.set(cx + 1, cy, opaque(0xFF5050));
}

void flame(Raster& f, int k) {
    const int w = f.width(), h = f.height();
    for (int i = 0; i < 3; ++i) {
        const int x = 8 + i * 12 + ((k + i) % 2) * 2;
        // The tip heights cycle through 6, 9, 12, 15. Doubling i keeps the outer tongues in step
        // and the middle one two frames apart from them.
        const int top = 6 + ((k + i * 2) % 4) * 3;
        f.fillPolygon({{x - 7, h - 2}, {x, top}, {x + 7, h - 2}}, opaque(0xF05A1E));
        f.fillPolygon({{x - 4, h - 2}, {x, top + 10}, {x + 4, h - 2}}, opaque(0xFFC23A));
    }
    f.fillRect(4, h - 6, w - 8, 4, opaque(0xFFE070));
}

void mushroom(Raster& f, int k, int) {
    const int w = f.width(), h = f.height();
    const int grow = k * 5;
    // The stem's top rises by grow / 2 and its height grows by the same amount, so the foot stays
    // put: at h = 62 the tops 27, 25, 22 plus heights 31, 33, 36 all give 58.
    f.fillRect(w / 2 - 5, h / 2 - 4 - grow / 2, 10, h / 2 + grow / 2, opaque(0xE07A2A));
    f.fillRect(w / 2 - 3, h / 2 - 2 - grow / 2, 3, h / 2 + grow / 2 - 4, opaque(0xFFC060));
    f.fillEllipse(w / 2, 16 - grow / 3, 16 + k * 3, 10 + k, opaque(0xF0A030));
    f.fillEllipse(w / 2 - 4, 13 - grow / 3, 8 + k, 5, opaque(0xFFE080));
    f.fillEllipse(w / 2, h - 5, 18 + k * 2, 4, opaque(0x8A6A5A));
}

void iceBurst(Raster& f, int k, int) {
    const int cx = f.width() / 2, cy = f.height() / 2;
    const int r = 6 + k * 3;
    for (int i = 0; i < 6; ++i) {
        const double a = 2 * kPi * i / 6 + 0.26;
        const int x = cx + int(std::cos(a) * r), y = cy + int(std::sin(a) * r);
        // The second corner is set 3 pixels off the tip at right angles to the spike, so each
        // spike is a sliver on one side of its white line.
        f.fillPolygon({{cx, cy}, {x + int(std::sin(a) * 3), y - int(std::cos(a) * 3)}, {x, y}}, opaque(0xA8E4FF));
        f.line(cx, cy, x, y, opaque(0xFFFFFF));
    }
    f.fillDisc(cx, cy, 3, opaque(0xE0F6FF));
}

void poisonCloud(Raster& f, int k, int n) {
    const int cx = f.width() / 2, cy = f.height() / 2;
    // Grows to 2 less than the half-size in the last frame: at 32 by 32 with n = 4, r is 6, 9, 11,
    // 14.
    const int r = 4 + (k + 1) * (std::min(cx, cy) - 6) / n;
    f.fillDisc(cx - r / 2, cy + 2, r * 2 / 3, opaque(0x5CB83A));
    f.fillDisc(cx + r / 2, cy + 1, r * 2 / 3, opaque(0x5CB83A));
    f.fillDisc(cx, cy - r / 3, r * 3 / 4, opaque(0x7AD44C));
    f.fillDisc(cx - 2, cy - r / 2, std::max(1, r / 4), opaque(0xC8F08A));
}

void dynamite(Raster& f, int k) {
    // The sticks are 4 high but 3 apart, so they overlap by a row and leave no gap; the darker
    // middle one keeps them distinct.
    for (int i = 0; i < 3; ++i) f.fillRoundRect(3, 4 + i * 3, 18, 4, 1, opaque(i == 1 ? 0xD8362A : 0xE8483A));
    f.fillRect(7, 4, 3, 10, opaque(0x5A3A22));
    f.line(21, 6, 25, 2, opaque(0x4A3A2A));
    if (k == 0) {
        f.fillDisc(25, 2, 2, opaque(0xFFD23A));
        f.set(25, 2, opaque(0xFFFFFF));
    }
}

void iceBlock(Raster& f) {
    const int w = f.width(), h = f.height();
    f.fillRoundRect(1, 1, w - 2, h - 2, 3, alpha(0x9ED8F6, 190));
    f.fillRect(4, 4, w / 3, 3, alpha(0xFFFFFF, 220));
    f.line(w - 8, 6, w - 4, h - 8, alpha(0xFFFFFF, 200));
    f.line(6, h - 6, w / 2, h - 12, alpha(0x6AB4E0, 230));
}

void rock(Raster& f, int k) {
    const int w = f.width(), h = f.height();
    const int o = k % 2;
    f.fillPolygon({{1 + o, h / 2}, {w / 3, 1}, {w - 2, 2 + o}, {w - 2 - o, h - 2}, {w / 3, h - 1}}, opaque(0x8A6A4A));
    f.fillRect(w / 3, 2, 2, 2, opaque(0xB0906A));
}

void flake(Raster& f) {
    // One centre serves both axes, so the frame must be square, and an odd size such as 5 makes
    // the arms equal.
    const int c = f.width() / 2;
    f.line(c, 0, c, f.height() - 1, opaque(0xFFFFFF));
    f.line(0, c, f.width() - 1, c, opaque(0xFFFFFF));
    f.set(c - 1, c - 1, opaque(0xDDF2FF));
    f.set(c + 1, c + 1, opaque(0xDDF2FF));
    f.set(c - 1, c + 1, opaque(0xDDF2FF));
    f.set(c + 1, c - 1, opaque(0xDDF2FF));
}

void mouse(Raster& f) {
    const int w = f.width(), h = f.height();
    f.fillPolygon({{2, 4}, {w / 2, h / 2}, {w - 3, 4}, {w - 5, h - 5}, {w / 2, h - 2}, {4, h - 5}}, opaque(0x6A5A4A));
    f.fillEllipse(w / 2, h / 2 + 1, 4, 5, opaque(0x8A7A6A));
    f.set(w / 2 - 2, h / 2 - 1, opaque(0xFFFFFF));
    f.set(w / 2 + 2, h / 2 - 1, opaque(0xFFFFFF));
}

void plucked(Raster& f) {
    const int w = f.width(), h = f.height();
    f.fillEllipse(w / 2, h / 2 + 2, w / 2 - 3, h / 2 - 4, opaque(0xF4D2B0));
    f.fillDisc(w - 6, 5, 3, opaque(0xF4D2B0));
    f.fillPolygon({{w - 3, 5}, {w - 1, 6}, {w - 3, 7}}, opaque(0xF0A020));
    f.fillRect(w - 7, 1, 3, 2, opaque(0xE03A2A));
    f.line(6, h - 4, 5, h - 1, opaque(0xF0A020));
    f.line(10, h - 4, 11, h - 1, opaque(0xF0A020));
}

// The first frame keeps the drops close to the ground; any later one throws them to the edges and
// widens the water line, from 7 to 11 pixels at width 13. The unused frame count lets framed()
// take the function directly.
void rainSplash(Raster& f, int k, int) {
    const int w = f.width(), h = f.height();
    if (k == 0) {
        f.set(w / 2, h - 3, opaque(0xDDEEFF));
        f.set(w / 2 - 2, h - 2, opaque(0xDDEEFF));
        f.set(w / 2 + 2, h - 2, opaque(0xDDEEFF));
        f.fillRect(w / 2 - 3, h - 1, 7, 1, opaque(0xA8C8E0));
    } else {
        f.set(1, 2, opaque(0xDDEEFF));
        f.set(w - 2, 2, opaque(0xDDEEFF));
        f.set(w / 2, 0, opaque(0xDDEEFF));
        f.fillRect(1, h - 1, w - 2, 1, opaque(0xA8C8E0));
    }
}

}  // namespace

// Painters that already take (raster, k, n) are passed as they are; the others are wrapped in a
// lambda that fixes their colours or drops unused arguments. Frame sizes must suit the painters
// that use fixed coordinates, such as dynamite and flame.
std::vector<Asset> effectAssets() {
    const std::string fx = "effect/effect";
    std::vector<Asset> a;
    // Explosion strips.
    a.push_back(framed(fx, "ex3.png", 59, 64, 5, kInk, blast));
    a.push_back(framed(fx, "teleport_eff.png", 32, 32, 4, kNavy,
                       [](Raster& f, int k, int) { sparkleRing(f, k, 0x5CE6FF); }));
    a.push_back(framed(fx, "waterBum.png", 32, 48, 4, kNavy, splashColumn));
    a.push_back(framed(fx, "Eff.png", 40, 40, 4, kInk, [](Raster& f, int k, int) { sparkleRing(f, k, 0xFFD23A); }));
    a.push_back(framed(fx, "tangHinhEffect.png", 24, 32, 4, 0, [](Raster& f, int k, int) {
        // The widths run through 9, 8, 7, 6 and shift by one band a frame, a ripple that closes
        // after four frames, while the white spark slides down to the right.
        for (int i = 0; i < 4; ++i) f.fillEllipse(12, 6 + i * 7, 9 - ((i + k) % 4), 3, alpha(0xC890FF, 150));
        f.set(6 + k * 3, 4 + k * 6, opaque(0xFFFFFF));
    }));
    a.push_back(framed(fx, "mua.png", 13, 7, 2, 0, rainSplash));
    a.push_back(framed(fx, "bomnguyentu.png", 48, 62, 3, kInk, mushroom));
    a.push_back(framed(fx, "electric.png", 59, 64, 7, 0, [](Raster& f, int k, int) { bolt(f, k, 0xFFFFE0, 0xFFD800); }));
    a.push_back(framed(fx, "electric2.png", 59, 64, 7, 0, [](Raster& f, int k, int) { bolt(f, k, 0xF0E8FF, 0x8A5CFF); }));
    a.push_back(framed(fx, "freeze.png", 40, 40, 4, kNavy, iceBurst));
    a.push_back(framed(fx, "khoidoc.png", 32, 32, 4, 0x1E4A14, poisonCloud));
    a.push_back(framed(fx, "dongbang.png", 32, 40, 1, kNavy, [](Raster& f, int, int) { iceBlock(f); }));
    a.push_back(framed(fx, "thuocno.png", 28, 15, 2, kInk, [](Raster& f, int k, int) { dynamite(f, k); }));
    // Particle strips.
    a.push_back(framed(fx, "smoke.png", 14, 15, 3, 0x505050, [](Raster& f, int k, int n) { puff(f, k, n, 0xC8C8C8); }));
    a.push_back(framed(fx, "blacksmoke.png", 12, 13, 3, 0x181818, [](Raster& f, int k, int n) { puff(f, k, n, 0x4A4A4A); }));
    a.push_back(framed(fx, "blueSmoke.png", 10, 10, 3, 0x1E3A6A, [](Raster& f, int k, int n) { puff(f, k, n, 0x7AA8E8); }));
    a.push_back(framed(fx, "longga.png", 16, 10, 4, 0x6A5030, [](Raster& f, int k, int) { feather(f, k, 0xFFF2D0); }));
    a.push_back(framed(fx, "chuotbay.png", 22, 18, 1, 0x2A2018, [](Raster& f, int, int) { mouse(f); }));
    a.push_back(framed(fx, "gatruilong.png", 19, 17, 1, 0x6A3A1A, [](Raster& f, int, int) { plucked(f); }));
    a.push_back(framed(fx, "water.png", 3, 3, 3, 0, [](Raster& f, int k, int) {
        // Fades by 60 a frame: opacity 255, 195, 135. More than five frames would take it below 0.
        f.fillRect(0, 0, 3, 3, alpha(0x5AAEF0, 255 - k * 60));
        f.set(0, 0, opaque(0xDDF0FF));
    }));
    a.push_back(framed(fx, "lacay.png", 8, 5, 4, 0, [](Raster& f, int k, int) { leaf(f, k, 0x5AB43A); }));
    a.push_back(framed(fx, "blueSmoke2.png", 10, 10, 3, 0x14506A, [](Raster& f, int k, int n) { puff(f, k, n, 0x8AF0FF); }));
    a.push_back(framed(fx, "lacay2.png", 16, 10, 4, 0x1E5A1E, [](Raster& f, int k, int) { leaf(f, k, 0x7CD44A); }));
    a.push_back(framed(fx, "khoi.png", 27, 27, 5, 0x3A3A3A, [](Raster& f, int k, int n) { puff(f, k, n, 0xA09890); }));
    a.push_back(framed(fx, "smoke2.png", 14, 15, 8, 0x505050, [](Raster& f, int k, int n) { puff(f, k, n, 0xDADADA); }));
    a.push_back(framed(fx, "smokeFire.png", 14, 15, 7, kInk, [](Raster& f, int k, int n) {
        // The puff cools as it shrinks: orange in frames 0 to 2, brown in 3 and 4, grey in 5 and
        // 6.
        puff(f, k, n, k < 3 ? 0xF08A2A : k < 5 ? 0xB05A3A : 0x707070);
    }));
    // The tornado column cuts it into three 40 × 32 puffs.
    a.push_back(framed(fx, "locxoay.png", 40, 32, 3, 0x3A4A5A, [](Raster& f, int k, int) { tornadoPuff(f, k); }));
    a.push_back(framed(fx, "lua.png", 41, 47, 4, kInk, [](Raster& f, int k, int) { flame(f, k); }));
    // Loose effect files.
    a.push_back(framed("", "effect/poison-attack.png", 12, 12, 3, 0x1E4A14,
                       [](Raster& f, int k, int n) { poisonCloud(f, k, n); }));
    a.push_back(framed("", "effect/star.png", 11, 11, 1, 0x6A4A00, [](Raster& f, int, int) { star(f, 5, 5, 5, 0xFFD83A); }));
    // Shares its base name with the tornado strip of the effect pack but is a separate picture
    // with its own painter, so a change to one leaves the other as it was.
    a.push_back(framed("", "effect/locxoay.png", 32, 32, 3, 0x2A5A70, [](Raster& f, int k, int) { whirl(f, k); }));
    a.push_back(framed("", "effect/bat.png", 19, 19, 2, 0x181020, [](Raster& f, int k, int) { batFrame(f, k); }));
    a.push_back(framed("", "tuyet.png", 5, 5, 1, 0, [](Raster& f, int, int) { flake(f); }));
    // Flying pieces of the "bg" pack.
    a.push_back(framed("map/bg", "rock1.png", 8, 7, 1, 0x3A2A1A, [](Raster& f, int, int) { rock(f, 0); }));
    a.push_back(framed("map/bg", "rock2.png", 12, 12, 4, 0x3A2A1A, [](Raster& f, int k, int) { rock(f, k); }));
    a.push_back(framed("map/bg", "cobay.png", 16, 10, 4, 0x2A5A6A, [](Raster& f, int k, int) { shard(f, k, 0xBFEFFF); }));
    return a;
}

}  // namespace assetgen
