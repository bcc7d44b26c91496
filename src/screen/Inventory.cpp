/*
 * Presents the shared list EquipScreen::inventory as a scrolling grid and turns the player's marks
 * into server requests. No copy of the list is kept, only the index select2 and the pointer
 * eSelect, so the size and selection are worked out again from the list before they are used. Taps
 * and keys move select2, and getDetail() then reloads the texts; the centre command sets marks on
 * the entries themselves. doCombine() collects and clears those marks and sends one request, and
 * combineYesNo() or requestServer() puts the follow-up question. Each frame, update() must refresh
 * the row count and scroll limit before itemCamera() moves the grid.
 */
#include "screen/Inventory.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "CLib/mGraphics.h"
#include "CLib/mSystem.h"
#include "Equipment/Equip.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/EquipScreen.h"
#include "screen/MenuScr.h"
#include "screen/WideLayout.h"

int32_t Inventory::cmyI = 0;
int32_t Inventory::cmtoYI = 0;
int32_t Inventory::cmdyI = 0;
int32_t Inventory::cmvyI = 0;
int32_t Inventory::cmyILim = 0;

namespace {

// A release this close to its press is a tap, not the end of a drag.
constexpr int32_t TAP_SLOP = 8;
// Typed counts longer than this many digits count as the largest nine-digit number.
constexpr size_t MAX_DIGITS = 9;

const EquipScreen::List& entries() {
    return EquipScreen::inventory;
}

}  // namespace

// ---- Class-wide -------------------------------------------------------------------------------

bool Inventory::isGemId(int32_t id) {
    if (id >= 0) return id <= 49;
    // For example, -21 has magnitude 21 and last digit 1, so it is a gem; -13 fails on its last
    // digit and -61 on its size.
    const int32_t magnitude = -id;
    const int32_t last = magnitude % 10;
    return magnitude < 60 && (last == 1 || last == 2);
}

int32_t Inventory::proposedCount(const Equip& entry) {
    if (entry.isSelect && entry.numSelected >= 1) return entry.numSelected;
    // A count of 0 or less is treated as a single item. A gem stack of 5 proposes 5, one of 4
    // proposes 1.
    const int32_t most = std::max(1, entry.num);
    if (entry.isMaterial && isGemId(entry.id) && most > 4) return 5;
    return 1;
}

// Characters other than digits are dropped, not rejected: "1a2" gives 12, or 10 when max is 10,
// and "-3" gives 3.
int32_t Inventory::typedCount(const std::string& text, int32_t max) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.empty()) return 0;
    // Replacing a long run of digits keeps std::stoll from throwing on a number out of range; the
    // minimum below then brings it down to max.
    if (digits.size() > MAX_DIGITS) digits = "999999999";
    return static_cast<int32_t>(std::min<int64_t>(max, std::stoll(digits)));
}

void Inventory::reset() {
    cmyI = cmtoYI = cmdyI = cmvyI = cmyILim = 0;
}

Inventory::Inventory() {
    title = Language::ruongdo();
    nameCScreen = "Inventory screen!";
    numCombine = 1;
    wTab = CCanvas::isTouch ? 40 : 20;
    wXp = CCanvas::isTouch ? wBlank / 4 : 0;
    wYp = CCanvas::isTouch ? 5 : 0;
    // The commands capture a bare this, so none of them may be performed after the screen is
    // destroyed.
    cmdCombine = std::make_shared<Command>(Language::select(), IAction::of([this] { doCombineSelect(); }));
    cmdXacnhan = std::make_shared<Command>(Language::use(), IAction::of([this] { doCombine(); }));
    menu = std::make_shared<Command>("Menu", IAction::of([this] { openMenu(); }));
    right = std::make_shared<Command>(Language::back(), IAction::of([this] { goBack(); }));
    // The box gives up by itself; an inventory update closes it sooner.
    saleWait_ = IAction::of([] {});
    // Must follow the cell size, since layout() divides by wTab, and getCommand() must follow the
    // creation of the commands it hands out.
    layout();
    getCommand();
}

// ---- Entering and leaving ---------------------------------------------------------------------

void Inventory::show(std::shared_ptr<CScreen> back) {
    TabScreen::show(std::move(back));
    // Runs before init(), whose refreshSize() needs the nLine computed here to count rows.
    layout();
    init();
}

void Inventory::layout() {
    n = WideLayout::frameN();
    getW();
    hTabScreen = WideLayout::frameH(180);
    yPaint = WideLayout::frameY(hTabScreen);
    boxW = wTabScreen - 14;
    xPaint = CCanvas::width / 2 - wTabScreen / 2;
    boxH = hTabScreen - 65;
    gridY = yPaint + 29;
    viewH = boxH - 10;
    gridX = CCanvas::width / 2 - boxW / 2 + 7;
    // A boxW of 170 with 40-pixel cells gives (170 - 10) / 40 = 4 columns. At least one column is
    // kept because painting and touch handling divide or multiply by nLine.
    nLine = std::max(1, (boxW - 10) / wTab);
}

void Inventory::init() {
    select2 = 0;
    chosenByTap_ = -1;
    menuScroll = false;
    // The scroll of the last visit stays, unless the bag was empty then.
    if (size == 0) cmtoYI = 0;
    refreshSize();
    select = 0;
    getCommand();
    // For an empty bag the old texts stay for the moment; update() then finds the null selection
    // different from eSelect and clears them.
    if (size > 0) getDetail();
}

void Inventory::getCommand() {
    center = cmdCombine;
    left = menu;
}

void Inventory::goBack() {
    const auto equip = CCanvas::equipScreen;
    if (!equip) return;
    equip->isClose = false;
    equip->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
}

// ---- The entries ------------------------------------------------------------------------------

void Inventory::refreshSize() {
    size = static_cast<int32_t>(entries().size());
    // Rounds up so that a partly filled last row counts: 9 entries in 4 columns make (9 + 3) / 4 =
    // 3 rows.
    hLine = nLine > 0 ? (size + nLine - 1) / nLine : 0;
    // When the list shrinks from 10 entries to 7, a selection of 9 becomes 6. The inner maximum
    // keeps the upper bound from going below 0, which std::clamp does not allow.
    select2 = std::clamp(select2, 0, std::max(0, size - 1));
}

std::shared_ptr<Equip> Inventory::getEquipSelect() {
    refreshSize();
    if (size == 0) return nullptr;
    return entries()[static_cast<size_t>(select2)];
}

void Inventory::getDetail() {
    // Null here means an empty bag or an empty slot in the list; both clear the texts.
    eSelect = getEquipSelect();
    if (!eSelect) {
        equipName.clear();
        detailText.clear();
        expiryText.clear();
        return;
    }
    equipName = eSelect->name;
    detailText = eSelect->getStrShopDetail();
    // A negative date means the entry does not expire; otherwise it is shown as the number of days
    // left.
    expiryText = "Hạn dùng: " + (eSelect->date < 0 ? std::string("vĩnh viễn")
                                                   : "còn " + std::to_string(eSelect->date) + " ngày");
}

std::shared_ptr<Equip> Inventory::getEquip(int32_t dbKey) {
    for (const auto& e : entries()) {
        if (!e) continue;
        CRes::out("DB KEY E= " + std::to_string(e->dbKey));
        if (e->dbKey == dbKey) return e;
    }
    return nullptr;
}

// Neither argument is used. getDetail() goes through getEquipSelect() to refreshSize(), so this
// one call renews the size, the row count, the selection and the texts.
void Inventory::removeEquip(int32_t, int32_t) {
    getDetail();
}

void Inventory::unSelectEquip() {
    for (const auto& e : entries()) {
        if (!e) continue;
        e->isSelect = false;
        e->numSelected = 0;
    }
    dem = 0;
}

// ---- Marking, combining, selling --------------------------------------------------------------

void Inventory::doCombineSelect() {
    const auto e = getEquipSelect();
    if (!e) return;
    if (e->num > 1) {
        openCombineNum(e);
        return;
    }
    // The count stays 1 even when the mark is taken off; doCombine() and proposedCount() use it
    // only while isSelect is set.
    e->numSelected = 1;
    e->isSelect = !e->isSelect;
}

void Inventory::openCombineNum(const std::shared_ptr<Equip>& entry) {
    const auto& dlg = CCanvas::inputDlg;
    if (!entry || !dlg) return;
    const int32_t most = std::max(1, entry->num);
    std::string caption = Language::nhapsoluong() + " (1 - " + std::to_string(most) + ")";
    if (entry->isMaterial && isGemId(entry->id)) caption += ". Ghép lên cấp: chọn 5, 10, 15... viên";
    // The dialog must not keep the entry alive: if an update drops it from the list before the
    // player confirms, lock() can give null and the dialog just closes.
    const std::weak_ptr<Equip> marked = entry;
    auto ok = IAction::of([this, marked, most] {
        const auto e = marked.lock();
        const auto& input = CCanvas::inputDlg;
        if (e && input && input->tfInput) {
            const int32_t count = typedCount(input->tfInput->getText(), most);
            e->numSelected = count;
            // A count of 0, typed or from a text without digits, removes the mark.
            e->isSelect = count > 0;
            numCombine = count;
        }
        CCanvas::endDlg();
    });
    dlg->setInfo(caption, ok, IAction::of([] { CCanvas::endDlg(); }), TField::INPUT_TYPE_NUMERIC);
    dlg->tfInput->setText(std::to_string(proposedCount(*entry)));
    dlg->show();
}

void Inventory::doCombine() {
    refreshSize();
    if (size == 0) return;
    // Counted before any mark is touched, so that a refusal below can leave them all in place.
    dem = static_cast<int32_t>(
        std::count_if(entries().begin(), entries().end(), [](const auto& e) { return e && e->isSelect; }));
    if (dem > MAX_MARKED) {
        // The request's count is one byte: more would wrap around. The marks stay for the player
        // to thin out.
        CCanvas::startOKDlg("Mỗi lần chỉ chọn được tối đa " + std::to_string(MAX_MARKED) + " món.");
        dem = 0;
        return;
    }
    isCombine = false;
    std::vector<int32_t> keys;
    std::vector<int32_t> counts;
    for (const auto& e : entries()) {
        if (!e || !e->isSelect) continue;
        if (e->isMaterial) isCombine = true;
        // keys and counts run in parallel, and a material goes by its id while a piece goes by its
        // dbKey. Marking 5 of material 3 and the piece with dbKey 812 gives keys {3, 812}, counts
        // {5, 1} and dem 2.
        keys.push_back(e->isMaterial ? e->id : e->dbKey);
        counts.push_back(e->numSelected);
        e->isSelect = false;
        e->numSelected = 0;
    }
    // One material makes the whole request a combination, marked pieces included. A sale sends the
    // keys without counts, and nothing is sent when nothing was marked.
    if (isCombine)
        GameService::gI()->imbue(0, static_cast<int8_t>(dem), keys, counts);
    else if (!keys.empty())
        GameService::gI()->buy_sell_Equip(1, keys, 0, 0);
    dem = 0;
}

void Inventory::combineYesNo(const std::string& text) {
    // The yes sends step 1 with no entries; they were named only in the step 0 request from
    // doCombine(). A no sends nothing and just clears the marks.
    CCanvas::startYesNoDlg(text, IAction::of([this] {
                               GameService::gI()->imbue(1, 0, {}, {});
                               unSelectEquip();
                               CCanvas::endDlg();
                           }),
                           IAction::of([this] {
                               CCanvas::endDlg();
                               unSelectEquip();
                           }));
}

void Inventory::requestServer(const std::string& text) {
    CCanvas::startYesNoDlg(text, IAction::of([this] {
                               GameService::gI()->buy_sell_Equip(2, {}, 0, 0);
                               CCanvas::startWaitDlgWithoutCancel(Language::pleaseWait(),
                                                                  mSystem::currentTimeMillis() + SALE_WAIT_MS,
                                                                  saleWait_);
                               // Only the index moves here; update() notices that eSelect no
                               // longer matches and reloads the texts.
                               select2 = 0;
                               dem = 0;
                           }),
                           IAction::of([this] {
                               CCanvas::endDlg();
                               select2 = 0;
                           }));
}

void Inventory::endSaleWait() {
    const auto& box = CCanvas::msgdlg;
    // The box may be showing some other message, so it is closed only if it is the current dialog,
    // carries the very saleWait_ object (compared by pointer) and has a time limit.
    if (box && CCanvas::currentDialog == box && box->action == saleWait_ && box->timeShow != MsgDlg::NO_TIME)
        CCanvas::endDlg();
}

// ---- Menu and detail --------------------------------------------------------------------------

void Inventory::openMenu() {
    if (!CCanvas::menu) return;
    CCanvas::menu->startAt(
        {cmdXacnhan, std::make_shared<Command>(Language::detail(), IAction::of([this] { showDetail(); }))},
        0);
}

void Inventory::showDetail() {
    const auto e = getEquipSelect();
    if (!e) return;
    // Three cases: a piece shows its own detail text, a material whose text starts with the
    // formula word asks the server (rfind at position 0 is a starts-with test), and other
    // materials show strDetail.
    if (!e->isMaterial) {
        CCanvas::startOKDlg(e->getStrInvDetail());
    } else if (e->strDetail.rfind(Language::fomula(), 0) == 0) {
        // A formula item: its formulas come from the server and open the formula screen.
        CCanvas::startOKDlg(Language::pleaseWait());
        GameService::gI()->getFomula(static_cast<int8_t>(e->id), 1, 0);
    } else {
        CCanvas::startOKDlg(e->strDetail);
    }
}

// ---- Frame ------------------------------------------------------------------------------------

void Inventory::update() {
    TabScreen::update();
    // An update that added or moved entries leaves another entry under the selection: the name
    // line follows it.
    if (getEquipSelect() != eSelect) getDetail();
    // Relies on the hLine that getEquipSelect() has just refreshed. Five rows of 40 with a viewH
    // of 105 give 90; two rows give -30, meaning there is nothing to scroll.
    cmyILim = hLine * wTab - viewH - 5;
    itemCamera();
    left = menu;
}

void Inventory::itemCamera() {
    if (cmyI != cmtoYI) {
        // Each step covers a quarter of the distance, counted in sixteenths of a pixel. At
        // distance 40 it moves 160 >> 4 = 10; at distance 3 it adds 12, moves 0 and keeps 12, so
        // the next step reaches 24 and moves 1. Without the remainder short distances would stall.
        cmvyI = (cmtoYI - cmyI) * 4;
        cmdyI += cmvyI;
        cmyI += cmdyI >> 4;
        cmdyI &= 15;
    }
    // The upper limit comes first because it is negative for a short grid; the floor of 0 must
    // have the last word.
    cmyI = std::min(cmyI, cmyILim);
    if (cmyI < 0) cmyI = 0;
}

std::string Inventory::moneyLine() const {
    const auto& me = TerrainMidlet::myInfo;
    return Language::money() + ": " + CRes::getMoneys(me ? me->xu : 0) + Language::xu() + "-" +
           CRes::getMoneys(me ? me->luong : 0) + Language::luong();
}

void Inventory::paint(mGraphics& g) {
    TabScreen::paint(g);
    const int32_t cx = CCanvas::width / 2;
    g.setColor(0x3A7AB8);
    g.fillRoundRect(cx - boxW / 2, yPaint + 23, boxW, boxH, 6, 6, false);
    Font::normalFont.drawString(g, equipName, cx, yPaint + boxH + 27, Font::CENTER);
    Font::normalFont.drawString(g, moneyLine(), cx, yPaint + boxH + 45, Font::CENTER);
    paintMaterial(g, gridX, gridY);
    paintSuper(g);
}

void Inventory::paintMaterial(mGraphics& g, int32_t x, int32_t y) {
    // The clip is set before the translation so that it stays fixed while the cells scroll beneath
    // it.
    g.setClip(x - 2, y - 2, boxW, viewH);
    g.translate(0, -cmyI);
    const auto& list = entries();
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        if (!e) continue;
        const int32_t k = static_cast<int32_t>(i);
        // With 4 columns of 40, entry 6 lands in column 2, row 1: 80 right and 40 down from the
        // first cell.
        const int32_t cx = x + wXp + (k % nLine) * wTab;
        const int32_t cy = y + (k / nLine) * wTab + wYp;
        const bool selected = k == select2;
        if (selected) {
            g.setColor(0xFFDB49);
            if (CCanvas::isTouch) {
                g.fillRect(cx - 12, cy - 12, 40, 40, true);
            } else {
                g.fillRect(cx - 2, cy - 2, 20, 20, true);
                // Without touch, every paint centres the view on the selected row. The target can
                // be negative for the top rows; itemCamera() limits the offset, not the target.
                cmtoYI = cy - y - viewH / 2;
            }
        }
        if (e->isSelect) {
            g.setColor(0x55A4F2);
            g.fillRect(cx, cy, 16, 16, true);
        }
        e->drawIcon(g, cx, cy, true);
        if (!e->isMaterial) {
            g.setColor(selected ? 0x000000 : 0xF9E82D);
            // Slot 0 draws three dots, slot 2 draws one, and slot 3 or above draws none.
            for (int32_t j = 0; j < 3 - e->slot; ++j) g.fillRect(cx + 4 * j, cy, 2, 2, true);
        }
    }
    // Undoes the scroll and the clip, or whatever is painted next would be shifted and cut to the
    // grid.
    g.translate(0, cmyI);
    g.setClip(0, 0, CCanvas::width, CCanvas::hieght);
}

// ---- Input ------------------------------------------------------------------------------------

int32_t Inventory::touchedIndex(int32_t x, int32_t y) const {
    const bool inTab = x >= xPaint && x <= xPaint + wTabScreen && y >= yPaint && y <= yPaint + hTabScreen;
    const bool inGrid = x >= gridX && x <= gridX + boxW - 10 && y >= gridY && y <= gridY + viewH + 15;
    if (!inTab || !inGrid || wTab <= 0) return -1;
    const int32_t dx = x - 8 - gridX;
    const int32_t dy = y + cmtoYI - gridY;
    // Integer division rounds towards zero, so without this check a point just left of or above
    // the cells would count as column or row 0.
    if (dx < 0 || dy < 0) return -1;
    const int32_t column = dx / wTab;
    // A column past the last would otherwise run on into the next row: with 4 columns, column 4 of
    // row 0 would give entry 4.
    if (column >= nLine) return -1;
    const int32_t index = column + nLine * (dy / wTab);
    return index < size ? index : -1;
}

void Inventory::onPointerDragged(int32_t x, int32_t y, int32_t pointer) {
    TabScreen::onPointerDragged(x, y, pointer);
    if (pointer < 0 || static_cast<size_t>(pointer) >= CCanvas::pyFirst.size()) return;
    // The first event of a drag fixes the starting offset, and later ones add the whole travel
    // since the press. From offset 60, a press at y 200 dragged to 170 aims at 90.
    if (!trans) {
        pa = cmyI;
        trans = true;
    }
    cmtoYI = std::clamp(pa + CCanvas::pyFirst[static_cast<size_t>(pointer)] - y, 0, std::max(0, cmyILim));
}

void Inventory::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    TabScreen::onPointerReleased(x, y, pointer);
    // Cleared before the early returns, so the next drag takes a new starting offset however this
    // release ends.
    trans = false;
    if (pointer < 0 || static_cast<size_t>(pointer) >= CCanvas::pyFirst.size()) return;
    const size_t p = static_cast<size_t>(pointer);
    const bool tap =
        std::abs(x - CCanvas::pxFirst[p]) <= TAP_SLOP && std::abs(y - CCanvas::pyFirst[p]) <= TAP_SLOP;
    if (!tap || CCanvas::curScr.get() != this) return;
    refreshSize();
    const int32_t index = touchedIndex(x, y);
    // A tap on the selected entry runs "Chọn"; the second tap of a double tap whose first already
    // ran it does not, so a double tap marks an entry whether or not it was selected before.
    const bool secondOfPair = CCanvas::isDoubleClick && chosenByTap_ == index;
    // Cleared even when the tap misses every entry, so a tap elsewhere breaks the pair.
    chosenByTap_ = -1;
    if (index < 0) return;
    // Compared before select2 changes, so the first tap on another entry only selects it.
    if (index == select2 && center && !secondOfPair) {
        center->perform();
        chosenByTap_ = index;
    }
    select2 = index;
    getDetail();
}

bool Inventory::keypadNav(int direction) {
    refreshSize();
    if (size == 0 || nLine <= 0) return false;
    const int32_t step = direction == UP ? -nLine : direction == DOWN ? nLine : direction == LEFT ? -1 : 1;
    int32_t target = select2 + step;
    if (target < 0 || target >= size) {
        // Up and down stop at the edge: with 10 entries in 4 columns, down from 7 would reach 11
        // and stays at 7. Left and right wrap, so left from 0 gives (-1 + 10) % 10 = 9; size is
        // added because the remainder of a negative number is negative.
        if (direction == UP || direction == DOWN)
            target = select2;
        else
            target = (target % size + size) % size;
    }
    select2 = target;
    getDetail();
    // This target lasts only on touch screens; elsewhere the next paint() replaces it by centring
    // the selected row.
    cmtoYI = WideLayout::scrollToRow(cmtoYI, select2 / nLine, wTab, viewH, cmyILim);
    return true;
}
