/*
 * Serves canned HTTP replies over loopback sockets, with one thread accepting and one more for
 * each connection. The threads share routes_, requestLines_ and connections_ under mutex_, and
 * block in poll on their own socket together with stopFd_. Shutdown makes stopFd_ readable once,
 * which releases them all, and then joins them before the descriptors are closed.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace vk2test {

namespace {

int openListener(uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error("LoopbackHttpServer: socket failed");
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname below reports the choice, in network byte order.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("LoopbackHttpServer: cannot listen on 127.0.0.1");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// Waits until `fd` is readable; false when the server is stopping instead.
bool waitReadable(int fd, int stopFd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    for (;;) {
        int n = ::poll(fds, 2, -1);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // Stopping wins when both descriptors are ready. An error or hang-up on `fd` alone counts
        // as readable, and the following accept or recv then reports it.
        return (fds[1].revents & POLLIN) == 0;
    }
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = openListener(port_);
    stopFd_ = ::eventfd(0, EFD_CLOEXEC);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    uint64_t one = 1;
    // Nobody reads this value back, so the eventfd stays readable and wakes threads that start
    // waiting later as well.
    [[maybe_unused]] ssize_t n = ::write(stopFd_, &one, sizeof one);
    // The acceptor is joined first, since it could still add to connections_.
    acceptor_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        // Moved out so that the joins happen without mutex_, which serve() needs in order to
        // finish; joining under the lock could deadlock.
        connections.swap(connections_);
    }
    for (auto& t : connections) {
        t.join();
    }
    ::close(listenFd_);
    ::close(stopFd_);
}

void LoopbackHttpServer::route(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(reply);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackHttpServer::requestLines() const {
    std::lock_guard lock(mutex_);
    return requestLines_;
}

uint16_t LoopbackHttpServer::unusedPort() {
    uint16_t port = 0;
    ::close(openListener(port));
    return port;
}

void LoopbackHttpServer::acceptLoop() {
    while (waitReadable(listenFd_, stopFd_)) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackHttpServer::serve(int fd) {
    std::string request;
    char buffer[4096];
    // The blank line ending the headers may be split across reads, so the whole text so far is
    // searched. Reading stops at about 64 KiB even without it.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 64 * 1024) {
        if (!waitReadable(fd, stopFd_)) {
            ::close(fd);
            return;
        }
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            ::close(fd);
            return;
        }
        request.append(buffer, static_cast<size_t>(n));
    }
    std::string line = request.substr(0, request.find("\r\n"));
    std::string path;
    if (size_t sp = line.find(' '); sp != std::string::npos) {
        // For "GET /a.txt HTTP/1.1" the spaces are at 3 and 10, so 6 characters from 4 give
        // "/a.txt". A query string stays part of the path and must be in the route too.
        path = line.substr(sp + 1, line.find(' ', sp + 1) - sp - 1);
    }
    Reply reply{404, "not found", false};
    {
        std::lock_guard lock(mutex_);
        // Recorded before answering, so a client that has its reply can already find its line in
        // requestLines().
        requestLines_.push_back(line);
        if (auto it = routes_.find(path); it != routes_.end()) {
            // Copied under the lock, so route() may replace the entry while this reply is being
            // sent or held.
            reply = it->second;
        }
    }
    if (reply.hang) {
        pollfd stop{stopFd_, POLLIN, 0};
        while (::poll(&stop, 1, -1) < 0 && errno == EINTR) {
        }
        ::close(fd);
        return;
    }
    std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) +
                         "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                         std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
    size_t sent = 0;
    while (sent < answer.size()) {
        // MSG_NOSIGNAL turns a client that has gone away into an error return instead of a SIGPIPE
        // that would end the test process. send may take only part of the answer, hence the loop.
        ssize_t n = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break;
        }
        sent += static_cast<size_t>(n);
    }
    ::close(fd);
}

}  // namespace vk2test
