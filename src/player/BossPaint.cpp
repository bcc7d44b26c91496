// Drawing of the bosses in map coordinates: each kind's multi-part picture, the boss health bar,
// and the gift-box images. The drawing counters (jets, propellers, bubble, beam) advance once per
// drawn frame.

#include <array>
#include <exception>
#include <string>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "map/Background.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/FrameImage.h"
#include "player/Boss.h"

namespace {

// The HC anchors put the picture's middle column on x and its bottom, middle or top on y, so
// drawing at (x, y) with BOTTOM stands a boss on its feet.
constexpr int32_t HC_BOTTOM = mGraphics::HCENTER | mGraphics::BOTTOM;
constexpr int32_t HC_VCENTER = mGraphics::HCENTER | mGraphics::VCENTER;
constexpr int32_t HC_TOP = mGraphics::HCENTER | mGraphics::TOP;
constexpr int32_t RIGHT_BOTTOM = mGraphics::RIGHT | mGraphics::BOTTOM;

// A frame of the combatant's strip; nothing while the strip or its image is absent.
void drawFrame(const std::shared_ptr<FrameImage>& strip, int32_t frame, int32_t x, int32_t y, int32_t transform,
               int32_t anchor, mGraphics& g) {
    if (strip) strip->drawFrame(frame, x, y, transform, anchor, g);
}

// The rocket-jet frame: the counter runs 0 to 9 per draw, the second frame in its last four draws.
void stepJet(int32_t& tFire, int32_t& fireFrame) {
    if (++tFire == 10) tFire = 0;
    fireFrame = tFire > 5 ? 1 : 0;
}

}  // namespace

void Boss::loadImages() {
    // Raised before the attempt, so a failed load is not repeated for every new boss; reset()
    // lowers it again.
    imagesLoaded = true;
    try {
        for (auto [image, path] : {std::pair{&gift_1, "/item/box.png"}, {&bongbong, "/item/bongbong.png"},
                                   {&gift_2, "/item/box2.png"}, {&gift_empty, "/item/boxEmpty.png"}}) {
            *image = mImage::createImage(path);
            // The first failure ends the loop: without box2.png, gift_1 and bongbong are kept but
            // gift_2 and gift_empty stay absent. The catch below turns this into a warning, so the
            // boss is still built.
            if (!*image) throw std::runtime_error(std::string("cannot load ") + path);
        }
    } catch (const std::exception& e) {
        CRes::warn(std::string("Boss images: ") + e.what());
    }
}

void Boss::paint(mGraphics& g) {
    if (!isPaint) return;
    // Cases that break go on to painthpChange() at the end; those that return skip that call here,
    // and some of them leave the drawing to CPlayer::paint().
    switch (gun) {
        case GUN_BUG_ROBOT:
            paintBugRobot(g);
            paintBossHP(g, 50);
            break;
        case GUN_ROBOT:
            if (isFly || isBum) {
                stepJet(tFire, fireFrame);
                g.drawRegion(imgFire, 0, 10 * fireFrame, 5, 10, mGraphics::TRANS_NONE, x - 5, y + 2, HC_TOP, false);
                g.drawRegion(imgFire, 0, 10 * fireFrame, 5, 10, mGraphics::TRANS_NONE, x + 5, y + 2, HC_TOP, false);
            }
            CPlayer::paint(g);
            return;
        case GUN_BIG_ROBOT:
            paintBigRobot(g);
            paintBossHP(g, 60);
            break;
        case GUN_UFO:
            paintUFO(g);
            paintBossHP(g, 55);
            break;
        case GUN_BOSS_KHICAU:
            paintKhiCau(g);
            return;
        case GUN_BOSS_GUNKHICAU:
            paintGunKhiCau(g);
            paintBossHP(g, -7);
            break;
        case GUN_BOSS_BOMBKHICAU:
            paintBombKhiCau(g);
            paintBossHP(g, -7);
            break;
        case GUN_FAN1:
            paintFan1(g);
            paintBossHP(g, 30);
            break;
        case GUN_BOSS_EYEKHICAU:
            paintEye(g);
            paintBossHP(g, 15);
            break;
        case GUN_BOSS_SPIDER:
            paintSpider(g);
            paintBossHP(g, 48);
            break;
        case GIFT_1:
            // Drawn at yGift_1, not y, because the box may still be dropping; it vanishes at 0 hp
            // even before the state changes.
            if (state != PSTATE_DIE && hp > 0) g.drawImage(gift_1, x, yGift_1, HC_BOTTOM, false);
            return;
        case GIFT_2:
            if (state == PSTATE_DIE) return;
            if (++tG == 10) tG = 0;
            frameG = tG > 4 ? 1 : 0;
            // The box comes first and 8 pixels higher, so the bubble is laid over it.
            g.drawImage(gift_2, x, yGift_2 - 8, HC_BOTTOM, false);
            g.drawRegion(bongbong, 0, 35 * frameG, 35, 35, mGraphics::TRANS_NONE, x, yGift_2, HC_BOTTOM, false);
            return;
        case GHOST:
        case GHOST_2:
            paintGhost(g, gun == GHOST ? 0 : 1);
            paintBossHP(g, 40);
            break;
        default:
            CPlayer::paint(g);
            return;
    }
    painthpChange(g);
}

void Boss::paintBugRobot(mGraphics& g) {
    int32_t transform;
    if (look == RIGHT) {
        transform = mGraphics::TRANS_NONE;
        // Frames outside 1 to 3 keep the offsets of the last draw. The left side uses the same
        // numbers with x negated.
        switch (curFrame) {
            case 1: deltaX1 = 15, deltaY1 = 0; break;
            case 2: deltaX1 = 15, deltaY1 = -5; break;
            case 3: deltaX1 = 7, deltaY1 = -12; break;
            default: break;
        }
        deltaX2 = 4;
    } else {
        transform = mGraphics::TRANS_MIRROR;
        switch (curFrame) {
            case 1: deltaX1 = -15, deltaY1 = 0; break;
            case 2: deltaX1 = -15, deltaY1 = -5; break;
            case 3: deltaX1 = -7, deltaY1 = -12; break;
            default: break;
        }
        deltaX2 = -4;
    }
    // The recoil is stored mirrored while the robot faces left (the next draw mirrors it back).
    if (look == LEFT) xBugBack = -xBugBack;
    // Frame 1 recoils sideways, frame 3 vertically and frame 2 both ways. The legs get neither
    // recoil nor bob, so the feet stay put.
    const int32_t bx = (curFrame == 1 || curFrame == 2) ? xBugBack : 0;
    const int32_t by = (curFrame == 2 || curFrame == 3) ? yBugBack : 0;
    g.drawRegion(bugbody, 0, 30 * framebd_1, 42, 30, transform, x - deltaX2 + bx, y - 10 + deltaY + by, HC_BOTTOM,
                 false);
    g.drawRegion(bugleg, 0, 25 * frameleg_1, 44, 25, transform, x, y, HC_BOTTOM, false);
    // The draw itself changes the frame: offsets were chosen above for the old one, so frame 1's
    // own offsets come in with the next draw. A dead robot, set to 0 every tick, is shown with
    // frame 1.
    if (curFrame == 0 || curFrame == 6) curFrame = 1;
    drawFrame(pFrameImg, curFrame, x + deltaX1 + bx, y - 15 + deltaY + deltaY1 + by, look, HC_BOTTOM, g);
}

void Boss::paintBigRobot(mGraphics& g) {
    if (state == PSTATE_DIE) {
        g.drawImage(robotInjured, x, y, HC_BOTTOM, false);
        return;
    }
    if (curFrame >= 4) curFrame = 1;
    g.drawImage(robotLeg, x, y, HC_BOTTOM, false);
    deltaX1 = (curFrame == 2 || curFrame == 3) ? -15 : -20;
    // Frame 3 is anchored by its bottom edge, so it extends upward from the given point; the
    // others are centred on it.
    const int32_t arm = curFrame == 3 ? HC_BOTTOM : HC_VCENTER;
    // The order makes the depth: this arm, then the body over it, then the second arm on top.
    drawFrame(pFrameImg, curFrame, x + deltaX1, y - 22 + deltaY, mGraphics::TRANS_NONE, arm, g);
    g.drawImage(robotBody, x - 1, y - 10 + deltaY, HC_BOTTOM, false);
    drawFrame(pFrameImg, curFrame, x, y - 20 + deltaY, mGraphics::TRANS_NONE, arm, g);
    if (isBum) {
        stepJet(tFire, fireFrame);
        for (const int32_t dx : {-10, 10, -15, 15})
            g.drawRegion(imgFire, 0, 10 * fireFrame, 5, 10, mGraphics::TRANS_NONE, x + dx, y, HC_TOP, false);
    }
}

void Boss::paintUFO(mGraphics& g) {
    const int32_t ux = x + dxUFO, uy = y + dyUFO;
    const int32_t row = state == PSTATE_HURT ? 46 : state == PSTATE_DIE ? 92 : 0;
    g.drawRegion(imgUFO, 0, row, 51, 46, mGraphics::TRANS_NONE, ux, uy, HC_BOTTOM, false);
    if (state == PSTATE_DIE) return;
    g.drawRegion(imgUFOFire, 0, CCanvas::gameTick % 3 == 0 ? 0 : 11, 16, 11, mGraphics::TRANS_NONE, ux, uy - 5, HC_TOP,
                 false);
    if (!isPointActive) return;
    // The ground beam: a white core between teal edges, pulsing between 8 lines and none.
    const int32_t half = wLazer / 2, third = wLazer / 3;
    for (int32_t i = 0; i < wLazer; ++i) {
        g.setColor(half - third < i && i < half + third ? 0xFFFFFF : 0x59BBBB);
        g.drawLine(ux - half + i, uy, ux - half + i, yPoint, false);
    }
    // The direction turns before the step, so the width stays within 0 and 8. Steps are taken on
    // even ticks but once per draw, so several draws in one tick would take several.
    if (wLazer == 0) changeSign = true;
    if (wLazer == 8) changeSign = false;
    if (CCanvas::gameTick % 2 == 0) wLazer += changeSign ? 1 : -1;
}

void Boss::paintKhiCau(mGraphics& g) {
    const int32_t d = deltaYKC;
    g.drawImage(khicau, x, y + d, HC_BOTTOM, false);
    g.drawRegion(fan1, 0, 23 * fanFrame, 4, 23, mGraphics::TRANS_NONE, x - 8, y + d - 18, HC_BOTTOM, false);
    // Flipped between the two propeller draws, so the one at x - 8 and the one at x show opposite
    // frames, and each alternates from draw to draw.
    fanFrame = fanFrame == 0 ? 1 : 0;
    if (CCanvas::gameTick % 2 == 0) {
        g.drawImage(fan2, x + 10, y + d - 35, HC_BOTTOM, false);
        g.drawImage(fan2, x + 34, y + d - 35, HC_BOTTOM, false);
    }
    g.drawImage(front_fan, x - 5, y + d - 43, HC_BOTTOM, false);
    g.drawRegion(fan1, 0, 23 * fanFrame, 4, 23, mGraphics::TRANS_NONE, x, y + d - 46, HC_BOTTOM, false);
    if (state != PSTATE_DIE) return;
    static constexpr std::array<int32_t, 3> kPatchX = {0, -30, 20}, kPatchY = {-20, -35, -25};
    for (size_t i = 0; i < kPatchX.size(); ++i)
        g.drawRegion(injured, 0, 12 * int32_t(i), 14, 12, mGraphics::TRANS_NONE, x + kPatchX[i], y + kPatchY[i] + d, 0,
                     false);
}

void Boss::paintGunKhiCau(mGraphics& g) {
    // Aimed at draw time, from the xTo and x of this moment; it may also set look, which the strip
    // below uses as its transform.
    checkFrameBalloonGun();
    if (curFrame >= 2) curFrame = 0;
    // A dead gun no longer bobs with the balloon, since updateBalloon() has stopped carrying it;
    // the eye is still carried when dead and keeps the bob.
    const int32_t d = state == PSTATE_DIE ? 0 : deltaYKC;
    g.drawImage(gunkhicau, x, y + d - 7, HC_BOTTOM, false);
    drawFrame(pFrameImg, curFrame, x + 2, y + d - 7, look, HC_VCENTER, g);
}

void Boss::paintBombKhiCau(mGraphics& g) {
    g.drawImage(bombKhiCau, x, y + (state == PSTATE_DIE ? 0 : deltaYKC), HC_BOTTOM, false);
}

void Boss::paintFan1(mGraphics& g) {
    g.drawImage(back_fan, x, y + (state == PSTATE_DIE ? 0 : deltaYKC), HC_BOTTOM, false);
}

void Boss::paintFan2(mGraphics&) {}

void Boss::paintEye(mGraphics& g) {
    const int32_t frame = state == PSTATE_DIE ? 2 : CCanvas::gameTick % 2 != 0 ? 1 : 0;
    drawFrame(pFrameImg, frame, x + 2, y + deltaYKC - 1, mGraphics::TRANS_NONE, HC_BOTTOM, g);
}

void Boss::paintSpider(mGraphics& g) {
    g.setColor(0x7A7A7A);
    for (const int32_t yl : {capY - 44, capY - 22, capY}) g.drawLine(0, yl, MM::mapWidth, yl, false);
    for (size_t i = 0; i < 3; ++i) g.drawImage(Background::web, xWeb[i], yWeb[i], HC_VCENTER, false);
    const int32_t sy = 22 * fspider;
    // The spider is one 41x22 half drawn twice, the second time flipped: stacked 22 pixels apart
    // for left and right, side by side for up and down, where right edges at x and x + 22 make the
    // halves meet at x.
    switch (sLook) {
        case SLEFT:
            g.drawRegion(spider, 0, sy, 41, 22, mGraphics::TRANS_MIRROR_ROT180, x + 1, y, HC_BOTTOM, false);
            g.drawRegion(spider, 0, sy, 41, 22, mGraphics::TRANS_NONE, x, y - 22, HC_BOTTOM, false);
            break;
        case SRIGHT:
            g.drawRegion(spider, 0, sy, 41, 22, mGraphics::TRANS_ROT180, x, y, HC_BOTTOM, false);
            g.drawRegion(spider, 0, sy, 41, 22, mGraphics::TRANS_MIRROR, x, y - 22, HC_BOTTOM, false);
            break;
        case SUP:
            g.drawRegion(spider, 0, sy, 41, 22, mGraphics::TRANS_MIRROR_ROT270, x, y, RIGHT_BOTTOM, false);
            g.drawRegion(spider, 0, sy, 41, 22, mGraphics::TRANS_ROT90, x + 22, y, RIGHT_BOTTOM, false);
            break;
        case SDOWN:
            g.drawRegion(spider, 0, sy, 41, 22, mGraphics::TRANS_ROT270, x, y, RIGHT_BOTTOM, false);
            g.drawRegion(spider, 0, sy, 41, 22, mGraphics::TRANS_MIRROR_ROT90, x + 22, y, RIGHT_BOTTOM, false);
            break;
        default:
            break;
    }
    if (isCapture) {
        g.setColor(0x525252);
        // With capY 100 and y 180 the thread starts at 59 and runs 80 pixels down to 139, which is
        // where the 41-pixel-high upright spider begins.
        g.fillRect(capX, capY - 41, 1, y - capY, false);
    }
}

void Boss::paintGhost(mGraphics& g, int32_t second) {
    g.drawRegion(second != 0 ? ghost2 : ghost, 0, 32 * gFrame, 35, 32, look, x, y, HC_BOTTOM, false);
}

void Boss::paintBossHP(mGraphics& g, int32_t h) {
    if (state == PSTATE_DIE || hp <= 0) return;
    // With h 50 the bar's top is at y - 45; the -7 of the balloon's gun and bomb puts it at y +
    // 12, below them. The hover offsets keep it with the UFO.
    const int32_t bx = x + dxUFO - 15, by = y + 5 - h + dyUFO;
    g.setColor(0xFFFFFF);
    g.fillRect(bx, by, 25, 4, false);
    // The clamp is written back, so a width above 25 is cut for later draws too. Of the 25 pixels,
    // 17 and up are green, 9 to 16 orange, fewer red.
    if (hpRectW >= 26) hpRectW = 25;
    g.setColor(hpRectW >= 17 ? 0x00FF00 : hpRectW >= 9 ? 0xFF8040 : 0xFF0000);
    g.fillRect(bx, by, hpRectW, 4, false);
    g.setColor(0x000000);
    g.drawRect(bx, by, 25, 4, false);
    paintHpText(g, x + dxUFO - 3, by);
}
