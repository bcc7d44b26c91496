#pragma once
// The battle roster and turn manager. Only what the keypad and the pacing read is here so far; the
// players subsystem completes the class (the roster then lives in GameScr.pm, the own seat in
// GameScr.myIndex). Render thread.

#include <array>
#include <cstdint>
#include <memory>

class CPlayer;

class PM {
public:
    static constexpr int8_t MAX_PLAYER = 8;

    // The combatants by seat; seats may be empty.
    static std::array<std::shared_ptr<CPlayer>, MAX_PLAYER> p;
    // Whose turn it is, and the local player's own seat.
    static int8_t curP;
    static int8_t myIndex;
    // A battle has set the roster up.
    static bool inBattle;

    // The local player's combatant; throws std::out_of_range for a seat outside the roster and
    // std::logic_error before a battle set it up.
    static std::shared_ptr<CPlayer> getMyPlayer();
    // The current turn belongs to the local player's seat.
    static bool isYourTurn();

    static void reset();
};
