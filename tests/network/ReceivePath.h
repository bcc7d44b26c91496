#pragma once
// One run of the client's receive path over arbitrary server bytes: a session connects through a
// fake socket, the bytes arrive as everything the server sends after the connection opened (frame
// reader, key answer, unscrambling, bulk frames, the bounded queue), and the render side
// dispatches every queued message to a handler that reads payloads the way message handlers do.
// Shared by the corpus-replay test and the libFuzzer target; any input must end cleanly.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "../support/ThreadWait.h"
#include "FakeSocket.h"
#include "app/GameStatics.h"
#include "codec/CodecError.h"
#include "codec/DataInputStream.h"
#include "network/IMessageHandler.h"
#include "network/Message.h"
#include "network/Session_ME.h"

namespace nettest {

class ReadingHandler : public IMessageHandler {
public:
    void onMessage(Message& m) override {
        ++messages;
        try {
            auto* in = m.reader();
            // Mixed typed reads until the payload runs out, as a handler would.
            for (int i = 0; i < 64; ++i) {
                switch (i % 4) {
                    case 0:
                        in->readByte();
                        break;
                    case 1:
                        in->readUTF();
                        break;
                    case 2:
                        in->readInt();
                        break;
                    default:
                        in->readShort();
                        break;
                }
            }
        } catch (const codec::CodecError&) {
            // The end of a payload or malformed text: what message handlers catch.
        }
    }
    void onConnectionFail() override { ++events; }
    void onDisconnected() override { ++events; }
    void onConnectOK() override { ++events; }
    size_t messages = 0;
    int events = 0;
};

// Returns the number of messages dispatched.
inline size_t replayReceive(const uint8_t* data, size_t size) {
    GameStatics::resetAll();
    FakeLink link;
    Session_ME::socketFactory = [link](const std::string&, int) -> std::unique_ptr<ISessionSocket> {
        return std::make_unique<FakeSocket>(link, true);
    };
    std::vector<std::function<void()>> posted;
    std::mutex postedMutex;
    Session_ME::postToRenderThread = [&](std::function<void()> task) {
        std::lock_guard lock(postedMutex);
        posted.push_back(std::move(task));
    };
    ReadingHandler handler;
    Session_ME* session = Session_ME::gI();
    session->setHandler(&handler);
    session->connect("fuzz.host", 1);
    link.fromClient->waitFor(3);  // the key request is out
    link.toClient->push(std::vector<uint8_t>(data, data + size));

    // Dispatch while the receiver works through the bytes; end the stream only once the receiver
    // has taken them all, waits for more and everything it queued is dispatched (closing discards
    // queued messages).
    const auto deadline = std::chrono::steady_clock::now() + vk2test::kThreadWait;
    while (std::chrono::steady_clock::now() < deadline && session->isConnected()) {
        const bool drained = link.toClient->readerWaitsForMore();
        Session_ME::update();
        if (drained && Session_ME::recieveMsg.size() == 0) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    link.toClient->end();
    while (std::chrono::steady_clock::now() < deadline && session->isConnected()) {
        Session_ME::update();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    {
        std::lock_guard lock(postedMutex);
        for (auto& task : posted) task();
        posted.clear();
    }
    const size_t dispatched = handler.messages;
    GameStatics::resetAll();
    return dispatched;
}

}  // namespace nettest
