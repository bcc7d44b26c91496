/*
 * Lays item icons out in a grid, moves a selection over it and scrolls it smoothly. Keys and drags
 * only set the target offset cmtoY; mainLoop then brings the drawn offset cmy toward it. paint
 * records where the grid stands, and the pointer methods test against that position, so they
 * depend on an earlier paint. The offsets are static, so a scroll made in one grid carries over to
 * the next unless reset is called.
 */
#include "shop/MyItemIcon.h"

#include <algorithm>

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "item/Item.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "network/Command.h"
#include "screen/PrepareScr.h"
#include "shop/ShopItem.h"

int32_t MyItemIcon::cmy = 0;
int32_t MyItemIcon::cmtoY = 0;
int32_t MyItemIcon::cmvy = 0;
int32_t MyItemIcon::cmdy = 0;

MyItemIcon::MyItemIcon(std::vector<int32_t> types, int32_t gap, int32_t cols, int32_t rows)
    : icon(std::move(types)), blank(gap) {
    num = static_cast<int32_t>(icon.size());
    hBlank = blank / 2;
    fullSize = size + blank;
    indexW = cols;
    // Rounds up so that a partly filled last row counts: 10 icons in 4 columns give 3 rows. Zero
    // columns give 0 rows instead of a division by zero.
    indexH = cols > 0 ? num / cols + (num % cols != 0 ? 1 : 0) : 0;
    shopW = cols * (size + blank);
    shopH = rows * (size + blank) - 2;
    rangeCheck = 2 * (size + blank);
}

bool MyItemIcon::nav(int32_t dir) {
    if (icon.empty() || indexW < 1) return false;
    int32_t step = 0;
    switch (dir) {
        case UP: step = -indexW; break;
        case DOWN: step = indexW; break;
        case LEFT: step = -1; break;
        case RIGHT: step = 1; break;
        default: return false;
    }
    int32_t next = select + step;
    if (next < 0 || next >= num) {
        // A vertical move off the grid leaves the selection where it is. A sideways move wraps:
        // with 10 icons, -1 becomes 9 and 10 becomes 0.
        if (dir == UP || dir == DOWN) next = select;
        else next = ((num + next) % num + num) % num;
    }
    select = next;
    checkCmtoY(select);
    return true;
}

void MyItemIcon::checkCmtoY(int32_t sel) {
    if (indexW < 1) return;
    const int32_t rowTop = (sel / indexW) * (size + blank);
    // rangeCheck is the distance from the first to the last row that counts as visible. With a
    // pitch of 40 and a range of 80, row 3 starts at 120, so from offset 0 the target becomes 40.
    if (rowTop > cmy + rangeCheck) cmtoY = rowTop - rangeCheck;
    else if (rowTop < cmy) cmtoY = rowTop;
}

void MyItemIcon::setVisibleRows(int32_t rows) {
    rangeCheck = std::max(1, rows - 1) * (size + blank);
}

void MyItemIcon::mainLoop() {
    if (cmy == cmtoY) return;
    // The speed is in sixteenths of a pixel, so each step covers a quarter of the distance. For a
    // distance of 10, cmdy becomes 40: cmy moves 2 and 8 sixteenths are kept. Without that
    // remainder a last gap of 1 pixel would add 4 sixteenths each time and never close.
    cmvy = (cmtoY - cmy) * 4;
    cmdy += cmvy;
    cmy += cmdy >> 4;
    cmdy &= 15;
}

int32_t MyItemIcon::scrollLimit() const {
    return std::max(0, (blank + TOUCH_SIZE) * indexH - shopH);
}

void MyItemIcon::paint(int32_t px, int32_t py, mGraphics& g, bool showCounts, const std::vector<int32_t>& counts) {
    x = px;
    y = py;
    if (isSetClip) {
        g.setClip(x - 2, y - 2, shopW + 4, shopH + 18);
        g.setColor(0x3F6C9B);
        g.fillRoundRect(x - 2, y - 2, shopW + 4, shopH + 6, 6, 7, false);
        g.translate(0, -cmy);
    }
    const int32_t pitch = blank + TOUCH_SIZE;
    for (int32_t i = 0; i < num && indexW > 0; ++i) {
        const int32_t ox = x + (i % indexW) * pitch;
        const int32_t oy = y + (i / indexW) * pitch;
        // The origin has moved up by cmy, so adding cmy keeps the clip on the fixed box while the
        // icons slide through it.
        g.setClip(x, y + cmy, shopW, shopH);
        const int32_t ix = ox + hBlank;
        const int32_t iy = oy + hBlank;
        if (i == select) {
            g.setColor(0xFFDB49);
            g.fillRect(ix - 2, iy - 2, size + hBlank, size + hBlank, false);
        }
        Item::DrawItem(g, icon[static_cast<size_t>(i)], ix + wP, iy + wP);
        // A negative count, or a cell beyond the end of counts, draws no number.
        if (showCounts && static_cast<size_t>(i) < counts.size() && counts[static_cast<size_t>(i)] >= 0)
            Font::smallFontYellow.drawString(g, ShopItem::shortNum(counts[static_cast<size_t>(i)]), ix + 9 + wP,
                                             iy + 10 + wP, Font::LEFT);
    }
    if (isSetClip) {
        g.translate(0, cmy);
        g.setClip(0, 0, CCanvas::width, CCanvas::hieght);
    }
    if (!titleTem.empty()) Font::borderFont.drawString(g, titleTem, xTitle, yTitle, Font::CENTER, false);
}

bool MyItemIcon::inBox(int32_t pointer) const {
    return CCanvas::isPointer(x, y, shopW + 4, shopH + 6, pointer);
}

void MyItemIcon::onPointerDragged(int32_t, int32_t py, int32_t pointer) {
    if (!inBox(pointer)) return;
    // The offset is taken once per drag, so the target follows the total distance from the first
    // touch instead of adding it up again on every event.
    if (!trans) {
        pa = cmy;
        trans = true;
    }
    cmtoY = std::clamp(CCanvas::pyFirst[static_cast<size_t>(pointer & 1)] - py + pa + 2, 0, scrollLimit());
}

void MyItemIcon::onPointerReleased(int32_t px, int32_t py, int32_t pointer) {
    trans = false;
    if (!inBox(pointer) || indexW < 1) return;
    const int32_t pitch = blank + TOUCH_SIZE;
    // With the grid at (0, 0), a pitch of 40, hBlank 1, 4 columns and cmtoY 40, a tap at (90, 10)
    // gives row 49 / 40 = 1 and column 89 / 40 = 2, so index 6.
    const int32_t index = ((cmtoY + py - y - hBlank) / pitch) * indexW + (px - x - hBlank) / pitch;
    // Tested before select changes, so the double tap must land on a cell that was already
    // selected. An item shop on screen runs its left command; otherwise the grid's own action runs
    // only while the room screen is current.
    if (index == select && CCanvas::isDoubleClick) {
        const auto shop = std::dynamic_pointer_cast<ShopItem>(CCanvas::curScr);
        if (shop && shop->left) shop->left->perform();
        else if (CCanvas::prepareScr && CCanvas::curScr == CCanvas::prepareScr && _iAction) _iAction->perform();
    }
    if (index >= 0 && index < num) select = index;
}

void MyItemIcon::reset() {
    cmy = cmtoY = cmvy = cmdy = 0;
}
