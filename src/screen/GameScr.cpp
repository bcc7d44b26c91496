#include "screen/GameScr.h"

std::shared_ptr<mImage> GameScr::imgChat;
std::array<std::shared_ptr<mImage>, 2> GameScr::imgMsg;

void GameScr::reset() {
    imgChat.reset();
    imgMsg = {};
}
