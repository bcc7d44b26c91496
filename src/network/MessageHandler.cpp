#include "network/MessageHandler.h"

#include <exception>
#include <memory>

#include "gdx/Clock.h"
#include "model/CRes.h"
#include "network/IGameLogicHandler.h"
#include "network/Message.h"
#include "network/NetworkStandIns.h"

namespace {
std::unique_ptr<MessageHandler> instance;
}

int64_t MessageHandler::timePing = 0;

MessageHandler* MessageHandler::gI() {
    if (!instance) instance = std::make_unique<MessageHandler>();
    return instance.get();
}

void MessageHandler::reset() {
    instance.reset();
    timePing = 0;
}

void MessageHandler::onConnectOK() {
    if (gameLogicHandler) gameLogicHandler->onConnectOK();
}

void MessageHandler::onConnectionFail() {
    if (gameLogicHandler) gameLogicHandler->onConnectFail();
}

void MessageHandler::onDisconnected() {
    if (gameLogicHandler) gameLogicHandler->onDisconnect();
}

void MessageHandler::onMessage(Message& message) {
    try {
        switch (message.command) {
            case 42: {
                // The keep-alive answer: half the round trip is shown as the ping.
                const int64_t now = gdx::Clock::current()->wallMillis();
                NetworkStandIns::timePingPaint = static_cast<int32_t>((now - timePing) / 2);
                NetworkStandIns::ping = true;
                NetworkStandIns::isReconnect = false;
                break;
            }
            default:
                break;
        }
    } catch (const std::exception& e) {
        CRes::err("MessageHandler: cmd " + std::to_string(message.command) + ": " + e.what());
    }
}
