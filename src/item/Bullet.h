#pragma once
// One projectile of a shot played back on the battle screen. It never integrates physics: on each
// logic tick it shows the next point of the server's path, and its flight ends at the path's last
// point (where the server found the collision) or when it leaves the map. What it adds is the
// presentation and the local consequences: the sprite turned to its flight, animation frames,
// smoke and debris trails, the in-flight behaviour of the special kinds (beams, burrowing,
// splitting, riding, bouncing), and the explosion at the end with its hole, hurt animations,
// strikes, teleport and screen effects.
//
// The shot manager (GameScr::bm) owns the projectiles in flight; a projectile hands itself back
// to it through BM::removeBullet when it ends. Render thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "model/Position.h"

class FrameImage;
class mGraphics;
class mImage;

class Bullet {
public:
    // Bullet type ids, as the shot message carries them (46 is not assigned).
    static constexpr int8_t BULL_CANNON = 0, BULL_AK = 1, BULL_PROTON = 2, BULL_BOMBAY = 3,
                            BULL_BOMB_FLAG = 4, BULL_TELEPORT = 5, BULL_RANG_CUA = 6, BULL_GENERADE = 7,
                            BULL_WEB = 8, BULL_CHUOI = 9, BULL_ROCKET = 10, BULL_MORTAR = 11,
                            BULL_TRAI_PHA = 12, BULL_TORNADO = 13, BULL_LAZER_FLAG = 14, BULL_LAZER = 15,
                            BULL_TRAI_PHA_FLAG = 16, BULL_EXPLORE_FLAG = 17, BULL_EXPLORE = 18,
                            BULL_CHICKEN = 19, BULL_EGG = 20, BULL_BOOMERANG = 21, BULL_MOUSE = 22,
                            BULL_METEOR_FLAG = 23, BULL_METEOR = 24, BULL_UNDERGROUND = 25,
                            BULL_4MISSILE = 26, BULL_1MISSILE = 27, BULL_MISSILE_RAIN_FLAG = 28,
                            BULL_MISSILE_RAIN = 29, BULL_HOLE = 30, BULL_BOMB_BOSS = 31,
                            BULL_BOMB_BOSS_SMALL = 32, BULL_BOSS_MISSILE = 33, BULL_MINI_BOMB = 34,
                            BULL_ROBOT_ATTACK = 35, BULL_TELEPORT_2 = 36, BULL_NUKE = 37, BULL_4LAZER = 38,
                            BULL_1LAZER = 39, BULL_LAZER2 = 40, BULL_SPEACIAL = 41, BULL_UFO_LAZER = 42,
                            BULL_10_BOMB = 43, BULL_BALLOON_GUN = 44, BULL_BALLOON_LAZER = 45, BULL_AXIT = 47,
                            BULL_PINGPONG = 48, BULL_LAZER_GIRL = 49, BULL_SUICIDE = 50, BULL_SMOKE = 51,
                            BULL_BIG_HOLE = 52, BULL_UFO = 53, BULL_FREEZE = 54, BULL_POISION = 55,
                            BULL_WEB3 = 56, BULL_TIME_BOMB = 57;
    static constexpr int32_t NUM_TYPES = 58;
    // A laser-girl beam that never reaches its end point ends after this many ticks at its mirror
    // in which it grew no nearer to its end.
    static constexpr int32_t BEAM_TICK_CAP = 450;

    // A projectile without a path yet; it shows nothing and ends at once when stepped.
    Bullet() = default;
    Bullet(int8_t type, std::vector<int16_t> xPaint, std::vector<int16_t> yPaint, int8_t whoShot);
    Bullet(int8_t type, std::vector<int16_t> xPaint, std::vector<int16_t> yPaint, int8_t whoShot,
           int32_t idBullet);
    Bullet(int8_t type, std::vector<int16_t> xPaint, std::vector<int16_t> yPaint, int8_t whoShot,
           const std::vector<int16_t>& xHit, const std::vector<int16_t>& yHit);

    // --- State ------------------------------------------------------------------------------------
    int8_t type = 0;
    int8_t whoShot = 0;
    int32_t idBullet = 0;
    std::vector<int16_t> xPaint;
    std::vector<int16_t> yPaint;
    int32_t paintCount = 0;
    int32_t x = 0, y = 0;
    int32_t x_Last = 0, y_Last = 0;
    std::shared_ptr<mImage> dan;
    std::shared_ptr<FrameImage> frmImg;
    std::shared_ptr<mImage> img;
    int32_t curFrame = 0;
    int32_t trans = 0;
    int32_t angleRotate = 0;
    int32_t angle = 0;
    bool notPaint = false;
    bool rotate = false, isChangeFrame = false, changeFrameLeft = false, translate = false;
    bool smoke = false, blackSmoke = false, longSmoke = false, fireSmoke = false, chickenHair = false,
         tonardo = false;
    int32_t smokeDelay = 0;
    bool isWaterBum = false;
    bool isSuper = false;
    bool lazerBullet = false, lazerShoot = false, lazerStop = true;
    int32_t timecount = 0;
    int32_t explDelay = 0;
    bool isActiveHammer = false;
    bool isActiveMissile = false;
    int32_t vx = 0, vy = 0;
    // Laser dots.
    int32_t dis = 0, dis_ChPosition = 4, count = 0;
    bool changePositon = false;
    int32_t x_1 = 0, y_1 = 0, x_2 = 0, y_2 = 0, x_3 = 0, y_3 = 0, x_4 = 0, y_4 = 0;
    // Laser girl: the mirror point, the ticks at it, the two beams, their colour.
    int32_t xLG = 0, yLG = 0, tL = 0;
    bool isPaintLazer = false;
    int32_t xLaser1 = 0, yLaser1 = 0;
    bool isMirror = false;
    int32_t xLaser2 = 0, yLaser2 = 0;
    int64_t timeDelayPaint = 0;
    int32_t color = 0xFF2C2C;
    int32_t n1 = 10;
    int32_t beamTicks = 0;
    // The least distance the beam still had to grow, as last measured (beamLeft).
    int64_t beamLeftSeen = std::numeric_limits<int64_t>::max();
    // Ping-pong bounces.
    std::vector<Position> postion;
    int32_t pingFrame = 0, pingColor = 0;
    bool pingChange = false;
    int32_t t = 0, mainFrame = 0, pos = 0;
    // Super-hit flare frame.
    int32_t sFrame = 0;
    // VIP trail history.
    std::array<float, 48> vipHx{}, vipHy{};
    int32_t vipN = 0;
    int32_t vipSet = -2;
    // The projectile has been handed back to the shot manager.
    bool removed = false;

    // --- Class-wide -------------------------------------------------------------------------------
    static std::vector<int8_t> BULLset_WIND_AFFECT;
    static int32_t dXLaser;
    static int32_t dYLaser;
    static int32_t webId;
    // Set by the shot prediction while it rebuilds projectiles: no firing effects or sound.
    static bool qsQuiet;
    // The prediction's deferral scope around an explosion: begin answers whether this projectile
    // belongs to the current prediction; end closes the scope. None by default.
    static std::function<bool(const Bullet&)> qsBeginBoom;
    static std::function<void()> qsEndBoom;
    // Whether a point lies inside a combatant's box (the prediction's test); none: nobody.
    static std::function<bool(int32_t x, int32_t y)> qsInPlayer;

    static std::shared_ptr<mImage> bomb, bomb_flag, grenadeImg, webImg, chuoiImg2, chicken2, rocket2, egg,
        egg2, mouse, cannon2, boomerangBig, meteor, mortar, rainmissile, khoang, daodat, daodat2, saobang,
        imgGun, nuke, lazer, chatlong, superShoot, axit;
    // The pictures of kinds that no resource names (32, 41 and 48), drawn here from the item pack.
    static std::shared_ptr<mImage> stone, balloonBull, pingBall;
    // Loads the shared pictures once.
    static void loadImages();

    // --- Operations -------------------------------------------------------------------------------
    void init(int8_t type, std::vector<int16_t> xPaint, std::vector<int16_t> yPaint, int8_t whoShot);
    void fixedUpdate();
    void paint(mGraphics& g);
    void explode(int32_t code);
    void getPlayerEffect();
    void checkBackBody();
    void checkTranslate();
    void checkFrameDirect();
    void lazerBullUpdate(int32_t kind);
    void tornadoBullet();
    void undergUpdate();
    void holeBulletUpdate();
    void nBullUpdate();
    void getPingPongFrame(int32_t mainFrame, int32_t pos);
    void changeFrame(bool left);
    void createSmoke(int8_t kind);
    void paintLazer(mGraphics& g);
    void paintLazerGirl(mGraphics& g);
    static int32_t getColor(const std::shared_ptr<mImage>& image);

    static int8_t setBulletType(int32_t gun);
    static bool isFlagBull(int32_t type);
    static bool isDoubleBull(int32_t type);
    static std::optional<std::array<int32_t, 2>> getCollisionPoint(int32_t x1, int32_t y1, int32_t x2,
                                                                   int32_t y2);
    static int16_t min(const std::vector<int16_t>& values);

    static void reset();

private:
    void initBulletType(int8_t type);
    void explode0(int32_t code);
    void blast();
    // Hands the projectile back to the shot manager (once).
    void finish(bool exploded);
    // The laser-girl beam's pixels still to grow to its end.
    int64_t beamLeft() const;
};
