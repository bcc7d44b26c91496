// Every character kind drawn in a full outfit through the real drawing path, from the local
// server's data (the sprite pack, the equipment catalogue and the class sheets of the big images):
// one column per kind, standing, aiming with the aiming cross, and hurt, each with its health bar,
// name, rank and a floating text. The frame is saved as <build>/combatants.png for a look by eye;
// the checks read the bars, the bodies and the texts back.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "DataPackStore.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "app/GameMidlet.h"
#include "app/GameStatics.h"
#include "codec/Utf.h"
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
    const gdx::Pixmap withTexts = shots.capture(paint, kSky);
    withTexts.writePng(vk2test::CanvasShot::buildTreeFile("combatants.png"));
    // Each combatant's floating text: the height above the feet it was drawn at (one less than
    // now: it rose a pixel in that draw) and its font.
    struct Floating {
        int32_t risen = -1;
        const Font* font = nullptr;
    };
    std::vector<Floating> floating;
    for (const auto& c : all)
        floating.push_back(c->hpChangeVisible ? Floating{c->dyhp - 1, &Font::bigFont}
                           : c->addExp        ? Floating{c->dyExp - 1, &Font::borderFont}
                           : c->addCup        ? Floating{c->dyCup - 1, &Font::borderFont}
                                              : Floating{});

    // The bars and bodies are read back from a frame without the texts, which rise across them.
    for (const auto& c : all) c->hpChangeVisible = c->addExp = c->addCup = false;
    gdx::Pixmap shot = shots.capture(paint, kSky);
    // And the names from a frame without them.
    std::vector<std::string> names;
    for (const auto& c : all) names.push_back(std::exchange(c->name, std::string()));
    const gdx::Pixmap nameless = shots.capture(paint, kSky);
    for (size_t i = 0; i < all.size(); ++i) all[i]->name = names[i];
    // And the standing ones turned the other way.
    const auto turnStanding = [&] {
        for (size_t i = 0; i < size_t(kKinds); ++i)
            all[i]->look = all[i]->look == CPlayer::LEFT ? CPlayer::RIGHT : CPlayer::LEFT;
    };
    turnStanding();
    const gdx::Pixmap turned = shots.capture(paint, kSky);
    turnStanding();

    // Where two frames differ inside a combatant's cell, in logical pixels: the rows and the
    // columns' middle (x0 + x1) / 2, or nothing when they do not differ there.
    struct Extent {
        int32_t top = INT32_MAX, bottom = INT32_MIN, left = INT32_MAX, right = INT32_MIN;
        bool empty() const { return top > bottom; }
    };
    const auto changed = [&](const gdx::Pixmap& a, const gdx::Pixmap& b, const CPlayer& c) {
        Extent e;
        for (int32_t y = c.y - kCellH + 8; y < c.y + 8; ++y)
            for (int32_t x = c.x - kCellW / 2; x < c.x + kCellW / 2; ++x)
                if (a.getPixel(x * kZoom, y * kZoom) != b.getPixel(x * kZoom, y * kZoom)) {
                    e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
                    e.left = std::min(e.left, x), e.right = std::max(e.right, x);
                }
        return e;
    };
    for (size_t i = 0; i < all.size(); ++i) {
        const CPlayer& c = *all[i];
        SCOPED_TRACE("kind " + std::to_string(c.gun) + " state " + std::to_string(c.state));
        // The name: in the label font of its team, in capitals, centred over the head at y − 44.
        const Extent name = changed(shot, nameless, c);
        ASSERT_FALSE(name.empty()) << "the name is drawn";
        const Font& font = c.team ? Font::smallFontRed : Font::smallFontYellow;
        EXPECT_GE(name.top, c.y - 44);
        EXPECT_LT(name.bottom, c.y - 44 + font.getHeight());
        // Centred by its measured width; the font's −1 spacing then ends it a pixel per letter
        // short of the measured end.
        const std::string capitals = codec::upperCase(names[i]);
        const int32_t letters = int32_t(capitals.size());
        EXPECT_NEAR(name.left + name.right, 2 * c.x + font.charSpace * letters, 3)
            << "centred on the combatant";
        EXPECT_NEAR(name.right - name.left + 1, font.getWidth(capitals) + font.charSpace * letters, 3);
        // The floating text of its pose (hit points in the large font, experience or a cup in
        // the title font) stands in its glyph cell at the height it has risen to, centred on the
        // combatant; the cup's image stands beside its text, 20 pixels right.
        const Extent text = changed(withTexts, shot, c);
        const Floating& f = floating[i];
        ASSERT_NE(f.font, nullptr) << "every pose shows a floating text";
        ASSERT_FALSE(text.empty()) << "the floating text is drawn";
        const int32_t cellTop = c.y - f.risen;
        EXPECT_GE(text.top, cellTop);
        EXPECT_LE(text.top, cellTop + f.font->getHeight() / 3) << "the ink starts near the cell's top";
        const bool cup = c.state == CPlayer::PSTATE_AIM;
        EXPECT_LT(text.bottom, cellTop + (cup ? 20 : f.font->getHeight()));
        if (!cup) {
            EXPECT_NEAR(text.left + text.right, 2 * c.x, 4) << "centred on the combatant";
        }
    }

    // A combatant facing the other way is its mirror image: the body and outfit below the rank
    // badge, column x + d against column x − d (give or take the pixels the centring rounds),
    // and it matches that way better than unmirrored.
    for (size_t i = 0; i < size_t(kKinds); ++i) {
        const CPlayer& c = *all[i];
        SCOPED_TRACE("kind " + std::to_string(c.gun) + " turned");
        const auto matching = [&](bool mirrored) {
            int best = 0, drawn = 0;
            for (int32_t shift = -3; shift <= 3; ++shift) {
                int same = 0;
                drawn = 0;
                for (int32_t y = (c.y - 20) * kZoom; y < c.y * kZoom; ++y)
                    for (int32_t x = (c.x - 24) * kZoom; x < (c.x + 24) * kZoom; ++x) {
                        const int32_t other = mirrored ? 2 * c.x * kZoom - 1 - x + shift : x + shift;
                        const uint32_t a = shot.getPixel(x, y), b = turned.getPixel(other, y);
                        if ((a >> 8) == kSky && (b >> 8) == kSky) continue;
                        ++drawn;
                        same += a == b ? 1 : 0;
                    }
                best = std::max(best, same);
            }
            return std::pair{best, drawn};
        };
        const auto [mirroredSame, drawn] = matching(true);
        const int plainSame = matching(false).first;
        ASSERT_GT(drawn, 100) << "a body to compare";
        EXPECT_GE(mirroredSame * 10, drawn * 8) << mirroredSame << " of " << drawn << " pixels mirrored";
        EXPECT_GT(mirroredSame, plainSame) << "the turned body is mirrored, not moved";
    }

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
