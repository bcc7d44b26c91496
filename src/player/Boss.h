#pragma once
// A boss of a battle: a monster combatant of the boss levels (walking bombs, robots, a UFO, a
// balloon with its gun, bomb, fan and eye, a spider), a gift box or a ghost. The roster builds it
// into a slot like a player's combatant (without an outfit); everything it does in the game comes
// from the server's messages through the combatant's own operations. Boss adds, per kind, the
// per-tick animation and movement on top of the combatant's step and the multi-part drawings with
// the boss health bar. Class-wide: the gift-box images (the closed box is also drawn by the
// lucky-gift prizes), the camera's extra offset during the balloon's bomb run, the balloon group's
// bob and the balloon gun's last target. Render thread.

#include <array>
#include <cstdint>
#include <memory>
#include <random>

#include "player/CPlayer.h"

class mGraphics;
class mImage;

class Boss : public CPlayer {
public:
    Boss(int32_t IDDB, int8_t index, int32_t x, int32_t y, bool isCom, int32_t look, int8_t gun, int32_t hp);

    // The dropping gift box, the box inside the bubble, the bubble (two 35x35 frames stacked) and
    // the empty box (loaded, not drawn); absent until loaded, and an absent image is not drawn.
    static std::shared_ptr<mImage> gift_1, gift_2, bongbong, gift_empty;
    // Loads the four images above in that order the first time a boss is built.
    static void loadImages();
    static bool imagesLoaded;
    // Extra downward offset of the camera during the balloon's bomb run.
    static int32_t camY;
    // Vertical bob of the balloon group in pixels.
    static int32_t deltaYKC;
    // Map x of the target of the balloon gun's last shot.
    static int32_t xTo;

    static void reset();

    // The kinds a boss may have (11 to 26).
    static bool isBossKind(int32_t gun) { return gun >= GUN_BOMB_SMALL && gun <= GHOST_2; }

    // The combatant's step, then the kind's own movement and animation.
    void update() override;
    void paint(mGraphics& g) override;
    // Passed to the combatant's handler (which ignores a boss).
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer);

    void paintBigRobot(mGraphics& g);
    void paintKhiCau(mGraphics& g);
    // Turns the balloon gun toward xTo.
    void checkFrameBalloonGun();
    void paintFan1(mGraphics& g);
    void paintFan2(mGraphics& g);
    void paintEye(mGraphics& g);
    void paintGunKhiCau(mGraphics& g);
    void paintBombKhiCau(mGraphics& g);
    void paintUFO(mGraphics& g);
    void paintSpider(mGraphics& g);
    void paintBugRobot(mGraphics& g);
    // The boss health bar, its top h pixels above the feet (moved by the UFO's hover).
    void paintBossHP(mGraphics& g, int32_t h);
    void paintGhost(mGraphics& g, int32_t second);
    // Walking bomb frames: walking (1, 2) and standing (0, 1; 4 while the big one shoots).
    void frameMoveCheck();
    void frameStandCheck();
    // Draws vy from [a, b) with the boss's own generator.
    void random(int32_t a, int32_t b);

    // Robots: jump speed, 1-pixel bob and its counter (0 to 9), part offsets chosen while drawing,
    // the rocket jet animation.
    int32_t dyRobot = 18;
    int32_t deltaY = 0;
    int32_t tB = 0;
    int32_t deltaX1 = 0, deltaX2 = 0, deltaY1 = 0;
    int32_t tFire = 0, fireFrame = 0;
    // Bug robot body frame.
    int32_t framebd_1 = 0;
    // Walking bombs: frame counter (also the spider's leg counter); the big bomb shows its shooting
    // frame.
    int32_t t = 0;
    bool bombShoot = false;
    // UFO: hover counters and offsets (drawing and bar only), ground beam width 0 to 8 and whether
    // it widens.
    int32_t dtXUFO = 0, dtYUFO = 0, dxUFO = 0, dyUFO = 0;
    int32_t wLazer = 8;
    bool changeSign = false;
    // Balloon: propeller frame 0 or 1.
    int32_t fanFrame = 0;
    // Spider: leg frame and the web points in map pixels.
    int32_t fspider = 0;
    std::array<int32_t, 6> xWeb{}, yWeb{};
    // Gift boxes: drawn heights, arrived flags, box 23's drop speed, the bubble's bob direction and
    // animation, and whether the opening puff was shown.
    int32_t yGift_1 = 0, yGift_2 = 0;
    bool isGift_1 = false, isGift_2 = false;
    int32_t dy = 0;
    bool up = true, down = false;
    int32_t tG = 0, frameG = 0;
    bool getGift = false;
    // Ghosts: frame 0 to 3, idle counter, strike counter.
    int32_t gFrame = 0, tg = 0, tBit = 0;
    // Set by random(); nothing reads it. The boss's own, apart from the combatant's fall speed.
    int32_t vy = 0;

private:
    std::minstd_rand r;

    void updateWalkingBomb();
    void updateBugRobot();
    void updateRobot();
    void updateBigRobot();
    void updateUFO();
    void updateBalloon();
    void updateSpider();
    void updateGift();
    void updateGhost();
    // A gift box's arrival: two more seconds on the turn timer, the gate released three steps later.
    void giftArrived();
};
