#include <gtest/gtest.h>

#include "model/PauseMenu.h"
#include "screen/UiTestCanvas.h"

namespace {

using vk2test::UiTestCanvas;

TEST(PauseMenuTest, ARowIsPickedThirtyPixelsApartAndChosenOnItsSecondTap) {
    UiTestCanvas ui(360, 640);
    PauseMenu& menu = *CCanvas::pausemenu;
    menu.startAt({ui.command("tiếp"), ui.command("lực"), ui.command("thoát")});
    EXPECT_TRUE(menu.isShow);
    EXPECT_EQ(menu.menuH, 94);
    EXPECT_EQ(menu.menuW, 100);
    EXPECT_EQ(menu.menuX, 130);
    EXPECT_EQ(menu.menuY, (640 - 94) / 2);

    struct Case {
        int32_t dy;  // below the menu's top
        int32_t selected;
        std::vector<std::string> ran;
        bool open;
    } steps[] = {
        {65, 2, {}, true},        // a first tap highlights row 2
        {29, 0, {}, true},        // a tap on another row moves the highlight
        {5, 0, {"tiếp"}, false},  // a tap on the highlighted row chooses it and closes the menu
    };
    for (const Case& c : steps) {
        ui.press(180, menu.menuY + c.dy);
        ui.release(180, menu.menuY + c.dy);
        menu.onPointerRealeased(180, menu.menuY + c.dy, 0);
        EXPECT_EQ(menu.menuSelectedItem, c.selected) << c.dy;
        EXPECT_EQ(ui.ran, c.ran) << c.dy;
        EXPECT_EQ(menu.isShow, c.open) << c.dy;
    }
}

TEST(PauseMenuTest, ReleasesOutsideOrPastTheRowsDoNothing) {
    UiTestCanvas ui(360, 640);
    PauseMenu& menu = *CCanvas::pausemenu;
    menu.startAt({ui.command("a"), ui.command("b"), ui.command("c")}, 1);
    EXPECT_EQ(menu.menuSelectedItem, 1);
    // Outside the box the menu stays open.
    ui.press(10, 10);
    ui.release(10, 10);
    menu.onPointerRealeased(10, 10, 0);
    EXPECT_TRUE(menu.isShow);
    // The box is 94 high but three rows 30 apart end at 90: row 3 does not exist.
    ui.press(180, menu.menuY + 92);
    ui.release(180, menu.menuY + 92);
    menu.onPointerRealeased(180, menu.menuY + 92, 0);
    EXPECT_EQ(menu.menuSelectedItem, 1);
    EXPECT_TRUE(menu.isShow);
    EXPECT_TRUE(ui.ran.empty());
    // A press only clears the keys.
    CCanvas::keyPressed[5] = true;
    menu.onPointerPressed(0, 0, 0);
    EXPECT_FALSE(CCanvas::keyPressed[5]);
}

}  // namespace
