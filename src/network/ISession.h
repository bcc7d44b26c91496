#pragma once
// The sending side of the session as the request API sees it. Session_ME is the one
// implementation; GameService only calls sendMessage, which queues and returns at once and may be
// called from any thread.

#include <memory>
#include <string>

class IMessageHandler;
class Message;

class ISession {
public:
    virtual ~ISession() = default;
    virtual bool isConnected() = 0;
    virtual void setHandler(IMessageHandler* handler) = 0;
    // Starts a connection attempt to host and a port given as text; returns at once.
    virtual void connect(const std::string& host, const std::string& port) = 0;
    virtual void sendMessage(std::shared_ptr<Message> message) = 0;
};
