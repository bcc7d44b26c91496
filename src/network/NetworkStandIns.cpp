#include "network/NetworkStandIns.h"

#include "model/CRes.h"

std::function<void(const std::string&, int32_t)> NetworkStandIns::startWaitDlgWithoutCancel;
std::function<void(const std::string&, std::shared_ptr<IAction>)> NetworkStandIns::startOKDlg;
std::function<void()> NetworkStandIns::endDlg;
bool NetworkStandIns::lockNotify = false;
int32_t NetworkStandIns::tNotify = 0;
std::function<std::shared_ptr<Image>(int16_t)> NetworkStandIns::cachedClanIcon;
std::function<void()> NetworkStandIns::rebuildScreens;
bool NetworkStandIns::quickShotPending = false;
std::function<void()> NetworkStandIns::quickShotTick;
std::function<bool(Message&)> NetworkStandIns::quickShotIsMyFire;
bool NetworkStandIns::trainingMode = false;
std::function<void()> NetworkStandIns::gameSpeedOnFire;
int32_t NetworkStandIns::timePingPaint = 0;
int32_t NetworkStandIns::pingCount = 0;
bool NetworkStandIns::ping = false;
bool NetworkStandIns::isReconnect = false;
std::function<void(int16_t, std::shared_ptr<Image>)> NetworkStandIns::onGetImage;
namespace {
void logCrash(const std::string& what, const std::string& context) {
    CRes::err(context + ": " + what);
}
}  // namespace

std::function<void(const std::string&, const std::string&)> NetworkStandIns::crashRecord = logCrash;

void NetworkStandIns::reset() {
    startWaitDlgWithoutCancel = nullptr;
    startOKDlg = nullptr;
    endDlg = nullptr;
    lockNotify = false;
    tNotify = 0;
    cachedClanIcon = nullptr;
    rebuildScreens = nullptr;
    quickShotPending = false;
    quickShotTick = nullptr;
    quickShotIsMyFire = nullptr;
    trainingMode = false;
    gameSpeedOnFire = nullptr;
    timePingPaint = 0;
    pingCount = 0;
    ping = false;
    isReconnect = false;
    onGetImage = nullptr;
    crashRecord = logCrash;
}
