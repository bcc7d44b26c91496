#pragma once
// The battle's shot manager: plays back one shot at a time from the server's paths. It splits the
// shot into volleys, releases a volley's projectiles at once or a fixed number of ticks apart (or,
// for the balloon bombing, as the balloon passes over each bomb's start), runs the follow-up
// strikes that landing projectiles call in (air strike, sky laser, tornadoes, exploding split, egg
// drop, shell rain, meteors, four missiles, missile rain, laser sparks), records the impacts of the
// current volley and reports them (command 79), steers the camera, draws what it owns, and ends the
// shot, which opens the message gate.
//
// The battle screen owns one manager (GameScr::bm), made anew for each battle. Projectiles remove
// themselves while the manager walks them: removals are deferred to the end of the walk. A failure
// inside a tick is logged and ends the shot. Render thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "effect/DeferredList.h"
#include "model/Position.h"

class Bullet;
class FrameImage;
class Tornado;
class mGraphics;
class mImage;

class BM {
public:
    using Path = std::vector<int16_t>;
    using Paths = std::vector<Path>;

    // Air strike: the plane's speed, how far short of the flag it drops its bomb, where it starts
    // relative to the flag.
    static constexpr int32_t airPlaneStartVx = 20;
    static constexpr int32_t rangeActive = 165;
    static constexpr int32_t airPlaneStartX = 400;
    static constexpr int32_t airPlaneStartY = 320;
    // Impact slots of one volley.
    static constexpr int32_t nArray = 20;

    BM();
    ~BM();

    // --- Per-shot state -------------------------------------------------------------------------
    DeferredList<Bullet> bullets;
    Paths xPaint, yPaint;
    Paths xHit, yHit;
    int32_t bIndex = 0;
    int8_t type = 0;
    int8_t whoShot = 0;
    int32_t idBullet = 0;
    int8_t numShoot = 0;
    int32_t nDelayBull = 1;
    int8_t delayBullType = -1;
    int8_t delayBullCound = -1;
    bool isEndDelayBull = true;
    // The shot has ended.
    bool shotEnded = false;
    int32_t nLazerDelay = 0;
    int32_t nMeteorDelay = 0;
    // The remembered point: where the last flag projectile landed (or the shell-rain point).
    int32_t x = 0, y = 0;
    // Special projectile pictures by bullet type, two variants each, and the chicken.
    std::array<std::array<std::shared_ptr<FrameImage>, 2>, 58> frameBulletSpecial{};
    std::shared_ptr<mImage> bulletChicken;
    // The cut frames of the boomerang, banana and hammer sprites, kept until their textures arrive.
    std::array<std::shared_ptr<mImage>, 3> pendingCuts_{};

    // --- Shared state ---------------------------------------------------------------------------
    static bool active;
    static bool allSendENDSHOOT;
    // The shot's critical flag (1 critical); projectiles read it when they choose their sprites.
    static int8_t critical;
    // Projectiles of the current volley and its strikes that have not ended yet.
    static int32_t nBull;
    // Angle and force of beam and balloon shots, the split tick of the two-stage kinds, the number
    // of paths of the shot message.
    static int32_t angle;
    static int32_t force;
    static int8_t force2;
    static int32_t nOrbit;
    // The impacts of the current volley.
    static int32_t nBum;
    static std::array<int32_t, nArray> bumX, bumY, bumX_Last, bumY_Last;
    static int32_t xChicken, yChicken;
    static bool isBombBalloon;
    static bool isActiveAirFly, isActiveBomBay;
    static int32_t airPlaneX, airPlaneY;
    static std::shared_ptr<mImage> airFighter;
    static bool isActiveLazer;
    static int32_t lazerX, lazerY;
    static DeferredList<Tornado> vTornado;
    static bool isActiveTornado;
    static bool isAciveExplore;
    static int32_t exploreVx, exploreVy;
    static bool isActiveEgg;
    static int32_t eggX, eggY;
    static bool isActiveMeteor, isActive4Missile, isActiveMissileRain;
    static bool activeUFOLazer;
    static std::vector<Position> lazerPosition;

    // Starts playing a shot; its first volley starts on the next tick. Hit lists: one per path, an
    // empty list for a path without hits.
    void setBullType(int8_t critical, int8_t whoShot, int8_t type, const Paths& xPaint, const Paths& yPaint,
                     int8_t numShoot, int8_t force2, const Paths& xHit, const Paths& yHit, int32_t idBullet);
    // One logic tick; a failure is logged and ends the shot.
    void update();
    void paint(mGraphics& g);
    // A projectile has ended: exploded at (x, y) with its left-the-map point (xLast, yLast), or left
    // the map (exploded false).
    void removeBullet(Bullet* b, bool exploded, int32_t x, int32_t y, int32_t xLast, int32_t yLast,
                      int8_t whoShot);
    // Ends the shot: the fire lock and the message gate open, tornadoes age.
    void endShoot();

    // Follow-up strikes: each arms its strike; update runs it.
    void activeAirplane(int32_t x, int32_t y);
    void activeLazer(int32_t x, int32_t y);
    void activeTornado(int32_t x, int32_t y);
    void activeExplore(int32_t xD, int32_t yD, int32_t x, int32_t y, int32_t vx, int32_t vy, int32_t force,
                       int32_t angle);
    void activeEgg(int32_t x, int32_t y);
    void activeMortarBum(int32_t x, int32_t y);
    void active4Missle(int32_t xS, int32_t yS, int32_t xD, int32_t yD);
    void activeMeteor(int32_t x, int32_t y, int32_t angle);
    void activeMissleRain(int32_t x, int32_t y);

    // Prepares the special sprites when a battle starts.
    void onInitSpecialBullet();

    // Tornadoes: all go (battle start); each ages by one shot (every shot end).
    static void removeTornado();
    static void tornadoTurnUpd();

    // Shot prediction hooks.
    void qsReplacePaths(const Paths& xPaint, const Paths& yPaint, const Paths& xHit, const Paths& yHit);
    int32_t qsIdBullet() const { return idBullet; }
    void qsContinue(std::shared_ptr<Bullet> b);
    void qsClear();
    // The prediction's "finished" notice for a projectile that ends (none by default).
    static std::function<void(const Bullet&)> qsFinished;
    // Sends the cross-check report (command 79); tests and the prediction replace it.
    static std::function<void(int32_t n, const std::array<int32_t, nArray>& x,
                              const std::array<int32_t, nArray>& y)>
        sendCheckCross;

    // The first projectile in flight, or none.
    std::shared_ptr<Bullet> first() const;

    static void reset();

private:
    // No shot playing and no strike armed: how every manager starts.
    static void idle();
    void createShootInfo();
    // Fills the special sprites whose pictures have arrived.
    void prepareSpecial();
    void createBullet(int32_t type);
    void add(std::shared_ptr<Bullet> b);
    void followFirst();
    void runStrikes();
    void releaseDelayed();
};
