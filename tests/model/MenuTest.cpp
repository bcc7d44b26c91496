/*
 * Drives a popup menu through opening, scrolling, taps and keys, and checks its geometry, its
 * selection and which command ran. startAt lays the box out and selects row 0, update eases the
 * scroll position cmy towards its target cmtoY, and input either moves the selection or closes the
 * menu. The scroll values are static and so shared by all menus. Tests that send input through the
 * canvas use CCanvas::menu, while the layout and easing tests work on a local Menu.
 */
#include <gtest/gtest.h>

#include "model/Menu.h"
#include "screen/UiTestCanvas.h"

namespace {

using vk2test::UiTestCanvas;

// Row i is captioned "row<i>" and adds that same text to ui.ran when performed, which is how the
// tests tell which row was chosen.
std::vector<std::shared_ptr<Command>> rows(UiTestCanvas& ui, int n) {
    std::vector<std::shared_ptr<Command>> items;
    for (int i = 0; i < n; ++i) items.push_back(ui.command("row" + std::to_string(i)));
    return items;
}

// A box is 4 pixels higher than its visible rows: 3 * 29 + 4 = 91. At most 15 rows show on touch
// and 7 on keypad, and cmyLim is the height of the rest, so 20 rows give 5 * 29 = 145 and 9 keypad
// rows 2 * 19 = 38. Position 0 puts the box at the left, 1 at the right and 2 in the centre.
TEST(MenuTest, LayoutAboveTheCommandBar) {
    struct Case {
        const char* name;
        int32_t width, height, rows;
        bool touch;
        int32_t position;
        int32_t rowH, menuH, menuY, menuX, cmyLim;
    } cases[] = {
        {"3 rows, 480 high", 360, 480, 3, true, 0, 29, 91, 352, 2, 0},
        {"20 rows scroll after 15", 360, 480, 20, true, 0, 29, 439, 4, 2, 145},
        {"15 rows just fit", 360, 480, 15, true, 1, 29, 439, 4, 360 - 115 - 2, 0},
        {"centred", 360, 640, 2, true, 2, 29, 62, 541, 180 - 57, 0},
        {"keypad device, 7 rows at most", 240, 320, 9, false, 0, 19, 137, 320 - 31 - 133, 2, 38},
        {"short keypad device", 176, 190, 2, false, 0, 19, 42, 190 - 27 - 42 + 10, 2, 0},
    };
    for (const Case& c : cases) {
        UiTestCanvas ui(c.width, c.height);
        CCanvas::isTouch = c.touch;
        Menu menu;
        menu.startAt(rows(ui, c.rows), c.position);
        EXPECT_EQ(menu.rowH(), c.rowH) << c.name;
        EXPECT_EQ(menu.menuW, 115) << c.name;
        EXPECT_EQ(menu.menuH, c.menuH) << c.name;
        EXPECT_EQ(menu.menuY, c.menuY) << c.name;
        EXPECT_EQ(menu.menuX, c.menuX) << c.name;
        EXPECT_EQ(Menu::cmyLim, c.cmyLim) << c.name;
        EXPECT_TRUE(menu.showMenu);
        EXPECT_EQ(menu.menuSelectedItem, 0);
    }
}

TEST(MenuTest, ScrollEasesAndSpringsBackAtTheEnds) {
    UiTestCanvas ui(360, 480);
    Menu menu;
    menu.startAt(rows(ui, 20), 0);
    // A quarter of the distance per step, without overshooting.
    Menu::cmtoY = 100;
    std::vector<int32_t> seen;
    for (int i = 0; i < 3; ++i) {
        menu.update();
        seen.push_back(Menu::cmy);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{25, 43, 58}));
    for (int i = 0; i < 40; ++i) menu.update();
    EXPECT_EQ(Menu::cmy, 100);
    EXPECT_EQ(menu.menuTemY, menu.menuY);

    // Left above the top or below the bottom, the list comes back once nearly at rest.
    struct End {
        int32_t at, back;
    } ends[] = {{-12, 0}, {Menu::cmyLim + 8, Menu::cmyLim}};
    // Position and target start equal, so the list is at rest and a single update is enough to
    // pull the target back into 0..cmyLim; the position then follows over the next updates.
    for (const End& e : ends) {
        Menu::cmy = Menu::cmtoY = e.at;
        menu.update();
        EXPECT_EQ(Menu::cmtoY, e.back) << e.at;
        for (int i = 0; i < 40; ++i) menu.update();
        EXPECT_EQ(Menu::cmy, e.back) << e.at;
    }
}

// The target moves opposite to the finger: from y 300 to 250 scrolls 50 down. The later drags
// would reach 700 and -600, and are held at cmyLim (145) and 0.
TEST(MenuTest, DraggingScrollsWithinItsRange) {
    UiTestCanvas ui(360, 480);
    Menu& menu = *CCanvas::menu;
    menu.startAt(rows(ui, 20), 0);
    menu.update();
    ui.press(100, 300);
    ui.drag(100, 250);
    EXPECT_EQ(Menu::cmtoY, 50);
    EXPECT_EQ(Menu::cmy, 50) << "with the first row selected the list follows the finger at once";
    ui.drag(100, -400);
    EXPECT_EQ(Menu::cmtoY, Menu::cmyLim);
    ui.drag(100, 900);
    EXPECT_EQ(Menu::cmtoY, 0);
}

TEST(MenuTest, AFirstTapHighlightsASecondOnTheSameRowChooses) {
    UiTestCanvas ui(360, 480);
    Menu& menu = *CCanvas::menu;
    menu.startAt(rows(ui, 3), 0);
    menu.update();
    // Five pixels into the second row. Row 0 would not do here, because startAt has already
    // selected it and a first tap would choose it at once.
    const int32_t row1 = menu.menuY + menu.rowH() + 5;
    ui.tap(50, row1);
    EXPECT_EQ(menu.menuSelectedItem, 1);
    EXPECT_TRUE(menu.showMenu);
    EXPECT_TRUE(ui.ran.empty());
    ui.tap(50, row1);
    EXPECT_FALSE(menu.showMenu);
    EXPECT_EQ(ui.ran, std::vector<std::string>{"row1"});

    // Outside the box: closed, nothing chosen.
    menu.startAt(rows(ui, 3), 0);
    menu.update();
    ui.tap(300, 100);
    EXPECT_FALSE(menu.showMenu);
    EXPECT_EQ(ui.ran.size(), 1u);
}

TEST(MenuTest, ATapBelowTheLastRowDoesNothing) {
    // Four rows of a menu that scrolls, shown in a box of fifteen: the box has room below them only
    // when rows are removed after opening; a tap there must neither select nor choose.
    UiTestCanvas ui(360, 480);
    Menu& menu = *CCanvas::menu;
    menu.startAt(rows(ui, 4), 0);
    menu.update();
    // The box keeps the height computed for four rows, so the point aimed at below is still inside
    // it although row 3 no longer exists. Two taps are sent because the second on one row is the
    // one that chooses.
    menu.menuItems.resize(2);
    const int32_t row3 = menu.menuY + 3 * menu.rowH() + 5;
    ui.tap(50, row3);
    ui.tap(50, row3);
    EXPECT_EQ(menu.menuSelectedItem, 0);
    EXPECT_TRUE(menu.showMenu);
    EXPECT_TRUE(ui.ran.empty());
}

// Steps longer than the list still land on a row: with four rows, 5 down from row 3 gives 0 and 9
// up from row 0 gives 3.
TEST(MenuTest, KeysAndTheKeypadMoveTheSelectionWithWrapping) {
    UiTestCanvas ui(360, 480);
    Menu& menu = *CCanvas::menu;
    menu.startAt(rows(ui, 4), 0);
    menu.keypadMove(-1);
    EXPECT_EQ(menu.menuSelectedItem, 3);
    menu.keypadMove(5);
    EXPECT_EQ(menu.menuSelectedItem, 0);
    menu.keypadMove(-9);
    EXPECT_EQ(menu.menuSelectedItem, 3);

    // Up on the first row selects the last; down on the last the first.
    menu.menuSelectedItem = 0;
    // The point (10, 10) lies above the box and hits no row, so the change of selection can come
    // only from the key.
    ui.canvas->keyPress(-1);
    ui.press(10, 10);
    EXPECT_EQ(menu.menuSelectedItem, 3);
    EXPECT_FALSE(CCanvas::keyPressed[2]) << "the menu clears the keys";
    ui.canvas->keyPress(-2);
    ui.press(10, 10);
    EXPECT_EQ(menu.menuSelectedItem, 0);

    // Fire chooses the selection; the right soft key only closes.
    ui.canvas->keyPress(-5);
    ui.press(10, 10);
    EXPECT_FALSE(menu.showMenu);
    EXPECT_EQ(ui.ran, std::vector<std::string>{"row0"});
    menu.startAt(rows(ui, 4), 0);
    ui.canvas->keyPress(-7);
    ui.press(10, 10);
    EXPECT_FALSE(menu.showMenu);
    EXPECT_EQ(ui.ran.size(), 1u);

    // The keypad calls act directly, with no key state or pointer event between them and the
    // result.
    menu.startAt(rows(ui, 4), 0);
    menu.keypadMove(2);
    menu.keypadSelect();
    EXPECT_EQ(ui.ran.back(), "row2");
    menu.startAt(rows(ui, 4), 0);
    menu.keypadClose();
    EXPECT_FALSE(menu.showMenu);
    EXPECT_EQ(ui.ran.size(), 2u);
}

}  // namespace
