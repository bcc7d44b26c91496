/*
 * Decides whether a new particle may join the scene, by comparing the length of the whole list
 * with a cap for its type, and forwards updates, paints and removals to that list. Particles call
 * back into it during these walks, to add trails or to remove themselves.
 */
#include "effect/SmokeManager.h"

#include "model/CRes.h"
#include "screen/GameScr.h"

int32_t SmokeManager::frequentSmokeCap(int32_t level) {
    return level == 0 ? 300 : level == 1 ? 20 : 0;
}

int32_t SmokeManager::rockCap(int32_t level) {
    return level == 0 ? 100 : level == 1 ? 20 : 10;
}

void SmokeManager::addSmoke(int32_t x, int32_t y, int8_t type) {
    const bool frequent = type == Smoke::REDSMOKE || type == Smoke::LAZER_SMOKE || type == Smoke::LONG_SMOKE ||
                          type == Smoke::FIRE_SMOKE;
    // With 25 particles at level 1, a LONG_SMOKE is refused (cap 20) but a plain SMOKE is added
    // (cap 30). A cap of 0 refuses everything, even on an empty list.
    const size_t cap = size_t(frequent ? frequentSmokeCap(GameScr::curGRAPHIC_LEVEL) : OTHER_SMOKE_CAP);
    if (smokes.size() >= cap) return;
    // Thins out these large clusters at random, even when there is room.
    if (type == Smoke::BLACKSMOKE_EX && CRes::random(2) != 0) return;
    smokes.add(std::make_shared<Smoke>(x, y, type));
}

void SmokeManager::addLazer(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t typeLazer) {
    smokes.add(std::make_shared<Smoke>(Smoke::Laser{}, x1, y1, x2, y2, typeLazer));
}

void SmokeManager::addBat(int32_t x, int32_t y, int32_t xBat, int32_t yBat) {
    smokes.add(std::make_shared<Smoke>(x, y, xBat, yBat));
}

void SmokeManager::addRock(int32_t x, int32_t y, int32_t vx, int32_t vy, int8_t type) {
    if (type != Smoke::GA && smokes.size() >= size_t(rockCap(GameScr::curGRAPHIC_LEVEL))) return;
    smokes.add(std::make_shared<Smoke>(x, y, vx, vy, type));
}

void SmokeManager::update() {
    smokes.forEach([](Smoke& s) { s.update(); });
}

void SmokeManager::paint(mGraphics& g) {
    smokes.forEach([&g](Smoke& s) { s.paint(g); });
}

void SmokeManager::removeSmoke(const Smoke* s) {
    smokes.remove(s);
}
