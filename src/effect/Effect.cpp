/*
 * Darkens part of the screen for effects, with a plain fill when there is no tile to repeat.
 */
#include "effect/Effect.h"

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "screen/GameScr.h"

void Effect::FillTransparentRect(mGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h) {
    const auto& tile = GameScr::s_imgTransparent;
    const int32_t tw = mImage::widthOf(tile);
    const int32_t th = mImage::heightOf(tile);
    // The tile's size is the loops' step, so a zero width or height would keep them from ever
    // ending.
    if (tw <= 0 || th <= 0) {
        g.setColor(0x000000, 0.5f);
        g.fillRect(x, y, w, h, false);
        g.setColor(0x000000);
        return;
    }
    for (int32_t ty = y; ty < y + h; ty += th)
        for (int32_t tx = x; tx < x + w; tx += tw) g.drawImage(tile, tx, ty, 0, false);
}
