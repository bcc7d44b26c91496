/*
 * Flies one projectile along a ready-made path, one point per tick, and turns its end into blasts,
 * craters or a follow-up strike. The constructors funnel into init, where initBulletType picks a
 * picture and the trail flags; fixedUpdate then moves it and calls explode or finish. explode runs
 * explode0, which either arms a strike on the manager or falls back to blast, and finish hands the
 * projectile back through BM::removeBullet. Drawing mostly reads this state, but the laser girl's
 * beam grows inside paint and can set off the explosion from there. Pictures, hooks and beam steps
 * are static, shared by all projectiles and cleared by reset.
 */
#include "item/Bullet.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "CLib/mSound.h"
#include "CLib/mSystem.h"
#include "Equipment/PlayerEquip.h"
#include "coreLG/CCanvas.h"
#include "coreLG/CONFIG.h"
#include "effect/Camera.h"
#include "effect/Explosion.h"
#include "effect/Smoke.h"
#include "effect/SmokeManager.h"
#include "item/BM.h"
#include "map/CMap.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/FilePack.h"
#include "model/FrameImage.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "vipfx/VipFx.h"

std::vector<int8_t> Bullet::BULLset_WIND_AFFECT;
// Growth of the laser girl's beam per step. If either one is zero no beam is drawn out and the
// projectile explodes at its last path point instead.
int32_t Bullet::dXLaser = 0;
int32_t Bullet::dYLaser = 0;
// Id for the next web tile; each web takes one and counts it up, and reset returns it to 200.
int32_t Bullet::webId = 200;
// While set, init leaves out the muzzle effects and the firing sound.
bool Bullet::qsQuiet = false;
// Asked before every explosion; only when it answers true does qsEndBoom follow once the explosion
// is done.
std::function<bool(const Bullet&)> Bullet::qsBeginBoom;
std::function<void()> Bullet::qsEndBoom;
// Tells whether a point lies in a player; the explore flag uses it to decide whether to dig in
// mid-air.
std::function<bool(int32_t, int32_t)> Bullet::qsInPlayer;

// Shared pictures, null until loadImages has run and still null if their load failed, so strip and
// paint both accept a missing picture.
std::shared_ptr<mImage> Bullet::bomb, Bullet::bomb_flag, Bullet::grenadeImg, Bullet::webImg,
    Bullet::chuoiImg2, Bullet::chicken2, Bullet::rocket2, Bullet::egg, Bullet::egg2, Bullet::mouse,
    Bullet::cannon2, Bullet::boomerangBig, Bullet::meteor, Bullet::mortar, Bullet::rainmissile,
    Bullet::khoang, Bullet::daodat, Bullet::daodat2, Bullet::saobang, Bullet::imgGun, Bullet::nuke,
    Bullet::lazer, Bullet::chatlong, Bullet::superShoot, Bullet::axit;
std::shared_ptr<mImage> Bullet::stone, Bullet::balloonBull, Bullet::pingBall;

namespace {

// Raised before loading starts, so a failed load is not tried again for each new projectile; only
// reset lowers it.
bool imagesLoaded = false;
constexpr int32_t CENTRED = mGraphics::HCENTER | mGraphics::VCENTER;

// The shot being played is critical.
bool criticalShot() {
    return BM::critical == 1;
}

// Null when there is no smoke manager; puff and debrisAt then drop their effect silently.
SmokeManager* smokes() {
    return GameScr::sm.get();
}

void puff(int32_t x, int32_t y, int8_t type) {
    if (auto* sm = smokes()) sm->addSmoke(x, y, type);
}

void debrisAt(int32_t x, int32_t y, int32_t vx, int32_t vy, int8_t type) {
    if (auto* sm = smokes()) sm->addRock(x, y, vx, vy, type);
}

// Makes a fresh FrameImage on each call, so a projectile may change nFrame on it without touching
// others. Null stays null.
std::shared_ptr<FrameImage> strip(const std::shared_ptr<mImage>& image, int32_t w, int32_t h) {
    if (!image) return nullptr;
    return std::make_shared<FrameImage>(image, w, h);
}

std::shared_ptr<mImage> sheet(size_t n) {
    return n < PlayerEquip::bullets.size() ? PlayerEquip::bullets[n] : nullptr;
}

// A square frame of a vertical strip as an image of its own, or none.
std::shared_ptr<mImage> cutFrame(const std::shared_ptr<mImage>& sheetImage, int32_t n) {
    // Frames are square, so the sheet's width is also the frame height.
    if (!sheetImage || mImage::widthOf(sheetImage) <= 0 || n < 0) return nullptr;
    // The whole frame must fit: a sheet 16 wide and 64 high accepts n = 3 (4 * 16 = 64) and
    // refuses n = 4 (80).
    if ((n + 1) * mImage::widthOf(sheetImage) > mImage::heightOf(sheetImage)) return nullptr;
    try {
        auto img = CCanvas::cutImage(sheetImage, n);
        return img ? std::make_shared<mImage>(img) : nullptr;
    } catch (const std::exception& e) {
        CRes::warn(std::string("bullet frame: ") + e.what());
        return nullptr;
    }
}

// Looks up the manager's prepared strip for type n, where k is 0 for the plain picture and 1 for
// the critical one; k is not checked. The result is shared with the manager and may be null while
// its picture has not arrived.
std::shared_ptr<FrameImage> special(int32_t n, int32_t k) {
    if (!GameScr::bm || n < 0 || n >= Bullet::NUM_TYPES) return nullptr;
    return GameScr::bm->frameBulletSpecial[size_t(n)][size_t(k)];
}

}  // namespace

void Bullet::loadImages() {
    if (imagesLoaded) return;
    imagesLoaded = true;
    // An exception skips the rest of this block, so the pictures listed after the failing one stay
    // null.
    try {
        FilePack pack(CCanvas::getClassPathConfig(CONFIG::PATH_ITEM + "item"));
        bomb = pack.loadImage("bomb.png");
        bomb_flag = pack.loadImage("specialbullet.png");
        grenadeImg = pack.loadImage("grenade.png");
        webImg = pack.loadImage("web.png");
        chuoiImg2 = pack.loadImage("chuoi2.png");
        chicken2 = pack.loadImage("gaBull2.png");
        rocket2 = pack.loadImage("rocket2.png");
        egg = pack.loadImage("trungvang.png");
        egg2 = pack.loadImage("trung2.png");
        mouse = pack.loadImage("chuotBull.png");
        cannon2 = pack.loadImage("cannon.png");
        boomerangBig = pack.loadImage("boomerang-big.png");
        meteor = pack.loadImage("thienthach.png");
        mortar = pack.loadImage("dan.png");
        rainmissile = pack.loadImage("13Missile.png");
        khoang = pack.loadImage("khoang.png");
        daodat = pack.loadImage("daodat.png");
        daodat2 = pack.loadImage("daodat2.png");
        saobang = pack.loadImage("saobang.png");
        imgGun = pack.loadImage("gunIcon.png");
        nuke = pack.loadImage("bigMissile.png");
        lazer = pack.loadImage("laser.png");
        chatlong = pack.loadImage("chatlong.png");
        stone = pack.loadImage("stone.png");
        balloonBull = pack.loadImage("balloonBull.png");
        pingBall = pack.loadImage("pingpong.png");
    } catch (const std::exception& e) {
        CRes::warn(std::string("Bullet images: ") + e.what());
    }
    // Loaded in a block of their own, so a failure in the pack above does not cost these two.
    try {
        superShoot = mImage::createImage("/effect/no.png");
        axit = mImage::createImage("/item/axit.png");
    } catch (const std::exception& e) {
        CRes::warn(std::string("Bullet loose images: ") + e.what());
    }
}

Bullet::Bullet(int8_t type, std::vector<int16_t> xPaint, std::vector<int16_t> yPaint, int8_t whoShot) {
    init(type, std::move(xPaint), std::move(yPaint), whoShot);
}

Bullet::Bullet(int8_t type, std::vector<int16_t> xPaint, std::vector<int16_t> yPaint, int8_t whoShot,
               int32_t idBullet)
    : idBullet(idBullet) {
    // idBullet is already set by the initialiser list, which matters because init cuts the sprite
    // frame by that id.
    init(type, std::move(xPaint), std::move(yPaint), whoShot);
}

Bullet::Bullet(int8_t type, std::vector<int16_t> xPaint, std::vector<int16_t> yPaint, int8_t whoShot,
               const std::vector<int16_t>& xHit, const std::vector<int16_t>& yHit) {
    // Only ping-pong keeps the hit points, as the places where it bounces. Pairs stop at the
    // shorter list.
    if (type == BULL_PINGPONG)
        for (size_t i = 0; i < xHit.size() && i < yHit.size(); ++i) postion.emplace_back(xHit[i], yHit[i]);
    init(type, std::move(xPaint), std::move(yPaint), whoShot);
}

void Bullet::init(int8_t kind, std::vector<int16_t> xs, std::vector<int16_t> ys, int8_t shooter) {
    CRes::err("======> init = " + std::to_string(kind));
    loadImages();
    type = kind;
    // A path has at least one point and both coordinates as many: a short or lopsided path is cut
    // to what both hold, an empty one stays where it is and ends at once.
    const size_t n = std::min(xs.size(), ys.size());
    xs.resize(n);
    ys.resize(n);
    if (n == 0) {
        xs.push_back(0);
        ys.push_back(0);
    }
    xPaint = std::move(xs);
    yPaint = std::move(ys);
    whoShot = shooter;
    // The position must be known before initBulletType runs, because the facing checks there
    // compare x with the current player's.
    x = xPaint[0];
    y = yPaint[0];
    dan.reset();
    initBulletType(kind);
    if (kind == BULL_LAZER_GIRL) {
        // Screen y grows downwards, so the smallest y is the top of the arc. The first such point
        // wins: heights 300, 90, 90, 200 pick index 1. It serves as the mirror point until
        // fixedUpdate parks the projectile and moves the mirror there.
        const int16_t top = min(yPaint);
        for (size_t i = 0; i < yPaint.size(); ++i)
            if (yPaint[i] == top) {
                xLG = xPaint[i];
                yLG = yPaint[i];
                break;
            }
        CPlayer::xM = xLG;
        CPlayer::yM = yLG;
        CPlayer::isMirror = true;
    }
    // Stops a shake left by an earlier projectile; it comes before getPlayerEffect, which may
    // start a new one.
    Camera::shaking = 0;
    if (!qsQuiet) {
        getPlayerEffect();
        mSound::playSound(2, mSound::volumeSound, 1);
    }
}

void Bullet::getPlayerEffect() {
    if (type == BULL_BOMB_BOSS || type == BULL_BOMB_BOSS_SMALL || type == BULL_ROBOT_ATTACK) {
        // The blast at the muzzle; the projectile still flies its path and explodes again at its end.
        explode(1);
        // explode went through finish and marked the projectile as ended. Without clearing the
        // mark fixedUpdate would return at once and the final explosion would not be reported.
        removed = false;
        const auto cur = PM::getCurPlayer();
        if (!cur || cur->gun != CPlayer::GUN_BIG_ROBOT) Camera::shaking = 2;
    }
    checkBackBody();
    // A critical shot opens with an explosion, a plain one with a puff. Mortar and explore skip
    // the critical explosion, and the UFO laser and BULL_AXIT skip the plain puff.
    if (criticalShot()) {
        if (type != BULL_MORTAR && type != BULL_EXPLORE)
            Explosion::create(xPaint[0], yPaint[0], Explosion::EXPLODE_NORMAL);
    } else if (type != BULL_UFO_LAZER && type != BULL_AXIT) {
        puff(xPaint[0], yPaint[0], 0);
    }
    if (type == BULL_BALLOON_LAZER) {
        CCanvas::lockNotify = true;
        CCanvas::tNotify = 0;
    }
}

// Prepares a robot's body for its shot. For the second teleport kind the robot itself travels, so
// the projectile is hidden through notPaint and xBug receives the x of the path's last point.
void Bullet::checkBackBody() {
    const auto cur = PM::getCurPlayer();
    if (!cur) return;
    // The body offset applies to every shot of this gun, not just the teleport.
    if (cur->gun == CPlayer::GUN_BUG_ROBOT) {
        cur->xBugBack = -5;
        cur->yBugBack = 5;
        if (type == BULL_TELEPORT_2) {
            cur->frameleg_1 = 1;
            cur->xBug = xPaint.back();
            notPaint = true;
        }
    } else if (cur->gun == CPlayer::GUN_ROBOT && type == BULL_TELEPORT_2) {
        cur->xBug = xPaint.back();
        cur->isFly = true;
        notPaint = true;
    }
}

// Chooses one of three picture slots and the trail flags. paint tries them in the order dan (one
// image turned to the flight angle), frmImg (animated frames), img (a still or a sheet indexed by
// idBullet), so a kind that fills two shows the earlier one. Kinds not listed keep the field
// defaults.
void Bullet::initBulletType(int8_t kind) {
    CRes::err("======> initBulletType = " + std::to_string(kind));
    const bool crit = criticalShot();
    const auto cur = PM::getCurPlayer();
    switch (kind) {
        case BULL_CANNON:
            if (crit) {
                frmImg = strip(cannon2, 14, 14);
                fireSmoke = isChangeFrame = true;
            } else {
                // The whole sheet is kept here; paint cuts out the square that belongs to
                // idBullet.
                img = sheet(0);
                longSmoke = true;
            }
            break;
        case BULL_AK:
            dan = cutFrame(sheet(1), idBullet);
            rotate = smoke = true;
            break;
        case BULL_PROTON:
            frmImg = special(2, crit ? 1 : 0);
            // The strip holds two frames per idBullet, so the cycle is limited to 0 and 1 and
            // paint adds the offset of the id. The FrameImage belongs to the manager, so the count
            // stays changed for later shots.
            if (frmImg) frmImg->nFrame = 2;
            isChangeFrame = true;
            break;
        case BULL_BOMBAY:
            frmImg = strip(bomb, 24, 24);
            isChangeFrame = blackSmoke = true;
            break;
        case BULL_BOMB_FLAG:
        case BULL_TRAI_PHA_FLAG:
            frmImg = strip(bomb_flag, 32, 32);
            smoke = isChangeFrame = true;
            break;
        case BULL_TELEPORT:
        case BULL_TELEPORT_2:
            frmImg = strip(bomb_flag, 32, 32);
            // No trail while the player is jumping, since the robot then rides the path itself.
            smoke = !(cur && cur->isJump);
            break;
        case BULL_RANG_CUA:
        case BULL_TRAI_PHA:
            frmImg = strip(sheet(5), 20, 20);
            // Caps the cycle at the first four frames; a shorter strip keeps its own count.
            if (frmImg) frmImg->nFrame = std::min(frmImg->nFrame, 4);
            isChangeFrame = true;
            blackSmoke = kind == BULL_TRAI_PHA;
            break;
        case BULL_GENERADE:
        case BULL_BOMB_BOSS:
            frmImg = special(7, 0);
            checkFrameDirect();
            smoke = true;
            break;
        case BULL_WEB:
        case BULL_WEB3:
            frmImg = strip(webImg, 12, 12);
            checkFrameDirect();
            smoke = true;
            break;
        case BULL_CHUOI:
            frmImg = special(9, crit ? 1 : 0);
            checkTranslate();
            isChangeFrame = true;
            break;
        case BULL_ROCKET:
            dan = cutFrame(sheet(4), idBullet);
            // Without a cut frame there is nothing to turn, so neither rotation nor the critical
            // fire trail is switched on.
            if (dan) {
                rotate = true;
                fireSmoke = crit;
            }
            break;
        case BULL_MORTAR:
            if (crit) {
                // paint skips idBullet * 4 frames into the strip. The critical strip is a separate
                // picture, so the id is set to 0 to start at its first sprite.
                idBullet = 0;
                frmImg = strip(mortar, 18, 18);
                smoke = true;
            } else {
                frmImg = strip(sheet(5), 20, 20);
                if (frmImg) frmImg->nFrame = std::min(frmImg->nFrame, 4);
                blackSmoke = true;
            }
            isChangeFrame = true;
            break;
        case BULL_TORNADO:
        case BULL_MINI_BOMB:
        case BULL_TIME_BOMB:
            tonardo = true;
            break;
        case BULL_LAZER_FLAG:
        case BULL_LAZER2:
            lazerBullet = true;
            break;
        case BULL_LAZER:
            // Makes the first blast happen on the first tick of the timer in fixedUpdate. Clearing
            // lazerStop both starts that timer and lets paint draw the beam.
            lazerShoot = true;
            lazerStop = false;
            break;
        case BULL_EXPLORE_FLAG:
        case BULL_EXPLORE:
            frmImg = special(17, 0);
            fireSmoke = crit;
            isChangeFrame = translate = true;
            break;
        case BULL_CHICKEN:
            if (crit) {
                frmImg = strip(chicken2, 25, 25);
                dan = chicken2;
                chickenHair = longSmoke = true;
            } else {
                dan = GameScr::bm ? GameScr::bm->bulletChicken : nullptr;
            }
            rotate = true;
            break;
        case BULL_EGG:
            frmImg = crit ? strip(egg2, 20, 20) : strip(egg, 12, 11);
            isChangeFrame = true;
            break;
        case BULL_BOOMERANG:
            frmImg = special(21, crit ? 1 : 0);
            fireSmoke = crit;
            isChangeFrame = true;
            break;
        case BULL_MOUSE:
            frmImg = strip(mouse, 25, 13);
            isChangeFrame = translate = true;
            break;
        case BULL_METEOR_FLAG:
        case BULL_FREEZE:
            frmImg = strip(saobang, 15, 15);
            isChangeFrame = rotate = true;
            break;
        case BULL_METEOR:
            frmImg = strip(meteor, 27, 28);
            isChangeFrame = true;
            break;
        case BULL_UNDERGROUND:
            frmImg = strip(daodat, 16, 16);
            isChangeFrame = true;
            break;
        case BULL_4MISSILE:
        case BULL_1MISSILE:
        case BULL_BOSS_MISSILE:
            dan = rocket2;
            rotate = smoke = true;
            break;
        case BULL_MISSILE_RAIN_FLAG:
            frmImg = strip(rainmissile, 23, 23);
            break;
        case BULL_MISSILE_RAIN:
            dan = rocket2;
            rotate = true;
            break;
        case BULL_HOLE:
            frmImg = strip(khoang, 32, 32);
            isChangeFrame = true;
            break;
        case BULL_BOMB_BOSS_SMALL:
            img = stone;
            smoke = true;
            break;
        case BULL_SPEACIAL:
            img = balloonBull;
            smoke = true;
            break;
        case BULL_NUKE:
            frmImg = strip(nuke, 18, 39);
            isChangeFrame = true;
            break;
        case BULL_10_BOMB:
            img = CPlayer::bomb;
            break;
        case BULL_BALLOON_GUN:
            frmImg = strip(lazer, 19, 19);
            rotate = true;
            break;
        case BULL_AXIT:
            frmImg = strip(axit, 15, 15);
            rotate = true;
            break;
        case BULL_PINGPONG:
            frmImg = strip(pingBall, 14, 14);
            break;
        case BULL_LAZER_GIRL:
            img = sheet(9);
            // The beam takes its colour from this id's own frame of the sheet; getColor has a
            // fallback if the frame could not be cut.
            color = getColor(cutFrame(img, idBullet));
            longSmoke = GameScr::curGRAPHIC_LEVEL == 0;
            break;
        case BULL_SMOKE:
        case BULL_UFO:
            longSmoke = true;
            break;
        case BULL_BIG_HOLE:
            frmImg = strip(daodat2, 24, 24);
            isChangeFrame = true;
            break;
        case BULL_POISION:
            frmImg = strip(chatlong, 20, 20);
            isChangeFrame = true;
            break;
        default:
            break;
    }
}

// Samples the sixth pixel in row order. A missing picture, one with fewer than six pixels or a
// failed read gives the fallback red.
int32_t Bullet::getColor(const std::shared_ptr<mImage>& image) {
    constexpr int32_t FALLBACK = 0xFF2C2C;
    try {
        if (!image || mImage::widthOf(image) * mImage::heightOf(image) < 6) return FALLBACK;
        std::vector<int32_t> px(size_t(mImage::widthOf(image)) * size_t(mImage::heightOf(image)));
        image->getRGB(px, 0, mImage::widthOf(image), 0, 0, mImage::widthOf(image), mImage::heightOf(image));
        // Drops the alpha byte: 0xFF3366CC becomes 0x3366CC.
        return px[5] & 0xFFFFFF;
    } catch (const std::exception&) {
        return FALLBACK;
    }
}

// Picks the direction of the frame cycle once, at launch: forwards if the path starts to the right
// of the current player, backwards otherwise or when there is no player.
void Bullet::checkFrameDirect() {
    const auto cur = PM::getCurPlayer();
    if (cur && x > cur->x)
        isChangeFrame = true;
    else
        changeFrameLeft = true;
}

// Transform 0 draws the sprite as it is and 2 mirrors it. Kinds with translate set repeat the
// check on each tick, so they turn round when they cross the player's x.
void Bullet::checkTranslate() {
    const auto cur = PM::getCurPlayer();
    trans = (cur && x > cur->x) ? 0 : 2;
}

void Bullet::createSmoke(int8_t kind) {
    // One puff for every four calls. Both smoke and blackSmoke go through this one counter.
    if (++smokeDelay >= 4) {
        puff(x, y, kind);
        smokeDelay = 0;
    }
}

void Bullet::changeFrame(bool left) {
    const int32_t n = frmImg ? frmImg->nFrame : 0;
    // No frames, no cycle; this also keeps the wrap below from producing -1.
    if (n <= 0) return;
    if (left) {
        if (--curFrame < 0) curFrame = n - 1;
        return;
    }
    if (type == BULL_BOMBAY || type == BULL_BOMB_FLAG || type == BULL_EGG) {
        // Taken from the global tick, not counted here, so such projectiles animate in step: ticks
        // 0 and 1 show frame 0, ticks 2 and 3 show frame 1.
        curFrame = (GameScr::tickCount / 2) % 2;
    } else if (type == BULL_POISION) {
        // Half speed: the frame moves on even ticks only.
        if (CCanvas::gameTick % 2 == 0) ++curFrame;
    } else {
        ++curFrame;
    }
    // Also covers the two-frame formula on a strip with a single frame, where frame 1 falls back
    // to 0.
    if (curFrame >= n) curFrame = 0;
}

// Called when a projectile leaves the map. It withdraws the follow-up projectiles that were
// counted in advance and leaves one in nBull, this projectile itself, before finish reports it.
void Bullet::nBullUpdate() {
    if (type == BULL_4MISSILE) {
        isActiveMissile = false;
        BM::nBull = 1;
    } else if (type == BULL_EXPLORE_FLAG) {
        isActiveHammer = false;
        BM::nBull = 1;
    }
}

// Starts a bounce picture; fixedUpdate shows mainFrame + pos + pingColor for three ticks and then
// clears pingChange.
void Bullet::getPingPongFrame(int32_t main, int32_t offset) {
    mainFrame = main;
    pos = offset;
    pingChange = true;
}

// Lays a pair of dots on opposite sides of the projectile along the firing angle. Kind 1 adds a
// second, wider pair and uses a different dot for the inner one.
void Bullet::lazerBullUpdate(int32_t kind) {
    const int32_t a = CRes::fixangle(BM::angle);
    // The spread changes in one direction for three calls and then back for three, so the dots
    // weave. Every step after the first is 2 pixels.
    dis += changePositon ? dis_ChPosition : -dis_ChPosition;
    dis_ChPosition = 2;
    const int32_t c = CRes::cos(a), s = CRes::sin(a);
    // The sine and cosine are scaled by 1024, hence the shift by 10. y is subtracted because the
    // screen's y grows downwards.
    x_1 = x + ((c * dis) >> 10);
    y_1 = y - ((s * dis) >> 10);
    x_2 = x - ((c * dis) >> 10);
    y_2 = y + ((s * dis) >> 10);
    const int8_t dot = kind == 0 ? 7 : 13;
    puff(x_1, y_1, dot);
    puff(x_2, y_2, dot);
    if (kind == 1) {
        // Shifting by 9 instead of 10 doubles the distance: with dis 6 at angle 0 the inner pair
        // sits 6 pixels away and the outer pair 12.
        x_3 = x + ((c * dis) >> 9);
        y_3 = y - ((s * dis) >> 9);
        x_4 = x - ((c * dis) >> 9);
        y_4 = y + ((s * dis) >> 9);
        puff(x_3, y_3, 7);
        puff(x_4, y_4, 7);
    }
    if (++count >= 3) {
        count = 0;
        changePositon = !changePositon;
    }
}

// Burrows: each tick spent in land digs another hole, and the flight goes on. It explodes early on
// leaving the map at the sides or bottom, or at height 99 or above, so the caller must check
// removed afterwards.
void Bullet::undergUpdate() {
    if (MM::isLand(x, y)) {
        debrisAt(x, y, CRes::random(4), CRes::random(-8, -5), 2);
        CRes::err("===> undergUpdate() = " + std::to_string(type));
        MM::makeHole(x, y, BULL_UNDERGROUND, 1);
    }
    if (x < 0 || x > MM::mapWidth || y > MM::mapHeight || y <= 99) explode(4);
}

void Bullet::holeBulletUpdate() {
    // Sinks the position 2 pixels below the path point. The next tick reads the path again, so the
    // offset does not add up.
    y += 2;
    if (MM::isLand(x, y)) {
        CRes::err("===> holeBulletUpdate() = " + std::to_string(type));
        MM::makeHole(x, y - 5, BULL_HOLE, 2);
        debrisAt(x, y, CRes::random(5), CRes::random(5), 2);
        debrisAt(x, y, -CRes::random(5), CRes::random(5), 2);
    }
}

void Bullet::tornadoBullet() {
    puff(x, y, 1);
}

// One tick. The position is taken from the path first, the effects and special kinds work on it,
// and the cursor advances at the very end. An early return therefore leaves the cursor where it
// is, which some kinds use to stay on a point.
void Bullet::fixedUpdate() {
    if (removed) return;
    // Every index below relies on yPaint being at least as long as xPaint and on there being a
    // first point.
    if (xPaint.empty() || yPaint.size() < xPaint.size()) {
        finish(false);
        return;
    }
    const int32_t last = int32_t(xPaint.size()) - 1;
    if (paintCount > last) paintCount = last;
    if (paintCount < 0) paintCount = 0;
    // The previous position gives the flight direction and the step length further down. On the
    // first tick it equals the new one.
    const int32_t x0 = x, y0 = y;
    // 1. The path's point of this tick.
    x = xPaint[size_t(paintCount)];
    y = yPaint[size_t(paintCount)];

    // 2. Laser girl: parked on the mirror point, or ending without a beam.
    if (type == BULL_LAZER_GIRL) {
        // The projectile waits on the point before the last while its beam is drawn. The return at
        // the end of this block skips the advance and so holds it there.
        if (dXLaser != 0 && dYLaser != 0 && paintCount == last - 1) {
            // The mirror moves from the top of the arc, chosen in init, to the waiting point.
            xLG = x;
            yLG = y;
            // A mirror outside the map's sides gets no beam; the projectile explodes right there.
            if (xLG < 0 || xLG > MM::mapWidth) {
                explode(7);
                return;
            }
            // The beam first appears after 15 ticks of waiting. isPaintLazer then stays set, so
            // later rounds of this counter change nothing.
            if (++tL >= 15) {
                tL = 0;
                isPaintLazer = true;
            }
            // A beam that never reaches its end point would hold the shot for ever: it ends at its
            // end point after the cap. The beam grows per drawn frame while the logic may run many
            // ticks a frame at a higher match speed, so only the ticks in which it came no nearer
            // to its end count.
            const int64_t left = beamLeft();
            if (left < beamLeftSeen) {
                beamLeftSeen = left;
                beamTicks = 0;
            } else if (++beamTicks >= BEAM_TICK_CAP) {
                // Moves to the end point first, so the blast lands where the beam was heading and
                // not at the mirror.
                x = xPaint[size_t(last)];
                y = yPaint[size_t(last)];
                explode(2);
            }
            return;
        }
        // Without beam steps the projectile explodes as soon as it reaches its last point.
        if ((dXLaser == 0 || dYLaser == 0) && paintCount == last) {
            explode(8);
            return;
        }
    }
    // 3. Long trail.
    if (GameScr::curGRAPHIC_LEVEL != 2 && longSmoke)
        puff(x + CRes::random(-3, 3), y + CRes::random(-3, 3), 19);
    // 4. The robot rides one point behind its bullet.
    if (type == BULL_TELEPORT_2) {
        // Starting at 1 gives the rider a point behind the cursor. On a one-point path this puts
        // the cursor past the end, which step 5 handles.
        if (paintCount <= 0) paintCount = 1;
        const auto cur = PM::getCurPlayer();
        if (cur && cur->isJump) {
            // With the cursor at 4 the robot stands on point 3. For a one-point path min(1, 1) - 1
            // gives point 0, so the index stays in range.
            const size_t prev = size_t(std::min(paintCount, last + 1) - 1);
            cur->x = xPaint[prev];
            cur->y = yPaint[prev];
        }
    }
    // 5. The cursor lies past the last point (a one-point rider).
    if (paintCount > last) {
        paintCount = last;
        x = xPaint[size_t(last)];
        y = yPaint[size_t(last)];
        explode(9);
        return;
    }
    // 6, 7. Puff trails.
    if (smoke) createSmoke(0);
    if (blackSmoke) createSmoke(1);
    if (fireSmoke) puff(x + CRes::random(-7, 7), y + CRes::random(-7, 7), 21);
    // 8. The super-hit point.
    if (x == CPlayer::xSuper && y == CPlayer::ySuper) {
        Explosion::create(x, y, Explosion::EXPLODE_NORMAL);
        // From now on paint draws the spinning super-shot sprite behind the projectile.
        isSuper = true;
    }
    // 9. Ping-pong bounces.
    if (type == BULL_PINGPONG && pingFrame < int32_t(postion.size())) {
        const Position& p = postion[size_t(pingFrame)];
        const int32_t d = Smoke::checkWay(x0, y0, x, y);
        const int32_t offset = (d == 0 || d == 1) ? 3 : 1;
        // Bounces are taken strictly in order and need an exact match with a path point; until the
        // current one is met, later ones are not looked at.
        if (x == p.x && y == p.y) {
            getPingPongFrame(0, offset);
            ++pingFrame;
            // Each bounce moves on to the next group of four frames.
            pingColor += 4;
        }
        if (pingChange) {
            // From pingColor 0, the first bounce raises it to 4. With offset 3 frame 7 shows for
            // three ticks, with offset 1 frame 5, and then the resting frame 4.
            curFrame = mainFrame + pos + pingColor;
            if (++t >= 3) {
                t = 0;
                pingChange = false;
                curFrame = pingColor;
            }
        }
    }
    // A step of 10 pixels or more on either axis leaves a visible gap between trail puffs, so the
    // trails below add one at the midpoint.
    const bool longStep = std::abs(x - x0) >= 10 || std::abs(y - y0) >= 10;
    // 10. Long trail on long steps.
    if (longSmoke && longStep)
        puff((x + x0) / 2 + CRes::random(-3, 3), (y + y0) / 2 + CRes::random(-3, 3), 19);
    // 11. Feathers.
    if (chickenHair && CCanvas::gameTick % 10 == 0) debrisAt(x, y, CRes::random(4), CRes::random(-8, -5), 8);
    // 12. Fire trail on long steps.
    if (fireSmoke) {
        const int32_t r1 = CRes::random(-7, 7), r2 = CRes::random(-7, 7);
        if (longStep) puff((x + x0) / 2 + r1, (y + y0) / 2 + r2, 21);
    }
    // 13. Two-stage kinds.
    if (type == BULL_EXPLORE_FLAG || type == BULL_CHICKEN) {
        ++timecount;
        // Fires on one tick only, as timecount keeps growing past force2. A shot with a single
        // path has no second stage.
        if (BM::nOrbit >= 2 && timecount == BM::force2) {
            if (type == BULL_EXPLORE_FLAG) {
                isActiveHammer = true;
                // The three follow-up projectiles are counted before they exist, so the volley
                // cannot look finished in between. They are started by explode0, which checks
                // isActiveHammer.
                BM::nBull += 3;
                // Leaves without advancing, so the next tick stays on the same path point.
                return;
            }
            // The egg drops from the current position while the chicken flies on.
            if (GameScr::bm) GameScr::bm->activeEgg(x, y);
        }
    }
    // 14. Lasers, burrowers, tornado kinds.
    if (type == BULL_LAZER_FLAG) lazerBullUpdate(0);
    if (type == BULL_LAZER2) lazerBullUpdate(1);
    if (type == BULL_UNDERGROUND) {
        undergUpdate();
        // undergUpdate may have exploded it, and the steps below must not end it a second time.
        if (removed) return;
    }
    if (type == BULL_BIG_HOLE && MM::isLand(x, y)) {
        // Digs on every tick spent in land without stopping; the projectile still ends at its last
        // path point.
        debrisAt(x, y, CRes::random(4), CRes::random(-8, -5), 2);
        Explosion::create(x, y, Explosion::EXPLODE_NORMAL);
        CRes::err("===> fixedUpdate() = " + std::to_string(type));
        MM::makeHole(x, y, BULL_BIG_HOLE, 3);
    }
    if (type == BULL_HOLE) holeBulletUpdate();
    if (tonardo) tornadoBullet();
    // 15. Orientation.
    if (rotate) {
        const int32_t a = CRes::angle(x - x0, y - y0);
        // Splits the circle into sixteen steps of 22.5 degrees, rounding down: 90 gives frame 4,
        // 200 gives frame 8.
        curFrame = (2 * a) / 45;
        angleRotate = a;
        // Folds the second half of the circle onto frames 7 to 0, so eight frames serve all
        // directions: 8 becomes 7, 10 becomes 5, 15 becomes 0.
        if (type == BULL_BALLOON_GUN && curFrame >= 8) curFrame = 15 - curFrame;
    }
    // 16. Mirrored towards its side.
    if (translate) checkTranslate();
    // 17. Frames.
    if (isChangeFrame) {
        if (type == BULL_NUKE) {
            angle = CRes::angle(x - x0, y - y0);
            // Only exactly vertical flight sets the transform. Rising keeps the sprite upright
            // with smoke 15 pixels below; falling turns it and puts the smoke above. Any other
            // angle keeps the last transform.
            if (angle == -90 || angle == 270) {
                trans = 0;
                if (CCanvas::gameTick % 2 == 0) puff(x, y + 15, 15);
            } else if (angle == 90) {
                trans = 3;
                if (CCanvas::gameTick % 2 == 0) puff(x, y - 15, 15);
            }
        }
        changeFrame(false);
    } else if (changeFrameLeft) {
        changeFrame(true);
    }
    // 18. The air-strike flag darkens the view.
    if (type == BULL_BOMB_FLAG && GameScr::curGRAPHIC_LEVEL == 0) GameScr::isDarkEffect = true;
    // 19. Sparkles.
    if (type == BULL_METEOR_FLAG || type == BULL_FREEZE) {
        puff(x - CRes::random(5), y - CRes::random(5), 11);
        puff(x + CRes::random(5), y + CRes::random(5), 11);
        puff(x + CRes::random(5), y - CRes::random(5), 11);
    }
    // 20. The sky laser's timer.
    if (type == BULL_LAZER && !lazerStop) {
        ++explDelay;
        // The sky laser ends by this timer and not by its path, and without another blast.
        if (explDelay >= 26) {
            finish(true);
            return;
        }
        // Together with the flag set in initBulletType this gives three blasts: one on the first
        // tick, then at counts 5 and 8.
        if (explDelay == 5 || explDelay == 8) lazerShoot = true;
        if (lazerShoot) {
            // Cleared before the blast so that each request explodes once.
            lazerShoot = false;
            explode(10);
        }
    }
    // 21. Water and glass splash.
    if (MM::isHaveWaterOrGlass && !isWaterBum)
        if (MM::checkWaterBum(x, y, type == BULL_CANNON ? 1 : 0)) isWaterBum = true;
    // 22. Leaving the map (no limit above it).
    const int32_t margin = type == BULL_CHICKEN ? 500 : 100;
    if (x < -margin || x > MM::mapWidth + margin || y > MM::mapHeight + 100) {
        // No explosion follows, so the darkened view is lifted here.
        if (GameScr::isDarkEffect) GameScr::isDarkEffect = false;
        // The leaving point has to be stored before finish, which passes it to the manager.
        x_Last = x;
        y_Last = y;
        nBullUpdate();
        finish(false);
        return;
    }
    // 23. Advance, or end at the last point.
    if (paintCount < last) {
        // The last point is played for a full tick of its own; the end is handled on the tick that
        // finds the cursor already there.
        ++paintCount;
        return;
    }
    if (type == BULL_4MISSILE) {
        // With a single path there is nothing to follow. Otherwise the four missiles are armed and
        // counted before explode, which starts them while this projectile is still ending.
        if (BM::nOrbit == 1) {
            BM::nBull = 1;
        } else {
            isActiveMissile = true;
            BM::nBull = 4;
        }
    }
    // The sky laser stays on its last point until the timer above finishes it.
    if (type != BULL_LAZER) explode(11);
}

// The single way out. removed is set before the manager is told, so a second call, even from
// within removeBullet, has no effect.
void Bullet::finish(bool exploded) {
    if (removed) return;
    removed = true;
    if (GameScr::bm) GameScr::bm->removeBullet(this, exploded, x, y, x_Last, y_Last, whoShot);
}

// Wraps explode0 in the begin and end hooks. The code only names the calling place in the log.
void Bullet::explode(int32_t code) {
    const bool scoped = qsBeginBoom && qsBeginBoom(*this);
    struct Scope {
        bool on;
        // A destructor, so the end hook also runs when the explosion throws.
        ~Scope() {
            if (on && qsEndBoom) qsEndBoom();
        }
    } scope{scoped};
    explode0(code);
}

void Bullet::explode0(int32_t code) {
    CRes::err("===> explode() = " + std::to_string(type) + " ___  index " + std::to_string(code));
    VipFx::bulletBoom(*this);
    // Hurt animations of the combatants in the blast box.
    if (type != BULL_TELEPORT && type != BULL_RANG_CUA && type != BULL_MOUSE && type != BULL_HOLE) {
        for (const auto& p : PM::p) {
            if (!p) continue;
            // The box is 34 pixels square, about the body above the feet: a player at (200, 300)
            // is hurt by a blast from (183, 271) to (217, 305).
            const int32_t px = p->x - 12, py = p->y - 24;
            if (CRes::inRect(x, y, px - 5, py - 5, 34, 34)) p->activeHurt(p->look == 0 ? 0 : 2);
        }
    }
    // May be null, so each strike below is guarded and the rest of the explosion still happens.
    BM* bm = GameScr::bm.get();
    switch (type) {
        case BULL_MINI_BOMB:
        case BULL_TIME_BOMB:
            Explosion::create(x, y, Explosion::TELEPORT);
            break;
        case BULL_BOMB_FLAG:
            if (bm) bm->activeAirplane(x, y);
            break;
        case BULL_LAZER_FLAG:
            CRes::err("===> type == BULL_LAZER_FLAG ACTIVE Lazer ");
            if (bm) bm->activeLazer(x, y);
            break;
        case BULL_TORNADO:
            if (bm) bm->activeTornado(x, y);
            break;
        case BULL_METEOR_FLAG:
            if (bm) bm->activeMeteor(x, y, 0);
            break;
        case BULL_TRAI_PHA_FLAG:
            Explosion::create(x, y, Explosion::EXPLODE_NORMAL);
            if (bm) bm->activeMortarBum(x, y);
            break;
        case BULL_EXPLORE_FLAG: {
            // Armed only if the second stage was reached in flight; a flag that lands earlier is
            // an ordinary explosion.
            if (isActiveHammer && bm) bm->activeExplore(0, 0, x, y, vx, vy, 0, 0);
            Explosion::create(x, y, Explosion::EXPLODE_NORMAL);
            const bool inPlayer = qsInPlayer && qsInPlayer(x, y);
            // Once the hammer stage has begun, a blast in open air with no player there digs
            // nothing. An unarmed flag always digs.
            if (!isActiveHammer || MM::isLand(x, y) || inPlayer) MM::makeHole(x, y, BULL_EXPLORE_FLAG, 4);
            break;
        }
        case BULL_4MISSILE:
            if (isActiveMissile && bm) bm->active4Missle(0, 0, 0, 0);
            Explosion::create(x, y, Explosion::EXPLODE_NORMAL);
            MM::makeHole(x, y, BULL_4MISSILE, 5);
            break;
        case BULL_MISSILE_RAIN_FLAG:
            if (bm) bm->activeMissleRain(x, y);
            Explosion::create(x, y, Explosion::EXPLODE_NORMAL);
            break;
        case BULL_HOLE:
            // Writes the current player's unchanged position back for the shooter: this kind digs
            // but does not move anyone.
            if (const auto cur = PM::getCurPlayer())
                PM::updatePlayerXY(whoShot, int16_t(cur->x), int16_t(cur->y));
            Explosion::create(x, y, Explosion::TELEPORT);
            break;
        case BULL_TELEPORT:
        case BULL_TELEPORT_2: {
            // The shooter takes over the landing point, then falls from there if there is no
            // ground beneath.
            PM::updatePlayerXY(whoShot, int16_t(x), int16_t(y));
            if (const auto shooter = PM::at(whoShot)) {
                shooter->falling = true;
                shooter->active = false;
            }
            const auto cur = PM::getCurPlayer();
            if (cur && cur->isJump) {
                // Undoes the flight pose set in checkBackBody and throws up debris in place of the
                // teleport effect.
                if (cur->gun == CPlayer::GUN_BUG_ROBOT) {
                    cur->frameleg_1 = 0;
                    cur->yBugBack = 8;
                    debrisAt(x, y, CRes::random(4), CRes::random(-8, -5), 3);
                    debrisAt(x, y, CRes::random(3), CRes::random(-8, -4), 3);
                    debrisAt(x, y, CRes::random(2), CRes::random(-8, -4), 3);
                } else if (cur->gun == CPlayer::GUN_ROBOT) {
                    cur->isBum = false;
                    cur->isFly = false;
                }
            } else {
                Explosion::create(x, y, Explosion::TELEPORT);
            }
            break;
        }
        case BULL_WEB:
        case BULL_WEB3: {
            // The offsets put the web around the impact and not to its lower right.
            auto tile = std::make_shared<CMap>(webId, x - 21, y - 20, CMap::MANGNHEN, true);
            ++webId;
            // Taken before addMap, while the size still equals the position of the next tile to be
            // appended.
            tile->index = int32_t(MM::maps.size());
            MM::addMap(tile);
            Explosion::create(x, y, Explosion::TELEPORT);
            break;
        }
        case BULL_UFO:
            break;
        case BULL_AXIT:
            Explosion::create(x, y, Explosion::POISON);
            MM::makeHole(x, y, BULL_AXIT, 6);
            break;
        default:
            blast();
            break;
    }
    // The sky laser stays until its own timer ends it.
    if (type != BULL_LAZER) finish(true);
    // A pending position request is answered once, after the explosion has moved any teleported
    // player.
    if (CPlayer::isGetPosition) {
        PM::getXYResult();
        CPlayer::isGetPosition = false;
    }
}

// The ordinary explosion: a crater, flying debris, an effect by kind and the blast sound. explode0
// sends here every kind without a case of its own.
void Bullet::blast() {
    MM::makeHole(x, y, type, 7);
    // Sets how often debris kind 3 appears: one in two for the listed types, one in three for the
    // others. The rest is kind 2.
    const int32_t n = (type == 0 || type == 3 || type == 7 || type == 31 || type == 32) ? 2 : 3;
    // These shots also pass here for the blast at the muzzle, so the current player disappears at
    // launch.
    if (type == BULL_BOMB_BOSS || type == BULL_BOMB_BOSS_SMALL)
        if (const auto cur = PM::getCurPlayer()) cur->isPaint = false;
    // Three explosions side by side, 30 pixels apart, the outer two 5 pixels lower.
    auto three = [&](bool smokeToo) {
        const int32_t pts[3][2] = {{x - 30, y + 5}, {x, y}, {x + 30, y + 5}};
        for (const auto& p : pts) Explosion::create(p[0], p[1], Explosion::EXPLODE_NORMAL);
        if (smokeToo)
            for (const auto& p : pts) puff(p[0], p[1], 4);
    };
    if (type == BULL_BOMB_BOSS) {
        three(true);
        debrisAt(x, y, CRes::random(4), CRes::random(-8, -5), 3);
        debrisAt(x, y, CRes::random(3), CRes::random(-8, -4), 3);
        debrisAt(x, y, CRes::random(2), CRes::random(-8, -4), 3);
    }
    // Each pass throws one piece to either side, four in all. Negative vertical speed sends them
    // up.
    for (int pass = 0; pass < 2; ++pass) {
        const int32_t r = CRes::r.nextInt(n);
        const int8_t kind = type == BULL_CHICKEN ? 8 : (r == 0 ? 3 : 2);
        debrisAt(x, y, std::abs(CRes::random(4)), -CRes::random(8, 10), kind);
        debrisAt(x, y, -std::abs(CRes::random(4)), -CRes::random(8, 10), kind);
    }
    switch (type) {
        case BULL_BOMBAY:
            three(true);
            break;
        case BULL_LAZER:
            // 20 pixels lower, where the foot of the drawn beam ends.
            Explosion::create(x, y + 20, Explosion::EXPLODE_NORMAL);
            puff(x, y, 4);
            break;
        case BULL_CHICKEN:
            debrisAt(x, y, CRes::random(4), CRes::random(-8, -5), 10);
            break;
        case BULL_MOUSE:
            three(false);
            debrisAt(x, y, CRes::random(4), CRes::random(-8, -5), 9);
            break;
        case BULL_ROBOT_ATTACK: {
            const auto cur = PM::getCurPlayer();
            if (!cur || cur->gun != CPlayer::GUN_BIG_ROBOT) {
                Explosion::create(x - 15, y + 15, Explosion::EXPLODE_NORMAL);
                Explosion::create(x + 15, y + 15, Explosion::EXPLODE_NORMAL);
            }
            break;
        }
        // This and the similar cases below raise a screen-wide effect and leave its centre for the
        // game screen to draw.
        case BULL_NUKE:
            GameScr::whiteEffect = true;
            GameScr::xNuke = x;
            GameScr::yNuke = y;
            break;
        case BULL_LAZER2:
            GameScr::electricEffect = true;
            GameScr::xElectric = x;
            GameScr::yElectric = y;
            break;
        case BULL_FREEZE:
            GameScr::freezeEffect = true;
            GameScr::xFreeze = x;
            GameScr::yFreeze = y;
            break;
        case BULL_SUICIDE:
            GameScr::suicideEffect = true;
            GameScr::xSuicide = x;
            GameScr::ySuicide = y;
            Camera::shaking = 2;
            break;
        case BULL_POISION:
            GameScr::poisonEffect = true;
            GameScr::xPoison = x;
            GameScr::yPoison = y;
            break;
        case BULL_UFO_LAZER:
            // Adds a beam from each living UFO player to the impact, whoever fired.
            for (const auto& p : PM::p)
                if (p && p->gun == CPlayer::GUN_UFO && p->getState() != CPlayer::PSTATE_DIE)
                    BM::lazerPosition.emplace_back(p->x, p->y, x, y);
            BM::activeUFOLazer = true;
            break;
        case BULL_BALLOON_LAZER:
            // The beam needs its shooter as the starting point; without one only the electric
            // flash appears.
            if (const auto shooter = PM::at(whoShot))
                if (auto* sm = smokes()) sm->addLazer(shooter->x, shooter->y, x, y, 0);
            GameScr::electricEffect = true;
            GameScr::xElectric = x;
            GameScr::yElectric = y;
            break;
        case BULL_10_BOMB:
        case BULL_PINGPONG:
            Explosion::create(x, y, Explosion::NUKE);
            break;
        case BULL_BALLOON_GUN:
            Explosion::create(x, y, Explosion::ELECTRIC_2);
            break;
        case BULL_SMOKE:
            Explosion::create(x, y, Explosion::EYE_SMOKE);
            break;
        default:
            // A plain shot leaves the switch here; everything below is for critical shots and ends
            // with a camera shake.
            if (!criticalShot()) {
                if (type == BULL_LAZER_GIRL) {
                    Explosion::create(x, y, Explosion::ELECTRIC_2);
                } else {
                    Explosion::create(x, y, Explosion::EXPLODE_NORMAL);
                    puff(x, y, 4);
                }
                break;
            }
            if (type == BULL_CANNON) {
                Explosion::create(x, y, Explosion::EXPLODE_NORMAL);
                Explosion::create(x - 35, y, Explosion::EXPLODE_NORMAL);
                Explosion::create(x + 35, y, Explosion::EXPLODE_NORMAL);
            } else if (type == BULL_ROCKET || type == BULL_CHUOI || type == BULL_EGG) {
                Explosion::create(x, y, Explosion::NUKE);
            } else if (type == BULL_LAZER_GIRL) {
                // Three beams strike the impact from random points along the visible width at the
                // top of the map.
                for (int i = 0; i < 3; ++i)
                    BM::lazerPosition.emplace_back(CRes::random(Camera::x, Camera::x + CCanvas::width), 0, x,
                                                   y);
                BM::activeUFOLazer = true;
                Explosion::create(x, y, Explosion::EXPLODE_NORMAL);
            } else {
                Explosion::create(x, y, Explosion::EXPLODE_NORMAL);
                puff(x, y, 4);
            }
            Camera::shaking = 2;
            break;
    }
    mSound::playSound(0, mSound::volumeSound, 2);
}

// --- Drawing -------------------------------------------------------------------------------------

void Bullet::paint(mGraphics& g) {
    // Hides the projectile and its effects when the robot is drawn flying in its place.
    if (notPaint) return;
    VipFx::bulletUnder(g, *this);
    // Has no sprite here, and the effects layer on top is skipped too.
    if (type == BULL_BOMB_BOSS) return;
    if (isSuper && superShoot) {
        // Counts drawn frames, not ticks, through five squares of 32 pixels.
        if (++sFrame >= 5) sFrame = 0;
        g.drawRegion(superShoot, 0, sFrame * 32, 32, 32, 0, x, y, CENTRED, false);
    }
    const int32_t drawY = y;
    if (dan) {
        CCanvas::rotateImage(dan, angleRotate, g, x, drawY, true);
    } else if (frmImg) {
        if (type == BULL_PROTON || type == BULL_MORTAR) {
            // Strips holding 2 (proton) or 4 (mortar) frames per sprite id.
            const int32_t per = type == BULL_PROTON ? 2 : 4;
            frmImg->drawRegionFrame(curFrame, x, drawY, 0, CENTRED, g, idBullet, per);
        } else {
            frmImg->drawFrame(curFrame, x, drawY, trans, CENTRED, g, false);
        }
    } else if (img) {
        if ((type >= 0 && type <= 8) || type == BULL_LAZER_GIRL) {
            // The sheet is a column of squares as wide as the picture: at width 20, id 3 starts at
            // height 60.
            const int32_t w = mImage::widthOf(img);
            g.drawRegion(img, 0, idBullet * w, w, w, 0, x, drawY, CENTRED, false);
        } else {
            g.drawImage(img, x, drawY, CENTRED, false);
        }
    } else if (!lazerStop) {
        paintLazer(g);
    }
    if (type == BULL_LAZER_GIRL && isPaintLazer) paintLazerGirl(g);
    VipFx::bulletOver(g, *this);
}

// Draws the sky laser as stacked bars, from a wide pale one to a narrow strong one, that thin out
// as explDelay grows.
void Bullet::paintLazer(mGraphics& g) {
    struct Bar {
        int32_t offset, width, colour;
    };
    // Each bar is centred on 10, which is x once left is added: offset 2 with width 16 and offset
    // 8 with width 4 both have their middle there.
    static const std::vector<Bar> kStages[4] = {
        {{0, 20, 0xFFEAED}, {2, 16, 0xFFAEB7}, {5, 10, 0xFF6673}, {8, 4, 0xF0424F}},
        {{3, 14, 0xFFEAED}, {5, 10, 0xFF6673}, {8, 4, 0xF0424F}},
        {{6, 8, 0xFFEAED}, {8, 4, 0xF0424F}},
        {{8, 4, 0xFFEAED}},
    };
    int stage;
    // Full width through count 14, thinner at 15, 17 and 20, and nothing from 23 until the timer
    // ends at 26.
    if (explDelay <= 14)
        stage = 0;
    else if (explDelay <= 16)
        stage = 1;
    else if (explDelay <= 19)
        stage = 2;
    else if (explDelay <= 22)
        stage = 3;
    else
        return;
    const int32_t left = x - 10;
    for (const Bar& b : kStages[stage]) {
        g.setColor(b.colour);
        // Starts 500 pixels above the map's top and reaches 20 below the projectile: -500 + y +
        // 520 = y + 20.
        g.fillRect(left + b.offset, -500, b.width, y + 520, false);
    }
}

int64_t Bullet::beamLeft() const {
    // Pixels still to grow, rising to the mirror and then down to the end point's height.
    const int64_t y0 = yPaint[0], yEnd = yPaint.back();
    // Growth is stored as a negative amount. With the mirror at 100, the end at 400 and yLaser2 at
    // -80 the tip is at 180, so 220 pixels remain.
    if (isMirror) return yEnd - (int64_t(yLG) - yLaser2);
    // From 300 with yLaser1 at -50 and the mirror at 100, 150 pixels remain to the mirror; with
    // the end at 400 another 300 follow, 450 in all.
    return std::max<int64_t>(0, y0 + yLaser1 - yLG) + (yEnd - yLG);
}

// Draws the beam and also grows it: up to the mirror by one step per drawn frame, then down to the
// end point, with the camera following the tip. Reaching the end explodes the projectile from
// inside the drawing.
void Bullet::paintLazerGirl(mGraphics& g) {
    const int32_t c = BM::critical == 1 ? 0x0AF552 : color;
    const int32_t x0 = xPaint[0], y0 = yPaint[0];
    const int32_t xEnd = xPaint.back(), yEnd = yPaint.back();
    if (!isMirror) {
        xLaser1 += dXLaser;
        yLaser1 += dYLaser;
        if (GameScr::cam) GameScr::cam->setTargetPointMode(x0 + xLaser1, y0 + yLaser1);
        // dYLaser has to be negative for the tip to rise to the mirror. An overshoot is pulled
        // back exactly onto it before the second half starts.
        if (y0 + yLaser1 < yLG) {
            xLaser1 = xLG - x0;
            yLaser1 = yLG - y0;
            isMirror = true;
        }
    } else {
        if (GameScr::cam) GameScr::cam->setTargetPointMode(xLG + xLaser2, yLG - yLaser2);
        if (yLG - yLaser2 >= yEnd) {
            // The explosion uses the current position, so it is moved from the mirror to the end
            // point first.
            x = xEnd;
            y = yEnd;
            explode(2);
            return;
        }
        const int64_t now = mSystem::currentTimeMillis();
        // The stamp is set 20 ms ahead and must be more than 20 ms old, so the second half grows
        // by one step at most every 41 ms, however fast frames are drawn.
        if (now - timeDelayPaint > 20) {
            xLaser2 += dXLaser;
            yLaser2 += dYLaser;
            timeDelayPaint = now + 20;
        }
    }
    // The lowest detail draws a single line instead of the bundle below.
    if (GameScr::curGRAPHIC_LEVEL == 2) {
        g.setColor(c);
        g.drawLine(x0, y0, x0 + xLaser1, y0 + yLaser1, true);
        if (isMirror) g.drawLine(xLG, yLG, xLG + xLaser2, yLG - yLaser2, true);
        return;
    }
    for (int32_t i = 0; i < n1; ++i) {
        g.setColor(i >= 4 && i <= 6 ? 0xFFFFFF : c);
        const int32_t d = i - 5;
        g.drawLine(x0 + d, y0, x0 + xLaser1 + d, y0 + yLaser1, false);
        if (isMirror) g.drawLine(xLG + d, yLG, xLG + xLaser2 + d, yLG - yLaser2, true);
    }
}

// --- Class operations ----------------------------------------------------------------------------

int8_t Bullet::setBulletType(int32_t gun) {
    CRes::err("======> setBulletType = " + std::to_string(gun));
    switch (gun) {
        case CPlayer::GUN_AK:
            return BULL_AK;
        case CPlayer::GUN_PROTON:
            return BULL_PROTON;
        case CPlayer::GUN_CHUOI:
            return BULL_CHUOI;
        case CPlayer::GUN_ROCKET:
            return BULL_ROCKET;
        case CPlayer::GUN_MORTAR:
            return BULL_MORTAR;
        case CPlayer::GUN_CHICKEN:
            return BULL_CHICKEN;
        case CPlayer::GUN_BOOMERANG:
            return BULL_BOOMERANG;
        case CPlayer::GUN_HAMMER:
            return BULL_EXPLORE_FLAG;
        case CPlayer::GUN_LASER_GIRL:
            return BULL_LAZER_GIRL;
        case CPlayer::GUN_PINGPONG:
            return BULL_PINGPONG;
        case CPlayer::GUN_ROBOT:
            return BULL_BOSS_MISSILE;
        case CPlayer::GUN_BIG_ROBOT:
            return BULL_NUKE;
        // Guns without a kind of their own fire the cannon's projectile.
        default:
            return BULL_CANNON;
    }
}

bool Bullet::isFlagBull(int32_t t) {
    // Written as plain numbers, so the list has to be kept in step with the type constants by
    // hand.
    return t == 4 || t == 14 || t == 16 || t == 23 || t == 28;
}

bool Bullet::isDoubleBull(int32_t t) {
    return t == 17 || t == 19;
}

// Walks the line pixel by pixel and returns the first land point, both ends included. A
// zero-length line tests its one point.
std::optional<std::array<int32_t, 2>> Bullet::getCollisionPoint(int32_t x1, int32_t y1, int32_t x2,
                                                                int32_t y2) {
    const int32_t dx = x2 - x1, dy = y2 - y1;
    const int32_t sx = dx > 0 ? 1 : dx < 0 ? -1 : 0, sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
    const bool xMajor = std::abs(dx) > std::abs(dy);
    const int32_t longest = std::max(std::abs(dx), std::abs(dy)),
                  shortest = std::min(std::abs(dx), std::abs(dy));
    int32_t numerator = longest / 2;
    int32_t px = x1, py = y1;
    for (int32_t i = 0; i <= longest; ++i) {
        if (MM::isLand(px, py)) return std::array<int32_t, 2>{px, py};
        // Integer line stepping: the short axis moves when the sum reaches the longer length. From
        // (0, 0) to (4, 2) the points are (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
        numerator += shortest;
        if (numerator >= longest) {
            numerator -= longest;
            px += sx;
            py += sy;
        } else if (xMajor) {
            px += sx;
        } else {
            py += sy;
        }
    }
    return std::nullopt;
}

int16_t Bullet::min(const std::vector<int16_t>& values) {
    // An empty list gives 0; init does not reach that case, as its path has at least one point.
    int16_t m = values.empty() ? 0 : values[0];
    for (int16_t v : values) m = std::min(m, v);
    return m;
}

// Returns the class state to its starting values. Projectiles still alive keep the pictures they
// hold, since those are shared pointers.
void Bullet::reset() {
    BULLset_WIND_AFFECT.clear();
    dXLaser = dYLaser = 0;
    webId = 200;
    qsQuiet = false;
    qsBeginBoom = nullptr;
    qsEndBoom = nullptr;
    qsInPlayer = nullptr;
    for (auto* i : {&bomb,        &bomb_flag, &grenadeImg, &webImg,  &chuoiImg2,    &chicken2,    &rocket2,
                    &egg,         &egg2,      &mouse,      &cannon2, &boomerangBig, &meteor,      &mortar,
                    &rainmissile, &khoang,    &daodat,     &daodat2, &saobang,      &imgGun,      &nuke,
                    &lazer,       &chatlong,  &superShoot, &axit,    &stone,        &balloonBull, &pingBall})
        i->reset();
    // Without this the cleared pictures would stay null, because loadImages would return at once.
    imagesLoaded = false;
}
