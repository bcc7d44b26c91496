/*
 * Plays out a wheel spin whose outcome is fixed before it turns: getGifts stores the drawn sector,
 * and update steers the rotation until it stops there. Finger and fire key both raise power
 * through holdFire, and releaseFire pays through sendStake, which the confirmed "Quay" also uses.
 * update then walks ready, start and stop, one branch per step, until finishSpin shows the prize.
 * degree is the shared state: the landing test, the labels and the needle's tick all read it.
 * _quay blocks charging and further requests from the payment until the result dialog is
 * acknowledged.
 */
#include "screen/LuckyGame.h"

#include <algorithm>
#include <utility>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "item/Item.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/FrameImage.h"
#include "model/IAction.h"
#include "model/IAction2.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/PlayerInfo.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "network/Session_ME.h"
#include "screen/MenuScr.h"

std::shared_ptr<mImage> LuckyGame::vong;
std::shared_ptr<mImage> LuckyGame::kim;
std::shared_ptr<mImage> LuckyGame::vong_tron;
std::shared_ptr<FrameImage> LuckyGame::s_frBar;

namespace {

constexpr int32_t CENTRE = mGraphics::HCENTER | mGraphics::VCENTER;
// The power bar strip's frames.
constexpr int32_t BAR_W = 53;
constexpr int32_t BAR_H = 12;
// Steps the wheel stands still after the draw arrives.
constexpr int32_t READY_STEPS = 20;
// Speed at the end of the spin-up, in degrees per step.
constexpr int32_t FULL_SPEED = 19;
// Steps at each speed while decelerating.
constexpr int32_t STEPS_PER_SPEED = 15;
// Power spent per step at full speed, gained per hold notification.
constexpr int32_t POWER_USE = 2;
constexpr int32_t POWER_GAIN = 5;
// The fire key's index in the canvas's key tables.
constexpr int32_t KEY_FIRE = 5;

// The callback writes through the captured reference when the picture arrives, so slot must
// outlive the load; the static members passed here do. Without an image the slot stays empty, and
// paint skips it.
void loadInto(const char* path, std::shared_ptr<mImage>& slot) {
    mImage::createImage(path, IAction2::of([&slot](const std::shared_ptr<Image>& img) {
                            if (img) slot = std::make_shared<mImage>(img);
                        }));
}

}  // namespace

// Builds the result sentence once, so finishSpin and getGifts can show it without looking at the
// type again. A type other than 0, 1 or 2 counts as no prize.
LuckyGame::Gift::Gift(int8_t type_, int8_t id_, int32_t n_) : type(type_), id(id_), n(n_) {
    const std::string amount = std::to_string(n);
    switch (type) {
        case 0: {
            // An id outside the item table names no item rather than reading past it.
            const bool known = id >= 0 && static_cast<size_t>(id) < Item::ITEM_NAME.size();
            info = Language::xinchucmung() + amount + " item " +
                   (known ? Item::ITEM_NAME[static_cast<size_t>(id)] : std::string()) + ".";
            break;
        }
        case 1:
            info = Language::xinchucmung() + amount + Language::xu() + ".";
            break;
        case 2:
            info = Language::xinchucmung() + amount + "XP.";
            break;
        default:
            info = Language::lansau();
            break;
    }
}

void LuckyGame::Gift::paintGift(mGraphics& gr, int32_t px, int32_t py) const {
    switch (type) {
        case 0:
            Font::borderFont.drawString(gr, std::to_string(n), px, py + 10, Font::CENTER);
            break;
        case 1:
            Font::borderFont.drawString(gr, std::to_string(n) + Language::xu(), px, py, Font::CENTER);
            break;
        case 2:
            Font::borderFont.drawString(gr, std::to_string(n) + "XP", px, py, Font::CENTER);
            break;
        default:
            break;
    }
}

void LuckyGame::loadImages() {
    // One picture already in place is enough to skip loading; reset empties all four slots, so the
    // next wheel made loads them again.
    if (vong || kim || vong_tron || s_frBar) return;
    loadInto("/vong.png", vong);
    loadInto("/kim.png", kim);
    loadInto("/vong_tron.png", vong_tron);
    mImage::createImage("/gui/barMove.png", IAction2::of([](const std::shared_ptr<Image>& img) {
                            if (img)
                                s_frBar =
                                    std::make_shared<FrameImage>(std::make_shared<mImage>(img), BAR_W, BAR_H);
                        }));
}

void LuckyGame::reset() {
    vong.reset();
    kim.reset();
    vong_tron.reset();
    s_frBar.reset();
}

LuckyGame::LuckyGame() {
    nameCScreen = "LuckyGame screen!";
    x = CCanvas::width / 2 - r;
    y = CCanvas::hieght / 2 - r;
    // A centred wheel that would run into the command bar moves to the top instead. With a height
    // of 200 and a bar of 25, y is 15 and the bottom 185 passes 175, so y becomes 5.
    if (y + wheelH > CCanvas::hieght - cmdH) y = 5;
    cmdStart = std::make_shared<Command>(Language::quay(), IAction::of([this] { doQuaySo(money); }));
    cmdMoneyLvl = std::make_shared<Command>(
        Language::muctien(), IAction::of([this] {
            CCanvas::menu->startAt(
                {std::make_shared<Command>(std::to_string(XU_STAKE) + " " + Language::xu(),
                                           IAction::of([this] { money = XU_STAKE; })),
                 std::make_shared<Command>(std::to_string(LUONG_STAKE) + " " + Language::luong(),
                                           IAction::of([this] { money = LUONG_STAKE; }))},
                0);
        }));
    cmdBack = std::make_shared<Command>(Language::back(), IAction::of([] {
                                            if (CCanvas::menuScr) CCanvas::menuScr->show();
                                        }));
    // Touch screens charge by holding; "Quay" joins them after the first spin.
    setIdleCommands(!CCanvas::isTouch);
    loadImages();
}

void LuckyGame::setIdleCommands(bool withStart) {
    left = cmdMoneyLvl;
    center = withStart ? cmdStart : nullptr;
    right = cmdBack;
}

void LuckyGame::show(std::shared_ptr<CScreen> previous) {
    money = XU_STAKE;
    // A finger or key held on the way in (the menu row that opened the wheel) charges nothing.
    pressedOnWheel = keyCharging = isHoldFire = false;
    CScreen::show(std::move(previous));
}

// money also selects the currency: the xu stake is checked against balance 0, any other value
// against balance 1.
bool LuckyGame::canPay() const {
    return money == XU_STAKE ? TerrainMidlet::balance(0) >= XU_STAKE
                             : TerrainMidlet::balance(1) >= LUONG_STAKE;
}

// False has two causes: a request or spin under way, which is silent, and too little money, which
// opens a dialog. Callers tell them apart with canPay. _quay is set as soon as the request goes
// out, so a second release cannot pay twice while the answer is pending.
bool LuckyGame::sendStake() {
    if (_quay || isSpinning()) return false;
    if (!canPay()) {
        CCanvas::startOKDlg(Language::notEnoughMoney());
        return false;
    }
    GameService::gI()->sendRulet(money == XU_STAKE ? 0 : 1);
    _quay = true;
    return true;
}

// stake only fills in the question; the payment follows money at the moment of the yes. cmdStart
// passes money itself, so the two agree.
void LuckyGame::doQuaySo(int32_t stake) {
    const std::string unit = stake == XU_STAKE ? Language::xu() : Language::luong();
    CCanvas::startYesNoDlg(Language::bancomuon() + std::to_string(stake) + unit + "?", IAction::of([this] {
                               // Without the money sendStake has said so; a request under way only
                               // closes the question.
                               if (sendStake())
                                   CCanvas::startOKDlg(Language::pleaseWait());
                               else if (canPay())
                                   CCanvas::endDlg();
                           }));
}

bool LuckyGame::getGifts(std::vector<Gift> prizes, int32_t point_) {
    // point indexes gifts and p without further tests later, so both the prize count and the index
    // are checked before anything is stored.
    if (prizes.size() != SECTORS || point_ < 0 || point_ >= SECTORS) {
        CRes::warn("lucky wheel: a draw without a sector " + std::to_string(point_) + " of " +
                   std::to_string(prizes.size()) + " prizes refused");
        // Lifts the block set by sendStake; otherwise the wheel would accept no further charge or
        // stake.
        _quay = false;
        return false;
    }
    gifts = std::move(prizes);
    point = point_;
    if (CCanvas::curScr.get() != this) {
        // The player left before the answer: the prize is paid all the same, so say so at once.
        _quay = false;
        CCanvas::startOKDlg(gifts[static_cast<size_t>(point)].info);
        return false;
    }
    // The soft keys stay empty for the whole spin; finishSpin puts them back.
    left = center = right = nullptr;
    _quay = true;
    // Only ready is set, so update begins with the pause. power is left alone, because the charge
    // decides how long full speed lasts.
    ready = true;
    start = stop = false;
    t = 0;
    count = 0;
    degree = 0;
    stopAngle = 0;
    return true;
}

// Each notification adds 5 up to 200, so four give 20, still under the minimum of 21, and the
// fifth makes a spin possible.
void LuckyGame::holdFire() {
    if (_quay || isSpinning()) return;
    isHoldFire = true;
    power = std::min(MAX_POWER, power + POWER_GAIN);
}

void LuckyGame::releaseFire() {
    if (isHoldFire) {
        isHoldFire = false;
        // Too little power keeps it for the next hold; the money is checked before paying.
        if (power >= MIN_POWER && !sendStake()) power = 0;
    }
}

bool LuckyGame::inChargeArea(int32_t px, int32_t py) const {
    return CRes::inRect(px, py, 0, 0, CCanvas::width, CCanvas::hieght - cmdH);
}

void LuckyGame::onPointerPressed(int32_t px, int32_t py, int32_t pointer) {
    CScreen::onPointerPressed(px, py, pointer);
    pressedOnWheel = inChargeArea(px, py);
}

void LuckyGame::onPointerHold(int32_t px, int32_t py, int32_t pointer) {
    CScreen::onPointerHold(px, py, pointer);
    // Holds of a pointer that went down elsewhere (on another screen, or on a field whose text
    // dialog took its release) are not the player's on the wheel.
    if (pressedOnWheel && inChargeArea(px, py)) holdFire();
}

void LuckyGame::onPointerReleased(int32_t px, int32_t py, int32_t pointer) {
    CScreen::onPointerReleased(px, py, pointer);
    // The release counts wherever the finger lifts, provided it went down on the wheel. Sliding
    // onto the command bar stops the charging but still spins.
    if (!pressedOnWheel) return;
    pressedOnWheel = false;
    releaseFire();
}

bool LuckyGame::keypadNav(int) {
    return false;
}

bool LuckyGame::keypadOk() {
    return false;
}

bool LuckyGame::keypadHoldsOk() {
    return !_quay && !isSpinning();
}

void LuckyGame::normaliseDegree() {
    // One subtraction is enough because a step adds at most 19: 360 becomes 379, then 19. Exactly
    // 360 is kept, and inWindow's second range relies on that.
    if (degree >= 361) degree -= 360;
}

bool LuckyGame::inWindow() const {
    // Sector 7's window straddles the wrap, from 347 through 360 and on to 13, so min and max
    // cover only its upper part and the second range covers the rest.
    return (min <= degree && degree <= max) || (point == 7 && 347 <= degree && degree <= 360);
}

void LuckyGame::checkNeedle() {
    if (!start && !stop) return;
    // The tolerance grows with the speed, since a faster border moves further between two tests:
    // speed 5 accepts 6 pixels, speeds from 10 up accept 15.
    const int32_t reach = count <= 9 ? count + 1 : 15;
    for (int32_t i = 0; i < SECTORS; ++i) {
        // Horizontal offset of border i from the centre at radius 68, with the cosine scaled by
        // 1024. It is near zero when the border stands straight below or above the centre.
        const int32_t v = (68 * CRes::cos(degree + 36 * i)) >> 10;
        if (-reach <= v && v <= 0) hit = true;
    }
}

void LuckyGame::finishSpin() {
    t = 0;
    count = 0;
    d = 0;
    stop = false;
    setIdleCommands(true);
    // The spin is over, but _quay holds until the dialog is acknowledged, so a key still held
    // cannot start charging behind it.
    CCanvas::startOKDlg(gifts[static_cast<size_t>(point)].info, IAction::of([this] { _quay = false; }));
    Session_ME::receiveSynchronized = 0;
}

void LuckyGame::update() {
    // Keeps the previous screen running behind the wheel; the comparison prevents endless
    // recursion if that screen is the wheel itself.
    if (lastSCreen && lastSCreen.get() != this) lastSCreen->update();
    // The fire key held charges on every step; let go, it spins as a lifted finger does.
    if (CCanvas::keyHold[KEY_FIRE]) {
        keyCharging = true;
        holdFire();
    } else if (keyCharging) {
        keyCharging = false;
        releaseFire();
    }
    // The last power deduction can go below zero, for example from 1 to -1, and paint needs a
    // value from 0 to 200 for the bar.
    power = std::clamp(power, 0, MAX_POWER);

    if (hit) {
        hit = false;
        // A border passing kicks the needle, and the lines below pull it back 2 degrees per step.
        // At speed 19 the kick of 20 is cut off at 260, which then eases to 258. During the creep
        // the hit is cleared without a kick.
        if (d <= DECELERATION - 1) {
            const int32_t c = std::max(3, count + 1);
            hdegree1 = std::min(260, hdegree1 + c);
            hdegree2 = std::min(300, hdegree2 + c);
            hdegree3 = std::min(280, hdegree3 + c);
        }
    }
    hdegree1 = std::max(250, hdegree1 - 2);
    hdegree2 = std::max(290, hdegree2 - 2);
    hdegree3 = std::max(270, hdegree3 - 2);

    normaliseDegree();
    if (ready) {
        if (++t == READY_STEPS) {
            ready = false;
            t = 0;
            start = true;
            min = CRes::abs(p[static_cast<size_t>(point)]);
            // Labels sit 18 degrees into their 36-degree sectors, so sector 0's window of 239 to
            // 265 puts its label at 257 to 283, within 13 degrees of the needle at 270. That
            // leaves 5 degrees or more to either border.
            max = min + (point == 7 ? 13 : 26);
        }
    } else if (start) {
        // Spin-up takes 19 steps at speeds 0 to 18, 171 degrees in all.
        if (count < FULL_SPEED) {
            degree += count;
            ++count;
        } else {
            // A charge of 21 lasts ten steps and the eleventh reaches -1. From then on each step
            // tests the window before turning on. Steps of 19 cannot jump over a window of 27
            // whole degrees, so the wheel gets caught within about one turn.
            power -= POWER_USE;
            if (power > 0) {
                degree += FULL_SPEED;
            } else if (inWindow()) {
                stopAngle = degree;
                d = 0;
                power = 0;
                start = false;
                stop = true;
            } else {
                degree += FULL_SPEED;
            }
        }
    } else if (stop) {
        // Fifteen steps at each speed from 19 down to 1 add up to 15 × 190 = 2850, so d meets the
        // limit exactly, with count and g back at 0. The 30 degrees of creep complete eight full
        // turns, and the wheel rests at stopAngle.
        if (d <= DECELERATION - 1) {
            degree += count;
            d += count;
            if (++g == STEPS_PER_SPEED) {
                g = 0;
                --count;
            }
        } else {
            // The creep turns one degree every second tick for the first 15 degrees, then one
            // every fourth tick.
            const int32_t step = t > 14 ? 4 : 2;
            if (CCanvas::gameTick % step == 0) {
                ++t;
                ++degree;
            }
            if (t == CREEP) finishSpin();
        }
    }
}

void LuckyGame::mainLoop() {
    checkNeedle();
}

void LuckyGame::paint(mGraphics& gr) {
    normaliseDegree();
    const int32_t cx = x + r, cy = y + r;
    paintDefaultBg(gr);
    if (vong_tron) gr.drawImage(vong_tron, cx + 5, cy + 5, CENTRE, false);
    if (vong) {
        // The ring is one 90-pixel quarter drawn four times with different transforms, reaching 5
        // pixels beyond the 170-pixel wheel area on each side.
        gr.drawRegion(vong, 0, 0, 90, 90, mGraphics::TRANS_NONE, x - 5, y - 5, 0, false);
        gr.drawRegion(vong, 0, 0, 90, 90, mGraphics::TRANS_MIRROR, x + 85, y - 5, 0, false);
        gr.drawRegion(vong, 0, 0, 90, 90, mGraphics::TRANS_MIRROR_ROT180, x - 5, y + 85, 0, false);
        gr.drawRegion(vong, 0, 0, 90, 90, mGraphics::TRANS_MIRROR_ROT90, x + 85, y + 85, 0, false);
    }
    const int32_t fontH = Font::normalFont.getHeight();
    for (size_t i = 0; i < gifts.size(); ++i) {
        // Label i sits in the middle of its sector. The sine is negated because screen y grows
        // downwards, so 270 degrees is straight below the centre.
        const int32_t a = degree + 18 + 36 * static_cast<int32_t>(i);
        gifts[i].paintGift(gr, cx + ((68 * CRes::cos(a)) >> 10),
                           cy + ((-68 * CRes::sin(a)) >> 10) - fontH / 2);
    }
    if (kim)
        gr.drawImage(kim, cx + ((16 * CRes::cos(hdegree1)) >> 10) + 7,
                     cy + ((-16 * CRes::sin(hdegree1)) >> 10) - 15, CENTRE, false);
    if (CCanvas::hieght >= 200) {
        Font::normalFont.drawString(gr, CRes::getMoneys(TerrainMidlet::balance(0)) + " " + Language::xu(), 5,
                                    CCanvas::hieght - cmdH - 40, Font::LEFT);
        Font::normalFont.drawString(gr, CRes::getMoneys(TerrainMidlet::balance(1)) + " " + Language::luong(),
                                    5, CCanvas::hieght - cmdH - 20, Font::LEFT);
    }
    int32_t bx = CCanvas::width / 2;
    int32_t by = CCanvas::hieght > 220 ? 10 : CCanvas::hieght / 2 - 30;
    // Wide screens have room beside the wheel, so the bar moves from the middle to the left edge.
    if (CCanvas::width >= 320) {
        bx = 35;
        by = CCanvas::hieght / 2 - 30;
    }
    if (s_frBar) {
        s_frBar->drawFrame(3, bx, by, mGraphics::TRANS_ROT180, 0, gr);
        s_frBar->fillFrame(2, bx, by, power * 100 / MAX_POWER, 0, 0, gr, false);
    }
    CScreen::paint(gr);
}
