#include "screen/GameScr.h"

std::shared_ptr<mImage> GameScr::imgChat;
std::array<std::shared_ptr<mImage>, 2> GameScr::imgMsg;

bool GameScr::trainingMode = false;

void GameScr::reset() {
    trainingMode = false;
    imgChat.reset();
    imgMsg = {};
}
