// The local server's settings, its server-list endpoint and its own side of the protocol.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LocalServer.h"
#include "ServerConfig.h"
#include "ServerListHttp.h"

namespace {

using localserver::ServerConfig;

TEST(ServerConfigTest, OptionsOverrideTheEnvironmentWhichOverridesDefaults) {
    ::setenv("VK2_SERVER_PORT", "9000", 1);
    ::setenv("VK2_SERVER_HOST_NAME", "game.example", 1);
    const ServerConfig env = ServerConfig::fromEnvironment();
    EXPECT_EQ(env.port, 9000);
    EXPECT_EQ(env.httpPort, 8123);
    EXPECT_EQ(env.advertisedHost(), "game.example");

    const ServerConfig c =
        ServerConfig::fromArgs({"--port", "0", "--http-port", "-1", "--name", "Thử", "--quiet"}, env);
    EXPECT_EQ(c.port, 0);
    EXPECT_EQ(c.httpPort, -1);
    EXPECT_EQ(c.serverName, "Thử");
    EXPECT_TRUE(c.quiet);
    EXPECT_EQ(c.advertisedHost(), "game.example");
    const ServerConfig data =
        ServerConfig::fromArgs({"--data-dir", "/tmp/a", "--packs-dir", "/tmp/p", "--server-row", "2"}, env);
    EXPECT_EQ(data.dataDir, "/tmp/a");
    EXPECT_EQ(data.packsDir, "/tmp/p");
    EXPECT_EQ(data.serverRow, 2);
    const ServerConfig battle = ServerConfig::fromArgs({"--path-mode", "1", "--no-hp64"}, env);
    EXPECT_EQ(battle.pathMode, 1);
    EXPECT_FALSE(battle.hp64);
    EXPECT_EQ(ServerConfig::fromArgs({"--path-mode", "auto"}, env).pathMode, -1);
    EXPECT_TRUE(ServerConfig().hp64);
    EXPECT_EQ(ServerConfig().dataDir, "");  // accounts in memory unless asked
    EXPECT_EQ(ServerConfig().port, 8122);
    EXPECT_EQ(ServerConfig().advertisedHost(), "127.0.0.1");
}

TEST(ServerConfigTest, BadOptionsAreRefused) {
    const std::vector<std::vector<std::string>> bad = {
        {"--port"},
        {"--port", "x"},
        {"--port", "70000"},
        {"--port", "-1"},
        {"--http-port", "-2"},
        {"--what", "1"},
        {"--server-row", "-1"},
        {"--server-row", "two"},
        {"--data-dir"},
        {"--path-mode", "2"},
    };
    for (const auto& args : bad)
        EXPECT_THROW(ServerConfig::fromArgs(args, ServerConfig()), std::invalid_argument);
    ::setenv("VK2_SERVER_PORT", "80a", 1);
    EXPECT_THROW(ServerConfig::fromEnvironment(), std::invalid_argument);
}

TEST(ServerListHttpTest, AnswersOnlyTheServerList) {
    struct Case {
        std::string line;
        std::string status;
    };
    for (const Case& c :
         {Case{"GET /server.txt HTTP/1.1", "200 OK"}, Case{"GET /server.txt?x=1 HTTP/1.0", "200 OK"},
          Case{"GET / HTTP/1.1", "404"}, Case{"POST /server.txt HTTP/1.1", "404"},
          Case{"GET /server.txt.bak HTTP/1.1", "404"}, Case{"", "404"}}) {
        SCOPED_TRACE(c.line);
        const std::string answer = localserver::ServerListHttp::respond(c.line, "A:h:1");
        EXPECT_EQ(answer.rfind("HTTP/1.0 " + c.status, 0), 0u);
        EXPECT_EQ(answer.size() > 5 && answer.substr(answer.size() - 5) == "A:h:1", c.status == "200 OK");
    }
}

// One plain HTTP GET over a socket; returns the whole answer.
std::string httpGet(int port, const std::string& path) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return {};
    }
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: localhost\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buf[512];
    while (true) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        answer.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return answer;
}

TEST(LocalServerTest, ServesAListNamingItselfAndStopsCleanly) {
    ServerConfig config;
    config.port = 0;
    config.httpPort = 0;
    config.serverName = "Vorq2 Local";
    config.quiet = true;
    localserver::LocalServer server(config);
    server.setLogSink([](const std::string&) {});
    server.start();
    ASSERT_GT(server.port(), 0);
    EXPECT_LE(server.port(), 32767);  // a port the client's server list accepts
    ASSERT_GT(server.httpPort(), 0);

    const std::string answer = httpGet(server.httpPort(), "/server.txt");
    const std::string body = "Vorq2 Local:127.0.0.1:" + std::to_string(server.port());
    EXPECT_EQ(answer.rfind("HTTP/1.0 200 OK", 0), 0u);
    EXPECT_EQ(answer.substr(answer.size() - body.size()), body);
    EXPECT_EQ(httpGet(server.httpPort(), "/other").rfind("HTTP/1.0 404", 0), 0u);

    server.stop();
    server.stop();
    EXPECT_EQ(httpGet(config.httpPort, "/server.txt"), "");
}

TEST(LocalServerTest, AClientThatSkipsTheKeyRequestIsClosed) {
    ServerConfig config;
    config.port = 0;
    config.httpPort = -1;
    localserver::LocalServer server(config);
    std::vector<std::string> log;
    std::mutex logMutex;
    server.setLogSink([&](const std::string& line) {
        std::lock_guard lock(logMutex);
        log.push_back(line);
    });
    server.start();
    EXPECT_EQ(server.httpPort(), -1);

    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(server.port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const uint8_t login[] = {1, 0, 4, 0, 2, 'p', 'w'};  // a login before any key
    ::send(fd, login, sizeof login, MSG_NOSIGNAL);
    uint8_t b;
    EXPECT_EQ(::recv(fd, &b, 1, 0), 0);  // closed without an answer
    ::close(fd);
    server.stop();
    std::lock_guard lock(logMutex);
    bool refused = false;
    for (const auto& line : log) refused |= line.find("not a key request") != std::string::npos;
    EXPECT_TRUE(refused);
}

}  // namespace
