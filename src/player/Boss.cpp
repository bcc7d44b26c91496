#include "player/Boss.h"

#include "CLib/mImage.h"

std::shared_ptr<mImage> Boss::gift_1, Boss::gift_2, Boss::bongbong, Boss::gift_empty;
bool Boss::imagesLoaded = false;
int32_t Boss::camY = 0;
int32_t Boss::deltaYKC = 0;
int32_t Boss::xTo = 0;

Boss::Boss(int32_t IDDB, int8_t index, int32_t x, int32_t y, bool isCom, int32_t look, int8_t gun, int32_t hp)
    : CPlayer(IDDB, index, x, y, isCom, look, gun, nullptr, hp) {
    if (!imagesLoaded) loadImages();
}

void Boss::reset() {
    gift_1.reset();
    gift_2.reset();
    bongbong.reset();
    gift_empty.reset();
    imagesLoaded = false;
    camY = 0;
    deltaYKC = 0;
    xTo = 0;
}

void Boss::update() { CPlayer::update(); }

void Boss::onPointerPressed(int32_t x, int32_t y, int32_t pointer) { CPlayer::onPointerPressed(x, y, pointer); }

void Boss::checkFrameBalloonGun() {}
void Boss::frameMoveCheck() {}
void Boss::frameStandCheck() {}

void Boss::random(int32_t a, int32_t b) {
    vy = b > a ? a + static_cast<int32_t>(r() % static_cast<uint32_t>(b - a)) : a;
}
