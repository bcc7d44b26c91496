/*
 * Keeps one set of sky positions that the two step functions advance and the two paint functions
 * read, so the drift depends on how often a screen steps it and not on how often it draws.
 * Whichever of the four runs first triggers init(), which fixes the start positions from the
 * canvas size of that moment. After reset() the next call starts over from there.
 */
#include "effect/Cloud.h"

#include <exception>
#include <string>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "map/Background.h"
#include "model/CRes.h"
#include "screen/PrepareScr.h"

std::array<int32_t, 4> Cloud::xCloud{};
std::array<int32_t, 4> Cloud::yCloud{};
std::array<int32_t, 4> Cloud::dxCloud{};
int32_t Cloud::xB1 = 0;
int32_t Cloud::xB2 = 0;
std::shared_ptr<mImage> Cloud::imgSun;
std::array<std::shared_ptr<mImage>, 3> Cloud::imgCloud;
bool Cloud::ready_ = false;

namespace {

// An image's width once its texture exists, else 0.
}  // namespace

void Cloud::init() {
    if (ready_) return;
    // Set before the work, so a failed image load is reported once and not tried again until
    // reset(). The positions are assigned ahead of the load and hold even then.
    ready_ = true;
    try {
        xCloud = {0, CCanvas::hw, 20, CCanvas::width / 2 + 10};
        yCloud = {30, 80, 40, 0};
        dxCloud = {2, 1, 1, 1};
        xB1 = 60;
        xB2 = 170;
        Background::loadSharedImages();
        imgSun = PrepareScr::imgSun;
        imgCloud = PrepareScr::imgCloud;
    } catch (const std::exception& e) {
        CRes::warn(std::string("Cloud: ") + e.what());
    }
}

void Cloud::reset() {
    ready_ = false;
    xCloud = {};
    yCloud = {};
    dxCloud = {};
    xB1 = xB2 = 0;
    imgSun.reset();
    imgCloud = {};
}

void Cloud::updateCloud() {
    init();
    const int32_t w = CCanvas::width;
    for (size_t i = 0; i < 2; ++i) {
        xCloud[i] += dxCloud[i];
        // Wraps only beyond the edge: with a 320 px canvas cloud 0 stays at 320, and its next step
        // to 322 sends it to minus its image width.
        if (xCloud[i] > w) xCloud[i] = -mImage::widthOf(imgCloud[i]);
    }
    xCloud[3] += dxCloud[3];
    // Cloud 3 is drawn with image 2.
    if (xCloud[2] > w) xCloud[2] = -mImage::widthOf(imgCloud[2]);
    if (xCloud[3] > w) xCloud[3] = -mImage::widthOf(imgCloud[2]);
    // Moving on even ticks only gives cloud 2 half the speed of cloud 1.
    if (CCanvas::gameTick % 2 == 0) xCloud[2] += dxCloud[2];
}

void Cloud::balloonUpdate() {
    init();
    if (CCanvas::gameTick % 2 == 0) xB2 += 1;
    if (CCanvas::gameTick % 3 == 0) xB1 += 1;
    const int32_t w = CCanvas::width;
    const int32_t back = -mImage::widthOf(Background::balloon);
    if (xB1 > w) xB1 = back;
    if (xB2 > w) xB2 = back;
}

void Cloud::paintCloud(mGraphics& g) {
    init();
    g.drawImage(imgSun, 30, 40, 0, false);
    for (int i = 2; i >= 0; --i) g.drawImage(imgCloud[i], xCloud[i], yCloud[i], 0, false);
}

void Cloud::paintBalloonWithCloud(mGraphics& g) {
    init();
    const int32_t w = CCanvas::width;
    g.drawImage(Background::sun, w - 20, 20, mGraphics::TOP | mGraphics::RIGHT, false);
    // Clouds 2 and 3 share image 2 and take fixed heights here, not their yCloud values.
    g.drawImage(imgCloud[2], xCloud[2], 100, 0, false);
    g.drawImage(imgCloud[2], xCloud[3], 20, 0, false);
    g.drawImage(imgCloud[1], xCloud[1], yCloud[1], 0, false);
    g.drawImage(Background::balloon, xB1, 20, 0, false);
    g.drawImage(Background::balloon, xB2, 50, 0, false);
    g.drawImage(imgCloud[0], xCloud[0], yCloud[0], 0, false);
}
