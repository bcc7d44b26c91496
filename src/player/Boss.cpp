#include "player/Boss.h"

#include "CLib/mImage.h"

std::shared_ptr<mImage> Boss::gift_1;
int32_t Boss::camY = 0;

Boss::Boss(int32_t IDDB, int8_t index, int32_t x, int32_t y, bool isCom, int32_t look, int8_t gun, int32_t maxhp)
    : CPlayer(IDDB, index, x, y, isCom, look, gun, nullptr, maxhp) {}

void Boss::reset() {
    gift_1.reset();
    camY = 0;
}
