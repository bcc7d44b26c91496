/*
 * Adapts mSocket to the socket interface the session works with. Constructing a SessionSocket
 * creates its mSocket; state calls and close() go straight to it, while the stream getters wrap
 * its data streams in the adapters below.
 */
#include "network/SessionSocket.h"

#include "CLib/mSocket.h"
#include "codec/DataInputStream.h"
#include "codec/DataOutputStream.h"
#include "codec/InputStream.h"
#include "codec/OutputStream.h"

namespace {

// Plain byte streams over mSocket's data streams; the frame codec does its own framing.
class InputOverData : public codec::InputStream {
public:
    explicit InputOverData(std::shared_ptr<codec::DataInputStream> in) : in_(std::move(in)) {}
    // A short count passes through unchanged; available() is not overridden, so the base class
    // answers it.
    size_t read(uint8_t* dst, size_t n) override { return in_->read(dst, n); }

private:
    // Shared ownership keeps the data stream alive while a thread still holds the adapter.
    std::shared_ptr<codec::DataInputStream> in_;
};

class OutputOverData : public codec::OutputStream {
public:
    explicit OutputOverData(std::shared_ptr<codec::DataOutputStream> out) : out_(std::move(out)) {}
    void write(const uint8_t* src, size_t n) override { out_->write(src, n); }
    void flush() override { out_->flush(); }

private:
    std::shared_ptr<codec::DataOutputStream> out_;
};

}  // namespace

SessionSocket::SessionSocket(const std::string& host, int port)
    : socket_(std::make_unique<mSocket>(host, port)) {}

// Defined here because the header only forward-declares mSocket, and unique_ptr needs the complete
// type to delete it.
SessionSocket::~SessionSocket() = default;

bool SessionSocket::isOpen() {
    return socket_->hasSocket();
}
int8_t SessionSocket::getState() {
    return socket_->getState();
}
void SessionSocket::setKeepAlive(bool on) {
    socket_->setKeepAlive(on);
}
void SessionSocket::close() {
    socket_->close();
}

std::shared_ptr<codec::InputStream> SessionSocket::getInputStream() {
    auto in = socket_->getInputStream();
    // A missing stream stays null rather than becoming an adapter around null; doConnect() tests
    // for that and fails the attempt.
    return in ? std::make_shared<InputOverData>(std::move(in)) : nullptr;
}

std::shared_ptr<codec::OutputStream> SessionSocket::getOutputStream() {
    auto out = socket_->getOutputStream();
    return out ? std::make_shared<OutputOverData>(std::move(out)) : nullptr;
}

void SessionSocket::cancelConnects() {
    mSocket::cancelConnects();
}

ISessionSocket::Factory SessionSocket::factory() {
    // Captures nothing, so Session_ME can store it during static initialisation.
    return [](const std::string& host, int port) -> std::unique_ptr<ISessionSocket> {
        return std::make_unique<SessionSocket>(host, port);
    };
}
