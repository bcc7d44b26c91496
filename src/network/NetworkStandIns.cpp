#include "network/NetworkStandIns.h"

#include "model/CRes.h"
#include "model/MsgInfo.h"

bool NetworkStandIns::quickShotPending = false;
std::function<void()> NetworkStandIns::quickShotTick;
std::function<bool(Message&)> NetworkStandIns::quickShotIsMyFire;
std::function<void(int16_t, std::shared_ptr<Image>)> NetworkStandIns::onGetImage;
std::string NetworkStandIns::gameRes;
std::function<bool()> NetworkStandIns::isGameScrShowing;
std::function<void(int32_t, const std::string&, int32_t)> NetworkStandIns::gameShowChat;
std::function<void(const std::string&)> NetworkStandIns::addFightMsg;
std::function<std::string(int32_t)> NetworkStandIns::nameOf;
std::function<void()> NetworkStandIns::releaseBattle;
std::function<void(int32_t, bool)> NetworkStandIns::battlePlayerLeft;
std::function<void()> NetworkStandIns::followCurrentPlayer;
std::function<void(int32_t)> NetworkStandIns::battlePlayerKicked;
std::function<void(const std::vector<int16_t>&, const std::vector<int16_t>&)> NetworkStandIns::initBoss;
std::vector<std::shared_ptr<MsgInfo>> NetworkStandIns::inbox;
std::function<bool()> NetworkStandIns::isInboxCurrent;
std::function<void()> NetworkStandIns::vibrate;

void NetworkStandIns::reset() {
    quickShotPending = false;
    quickShotTick = nullptr;
    quickShotIsMyFire = nullptr;
    onGetImage = nullptr;
    gameRes.clear();
    isGameScrShowing = nullptr;
    gameShowChat = nullptr;
    addFightMsg = nullptr;
    nameOf = nullptr;
    releaseBattle = nullptr;
    battlePlayerLeft = nullptr;
    followCurrentPlayer = nullptr;
    battlePlayerKicked = nullptr;
    initBoss = nullptr;
    inbox.clear();
    isInboxCurrent = nullptr;
    vibrate = nullptr;
}
