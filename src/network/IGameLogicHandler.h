#pragma once
// The callbacks through which the message dispatcher and the session's connection events reach
// the game; GameLogicHandler is the one implementation. So far it holds the connection events and
// the clan-icon arrival; the result callbacks of the other server messages join it with their
// handlers. Render thread (the connection events are posted there by the session).

#include <cstdint>
#include <memory>

class Image;

class IGameLogicHandler {
public:
    virtual ~IGameLogicHandler() = default;
    virtual void onConnectOK() = 0;
    virtual void onConnectFail() = 0;
    virtual void onDisconnect() = 0;
    virtual void onGetImage(int16_t clanId, std::shared_ptr<Image> img) = 0;
};
