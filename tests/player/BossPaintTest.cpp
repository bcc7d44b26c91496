// The boss drawing's own state and geometry: the counters that advance once per drawn frame (robot
// jets, balloon propellers, the bubble, the UFO beam), the recoil the bug robot stores mirrored,
// the balloon gun turning toward its target, the spider's four facings drawn as two halves, and
// the boss bar's cut and its absence for a dead boss.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "CLib/mGraphics.h"
#include "DataPackStore.h"
#include "app/GameMidlet.h"
#include "app/GameStatics.h"
#include "coreLG/CCanvas.h"
#include "gdx/Pixmap.h"
#include "map/MM.h"
#include "player/Boss.h"
#include "player/PM.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"
#include "support/PixelColour.h"

namespace {

constexpr int kSize = 160;
constexpr uint32_t kBlue = 0x0000FF;

using vk2test::nearColour;

class BossPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameStatics::resetAll();
        GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;  // resources are internal, as the launcher sets it
        mGraphics::zoomLevel = 1;
        MM::mapWidth = kSize;
        MM::mapHeight = kSize;
        PM::MAX_PLAYER = 4;
        PM::init();
    }
    void TearDown() override { GameStatics::resetAll(); }

    std::shared_ptr<Boss> make(int8_t gun, int32_t look = CPlayer::LEFT) {
        auto b = std::make_shared<Boss>(1, 0, 80, 100, true, look, gun, 100);
        b->hp = 100;
        PM::p[0] = b;
        return b;
    }

    // One frame on a blue screen with what `layer` draws.
    gdx::Pixmap shotOf(const vk2test::CanvasShot::Scene& layer) { return shots.capture(layer, kBlue); }

    // One drawn frame of `b`.
    void paintOnce(Boss& b) {
        shots.frame([&](mGraphics& g) { b.paint(g); }, kBlue);
    }

    vk2test::HeadlessFixture screen{kSize, kSize};
    vk2test::CanvasShot shots{screen, kSize, kSize, 1};
};

}  // namespace

TEST_F(BossPaintTest, DrawingCountersAdvanceOncePerDrawnFrame) {
    // The robot's jets burn only in its jump or flight; their frame turns in the last four of ten.
    auto robot = make(CPlayer::GUN_ROBOT);
    paintOnce(*robot);
    EXPECT_EQ(robot->tFire, 0);
    robot->isBum = true;
    for (int draw = 1; draw <= 12; ++draw) {
        paintOnce(*robot);
        SCOPED_TRACE("robot draw " + std::to_string(draw));
        EXPECT_EQ(robot->tFire, draw % 10);
        EXPECT_EQ(robot->fireFrame, draw % 10 > 5 ? 1 : 0);
    }

    // The balloon's propellers flip once per draw.
    auto balloon = make(CPlayer::GUN_BOSS_KHICAU);
    for (int draw = 1; draw <= 3; ++draw) {
        paintOnce(*balloon);
        EXPECT_EQ(balloon->fanFrame, draw % 2);
    }

    // The bubble of box 24 swaps its frame every five draws; an opened box is not drawn at all.
    auto box = make(CPlayer::GIFT_2);
    for (int draw = 1; draw <= 11; ++draw) {
        paintOnce(*box);
        EXPECT_EQ(box->frameG, draw % 10 > 4 ? 1 : 0) << "draw " << draw;
    }
    box->state = CPlayer::PSTATE_DIE;
    const int32_t tG = box->tG;
    paintOnce(*box);
    EXPECT_EQ(box->tG, tG);

    // The beam narrows from 8 to 0 and widens back, one step per even tick; it stands still on odd
    // ticks and while no flight has ended.
    auto ufo = make(CPlayer::GUN_UFO);
    CCanvas::gameTick = 1;
    ufo->isPointActive = true;
    paintOnce(*ufo);
    EXPECT_EQ(ufo->wLazer, 8);
    CCanvas::gameTick = 2;
    std::string widths;
    for (int draw = 0; draw < 16; ++draw) {
        paintOnce(*ufo);
        widths += std::to_string(ufo->wLazer);
    }
    EXPECT_EQ(widths, "7654321012345678");
    ufo->isPointActive = false;
    paintOnce(*ufo);
    EXPECT_EQ(ufo->wLazer, 8);
}

TEST_F(BossPaintTest, BugRobotRecoilIsStoredMirroredWhileFacingLeft) {
    auto bug = make(CPlayer::GUN_BUG_ROBOT, CPlayer::LEFT);
    bug->xBugBack = -5;
    bug->curFrame = 3;
    paintOnce(*bug);
    EXPECT_EQ(bug->xBugBack, 5);
    EXPECT_EQ(bug->deltaX1, -7);
    EXPECT_EQ(bug->deltaY1, -12);
    paintOnce(*bug);
    EXPECT_EQ(bug->xBugBack, -5);

    bug->look = CPlayer::RIGHT;
    bug->curFrame = 0;  // shown as the level gun, and kept so
    paintOnce(*bug);
    paintOnce(*bug);
    EXPECT_EQ(bug->xBugBack, -5);
    EXPECT_EQ(bug->curFrame, 1);
    EXPECT_EQ(bug->deltaX1, 15);
    EXPECT_EQ(bug->deltaY1, 0);
}

TEST_F(BossPaintTest, BalloonGunTurnsTowardItsLastTarget) {
    auto gun = make(CPlayer::GUN_BOSS_GUNKHICAU);
    struct Row {
        int32_t xTo, frame, look;
    };
    for (const Row r : {Row{80 + 50, 1, CPlayer::LEFT}, Row{80 + 51, 0, CPlayer::LEFT}, Row{80 - 51, 0, CPlayer::RIGHT},
                        Row{80 - 50, 1, CPlayer::RIGHT}}) {
        Boss::xTo = r.xTo;
        gun->curFrame = 5;
        paintOnce(*gun);
        EXPECT_EQ(gun->curFrame, r.frame) << r.xTo;
        EXPECT_EQ(gun->look, r.look) << r.xTo;
    }
}

TEST_F(BossPaintTest, SpiderIsTwoHalvesByItsFacing) {
    const localserver::DataPackStore store(localserver::DataPackStore::defaultDir());
    CPlayer::fileData = store.pack(3);
    CPlayer::init();
    for (int i = 0; i < 5; ++i) screen.frame();
    ASSERT_TRUE(CPlayer::spider);
    auto spider = make(CPlayer::GUN_BOSS_SPIDER);
    spider->capY = -200;  // the web threads and the webs out of the picture
    spider->xWeb.fill(-200);
    spider->hp = 0;       // no bar
    struct Box {
        int32_t left = kSize, right = -1, top = kSize, bottom = -1;
        int64_t sumX = 0, n = 0;
    };
    const auto drawn = [&](int8_t sLook) {
        spider->sLook = sLook;
        const gdx::Pixmap shot = shotOf([&](mGraphics& g) { spider->paint(g); });
        Box b;
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x) {
                if (nearColour(shot.getPixel(x, y) >> 8, kBlue)) continue;
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
                b.sumX += x, ++b.n;
            }
        return b;
    };
    const int32_t x = spider->x, y = spider->y;
    // Sideways: 41 wide and two 22-pixel halves high, head first (its body's weight behind).
    const Box left = drawn(CPlayer::SLEFT), right = drawn(CPlayer::SRIGHT);
    for (const Box& b : {left, right}) {
        EXPECT_GE(b.left, x - 21);
        EXPECT_LE(b.right, x + 21);
        EXPECT_GE(b.top, y - 44);
        EXPECT_LE(b.bottom, y - 1);
        EXPECT_GT(b.right - b.left, 30);
        EXPECT_GT(b.bottom - b.top, 30);
    }
    EXPECT_GT(left.sumX, left.n * x);
    EXPECT_LT(right.sumX, right.n * x);
    // Up and down: the halves turned upright, right-aligned at x and at x + 22.
    for (const int8_t look : {CPlayer::SUP, CPlayer::SDOWN}) {
        const Box b = drawn(look);
        SCOPED_TRACE(int(look));
        EXPECT_GE(b.left, x - 22);
        EXPECT_LE(b.right, x + 21);
        EXPECT_GE(b.top, y - 41);
        EXPECT_LE(b.bottom, y - 1);
        EXPECT_LT(b.left, x - 15);
        EXPECT_GT(b.right, x + 15);
        EXPECT_GT(b.bottom - b.top, 30);
    }
}

TEST_F(BossPaintTest, BarIsCutTo25AndAbsentForADeadBoss) {
    auto ghost = make(CPlayer::GHOST);
    const int32_t left = ghost->x - 15, top = ghost->y + 5 - 40;
    ghost->hpRectW = 30;
    gdx::Pixmap shot = shotOf([&](mGraphics& g) { ghost->paintBossHP(g, 40); });
    EXPECT_EQ(ghost->hpRectW, 25);
    EXPECT_PRED2(nearColour, shot.getPixel(left + 24, top + 2) >> 8, 0x00FF00u);
    EXPECT_PRED2(nearColour, shot.getPixel(left + 25, top + 2) >> 8, 0x000000u);
    for (const bool dead : {true, false}) {
        ghost->state = dead ? CPlayer::PSTATE_DIE : CPlayer::PSTATE_STAND;
        ghost->hp = dead ? 100 : 0;
        shot = shotOf([&](mGraphics& g) { ghost->paintBossHP(g, 40); });
        for (int32_t px = left; px <= left + 25; ++px)
            EXPECT_PRED2(nearColour, shot.getPixel(px, top + 2) >> 8, kBlue) << px;
    }
}
