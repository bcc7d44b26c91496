#pragma once
// The key-name table: turns a hardware key code of the input layer into the phone key code the game
// logic handles (letters and digits as their character codes, arrows and soft keys as small negative
// numbers), through the name the input layer gives the key. load() fills it once at start; map() is
// called for every released hardware key. Render thread.

#include <cstdint>

#include "CLib/mHashtable.h"

class MapKey {
public:
    // Key name (upper case) -> game key code.
    static mHashtable<int32_t> h;

    // Stores the 51 rows; storing a name again replaces its code.
    static void load();
    // The game code of a hardware key; 0 when the key has no name, the name has no row, or on any
    // other failure.
    static int32_t map(int32_t keycode);

    static void reset();
};
