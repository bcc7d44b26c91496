/*
 * Drives the start-up logo from a step counter. update advances the counter and picks the strip
 * frame, paint only reads what update left, and the last phase hands control to the server list.
 */
#include "screen/SplashScr.h"

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "map/Background.h"
#include "screen/ServerListScreen.h"

SplashScr::SplashScr() {
    nameCScreen = " SplashScr screen!";
    CScreen::w = CCanvas::width;
    CScreen::h = CCanvas::hieght;
    loadScreen = true;
    Background::loadSharedImages();
}

void SplashScr::show() {
    CScreen::show();
}

// The first step only turns the logo on, so i equals the steps done: step 51 sees i at 50 and
// starts closing from frame 3, and step 54 hides the logo.
void SplashScr::update() {
    if (isPaint) {
        if (i > CLOSE_AFTER) {
            if (--frame < 0) {
                frame = 0;
                isPaint = false;
            }
        } else if (frame < LAST_FRAME) {
            ++frame;
        }
    }
    if (loadScreen) {
        loadScreen = false;
        isPaint = true;
        ++i;
    } else if (i == SHOW_LIST_AT) {
        // The counter is not advanced here, so another update would show the list again.
        if (CCanvas::serverListScreen) {
            CCanvas::serverListScreen->show();
        } else {
            ServerListScreen::instance()->show();
        }
    } else {
        ++i;
    }
}

void SplashScr::paint(mGraphics& g) {
    g.setColor(BACKGROUND);
    g.fillRect(0, 0, CScreen::w, CScreen::h, false);
    if (isPaint) {
        g.drawRegion(Background::logo, 0, LOGO_H * frame, LOGO_W, LOGO_H, mGraphics::TRANS_NONE,
                     CCanvas::width / 2, CCanvas::hieght / 2, mGraphics::BOTTOM | mGraphics::HCENTER, false);
    }
}
