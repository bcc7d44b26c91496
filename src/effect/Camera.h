#pragma once
// The battle camera. Only its mode, which the chat bubbles read, is here so far; the terrain
// subsystem completes the class. Render thread.

#include <cstdint>

class Camera {
public:
    // 0 free; otherwise following a player or a projectile.
    static int8_t mode;

    static void reset() { mode = 0; }
};
