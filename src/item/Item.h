#pragma once
// A battle item kind. Stand-in: only the icon drawing the lucky-gift prizes call; the equipment and
// items subsystem completes the class later. Render thread.

#include <cstdint>

class mGraphics;

class Item {
public:
    // Draws the 16 x 16 icon of a battle item kind with its top-left corner at (x, y) (nothing yet).
    static void DrawItem(mGraphics& g, int32_t kind, int32_t x, int32_t y);
};
