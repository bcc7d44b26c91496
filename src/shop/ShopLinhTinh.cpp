/*
 * Sells goods from an icon grid: a tap or key moves `select`, and getDetail() turns it into
 * `eSelect`, the texts and the soft keys. A purchase runs from askNumThenBuy() through the
 * quantity dialog to confirmBuy(), whose yes answer sends the request; `num` carries the quantity
 * between these steps and the popup. `isSelectNum` says that the popup is open, and painting,
 * taps, keys and the back command all branch on it. Rows and scroll limit come from the list and
 * the panel size, so layout() has to run after either changes.
 */
#include "shop/ShopLinhTinh.h"

#include <algorithm>
#include <utility>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "Equipment/Equip.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/QtyInput.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/PrepareScr.h"
#include "screen/WideLayout.h"
#include "shop/ShopGrid.h"
#include "shop/ShopItem.h"

std::vector<std::shared_ptr<Equip>> ShopLinhTinh::items;
// The sizes, column count and scroll limit here are starting values that layout() replaces; the
// cell pitch `wTab` and the insets `wXp` and `wYp` stay as they are and feed its arithmetic.
int32_t ShopLinhTinh::boxW = 170;
int32_t ShopLinhTinh::gridH = 72;
int32_t ShopLinhTinh::nLine = 4;
int32_t ShopLinhTinh::hLine = 0;
int32_t ShopLinhTinh::wTab = 40;
int32_t ShopLinhTinh::wXp = 9;
int32_t ShopLinhTinh::wYp = 5;
int32_t ShopLinhTinh::cmyI = 0;
int32_t ShopLinhTinh::cmtoYI = 0;
int32_t ShopLinhTinh::cmvyI = 0;
int32_t ShopLinhTinh::cmdyI = 0;
int32_t ShopLinhTinh::cmyILim = 0;
int32_t ShopLinhTinh::pa = 0;
bool ShopLinhTinh::trans = false;

namespace {

constexpr int32_t BOX_COLOR = 0x3A7AB8;
// paintBuyBar() draws with this size and onPointerReleased() tests taps with it, so both follow a
// change here.
constexpr int32_t POPUP_W = 150;
constexpr int32_t POPUP_H = 60;
// Ten typed digits or more read as this, before the cap.
constexpr int64_t TOO_MANY_DIGITS = 999999999;

}  // namespace

// No good is selected yet, so getCommand() builds the left key from a null good; getDetail()
// rebuilds it once there is a selection.
ShopLinhTinh::ShopLinhTinh() {
    title = Language::shoDacBiet();
    ShopGrid::placePanel(*this);
    W = CCanvas::width;
    // The screens always use their touch layout.
    nLine = 4;
    cmdSelect = std::make_shared<Command>(Language::select(), nullptr);
    getCommand();
}

// The ready images are loaded first because paintBuyBar() takes its arrows from them. getDetail()
// comes last and puts the quantity back to 1, while `select` keeps its value from the previous
// visit.
void ShopLinhTinh::show(std::shared_ptr<CScreen> back) {
    PrepareScr::loadImages();
    cmtoYI = 0;
    TabScreen::show(std::move(back));
    layout();
    getCommand();
    getDetail();
}

void ShopLinhTinh::layout() {
    boxW = ShopGrid::fitPanel(*this);
    W = CCanvas::width;
    gridH = std::max(40, hTabScreen - 109);
    detailY = yPaint + gridH + 32;
    // With a box 170 wide and cells of 40, (170 - 10) / 40 gives 4 columns. The minimum of 1
    // matters because keypadNav() divides by this value.
    nLine = std::max(1, (boxW - 10) / wTab);
    hLine = ShopGrid::rowsFor(static_cast<int32_t>(myShop.size()), nLine);
    // Five rows of 40 in a grid 72 high give 200 - 70 = 130 pixels of scroll. The result is
    // negative when the rows fit, which onPointerDragged() allows for.
    cmyILim = wTab * hLine - (gridH - 2);
}

void ShopLinhTinh::setItems(std::vector<std::shared_ptr<Equip>> list) {
    select = 0;
    items = std::move(list);
    // The pointers are copied, not the goods, so a mark set through one list shows in the other.
    // `myShop` must be filled before layout(), which counts its rows, and before getCurrEq(),
    // which reads from it.
    myShop = items;
    size = static_cast<int32_t>(myShop.size());
    layout();
    eSelect = getCurrEq();
    equipDetail = eSelect ? eSelect->strDetail : std::string();
    equipName = eSelect ? eSelect->name : std::string();
}

std::shared_ptr<Equip> ShopLinhTinh::getCurrEq() const {
    // An index outside the list gives null, and so does an empty entry, so callers test the result
    // before using it.
    if (select < 0 || select >= static_cast<int32_t>(myShop.size())) return nullptr;
    return myShop[static_cast<size_t>(select)];
}

std::string ShopLinhTinh::priceLine(const Equip& e) {
    const std::string days =
        e.date >= 1 ? "(" + std::to_string(e.date) + Language::ngay() + ")" : std::string();
    return ShopGrid::priceText(e.xu, e.luong) + days;
}

std::string ShopLinhTinh::fmtNum(int64_t value) {
    return QtyInput::fmt(value);
}

// Marks are cleared on the whole list because the good that carried them may no longer be the
// selected one. `eSelect` has to be renewed before getCommand(), which builds the buy key from it.
// Resetting `transText1.x` starts the marquee of the new text from its beginning.
void ShopLinhTinh::getDetail() {
    num = 1;
    for (const auto& good : myShop) {
        if (!good) continue;
        good->numSelected = 0;
        good->isSelect = false;
    }
    eSelect = getCurrEq();
    if (!eSelect) {
        equipDetail.clear();
        equipName.clear();
        ngay.clear();
        price.clear();
    } else {
        equipDetail = eSelect->strDetail;
        equipName = eSelect->name;
        ngay =
            eSelect->date >= 1 ? "(" + std::to_string(eSelect->date) + Language::ngay() + ")" : std::string();
        price = priceLine(*eSelect);
    }
    getCommand();
    transText1.x = 0;
}

void ShopLinhTinh::getCommand() {
    left = ShopGrid::buyKey(
        eSelect.get(), [this](int32_t currency) { askNumThenBuy(currency); }, [this] { openMenu(); });
    // Back works in two stages: with the popup open it closes the popup and clears the good's
    // count, otherwise it closes the shop. The flag is read when the key is pressed, so the
    // command need not be rebuilt when the popup opens.
    right = std::make_shared<Command>(Language::back(), IAction::of([this] {
                                          if (!isSelectNum) {
                                              doClose();
                                              return;
                                          }
                                          isSelectNum = false;
                                          if (eSelect) eSelect->numSelected = 0;
                                      }));
}

void ShopLinhTinh::openMenu() {
    const auto good = eSelect;
    if (!good || !CCanvas::menu) return;
    std::vector<std::shared_ptr<Command>> rows;
    // Searching backwards from position 0 can match there alone, which makes this a test for a
    // prefix: the formula row appears when the detail text starts with that word.
    if (good->strDetail.rfind(Language::fomula(), 0) == 0) {
        const int8_t id = static_cast<int8_t>(good->id);
        rows.push_back(std::make_shared<Command>(
            Language::detail(), IAction::of([id] { GameService::gI()->getFomula(id, 1, -1); })));
    }
    rows.push_back(
        std::make_shared<Command>(Language::nhapsoluong(), IAction::of([this] { openNumInput(); })));
    for (auto& buy : ShopGrid::buyCommands([this](int32_t c) { askNumThenBuy(c); }))
        rows.push_back(std::move(buy));
    CCanvas::menu->startAt(std::move(rows), 0);
}

void ShopLinhTinh::askNumThenBuy(int32_t currency) {
    const auto good = eSelect;
    if (!good) return;
    const int64_t unit = currency == 0 ? good->xu : good->luong;
    // The smaller of the two limits wins: with maxBuy at 100000 and an affordable count of 12, the
    // dialog is given 12.
    const int64_t most =
        std::min<int64_t>(ShopItem::maxBuy, QtyInput::affordable(TerrainMidlet::balance(currency), unit));
    // A quantity is offered again just for the good it was entered for. `numForId` starts at the
    // lowest int32 so that it does not match an ordinary id, and max() turns a count stepped down
    // to 0 into 1.
    const int64_t preset = numForId == good->id ? std::max(1, num) : 1;
    // The callback shares ownership of the good, so the good survives a new list arriving while
    // the dialog is open. The shop is held by plain pointer and must outlive the dialog.
    class Chosen : public QtyInput::Done {
    public:
        Chosen(ShopLinhTinh* shop, std::shared_ptr<Equip> good, int32_t currency)
            : shop_(shop), good_(std::move(good)), currency_(currency) {}
        void ok(int32_t quantity) override {
            // The quantity is stored before confirmBuy(), which takes it from `num` and not from
            // an argument.
            shop_->num = quantity;
            shop_->numForId = good_->id;
            good_->numSelected = quantity;
            shop_->confirmBuy(currency_);
        }

    private:
        ShopLinhTinh* shop_;
        std::shared_ptr<Equip> good_;
        int32_t currency_;
    };
    QtyInput::ask("Mua nhiều " + good->name, most, preset, Language::kocotien(),
                  std::make_shared<Chosen>(this, good, currency));
}

void ShopLinhTinh::confirmBuy(int32_t currency) {
    const auto good = eSelect;
    if (!good) return;
    const int32_t count = std::max(1, num);
    const int64_t unit = currency == 0 ? good->xu : good->luong;
    // The cost is computed in 64 bits: 100000 pieces at 50000 make 5000000000, which an int32
    // cannot hold.
    std::string text = Language::bancochac() + fmtNum(static_cast<int64_t>(count) * unit) + " " +
                       (currency == 1 ? Language::luong() : Language::xu());
    if (count >= 2) text += " (" + fmtNum(count) + " " + good->name + ")";
    const int8_t id = static_cast<int8_t>(good->id);
    // The action captures the good, currency and count by value, so the request matches the
    // question shown even if the selection or `num` changes before the answer.
    CCanvas::startYesNoDlg(text, IAction::of([good, id, currency, count] {
                               CCanvas::startOKDlg(Language::pleaseWait());
                               good->numSelected = 0;
                               GameService::gI()->getShopLinhtinh(1, static_cast<int8_t>(currency), id,
                                                                  count);
                           }));
}

// Other characters are dropped, so "12a3" reads as 123. Checking the length first keeps std::stoll
// within its range, and the replacement value is then cut to MAX_TYPED. An empty text and "000"
// both give 1.
int32_t ShopLinhTinh::readTyped(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    int64_t value = 1;
    if (digits.size() >= 10)
        value = TOO_MANY_DIGITS;
    else if (!digits.empty())
        value = std::stoll(digits);
    value = std::min<int64_t>(value, MAX_TYPED);
    return value == 0 ? 1 : static_cast<int32_t>(value);
}

void ShopLinhTinh::openNumInput() {
    const auto good = eSelect;
    const auto& dialog = CCanvas::inputDlg;
    if (!good || !dialog) return;
    numForId = good->id;
    // The typed text is read when the player accepts, not when the dialog opens. Accepting also
    // sets `isSelectNum`, which is what brings up the popup with the arrows.
    auto ok = IAction::of([this, good] {
        const auto& input = CCanvas::inputDlg;
        const int32_t value = readTyped(input && input->tfInput ? input->tfInput->getText() : std::string());
        num = value;
        isSelectNum = true;
        good->numSelected = value;
        good->isSelect = true;
        CCanvas::endDlg();
    });
    dialog->setInfo(Language::nhapsoluong(), ok, IAction::of([] { CCanvas::endDlg(); }),
                    TField::INPUT_TYPE_NUMERIC);
    dialog->tfInput->setText(std::to_string(std::max(1, num)));
    dialog->show();
}

void ShopLinhTinh::getMaterialIcon(int32_t id, const std::vector<uint8_t>& png, int32_t length) {
    auto icon = mImage::createImage(png, 0, length, "");
    // A handle without pixels counts as no icon, so matching goods lose their previous one too.
    if (icon && !icon->image) icon.reset();
    for (const auto& good : myShop)
        if (good && good->id == id) good->materialIcon = icon;
}

void ShopLinhTinh::mainLoop() {
    TabScreen::mainLoop();
    // Dragging and key navigation set the target `cmtoYI`; this call moves the drawn offset `cmyI`
    // towards it.
    ShopGrid::ease(cmyI, cmtoYI, cmvyI, cmdyI, cmyILim);
}

void ShopLinhTinh::paint(mGraphics& g) {
    TabScreen::paint(g);
    g.setColor(BOX_COLOR);
    g.fillRoundRect(xPaint, yPaint + 23, boxW, gridH + 6, 6, 6, false);
    paintEquip(g, xPaint + 7, yPaint + 29, myShop, select);
    paintDetail(g, xPaint, detailY);
    // The popup is drawn after the grid and the details so that it covers them.
    if (isSelectNum) paintBuyBar(select, CCanvas::width / 2, CCanvas::hieght / 2, g);
    paintSuper(g);
}

void ShopLinhTinh::paintEquip(mGraphics& g, int32_t x, int32_t y,
                              const std::vector<std::shared_ptr<Equip>>& list, int32_t sel) {
    // The clip is set before the translation, so the window stays still while the cells scroll
    // inside it. Both are undone afterwards, or the detail panel would be cut and shifted.
    g.setClip(x - 7, y - 2, boxW, gridH);
    g.translate(0, -cmyI);
    ShopGrid::paintCells(g, list, x, y, nLine, wTab, wXp, wYp, sel);
    g.setClip(0, 0, 1000, 1000);
    g.translate(0, cmyI);
}

void ShopLinhTinh::paintDetail(mGraphics& g, int32_t x, int32_t y) {
    const int32_t textW = Font::normalYFont.getWidth(equipDetail);
    // In a box 170 wide, text over 155 pixels scrolls; a text of 200 gets a limit of 200 - 150 =
    // 50.
    if (textW > boxW - 15) CRes::transTextLimit(transText1, textW - (boxW - 20));
    ShopGrid::paintDetailHead(g, x, y, boxW, W / 2, "-", equipName, price);
    g.setClip(x, y + 54, boxW, 16);
    Font::normalYFont.drawString(g, equipDetail, x + 6 + transText1.x, y + 55, Font::LEFT, true);
    g.setClip(0, 0, 10000, 10000);
}

void ShopLinhTinh::paintBuyBar(int32_t, int32_t cx, int32_t cy, mGraphics& g) {
    CScreen::paintDefaultPopup(cx - POPUP_W / 2, cy - POPUP_H / 2, POPUP_W, POPUP_H, g);
    Font::normalFont.drawString(g, Language::nhapsoluong(), CCanvas::hw, cy - 15, Font::CENTER);
    Font::normalFont.drawString(g, fmtNum(num) + " " + Language::per(), cx, cy + 3, Font::CENTER);
    // The offset runs through 0, 1 and 2 and moves the arrows in opposite directions; the tap
    // areas in onPointerReleased() use the same formula.
    const int32_t twitch = CCanvas::gameTick % 3;
    const auto& arrow = PrepareScr::imgReady[3];
    g.drawRegion(arrow, 0, 0, 13, 11, 4, cx - 40 + twitch, cy + 5, 0, false);
    g.drawRegion(arrow, 0, 0, 13, 11, 7, cx + 30 - twitch, cy + 5, 0, false);
}

// Just the sign of `delta` counts. Stepping down from 1 gives 0, which confirmBuy() still buys as
// 1. Stepping up from a typed 500 gives min(501, 100) = 100.
void ShopLinhTinh::stepNum(int32_t delta) {
    const auto good = eSelect;
    if (!good) return;
    if (delta < 0) {
        --num;
        if (num <= 0) {
            num = 0;
            good->isSelect = false;
        }
        good->numSelected = std::max(0, num);
        return;
    }
    num = std::min(num + 1, MAX_ARROW);
    good->numSelected = num;
    good->isSelect = true;
}

void ShopLinhTinh::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    TabScreen::onPointerPressed(x, y, pointer);
}

void ShopLinhTinh::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    TabScreen::onPointerReleased(x, y, pointer);
    // Ending the drag here makes the next one take a new starting offset.
    trans = false;
    const int32_t cx = CCanvas::width / 2, cy = CCanvas::hieght / 2;
    // The popup lies over the grid: a tap on it is the popup's alone, never a choice of the good
    // drawn beneath (which would also put the count back to 1).
    const bool onPopup =
        isSelectNum && CRes::inRect(x, y, cx - POPUP_W / 2, cy - POPUP_H / 2, POPUP_W, POPUP_H + 20);
    if (!onPopup && CRes::inRect(x, y, xPaint, yPaint + 20, boxW - 10, gridH + 8)) {
        const int32_t index = ShopGrid::cellAt(x, y, xPaint, yPaint, cmtoYI, wTab, nLine);
        // A double tap on the good already selected acts as the left key. A single tap on it goes
        // to the branch below and puts the quantity back to 1.
        if (index >= 0 && index == select && CCanvas::isDoubleClick && left) {
            left->perform();
        } else if (index >= 0 && index < static_cast<int32_t>(myShop.size())) {
            select = index;
            getDetail();
        }
    }
    if (!isSelectNum) return;
    const int32_t twitch = CCanvas::gameTick % 3;
    // The number area is tested first because a moving arrow's area can reach slightly into it.
    if (CRes::inRect(x, y, cx - 26, cy - 14, 52, 28))
        openNumInput();
    else if (CRes::inRect(x, y, cx - 40 + twitch, cy + 5, 13, 13))
        stepNum(-1);
    else if (CRes::inRect(x, y, cx + 30 - twitch, cy + 5, 40, 40))
        stepNum(1);
}

void ShopLinhTinh::onPointerDragged(int32_t x, int32_t y, int32_t pointer) {
    TabScreen::onPointerDragged(x, y, pointer);
    if (!trans) {
        // The base is taken once per drag. With `cmyI` at 40, a press at y 200 and a drag to 180,
        // the target is 30 + 20 = 50.
        pa = cmyI - 10;
        trans = true;
    }
    // The upper bound is raised to 0 because std::clamp needs ordered bounds and `cmyILim` is
    // negative when the rows fit.
    cmtoYI = std::clamp(pa + (CCanvas::pyFirst[static_cast<size_t>(pointer)] - y), 0, std::max(0, cmyILim));
}

bool ShopLinhTinh::keypadNav(int direction) {
    if (myShop.empty() || nLine < 1 || isSelectNum) return false;
    select = ShopGrid::step(select, direction, static_cast<int32_t>(myShop.size()), nLine);
    getDetail();
    // Integer division gives the row to bring into view: index 9 in 4 columns lies in row 2.
    cmtoYI = WideLayout::scrollToRow(cmtoYI, select / nLine, wTab, gridH, cmyILim);
    return true;
}

bool ShopLinhTinh::keypadOk() {
    if (isSelectNum || !left) return false;
    left->perform();
    return true;
}

// This restores the class statics to the values of their definitions, so the two sets must agree.
// Members of an existing shop, such as `myShop` and `num`, are left alone.
void ShopLinhTinh::reset() {
    items.clear();
    boxW = 170;
    gridH = 72;
    nLine = 4;
    hLine = 0;
    wTab = 40;
    wXp = 9;
    wYp = 5;
    cmyI = cmtoYI = cmvyI = cmdyI = cmyILim = 0;
    pa = 0;
    trans = false;
}
