#pragma once
// A TCP client connection to the game server: a blocking connect (with a time-out) made on the
// session's connect thread, TCP keep-alive, and big-endian data streams over the connection. When
// the connection cannot be made the wrapper exists without a socket and getState() reports -1.
//
// close() may be called from any thread while another thread is blocked reading: it shuts the
// connection down, which ends that read with the end of the stream; the descriptor itself is
// released when the wrapper and every stream it handed out are gone, so a blocked thread never
// reads from a reused descriptor. The streams are each used by one thread (the session's receiver
// reads, its sender writes under the session's lock).

#include <cstdint>
#include <memory>
#include <string>

namespace codec {
class DataInputStream;
class DataOutputStream;
}  // namespace codec

class mSocket {
public:
    // Long enough for any reachable server; the session's own 20-second watchdog gives up first.
    static constexpr int kConnectTimeoutMillis = 30000;

    // Connects to host:port, blocking the calling thread. A refused or failed connection is
    // logged and leaves the wrapper without a socket. A port outside 0..65535 throws
    // std::invalid_argument.
    mSocket(const std::string& host, int32_t port, int timeoutMillis = kConnectTimeoutMillis);
    virtual ~mSocket();
    mSocket(const mSocket&) = delete;
    mSocket& operator=(const mSocket&) = delete;

    // Shuts the connection down; failures are ignored. Idempotent.
    virtual void close();
    // Switches TCP keep-alive; failures are ignored.
    virtual void setKeepAlive(bool on);
    // Big-endian streams over the connection, or null (after a printed message) without one.
    virtual std::shared_ptr<codec::DataOutputStream> getOutputStream();
    virtual std::shared_ptr<codec::DataInputStream> getInputStream();
    // -1 without a socket, 1 while connected, 0 once closed (2 and 3, a half-closed input or
    // output, never occur: the client always closes both directions together).
    virtual int8_t getState();

    // Whether the connect succeeded (there is a socket).
    bool hasSocket() const { return _socket != nullptr; }
    // Whether small writes leave at once (TCP_NODELAY, set on every connection).
    bool noDelay() const;

    // Makes every connect under way give up within a few milliseconds, as failed (application
    // exit: no thread may stay blocked in a connect). Connects begun afterwards are not affected.
    static void cancelConnects();

    struct Handle;

private:
    std::shared_ptr<Handle> _socket;
};
