#pragma once
// What the two icon-grid shops (equipment and miscellaneous) share: the price text of a good, the
// left soft key its prices choose, the easing of a scroll offset, the drawing of the icon cells, the
// cell under a tap and the keypad's step through the grid. Static only, pure but for the drawing;
// render thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Command;
class Equip;
class TabScreen;
class mGraphics;

class ShopGrid {
public:
    // Side of the selection square of a cell, and how far it reaches left of and above the icon.
    static constexpr int32_t SELECT_SIZE = 40;
    static constexpr int32_t SELECT_INSET = 12;

    // "Giá: " then the xu part (price and " xu") and the lượng part ("-" after an xu part, price and
    // " lượng"); a price of -1 leaves its part out.
    static std::string priceText(int32_t xu, int32_t luong);
    // The left soft key a good's prices choose: "Menu" (opening `menu`) with both prices, "Mua bằng
    // lượng" with only a lượng price, "Mua bằng xu" otherwise; the buy keys call `buy` with their
    // currency (0 xu, 1 lượng). None without a good.
    static std::shared_ptr<Command> buyKey(const Equip* good, const std::function<void(int32_t)>& buy,
                                           const std::function<void()>& menu);
    // The two buy commands of a "Menu", xu first.
    static std::vector<std::shared_ptr<Command>> buyCommands(const std::function<void(int32_t)>& buy);

    // The panel's provisional place before its first layout: 180 high, four cells, centred.
    static void placePanel(TabScreen& panel);
    // Fits the panel to the screen (cells across, height, top) and returns the box width, the box
    // centred under it.
    static int32_t fitPanel(TabScreen& panel);
    // The top of the detail panel at (x, y): the balances centred at (centreX, y - 1) with
    // `separator` between them, three bars `width` wide, the good's name and its price.
    static void paintDetailHead(mGraphics& g, int32_t x, int32_t y, int32_t width, int32_t centreX,
                                const std::string& separator, const std::string& name,
                                const std::string& price);

    // Rows of `columns` cells that hold `count` goods (none for an empty list).
    static int32_t rowsFor(int32_t count, int32_t columns);
    // One easing step of a scroll offset toward `target` in sixteenths of a pixel (`velocity`,
    // `fraction`), then kept within 0 and `limit`.
    static void ease(int32_t& offset, int32_t target, int32_t& velocity, int32_t& fraction, int32_t limit);
    // The cell under a tap at (px, py) of a grid drawn from (left, top) scrolled by `scroll`: its index,
    // or -1 when the column lies outside the grid.
    static int32_t cellAt(int32_t px, int32_t py, int32_t left, int32_t top, int32_t scroll, int32_t pitch,
                          int32_t columns);
    // The selection after a keypad arrow (KeypadNav directions): up and down stop at the ends, left
    // and right wrap around.
    static int32_t step(int32_t select, int32_t direction, int32_t count, int32_t columns);
    // Draws the goods' icons in cells of `pitch` pixels from (x, y), the selected cell filled in yellow
    // and marked goods filled in light blue beneath their icons.
    static void paintCells(mGraphics& g, const std::vector<std::shared_ptr<Equip>>& goods, int32_t x,
                           int32_t y, int32_t columns, int32_t pitch, int32_t insetX, int32_t insetY,
                           int32_t select);
};
