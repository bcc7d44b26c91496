/*
 * Turns a ring of ten avatars whose x positions in _iconX slide until the cursor's avatar stands
 * in the centre. Opening the screen sets the cursor, lays out the ring and builds the centre
 * command; after that each turn moves the cursor, re-places the avatars beyond it and builds the
 * command again, while update glides the whole row one step. The constructor copies the stat
 * tables into GunInfo, so they must be filled before the screen is made, whereas prices and
 * ownership are read as the screen runs. Selecting and buying only send requests; a changed class
 * is taken over in onChangeGun.
 */
#include "screen/ChangePlayerCSr.h"

#include <algorithm>
#include <cstdlib>

#include "CLib/mGraphics.h"
#include "CLib/mSystem.h"
#include "Equipment/PlayerEquip.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/Cloud.h"
#include "item/Bullet.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/MsgPopup.h"
#include "model/PlayerInfo.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/GameScr.h"
#include "screen/MenuScr.h"
#include "screen/PrepareScr.h"

std::array<std::array<int32_t, 3>, ChangePlayerCSr::CLASSES> ChangePlayerCSr::GunInfo{};
std::array<int32_t, ChangePlayerCSr::CLASSES> ChangePlayerCSr::gunLuong{};
std::array<int32_t, ChangePlayerCSr::CLASSES> ChangePlayerCSr::gunXu{};
// Zero equals IS_LOCK, so a class counts as locked until the table says otherwise.
std::array<int8_t, ChangePlayerCSr::CLASSES> ChangePlayerCSr::isUnlock{};
std::vector<int8_t> ChangePlayerCSr::number;
std::vector<int8_t> ChangePlayerCSr::power;
std::shared_ptr<mImage> ChangePlayerCSr::lockImg;
int32_t ChangePlayerCSr::curMenu = 2;

namespace {

// Entry i of a table the server sent, 0 when the table is shorter.
int32_t entry(const std::vector<int8_t>& table, int32_t i) {
    // The entries are signed bytes, so a rating can also come out negative; paintStats then draws
    // an empty bar.
    return i >= 0 && static_cast<size_t>(i) < table.size() ? table[static_cast<size_t>(i)] : 0;
}

// The rounded panel of the selector: filled, then outlined.
void painRoundR(mGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t fill, int32_t edge) {
    g.setColor(fill);
    g.fillRoundRect(x, y, w, h, 10, 10, false);
    g.setColor(edge);
    g.drawRoundRect(x, y, w, h, 10, 10, false);
}

}  // namespace

const std::array<std::string, 3>& ChangePlayerCSr::GunDecription() {
    // Built once, on the first call, so the captions keep the wording Language gave at that
    // moment.
    static const std::array<std::string, 3> captions = {
        Language::bulletNumber() + " ", Language::damage() + " ", Language::windEffect() + " "};
    return captions;
}

ChangePlayerCSr::ChangePlayerCSr() {
    nameCScreen = "ChangePlayerCSr";
    // The spacing between neighbouring avatars, 70 for a screen width of 240. CScreen::w has to be
    // set before the screen is made, as the spacing is not computed again.
    blankW = w / 2 - 50;
    _centerIX = w / 2;
    for (int32_t i = 0; i < CLASSES; ++i) {
        // The last class is never pushed by the wind, whatever the wind table says.
        const int32_t wind = i == CLASSES - 1 ? 0 : entry(Bullet::BULLset_WIND_AFFECT, i);
        // A snapshot: later changes to number, power or the wind table show only after another
        // construction.
        GunInfo[static_cast<size_t>(i)] = {entry(number, i), entry(power, i), wind};
    }
    // The lock is the battle screen's image, so it has to be loaded before its handle is copied.
    GameScr::loadImages();
    lockImg = GameScr::lockImg;
    right = std::make_shared<Command>(Language::close(), IAction::of([this] { doClose(); }));
}

// ---- Showing and closing ----------------------------------------------------------------------

void ChangePlayerCSr::show(std::shared_ptr<CScreen> back) {
    // The way back is kept in this screen's own field; the base is shown without a previous
    // screen.
    lastScr = std::move(back);
    CCanvas::arrPopups.removeAllElements();
    if (CCanvas::msgPopup) CCanvas::msgPopup->nMessage = 0;
    getCurrEquip();
    // Without a player record, or with a class outside the ring, the cursor stays where it last
    // was. layOut and doChangePlayer read curMenu, so they have to come after this line.
    if (const auto& me = TerrainMidlet::myInfo; me && me->gun >= 0 && me->gun < nMainIcon) curMenu = me->gun;
    layOut();
    doChangePlayer();
    CScreen::show();
}

void ChangePlayerCSr::doClose() {
    // The local handle keeps the target alive while it is being shown. A screen opened from itself
    // would only show itself again, so that case goes to the main menu too.
    std::shared_ptr<CScreen> back = lastScr;
    if (!back || back.get() == this) back = CCanvas::menuScr;
    if (back) back->show();
}

void ChangePlayerCSr::getCurrEquip() {
    const auto& me = TerrainMidlet::myInfo;
    if (!me) return;
    for (int32_t i = 0; i < CLASSES; ++i) {
        const size_t c = static_cast<size_t>(i);
        // Chosen per class, so the ring can mix VIP and plain outfits. Each of the five ids
        // becomes {class, slot, id}: slot 2 of class 4 gives {4, 2, row[2]}.
        const auto& row = TerrainMidlet::isVip[c] ? me->equipVipID[c] : me->equipID[c];
        PlayerEquip::Triples ids{};
        for (size_t j = 0; j < 5; ++j) ids[j] = {static_cast<int16_t>(i), static_cast<int16_t>(j), row[j]};
        equip[c] = std::make_shared<PlayerEquip>(ids);
    }
}

void ChangePlayerCSr::onChangeGun() {
    // The reply names the own class: its avatar wears the own outfit, rebuilt for that class (the
    // outfit in the record is still the one of the class left).
    if (const auto& me = TerrainMidlet::myInfo; me && me->gun >= 0 && me->gun < CLASSES) {
        me->getMyEquip(69);
        const size_t c = static_cast<size_t>(me->gun);
        // A class marked VIP whose record has no VIP outfit falls back to the plain one.
        equip[c] = TerrainMidlet::isVip[c] && me->myVipEquip ? me->myVipEquip : me->myEquip;
    }
    doClose();
}

// ---- The selector -----------------------------------------------------------------------------

int32_t ChangePlayerCSr::getNextP(int32_t cur, int32_t step) const {
    // With ten classes and a step of 1, 9 + 1 = 10 lies past 9 and wraps to 0.
    const int32_t next = cur + step;
    return next > nMainIcon - step ? 0 : next;
}

int32_t ChangePlayerCSr::getLastP(int32_t cur, int32_t step) const {
    // The opposite wrap: 0 - 1 is negative and gives 9.
    const int32_t last = cur - step;
    return last < 0 ? nMainIcon - step : last;
}

void ChangePlayerCSr::layOut() {
    const int32_t n = nMainIcon;
    for (int32_t i = 0; i < n; ++i) {
        // The shortest signed distance on the ring, from -5 to 4 for ten classes. With the cursor
        // on 0, class 9 gives (9 + 10 + 5) % 10 - 5 = -1 and stands just left of it. Adding n
        // first keeps the remainder from being negative.
        const int32_t d = ((i - curMenu) % n + n + n / 2) % n - n / 2;
        _iconX[static_cast<size_t>(i)] = _centerIX + d * blankW;
    }
}

void ChangePlayerCSr::prevPlayer() {
    curMenu = getLastP(curMenu, 1);
    const int32_t a = getLastP(curMenu, 1);
    const int32_t b = getLastP(a, 1);
    // The neighbours are placed from where the cursor's avatar is now, not from the centre,
    // because an earlier glide may still be running. Two are placed so that the left side stays
    // filled when the ring wraps.
    const int32_t at = _iconX[static_cast<size_t>(curMenu)];
    _iconX[static_cast<size_t>(a)] = at - blankW;
    _iconX[static_cast<size_t>(b)] = at - 2 * blankW;
    doChangePlayer();
}

void ChangePlayerCSr::nextPlayer() {
    // The mirror of prevPlayer: from class 8 the cursor goes to 9, and classes 0 and 1 are put one
    // and two spacings to its right, wherever they stood before.
    curMenu = getNextP(curMenu, 1);
    const int32_t a = getNextP(curMenu, 1);
    const int32_t b = getNextP(a, 1);
    const int32_t at = _iconX[static_cast<size_t>(curMenu)];
    _iconX[static_cast<size_t>(a)] = at + blankW;
    _iconX[static_cast<size_t>(b)] = at + 2 * blankW;
    doChangePlayer();
}

void ChangePlayerCSr::moveMenu() {
    isShowInfo = false;
    const int32_t at = _iconX[static_cast<size_t>(curMenu)];
    // Half the remaining distance, but at least 1, since half of 1 rounds to 0 and the glide would
    // stop short. From 70 pixels left of the centre the moves are 35, 17, 9, 4, 2, 1, 1, 1.
    const int32_t step = std::max(1, std::abs((_centerIX - at) >> 1));
    if (at == _centerIX) {
        // Reached only by a step that starts with the avatar already centred, so the stats appear
        // one step after the last move.
        isShowInfo = true;
        return;
    }
    const int32_t move = at < _centerIX ? step : -step;
    // The whole row moves by the same amount, which keeps the spacing.
    for (auto& x : _iconX) x += move;
}

void ChangePlayerCSr::update() {
    Cloud::updateCloud();
    moveMenu();
}

bool ChangePlayerCSr::keypadNav(int direction) {
    if (direction == UP || direction == LEFT)
        prevPlayer();
    else
        nextPlayer();
    return true;
}

void ChangePlayerCSr::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerReleased(x, y, pointer);
    if (CCanvas::keyPressed[4]) prevPlayer();
    if (CCanvas::keyPressed[6]) nextPlayer();
    if (pointer >= 0 && static_cast<size_t>(pointer) < CCanvas::isPointerClick.size() &&
        CCanvas::isPointerClick[static_cast<size_t>(pointer)]) {
        // Three zones above the command bar. On a width of 240, x from 0 to 90 turns the ring
        // back, 90 to 150 fires the centre command and 150 to 240 turns it on.
        const int32_t half = CCanvas::width / 2;
        const int32_t height = CCanvas::hieght - cmdH;
        if (CCanvas::isPointer(0, 0, half - 30, height, pointer)) {
            prevPlayer();
        } else if (CCanvas::isPointer(half + 30, 0, half - 30, height, pointer)) {
            nextPlayer();
        } else if (CCanvas::isPointer(half - 30, 0, 60, height, pointer)) {
            // The copy keeps the command alive while it runs, even if its action replaces center.
            if (const std::shared_ptr<Command> c = center) c->perform();
        }
    }
    // Drops the handled keys and click so that they do not act a second time.
    clearKey();
}

// ---- Selecting and buying ---------------------------------------------------------------------

void ChangePlayerCSr::doChangePlayer() {
    // The command is built from the tables as they are now, so after a change to the ownership or
    // luong price of the cursor's class this has to run again.
    const size_t c = static_cast<size_t>(curMenu);
    if (isUnlock[c] == IS_UNLOCK) {
        const int32_t gun = curMenu;
        center = std::make_shared<Command>(Language::select(), IAction::of([gun] {
                                               CCanvas::startWaitDlg(Language::pleaseWait());
                                               GameService::gI()->changeGun(static_cast<int8_t>(gun));
                                           }));
        return;
    }
    auto byXu = std::make_shared<Command>(Language::muaXu(), IAction::of([] { askBuy(0); }));
    auto byLuong = std::make_shared<Command>(Language::muaLuong(), IAction::of([] { askBuy(1); }));
    // With no luong price there is nothing to choose between, so the centre key asks about xu
    // directly instead of opening a menu.
    if (gunLuong[c] == -1) {
        center = byXu;
        return;
    }
    center = std::make_shared<Command>(Language::select(), IAction::of([byXu, byLuong] {
                                           if (CCanvas::menu) CCanvas::menu->startAt({byXu, byLuong}, 2);
                                       }));
}

void ChangePlayerCSr::askBuy(int8_t currency) {
    // Copied now, so that Yes buys the class the question was asked about even if the cursor has
    // moved since.
    const int32_t gun = curMenu;
    const std::string money =
        CRes::getMoneys(TerrainMidlet::balance(currency)) + (currency == 0 ? " xu" : " lượng");
    CCanvas::startYesNoDlg(Language::buyCharactor() + money,
                           IAction::of([gun, currency] { buy(gun, currency); }),
                           IAction::of([] { CCanvas::endDlg(); }));
}

void ChangePlayerCSr::buy(int32_t gun, int8_t currency) {
    const size_t c = static_cast<size_t>(gun);
    const int64_t price = currency == 0 ? gunXu[c] : gunLuong[c];
    // A balance equal to the price is enough. Nothing is deducted and no class is unlocked here.
    if (TerrainMidlet::balance(currency) < price) {
        CCanvas::startOKDlg(Language::noMoney());
        return;
    }
    // The free classes are not for sale: their offset would be negative.
    if (gun < gunPassiveIndexSub) {
        CCanvas::endDlg();
        return;
    }
    // Class 3 is sent as 0 and class 9 as 6.
    GameService::gI()->buyGun(static_cast<int8_t>(gun - gunPassiveIndexSub), currency);
    // The answer (74) closes the box, as does a refusal text that replaces it; without either the
    // box closes itself so that the player is never held.
    CCanvas::startWaitDlgWithoutCancel(Language::trading(), mSystem::currentTimeMillis() + BUY_WAIT_MS,
                                       nullptr);
}

std::string ChangePlayerCSr::priceText(int32_t gun) {
    const size_t c = static_cast<size_t>(gun);
    // Prices of 5000 and 50 give "5000 xu-50 lượng"; without a luong price the text is "5000 xu-".
    const std::string luong = gunLuong[c] == -1 ? "" : std::to_string(gunLuong[c]) + " lượng";
    return std::to_string(gunXu[c]) + " xu" + "-" + luong;
}

// ---- Drawing ----------------------------------------------------------------------------------

void ChangePlayerCSr::paint(mGraphics& g) {
    paintDefaultBg(g);
    Cloud::paintCloud(g);
    painRoundR(g, w / 2 - 70, (h - 124) / 2, 140, 124, 0x7AAFFF, 0xFFFFFF);
    if (curMenu >= 0 && static_cast<size_t>(curMenu) < PrepareScr::GUN_NAME.size())
        Font::bigFont.drawString(g, PrepareScr::GUN_NAME[static_cast<size_t>(curMenu)], w / 2, h / 2 - 62,
                                 Font::CENTER);
    // Has to run before the stats test below, because it clears isShowInfo when the cursor's class
    // is locked.
    paintAvatars(g, h / 2 - 11);
    if (isShowInfo) paintStats(g);
    g.setColor(0xFFFFFF);
    CScreen::paint(g);
}

void ChangePlayerCSr::paintAvatars(mGraphics& g, int32_t y) {
    for (int32_t i = 0; i < nMainIcon; ++i) {
        const size_t c = static_cast<size_t>(i);
        const int32_t x = _iconX[c];
        if (equip[c]) equip[c]->paint(g, 0, 0, x, y);
        if (isUnlock[c] == IS_UNLOCK) continue;
        g.drawImage(lockImg, x, y + 5, mGraphics::TOP | mGraphics::HCENTER, false);
        if (i == curMenu) {
            Font::borderFont.drawString(g, priceText(i), x, y + 30, Font::CENTER);
            // A locked class never shows its stats.
            isShowInfo = false;
        }
    }
}

void ChangePlayerCSr::paintStats(mGraphics& g) {
    const auto& info = GunInfo[static_cast<size_t>(curMenu)];
    const int32_t x = w / 2 - 60;
    const int32_t y = h / 2 - 4;
    const auto& captions = GunDecription();
    Font::borderFont.drawString(g, captions[0] + std::to_string(info[0]), x, y + 20, Font::LEFT);
    Font::borderFont.drawString(g, captions[1], x, y + 34, Font::LEFT);
    Font::borderFont.drawString(g, captions[2], x, y + 48, Font::LEFT);
    // A rating past the scale's top fills the track and no more: the bar never leaves its frame.
    const int32_t bars[2][2] = {{y + 38, std::clamp(info[1] * 46 / 35, 0, 46)},
                                {y + 52, std::clamp(info[2] * 46 / 100, 0, 46)}};
    // A damage rating of 35 or a wind effect of 100 fills the 46 pixel track; damage 20 gives 20 *
    // 46 / 35 = 26. The track is inset by 2 pixels in a 50 by 10 black frame.
    for (const auto& [top, width] : bars) {
        g.setColor(0x000000);
        g.fillRect(x + 70, top, 50, 10, false);
        g.setColor(0x4A4A4A);
        g.fillRect(x + 72, top + 2, 46, 6, false);
        g.setColor(0xFF7600);
        g.fillRect(x + 72, top + 2, width, 6, false);
    }
}

void ChangePlayerCSr::reset() {
    // Only the constructor fills GunInfo, so the stats stay zero until another screen is made.
    GunInfo = {};
    isUnlock.fill(0);
    gunXu.fill(0);
    gunLuong.fill(0);
    power.clear();
    number.clear();
    lockImg.reset();
    curMenu = 2;
}
