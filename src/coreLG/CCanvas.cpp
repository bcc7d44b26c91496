#include "coreLG/CCanvas.h"

#include "app/GameMidlet.h"

int32_t CCanvas::width = 0;
int32_t CCanvas::hieght = 0;
int32_t CCanvas::hw = 0;
int32_t CCanvas::hh = 0;
java::Random CCanvas::r;

bool CCanvas::isPc() {
    return GameMidlet::DEVICE == GameMidlet::DEVICE_PC;
}

bool CCanvas::isAndroid() {
    return GameMidlet::DEVICE == GameMidlet::DEVICE_ANDROID ||
           GameMidlet::DEVICE == GameMidlet::DEVICE_ANDROID_STORE;
}

bool CCanvas::isOldPhone() {
    return GameMidlet::DEVICE == GameMidlet::DEVICE_OLD_PHONE;
}

bool CCanvas::isDebugging() {
    return GameMidlet::COMPILE == GameMidlet::DEVELOPING;
}

std::string CCanvas::getClassPathConfig(const std::string& path) {
    return (isPc() ? "/res/" : "res/") + path;
}

int32_t CCanvas::random(int32_t a, int32_t b) {
    return r.between(a, b);
}

void CCanvas::reset() {
    width = hieght = hw = hh = 0;
    r = java::Random();
    resetScreens();
}
