/*
 * Drives TabScreen through the canvas and by direct calls, checking how it slides in, closes,
 * sizes itself and copes with being its own background. The tests share the static screen slots:
 * show() fills lastSCreen with the screen underneath, and closing makes that one current again.
 * Each canvas update is one logic step, so timings are counted in steps.
 */
#include <gtest/gtest.h>

#include "CLib/mGraphics.h"
#include "gdx/SpriteBatch.h"
#include "screen/TabScreen.h"
#include "screen/UiTestCanvas.h"
#include "support/HeadlessFixture.h"

namespace {

using vk2test::UiTestCanvas;

// Counts the logic steps the screen below receives.
class Below : public CScreen {
public:
    void update() override { ++updates; }
    void paint(mGraphics& g) override {
        ++paints;
        CScreen::paint(g);
    }
    int updates = 0;
    int paints = 0;
};

TEST(TabScreenTest, SlidesInFromTheLeftOverThePreviousScreen) {
    UiTestCanvas ui(480, 640);
    auto below = std::make_shared<Below>();
    auto tab = std::make_shared<TabScreen>();
    below->show();
    tab->show(below);
    EXPECT_TRUE(tab->isShowing());
    EXPECT_EQ(CScreen::lastSCreen, below);
    EXPECT_EQ(tab->cmx, -480);
    EXPECT_EQ(tab->cmtoX, 0);
    int steps = 0;
    // The cap of 30 turns a slide that never arrives into a failed count instead of an endless
    // loop.
    while (tab->cmx != 0 && steps < 30) {
        ui.canvas->update();
        ++steps;
    }
    EXPECT_EQ(steps, 9);
    EXPECT_EQ(below->updates, 9) << "the screen below keeps its logic steps";
}

TEST(TabScreenTest, ClosingTakesFiveStepsThenShowsThePreviousScreen) {
    struct Case {
        bool withPrevious;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        // A new canvas per case resets the game statics, so the second case can't inherit the
        // first one's current screen.
        UiTestCanvas ui(480, 640);
        auto below = std::make_shared<Below>();
        auto tab = std::make_shared<TabScreen>();
        tab->show(c.withPrevious ? std::shared_ptr<CScreen>(below) : nullptr);
        // Puts the panel at rest, so the steps below measure the closing alone.
        tab->cmx = 0;
        tab->isClose = true;
        for (int i = 1; i <= 4; ++i) {
            ui.canvas->update();
            EXPECT_EQ(tab->tClose, i);
            EXPECT_EQ(tab->cmtoX, -480);
            EXPECT_TRUE(tab->isShowing());
        }
        ui.canvas->update();
        EXPECT_FALSE(tab->isClose);
        EXPECT_EQ(tab->tClose, 0);
        if (c.withPrevious) {
            EXPECT_EQ(CCanvas::curScr, below);
        } else {
            EXPECT_EQ(CCanvas::curScr, nullptr) << "closing with no previous screen leaves none";
        }
    }
}

TEST(TabScreenTest, WidthFromItsCells) {
    TabScreen tab;
    tab.getW();
    EXPECT_EQ(tab.wTabScreen, 4 * 32 + 56);
    // The width follows n only when getW() runs again: 4 cells give 184, 12 give 440.
    tab.n = 12;
    tab.getW();
    EXPECT_EQ(tab.wTabScreen, 12 * 32 + 56);
}

TEST(TabScreenTest, APanelFindingItselfInTheSharedSlotDrawsAndStepsOnce) {
    // lastSCreen is one slot: a panel opened over a panel that was opened over it finds itself
    // there. Painting and updating it must not recurse.
    vk2test::HeadlessFixture screen(360, 640);
    UiTestCanvas ui;
    auto a = std::make_shared<TabScreen>();
    auto b = std::make_shared<TabScreen>();
    a->show(b);
    // Showing the panel over itself is what puts it in its own slot.
    a->show(a);
    ASSERT_EQ(CScreen::lastSCreen, a);
    gdx::SpriteBatch batch;
    mGraphics g(batch);
    screen.frame([&] {
        g.begin();
        a->paint(g);
        g.end();
    });
    a->update();
    // Getting here is the check: endless recursion would exhaust the stack first.
    SUCCEED();
}

}  // namespace
