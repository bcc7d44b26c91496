// The local server's settings, its server-list endpoint and rows, and its own side of the protocol.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GameServer.h"
#include "LocalServer.h"
#include "ServerConfig.h"
#include "ServerListHttp.h"
#include "TcpListener.h"
#include "app/ServerList.h"
#include "screen/ServerListScreen.h"
#include "support/QuietServer.h"
#include "support/ScriptedClient.h"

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
    EXPECT_EQ(ServerConfig::fromArgs({"--web-topup", "http://127.0.0.1:9/nap"}, env).webTopUp, "http://127.0.0.1:9/nap");
    EXPECT_EQ(ServerConfig().webTopUp, "");  // the server's own page
    EXPECT_TRUE(ServerConfig().hp64);
    EXPECT_EQ(ServerConfig().dataDir, "");  // accounts in memory unless asked
    EXPECT_TRUE(ServerConfig::fromArgs({"--light-hashes"}, env).lightHashes);
    EXPECT_FALSE(ServerConfig().lightHashes);  // a served account's hash costs what it should
    EXPECT_EQ(ServerConfig().port, 8120);  // row 2 on 8122
    EXPECT_EQ(ServerConfig().serverRow, -1);  // three rows, told apart by their ports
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
        {"--web-topup", "https://nap.example"},
        {"--web-topup", "http://a b"},
        {"--web-topup", "http://"},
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
    config.serverRow = 0;  // a row of its own: one port, one entry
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

// With a log file every line goes there, and the terminal (standard error) shows the warnings
// only: a request no handler knows, not each request received.
TEST(LocalServerTest, ALogFileTakesEveryLineAndTheTerminalOnlyTheWarnings) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("vk2-log-" + std::to_string(::getpid()) + ".log"))
            .string();
    std::filesystem::remove(file);
    ServerConfig config;
    config.port = 0;
    config.httpPort = -1;
    config.serverRow = 0;
    config.logFile = file;
    EXPECT_EQ(ServerConfig::fromArgs({"--log-file", file}, ServerConfig()).logFile, file);
    testing::internal::CaptureStderr();
    {
        localserver::LocalServer server(config);
        server.start();
        testing_client::ScriptedClient client(server.port());
        client.send(100, [](codec::DataOutputStream& o) { o.writeInt(7); });
        client.send(42);
        client.waitFor(42);
        server.stop();
    }
    const std::string terminal = testing::internal::GetCapturedStderr();
    std::ifstream in(file);
    const std::string logged{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(logged.find("game server on 127.0.0.1:"), std::string::npos) << logged;
    EXPECT_NE(logged.find("-> cmd 42"), std::string::npos) << logged;
    EXPECT_NE(logged.find("cmd 100 is no request of this server"), std::string::npos) << logged;
    EXPECT_NE(terminal.find("cmd 100 is no request of this server"), std::string::npos) << terminal;
    EXPECT_EQ(terminal.find("-> cmd"), std::string::npos) << terminal;
    EXPECT_EQ(terminal.find("game server on"), std::string::npos) << terminal;
    std::filesystem::remove(file);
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

// The body of an HTTP answer.
std::string bodyOf(const std::string& answer) {
    const size_t blank = answer.find("\r\n\r\n");
    return blank == std::string::npos ? std::string() : answer.substr(blank + 4);
}

// The list the server serves by default, as the client reads it: the server three times, each row
// on a game port of its own, named so that the row that registers is told apart.
TEST(ServerRowsTest, TheListNamesTheServerOnThreeRowsEachOnItsOwnPort) {
    ServerConfig config;
    config.port = 0;
    config.httpPort = 0;
    config.quiet = true;
    localserver::LocalServer server(config);
    server.setLogSink([](const std::string&) {});
    server.start();
    std::vector<int16_t> ports;
    for (int row = 0; row < localserver::LocalServer::kRows; ++row) {
        const int port = server.portOfRow(row);
        ASSERT_GT(port, 0) << row;
        EXPECT_LE(port, 32767) << row;  // a port the client's server list accepts
        ports.push_back(static_cast<int16_t>(port));
    }
    EXPECT_EQ(server.port(), server.portOfRow(0));
    EXPECT_EQ(server.portOfRow(3), 0);
    EXPECT_NE(ports[0], ports[1]);
    EXPECT_NE(ports[1], ports[2]);
    EXPECT_NE(ports[0], ports[2]);

    ASSERT_TRUE(ServerList::getServerList(bodyOf(httpGet(server.httpPort(), "/server.txt"))));
    EXPECT_EQ(ServerListScreen::nameServer,
              (std::vector<std::string>{"Vorq2 Local 1", "Vorq2 Local 2", "Vorq2 Local 3 (đăng ký)"}));
    EXPECT_EQ(ServerListScreen::address, (std::vector<std::string>(3, "127.0.0.1")));
    EXPECT_EQ(ServerListScreen::port, ports);
}

// Fixed ports count up from the first; a port in use stops the start.
TEST(ServerRowsTest, FixedPortsCountUpFromTheFirst) {
    for (int attempt = 0;; ++attempt) {
        // Four ports that were free a moment ago.
        localserver::TcpListener probe;
        probe.open("127.0.0.1", 0);
        const int first = probe.port();
        probe.close();
        if (first > 65530) continue;
        ServerConfig config;
        config.port = first;
        config.httpPort = first + 3;
        config.quiet = true;
        localserver::LocalServer server(config);
        server.setLogSink([](const std::string&) {});
        try {
            server.start();
        } catch (const std::runtime_error&) {
            if (attempt < 20) continue;  // another process took one of them meanwhile
            throw;
        }
        EXPECT_EQ(server.portOfRow(0), first);
        EXPECT_EQ(server.portOfRow(1), first + 1);
        EXPECT_EQ(server.portOfRow(2), first + 2);
        EXPECT_EQ(server.httpPort(), first + 3);

        // A second server whose ports are taken does not start.
        ServerConfig clash = config;
        clash.httpPort = -1;
        clash.port = first + 2;
        localserver::LocalServer second(clash);
        second.setLogSink([](const std::string&) {});
        EXPECT_THROW(second.start(), std::runtime_error);
        return;
    }
}

// A client's row is the port it came in on: row 2's login answer puts the name first, the others
// start with the player id. A server with a row of its own treats every client as that row.
TEST(ServerRowsTest, EachPortGetsTheLoginAnswerOfItsRow) {
    struct Case {
        int configuredRow;  // -1: the three rows
        int row;
        bool nameFirst;
    };
    for (const Case& c : {Case{-1, 0, false}, Case{-1, 1, false}, Case{-1, 2, true}, Case{2, 2, true},
                          Case{1, 1, false}}) {
        SCOPED_TRACE("configured row " + std::to_string(c.configuredRow) + ", row " + std::to_string(c.row));
        ServerConfig config;
        config.serverRow = c.configuredRow;
        auto game = testing_client::startQuietServer(config);
        const int port = game->server().portOfRow(c.row);
        ASSERT_GT(port, 0);
        if (c.configuredRow >= 0) {
            EXPECT_EQ(port, game->server().port());
        }

        testing_client::ScriptedClient client(port);
        const std::string name = "Row" + std::to_string(c.row);
        client.send(121, [&](codec::DataOutputStream& o) {
            o.writeUTF(name);
            o.writeUTF("");
            o.writeUTF("pw-" + name);
        });
        client.waitFor(-101);
        client.sendLogin(name, "pw-" + name);
        codec::DataInputStream in(client.waitFor(3).payload);
        if (c.nameFirst) {
            EXPECT_EQ(in.readUTF(), name);
        }
        EXPECT_EQ(in.readInt(), game->accounts().login(name, "pw-" + name)->id);
        client.close();
        game->stop();
    }
}

}  // namespace
