// The local server's guards at the edges of a connection: a client that stops reading is dropped
// while everyone else is still served, connections that never finish their key exchange or go
// quiet are closed on a clock the test moves, accepting backs off when no descriptor is left, and
// --help is an answer rather than an error; a crowd arriving at once is answered and served.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GameServer.h"
#include "HashPool.h"
#include "LocalServer.h"
#include "PasswordHash.h"
#include "ServerConnection.h"
#include "codec/FrameWriter.h"
#include "support/ScriptedClient.h"
#include "support/ThreadWait.h"

namespace {

using localserver::GameServer;
using localserver::LocalServer;
using localserver::ServerConfig;
using testing_client::ScriptedClient;
using namespace std::chrono_literals;

// Log lines kept for the test to look for, from every server thread.
class LogLines {
public:
    std::function<void(const std::string&)> sink() {
        return [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        };
    }
    int count(const std::string& part) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& l : lines_) n += l.find(part) != std::string::npos;
        return n;
    }
    bool waitFor(const std::string& part, std::chrono::milliseconds limit = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (count(part) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

int connectRaw(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the server has closed this socket: every byte it sent is read and thrown away first.
// Waits up to `limit` for the end of the stream.
bool closedWithin(int fd, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    uint8_t buf[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
    }
    return false;
}

// The server's watch runs every tenth of a second; a connection it leaves open for half a second
// after the clock moved is one it decided to keep.
bool stillOpen(int fd) {
    return !closedWithin(fd, 500ms);
}

// `clients` connecting together, each doing its key exchange and one ping; how many got their pong.
int serveCrowd(int port, int clients) {
    std::atomic<int> served{0};
    std::vector<std::thread> crowd;
    for (int i = 0; i < clients; ++i)
        crowd.emplace_back([&] {
            try {
                ScriptedClient c(port);
                c.send(42);
                if (auto f = c.next(); f && f->command == 42) ++served;
            } catch (const std::exception&) {
            }
        });
    for (auto& t : crowd) t.join();
    return served;
}

ServerConfig quietConfig() {
    ServerConfig config;
    config.port = 0;
    config.httpPort = -1;
    config.quiet = true;
    return config;
}

TEST(ConnectionDeadlineTest, NoKeyExchangeWithinTenSecondsClosesSilentAndHalfFrameConnections) {
    std::atomic<int64_t> now{1'000'000};
    LogLines log;  // outlives the server's threads
    LocalServer server(quietConfig());
    server.setLogSink(log.sink());
    server.setClock([&now] { return now.load(); });
    server.start();

    const int silent = connectRaw(server.port());
    // A first frame that claims the longest length and then stops.
    const int halfFrame = connectRaw(server.port());
    const uint8_t head[] = {uint8_t(-27), 0xFF, 0xFF, 1, 2, 3};
    ASSERT_EQ(::send(halfFrame, head, sizeof head, MSG_NOSIGNAL), ssize_t(sizeof head));
    ScriptedClient keyed(server.port());  // finishes its key exchange at once
    ASSERT_TRUE(log.waitFor("key exchange done"));

    now += 9'999;
    EXPECT_TRUE(stillOpen(silent));
    EXPECT_TRUE(stillOpen(halfFrame));
    now += 1;
    EXPECT_TRUE(closedWithin(silent, 5s));
    EXPECT_TRUE(closedWithin(halfFrame, 5s));
    EXPECT_EQ(log.count("no key exchange within 10000 ms"), 2);
    keyed.send(42);
    EXPECT_TRUE(keyed.next());  // the exchanged connection is still served
    ::close(silent);
    ::close(halfFrame);
}

TEST(ConnectionDeadlineTest, AConnectionIdlePastTheKeepAliveWindowIsClosed) {
    std::atomic<int64_t> now{0};
    ServerConfig config = quietConfig();
    LogLines log;
    LocalServer server(config);
    server.setLogSink(log.sink());
    server.setClock([&now] { return now.load(); });
    server.start();

    ScriptedClient pinging(server.port());
    ScriptedClient quiet(server.port());
    // Keep-alives every 30 s hold one connection open well past the window.
    for (int i = 0; i < 5; ++i) {
        now += 30'000;
        pinging.send(42);
        ASSERT_TRUE(pinging.next());
    }
    EXPECT_TRUE(log.waitFor("nothing received for " + std::to_string(config.idleMs) + " ms"));
    EXPECT_EQ(log.count("nothing received for"), 1);
    pinging.send(42);
    EXPECT_TRUE(pinging.next());
}

// A request the server is still handling (a login waiting for the hashing pool) is the server's
// time, not the client's silence: the window starts again once the answer is out.
TEST(ConnectionDeadlineTest, TimeWaitingForTheServersAnswerIsNotIdleTime) {
    std::atomic<int64_t> now{0};
    ServerConfig config = quietConfig();
    LogLines log;
    std::mutex gate;
    std::unique_lock held(gate);
    std::atomic<bool> handling{false};
    std::atomic<localserver::ServerConnection*> handled{nullptr};
    LocalServer server(config);
    server.setLogSink(log.sink());
    server.setClock([&now] { return now.load(); });
    server.setHandler(99, [&](localserver::ServerConnection& client, Message&) {
        handled = &client;
        handling = true;
        std::lock_guard wait(gate);
        client.send(99, {});
    });
    server.start();

    ScriptedClient waiting(server.port());
    waiting.send(99);
    while (!handling) std::this_thread::sleep_for(5ms);
    // The watch looks every tenth of a second: half a second is several looks.
    now += 3 * int64_t{config.idleMs};
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(log.count("nothing received for"), 0);
    held.unlock();
    EXPECT_EQ(waiting.waitFor(99).command, 99);
    // The answer goes out inside the handler; the idle window restarts when the handler returns,
    // so wait for that before the clock moves again.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (handled.load()->handlingRequest() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_FALSE(handled.load()->handlingRequest());

    now += config.idleMs - 1;
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(log.count("nothing received for"), 0);
    now += 1;
    EXPECT_TRUE(log.waitFor("nothing received for " + std::to_string(config.idleMs) + " ms"));
    EXPECT_FALSE(waiting.next());  // closed
}

// Four clients of one game server: S stops reading while F floods the room's chat that S, F and
// P1 sit in; P1 and P2 (in the lobby) keep asking for pings and board lists. S alone is dropped,
// and nobody waits on it.
TEST(SlowClientTest, AClientThatStopsReadingIsDroppedWhileOthersAreServed) {
    ServerConfig config = quietConfig();
    config.sendTimeoutMs = 1000;
    LogLines log;
    GameServer game(config);
    game.server().setLogSink(log.sink());
    game.start();
    const int port = game.server().port();

    auto enter = [](ScriptedClient& c, const std::string& name) {
        c.send(121, [&](codec::DataOutputStream& o) {
            o.writeUTF(name);
            o.writeUTF("");
            o.writeUTF("pw-" + name);
        });
        c.waitFor(-101);
        c.send(1, [&](codec::DataOutputStream& o) {
            o.writeUTF(name);
            o.writeUTF("pw-" + name);
            o.writeUTF("2.0-zu12");
        });
        c.waitFor(64);
    };
    auto join = [](ScriptedClient& c) {
        c.send(8, [](codec::DataOutputStream& o) {
            o.writeByte(2);
            o.writeByte(5);
            o.writeUTF("");
        });
        c.waitFor(8);
    };
    ScriptedClient s(port, 4096), f(port), p1(port), p2(port);
    enter(s, "Stall");
    enter(f, "Flood");
    enter(p1, "Pinga");
    enter(p2, "Pingb");
    join(s);
    join(f);
    join(p1);
    s.skipped.clear();

    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::atomic<int> chatsSent{0}, chatsRead{0};
    std::atomic<int> rounds[2] = {0, 0};
    auto serve = [&](ScriptedClient& c, std::atomic<int>& done) {
        while (!stop) {
            try {
                c.send(42, [](codec::DataOutputStream& o) { o.writeInt(7); });
                c.waitFor(42);
                c.send(7, [](codec::DataOutputStream& o) { o.writeByte(4); });
                c.waitFor(7);
                ++done;
            } catch (const std::exception&) {
                ++failures;  // an answer that took more than five seconds
                return;
            }
            c.skipped.clear();
        }
    };
    std::thread pinger1(serve, std::ref(p1), std::ref(rounds[0]));
    std::thread pinger2(serve, std::ref(p2), std::ref(rounds[1]));
    std::thread drain([&] {
        while (!stop)
            if (auto frame = f.next(); frame && frame->command == 9) ++chatsRead;
    });
    const std::string line(250, 'x');
    auto flood = [&](int lines, std::chrono::steady_clock::time_point until) {
        for (int i = 0; i < lines && std::chrono::steady_clock::now() < until; ++i) {
            // The flooder reads its own lines back; it stays at most a hundred ahead.
            while (chatsSent - chatsRead > 100 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(1ms);
            f.send(9, [&](codec::DataOutputStream& o) { o.writeUTF(line); });
            ++chatsSent;
        }
    };

    const auto floodEnds = std::chrono::steady_clock::now() + 30s;
    while (log.count("disconnected:") == 0 && std::chrono::steady_clock::now() < floodEnds)
        flood(50, floodEnds);
    const bool dropped = log.count("disconnected:") == 1;
    // The others are still answered after the drop, with the flood going on.
    const int before[2] = {rounds[0].load(), rounds[1].load()};
    const auto moreEnds = std::chrono::steady_clock::now() + 20s;
    while ((rounds[0] < before[0] + 3 || rounds[1] < before[1] + 3) && failures == 0 &&
           std::chrono::steady_clock::now() < moreEnds)
        flood(20, moreEnds);
    stop = true;
    pinger1.join();
    pinger2.join();
    f.send(42);  // an answer wakes the drain's read
    drain.join();

    EXPECT_TRUE(dropped) << "sent " << chatsSent << " lines";
    EXPECT_EQ(failures, 0);
    EXPECT_GE(rounds[0], before[0] + 3);
    EXPECT_GE(rounds[1], before[1] + 3);
    EXPECT_EQ(log.count("disconnected: send time-out") + log.count("disconnected: outgoing queue full"), 1);
    EXPECT_EQ(log.count("client 1: disconnected"), 1);  // S, the first to connect
}

// A crowd arriving together is accepted in bursts and answered before its threads are made; every
// client's scrambling then works both ways. A key request that comes after the connection is
// answered as it comes; a first frame that is not a key request, or a key request that arrives in
// pieces, still reaches the reader whole.
TEST(AcceptBurstTest, ACrowdIsAnsweredAndServedAndOddFirstFramesAreLeftToTheReader) {
    LogLines log;
    LocalServer server(quietConfig());
    server.setLogSink(log.sink());
    server.start();

    const int wrongFirst = connectRaw(server.port());
    const uint8_t ping[] = {42, 0, 0};
    ASSERT_EQ(::send(wrongFirst, ping, sizeof ping, MSG_NOSIGNAL), ssize_t(sizeof ping));
    const int split = connectRaw(server.port());
    const uint8_t request[] = {uint8_t(-27), 0, 0};
    ASSERT_EQ(::send(split, request, 1, MSG_NOSIGNAL), 1);
    // Accepted first, asking only once the acceptor has gone back to waiting.
    const int late = connectRaw(server.port());

    EXPECT_EQ(serveCrowd(server.port(), 48), 48);

    ASSERT_EQ(::send(late, request, sizeof request, MSG_NOSIGNAL), ssize_t(sizeof request));
    uint8_t answer[3];
    pollfd answered{late, POLLIN, 0};
    ASSERT_EQ(::poll(&answered, 1, 5000), 1);
    EXPECT_EQ(::recv(late, answer, sizeof answer, 0), 3);
    EXPECT_EQ(answer[0], uint8_t(-27));

    EXPECT_TRUE(closedWithin(wrongFirst, 5s));
    EXPECT_EQ(log.count("first frame is not a key request (cmd 42)"), 1);
    std::this_thread::sleep_for(100ms);
    ASSERT_EQ(::send(split, request + 1, 2, MSG_NOSIGNAL), 2);
    uint8_t head[3];
    pollfd p{split, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 5000), 1);
    EXPECT_EQ(::recv(split, head, sizeof head, 0), 3);
    EXPECT_EQ(head[0], uint8_t(-27));
    ::close(wrongFirst);
    ::close(split);
    ::close(late);
}

// Logins wait for the hashing workers; key requests never do. With every worker held by a job,
// a crowd still gets its keys and its pings answered.
TEST(AcceptBurstTest, KeysAreAnsweredWhileEveryHashingWorkerIsBusy) {
    LocalServer server(quietConfig());
    server.setLogSink([](const std::string&) {});
    server.start();

    localserver::HashPool& pool = localserver::PasswordHash::pool();
    std::mutex held;
    std::condition_variable change;
    size_t holding = 0;
    bool release = false;
    std::vector<std::thread> jobs;
    for (size_t i = 0; i < pool.size(); ++i)
        jobs.emplace_back([&] {
            pool.run([&] {
                std::unique_lock lock(held);
                ++holding;
                change.notify_all();
                change.wait(lock, [&] { return release; });
                return 0;
            });
        });
    {
        std::unique_lock lock(held);
        ASSERT_TRUE(change.wait_for(lock, vk2test::kThreadWait, [&] { return holding == pool.size(); }));
    }

    EXPECT_EQ(serveCrowd(server.port(), 16), 16);

    {
        std::lock_guard lock(held);
        release = true;
    }
    change.notify_all();
    for (auto& t : jobs) t.join();
}

TEST(AcceptBackOffTest, AcceptingWithNoDescriptorLeftWaitsInsteadOfSpinning) {
    LogLines log;
    LocalServer server(quietConfig());
    server.setLogSink(log.sink());
    server.start();

    // Few descriptors for this process, and all of them taken.
    rlimit old{};
    ::getrlimit(RLIMIT_NOFILE, &old);
    std::vector<int> spare;
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    rlimit low = old;
    low.rlim_cur = rlim_t(probe + 16);
    ::close(probe);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) spare.push_back(fd);
    ::close(spare.back());
    spare.pop_back();
    const int client = connectRaw(server.port());  // takes the last one; the server gets none
    ASSERT_GE(client, 0);

    ASSERT_TRUE(log.waitFor("accept: "));
    std::this_thread::sleep_for(1500ms);
    // A spinning loop logs thousands of failures in that time; the back-off a handful.
    EXPECT_LE(log.count("accept: "), 10);

    for (int fd : spare) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &old);
    const auto frame = codec::FrameWriter::frame(-27, {}, nullptr);
    ASSERT_EQ(::send(client, frame.data(), frame.size(), MSG_NOSIGNAL), ssize_t(frame.size()));
    EXPECT_TRUE(log.waitFor("key exchange done"));
    ::close(client);
}

TEST(ServerOptionsTest, HelpIsAskedForNotAnError) {
    EXPECT_TRUE(ServerConfig::fromArgs({"--help"}, ServerConfig()).help);
    EXPECT_TRUE(ServerConfig::fromArgs({"--port", "0", "-h"}, ServerConfig()).help);
    EXPECT_FALSE(ServerConfig::fromArgs({"--quiet"}, ServerConfig()).help);
    EXPECT_NE(std::string(ServerConfig::usage()).find("--help"), std::string::npos);
}

}  // namespace
