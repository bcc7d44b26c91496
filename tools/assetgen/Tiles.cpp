#include "Tiles.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace assetgen {

namespace {

struct Palette {
    Argb rim;       // the surface band (grass, sand, snow, ash)
    Argb rimLight;  // its highlight
    Argb body;      // the ground
    Argb dark;      // strata and pebbles
    Argb light;     // specks
    Argb edge;      // one-pixel outline at the surface
};

const Palette kGrass{opaque(0x6CC24A), opaque(0xA5E07A), opaque(0x8B5A2B), opaque(0x6B4220), opaque(0xA87344),
                     opaque(0x2F5E1E)};
const Palette kSand{opaque(0xF2D27A), opaque(0xFFF0B8), opaque(0xD4A04B), opaque(0xB07E34), opaque(0xE6BE73),
                    opaque(0x8A6428)};
const Palette kSnow{opaque(0xF4FAFF), opaque(0xFFFFFF), opaque(0x8FA9C4), opaque(0x6E88A6), opaque(0xB8CCE0),
                    opaque(0x4A607A)};
const Palette kLava{opaque(0xE0662A), opaque(0xFFB04A), opaque(0x4E2A22), opaque(0x34191A), opaque(0x6E3C2E),
                    opaque(0x1E0E0E)};

// A small deterministic hash, so that the texture is the same at every build.
uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Paints the body below `surface[x]` (clear above): rim band, strata, pebbles and specks.
void paintGround(Raster& r, const std::vector<int>& surface, const std::vector<int>& bottom, const Palette& p,
                 uint32_t seed) {
    const int w = r.width();
    for (int x = 0; x < w; ++x) {
        const int top = surface[size_t(x)], end = std::min(r.height(), bottom[size_t(x)]);
        for (int y = std::max(0, top); y < end; ++y) {
            const int depth = y - top;
            Argb c = p.body;
            if (depth < 7) {
                c = depth < 2 ? p.rimLight : p.rim;
                // Tufts hanging into the body.
                if (depth >= 5 && hash(x, 0, seed) % 3 != 0) c = p.body;
            } else {
                // Wavy strata every 14 rows and a pebble here and there.
                const int band = (y + int(3 * std::sin((x + int(seed)) * 0.05))) % 14;
                if (band == 0) c = p.dark;
                const uint32_t h = hash(x / 3, y / 3, seed);
                if (h % 23 == 0) c = p.dark;
                else if (h % 29 == 0) c = p.light;
            }
            r.set(x, y, c);
        }
    }
    // The outline at the surface and down the sides.
    for (int x = 0; x < w; ++x) {
        const int top = surface[size_t(x)];
        if (top >= 0 && top < r.height()) r.set(x, top, p.edge);
    }
}

// Rolling ground: the surface a sum of two waves between `low` and `high` rows, full to the bottom.
Raster ground(int w, int h, const Palette& p, uint32_t seed, int high, int low) {
    Raster r(w, h);
    std::vector<int> surface(static_cast<size_t>(w)), bottom(static_cast<size_t>(w), h);
    const double mid = (high + low) / 2.0, amp = (low - high) / 2.0;
    for (int x = 0; x < w; ++x) {
        const double t = double(x) / w;
        const double v = 0.6 * std::sin(t * 2 * M_PI * 1.3 + seed) + 0.4 * std::sin(t * 2 * M_PI * 3.1 + seed * 2.0);
        surface[size_t(x)] = int(std::lround(mid + amp * v));
    }
    // Rounded shoulders at both ends, so that tiles side by side read as separate hills.
    for (int x = 0; x < 18 && x < w; ++x) {
        const int drop = int(std::lround(18 - std::sqrt(double(18 * 18 - (18 - x) * (18 - x)))));
        surface[size_t(x)] += drop;
        surface[size_t(w - 1 - x)] += drop;
    }
    paintGround(r, surface, bottom, p, seed);
    return r;
}

// A floating island: a flat grassy top over a rocky underside tapering to a point.
Raster island(int w, int h, const Palette& p, uint32_t seed) {
    Raster r(w, h);
    std::vector<int> surface(static_cast<size_t>(w)), bottom(static_cast<size_t>(w));
    const int top = 6;
    for (int x = 0; x < w; ++x) {
        const double t = (x + 0.5) / w * 2 - 1;  // -1..1
        const double under = std::sqrt(std::max(0.0, 1 - t * t));
        surface[size_t(x)] = top + int(std::lround(4 * std::abs(t) * std::abs(t) * 3)) +
                             int(hash(x / 9, 1, seed) % 2);
        bottom[size_t(x)] = top + 10 + int(std::lround((h - top - 12) * under * (0.75 + 0.25 * std::cos(t * 9))));
    }
    paintGround(r, surface, bottom, p, seed);
    r.outline(p.edge);
    return r;
}

// A wooden bridge: a deck of planks with a rail on posts above it, clear between the posts.
Raster bridge(int w, int h) {
    Raster r(w, h);
    const Argb plank = opaque(0xA0703A), plankLight = opaque(0xC8955A), plankDark = opaque(0x6A4522),
               rope = opaque(0x5A3A1C);
    const int deck = h - 14;
    for (int x = 0; x < w; ++x) {
        for (int y = deck; y < deck + 10; ++y) r.set(x, y, y == deck ? plankLight : plank);
        if (x % 12 == 0) r.fillRect(x, deck, 1, 10, plankDark);
    }
    r.fillRect(0, deck + 10, w, 2, plankDark);
    for (int x = 4; x < w; x += 40) r.fillRect(x, 4, 4, deck - 4, plankDark);
    r.fillRect(0, 6, w, 3, rope);
    r.outline(opaque(0x2A1A0A));
    return r;
}

}  // namespace

std::vector<int8_t> tileIds() {
    return {0, 1, 2, 3, 4, 5, 6, 7};
}

Raster tileImage(int8_t id) {
    switch (id) {
        case 0: return ground(360, 200, kGrass, 1, 14, 60);
        case 1: return island(180, 80, kGrass, 2);
        case 2: return ground(420, 190, kSand, 3, 10, 46);
        case 3: return bridge(300, 40);
        case 4: return ground(360, 150, kSnow, 5, 8, 40);
        case 5: return island(160, 70, kSnow, 6);
        case 6: return ground(420, 150, kLava, 7, 12, 56);
        case 7: return island(200, 90, kLava, 8);
        default: throw std::out_of_range("no tile image " + std::to_string(id));
    }
}

}  // namespace assetgen
