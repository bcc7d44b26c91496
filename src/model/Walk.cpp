#include "model/Walk.h"

#include <algorithm>

CPlayer* Walk::walker = nullptr;
int32_t Walk::direction = 0;
int32_t Walk::ticks = 0;
int32_t Walk::ticked = 0;

void Walk::frame() {}

void Walk::beginTicks(int32_t n) {
    ticks = std::max(1, n);
    ticked = 0;
}

void Walk::tick() {
    ++ticked;
}

void Walk::keyDown(CPlayer* player, int32_t dir) {
    walker = player;
    direction = dir;
}

void Walk::keyUp() {
    walker = nullptr;
}

void Walk::reset() {
    walker = nullptr;
    direction = 0;
    ticks = 0;
    ticked = 0;
}
