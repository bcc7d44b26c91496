#pragma once
// A small mutable value record: a point (x, y), a frame counter, and a from point (xF, yF) and a
// to point (xT, yT). Screens use (x, y) as marquee state for CRes::transTextLimit, the canvas and
// players as plain points, bullets the four-value form as a beam from one point to another.
// A plain value; whoever holds it owns it.

#include <cstdint>

struct Position {
    int32_t x = 0;
    int32_t y = 0;
    int32_t xF = 0;
    int32_t yF = 0;
    int32_t xT = 0;
    int32_t yT = 0;
    int32_t frame = 0;

    Position() = default;
    Position(int32_t x, int32_t y) : x(x), y(y) {}
    Position(int32_t x, int32_t y, int32_t frame) : x(x), y(y), frame(frame) {}
    Position(int32_t xF, int32_t yF, int32_t xT, int32_t yT) : xF(xF), yF(yF), xT(xT), yT(yT) {}
};
