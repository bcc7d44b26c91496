#pragma once
// Internal to the platform layer: how a shape in screen pixels (origin top-left) covers whole pixels,
// shared by the sprite batch and the shape renderer so that both draw axis-aligned rectangles alike.
// A pixel is covered when its centre lies inside the shape, the left and top edges included and the
// right and bottom edges excluded (GL's rule), so shapes that share an edge never overlap.

#include <cmath>

namespace gdx::raster {

// The first pixel whose centre lies at or after the edge.
inline int firstCovered(float edge) {
    return static_cast<int>(std::ceil(edge - 0.5f));
}

// Screen coordinates closer than this are taken as equal when deciding whether a quad is aligned.
inline bool same(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

// Corners in loop order (each next to the one before): true when the sides run along the axes.
inline bool axisAligned(const float (&x)[4], const float (&y)[4]) {
    const bool upright = same(x[0], x[1]) && same(x[2], x[3]) && same(y[0], y[3]) && same(y[1], y[2]);
    const bool turned = same(y[0], y[1]) && same(y[2], y[3]) && same(x[0], x[3]) && same(x[1], x[2]);
    return upright || turned;
}

}  // namespace gdx::raster
