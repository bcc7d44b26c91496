#include "CLib/mSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "base/Log.h"
#include "codec/BufferedInputStream.h"
#include "codec/CodecError.h"
#include "codec/DataInputStream.h"
#include "codec/DataOutputStream.h"
#include "codec/InputStream.h"
#include "codec/OutputStream.h"

// The descriptor, shared by the wrapper and its streams; closed when the last of them is gone.
struct mSocket::Handle {
    explicit Handle(int descriptor) : fd(descriptor) {}
    ~Handle() { ::close(fd); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    const int fd;
    std::atomic<bool> closed{false};
};

namespace {

class SocketInputStream final : public codec::InputStream {
public:
    explicit SocketInputStream(std::shared_ptr<mSocket::Handle> handle) : handle_(std::move(handle)) {}

    size_t read(uint8_t* dst, size_t n) override {
        if (n == 0 || handle_->closed) return 0;
        for (;;) {
            const ssize_t k = ::recv(handle_->fd, dst, n, 0);
            if (k >= 0) return static_cast<size_t>(k);
            if (errno == EINTR) continue;
            if (handle_->closed) return 0;  // closed under us: the stream has ended
            throw codec::IOError(std::string("socket read: ") + std::strerror(errno));
        }
    }

    size_t available() override {
        int pending = 0;
        if (handle_->closed || ::ioctl(handle_->fd, FIONREAD, &pending) != 0 || pending < 0) return 0;
        return static_cast<size_t>(pending);
    }

private:
    std::shared_ptr<mSocket::Handle> handle_;
};

class SocketOutputStream final : public codec::OutputStream {
public:
    explicit SocketOutputStream(std::shared_ptr<mSocket::Handle> handle) : handle_(std::move(handle)) {}

    void write(const uint8_t* src, size_t n) override {
        while (n > 0) {
            if (handle_->closed) throw codec::IOError("socket closed");
            // MSG_NOSIGNAL: a peer that went away must not raise SIGPIPE and end the process.
            const ssize_t k = ::send(handle_->fd, src, n, MSG_NOSIGNAL);
            if (k < 0) {
                if (errno == EINTR) continue;
                throw codec::IOError(std::string("socket write: ") + std::strerror(errno));
            }
            src += k;
            n -= static_cast<size_t>(k);
        }
    }

private:
    std::shared_ptr<mSocket::Handle> handle_;
};

class ConnectRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bumped by cancelConnects(): a connect that began under an older value gives up.
std::atomic<uint64_t> connectGeneration{0};

// Connects one address with a time-out; returns the descriptor (blocking mode) or throws.
int connectOne(const addrinfo& ai, std::chrono::steady_clock::time_point deadline, uint64_t generation) {
    const int fd = ::socket(ai.ai_family, ai.ai_socktype | SOCK_CLOEXEC, ai.ai_protocol);
    if (fd < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    try {
        const int flags = ::fcntl(fd, F_GETFL, 0);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        int rc = ::connect(fd, ai.ai_addr, ai.ai_addrlen);
        if (rc != 0 && errno != EINPROGRESS && errno != EINTR) {
            if (errno == ECONNREFUSED) throw ConnectRefused("Connection refused");
            throw std::runtime_error(std::string("connect: ") + std::strerror(errno));
        }
        if (rc != 0) {
            for (;;) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                if (left.count() <= 0) throw std::runtime_error("connect timed out");
                if (connectGeneration != generation) throw std::runtime_error("connect cancelled");
                // Waited in short slices, so that a cancel is seen soon.
                pollfd p{fd, POLLOUT, 0};
                rc = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 20)));
                if (rc < 0 && errno == EINTR) continue;
                if (rc < 0) throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
                if (rc == 0) continue;
                break;
            }
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
            if (err == ECONNREFUSED) throw ConnectRefused("Connection refused");
            if (err != 0) throw std::runtime_error(std::string("connect: ") + std::strerror(err));
        }
        ::fcntl(fd, F_SETFL, flags);
        // Game frames are small and answered at once: they leave without waiting to be coalesced.
        const int noDelay = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        return fd;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

}  // namespace

void mSocket::cancelConnects() {
    ++connectGeneration;
}

mSocket::mSocket(const std::string& host, int32_t port, int timeoutMillis) {
    if (port < 0 || port > 65535) throw std::invalid_argument("port out of range: " + std::to_string(port));
    const uint64_t generation = connectGeneration;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list);
    if (rc != 0) {
        std::cerr << "mSocket: cannot resolve " << host << ": " << ::gai_strerror(rc) << '\n';
        return;
    }
    bool refused = false;
    std::string lastError;
    for (const addrinfo* ai = list; ai != nullptr && _socket == nullptr; ai = ai->ai_next) {
        try {
            _socket = std::make_shared<Handle>(connectOne(*ai, deadline, generation));
        } catch (const ConnectRefused& e) {
            refused = true;
            lastError = e.what();
        } catch (const std::exception& e) {
            lastError = e.what();
        }
    }
    ::freeaddrinfo(list);
    if (_socket != nullptr) return;
    std::cerr << "mSocket: " << host << ":" << port << ": " << lastError << '\n';
    if (refused) base::Log::err("====> ConnectException ");
}

mSocket::~mSocket() {
    close();
}

void mSocket::close() {
    if (_socket == nullptr || _socket->closed.exchange(true)) return;
    // Wakes a thread blocked in recv (it sees the end of the stream); the descriptor stays valid
    // until the last stream lets go of it.
    ::shutdown(_socket->fd, SHUT_RDWR);
}

void mSocket::setKeepAlive(bool on) {
    if (_socket == nullptr) return;
    const int value = on ? 1 : 0;
    ::setsockopt(_socket->fd, SOL_SOCKET, SO_KEEPALIVE, &value, sizeof value);
}

bool mSocket::noDelay() const {
    if (_socket == nullptr) return false;
    int value = 0;
    socklen_t len = sizeof value;
    return ::getsockopt(_socket->fd, IPPROTO_TCP, TCP_NODELAY, &value, &len) == 0 && value != 0;
}

std::shared_ptr<codec::DataOutputStream> mSocket::getOutputStream() {
    if (_socket == nullptr) {
        std::cerr << "mSocket: no connection for an output stream\n";
        return nullptr;
    }
    return std::make_shared<codec::DataOutputStream>(std::make_shared<SocketOutputStream>(_socket));
}

std::shared_ptr<codec::DataInputStream> mSocket::getInputStream() {
    if (_socket == nullptr) {
        std::cerr << "mSocket: no connection for an input stream\n";
        return nullptr;
    }
    // The receiver reads a frame in small pieces (command, length, payload): buffered, a burst of
    // frames costs one system call.
    return std::make_shared<codec::DataInputStream>(
        std::make_shared<codec::BufferedInputStream>(std::make_shared<SocketInputStream>(_socket)));
}

int8_t mSocket::getState() {
    // The client never shuts one direction down alone, so the half-closed states 2 and 3 of the
    // state byte do not occur here.
    if (_socket == nullptr) return -1;
    return _socket->closed ? 0 : 1;
}
