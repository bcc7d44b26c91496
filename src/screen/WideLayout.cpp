/*
 * Computes panel sizes, positions and scroll offsets from the current canvas size, keeping no
 * state of its own.
 */
#include "screen/WideLayout.h"

#include <algorithm>

#include "codec/Java.h"
#include "coreLG/CCanvas.h"
#include "screen/CScreen.h"

int32_t WideLayout::frameN() {
    // A width of 320 gives 252 / 32 = 7 cells.
    return std::clamp((CCanvas::width - 68) / 32, 4, 20);
}

int32_t WideLayout::frameH(int32_t minHeight) {
    return std::max(minHeight, CCanvas::hieght - 12 - CScreen::cmdH);
}

int32_t WideLayout::frameY(int32_t panelHeight) {
    return std::max(6, (CCanvas::hieght - CScreen::cmdH) / 2 - panelHeight / 2);
}

int32_t WideLayout::scrollToRow(int32_t scroll, int32_t row, int32_t rowHeight, int32_t viewHeight,
                                int32_t maxScroll) {
    // Wrapping products as the game computed them; the shop grids stay far from the limits.
    const int32_t top = java::mul(row, rowHeight);
    const int32_t bottom = java::add(top, rowHeight);
    int32_t target = scroll;
    // With scroll 0, row 5, rows of 32 and a view of 100, the row spans 160 to 192, so the target
    // is 92. A row already in view leaves the scroll alone.
    if (top < scroll) {
        target = top;
    } else if (bottom > java::add(scroll, viewHeight)) {
        target = java::sub(bottom, viewHeight);
    }
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    return std::clamp(target, 0, std::max(0, maxScroll));
}
