#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: it answers GET requests from a table of routes
// (status and body per path; 404 for any other path) and can hold a request unanswered to let a
// client time out. Each connection carries one request and is closed after the answer. The server
// listens from construction to destruction, on a port the system picks; a thread accepts and a
// thread per connection answers. Routes may be changed from the test thread at any time.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vk2test {

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        // Read the request, then send nothing until the server stops.
        bool hang = false;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void route(const std::string& path, Reply reply);
    uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path) const;
    // The request lines received so far ("GET /server.txt HTTP/1.1").
    std::vector<std::string> requestLines() const;

    // A loopback port on which nothing listens (bound once, then released), for refused connections.
    static uint16_t unusedPort();

private:
    void acceptLoop();
    void serve(int fd);

    int listenFd_ = -1;
    int stopFd_ = -1;  // an eventfd that wakes every wait when the server stops
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;

    mutable std::mutex mutex_;
    std::map<std::string, Reply> routes_;
    std::vector<std::string> requestLines_;
    std::vector<std::thread> connections_;
};

}  // namespace vk2test
