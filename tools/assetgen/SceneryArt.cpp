/*
 * Paints the outdoor scenery from simple shapes and lists it as assets. sceneryAssets ties each
 * file name, size, frame count and edge colour to a painter, and most painters take their
 * measurements from the raster they are given, so one painter can serve several sizes. Shapes are
 * laid from back to front, with bottom bands and waterlines put on late to cover the feet of what
 * stands there. Where a shape may cross the side of a strip, wrapped repeats it so that the strip
 * can be set side by side. Scattered things take their places from a Dice with a fixed seed, so
 * each run gives the same picture, and the order of the rolls is part of the design.
 */
#include "SceneryArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ArtKit.h"

namespace assetgen {

namespace {

using kit::alpha;
using kit::fillRidge;
using kit::framed;
using kit::kPi;
using kit::ridge;
using kit::shade;

// Calls f(x0) for a shape at x and its copies one strip width to either side, so that strips tile.
template <class F>
void wrapped(int x, int w, F f) {
    // The raster clips what falls outside, so only the parts that cross an edge show up twice. In
    // a strip 72 wide, a disc of radius 5 at x = 70 loses columns 72 to 75, and the copy at -2
    // paints them as columns 0 to 3.
    f(x - w);
    f(x);
    f(x + w);
}

// Tiny deterministic random numbers for placing scenery.
struct Dice {
    unsigned s;
    // Returns 0 to m - 1, and 0 for an m below 1, which also avoids dividing by zero. The upper
    // bits are used because the low bits of such a generator repeat quickly. Each roll moves the
    // state on, so adding or removing one changes everything placed after it. Seed 7 first yields
    // 52332, so d(6) is 0.
    int operator()(int m) {
        s = s * 1103515245u + 12345u;
        return int((s >> 16) % unsigned(std::max(1, m)));
    }
};

// The upper disc starts at row 0 and the body ellipse ends at row h - 1, whatever the height. At
// 64 × 28 the body is centred on row 19 with a radius of 8 and so reaches row 27.
void cloudShape(Raster& f, uint32_t rgb) {
    const int w = f.width(), h = f.height();
    f.fillEllipse(w / 2, h - h / 3, w / 2 - 1, h / 3 - 1, opaque(rgb));
    f.fillDisc(w / 3, h / 2, h / 3, opaque(rgb));
    f.fillDisc(w * 3 / 5, h / 3 + 1, h / 3 + 1, opaque(rgb));
    f.fillEllipse(w / 2, h - 3, w / 2 - 3, 2, shade(rgb, 0.88));
}

// Needs a square picture, as c is taken from the width and used for both axes. At 44 pixels the
// rays run from 13 to 20 out from the centre and the body has radius 12, so a thin gap separates
// them.
void sunShape(Raster& f, uint32_t body, uint32_t rays) {
    const int c = f.width() / 2;
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * kPi * i / 12;
        f.line(c + int(std::cos(a) * (c - 9)), c + int(std::sin(a) * (c - 9)), c + int(std::cos(a) * (c - 2)),
               c + int(std::sin(a) * (c - 2)), opaque(rays), 2);
    }
    f.fillDisc(c, c, c - 10, opaque(body));
    f.fillDisc(c - 3, c - 3, (c - 10) / 2, shade(body, 1.3));
}

void waves(Raster& f, int k, int) {
    // One 24 × 24 wave tile: crest on top, water body under it (matches inWater's colour).
    f.fillRect(0, 8, 24, 16, opaque(0x2E86D8));
    // One sine period spans the 24 columns, so neighbouring tiles join. Each frame moves the wave
    // by 6 columns, a quarter period, and the crest stays between rows 5 and 11. The inner loop
    // fills the water between a high crest and the block below.
    for (int x = 0; x < 24; ++x) {
        const int crest = 8 + int(std::lround(std::sin((x + k * 6) * 2 * kPi / 24) * 3));
        for (int y = crest; y < 12; ++y) f.set(x, y, opaque(0x2E86D8));
        f.set(x, crest, opaque(0xE8F6FF));
        f.set(x, crest + 1, opaque(0x7CC4F4));
    }
}

void glassRow(Raster& f, uint32_t tint) {
    const int w = f.width(), h = f.height();
    f.fillRect(0, 0, w, h, alpha(tint, 170));
    f.fillRect(0, 0, w, 2, opaque(shade(tint, 1.5)));
    f.fillRect(0, h - 2, w, 2, opaque(shade(tint, 0.6)));
    // line replaces pixels instead of blending, so the streaks have alpha 200 themselves and do
    // not add to the 170 of the pane. The dark right edge comes after them and stays whole.
    for (int x = 6; x < w; x += 21) f.line(x, 3, x + 8, h - 3, alpha(0xFFFFFF, 200), 2);
    f.fillRect(w - 1, 0, 1, h, opaque(shade(tint, 0.6)));
}

void balloonShape(Raster& f, uint32_t rgb) {
    const int w = f.width(), h = f.height();
    const int r = w / 2 - 1;
    f.fillEllipse(w / 2, r + 1, r, r + r / 6, opaque(rgb));
    // The radii are kept at 1 or more because fillEllipse draws nothing for a radius of 0, and a
    // narrow balloon would lose its highlight.
    f.fillEllipse(w / 2 - r / 3, r / 2 + 1, std::max(1, r / 4), std::max(1, r / 3), shade(rgb, 1.4));
    f.line(w / 2, 2 * r + 2, w / 2, h - 4, opaque(0x5A4030));
    f.fillRect(w / 2 - 2, h - 4, 5, 3, opaque(0xA0703A));
}

// ---- Theme strips ---------------------------------------------------------------------------

void haLong(Raster& f) {
    // Limestone islands standing in the sea; the sea line is the picture's middle row.
    const int w = f.width(), h = f.height(), mid = h / 2;
    f.fillRect(0, mid, w, h - mid, opaque(0x1E8CEE));
    const int xs[] = {14, 50, 92, 116};
    const int hs[] = {30, 20, 34, 16};
    for (int i = 0; i < 4; ++i) {
        // xs and hs go together by index: the place of an island and its height above the sea
        // line. The rock reaches two rows below the line, and the reflection, a third of the
        // height, then covers most of that foot.
        wrapped(xs[i], w, [&](int x) {
            const int top = mid - hs[i];
            f.fillRoundRect(x - 9, top, 18, hs[i] + 2, 7, opaque(0x6E8A7A));
            f.fillRoundRect(x - 9, top, 6, hs[i] + 2, 3, opaque(0x5A7466));
            f.fillEllipse(x, top + 2, 9, 4, opaque(0x3E9A4A));
            f.fillRect(x - 8, mid, 16, hs[i] / 3, opaque(0x1A78CC));  // reflection
        });
    }
    // The start column changes with the row so that the glints do not line up: row 44 gives 308 %
    // 19 = 4.
    for (int y = mid + 4; y < h; y += 7)
        for (int x = (y * 7) % 19; x < w; x += 23) f.fillRect(x, y, 6, 1, opaque(0x8CCBF8));
    // Drawn last so that the bright sea line runs unbroken across the islands.
    f.fillRect(0, mid, w, 1, opaque(0x9CD4FA));
}

void riceFields(Raster& f) {
    const int w = f.width(), h = f.height();
    fillRidge(f, w, h, 4, 10, 1, opaque(0x5CA848), opaque(0x74C05A), 2);
    const uint32_t rows[] = {0x8CD05A, 0x6CBC48, 0x9ED86A, 0x78C450};
    for (int i = 0; i < 4; ++i) {
        // Four bands of 9 rows start at 22, 31, 40 and 49. The last ends at row 57, and in a strip
        // 60 high the water painted afterwards covers it from row 56.
        const int y = 22 + i * 9;
        f.fillRect(0, y, w, 9, opaque(rows[i]));
        f.fillRect(0, y, w, 1, opaque(0x4A8A30));
        // The tufts stand 8 apart and are shifted by 0, 5, 2 and 7 in the four bands. The strip's
        // width of 64 is a multiple of 8, so the spacing carries on into the next copy.
        for (int x = (i * 5) % 8; x < w; x += 8) f.fillRect(x, y + 3, 2, 3, opaque(0x3E8A2C));
    }
    f.fillRect(0, h - 4, w, 4, opaque(0x7ABCE0));  // water of the lowest paddy
    wrapped(40, w, [&](int x) {
        f.fillPolygon({{x - 7, 20}, {x, 13}, {x + 7, 20}}, opaque(0xC8A050));
        f.fillRect(x - 5, 20, 10, 6, opaque(0x8A6A3A));
    });
}

void snowHills(Raster& f) {
    const int w = f.width(), h = f.height();
    fillRidge(f, w, h, 2, 16, 2, opaque(0xDCEEFA), opaque(0xFFFFFF), 3);
    for (int x = 0; x < w; ++x) {
        // The numbers 2, 16, 2 repeat those given to fillRidge above and must change with them, or
        // the dashes leave the hill's contour. Dashes are 8 columns on and 8 off, which fits the
        // width of 64 four times.
        const int y0 = ridge(x, w, 2, 16, 2);
        if (x % 16 < 8) f.set(x, y0 + 6, opaque(0xB4D4EC));
    }
    f.fillRect(0, h - 6, w, 6, opaque(0x1E6A8A));
}

// base is the row just under the trunk, and all parts are fractions of height. At height 60 the
// trunk takes the lowest 20 rows, a round crown of radius 20 is centred 40 above the base, and the
// three pine tiers start 60, 48 and 36 above it, the lowest overlapping the trunk.
void tree(Raster& f, int x, int base, int height, uint32_t leaves, uint32_t trunk, bool pine) {
    f.fillRect(x - 1, base - height / 3, 3, height / 3, opaque(trunk));
    if (pine) {
        for (int i = 0; i < 3; ++i) {
            const int top = base - height + i * height / 5;
            const int half = height / 5 + i * 2;
            f.fillPolygon({{x - half, top + height / 3}, {x, top}, {x + half, top + height / 3}}, opaque(leaves));
        }
    } else {
        f.fillDisc(x, base - height * 2 / 3, height / 3, opaque(leaves));
        f.fillDisc(x - height / 8, base - height * 3 / 4, height / 7, shade(leaves, 1.25));
    }
}

void forest(Raster& f) {
    const int w = f.width(), h = f.height();
    Dice d{7};
    for (int i = 0; i < 6; ++i) {
        // Position and height are rolled before wrapped is called, so the three copies of a tree
        // are identical and match at the seam. This back row is 60 to 109 high; the row drawn
        // after it is 40 to 69 and stands in front.
        const int x = i * 12 + d(6), height = 60 + d(50);
        wrapped(x, w, [&](int xx) { tree(f, xx, h, height, 0x2E7A3A, 0x5A3A22, i % 2 == 0); });
    }
    for (int i = 0; i < 5; ++i) {
        const int x = 6 + i * 15 + d(5), height = 40 + d(30);
        wrapped(x, w, [&](int xx) { tree(f, xx, h, height, 0x3E9A46, 0x6A4428, i % 2 == 1); });
    }
    f.fillRect(0, h - 6, w, 6, opaque(0x2A6A30));
}

void dunes(Raster& f, uint32_t sand, int amp, int seed, bool near) {
    const int w = f.width(), h = f.height();
    fillRidge(f, w, h, 4, amp, seed, opaque(sand), shade(sand, 1.2), 3);
    if (near) {
        Dice d{unsigned(seed)};
        for (int i = 0; i < 3; ++i) {
            // The plants fall between columns 22 and 197 of the 226-wide strip, so they need no
            // wrapped copies. Their base lies 8 rows below the ridge value, which plants the stems
            // in the sand; the ridge numbers must match those given to fillRidge.
            const int x = 30 + i * 70 + d(20);
            const int base = ridge(x % w, w, 4, amp, seed) + 8;
            f.fillRoundRect(x - 2, base - 20, 5, 22, 2, opaque(0x4A9A3A));
            f.fillRoundRect(x - 8, base - 14, 4, 9, 2, opaque(0x4A9A3A));
            f.fillRect(x - 6, base - 8, 5, 3, opaque(0x4A9A3A));
            f.fillRoundRect(x + 5, base - 17, 4, 9, 2, opaque(0x4A9A3A));
            f.fillRect(x + 2, base - 11, 5, 3, opaque(0x4A9A3A));
        }
        f.fillRect(0, h - 8, w, 8, opaque(0x717171));
        f.fillRect(0, h - 8, w, 1, opaque(0x8A8A8A));
    }
}

void mountains(Raster& f, uint32_t rock, uint32_t snow, int amp, int seed) {
    const int w = f.width(), h = f.height();
    for (int x = 0; x < w; ++x) {
        const double t = 2 * kPi * x / w;
        // Whole numbers of waves per width make both ends of the strip meet. The weights 0.7 and
        // 0.3 keep v between 0 and 1, so top lies between 4 and 4 + amp, and a larger v means a
        // higher peak.
        const double v = std::fabs(std::sin(t * 2 + seed)) * 0.7 + std::fabs(std::sin(t * 3 + seed * 2)) * 0.3;
        const int top = 4 + int((1 - v) * amp);
        for (int y = top; y < h; ++y) {
            const bool lit = std::cos(t * 2 + seed) > 0;
            uint32_t c = lit ? rock : (shade(rock, 0.82) & 0xFFFFFFu);
            // Snow covers the first 10 rows of a column, and only where the peak reaches the upper
            // third: with amp 90, top must be below 34.
            if (y < top + 10 && top < 4 + amp / 3) c = snow;
            f.set(x, y, opaque(c));
        }
    }
}

void riverHills(Raster& f) {
    const int w = f.width(), h = f.height();
    fillRidge(f, w, h, 6, 26, 3, opaque(0x5AA84A), opaque(0x78C45C), 3);
    Dice d{3};
    for (int i = 0; i < 9; ++i) {
        const int x = i * 27 + d(10);
        // Trees are rooted 14 rows below the ridge value, on the slope, and are 18 to 25 high, so
        // their tips rise above it. The river is painted afterwards and covers whatever reaches
        // into the bottom 14 rows.
        const int base = ridge(x % w, w, 6, 26, 3) + 14;
        wrapped(x, w, [&](int xx) { tree(f, xx, base, 18 + d(8), 0x2E8A3A, 0x5A3A22, i % 3 == 0); });
    }
    f.fillRect(0, h - 14, w, 14, opaque(0x789FCF));
    for (int x = 3; x < w; x += 17) f.fillRect(x, h - 9, 7, 1, opaque(0xC4D8F0));
}

void city(Raster& f, uint32_t body, uint32_t window, uint32_t lit, int seed, bool night, int minH) {
    const int w = f.width(), h = f.height();
    Dice d{unsigned(seed)};
    int x = 0;
    while (x < w) {
        const int bw = 18 + d(16);
        const int bh = std::min(h - 2, minH + d(h - minH - 4));
        // The wall covers x to right - 1 and the next building starts at right + 2, leaving two
        // clear columns. With x = 0 and bw = 20 the wall ends at column 18 and the next starts at
        // 21. The last building is cut so that column w - 1 stays clear, which puts the seam in a
        // gap.
        const int right = std::min(w, x + bw) - 1;
        const uint32_t c = (d(3) == 0) ? shade(body, 0.86) : opaque(body);
        f.fillRect(x, h - bh, right - x, bh, c);
        f.fillRect(x, h - bh, right - x, 2, shade(body, 1.2));
        if (d(3) == 0) f.fillRect(x + bw / 2 - 1, h - bh - 6, 2, 6, shade(body, 0.7));
        // Windows are 3 × 4 on a grid of 6 × 7. By night about two in three take the lit colour,
        // by day about one in four. Each window costs a roll, so a change to this grid reshapes
        // all the buildings that follow.
        for (int wy = h - bh + 5; wy < h - 4; wy += 7)
            for (int wx = x + 3; wx < right - 3; wx += 6)
                f.fillRect(wx, wy, 3, 4, opaque(night ? (d(3) == 0 ? window : lit) : (d(4) == 0 ? lit : window)));
        x = right + 2;
    }
}

void iceFloes(Raster& f, bool far) {
    const int w = f.width(), h = f.height();
    if (far) {
        // The far strip is only a pale range; its amplitude follows the height, 100 rows for a
        // strip 120 high.
        mountains(f, 0xBCD8EE, 0xFFFFFF, h - 20, 5);
        return;
    }
    fillRidge(f, w, h, h / 3, 20, 4, opaque(0xE4F2FC), opaque(0xFFFFFF), 3);
    const int xs[] = {60, 200, 300};
    for (int x : xs) {
        const int base = h - 18;
        f.fillEllipse(x, base, 16, 12, opaque(0xF4FAFF));
        f.fillRect(x - 16, base, 33, 1, opaque(0xA8C8E0));
        for (int r = 0; r < 3; ++r) f.line(x - 14, base - 4 * r, x + 14, base - 4 * r, opaque(0xC8DCEE));
        f.fillRoundRect(x - 4, base - 6, 8, 7, 3, opaque(0x3A5A7A));
    }
    f.fillRect(0, h - 6, w, 6, opaque(0x9CC4E4));
}

void nightTrees(Raster& f, uint32_t leaves, int seed) {
    const int w = f.width(), h = f.height();
    Dice d{unsigned(seed)};
    // The ground starts at h / 2 + 20 and the trees are rooted 4 rows lower, so no gap can open
    // between trunk and soil. The trees overlap it because they are drawn later.
    f.fillRect(0, h / 2 + 20, w, h / 2 - 20, opaque(shade(leaves, 0.8)));
    for (int i = 0; i < 5; ++i) {
        const int x = i * 22 + d(8), height = h / 2 + 10 + d(h / 3);
        wrapped(x, w, [&](int xx) { tree(f, xx, h / 2 + 24, height, leaves, shade(leaves, 0.6), true); });
    }
}

void caveRock(Raster& f, bool hanging, uint32_t rgb) {
    const int w = f.width(), h = f.height();
    if (hanging) {
        f.fillRect(0, 0, w, h / 3, opaque(rgb));
        // Since x grows by 16, x % 3 runs 1, 2, 0 and the tips end at rows 68, 60 and 76 when h is
        // 80. That pattern repeats every 48 columns, three times in the 144-wide strip.
        for (int x = 4; x < w; x += 16) f.fillPolygon({{x - 6, h / 3}, {x, h - 4 - (x % 3) * 8}, {x + 6, h / 3}}, opaque(rgb));
    } else {
        fillRidge(f, w, h, 8, h / 2, 6, opaque(rgb), shade(rgb, 1.25), 3);
        for (int x = 10; x < w; x += 29) f.fillPolygon({{x - 7, h}, {x, h / 3}, {x + 7, h}}, shade(rgb, 0.85));
    }
}

// An orb web: grey spokes from the hub to the edge (matching the spider's threads) and three
// white rings; the hub is where the web hangs on its thread.
void spiderWebs(Raster& f) {
    const int w = f.width(), h = f.height(), cx = w / 2, cy = h / 2;
    // The ring step is reach / 3, so the picture must be at least 8 pixels each way, or the step
    // is 0 and the ring loop never ends. At 24 × 24 reach is 11 with rings at 3, 6 and 9; at 69 ×
    // 60 it is 29 with rings at 9, 18 and 27.
    const int reach = std::min(w, h) / 2 - 1;
    for (int i = 0; i < 8; ++i) {
        // The extra eighth of pi turns the web by 22.5 degrees, so no spoke coincides with the
        // upright thread drawn below.
        const double a = 2 * kPi * i / 8 + kPi / 8;
        f.line(cx, cy, cx + int(std::lround(std::cos(a) * reach)), cy + int(std::lround(std::sin(a) * reach)),
               opaque(0x7A7A8A));
    }
    for (int r = reach / 3; r <= reach; r += reach / 3)
        for (int i = 0; i < 8; ++i) {
            const double a0 = 2 * kPi * i / 8 + kPi / 8, a1 = 2 * kPi * (i + 1) / 8 + kPi / 8;
            f.line(cx + int(std::lround(std::cos(a0) * r)), cy + int(std::lround(std::sin(a0) * r)),
                   cx + int(std::lround(std::cos(a1) * r)), cy + int(std::lround(std::sin(a1) * r)), opaque(0xF4F4FA));
        }
    f.line(cx, 0, cx, cy, opaque(0x7A7A8A));
    f.fillDisc(cx, cy, 1, opaque(0x5A5A6A));
}

void cloudBank(Raster& f, uint32_t rgb, int seed) {
    const int w = f.width(), h = f.height();
    Dice d{unsigned(seed)};
    f.fillRect(0, h / 2, w, h / 2, opaque(rgb));
    for (int i = 0; i < 6; ++i) {
        // The last puff can sit at column 119 with a radius of up to 27, well past a width of 128,
        // so the wrapped copies are needed here.
        const int x = i * 22 + d(10), r = 14 + d(14);
        wrapped(x, w, [&](int xx) {
            f.fillDisc(xx, h / 2 + 4, r, opaque(rgb));
            f.fillDisc(xx - r / 3, h / 2 - r / 3 + 4, r / 3, shade(rgb, 1.1));
        });
    }
}

void wasteland(Raster& f, bool far) {
    const int w = f.width(), h = f.height();
    if (far) {
        fillRidge(f, w, h, 4, h / 2, 8, opaque(0x8A7A7A));
        return;
    }
    fillRidge(f, w, h, 10, 30, 9, opaque(0x5A4A4A), opaque(0x7A6A6A), 3);
    const int xs[] = {40, 120, 190};
    for (int x : xs) {
        // Each block ends at row h - 21, exactly where the dark bottom band begins, and the narrow
        // stack ends where the block starts. Moving the band means moving these offsets too.
        f.fillRect(x - 8, h - 70, 16, 50, opaque(0x3A3030));
        f.fillRect(x - 4, h - 86, 6, 16, opaque(0x3A3030));
        f.fillRect(x - 5, h - 60, 3, 5, opaque(0xE0603A));
        f.fillRect(x + 2, h - 44, 3, 5, opaque(0xE0603A));
    }
    f.fillRect(0, h - 20, w, 20, opaque(0x260606));
}

// Adapts a painter that needs only the raster to the form framed takes, with a single frame. p is
// captured by value, so the painter stays usable after this function returns.
Asset theme(const std::string& file, int w, int h, uint32_t edge, std::function<void(Raster&)> p) {
    return framed("", "map/bgItem/" + file, w, h, 1, edge, [p](Raster& f, int, int) { p(f); });
}

}  // namespace

std::vector<Asset> sceneryAssets() {
    const std::string bg = "map/bg";
    std::vector<Asset> a;
    // The shared scenery block of the "bg" pack ("lg.png" has a painter of its own).
    a.push_back(framed(bg, "cloud1.png", 30, 14, 1, 0x7A9AB8, [](Raster& f, int, int) { cloudShape(f, 0xFFFFFF); }));
    a.push_back(framed(bg, "cl2.png", 64, 28, 1, 0x7A9AB8, [](Raster& f, int, int) { cloudShape(f, 0xFFFFFF); }));
    a.push_back(framed(bg, "sun0.png", 44, 44, 1, 0xB06A10, [](Raster& f, int, int) { sunShape(f, 0xFFD23A, 0xFFB020); }));
    a.push_back(framed(bg, "sun1.png", 44, 44, 1, 0x6A1A10, [](Raster& f, int, int) { sunShape(f, 0xE8502A, 0xC03A20); }));
    a.push_back(framed(bg, "wts.png", 24, 24, 2, 0, waves));
    a.push_back(framed(bg, "co.png", 64, 20, 1, 0, [](Raster& f, int, int) { glassRow(f, 0x9ADCF0); }));
    a.push_back(framed(bg, "web.png", 24, 24, 1, 0, [](Raster& f, int, int) { spiderWebs(f); }));
    a.push_back(framed(bg, "co2.png", 64, 20, 1, 0, [](Raster& f, int, int) { glassRow(f, 0xB0F0B8); }));
    a.push_back(framed(bg, "inWater.png", 24, 64, 1, 0, [](Raster& f, int, int) {
        f.fillRect(0, 0, 24, 64, opaque(0x2E86D8));
        // The dashes alternate between two columns: rows 10, 22 and 34 start at 2, 14 and 2. The
        // darker deep water is painted next and covers everything from row 40 down.
        for (int y = 10; y < 64; y += 12) f.fillRect((y / 12) % 2 * 12 + 2, y, 8, 1, opaque(0x4A9CE4));
        f.fillRect(0, 40, 24, 24, opaque(0x2676C4));
    }));
    a.push_back(framed(bg, "cl1.png", 48, 22, 1, 0x7A9AB8, [](Raster& f, int, int) { cloudShape(f, 0xFFFFFF); }));
    a.push_back(framed(bg, "cl3.png", 36, 18, 1, 0x7A9AB8, [](Raster& f, int, int) { cloudShape(f, 0xF4F8FF); }));
    a.push_back(framed(bg, "miniballoon.png", 16, 24, 1, 0x5A1A1A, [](Raster& f, int, int) { balloonShape(f, 0xE8483A); }));
    a.push_back(framed(bg, "a.png", 8, 21, 1, 0x3A2414, [](Raster& f, int, int) {
        f.fillRect(1, 0, 6, 21, opaque(0x8A5A32));
        f.fillRect(1, 0, 2, 21, opaque(0x6E4626));
        f.fillRect(4, 8, 2, 3, opaque(0x6E4626));
    }));
    a.push_back(framed(bg, "b.png", 46, 40, 1, 0x1E4A1E, [](Raster& f, int, int) {
        f.fillDisc(14, 24, 12, opaque(0x3E9A46));
        f.fillDisc(32, 24, 12, opaque(0x3E9A46));
        f.fillDisc(23, 15, 14, opaque(0x4AAE50));
        f.fillDisc(18, 11, 5, opaque(0x7ACC6A));
        f.fillEllipse(23, 33, 16, 4, opaque(0x2E7A36));
    }));
    a.push_back(framed(bg, "bigballoon.png", 60, 84, 1, 0x5A1A1A, [](Raster& f, int, int) {
        balloonShape(f, 0xE8483A);
        // Four stripes start at row 14 and meet at (30, 54), near the bottom of the envelope. They
        // and the wide basket come after balloonShape because they are painted over its plain body
        // and cord.
        for (int x = 10; x < 52; x += 12) f.line(x, 14, 30, 54, opaque(0xF4C040));
        f.fillRoundRect(20, 72, 20, 10, 2, opaque(0xA0703A));
    }));
    a.push_back(framed(bg, "mocxich.png", 12, 20, 1, 0x2A2A2A, [](Raster& f, int, int) {
        f.fillRect(5, 0, 2, 12, opaque(0x9AA0A8));
        f.fillEllipse(6, 15, 4, 3, opaque(0x9AA0A8));
        f.fillEllipse(7, 14, 2, 1, kClear);
    }));
    // The menu ground strip.
    a.push_back(framed("gui/gui", "menubg.png", 32, 62, 1, 0, [](Raster& f, int, int) {
        f.fillRect(0, 0, 32, 62, opaque(0x8A5A32));
        f.fillRect(0, 0, 32, 10, opaque(0x5CB84A));
        // The grass fringe alternates between 3 and 5 rows, as x % 8 is 0 or 4 here. Its period of
        // 8 fits the width of 32 four times.
        for (int x = 0; x < 32; x += 4) f.fillRect(x, 10, 2, 3 + (x % 8) / 2, opaque(0x5CB84A));
        f.fillRect(0, 0, 32, 2, opaque(0x8AD870));
        for (int i = 0; i < 4; ++i) f.fillRoundRect(3 + i * 8, 24 + (i % 2) * 14, 5, 3, 1, opaque(0x6E4626));
    }));

    // Battle theme strips.
    a.push_back(theme("halongkaka.png", 128, 80, 0x2A3A30, haLong));
    a.push_back(theme("canhdong.png", 64, 60, 0x2A4A1E, riceFields));
    a.push_back(theme("bang.png", 64, 40, 0x3A5A7A, snowHills));
    a.push_back(theme("rungRam.png", 72, 120, 0x143A1A, forest));
    // In the pairs from here to back11.png the more distant strip passes 0 as its edge and the
    // nearer one a dark colour.
    a.push_back(theme("back2.png", 241, 100, 0, [](Raster& f) { dunes(f, 0xF0D4A0, 50, 1, false); }));
    a.push_back(theme("back1.png", 226, 70, 0x6A4A22, [](Raster& f) { dunes(f, 0xE0A860, 26, 2, true); }));
    a.push_back(theme("back4.png", 241, 140, 0, [](Raster& f) { mountains(f, 0x8AA4C8, 0xF4F8FF, 90, 1); }));
    a.push_back(theme("back3.png", 241, 90, 0x1E4A1E, riverHills));
    a.push_back(theme("back6.png", 238, 150, 0, [](Raster& f) {
        city(f, 0xB4BED8, 0xD8E2F4, 0xFFFFFF, 11, false, 50);
    }));
    a.push_back(theme("back5.png", 225, 100, 0x2A2A3A, [](Raster& f) {
        city(f, 0xD88A5A, 0x8AC4F0, 0xFFF2B0, 5, false, 40);
    }));
    a.push_back(theme("back8.png", 269, 120, 0, [](Raster& f) { iceFloes(f, true); }));
    a.push_back(theme("back7.png", 368, 110, 0x3A5A7A, [](Raster& f) { iceFloes(f, false); }));
    a.push_back(theme("back12.png", 238, 150, 0, [](Raster& f) { city(f, 0x3A3F5E, 0x2A2E44, 0xFFD86A, 13, true, 60); }));
    a.push_back(theme("back11.png", 225, 100, 0x0E1018, [](Raster& f) {
        city(f, 0x262A3E, 0x1A1C2A, 0xFFE27A, 17, true, 40);
    }));
    a.push_back(theme("back15.png", 108, 160, 0, [](Raster& f) { nightTrees(f, 0x2A5646, 3); }));
    a.push_back(theme("back14.png", 108, 140, 0x5A8A72, [](Raster& f) { nightTrees(f, 0x12301F, 9); }));
    // Here rock_up.png is the rock that rises from the floor, and rock_down.png below is the one
    // that hangs from the ceiling.
    a.push_back(theme("rock_up.png", 176, 120, 0x1A120C, [](Raster& f) { caveRock(f, false, 0x6A5444); }));
    a.push_back(theme("map_spider_layout.png", 69, 60, 0, [](Raster& f) { spiderWebs(f); }));
    a.push_back(theme("rock_down.png", 144, 80, 0x1A120C, [](Raster& f) { caveRock(f, true, 0x4C3D33); }));
    a.push_back(theme("bg-cloud.png", 128, 90, 0x8AB4D8, [](Raster& f) { cloudBank(f, 0xFFFFFF, 4); }));
    a.push_back(theme("bg_cloud1.png", 128, 120, 0, [](Raster& f) { cloudBank(f, 0xCDE8F8, 8); }));
    a.push_back(theme("back16.png", 241, 100, 0, [](Raster& f) { wasteland(f, true); }));
    a.push_back(theme("back17.png", 241, 120, 0x140A0A, [](Raster& f) { wasteland(f, false); }));
    return a;
}

}  // namespace assetgen
