#pragma once
// A one-shot effect animation at a map point. Stand-in: the effects subsystem completes the class
// later (it then adds itself to the battle screen's effect list). Render thread.

#include <cstdint>

class Explosion {
public:
    Explosion(int32_t x, int32_t y, int8_t kind) : x(x), y(y), kind(kind) {}

    int32_t x, y;
    int8_t kind;
};
