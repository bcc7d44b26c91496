#pragma once
// Layout arithmetic of the wide shop and inventory panels: how many 32-pixel cells fit across the
// screen, how high and where the panel goes, and which scroll keeps a row in view. Static only, pure
// functions of the logical screen size (CCanvas::width, CCanvas::hieght); render thread.

#include <cstdint>

class WideLayout {
public:
    // Margin around a wide panel.
    static constexpr int32_t MARGIN = 6;

    // Number of 32-pixel cells across a wide panel: (width - 68) / 32, kept within 4 to 20.
    static int32_t frameN();
    // Panel height: at least `minHeight`, else everything above the command bar but 12 pixels.
    static int32_t frameH(int32_t minHeight);
    // Panel top for a panel `panelHeight` high: centred above the command bar, at least 6.
    static int32_t frameY(int32_t panelHeight);
    // The scroll that brings `row` (rows `rowHeight` high) into a view `viewHeight` high, moving as
    // little as possible from `scroll`; kept within 0 and max(0, maxScroll).
    static int32_t scrollToRow(int32_t scroll, int32_t row, int32_t rowHeight, int32_t viewHeight,
                               int32_t maxScroll);
};
