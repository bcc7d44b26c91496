/*
 * Keeps the pieces whose glass matches the player's gun, shows them as a scrolling icon grid and
 * turns the selected one into detail texts and a left soft key. setItems fills myShop, and layout
 * has to follow a change to that list or to expandDetail, because the row count, grid height and
 * grid scroll limit are derived there. Taps and keypad moves set select and then call getDetail,
 * which refreshes eSelect, the texts and the keys together. A purchase runs from the left key
 * through askNumThenBuy and confirm to the network request. Drags move only the scroll targets,
 * and mainLoop eases the drawn offsets toward them.
 */
#include "shop/ShopEquipment.h"

#include <algorithm>
#include <utility>

#include "CLib/mGraphics.h"
#include "Equipment/Equip.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/CRes.h"
#include "model/EquipStats64.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/PlayerInfo.h"
#include "model/QtyInput.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"
#include "screen/WideLayout.h"
#include "shop/ShopGrid.h"
#include "shop/ShopItem.h"

int32_t ShopEquipment::pa = 0;
int32_t ShopEquipment::paID = 0;
bool ShopEquipment::trans = false;

namespace {

constexpr int32_t BOX_COLOR = 0x3A7AB8;
constexpr int32_t BAR_COLOR = 0x24496D;
// Grid height given up to the detail panel, collapsed and expanded.
constexpr int32_t DETAIL_H = 77;
constexpr int32_t DETAIL_H_EXPANDED = 97;

}  // namespace

ShopEquipment::ShopEquipment() {
    title = Language::shoptrangbi();
    ShopGrid::placePanel(*this);
    W = CCanvas::width;
    wXp = wBlank / 4;
    // The action holds a bare this, so the command must not be performed after the screen is gone.
    right = std::make_shared<Command>(Language::back(), IAction::of([this] { doClose(); }));
}

void ShopEquipment::show(std::shared_ptr<CScreen> back) {
    PrepareScr::loadImages();
    TabScreen::show(std::move(back));
    layout();
    getCommand();
    getDetail();
}

void ShopEquipment::layout() {
    // Comes first because fitPanel sets hTabScreen and yPaint, which the heights below are
    // computed from.
    boxW = ShopGrid::fitPanel(*this);
    W = CCanvas::width;
    // A panel 180 high leaves 180 - 29 - 77 - 3 = 71 pixels of grid with the detail collapsed and
    // 51 with it expanded. The floor of 40 keeps a usable grid on short panels.
    gridH = std::max(40, hTabScreen - 29 - (expandDetail ? DETAIL_H_EXPANDED : DETAIL_H) - 3);
    detailY = yPaint + gridH + 32;
    // A box 170 wide gives (170 - 10) / 40 = 4 columns. At least one column is kept, since
    // keypadNav divides by nLine.
    nLine = std::max(1, (boxW - 10) / wTab);
    hLine = ShopGrid::rowsFor(static_cast<int32_t>(myShop.size()), nLine);
    // Five rows of 40 in a grid 71 high give 200 - 66 = 134. The result is negative when all rows
    // fit, and both the easing and the drag code then hold the offset at 0.
    cmyILim = wTab * hLine - (gridH - 5);
}

// The whole list stays in items, while myShop shares the pointers of the matching pieces in the
// same order. The filter must finish before layout, which counts the rows of myShop.
void ShopEquipment::setItems(std::vector<std::shared_ptr<Equip>> list) {
    select = 0;
    items = std::move(list);
    myShop.clear();
    const int32_t gun = TerrainMidlet::myInfo ? TerrainMidlet::myInfo->gun : 0;
    // Null entries are dropped here, so the pieces in myShop can be used without a further check.
    for (const auto& e : items)
        if (e && e->glass == gun) myShop.push_back(e);
    size = static_cast<int32_t>(myShop.size());
    layout();
    eSelect = getCurrEq();
    equipDetail.clear();
    equipName.clear();
    cmyIDLim = 0;
    if (eSelect) {
        equipDetail = eSelect->getStrShopDetail();
        equipName = eSelect->name + " (lvl " + std::to_string(eSelect->level) + ")";
        cmyIDLim = static_cast<int32_t>(eSelect->shopDetailNunStrs.size()) * wTab;
    }
}

std::shared_ptr<Equip> ShopEquipment::getCurrEq() const {
    // Covers an empty shop and a stale selection alike: the caller gets null instead of an access
    // past the end.
    if (select < 0 || select >= static_cast<int32_t>(myShop.size())) return nullptr;
    return myShop[static_cast<size_t>(select)];
}

std::string ShopEquipment::priceLine(const Equip& e) {
    std::string line = ShopGrid::priceText(e.xu, e.luong);
    // A negative date marks a piece without a time limit; 0 still prints as a number of days.
    if (e.date >= 0)
        line += " (" + std::to_string(e.date) + Language::ngay() + ")";
    else
        line += " (vĩnh viễn)";
    return line;
}

void ShopEquipment::getDetail() {
    // An empty shop has nothing to describe and nothing to buy.
    if (select >= size || !getCurrEq()) {
        eSelect.reset();
        equipDetail.clear();
        equipName.clear();
        price.clear();
        getCommand();
        return;
    }
    eSelect = getCurrEq();
    // The shop's pieces are copies of catalogue pieces: a newer stat table reaches them here.
    EquipStats64::applyCatalog(eSelect.get(), eSelect->glass, eSelect->type);
    // Built after applyCatalog, so that the lines come from the updated stats.
    equipDetail = eSelect->getStrShopDetail();
    equipName = eSelect->name + " (lvl " + std::to_string(eSelect->level) + ")";
    price = priceLine(*eSelect);
    getCommand();
    transText1.x = 0;
}

void ShopEquipment::getCommand() {
    // The key depends on the prices of the selected piece, so it is rebuilt with each selection.
    // It is null when nothing is selected, which keypadOk and the double tap test for.
    left = ShopGrid::buyKey(
        eSelect.get(), [this](int32_t currency) { askNumThenBuy(currency); }, [this] { openMenu(); });
    right = std::make_shared<Command>(Language::back(), IAction::of([this] { doClose(); }));
}

void ShopEquipment::openMenu() {
    if (CCanvas::menu)
        CCanvas::menu->startAt(ShopGrid::buyCommands([this](int32_t c) { askNumThenBuy(c); }), 0);
}

void ShopEquipment::askNumThenBuy(int32_t currency) {
    const auto e = eSelect;
    if (!e) return;
    const int64_t unit = currency == 0 ? e->xu : e->luong;
    // The smallest of three limits wins: with MAX_PIECES 100, maxBuy 500 and a balance that covers
    // 7 pieces, the dialog offers at most 7.
    const int64_t most = std::min<int64_t>(
        {MAX_PIECES, ShopItem::maxBuy, QtyInput::affordable(TerrainMidlet::balance(currency), unit)});
    // Carries the currency from the question to the confirmation. It holds a plain pointer to the
    // shop, which must outlive the dialog.
    class Chosen : public QtyInput::Done {
    public:
        Chosen(ShopEquipment* shop, int32_t currency) : shop_(shop), currency_(currency) {}
        void ok(int32_t quantity) override { shop_->confirm(currency_, quantity); }

    private:
        ShopEquipment* shop_;
        int32_t currency_;
    };
    QtyInput::ask("Mua nhiều " + e->name, most, 1, Language::kocotien(),
                  std::make_shared<Chosen>(this, currency));
}

void ShopEquipment::confirm(int32_t currency, int32_t quantity) {
    const auto e = eSelect;
    if (!e) return;
    const int64_t unit = currency == 0 ? e->xu : e->luong;
    // The quantity is widened before multiplying: 100 pieces at 50,000,000 make 5,000,000,000,
    // which does not fit in 32 bits.
    std::string text = Language::bancochac() + QtyInput::fmt(static_cast<int64_t>(quantity) * unit) +
                       (currency == 1 ? Language::luong() : Language::xu());
    if (quantity >= 2) text += " (" + std::to_string(quantity) + " " + e->name + ")";
    // Copied before the dialog opens, so a yes buys the piece that was asked about even if the
    // selection changes meanwhile. The position in myShop would not do, because the class filter
    // shifts it.
    const int32_t index = e->index;
    CCanvas::startYesNoDlg(text, IAction::of([index, currency, quantity] {
                               CCanvas::startOKDlg(Language::pleaseWait());
                               GameService::gI()->buyEquip(static_cast<int16_t>(index),
                                                           static_cast<int8_t>(currency), quantity);
                           }));
}

void ShopEquipment::mainLoop() {
    TabScreen::mainLoop();
    // The scroll easing of the grid and of the expanded detail (itemCamera).
    ShopGrid::ease(cmyI, cmtoYI, cmvyI, cmdyI, cmyILim);
    ShopGrid::ease(cmyID, cmtoYID, cmvyID, cmdyID, cmyIDLim);
}

void ShopEquipment::paint(mGraphics& g) {
    TabScreen::paint(g);
    g.setColor(BOX_COLOR);
    g.fillRoundRect(xPaint, yPaint + 23, boxW, hTabScreen - 29, 6, 6, false);
    paintEquip(g, xPaint, yPaint + 29, myShop, select);
    paintDetail(g, xPaint, detailY);
    paintSuper(g);
}

void ShopEquipment::paintEquip(mGraphics& g, int32_t x, int32_t y,
                               const std::vector<std::shared_ptr<Equip>>& list, int32_t sel) {
    // Confines the drawing to the grid window, so that scrolled rows do not spill over the title
    // or the detail panel. The translation by cmyI has to be undone afterwards, or everything
    // drawn later would be shifted.
    g.setClip(x - 2, y - 2, boxW, gridH + 4);
    g.translate(0, -cmyI);
    ShopGrid::paintCells(g, list, x, y, nLine, wTab, wXp, wYp, sel);
    g.setClip(0, 0, 1000, 1000);
    g.translate(0, cmyI);
}

void ShopEquipment::paintDetail(mGraphics& g, int32_t x, int32_t y) {
    ShopGrid::paintDetailHead(g, x, y, boxW, W / 2, " - ", equipName, price);
    if (!eSelect || eSelect->shopDetailNunStrs.empty()) return;
    const auto& lines = eSelect->shopDetailNunStrs;
    // The arrow's place is stored while painting, and onPointerReleased uses it as the corner of
    // the tap zone.
    xExpand = x + boxW - 20;
    yExpand = y + 55;
    if (!expandDetail) {
        Font::normalYFont.drawString(g, lines.front(), x + 6, y + 55, Font::LEFT);
    } else {
        g.setClip(x, y + 54, boxW, 32);
        g.setColor(BAR_COLOR);
        g.fillRect(x, y + 54, boxW, 32, true);
        g.translate(0, -cmyID);
        // Counts drawn lines only, so an empty entry leaves no gap.
        int32_t k = 0;
        for (const auto& line : lines) {
            if (line.empty()) continue;
            Font::normalYFont.drawString(g, line, x + 6, y + 55 + k * CScreen::ITEM_HEIGHT, Font::LEFT, true);
            ++k;
        }
        g.translate(0, cmyID);
    }
    if (lines.size() > 1) g.drawImage(GameScr::imgArrowRed, xExpand, yExpand, 0, false);
    g.setClip(0, 0, 10000, 10000);
}

void ShopEquipment::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    TabScreen::onPointerPressed(x, y, pointer);
}

void ShopEquipment::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    TabScreen::onPointerReleased(x, y, pointer);
    // Ends the drag, so that the next one records its own starting offsets.
    trans = false;
    // The arrow's zone counts only while the selected piece shows detail lines (before its first
    // drawing the zone would lie over the grid's first cells).
    const bool hasLines = eSelect && !eSelect->shopDetailNunStrs.empty() && yExpand > 0;
    // Tested before the grid and followed by a return, so one tap cannot both toggle the detail
    // and select a piece. The layout is redone because gridH and detailY depend on expandDetail.
    if (hasLines && CRes::inRect(x, y, xExpand, yExpand, 150, 150)) {
        expandDetail = !expandDetail;
        layout();
        return;
    }
    if (!CRes::inRect(x, y, xPaint, yPaint, boxW, gridH + 29)) return;
    const int32_t index = ShopGrid::cellAt(x, y, xPaint, yPaint, cmtoYI, wTab, nLine);
    if (index < 0) return;
    // The first tap selects a piece and a double tap on it acts as the left key.
    if (index == select && CCanvas::isDoubleClick && left) {
        left->perform();
        return;
    }
    // Ignores taps on the unused cells after the last piece.
    if (index < static_cast<int32_t>(myShop.size())) {
        select = index;
        getDetail();
    }
}

void ShopEquipment::onPointerDragged(int32_t x, int32_t y, int32_t pointer) {
    TabScreen::onPointerDragged(x, y, pointer);
    // Only the first event of a drag records the offsets; later events measure from them, so the
    // movement is not added twice.
    if (!trans) {
        pa = cmyI;
        paID = cmyID;
        trans = true;
    }
    const int32_t first = CCanvas::pyFirst[static_cast<size_t>(pointer)];
    if (CRes::inRect(x, y, xPaint, yPaint + 29, boxW, gridH + 3)) {
        // With first 300, y 260, pa 20 and speed 1 the target is 40 + 20 = 60: moving the finger
        // up scrolls the grid down.
        cmtoYI = std::clamp((first - y) * speed + pa, 0, std::max(0, cmyILim));
        CRes::out("cmtoYI = " + std::to_string(cmtoYI));
    }
    if (CRes::inRect(x, y, xPaint, detailY, boxW, 78))
        cmtoYID = std::clamp((first - y) * speed + paID, 0, std::max(0, hTabScreen * 40 - 40));
}

bool ShopEquipment::keypadNav(int direction) {
    if (myShop.empty() || nLine < 1) return false;
    select = ShopGrid::step(select, direction, static_cast<int32_t>(myShop.size()), nLine);
    getDetail();
    // Brings the row of the new selection into view; with four columns, piece 9 lies in row 9 / 4
    // = 2.
    cmtoYI = WideLayout::scrollToRow(cmtoYI, select / nLine, wTab, gridH, cmyILim);
    return true;
}

bool ShopEquipment::keypadOk() {
    if (!left) return false;
    left->perform();
    return true;
}

// Clears the shared drag state only; the list and the selection belong to the instance and stay.
void ShopEquipment::reset() {
    pa = 0;
    paID = 0;
    trans = false;
}
