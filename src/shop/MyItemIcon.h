#pragma once
// A scrollable grid of battle-item icons with one selected cell: keypad moves, drag scrolling, a tap
// that selects and a double tap on the selected cell that runs the owner's action. The item shop and
// the room's item chooser each hold one (ShopItem::ItemIcon, PrepareScr::prepareScrItemIcon). The
// scroll state is shared by every grid, as only one grid shows at a time. Render thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IAction;
class mGraphics;

class MyItemIcon {
public:
    static constexpr int8_t UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3;
    // Cell size and icon inset on a touch screen (the only layout here).
    static constexpr int32_t TOUCH_SIZE = 37;
    static constexpr int32_t TOUCH_INSET = 9;

    // A grid of `icon` (item types in cell order) with `blank` pixels between cells, `cols` columns
    // and `rows` visible rows.
    MyItemIcon(std::vector<int32_t> icon, int32_t blank, int32_t cols, int32_t rows);

    // Keypad move (UP, DOWN, LEFT, RIGHT): up and down stay inside the grid, left and right wrap
    // around it. False for an empty grid.
    bool nav(int32_t dir);
    // Aims the shared scroll so that the row of cell `sel` is visible.
    void checkCmtoY(int32_t sel);
    void setVisibleRows(int32_t rows);
    void setIAction(std::shared_ptr<IAction> a) { _iAction = std::move(a); }
    void setPosTitle(int32_t x, int32_t y) {
        xTitle = x;
        yTitle = y;
    }
    // One step of scroll easing.
    void mainLoop();
    void update() {}
    // Draws the grid at (x, y); with `showCounts`, counts[i] (when 0 or more) under cell i's icon.
    void paint(int32_t x, int32_t y, mGraphics& g, bool showCounts, const std::vector<int32_t>& counts);
    void onPointerDragged(int32_t px, int32_t py, int32_t pointer);
    void onPointerReleased(int32_t px, int32_t py, int32_t pointer);
    void onPointerPressed(int32_t, int32_t, int32_t) {}

    int32_t getShopH() const { return shopH; }
    int32_t getHeight() const { return shopH; }
    int32_t getWidth() const { return shopW; }
    // The largest scroll: the content height beyond the box, 0 when it fits.
    int32_t scrollLimit() const;

    std::vector<int32_t> icon;
    int32_t select = 0;
    int32_t blank = 0;
    int32_t hBlank = 0;
    int32_t indexW = 0;
    int32_t indexH = 0;
    int32_t rangeCheck = 0;
    int32_t shopW = 0;
    int32_t shopH = 0;
    int32_t size = TOUCH_SIZE;
    int32_t fullSize = 0;
    int32_t num = 0;
    bool isSetClip = true;
    int32_t wP = TOUCH_INSET;
    std::shared_ptr<IAction> _iAction;
    std::string titleTem;
    int32_t pa = 0;
    bool trans = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t xTitle = 0;
    int32_t yTitle = 0;

    // The scroll shared by every grid: offset, target, last velocity, sixteenths remainder.
    static int32_t cmy, cmtoY, cmvy, cmdy;
    static void reset();

private:
    // Whether the pointer lies in the grid's box.
    bool inBox(int32_t pointer) const;
};
