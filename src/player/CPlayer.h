#pragma once
// A combatant of the battle: a player's character (or, through Boss, a monster) standing on the
// terrain. It keeps its identity, hit points, state and animation counters; its feet and the
// walking and falling rules are the CombatantBody it derives from, run on the battle's terrain
// (MM). The roster (PM) owns the combatants by slot and updates them once per logic tick; input
// reaches only the local player's. Remote combatants (`isCom`) walk where the server's move
// messages send them; the local one walks within its allowance and reports where it stopped.
// Render thread.

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player/CombatantBody.h"

class FrameImage;
class PlayerEquip;
class ShotPath;
class mGraphics;
class mImage;
struct Position;

class CPlayer : public CombatantBody {
public:
    // Playable kinds 0 to 10, boss kinds 11 to 22, gift boxes and ghosts 23 to 26.
    static constexpr int8_t GUN_CANNON = 0, GUN_AK = 1, GUN_PROTON = 2, GUN_CHUOI = 3, GUN_ROCKET = 4,
                            GUN_MORTAR = 5, GUN_CHICKEN = 6, GUN_BOOMERANG = 7, GUN_HAMMER = 8,
                            GUN_LASER_GIRL = 9, GUN_PINGPONG = 10;
    static constexpr int8_t NUM_GUN = 10;
    static constexpr int8_t GUN_BOMB_SMALL = 11, GUN_BOMB_BIG = 12, GUN_BUG_ROBOT = 13, GUN_ROBOT = 14,
                            GUN_BIG_ROBOT = 15, GUN_UFO = 16, GUN_BOSS_KHICAU = 17, GUN_BOSS_GUNKHICAU = 18,
                            GUN_BOSS_BOMBKHICAU = 19, GUN_FAN1 = 20, GUN_BOSS_EYEKHICAU = 21,
                            GUN_BOSS_SPIDER = 22;
    static constexpr int8_t GIFT_1 = 23, GIFT_2 = 24, GHOST = 25, GHOST_2 = 26;
    // States (there is no state 6).
    static constexpr int8_t PSTATE_STAND = 0, PSTATE_MOVE = 1, PSTATE_AIM = 2, PSTATE_READYSHOOT = 3,
                            PSTATE_SHOOT = 4, PSTATE_DIE = 5, PSTATE_WIN = 7, PSTATE_HURT = 8,
                            PSTATE_CAPTURE = 9;
    // Looking direction of the flying and boss kinds.
    static constexpr int8_t SLEFT = 0, SRIGHT = 1, SUP = 2, SDOWN = 3;
    static constexpr int32_t pW = 24, pH = 24;
    static constexpr bool TEAM_GREEN = true, TEAM_YELLOW = false;
    // Ticks a server move may take before the combatant is put at its end.
    static constexpr int32_t MOVE_TIMEOUT = 200;

    CPlayer(int32_t IDDB, int8_t index, int32_t x, int32_t y, bool isCom, int32_t look, int8_t gun,
            std::shared_ptr<PlayerEquip> equip, int32_t maxhp);
    virtual ~CPlayer() = default;

    // Identity.
    int32_t IDDB = 0;
    int8_t index = 0;
    std::string name;
    bool team = TEAM_GREEN;
    int8_t gun = 0;
    std::shared_ptr<PlayerEquip> equip;
    std::shared_ptr<mImage> clanIcon;
    int32_t nQuanHam = 0;
    int32_t idBullet = 0;

    // Health.
    int64_t hp = 0;
    int64_t maxhp = 0;

    // Walking: the x last reported, the position the server knows, the target of its last move
    // and that move's progress.
    int16_t lastx = 0;
    int32_t lastUpdateX = 0, lastUpdateY = 0;
    int32_t xToNow = 0, yToNow = 0;
    bool isMove = false;
    int32_t tMove = 0;
    int32_t look = RIGHT;
    int8_t sLook = SRIGHT;
    bool isFreeze = false;

    // Falling and its reports.
    bool activeFallbyEx = false;
    bool isAllowSendPosAfterShoot = false;
    bool isSendM_autoDie = false;
    bool isWaterBum = false;
    bool earthwakeActive = false;
    bool flyPlayer = false;
    bool isJump = false;
    // Robot kinds: the recoil offset of the body, the x their jump lands at, the leg frame, and the
    // big robot flying on its jump.
    int32_t xBugBack = 0, yBugBack = 0, xBug = 0, frameleg_1 = 0;
    bool isFly = false;

    // State and animation.
    int8_t state = PSTATE_STAND;
    int32_t curFrame = 5;
    int32_t frameDelay = 0;
    int32_t hurtLook = RIGHT;
    int32_t smokeDelayWhenDie = 100;
    bool isPaint = true;

    // Teleport flight and its landing mark.
    bool flyActive = false;
    int32_t xFrom = 0, yFrom = 0, xTo = 0, yTo = 0, xa = 0, ya = 0, yPoint = 0;
    bool isPointActive = false;
    int8_t bulletType = -1;

    // Capture lift.
    bool isCapture = false;
    int8_t whoCapture = -1;
    bool capDown = false, capUp = false;
    int32_t capX = 0, capY = 0;

    // Ghost bite and poison.
    bool ghostBit = false;
    int32_t playerHit = -1;
    bool isPoison = false;
    // Drains life with its hits until the server ends it (command 59).
    bool isVampire = false;
    bool poisonEff = false;
    int32_t tPEff = 0;

    // Turn, aim, items and the shot, as the roster and the turn timer set them.
    bool active = false;
    bool isPaintCountDown = false;
    bool shootFrame = false;
    bool chophepGuiUpdateXY = false;
    bool cantSee = false;
    bool isStopWind = false;
    bool isInvisible = false;
    bool isHoldFire = false;
    bool isUsedItem = false;
    bool is2TurnItem = false;
    int32_t itemUsed = -1;
    int32_t qsItem = -1;
    int32_t angle = 0;
    int32_t radius = 30;
    int32_t maxforce = 30;
    int32_t dx = 0, dy = 0;
    int32_t angryX = 0, currAngry = 0;
    bool isAngry = false;

    // The power bars: the first and second bar, whether the shot uses two and the second is being
    // charged, the powers of the last fire request, and the touch counter that lets only the first
    // press or drag of a touch test the fire button.
    int8_t force = 0;
    int8_t force_2 = 0;
    bool isDoublePower = false;
    bool isSecondPower = false;
    int32_t lastForcePoint = 0, lastForcePoint_2 = 0;
    int32_t t = 0;
    // The shot: shots of the request, the robot attack fired, and the stored paths of the last bomb
    // run (the shot's own paths for a spider shot; empty after any other shot).
    int8_t nShoot = 1;
    bool isBum = false;
    int32_t bombIndex = 0;
    std::vector<std::vector<int16_t>> _x, _y;

    // The last value changes and their floating texts (each rising from its start height).
    int64_t hpChangeAmount = 0;
    bool hpTang = false;
    int32_t hpRectW = 25;
    int32_t exp = 0, cup = 0;
    std::string hpText, expText, cupText;
    int32_t dyhp = 0, dyExp = 0, dyCup = 0;
    bool hpChangeVisible = false, addExp = false, addCup = false;
    // Rage flame: draws since its last frame change, and its frame.
    int32_t ta = 0, fa = 0;
    // The last x of the VIP footprint hook (none yet: the smallest value).
    int32_t vipLastX = INT32_MIN;
    // The battle items chosen for this battle, one per item slot.
    std::vector<int32_t> item;
    // The frames of this kind's sprite sheet (none for the kinds drawn by their own routines).
    std::shared_ptr<FrameImage> pFrameImg;

    // The outfit.
    std::shared_ptr<PlayerEquip> getEquip() const { return equip; }
    // Sets the state unless the combatant is dead (a dead one never leaves that state).
    void setState(int8_t s);
    int8_t getState() const { return state; }

    // One logic tick: animations, the aim vector, a remote walk, gravity, the poison cloud and the
    // end of a server move.
    virtual void update();
    // One walking step to LEFT or RIGHT (turning first, mirroring the aim).
    void move(int32_t dir);
    // The offset of length r at `angle` degrees (y upward), shifts rounding toward minus infinity.
    static Position move(int32_t angle, int32_t r);
    // One tick of gravity, with the landing and out-of-map reports.
    void fall();
    void die();
    void activeHurt(int32_t look);
    void animHurt();
    void animMove();
    void animWin();
    void setWin();
    void checkGhostLook(int32_t a, int32_t b);
    void capture(int8_t who);
    void capturePlayer();
    void ghostHit(int32_t who);
    void flyToPoint(int32_t x, int32_t y);
    void flyTo(int32_t speed);
    // The local combatant only: the position the server knows.
    void resetLastUpdateXY(int32_t x, int32_t y);
    // Back to the position the server knows (a walk it did not take is undone).
    void resetXYwhenNEXTTURN();

    // Keypad input of the local combatant: allowed unless a boss, dead, falling, shooting, or a
    // dialog or the pause menu is open.
    bool keypadCanAct() const;
    void keypadMove(int32_t dir);
    virtual void keypadMoveEnd();
    // Aims by `step` degrees (positive raises the aim) within the kind's limits.
    virtual void keypadAngle(int32_t step);
    virtual void keypadFireDown();
    virtual void keypadFireHold();
    virtual void keypadFireUp();
    // Touch input of the local combatant, in screen coordinates: the fire button, the walk arrows,
    // and anywhere else an aim at the touched point (at any time of the battle).
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer);
    void onPointerDrag(int32_t x, int32_t y, int32_t pointer);
    void onPointerHold(int32_t x, int32_t y, int32_t pointer);
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer);

    // The aiming sprite for the current angle; the aim brought back within the kind's limits (every
    // tick, kinds 0 to 9), after an aiming input (with the angle an item in use forces), and the
    // clamps themselves.
    virtual void checkAngleForSprite();
    virtual void angleReset();
    void angleUpdate();
    void checkNomarShoot();

    // One charging step of held fire; the caps of the two bars (the power presets within 1 and
    // maxforce); the release of fire.
    void holdFire();
    int32_t forceCap() const;
    int32_t forceCap2() const;
    void fire();
    // The fire request with the bullet the item in use chooses, and its sending (with the start of
    // the local prediction).
    void shoot();
    void sendWaitForFire(int8_t bullet, int8_t nShoot);
    // Plays the server's shot of this combatant: placed at its origin, turned toward its first
    // path, handed to the shot manager.
    void shoot(const ShotPath& shot);
    void check_Spider_look();
    // The bullet an item sends in place of the kind's (-1: the item keeps the kind's bullet).
    static int32_t itemBullet(int32_t item);

    // An item of a slot asked for (not confirmed) or applied on the server's word (confirmed).
    void UseItem(int32_t item, bool confirmed, int32_t slot);
    // The server's value changes, each starting its floating text.
    void updateHP(int64_t hp, int8_t pixel);
    void updateExp(int32_t exp);
    void updateCup(int32_t cup);
    void updateAngry(int8_t rage);
    void lucky();

    // Drawing in the battle (map coordinates under the camera's translation) and its layers.
    virtual void paint(mGraphics& g);
    void paintPlayer(mGraphics& g);
    void painthp(mGraphics& g);
    void paintHpText(mGraphics& g, int32_t x, int32_t y);
    void paintName(mGraphics& g);
    void painthpChange(mGraphics& g);
    void paintExpChange(mGraphics& g);
    void paintCup(mGraphics& g);
    void paintCrosshair(mGraphics& g);
    // A character outside battles (menus, lists, the room, the equipment screen), feet at (x, y).
    static void paintSimplePlayer(int32_t kind, int32_t frame, int32_t x, int32_t y, int32_t look,
                                  const std::shared_ptr<PlayerEquip>& equip, mGraphics& g);
    // The bob of the robot poses and the balloon's float outside battles.
    static int32_t tB, deltaY, deltaX, tBalloon, deltaBalloon;
    // Laser mirror point of the last beam shot.
    static bool isMirror, closeMirror;
    static int32_t tCl;

    // The battle's terrain as the walking rules see it.
    static const Land& land();

    // The character sprite pack: the cached one at the first login, or the one the server just sent.
    static std::optional<std::vector<uint8_t>> fileData;
    // Opens the sprite pack and loads the sheets and named images, each by its entry name; a
    // missing entry stops the loading there (the images loaded before it stay). The pack reader is
    // dropped at the end in every case.
    static void init();
    // The sprite sheets by kind, and the named images of the bosses and their effects.
    static std::array<std::shared_ptr<mImage>, 25> pImg;
    static std::shared_ptr<mImage> buggun, bugbody, bugleg, imgFire, robotArm, robotLeg, robotBody, robotInjured,
        imgUFO, imgUFOFire, khicau, gunkhicau, bomb, fan1, fan2, bombKhiCau, mainGun, eye, ghost, ghost2,
        back_fan, front_fan, injured, spider, diamond;
    // The aiming cross (the battle screen's).
    static std::shared_ptr<mImage> crosshair;
    // The frame size of a kind's sprite sheet; false for the kinds without a strip.
    static bool frameSizeOf(int8_t gun, int32_t& w, int32_t& h);

    // Per character kind, the minimum aiming angle (from the game configuration; both hold the same
    // table).
    static std::vector<int16_t> angleLock;
    static std::vector<int16_t> angleLockMain;
    // The angle limit of a kind, 0 for a kind the table does not hold (logged).
    static int32_t angleLockOf(int8_t gun);

    // Shot flags and the mirror point of the aim.
    static bool isShooting;
    static bool isStopFire;
    // Every fire request asks the next explosion for a snapshot of all positions.
    static bool isGetPosition;
    // The super-hit point of the last server shot (-1: none).
    static int32_t xSuper, ySuper;
    static int32_t xM, yM;

    static void reset();

private:
    bool isLocal() const;
};
