#pragma once
// Drawing helpers shared by the battle effects. Render thread only.

#include <cstdint>

class mGraphics;

class Effect {
public:
    // Darkens the rectangle (x, y, w, h) by tiling the battle screen's translucent image over it;
    // without that image, a translucent black fill.
    static void FillTransparentRect(mGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h);
};
