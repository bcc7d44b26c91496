/*
 * Paints a bar as three overlapping rectangles, back to front, and works out fill widths by way of
 * a whole percent.
 */
#include "screen/ProgressBar.h"

#include <algorithm>

#include "CLib/mGraphics.h"

void ProgressBar::paint(mGraphics& g, int32_t x, int32_t y, int32_t track, int32_t fill) {
    g.setColor(FRAME);
    g.fillRect(x, y, track + 2, HEIGHT, false);
    g.setColor(TRACK);
    g.fillRect(x + 1, y + 1, track, HEIGHT - 2, false);
    g.setColor(FILL);
    g.fillRect(x + 1, y + 1, std::clamp(fill, 0, track), HEIGHT - 2, false);
}

int32_t ProgressBar::fillWidth(int64_t have, int64_t need, int32_t track) {
    if (need <= 0) return track;
    // The clamp runs before the cast to 32 bits; 3 of 8 is 37 percent, 18 pixels of a 50-pixel
    // track.
    return percentWidth(static_cast<int32_t>(std::clamp<int64_t>(have * 100 / need, 0, 100)), track);
}

int32_t ProgressBar::percentWidth(int32_t percent, int32_t track) {
    return std::clamp(percent, 0, 100) * track / 100;
}
