// Every character kind drawn in a full outfit through the real drawing path, from the local
// server's data (the sprite pack, the equipment catalogue and the class sheets of the big images):
// one column per kind, standing, aiming with the aiming cross, and hurt, each with its health bar,
// name, rank and a floating text. The frame is saved as <build>/combatants.png for a look by eye;
// the checks read the bars, the bodies and the texts back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "DataPackStore.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "app/GameMidlet.h"
#include "app/GameStatics.h"
#include "coreLG/CCanvas.h"
#include "gdx/Pixmap.h"
#include "model/Font.h"
#include "model/KeGoc.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/CScreen.h"
#include "screen/GameScr.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kZoom = 2;
constexpr int kCellW = 64, kCellH = 84;
constexpr int kKinds = 10, kPoses = 3;
constexpr int kWidth = kCellW * kKinds, kHeight = kCellH * kPoses;
constexpr uint32_t kSky = 0x9FD3F5;

fs::path buildDir() {
    const char* res = std::getenv("VK2_RES_DIR");
    return res != nullptr && *res != '\0' ? fs::path(res).parent_path() : fs::current_path();
}

std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* const kNames[kKinds] = {"Hung", "Lan", "Minh", "Tu", "Bao", "Khoa", "Ha", "Phong", "Quan", "Vy"};

// Colours as drawn: each 8-bit channel scaled by 1/256 may come out one lower.
bool near(uint32_t got, uint32_t want) {
    for (int s = 0; s < 24; s += 8) {
        const int a = int((got >> s) & 0xFF), b = int((want >> s) & 0xFF);
        if (a > b || b - a > 1) return false;
    }
    return true;
}

}  // namespace

TEST(CPlayerPaintTest, EveryKindInAFullOutfitStandingAimingAndHurt) {
    GameStatics::resetAll();
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;  // as the launcher sets it: resources are internal
    mGraphics::zoomLevel = kZoom;
    vk2test::HeadlessFixture screen(kWidth * kZoom, kHeight * kZoom);
    const fs::path dataDir = localserver::DataPackStore::defaultDir();
    const localserver::DataPackStore store(dataDir);

    CPlayer::fileData = store.pack(3);
    CPlayer::init();
    ASSERT_TRUE(CCanvas::readMess(store.pack(4), CCanvas::TYPE_EQUIP));
    PlayerEquip::imgData.emplace(size_t(kKinds));
    for (int c = 0; c < kKinds; ++c) {
        const auto png = readFile(dataDir / ("bigImage" + std::to_string(c) + ".png"));
        (*PlayerEquip::imgData)[size_t(c)] = mImage::createImage(png, 0, int32_t(png.size()), "");
    }
    CScreen::cup = mImage::createImage("/cup.png");
    GameScr::loadImages();
    CPlayer::crosshair = GameScr::crosshair;
    for (int i = 0; i < 5; ++i) screen.frame();
    for (int c = 0; c < kKinds; ++c) ASSERT_TRUE(CPlayer::pImg[size_t(c)]) << "body sheet " << c;

    PM::MAX_PLAYER = kKinds * kPoses;
    PM::init();
    GameScr::myIndex = 0;
    PM::curP = -1;
    CPlayer::angleLock.assign(11, 10);
    std::vector<std::shared_ptr<CPlayer>> all;
    for (int pose = 0; pose < kPoses; ++pose) {
        for (int k = 0; k < kKinds; ++k) {
            const int32_t x = kCellW / 2 + k * kCellW, y = kCellH * (pose + 1) - 8;
            PlayerEquip::Triples ids{};
            for (int t = 0; t < 5; ++t) ids[size_t(t)] = {int16_t(k), int16_t(t), int16_t(k * 100 + t * 10 + (k + t) % 2)};
            auto outfit = std::make_shared<PlayerEquip>(ids);
            for (const auto& piece : outfit->equips) ASSERT_TRUE(piece) << "kind " << k;
            const int8_t slot = int8_t(pose * kKinds + k);
            auto c = std::make_shared<CPlayer>(slot, slot, x, y, slot != 0, k % 2 == 0 ? CPlayer::LEFT : CPlayer::RIGHT,
                                               int8_t(k), outfit, 1000);
            c->name = kNames[k];
            c->team = k % 2 == 0;
            c->hp = 1000;
            c->nQuanHam = k;
            switch (pose) {
                case 0:  // standing, its experience rising
                    c->curFrame = 5;
                    c->hpRectW = 25;
                    c->updateExp(12);
                    break;
                case 1:  // aiming at 45 degrees, a cup won
                    c->angle = c->look == CPlayer::RIGHT ? 45 : 135;
                    c->checkAngleForSprite();
                    c->setState(CPlayer::PSTATE_AIM);
                    c->hp = 640;
                    c->hpRectW = 16;
                    c->updateCup(3);
                    break;
                default:  // hurt, hit points falling
                    c->hp = 320;
                    c->updateHP(200, 5);
                    c->activeHurt(c->look == CPlayer::LEFT ? CPlayer::RIGHT : CPlayer::LEFT);
                    break;
            }
            c->dx = 30 * 724 >> 10;
            c->dy = 30 * 724 >> 10;
            if (c->look == CPlayer::LEFT) c->dx = -c->dx;
            PM::p[size_t(slot)] = c;
            all.push_back(c);
        }
    }

    vk2test::CanvasShot shots(screen, kWidth, kHeight, kZoom);
    const vk2test::CanvasShot::Scene paint = [&](mGraphics& g) {
        for (int pose = 0; pose < kPoses; ++pose) {
            g.setColor(0x5E8C3A);
            g.fillRect(0, kCellH * (pose + 1) - 8, kWidth, 3, false);
            g.setColor(0x7A5230);
            g.fillRect(0, kCellH * (pose + 1) - 5, kWidth, 5, false);
        }
        for (const auto& c : all) {
            c->paint(g);
            if (c->state == CPlayer::PSTATE_AIM) c->paintCrosshair(g);
        }
    };
    // The first draws start the font strip loads; they arrive before the next frame. The floating
    // texts are shown a moment after they started, clear of the heads; the hit-point labels (an
    // option of the aiming overlay) are off.
    KeGoc::loaded = true;
    KeGoc::hpText = false;
    for (int i = 0; i < 5 && Font::bigFont.imgFont == nullptr; ++i) shots.frame(paint, kSky);
    for (const auto& c : all) {
        if (c->hpChangeVisible) c->dyhp = 44;
        if (c->addExp) c->dyExp = 56;
        if (c->addCup) c->dyCup = 58;
    }
    gdx::Pixmap shot = shots.capture(paint, kSky);
    shot.writePng(buildDir() / "combatants.png");
    for (const auto& c : all) {
        // Each floating text has risen a pixel in that draw.
        EXPECT_TRUE(!c->hpChangeVisible || c->dyhp == 45);
        EXPECT_TRUE(!c->addExp || c->dyExp == 57);
        EXPECT_TRUE(!c->addCup || c->dyCup == 59);
    }

    // The bars and bodies are read back from a frame without the texts, which rise across them.
    for (const auto& c : all) c->hpChangeVisible = c->addExp = c->addCup = false;
    shot = shots.capture(paint, kSky);

    const auto at = [&](int32_t x, int32_t y) { return shot.getPixel(x * kZoom, y * kZoom) >> 8; };
    for (const auto& c : all) {
        SCOPED_TRACE("kind " + std::to_string(c->gun) + " state " + std::to_string(c->state));
        // The bar: its fill colour by width, white where it is not filled.
        const int32_t top = c->y + 5 - 40;
        const uint32_t fill = c->hpRectW >= 17 ? 0x00FF00 : c->hpRectW >= 9 ? 0xFF8040 : 0xFF0000;
        EXPECT_PRED2(near, at(c->x - 14, top + 2), fill);
        if (c->hpRectW < 20) {
            EXPECT_PRED2(near, at(c->x - 15 + 22, top + 2), 0xFFFFFFu);
        }
        // The body covers its box's centre column somewhere between head and feet.
        int drawn = 0;
        for (int32_t y = c->y - 20; y < c->y - 2; ++y) drawn += at(c->x, y) != kSky ? 1 : 0;
        EXPECT_GE(drawn, 10);
    }
    GameStatics::resetAll();
}

TEST(CPlayerPaintTest, HealthBarWidthsAndTheTurnBlink) {
    GameStatics::resetAll();
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;  // the fonts are internal resources
    PM::MAX_PLAYER = 4;
    PM::init();
    auto c = std::make_shared<CPlayer>(1, 1, 50, 60, true, CPlayer::LEFT, 0, nullptr, 100);
    PM::p[1] = c;
    vk2test::HeadlessFixture screen(100, 100);
    mGraphics::zoomLevel = 1;
    vk2test::CanvasShot shots(screen, 100, 100, 1);
    // One frame on a blue screen with what `layer` draws.
    const auto shotOf = [&](const vk2test::CanvasShot::Scene& layer) { return shots.capture(layer, 0x0000FF); };
    struct Row {
        int32_t width;
        uint32_t colour;
        int32_t stored;
    };
    for (const Row r : {Row{16, 0xFF8040, 16}, Row{17, 0x00FF00, 17}, Row{30, 0x00FF00, 25}, Row{8, 0xFF0000, 8}}) {
        SCOPED_TRACE(r.width);
        c->hpRectW = r.width;
        const gdx::Pixmap shot = shotOf([&](mGraphics& g) { c->painthp(g); });
        const int32_t top = 60 + 5 - 40;
        EXPECT_PRED2(near, shot.getPixel(50 - 15 + r.stored - 1, top + 2) >> 8, r.colour);
        EXPECT_PRED2(near, shot.getPixel(50 - 15 + r.stored, top + 2) >> 8, r.stored < 25 ? 0xFFFFFFu : 0x000000u);
        EXPECT_EQ(c->hpRectW, r.stored);
    }

    // The name of the combatant whose turn it is shows on 4 ticks of every 10; any other always.
    c->name = "Lan";
    const auto namePixels = [&](int32_t tick) {
        CCanvas::gameTick = tick;
        const gdx::Pixmap shot = shotOf([&](mGraphics& g) { c->paintName(g); });
        int n = 0;
        for (int32_t y = 60 - 46; y < 60 - 30; ++y)
            for (int32_t x = 30; x < 70; ++x) n += (shot.getPixel(x, y) >> 8) != 0x0000FFu ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 5 && Font::smallFontRed.imgFont == nullptr; ++i) namePixels(0);
    PM::curP = 1;
    EXPECT_EQ(namePixels(3), 0);
    EXPECT_GT(namePixels(6), 0);
    EXPECT_GT(namePixels(19), 0);
    PM::curP = 0;
    EXPECT_GT(namePixels(3), 0);

    // Once the battle has a result no bar is drawn.
    GameScr::res = "win";
    EXPECT_PRED2(near, shotOf([&](mGraphics& g) { c->painthp(g); }).getPixel(40, 27) >> 8, 0x0000FFu);

    // The floating texts end at their heights and empty themselves.
    const auto draws = [&](int n, void (CPlayer::*layer)(mGraphics&)) {
        shots.frame([&](mGraphics& g) {
            for (int i = 0; i < n; ++i) ((*c).*layer)(g);
        });
    };
    c->updateHP(50, 12);
    draws(25, &CPlayer::painthpChange);
    EXPECT_TRUE(c->hpChangeVisible) << "at 50 pixels it still shows";
    draws(1, &CPlayer::painthpChange);
    EXPECT_FALSE(c->hpChangeVisible);
    EXPECT_TRUE(c->hpText.empty());
    c->updateCup(-2);
    draws(165, &CPlayer::paintCup);
    EXPECT_TRUE(c->addCup);
    draws(1, &CPlayer::paintCup);
    EXPECT_FALSE(c->addCup);
    GameStatics::resetAll();
}

TEST(CPlayerPaintTest, TheRobotPosesBobOnePixelEveryTenDraws) {
    GameStatics::resetAll();
    vk2test::HeadlessFixture screen(100, 100);
    vk2test::CanvasShot shots(screen, 100, 100, 1);
    // The shared bob counter advances once per robot pose drawn outside the battle.
    std::vector<int32_t> lifted;
    shots.capture(
        [&](mGraphics& g) {
            for (int draw = 0; draw < 20; ++draw) {
                CPlayer::paintSimplePlayer(CPlayer::GUN_BUG_ROBOT, 0, 50, 80, CPlayer::LEFT, nullptr, g);
                lifted.push_back(CPlayer::deltaY);
            }
        },
        0x0000FF);
    const std::vector<int32_t> period = {0, 0, 0, 0, 1, 1, 1, 1, 1, 0};
    std::vector<int32_t> twice = period;
    twice.insert(twice.end(), period.begin(), period.end());
    EXPECT_EQ(lifted, twice);
    EXPECT_EQ(CPlayer::tB, 0);
    GameStatics::resetAll();
}
