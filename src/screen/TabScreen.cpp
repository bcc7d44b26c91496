/*
 * Slides a panel over the screen that opened it and hands control back on closing. show parks the
 * panel one screen width to the left with a target of 0, update eases it and keeps the screen
 * beneath running, and isClose reverses the target before that screen is shown again.
 */
#include "screen/TabScreen.h"

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"

CScreen* TabScreen::below() const {
    CScreen* previous = lastSCreen.get();
    return previous == this ? nullptr : previous;
}

void TabScreen::getW() {
    wTabScreen = n * size_px + wBlank;
}

void TabScreen::paintSuper(mGraphics& g) {
    CScreen::paint(g);
}

void TabScreen::show(std::shared_ptr<CScreen> previous) {
    lastSCreen = std::move(previous);
    cmx = -CCanvas::width;
    cmtoX = 0;
    CScreen::show();
}

void TabScreen::paint(mGraphics& g) {
    if (CScreen* previous = below()) previous->paint(g);
    // The screen beneath is painted before this shift, so it stays still; the shift is not undone
    // here.
    g.translate(cmx, 0);
    paintBorderRect(g, yPaint, n, hTabScreen, title);
}

void TabScreen::update() {
    moveCamera();
    if (CScreen* previous = below()) previous->update();
    if (!isClose) return;
    cmtoX = -CCanvas::width;
    // Calls one to four return here, and the fifth finishes the closing.
    if (++tClose < CLOSE_STEPS) return;
    // Clearing the current screen may drop this panel's last owner: it stays alive to the end.
    const std::shared_ptr<CScreen> keep = weak_from_this().lock();
    tClose = 0;
    isClose = false;
    CCanvas::curScr.reset();
    if (const std::shared_ptr<CScreen> previous = lastSCreen) previous->show();
}
