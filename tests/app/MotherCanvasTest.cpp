/*
 * Runs the zoom choice over a table of screen sizes and checks the zoom level, the logical size
 * and the half size that it leaves in static fields. The keypad flag has to be set before the
 * call, because it picks which of the two rules applies.
 */
#include <gtest/gtest.h>

#include "CLib/mGraphics.h"
#include "app/MotherCanvas.h"
#include "model/Keypad.h"

namespace {

TEST(MotherCanvasTest, ZoomChoiceAndLogicalSize) {
    struct Case {
        bool keypad;
        int width, height;
        // Logical sizes are pixels divided by the zoom with the remainder dropped: 909 at zoom 2
        // gives 454, and 2048 at zoom 5 gives 409.
        int zoom, w, h;
    } cases[] = {
        // Keypad disabled: from the area, lowered by one from 2 up.
        {false, 1170, 2532, 3, 390, 844},  // 2962440 -> 4 -> 3
        {false, 600, 800, 1, 600, 800},    // 480000 -> 2 -> 1
        {false, 400, 600, 1, 400, 600},    // below every threshold
        {false, 1080, 1920, 3, 360, 640},  // 2073600 -> 4 -> 3
        {false, 1440, 2200, 5, 288, 440},  // 3168000 -> 6 -> 5
        {false, 800, 909, 2, 400, 454},    // 727200 -> 3 -> 2
        // Keypad enabled: the keypad's rule, from the width only.
        {true, 1170, 2000, 3, 390, 666},
        {true, 600, 800, 1, 600, 800},
        {true, 750, 1000, 2, 375, 500},
        {true, 2048, 1500, 5, 409, 300},
    };
    for (const auto& c : cases) {
        Keypad::enabled = c.keypad;
        MotherCanvas::checkZoomLevel(c.width, c.height);
        EXPECT_EQ(mGraphics::zoomLevel, c.zoom) << c.width << "x" << c.height;
        EXPECT_EQ(MotherCanvas::w, c.w);
        EXPECT_EQ(MotherCanvas::h, c.h);
        EXPECT_EQ(MotherCanvas::hw, c.w / 2);
        EXPECT_EQ(MotherCanvas::hh, c.h / 2);
    }
}

}  // namespace
