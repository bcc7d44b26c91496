#pragma once
// The particles of the current scene, in creation order, capped by the graphics level: the
// frequent smoke types (7, 13, 19, 21) stop at 300 particles at the high level, 20 at the medium
// level and are never added at the low one; every other smoke stops at 30; flying pieces stop at
// 100, 20 or 10 (type 10 is never capped); beams and bats are never capped. The caps count every
// particle of the list. The battle screen holds the current manager in GameScr::sm. Render thread
// only.

#include <cstdint>
#include <memory>

#include "effect/DeferredList.h"
#include "effect/Smoke.h"

class mGraphics;

class SmokeManager {
public:
    SmokeManager() = default;
    virtual ~SmokeManager() = default;

    virtual void addSmoke(int32_t x, int32_t y, int8_t type);
    virtual void addLazer(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t typeLazer);
    virtual void addBat(int32_t x, int32_t y, int32_t xBat, int32_t yBat);
    virtual void addRock(int32_t x, int32_t y, int32_t vx, int32_t vy, int8_t type);
    // Every particle in order, once; removals wait for the end of the walk and particles added
    // meanwhile are visited by it.
    virtual void update();
    virtual void paint(mGraphics& g);
    virtual void removeSmoke(const Smoke* s);
    // Particles survive a map clear.
    virtual void onClearMap() {}

    // How many particles each cap allows at a graphics level (0 high, 1 medium, 2 low).
    static int32_t frequentSmokeCap(int32_t level);
    static constexpr int32_t OTHER_SMOKE_CAP = 30;
    static int32_t rockCap(int32_t level);

    DeferredList<Smoke> smokes;
};
