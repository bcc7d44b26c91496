/*
 * Checks where the three kinds of log line end up (stdout, stderr or the log file) as the build,
 * the echo and buffering change. The tests set the logger's process-wide state, capture the
 * terminal streams, log, and compare the captured text; the file tests then detach the log file
 * and read it back. The last test writes from several threads and checks that the lines come out
 * whole.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/DeviceFacts.h"
#include "base/Log.h"

namespace {

class LogTest : public testing::Test {
protected:
    // Resets only the device facts. The log file, echo and buffering also outlive a test, so the
    // tests that change them put them back themselves.
    void TearDown() override { base::DeviceFacts::reset(); }
};

TEST_F(LogTest, OutAndWarnAlwaysPrintErrOnlyInADevelopingBuild) {
    struct Case {
        int8_t build;
        bool errShown;
    };
    for (const Case c : {Case{base::DeviceFacts::BUILD, false}, Case{base::DeviceFacts::DEVELOPING, true},
                         Case{base::DeviceFacts::OTHER, false}}) {
        // The cast makes the trace show a number; an int8_t would print as a character.
        SCOPED_TRACE(int(c.build));
        base::DeviceFacts::build = c.build;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        base::Log::out("plain line");
        base::Log::warn("VIP pack of set 1 refused");
        base::Log::err("trace line");
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out, "plain line\n");
        EXPECT_EQ(err, std::string("VIP pack of set 1 refused\n") + (c.errShown ? "trace line\n" : ""));
    }
}

// A desktop session keeps the terminal quiet: the diagnostic lines go to the log file, and reach
// the terminal only with the echo on; buffered lines take the same way.
TEST_F(LogTest, DiagnosticLinesGoToTheLogFileAndToTheTerminalOnlyWithTheEcho) {
    // The process id keeps concurrent runs apart. Nothing here creates the directories, so setFile
    // has to make both levels for the file to open.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vk2-logtest-" + std::to_string(::getpid())) / "state" / "client.log";
    ASSERT_TRUE(base::Log::setFile(file));
    for (const bool echo : {false, true}) {
        SCOPED_TRACE(echo);
        base::Log::setEcho(echo);
        testing::internal::CaptureStdout();
        base::Log::out("Receive message 7");
        base::Log::setBuffered(true);
        base::Log::out("buffered line");
        // Turning buffering off writes the waiting line, so it must happen before the capture is
        // read.
        base::Log::setBuffered(false);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), echo ? "Receive message 7\nbuffered line\n" : "");
    }
    base::Log::setEcho(true);
    ASSERT_TRUE(base::Log::setFile({}));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Two lines from each of the two passes: the echo decides only what the terminal shows.
    EXPECT_EQ(text.str(), "Receive message 7\nbuffered line\nReceive message 7\nbuffered line\n");
    std::filesystem::remove_all(file.parent_path().parent_path());
}

// A warning reaches the log file in its place among the diagnostic lines, and the terminal's error
// stream whatever the echo, in a release build too; trace lines never reach the file.
TEST_F(LogTest, WarningsReachTheLogFileAndTheTerminalInEveryBuild) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vk2-logwarn-" + std::to_string(::getpid())) / "client.log";
    ASSERT_TRUE(base::Log::setFile(file));
    base::DeviceFacts::build = base::DeviceFacts::BUILD;
    for (const bool buffered : {false, true}) {
        SCOPED_TRACE(buffered);
        base::Log::setEcho(false);
        base::Log::setBuffered(buffered);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        base::Log::out("Receive message 7");
        base::Log::warn("VIP pack of set 1 refused");
        base::Log::err("trace line");
        base::Log::setBuffered(false);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "VIP pack of set 1 refused\n");
    }
    // What a crash leaves waiting goes out to the file too.
    base::Log::setBuffered(true);
    // Logged before the capture starts, so finding it in the captured text shows that it waited in
    // the buffer until flushForCrash.
    base::Log::warn("last warning");
    testing::internal::CaptureStderr();
    base::Log::flushForCrash();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "last warning\n");
    base::Log::setBuffered(false);
    base::Log::setEcho(true);
    ASSERT_TRUE(base::Log::setFile({}));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "Receive message 7\nVIP pack of set 1 refused\nReceive message 7\nVIP pack of set 1 refused\n"
              "last warning\n");
    std::filesystem::remove_all(file.parent_path());
}

TEST_F(LogTest, LinesFromManyThreadsNeverInterleave) {
    constexpr int kThreads = 4, kLines = 200;
    testing::internal::CaptureStdout();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            const std::string body(60, char('a' + t));
            for (int i = 0; i < kLines; ++i) base::Log::out(std::to_string(t) + ":" + body);
        });
    // Every writer must finish before the capture ends, or its late lines would be missing from
    // the count of 800.
    for (auto& th : threads) th.join();
    std::istringstream in(testing::internal::GetCapturedStdout());
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        // 62 is one digit, a colon and 60 letters: thread 2 writes "2:" and then 'c' 60 times. The
        // assertion also ends the test before substr(2) could throw on a line of under two
        // characters.
        ASSERT_EQ(line.size(), 62u) << line;
        const char t = line[0];
        EXPECT_EQ(line.substr(2), std::string(60, char('a' + (t - '0')))) << line;
        ++count;
    }
    EXPECT_EQ(count, kThreads * kLines);
}

}  // namespace
