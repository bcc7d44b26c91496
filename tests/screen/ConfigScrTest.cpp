// The settings screen: its first use, each row's change by touch and keypad, every setting kept in
// the record store and read back by a later run, the effects that show (the battle background at
// each graphics level, the angle guide's switch), and its picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CLib/mSound.h"
#include "app/GameStatics.h"
#include "gdx/Pixmap.h"
#include "map/CMap.h"
#include "map/MM.h"
#include "map/MapFile.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/GameSpeed.h"
#include "model/KeGoc.h"
#include "network/Command.h"
#include "screen/ConfigScr.h"
#include "screen/GameScr.h"
#include "screen/LoginScr.h"
#include "screen/MenuScr.h"
#include "screen/ServerListBench.h"
#include "support/CanvasShot.h"
#include "support/GoldenImage.h"

namespace fs = std::filesystem;

namespace {

class ConfigScrTest : public ::testing::Test {
protected:
    void SetUp() override { screen = make(); }

    static std::shared_ptr<ConfigScr> make() {
        auto s = std::make_shared<ConfigScr>();
        CCanvas::configScr = s;
        s->show();
        return s;
    }

    // A tap on row r, on the left or the right half of the screen.
    void tapRow(int32_t row, bool right) {
        const int32_t y = ConfigScr::top() + ConfigScr::ROW_H * row + 10;
        bench.tap(right ? CCanvas::hw + 40 : CCanvas::hw - 40, y);
    }
    // Selects the row (a first tap) and changes it `n` times.
    void change(int32_t row, bool right, int n) {
        if (screen->selected != row) tapRow(row, right);
        for (int i = 0; i < n; ++i) tapRow(row, right);
    }

    // A map whose battle background the graphics level creates or drops.
    static void installMap() {
        MM::mapHeight = 600;
        MM::mapID = 3;
        MM::mapFiles.push_back(
            std::make_shared<MapFile>(std::vector<uint8_t>{}, 3, std::array<int16_t, 5>{5, 0, 0, 0, 0}));
    }

    sltest::ServerListBench bench;
    std::shared_ptr<ConfigScr> screen;
};

TEST_F(ConfigScrTest, FirstUseWritesFullSoundAndVibrationAndShowsThemFull) {
    EXPECT_EQ(CRes::loadRMSInt("vibrate"), 10);
    EXPECT_EQ(CRes::loadRMSInt("sound"), 100);
    EXPECT_FLOAT_EQ(mSound::volumeSound, 1.0f);
    EXPECT_EQ(ConfigScr::vibrate, 10);
    EXPECT_EQ(screen->level, (std::array<int32_t, 2>{10, 10}));
    EXPECT_EQ(ConfigScr::graphicText, (std::vector<std::string>{"Cao", "Vừa", "Thấp"}));
    EXPECT_EQ(screen->valueText(2), "Vừa");
    EXPECT_EQ(screen->valueText(3), "Khác") << "no drawRGB record: the terrain is not drawn from its pixels";
    EXPECT_EQ(screen->valueText(ConfigScr::ROW_SPEED), "x1 (thường)");
    EXPECT_EQ(screen->valueText(ConfigScr::ROW_AIM), "Bật") << "the guide is on until switched off";
}

TEST_F(ConfigScrTest, AFirstTapSelectsALaterTapStepsLeftOrRight) {
    tapRow(1, true);
    EXPECT_EQ(screen->selected, 1);
    EXPECT_EQ(screen->level[1], 10) << "selecting changes nothing";
    tapRow(1, false);
    tapRow(1, false);
    EXPECT_EQ(screen->level[1], 8);
    EXPECT_EQ(CRes::loadRMSInt("vibrate"), 8);
    EXPECT_EQ(ConfigScr::vibrate, 8);
    tapRow(1, true);
    EXPECT_EQ(screen->level[1], 9);
    // A tap above the first row (more than 4 pixels) or on the command bar does nothing.
    bench.tap(CCanvas::hw + 40, ConfigScr::top() - 6);
    bench.tap(CCanvas::hw + 40, CCanvas::hieght - 10);
    EXPECT_EQ(screen->selected, 1);
    EXPECT_EQ(screen->level[1], 9);
}

TEST_F(ConfigScrTest, SoundStepsWriteTheRecordAndTheVolumeAndStopAtTheEnds) {
    ASSERT_EQ(screen->selected, 0);
    for (int32_t expected = 90; expected >= 0; expected -= 10) {
        tapRow(0, false);
        EXPECT_EQ(CRes::loadRMSInt("sound"), expected);
        EXPECT_FLOAT_EQ(mSound::volumeSound, static_cast<float>(expected) / 100.0f);
    }
    // Past the end the value stays and is written again.
    CRes::saveRMSInt("sound", 55);
    tapRow(0, false);
    EXPECT_EQ(screen->level[0], 0);
    EXPECT_EQ(CRes::loadRMSInt("sound"), 0);
    tapRow(0, true);
    EXPECT_EQ(CRes::loadRMSInt("sound"), 10);
}

TEST_F(ConfigScrTest, KeypadMovesTheSelectionAroundTheSixRowsAndStepsTheValue) {
    EXPECT_TRUE(screen->keypadNav(KeypadNav::UP));
    EXPECT_EQ(screen->selected, 5);
    EXPECT_TRUE(screen->keypadNav(KeypadNav::DOWN));
    EXPECT_EQ(screen->selected, 0);
    EXPECT_TRUE(screen->keypadNav(KeypadNav::LEFT));
    EXPECT_EQ(screen->level[0], 9);
    EXPECT_TRUE(screen->keypadNav(KeypadNav::RIGHT));
    EXPECT_EQ(screen->level[0], 10);
    EXPECT_FALSE(screen->keypadOk());
}

TEST_F(ConfigScrTest, GraphicsLevelTogglesHighAndMediumAndRebuildsOrDropsTheBattleBackground) {
    installMap();
    // The login's first-run question stored "Thấp": no battle background at that level.
    GameScr::curGRAPHIC_LEVEL = 2;
    MM::clearBackGround();
    const struct {
        int8_t level;
        const char* name;
    } steps[] = {{0, "Cao"}, {1, "Vừa"}, {0, "Cao"}};
    for (const auto& s : steps) {
        change(2, s.level == 1, 1);
        EXPECT_EQ(GameScr::curGRAPHIC_LEVEL, s.level);
        EXPECT_EQ(CRes::loadRMSInt("Graphic"), s.level);
        EXPECT_EQ(screen->valueText(2), s.name);
        EXPECT_TRUE(MM::background) << "levels 0 and 1 draw the theme";
    }
    // Back at level 2 (only the login question sets it), a change of the terrain row drops it.
    GameScr::curGRAPHIC_LEVEL = 2;
    change(3, true, 1);
    EXPECT_FALSE(MM::background);
}

TEST_F(ConfigScrTest, TerrainDrawingWritesZeroWhenOnAndOneWhenOff) {
    change(3, true, 1);
    EXPECT_TRUE(CMap::isDrawRGB);
    EXPECT_EQ(CRes::loadRMSInt("drawRGB"), 0);
    EXPECT_EQ(screen->valueText(3), "Mặc định");
    tapRow(3, false);
    EXPECT_FALSE(CMap::isDrawRGB);
    EXPECT_EQ(CRes::loadRMSInt("drawRGB"), 1);
}

TEST_F(ConfigScrTest, MatchSpeedAndAngleGuideRows) {
    change(ConfigScr::ROW_SPEED, true, 2);
    EXPECT_EQ(GameSpeed::get(), 30);
    EXPECT_EQ(screen->valueText(ConfigScr::ROW_SPEED), "x3");
    tapRow(ConfigScr::ROW_SPEED, false);
    tapRow(ConfigScr::ROW_SPEED, false);
    EXPECT_EQ(screen->valueText(ConfigScr::ROW_SPEED), "x1 (thường)");

    // Either half switches the guide; the battle's pause menu and the room menu read the same option.
    ASSERT_TRUE(KeGoc::isOn());
    change(ConfigScr::ROW_AIM, false, 1);
    EXPECT_FALSE(KeGoc::isOn());
    EXPECT_EQ(screen->valueText(ConfigScr::ROW_AIM), "Tắt");
    EXPECT_EQ(KeGoc::label(), "Vẽ căn góc: tắt");
    tapRow(ConfigScr::ROW_AIM, true);
    EXPECT_TRUE(KeGoc::isOn());
    EXPECT_EQ(KeGoc::label(), "Vẽ căn góc: bật");
}

TEST_F(ConfigScrTest, EverySettingIsReadBackByTheNextRun) {
    change(0, false, 3);                      // sound 70
    change(1, false, 4);                      // vibration 6
    change(2, true, 1);                       // "Cao"
    change(3, true, 1);                       // terrain from its pixels
    change(ConfigScr::ROW_SPEED, true, 4);    // x5
    change(ConfigScr::ROW_AIM, true, 1);      // guide off
    screen->center->perform();                // "OK": back to the menu, nothing more stored

    // A new run: every static back at its start, the record store kept.
    GameStatics::resetAll();
    CCanvas::width = sltest::ServerListBench::W;
    CCanvas::hieght = sltest::ServerListBench::H;
    CCanvas::hw = CCanvas::width / 2;
    CCanvas::hh = CCanvas::hieght / 2;
    EXPECT_EQ(GameScr::curGRAPHIC_LEVEL, 1) << "reset";
    auto login = std::make_shared<LoginScr>();  // the login screen reads the graphics records
    EXPECT_EQ(GameScr::curGRAPHIC_LEVEL, 0);
    EXPECT_TRUE(CMap::isDrawRGB);
    screen = make();
    EXPECT_EQ(screen->level, (std::array<int32_t, 2>{7, 6}));
    EXPECT_FLOAT_EQ(mSound::volumeSound, 0.7f);
    EXPECT_EQ(ConfigScr::vibrate, 6);
    EXPECT_EQ(screen->valueText(2), "Cao");
    EXPECT_EQ(screen->valueText(3), "Mặc định");
    EXPECT_EQ(screen->valueText(ConfigScr::ROW_SPEED), "x5");
    EXPECT_EQ(screen->valueText(ConfigScr::ROW_AIM), "Tắt");
}

TEST_F(ConfigScrTest, OkReturnsToTheMainMenu) {
    CCanvas::menuScr = std::make_shared<MenuScr>();
    screen->center->perform();
    EXPECT_EQ(CCanvas::curScr, std::static_pointer_cast<CScreen>(CCanvas::menuScr));
}

TEST_F(ConfigScrTest, ScreenshotShowsTheTitleSixRowsAndTheOkCommand) {
    change(0, false, 3);
    change(ConfigScr::ROW_SPEED, true, 1);
    tapRow(2, true);  // the selection marks stand on row 2
    CCanvas::gameTick = 5;  // the marks are lit
    std::vector<std::string> drawn;
    Font::drawnText = [&](std::string_view text) { drawn.emplace_back(text); };
    const gdx::Pixmap shot =
        vk2test::CanvasShot(bench.app, sltest::ServerListBench::W, sltest::ServerListBench::H, 1).take(*bench.canvas);
    Font::drawnText = nullptr;
    // Every text as the screen names it, and none of the font's markup characters.
    for (const char* text : {"CẤU HÌNH", "âm thanh:", "Rung:", "Chất lượng ảnh:", "Cấu hình đồ họa:", "Tốc độ trận:",
                             "Vẽ căn góc (như bản mav):", "Vorq2 Zu v2.9 (bản 51)", "OK"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
    for (const std::string& text : drawn)
        EXPECT_EQ(text.find_first_of("$#"), std::string::npos) << text;
    // The marks are drawn: the focus colour inside the arrows on both sides of row 2.
    const int32_t markY = ConfigScr::top() + 14 + ConfigScr::ROW_H * 2 + 2 + 5;
    EXPECT_TRUE(vk2test::sameColor(shot.getPixel(CCanvas::hw - 65 + 2, markY), 0xFFDB49FF, 2))
        << vk2test::hex(shot.getPixel(CCanvas::hw - 65 + 2, markY));
    EXPECT_TRUE(vk2test::sameColor(shot.getPixel(CCanvas::hw + 53 + 5, markY), 0xFFDB49FF, 2))
        << vk2test::hex(shot.getPixel(CCanvas::hw + 53 + 5, markY));
    shot.writePng(vk2test::CanvasShot::buildTreeFile("settings-screenshot.png"));
    // The sky at the top left corner, the ground strip at the bottom.
    EXPECT_TRUE(vk2test::sameColor(shot.getPixel(2, 70), 0x64CFFDFF, 2)) << vk2test::hex(shot.getPixel(2, 70));
    EXPECT_FALSE(vk2test::sameColor(shot.getPixel(2, sltest::ServerListBench::H - 40), 0x64CFFDFF, 2));
    // Sound row: seven filled steps, then empty ones (the filled step's green, the empty one's grey).
    const int32_t y0 = ConfigScr::top() + 16 + 5;
    const int32_t x0 = CCanvas::hw - 50 + 3;
    EXPECT_TRUE(vk2test::sameColor(shot.getPixel(x0 + 60, y0), 0x4AC04AFF, 2)) << vk2test::hex(shot.getPixel(x0 + 60, y0));
    EXPECT_TRUE(vk2test::sameColor(shot.getPixel(x0 + 70, y0), 0xC8D4E0FF, 2)) << vk2test::hex(shot.getPixel(x0 + 70, y0));
}

}  // namespace
