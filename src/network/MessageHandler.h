#pragma once
// The single receiver of server messages: the session hands it each received message on the
// render thread, and it forwards the connection events to the game-logic callbacks. This first
// version holds the dispatcher frame (a failure while one message is handled ends that message
// only) and the keep-alive answer (42); the handlers of the other commands join it with their
// subsystems. Singleton (gI()); render thread.

#include <cstdint>

#include "network/IMessageHandler.h"

class IGameLogicHandler;

class MessageHandler : public IMessageHandler {
public:
    static MessageHandler* gI();

    void onConnectOK() override;
    void onConnectionFail() override;
    void onDisconnected() override;
    void onMessage(Message& message) override;
    void setGameLogicHandler(IGameLogicHandler* handler) { gameLogicHandler = handler; }

    // Wall-clock milliseconds at which the last keep-alive ping left (set by GameService::ping).
    static int64_t timePing;
    static void setTimePing(int64_t millis) { timePing = millis; }

    static void reset();

private:
    IGameLogicHandler* gameLogicHandler = nullptr;
};
