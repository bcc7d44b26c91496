#include "screen/GameScr.h"

std::shared_ptr<mImage> GameScr::imgChat;
std::array<std::shared_ptr<mImage>, 2> GameScr::imgMsg;

bool GameScr::trainingMode = false;
int32_t GameScr::fightPmUnread = 0;
std::array<int8_t, 8> GameScr::num{};

void GameScr::reset() {
    trainingMode = false;
    fightPmUnread = 0;
    num = {};
    imgChat.reset();
    imgMsg = {};
}
