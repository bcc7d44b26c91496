#pragma once
// The hold-to-walk driver of the battle. Only its calling surface and the state the keypad and the
// frame loop leave in it are here so far; the players subsystem completes the walking itself.
// Render thread.

#include <cstdint>

class CPlayer;

class Walk {
public:
    // The player walking by key and its direction (0 left, 2 right); none when no key walk runs.
    static CPlayer* walker;
    static int32_t direction;
    // Logic steps announced for this frame, and steps run so far in it.
    static int32_t ticks;
    static int32_t ticked;

    // Once a frame, before the logic steps.
    static void frame();
    // This frame will run n logic steps (kept as at least 1).
    static void beginTicks(int32_t n);
    // One logic step's share of the due walk steps.
    static void tick();
    // Starts and ends a key walk.
    static void keyDown(CPlayer* player, int32_t dir);
    static void keyUp();

    static void reset();
};
