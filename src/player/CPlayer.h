#pragma once
// A combatant of the battle. Only the operations the on-screen keypad calls are here so far, doing
// nothing; the players subsystem completes the class. Render thread.

#include <cstdint>

class CPlayer {
public:
    virtual ~CPlayer() = default;

    // Turns the aim by `step` (+1 or -1) when the player may act.
    virtual void keypadAngle(int32_t step) { (void)step; }
    // Fire held down, held for one more step of the power bar, let go (fires the charged shot).
    virtual void keypadFireDown() {}
    virtual void keypadFireHold() {}
    virtual void keypadFireUp() {}
    // A keypad walk ended: reports the new position.
    virtual void keypadMoveEnd() {}
};
