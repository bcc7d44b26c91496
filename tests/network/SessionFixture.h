#pragma once
// The session under test with fakes around it: a fake socket per attempt, a recording message
// handler, a virtual wall clock and a task list standing for the render thread (the test thread
// runs the posted connection events while it waits).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FakeSocket.h"
#include "app/GameStatics.h"
#include "codec/FrameReader.h"
#include "codec/FrameWriter.h"
#include "codec/InputStream.h"
#include "codec/Scrambler.h"
#include "gdx/Clock.h"
#include "gdx/VirtualClock.h"
#include "network/IMessageHandler.h"
#include "network/Message.h"
#include "network/Session_ME.h"
#include "support/ThreadWait.h"

namespace nettest {

// Records what reaches the handler, in order: "ok", "fail", "lost", or "msg <command>".
class RecordingHandler : public IMessageHandler {
public:
    void onMessage(Message& m) override {
        std::lock_guard lock(mutex);
        events.push_back("msg " + std::to_string(m.command));
        payloads.push_back(m.reader() ? readAll(m) : std::vector<uint8_t>{});
    }
    void onConnectionFail() override { add("fail"); }
    void onDisconnected() override { add("lost"); }
    void onConnectOK() override { add("ok"); }

    std::vector<std::string> snapshot() {
        std::lock_guard lock(mutex);
        return events;
    }

    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::vector<uint8_t>> payloads;

private:
    void add(const std::string& e) {
        std::lock_guard lock(mutex);
        events.push_back(e);
    }
    static std::vector<uint8_t> readAll(Message& m) {
        std::vector<uint8_t> out;
        uint8_t b[256];
        while (size_t n = m.reader()->read(b, sizeof b)) out.insert(out.end(), b, b + n);
        return out;
    }
};

class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameStatics::resetAll();
        clock = std::make_shared<gdx::VirtualClock>(1'700'000'000'000);
        gdx::Clock::setCurrent(clock);
        Session_ME::postToRenderThread = [this](std::function<void()> task) {
            std::lock_guard lock(postedMutex);
            posted.push_back(std::move(task));
        };
        Session_ME::connectFailDelayMillis = 10;
        Session_ME::socketFactory = [this](const std::string&, int) -> std::unique_ptr<ISessionSocket> {
            ++factoryCalls;
            std::unique_lock lock(gateMutex);
            // Each attempt keeps the link that was current when it started connecting.
            const FakeLink l = link;
            gateCv.wait(lock, [this] { return !holdConnect; });
            lock.unlock();
            auto socket = std::make_unique<FakeSocket>(l, socketOpens);
            return socket;
        };
        session()->setHandler(&handler);
    }

    void TearDown() override {
        releaseConnect();
        link.fromClient->releaseWrites();
        GameStatics::resetAll();
    }

    static Session_ME* session() { return Session_ME::gI(); }

    // Runs the connection events posted so far, as the render thread would.
    void runPosted() {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(postedMutex);
            tasks.swap(posted);
        }
        for (auto& t : tasks) t();
    }

    // Polls (running posted events) until pred holds or the thread wait passes.
    bool waitUntil(const std::function<bool()>& pred, std::chrono::seconds limit = vk2test::kThreadWait) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            runPosted();
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        runPosted();
        return pred();
    }

    bool waitForEvent(const std::string& e) {
        return waitUntil([&] {
            const auto events = handler.snapshot();
            return std::find(events.begin(), events.end(), e) != events.end();
        });
    }

    // A fresh connection for the next attempt.
    void newLink() {
        std::lock_guard lock(gateMutex);
        link = FakeLink{};
    }

    void releaseConnect() {
        std::lock_guard lock(gateMutex);
        holdConnect = false;
        gateCv.notify_all();
    }

    // Connects, answers the key request with `keyBytes` and waits until the session has the key.
    void connectWithKey(const std::vector<uint8_t>& keyBytes) {
        session()->connect("test.host", 8122);
        ASSERT_EQ(link.fromClient->waitFor(3).size(), 3u);
        std::vector<uint8_t> answer{0xE5, 0x00, static_cast<uint8_t>(keyBytes.size() + 1),
                                    static_cast<uint8_t>(keyBytes.size())};
        answer.insert(answer.end(), keyBytes.begin(), keyBytes.end());
        link.toClient->push(answer);
        ASSERT_TRUE(waitUntil([] { return session()->getKeyComplete.load(); }));
        key = codec::Scrambler::deriveKey(keyBytes.data(), keyBytes.size());
    }

    // The frames the client wrote after its key request, unscrambled with the session's key.
    std::vector<codec::Frame> clientFrames(size_t minBytes) {
        const auto bytes = link.fromClient->waitFor(3 + minBytes);
        codec::ByteArrayInputStream in(std::vector<uint8_t>(bytes.begin() + 3, bytes.end()));
        codec::Scrambler s(key);
        std::vector<codec::Frame> frames;
        codec::Frame f;
        while (codec::FrameReader(false).read(in, &s, f) == codec::FrameReader::Status::Ok)
            frames.push_back(f);
        return frames;
    }

    // The frames the client wrote after its key request, once one of them carries `command` (the
    // sender logs a command before it writes it, so its log line is out by then too); whatever
    // has arrived by the end of the thread wait otherwise.
    std::vector<codec::Frame> clientFramesThrough(int8_t command) {
        std::vector<codec::Frame> frames;
        const auto has = [&] {
            frames = clientFrames(0);
            return std::any_of(frames.begin(), frames.end(),
                               [&](const codec::Frame& f) { return f.command == command; });
        };
        const auto deadline = std::chrono::steady_clock::now() + vk2test::kThreadWait;
        while (!has() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return frames;
    }

    // Pumps update() until `count` messages reached the handler. Each round dispatches all that is
    // queued (one message per update), so the pace is the receiver's, not the polling's.
    void dispatch(size_t count) {
        const auto dispatched = [&] {
            std::lock_guard lock(handler.mutex);
            return handler.payloads.size();
        };
        ASSERT_TRUE(waitUntil([&] {
            // Until an update dispatches nothing more (an empty queue, a held gate).
            for (size_t before = SIZE_MAX; dispatched() < count && dispatched() != before;) {
                before = dispatched();
                Session_ME::update();
            }
            return dispatched() >= count;
        }));
    }

    std::shared_ptr<gdx::VirtualClock> clock;
    RecordingHandler handler;
    FakeLink link;
    bool socketOpens = true;
    std::atomic<int> factoryCalls{0};
    std::vector<uint8_t> key;

    std::mutex gateMutex;
    std::condition_variable gateCv;
    bool holdConnect = false;

    std::mutex postedMutex;
    std::vector<std::function<void()>> posted;
};

}  // namespace nettest
