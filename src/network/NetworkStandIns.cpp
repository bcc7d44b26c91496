#include "network/NetworkStandIns.h"

#include "model/CRes.h"
#include "model/MsgInfo.h"

std::function<void(const std::string&, int32_t)> NetworkStandIns::startWaitDlgWithoutCancel;
std::function<void(const std::string&, std::shared_ptr<IAction>)> NetworkStandIns::startOKDlg;
std::function<void()> NetworkStandIns::endDlg;
std::function<std::shared_ptr<Image>(int16_t)> NetworkStandIns::cachedClanIcon;
std::function<void()> NetworkStandIns::rebuildScreens;
bool NetworkStandIns::quickShotPending = false;
std::function<void()> NetworkStandIns::quickShotTick;
std::function<bool(Message&)> NetworkStandIns::quickShotIsMyFire;
bool NetworkStandIns::trainingMode = false;
std::function<void(int16_t, std::shared_ptr<Image>)> NetworkStandIns::onGetImage;
bool NetworkStandIns::isLoadData = false;
std::string NetworkStandIns::loginUser;
std::string NetworkStandIns::loginPass;
int8_t NetworkStandIns::loginRemember = 0;
std::function<void()> NetworkStandIns::loginAfterRegister;
std::function<void()> NetworkStandIns::setLogin;
std::function<bool()> NetworkStandIns::isLoginScreenCurrent;
std::string NetworkStandIns::suKienStr;
std::string NetworkStandIns::linkWapStr;
std::string NetworkStandIns::linkTeam;
std::string NetworkStandIns::menuSuKien;
std::string NetworkStandIns::menuQuangCao;
std::string NetworkStandIns::gameContent;
std::string NetworkStandIns::gameLink;
std::function<void(int32_t)> NetworkStandIns::getIdMenu;
std::string NetworkStandIns::gameRes;
std::function<bool()> NetworkStandIns::isGameScrShowing;
std::function<void(int32_t, const std::string&, int32_t)> NetworkStandIns::gameShowChat;
std::function<void(const std::string&)> NetworkStandIns::addFightMsg;
std::function<std::string(int32_t)> NetworkStandIns::nameOf;
int32_t NetworkStandIns::fightPmUnread = 0;
std::function<void()> NetworkStandIns::releaseBattle;
std::function<void(int32_t, bool)> NetworkStandIns::battlePlayerLeft;
std::function<void()> NetworkStandIns::followCurrentPlayer;
std::function<void(int32_t)> NetworkStandIns::battlePlayerKicked;
std::function<void(const std::vector<int16_t>&, const std::vector<int16_t>&)> NetworkStandIns::initBoss;
std::function<void(int8_t)> NetworkStandIns::createMap;
std::vector<std::shared_ptr<MsgInfo>> NetworkStandIns::inbox;
std::function<bool()> NetworkStandIns::isInboxCurrent;
std::function<void()> NetworkStandIns::vibrate;

void NetworkStandIns::reset() {
    startWaitDlgWithoutCancel = nullptr;
    startOKDlg = nullptr;
    endDlg = nullptr;
    cachedClanIcon = nullptr;
    rebuildScreens = nullptr;
    quickShotPending = false;
    quickShotTick = nullptr;
    quickShotIsMyFire = nullptr;
    trainingMode = false;
    onGetImage = nullptr;
    isLoadData = false;
    loginUser.clear();
    loginPass.clear();
    loginRemember = 0;
    loginAfterRegister = nullptr;
    setLogin = nullptr;
    isLoginScreenCurrent = nullptr;
    suKienStr.clear();
    linkWapStr.clear();
    linkTeam.clear();
    menuSuKien.clear();
    menuQuangCao.clear();
    gameContent.clear();
    gameLink.clear();
    getIdMenu = nullptr;
    gameRes.clear();
    isGameScrShowing = nullptr;
    gameShowChat = nullptr;
    addFightMsg = nullptr;
    nameOf = nullptr;
    fightPmUnread = 0;
    releaseBattle = nullptr;
    battlePlayerLeft = nullptr;
    followCurrentPlayer = nullptr;
    battlePlayerKicked = nullptr;
    initBoss = nullptr;
    createMap = nullptr;
    inbox.clear();
    isInboxCurrent = nullptr;
    vibrate = nullptr;
}
