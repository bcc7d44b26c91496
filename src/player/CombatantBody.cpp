/*
 * Moves a combatant's feet pixel by pixel over land tested through `Land`. `step` makes one
 * sideways move and leaves `falling` saying whether there is ground. `fall` uses that state to
 * apply gravity, and `walkTick` joins the two into one tick. `settle` and `walkTo` repeat ticks
 * until the body rests, leaves the map or runs out of ticks.
 */
#include "player/CombatantBody.h"

#include <cstdlib>

CombatantBody::Step CombatantBody::step(int32_t dir, const Land& land) {
    const int32_t width = isRunSpeed ? 2 : runSpeed;
    if (!isCom) {
        if (movePoint > MAX_MOVE_POINT) return Step::Refused;
        ++movePoint;
    }
    const int32_t oldX = x;
    x += dir == LEFT ? -width : width;
    falling = true;
    if (land.isLand(x, y - WALL_PROBE)) {
        if (!isCom) --movePoint;
        falling = false;
        x = oldX;
        if (isCom && x == nextx && y != nexty) y = nexty;
        return Step::Blocked;
    }
    // Climbing: each land pixel among the five probes lifts the feet by its offset, so a staircase
    // of land above the lifted feet lifts by up to 4 + 3 + 2 + 1 in one step.
    for (int32_t offset = -4; offset <= 0; ++offset) {
        if (land.isLand(x, y + offset)) {
            // On flat ground the first hit is at offset 0: y stays as it is, but `falling`, set
            // before the probes, is cleared.
            falling = false;
            y += offset;
            nexty = y;
        }
    }
    return Step::Moved;
}

CombatantBody::Fall CombatantBody::fall(const Land& land, bool& wasActive) {
    wasActive = false;
    if (y > land.landHeight() + OUT_BELOW) {
        if (isActiveFall) {
            wasActive = true;
            isActiveFall = false;
            falling = false;
        }
        nexty = y;
        return Fall::OutOfMap;
    }
    vy += g;
    // From rest with g 1 the first tick gives vy 1 and 2 drops, the next 3. Land is tested before
    // a drop, so a body whose last drop reaches land is reported as landed one tick later.
    const int32_t drops = std::abs(vy) + 1;
    for (int32_t i = 0; i < drops; ++i) {
        if (land.isLand(x, y)) {
            vy = 0;
            falling = false;
            wasActive = isActiveFall;
            isActiveFall = false;
            nexty = y;
            return Fall::Landed;
        }
        ++y;
    }
    return Fall::Falling;
}

void CombatantBody::walkTick(const Land& land) {
    for (int i = 0; i < 3 && !falling; ++i) {
        if (nextx < x)
            step(LEFT, land);
        else if (nextx > x)
            step(RIGHT, land);
        else
            break;
    }
    if (falling) {
        bool active = false;
        fall(land, active);
    }
}

bool CombatantBody::settle(const Land& land, int32_t ticks) {
    // Forcing a fall makes a body already on land report Landed in the first tick without moving.
    falling = true;
    for (int32_t t = 0; t < ticks; ++t) {
        bool active = false;
        const Fall f = fall(land, active);
        if (f == Fall::Landed) return true;
        if (f == Fall::OutOfMap) return false;
    }
    return false;
}

void CombatantBody::walkTo(int32_t target, const Land& land, int32_t ticks) {
    nextx = target;
    for (int32_t t = 0; t < ticks; ++t) {
        const int32_t oldX = x;
        const int32_t oldY = y;
        walkTick(land);
        // A fall that was not active keeps `falling` set below the map, so without this exit the
        // loop would use up its ticks.
        if (y > land.landHeight() + OUT_BELOW) return;
        if (!falling && (x == target || (x == oldX && y == oldY))) return;
    }
}
