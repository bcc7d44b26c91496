#pragma once
// The hole masks as the resource generator draws them, for the benchmarks that cut terrain
// without loading resources: a red elliptic rim around a black cut, at each kind's size.

#include <vector>

#include "map/HoleMasks.h"

inline HoleMasks generatedMasks() {
    const int sizes[HoleMasks::COUNT][2] = {{32, 26}, {22, 18}, {22, 18}, {36, 30}, {40, 34},
                                            {46, 40}, {60, 30}, {44, 38}, {14, 12}, {55, 50}};
    HoleMasks m;
    for (int32_t k = 0; k < HoleMasks::COUNT; ++k) {
        const int w = sizes[k][0], h = sizes[k][1];
        std::vector<int32_t> px(size_t(w * h), 0);
        const double rx = (w - 1) / 2.0, ry = (h - 1) / 2.0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double dx = (x - rx) / rx, dy = (y - ry) / ry;
                const double ix = (x - rx) / (rx - 2), iy = (y - ry) / (ry - 2);
                if (ix * ix + iy * iy <= 1) px[size_t(y * w + x)] = int32_t(HoleMasks::CUT);
                else if (dx * dx + dy * dy <= 1) px[size_t(y * w + x)] = int32_t(HoleMasks::RIM);
            }
        m.set(k, w, h, std::move(px));
    }
    return m;
}
