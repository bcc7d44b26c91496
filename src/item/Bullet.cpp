#include "item/Bullet.h"

std::vector<int8_t> Bullet::BULLset_WIND_AFFECT;
int32_t Bullet::dXLaser = 0;
int32_t Bullet::dYLaser = 0;

void Bullet::reset() {
    BULLset_WIND_AFFECT.clear();
    dXLaser = dYLaser = 0;
}
