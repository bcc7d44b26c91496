#pragma once
// The battle screen: every battle runs on it, the server's and the local training battle alike.
//
// Its class-wide fields are the shared state of the running battle (the roster, the shot manager,
// the terrain, the camera, the particles, the turn countdown, the explosion and time-bomb lists,
// the wind, the own seat, the screen-wide hit effects) and the battle and interface images, which
// the players, projectiles, terrain, effects and several other screens read and write directly.
// The one instance (CCanvas::gameScr) holds what belongs to the screen itself: the result's money
// line, the reward notices, the on-screen chat lines and the input state.
//
// The message dispatcher sets a battle up from the start message (initGame, then show with the
// room as back screen); the canvas then calls mainLoop and paint once per frame and update once per
// paced logic step. The battle ends with setWin and is released by the room screen (onClearMap).
// Set-up, frame and world are in GameScr.cpp, the head-up display and hit effects in
// GameScrHud.cpp, input, the pause menu, items, chat and the tutorial in GameScrInput.cpp.
//
// Everything runs on the render thread. The battle log and the chat lines are each guarded by their
// own lock, because the log dialog and the drawing read them while handlers append.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "effect/DeferredList.h"
#include "screen/CScreen.h"
#include "screen/KeypadBattle.h"

class BM;
class Camera;
class Command;
class CPlayer;
class CTime;
class Explosion;
class FrameImage;
class GiftEffect;
class MM;
class PM;
class SmokeManager;
class Snow;
class TField;
class TimeBomb;
class mImage;

class GameScr : public CScreen, public KeypadBattle {
public:
    // Graphics levels (curGRAPHIC_LEVEL).
    static constexpr int8_t GRAPHIC_HIGH = 0;
    static constexpr int8_t GRAPHIC_MEDIUM = 1;
    static constexpr int8_t GRAPHIC_LOW = 2;
    // The battle log keeps this many entries; the screen shows this many lines at a time, each for
    // LINE_MS.
    static constexpr size_t MAX_FIGHT_MSGS = 20;
    static constexpr size_t MAX_CHAT_LINES = 3;
    static constexpr int64_t LINE_MS = 7000;
    // The projectile type of the time bomb (its crater).
    static constexpr int32_t TIME_BOMB_BULLET = 57;

    // ---- Shared battle objects, made anew by initGamescr ------------------------------------------
    static std::shared_ptr<MM> mm;
    static std::shared_ptr<PM> pm;
    static std::shared_ptr<Camera> cam;
    static std::shared_ptr<BM> bm;
    static std::shared_ptr<SmokeManager> sm;
    static std::shared_ptr<CTime> time;
    static std::shared_ptr<TField> tfChat;

    // ---- Other shared battle state ----------------------------------------------------------------
    // Live explosions (an explosion adds itself and removes itself when done) and planted time bombs.
    static DeferredList<Explosion> exs;
    static DeferredList<TimeBomb> timeBombs;
    // The battle log (oldest first), entries added since it was last shown, private messages
    // received during the battle.
    static std::vector<std::string> fightMsgs;
    static int32_t fightMsgUnread;
    static int32_t fightPmUnread;
    // The own seat in PM::p (0 in training).
    static int8_t myIndex;
    // The local training battle runs, and its tutorial step (-1 while a tutorial dialog is open).
    static bool trainingMode;
    static int32_t trainingStep;
    // Graphics quality (the settings and login screens set it).
    static int8_t curGRAPHIC_LEVEL;
    // The wind of the current turn, and its direction in whole degrees and strength (changeWind).
    static int32_t windx;
    static int32_t windy;
    static int32_t windAngle;
    static int32_t windPower;
    // Logic steps, 0..10000 (projectile animation frames).
    static int32_t tickCount;
    // The result caption; empty while the battle runs.
    static std::string res;
    // The own player is blinded: only the own avatar, projectiles and effects on white.
    static bool cantSee;
    // Darken the whole view (air strike and special projectiles).
    static bool isDarkEffect;
    // Screen-wide hit effects and their map points.
    static bool whiteEffect, electricEffect, freezeEffect, suicideEffect, poisonEffect;
    static int32_t xNuke, yNuke, xElectric, yElectric, xFreeze, yFreeze, xSuicide, ySuicide, xPoison, yPoison;
    // Draw the team icons over the avatars.
    static bool iconOnOf;
    // Uses left per item slot in limited-item rooms (level 7).
    static std::array<int8_t, 8> num;
    // The selected slot of the item panel, 0..7.
    static int32_t curItemSelec;
    // Screen positions of the move-left, move-right and fire buttons (set while drawn), and whether
    // each is held.
    static int32_t xL, yL, xR, yR, xF, yF;
    static bool isPressXL, isPressXR, isPressXF;
    // The weather layer and the reward notices of the battle, and the steps since the last notice
    // was released.
    static std::shared_ptr<Snow> snow;
    static DeferredList<GiftEffect> vGift;
    static int32_t tFly;

    // ---- Images (class set-up, loadImages) --------------------------------------------------------
    static std::shared_ptr<mImage> airFighter, imgMode, lock, lockImg, crosshair, imgInfoPopup, s_imgITEM,
        logoGame, imgQuanHam, imgBack, imgCurPos, imgSmallCloud, imgArrowRed, imgRoomStat, imgTrs, imgIcon,
        s_imgAngle, imgChat, s_imgTransparent, logoII, arrowMenu, trai, phai, crossHair2, wind1, wind2, wind3,
        imgArrow;
    static std::array<std::shared_ptr<mImage>, 9> imgReady;
    static std::array<std::shared_ptr<mImage>, 2> imgMsg;
    // The strip of the power, movement and rage bars, frames of BAR_W × BAR_H.
    static std::shared_ptr<FrameImage> s_frBar;
    static constexpr int32_t BAR_W = 53;
    static constexpr int32_t BAR_H = 12;
    // Loads the images once per process (later calls do nothing); a failure is logged and the rest
    // of the set-up still runs.
    static void loadImages();

    // ---- Per-screen state -------------------------------------------------------------------------
    std::vector<std::string> chatLines;
    std::vector<int64_t> chatLineUntil;
    bool isMoneyFly = false;
    int32_t moneyY = -100;
    int32_t moneyBonus = 0;
    // The running hit effect's frame counter, and the half side and side of the nuke flash.
    int32_t tE = 0;
    int32_t xE = 0;
    int32_t wE = 0;
    // Input state.
    bool isChat = false;
    int32_t nBoLuot = 3;
    bool isSelectItem = false;
    bool isShowPausemenu = false;
    int64_t timeShowPauseMenu = 0;
    int64_t timeDelayClosePauseMenu = 0;

    GameScr();
    ~GameScr() override;

    // ---- Creation and set-up ----------------------------------------------------------------------
    // Fresh shared battle objects and the chat field.
    virtual void initGamescr();
    // Prepares a battle: per seat the start x (-1: empty seat), y and hit points.
    virtual void initGame(int8_t first, int8_t turnTime, const std::vector<int16_t>& xs,
                          const std::vector<int16_t>& ys, const std::vector<int16_t>& hps,
                          int32_t teamPoints = 0);
    void show() override;
    void show(std::shared_ptr<CScreen> back) override;

    // ---- Frame --------------------------------------------------------------------------------------
    void mainLoop() override;
    void update() override;
    void paint(mGraphics& g) override;

    // ---- Input (GameScrInput.cpp) -------------------------------------------------------------------
    void onPointerPressed(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerReleased(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerDragged(int32_t x, int32_t y, int32_t pointer) override;
    void onPointerHold(int32_t x, int32_t y, int32_t pointer) override;
    virtual void selectedItemPanelRealeased(int32_t x, int32_t y, int32_t pointer);
    virtual void useSelectedItem();
    virtual void onDragCamera(int32_t x, int32_t y, int32_t pointer);
    virtual void doShowPauseMenu();
    virtual void showFightMsgs();
    virtual void openChat();
    virtual void doTraining();
    // The keypad's battle hooks.
    bool keypadReady() override;
    void keypadFollowMe() override;
    bool keypadFreeCam() override;
    void keypadToggleCamera() override;
    void keypadCameraBack() override;
    void keypadPanCamera(int dx, int dy) override;
    bool keypadItemsOpen() override;
    void keypadOpenMenu() override;
    void keypadCloseMenu() override;
    void keypadPauseMove(int step) override;
    void keypadPauseSelect() override;
    void keypadCloseItems() override;
    void keypadItemMove(int step) override;
    void keypadItemUse() override;
    // The pause-menu rows of this moment (captions and actions), in order.
    virtual std::vector<std::shared_ptr<Command>> pauseRows();

    // ---- Server messages ----------------------------------------------------------------------------
    static void changeWind(int32_t x, int32_t y);
    virtual void setWin(int8_t result, int8_t exBonus, int32_t money);
    virtual void activeMoney2Fly(int32_t amount, int32_t playerId);
    virtual void addTimeBomb(std::shared_ptr<TimeBomb> bomb);
    virtual void explodeTimeBomb(int32_t id);
    virtual void checkEyeSmoke(int32_t seat, int32_t state);
    virtual void checkFreeze(int32_t seat, int32_t state);
    virtual void checkInvisible2(int32_t seat);
    virtual void checkVampire(int32_t seat);
    virtual void checkPostion(int32_t seat);
    // Adds the player's name, ": " and the text to the battle log.
    virtual void showChat(int32_t playerId, const std::string& text);
    // A chat bubble over that player for `time` (the pop-up's units).
    virtual void showChat(int32_t playerId, const std::string& text, int32_t time);
    virtual std::string nameOf(int32_t playerId);
    virtual void addFightMsg(const std::string& text);
    // Releases the battle's terrain.
    virtual void onClearMap();
    // Leaves a running battle.
    virtual void exitGiuaChung();
    // Hook the effect and time-bomb handlers end with.
    static void waitting() {}
    // The camera, when there is one, follows the combatant of that seat.
    static void followPlayer(int32_t seat);
    // The points around a hit: the first seven of (x values, y values); n below 7 gives n points.
    static std::pair<std::vector<int32_t>, std::vector<int32_t>> getPointAround(int32_t x, int32_t y,
                                                                                int32_t n);

    // ---- Head-up display and hit effects (GameScrHud.cpp) -------------------------------------------
    void onDrawPowerBar(mGraphics& g, int32_t cx, int32_t y, int32_t force, int32_t lastForce,
                        int32_t movePoint);
    void onDrawSecondPowerBar(mGraphics& g, int32_t cx, int32_t y, int32_t force, int32_t lastForce,
                              int32_t movePoint);
    void onDrawAngleBar(mGraphics& g, int32_t cx, int32_t y, int32_t angle);
    virtual void drawSCORE(mGraphics& g);
    virtual void drawWind(mGraphics& g);
    void drawWhenFreeCam(mGraphics& g);
    void drawMenuCameraIcon(mGraphics& g);
    void paintChatLines(mGraphics& g);
    void paintTouch(mGraphics& g);
    void paintItemPanel(mGraphics& g);
    void onDrawItem(mGraphics& g, int32_t x, int32_t y);
    // Advances the running screen-wide hit effects by one frame and draws the nuke flash.
    void paintHitEffects(mGraphics& g);
    // Fill width of a bar frame filled to `percent` (0..100).
    static int32_t fillWidth(int32_t percent);
    // The x of the last-power marker line, and the wind arrow's centre (screen coordinates).
    static int32_t lastForceX(int32_t cx, int32_t lastForce);
    static std::pair<int32_t, int32_t> windArrow(int32_t w, int32_t angle);
    // Where the turn countdown is centred (the top of its text), in screen pixels. On a touch
    // device it stands under the camera button, which holds the top-right corner.
    static std::pair<int32_t, int32_t> countdownSpot();
    // The angle the dial shows: measured from the horizontal.
    static int32_t dialAngle(int32_t angle);
    // A chat line cut to `maxWidth` with "..", or as it is when it fits.
    static std::string fitLine(const std::string& line, int32_t maxWidth);

    // ---- Test support -----------------------------------------------------------------------------
    // The wall clock the input guards and the chat lines read (mSystem's by default).
    static int64_t now();

    static void reset();

private:
    // Logic step of the reward notices and the money line.
    void updateMoneyAndGifts();
    void drawCurrentName(mGraphics& g);
    // The aiming bars and the touch buttons are drawn on the own turn under these conditions.
    bool aimingHudShown() const;
    // The item panel or the pause menu closes, and stamps the guard.
    void closeItemPanel(int32_t guardMs);
    void closePauseMenu();
    // The touch boxes (hold): the button grown by 15 pixels on every side.
    bool inLeftBox(int32_t pointer) const;
    bool inRightBox(int32_t pointer) const;
    bool inFireBox(int32_t pointer) const;

    static std::mutex fightMsgsLock_;
    std::mutex chatLinesLock_;
    // The chat lines as last drawn: each source line with the width it was fitted to.
    struct FittedLine {
        std::string source;
        int32_t width = -1;
        std::string shown;
    };
    std::vector<FittedLine> chatLineFit_;
    static bool imagesLoaded_;
};
