#pragma once
// The receiving side of the session: received messages and the three connection events. The
// session calls onMessage on the render thread, from its per-frame update; the connection events
// are posted to the render thread too, so an implementation may touch game state in all four.
// MessageHandler is the one implementation.

class Message;

class IMessageHandler {
public:
    virtual ~IMessageHandler() = default;
    virtual void onMessage(Message& message) = 0;
    virtual void onConnectionFail() = 0;
    virtual void onDisconnected() = 0;
    virtual void onConnectOK() = 0;
};
