#pragma once
// The local server's server-list endpoint: a minimal HTTP/1.0 responder on its own port that
// answers "GET /server.txt" with the list text (status 200, text/plain, UTF-8) and everything else
// with 404. One request per connection, served on the endpoint's accept thread (answers are a few
// bytes). Started and stopped by the owning LocalServer.

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "TcpListener.h"

namespace localserver {

class ServerListHttp {
public:
    ServerListHttp(std::function<std::string()> listText, std::function<void(const std::string&)> log);
    ~ServerListHttp();

    // Throws std::runtime_error when the port cannot be used.
    void start(const std::string& host, int port);
    void stop();
    int port() const { return listener_.port(); }

    // The whole answer to one request line ("GET /server.txt HTTP/1.1"); exposed for the tests.
    static std::string respond(const std::string& requestLine, const std::string& listText);

private:
    void serve();
    void answer(int fd);

    std::function<std::string()> listText_;
    std::function<void(const std::string&)> log_;
    TcpListener listener_;
    std::thread thread_;
    std::atomic<bool> running_{false};
};

}  // namespace localserver
