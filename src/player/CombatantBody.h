#pragma once
// The feet of a combatant on the destructible terrain: where it stands, its walking allowance, and
// the walking, climbing and falling rules, on nothing but the terrain's land test. The client's
// combatant (CPlayer) keeps its position here and adds the animation, the reports and the message
// gate around these rules; the local server and the shot simulator move their combatants with the
// same code, so every side agrees where a combatant ends. No drawing, no statics; the owner's
// thread.

#include <cstdint>

// The terrain as the walking rules see it: a pixel is land or air, and the map has a height.
class Land {
public:
    virtual ~Land() = default;
    virtual bool isLand(int32_t x, int32_t y) const = 0;
    virtual int32_t landHeight() const = 0;
};

class CombatantBody {
public:
    // Facing, as the combatant's `look`.
    static constexpr int32_t LEFT = 0;
    static constexpr int32_t RIGHT = 2;
    // Walking steps one turn allows (the test lets one more through: 61 steps).
    static constexpr int32_t MAX_MOVE_POINT = 60;
    // The pixel above the feet that stops a walker when it is land.
    static constexpr int32_t WALL_PROBE = 5;
    // A fall this far below the map's bottom leaves the map.
    static constexpr int32_t OUT_BELOW = 200;

    // The pixel at the feet, and the position a remote walker heads for.
    int32_t x = 0;
    int32_t y = 0;
    int32_t nextx = 0;
    int32_t nexty = 0;
    // Gravity: while falling, vy grows by g each tick (no top speed).
    bool falling = true;
    int32_t vy = 0;
    int32_t g = 1;
    // The fall was started by a walk or an explosion (its end is reported).
    bool isActiveFall = false;
    // Steps spent this turn; the step width (2 with the run-speed item).
    int32_t movePoint = 0;
    int8_t runSpeed = 1;
    bool isRunSpeed = false;
    // Driven by the server's moves: no walking allowance.
    bool isCom = false;

    enum class Step { Refused, Blocked, Moved };
    // One walking step toward LEFT or RIGHT: spends one point of the allowance (the local
    // combatant only), moves by the step width, and then either stops at a wall (the step is undone
    // and costs nothing), climbs onto the first land pixel of the five at and above the feet, or
    // leaves the combatant falling over a gap.
    Step step(int32_t dir, const Land& land);

    enum class Fall { Falling, Landed, OutOfMap };
    // One tick of gravity: at most |vy| + 1 single-pixel drops, landing on the first land pixel at
    // the feet. Below the map's bottom by more than OUT_BELOW nothing moves: an active fall ends
    // there (falling cleared), any other stays falling. `wasActive` tells whether the fall that
    // ended (landed or left the map) was an active one; the body has cleared it.
    Fall fall(const Land& land, bool& wasActive);

    // A remote walker's tick: up to three steps toward nextx while not falling, then a tick of
    // gravity while falling. What the client's remote walker does in one logic tick, without the
    // animation.
    void walkTick(const Land& land);
    // Falls until landed or out of the map, at most `ticks` ticks; true when it came to rest.
    bool settle(const Land& land, int32_t ticks = 2000);
    // Walks toward x as a remote walker would, until it stands still at x or makes no more progress
    // (a wall, the allowance, or `ticks` ticks); where it ends is where a client walker ends.
    void walkTo(int32_t x, const Land& land, int32_t ticks = 2000);
};
