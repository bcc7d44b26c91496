// The local combatant's aim, power bars, fire request and battle items, and the server's shot and
// value changes of any combatant.

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>

#include "CLib/Image.h"
#include "CLib/mImage.h"
#include "CLib/mSound.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "codec/Java.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "effect/Explosion.h"
#include "effect/Smoke.h"
#include "effect/SmokeManager.h"
#include "item/BM.h"
#include "item/Bullet.h"
#include "item/Item.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/CTime.h"
#include "model/GameSpeed.h"
#include "model/LucMax.h"
#include "model/PauseMenu.h"
#include "model/QuickShot.h"
#include "model/Walk.h"
#include "network/GameService.h"
#include "network/ShotPath.h"
#include "player/Boss.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/CScreen.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"
#include "shop/ShopItem.h"

namespace {

// A pause menu that has not been created counts as not shown, so callers need no null test of
// their own.
bool pauseShown() {
    return CCanvas::pausemenu && CCanvas::pausemenu->isShow;
}

// The angle limit of a kind, or false when the configuration has not given one.
bool lockOf(int8_t gun, int32_t& lock) {
    // On false, lock keeps the caller's value. The callers here therefore leave the angle
    // unlimited or return, and never clamp to a limit that was not read.
    if (gun < 0 || static_cast<size_t>(gun) >= CPlayer::angleLock.size()) return false;
    lock = CPlayer::angleLock[static_cast<size_t>(gun)];
    return true;
}

// Whether (px, py) lies in the rectangle, far edges included as CCanvas::isPointer counts them.
bool inside(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h) {
    // The sums are made in 64 bits, so a rectangle near the end of the 32-bit range cannot
    // overflow. With x = 0 and w = 240, px = 240 still counts as inside.
    return px >= x && int64_t{px} <= int64_t{x} + w && py >= y && int64_t{py} <= int64_t{y} + h;
}

// A walk arrow's touch area: the image's size and 15 more on every side, centred on (cx, cy).
bool inArrow(int32_t pointer, int32_t cx, int32_t cy, const std::shared_ptr<mImage>& img) {
    // An image 30 wide gives a left edge of cx - 30 and a width of 60, so the touch area runs from
    // cx - 30 to cx + 30.
    const int32_t w = mImage::widthOf(img), h = mImage::heightOf(img);
    return CCanvas::isPointer(cx - w / 2 - 15, cy - h / 2 - 15, w + 30, h + 30, pointer);
}

// This area grows with the crosshair image and serves a held touch. The press and drag handlers
// test the fixed 50 by 50 square of inFireButton instead.
bool inFireArea(int32_t pointer) {
    return CCanvas::isPointer(GameScr::xF - 15, GameScr::yF - 15, mImage::widthOf(GameScr::crossHair2) + 30,
                              mImage::heightOf(GameScr::crossHair2) + 30, pointer);
}

bool inFireButton(int32_t pointer) {
    return CCanvas::isPointer(GameScr::xF - 15, GameScr::yF - 15, 50, 50, pointer);
}

// The hit lists of a shot, an empty list for a path without hits.
BM::Paths hitLists(const std::vector<std::optional<std::vector<int16_t>>>& hits) {
    // One entry is written for each path, even without hits, so index i of the result still
    // belongs to path i of the shot.
    BM::Paths out;
    out.reserve(hits.size());
    for (const auto& h : hits) out.push_back(h ? *h : BM::Path{});
    return out;
}

}  // namespace

bool CPlayer::isGetPosition = false;
int32_t CPlayer::xSuper = -1;
int32_t CPlayer::ySuper = -1;

// --- Angle limits --------------------------------------------------------------------------------

void CPlayer::angleReset() {
    // Kinds outside 0 to 9 keep their angle. For the rest just the lower side of the aim is
    // limited: with a lock of 20, facing left allows at most 160 and facing right at least 20.
    // Angles of 271 and more are not turned negative here, as checkNomarShoot does.
    if (gun < 0 || gun > 9) return;
    int32_t lock = 0;
    if (!lockOf(gun, lock)) return;
    if (look == LEFT && angle > 180 - lock) angle = 180 - lock;
    if (look == RIGHT && angle < lock) angle = lock;
}

void CPlayer::checkNomarShoot() {
    int32_t lock = 0;
    if (!lockOf(gun, lock)) return;
    if (look == LEFT && angle > 180 - lock) angle = 180 - lock;
    if (look == RIGHT) {
        if (angle < lock) angle = lock;
        // A touch below the horizontal to the right counts as a negative angle.
        if (angle >= 271) {
            // With a lock of -20, 350 becomes -10 and stays, while 300 becomes -60, whose size
            // exceeds 20, and is set back to -20. The subtraction has to come first, because the
            // sprite choice and the shot both read the signed angle.
            angle -= 360;
            if (std::abs(angle) > std::abs(lock)) angle = lock;
        }
    }
}

// The last word on the angle after a key or a touch has changed it. An item in use may replace the
// gun's own limit, so callers run this before checkAngleForSprite, which must see the final value.
void CPlayer::angleUpdate() {
    if (!isUsedItem) {
        checkNomarShoot();
        return;
    }
    switch (itemUsed) {
        case Item::ITEM_HOLE:
            // The item fixes the angle. Whatever the keys or a touch asked for is overwritten, and
            // just the facing chooses between the two values.
            angle = look == LEFT ? -269 : -89;
            break;
        case Item::ITEM_MRAIN: {
            const int32_t a = look == LEFT ? 91 : 89;
            // The frame is set along with the angle, and both are left alone once the angle is
            // already right.
            if (angle != a) {
                angle = a;
                curFrame = 3;
            }
            break;
        }
        case Item::ITEM_UNDERGROUND:
            // The gun's lock is not applied here; the item has its own 45-degree range on each
            // side. Facing left, 150 becomes 180, 200 stays and 240 becomes 225.
            angle = look == LEFT ? std::clamp(angle, 180, 225) : std::clamp(angle, -45, 0);
            break;
        default:
            checkNomarShoot();
            break;
    }
}

// Picks one of four body frames, from 3 for the steepest aim down to 0 for the lowest. An aim of
// 150 to the left and one of 30 to the right both give frame 2. The angle must already be signed:
// -10 gives frame 1, but the same direction written as 350 would fall in the second branch and
// give 3.
void CPlayer::checkAngleForSprite() {
    if (angle >= 91 && angle <= 254) {
        curFrame = angle >= 196 ? 0 : angle >= 166 ? 1 : angle >= 116 ? 2 : 3;
    } else {
        curFrame = angle >= 66 ? 3 : angle >= 16 ? 2 : angle >= -14 ? 1 : 0;
    }
}

// --- Keypad --------------------------------------------------------------------------------------

void CPlayer::keypadAngle(int32_t step) {
    int32_t lock = 0;
    if (!keypadCanAct() || !lockOf(gun, lock)) return;
    // A positive step raises the aim on both sides. Angles to the left count down from 180 toward
    // the vertical, so the step is subtracted there: a step of 5 turns 30 into 35 facing right,
    // and 150 into 145 facing left. Neither side can pass 90, so the keys never turn the combatant
    // round.
    if (look == RIGHT) {
        int32_t a = angle + step;
        if (a > 90) a = 90;
        if (a < lock) a = lock;
        angle = a;
    } else {
        int32_t a = angle - step;
        if (a < 90) a = 90;
        if (a > 180 - lock) a = 180 - lock;
        angle = a;
    }
    // The item limits come after the gun's limits, so an item with a fixed angle undoes the step
    // just made.
    angleUpdate();
    checkAngleForSprite();
}

void CPlayer::keypadFireDown() {
    // Pressing merely marks fire as held. The power grows in keypadFireHold, and keypadFireUp
    // turns it into a shot.
    if (keypadCanAct() && PM::isYourTurn()) isHoldFire = true;
}

void CPlayer::keypadFireHold() {
    // The conditions are tested again on each call, so a bar stops growing as soon as the turn
    // ends, a fall begins or a dialog opens, even though the key is still marked as held.
    if (isHoldFire && !falling && !isShooting && PM::isYourTurn() && !CCanvas::currentDialog && !pauseShown())
        holdFire();
}

void CPlayer::keypadFireUp() {
    // Under the pause menu the hold mark stays set and nothing is fired.
    if (pauseShown() || !isHoldFire) return;
    // A combatant who died during the own turn loses the held shot: the mark is cleared below
    // without a call to fire.
    if (!(PM::isYourTurn() && state == PSTATE_DIE)) fire();
    isHoldFire = false;
}

// --- Touch ---------------------------------------------------------------------------------------

void CPlayer::onPointerPressed(int32_t, int32_t, int32_t pointer) {
    // A boss is also a CPlayer, but it does not take fire presses from the screen.
    if (dynamic_cast<const Boss*>(this) != nullptr) return;
    if (isStopFire || isShooting || CCanvas::currentDialog || pauseShown()) return;
    if (PM::isYourTurn() && state == PSTATE_DIE) return;
    if (!CCanvas::isTouch) return;
    // The counter rises for each event that gets this far, on the button or not. So just the first
    // one after a reset can start a hold, and sliding onto the button later does not.
    // onPointerHold sets it back to 0 when the pointer reports a click.
    if (t++ == 0 && inFireButton(pointer)) isHoldFire = true;
}

void CPlayer::onPointerDrag(int32_t px, int32_t py, int32_t pointer) {
    if (isStopFire || CCanvas::currentDialog) return;
    // Drags in the band from 10 above the fire button downward are ignored before they can use up
    // the counter.
    if (inside(px, py, 0, GameScr::yF - 10, CCanvas::width, CCanvas::hieght)) return;
    if (pauseShown() || !CCanvas::isTouch) return;
    if (state == PSTATE_DIE || falling || isShooting) return;
    if (t++ == 0 && inFireButton(pointer)) isHoldFire = true;
}

void CPlayer::onPointerHold(int32_t px, int32_t py, int32_t pointer) {
    if (isStopFire || CCanvas::currentDialog || state == PSTATE_DIE || falling) return;
    // The reset stands before the isShooting test, so a click during a shot still readies the
    // counter for the next press. The index is checked first because it goes straight into an
    // array.
    if (pointer >= 0 && static_cast<size_t>(pointer) < CCanvas::POINTER_COUNT &&
        CCanvas::isPointerClick[static_cast<size_t>(pointer)])
        t = 0;
    if (isShooting || pauseShown()) return;
    const bool onFire = inFireArea(pointer);
    if (onFire) isHoldFire = true;
    if (PM::isYourTurn()) {
        // The arrows are tested before firing and aiming, and each returns, so a touch that walks
        // does not also turn the aim toward the arrow.
        if (inArrow(pointer, GameScr::xL, GameScr::yL, GameScr::trai)) {
            Walk::touchHold(this, LEFT);
            return;
        }
        if (inArrow(pointer, GameScr::xR, GameScr::yR, GameScr::phai)) {
            Walk::touchHold(this, RIGHT);
            return;
        }
    }
    // The return applies outside the own turn as well. Without it, a finger on the fire button
    // would fall through toward the aiming code.
    if (isHoldFire && onFire && !falling) {
        if (PM::isYourTurn()) holdFire();
        return;
    }
    CRes::out("Camera " + std::to_string(Camera::x) + "/" + std::to_string(Camera::y));
    CRes::out("mouse " + std::to_string(px) + "/" + std::to_string(py));
    // While fire is held, a touch elsewhere leaves the aim alone, so a second finger cannot move
    // it as the bar fills.
    if (isHoldFire) return;
    // Aim at the touched point, measured from the combatant's place on the screen (y upward).
    const int32_t sx = x - Camera::x, sy = y - Camera::y;
    look = px > sx ? RIGHT : LEFT;
    // For a combatant at (100, 200) on the screen and a touch at (150, 150), both differences are
    // 50 and the look is right. The vertical one is reversed because screen y grows downward.
    int32_t a = CRes::angle(px - sx, sy - py);
    CRes::out("a Trc = " + std::to_string(a));
    int32_t lock = 0;
    // An angle of 271 or more to the right passes this test unchanged and is made negative in
    // checkNomarShoot, which angleUpdate calls when no special item rules the aim. Without a
    // configured lock, the touched angle is taken as it is.
    if (lockOf(gun, lock)) {
        if (look == RIGHT && a < lock) a = lock;
        if (look == LEFT && a > 180 - lock) a = 180 - lock;
    }
    angle = a;
    angleUpdate();
    checkAngleForSprite();
}

void CPlayer::onPointerReleased(int32_t, int32_t, int32_t) {
    // The walk touch ends before any test, so lifting the finger under the pause menu or after
    // death still releases it.
    Walk::touchUp();
    if (pauseShown()) return;
    if (PM::isYourTurn() && state == PSTATE_DIE) return;
    // The end of a walk as the keys end one (the report, and standing up unless fire is held),
    // then the release of a held fire.
    CPlayer::keypadMoveEnd();
    if (isHoldFire) {
        fire();
        isHoldFire = false;
    }
}

// --- Power and firing ----------------------------------------------------------------------------

int32_t CPlayer::forceCap() const {
    // The lower of the two limits wins: 30 and 20 give 20. The floor of 1 keeps a zero or negative
    // limit from becoming the cap.
    return std::max(1, std::min(maxforce, LucMax::get()));
}

int32_t CPlayer::forceCap2() const {
    return std::max(1, std::min(maxforce, LucMax::get2()));
}

// Called repeatedly while fire is held. At one step a call, the first two calls bring force to 2,
// the third enters the ready state and adds nothing, and later calls go on filling the bar. A bar
// that reaches its cap fires by itself, or hands over to the second bar when the gun has two.
void CPlayer::holdFire() {
    // Holding fire never triggers a soft-key command.
    CCanvas::keyPressed[12] = false;
    CCanvas::keyPressed[13] = false;
    if (state != PSTATE_READYSHOOT && force > 1) {
        setState(PSTATE_READYSHOOT);
        bulletType = Bullet::setBulletType(gun);
        const bool twoStage = Bullet::isDoubleBull(bulletType);
        // Without an item the gun's bullet decides whether there are two bars. With one, the
        // second bar stays just if the item set is2TurnItem, so an item that fires its own bullet
        // is charged on a single bar.
        isDoublePower = itemUsed < 0 ? twoStage : is2TurnItem && twoStage;
        if (GameScr::time) GameScr::time->stop();
        return;
    }
    // Each point is tested against its cap, so a fast match never carries a bar past it.
    const int32_t steps = std::max(1, GameSpeed::powerSteps());
    for (int32_t i = 0; i < steps; ++i) {
        // The second bar is tested first because isDoublePower stays true through both stages and
        // isSecondPower alone tells them apart.
        if (isDoublePower && isSecondPower) {
            ++force_2;
            if (force_2 >= forceCap2()) {
                shoot();
                isSecondPower = false;
                CScreen::clearKey();
                // The touch handlers return while this is set, so a finger still resting on the
                // button does not start a new bar after the automatic shot.
                isStopFire = true;
                return;
            }
        } else if (isDoublePower) {
            ++force;
            if (force >= forceCap()) {
                // A full first bar does not fire. It keeps its force, and the steps left over in
                // this call are dropped, so the second bar starts with the next call.
                isSecondPower = true;
                return;
            }
        } else {
            ++force;
            if (force >= forceCap()) {
                shoot();
                // An item may have switched a two-stage gun to one bar for this shot, so the two
                // bars are restored here. bulletType is still the gun's own, because shoot puts an
                // item's bullet in a local variable.
                if (Bullet::isDoubleBull(bulletType)) isDoublePower = true;
                CScreen::clearKey();
                isStopFire = true;
                return;
            }
        }
    }
}

// The release of fire. With two bars, the first release moves on to the second bar and a later one
// shoots, provided force_2 has reached 2. With one bar, the release shoots at once.
void CPlayer::fire() {
    if (isDoublePower) {
        if (state != PSTATE_READYSHOOT) force = force_2 = 0;
        if (!isSecondPower) {
            isSecondPower = true;
        } else if (force_2 >= 2) {
            setState(PSTATE_AIM);
            shoot();
            isSecondPower = false;
            CScreen::clearKey();
            force = force_2 = 0;
        }
        return;
    }
    // A tap that brought force to just 1, or that ended before holdFire entered the ready state,
    // shoots nothing, and the reset below discards its power.
    if (force >= 2 && state == PSTATE_READYSHOOT) {
        setState(PSTATE_AIM);
        shoot();
        CScreen::clearKey();
    }
    force = 0;
}

// The bullet an item fires in place of the gun's, or -1 when it fires none. shoot uses the number,
// while UseItem uses the sign to recognise items that need a shot.
int32_t CPlayer::itemBullet(int32_t it) {
    switch (it) {
        case Item::ITEM_TELEPORT: return 5;
        case Item::ITEM_RANG_CUA_BULL: return 6;
        case Item::ITEM_GENERADE: return 7;
        case Item::ITEM_BOMB_BAY: return 4;
        case Item::ITEM_WEB: return 8;
        case Item::ITEM_DAN_TRAI_PHA: return 16;
        case Item::ITEM_LAZER: return 14;
        case Item::ITEM_TORNADO: return 13;
        case Item::ITEM_MOUSE: return 22;
        case Item::ITEM_4MISSILE: return 26;
        case Item::ITEM_UNDERGROUND: return 25;
        case Item::ITEM_METEOR: return 23;
        case Item::ITEM_MRAIN: return 28;
        case Item::ITEM_HOLE: return 30;
        case Item::ITEM_SUICIDE: return 50;
        case Item::ITEM_SMOKE: return 51;
        case Item::ITEM_BIG_HOLE: return 52;
        case Item::ITEM_UFO: return 53;
        case Item::ITEM_FREEZE: return 54;
        case Item::ITEM_POSION: return 55;
        case Item::ITEM_WEB3: return 56;
        case Item::ITEM_TIME_BOMB: return 57;
        default: return -1;
    }
}

void CPlayer::shoot() {
    // The item is remembered before itemUsed is cleared below, because the predicted shot started
    // in sendWaitForFire still needs it.
    qsItem = itemUsed;
    active = false;
    isShooting = true;
    shootFrame = true;
    nShoot = 1;
    isGetPosition = true;
    bulletType = Bullet::setBulletType(gun);
    int8_t bullet = bulletType;
    // Doubling keeps the gun's bullet and asks for two shots. Other items with a bullet replace it
    // for one shot: ITEM_TELEPORT sends bullet 5. An item with neither effect stays in itemUsed.
    if (itemUsed == Item::ITEM_DOUBLE) {
        nShoot = 2;
        itemUsed = -1;
    } else if (const int32_t b = itemBullet(itemUsed); b >= 0) {
        bullet = static_cast<int8_t>(b);
        itemUsed = -1;
    }
    sendWaitForFire(bullet, nShoot);
}

void CPlayer::sendWaitForFire(int8_t bullet, int8_t shots) {
    auto* gs = GameService::gI();
    // The request carries 16-bit position and angle, while the prediction below gets the full
    // values.
    const auto sx = static_cast<int16_t>(x), sy = static_cast<int16_t>(y), a = static_cast<int16_t>(angle);
    if (GameScr::trainingMode)
        gs->waitForFIRETraining(bullet, sx, sy, a, force, force_2, shots);
    else
        gs->waitForFIRE(bullet, sx, sy, a, force, force_2, shots);
    // The shot shows at once, predicted, until the server's paths arrive.
    QuickShot::start(this, bullet, x, y, angle, force, force_2, shots, qsItem);
    // The powers are saved and cleared after both the request and the prediction have read them;
    // clearing earlier would send a shot without power.
    lastForcePoint = force;
    lastForcePoint_2 = force_2;
    force = force_2 = 0;
}

// --- The server's shot ---------------------------------------------------------------------------

void CPlayer::shoot(const ShotPath& shot) {
    try {
        shootFrame = true;
        isPointActive = false;
        // Just the local combatant in the own turn is locked as shooting. Shots of others pass
        // through the same code without touching those flags.
        if (PM::isYourTurn() && index == GameScr::myIndex) {
            active = false;
            isShooting = true;
        }
        lastx = shot.x;
        nextx = x = shot.x;
        nexty = y = shot.y;
        xSuper = shot.superX;
        ySuper = shot.superY;
        resetLastUpdateXY(x, y);
        // A shot without a path keeps the facing it has.
        if (shot.kind != 36 && !shot.pathX.empty() && !shot.pathX[0].empty())
            look = shot.pathX[0][0] > shot.x ? RIGHT : LEFT;
        bulletType = shot.kind;
        angle = shot.angle;
        // The frame follows from the server's angle, so this comes after the assignment and
        // replaces whatever frame the aim had before.
        checkAngleForSprite();
        CRes::out("name char shoot| " + name + " " + std::to_string(angle) + "/curFame " + std::to_string(curFrame));
        // The gun's sprite: the outfit's first piece, whatever else is worn.
        const int32_t sprite = equip && equip->equips[0] ? equip->equips[0]->bullet : 0;
        // Without a bullet manager no bullets are set up, yet the state and stored paths below
        // still change.
        if (GameScr::bm)
            GameScr::bm->setBullType(shot.critical, shot.shooter, shot.kind, shot.pathX, shot.pathY, shot.numShoot,
                                     shot.force2, hitLists(shot.hitX), hitLists(shot.hitY), sprite);
        setState(PSTATE_SHOOT);
        // The stored paths belong to this shot alone: a spider shot never reads an earlier bomb run's.
        _x.clear();
        _y.clear();
        switch (shot.kind) {
            case 35:
                isBum = true;
                break;
            case 43: {
                const int32_t edge = MM::mapWidth;
                for (size_t i = 0; i < shot.pathX.size(); ++i) {
                    // Finds the first path that starts in the last tenth of the map. On a map 1000
                    // wide that means x of 900 or more, as 900 + 100 reaches 1000. When none does,
                    // bombIndex keeps its earlier value.
                    if (!shot.pathX[i].empty() && shot.pathX[i][0] + edge / 10 >= edge) {
                        bombIndex = static_cast<int32_t>(i);
                        break;
                    }
                }
                _x = shot.pathX;
                _y = shot.pathY;
                // The shooter's slot: a boss's index is the server's number for it, not its slot.
                if (!shot.pathY.empty() && !shot.pathY[0].empty())
                    PM::flyTo(shot.shooter, static_cast<int16_t>(edge + 100), shot.pathY[0][0]);
                break;
            }
            case 44:
                // The balloon gun turns toward where its shot ends.
                if (!shot.pathX.empty() && !shot.pathX[0].empty()) Boss::xTo = shot.pathX[0].back();
                break;
            case 47:
                _x = shot.pathX;
                _y = shot.pathY;
                // The look is worked out from the stored paths, so both have to be assigned before
                // this call.
                check_Spider_look();
                break;
            default:
                break;
        }
    } catch (const std::exception& e) {
        // Standard exceptions end here with a warning and do not reach the caller; fields set
        // before the throw keep their new values.
        CRes::warn(std::string("CPlayer.shoot: ") + e.what());
    }
}

void CPlayer::check_Spider_look() {
    // The direction comes from the second point of the third path. A shot with fewer paths or
    // points leaves sLook as it was, as does a way outside 0 to 3.
    if (_x.size() < 3 || _y.size() < 3 || _x[2].size() < 2 || _y[2].size() < 2) return;
    const int32_t way = Smoke::checkWay(x, y, _x[2][1], _y[2][1]);
    if (way >= 0 && way <= 3) sLook = static_cast<int8_t>(way);
}

// --- Items ---------------------------------------------------------------------------------------

void CPlayer::UseItem(int32_t it, bool confirmed, int32_t slot) {
    CRes::out(std::string("======>  isCOM_Use ") + (confirmed ? "true" : "false"));
    // An item is used in two passes. The unconfirmed one sends the request, empties the slot and
    // marks an item as used; the confirmed one applies the effect. A second request is dropped
    // while the mark stands.
    if (!confirmed) {
        if (isUsedItem) return;
        GameService::gI()->useItem(static_cast<int8_t>(it));
        // On level 7 the slot keeps its item. A slot outside the list is ignored, but the request
        // has already gone out.
        if (PrepareScr::currLevel != 7 && slot >= 0 && static_cast<size_t>(slot) < item.size())
            item[static_cast<size_t>(slot)] = -1;
        isUsedItem = true;
        return;
    }
    const auto icon = [this](int32_t id) {
        Explosion::create(x, y - 12, Explosion::ITEM_ICON_FLY, index, static_cast<int8_t>(id));
    };
    const auto blink = [this, it] { Explosion::create(x, y, Explosion::ITEM_BLINK, index, static_cast<int8_t>(it)); };
    switch (it) {
        case Item::ITEM_HEALTH:
        case Item::ITEM_DOUBLE:
        case Item::ITEM_STOP_WIND:
        case Item::ITEM_HEALTH_FOR_TEAM:
        case Item::ITEM_HEALTH_500:
        case Item::ITEM_HEALTH_1000:
            // This flag lets holdFire keep both bars of a two-stage gun, since the item leaves the
            // gun's own bullet in place.
            is2TurnItem = true;
            icon(it);
            break;
        case Item::ITEM_RUN_SPEED:
            is2TurnItem = true;
            isRunSpeed = true;
            icon(it);
            if (!isInvisible) blink();
            break;
        case Item::ITEM_INVISIBLE:
        case Item::ITEM_INVISIBLE_2:
            is2TurnItem = true;
            isInvisible = true;
            icon(it);
            blink();
            break;
        case Item::ITEM_VAMPIRE:
            is2TurnItem = true;
            icon(it);
            blink();
            break;
        case Item::ITEM_UNDERGROUND:
            // The aim starts level, at the edge of the range that angleUpdate allows for this
            // item.
            angle = look == RIGHT ? 0 : 180;
            is2TurnItem = false;
            icon(it);
            break;
        case Item::ITEM_MRAIN:
            angle = 89;
            is2TurnItem = false;
            icon(it);
            break;
        case Item::ITEM_HOLE:
            angle = -89;
            is2TurnItem = false;
            icon(it);
            break;
        case Item::ITEM_ANGRY:
            icon(38);
            break;
        default:
            // The remaining items that fire their own bullet share one treatment: a single power
            // bar and the flying icon. Those without a bullet get neither, but still pass through
            // the common steps below.
            if (itemBullet(it) >= 0 && it != Item::ITEM_TIME_BOMB) {
                CRes::out("fly");
                is2TurnItem = false;
                icon(it);
            }
            break;
    }
    itemUsed = it;
    setState(PSTATE_STAND);
    // Tested after the switch, so an item that has just made the combatant invisible already
    // suppresses this effect.
    if (!isInvisible) Explosion::create(x, y - 12, Explosion::ITEM_USE_EFFECT);
    if (isLocal() && it != Item::ITEM_ANGRY) {
        if (auto stock = ShopItem::getI(it)) stock->num = stock->num - 1;
    }
    mSound::playSound(1, mSound::volumeSound, 1);
    force = force_2 = 0;
    // ITEM_ANGRY leaves the bar stage alone, although both powers were just cleared.
    if (it != Item::ITEM_ANGRY) isSecondPower = false;
    // This holds until force passes 1 in the next charge, where holdFire decides isDoublePower
    // afresh.
    if (gun == GUN_CHICKEN || gun == GUN_HAMMER) isDoublePower = true;
}

// --- Value changes -------------------------------------------------------------------------------

void CPlayer::updateHP(int64_t newHp, int8_t pixel) {
    CRes::out("===> nextHP = " + std::to_string(newHp) + " ___ pixel= " + std::to_string(pixel) +
              " __ name = " + name);
    hpRectW = pixel;
    hpChangeVisible = true;
    // An unchanged value counts as a gain and shows "+ 0". A fall from 100 to 70 shows "- 30" and
    // also turns the camera to the combatant.
    if (newHp >= hp) {
        hpTang = true;
        // The server's 64-bit values may lie at the ends of the range: the change wraps as the
        // game's long arithmetic does.
        hpChangeAmount = java::sub(newHp, hp);
        hpText = "+ " + CRes::getMoneys(hpChangeAmount);
    } else {
        hpChangeAmount = java::sub(hp, newHp);
        hpText = "- " + CRes::getMoneys(hpChangeAmount);
        hpTang = false;
        if (GameScr::cam) GameScr::cam->setTargetPointMode(x, y);
    }
    dyhp = 25;
    // The old value is needed for the difference above, so it is replaced last, and die then sees
    // the new one.
    hp = newHp;
    if (hp <= 0) die();
}

void CPlayer::updateExp(int32_t e) {
    addExp = true;
    exp = e;
    dyExp = 30;
    // A negative number brings its own minus sign, so just the other case needs a plus.
    expText = e >= 0 ? "exp: +" + std::to_string(e) : "exp: " + std::to_string(e);
}

void CPlayer::updateCup(int32_t c) {
    addCup = true;
    cup = c;
    dyCup = 35;
    cupText = c >= 0 ? " +" + std::to_string(c) : std::to_string(c);
}

void CPlayer::updateAngry(int8_t rage) {
    currAngry = rage;
    // Rage counts as full at exactly 100; another value switches the flame in paintPlayer off
    // again.
    isAngry = rage == 100;
}

void CPlayer::lucky() {
    // Two rocks get a horizontal value as drawn and two get it negated, so the burst spreads to
    // both sides.
    if (!GameScr::sm) return;
    GameScr::sm->addRock(x, y - 12, CRes::random(4), CRes::random(-8, -5), 20);
    GameScr::sm->addRock(x, y - 12, CRes::random(3), CRes::random(-8, -4), 20);
    GameScr::sm->addRock(x, y - 12, -CRes::random(4), CRes::random(-8, -5), 20);
    GameScr::sm->addRock(x, y - 12, -CRes::random(3), CRes::random(-8, -4), 20);
}
