/*
 * Builds a boss and moves it one tick at a time according to its gun kind. update() lets CPlayer
 * take its step first, then a routine for the kind adjusts position, counters and frame numbers,
 * which the paint methods later turn into pictures. The balloon's routine also places the other
 * bosses that are its parts, so their positions depend on it. camY, deltaYKC, xTo and the gift
 * images are shared by every boss, and reset() clears them together.
 */
#include "player/Boss.h"

#include <memory>

#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "effect/Explosion.h"
#include "effect/Smoke.h"
#include "effect/SmokeManager.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/CTime.h"
#include "network/MessageHandler.h"
#include "network/Session_ME.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"

std::shared_ptr<mImage> Boss::gift_1, Boss::gift_2, Boss::bongbong, Boss::gift_empty;
bool Boss::imagesLoaded = false;
int32_t Boss::camY = 0;
int32_t Boss::deltaYKC = 0;
int32_t Boss::xTo = 0;

namespace {

// The counters that run 0 .. n-1.
void stepCounter(int32_t& c, int32_t n) {
    if (++c >= n) c = 0;
}

void pointCamera(int32_t x, int32_t y) {
    if (GameScr::cam) GameScr::cam->setTargetPointMode(x, y);
}

}  // namespace

Boss::Boss(int32_t IDDB, int8_t index, int32_t x, int32_t y, bool isCom, int32_t look, int8_t gun, int32_t hp)
    : CPlayer(IDDB, index, x, y, isCom, look, gun, nullptr, hp) {
    if (!imagesLoaded) loadImages();
    // Box 2 starts 30 pixels below the map's bottom edge and rises, so the map's height must be
    // known before the boss is built.
    yGift_2 = MM::mapHeight + 30;
    switch (gun) {
        case GUN_BOMB_SMALL:
            Explosion::create(x, y, Explosion::TELEPORT);
            break;
        case GUN_BUG_ROBOT:
        case GUN_ROBOT:
            isJump = true;
            break;
        case GIFT_1:
            // The box drops in from the top of the map.
            Explosion::create(x, yGift_1, Explosion::TELEPORT);
            break;
        case GHOST:
        case GHOST_2:
            flyPlayer = true;
            Explosion::create(x, y, Explosion::TELEPORT);
            break;
        default:
            // The range leans on the numeric order of the gun constants: a kind added between
            // these two flies as well unless it has its own case above.
            if ((gun >= GUN_UFO && gun <= GUN_BOSS_SPIDER) || gun == GIFT_2) flyPlayer = true;
            break;
    }
    if (gun == GUN_BOSS_SPIDER) {
        // The web: six points spread to the right, within 44 pixels above the spider.
        for (size_t k = 0; k < xWeb.size(); ++k) {
            xWeb[0] = CRes::random(20, CCanvas::width / 3);
            if (k >= 1) xWeb[k] = xWeb[k - 1] + CRes::random(0, MM::mapWidth / 3 - 20) + 25;
            yWeb[k] = CRes::random(y - 44, y);
        }
    }
}

void Boss::reset() {
    gift_1.reset();
    gift_2.reset();
    bongbong.reset();
    gift_empty.reset();
    // Cleared with the images, so the next boss loads them again; with the flag left set they
    // would stay absent.
    imagesLoaded = false;
    camY = 0;
    deltaYKC = 0;
    xTo = 0;
}

void Boss::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    CPlayer::onPointerPressed(x, y, pointer);
}

void Boss::update() {
    CPlayer::update();
    switch (gun) {
        case GUN_BOMB_SMALL:
        case GUN_BOMB_BIG:
            updateWalkingBomb();
            break;
        case GUN_BUG_ROBOT:
            updateBugRobot();
            break;
        case GUN_ROBOT:
            updateRobot();
            break;
        case GUN_BIG_ROBOT:
            updateBigRobot();
            break;
        case GUN_UFO:
            updateUFO();
            break;
        case GUN_BOSS_KHICAU:
            updateBalloon();
            break;
        case GUN_BOSS_SPIDER:
            updateSpider();
            break;
        case GIFT_1:
        case GIFT_2:
            updateGift();
            break;
        case GHOST:
        case GHOST_2:
            updateGhost();
            break;
        default:
            break;
    }
}

void Boss::updateWalkingBomb() {
    if (state == PSTATE_DIE) {
        curFrame = 3;
        return;
    }
    // A remote bomb short of its target after the combatant's own steps takes one more.
    if (isCom && !falling) {
        if (nextx != x) {
            // One step a tick, and the early return keeps standing frames from replacing the
            // walking ones. Height is corrected only after x has arrived, in one jump.
            move(nextx < x ? LEFT : RIGHT);
            frameMoveCheck();
            return;
        }
        if (nexty != y && state == PSTATE_STAND) y = nexty;
    }
    if (!shootFrame)
        bombShoot = false;
    else if (gun == GUN_BOMB_BIG)
        bombShoot = true;
    frameStandCheck();
}

void Boss::frameMoveCheck() {
    stepCounter(t, 10);
    curFrame = t > 4 ? 2 : 1;
}

void Boss::frameStandCheck() {
    if (bombShoot) {
        curFrame = 4;
        return;
    }
    stepCounter(t, 10);
    curFrame = t > 4 ? 1 : 0;
}

void Boss::updateBugRobot() {
    if (state == PSTATE_DIE) {
        frameleg_1 = 2;
        framebd_1 = 1;
        curFrame = 0;
        return;
    }
    // The recoil of the last shot decays back to rest.
    if (xBugBack < 0) xBugBack += 2;
    // A recoil of -5 goes to -3, -1 and then 1, which this line turns to 0 in the same tick.
    if (xBugBack >= 1) xBugBack = 0;
    if (yBugBack >= 1) --yBugBack;
    if (yBugBack < 0) yBugBack = 0;
    if (state != PSTATE_SHOOT) {
        stepCounter(tB, 10);
        if (tB == 5) deltaY = 1;
        if (tB == 0) deltaY = 0;
    } else {
        // Shooting holds the body at rest and restarts the bob from 0; the big robot instead
        // freezes its bob where it was.
        tB = 0;
        deltaY = 0;
    }
    // Jumping legs: the robot faces where its teleport lands.
    if (frameleg_1 != 0) look = x < xBug ? RIGHT : LEFT;
}

void Boss::updateRobot() {
    if (!isBum) return;
    // The climb loses a pixel of speed each tick: 18 + 17 + ... + 1 lifts the robot 171 pixels in
    // 18 ticks. Then falling is set and the speed is restored for the next jump.
    y -= dyRobot;
    if (--dyRobot == 0) {
        isBum = false;
        dyRobot = 18;
        falling = true;
    }
}

void Boss::updateBigRobot() {
    if (state != PSTATE_SHOOT) {
        stepCounter(tB, 10);
        if (tB == 5) deltaY = 1;
        if (tB == 0) deltaY = 0;
    }
    if (isBum) {
        // Past the top of the jump dyRobot goes negative: the robot comes down faster every tick.
        y -= dyRobot;
        if (--dyRobot == 0) falling = true;
        // This runs on the way up too: land at the feet in any tick ends the jump, where
        // updateRobot() ends its own at the top.
        if (MM::isLand(x, y)) {
            earthwakeActive = true;
            dyRobot = 18;
            isBum = false;
        }
    }
    if (!earthwakeActive) return;
    earthwakeActive = false;
    const int32_t f = force / 3;
    for (int32_t i = 0; i < 4; ++i) {
        for (const int32_t rx : {x - 20 * i, x + 20 * i}) {
            // With force 30, f is 10 and the rocks leave with vy between -18 and -15, upward. The
            // pass with i = 0 starts two rocks at x itself.
            const int32_t vx = CRes::random(f + 4);
            const int32_t vy = CRes::random(-8 - f, -5 - f);
            if (GameScr::sm) GameScr::sm->addRock(rx, y, vx, vy, Smoke::ROCK_2);
        }
    }
    Camera::shaking = 3;
}

void Boss::updateUFO() {
    if (flyActive) {
        flyTo(10);
        return;
    }
    if (state == PSTATE_SHOOT || state == PSTATE_DIE) {
        dxUFO = dyUFO = 0;
        return;
    }
    // From fresh counters dxUFO swings between -1 and 9 over 40 ticks and dyUFO between -4 and 1
    // over 20, and both come back to 0.
    if (CCanvas::gameTick % 2 != 0) return;
    stepCounter(dtXUFO, 20);
    dxUFO += dtXUFO <= 9 ? 1 : -1;
    stepCounter(dtYUFO, 10);
    dyUFO += dtYUFO > 4 ? 1 : -1;
}

void Boss::updateBalloon() {
    if (state == PSTATE_DIE) {
        // The wreck sinks without end, smoking.
        ++y;
        falling = false;
        if (CCanvas::gameTick % 5 == 0)
            Explosion::create(CRes::random(x - 50, x + 50), CRes::random(y - 40, y), Explosion::EXPLODE_NORMAL);
    }
    if (flyActive) {
        flyTo(10);
        deltaYKC = 0;
        if (bulletType == 43) {
            // The lead grows 2 pixels a tick, so after 10 ticks the camera looks 20 below the
            // balloon; the end of the flight clears it.
            camY += 2;
            pointCamera(x, y + camY);
        }
    } else {
        camY = 0;
        deltaYKC = PM::deltaYKC;
    }
    // The parts ride along: only bosses, so a player's combatant is never carried.
    for (const auto& c : PM::p) {
        // An empty slot casts to null just like a player's combatant, so both are skipped here.
        auto* part = dynamic_cast<Boss*>(c.get());
        if (!part || part == this) continue;
        const bool alive = part->state != PSTATE_DIE;
        switch (part->gun) {
            case GUN_BOSS_GUNKHICAU:
                if (alive) part->x = x + 51, part->y = y + 10;
                break;
            case GUN_BOSS_BOMBKHICAU:
                if (alive) part->x = x - 10, part->y = y + 30;
                break;
            case GUN_FAN1:
                if (alive) part->x = x - 60, part->y = y - 13;
                break;
            case GUN_BOSS_EYEKHICAU:
                // The eye has no alive test: it follows the balloon even when dead, while the
                // other parts are let go.
                part->x = x + 53;
                part->y = y - 24;
                break;
            default:
                break;
        }
    }
}

void Boss::checkFrameBalloonGun() {
    // With the gun at x 300, a target at 340 gives frame 1 and keeps look; one at 400 gives frame
    // 0 and LEFT, the side away from the target.
    if (xTo >= x - 50 && xTo <= x + 50) {
        curFrame = 1;
    } else if (xTo > x + 50) {
        curFrame = 0;
        look = LEFT;
    } else {
        curFrame = 0;
        look = RIGHT;
    }
}

void Boss::updateSpider() {
    runSpeed = 5;
    if (flyActive) {
        stepCounter(t, 4);
        fspider = t > 1 ? 1 : 0;
    } else {
        fspider = state == PSTATE_DIE ? 3 : state == PSTATE_HURT ? 2 : 0;
    }
    if (flyActive) flyTo(8);
    if (isCapture) capturePlayer();
}

void Boss::updateGift() {
    const bool box1 = gun == GIFT_1;
    int32_t& yGift = box1 ? yGift_1 : yGift_2;
    bool& arrived = box1 ? isGift_1 : isGift_2;
    // Boxes of a level-7 room are in place before the first turn, and hold nothing back.
    if (PrepareScr::currLevel == 7 && MessageHandler::nextTurnFlag) {
        // Marking the box as arrived here skips the drop, its camera moves and giftArrived(), so
        // no seconds are added.
        yGift = y;
        arrived = true;
        Session_ME::receiveSynchronized = 0;
    }
    if (box1) {
        if (!isGift_1) {
            // The drop speeds up: after 13 ticks the box has fallen 91 pixels, after 14 it has
            // fallen 105, so with y at 100 it overshoots and is put back to 100.
            dy += 1;
            yGift_1 += dy;
            pointCamera(x, yGift_1);
            if (yGift_1 > y) {
                isGift_1 = true;
                yGift_1 = y;
                giftArrived();
            }
        }
    } else if (!isGift_2) {
        yGift_2 -= 9;
        pointCamera(x, yGift_2);
        if (yGift_2 < y) {
            isGift_2 = true;
            yGift_2 = y;
            giftArrived();
        }
    } else {
        // The bubble bobs between y - 4 and y + 4.
        if (up) --yGift_2;
        if (down) ++yGift_2;
        if (yGift_2 < y - 3) {
            down = true;
            up = false;
        }
        if (yGift_2 > y + 3) {
            down = false;
            up = true;
        }
    }
    if (state == PSTATE_DIE && !getGift) {
        getGift = true;
        Explosion::create(x, y, Explosion::TELEPORT);
    }
}

void Boss::giftArrived() {
    CTime::seconds += 2;
    CCanvas::tNotify = 0;
    CCanvas::lockNotify = true;
}

void Boss::updateGhost() {
    if (ghostBit) {
        ++tBit;
        if (tBit == 5) gFrame = 2;
        if (tBit == 10) {
            gFrame = 3;
            // The strike lands at tick 10 and is over at 18. If the slot is empty nobody is hurt,
            // yet the strike runs on, so receiveSynchronized is still cleared.
            if (const auto victim = PM::at(playerHit)) {
                victim->activeHurt(look == RIGHT ? LEFT : RIGHT);
                if (GameScr::sm) GameScr::sm->addSmoke(victim->x, victim->y, Smoke::WIND);
            }
        }
        if (tBit == 18) {
            ghostBit = false;
            Session_ME::receiveSynchronized = 0;
        }
    } else {
        stepCounter(tg, 10);
        gFrame = tg > 4 ? 1 : 0;
        tBit = 0;
    }
    if (flyActive) flyTo(10);
}

void Boss::random(int32_t a, int32_t b) {
    // The range is half-open: a = -5 and b = 3 give -5 to 2, and an empty or reversed range gives
    // a. r keeps its default seed, so each boss draws the same sequence.
    vy = b > a ? a + static_cast<int32_t>(r() % static_cast<uint32_t>(b - a)) : a;
}
