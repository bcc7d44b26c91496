#include "app/MotherCanvas.h"

#include <string>

#include "CLib/mGraphics.h"
#include "app/MainGame.h"
#include "model/CRes.h"
#include "model/Keypad.h"

int32_t MotherCanvas::w = 0;
int32_t MotherCanvas::h = 0;
int32_t MotherCanvas::hw = 0;
int32_t MotherCanvas::hh = 0;

MotherCanvas::MotherCanvas() {
    // Runs in the base constructor, so these are this class's size queries, as intended.
    checkZoomLevel(MotherCanvas::getWidthL(), MotherCanvas::getHeightL());
}

void MotherCanvas::displayMe(GameMidlet*) {}

int32_t MotherCanvas::getHeightL() {
    return MainGame::getHeight();
}

int32_t MotherCanvas::getWidthL() {
    return MainGame::getWidth();
}

void MotherCanvas::start() {}

bool MotherCanvas::hasPointerEvents() {
    return true;
}

void MotherCanvas::run() {}

void MotherCanvas::checkZoomLevel(int32_t width, int32_t height) {
    // The area thresholds come from the handset sizes the game was laid out for.
    const int64_t area = static_cast<int64_t>(width) * height;
    int32_t zoom = 1;
    if (area >= 3166208) {
        zoom = 6;
    } else if (area >= 2073600) {
        zoom = 4;
    } else if (area >= 727040) {
        zoom = 3;
    } else if (area >= 384000) {
        zoom = 2;
    }
    if (zoom >= 2) --zoom;
    if (Keypad::enabled) zoom = Keypad::zoomFor(width, height);
    mGraphics::zoomLevel = zoom;
    w = width / zoom;
    h = height / zoom;
    hw = w / 2;
    hh = h / 2;
    CRes::out("======> Mother canvas zoom level = " + std::to_string(zoom));
}

void MotherCanvas::reset() {
    w = h = hw = hh = 0;
}
