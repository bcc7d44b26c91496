/*
 * Serves small plain-text answers over HTTP from one background thread. start() opens the listener
 * and launches serve(), which accepts one client at a time, passes it to answer() and closes the
 * socket afterwards. answer() collects the request, gives its first line to respond() and writes
 * back the result. stop() must end the thread before the listener closes, because serve() is still
 * using it.
 */
#include "ServerListHttp.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "SocketStream.h"

namespace localserver {

namespace {
// A request longer than this is not a server-list fetch.
constexpr size_t kMaxRequest = 8192;
}  // namespace

ServerListHttp::ServerListHttp(std::function<std::string()> listText,
                               std::function<void(const std::string&)> log)
    : listText_(std::move(listText)), log_(std::move(log)) {}

ServerListHttp::~ServerListHttp() {
    stop();
}

void ServerListHttp::start(const std::string& host, int port) {
    listener_.open(host, port);
    // Set before the thread exists; otherwise serve() could read false and return at once.
    running_ = true;
    thread_ = std::thread([this] { serve(); });
}

void ServerListHttp::stop() {
    running_ = false;
    // Waits for the accept or answer in progress. A second stop(), as from the destructor, finds
    // nothing to join.
    if (thread_.joinable()) thread_.join();
    listener_.close();
}

std::string ServerListHttp::respond(const std::string& requestLine, const std::string& listText) {
    std::string status = "404 Not Found";
    std::string body = "not found\n";
    const bool get = requestLine.rfind("GET ", 0) == 0;
    // The path lies between two spaces: in "GET /server.txt HTTP/1.1" the second is at 15, giving
    // 11 characters. Without it the answer stays 404.
    const size_t pathEnd = requestLine.find(' ', 4);
    if (get && pathEnd != std::string::npos) {
        std::string path = requestLine.substr(4, pathEnd - 4);
        if (const size_t query = path.find('?'); query != std::string::npos) path.resize(query);
        if (path == "/server.txt") {
            status = "200 OK";
            body = listText;
        } else if (path == "/napweb") {
            // The web top-up row's page: this server takes no payment.
            status = "200 OK";
            body = "Máy chủ thử nghiệm không nhận nạp tiền qua web.\n";
        }
    }
    return "HTTP/1.0 " + status +
           "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

void ServerListHttp::serve() {
    while (running_) {
        const int fd = listener_.accept(100);
        if (fd < 0) continue;
        answer(fd);
        ::close(fd);
    }
}

void ServerListHttp::answer(int fd) {
    // A client that sends nothing must not hold the endpoint for long.
    timeval timeout{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    std::string request;
    char buf[1024];
    // The size is tested before each read, so a request can reach 8191 + 1024 = 9215 bytes.
    while (request.find("\r\n\r\n") == std::string::npos && request.find("\n\n") == std::string::npos &&
           request.size() < kMaxRequest) {
        const ssize_t got = ::recv(fd, buf, sizeof buf, 0);
        // End, error or time-out: whatever arrived is still answered, an empty request with 404.
        if (got <= 0) break;
        request.append(buf, static_cast<size_t>(got));
    }
    const std::string line = request.substr(0, request.find_first_of("\r\n"));
    const std::string reply = respond(line, listText_());
    try {
        SocketOutputStream(fd).write(reinterpret_cast<const uint8_t*>(reply.data()), reply.size());
        log_("http: " + line.substr(0, 200));
    } catch (const std::exception& e) {
        log_(std::string("http: answer failed: ") + e.what());
    }
}

}  // namespace localserver
