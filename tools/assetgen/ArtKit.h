#pragma once
// Small helpers shared by the effect and scenery painters: a frame painted on its own canvas, then
// outlined and copied into the strip; colour shading; periodic ridges for strips that tile.

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "Catalogue.h"
#include "Raster.h"

namespace assetgen::kit {

inline constexpr double kPi = 3.14159265358979323846;

// An opaque colour darkened (f < 1) or lightened (f > 1).
inline Argb shade(uint32_t rgb, double f) {
    auto ch = [&](int s) {
        const double v = double((rgb >> s) & 0xFF);
        const double out = f < 1 ? v * f : v + (255 - v) * (f - 1);
        return uint32_t(std::lround(std::fmin(255.0, std::fmax(0.0, out))));
    };
    return 0xFF000000u | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// With alpha a (0..255).
inline Argb alpha(uint32_t rgb, uint32_t a) { return (a << 24) | (rgb & 0xFFFFFFu); }

using FramePainter = std::function<void(Raster& f, int k, int frames)>;

// An asset whose frames are painted on a clear canvas each, outlined in `edge` (0: none) and copied
// into the strip.
inline Asset framed(std::string pack, std::string name, int w, int h, int frames, uint32_t edge, FramePainter p) {
    auto paint = [w, h, edge, p](Raster& r, int x, int y, int k, int n) {
        Raster f(w, h);
        p(f, k, n);
        if (edge != 0) f.outline(opaque(edge));
        r.draw(f, x, y);
    };
    return Asset{std::move(pack), std::move(name), w, h, frames, paint};
}

// A profile y(x) periodic over `period` columns, between top and top + amp.
inline int ridge(int x, int period, int top, int amp, int seed) {
    const double t = 2 * kPi * x / period;
    const double v = 0.55 * std::sin(t + seed) + 0.3 * std::sin(2 * t + seed * 1.7) + 0.15 * std::sin(5 * t + seed * 0.3);
    return top + int(std::lround((1 - (v + 1) / 2) * amp));
}

// Fills every column from the ridge down to `bottom` in `fill`, and the top `cap` pixels of each
// column in `top`.
inline void fillRidge(Raster& r, int w, int bottom, int topY, int amp, int seed, Argb fill, Argb capColour = 0,
                      int cap = 0) {
    for (int x = 0; x < w; ++x) {
        const int y0 = ridge(x, w, topY, amp, seed);
        for (int y = y0; y < bottom; ++y) r.set(x, y, (cap > 0 && y < y0 + cap) ? capColour : fill);
    }
}

}  // namespace assetgen::kit
