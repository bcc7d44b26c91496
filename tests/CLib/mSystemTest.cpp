#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "CLib/mSystem.h"
#include "gdx/Clock.h"
#include "gdx/Gdx.h"
#include "gdx/Net.h"
#include "gdx/VirtualClock.h"
#include "support/LoopbackHttpServer.h"

namespace {

TEST(mSystemTest, TimeComesFromThePlatformClock) {
    auto clock = std::make_shared<gdx::VirtualClock>(1'700'000'000'000);
    gdx::Clock::setCurrent(clock);
    EXPECT_EQ(mSystem::currentTimeMillis(), 1'700'000'000'000);
    // 250,000,000 nanoseconds are 250 milliseconds, hence the 250 at the end of the next reading.
    clock->advanceNanos(250'000'000);
    EXPECT_EQ(mSystem::currentTimeMillis(), 1'700'000'000'250);
    gdx::Clock::reset();
}

TEST(mSystemTest, ConnectHttpReturnsTheEarlierAnswer) {
    vk2test::LoopbackHttpServer server;
    server.route("/leave", {200, "first body"});
    gdx::Net net;
    gdx::Gdx::net = &net;

    // This relies on no earlier request in the process having stored an answer, so a test added
    // before it must not leave one behind.
    EXPECT_EQ(mSystem::connectHTTP(server.url("/leave")), "") << "nothing has arrived yet";
    // The answer lands on a network thread; wait for it without asserting on time.
    for (int i = 0; i < 2000 && mSystem::ww().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The polling above gives up after 2000 rounds of 5 ms, about ten seconds; a lost answer then
    // fails here instead of hanging.
    EXPECT_EQ(mSystem::ww(), "first body");

    server.route("/leave", {200, "second body"});
    // The new request has only been started, so the caller gets the stored first body and not the
    // second.
    EXPECT_EQ(mSystem::connectHTTP(server.url("/leave")), "first body");
    gdx::Gdx::net = nullptr;
}

TEST(mSystemTest, ConnectHttpAndWaitReturnsOnceTheRequestHasEnded) {
    vk2test::LoopbackHttpServer server;
    server.route("/leave?u=a%20b", {200, "bye"});
    gdx::Net net;
    gdx::Gdx::net = &net;
    EXPECT_TRUE(mSystem::connectHTTPAndWait(server.url("/leave?u=a%20b"), 30000));
    // The escaped space must reach the server as written, neither decoded nor escaped again.
    EXPECT_EQ(server.requestLines(), (std::vector<std::string>{"GET /leave?u=a%20b HTTP/1.1"}));
    EXPECT_EQ(mSystem::ww(), "bye");
    // A refused connection ends the wait as a failure, well before its time.
    EXPECT_FALSE(mSystem::connectHTTPAndWait(
        "http://127.0.0.1:" + std::to_string(vk2test::LoopbackHttpServer::unusedPort()) + "/x", 30000));
    gdx::Gdx::net = nullptr;
    EXPECT_FALSE(mSystem::connectHTTPAndWait(server.url("/leave"), 30000)) << "no network";
}

TEST(mSystemTest, ConnectHttpAndOpenUrlWithoutANetworkDoNothing) {
    EXPECT_EQ(mSystem::connectHTTP("http://127.0.0.1:1/x"), "");
    EXPECT_NO_THROW(mSystem::openUrl("http://example.invalid/"));
}

TEST(mSystemTest, OpenUrlHandsTheAddressToTheBrowser) {
    gdx::Net net;
    std::vector<std::string> opened;
    net.setUriLauncher([&](const std::vector<std::string>& argv) {
        opened = argv;
        return true;
    });
    gdx::Gdx::net = &net;
    mSystem::openUrl("https://example.com/nap");
    EXPECT_FALSE(opened.empty());
    // The launcher receives a command line; the test fixes only that the address is its last
    // argument, since what precedes it may vary.
    EXPECT_EQ(opened.back(), "https://example.com/nap");
    gdx::Gdx::net = nullptr;
}

}  // namespace
