/*
 * Checks the virtual clock's exact arithmetic, the replaceable current clock, the system clock and
 * the conversion to calendar fields. A VirtualClock starts from a given wall time with its
 * monotonic time at zero, and advancing it moves both. The current clock and the time zone are
 * shared by the whole process, so tests that depend on them set them first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "gdx/Clock.h"
#include "gdx/SystemClock.h"
#include "gdx/VirtualClock.h"

namespace gdx {
namespace {

TEST(ClockTest, SixtyVirtualFramesAreExactlyOneSecond) {
    VirtualClock clock(1'000);
    for (int i = 0; i < 60; ++i) {
        clock.advanceFrame();
    }
    // A frame is 16,666,666.67 ns, so adding a rounded step would miss: 60 times 16,666,667 gives
    // 1,000,000,020. The fraction has to be carried or the time derived from the frame count.
    EXPECT_EQ(clock.monotonicNanos(), 1'000'000'000);
    EXPECT_EQ(clock.wallMillis(), 2'000);
    // No drift over a long run either: frame n ends at n/60 s.
    for (int i = 0; i < 60 * 59; ++i) {
        clock.advanceFrame();
    }
    EXPECT_EQ(clock.monotonicMillis(), 60'000);
}

TEST(ClockTest, VirtualClockNeverGoesBackAndWallCanBeSetAlone) {
    VirtualClock clock(5'000);
    clock.advanceMillis(250);
    clock.advanceMillis(-100);
    EXPECT_EQ(clock.monotonicMillis(), 250);
    EXPECT_EQ(clock.wallMillis(), 5'250);

    clock.setWallMillis(-1);  // just before the epoch reads as -1, not 0
    EXPECT_EQ(clock.wallMillis(), -1);
    EXPECT_EQ(clock.monotonicMillis(), 250);
}

TEST(ClockTest, CurrentClockCanBeReplacedAndReset) {
    auto fake = std::make_shared<VirtualClock>(42);
    Clock::setCurrent(fake);
    EXPECT_EQ(Clock::current()->wallMillis(), 42);
    fake->advanceMillis(8);
    EXPECT_EQ(Clock::current()->wallMillis(), 50);

    // Puts the system clock back, so later tests in this process do not read the fake.
    Clock::reset();
    EXPECT_NE(dynamic_cast<SystemClock*>(Clock::current().get()), nullptr);
    EXPECT_GT(Clock::current()->wallMillis(), 1'500'000'000'000);  // after 2017
}

TEST(ClockTest, SystemMonotonicClockNeverGoesBack) {
    SystemClock clock;
    int64_t previous = clock.monotonicNanos();
    for (int i = 0; i < 1000; ++i) {
        int64_t now = clock.monotonicNanos();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(ClockTest, LocalCalendarFields) {
    setenv("TZ", "UTC", 1);
    tzset();
    struct Case {
        int64_t millis;
        LocalTime expected;
    };
    // Months count from 1, and Thursday is weekday 4. The 3,723,000 ms added in the second case
    // are 1 h 2 min 3 s. In the last, -1 ms must round down to the previous second; rounding
    // towards zero would give 1970.
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0, 4}},
        {951'782'400'000 + 3'723'000, {2000, 2, 29, 1, 2, 3, 2}},  // leap day, a Tuesday
        {-1, {1969, 12, 31, 23, 59, 59, 3}},
    };
    for (const Case& c : cases) {
        LocalTime t = Clock::toLocalTime(c.millis);
        SCOPED_TRACE(c.millis);
        EXPECT_EQ(t.year, c.expected.year);
        EXPECT_EQ(t.month, c.expected.month);
        EXPECT_EQ(t.day, c.expected.day);
        EXPECT_EQ(t.hour, c.expected.hour);
        EXPECT_EQ(t.minute, c.expected.minute);
        EXPECT_EQ(t.second, c.expected.second);
        EXPECT_EQ(t.weekday, c.expected.weekday);
    }

    setenv("TZ", "ICT-7", 1);  // UTC+7 (a POSIX rule: no time-zone database needed)
    tzset();
    VirtualClock clock(0);
    EXPECT_EQ(clock.localTime().hour, 7);
}

}  // namespace
}  // namespace gdx
