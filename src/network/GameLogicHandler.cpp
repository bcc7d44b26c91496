#include "network/GameLogicHandler.h"

#include <exception>
#include <memory>

#include "model/CRes.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "network/NetworkStandIns.h"
#include "network/Session_ME.h"

namespace {
std::unique_ptr<GameLogicHandler> instance;
}

GameLogicHandler* GameLogicHandler::gI() {
    if (!instance) instance = std::make_unique<GameLogicHandler>();
    return instance.get();
}

void GameLogicHandler::reset() {
    instance.reset();
}

void GameLogicHandler::onConnectOK() {
    if (NetworkStandIns::startWaitDlgWithoutCancel)
        NetworkStandIns::startWaitDlgWithoutCancel(Language::pleaseWait(), 10000);
}

void GameLogicHandler::onConnectFail() {
    if (NetworkStandIns::startOKDlg)
        NetworkStandIns::startOKDlg(Language::connectFail(),
                                    IAction::of([] { GameLogicHandler::gI()->onResetGame(); }));
}

void GameLogicHandler::onDisconnect() {
    onResetGame();
}

void GameLogicHandler::onGetImage(int16_t clanId, std::shared_ptr<Image> img) {
    if (NetworkStandIns::onGetImage) NetworkStandIns::onGetImage(clanId, std::move(img));
}

void GameLogicHandler::onResetGame() {
    try {
        Session_ME::gI()->close(1534);
        Session_ME::gI()->start = true;
        if (NetworkStandIns::endDlg) NetworkStandIns::endDlg();
    } catch (const std::exception& e) {
        CRes::err(std::string("onResetGame: ") + e.what());
    }
    Session_ME::gI()->connected = false;
    NetworkStandIns::pingCount = 0;
    if (NetworkStandIns::rebuildScreens) NetworkStandIns::rebuildScreens();
}
