#pragma once
// The TCP connection as the session uses it: made (with a blocking connect) by a factory on the
// session's connect thread, then read by the receiver thread, written by the sender under the
// session's write lock and closed from any thread. close() must wake a read blocked on another
// thread (the receiver ends that way). The game's factory wraps mSocket; tests install fakes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace codec {
class InputStream;
class OutputStream;
}  // namespace codec

class ISessionSocket {
public:
    virtual ~ISessionSocket() = default;

    // False when the connection could not be made (the wrapper exists without a socket).
    virtual bool isOpen() = 0;
    // mSocket's state byte: -1 no socket, 1 connected, 0 closed, 2 / 3 input / output shut down.
    virtual int8_t getState() = 0;
    virtual void setKeepAlive(bool on) = 0;
    // The byte streams of the connection; null when there is no socket.
    virtual std::shared_ptr<codec::InputStream> getInputStream() = 0;
    virtual std::shared_ptr<codec::OutputStream> getOutputStream() = 0;
    // Closes the connection; safe to call from any thread and more than once.
    virtual void close() = 0;

    // Opens a connection to host:port, blocking the calling thread until it is made or fails.
    using Factory = std::function<std::unique_ptr<ISessionSocket>(const std::string& host, int port)>;
};
