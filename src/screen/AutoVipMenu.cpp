/*
 * Builds the automatic-play menus and keeps their settings in step with the server. A tap changes
 * a setting locally and sends the configuration, or sends a plain request, and sets `waiting`; the
 * answer arrives in `onData`, which stores the values and opens the next menu. `onItems` supplies
 * the item lists from which the slot and item menus are built. Rows carry finished captions, so a
 * change becomes visible when a menu is built again.
 */
#include "screen/AutoVipMenu.h"

#include <algorithm>

#include "coreLG/CCanvas.h"
#include "model/IAction.h"
#include "model/Menu.h"
#include "model/QtyInput.h"
#include "network/Command.h"
#include "network/GameService.h"

// The order is the meaning of `target`: its value 0, 1 or 2 is the index of the caption.
const std::array<std::string, 3> AutoVipMenu::TARGET = {"Sát thương nhiều nhất", "Kẻ yếu máu trước", "Trùm trước"};
const std::string AutoVipMenu::INFO =
    "Tự đánh: ngắm chuẩn, tự bơm máu, tự dùng item sát thương mạnh nhất, tự vào trận. Map nào được tự đánh do "
    "quản trị cài.";

// `reset` repeats these starting values, so a changed default must be changed there as well.
bool AutoVipMenu::vip = false;
int32_t AutoVipMenu::daysLeft = 0;
bool AutoVipMenu::on = false;
int32_t AutoVipMenu::hp = 40;
int32_t AutoVipMenu::items = 1;
int32_t AutoVipMenu::dame = 1;
int32_t AutoVipMenu::start = 1;
int32_t AutoVipMenu::target = 0;
int32_t AutoVipMenu::price7 = 200;
int32_t AutoVipMenu::price30 = 600;
bool AutoVipMenu::vipOnly = true;
bool AutoVipMenu::vipSomeRooms = false;
int32_t AutoVipMenu::buy = 1;
std::vector<int8_t> AutoVipMenu::loadout = AutoVipMenu::defaultLoadout();
std::vector<std::string> AutoVipMenu::names;
std::vector<int32_t> AutoVipMenu::xu;
std::vector<int32_t> AutoVipMenu::luong;
std::vector<int32_t> AutoVipMenu::carry;
std::vector<int32_t> AutoVipMenu::have;
// `waiting` means that the next answer may open a menu; `backToSlots` makes that menu the slot
// list instead of the main one.
bool AutoVipMenu::waiting = false;
bool AutoVipMenu::backToSlots = false;

namespace {

std::shared_ptr<Command> row(const std::string& caption, std::function<void()> action) {
    return std::make_shared<Command>(caption, IAction::of(std::move(action)));
}

const char* yesNo(int32_t v) {
    return v == 1 ? "có" : "không";
}

template <typename T>
bool has(const std::vector<T>& v, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < v.size();
}

}  // namespace

void AutoVipMenu::send(int8_t sub, const std::vector<int8_t>& data) {
    GameService::gI()->autoCfg(sub, data);
}

// No menu opens here: the request goes out and `onData` shows the menu once the values are there.
void AutoVipMenu::open() {
    waiting = true;
    send(SUB_READ, {});
}

void AutoVipMenu::onItems(int32_t b, std::vector<int8_t> l, std::vector<std::string> n, std::vector<int32_t> x,
                          std::vector<int32_t> lg, std::vector<int32_t> c, std::vector<int32_t> h) {
    // Replaces the item lists as a whole and opens nothing. A menu already open keeps its old
    // captions.
    buy = b;
    loadout = std::move(l);
    names = std::move(n);
    xu = std::move(x);
    luong = std::move(lg);
    carry = std::move(c);
    have = std::move(h);
}

void AutoVipMenu::onData(bool v, int32_t days, bool o, int32_t h, int32_t it, int32_t d, int32_t s, int32_t t,
                         int32_t p7, int32_t p30, int32_t mode, const std::string& msg) {
    vip = v;
    daysLeft = days;
    on = o;
    hp = h;
    items = it;
    dame = d;
    start = s;
    target = t;
    price7 = p7;
    price30 = p30;
    // Mode 1 needs VIP everywhere, mode 2 in some rooms; with another value both flags are off and
    // no requirement is shown.
    vipOnly = mode == 1;
    vipSomeRooms = mode == 2;
    // A message is shown even if nothing was requested. It takes the place of the menu, which
    // follows when the dialog is confirmed, so `waiting` is cleared first.
    if (!msg.empty()) {
        waiting = false;
        CCanvas::startOKDlg(msg, IAction::of([] {
                                CCanvas::endDlg();
                                show();
                            }));
        return;
    }
    // Values that come without a request are stored silently, so no menu pops up over what the
    // player is doing.
    if (!waiting) return;
    waiting = false;
    if (backToSlots) {
        // Cleared before use, so it redirects one answer and the next leads to the main menu
        // again.
        backToSlots = false;
        showSlots();
    } else {
        show();
    }
}

void AutoVipMenu::openMenu(std::vector<std::shared_ptr<Command>> rows) {
    if (CCanvas::menu) CCanvas::menu->startAt(std::move(rows), 0);
}

int32_t AutoVipMenu::nextHp(int32_t value) {
    // A value missing from HP_STEPS counts as the first entry, so the next tap gives the second.
    // After the last entry the modulo returns to the first.
    size_t k = 0;
    for (size_t i = 0; i < HP_STEPS.size(); ++i)
        if (HP_STEPS[i] == value) k = i;
    return HP_STEPS[(k + 1) % HP_STEPS.size()];
}

std::string AutoVipMenu::vipLine() {
    // A negative number of days stands for VIP without an end. An active VIP is tested first, so
    // the room rules are mentioned only to players without it.
    if (vip) return daysLeft < 0 ? "VIP: vĩnh viễn" : "VIP: còn " + std::to_string(daysLeft) + " ngày";
    if (vipOnly) return "VIP: chưa có (cần VIP để tự đánh)";
    if (vipSomeRooms) return "VIP: chưa có (phòng Liên hoàn trở đi cần VIP)";
    return "VIP: chưa có";
}

std::string AutoVipMenu::itemName(int32_t kind) {
    if (kind < 0) return "trống";
    if (has(names, kind)) return names[static_cast<size_t>(kind)];
    // A kind beyond the known names still gets a readable caption: 20 becomes "Item 20".
    return "Item " + std::to_string(kind);
}

std::vector<std::shared_ptr<Command>> AutoVipMenu::mainRows() {
    // Wraps a setting's change so that saving follows it. The new value is in place before `save`
    // packs the configuration, and the answer reopens the menu with the new caption.
    auto change = [](std::function<void()> step) {
        return [step] {
            step();
            save();
        };
    };
    std::vector<std::shared_ptr<Command>> rows;
    // `on` is not flipped here: the request asks for the switch and the answer brings the new
    // state, so the caption follows the server.
    rows.push_back(row(on ? "Tự đánh: đang bật (bấm để tắt)" : "Tự đánh: đang tắt (bấm để bật)", [] {
        waiting = true;
        send(SUB_SWITCH, {});
    }));
    rows.push_back(row("Bơm máu khi dưới: " + (hp >= 1 ? std::to_string(hp) + "%" : std::string("tắt")),
                       change([] { hp = nextHp(hp); })));
    rows.push_back(row(items == 1 ? "Mang item: tự chọn mạnh nhất" : "Mang item: theo ô đã cài",
                       change([] { items = 1 - items; })));
    rows.push_back(row("Ô item đã cài...", [] { showSlots(); }));
    rows.push_back(row(std::string("Tự mua lại item khi hết: ") + yesNo(buy), change([] { buy = 1 - buy; })));
    rows.push_back(row(std::string("Dùng item sát thương: ") + yesNo(dame), change([] { dame = 1 - dame; })));
    rows.push_back(row(std::string("Tự sẵn sàng / vào trận: ") + yesNo(start), change([] { start = 1 - start; })));
    // The clamp keeps the caption lookup inside TARGET when the server sends another value. Taps
    // cycle 0, 1, 2 and back to 0.
    rows.push_back(row("Mục tiêu: " + TARGET[static_cast<size_t>(std::clamp(target, 0, 2))],
                       change([] { target = (target + 1) % 3; })));
    rows.push_back(row(vipLine(), [] {
        CCanvas::startOKDlg(vipLine() + ". " + INFO, IAction::of([] {
                                CCanvas::endDlg();
                                show();
                            }));
    }));
    // The prices are copied into the rows, so the question in `buyDays` names the price shown in
    // the menu even if new data arrives while it is open.
    const int32_t p7 = price7;
    const int32_t p30 = price30;
    rows.push_back(row("Mua VIP 7 ngày (" + std::to_string(p7) + " lượng)", [p7] { buyDays(7, p7); }));
    rows.push_back(row("Mua VIP 30 ngày (" + std::to_string(p30) + " lượng)", [p30] { buyDays(30, p30); }));
    return rows;
}

void AutoVipMenu::show() {
    openMenu(mainRows());
}

std::vector<std::shared_ptr<Command>> AutoVipMenu::slotRows() {
    std::vector<std::shared_ptr<Command>> rows;
    for (int32_t s = 0; s < 8; ++s) {
        // A slot missing from a short loadout is shown as empty, like one holding -1.
        const int32_t kind = has(loadout, s) ? loadout[static_cast<size_t>(s)] : -1;
        // Slots count from 0 in the code and from 1 on screen: slot 0 reads "Ô 1".
        rows.push_back(row("Ô " + std::to_string(s + 1) + ": " + itemName(kind), [s] { pickItem(s); }));
    }
    rows.push_back(row("Xong", [] { show(); }));
    return rows;
}

void AutoVipMenu::showSlots() {
    openMenu(slotRows());
}

std::vector<std::shared_ptr<Command>> AutoVipMenu::itemRows(int32_t slot) {
    // Makes the action that puts a kind into this slot; -1 empties it. A short loadout is first
    // filled up to 8 with -1, so the write stays inside the list and the slots between remain
    // empty.
    auto choose = [slot](int8_t kind) {
        return [slot, kind] {
            if (slot < 0 || slot >= 8) return;
            if (loadout.size() < 8) loadout.resize(8, -1);
            loadout[static_cast<size_t>(slot)] = kind;
            // Set before saving, so the answer leads back to the slot list and the player can go
            // on with the next slot.
            backToSlots = true;
            save();
        };
    };
    std::vector<std::shared_ptr<Command>> rows;
    rows.push_back(row("Trống", choose(-1)));
    // Kinds are stored as int8_t, so the list stops at 127, the largest value that fits.
    for (int32_t k = 0; k < static_cast<int32_t>(names.size()) && k <= 127; ++k) {
        // Skipped kinds get no row, but k remains the kind number, so `choose` stores the kind and
        // not the row's position.
        if (k >= 12 && k <= 15) continue;
        // A kind with no entry in `carry` is still offered; an entry below 1 hides it.
        if (has(carry, k) && carry[static_cast<size_t>(k)] < 1) continue;
        std::string price;
        // The xu price comes first: a kind with both prices shows xu alone, and one with neither
        // is shown as free.
        if (has(xu, k) && xu[static_cast<size_t>(k)] >= 1) price = std::to_string(xu[static_cast<size_t>(k)]) + " xu";
        else if (has(luong, k) && luong[static_cast<size_t>(k)] >= 1)
            price = std::to_string(luong[static_cast<size_t>(k)]) + " lượng";
        else price = "miễn phí";
        // The owned count is left out when it is unknown, which keeps that apart from a known
        // count of 0.
        const std::string owned = has(have, k) ? ", có " + QtyInput::fmt(have[static_cast<size_t>(k)]) : "";
        rows.push_back(row(names[static_cast<size_t>(k)] + " (" + price + owned + ")", choose(static_cast<int8_t>(k))));
    }
    return rows;
}

void AutoVipMenu::pickItem(int32_t slot) {
    openMenu(itemRows(slot));
}

void AutoVipMenu::buyDays(int32_t days, int32_t price) {
    // The price appears in the question alone; the request carries just the number of days. The
    // callers pass 7 and 30, which fit the single byte.
    CCanvas::startYesNoDlg("Mua VIP " + std::to_string(days) + " ngày với " + std::to_string(price) + " lượng?",
                           IAction::of([days] {
                               CCanvas::endDlg();
                               waiting = true;
                               send(SUB_BUY, {static_cast<int8_t>(days)});
                           }),
                           IAction::of([] {
                               CCanvas::endDlg();
                               show();
                           }));
}

std::vector<int8_t> AutoVipMenu::configBytes() {
    // The order of the bytes is the message format: six settings, then eight slots, 14 bytes in
    // total. The starting settings give 40, 1, 1, 1, 0, 1 before the slots.
    std::vector<int8_t> b = {static_cast<int8_t>(hp),    static_cast<int8_t>(items),  static_cast<int8_t>(dame),
                             static_cast<int8_t>(start), static_cast<int8_t>(target), static_cast<int8_t>(buy)};
    // Missing slots are sent as -1, so the length stays the same for a short loadout, and entries
    // past the eighth are left out.
    for (int32_t s = 0; s < 8; ++s) b.push_back(has(loadout, s) ? loadout[static_cast<size_t>(s)] : int8_t{-1});
    return b;
}

void AutoVipMenu::save() {
    // Marks the answer as expected, so `onData` rebuilds the menu after a save.
    waiting = true;
    send(SUB_SAVE, configBytes());
}

void AutoVipMenu::reset() {
    vip = false;
    daysLeft = 0;
    on = false;
    hp = 40;
    items = 1;
    dame = 1;
    start = 1;
    target = 0;
    price7 = 200;
    price30 = 600;
    vipOnly = true;
    vipSomeRooms = false;
    buy = 1;
    loadout = defaultLoadout();
    names.clear();
    xu.clear();
    luong.clear();
    carry.clear();
    have.clear();
    // With the request forgotten, a late answer without a message updates the values but opens no
    // menu.
    waiting = false;
    backToSlots = false;
}
