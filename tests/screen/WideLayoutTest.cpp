/*
 * Checks the layout arithmetic for wide panels with tables of boundary values. The canvas is built
 * first where a result depends on the screen size, which is read from statics.
 */
#include <gtest/gtest.h>

#include "screen/UiTestCanvas.h"
#include "screen/WideLayout.h"

namespace {

// The results fit (width - 68) / 32, rounded down and held between 4 and 20: 227 gives 4, 228
// gives 5.
TEST(WideLayoutTest, CellsAcrossTheScreen) {
    struct Case {
        int32_t width, cells;
    } cases[] = {{480, 12}, {200, 4}, {1000, 20}, {68, 4},   {0, 4},
                 {227, 4},  {228, 5}, {360, 9},   {708, 20}, {707, 19}};
    for (const Case& c : cases) {
        vk2test::UiTestCanvas ui(c.width, 640);
        EXPECT_EQ(WideLayout::frameN(), c.cells) << c.width;
    }
}

TEST(WideLayoutTest, PanelHeightAndTop) {
    vk2test::UiTestCanvas ui(360, 640);  // command bar 35: 593 pixels above it but 12
    struct Case {
        int32_t minHeight, height;
    } heights[] = {{100, 593}, {593, 593}, {700, 700}, {-5, 593}};
    for (const auto& c : heights) EXPECT_EQ(WideLayout::frameH(c.minHeight), c.height) << c.minHeight;

    // The panel is centred in the 605 pixels above the command bar, rounding down, but never
    // higher than 6: 580 leaves 25, so 12.
    struct Top {
        int32_t panel, y;
    } tops[] = {{100, 252}, {101, 252}, {593, 6}, {700, 6}, {0, 302}, {580, 12}};
    for (const auto& c : tops) EXPECT_EQ(WideLayout::frameY(c.panel), c.y) << c.panel;
}

// Row 7 spans 140 to 160, so a view of 100 must start at 60. The limit of 0 wins over a negative
// maximum.
TEST(WideLayoutTest, ScrollToRowMovesAsLittleAsPossible) {
    struct Case {
        const char* name;
        int32_t scroll, row, rowH, viewH, maxScroll, result;
    } cases[] = {
        {"row in view", 40, 3, 20, 100, 500, 40},
        {"row above the view", 100, 2, 20, 100, 500, 40},
        {"row below the view", 0, 7, 20, 100, 500, 60},
        {"row just fitting at the bottom", 60, 7, 20, 100, 500, 60},
        {"target past the largest scroll", 0, 30, 20, 100, 300, 300},
        {"negative largest scroll", 50, 0, 20, 100, -10, 0},
        {"row 0 from a negative scroll", -30, 0, 20, 100, 100, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideLayout::scrollToRow(c.scroll, c.row, c.rowH, c.viewH, c.maxScroll), c.result) << c.name;
    }
}

}  // namespace
