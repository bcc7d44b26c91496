/*
 * Runs the battle logic of one combatant, from spawning and walking to falling, being hurt, dying,
 * capturing and flying, and loads the sprites that the class shares. The per-tick update drives
 * it: it animates the current state, walks a remote combatant toward its target, applies gravity
 * and then closes a finished server move. Key input reaches the same walking step directly, and
 * its end is what reports the new position. Static flags, images and angle limits are common to
 * all combatants, so the sprites and the limits must be loaded before the first one is built, and
 * reset clears them together.
 */
#include "player/CPlayer.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "coreLG/CCanvas.h"
#include "effect/Explosion.h"
#include "effect/SmokeManager.h"
#include "item/BM.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/FilePack.h"
#include "model/FrameImage.h"
#include "model/LucMax.h"
#include "model/Position.h"
#include "model/QuickShot.h"
#include "network/GameService.h"
#include "network/Session_ME.h"
#include "model/PauseMenu.h"
#include "player/Boss.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"

namespace {

// The battle's terrain through the map manager.
class MapLand : public Land {
public:
    bool isLand(int32_t x, int32_t y) const override { return MM::isLand(x, y); }
    int32_t landHeight() const override { return MM::mapHeight; }
};

// Called when a server move ends, by arrival or by timeout, and at death. A new way of ending a
// server move has to call it too.
void releaseGate() {
    Session_ME::receiveSynchronized = 0;
}

// A pause menu that has not been created counts as not shown.
bool pauseShown() {
    return CCanvas::pausemenu && CCanvas::pausemenu->isShow;
}

}  // namespace

std::optional<std::vector<uint8_t>> CPlayer::fileData;
std::array<std::shared_ptr<mImage>, 25> CPlayer::pImg;
std::shared_ptr<mImage> CPlayer::buggun, CPlayer::bugbody, CPlayer::bugleg, CPlayer::imgFire, CPlayer::robotArm,
    CPlayer::robotLeg, CPlayer::robotBody, CPlayer::robotInjured, CPlayer::imgUFO, CPlayer::imgUFOFire,
    CPlayer::khicau, CPlayer::gunkhicau, CPlayer::bomb, CPlayer::fan1, CPlayer::fan2, CPlayer::bombKhiCau,
    CPlayer::mainGun, CPlayer::eye, CPlayer::ghost, CPlayer::ghost2, CPlayer::back_fan, CPlayer::front_fan,
    CPlayer::injured, CPlayer::spider, CPlayer::diamond;
std::shared_ptr<mImage> CPlayer::crosshair;
std::vector<int16_t> CPlayer::angleLock;
std::vector<int16_t> CPlayer::angleLockMain;
bool CPlayer::isShooting = false;
bool CPlayer::isStopFire = false;
int32_t CPlayer::xM = 0;
int32_t CPlayer::yM = 0;

// The adapter holds no state, so one instance, built at the first call, serves every combatant.
const Land& CPlayer::land() {
    static const MapLand mapLand;
    return mapLand;
}

int32_t CPlayer::angleLockOf(int8_t gun) {
    if (gun < 0 || static_cast<size_t>(gun) >= angleLock.size()) {
        CRes::warn("CPlayer: no angle limit for kind " + std::to_string(gun));
        return 0;
    }
    return angleLock[static_cast<size_t>(gun)];
}

CPlayer::CPlayer(int32_t IDDB, int8_t index, int32_t x, int32_t y, bool isCom, int32_t look, int8_t gun,
                 std::shared_ptr<PlayerEquip> equip, int32_t maxhp)
    : IDDB(IDDB), index(index), gun(gun), equip(std::move(equip)), look(look) {
    this->isCom = isCom;
    // Kinds from 11 up start level and never consult the angle table.
    if (gun >= 11) {
        angle = 0;
    } else {
        const int32_t lock = angleLockOf(gun);
        // The starting aim is the kind's lowest angle, mirrored when facing left: a limit of 20
        // gives 20 to the right and 160 to the left. Facing right, a negative limit starts at 0.
        angle = look == RIGHT ? (lock < 0 ? 0 : lock) : 180 - lock;
    }
    // Sides follow the parity of the slot: even slots get true (green), odd ones false (yellow).
    team = index % 2 == 0;
    // The bullet sprite is the gun's: the outfit's first piece.
    if (this->equip && this->equip->equips[0]) idBullet = this->equip->equips[0]->bullet;
    // Starting in a fall makes the first update look for ground under the spawn point instead of
    // trusting its height.
    falling = true;
    activeFallbyEx = false;
    this->x = x;
    this->y = y;
    // These two are static, so each combatant built overwrites the values of the one before.
    xM = x;
    yM = y - 50;
    // With the walk target and the end of the server move both equal to the start, a remote
    // combatant has nowhere to walk until new values are set.
    capX = lastUpdateX = nextx = xToNow = x;
    capY = lastUpdateY = nexty = yToNow = y;
    lastx = static_cast<int16_t>(x);
    int32_t fw = 0, fh = 0;
    // The frames are cut here once, so a sheet that is not loaded yet leaves pFrameImg empty for
    // this combatant.
    if (frameSizeOf(gun, fw, fh) && gun >= 0 && static_cast<size_t>(gun) < pImg.size() && pImg[static_cast<size_t>(gun)])
        pFrameImg = std::make_shared<FrameImage>(pImg[static_cast<size_t>(gun)], fw, fh);
    item.assign(static_cast<size_t>(PrepareScr::numCurItemSlot), 0);
    this->maxhp = this->hp = maxhp;
    QuickShot::syncPos(index, x, y);
}

bool CPlayer::isLocal() const {
    return !isCom && index == GameScr::myIndex;
}

void CPlayer::setState(int8_t s) {
    if (state == PSTATE_DIE) return;
    state = s;
}

void CPlayer::update() {
    // The shown rage climbs by at most 2 a tick but drops at once: from 10 toward 13 it reads 12,
    // then 13, while a fall to 0 shows immediately.
    if (PM::curP == GameScr::myIndex) {
        if (angryX < currAngry) {
            angryX = std::min(angryX + 2, currAngry);
        } else {
            angryX = currAngry;
        }
    }
    switch (state) {
        case PSTATE_HURT:
            animHurt();
            break;
        case PSTATE_WIN:
            animWin();
            break;
        case PSTATE_DIE:
            // The counter starts at 100 and is set back to 100, so a body smokes once every 100
            // ticks. Gift boxes and ghosts (23 and up) give no smoke.
            if (gun < GIFT_1 && --smokeDelayWhenDie <= 0) {
                if (GameScr::sm) GameScr::sm->addSmoke(x, y - 8, 5);
                smokeDelayWhenDie = 100;
            }
            break;
        default:
            break;
    }
    radius = LucMax::get();
    // The shift by 10 divides by 1024, the scale of the sine and cosine values. The product must
    // come first, or the fraction would be lost.
    dx = radius * CRes::cos(angle) >> 10;
    dy = radius * CRes::sin(angle) >> 10;
    if (isCom && !flyPlayer && !isJump) {
        // The arrival test near the end of this method accepts only PSTATE_MOVE, so a remote
        // combatant already at its target is put in that state for the test to succeed.
        if (nextx == x && nexty == y) setState(PSTATE_MOVE);
        // Up to three steps a tick, comparing with the target again before each one. Losing the
        // ground ends the walk for this tick and leaves the rest to gravity.
        for (int i = 0; i < 3 && !falling; ++i) {
            if (nextx < x)
                move(LEFT);
            else if (nextx > x)
                move(RIGHT);
            else
                break;
        }
        // Once the column is right, a standing combatant takes the height of its target directly,
        // since walking only follows the terrain.
        if (nextx == x && nexty != y && state == PSTATE_STAND && !falling) y = nexty;
    }
    // Knocked by a blast: the ground is checked again once the shot has ended, and that fall is the
    // one reported. One whose ground the blast took away does not stand in the air meanwhile (the
    // other projectiles of a volley, a second volley): it falls now and is checked again at the end
    // all the same. Fliers, jumpers, a capturer on its lift and a flight move by their own rules.
    if (activeFallbyEx) {
        if (!BM::active) {
            falling = true;
            activeFallbyEx = false;
            isActiveFall = true;
        } else if (!falling && !flyPlayer && !isJump && !isCapture && !flyActive && !isBum &&
                   !land().isLand(x, y)) {
            falling = true;
        }
    }
    if (falling) fall();
    // The clamp to the kind's limits would undo an angle forced by an item, so it waits while one
    // is in use.
    if (!isUsedItem) angleReset();
    // The cloud lasts 20 ticks, with a puff on every second game tick. Its end raises lockNotify.
    if (poisonEff) {
        if (++tPEff >= 20) {
            tPEff = 0;
            poisonEff = false;
            CCanvas::lockNotify = true;
        }
        if (CCanvas::gameTick % 2 == 0)
            Explosion::create(CRes::random(x - 10, x + 10), CRes::random(y - 20, y + 2), Explosion::POISON);
    }
    if (state == PSTATE_MOVE && x == xToNow && y == yToNow && isMove) {
        isMove = false;
        releaseGate();
    }
    // A walk blocked by the terrain would never meet the arrival test above. After MOVE_TIMEOUT
    // ticks the combatant is put at its destination, and the gate is released all the same.
    if (isMove && ++tMove >= MOVE_TIMEOUT) {
        x = xToNow;
        y = yToNow;
        tMove = 0;
        isMove = false;
        releaseGate();
    }
}

void CPlayer::move(int32_t dir) {
    if (state == PSTATE_STAND || state == PSTATE_AIM || state == PSTATE_HURT) {
        setState(PSTATE_MOVE);
        curFrame = 4;
    }
    // Turning mirrors the aim about the vertical, so 30 becomes 150. This comes before the freeze
    // test: a frozen combatant can still turn, though not walk.
    if (state != PSTATE_READYSHOOT) {
        if ((dir == LEFT || dir == RIGHT) && dir != look) angle = 180 - angle;
        look = dir;
    }
    if (isFreeze || state != PSTATE_MOVE) return;
    // Marks a fall that follows this step as one to be reported, just as update does for a knock
    // after a shot.
    isActiveFall = true;
    if (MM::isHaveWaterOrGlass && GameScr::exs.empty()) MM::checkWaterBum(x, y, 0);
    // A step the allowance refuses does not animate; a blocked one does.
    if (step(dir, land()) != Step::Refused) animMove();
}

// The sine part is negated because screen y grows downward. The minus applies before the shift,
// which matters for rounding: a product of 1500 gives -1500 >> 10 = -2, not -1.
Position CPlayer::move(int32_t angle, int32_t r) {
    const int32_t a = CRes::fixangle(angle);
    return Position(CRes::cos(a) * r >> 10, -(CRes::sin(a) * r) >> 10);
}

void CPlayer::fall() {
    // Fliers and capturers do not fall while alive. A dead one goes on to normal gravity below,
    // except a ghost, which vanishes in a teleport effect where it is.
    if (flyPlayer || isCapture) {
        if (gun == GHOST || gun == GHOST_2) {
            falling = false;
            isActiveFall = false;
            if (state == PSTATE_DIE) {
                Explosion::create(x, y, Explosion::TELEPORT);
                isPaint = false;
            }
            return;
        }
        if (state != PSTATE_DIE) {
            falling = false;
            return;
        }
    }
    bool wasActive = false;
    switch (CombatantBody::fall(land(), wasActive)) {
        case Fall::OutOfMap:
            if (wasActive) {
                isAllowSendPosAfterShoot = true;
                // Falling out of the map reports the position and kills the local player;
                // isSendM_autoDie keeps later ticks from repeating it.
                if (isLocal() && state != PSTATE_DIE && !isSendM_autoDie) {
                    GameService::gI()->move(static_cast<int16_t>(x), static_cast<int16_t>(y));
                    die();
                    isSendM_autoDie = true;
                }
                if (GameScr::trainingMode) {
                    GameService::gI()->training(1);
                    GameScr::trainingMode = false;
                    die();
                }
            }
            // During a walk the server's position is left alone here, because keypadMoveEnd
            // records it when the walk stops.
            if (state != PSTATE_MOVE) resetLastUpdateXY(x, y);
            return;
        case Fall::Landed:
            if (wasActive) {
                isAllowSendPosAfterShoot = true;
                const auto cur = PM::getCurPlayer();
                // The landing is marked when the player whose turn it is, not necessarily the one
                // landing, is the big robot.
                if (cur && cur->gun == GUN_BIG_ROBOT) earthwakeActive = true;
            }
            if (state != PSTATE_MOVE) resetLastUpdateXY(x, y);
            // Nothing is sent while a shot is running, since the ground may still change and a
            // knocked combatant is checked again afterwards.
            if (isLocal() && state != PSTATE_MOVE && !BM::active) {
                GameService::gI()->requiredUpdateXY(static_cast<int16_t>(x), static_cast<int16_t>(y));
                if (itemUsed == 23) PM::updatePlayerXY(index, static_cast<int16_t>(x), static_cast<int16_t>(y));
            }
            break;
        case Fall::Falling:
            break;
    }
    // isWaterBum latches the first hit, so the check stops once it has succeeded. A combatant out
    // of the map has already returned.
    if (MM::isHaveWaterOrGlass && !isWaterBum && MM::checkWaterBum(x, y, 2)) isWaterBum = true;
}

// setState comes first, and from then on no other state can replace PSTATE_DIE.
void CPlayer::die() {
    CRes::out("======> Roi vao trang thai die!");
    setState(PSTATE_DIE);
    hp = 0;
    curFrame = 7;
    isInvisible = false;
    isRunSpeed = false;
    if (flyPlayer) {
        // These two kinds stay in the air when dead: they return before the fall starts and before
        // the gate is released.
        if (gun == GUN_BOSS_KHICAU || gun == GUN_BOSS_EYEKHICAU) return;
        falling = true;
    }
    releaseGate();
}

// A hit during the hurt pose does not restart it, so repeated hits cannot prolong the pose.
void CPlayer::activeHurt(int32_t l) {
    if (state == PSTATE_DIE || state == PSTATE_HURT) return;
    setState(PSTATE_HURT);
    frameDelay = 0;
    curFrame = 6;
    hurtLook = l;
}

// The pose is held for 26 ticks, and only then does hp decide between standing up and dying. A
// deadly hit therefore kills at the end of the pose, provided hp has been lowered by then.
void CPlayer::animHurt() {
    if (++frameDelay < 26) return;
    if (hp > 0) {
        setState(PSTATE_STAND);
        checkAngleForSprite();
        frameDelay = 0;
    } else {
        die();
    }
}

// Frames 4 and 5 alternate every third call. The count is of steps, not ticks, so a remote
// combatant taking three steps a tick changes frame each tick.
void CPlayer::animMove() {
    if (++frameDelay < 3) return;
    frameDelay = 0;
    if (++curFrame >= 6) curFrame = 4;
}

void CPlayer::setWin() {
    curFrame = 8;
    setState(PSTATE_WIN);
}

// Frames 8 and 9 alternate every five ticks.
void CPlayer::animWin() {
    if (++frameDelay < 5) return;
    frameDelay = 0;
    if (++curFrame >= 10) curFrame = 8;
}

void CPlayer::checkGhostLook(int32_t a, int32_t b) {
    look = a > b ? RIGHT : LEFT;
}

void CPlayer::ghostHit(int32_t who) {
    ghostBit = true;
    playerHit = who;
}

// The current height is kept as the level to which capturePlayer lifts both combatants.
void CPlayer::capture(int8_t who) {
    isCapture = true;
    whoCapture = who;
    capDown = true;
    capX = x;
    capY = y;
}

// Each call moves the lift by 6. From 100 with the victim at 160, it reaches 136 (24 above the
// victim) on the sixth call and starts up within that same call, leaving it at 130 and the victim
// at 154. Without a victim it turns back after one step.
void CPlayer::capturePlayer() {
    if (!isCapture) return;
    const auto victim = PM::at(whoCapture);
    falling = false;
    sLook = SDOWN;
    if (capDown) {
        y += 6;
        if (!victim) {
            capDown = false;
            capUp = true;
        } else if (y >= victim->y - 24) {
            y = victim->y - 24;
            capDown = false;
            capUp = true;
        }
    }
    if (capUp) {
        y -= 6;
        // nexty moves along with y, otherwise update would snap a standing remote victim back to
        // its old height.
        if (victim) victim->y = victim->nexty = y + 24;
        if (y <= capY) {
            y = nexty = capY;
            capUp = isCapture = false;
            CCanvas::lockNotify = true;
        }
    }
}

// The start is kept as well as the target because flyTo may send the flight back to it.
void CPlayer::flyToPoint(int32_t tx, int32_t ty) {
    flyActive = true;
    xFrom = x;
    yFrom = y;
    xTo = tx;
    yTo = ty;
    if (xTo > xFrom) {
        look = RIGHT;
        sLook = SRIGHT;
    } else {
        look = LEFT;
        sLook = SLEFT;
    }
}

void CPlayer::flyTo(int32_t speed) {
    // A flight leaving by the right edge comes in again from the left at -100, now heading for the
    // point it started from.
    if (x >= MM::mapWidth) {
        x = -100;
        xTo = xFrom;
        yTo = yFrom;
        Boss::camY = 0;
    }
    // The vertical difference is taken as y - yTo because angles are measured upward while y grows
    // downward.
    const int32_t a = CRes::angle(xTo - x, y - yTo);
    const Position d = move(a, speed);
    xa = d.x;
    ya = d.y;
    x += xa;
    y += ya;
    // Arrival is a window around the target: at speed 10, from 5 before it to 4 after it on both
    // axes. A speed of 1 makes the half 0 and the window empty, so the speed must be at least 2.
    const int32_t half = speed / 2;
    if (x >= xTo - half && x < xTo + half && y >= yTo - half && y < yTo + half) {
        x = xTo;
        y = yTo;
        // The landing mark drops from the target to the first ground below it, or to the map's
        // height if there is none.
        yPoint = yTo;
        while (!MM::isLand(x, yPoint) && yPoint < MM::mapHeight) ++yPoint;
        bulletType = -1;
        isPointActive = true;
        flyActive = false;
        CCanvas::lockNotify = true;
    }
}

void CPlayer::resetLastUpdateXY(int32_t nx, int32_t ny) {
    // For other slots this does nothing, so callers need not check whose combatant it is.
    if (index != GameScr::myIndex) return;
    lastUpdateX = nx;
    lastUpdateY = ny;
}

void CPlayer::resetXYwhenNEXTTURN() {
    x = lastUpdateX;
    y = lastUpdateY;
}

bool CPlayer::keypadCanAct() const {
    if (dynamic_cast<const Boss*>(this) != nullptr) return false;
    if (isStopFire || isShooting || CCanvas::currentDialog || pauseShown()) return false;
    return state != PSTATE_DIE && !falling;
}

void CPlayer::keypadMove(int32_t dir) {
    if (!keypadCanAct() || !PM::isYourTurn()) return;
    move(dir);
}

void CPlayer::keypadMoveEnd() {
    if (pauseShown()) return;
    if (PM::isYourTurn() && state == PSTATE_DIE) return;
    // The server hears of a walk once, when it stops, and only if x differs from the last value
    // recorded here. Pressing against a wall sends nothing.
    if (x != lastx) {
        resetLastUpdateXY(x, y);
        GameService::gI()->move(static_cast<int16_t>(x), static_cast<int16_t>(y));
    }
    lastx = static_cast<int16_t>(x);
    // While fire is held the state is kept, so letting go of a walk key does not break off the
    // charging.
    if (!isHoldFire) setState(PSTATE_STAND);
}

// On false, w and h are left untouched, so the caller has to test the result before using them.
bool CPlayer::frameSizeOf(int8_t gun, int32_t& w, int32_t& h) {
    switch (gun) {
        case 0: case 1: case 2: case 4: case 5: case 8: case 9: w = h = 24; return true;
        case 3: w = 30, h = 32; return true;
        case 6: w = 29, h = 24; return true;
        case 7: case 10: w = h = 32; return true;
        case 11: w = 18, h = 19; return true;
        case 12: w = 30, h = 28; return true;
        case 13: w = h = 15; return true;
        case 14: w = 24, h = 30; return true;
        case 15: w = 35, h = 40; return true;
        case 18: w = 21, h = 20; return true;
        case 21: w = h = 12; return true;
        default: return false;
    }
}

void CPlayer::init() {
    // With no pack cached or received there is nothing to do, and the images already loaded stay.
    if (!fileData) return;
    FilePack pack(*fileData);
    if (!pack.isLoaded()) {
        CRes::warn("CPlayer.init: the character sprite pack does not open; dropped");
        fileData.reset();
        return;
    }
    crosshair = GameScr::crosshair;
    // Throwing lets a single handler end the whole sequence at the first missing entry.
    const auto load = [&pack](const char* name) {
        auto img = pack.loadImage(name);
        if (!img) throw std::runtime_error(std::string("File '") + name + "' not found!");
        return img;
    };
    try {
        static const char* const kSheets[] = {"yellowP.png", "cuteGirl.png", "greenP.png", "conKhiP.png",
                                              "rocketer.png", "robot.png", "ga.png", "tazz.png", "apache.png",
                                              "cowg.png", "magenta.png", "bosssmall.png", "bossbig.png"};
        // The order of the names is the kind number, 0 to 12, so moving an entry would give kinds
        // each other's sprites.
        for (size_t i = 0; i < std::size(kSheets); ++i) pImg[i] = load(kSheets[i]);
        buggun = load("bug_gun.png");
        bugbody = load("bug_body.png");
        bugleg = load("bug_leg.png");
        imgFire = load("fire.png");
        robotArm = load("arm.png");
        robotLeg = load("leg.png");
        robotBody = load("body.png");
        robotInjured = load("body_injured.png");
        pImg[14] = load("bossrobot.png");
        imgUFO = load("UFO.png");
        imgUFOFire = load("UFOFire.png");
        khicau = load("khicau.png");
        gunkhicau = load("gun.png");
        bomb = load("bomb.png");
        fan1 = load("fan1.png");
        fan2 = load("fan2.png");
        bombKhiCau = load("gunbig.png");
        mainGun = load("mainGun.png");
        eye = load("eye.png");
        ghost = load("ma.png");
        ghost2 = load("ma2.png");
        back_fan = load("back_fan.png");
        front_fan = load("front_fan.png");
        injured = load("injured.png");
        spider = load("spider.png");
        diamond = load("diamond.png");
        pImg[18] = load("mainGun.png");
        // These kinds share images loaded above under their own names, so the assignments must
        // follow those loads.
        pImg[21] = eye;
        pImg[13] = buggun;
        pImg[15] = robotArm;
    } catch (const std::exception& e) {
        CRes::warn(std::string("CPlayer.init: ") + e.what());
    }
}

void CPlayer::reset() {
    fileData.reset();
    pImg = {};
    // A new named image has to be added to this list, or it will outlive the reset.
    for (auto* img : {&buggun, &bugbody, &bugleg, &imgFire, &robotArm, &robotLeg, &robotBody, &robotInjured, &imgUFO,
                      &imgUFOFire, &khicau, &gunkhicau, &bomb, &fan1, &fan2, &bombKhiCau, &mainGun, &eye, &ghost,
                      &ghost2, &back_fan, &front_fan, &injured, &spider, &diamond, &crosshair})
        img->reset();
    // Until the tables are filled again, angleLockOf logs a warning and answers 0 for every kind.
    angleLock.clear();
    angleLockMain.clear();
    isShooting = false;
    isStopFire = false;
    isGetPosition = false;
    xSuper = ySuper = -1;
    xM = yM = 0;
    tB = deltaY = deltaX = tBalloon = deltaBalloon = 0;
    isMirror = closeMirror = false;
    tCl = 0;
}
