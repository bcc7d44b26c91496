#pragma once
// The session's socket on a real TCP connection: an ISessionSocket over mSocket. factory() is the
// session's default socket factory. The connect happens in the constructor, on the session's
// connect thread; the streams are then used by the receiver and sender threads, and close() may
// come from any thread (mSocket shuts the connection down, which ends a blocked read).

#include <memory>
#include <string>

#include "network/ISessionSocket.h"

class mSocket;

namespace codec {
class DataInputStream;
class DataOutputStream;
}  // namespace codec

class SessionSocket : public ISessionSocket {
public:
    SessionSocket(const std::string& host, int port);
    ~SessionSocket() override;

    bool isOpen() override;
    int8_t getState() override;
    void setKeepAlive(bool on) override;
    std::shared_ptr<codec::InputStream> getInputStream() override;
    std::shared_ptr<codec::OutputStream> getOutputStream() override;
    void close() override;

    static Factory factory();
    // Makes the connects under way give up at once (application exit).
    static void cancelConnects();

private:
    std::unique_ptr<mSocket> socket_;
};
