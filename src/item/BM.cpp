/*
 * Carries a battle shot from its stored paths to its end. setBullType stores paths and volleys;
 * update then steps the projectiles, starts a volley through createShootInfo or releases its
 * delayed projectiles, and fires the strikes armed by methods such as activeAirplane. Projectiles
 * leave through removeBullet, which records the impact and counts nBull down; when that reaches
 * zero with no volley left, it calls endShoot and reports the impacts. An exception inside update
 * ends the shot too, without that report. The flags and counters defined below are static, so one
 * manager's leftovers reach the next unless idle clears them.
 */
#include "item/BM.h"

#include <exception>
#include <string>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "Equipment/PlayerEquip.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "effect/Explosion.h"
#include "effect/SmokeManager.h"
#include "item/Bullet.h"
#include "item/Tornado.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/FrameImage.h"
#include "network/GameService.h"
#include "network/Session_ME.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "vipfx/VipFx.h"

bool BM::active = false;
// Set by removeBullet when the player's own shot is over; it keeps update from starting another
// volley until setBullType or idle clears it.
bool BM::allSendENDSHOOT = false;
int8_t BM::critical = 0;
// Projectiles the volley still owes, counted ahead: delayed ones are included before they exist.
int32_t BM::nBull = 0;
int32_t BM::angle = 0;
int32_t BM::force = 0;
int8_t BM::force2 = 0;
int32_t BM::nOrbit = 0;
// Number of impact slots in use, and so the index of the next free one in the four arrays below.
int32_t BM::nBum = 0;
std::array<int32_t, BM::nArray> BM::bumX{}, BM::bumY{}, BM::bumX_Last{}, BM::bumY_Last{};
int32_t BM::xChicken = 0, BM::yChicken = 0;
bool BM::isBombBalloon = false;
// The first flag says the plane is flying, the second that it has already dropped its bomb.
bool BM::isActiveAirFly = false, BM::isActiveBomBay = false;
int32_t BM::airPlaneX = 0, BM::airPlaneY = 0;
std::shared_ptr<mImage> BM::airFighter;
bool BM::isActiveLazer = false;
int32_t BM::lazerX = 0, BM::lazerY = 0;
DeferredList<Tornado> BM::vTornado;
bool BM::isActiveTornado = false;
bool BM::isAciveExplore = false;
int32_t BM::exploreVx = 0, BM::exploreVy = 0;
bool BM::isActiveEgg = false;
int32_t BM::eggX = 0, BM::eggY = 0;
bool BM::isActiveMeteor = false, BM::isActive4Missile = false, BM::isActiveMissileRain = false;
bool BM::activeUFOLazer = false;
// Waiting laser sparks, taken from the front by runStrikes, one on every third game tick.
std::vector<Position> BM::lazerPosition;
// Optional hook, called by removeBullet before the projectile leaves the list.
std::function<void(const Bullet&)> BM::qsFinished;
// Optional hook that receives the impacts at the end of a shot; when it is set, GameService is not
// called.
std::function<void(int32_t, const std::array<int32_t, BM::nArray>&, const std::array<int32_t, BM::nArray>&)>
    BM::sendCheckCross;

namespace {

bool battleScreenCurrent() {
    // The null test comes first because two empty pointers would compare equal.
    return CCanvas::gameScr != nullptr && CCanvas::curScr.get() == CCanvas::gameScr.get();
}

Camera* camera() {
    return GameScr::cam.get();
}

// The path at `i`, or a failure naming it (a shot without that path ends).
const BM::Path& pathAt(const BM::Paths& paths, int32_t i) {
    if (i < 0 || size_t(i) >= paths.size()) throw std::out_of_range("shot path " + std::to_string(i));
    return paths[size_t(i)];
}

}  // namespace

BM::BM() {
    airFighter = GameScr::airFighter;
    // The shared shot state belongs to the battle: a shot cut short by a lost connection or a leave
    // must not leave the next battle's manager waiting for projectiles that never come.
    idle();
}

// Leaves the tornadoes and the contents of the impact arrays alone; reset clears those as well.
void BM::idle() {
    active = allSendENDSHOOT = false;
    critical = 0;
    nBull = 0;
    nBum = 0;
    isBombBalloon = false;
    isActiveAirFly = isActiveBomBay = false;
    isActiveLazer = false;
    isAciveExplore = false;
    isActiveEgg = false;
    isActiveMeteor = isActive4Missile = isActiveMissileRain = false;
    activeUFOLazer = false;
    lazerPosition.clear();
}

BM::~BM() = default;

std::shared_ptr<Bullet> BM::first() const {
    return bullets.find([](const Bullet&) { return true; });
}

// Creates no projectile itself: update starts the first volley later. bIndex returns to 0 here and
// not between volleys, so a kind that takes its paths by bIndex goes on through the list: with two
// volleys of kind 0, the first flies path 0 and the second path 1.
void BM::setBullType(int8_t crit, int8_t shooter, int8_t kind, const Paths& xs, const Paths& ys,
                     int8_t volleys, int8_t secondForce, const Paths& xh, const Paths& yh, int32_t sprite) {
    type = kind;
    xPaint = xs;
    yPaint = ys;
    xHit = xh;
    yHit = yh;
    critical = crit;
    whoShot = shooter;
    idBullet = sprite;
    // Kept so that removeBullet can put x and y back during a BULL_CHICKEN shot.
    xChicken = x;
    yChicken = y;
    force2 = secondForce;
    numShoot = volleys;
    active = true;
    bIndex = 0;
    allSendENDSHOOT = false;
    shotEnded = false;
    isBombBalloon = kind == Bullet::BULL_10_BOMB;
}

void BM::add(std::shared_ptr<Bullet> b) {
    if (b) bullets.add(std::move(b));
}

void BM::followFirst() {
    if (auto* cam = camera()) cam->setBulletMode(first());
}

void BM::update() {
    try {
        bullets.forEach([](Bullet& b) {
            b.fixedUpdate();
            VipFx::bulletStep(b);
        });
        if (isEndDelayBull) {
            // An empty list alone does not end a volley: while a plane or a laser is still on its
            // way, nothing may be flying although nBull is above zero.
            if (bullets.empty() && nBull <= 0 && numShoot >= 1 && !allSendENDSHOOT) {
                createShootInfo();
                // Counted down as the volley starts, so numShoot is already 0 while the last
                // volley flies, which is what removeBullet tests.
                --numShoot;
            }
        } else {
            releaseDelayed();
        }
        runStrikes();
    } catch (const std::exception& e) {
        CRes::warn(std::string("BM.update: ") + e.what());
        // A shot that failed holds no projectile: none flies on after its end.
        bullets.clear();
        endShoot();
    }
}

// nDelayBull starts at the full count although createShootInfo has already made the first
// projectile, so releasing stops at 1. Type 11 has a count of 5: one projectile at once, then four
// releases take nDelayBull from 5 down to 1.
void BM::releaseDelayed() {
    if (isBombBalloon) {
        const auto shooter = PM::at(whoShot);
        const Path& next = pathAt(xPaint, bIndex);
        // A bomb is due when its path starts within 10 of the shooter: with the shooter at x 200,
        // a start from 190 to 210.
        if (shooter && !next.empty() && shooter->x - 10 <= next[0] && next[0] <= shooter->x + 10) {
            createBullet(type);
            if (--nDelayBull <= 1) isEndDelayBull = true;
        }
        return;
    }
    // With a delay of 5 the counter goes 4, 3, 2, 1, 0 and releases on the fifth update, then is
    // refilled.
    if (--delayBullCound <= 0 && nDelayBull >= 1) {
        createBullet(type);
        delayBullCound = delayBullType;
        if (--nDelayBull <= 1) isEndDelayBull = true;
    }
}

void BM::createShootInfo() {
    CRes::out("===================>BM CReateBullet nShoot: " + std::to_string(type));
    prepareSpecial();
    isEndDelayBull = true;
    // Impacts start afresh with each volley, so the report at the end of the shot covers the last
    // one. A slot holding -1 has no explosion.
    nBum = 0;
    bumX.fill(-1);
    bumY.fill(-1);
    bumX_Last.fill(-1);
    bumY_Last.fill(-1);
    createBullet(type);
    // The count may exceed what createBullet makes now. Type 1 makes one projectile and releases
    // the rest by delay; type 28 makes one from path 0 but counts 14, which leaves room for the 13
    // that createBullet(29) makes from paths 1 to 13.
    int32_t count = 1;
    int32_t delay = -1;
    // List index of the projectile the camera follows; types 2 and 6 make several at once and use
    // the second.
    int32_t follow = 0;
    bool keep = false;
    // clang-format off
    switch (type) {
        case 1: count = critical ? 6 : 2; delay = 5; break;
        case 2: count = critical ? 7 : 3; follow = 1; break;
        case 4:
            count = 2;
            isActiveAirFly = isActiveBomBay = false;
            break;
        case 6: count = 3; follow = 1; break;
        case 9: count = 4; break;
        case 10: count = 3; delay = 3; break;
        case 11: count = 5; delay = 5; break;
        case 14: count = 2; break;
        case 16: count = 7; break;
        case 23: count = 8; break;
        case 26: count = 5; break;
        case 28: count = 14; break;
        case 33: count = 5; delay = 5; break;
        case 43: count = 10; break;
        case 44: count = 15; delay = 3; break;
        case 47: count = 5; delay = 2; break;
        case 56: count = 3; break;
        case 3: case 12: case 15: case 18: case 20: case 24: case 27: case 29: case 38: case 39: case 46: case 53:
            keep = true;
            break;
        default: break;
    }
    // clang-format on
    if (!keep) nBull = count;
    if (type == 43) {
        // The balloon's bombs are released as it passes over each bomb's start.
        isEndDelayBull = false;
    } else {
        if (delay > 0) {
            isEndDelayBull = false;
            delayBullType = int8_t(delay);
        }
        const auto items = bullets.items();
        // A type for which createBullet makes nothing ends up here: the throw lets update end the
        // shot, which would otherwise wait for projectiles that never come.
        if (size_t(follow) >= items.size()) throw std::out_of_range("no projectile for the camera to follow");
        if (auto* cam = camera()) cam->setBulletMode(items[size_t(follow)]);
    }
    // Includes the projectile already made above; releaseDelayed allows for it.
    nDelayBull = nBull;
    delayBullCound = delayBullType;
}

// Kinds take their paths either by bIndex, which moves on with the projectiles made, or by fixed
// numbers, which repeat the same paths in each volley. A path that does not exist throws out of
// here, and the projectiles added before it stay in the list for the caller to deal with.
void BM::createBullet(int32_t kind) {
    const int8_t t = int8_t(kind);
    auto sprite = [&](int32_t path) {
        add(std::make_shared<Bullet>(t, pathAt(xPaint, path), pathAt(yPaint, path), whoShot, idBullet));
    };
    auto plain = [&](int32_t path) {
        add(std::make_shared<Bullet>(t, pathAt(xPaint, path), pathAt(yPaint, path), whoShot));
    };
    // clang-format off
    switch (kind) {
        case 11:
            CRes::err("ID BULLET= " + std::to_string(idBullet));
            [[fallthrough]];
        case 0: case 1: case 10: case 13: case 17: case 19: case 21: case 49:
            sprite(bIndex++);
            break;
        case 32: case 33: case 34: case 35: case 37: case 41: case 42: case 43: case 44: case 45: case 47: case 50:
        case 51: case 52: case 54: case 55: case 57:
            plain(bIndex++);
            break;
        case 4: case 5: case 7: case 8: case 14: case 16: case 23: case 25: case 26: case 28: case 30: case 31:
        case 36: case 40:
            plain(0);
            break;
        case 2: {
            const int32_t n = critical ? 7 : 3;
            for (int32_t i = 0; i < n; ++i) sprite(bIndex++);
            break;
        }
        case 3:
            plain(1);
            GameScr::isDarkEffect = false;
            break;
        case 6:
            for (int32_t i = 0; i < 3; ++i) sprite(i);
            break;
        case 9:
            for (int32_t i = 0; i < 4; ++i) sprite(bIndex++);
            break;
        case 12:
            for (int32_t i = 1; i <= 6; ++i) plain(i);
            break;
        case 15:
            plain(1);
            break;
        case 18:
            // The split is armed first and made in a later step, so the shot may have ended in
            // between; nothing may then join the list.
            if (shotEnded) break;
            for (int32_t i = 0; i < 3; ++i) sprite(bIndex++);
            break;
        case 20:
            plain(bIndex++);
            // This projectile is not part of the count set by createShootInfo, so it adds itself;
            // its removal takes the one off again.
            ++nBull;
            break;
        case 22:
            // bIndex stays where it is, so a further volley flies the same path.
            plain(bIndex);
            break;
        case 24:
            for (int32_t i = 1; i <= 7; ++i) plain(i);
            break;
        case 27:
            for (int32_t i = 1; i <= 4; ++i) plain(i);
            break;
        case 29:
            for (int32_t i = 1; i <= 13; ++i) plain(i);
            break;
        case 48: {
            static const Path none;
            const int32_t i = bIndex++;
            // Hit paths are optional: a missing one becomes an empty path, while a missing paint
            // path below throws.
            const Path& hx = size_t(i) < xHit.size() ? xHit[size_t(i)] : none;
            const Path& hy = size_t(i) < yHit.size() ? yHit[size_t(i)] : none;
            add(std::make_shared<Bullet>(t, pathAt(xPaint, i), pathAt(yPaint, i), whoShot, hx, hy));
            break;
        }
        case 56:
            for (int32_t i = 0; i < 3; ++i) plain(bIndex++);
            break;
        default:
            break;
    }
    // clang-format on
}

// Runs after the projectiles have been stepped, so those created here take their first step in the
// next update.
void BM::runStrikes() {
    Camera* cam = camera();
    // Air strike.
    if (isActiveAirFly) {
        airPlaneX += airPlaneStartVx;
        // isActiveBomBay stays set after the drop, so the bomb is made once while the plane flies
        // on to the map's edge. A new shot of type 4 clears it.
        if (!isActiveBomBay && airPlaneX >= x - rangeActive) {
            createBullet(3);
            followFirst();
            isActiveBomBay = true;
        }
        if (airPlaneX >= MM::mapWidth) isActiveAirFly = false;
    }
    // Sky laser.
    if (isActiveLazer) {
        ++nLazerDelay;
        // The camera reaches for the target halfway through the wait of 20 updates; the projectile
        // is made at its end.
        if (nLazerDelay == 10 && cam) cam->setTargetPointMode(lazerX, 100);
        if (nLazerDelay >= 20) {
            nLazerDelay = 0;
            isActiveLazer = false;
            CRes::err("======> CReate Bullet Lazer ");
            createBullet(15);
            if (cam) cam->setLazerMode(first());
        }
    }
    // Tornadoes.
    if (!vTornado.empty()) {
        isActiveTornado = true;
        vTornado.forEach([](Tornado& t) { t.update(); });
    } else {
        isActiveTornado = false;
    }
    // Exploding split.
    if (isAciveExplore) {
        isAciveExplore = false;
        createBullet(18);
        followFirst();
        // There may be no projectile: createBullet(18) makes none once the shot has ended.
        if (const auto b = first()) {
            b->vx = exploreVx;
            b->vy = exploreVy;
        }
    }
    // Egg drop.
    if (isActiveEgg) {
        isActiveEgg = false;
        createBullet(20);
        // A coordinate below -499 leaves the camera where it is. Otherwise it follows the last
        // projectile in the list, not the first, which may still be the one that dropped the egg.
        if (eggX >= -499 && eggY >= -499 && cam) {
            const auto all = bullets.items();
            if (!all.empty()) cam->setBulletMode(all.back());
        }
    }
    // Meteors.
    if (isActiveMeteor) {
        if (++nMeteorDelay >= 20) {
            nMeteorDelay = 0;
            isActiveMeteor = false;
            createBullet(24);
            if (cam) cam->setMeteorMode(first());
        }
    }
    // Four missiles.
    if (isActive4Missile) {
        isActive4Missile = false;
        createBullet(27);
        followFirst();
    }
    // Missile rain.
    if (isActiveMissileRain) {
        isActiveMissileRain = false;
        createBullet(29);
        if (cam) cam->setMRainMode(first());
    }
    // Laser sparks.
    if (activeUFOLazer && CCanvas::gameTick % 3 == 0) {
        // The flag falls one turn after the last spark, when the list is found empty.
        if (lazerPosition.empty()) {
            activeUFOLazer = false;
        } else {
            const Position p = lazerPosition.front();
            lazerPosition.erase(lazerPosition.begin());
            if (GameScr::sm) GameScr::sm->addLazer(p.xF, p.yF, p.xT, p.yT, 1);
            Explosion::create(p.xT, p.yT, Explosion::ELECTRIC_2);
            const int32_t x2 = p.xT + CRes::random(-35, 35), y2 = p.yT + CRes::random(-10, 10);
            Explosion::create(x2, y2, Explosion::ELECTRIC_2);
            Explosion::create(x2 + CRes::random(-30, 30), y2 + CRes::random(-10, 10), Explosion::ELECTRIC_2);
        }
    }
}

// The projectile's own kind and the shot's type are both tested here and may differ, as strikes
// add projectiles of another kind to the shot.
void BM::removeBullet(Bullet* b, bool exploded, int32_t bx, int32_t by, int32_t xLast, int32_t yLast,
                      int8_t shooter) {
    if (b && qsFinished) qsFinished(*b);
    // Read before the removal, since the list may hold the last reference to the projectile.
    const int8_t kind = b ? b->type : int8_t(-1);
    bullets.remove(b);
    // This kind ends the shot at once, whatever nBull says, and nothing is recorded or reported.
    if (kind == Bullet::BULL_BALLOON_LAZER) {
        endShoot();
        return;
    }
    // The camera moves on to the next projectile, except to kinds 19 and 43, for which it stays as
    // it is.
    if (const auto head = first(); head && head->type != 19 && head->type != 43) {
        if (auto* cam = camera()) {
            if (head->type == 29)
                cam->setMRainMode(head);
            else
                cam->setBulletMode(head);
        }
    }
    const bool flag = Bullet::isFlagBull(kind);
    // Flag projectiles mark a place and leave no impact, except in a BULL_LAZER_FLAG shot.
    if (!flag || type == Bullet::BULL_LAZER_FLAG) {
        // More impacts than slots would be lost silently: the shot ends like any failed tick.
        if (nBum < 0 || nBum >= nArray) throw std::out_of_range("impact slot " + std::to_string(nBum));
        const size_t i = size_t(nBum++);
        bumX[i] = exploded ? bx : -1;
        bumY[i] = exploded ? by : -1;
        bumX_Last[i] = exploded ? xLast : -1;
        bumY_Last[i] = exploded ? yLast : -1;
    }
    // An exploded flag moves x and y to its impact, where the air strike measures its drop. One
    // that vanished calls no strike, so the rest of the count is written off: nBull becomes 1 and
    // the decrement below brings it to 0.
    if (flag) {
        if (exploded) {
            x = bx;
            y = by;
        } else {
            nBull = 1;
        }
    }
    if (type == Bullet::BULL_CHICKEN) {
        x = xChicken;
        y = yChicken;
    }
    // endShoot leaves nBum and the impact arrays untouched, so they can still be reported after
    // it.
    if (--nBull == 0 && numShoot == 0) {
        if (shooter == GameScr::myIndex) allSendENDSHOOT = true;
        endShoot();
        if (sendCheckCross)
            sendCheckCross(nBum, bumX_Last, bumY_Last);
        else if (auto* service = GameService::gI())
            service->check_cross(int8_t(nBum), std::vector<int32_t>(bumX_Last.begin(), bumX_Last.end()),
                                 std::vector<int32_t>(bumY_Last.begin(), bumY_Last.end()));
    }
}

void BM::endShoot() {
    active = false;
    nBull = 0;
    numShoot = 0;
    // Makes createBullet ignore a split that was armed before the end.
    shotEnded = true;
    CPlayer::isStopFire = false;
    // Each finished shot takes one turn off the active tornadoes.
    tornadoTurnUpd();
    CRes::out("END SHOOT");
    CCanvas::lockNotify = false;
    CCanvas::tNotify = 0;
    if (battleScreenCurrent()) Session_ME::receiveSynchronized = 0;
    CPlayer::closeMirror = true;
}

// The plane starts at an offset from px, but runStrikes drops the bomb by x, not by px.
void BM::activeAirplane(int32_t px, int32_t py) {
    isActiveAirFly = true;
    airPlaneX = px - airPlaneStartX;
    airPlaneY = py - airPlaneStartY;
    if (auto* cam = camera()) cam->setTargetPointMode(px - 180, py - 320);
    GameScr::isDarkEffect = false;
}

void BM::activeLazer(int32_t px, int32_t py) {
    isActiveLazer = true;
    lazerX = px;
    lazerY = py;
}

void BM::activeTornado(int32_t px, int32_t py) {
    vTornado.add(std::make_shared<Tornado>(px, py, 3));
}

// The arguments are unused: the split flies the stored paths, and its first projectile gets zero
// speed.
void BM::activeExplore(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    isAciveExplore = true;
    exploreVx = exploreVy = 0;
}

void BM::activeEgg(int32_t px, int32_t py) {
    isActiveEgg = true;
    eggX = px;
    eggY = py;
}

// Unlike the strikes armed by a flag, this one creates its projectiles at once, from paths 1 to 6,
// with y set 500 above the target.
void BM::activeMortarBum(int32_t px, int32_t py) {
    x = px;
    y = py - 500;
    createBullet(12);
}

// Position is ignored, as in the two methods below: the projectiles follow the paths stored with
// the shot.
void BM::active4Missle(int32_t, int32_t, int32_t, int32_t) {
    isActive4Missile = true;
}

void BM::activeMeteor(int32_t, int32_t, int32_t) {
    isActiveMeteor = true;
}

void BM::activeMissleRain(int32_t, int32_t) {
    isActiveMissileRain = true;
}

void BM::paint(mGraphics& g) {
    // The laser girl's beam advances and may end while it is drawn.
    try {
        bullets.forEach([&g](Bullet& b) { b.paint(g); });
    } catch (const std::exception& e) {
        CRes::warn(std::string("BM.paint: ") + e.what());
        endShoot();
    }
    if (isActiveAirFly && airFighter)
        g.drawImage(airFighter, airPlaneX, airPlaneY + CCanvas::gameTick % 3,
                    mGraphics::HCENTER | mGraphics::VCENTER, false);
    if (isActiveLazer && nLazerDelay >= 6 && nLazerDelay <= 19) {
        g.setColor(0xFFEAED);
        // The beam runs from -100 down to the target: for lazerY 300 its height is 400. It is 4
        // wide, centred on lazerX.
        g.fillRect(lazerX - 2, -100, 4, lazerY + 100, false);
    }
    if (isActiveTornado) vTornado.forEach([&g](Tornado& t) { t.paint(g); });
}

// Bullet's pictures are loaded first because prepareSpecial turns some of them; those not ready
// yet are tried again by createShootInfo.
void BM::onInitSpecialBullet() {
    Bullet::loadImages();
    prepareSpecial();
}

void BM::prepareSpecial() {
    // A picture is usable once its pixels have arrived; until then its slot stays empty (the
    // projectile is not drawn) and the next volley tries again.
    auto ready = [](const std::shared_ptr<mImage>& img) { return img && img->image && img->image->texture; };
    auto rotations = [&](std::shared_ptr<FrameImage>& slot, const std::shared_ptr<mImage>& img, int32_t n) {
        // A filled slot is kept, so repeated calls cost little and build nothing twice.
        if (slot || !ready(img)) return;
        try {
            slot = std::make_shared<FrameImage>(img, n);
        } catch (const std::exception& e) {
            CRes::warn(std::string("special bullet: ") + e.what());
        }
    };
    auto cut = [&](size_t sheet, int32_t n) -> std::shared_ptr<mImage> {
        const auto& s = PlayerEquip::bullets[sheet];
        // Frames are taken as squares stacked down the sheet. A sheet 20 wide and 100 high holds
        // frames 0 to 4; frame 5 would need a height of 120 and gives null.
        if (!ready(s) || n < 0 || (n + 1) * mImage::widthOf(s) > mImage::heightOf(s)) return nullptr;
        try {
            auto img = CCanvas::cutImage(s, n);
            return img ? std::make_shared<mImage>(img) : nullptr;
        } catch (const std::exception& e) {
            CRes::warn(std::string("special bullet: ") + e.what());
            return nullptr;
        }
    };
    // A cut frame gets its texture on the render thread a little later: it is cut once and kept
    // until it can be turned, not cut anew (and never ready) at every try.
    auto cutOnce = [&](std::shared_ptr<mImage>& pending, size_t sheet, int32_t n) {
        if (!pending || !pending->image) pending = cut(sheet, n);
        return pending;
    };
    if (!frameBulletSpecial[21][0]) rotations(frameBulletSpecial[21][0], cutOnce(pendingCuts_[0], 7, 0), 4);
    if (!frameBulletSpecial[9][0])
        rotations(frameBulletSpecial[9][0], cutOnce(pendingCuts_[1], 3, idBullet), 4);
    if (!frameBulletSpecial[17][0])
        rotations(frameBulletSpecial[17][0], cutOnce(pendingCuts_[2], 8, idBullet), 8);
    // Not turned into rotations, so it needs no pending slot and no wait for its own texture.
    if (!bulletChicken) bulletChicken = cut(6, idBullet);
    rotations(frameBulletSpecial[7][0], Bullet::grenadeImg, 8);
    rotations(frameBulletSpecial[9][1], Bullet::chuoiImg2, 4);
    rotations(frameBulletSpecial[21][1], Bullet::boomerangBig, 4);
    if (const auto& proton = PlayerEquip::bullets[2]; ready(proton) && !frameBulletSpecial[2][0]) {
        frameBulletSpecial[2][0] = std::make_shared<FrameImage>(proton, 20, 20);
        frameBulletSpecial[2][1] = std::make_shared<FrameImage>(proton, 20, 20);
    }
}

void BM::removeTornado() {
    vTornado.clear();
    isActiveTornado = false;
}

void BM::tornadoTurnUpd() {
    // The flag is refreshed by runStrikes, so a tornado added since then, with no other active,
    // does not lose a turn yet.
    if (!isActiveTornado) return;
    vTornado.forEach([](Tornado& t) { --t.nturn; });
}

// bIndex and the counters stay as they are, so the new lists must hold paths at the indices still
// to be taken.
void BM::qsReplacePaths(const Paths& xs, const Paths& ys, const Paths& xh, const Paths& yh) {
    xPaint = xs;
    yPaint = ys;
    xHit = xh;
    yHit = yh;
}

// Reopens an ended shot with no volleys and no delayed release, so update creates nothing of its
// own. The projectile raises nBull by one, and its removal can then end the shot in the usual way.
// With a null pointer the shot is opened but stays empty.
void BM::qsContinue(std::shared_ptr<Bullet> b) {
    if (!active) {
        active = true;
        nBull = 0;
        numShoot = 0;
        isEndDelayBull = true;
        shotEnded = false;
    }
    if (!b) return;
    add(b);
    ++nBull;
    if (auto* cam = camera()) cam->setBulletMode(b);
}

// Drops the shot without endShoot or a report, so the tornadoes lose no turn and no impacts are
// sent.
void BM::qsClear() {
    bullets.clear();
    active = false;
    isEndDelayBull = true;
    nBull = numShoot = 0;
    nDelayBull = bIndex = 0;
    delayBullCound = -1;
    isAciveExplore = false;
    isActiveEgg = false;
    CPlayer::isStopFire = false;
}

// Goes further than idle: it also removes both hooks, the tornadoes and the plane's picture, which
// the constructor fetches again.
void BM::reset() {
    idle();
    angle = force = 0;
    force2 = 0;
    nOrbit = 0;
    bumX.fill(0);
    bumY.fill(0);
    bumX_Last.fill(0);
    bumY_Last.fill(0);
    xChicken = yChicken = 0;
    airPlaneX = airPlaneY = 0;
    airFighter.reset();
    lazerX = lazerY = 0;
    vTornado.clear();
    isActiveTornado = false;
    exploreVx = exploreVy = 0;
    eggX = eggY = 0;
    qsFinished = nullptr;
    sendCheckCross = nullptr;
}
