// The splash screen: its logo animation, its hand-over to the server list, and its picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "CLib/mGraphics.h"
#include "app/GameMidlet.h"
#include "app/ServerList.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/SpriteBatch.h"
#include "map/Background.h"
#include "model/Keypad.h"
#include "screen/ServerListBench.h"
#include "screen/ServerListScreen.h"
#include "screen/SplashScr.h"
#include "support/CanvasShot.h"
#include "support/GoldenImage.h"

namespace {

// Filled colours pass through the drawing object's 1/256 channel scale: a step off at most.
constexpr int kFillTolerance = 2;

class SplashScrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is saved, so showing it fetches nothing.
        ServerListScreen::nameServer = std::vector<std::string>{"A"};
        ServerListScreen::address = std::vector<std::string>{"a"};
        ServerListScreen::port = std::vector<int16_t>{1};
        ServerList::saveIP();
        ServerListScreen::reset();
    }

    sltest::ServerListBench bench;
};

TEST_F(SplashScrTest, LogoOpensHoldsClosesThenTheServerListShowsAtStep56) {
    auto splash = std::make_shared<SplashScr>();
    splash->show();
    // Frame shown (-1: no logo) after each logic step.
    std::vector<int> seen;
    for (int step = 1; step <= 56; ++step) {
        EXPECT_EQ(CCanvas::curScr, splash) << "step " << step;
        splash->update();
        seen.push_back(splash->isPaint ? splash->frame : -1);
    }
    std::vector<int> expected{0, 1, 2, 3};
    expected.resize(50, 3);                          // held through step 50
    expected.insert(expected.end(), {2, 1, 0, -1});  // closes at i = 50, 51, 52, gone at the next
    expected.insert(expected.end(), {-1, -1});
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(CCanvas::curScr, std::static_pointer_cast<CScreen>(CCanvas::serverListScreen));
    EXPECT_EQ(ServerListScreen::nameServer, std::vector<std::string>{"A"});
    // The counter stays at 55 and shows the list again on later steps.
    splash->update();
    EXPECT_EQ(splash->i, 55);
}

TEST_F(SplashScrTest, DrawsTheLogoOnTheSkyAndNoCommandBar) {
    gdx::OrthographicCamera camera;
    camera.setToOrtho(true, 360, 640);
    gdx::SpriteBatch batch;
    mGraphics g(batch);
    auto splash = std::make_shared<SplashScr>();
    for (int i = 0; i < 4; ++i) splash->update();
    ASSERT_EQ(splash->frame, 3);
    gdx::Pixmap shot;
    auto paint = [&] {
        batch.setProjectionMatrix(camera.combined);
        g.begin();
        splash->paint(g);
        g.end();
    };
    // The logo's texture follows its decode by a frame.
    for (int i = 0; i < 3; ++i) bench.app.frame(paint);
    bench.app.frame([&] {
        paint();
        shot = bench.app.capture();
    });
    shot.writePng(vk2test::CanvasShot::buildTreeFile("splash-screenshot.png"));
    const uint32_t sky = 0x77D2FFFF;
    EXPECT_TRUE(vk2test::sameColor(shot.getPixel(2, 2), sky, kFillTolerance));
    EXPECT_TRUE(vk2test::sameColor(shot.getPixel(180, 630), sky, kFillTolerance)) << "no command bar";
    EXPECT_TRUE(vk2test::sameColor(shot.getPixel(180, 330), sky, kFillTolerance))
        << "nothing below the centre";
    // The full badge stands on the centre line: its navy rim at the bottom edge, orange inside.
    EXPECT_TRUE(vk2test::sameColor(shot.getPixel(180, 319), 0x14305AFF))
        << vk2test::hex(shot.getPixel(180, 319));
    EXPECT_TRUE(vk2test::sameColor(shot.getPixel(150, 300), 0xFF9A1FFF))
        << vk2test::hex(shot.getPixel(150, 300));
}

}  // namespace
