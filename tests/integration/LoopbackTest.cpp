// The client's session against the in-process local server, over real loopback sockets.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LocalServer.h"
#include "ServerConnection.h"
#include "TcpListener.h"
#include "app/GameStatics.h"
#include "codec/DataOutputStream.h"
#include "codec/InputStream.h"
#include "codec/OutputStream.h"
#include "gdx/Clock.h"
#include "gdx/VirtualClock.h"
#include "network/GameService.h"
#include "network/IMessageHandler.h"
#include "network/Message.h"
#include "network/MessageHandler.h"
#include "network/SessionFixture.h"
#include "network/Session_ME.h"
#include "support/ThreadWait.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Seen {
    int client;
    int8_t command;
    Bytes payload;
};

Bytes U(const std::string& s) {
    Bytes out(2 + s.size());
    out[0] = static_cast<uint8_t>(s.size() >> 8);
    out[1] = static_cast<uint8_t>(s.size());
    std::copy(s.begin(), s.end(), out.begin() + 2);
    return out;
}

class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameStatics::resetAll();
        Session_ME::postToRenderThread = [this](std::function<void()> task) {
            std::lock_guard lock(postedMutex);
            posted.push_back(std::move(task));
        };
        Session_ME::gI()->setHandler(&client);
        GameService::gI()->setSession(Session_ME::gI());

        localserver::ServerConfig config;
        config.port = 0;
        config.httpPort = 0;
        config.quiet = true;
        server = std::make_unique<localserver::LocalServer>(config);
        server->setLogSink([](const std::string&) {});
        server->setObserver([this](int id, const codec::Frame& f) {
            std::lock_guard lock(seenMutex);
            seen.push_back({id, f.command, f.payload});
        });
    }

    void TearDown() override {
        Session_ME::reset();
        if (server) server->stop();
        GameStatics::resetAll();
    }

    // Pumps the render side (posted events and update()) until pred holds or the thread wait
    // passes.
    bool pumpUntil(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + vk2test::kThreadWait;
        while (std::chrono::steady_clock::now() < deadline) {
            std::vector<std::function<void()>> tasks;
            {
                std::lock_guard lock(postedMutex);
                tasks.swap(posted);
            }
            for (auto& t : tasks) t();
            Session_ME::update();
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }

    void pumpFor(std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        pumpUntil([end] { return std::chrono::steady_clock::now() >= end; });
    }

    std::vector<Seen> seenSnapshot() {
        std::lock_guard lock(seenMutex);
        return seen;
    }

    bool hasEvent(const std::string& e) {
        const auto events = client.snapshot();
        return std::find(events.begin(), events.end(), e) != events.end();
    }

    std::unique_ptr<localserver::LocalServer> server;
    nettest::RecordingHandler client;
    std::mutex seenMutex;
    std::vector<Seen> seen;
    std::mutex postedMutex;
    std::vector<std::function<void()>> posted;
};

TEST_F(LoopbackTest, KeyExchangeThenOpeningRequestsInOrderAndMessagesBothWays) {
    // The server answers the provider number with the provider-and-agent message, and a data-pack
    // version report with a bulk data pack.
    server->setHandler(58, [](localserver::ServerConnection& c, Message& m) {
        auto reply = Message(-26);
        reply.writer()->writeUTF("đại lý");
        reply.writer()->writeByte(m.reader()->readByte());
        c.send(reply);
    });
    server->setHandler(90, [](localserver::ServerConnection& c, Message& m) {
        const int8_t pack = m.reader()->readByte();
        Bytes data(70000, 0x3C);  // larger than an ordinary frame could carry
        data[0] = static_cast<uint8_t>(pack);
        c.sendBulk(90, data);
    });
    server->start();

    Session_ME::gI()->connect("127.0.0.1", server->port());
    GameService::gI()->setProvider(7);
    GameService::gI()->getString(GameService::PROBE_TEXT);
    GameService::gI()->getString("agent-x");
    GameService::gI()->platform_request();
    ASSERT_TRUE(pumpUntil([this] { return seenSnapshot().size() >= 5; }));

    const auto frames = seenSnapshot();
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].command, -27);
    EXPECT_TRUE(frames[0].payload.empty());
    EXPECT_EQ(frames[1].command, 58);
    EXPECT_EQ(frames[1].payload, (Bytes{7}));
    EXPECT_EQ(frames[2].command, 127);
    EXPECT_EQ(frames[2].payload, U("vk2"));
    EXPECT_EQ(frames[3].command, 127);
    EXPECT_EQ(frames[4].command, 114);
    Bytes platform = U("iphone");
    platform.push_back(11);
    EXPECT_EQ(frames[4].payload, platform);

    ASSERT_TRUE(pumpUntil([this] { return hasEvent("msg -26"); }));
    {
        std::lock_guard lock(client.mutex);
        Bytes expected = U("đại lý");
        expected.push_back(7);
        EXPECT_EQ(client.payloads[0], expected);
    }

    GameService::gI()->sendVersion(2, 0);
    ASSERT_TRUE(pumpUntil([this] { return hasEvent("msg 90"); }));
    // A frame after the bulk one still unscrambles: the keep-alive answer.
    GameService::gI()->ping(31, -1);
    ASSERT_TRUE(pumpUntil([this] { return hasEvent("msg 42"); }));
    std::lock_guard lock(client.mutex);
    ASSERT_EQ(client.payloads.size(), 3u);
    EXPECT_EQ(client.payloads[1].size(), 70000u);
    EXPECT_EQ(client.payloads[1][0], 2);
    EXPECT_TRUE(client.payloads[2].empty());
    const auto last = seenSnapshot().back();
    EXPECT_EQ(last.command, 42);
    EXPECT_EQ(last.payload, (Bytes{0, 0, 0, 31}));
}

TEST_F(LoopbackTest, ManyClientsAtOnce) {
    server->start();
    std::vector<std::unique_ptr<ISessionSocket>> sockets;
    for (int i = 0; i < 8; ++i) sockets.push_back(Session_ME::socketFactory("127.0.0.1", server->port()));
    for (auto& s : sockets) {
        ASSERT_TRUE(s->isOpen());
        const Bytes keyRequest{0xE5, 0, 0};
        s->getOutputStream()->write(keyRequest.data(), keyRequest.size());
    }
    for (auto& s : sockets) {
        uint8_t head[4];
        size_t got = 0;
        auto in = s->getInputStream();
        while (got < 4) got += in->read(head + got, 4 - got);
        EXPECT_EQ(head[0], 0xE5);
        EXPECT_GE(head[3], 1);  // 1 to 127 key bytes
        EXPECT_LE(head[3], 127);
        EXPECT_EQ((head[1] << 8 | head[2]), head[3] + 1);
    }
    for (auto& s : sockets) s->close();
}

TEST_F(LoopbackTest, ServerThatClosesAtOnceFailsTheConnection) {
    // The game clock stands still: whether an end of the stream is a failed connection or a lost
    // one is measured on it (the loss grace), so a slow machine cannot turn this close into a loss.
    gdx::Clock::setCurrent(std::make_shared<gdx::VirtualClock>(1'700'000'000'000));
    localserver::TcpListener listener;
    listener.open("127.0.0.1", 0);
    std::thread closer([&] {
        const int fd = listener.accept(static_cast<int>(vk2test::kThreadWait.count() * 1000));
        if (fd >= 0) ::close(fd);
    });
    Session_ME::gI()->connect("127.0.0.1", listener.port());
    const bool failed = pumpUntil([this] { return hasEvent("fail"); });
    closer.join();
    ASSERT_TRUE(failed);
    EXPECT_FALSE(Session_ME::gI()->isConnected());
    EXPECT_FALSE(hasEvent("lost"));
}

TEST_F(LoopbackTest, ServerThatNeverAnswersIsGivenUpByTheWatchdog) {
    // A listener whose accept queue is full: the kernel drops further connection requests, so
    // the client's connect blocks as it would towards a silent host. With a backlog of 0 the
    // queue holds one connection.
    const int listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t addrSize = sizeof addr;
    ASSERT_EQ(::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listenFd, 0), 0);
    ASSERT_EQ(::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &addrSize), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 3; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers.push_back(fd);
    }
    // Full once a filler's handshake has put it in the queue (a listening socket's unacked count
    // is the queue's length).
    ASSERT_TRUE(pumpUntil([&] {
        tcp_info info{};
        socklen_t size = sizeof info;
        return ::getsockopt(listenFd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && info.tcpi_unacked >= 1;
    }));

    Session_ME::watchdogMillis = 300;
    Session_ME::gI()->connect("127.0.0.1", ntohs(addr.sin_port));
    ASSERT_TRUE(pumpUntil([this] { return hasEvent("fail"); }));
    EXPECT_TRUE(Session_ME::isCancel);
    EXPECT_FALSE(hasEvent("ok"));
    // Refuse the still pending connect so that it ends soon; it reports nothing more.
    ::close(listenFd);
    for (int fd : fillers) ::close(fd);
    pumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(client.snapshot(), (std::vector<std::string>{"fail"}));
}

}  // namespace
