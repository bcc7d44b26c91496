#pragma once
// A combatant of the battle: a player's character (or, through Boss, a monster) standing on the
// terrain. It keeps its identity, hit points, state and animation counters; its feet and the
// walking and falling rules are the CombatantBody it derives from, run on the battle's terrain
// (MM). The roster (PM) owns the combatants by slot and updates them once per logic tick; input
// reaches only the local player's. Remote combatants (`isCom`) walk where the server's move
// messages send them; the local one walks within its allowance and reports where it stopped.
// Render thread.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player/CombatantBody.h"

class FrameImage;
class PlayerEquip;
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
    int32_t itemUsed = -1;
    int32_t qsItem = -1;
    int32_t angle = 0;
    int32_t radius = 30;
    int32_t maxforce = 30;
    int32_t dx = 0, dy = 0;
    int32_t angryX = 0, currAngry = 0;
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
    virtual void keypadAngle(int32_t step) { (void)step; }
    virtual void keypadFireDown() {}
    virtual void keypadFireHold() {}
    virtual void keypadFireUp() {}
    // The aiming sprite for the current angle, and the aim brought back within the kind's limits.
    virtual void checkAngleForSprite() {}
    virtual void angleReset() {}

    // The battle's terrain as the walking rules see it.
    static const LandTest& land();

    // The character sprite pack: the cached one at the first login, or the one the server just sent.
    static std::optional<std::vector<uint8_t>> fileData;
    // Opens the sprite pack and loads the sheets and named images, each by its entry name; a
    // missing entry stops the loading there (the images loaded before it stay). The pack reader is
    // dropped at the end in every case.
    static void init();
    // The sprite sheets by kind, and the named images of the bosses and their effects.
    static std::array<std::shared_ptr<mImage>, 25> pImg;
    static std::shared_ptr<mImage> buggun, bugbody, bugleg, fire, robotArm, robotLeg, robotBody, robotInjured,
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
    static int32_t xM, yM;

    static void reset();

private:
    bool isLocal() const;
};
