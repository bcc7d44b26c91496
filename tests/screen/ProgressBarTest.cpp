// The progress bar's filled width: a whole percent of what is needed, in 64 bits, clamped to the
// track, full when nothing is needed.

#include <gtest/gtest.h>

#include <cstdint>

#include "screen/ProgressBar.h"

namespace {

TEST(ProgressBarTest, FilledWidthIsClampedAndNeverDividesByZero) {
    struct Case {
        int64_t have, need;
        int32_t track, width;
    };
    const Case cases[] = {
        {0, 0, 100, 100},
        {5, 0, 100, 100},
        {3, 10, 100, 30},
        {20, 10, 100, 100},
        {2147483647, 1000, 100, 100},
        {2147483647, 2147483647, 100, 100},
        {-4, 10, 100, 0},
        {1, 3, 108, 35},
        {5, -1, 100, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressBar::fillWidth(c.have, c.need, c.track), c.width) << c.have << "/" << c.need;
    EXPECT_EQ(ProgressBar::percentWidth(150, 108), 108);
    EXPECT_EQ(ProgressBar::percentWidth(-20, 108), 0);
    EXPECT_EQ(ProgressBar::percentWidth(50, 108), 54);
}

}  // namespace
