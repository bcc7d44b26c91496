// The buffered log: lines wait for the frame's flush (or a full buffer, or buffering turned off, or
// the crash handler) and then go out whole and in order.

#include <gtest/gtest.h>

#include <string>

#include "base/DeviceFacts.h"
#include "base/Log.h"

namespace {

class LogBufferTest : public testing::Test {
protected:
    void TearDown() override {
        base::Log::setBuffered(false);
        base::DeviceFacts::reset();
    }
};

TEST_F(LogBufferTest, LinesWaitForTheFlushAndGoOutInOrder) {
    base::DeviceFacts::build = base::DeviceFacts::DEVELOPING;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    base::Log::setBuffered(true);
    base::Log::out("Receive message 24");
    base::Log::err("error line");
    base::Log::out("Receive message 22");
    const std::string before = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    base::Log::flush();
    EXPECT_EQ(before, "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Receive message 24\nReceive message 22\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error line\n");
}

TEST_F(LogBufferTest, TurningBufferingOffAFullBufferAndTheCrashHandlerWriteWhatWaits) {
    testing::internal::CaptureStdout();
    base::Log::setBuffered(true);
    base::Log::out("kept");
    base::Log::setBuffered(false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "kept\n");

    // A flood does not wait for the frame: the buffer goes out once it passes its limit.
    testing::internal::CaptureStdout();
    base::Log::setBuffered(true);
    const std::string line(99, 'x');
    for (int i = 0; i < 1000; ++i) base::Log::out(line);
    const std::string flooded = testing::internal::GetCapturedStdout();
    EXPECT_GT(flooded.size(), 50'000u);
    EXPECT_EQ(flooded.size() % 100, 0u);  // whole lines only

    testing::internal::CaptureStdout();
    base::Log::flush();  // the rest of the flood
    testing::internal::GetCapturedStdout();

    testing::internal::CaptureStdout();
    base::Log::out("last words");
    base::Log::flushForCrash();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "last words\n");
}

}  // namespace
