#pragma once
// The hold-to-walk driver of the battle: a held walk button of the keypad, or a held touch that
// walks the local combatant, becomes a steady stream of walking steps (the combatant's keypadMove)
// at a rate fixed in wall-clock time and scaled by the match speed (60 steps a second at x1.0,
// times the square root of the speed), spread evenly over the logic ticks of each frame, so that
// walking looks the same at any frame rate and any match speed. A hold starts with one step at once
// and the steady walk follows HOLD_DELAY ms later. One walk at a time, class-wide; render thread.

#include <cstdint>
#include <memory>

class CPlayer;

class Walk {
public:
    static constexpr int64_t HOLD_DELAY = 120;
    // A touch hold after a longer gap (or in the other direction) starts a new walk.
    static constexpr int64_t TOUCH_RESTART = 150;
    // Steps owed at most.
    static constexpr int32_t MAX_DUE = 8;

    // Held keypad direction and held touch direction (0 left, 2 right, -1 none).
    static int32_t keyDir;
    static int32_t touchDir;
    static int64_t touchSeen;
    // The steady walk may run from `from`; `last` is the previous frame of the walk (0: none yet).
    static int64_t from;
    static int64_t last;
    // Fraction of a step carried over, steps owed, and logic ticks left in this frame.
    static double acc;
    static int32_t due;
    static int32_t ticksLeft;
    // The combatant that takes this frame's steps (held, so that a roster rebuilt between the
    // frame and its ticks cannot leave it dangling), and their direction.
    static std::shared_ptr<CPlayer> walker;
    static int32_t walkDir;

    // A walk button went down / up.
    static void keyDown(CPlayer* pl, int32_t dir);
    static void keyUp();
    // A walking touch is held / let go.
    static void touchHold(CPlayer* pl, int32_t dir);
    static void touchUp();
    static void start(int64_t t);
    // Once a frame, before the logic ticks: the steps this frame owes.
    static void frame();
    // This frame will run n logic ticks (at least 1).
    static void beginTicks(int32_t n);
    // One logic tick's share of the owed steps.
    static void tick();

    static void reset();
};
