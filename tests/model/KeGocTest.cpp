// The aiming guide and the hit-point texts: the four option records and what comes back from
// them, the typed frame counts, the HP text, the guide's plot (frame count, boomerang turn, the
// chicken's numbered steps and egg, the hammer's split, boss guns, the capped beam), and a
// headless frame of the local player's turn — guides of two guns and the HP texts over every
// combatant — saved as <build>/aiming-guide.png for a look by eye.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CLib/mGraphics.h"
#include "DataPackStore.h"
#include "app/GameMidlet.h"
#include "app/GameStatics.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "gdx/Pixmap.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/KeGoc.h"
#include "model/LucMax.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"
#include "support/TempStorage.h"

namespace fs = std::filesystem;

namespace {

// A guide on a 1000-pixel map seen to row 600, no wind, preset power 20.
void calm() {
    GameStatics::resetAll();
    KeGoc::loaded = true;
    LucMax::value = 20;
    LucMax::value2 = 12;
    MM::mapWidth = 1000;
    Camera::y = 0;
    CCanvas::hieght = 600;
    GameScr::windx = GameScr::windy = 0;
}

}  // namespace

TEST(KeGocTest, OptionRecordsComeBackAsTheirLowByte) {
    vk2test::TempStorage storage{"kegoc"};
    GameStatics::resetAll();
    EXPECT_TRUE(KeGoc::isOn());
    EXPECT_TRUE(KeGoc::hpTextOn());
    EXPECT_EQ(KeGoc::frames, -1);
    EXPECT_EQ(KeGoc::frame2, 1);
    EXPECT_EQ(KeGoc::framesText(), "hết map");
    EXPECT_EQ(KeGoc::label(), "Vẽ căn góc: bật");
    struct Case {
        int32_t frames, frame2;
        bool on, hp;
        int32_t framesBack, frame2Back;
    };
    for (const Case& c : {Case{12, 3, false, false, 12, 3}, Case{999999, 200, true, false, 63, 1},
                          Case{200, 129, false, true, -56, 1}, Case{0, 0, true, true, -1, 1}}) {
        KeGoc::set(c.on);
        KeGoc::hpText = c.hp;
        KeGoc::setFrames(c.frames);
        KeGoc::setFrame2(c.frame2);
        GameStatics::resetAll();  // a restart: read back from the records
        EXPECT_EQ(KeGoc::isOn(), c.on) << c.frames;
        EXPECT_EQ(KeGoc::hpTextOn(), c.hp) << c.frames;
        EXPECT_EQ(KeGoc::frames, c.framesBack) << c.frames;
        EXPECT_EQ(KeGoc::frame2, c.frame2Back) << c.frame2;
    }
    EXPECT_EQ(CRes::loadRMSInt("kegoc_on"), 1);
}

TEST(KeGocTest, TypedNumbersAndTheHpText) {
    struct Case {
        const char* text;
        bool found;
        int32_t value;
    };
    for (const Case& c : {Case{"12", true, 12}, Case{"abc-7x", true, -7}, Case{"0", true, 0}, Case{"12345678", true, 999999},
                          Case{"-12345678", true, -1}, Case{"none", false, 0}}) {
        int32_t v = 0;
        EXPECT_EQ(KeGoc::parseFrames(c.text, v), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    for (const Case& c : {Case{"1a2", true, 12}, Case{"x", false, 0}, Case{"0", true, 0}, Case{"12345678", true, 999999}}) {
        int32_t v = 0;
        EXPECT_EQ(KeGoc::parseFrame2(c.text, v), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_EQ(KeGoc::hpString(1500, 20000), "HP:1.500/20.000");
    EXPECT_EQ(KeGoc::hpString(-3, 0), "HP:0");
    EXPECT_EQ(KeGoc::hpString(5, 10000000), "HP:5");
}

TEST(KeGocTest, GuidePlotsByGunItemAndFrameCount) {
    calm();
    // The cannon at 45 degrees: launched 20 pixels out, 12 above the feet, at (14, -14).
    KeGoc::Plot p = KeGoc::plot(100, 500, 45, 0, false, -1);
    ASSERT_FALSE(p.steps.empty());
    EXPECT_EQ(p.steps[0].x0, 114);
    EXPECT_EQ(p.steps[0].y0, 474);
    EXPECT_EQ(p.steps[0].x1 - p.steps[0].x0, 14);
    EXPECT_EQ(p.steps[0].colour, KeGoc::BLUE);
    EXPECT_TRUE(p.labels.empty());
    // A frame count of N draws N - 1 steps; 1 draws nothing.
    KeGoc::frames = 5;
    EXPECT_EQ(KeGoc::plot(100, 500, 45, 0, false, -1).steps.size(), 4u);
    KeGoc::frames = 1;
    EXPECT_TRUE(KeGoc::plot(100, 500, 45, 0, false, -1).steps.empty());
    KeGoc::frames = -1;
    // Fans: proton three paths, banana four; the triple web (item 30) three yellow ones.
    const auto starts = [](const KeGoc::Plot& q) {
        size_t n = 0;
        for (size_t i = 0; i < q.steps.size(); ++i)
            if (i == 0 || q.steps[i].x0 != q.steps[i - 1].x1 || q.steps[i].y0 != q.steps[i - 1].y1) ++n;
        return n;
    };
    EXPECT_EQ(starts(KeGoc::plot(100, 500, 45, 2, false, -1)), 3u);
    EXPECT_EQ(starts(KeGoc::plot(100, 500, 45, 3, false, -1)), 4u);
    const auto web = KeGoc::plot(100, 500, 45, 0, true, 30);
    EXPECT_EQ(starts(web), 3u);
    EXPECT_EQ(web.steps[0].colour, KeGoc::YELLOW);
    // The mouse, the hole and boss guns draw nothing.
    EXPECT_TRUE(KeGoc::plot(100, 500, 45, 0, true, 18).steps.empty());
    EXPECT_TRUE(KeGoc::plot(100, 500, 45, 0, true, 23).steps.empty());
    EXPECT_TRUE(KeGoc::plot(100, 500, 45, 12, false, -1).steps.empty());
}

TEST(KeGocTest, SpecialGunGuides) {
    calm();
    // Boomerang thrown right turns left once it falls; thrown with no run to the right, it turns right.
    for (const auto& [angle, out] : std::vector<std::pair<int32_t, int32_t>>{{60, 1}, {90, 0}}) {
        const auto p = KeGoc::plot(500, 500, angle, 7, false, -1);
        bool back = false;
        for (const auto& s : p.steps)
            if (out == 1 ? s.x1 < s.x0 : s.x1 > s.x0) back = true;
        EXPECT_TRUE(back) << angle;
    }
    // The chicken with preset 12 and frame2 1: steps 1..30 numbered, 12 highlighted at the end of
    // step 12; the egg's yellow path starts 8 pixels below that point.
    auto p = KeGoc::plot(100, 500, 60, 6, false, -1);
    ASSERT_GE(p.labels.size(), 12u);
    EXPECT_EQ(p.labels[0].number, 1);
    const auto& twelve = p.labels[11];
    EXPECT_EQ(twelve.number, 12);
    EXPECT_TRUE(twelve.highlighted);
    EXPECT_FALSE(p.labels[10].highlighted);
    bool egg = false;
    for (const auto& s : p.steps)
        if (s.colour == KeGoc::YELLOW && s.x0 == twelve.x && s.y0 == twelve.y + 5 + 8) egg = true;
    EXPECT_TRUE(egg);
    // The hammer ends in its three-piece split at step 12.
    p = KeGoc::plot(100, 500, 60, 8, false, -1);
    size_t yellow = 0;
    for (size_t i = 0; i < p.steps.size(); ++i)
        if (p.steps[i].colour == KeGoc::YELLOW && (i == 0 || p.steps[i - 1].colour != KeGoc::YELLOW ||
                                                   p.steps[i].x0 != p.steps[i - 1].x1))
            ++yellow;
    EXPECT_EQ(yellow, 3u);
    // A beam that never meets an end (power 1 straight up: its step is (0, 0)) stops at the cap.
    LucMax::value = 1;
    p = KeGoc::plot(500, 500, 90, 9, false, -1);
    EXPECT_LE(p.steps.size(), size_t(KeGoc::MAX_STEPS));
    EXPECT_EQ(p.steps.back().colour, KeGoc::RED);
}

TEST(KeGocTest, TurnOfTheLocalPlayerWithGuidesAndHpTexts) {
    GameStatics::resetAll();
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
    constexpr int kZoom = 2, kW = 480, kH = 320;
    mGraphics::zoomLevel = kZoom;
    vk2test::HeadlessFixture screen(kW * kZoom, kH * kZoom);
    const localserver::DataPackStore store(localserver::DataPackStore::defaultDir());
    CPlayer::fileData = store.pack(3);
    CPlayer::init();
    GameScr::loadImages();
    for (int i = 0; i < 5; ++i) screen.frame();

    KeGoc::loaded = true;
    LucMax::value = 17;
    LucMax::value2 = 9;
    KeGoc::frame2 = 2;
    MM::mapWidth = kW;
    Camera::x = Camera::y = 0;
    CCanvas::width = kW;
    CCanvas::hieght = kH;
    GameScr::windx = -20;
    GameScr::windy = 0;
    PM::MAX_PLAYER = 4;
    PM::init();
    GameScr::myIndex = 0;
    PM::curP = 0;
    constexpr int32_t ground = 280;
    struct Seat {
        int32_t x;
        int8_t gun;
        int32_t hp;
        int32_t angle;
    };
    const Seat seats[] = {{70, 6, 1500, 55}, {260, 2, 800, 0}, {400, 4, 2400, 0}};
    std::vector<std::shared_ptr<CPlayer>> all;
    for (int i = 0; i < 3; ++i) {
        auto c = std::make_shared<CPlayer>(i, int8_t(i), seats[i].x, ground, i != 0, i == 0 ? CPlayer::RIGHT : CPlayer::LEFT,
                                           seats[i].gun, nullptr, 2400);
        c->name = i == 0 ? "Ban" : "Doi " + std::to_string(i);
        c->team = i == 0;
        c->hp = seats[i].hp;
        c->falling = false;
        c->angle = seats[i].angle;
        PM::p[size_t(i)] = c;
        all.push_back(c);
    }
    vk2test::CanvasShot shots(screen, kW, kH, kZoom);
    const vk2test::CanvasShot::Scene paint = [&](mGraphics& g) {
        g.setColor(0x5E8C3A);
        g.fillRect(0, ground, kW, 4, false);
        g.setColor(0x7A5230);
        g.fillRect(0, ground + 4, kW, kH - ground - 4, false);
        for (const auto& c : all) c->paint(g);
        // A second guide, of the proton fan, from the same spot (as if the local player held it).
        all[0]->gun = 2;
        all[0]->angle = 40;
        KeGoc::paint(g, *all[0]);
        all[0]->gun = 6;
        all[0]->angle = 55;
    };
    for (int i = 0; i < 5 && Font::borderFont.imgFont == nullptr; ++i) shots.frame(paint, 0x9FD3F5);
    const gdx::Pixmap shot = shots.capture(paint, 0x9FD3F5);
    shot.writePng(vk2test::CanvasShot::buildTreeFile("aiming-guide.png"));

    // The chicken's guide leaves the player up and to the right in the guide's blue.
    const KeGoc::Plot p = KeGoc::plot(70, ground, 55, 6, false, -1);
    ASSERT_FALSE(p.steps.empty());
    const auto& s = p.steps[2];
    const uint32_t px = shot.getPixel(s.x0 * kZoom, s.y0 * kZoom) >> 8;
    EXPECT_GE(px & 0xFF, 0xF0u) << std::hex << px;
    EXPECT_LT((px >> 16) & 0xFF, 0x40u) << std::hex << px;
    GameStatics::resetAll();
}
