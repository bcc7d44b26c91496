#pragma once
// The turn countdown: the seconds left of the current turn (the battle screen's GameScr::time) or
// of the pick on the gift-box screen, counted on the wall clock and drawn near the top-right corner
// of the view. It never ends a turn itself (the server does): on the battle screen it stays at 0
// and drops the item chosen for the turn; off it the count goes below 0 and, every ten seconds
// from -10, releases the dispatch gate so that a stalled battle moves on. The local player may skip
// the turn. The seconds are shared by every countdown. Render thread.

#include <cstdint>

class mGraphics;

class CTime {
public:
    // Seconds left in the running countdown; may become negative.
    static int32_t seconds;

    CTime();

    // Length of a turn in seconds.
    int32_t timeInterval = 0;
    // Wall clock of the latest check and of the last second counted, in ms.
    int64_t cur = 0;
    int64_t last = 0;
    // The countdown runs and is drawn.
    bool visible = true;

    void initTimeInterval(int8_t s) { timeInterval = s; }
    // A new turn: the full interval again, shown.
    void resetTime();
    // Hides the countdown.
    void stop() { visible = false; }
    // On the local player's turn: the combatant gives up its turn and the server is told.
    void skipTurn();
    // Once per logic tick.
    void update();
    // Once per frame.
    void paint(mGraphics& g);

    static void reset();
};
