// The session's watchdog after the connect (a key answer that never comes, a frame that stops
// halfway) as the player meets it, and the session's end at exit while its receiver waits on a
// full queue.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "coreLG/CCanvas.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "model/MsgDlg.h"
#include "network/Command.h"
#include "network/GameLogicHandler.h"
#include "network/MessageHandler.h"
#include "screen/ServerListScreen.h"

namespace nettest {
namespace {

using Bytes = std::vector<uint8_t>;

// Records the connection events and hands them on to the game's own handler.
class ForwardingHandler : public RecordingHandler {
public:
    void onConnectionFail() override {
        RecordingHandler::onConnectionFail();
        MessageHandler::gI()->onConnectionFail();
    }
    void onConnectOK() override {
        RecordingHandler::onConnectOK();
        MessageHandler::gI()->onConnectOK();
    }
    void onDisconnected() override {
        RecordingHandler::onDisconnected();
        MessageHandler::gI()->onDisconnected();
    }
};

class SessionWatchdogTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        CCanvas::width = 240;
        MessageHandler::gI()->setGameLogicHandler(GameLogicHandler::gI());
        session()->setHandler(&game);
        Session_ME::watchdogMillis = 20000;
    }

    bool seen(const std::string& event) {
        const auto events = game.snapshot();
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    bool failed() { return seen("fail"); }
    // The failure dialog (a long text may end cut with an ellipsis where the dialog is narrow).
    static bool failureDialogShown() {
        const std::string text = dialogText();
        return text.size() >= 16 && Language::connectFail().compare(0, 16, text, 0, 16) == 0;
    }

    static std::string dialogText() {
        if (CCanvas::currentDialog != CCanvas::msgdlg || !CCanvas::msgdlg->info) return "";
        std::string text;
        for (const auto& line : *CCanvas::msgdlg->info) text += (text.empty() ? "" : " ") + line;
        return text;
    }

    // Connects and answers the key request with the one-byte key {1}.
    void connectWithTheKey() {
        session()->connect("test.host", 8122);
        ASSERT_EQ(link.fromClient->waitFor(3).size(), 3u);
        link.toClient->push({0xE5, 0x00, 0x02, 0x01, 0x01});
        ASSERT_TRUE(waitUntil([] { return session()->getKeyComplete.load(); }));
        key = codec::Scrambler::deriveKey(Bytes{0x01}.data(), 1);
    }

    ForwardingHandler game;
};

TEST_F(SessionWatchdogTest, AKeyAnswerThatNeverComesOrAHalfFrameEndsInTheFailureDialogAndTheServerList) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"the key answer never comes",
         [&] {
             session()->connect("test.host", 8122);
             ASSERT_EQ(link.fromClient->waitFor(3).size(), 3u);
             ASSERT_TRUE(waitUntil([&] { return seen("ok"); }));
         }},
        {"half a frame then silence",
         [&] {
             connectWithTheKey();
             codec::Scrambler serverOut(key);
             const auto frame = codec::FrameWriter::frame(7, Bytes(100, 9), &serverOut);
             link.toClient->push(Bytes(frame.begin(), frame.begin() + 20));
             ASSERT_TRUE(waitUntil([&] { return link.toClient->readerWaitsForMore(); }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newLink();
        game.events.clear();
        c.arrange();
        EXPECT_FALSE(failed());
        ASSERT_TRUE(waitUntil([&] {
            clock->advanceMillis(1000);
            return failed();
        }));
        EXPECT_TRUE(Session_ME::isCancel);
        EXPECT_FALSE(session()->isConnected());
        ASSERT_TRUE(failureDialogShown()) << dialogText();
        CCanvas::msgdlg->center->perform();
        EXPECT_TRUE(CCanvas::serverListScreen &&
                    CCanvas::curScr == std::static_pointer_cast<CScreen>(CCanvas::serverListScreen));
    }
}

TEST_F(SessionWatchdogTest, AQuietConnectionBetweenFramesIsNoFailure) {
    connectWithTheKey();
    codec::Scrambler serverOut(key);
    link.toClient->push(codec::FrameWriter::frame(7, Bytes(100, 9), &serverOut));
    ASSERT_TRUE(waitUntil([&] { return link.toClient->readerWaitsForMore(); }));
    clock->advanceMillis(10 * Session_ME::watchdogMillis);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // many looks of the watchdog
    runPosted();
    EXPECT_FALSE(failed());
    EXPECT_TRUE(session()->isConnected());
    EXPECT_EQ(Session_ME::recieveMsg.size(), 1u);
}

// The receiver waits on a full queue when the game exits. Every thread of the session must be
// gone before the statics are destroyed: the process ends, with no sanitizer finding. A race, so
// it is run ten times, each in a process of its own (ten tests, which ctest runs side by side).
class SessionExitTest : public SessionWatchdogTest, public ::testing::WithParamInterface<int> {};

TEST_P(SessionExitTest, ExitWhileTheReceiverWaitsOnAFullQueueEndsCleanly) {
    const auto floodThenExit = [this] {
        session()->connect("test.host", 8122);
        if (link.fromClient->waitFor(3).size() != 3u) std::_Exit(3);
        link.toClient->push({0xE5, 0x00, 0x02, 0x01, 0x01});
        if (!waitUntil([] { return session()->getKeyComplete.load(); })) std::_Exit(4);
        codec::Scrambler serverOut(codec::Scrambler::deriveKey(Bytes{0x01}.data(), 1));
        Session_ME::receiveSynchronized = 1;
        Bytes flood;
        for (int i = 0; i < 1100; ++i) {
            const auto f = codec::FrameWriter::frame(7, {uint8_t(i)}, &serverOut);
            flood.insert(flood.end(), f.begin(), f.end());
        }
        link.toClient->push(flood);
        // The receiver yields after every frame at the lowest priority: on a machine whose every
        // core is busy, filling the queue frame by frame may take minutes.
        if (!waitUntil([] { return Session_ME::recieveMsg.size() == Session_ME::QUEUE_CAPACITY; },
                       4 * vk2test::kThreadWait))
            std::_Exit(5);
        Session_ME::shutdown(1111);
        std::exit(0);
    };
    EXPECT_EXIT(floodThenExit(), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(SessionWatchdogTest, SessionExitTest, ::testing::Range(0, 10));

}  // namespace
}  // namespace nettest
