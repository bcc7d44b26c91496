/*
 * Runs the battle screen: it builds the world for each fight, advances it, paints it and applies
 * the server's battle events. The managers for map, players, camera, projectiles, smoke and clock
 * are static and shared, so initGame() replaces them, all but the map, before it fills in players
 * and weather. After that update() moves everything one step and paint() draws it back to front,
 * first in map coordinates under the camera and then the panels and texts. The event handlers
 * mostly just set flags on a player or on the screen, which the next frame reads. reset() returns
 * the static state to its starting values and lets the pictures load again.
 */
#include "screen/GameScr.h"

#include <algorithm>
#include <exception>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "CLib/mSystem.h"
#include "app/MainGame.h"
#include "coreLG/CCanvas.h"
#include "coreLG/CONFIG.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/Camera.h"
#include "effect/Effect.h"
#include "effect/Explosion.h"
#include "effect/GiftEffect.h"
#include "effect/SmokeManager.h"
#include "effect/Snow.h"
#include "item/BM.h"
#include "item/Bullet.h"
#include "item/Item.h"
#include "item/TimeBomb.h"
#include "map/Background.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/CTime.h"
#include "model/ChatPopup.h"
#include "model/FilePack.h"
#include "model/Font.h"
#include "model/FrameImage.h"
#include "model/GameSpeed.h"
#include "model/IAction.h"
#include "model/IAction2.h"
#include "model/Language.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/GameService.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/PrepareScr.h"
#include "vipfx/VipFx.h"

std::shared_ptr<MM> GameScr::mm;
std::shared_ptr<PM> GameScr::pm;
std::shared_ptr<Camera> GameScr::cam;
std::shared_ptr<BM> GameScr::bm;
std::shared_ptr<SmokeManager> GameScr::sm;
std::shared_ptr<CTime> GameScr::time;
std::shared_ptr<TField> GameScr::tfChat;

DeferredList<Explosion> GameScr::exs;
DeferredList<TimeBomb> GameScr::timeBombs;
// The message history is shared by all instances; addFightMsg() and reset() change it under
// fightMsgsLock_.
std::vector<std::string> GameScr::fightMsgs;
std::mutex GameScr::fightMsgsLock_;
int32_t GameScr::fightMsgUnread = 0;
int32_t GameScr::fightPmUnread = 0;
int8_t GameScr::myIndex = 0;
bool GameScr::trainingMode = false;
int32_t GameScr::trainingStep = 0;
int8_t GameScr::curGRAPHIC_LEVEL = 1;
int32_t GameScr::windx = 0;
int32_t GameScr::windy = 0;
int32_t GameScr::windAngle = 0;
int32_t GameScr::windPower = 0;
int32_t GameScr::tickCount = 0;
std::string GameScr::res;
bool GameScr::cantSee = false;
bool GameScr::isDarkEffect = false;
bool GameScr::whiteEffect = false;
bool GameScr::electricEffect = false;
bool GameScr::freezeEffect = false;
bool GameScr::suicideEffect = false;
bool GameScr::poisonEffect = false;
int32_t GameScr::xNuke = 0, GameScr::yNuke = 0, GameScr::xElectric = 0, GameScr::yElectric = 0,
        GameScr::xFreeze = 0, GameScr::yFreeze = 0, GameScr::xSuicide = 0, GameScr::ySuicide = 0,
        GameScr::xPoison = 0, GameScr::yPoison = 0;
bool GameScr::iconOnOf = true;
std::array<int8_t, 8> GameScr::num{};
int32_t GameScr::curItemSelec = 0;
int32_t GameScr::xL = 0, GameScr::yL = 0, GameScr::xR = 0, GameScr::yR = 0, GameScr::xF = 0, GameScr::yF = 0;
bool GameScr::isPressXL = false, GameScr::isPressXR = false, GameScr::isPressXF = false;
std::shared_ptr<Snow> GameScr::snow;
DeferredList<GiftEffect> GameScr::vGift;
int32_t GameScr::tFly = 0;

std::shared_ptr<mImage> GameScr::airFighter, GameScr::imgMode, GameScr::lock, GameScr::lockImg,
    GameScr::crosshair, GameScr::imgInfoPopup, GameScr::s_imgITEM, GameScr::logoGame, GameScr::imgQuanHam,
    GameScr::imgBack, GameScr::imgCurPos, GameScr::imgSmallCloud, GameScr::imgArrowRed, GameScr::imgRoomStat,
    GameScr::imgTrs, GameScr::imgIcon, GameScr::s_imgAngle, GameScr::imgChat, GameScr::s_imgTransparent,
    GameScr::logoII, GameScr::arrowMenu, GameScr::trai, GameScr::phai, GameScr::crossHair2, GameScr::wind1,
    GameScr::wind2, GameScr::wind3, GameScr::imgArrow;
std::array<std::shared_ptr<mImage>, 9> GameScr::imgReady;
std::array<std::shared_ptr<mImage>, 2> GameScr::imgMsg;
std::shared_ptr<FrameImage> GameScr::s_frBar;
bool GameScr::imagesLoaded_ = false;

namespace {

// Loads a single image file and stores it in `slot` once it has finished loading.
void loadInto(const std::string& path, std::shared_ptr<mImage>& slot) {
    // The callback holds the slot by reference, so the slot must still exist when loading ends;
    // the callers here pass static members. A failed load, which gives a null image, leaves the
    // slot as it was.
    mImage::createImage(path, IAction2::of([&slot](const std::shared_ptr<Image>& img) {
                            if (img) slot = std::make_shared<mImage>(img);
                        }));
}

}  // namespace

void GameScr::loadImages() {
    if (imagesLoaded_) return;
    // The flag is set before loading, so a failure is not tried again on each new screen; reset()
    // clears it. An exception ends the sequence, and the pictures after that point stay null.
    imagesLoaded_ = true;
    try {
        FilePack pack(CCanvas::getClassPathConfig(CONFIG::PATH_GUI + "gui"));
        airFighter = pack.loadImage("fighter.png");
        imgMode = pack.loadImage("mode.png");
        lock = pack.loadImage("lock2.png");
        lockImg = pack.loadImage("lock.png");
        crosshair = pack.loadImage("hongTam.png");
        imgInfoPopup = pack.loadImage("popupRound.png");
        s_imgITEM = pack.loadImage("item.png");
        // The item picture is shared with Item, but one that Item already has is kept. The menu
        // background below is handed to PrepareScr in the same way.
        if (s_imgITEM && !Item::s_imgITEM) Item::s_imgITEM = s_imgITEM;
        const char* ready[] = {"on.png", "off.png", "r2.png", "arrowup.png", "tile1.png"};
        for (size_t i = 0; i < 5; ++i) imgReady[i] = pack.loadImage(ready[i]);
        imgQuanHam = pack.loadImage("quanham.png");
        imgBack = pack.loadImage("menubg.png");
        if (imgBack && !PrepareScr::imgBack) PrepareScr::imgBack = imgBack;
        imgCurPos = pack.loadImage("curMapPos.png");
        // This takes the cloud picture PrepareScr holds at this moment; one assigned there later
        // does not reach this member.
        imgSmallCloud = PrepareScr::cloud1;
        imgArrowRed = pack.loadImage("arrowRed.png");
        imgRoomStat = pack.loadImage("stat.png");
        imgTrs = pack.loadImage("trs.png");
        imgIcon = pack.loadImage("icon.png");
        s_imgAngle = pack.loadImage("angle.png");
        imgChat = pack.loadImage("chat.png");
        s_imgTransparent = pack.loadImage("transparent.png");
        imgMsg[0] = pack.loadImage("msg0.png");
        imgMsg[1] = pack.loadImage("msg1.png");
        logoII = pack.loadImage("logo_2.png");
        arrowMenu = pack.loadImage("arrowMenu.png");
        logoGame = mImage::createImage("/gui/logoGame.png");
        loadInto("/gui/nut2.png", trai);
        loadInto("/gui/nut1.png", phai);
        loadInto("/gui/nut3.png", crossHair2);
        loadInto("/wind.png", wind1);
        loadInto("/wind2.png", wind2);
        loadInto("/gui/wind3.png", wind3);
        mImage::createImage("/gui/barMove.png", IAction2::of([](const std::shared_ptr<Image>& img) {
                                if (img)
                                    s_frBar = std::make_shared<FrameImage>(std::make_shared<mImage>(img),
                                                                           BAR_W, BAR_H);
                            }));
        imgArrow = mImage::createImage("/arrow.png");
    } catch (const std::exception& e) {
        CRes::warn(std::string("GameScr images: ") + e.what());
    }
}

// Constructing a screen also replaces the shared managers, because initGamescr() fills static
// members.
GameScr::GameScr() {
    moneyY = -100;
    loadImages();
    initGamescr();
}

GameScr::~GameScr() = default;

// Called by the constructor and again by initGame(), so each battle starts with a new player
// manager, camera, projectile manager, smoke manager, clock and chat field.
void GameScr::initGamescr() {
    // The terrain a next-map message loaded before this battle is kept: only a missing map manager
    // is made.
    if (!mm) mm = std::make_shared<MM>();
    pm = std::make_shared<PM>();
    cam = std::make_shared<Camera>();
    bm = std::make_shared<BM>();
    sm = std::make_shared<SmokeManager>();
    time = std::make_shared<CTime>();
    tfChat = std::make_shared<TField>();
    tfChat->composeOnDesktop = true;
    tfChat->title = "Chat trong trận";
    tfChat->x = 2;
    // On touch devices the field sits above the soft key row, whose height is cmdH; elsewhere it
    // keeps 25 pixels clear of the bottom edge.
    tfChat->y = CCanvas::isTouch ? CCanvas::hieght - CScreen::cmdH - CScreen::ITEM_HEIGHT
                                 : CCanvas::hieght - CScreen::ITEM_HEIGHT - 25;
    tfChat->width = CCanvas::width - 4;
    tfChat->height = CScreen::ITEM_HEIGHT + 2;
    tfChat->setisFocus(true);
    nameCScreen = "GameScr screen!";
}

// Prepares a new battle. The order matters: initGamescr() must run before bm and time are used,
// since both are dereferenced without a check, and PM::init() comes before the seats are filled
// from the position and health lists.
void GameScr::initGame(int8_t, int8_t turnTime, const std::vector<int16_t>& xs,
                       const std::vector<int16_t>& ys, const std::vector<int16_t>& hps, int32_t) {
    isDarkEffect = false;
    isMoneyFly = false;
    res.clear();
    nBoLuot = 3;
    iconOnOf = true;
    if (curGRAPHIC_LEVEL != GRAPHIC_LOW) MM::createBackGround();
    if (curGRAPHIC_LEVEL == GRAPHIC_HIGH || curGRAPHIC_LEVEL == GRAPHIC_MEDIUM) {
        // The flag keeps the background pictures from being loaded again for every battle at
        // medium or high level. Any other level releases them instead.
        if (!Background::isLoadImage) {
            Background::isLoadImage = true;
            Background::initImage();
        }
    } else {
        Background::removeImage();
    }
    initGamescr();
    PM::init();
    CPlayer::isStopFire = false;
    // The special projectile pictures are optional: the battle starts without them.
    try {
        bm->onInitSpecialBullet();
    } catch (const std::exception& e) {
        CRes::warn(std::string("GameScr: special projectiles: ") + e.what());
    }
    exs.clear();
    timeBombs.clear();
    // Nothing of the last battle carries over: its reward notices, its wind (a training battle
    // gets no wind message), and the room's chat bubbles, which point at seats of the room screen.
    vGift.clear();
    tFly = 0;
    changeWind(0, 0);
    // Walking from the end keeps the indexes still to be visited valid when an element is removed.
    for (int32_t i = CCanvas::arrPopups.size() - 1; i >= 0; --i)
        if (dynamic_cast<ChatPopup*>(CCanvas::arrPopups.elementAt(i).get()))
            CCanvas::arrPopups.removeElementAt(i);
    time->initTimeInterval(turnTime);
    // The old weather is dropped first, so low graphics and backgrounds without weather end up
    // with none.
    snow.reset();
    if (curGRAPHIC_LEVEL != GRAPHIC_LOW) {
        if (Background::curBGType == Background::BACKGR_SIMPLESKY) {
            snow = std::make_shared<Snow>();
            snow->startSnow(Snow::SNOW);
        } else if (Background::curBGType == Background::BACKGR_CITY_NIGHT) {
            snow = std::make_shared<Snow>();
            // The map's water height is set before the rain starts; maps not listed keep the value
            // Snow gives itself.
            switch (MM::mapID) {
                case 34:
                    snow->waterY = 35;
                    break;
                case 35:
                    snow->waterY = 30;
                    break;
                case 38:
                    snow->waterY = 80;
                    break;
                case 39:
                    snow->waterY = 0;
                    break;
                default:
                    break;
            }
            snow->startSnow(Snow::RAIN);
        }
    }
    PM::initPlayer(xs, ys, hps);
    // Blindness is cleared both on the players and in the screen's own flag, which checkEyeSmoke()
    // otherwise keeps in step for the own seat.
    for (const auto& c : PM::p)
        if (c) c->cantSee = false;
    cantSee = false;
    Bullet::webId = 200;
}

void GameScr::show() {
    CScreen::isSetClip = false;
    CScreen::show();
}

// Remembers the given screen as the last one before showing the battle.
void GameScr::show(std::shared_ptr<CScreen> back) {
    CScreen::lastSCreen = std::move(back);
    CScreen::isSetClip = false;
    CScreen::show();
}

// ---- Frame ------------------------------------------------------------------------------------------

void GameScr::mainLoop() {
    MM::update();
    if (cam) cam->mainLoop();
}

// One step of the battle. The managers are tested for null because reset() releases them while a
// screen object may still exist.
void GameScr::update() {
    if (trainingMode) doTraining();
    if (tfChat) tfChat->update();
    if (bm) bm->update();
    PM::update();
    if (sm) sm->update();
    if (cam) cam->update();
    if (snow) snow->update();
    timeBombs.forEach([](TimeBomb& b) { b.update(); });
    exs.forEach([](Explosion& e) { e.update(); });
    if (time) time->update();
    // The counter runs from 0 to 10000 and then starts over; paint() uses it to time the blinking
    // shake frame.
    if (++tickCount > 10000) tickCount = 0;
    updateMoneyAndGifts();
}

void GameScr::updateMoneyAndGifts() {
    if (isMoneyFly) {
        // The bonus rises one pixel per update from the middle of the screen, where setWin() puts
        // it, then jumps to its resting place. With a height of 240 it starts at 120, reaches 49
        // after 71 updates and rests at 105.
        --moneyY;
        if (moneyY <= 49) {
            isMoneyFly = false;
            moneyY = CScreen::h / 2 - 15;
        }
    }
    GiftEffect::updateAll();
}

// The aiming bars and touch buttons show on the own turn alone, and hide while the item panel is
// open, a shot is under way, the camera is free or a second finger is on the screen.
bool GameScr::aimingHudShown() const {
    return PM::isYourTurn() && PM::getCurPlayer() && !isSelectItem &&
           MainGame::getNumberFingerOnScreen() <= 1 && Camera::mode != Camera::FREE_MODE &&
           !CPlayer::isShooting;
}

// Draws one frame from back to front. Until the translation is undone further down, coordinates
// are map coordinates, so anything covering the view is placed at Camera::x, Camera::y.
void GameScr::paint(mGraphics& g) {
    const int32_t w = CScreen::w;
    const int32_t h = CScreen::h;
    // 1-2: map coordinates, the sky.
    Camera::translate(g);
    if (curGRAPHIC_LEVEL == GRAPHIC_LOW) {
        g.setColor(0x62EDF2);
        g.fillRect(Camera::x, Camera::y, w, h, false);
    } else {
        MM::paintBackGround(g);
    }
    // 3-7: far weather, terrain, notices, darkening, blinding.
    if (snow) snow->paintSmallSnow(g);
    MM::paint(g);
    GiftEffect::paintAll(g);
    // Darkening and blinding are painted after the terrain but before bombs and players, so they
    // cover the scenery and leave what is drawn later visible.
    if (isDarkEffect) Effect::FillTransparentRect(g, Camera::x, Camera::y, w, h);
    if (cantSee) {
        g.setColor(0xFFFFFF);
        g.fillRect(Camera::x, Camera::y, w, h, false);
    }
    // 8-15: bombs, players, ice blocks, particles, projectiles, water, explosions, near weather.
    timeBombs.forEach([&g](TimeBomb& b) { b.paint(g); });
    PM::paint(g);
    // The ice is drawn in a second pass over the seats, so no player is painted on top of another
    // one's ice block.
    for (const auto& c : PM::p)
        if (c && c->isFreeze)
            g.drawImage(Explosion::dongbang, c->x, c->y - 12, mGraphics::HCENTER | mGraphics::VCENTER, false);
    if (sm) sm->paint(g);
    if (bm) bm->paint(g);
    if (MM::isHaveWaterOrGlass) MM::paintWater(g);
    exs.forEach([&g](Explosion& e) { e.paint(g); });
    VipFx::paintWorld(g);
    if (snow) snow->paintBigSnow(g);
    // 16: screen-wide hit effects, advanced once per frame.
    paintHitEffects(g);
    // 18: the strong shake frame.
    if (Camera::shaking == 2 && (tickCount / 2) % 2 == 0) {
        g.setColor(0xFF0000);
        g.fillRect(Camera::x, Camera::y, w, 10, false);
        g.fillRect(Camera::x, Camera::y + h - 10, w, 10, false);
        g.fillRect(Camera::x, Camera::y, 10, h, false);
        g.fillRect(Camera::x + w - 10, Camera::y, 10, h, false);
    }
    // 19-20: the countdown and the aiming bars.
    if (!trainingMode && time) time->paint(g);
    // Worked out once, so the bars and the touch buttons agree within a frame.
    const bool hudShown = aimingHudShown();
    if (hudShown) {
        if (const auto me = PM::getMyPlayer()) {
            const int32_t cx = Camera::x + w / 2;
            // The current force counts just while the player is charging a shot; in other states
            // the bar gets 0, together with the last shot's force.
            const bool ready = me->getState() == CPlayer::PSTATE_READYSHOOT;
            onDrawPowerBar(g, cx, Camera::y + h - 20, ready ? me->force : 0, me->lastForcePoint,
                           me->movePoint);
            if (me->isDoublePower)
                onDrawSecondPowerBar(g, cx, Camera::y + h - 35, ready ? me->force_2 : 0, me->lastForcePoint_2,
                                     me->movePoint);
            onDrawAngleBar(g, cx, Camera::y + h - 17, me->angle);
        }
    }
    // 21: screen coordinates (on the own turn of a touch device with its buttons).
    if (PM::isYourTurn()) {
        if (CCanvas::isTouch) {
            g.translate(-g.getTranslateX(), -g.getTranslateY());
            if (hudShown) paintTouch(g);
        }
    } else {
        g.translate(-g.getTranslateX(), -g.getTranslateY());
    }
    // 22-28: item panel, result, current name, wind, free camera, icons, match speed.
    if (isSelectItem) paintItemPanel(g);
    drawSCORE(g);
    drawCurrentName(g);
    drawWind(g);
    if (Camera::mode == Camera::FREE_MODE) drawWhenFreeCam(g);
    if (!CCanvas::currentDialog && !isSelectItem) drawMenuCameraIcon(g);
    if (GameSpeed::get() != 10) {
        // The speed label needs screen coordinates, so it cancels whatever translation is active
        // and then restores it for the drawing that follows.
        const int32_t tx = g.getTranslateX(), ty = g.getTranslateY();
        g.translate(-tx, -ty);
        Font::borderFont.drawString(g, "x" + GameSpeed::text(), 100, 10, Font::LEFT);
        g.translate(tx, ty);
    }
    // 29: a chat text typed since the last frame is sent.
    if (isChat && tfChat && !tfChat->getText().empty()) {
        // The flag is cleared and the field emptied so that the text goes out once; the copy is
        // taken first because the field is emptied before the text is shown. The sender sees it at
        // once, as a line in the log and as a bubble over the own player.
        isChat = false;
        const std::string text = tfChat->getText();
        GameService::gI()->chatToBoard(text);
        tfChat->setText(std::string());
        if (const auto& me = TerrainMidlet::myInfo) {
            showChat(me->IDDB, text);
            showChat(me->IDDB, text, 90);
        }
        CScreen::clearKey();
    }
    // 30-31: chat lines, and the soft keys under an open dialog.
    paintChatLines(g);
    if (CCanvas::currentDialog) paintCommand(g);
}

// ---- Server messages ----------------------------------------------------------------------------------

void GameScr::changeWind(int32_t x, int32_t y) {
    windx = x;
    windy = y;
    // The vertical part is negated because screen y grows downwards while the angle is counted
    // with y upwards. The power is the length of the vector: x 3 and y 4 give 5. Angle and power
    // are derived here, so the wind should be changed through this method.
    windAngle = CRes::fixangle(CRes::angle(x, -y));
    windPower = CRes::sqrt(x * x + y * y);
}

// Result 0 is a draw, 1 a win and anything else a loss. The bonus starts moving and the clock
// stops before the own seat is looked up, so both happen even when that seat is empty.
void GameScr::setWin(int8_t result, int8_t, int32_t money) {
    moneyBonus = money;
    isMoneyFly = true;
    moneyY = CScreen::h / 2;
    if (time) time->stop();
    if (result == 0) {
        res = Language::RAW();
        PM::setPlayerAfterDraw();
        return;
    }
    const auto me = PM::at(myIndex);
    if (!me) return;
    res = result == 1 ? Language::WIN() : Language::LOSE();
    // PM is told the winning team: the own one after a win, the opposite one after a loss.
    PM::setPlayerAfterSetWin(result == 1 ? me->team : !me->team);
}

void GameScr::activeMoney2Fly(int32_t amount, int32_t playerId) {
    const int32_t seat = PM::getIndexByIDDB(playerId);
    // Amounts for someone without a seat in this battle are ignored.
    if (!PM::at(seat)) return;
    // A plus sign is added for gains, while a negative number brings its own minus: 50 reads "
    // +50" and -50 reads " -50", followed by the currency word.
    showChat(playerId, std::string(amount >= 1 ? " +" : " ") + std::to_string(amount) + Language::xu());
}

void GameScr::addTimeBomb(std::shared_ptr<TimeBomb> bomb) {
    timeBombs.add(std::move(bomb));
    waitting();
}

void GameScr::explodeTimeBomb(int32_t id) {
    // Bombs already marked as exploded are skipped, so a repeated message for the same id makes no
    // second hole. waitting() is called whether or not a bomb was found, as in the other event
    // handlers here.
    const auto bomb = timeBombs.find([id](const TimeBomb& b) { return b.id == id && !b.isExplore; });
    if (bomb) {
        bomb->isExplore = true;
        MM::makeHole(bomb->x, bomb->y, TIME_BOMB_BULLET, 9);
    }
    waitting();
}

void GameScr::checkEyeSmoke(int32_t seat, int32_t state) {
    if (const auto c = PM::at(seat)) {
        // State 1 gives sight back and any other value takes it away. For the own seat the result
        // is copied to the screen's flag, which makes paint() cover the scenery in white.
        c->cantSee = state != 1;
        if (seat == myIndex) cantSee = c->cantSee;
    }
    waitting();
}

void GameScr::checkFreeze(int32_t seat, int32_t state) {
    // As with the smoke, state 1 ends the effect and any other value starts it; paint() draws the
    // ice from this flag.
    if (const auto c = PM::at(seat)) c->isFreeze = state != 1;
    waitting();
}

// Ends the invisibility and turns the camera to the player who has reappeared.
void GameScr::checkInvisible2(int32_t seat) {
    if (const auto c = PM::at(seat)) {
        c->isInvisible = false;
        followPlayer(seat);
    }
    waitting();
}

void GameScr::checkVampire(int32_t seat) {
    if (const auto c = PM::at(seat)) {
        c->isVampire = false;
        followPlayer(seat);
    }
    waitting();
}

// The message has no state argument, so this handler can just set the poison flag, not clear it.
void GameScr::checkPostion(int32_t seat) {
    if (const auto c = PM::at(seat)) c->isPoison = true;
    waitting();
}

void GameScr::showChat(int32_t playerId, const std::string& text) {
    addFightMsg(nameOf(playerId) + ": " + text);
}

// Shows a bubble over the player, 30 pixels above the position. The player's map position is
// turned into screen coordinates with the camera as it stands now. A player who is not in the
// battle gets no bubble.
void GameScr::showChat(int32_t playerId, const std::string& text, int32_t time) {
    const auto c = PM::getPlayerFromID(playerId);
    if (!c) return;
    auto bubble = std::make_shared<ChatPopup>();
    bubble->show(time, c->x - Camera::x, c->y - Camera::y - 30, text);
    CCanvas::arrPopups.addElement(bubble);
}

// Looks for the name among the battle's players, then in the room screen unless the level is 7. A
// question mark stands in when both give nothing or a lookup throws, so callers get a printable
// name.
std::string GameScr::nameOf(int32_t playerId) {
    try {
        std::string name = PM::getPlayerNameFromID(playerId);
        if (name.empty() && PrepareScr::currLevel != 7 && PrepareScr::instance)
            name = PrepareScr::instance->getPlayerNameFromID(playerId);
        return name.empty() ? "?" : name;
    } catch (const std::exception&) {
        return "?";
    }
}

// Stores a line twice: in the shared history and in this screen's short list of lines that expire.
// The first lock is released at the end of its block before the second is taken, so the two are
// not held together and cannot deadlock here.
void GameScr::addFightMsg(const std::string& text) {
    if (text.empty()) return;
    {
        std::lock_guard<std::mutex> lock(fightMsgsLock_);
        fightMsgs.push_back(text);
        while (fightMsgs.size() > MAX_FIGHT_MSGS) fightMsgs.erase(fightMsgs.begin());
        ++fightMsgUnread;
    }
    std::lock_guard<std::mutex> lock(chatLinesLock_);
    chatLines.push_back(text);
    // Text and expiry time are parallel lists; they must be added to and trimmed together, or
    // lines would vanish at the wrong time.
    chatLineUntil.push_back(now() + LINE_MS);
    while (chatLines.size() > MAX_CHAT_LINES) {
        chatLines.erase(chatLines.begin());
        chatLineUntil.erase(chatLineUntil.begin());
    }
}

void GameScr::onClearMap() {
    MM::onClearMap();
    if (sm) sm->onClearMap();
    mSystem::my_Gc();
}

void GameScr::exitGiuaChung() {
    // Without an own player in a seat nothing is sent. Otherwise the board is left before the room
    // list is asked for, with a waiting dialog put up in between.
    if (pm && !PM::p.empty() && PM::at(myIndex)) {
        GameService::gI()->leaveBoard();
        CCanvas::startWaitDlgWithoutCancel(Language::leaveBattle(), 9);
        GameService::gI()->requestRoomList();
    }
    CScreen::isSetClip = true;
}

void GameScr::followPlayer(int32_t seat) {
    if (cam) cam->setPlayerMode(seat);
}

// Gives n points around a position as separate x and y lists. For x 100, y 200 and n 2 the points
// are (100, 115) and (130, 130). A negative n gives empty lists, and entries past the seventh stay
// 0.
std::pair<std::vector<int32_t>, std::vector<int32_t>> GameScr::getPointAround(int32_t x, int32_t y,
                                                                              int32_t n) {
    static constexpr int32_t kDx[7] = {0, 30, -30, 0, 0, 10, -10};
    static constexpr int32_t kDy[7] = {-85, -70, -70, -70, -35, 0, 0};
    const size_t count = static_cast<size_t>(std::max(0, n));
    std::pair<std::vector<int32_t>, std::vector<int32_t>> out{std::vector<int32_t>(count),
                                                              std::vector<int32_t>(count)};
    // Only the points the tables hold are computed; a shorter request gets the first n of them.
    for (size_t i = 0; i < std::min<size_t>(count, 7); ++i) {
        out.first[i] = x + kDx[i];
        out.second[i] = y + kDy[i];
    }
    return out;
}

int64_t GameScr::now() {
    return mSystem::currentTimeMillis();
}

// Puts the static state back to its starting values. The chat lines and money position belong to
// the screen object and are not touched.
void GameScr::reset() {
    mm.reset();
    pm.reset();
    cam.reset();
    bm.reset();
    sm.reset();
    time.reset();
    tfChat.reset();
    exs.clear();
    timeBombs.clear();
    {
        // The history is cleared under the same lock that addFightMsg() takes when it appends.
        std::lock_guard<std::mutex> lock(fightMsgsLock_);
        fightMsgs.clear();
    }
    fightMsgUnread = 0;
    fightPmUnread = 0;
    myIndex = 0;
    trainingMode = false;
    trainingStep = 0;
    curGRAPHIC_LEVEL = 1;
    windx = windy = windAngle = windPower = 0;
    tickCount = 0;
    res.clear();
    cantSee = false;
    isDarkEffect = false;
    whiteEffect = electricEffect = freezeEffect = suicideEffect = poisonEffect = false;
    xNuke = yNuke = xElectric = yElectric = xFreeze = yFreeze = xSuicide = ySuicide = xPoison = yPoison = 0;
    iconOnOf = true;
    num = {};
    curItemSelec = 0;
    xL = yL = xR = yR = xF = yF = 0;
    isPressXL = isPressXR = isPressXF = false;
    snow.reset();
    vGift.clear();
    tFly = 0;
    airFighter = imgMode = lock = lockImg = crosshair = imgInfoPopup = s_imgITEM = logoGame = imgQuanHam =
        imgBack = imgCurPos = imgSmallCloud = imgArrowRed = imgRoomStat = imgTrs = imgIcon = s_imgAngle =
            imgChat = s_imgTransparent = logoII = arrowMenu = trai = phai = crossHair2 = wind1 = wind2 =
                wind3 = imgArrow = nullptr;
    imgReady = {};
    imgMsg = {};
    s_frBar.reset();
    // This has to go with the released pictures: with the flag still set, the next screen would
    // skip loading and have none.
    imagesLoaded_ = false;
}
