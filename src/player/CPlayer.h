#pragma once
// A combatant of the battle. Only the operations the on-screen keypad calls, the character sprite
// pack and the minimum aiming angles are here so far; the players subsystem completes the class. Render
// thread.

#include <cstdint>
#include <optional>
#include <vector>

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

    // The character sprite pack: the cached one at the first login, or the one the server just sent.
    static std::optional<std::vector<uint8_t>> fileData;
    // Opens the sprite pack; a pack that does not open is reported and dropped.
    static void init();

    // Per character kind, the minimum aiming angle (from the game configuration; both hold the same
    // table).
    static std::vector<int16_t> angleLock;
    static std::vector<int16_t> angleLockMain;

    static void reset();
};
