#include <gtest/gtest.h>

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
    void TearDown() override { base::DeviceFacts::reset(); }
};

TEST_F(LogTest, OutAlwaysPrintsErrOnlyInADevelopingBuild) {
    struct Case {
        int8_t build;
        bool errShown;
    };
    for (const Case c : {Case{base::DeviceFacts::BUILD, false}, Case{base::DeviceFacts::DEVELOPING, true},
                         Case{base::DeviceFacts::OTHER, false}}) {
        SCOPED_TRACE(int(c.build));
        base::DeviceFacts::build = c.build;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        base::Log::out("plain line");
        base::Log::err("error line");
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out, "plain line\n");
        EXPECT_EQ(err, c.errShown ? "error line\n" : "");
    }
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
    for (auto& th : threads) th.join();
    std::istringstream in(testing::internal::GetCapturedStdout());
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        ASSERT_EQ(line.size(), 62u) << line;
        const char t = line[0];
        EXPECT_EQ(line.substr(2), std::string(60, char('a' + (t - '0')))) << line;
        ++count;
    }
    EXPECT_EQ(count, kThreads * kLines);
}

}  // namespace
