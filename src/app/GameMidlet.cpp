#include "app/GameMidlet.h"

int8_t GameMidlet::DEVICE = GameMidlet::DEVICE_PC;
int8_t GameMidlet::COMPILE = GameMidlet::BUILD;

void GameMidlet::reset() {
    DEVICE = DEVICE_PC;
    COMPILE = BUILD;
}
