/*
 * Plays the server against a live session: tests push raw bytes into `link.toClient`, read what
 * the session wrote from `link.fromClient`, and compare the handler's recorded events with an
 * exact list. Connection events reach the handler only when the test thread runs the posted tasks,
 * and messages only when it calls `update()`, so a test decides when each may arrive. Elapsed time
 * is moved by hand on the virtual clock, while the real sleeps give background threads a chance to
 * do something wrong. The burst tests skip the connection and fill the receive queue directly.
 * Tests that loop over cases share one fixture, so each pass has to clear the recorded events and,
 * where it connects, take a new link.
 */
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "app/GameMidlet.h"
#include "coreLG/CCanvas.h"
#include "model/QuickShot.h"
#include "screen/GameScr.h"
#include "network/GameService.h"

namespace nettest {
namespace {

using Bytes = std::vector<uint8_t>;

std::shared_ptr<Message> request(int command, const Bytes& payload = {}) {
    auto m = std::make_shared<Message>(command);
    m->writer()->write(payload);
    return m;
}

class SessionTest : public SessionFixture {};

TEST_F(SessionTest, KeyRequestIsThreePlainBytesAndRequestsWaitForTheKey) {
    session()->connect("test.host", 8122);
    // Queued right after connect, before any key: they must wait.
    session()->sendMessage(request(58, {4}));
    // The payload is a two-byte length, 3, followed by the three letters, so this request has five
    // payload bytes.
    session()->sendMessage(request(127, {0, 3, 'v', 'k', '2'}));
    EXPECT_EQ(link.fromClient->waitFor(3), (Bytes{0xE5, 0x00, 0x00}));
    // Long enough for many sender rounds (it polls every 10 ms): still only the key request.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(link.fromClient->bytes(), (Bytes{0xE5, 0x00, 0x00}));

    // The answer carries two bytes: the count 1 and the key byte 0x5A. A single key byte has no
    // predecessor to be XORed with, so the derived key equals it. `key` is set by hand because
    // `connectWithKey` is not used here, and `clientFrames` needs it to unscramble.
    link.toClient->push({0xE5, 0x00, 0x02, 0x01, 0x5A});
    key = {0x5A};
    // A frame is one command byte, two length bytes and the payload: 3 + 1 = 4 for command 58 and
    // 3 + 5 = 8 for command 127. The helper adds the three bytes of the key request itself.
    const auto frames = clientFrames(4 + 8);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].command, 58);
    EXPECT_EQ(frames[0].payload, (Bytes{4}));
    EXPECT_EQ(frames[1].command, 127);
}

TEST_F(SessionTest, KeyIsTheRunningXorAndTheFirstFrameUsesKeyBytesZeroOneTwoZero) {
    const uint8_t b0 = 0x13, b1 = 0xC4, b2 = 0x7E;
    connectWithKey({b0, b1, b2});
    // With these values the key is 0x13, then 0x13 ^ 0xC4 = 0xD7, then 0xD7 ^ 0x7E = 0xA9.
    const Bytes k{b0, static_cast<uint8_t>(b0 ^ b1), static_cast<uint8_t>(b0 ^ b1 ^ b2)};
    EXPECT_EQ(key, k);

    // The write index runs on from frame to frame. The first frame's four bytes use key bytes 0,
    // 1, 2, 0, so the second starts at key byte 1 and uses 1, 2, 0. Restarting the index for each
    // frame would already break the second command.
    session()->sendMessage(request(58, {0x07}));
    session()->sendMessage(request(15));  // empty payload: command and two scrambled zero lengths
    const Bytes wire = link.fromClient->waitFor(3 + 4 + 3);
    const Bytes expected{0xE5,
                         0x00,
                         0x00,
                         static_cast<uint8_t>(58 ^ k[0]),
                         static_cast<uint8_t>(0 ^ k[1]),
                         static_cast<uint8_t>(1 ^ k[2]),
                         static_cast<uint8_t>(7 ^ k[0]),
                         static_cast<uint8_t>(15 ^ k[1]),
                         static_cast<uint8_t>(0 ^ k[2]),
                         static_cast<uint8_t>(0 ^ k[0])};
    EXPECT_EQ(wire, expected);
}

TEST_F(SessionTest, BulkFrameMovesTheReadIndexByOneAndKeepsItsPayloadPlain) {
    connectWithKey({0x21, 0x42, 0x84});
    const Bytes& k = key;
    // Bulk 90: only the command is scrambled (key byte 0); then an ordinary 42 starts at key byte 1.
    link.toClient->push({static_cast<uint8_t>(90 ^ k[0]), 0, 0, 0, 5, 1, 2, 3, 4, 5,
                         static_cast<uint8_t>(42 ^ k[1]), static_cast<uint8_t>(0 ^ k[2]),
                         static_cast<uint8_t>(1 ^ k[0]), static_cast<uint8_t>(9 ^ k[1])});
    // The bulk frame has a plain four-byte length, 5, and five plain payload bytes. If those nine
    // bytes moved the read index too, the next command would be decoded with the wrong key byte
    // and would not come out as 42.
    dispatch(2);
    EXPECT_EQ(handler.snapshot(), (std::vector<std::string>{"ok", "msg 90", "msg 42"}));
    EXPECT_EQ(handler.payloads[0], (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(handler.payloads[1], (Bytes{9}));
}

TEST_F(SessionTest, FullQueueStopsTheReceiverAndLosesNothing) {
    connectWithKey({0x01});
    Session_ME::receiveSynchronized = 1;
    // One scrambler serves the whole flood, so its index runs on across frames just as the
    // receiver's does.
    codec::Scrambler serverOut(key);
    Bytes flood;
    for (int i = 0; i < 1001; ++i) {
        // The number is split over two bytes, low byte first, because 1001 values do not fit in
        // one: 1000 is sent as 0xE8, 0x03. With the low byte alone, frames 0 and 256 would look
        // the same and a lost or swapped frame could go unnoticed.
        const auto f =
            codec::FrameWriter::frame(7, {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)}, &serverOut);
        flood.insert(flood.end(), f.begin(), f.end());
    }
    link.toClient->push(flood);
    ASSERT_TRUE(waitUntil([] { return Session_ME::recieveMsg.size() == 1000; }));
    // The queue has just reached 1000. The pause gives the receiver time to put one more in,
    // should the limit not hold.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Session_ME::recieveMsg.size(), 1000u);  // the 1001st waits in the receiver

    // With no prediction pending, `update()` dispatches nothing while the gate is held, so it has
    // to be opened before `dispatch` can make progress.
    Session_ME::receiveSynchronized = 0;
    dispatch(1001);
    ASSERT_EQ(handler.payloads.size(), 1001u);
    for (int i = 0; i < 1001; ++i)
        ASSERT_EQ(handler.payloads[static_cast<size_t>(i)],
                  (Bytes{static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)}));
}

// A prediction of roster slot 3 waits (or not) while the battle screen is current.
static void predictOnBattleScreen(bool pending) {
    // The reset comes first because it would otherwise undo the values set below it.
    QuickShot::resetAll();
    QuickShot::pending = pending;
    // This has to match the shooter byte in `shotOfSlot3`, or the queued shots would not count as
    // the predicted player's own.
    QuickShot::pIndex = 3;
    QuickShot::startMs = QuickShot::clock();
    CCanvas::gameScr = std::make_shared<GameScr>();
    CCanvas::curScr = CCanvas::gameScr;
}

// The payload of a shot (22, 84) fired by slot 3: mode, critical, shooter, then the rest.
static Bytes shotOfSlot3(int cmd) {
    // The shooter is the third byte. The ten bytes in all are what the later check of the unread
    // count relies on.
    return cmd == 22 || cmd == 84 ? Bytes{0, 0, 3, 0, 1, 2, 3, 4, 5, 6} : Bytes{};
}

// The burst and the gate, on a queue filled directly (no connection needed).
TEST_F(SessionTest, BurstLetsTheOwnShotThroughTheGate) {
    struct Case {
        const char* name;
        bool pending;
        int gate;
        std::vector<int> queue;
        std::vector<std::string> dispatched;
    };
    // Cases with a pending prediction show the burst, the others the ordinary pace of one message
    // per update. In the third case 100 and 84 pass in the burst, 7 is the one more, and 8 stays
    // queued. In the fourth, 16 of the 20 shots pass and the held gate keeps the remaining four.
    const std::vector<Case> cases = {
        {"own shot passes the held gate, others stop the burst", true, 1, {22, 5}, {"msg 22"}},
        {"100 waits while the gate is held", true, 1, {100, 22}, {}},
        {"100 and the own shot pass an open gate, then one more",
         true,
         0,
         {100, 84, 7, 8},
         {"msg 100", "msg 84", "msg 7"}},
        {"at most 16 in the burst", true, 1, std::vector<int>(20, 22),
         std::vector<std::string>(16, "msg 22")},
        {"no prediction: one per update", false, 0, {5, 6}, {"msg 5"}},
        {"no prediction, gate held: nothing", false, 1, {22}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases leave messages behind (the first leaves 5), and these would be at the head
        // of the next case's queue.
        Session_ME::recieveMsg.clear();
        handler.events.clear();
        handler.payloads.clear();
        predictOnBattleScreen(c.pending);
        // The lock is set before the update so that its release can be observed. It should be
        // released exactly in the cases where an own shot was dispatched.
        CCanvas::lockNotify = true;
        CCanvas::tNotify = 2;
        Session_ME::receiveSynchronized = c.gate;
        for (int cmd : c.queue)
            Session_ME::recieveMsg.put(std::make_shared<Message>(static_cast<int8_t>(cmd), shotOfSlot3(cmd)),
                                       [] { return true; });
        Session_ME::update();
        EXPECT_EQ(handler.snapshot(), c.dispatched);
        // Whatever passed or not, the shots still in the queue were only peeked at.
        if (const auto head = Session_ME::recieveMsg.peek(); head && head->command == 22) {
            // Finding the shooter means looking at the third byte. Had that been read from the
            // message itself, only seven of the ten bytes would be left for the handler.
            EXPECT_EQ(head->reader()->available(), 10u);
        }
        const bool ownShotPassed =
            std::find(c.dispatched.begin(), c.dispatched.end(), "msg 22") != c.dispatched.end() ||
            std::find(c.dispatched.begin(), c.dispatched.end(), "msg 84") != c.dispatched.end();
        EXPECT_EQ(CCanvas::lockNotify, !ownShotPassed);
    }
}

TEST_F(SessionTest, BurstEndsWhenThePredictionIsSettled) {
    predictOnBattleScreen(true);
    struct Settling : RecordingHandler {
        void onMessage(Message& m) override {
            RecordingHandler::onMessage(m);
            // The flag drops in the middle of the burst, so `update()` must look at it again after
            // each message. Checking it only once would let all three shots through, since three
            // is below the limit of 16.
            QuickShot::pending = false;  // the result was applied
        }
    } settling;
    session()->setHandler(&settling);
    Session_ME::receiveSynchronized = 1;
    for (int i = 0; i < 3; ++i)
        Session_ME::recieveMsg.put(std::make_shared<Message>(static_cast<int8_t>(22), shotOfSlot3(22)),
                                   [] { return true; });
    Session_ME::update();
    EXPECT_EQ(settling.snapshot(), (std::vector<std::string>{"msg 22"}));
}

TEST_F(SessionTest, LossWithinHalfASecondIsAFailureLaterADisconnection) {
    struct Case {
        int64_t afterMillis;
        const char* expected;
    };
    // The limit itself still counts as a failure, hence the cases on both sides of 500 and at 500.
    for (const Case c : {Case{400, "fail"}, Case{500, "fail"}, Case{600, "lost"}}) {
        SCOPED_TRACE(c.afterMillis);
        newLink();
        handler.events.clear();
        connectWithKey({0x77, 0x10});
        // The clock moves before the link ends, because the receiver may judge the loss as soon as
        // it meets the end. The connection was opened at the unmoved virtual time, so the age it
        // sees is exactly `afterMillis`, however long the test really takes.
        clock->advanceMillis(c.afterMillis);
        link.toClient->end();
        ASSERT_TRUE(waitUntil([] { return !session()->isConnected(); }));
        ASSERT_TRUE(waitForEvent(c.expected));
        EXPECT_EQ(handler.snapshot(), (std::vector<std::string>{"ok", c.expected}));
    }
}

TEST_F(SessionTest, ALossAtOnceIsReportedOnlyAfterTheConnectionItEnds) {
    // The connect thread stands still while writing the key request; meanwhile the server closes
    // the connection, and the receiver meets the end first.
    link.fromClient->holdWrites();
    session()->connect("test.host", 8122);
    link.toClient->end();
    // Both conditions are needed to fix the order under test: the connect thread is stuck in its
    // write, and the receiver has already read the end.
    ASSERT_TRUE(waitUntil([this] { return link.fromClient->writerWaits() && link.toClient->endWasRead(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // time for a premature report
    runPosted();
    EXPECT_TRUE(handler.snapshot().empty());

    link.fromClient->releaseWrites();
    // The virtual clock has not moved, so the loss falls within the first half second and is a
    // failure, not a disconnection.
    ASSERT_TRUE(waitForEvent("fail"));
    EXPECT_EQ(handler.snapshot(), (std::vector<std::string>{"ok", "fail"}));
    EXPECT_FALSE(session()->isConnected());
}

TEST_F(SessionTest, UnusableKeyAnswersFailTheConnection) {
    struct Case {
        const char* name;
        Bytes frame;
    };
    // After the command come a two-byte length and then the count, which is read as a signed byte.
    // In the fourth case the length is 3 but the count claims 5 key bytes where two follow.
    const std::vector<Case> cases = {
        {"count 0", {0xE5, 0x00, 0x01, 0x00}},
        {"count -1", {0xE5, 0x00, 0x02, 0xFF, 0x01}},
        {"count 128 (-128 as a byte)", {0xE5, 0x00, 0x02, 0x80, 0x01}},
        {"fewer key bytes than the count", {0xE5, 0x00, 0x03, 0x05, 0x01, 0x02}},
        {"empty answer", {0xE5, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newLink();
        handler.events.clear();
        session()->connect("test.host", 8122);
        ASSERT_EQ(link.fromClient->waitFor(3).size(), 3u);
        clock->advanceMillis(5000);  // even long after the socket opened, this is a failure
        link.toClient->push(c.frame);
        ASSERT_TRUE(waitForEvent("fail"));
        EXPECT_FALSE(session()->isConnected());
        EXPECT_FALSE(session()->getKeyComplete);
    }
}

TEST_F(SessionTest, BulkLengthOutOfRangeIsALostConnectionNotAnAllocation) {
    // Read as signed big-endian numbers, these lengths are 0, -1, 16777217 (2^24 + 1) and
    // 2147483647.
    for (const Bytes& length : {Bytes{0, 0, 0, 0}, Bytes{0xFF, 0xFF, 0xFF, 0xFF},
                                Bytes{0x01, 0x00, 0x00, 0x01}, Bytes{0x7F, 0xFF, 0xFF, 0xFF}}) {
        newLink();
        handler.events.clear();
        connectWithKey({0x09});
        // One second puts the loss past the half-second limit, so the expected event is "lost"
        // rather than "fail".
        clock->advanceMillis(1000);
        // Only the command is scrambled: -67 is 0xBD, and 0xBD ^ 0x09 gives 0xB4. The length bytes
        // are appended plain, as a bulk frame carries them.
        Bytes frame{static_cast<uint8_t>(-67 ^ key[0])};
        frame.insert(frame.end(), length.begin(), length.end());
        link.toClient->push(frame);
        ASSERT_TRUE(waitForEvent("lost"));
        EXPECT_FALSE(session()->isConnected());
    }
}

TEST_F(SessionTest, CloseReportsNothingAndTheNextConnectDropsOldRequests) {
    connectWithKey({0x31, 0x32});
    ASSERT_TRUE(waitForEvent("ok"));
    session()->close(1534);
    session()->sendMessage(request(29));  // queued while no connection is open
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    runPosted();
    EXPECT_EQ(handler.snapshot(), (std::vector<std::string>{"ok"}));
    EXPECT_TRUE(link.toClient->isEnded());  // the socket was closed

    newLink();
    connectWithKey({0x41});
    session()->sendMessage(request(36, {0, 1, 'a'}));
    // The frame for 36 has 3 + 3 = 6 bytes. A surviving request 29 would have been queued ahead of
    // it and would show up as the first frame.
    const auto frames = clientFrames(6);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, 36);
}

TEST_F(SessionTest, EventsOfAnAttemptAreDroppedOnceALaterOneStarted) {
    session()->connect("test.host", 8122);
    ASSERT_EQ(link.fromClient->waitFor(3).size(), 3u);
    // Wait (without running it) for the first attempt's "connected" event.
    const auto hasPosted = [this] {
        // The wait is written out here because `waitUntil` would run the posted event, and this
        // test needs it still pending when the second attempt starts.
        std::lock_guard lock(postedMutex);
        return !posted.empty();
    };
    const auto deadline = std::chrono::steady_clock::now() + vk2test::kThreadWait;
    while (!hasPosted() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(hasPosted());
    session()->close(0);
    newLink();
    session()->connect("test.host", 8122);
    ASSERT_EQ(link.fromClient->waitFor(3).size(), 3u);
    ASSERT_TRUE(waitForEvent("ok"));
    EXPECT_EQ(handler.snapshot(), (std::vector<std::string>{"ok"}));  // one "ok": the second attempt's
}

TEST_F(SessionTest, ConnectWhileConnectingIsIgnored) {
    // The gate keeps the first attempt inside the socket factory, so the second `connect` surely
    // arrives while it is still connecting.
    holdConnect = true;
    session()->connect("test.host", 8122);
    session()->connect("test.host", 8122);
    ASSERT_TRUE(waitUntil([this] { return factoryCalls == 1; }));
    releaseConnect();
    ASSERT_TRUE(waitForEvent("ok"));
    EXPECT_EQ(factoryCalls, 1);
}

TEST_F(SessionTest, RefusedConnectionFailsAfterThePause) {
    socketOpens = false;
    session()->connect("test.host", 8122);
    ASSERT_TRUE(waitForEvent("fail"));
    EXPECT_FALSE(session()->isConnected());
    // The flag must be down again after a refusal, since a `connect` during a running attempt is
    // ignored.
    EXPECT_FALSE(session()->connecting);
    EXPECT_EQ(handler.snapshot(), (std::vector<std::string>{"fail"}));
}

TEST_F(SessionTest, WatchdogGivesUpABlockedConnectAndNothingFollows) {
    Session_ME::watchdogMillis = 100;
    holdConnect = true;
    session()->connect("test.host", 8122);
    // Each poll moves the game clock by 10 ms, so the 100 ms limit is reached after about ten
    // polls while the connect thread still stands at the gate.
    ASSERT_TRUE(waitUntil([this] {
        clock->advanceMillis(10);  // the watchdog measures on the game clock
        const auto events = handler.snapshot();
        return std::find(events.begin(), events.end(), "fail") != events.end();
    }));
    EXPECT_TRUE(Session_ME::isCancel);
    EXPECT_FALSE(session()->isConnected());

    releaseConnect();  // the blocked connect returns after all: its socket is closed at once
    ASSERT_TRUE(waitUntil([this] { return link.toClient->isEnded(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    runPosted();
    EXPECT_EQ(handler.snapshot(), (std::vector<std::string>{"fail"}));
    EXPECT_TRUE(link.fromClient->bytes().empty());  // no key request on the abandoned socket
}

TEST_F(SessionTest, AnEarlierWatchdogNeverCutsALaterAttemptShort) {
    Session_ME::watchdogMillis = 150;
    holdConnect = true;
    session()->connect("test.host", 8122);
    ASSERT_TRUE(waitUntil([this] { return factoryCalls == 1; }));
    session()->close(0);
    // The limit is raised before the second `connect`, so that the 400 ms below exceed only the
    // first attempt's 150 ms. Anything that ends the second attempt then has to come from the
    // first watchdog.
    Session_ME::watchdogMillis = 60000;
    // The first attempt has already copied the old link, so its socket cannot mix its traffic with
    // the second attempt's.
    newLink();
    session()->connect("test.host", 8122);
    clock->advanceMillis(400);  // well past the first watchdog's time
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    runPosted();
    EXPECT_TRUE(session()->connecting);
    // This lets both attempts out of the factory. The first was closed, so only the second may
    // report "ok".
    releaseConnect();
    ASSERT_TRUE(waitForEvent("ok"));
    EXPECT_EQ(handler.snapshot(), (std::vector<std::string>{"ok"}));
}

TEST_F(SessionTest, LogShowsPlainCommandsOnlyNeverSecrets) {
    GameMidlet::COMPILE = GameMidlet::DEVELOPING;  // err() prints too
    GameService::gI()->setSession(session());
    // Capturing starts before the connection, so whatever is printed during the key exchange is
    // searched as well.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The first key byte turns command 1 into 1 ^ 0x5C = 0x5D, which is 93, the number the last
    // check looks for in the log.
    connectWithKey({0x5C, 0x3A, 0x99});
    GameService::gI()->login("user-name", "p4ssw0rd-secret", "2.0-zu12");
    GameService::gI()->doLoadCard("card-serial-123", "card-pin-456", "viettel");
    // Command 77 is the last one sent. Once its frame has arrived, the log lines of both requests
    // are out and the capture can be ended.
    const auto frames = clientFramesThrough(77);
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    for (const char* secret : {"p4ssw0rd-secret", "card-pin-456", "card-serial-123", "user-name"})
        EXPECT_EQ(out.find(secret), std::string::npos) << secret;
    EXPECT_NE(out.find("Client send cmd: 1"), std::string::npos);
    EXPECT_NE(out.find("Client send cmd: 77"), std::string::npos);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().command, 77);
    // Scrambled bytes never appear beside their command ("send cmd 1 _ <byte>").
    EXPECT_EQ(out.find(" _ " + std::to_string(static_cast<int8_t>(1 ^ 0x5C))), std::string::npos);
    GameService::reset();
}

}  // namespace
}  // namespace nettest
