// The screens whose own pages are not in the game yet: their back command returns to the screen
// they were opened from (the main menu when there is none), and their title panel is drawn at zoom
// 2 on the headless backend; the frame is saved as <build>/standin-screenshot.png for a look by eye.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameMidlet.h"
#include "gdx/Pixmap.h"
#include "model/Font.h"
#include "model/Language.h"
#include "screen/FomulaScreen.h"
#include "screen/Inventory.h"
#include "screen/MenuScr.h"
#include "screen/UiTestCanvas.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kZoom = 2;
constexpr int kWidth = 360;
constexpr int kHeight = 640;

fs::path screenshotPath() {
    return vk2test::CanvasShot::buildTreeFile("standin-screenshot.png");
}

TEST(StandInScreenTest, BackReturnsToTheScreenItWasOpenedFromOrToTheMenu) {
    vk2test::UiTestCanvas ui(kWidth, kHeight);
    CCanvas::menuScr = std::make_shared<MenuScr>();
    auto bag = std::make_shared<Inventory>();
    auto formulas = std::make_shared<FomulaScreen>();

    formulas->show(std::static_pointer_cast<CScreen>(bag));
    ASSERT_EQ(CCanvas::curScr, formulas);
    ASSERT_TRUE(formulas->right);
    EXPECT_EQ(formulas->right->caption, Language::back());
    formulas->right->perform();
    EXPECT_EQ(CCanvas::curScr, bag);

    // Shown over itself (a list refreshed in place) or with nothing before it: the menu.
    bag->show(std::static_pointer_cast<CScreen>(bag));
    bag->right->perform();
    EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);
    CScreen::lastSCreen.reset();
    formulas->show();
    formulas->right->perform();
    EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);
}

TEST(StandInScreenTest, TitlePanelAtZoomTwo) {
    Font::reset();
    mGraphics::reset();
    vk2test::HeadlessFixture screen(kWidth * kZoom, kHeight * kZoom);
    vk2test::UiTestCanvas ui(kWidth, kHeight);
    // After the bench's reset: as the launcher sets it, resources are internal.
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
    mGraphics::zoomLevel = kZoom;
    auto screenShown = std::make_shared<Inventory>();
    screenShown->show();
    ui.canvas->mainLoop();

    // The first frames start the image and font loads; they arrive before the frame captured.
    gdx::Pixmap shot = vk2test::CanvasShot(screen, kWidth, kHeight, kZoom).take(*ui.canvas, 6);
    ASSERT_NE(Font::borderFont.imgFont, nullptr);
    shot.writePng(screenshotPath());

    // The panel sits in the middle: its centre row differs from the background at the screen's edge.
    const int midY = (kHeight - 35) / 2 * kZoom;
    EXPECT_NE(shot.getPixel(kWidth * kZoom / 2, midY), shot.getPixel(2, midY)) << screenshotPath();
}

}  // namespace
