#include "RewardArt.h"

#include <cmath>

#include "ArtKit.h"

namespace assetgen {

namespace {

constexpr int kQuarter = 90;
constexpr uint32_t kRim = 0x7A3E12;
constexpr uint32_t kGold = 0xF2B705;
constexpr uint32_t kLabelBand = 0xFFF3C4;
constexpr uint32_t kInner = 0x1E6FB8;
constexpr uint32_t kHub = 0xD8342C;
constexpr uint32_t kInk = 0x2A1A08;

// One quarter of the wheel. Its centre is the bottom-right corner; the bands are rings, so the
// mirrored quarters continue each other, and the rim's studs stand every 18 degrees from 9, a set
// that each mirror maps onto itself.
void wheelQuarter(Raster& r, int x, int y, int, int) {
    const double cx = kQuarter, cy = kQuarter;
    for (int j = 0; j < kQuarter; ++j) {
        for (int i = 0; i < kQuarter; ++i) {
            const double d = std::hypot(i + 0.5 - cx, j + 0.5 - cy);
            Argb c = kClear;
            if (d < 88) c = opaque(kRim);
            if (d < 84) c = opaque(kGold);
            if (d < 81) c = kit::shade(kLabelBand, 0.92);
            if (d < 79) c = opaque(kLabelBand);
            if (d < 55) c = kit::shade(kGold, 0.85);
            if (d < 52) c = opaque(kInner);
            if (d < 40) c = kit::shade(kInner, 1.25);
            if (d < 28) c = opaque(kInner);
            if (d < 14) c = opaque(kRim);
            if (d < 11) c = opaque(kHub);
            if (c != kClear) r.set(x + i, y + j, c);
        }
    }
    for (int k = 0; k < 5; ++k) {
        const double a = (9 + 18 * k) * kit::kPi / 180;
        const int sx = int(std::lround(cx - 85.5 * std::cos(a))),
                  sy = int(std::lround(cy - 85.5 * std::sin(a)));
        r.fillDisc(x + sx, y + sy, 2, opaque(0xFFFFFF));
        const int tx = int(std::lround(cx - 46 * std::cos(a))), ty = int(std::lround(cy - 46 * std::sin(a)));
        r.fillDisc(x + tx, y + ty, 1, opaque(0xFFE27A));
    }
}

// The needle, 24 × 104: centred on the wheel's hub, a short tail up and a long pointer down to the
// ring of labels.
void needle(Raster& f, int, int) {
    const Argb steel = opaque(0xE8E8F0), edge = opaque(kInk), red = opaque(kHub);
    f.fillPolygon({{12, 101}, {6, 58}, {18, 58}}, red);
    f.fillPolygon({{12, 98}, {10, 60}, {12, 60}}, kit::shade(kHub, 1.4));
    f.fillRect(10, 34, 5, 20, steel);
    f.fillDisc(12, 52, 9, edge);
    f.fillDisc(12, 52, 7, opaque(kGold));
    f.fillDisc(11, 51, 3, opaque(0xFFF6DC));
}

// The dark rim shadow, 190 × 190, drawn under the wheel a few pixels lower and further right.
void rimShadow(Raster& r, int x, int y, int, int) {
    for (int j = 0; j < 190; ++j)
        for (int i = 0; i < 190; ++i) {
            const double d = std::hypot(i + 0.5 - 95, j + 0.5 - 95);
            if (d < 93) r.set(x + i, y + j, kit::alpha(0x10203A, d > 89 ? 90 : 150));
        }
}

// A gold coin, 16 × 16, with a stamped mark.
void coin(Raster& f, int, int) {
    f.fillDisc(8, 8, 7, opaque(0x9A6A00));
    f.fillDisc(8, 8, 6, opaque(kGold));
    f.fillDisc(7, 7, 4, kit::shade(kGold, 1.3));
    f.fillRect(7, 4, 2, 8, opaque(0x9A6A00));
    f.fillRect(5, 6, 6, 1, opaque(0x9A6A00));
    f.fillRect(5, 9, 6, 1, opaque(0x9A6A00));
}

}  // namespace

std::vector<Asset> rewardAssets() {
    return {
        Asset{"", "vong.png", kQuarter, kQuarter, 1, wheelQuarter},
        kit::framed("", "kim.png", 24, 104, 1, 0, needle),
        Asset{"", "vong_tron.png", 190, 190, 1, rimShadow},
        kit::framed("", "coin.png", 16, 16, 1, 0, coin),
    };
}

}  // namespace assetgen
