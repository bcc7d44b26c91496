#include "screen/GameScr.h"

#include "effect/Camera.h"
#include "effect/Explosion.h"
#include "effect/GiftEffect.h"
#include "effect/SmokeManager.h"
#include "effect/Snow.h"
#include "map/MM.h"
#include "model/CTime.h"
#include "player/CPlayer.h"
#include "player/PM.h"

std::shared_ptr<mImage> GameScr::imgChat;
std::shared_ptr<mImage> GameScr::crosshair;
std::array<std::shared_ptr<mImage>, 2> GameScr::imgMsg;

bool GameScr::trainingMode = false;
int32_t GameScr::fightPmUnread = 0;
std::array<int8_t, 8> GameScr::num{};
int32_t GameScr::windx = 0;
int32_t GameScr::windy = 0;
DeferredList<Explosion> GameScr::exs;
DeferredList<GiftEffect> GameScr::vGift;
int32_t GameScr::tFly = 0;
std::shared_ptr<SmokeManager> GameScr::sm;
std::shared_ptr<Snow> GameScr::snow;
int8_t GameScr::curGRAPHIC_LEVEL = 1;
std::shared_ptr<MM> GameScr::mm;
std::shared_ptr<Camera> GameScr::cam;
bool GameScr::cantSee = false;
int8_t GameScr::myIndex = 0;
std::string GameScr::res;
std::shared_ptr<CTime> GameScr::time;

void GameScr::followPlayer(int32_t slot) {
    if (cam) cam->setPlayerMode(slot);
}

void GameScr::initGame(int8_t, int8_t turnTime, const std::vector<int16_t>& x, const std::vector<int16_t>& y,
                       const std::vector<int16_t>& hp) {
    PM::init();
    time = std::make_shared<CTime>();
    time->initTimeInterval(turnTime);
    res.clear();
    PM::initPlayer(x, y, hp);
    for (const auto& c : PM::p)
        if (c) c->cantSee = false;
    cantSee = false;
}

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
    crosshair.reset();
    imgMsg = {};
    exs.clear();
    vGift.clear();
    tFly = 0;
    sm.reset();
    snow.reset();
    curGRAPHIC_LEVEL = 1;
    mm.reset();
    cam.reset();
    cantSee = false;
    myIndex = 0;
    res.clear();
    time.reset();
}
