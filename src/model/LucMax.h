#pragma once
// The power limit at which a held shot fires by itself. Only the prompt the keypad opens is here so
// far; the players subsystem completes the class. Render thread.

#include <cstdint>

class LucMax {
public:
    // The auto-fire power preset, 1 to 30.
    static int32_t value;

    // Opens the canvas's input dialog asking for a new preset.
    static void ask();

    static void reset();
};
