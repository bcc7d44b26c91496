// The battle camera over a 1000 x 500 map seen through a 200 x 100 view: the easing of each mode,
// the modes that do not follow, the pan of free mode, the shakes (timed by logic ticks and the
// canvas tick the test sets) and the clamp to the map.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/GameStatics.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "item/Bullet.h"
#include "map/MM.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/CScreen.h"
#include "screen/GameScr.h"

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameStatics::resetAll();
        CScreen::w = 200;
        CScreen::h = 100;
        MM::mapWidth = 1000;
        MM::mapHeight = 500;
        cam.init(nullptr);
    }
    void TearDown() override { GameStatics::resetAll(); }

    std::shared_ptr<Bullet> bulletAt(int8_t type, int16_t x, int16_t y, int32_t angle = 0) {
        auto b = std::make_shared<Bullet>();
        b->type = type;
        b->xPaint = {x};
        b->yPaint = {y};
        b->angle = angle;
        return b;
    }
    void seat(int32_t slot, int32_t x, int32_t y, int32_t look) {
        PM::p.resize(8);
        PM::p[size_t(slot)] = std::make_shared<CPlayer>(100 + slot, int8_t(slot), x, y, false, look, 0, nullptr, 100);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) cam.update();
    }

    Camera cam;
};

struct EaseCase {
    const char* name;
    // Sets the mode whose target is (400, 200) for the top-left corner, from a view at (sx, sy).
    int mode;
    int32_t sx, sy;
    int ticks;
    int32_t x, y;
};

class CameraEase : public CameraTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(CameraEase, CoversItsShareOfTheDistancePerTick) {
    const EaseCase& c = GetParam();
    Camera::x = c.sx;
    Camera::y = c.sy;
    switch (c.mode) {
        case Camera::TARGETPOINT_MODE:
            cam.setTargetPointMode(500, 250);
            break;
        case Camera::BULLET_MODE:
            cam.setBulletMode(bulletAt(0, 500, 250));
            break;
        case Camera::LAZER_MODE:
            cam.setLazerMode(bulletAt(49, 500, 233));  // a third of the view from the top: 233 - 33
            break;
        case Camera::METEOR_MODE:
            cam.setMeteorMode(bulletAt(0, 500, 233));
            break;
        case Camera::PLAYER_MODE:
            seat(1, 540, 262, CPlayer::LEFT);  // 40 px ahead of its face, 12 px above centre
            cam.setPlayerMode(1);
            break;
        case Camera::MISSILE_RAIN_MODE:
            seat(0, 500, 0, CPlayer::RIGHT);
            PM::curP = 0;
            cam.setMRainMode(bulletAt(0, 0, 250));
            break;
    }
    ticks(c.ticks);
    EXPECT_EQ(Camera::x, c.x);
    EXPECT_EQ(Camera::y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CameraEase,
    ::testing::Values(
        // Shift 2: 3 px left of the target arrives in three ticks (-3 >> 2 = -1); 3 px right of
        // it never moves (3 >> 2 = 0); 100 px right: 25, then 18 (75 >> 2).
        EaseCase{"target_left_arrives", Camera::TARGETPOINT_MODE, 397, 197, 3, 400, 200},
        EaseCase{"target_right_stays", Camera::TARGETPOINT_MODE, 403, 203, 5, 403, 203},
        EaseCase{"target_far", Camera::TARGETPOINT_MODE, 500, 300, 2, 457, 257},
        EaseCase{"bullet_shift2", Camera::BULLET_MODE, 500, 300, 1, 475, 275},
        // Shift 1 and the beam's third of the view.
        EaseCase{"lazer_shift1", Camera::LAZER_MODE, 500, 300, 1, 450, 250},
        EaseCase{"meteor_shift1", Camera::METEOR_MODE, 300, 100, 1, 350, 150},
        // Shift 4: 160 px -> 10 px per tick.
        EaseCase{"player_shift4", Camera::PLAYER_MODE, 560, 360, 1, 550, 350},
        // The current player's x and the bullet's y.
        EaseCase{"missile_rain", Camera::MISSILE_RAIN_MODE, 500, 300, 1, 475, 275}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ModesThatDoNotFollowLeaveTheViewWhereItIs) {
    struct Case {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"free", [&] { cam.setFreeMode(); }},
        {"empty_player_slot", [&] { cam.setPlayerMode(5); }},
        {"no_bullet", [&] { cam.setBulletMode(nullptr); }},
        {"cursor_past_path",
         [&] {
             auto b = bulletAt(0, 0, 0);
             b->paintCount = 1;
             cam.setBulletMode(b);
         }},
        // A nuke flying straight up is not followed above y -299 ...
        {"nuke_up_high", [&] { cam.setBulletMode(bulletAt(37, 0, -300, 270)); }},
        {"nuke_up_high_minus90", [&] { cam.setBulletMode(bulletAt(37, 0, -300, -90)); }},
        // ... and the local player's own walk is not chased.
        {"own_walk",
         [&] {
             seat(0, 0, 0, CPlayer::RIGHT);
             PM::p[0]->setState(CPlayer::PSTATE_MOVE);
             PM::curP = 0;
             GameScr::myIndex = 0;
             cam.setPlayerMode(0);
         }},
    };
    for (const auto& c : cases) {
        Camera::x = 400;
        Camera::y = 200;
        c.set();
        ticks(3);
        EXPECT_EQ(Camera::x, 400) << c.name;
        EXPECT_EQ(Camera::y, 200) << c.name;
    }
    // From y -299 on, or in any other direction, the nuke is followed with shift 1.
    Camera::x = 400;
    Camera::y = 200;
    cam.setBulletMode(bulletAt(37, 600, -249, 270));  // target (500, -299)
    ticks(1);
    EXPECT_EQ(Camera::x, 450);
    EXPECT_EQ(Camera::y, 200 - (499 >> 1));
}

TEST_F(CameraTest, FreeModePansByThePendingDragOncePerFrame) {
    Camera::x = 400;
    Camera::y = 200;
    Camera::dx2 = -2;  // a drag 8 px to the right of where the touch began
    Camera::dy2 = 5;
    cam.mainLoop();
    EXPECT_EQ(Camera::x, 398);
    EXPECT_EQ(Camera::y, 205);
    EXPECT_EQ(Camera::dx2, 0);
    EXPECT_EQ(Camera::dy2, 0);
    cam.mainLoop();
    EXPECT_EQ(Camera::x, 398);
    // Outside free mode the pan waits.
    cam.setTargetPointMode(500, 250);
    Camera::dx2 = 7;
    cam.mainLoop();
    EXPECT_EQ(Camera::x, 398);
    EXPECT_EQ(Camera::dx2, 7);
}

TEST_F(CameraTest, TheViewStaysWithinTheMap) {
    struct Case {
        int32_t mapWidth, mapHeight, x, y, ex, ey;
    } cases[] = {
        {1000, 500, -5, -999, 0, -999},     // up to 1000 px of sky
        {1000, 500, 100, -1500, 100, -1000},
        {1000, 500, 900, 450, 800, 400},    // never below the bottom nor past the right side
        {1000, 500, 800, 400, 800, 400},
        {150, 500, 20, 0, -50, 0},          // a map narrower than the view: x goes negative
        {1000, 60, 0, 0, 0, -40},           // a map lower than the view: the bottom rule wins
    };
    for (const auto& c : cases) {
        MM::mapWidth = c.mapWidth;
        MM::mapHeight = c.mapHeight;
        Camera::x = c.x;
        Camera::y = c.y;
        Camera::starty = 12345;
        cam.mainLoop();
        EXPECT_EQ(Camera::x, c.ex) << c.x << "," << c.y;
        EXPECT_EQ(Camera::y, c.ey) << c.x << "," << c.y;
        // The bottom clamp also moves where the update began.
        if (c.y > c.mapHeight - 100) {
            EXPECT_EQ(Camera::starty, c.ey);
        }
    }
}

TEST_F(CameraTest, ShakesRunTheirTicksThenStop) {
    struct Case {
        int32_t kind;
        int lastTick;  // the shake ends after this many ticks
        int32_t lo, hi;  // range of the per-tick move in each axis (wobble: y only)
    } cases[] = {{1, 11, -5, 4}, {2, 11, -20, 19}, {3, 31, -20, 20}};
    for (const auto& c : cases) {
        cam.setFreeMode();
        Camera::shaking = c.kind;
        CCanvas::gameTick = 0;
        for (int t = 1; t <= c.lastTick; ++t) {
            Camera::x = 400;
            Camera::y = 200;
            cam.update();
            EXPECT_GE(Camera::x - 400, c.kind == 3 ? 0 : c.lo) << c.kind << " tick " << t;
            EXPECT_LE(Camera::x - 400, c.kind == 3 ? 0 : c.hi);
            EXPECT_GE(Camera::y - 200, c.lo);
            EXPECT_LE(Camera::y - 200, c.hi);
            CCanvas::gameTick += 1;
        }
        EXPECT_EQ(Camera::shaking, 0) << c.kind;
        EXPECT_EQ(cam.count, 0);
        EXPECT_EQ(cam.deltaY, 20);
        Camera::x = 400;
        Camera::y = 200;
        cam.update();
        EXPECT_EQ(Camera::x, 400);
        EXPECT_EQ(Camera::y, 200);
    }
    // The wobble: up by deltaY on ticks that are multiples of 3, down otherwise; deltaY shrinks
    // by one on every other tick.
    Camera::shaking = 3;
    Camera::x = 400;
    Camera::y = 200;
    const int32_t ticksSet[] = {3, 4, 5};
    const int32_t moves[] = {20, -19, -19};
    for (size_t i = 0; i < 3; ++i) {
        CCanvas::gameTick = ticksSet[i];
        const int32_t before = Camera::y;
        cam.update();
        EXPECT_EQ(Camera::y - before, moves[i]) << i;
    }
}

TEST_F(CameraTest, ModeNames) {
    const std::pair<int8_t, const char*> names[] = {
        {0, "FREE_MODE"},        {1, "PLAYER_MODE"},         {2, "BULLET_MODE"},
        {3, "AIRPLANE_MODE"},    {4, "TARGETPOINT_MODE"},    {5, "TARGETPOINT_MODE_NORETRICT"},
        {6, "LAZER_MODE"},       {7, "METEOR_MODE"},         {8, "MISSILE_RAIN_MODE"},
        {9, "NONE"},             {-1, "NONE"}};
    for (const auto& [mode, name] : names) {
        Camera::mode = mode;
        EXPECT_EQ(Camera::getMode(), name);
    }
}

}  // namespace
