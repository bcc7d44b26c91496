#pragma once
// The level screen: the player's five abilities and the free points to spend on them. It keeps the
// count of synchronisations with the server's character information and shows only its title yet;
// its two drawing helpers serve the room and the equipment screen. The canvas holds its one
// instance (CCanvas::levelScreen), made when first needed. Render thread.

#include <cstdint>
#include <string>

#include "screen/StandInScreen.h"

class mGraphics;

class LevelScreen : public StandInScreen {
public:
    LevelScreen();

    // The character information arrived: the abilities shown follow it.
    void syncFromServer() { ++syncs; }
    int syncs = 0;

    // The own experience bar: a 102×17 frame at (x, y), the level percent filled in gold, and
    // "exp/nextExp" centred over it.
    static void paintLevelPercen(mGraphics& g, int32_t x, int32_t y);
    // A short number text: plain below 100000, then thousands ("123k") and the units m, b, t, q, Q
    // with one decimal below 10 ("1,2m").
    static std::string shortNum(int64_t v);
};
