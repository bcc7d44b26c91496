/*
 * Runs the item shop and keeps the item stock, which is static and so exists apart from the
 * screen. A position in sellItem serves both as item type and as grid selection, so the list must
 * keep that order. A purchase passes through doBuy twice: the first call opens the quantity
 * dialog, whose answer sets numItemMua and isChooseAItem and calls doBuy again to pick the
 * currency. buyAChooseItem then checks the balance, raises the local stock and sends the request
 * if tongTien is positive. Replies correct stock, limits and balances through receiveAItemBuy and
 * onFightItems32.
 */
#include "shop/ShopItem.h"

#include <algorithm>
#include <limits>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "item/Item.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/PlayerInfo.h"
#include "model/QtyInput.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/PrepareScr.h"
#include "screen/WideLayout.h"
#include "shop/MyItemIcon.h"

std::vector<std::shared_ptr<Item>> ShopItem::sellItem;
std::shared_ptr<MyItemIcon> ShopItem::ItemIcon;
int32_t ShopItem::maxCarry = DEFAULT_MAX_CARRY;
int32_t ShopItem::maxBuy = DEFAULT_MAX_BUY;
int32_t ShopItem::numItemMua = 0;
int64_t ShopItem::tongTien = 0;

namespace {

constexpr int32_t TOUCH_PITCH = 41;
constexpr int32_t POPUP_W = 150;
constexpr int32_t POPUP_H = 75;

// A missing item becomes ITEM_NULL instead of being skipped, so the positions in the result match
// those in sellItem.
std::vector<int32_t> typesOf(const std::vector<std::shared_ptr<Item>>& list) {
    std::vector<int32_t> types;
    types.reserve(list.size());
    for (const auto& item : list) types.push_back(item ? item->type : Item::ITEM_NULL);
    return types;
}

}  // namespace

// ---- The stock --------------------------------------------------------------------------------

void ShopItem::setItemVector(std::vector<std::shared_ptr<Item>> list) {
    sellItem = std::move(list);
    CRes::out("item size= " + std::to_string(sellItem.size()));
    const auto types = typesOf(sellItem);
    // The shop and the preparation screen get separate icon grids, so each holds its own
    // selection.
    ItemIcon = std::make_shared<MyItemIcon>(types, 4, 4, 2);
    PrepareScr::prepareScrItemIcon = std::make_shared<MyItemIcon>(types, 4, 4, 2);
    // An existing screen replaces the 4 by 2 grid just made with one fitted to its size. Without a
    // screen that grid stays until show lays one out.
    if (CCanvas::shopItemScr) CCanvas::shopItemScr->layoutWide();
}

std::shared_ptr<Item> ShopItem::getI(int32_t type) {
    // The negative test comes first, because a negative type cast to size_t would become a huge
    // index.
    if (type < 0 || static_cast<size_t>(type) >= sellItem.size()) return nullptr;
    return sellItem[static_cast<size_t>(type)];
}

int32_t ShopItem::countOf(int32_t type) {
    const auto item = getI(type);
    return item ? item->num : 0;
}

std::vector<int32_t> ShopItem::getItemNum() {
    std::vector<int32_t> counts;
    counts.reserve(sellItem.size());
    for (const auto& item : sellItem) counts.push_back(item ? item->num : 0);
    // The first two entries are reported as -1 whatever their stock is; the size test covers a
    // shorter list.
    for (size_t i = 0; i < 2 && i < counts.size(); ++i) counts[i] = -1;
    return counts;
}

int32_t ShopItem::qtyMax(const Item& item) {
    // With maxCarry 99 and 95 in stock, room is 4, and that wins over a maxBuy of 50. A stock
    // above the carry limit gives 0, not a negative quantity.
    const int64_t room = static_cast<int64_t>(maxCarry) - item.num;
    return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(maxBuy, room)));
}

std::string ShopItem::shortNum(int32_t n) {
    if (n <= 999) return std::to_string(n);
    // Whole division drops the remainder: 1999 becomes "1k" and 1500000 becomes "1m".
    if (n <= 999999) return std::to_string(n / 1000) + "k";
    return std::to_string(n / 1000000) + "m";
}

void ShopItem::resetItemBuy() {
    for (const auto& item : sellItem)
        if (item) item->numToBuy = 0;
    tongTien = 0;
}

void ShopItem::checkItemWhenChose(const std::vector<int32_t>& chosen) {
    // The counts are cleared first, so that they describe only the given choice. Repeats add up:
    // {3, 3, 5} leaves 2 on type 3 and 1 on type 5, while types below 1 are skipped.
    for (const auto& item : sellItem)
        if (item) item->numUsed = 0;
    for (int32_t type : chosen) {
        if (type < 1) continue;
        if (const auto item = getI(type)) item->numUsed = static_cast<int8_t>(item->numUsed + 1);
    }
}

// Brings the chosen slots into line with the stock, in place, and returns the same vector. The
// last four slots are each tied to one slot item, counted from ITEM_SLOT_1; a list shorter than
// four comes back unchanged.
std::vector<int32_t>& ShopItem::checkSetItem(std::vector<int32_t>& slots) {
    const size_t n = slots.size();
    // The test n >= k keeps n - k from wrapping below zero on a short list, and stopping at 1 does
    // the same for the unsigned counter.
    for (size_t k = 4; k >= 1; --k)
        if (n >= k) CRes::out(" item itemUse" + std::to_string(k) + " =  " + std::to_string(slots[n - k]));
    if (n < 4) return slots;
    const size_t first = n - 4;
    for (size_t s = 0; s < 4; ++s) {
        const bool bag = countOf(Item::ITEM_SLOT_1 + static_cast<int32_t>(s)) >= 1;
        int32_t& slot = slots[first + s];
        // Owning the slot item turns a closed slot into an empty one but leaves an item already
        // placed there. Without it the slot is closed, whatever it held.
        if (bag && slot == Item::ITEM_AFTER_USED) slot = Item::ITEM_NULL;
        if (!bag) slot = Item::ITEM_AFTER_USED;
    }
    // Covers every slot, not just the last four: an item that is no longer in stock is taken out.
    for (auto& slot : slots)
        if (slot >= 1 && countOf(slot) <= 0) slot = Item::ITEM_NULL;
    // Closes the slots again, so that a slot without its item ends as ITEM_AFTER_USED whatever the
    // pass above wrote there.
    for (size_t s = 0; s < 4; ++s)
        if (countOf(Item::ITEM_SLOT_1 + static_cast<int32_t>(s)) <= 0) slots[first + s] = Item::ITEM_AFTER_USED;
    return slots;
}

void ShopItem::checkTongTien(int32_t index, int32_t qty) {
    int64_t total = 0;
    for (size_t i = 0; i < sellItem.size(); ++i) {
        const auto& item = sellItem[i];
        if (!item) continue;
        // The item at index counts with qty in place of its own numToBuy; the others count with
        // what they have pending. With a price of 200, nothing else pending and qty 3, the total
        // is 600.
        const int64_t n = static_cast<int32_t>(i) == index ? qty : (item->numToBuy >= 1 ? item->numToBuy : 0);
        // The xu price is taken when there is one, otherwise the lượng price, so the total can mix
        // currencies. buyAChooseItem only tests whether it is positive.
        const int64_t unit = item->price != -1 ? item->price : item->price2;
        total += n * unit;
    }
    tongTien = total;
}

void ShopItem::receiveAItemBuy(int32_t n, const std::vector<int8_t>& types, const std::vector<int8_t>& counts,
                               int32_t xu, int32_t luong) {
    // n comes with the message, so it is bounded by both lists as well.
    for (int32_t i = 0; i < n && static_cast<size_t>(i) < types.size() && static_cast<size_t>(i) < counts.size(); ++i)
        setLegacyNum(types[static_cast<size_t>(i)], counts[static_cast<size_t>(i)]);
    if (TerrainMidlet::myInfo) {
        // The reply carries complete balances, which replace the local ones instead of being added
        // to them.
        TerrainMidlet::myInfo->xu = xu;
        TerrainMidlet::myInfo->luong = luong;
    }
    CCanvas::startOKDlg(Language::thanks());
}

// With maxCarry 500 and 250 in stock, a received 99 leaves the 250 alone, while a received 98 is
// below the threshold and is stored as 98.
void ShopItem::setLegacyNum(int32_t type, int32_t n) {
    const auto item = getI(type);
    if (!item) return;
    // One byte cannot carry a stock above the old limit: a larger stock is kept.
    if (n >= 99 && maxCarry >= 100 && item->num > n) return;
    item->num = std::max(0, n);
}

void ShopItem::onFightItems32(int32_t carry, int32_t buy, const std::vector<int32_t>& counts) {
    // The carry limit never falls below its default and the purchase limit never below 1. Counts
    // are matched to items by position, and surplus entries on either side are ignored.
    maxCarry = std::max(DEFAULT_MAX_CARRY, carry);
    maxBuy = std::max(1, buy);
    for (size_t i = 0; i < counts.size() && i < sellItem.size(); ++i)
        if (sellItem[i]) sellItem[i]->num = std::max(0, counts[i]);
}

void ShopItem::reset() {
    sellItem.clear();
    ItemIcon.reset();
    maxCarry = DEFAULT_MAX_CARRY;
    maxBuy = DEFAULT_MAX_BUY;
    numItemMua = 0;
    tongTien = 0;
}

// ---- The screen -------------------------------------------------------------------------------

ShopItem::ShopItem() {
    title = Language::cuahang();
    setCommands();
}

void ShopItem::setCommands() {
    center = std::make_shared<Command>(Language::buy(), IAction::of([this] { doBuy(); }));
    // With the quantity popup open, back closes only the popup; the next press closes the shop.
    cmdTroRa = std::make_shared<Command>(Language::back(), IAction::of([this] {
                                             if (isChooseAItem) isChooseAItem = false;
                                             else isClose = true;
                                         }));
    right = cmdTroRa;
    left.reset();
}

void ShopItem::show(std::shared_ptr<CScreen> previous) {
    PrepareScr::loadImages();
    TabScreen::show(std::move(previous));
    layoutWide();
    title = Language::cuahang();
    setCommands();
}

void ShopItem::layoutWide() {
    // n has to be set before getW, and wTabScreen is read only after it.
    n = WideLayout::frameN();
    getW();
    // A tab width of 340 gives (340 - 16) / 41 = 7 columns. The floors of 4 columns and 2 rows
    // hold on small screens.
    const int32_t cols = std::max(4, (wTabScreen - 16) / TOUCH_PITCH);
    const int32_t rows = std::max(2, (WideLayout::frameH(0) - 95) / TOUCH_PITCH);
    if (!sellItem.empty()) {
        // The grid is rebuilt from scratch, so the old selection is carried over and clamped,
        // since the new list may be shorter. The enclosing test for an empty list also keeps the
        // upper bound of that clamp from being -1.
        const int32_t old = ItemIcon ? ItemIcon->select : 0;
        ItemIcon = std::make_shared<MyItemIcon>(typesOf(sellItem), 4, cols, rows);
        ItemIcon->setVisibleRows(rows);
        ItemIcon->select = std::clamp(old, 0, static_cast<int32_t>(sellItem.size()) - 1);
        ItemIcon->checkCmtoY(ItemIcon->select);
    }
    gridH = ItemIcon ? ItemIcon->getShopH() : 80;
    // The grid starts 25 pixels below the top and the detail box ends at gridH + 91, so 97 leaves
    // 6 pixels beneath it. The vertical position is worked out afterwards because it needs this
    // height.
    hTabScreen = 97 + gridH;
    yPaint = WideLayout::frameY(hTabScreen);
    xPaint = (CScreen::w - (ItemIcon ? ItemIcon->getWidth() : 164)) / 2;
}

std::shared_ptr<Item> ShopItem::selectedItem() const {
    // The grid's selection is passed as a type, which works because sellItem is indexed by type.
    return ItemIcon ? getI(ItemIcon->select) : nullptr;
}

std::string ShopItem::priceLine(const Item& item) {
    if (item.isFreeItem) return Language::price() + ": " + Language::freeItem();
    std::string line;
    if (item.price != -1) line = std::to_string(item.price) + Language::xu();
    if (item.price2 != -1) line += (item.price != -1 ? "-" : "") + std::to_string(item.price2) + " " + Language::luong();
    return line;
}

int32_t ShopItem::popupX() const {
    // The popup is drawn from 5 pixels further left and is 150 wide, so it ends up centred: on a
    // width of 320 this gives 90, and the popup spans 85 to 235.
    return (CScreen::w - 140) / 2;
}

int32_t ShopItem::popupY() const {
    return (CScreen::h - 80) / 2;
}

void ShopItem::paint(mGraphics& g) {
    TabScreen::paint(g);
    const int32_t gridW = ItemIcon ? ItemIcon->getWidth() : 164;
    if (ItemIcon) ItemIcon->paint(xPaint, yPaint + 25, g, true, getItemNum());
    g.setColor(0x264B70);
    const auto& me = TerrainMidlet::myInfo;
    const std::string money = CRes::getMoneys(me ? me->xu : 0) + Language::xu() + "-" +
                              CRes::getMoneys(me ? me->luong : 0) + Language::luong();
    Font::normalFont.drawString(g, money, CCanvas::width / 2, yPaint + gridH + 30, Font::CENTER);
    g.setColor(0x264B70);
    g.fillRect(xPaint - 2, yPaint + gridH + 45, gridW + 4, 46, false);
    if (const auto item = selectedItem()) {
        giaText = priceLine(*item);
        Font::normalYFont.drawString(g, item->decription, xPaint + 5, yPaint + gridH + 47, Font::LEFT);
        Font::normalYFont.drawString(g, giaText, xPaint + 4, yPaint + gridH + 61, Font::LEFT);
        if (item->num >= 1)
            Font::normalYFont.drawString(g,
                                         Language::having() + ": " + QtyInput::fmt(item->num) + " " + Language::per(),
                                         xPaint + 4, yPaint + gridH + 75, Font::LEFT);
        // Comes after the grid and the detail texts, so that the popup covers them. Without a
        // selected item it is not drawn, even if the flag is set.
        if (isChooseAItem) paintBuyBar(*item, popupX(), popupY(), g);
    }
    paintSuper(g);
}

void ShopItem::paintBuyBar(const Item& item, int32_t bx, int32_t by, mGraphics& g) {
    CScreen::paintDefaultPopup(bx - 5, by, POPUP_W, POPUP_H, g);
    Font::normalFont.drawString(g, Language::howMuch(), CCanvas::hw, by + 7, Font::CENTER);
    item.drawThisItem(g, bx + 20, by + 25);
    Font::normalFont.drawString(g, QtyInput::fmt(numItemMua) + " " + Language::per(), bx + 70, by + 25, Font::LEFT);
    std::string cost;
    // Multiplied in 64 bits, since a large quantity at a high price can exceed 32 bits.
    if (item.price != -1) cost = QtyInput::fmt(static_cast<int64_t>(numItemMua) * item.price) + Language::xu();
    if (item.price2 != -1)
        cost += (item.price != -1 ? "/" : "") + QtyInput::fmt(static_cast<int64_t>(numItemMua) * item.price2) + " luong";
    Font::normalFont.drawString(g, cost, CCanvas::hw, by + 52, Font::CENTER);
    // Runs through 0, 1 and 2 with the game tick; it is added on the left and subtracted on the
    // right, so the two arrows move toward each other.
    const int32_t twitch = CCanvas::gameTick % 3;
    const auto& arrow = PrepareScr::imgReady[3];
    // If the arrow picture is not loaded, plain "<" and ">" take its place.
    if (arrow && arrow->image) {
        g.drawRegion(arrow, 0, 0, 13, 11, 4, bx + 45 + twitch, by + 27, 0, false);
        g.drawRegion(arrow, 0, 0, 13, 11, 7, bx + 115 - twitch, by + 27, 0, false);
    } else {
        Font::borderFont.drawString(g, "<", bx + 47 + twitch, by + 25, Font::LEFT);
        Font::borderFont.drawString(g, ">", bx + 117 - twitch, by + 25, Font::LEFT);
    }
}

void ShopItem::mainLoop() {
    TabScreen::mainLoop();
    if (ItemIcon) ItemIcon->mainLoop();
}

// isChooseAItem decides which half runs: while it is false the quantity is asked for, and once it
// is true the purchase is made with numItemMua.
void ShopItem::doBuy() {
    const auto item = selectedItem();
    if (!item) return;
    if (isChooseAItem) {
        // Copied so that the menu actions buy what was shown when the menu opened, even if the
        // selection or numItemMua changes before the player picks a currency.
        const int32_t type = item->type;
        const int32_t qty = numItemMua;
        if (item->price != -1 && item->price2 != -1) {
            CCanvas::menu->startAt(
                {std::make_shared<Command>(Language::muaXu(), IAction::of([this, type, qty] { buyAChooseItem(0, type, qty); })),
                 std::make_shared<Command>(Language::muaLuong(),
                                           IAction::of([this, type, qty] { buyAChooseItem(1, type, qty); }))},
                2);
        } else if (item->price != -1) {
            buyAChooseItem(0, type, qty);
        } else if (item->price2 != -1) {
            buyAChooseItem(1, type, qty);
        }
        return;
    }
    if (item->isFreeItem || item->isCannotBuy) return;
    if (item->num >= maxCarry) {
        CCanvas::startOKDlg(Language::fullItem());
        return;
    }
    const int64_t fromXu = item->price > 0 ? QtyInput::affordable(TerrainMidlet::balance(0), item->price) : 0;
    const int64_t fromLuong =
        item->price2 >= 1 ? QtyInput::affordable(TerrainMidlet::balance(1), item->price2) : 0;
    // The better of the two currencies sets the limit, because one purchase is paid in one
    // currency: 10 pieces by xu and 4 by lượng allow 10, and buyAChooseItem checks the currency
    // finally picked. Without a positive price only qtyMax limits the number.
    const int64_t affordable =
        item->price <= 0 && item->price2 <= 0 ? std::numeric_limits<int32_t>::max() : std::max(fromXu, fromLuong);
    const int64_t most = std::min<int64_t>(qtyMax(*item), affordable);
    // The dialog starts at the item's package size, cut to what fits: a package of 5 with room for
    // 3 starts at 3. It is never below 1.
    const int64_t preset = std::max<int64_t>(1, std::min<int64_t>(qtyMax(*item), item->nCurBuyPackage));
    // The type is checked against the name table before it is used as an index.
    const std::string name = item->type >= 0 && static_cast<size_t>(item->type) < Item::ITEM_NAME.size()
                                 ? Item::ITEM_NAME[static_cast<size_t>(item->type)]
                                 : std::string("item");
    class Chosen : public QtyInput::Done {
    public:
        explicit Chosen(ShopItem* shop) : shop_(shop) {}
        void ok(int32_t q) override {
            // Must be set before doBuy is called again, or that call would open the quantity
            // dialog once more.
            shop_->isChooseAItem = true;
            numItemMua = q;
            checkTongTien(ItemIcon ? ItemIcon->select : 0, q);
            shop_->doBuy();
        }

    private:
        ShopItem* shop_;
    };
    QtyInput::ask("Mua nhiều " + name, most, preset, Language::kocotien(), std::make_shared<Chosen>(this));
}

void ShopItem::buyAChooseItem(int32_t currency, int32_t type, int32_t qty) {
    const auto item = getI(type);
    if (!item) return;
    // Runs before numToBuy is raised and counts this purchase through qty.
    checkTongTien(type, qty);
    const int64_t unit = currency == 0 ? item->price : item->price2;
    const int64_t cost = static_cast<int64_t>(qty) * unit;
    // A negative cost means the currency is not offered: 2 pieces at a price of -1 give -2. That
    // is refused with the same message as a short balance.
    if (cost < 0 || cost > TerrainMidlet::balance(currency)) {
        CCanvas::startOKDlg(Language::kocotien());
        return;
    }
    // The stock rises at once, ahead of the server's reply, so the displayed count and qtyMax
    // already include the purchase.
    item->numToBuy += qty;
    item->num += qty;
    if (tongTien > 0) {
        GameService::gI()->requestBuyItem(static_cast<int8_t>(currency), static_cast<int8_t>(type), qty);
        // Clears the pending counts and the total after sending, so the next purchase does not
        // include this one.
        resetItemBuy();
        CCanvas::endDlg();
    }
    isChooseAItem = false;
}

void ShopItem::askNumber() {
    const auto item = selectedItem();
    if (!item || !CCanvas::inputDlg) return;
    // Kept at 1 or more, so that the clamp below has a valid range even when there is no room
    // left.
    const int32_t most = std::max(1, qtyMax(*item));
    auto ok = IAction::of([most] {
        const auto& input = CCanvas::inputDlg;
        std::string digits;
        // Only digits are kept, so a typed "1.000" reads as 1000.
        if (input && input->tfInput)
            for (char c : input->tfInput->getText())
                if (c >= '0' && c <= '9') digits += c;
        int64_t value = 1;
        // More than nine digits go straight to the limit, which keeps stoll within its range. With
        // most at 50, "7" gives 7, "120" gives 50, and "0" or an empty field gives 1.
        if (digits.size() > 9) value = most;
        else if (!digits.empty()) value = std::min<int64_t>(std::stoll(digits), most);
        numItemMua = static_cast<int32_t>(std::clamp<int64_t>(value, 1, most));
        checkTongTien(ItemIcon ? ItemIcon->select : 0, numItemMua);
        CCanvas::endDlg();
    });
    CCanvas::inputDlg->setInfo(Language::nhapsoluong() + " (1 - " + QtyInput::fmt(most) + ")", ok,
                               IAction::of([] { CCanvas::endDlg(); }), TField::INPUT_TYPE_NUMERIC);
    CCanvas::inputDlg->tfInput->setText(std::to_string(numItemMua));
    CCanvas::inputDlg->show();
}

void ShopItem::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    TabScreen::onPointerPressed(x, y, pointer);
}

void ShopItem::onPointerDragged(int32_t x, int32_t y, int32_t pointer) {
    TabScreen::onPointerDragged(x, y, pointer);
    // The grid does not scroll while the quantity popup is open.
    if (!isChooseAItem && ItemIcon) ItemIcon->onPointerDragged(x, y, pointer);
}

void ShopItem::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    // Releases in the soft key strip at the bottom skip the popup and the grid and go only to the
    // base class.
    if (CCanvas::isPointer(0, 0, CCanvas::width, CCanvas::hieght - CScreen::cmdH, pointer)) {
        const int32_t bx = popupX();
        const int32_t by = popupY();
        if (isChooseAItem) {
            // A tap outside the popup closes it and is used up, so it reaches neither the grid nor
            // the base class.
            if (!CCanvas::isPointer(bx - 5, by, POPUP_W, POPUP_H, pointer)) {
                isChooseAItem = false;
                return;
            }
            const auto item = selectedItem();
            if (item) {
                const int32_t step = item->nCurBuyPackage;
                // The number in the middle opens the typed entry; the zones on either side of it
                // step the quantity by one package.
                if (CCanvas::isPointer(bx + 63, by + 17, 50, 28, pointer)) {
                    askNumber();
                } else if (CCanvas::isPointer(bx + 40, by + 22, 22, 24, pointer)) {
                    // The left arrow stops at one package: with a step of 5, 7 becomes 5 and stays
                    // there.
                    numItemMua = std::max<int32_t>(numItemMua - step, step);
                    checkTongTien(ItemIcon->select, numItemMua);
                } else if (CCanvas::isPointer(bx + 115, by + 27, 40, 40, pointer)) {
                    numItemMua += step;
                    // Cut to the limit after the step: with step 5 and qtyMax 12, 10 goes to 15
                    // and then back to 12. A qtyMax of 0 still leaves 1.
                    if (numItemMua > qtyMax(*item)) numItemMua = std::max(1, qtyMax(*item));
                    checkTongTien(ItemIcon->select, numItemMua);
                }
            }
        } else {
            // The grid gets the release before doBuy reads its selection, so a double tap buys the
            // item under the finger.
            if (ItemIcon) ItemIcon->onPointerReleased(x, y, pointer);
            if (CCanvas::isDoubleClick) doBuy();
        }
    }
    TabScreen::onPointerReleased(x, y, pointer);
}

bool ShopItem::keypadNav(int direction) {
    if (isChooseAItem) {
        const auto item = selectedItem();
        if (!item || (direction != LEFT && direction != RIGHT)) return false;
        // At least 1, so that an arrow key still changes the quantity when the package size is 0.
        const int32_t step = std::max<int32_t>(1, item->nCurBuyPackage);
        // The floor here is 1, not one package: with step 5, left from 5 gives 1. The upper end
        // stays at 1 or more to keep the clamp valid.
        numItemMua = std::clamp(numItemMua + (direction == LEFT ? -step : step), 1, std::max(1, qtyMax(*item)));
        checkTongTien(ItemIcon->select, numItemMua);
        return true;
    }
    // Without the popup the arrows move through the grid; with no grid yet the key is reported as
    // unused.
    return ItemIcon && ItemIcon->nav(direction);
}
