// The login screen's intro: a big balloon drifts across a cloudy sky carrying the game logo on a
// hook; a missile bursts the balloon, the next cuts the rope, and the camera follows the falling
// logo down to the sign-in form. Then the landed logo bounces, and a laser strike from the top
// right blasts the leaf clumps beside it. Fast-forward (speed 15) runs every movement faster and
// throws no smoke or rocks.

#include <algorithm>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "effect/Cloud.h"
#include "effect/Explosion.h"
#include "effect/SmokeManager.h"
#include "map/Background.h"
#include "model/CRes.h"
#include "model/TField.h"
#include "screen/GameScr.h"
#include "screen/LoginScr.h"

void LoginScr::rocks(int32_t x, int32_t y, int8_t type, bool left) {
    if (!GameScr::sm) return;
    for (int32_t i = 1; i <= 6; ++i) {
        const int32_t vx = CRes::random(i);
        GameScr::sm->addRock(x, y, left ? -vx : vx, CRes::random(-8, -5), type);
    }
}

void LoginScr::updateCloud() {
    const int32_t w = CCanvas::width;
    for (size_t i = 0; i < cloudX.size(); ++i) {
        const int32_t weight = 2 - static_cast<int32_t>(i % 2);
        cloudX[i] += weight * cloudVX[i] - speed;
        cloudY[i] += weight * cloudVY[i];
        if (cloudX[i] + mImage::widthOf(Cloud::imgCloud[i % 2]) < 0) cloudX[i] = w + 50;
    }
}

void LoginScr::planeUpdate() {
    const int32_t w = CCanvas::width;
    plX += speed + 2;
    if (plX >= w / 2 - 10) {
        xB[0] -= speed + 10;
        if (!activeFall && GameScr::sm) GameScr::sm->addSmoke(xB[0] + 20, yB[0] + 5, 19);
    }
    if (xB[1] >= -14 && plX > w / 3) {
        xB[1] -= speed + 12;
        if (!explore && speed == 0 && GameScr::sm) GameScr::sm->addSmoke(xB[1] + 20, yB[1] + 5, 19);
    }
    if (!activeFall) {
        lX = plX + deltaX;
        lineX = lX - 1;
        lineY = lY - 40;
        if (++tX == 30) tX = 0;
        if (CCanvas::gameTick % 2 == 0) deltaX += tX > 15 ? 1 : -1;
    }
    if (xB[1] <= w && plX >= 0 && xB[1] <= plX + 80 && !explore) {
        explore = true;
        Explosion::create(plX + 80, plY, 0);
        if (speed == 0) rocks(plX + 80, plY, 3, false);
    }
    if (xB[0] <= w && plX >= 0 && xB[0] <= plX - 12) {
        if (!activeFall) {
            activeFall = true;
            Explosion::create(lineX, lineY, 0);
            if (speed == 0) rocks(lineX, lineY, 3, false);
        }
        lX -= speed / 3 + 2;
        if (speed == 15) lX -= speed / 3 + 2;
        lX = std::max(lX, w / 2 - 20);
        dyLogo += speed + 1;
        lY += speed + dyLogo / 2;
        for (int32_t& y : cloudY) y -= speed + 2;
        if (GameScr::exs.empty() || speed != 0) cmy = std::min(cmy + dyLogo / 2 + 2 + speed, 0);
        lineX = plX + deltaX - 1;
        if (lY > logoDes + 10) {
            lY = logoDes + 10;
            endIntro();
        }
    }
}

void LoginScr::endIntro() {
    // A skipped intro keeps "Qua nhanh" on the right soft key while the landed logo still bounces,
    // up to the laser strike: a second press meant to skip the rest of the landing would otherwise
    // be the user field's "Xóa" and take the last letter off the remembered name.
    holdClear = isForward;
    isDemo = false;
    isMenu = true;
    isForward = false;
    logoII = true;
    cmy = 0;
    left = cmdMenu;
    center = cmdSignIn;
    right = holdClear ? cmdForward : tUser->cmdClear;
}

void LoginScr::Effect() {
    dyT += 3;
    lY += dyT;
    if (lY > logoDes) {
        lY = logoDes;
        dyT = -ty;
        ty -= 4;
    }
}

void LoginScr::laserUpdate() {
    if (!logoII) return;
    if (++tII < LASER_DELAY) return;
    tII = 0;
    logoII = false;
    const int32_t w = CCanvas::width;
    const int32_t x = w / 2 + 40;
    const int32_t y = tUser->y;
    if (GameScr::sm) GameScr::sm->addLazer(w, 0, w / 2 + 45, y - 50, 0);
    if (!isForward) {
        Explosion::create(x, y - 80, 0);
        Explosion::create(x, y - 50, 0);
        Explosion::create(x, y - 20, 0);
    }
    rocks(x, y - 50, 3, false);
    rocks(x, y - 50, 2, true);
    isStone = false;
    if (holdClear) {
        // The landing is over: the form's own keys, unless the player has already moved its focus.
        holdClear = false;
        isForward = false;
        if (right == cmdForward) focusUpdate();
    }
}

void LoginScr::paintDemo(mGraphics& g) {
    const int32_t w = CCanvas::width;
    const int32_t h = CCanvas::hieght;
    g.setColor(0x64CFFD);
    g.fillRect(0, cmy, w, h, false);
    auto visible = [this, h](int32_t y) { return y >= cmy - 50 && y <= cmy + h; };
    for (size_t i = 0; i < cloudX.size(); ++i)
        g.drawImage(Cloud::imgCloud[i % 2], cloudX[i], cloudY[i] - 1500, mGraphics::TOP | mGraphics::LEFT,
                    false);
    for (size_t i = 0; i < xCl1.size(); ++i) {
        const int32_t y = 120 * static_cast<int32_t>(i) - 1200;
        if (!visible(y)) continue;
        g.drawImage(Cloud::imgCloud[0], xCl1[i], y, 0, false);
        xCl1[i] += speed;
    }
    for (size_t i = 0; i < xCl2.size(); ++i) {
        const int32_t y = 200 * static_cast<int32_t>(i) - 1100;
        if (!visible(y)) continue;
        g.drawImage(Cloud::imgCloud[1], xCl2[i] + 4 * static_cast<int32_t>(i) - 90, y, 0, false);
        if (CCanvas::gameTick % 2 == 0) xCl2[i] += speed;
    }
    for (size_t i = 0; i < xBl.size(); ++i) {
        const int32_t y = 300 * static_cast<int32_t>(i) - 700;
        if (visible(y)) g.drawImage(Background::balloon, xBl[i] - 50, y, 0, false);
    }
    g.setColor(0x742A00);
    g.drawLine(plX - 5, plY + 48, lineX, lineY, false);
    g.drawLine(plX + 5, plY + 48, lineX, lineY, false);
    g.drawImage(imgPlane, plX, plY, mGraphics::HCENTER | mGraphics::VCENTER, false);
    if (!activeFall) {
        g.drawImage(Background::mocxich, lX, lY - 39, mGraphics::TOP | mGraphics::HCENTER, false);
        g.drawRegion(missile, 0, 0, 15, 15, mGraphics::TRANS_MIRROR, xB[0], yB[0],
                     mGraphics::TOP | mGraphics::LEFT, false);
    }
    if (!explore)
        g.drawRegion(missile, 0, 0, 15, 15, mGraphics::TRANS_MIRROR, xB[1], yB[1],
                     mGraphics::TOP | mGraphics::LEFT, false);
}
