/*
 * Runs the freeze watchdog without waiting in real time: the test reports frames and makes the
 * polls itself while a virtual clock moves forward. A poll that finds no recent frame writes a
 * report file, and the next frame removes it again. A poll can also ask for a stuck message hold
 * to be released, but the next frame does the releasing. The watchdog, canvas and session state is
 * static, so what one test leaves there is visible to the next. Only the stack test uses a real
 * second thread.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "app/GameMidlet.h"
#include "coreLG/CCanvas.h"
#include "gdx/Clock.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "gdx/VirtualClock.h"
#include "model/FreezeWatch.h"
#include "model/GameSpeed.h"
#include "network/Message.h"
#include "network/Session_ME.h"
#include "screen/GameScr.h"
#include "support/TempStorage.h"

namespace fs = std::filesystem;

namespace {

// Local storage in a fresh folder and a clock moved by hand; the watchdog thread is not started,
// its polls are run by the test.
class FreezeWatchTest : public testing::Test {
protected:
    // The virtual clock must be current before the first frame or poll, because both are measured
    // against it. Setting started keeps the real watchdog thread from polling alongside the test.
    void SetUp() override {
        storage_.emplace("freeze");
        root_ = storage_->root();
        clock_ = std::make_shared<gdx::VirtualClock>(1'000'000);
        gdx::Clock::setCurrent(clock_);
        FreezeWatch::started = true;
    }
    // The message queue and the clock are global. A message left by holdInBattle would be counted
    // in a later report that expects none waiting.
    void TearDown() override {
        Session_ME::recieveMsg.clear();
        gdx::Clock::reset();
        storage_.reset();
    }

    int64_t now() const { return clock_->wallMillis(); }
    fs::path freezeFile() const { return root_ / "local" / "freeze.txt"; }
    std::string read(const fs::path& p) const {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Polls every 500 ms for `ms` milliseconds.
    void pollFor(int64_t ms) {
        // The clock moves before the poll, so pollFor(500) makes exactly one poll, 500 ms later. A
        // length that is no multiple of POLL_MS is rounded up to a whole poll.
        for (int64_t t = 0; t < ms; t += FreezeWatch::POLL_MS) {
            clock_->advanceMillis(FreezeWatch::POLL_MS);
            FreezeWatch::poll(now());
        }
    }
    // The battle is current, the dispatch hold is on and a message waits.
    void holdInBattle() {
        CCanvas::gameScr = std::make_shared<GameScr>();
        CCanvas::curScr = CCanvas::gameScr;
        Session_ME::receiveSynchronized = 1;
        Session_ME::recieveMsg.put(std::make_shared<Message>(int8_t{22}, std::vector<uint8_t>{}),
                                   [] { return true; });
    }

    fs::path root_;
    std::optional<vk2test::TempStorage> storage_;
    std::shared_ptr<gdx::VirtualClock> clock_;
};

TEST_F(FreezeWatchTest, FreezeReportAfterFiveSecondsDeletedByTheNextFrame) {
    FreezeWatch::frame();
    // Nine polls, the last one 4500 ms after the frame, are still below the limit; the tenth, at
    // 5000 ms, writes the file.
    pollFor(4500);
    EXPECT_FALSE(fs::exists(freezeFile()));
    pollFor(500);
    ASSERT_TRUE(fs::exists(freezeFile()));
    EXPECT_EQ(read(freezeFile()),
              "Game đứng 5 giây (không vẽ được). Màn -, tin chờ 0, tốc độ x1, mất kết nối.");
    // Written once per freeze.
    fs::remove(freezeFile());
    pollFor(1000);
    EXPECT_FALSE(fs::exists(freezeFile()));

    std::ofstream(freezeFile()) << "x";
    FreezeWatch::frame();
    EXPECT_FALSE(fs::exists(freezeFile()));
    EXPECT_FALSE(FreezeWatch::marked);
}

TEST_F(FreezeWatchTest, ReportNamesTheScreenDialogAndHold) {
    holdInBattle();
    CCanvas::startOKDlg("x");
    GameSpeed::tenths = 150;
    FreezeWatch::frame();
    // The length of the freeze is passed in, so no polling is needed: 6200 ms is shown as 6
    // seconds. The dialog and the hold are named only when present; the report in the test above
    // has neither part.
    EXPECT_EQ(
        FreezeWatch::report(6200),
        "Game đứng 6 giây (không vẽ được). Màn GameScr, hộp MsgDlg, tin chờ 1 (đang giữ), tốc độ x15, mất "
        "kết nối.");
}

TEST_F(FreezeWatchTest, PausedTimeIsNoFreeze) {
    FreezeWatch::frame();
    FreezeWatch::setPaused(true);
    // This is twelve times the freeze limit. The 1000 ms polled after resuming would also write a
    // report if the paused minute were still counted from the last frame.
    pollFor(60'000);
    FreezeWatch::setPaused(false);
    pollFor(1000);
    EXPECT_FALSE(fs::exists(freezeFile()));
}

TEST_F(FreezeWatchTest, StuckHoldIsReleasedByTheNextFrameAfter20Seconds) {
    holdInBattle();
    CCanvas::lockNotify = true;
    CCanvas::tNotify = 2;
    // Frames keep coming every 500 ms; the first poll that sees the hold starts the count.
    for (int i = 0; i < 41; ++i) {
        // The first poll sees the hold at 500 ms and the 41st comes at 20,500 ms, so exactly
        // 20,000 ms have been counted. The limit must be exceeded, which happens at the 42nd poll.
        FreezeWatch::frame();
        pollFor(500);
    }
    EXPECT_FALSE(FreezeWatch::releaseStuck) << "20 s after the first sighting: not yet more than 20 s";
    FreezeWatch::frame();
    pollFor(500);
    EXPECT_TRUE(FreezeWatch::releaseStuck);
    EXPECT_EQ(Session_ME::receiveSynchronized, 1) << "the watchdog itself releases nothing";
    // A poll only raises releaseStuck. The frame acts on it: it drops the hold, resets the notice
    // lock and its counter, and clears the request so that it is carried out once.
    FreezeWatch::frame();
    EXPECT_EQ(Session_ME::receiveSynchronized, 0);
    EXPECT_FALSE(CCanvas::lockNotify);
    EXPECT_EQ(CCanvas::tNotify, 0);
    EXPECT_FALSE(FreezeWatch::releaseStuck);
}

TEST_F(FreezeWatchTest, ADropOfTheHoldRestartsTheCount) {
    holdInBattle();
    // Thirty rounds count 14.5 s from the first sighting, which is below the limit. Two such runs
    // added together would pass it, so the second run shows whether the count began anew.
    for (int i = 0; i < 30; ++i) {
        FreezeWatch::frame();
        pollFor(500);
    }
    // A single poll that sees no hold is enough to forget the time counted so far.
    Session_ME::receiveSynchronized = 0;
    FreezeWatch::frame();
    pollFor(500);
    Session_ME::receiveSynchronized = 1;
    for (int i = 0; i < 30; ++i) {
        FreezeWatch::frame();
        pollFor(500);
    }
    EXPECT_FALSE(FreezeWatch::releaseStuck);
    // Without frames (a freeze) the hold is not counted either.
    pollFor(30'000);
    // The 14.5 s already counted plus these 30 s would be well over the limit.
    EXPECT_FALSE(FreezeWatch::releaseStuck);
}

TEST_F(FreezeWatchTest, PreviousRunIsShownWhenNoDialogIsOpen) {
    fs::create_directories(root_ / "local");
    // The padding and the length are deliberate: the notice is expected without the surrounding
    // blanks and cut to 700 characters after its heading.
    std::ofstream(freezeFile()) << "  " << std::string(800, 'f') << "\n";
    FreezeWatch::checkLastRun();
    EXPECT_FALSE(fs::exists(freezeFile()));
    EXPECT_TRUE(fs::exists(root_ / "local" / "freeze_last.txt"));
    ASSERT_TRUE(FreezeWatch::pending);
    EXPECT_EQ(*FreezeWatch::pending,
              "Lần trước game bị đứng phải tắt (chụp màn hình gửi admin):\n" + std::string(700, 'f'));

    GameMidlet::gameCanvas = std::make_unique<CCanvas>();
    CCanvas::startOKDlg("crash notice first");
    FreezeWatch::showPending();
    EXPECT_TRUE(FreezeWatch::pending) << "waits for the open dialog";
    // Once the other dialog is gone, the same call opens the notice and empties pending, so it is
    // shown once.
    CCanvas::currentDialog.reset();
    FreezeWatch::showPending();
    EXPECT_FALSE(FreezeWatch::pending);
    EXPECT_TRUE(CCanvas::currentDialog);
}

}  // namespace

namespace {

TEST(FreezeWatchStackTest, ReportCarriesTheRenderThreadsStack) {
    EXPECT_EQ(FreezeWatch::renderThreadStack(), "") << "not captured before the first frame";
    // This thread plays the render thread; the watchdog's report is made on another one.
    FreezeWatch::frame();
    FreezeWatch::stopWatchdog();
    // The string itself is not atomic. It is written before done is set and read only after the
    // join, so the two threads never touch it at the same time.
    std::atomic<bool> done{false};
    std::string stack;
    std::thread watchdog([&] {
        stack = FreezeWatch::renderThreadStack();
        done = true;
    });
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    watchdog.join();
    // Each stack entry takes one line, and the text starts with a line break so that it can be
    // appended directly to a report.
    size_t lines = 0;
    for (char c : stack) lines += c == '\n' ? 1 : 0;
    EXPECT_GE(lines, 1u) << stack;
    EXPECT_LE(lines, 6u) << stack;
    EXPECT_EQ(stack.front(), '\n');
}

}  // namespace
