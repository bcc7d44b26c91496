/*
 * Opens an IPv4 listening socket and waits for connections with poll(), so that an accept loop
 * gets control back after a time-out. open() builds the socket in a local descriptor and stores it
 * only when it listens; accept() is acceptAny() over a list of one. The accepted descriptor
 * belongs to the caller, the listening one to the object.
 */
#include "TcpListener.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace localserver {

TcpListener::~TcpListener() {
    close();
}

void TcpListener::open(const std::string& host, int port, int backlog) {
    // Reopening drops the earlier socket first, so after a failed open() the object is closed, not
    // still on its old port.
    close();
    if (port < 0 || port > 65535) throw std::runtime_error("port out of range: " + std::to_string(port));
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
        throw std::runtime_error("cannot resolve " + host + ": " + ::gai_strerror(rc));

    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        ::freeaddrinfo(found);
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    }
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const bool bound = ::bind(fd, found->ai_addr, found->ai_addrlen) == 0;
    ::freeaddrinfo(found);
    if (!bound || ::listen(fd, backlog) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        throw std::runtime_error("cannot listen on " + host + ":" + service + ": " + why);
    }
    sockaddr_in bound_addr{};
    socklen_t len = sizeof bound_addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound_addr), &len);
    // The port is read back from the socket because a request for port 0 lets the system choose
    // one.
    fd_ = fd;
    port_ = ntohs(bound_addr.sin_port);
}

int TcpListener::accept(int timeoutMs, int* error) {
    size_t which = 0;
    return acceptAny({this}, timeoutMs, &which, error);
}

int TcpListener::acceptAny(const std::vector<TcpListener*>& listeners, int timeoutMs, size_t* which,
                           int* error) {
    if (error) *error = 0;
    std::vector<pollfd> polled;
    // Maps a place in the poll set back to the caller's list: with listener 0 closed, polled entry
    // 0 is listener 1.
    std::vector<size_t> index;
    for (size_t i = 0; i < listeners.size(); ++i) {
        if (listeners[i]->fd_ < 0) continue;
        polled.push_back({listeners[i]->fd_, POLLIN, 0});
        index.push_back(i);
    }
    if (polled.empty()) return -1;
    if (::poll(polled.data(), polled.size(), timeoutMs) <= 0) return -1;
    for (size_t k = 0; k < polled.size(); ++k) {
        if (!(polled[k].revents & POLLIN)) continue;
        if (which) *which = index[k];
        const int fd = ::accept4(polled[k].fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0 && error) *error = errno;
        // Game frames are small and answered at once: they leave without waiting to be coalesced.
        const int noDelay = 1;
        if (fd >= 0) ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        // One connection per call, even when several listeners are ready; the others stay queued
        // for the next call.
        return fd;
    }
    return -1;
}

void TcpListener::close() {
    // Resetting fd_ makes a second close() do nothing, which the destructor relies on after an
    // explicit close.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    port_ = 0;
}

}  // namespace localserver
