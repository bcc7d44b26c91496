#pragma once
// A projectile of the battle. It keeps what the server's messages set (the wind influence per
// character kind, the beam's step) and draws nothing yet. Render thread.

#include <cstdint>
#include <vector>

class Bullet {
public:
    // The bullet type id, its flight path (one map point per logic tick), the index of the point
    // shown now, and the direction of the nuke's last step (the camera reads them).
    int8_t type = 0;
    std::vector<int16_t> xPaint;
    std::vector<int16_t> yPaint;
    int32_t paintCount = 0;
    int32_t angle = 0;

    // Per character kind, how strongly wind acts on its bullets (from the game configuration).
    static std::vector<int8_t> BULLset_WIND_AFFECT;
    // The per-tick step of the beam (bullet kind 49), as the shot message sets it.
    static int32_t dXLaser;
    static int32_t dYLaser;

    static void reset();
};
