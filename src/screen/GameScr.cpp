#include "screen/GameScr.h"

std::shared_ptr<mImage> GameScr::imgChat;
std::array<std::shared_ptr<mImage>, 2> GameScr::imgMsg;

bool GameScr::trainingMode = false;
int32_t GameScr::fightPmUnread = 0;
std::array<int8_t, 8> GameScr::num{};
int32_t GameScr::windx = 0;
int32_t GameScr::windy = 0;

void GameScr::changeWind(int32_t x, int32_t y) {
    windx = x;
    windy = y;
}

void GameScr::reset() {
    trainingMode = false;
    fightPmUnread = 0;
    num = {};
    windx = windy = 0;
    imgChat.reset();
    imgMsg = {};
}
