/*
 * Supplies stateless helpers for icon-grid shops: price texts, buy keys, panel placement, scroll
 * easing and cell arithmetic. The caller owns the selection, the offsets and the column count,
 * passes them in and takes results back as return values or through references. The methods that
 * map cells number them row by row, so an index is row * columns + column; changing that order in
 * one of them breaks its match with the others.
 */
#include "shop/ShopGrid.h"

#include <algorithm>

#include "CLib/mGraphics.h"
#include "Equipment/Equip.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "model/PlayerInfo.h"
#include "network/Command.h"
#include "screen/KeypadNav.h"
#include "screen/TabScreen.h"
#include "screen/WideLayout.h"

namespace {

constexpr int32_t SELECT_COLOR = 0xFFDB49;
constexpr int32_t MARK_COLOR = 0x55A4F2;
constexpr int32_t BAR_COLOR = 0x24496D;

}  // namespace

std::string ShopGrid::priceText(int32_t xu, int32_t luong) {
    std::string text = Language::price() + ": ";
    if (xu != -1) text += std::to_string(xu) + Language::xu();
    // The dash appears only after an xu part, so a piece sold for lượng alone does not start with
    // one.
    if (luong != -1) text += (xu != -1 ? "-" : "") + std::to_string(luong) + Language::luong();
    return text;
}

std::vector<std::shared_ptr<Command>> ShopGrid::buyCommands(const std::function<void(int32_t)>& buy) {
    // Each action keeps its own copy of buy, so the caller's function object may go away; whatever
    // it captured must still be alive when the command runs.
    return {std::make_shared<Command>(Language::muaXu(), IAction::of([buy] { buy(0); })),
            std::make_shared<Command>(Language::muaLuong(), IAction::of([buy] { buy(1); }))};
}

std::shared_ptr<Command> ShopGrid::buyKey(const Equip* good, const std::function<void(int32_t)>& buy,
                                          const std::function<void()>& menu) {
    if (!good) return nullptr;
    if (good->xu != -1 && good->luong != -1) return std::make_shared<Command>("Menu", IAction::of(menu));
    // Only a good with a lượng price and no xu price gets currency 1; one with neither price falls
    // back to xu.
    const int32_t currency = good->xu == -1 && good->luong != -1 ? 1 : 0;
    return std::make_shared<Command>(currency == 1 ? Language::muaLuong() : Language::muaXu(),
                                     IAction::of([buy, currency] { buy(currency); }));
}

void ShopGrid::placePanel(TabScreen& panel) {
    panel.hTabScreen = 180;
    panel.n = 4;
    panel.xPaint = CCanvas::width / 2 - 85;
    panel.yPaint = (CCanvas::hieght - CScreen::cmdH) / 2 - 85;
}

int32_t ShopGrid::fitPanel(TabScreen& panel) {
    // The order matters: n is set before getW, wTabScreen is read after it, and frameY needs the
    // final height. A tab width of 184 on a screen 320 wide gives a box of 170 starting at 160 -
    // 85 = 75.
    panel.n = WideLayout::frameN();
    panel.getW();
    panel.hTabScreen = WideLayout::frameH(180);
    panel.yPaint = WideLayout::frameY(panel.hTabScreen);
    const int32_t boxW = panel.wTabScreen - 14;
    panel.xPaint = CCanvas::width / 2 - boxW / 2;
    return boxW;
}

void ShopGrid::paintDetailHead(mGraphics& g, int32_t x, int32_t y, int32_t width, int32_t centreX,
                               const std::string& separator, const std::string& name,
                               const std::string& price) {
    const std::string money = Language::money() + ": " + CRes::getMoneys(TerrainMidlet::balance(0)) +
                              Language::xu() + separator + CRes::getMoneys(TerrainMidlet::balance(1)) +
                              Language::luong();
    Font::normalFont.drawString(g, money, centreX, y - 1, Font::CENTER);
    g.setColor(BAR_COLOR);
    // The bars start at y + 14, y + 34 and y + 54. The name and the price fill the first two, and
    // the third is left for the caller's own line.
    for (int32_t bar = 0; bar < 3; ++bar) g.fillRect(x, y + 14 + bar * 20, width, 16, false);
    Font::normalGFont.drawString(g, name, x + 6, y + 15, Font::LEFT);
    Font::normalYFont.drawString(g, price, x + 6, y + 35, Font::LEFT);
}

int32_t ShopGrid::rowsFor(int32_t count, int32_t columns) {
    if (count <= 0 || columns <= 0) return 0;
    // Rounds up: 9 goods in 4 columns take (9 + 3) / 4 = 3 rows.
    return (count + columns - 1) / columns;
}

void ShopGrid::ease(int32_t& offset, int32_t target, int32_t& velocity, int32_t& fraction, int32_t limit) {
    if (offset == target) return;
    // Four sixteenths of the distance, so each step covers about a quarter of what is left. From 0
    // toward 10, velocity is 40: the offset moves 2 pixels and 8 sixteenths are carried. The next
    // step adds 32 to those 8 and moves 2 more.
    velocity = (target - offset) * 4;
    fraction += velocity;
    offset += fraction >> 4;
    fraction &= 15;
    // The limit is applied before the zero, so a negative limit, meaning content shorter than its
    // window, gives 0.
    offset = std::max(0, std::min(offset, limit));
}

int32_t ShopGrid::cellAt(int32_t px, int32_t py, int32_t left, int32_t top, int32_t scroll, int32_t pitch,
                         int32_t columns) {
    if (pitch <= 0) return -1;
    // Truncating divisions, so that the first pixels left of and above the cells still count as the
    // first column and row, as the grid always took them.
    const int32_t column = (px - left - 8) / pitch;
    if (column < 0 || column >= columns) return -1;
    // With top 100, py 165, scroll 40 and pitch 40 the row is (40 + 165 - 100 - 20) / 40 = 2. The
    // row has no upper bound here, so the caller must compare the index with its number of goods.
    const int32_t row = (scroll + py - top - 20) / pitch;
    return row * columns + column;
}

int32_t ShopGrid::step(int32_t select, int32_t direction, int32_t count, int32_t columns) {
    if (count <= 0 || columns <= 0) return select;
    switch (direction) {
        case KeypadNav::UP:
            // Vertical moves keep the column or do nothing: with 9 goods in 4 columns, down from 6
            // would reach 10 and stays at 6. Sideways moves wrap, so left from 0 gives 8.
            return select - columns >= 0 ? select - columns : select;
        case KeypadNav::DOWN:
            return select + columns < count ? select + columns : select;
        case KeypadNav::LEFT:
            return select - 1 >= 0 ? select - 1 : count - 1;
        case KeypadNav::RIGHT:
            return select + 1 < count ? select + 1 : 0;
        default:
            return select;
    }
}

void ShopGrid::paintCells(mGraphics& g, const std::vector<std::shared_ptr<Equip>>& goods, int32_t x,
                          int32_t y, int32_t columns, int32_t pitch, int32_t insetX, int32_t insetY,
                          int32_t select) {
    if (columns <= 0) return;
    for (size_t i = 0; i < goods.size(); ++i) {
        const auto& good = goods[i];
        const int32_t index = static_cast<int32_t>(i);
        // With 4 columns and pitch 40, index 6 lies in column 2 and row 1, which is 80 right of
        // and 40 below the origin before the insets.
        const int32_t ix = x + index % columns * pitch + insetX;
        const int32_t iy = y + index / columns * pitch + insetY;
        // Drawn before the null check and before the icon, so an empty cell can still show the
        // selection and the square stays beneath the picture.
        if (index == select) {
            g.setColor(SELECT_COLOR);
            g.fillRect(ix - SELECT_INSET, iy - SELECT_INSET, SELECT_SIZE, SELECT_SIZE, true);
        }
        if (!good) continue;
        if (good->isSelect) {
            g.setColor(MARK_COLOR);
            g.fillRect(ix, iy, 16, 16, true);
        }
        good->drawIcon(g, ix, iy, true);
    }
}
