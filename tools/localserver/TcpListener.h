#pragma once
// A listening TCP socket of the local server: binds an address and port (0 picks a free port and
// port() tells which), and hands out accepted connections. accept() waits at most a given time so
// that an accept loop can notice that it should stop; acceptAny() waits on several listeners at
// once. Owned by one server object; accept() is
// called from that server's accept thread, close() from the thread that stops the server after
// the accept thread has ended.

#include <cstddef>
#include <string>
#include <vector>

namespace localserver {

class TcpListener {
public:
    TcpListener() = default;
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Binds and listens; throws std::runtime_error when the address cannot be used.
    void open(const std::string& host, int port, int backlog = 64);
    // The bound port, or 0 when not open.
    int port() const { return port_; }
    bool isOpen() const { return fd_ >= 0; }
    // The listening socket (-1 when not open), for a caller that polls it with other sockets.
    int fd() const { return fd_; }
    // An accepted connection's descriptor, or -1 when none arrived within timeoutMs or accepting
    // failed; `error` (when given) gets the failure's errno, 0 for a plain time-out.
    int accept(int timeoutMs, int* error = nullptr);
    // Like accept(), from whichever of `listeners` has a connection waiting first (the earliest in
    // the list when several have); `which` gets that listener's index. Closed listeners are skipped.
    static int acceptAny(const std::vector<TcpListener*>& listeners, int timeoutMs, size_t* which,
                         int* error = nullptr);
    void close();

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace localserver
