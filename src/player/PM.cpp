#include "player/PM.h"

#include <stdexcept>

#include "player/CPlayer.h"

std::array<std::shared_ptr<CPlayer>, PM::MAX_PLAYER> PM::p;
int8_t PM::curP = 0;
int8_t PM::myIndex = 0;
bool PM::inBattle = false;

std::shared_ptr<CPlayer> PM::getMyPlayer() {
    if (!inBattle) throw std::logic_error("no battle roster");
    return p.at(static_cast<size_t>(myIndex));
}

bool PM::isYourTurn() {
    return inBattle && curP == myIndex;
}

void PM::reset() {
    p.fill(nullptr);
    curP = 0;
    myIndex = 0;
    inBattle = false;
}
