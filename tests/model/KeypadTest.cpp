#include <gtest/gtest.h>

#include "model/Keypad.h"

namespace {

TEST(KeypadTest, ZoomForFollowsTheWidth) {
    struct Case {
        int width, zoom;
    } cases[] = {
        {0, 1},    {320, 1},  {600, 1},  {640, 2},  {750, 2},  {799, 2},
        {1170, 3}, {1284, 3}, {2048, 5}, {2400, 6}, {3000, 6}, {9000, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(Keypad::zoomFor(c.width, 100), c.zoom) << c.width;
}

TEST(KeypadTest, ForcedZoomWins) {
    Keypad::forcedZoom = 2;
    EXPECT_EQ(Keypad::zoomFor(3000, 100), 2);
    Keypad::reset();
    EXPECT_EQ(Keypad::zoomFor(3000, 100), 6);
}

}  // namespace
