/*
 * Tests the crash log from the moment of failure to the notice shown to the player. Failures
 * become short summaries that are appended to crash.txt, each closed by a "---" line, and may also
 * wait in CrashLog::pending. At the next start checkLastRun() moves the file to crash_last.txt and
 * queues its tail, and showPending() hands the notice to the dialog once a canvas exists. A fatal
 * signal takes a separate path: raw frames are written first and named only at that next start.
 * The pending notice is static, so tests that look at it clear it between steps.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/GameMidlet.h"
#include "coreLG/CCanvas.h"
#include "gdx/Clock.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "gdx/VirtualClock.h"
#include "model/CrashLog.h"
#include "model/Dialog.h"
#include "model/MsgDlg.h"
#include "support/TempStorage.h"

namespace fs = std::filesystem;

namespace {

// Local storage in a fresh folder and a wall clock moved by hand.
class CrashLogTest : public testing::Test {
protected:
    void SetUp() override {
        storage_.emplace("crash");
        root_ = storage_->root();
        clock_ = std::make_shared<gdx::VirtualClock>(1'000'000);
        gdx::Clock::setCurrent(clock_);
    }
    void TearDown() override {
        gdx::Clock::reset();
        storage_.reset();
    }

    // A missing file reads as an empty string, so tests for absence must use fs::exists.
    std::string local(const std::string& name) const {
        std::ifstream in(root_ / "local" / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void putLocal(const std::string& name, const std::string& text) const {
        fs::create_directories(root_ / "local");
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next call reads it. Earlier content is replaced.
        std::ofstream(root_ / "local" / name) << text;
    }
    static size_t entries(const std::string& text) {
        size_t n = 0;
        // Moving on by 5, the separator's length, counts each match once.
        for (size_t at = 0; (at = text.find("\n---\n", at)) != std::string::npos; at += 5) ++n;
        return n;
    }

    fs::path root_;
    std::optional<vk2test::TempStorage> storage_;
    std::shared_ptr<gdx::VirtualClock> clock_;
};

// The offset is fixed, so the expected summary lines all end in "+0x10".
CrashLog::Frame frame(const char* cls, const char* fn, bool own) {
    return {cls, fn, "+0x10", own};
}

// A failure thrown three calls deep, caught at the top: the line of the throw is kept.
int throwLine = 0;

// Kept out of line so that it has its own stack frame. Its name appears in the expected text, so
// renaming it or its two callers breaks the trace test.
[[gnu::noinline]] void thirdCall(int depth) {
    // This must stay on the line directly above the throw, or the recorded number is wrong.
    throwLine = __LINE__ + 1;
    if (depth > 0) throw std::out_of_range("seat " + std::to_string(depth));
}
[[gnu::noinline]] void secondCall(int depth) {
    // Each level adds 1, so firstCall(1) ends in "seat 3".
    thirdCall(depth + 1);
    asm volatile("");  // keeps the call from becoming a jump
}
[[gnu::noinline]] void firstCall(int depth) {
    secondCall(depth + 1);
    asm volatile("");
}

// A fatal signal in a known function, at a known line (kept apart from its caller, so the optimiser
// does not see the address it writes to).
[[gnu::noipa, gnu::no_sanitize("address", "undefined")]] void faultHere(volatile int* where) {
    *where = 1;
}
constexpr int kFaultLine = __LINE__ - 2;

TEST_F(CrashLogTest, SummaryFormat) {
    CrashLog::Failure f;
    f.kind = "out_of_range";
    f.message = std::string(200, 'm');
    // The top frame is kept even though it is not the game's own; after it, foreign frames such as
    // libc are skipped. The list ends at four lines, which drops MainGame.render.
    f.frames = {frame("vector", "at", false),           frame("libc", "x", false),
                frame("Menu", "paint", true),           frame("CCanvas", "paint", true),
                frame("MainGame", "renderFrame", true), frame("MainGame", "render", true)};
    EXPECT_EQ(CrashLog::summary(f, "Vẽ 10"),
              "Vẽ 10: out_of_range - " + std::string(120, 'm') +
                  "\nvector.at:+0x10\nMenu.paint:+0x10\nCCanvas.paint:+0x10\nMainGame.renderFrame:+0x10");

    CrashLog::Failure g;
    // With no message, the " - " is left out as well. The cause gets its own line and a shorter
    // limit, 80 characters instead of 120.
    g.kind = "logic_error";
    g.causeKind = "FileError";
    g.causeMessage = std::string(100, 'c');
    EXPECT_EQ(CrashLog::summary(g, "Chạm"), "Chạm: logic_error\nDo: FileError - " + std::string(80, 'c'));

    // Kinds lose their namespace; the message is cut by characters, not bytes.
    auto repeat = [](const char* piece, int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += piece;
        return t;
    };
    const std::string s = CrashLog::summary(gdx::FileError(repeat("đ", 130)), "Kéo");
    // Each "đ" takes two bytes in UTF-8, so 120 characters are 240 bytes; a cut by bytes would
    // keep only 60. The newline in the expected prefix shows that the message ends exactly there.
    EXPECT_EQ(s.rfind("Kéo: FileError - " + repeat("đ", 120) + "\n", 0), 0u) << s;
}

// The summary names the function that threw and its line, then its callers, however far up the
// failure was caught: for a reference to the failure, and for the failure held by an exception_ptr.
TEST_F(CrashLogTest, SummaryNamesWhereTheFailureWasThrown) {
    std::string byReference, byPointer;
    // When the handler runs, the three calls have already been unwound, so a trace taken there
    // could not contain them; it has to come from the moment of the throw.
    try {
        firstCall(1);
    } catch (const std::exception& e) {
        byReference = CrashLog::summary(e, "Vẽ 1");
        byPointer = CrashLog::summary(std::current_exception(), "Vẽ 1");
    }
    for (const std::string& s : {byReference, byPointer}) {
        // The newlines on both sides make the whole line match, so a longer number beginning with
        // the same digits does not pass.
        const std::string at = "\nCrashLogTest.thirdCall:" + std::to_string(throwLine) + "\n";
        EXPECT_EQ(s.rfind("Vẽ 1: out_of_range - seat 3", 0), 0u) << s;
        EXPECT_NE(s.find(at), std::string::npos) << s;
        EXPECT_LT(s.find(at), s.find("\nCrashLogTest.secondCall:")) << s;
        EXPECT_LT(s.find("\nCrashLogTest.secondCall:"), s.find("\nCrashLogTest.firstCall:")) << s;
    }
}

TEST_F(CrashLogTest, NestedCauseIsNamed) {
    try {
        try {
            throw std::out_of_range("slot 9");
        } catch (...) {
            std::throw_with_nested(std::runtime_error("reading a seat"));
        }
    } catch (const std::exception& e) {
        const std::string s = CrashLog::summary(e, "Tin 8");
        // throw_with_nested throws an unspecified type derived from runtime_error, so the kind
        // between context and message is not pinned.
        EXPECT_EQ(s.rfind("Tin 8: ", 0), 0u);
        EXPECT_NE(s.find(" - reading a seat\n"), std::string::npos) << s;
        EXPECT_NE(s.find("\nDo: out_of_range - slot 9"), std::string::npos) << s;
    }
}

TEST_F(CrashLogTest, RepeatsWithin20SecondsAreReportedOnce) {
    // Recorded from one call site, as the frame loop's guards do, so the frames match each time.
    struct Step {
        int64_t advance;
        const char* context;
        size_t entries;
        bool shown;
    } steps[] = {
        {0, "Cập nhật 9/14", 1, true},       {0, "Cập nhật 9/14", 1, false}, {0, "Cập nhật 9/14", 1, false},
        {19'999, "Cập nhật 9/14", 1, false}, {1, "Cập nhật 9/14", 2, true},  {0, "Vẽ 10", 3, true},
    };
    for (const auto& step : steps) {
        clock_->advanceMillis(step.advance);
        // Cleared each time, so a value afterwards can only come from this step.
        CrashLog::pending.reset();
        CrashLog::record(std::runtime_error("boom"), step.context);
        EXPECT_EQ(entries(local("crash.txt")), step.entries) << step.context;
        ASSERT_EQ(CrashLog::pending.has_value(), step.shown) << step.context;
        if (step.shown) {
            EXPECT_EQ(CrashLog::pending->rfind(std::string("Game gặp lỗi (chụp màn hình gửi admin):\n") +
                                                   step.context + ": runtime_error - boom",
                                               0),
                      0u);
        }
    }
}

TEST_F(CrashLogTest, WriteKeepsTheLast1500CharactersOfHistory) {
    putLocal("crash.txt", std::string(1500, 'a'));
    CrashLog::write("new");
    EXPECT_EQ(local("crash.txt"), std::string(1500, 'a') + "new\n---\n");
    // One character over the limit: the leading "b" is the oldest and has to go. The new entry is
    // added after the cut and does not count towards the 1500.
    putLocal("crash.txt", "b" + std::string(1500, 'a'));
    CrashLog::write("new");
    EXPECT_EQ(local("crash.txt"), std::string(1500, 'a') + "new\n---\n");
    // Without a file system nothing happens.
    gdx::Gdx::files = nullptr;
    // Returning normally is the whole check here.
    CrashLog::write("lost");
}

TEST_F(CrashLogTest, PreviousRunIsMovedAsideAndQueued) {
    // Separators shrink to a single newline in the notice, while crash_last.txt keeps the file
    // unchanged. Blank content is moved too, but queues nothing. The long case fits a tail of 900
    // characters taken after trimming the final newline: 888 x's plus the 12 of "\n---\nend\n---".
    struct Case {
        std::string file;
        std::optional<std::string> notice;
    } cases[] = {
        {"one\n---\ntwo\n---\n", "one\ntwo"},
        {"  \n ", std::nullopt},
        {std::string(2990, 'x') + "\n---\nend\n---\n", std::string(888, 'x') + "\nend"},
    };
    for (const auto& c : cases) {
        CrashLog::pending.reset();
        putLocal("crash.txt", c.file);
        CrashLog::checkLastRun();
        EXPECT_FALSE(fs::exists(root_ / "local" / "crash.txt"));
        EXPECT_EQ(local("crash_last.txt"), c.file);
        if (c.notice) {
            ASSERT_TRUE(CrashLog::pending);
            EXPECT_EQ(*CrashLog::pending, "Lần trước game bị văng (chụp màn hình gửi admin):\n" + *c.notice);
        } else {
            EXPECT_FALSE(CrashLog::pending);
        }
    }
    CrashLog::pending.reset();
    CrashLog::checkLastRun();
    EXPECT_FALSE(CrashLog::pending) << "no file";
}

TEST_F(CrashLogTest, PendingNoticeIsShownOnceTheCanvasExists) {
    CrashLog::pending = "notice";
    // Without a canvas the notice must survive the call, or a failure during startup would never
    // be shown.
    CrashLog::showPending();
    EXPECT_TRUE(CrashLog::pending) << "no canvas yet";
    GameMidlet::gameCanvas = std::make_unique<CCanvas>();
    CrashLog::showPending();
    EXPECT_FALSE(CrashLog::pending);
    EXPECT_EQ(CCanvas::currentDialog, CCanvas::msgdlg);
}

TEST_F(CrashLogTest, UncaughtFailureNamesTheThread) {
    try {
        throw std::logic_error("lost");
    } catch (...) {
        CrashLog::writeUncaught(std::current_exception());
    }
    const std::string text = local("crash.txt");
    EXPECT_EQ(text.rfind("Luồng ", 0), 0u) << text;
    EXPECT_NE(text.find(": logic_error - lost"), std::string::npos) << text;
}

// A child process faults in a known function; its report holds raw frames, which the next start
// names: the faulting function and its line first.
TEST_F(CrashLogTest, FatalSignalReportNamesTheFaultingFunctionAtTheNextStart) {
    // Leaves an empty file in an existing folder, so what is read later comes from the child
    // alone.
    putLocal("crash.txt", "");
    // Called before fork() so that the child inherits whatever it sets up.
    CrashLog::prepareSignalReport();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct sigaction action {};
        action.sa_sigaction = [](int signal, siginfo_t*, void* context) {
            // The context passed on belongs to the interrupted code, not to this handler.
            CrashLog::writeSignalReport(signal, context);
            // _exit skips destructors and test teardown, so the child cannot remove the folder the
            // parent still reads. Status 7 proves that the handler ran; the 0 below means the
            // write did not fault.
            _exit(7);
        };
        sigemptyset(&action.sa_mask);
        // SA_SIGINFO selects the three-argument handler, which receives the context.
        action.sa_flags = SA_SIGINFO;
        sigaction(SIGSEGV, &action, nullptr);
        faultHere(reinterpret_cast<volatile int*>(uintptr_t{16}));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
    // Lines starting with "@ " are the raw frames; after checkLastRun() none may be left in the
    // notice.
    ASSERT_NE(local("crash.txt").find("\n@ "), std::string::npos) << local("crash.txt");

    CrashLog::checkLastRun();
    ASSERT_TRUE(CrashLog::pending);
    const std::string& notice = *CrashLog::pending;
    // kFaultLine counts back two lines to the write in faultHere, so nothing may come between that
    // function and the constant.
    EXPECT_NE(notice.find(": SIGSEGV\nCrashLogTest.faultHere:" + std::to_string(kFaultLine) + "\n"), std::string::npos)
        << notice;
    EXPECT_EQ(notice.find("\n@ "), std::string::npos) << notice;
}

TEST_F(CrashLogTest, SignalReportIsAppended) {
    putLocal("crash.txt", "before\n---\n");
    CrashLog::prepareSignalReport();
    // Called directly and without a context, it returns to its caller; ending the process is the
    // handler's job.
    CrashLog::writeSignalReport(SIGSEGV);
    const std::string text = local("crash.txt");
    EXPECT_EQ(text.rfind("before\n---\nLuồng ", 0), 0u) << text;
    EXPECT_NE(text.find(": SIGSEGV\n"), std::string::npos) << text;
    // The report closes with the same separator as ordinary entries.
    EXPECT_EQ(text.substr(text.size() - 5), "\n---\n");
}

}  // namespace
