/*
 * Drives the soft-key bar and the camera of CScreen through a test canvas: which touch zone a
 * pointer falls in, when a press is held, when a release runs a command, and how the camera eases.
 * Pointer and key state lives in static CCanvas arrays, which the tests either write directly or
 * change through the ui helpers, and the screen's handlers then read. Commands made by ui.command
 * log their name in ui.ran, so the order of firing can be compared. Soft-key tests call show()
 * before any input, because showing a screen clears the pending keys and clicks.
 */
#include <gtest/gtest.h>

#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "screen/CScreen.h"
#include "screen/UiTestCanvas.h"

namespace {

using vk2test::UiTestCanvas;

// A 360 x 640 screen: the bar spans y 605..640; zones 72 wide at x 0, 144 and 288.
struct ZoneCase {
    int32_t x, y;
    bool left, center, right;
};

TEST(CScreenTest, TouchZonesIncludeTheirEdges) {
    UiTestCanvas ui;
    // The table below is worked out for zones 72 wide, so any other width stops the test here
    // instead of failing row after row.
    ASSERT_EQ(CScreen::cmdW, 72);
    // Both ends of a zone belong to it: x 72 is still left and 73 is not, 144 is already centre
    // and 143 is not. The same holds for y, where 605 and 640 hit while 604 and 641 miss.
    const ZoneCase cases[] = {
        {0, 605, true, false, false},    {72, 620, true, false, false},   {73, 620, false, false, false},
        {0, 604, false, false, false},   {10, 640, true, false, false},   {10, 641, false, false, false},
        {143, 620, false, false, false}, {144, 620, false, true, false},  {216, 640, false, true, false},
        {217, 620, false, false, false}, {287, 620, false, false, false}, {288, 605, false, false, true},
        {360, 640, false, false, true},
    };
    for (const ZoneCase& c : cases) {
        CCanvas::isPointerDown[0] = true;
        CCanvas::pX[0] = c.x;
        CCanvas::pY[0] = c.y;
        EXPECT_EQ(CScreen::getCmdPointerLast(CScreen::CMD_LEFT, 0), c.left) << c.x << "," << c.y;
        EXPECT_EQ(CScreen::getCmdPointerLast(CScreen::CMD_CENTER, 0), c.center) << c.x << "," << c.y;
        EXPECT_EQ(CScreen::getCmdPointerLast(CScreen::CMD_RIGHT, 0), c.right) << c.x << "," << c.y;
    }
}

TEST(CScreenTest, ZoneTestsAnswerOnlyForALivePointerAndNoOverlay) {
    UiTestCanvas ui;
    CCanvas::pX[0] = 10;
    CCanvas::pY[0] = 620;
    // Neither down nor clicked.
    EXPECT_FALSE(CScreen::getCmdPointerLast(CScreen::CMD_LEFT, 0));
    CCanvas::isPointerDown[0] = true;
    EXPECT_TRUE(CScreen::getCmdPointerLast(CScreen::CMD_LEFT, 0));
    // "Pressed" wants a click; a pointer index outside 0..1 is nobody.
    EXPECT_FALSE(CScreen::getCmdPointerPressed(CScreen::CMD_LEFT, 0, false));
    EXPECT_FALSE(CScreen::getCmdPointerLast(CScreen::CMD_LEFT, 2));
    EXPECT_FALSE(CScreen::getCmdPointerPressed(CScreen::CMD_LEFT, -1, true));
    // The pointer is still down from above; adding the click is all that turns the refused
    // "pressed" test into an accepted one.
    CCanvas::isPointerClick[0] = true;
    EXPECT_TRUE(CScreen::getCmdPointerPressed(CScreen::CMD_LEFT, 0, false));

    // The menu or a dialog hides the zones, except from a forced test.
    CCanvas::menu->showMenu = true;
    EXPECT_FALSE(CScreen::getCmdPointerLast(CScreen::CMD_LEFT, 0));
    EXPECT_FALSE(CScreen::getCmdPointerPressed(CScreen::CMD_LEFT, 0, false));
    EXPECT_TRUE(CScreen::getCmdPointerPressed(CScreen::CMD_LEFT, 0, true));
    // The menu is closed first so that the dialog alone accounts for the next refusal.
    CCanvas::menu->showMenu = false;
    CCanvas::currentDialog = CCanvas::msgdlg;
    EXPECT_FALSE(CScreen::getCmdPointerLast(CScreen::CMD_LEFT, 0));
    EXPECT_TRUE(CScreen::getCmdPointerPressed(CScreen::CMD_LEFT, 0, true));
}

TEST(CScreenTest, PressDraggedOutAndReleasedFiresNothingButStaysPressedUntilRelease) {
    UiTestCanvas ui;
    auto screen = std::make_shared<CScreen>();
    screen->left = ui.command("left");
    screen->show();
    ui.press(10, 620);
    EXPECT_TRUE(screen->leftHold);
    // y 300 is far above the bar, which starts at 605, so the later release finds no zone and runs
    // nothing.
    ui.drag(10, 300);
    EXPECT_TRUE(screen->leftHold) << "only a release clears the pressed look";
    ui.release(10, 300);
    EXPECT_TRUE(ui.ran.empty());
    EXPECT_FALSE(screen->leftHold);
}

TEST(CScreenTest, ReleaseFiresEverySoftKeyWhoseKeyOrZoneIsSetCentreLeftRight) {
    // Zone and key are combined per soft key, and the order is fixed: a release at x 350 with key
    // 5 set runs centre through the key, then right through the zone.
    struct Case {
        const char* name;
        int32_t x;      // release point on the bar
        size_t keySet;  // key table entry set before the release (0 for none)
        std::vector<std::string> fired;
    } cases[] = {
        {"left zone", 10, 0, {"left"}},
        {"centre zone", 180, 0, {"center"}},
        {"right zone", 350, 0, {"right"}},
        {"left zone with right soft key set", 10, 13, {"left", "right"}},
        {"right zone with fire set", 350, 5, {"center", "right"}},
        {"between zones with left soft key set", 100, 12, {"left"}},
    };
    for (const Case& c : cases) {
        // A new canvas for each case starts ui.ran empty, so commands from one row cannot count in
        // the next.
        UiTestCanvas ui;
        auto screen = std::make_shared<CScreen>();
        screen->left = ui.command("left");
        screen->center = ui.command("center");
        screen->right = ui.command("right");
        screen->show();
        ui.press(c.x, 620);
        // The key is set between press and release, since the release is what reads it. At x 100,
        // in the gap from 73 to 143, the key alone selects the left command.
        if (c.keySet) CCanvas::keyPressed[c.keySet] = true;
        ui.release(c.x, 620);
        EXPECT_EQ(ui.ran, c.fired) << c.name;
        EXPECT_FALSE(CCanvas::keyPressed[5] || CCanvas::keyPressed[12] || CCanvas::keyPressed[13]) << c.name;
        EXPECT_FALSE(screen->leftHold || screen->centerHold || screen->rightHold) << c.name;
    }
}

TEST(CScreenTest, ACommandWithoutActionOnlyClearsItsKey) {
    UiTestCanvas ui;
    auto screen = std::make_shared<CScreen>();
    screen->left = std::make_shared<Command>("Trái", nullptr);
    screen->show();
    CCanvas::keyPressed[12] = true;
    // The point lies outside every zone, so only key 12 can select the left command, whose action
    // is null.
    ui.release(100, 300);
    EXPECT_FALSE(CCanvas::keyPressed[12]);
    EXPECT_TRUE(ui.ran.empty());
}

TEST(CScreenTest, WithAMenuOrDialogTheZonesNeitherPressNorFire) {
    UiTestCanvas ui;
    auto screen = std::make_shared<CScreen>();
    screen->left = ui.command("left");
    screen->show();
    CCanvas::currentDialog = CCanvas::msgdlg;
    // The handlers are called directly on the screen here, not through ui.press, so the pointer
    // state they read has to be set by hand.
    CCanvas::isPointerDown[0] = true;
    CCanvas::pX[0] = 10;
    CCanvas::pY[0] = 620;
    screen->onPointerPressed(10, 620, 0);
    EXPECT_FALSE(screen->leftHold);
    // Without a click the release would run nothing even with no dialog open, and the check would
    // prove nothing.
    CCanvas::isPointerClick[0] = true;
    screen->onPointerReleased(10, 620, 0);
    EXPECT_TRUE(ui.ran.empty());
}

TEST(CScreenTest, HoldFollowsTheZoneAlone) {
    UiTestCanvas ui;
    auto screen = std::make_shared<CScreen>();
    screen->show();
    CCanvas::keyPressed[13] = true;  // a pressed key does not count for a hold
    CCanvas::isPointerDown[0] = true;
    CCanvas::pX[0] = 180;
    CCanvas::pY[0] = 630;
    screen->onPointerHold(180, 630, 0);
    EXPECT_TRUE(screen->centerHold);
    EXPECT_FALSE(screen->leftHold);
    EXPECT_FALSE(screen->rightHold);
    // Unlike the drag in the earlier test, a hold reported outside the bar clears the pressed look
    // at once.
    CCanvas::pY[0] = 100;
    screen->onPointerHold(180, 100, 0);
    EXPECT_FALSE(screen->centerHold) << "a hold outside every zone lets go";
}

TEST(CScreenTest, CameraEasesTowardItsTarget) {
    UiTestCanvas ui;
    // The slide-in of a panel on a 480-wide screen: half of what is left per step, the fraction
    // carried in the remainder.
    CScreen screen;
    screen.cmx = -480;
    screen.cmtoX = 0;
    std::vector<int32_t> seen;
    for (int i = 0; i < 9; ++i) {
        screen.moveCamera();
        seen.push_back(screen.cmx);
    }
    // The distance halves exactly from 480 down to 15, then the steps are 8, 4, 1 and 2. The last
    // one covers all of the remaining 2, where a plain half would move by 1.
    EXPECT_EQ(seen, (std::vector<int32_t>{-240, -120, -60, -30, -15, -7, -3, -2, 0}));

    // Either way and any distance: it never overshoots and arrives within a score of steps (the
    // carried fraction can hold it one pixel back for a step on the way).
    struct Case {
        int32_t from, to;
    } cases[] = {{0, 100}, {0, -40}, {300, -300}, {-1, 0}, {5, 6}, {1000, 999}};
    for (const Case& c : cases) {
        CScreen s;
        s.cmx = c.from;
        s.cmtoX = c.to;
        int32_t steps = 0;
        // The limit of 30 keeps a camera that never arrives from looping forever; the checks after
        // the loop then report it.
        while (s.cmx != c.to && steps < 30) {
            s.moveCamera();
            ++steps;
            // The distance left must keep the sign of the whole distance, or be zero. Going from
            // 300 to -300, a camera at -301 would give 1 * -600, which is negative.
            EXPECT_GE((c.to - s.cmx) * (c.to - c.from), 0) << "overshoot " << c.from << " -> " << c.to;
        }
        EXPECT_EQ(s.cmx, c.to) << c.from << " -> " << c.to;
        EXPECT_LE(steps, 20) << c.from << " -> " << c.to;
    }

    // At rest nothing moves, whatever the remainder holds.
    CScreen rest;
    rest.cmx = rest.cmtoX = 7;
    // A leftover remainder must not push a camera that already stands on its target.
    rest.cmdx = 12;
    rest.moveCamera();
    EXPECT_EQ(rest.cmx, 7);
}

TEST(CScreenTest, ShowMakesTheScreenCurrentWithClearedInput) {
    UiTestCanvas ui;
    auto first = std::make_shared<CScreen>();
    auto second = std::make_shared<CScreen>();
    first->show();
    EXPECT_TRUE(first->isShowing());
    // One entry is set in each input array, plus the static keyUp, so that show() has something to
    // clear in all of them.
    CCanvas::keyPressed[5] = CCanvas::keyHold[2] = CCanvas::isPointerClick[1] = true;
    CScreen::keyUp = true;
    // The screen passed in is remembered as lastSCreen, and it stops being the current one.
    second->show(first);
    EXPECT_TRUE(second->isShowing());
    EXPECT_FALSE(first->isShowing());
    EXPECT_EQ(CScreen::lastSCreen, first);
    EXPECT_FALSE(CCanvas::keyPressed[5] || CCanvas::keyHold[2] || CCanvas::isPointerClick[1] ||
                 CScreen::keyUp);
    EXPECT_EQ(CScreen::Clamp(-3, 0, 10), 0);
    EXPECT_EQ(CScreen::Clamp(30, 0, 10), 10);
    EXPECT_EQ(CScreen::Clamp(5, 0, 10), 5);
}

}  // namespace
