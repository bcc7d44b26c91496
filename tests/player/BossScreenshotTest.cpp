// Every boss kind (11 to 26) drawn through the real boss drawing from the local server's sprite pack
// and the generated gift-box images, each with its health bar: the walking bombs and robots, the
// hovering UFO with its ground beam, the balloon with its gun, bomb, fan and eye, the spider on its
// web with a capture thread, the gift boxes and the two ghosts; beside them a hurt and a downed
// UFO, the big robot's wreck and two opened gift boxes. The frame is saved as <build>/bosses.png
// for a look by eye; the checks read back the bar colours, the bar that follows the UFO's hover,
// the beam and the empty places of the opened boxes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CLib/mGraphics.h"
#include "DataPackStore.h"
#include "app/GameMidlet.h"
#include "app/GameStatics.h"
#include "coreLG/CCanvas.h"
#include "gdx/Pixmap.h"
#include "map/Background.h"
#include "map/MM.h"
#include "model/Font.h"
#include "player/Boss.h"
#include "player/PM.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"
#include "support/PixelColour.h"

namespace {

constexpr int kZoom = 2;
constexpr int kWidth = 840, kHeight = 530;
constexpr uint32_t kSky = 0x9FD3F5;
constexpr int32_t kGround1 = 150, kGround2 = 330, kGround3 = 500;

using vk2test::nearColour;

uint32_t fillOf(int32_t width) {
    return width >= 17 ? 0x00FF00 : width >= 9 ? 0xFF8040 : 0xFF0000;
}

class BossScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameStatics::resetAll();
        GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;  // as the launcher sets it: resources are internal
        mGraphics::zoomLevel = kZoom;
        MM::mapWidth = kWidth;
        MM::mapHeight = kHeight;
        PM::MAX_PLAYER = 30;
        PM::init();
    }
    void TearDown() override { GameStatics::resetAll(); }

    std::shared_ptr<Boss> add(int8_t gun, int32_t x, int32_t y, int32_t hpRectW, int32_t look = CPlayer::LEFT) {
        const int8_t slot = int8_t(bosses.size());
        auto b = std::make_shared<Boss>(100 + slot, slot, x, y, true, look, gun, 2000);
        b->hp = 1500;
        b->hpRectW = hpRectW;
        PM::p[size_t(slot)] = b;
        bosses.push_back(b);
        return b;
    }

    std::vector<std::shared_ptr<Boss>> bosses;
};

}  // namespace

TEST_F(BossScreenshotTest, EveryKindWithItsBar) {
    vk2test::HeadlessFixture screen(kWidth * kZoom, kHeight * kZoom);
    const localserver::DataPackStore store(localserver::DataPackStore::defaultDir());
    CPlayer::fileData = store.pack(3);
    CPlayer::init();
    Background::loadSharedImages();
    Boss::loadImages();
    for (int i = 0; i < 5; ++i) screen.frame();
    ASSERT_TRUE(CPlayer::imgUFO && CPlayer::spider && CPlayer::ghost2) << "the boss sheets of the sprite pack";

    // Row 1: the walking bombs, the robots (the small one in its attack jump, jets burning) and the
    // UFO hovering off its place with its beam down to the ground.
    add(CPlayer::GUN_BOMB_SMALL, 70, kGround1, 25)->curFrame = 0;
    add(CPlayer::GUN_BOMB_BIG, 200, kGround1, 20)->curFrame = 4;
    auto bug = add(CPlayer::GUN_BUG_ROBOT, 340, kGround1, 16, CPlayer::RIGHT);
    bug->curFrame = 2;
    auto robot = add(CPlayer::GUN_ROBOT, 480, kGround1 - 20, 8);
    robot->curFrame = 2;
    robot->isBum = true;
    auto big = add(CPlayer::GUN_BIG_ROBOT, 620, kGround1, 30);
    big->curFrame = 2;
    auto ufo = add(CPlayer::GUN_UFO, 760, kGround1 - 45, 12);
    ufo->dxUFO = 6;
    ufo->dyUFO = -3;
    ufo->isPointActive = true;
    ufo->yPoint = kGround1;

    // Row 2: the balloon with its parts where its update puts them; a hurt and a downed UFO, the
    // big robot's wreck.
    const int32_t bx = 200, by = kGround2 - 55;
    add(CPlayer::GUN_BOSS_KHICAU, bx, by, 25);
    add(CPlayer::GUN_FAN1, bx - 60, by - 13, 10);
    add(CPlayer::GUN_BOSS_BOMBKHICAU, bx - 10, by + 30, 5);
    auto gun = add(CPlayer::GUN_BOSS_GUNKHICAU, bx + 51, by + 10, 22);
    Boss::xTo = bx - 200;  // its last shot went left
    add(CPlayer::GUN_BOSS_EYEKHICAU, bx + 53, by - 24, 25);
    auto hurtUfo = add(CPlayer::GUN_UFO, 470, kGround2 - 10, 14);
    hurtUfo->state = CPlayer::PSTATE_HURT;
    add(CPlayer::GUN_UFO, 600, kGround2, 25)->state = CPlayer::PSTATE_DIE;
    add(CPlayer::GUN_BIG_ROBOT, 740, kGround2, 25)->state = CPlayer::PSTATE_DIE;

    // Row 3: the spider below its web, holding a catch on its thread; the gift boxes (box 24 in its
    // bubble), the two ghosts (the second striking), and two opened boxes and one without hit
    // points, which draw nothing.
    auto spider = add(CPlayer::GUN_BOSS_SPIDER, 90, kGround3 - 20, 18);
    spider->sLook = CPlayer::SLEFT;
    spider->isCapture = true;
    spider->capX = 90;
    spider->capY = 400;
    spider->xWeb = {30, 220, 420, 0, 0, 0};
    spider->yWeb = {372, 385, 366, 0, 0, 0};
    auto box1 = add(CPlayer::GIFT_1, 220, kGround3, 25);
    box1->yGift_1 = kGround3;
    auto box2 = add(CPlayer::GIFT_2, 320, kGround3 - 10, 25);
    box2->yGift_2 = kGround3 - 10;
    add(CPlayer::GHOST, 440, kGround3 - 15, 9)->gFrame = 0;
    auto ghost2 = add(CPlayer::GHOST_2, 560, kGround3 - 15, 3, CPlayer::RIGHT);
    ghost2->gFrame = 3;
    auto dead1 = add(CPlayer::GIFT_1, 660, kGround3, 25);
    dead1->yGift_1 = kGround3;
    dead1->state = CPlayer::PSTATE_DIE;
    auto dead2 = add(CPlayer::GIFT_2, 730, kGround3, 25);
    dead2->yGift_2 = kGround3;
    dead2->state = CPlayer::PSTATE_DIE;
    auto empty1 = add(CPlayer::GIFT_1, 800, kGround3, 25);
    empty1->yGift_1 = kGround3;
    empty1->hp = 0;

    vk2test::CanvasShot shots(screen, kWidth, kHeight, kZoom);
    const vk2test::CanvasShot::Scene paint = [&](mGraphics& g) {
        for (const int32_t ground : {kGround1, kGround2, kGround3}) {
            g.setColor(0x5E8C3A);
            g.fillRect(0, ground, kWidth, 3, false);
            g.setColor(0x7A5230);
            g.fillRect(0, ground + 3, kWidth, 5, false);
        }
        for (const auto& b : bosses) b->paint(g);
    };
    for (int i = 0; i < 5 && Font::borderFont.imgFont == nullptr; ++i) shots.frame(paint, kSky);
    // The beam pulses with the draws; the captured frame shows it at full width.
    ufo->wLazer = 8;
    ufo->changeSign = false;
    const gdx::Pixmap shot = shots.capture(paint, kSky);
    shot.writePng(vk2test::CanvasShot::buildTreeFile("bosses.png"));

    const auto at = [&](int32_t x, int32_t y) { return shot.getPixel(x * kZoom, y * kZoom) >> 8; };
    // The bars: white, filled from the left in the colour of the stored width, which is cut to 25;
    // the UFO's bar is moved by its hover offsets (its unmoved place is open sky).
    EXPECT_EQ(big->hpRectW, 25);
    struct Bar {
        std::shared_ptr<Boss> boss;
        int32_t h;
    };
    std::vector<Bar> bars = {{bug, 50}, {big, 60}, {ufo, 55}, {gun, -7}, {spider, 48}, {ghost2, 40}, {hurtUfo, 55}};
    for (const auto& b : bosses)
        if (b->gun >= CPlayer::GUN_BOSS_BOMBKHICAU && b->gun <= CPlayer::GUN_BOSS_EYEKHICAU)
            bars.push_back({b, b->gun == CPlayer::GUN_BOSS_BOMBKHICAU ? -7 : b->gun == CPlayer::GUN_FAN1 ? 30 : 15});
    for (const Bar& bar : bars) {
        const Boss& b = *bar.boss;
        SCOPED_TRACE("kind " + std::to_string(b.gun) + " width " + std::to_string(b.hpRectW));
        const int32_t left = b.x + b.dxUFO - 15, top = b.y + 5 - bar.h + b.dyUFO;
        EXPECT_PRED2(nearColour, at(left + 1, top + 2), fillOf(b.hpRectW));
        EXPECT_PRED2(nearColour, at(left + b.hpRectW - 1, top + 2), fillOf(b.hpRectW));
        if (b.hpRectW < 24) {
            EXPECT_PRED2(nearColour, at(left + b.hpRectW + 1, top + 2), 0xFFFFFFu);
        }
        EXPECT_PRED2(nearColour, at(left + 25, top + 2), 0x000000u);
    }
    EXPECT_PRED2(nearColour, at(ufo->x - 15 + 1, ufo->y + 5 - 55 + 2), kSky);
    // The beam at full width: eight lines, three white ones between teal ones, read across one row
    // (a vertical line covers the zoomed pixels beside its x).
    std::string beam;
    const int32_t ux = ufo->x + ufo->dxUFO;
    for (int32_t dx = (ux - 8) * kZoom; dx < (ux + 8) * kZoom; ++dx) {
        const uint32_t c = shot.getPixel(dx, (kGround1 - 3) * kZoom) >> 8;
        beam += nearColour(c, 0xFFFFFF) ? 'w' : nearColour(c, 0x59BBBB) ? 't' : nearColour(c, kSky) ? '.' : '?';
    }
    const auto run = [&](char c, int n) { return std::string(size_t(n * kZoom), c); };
    const std::string full = run('.', 1) + run('t', 3) + run('w', 3) + run('t', 2) + run('.', 1);
    EXPECT_NE(beam.find(full), std::string::npos) << beam;
    // Opened boxes, and a box without hit points, leave their places empty; a living one does not.
    const auto drawnAround = [&](int32_t x, int32_t y) {
        int drawn = 0;
        for (int32_t py = y - 40; py < y; ++py)
            for (int32_t px = x - 18; px <= x + 18; ++px) drawn += at(px, py) != kSky ? 1 : 0;
        return drawn;
    };
    EXPECT_EQ(drawnAround(dead1->x, kGround3), 0);
    EXPECT_EQ(drawnAround(dead2->x, kGround3), 0);
    EXPECT_EQ(drawnAround(empty1->x, kGround3), 0);
    EXPECT_GT(drawnAround(box1->x, kGround3), 200);
    EXPECT_GT(drawnAround(box2->x, kGround3 - 10), 200);
}
