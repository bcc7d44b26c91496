// Weather and gift notices: drop counts and speeds, the wind's push, recycling with the rain
// splash, and the launch rhythm of the end-of-battle notices.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "effect/EffectFixture.h"
#include "effect/GiftEffect.h"

namespace {

using fxtest::EffectFixture;

TEST(WeatherTest, RainWithTheDefaultsHas99DropsFalling15To19AndLeansRightWithoutWind) {
    EffectFixture fx;
    Background::waterY = 10000;  // nothing reaches the bottom here
    Snow rain;
    rain.startSnow(Snow::RAIN);
    ASSERT_EQ(rain.sum, 99);
    ASSERT_EQ(rain.x.size(), 99u);
    // The speeds vary from drop to drop; 99 drops over the five values from 15 to 19 are enough to
    // expect both ends.
    EXPECT_EQ(*std::min_element(rain.vy.begin(), rain.vy.end()), 15);
    EXPECT_EQ(*std::max_element(rain.vy.begin(), rain.vy.end()), 19);
    EXPECT_EQ(std::set<int>(rain.type.begin(), rain.type.end()), (std::set<int>{1, 2}));
    const auto x0 = rain.x;
    const auto y0 = rain.y;
    rain.update();
    for (size_t i = 0; i < x0.size(); ++i) {
        // A recycled drop gets a new x as well, so only drops that simply fell by their own speed
        // can show the sideways step.
        if (rain.y[i] != y0[i] + rain.vy[i]) continue;  // recycled at the top
        EXPECT_EQ(rain.x[i], x0[i] + 1) << i;
    }
    GameScr::windx = -5;
    rain.update();
    // update() takes vx from the current wind, so the change made after startSnow() already
    // counts: a wind of -5 gives -7.
    EXPECT_EQ(rain.vx[0], -7);
}

TEST(WeatherTest, SnowDriftsBySixteenthsOfTheWindFlooredAndFallsOneOrTwo) {
    EffectFixture fx;
    Background::waterY = 10000;
    Snow snow;
    snow.startSnow(Snow::SNOW);
    EXPECT_GE(snow.sum, 150);
    EXPECT_LT(snow.sum, 200);
    for (int vy : snow.vy) EXPECT_TRUE(vy == 1 || vy == 2);
    // The signs show the rounding: -20 / 16 is -1.25 and floors to -2, where truncation would give
    // -1, while 20 / 16 floors to 1.
    for (auto [wind, drift] : {std::pair{-20, -2}, std::pair{20, 1}, std::pair{0, 0}}) {
        GameScr::windx = wind;
        // Placed well inside the 1000-pixel map, so that no flake is recycled and the drift can be
        // read directly from x.
        snow.x.assign(snow.x.size(), 500);
        snow.y.assign(snow.y.size(), 100);
        snow.update();
        EXPECT_EQ(snow.x[0], 500 + drift) << wind;
    }
}

TEST(WeatherTest, DropsRecycleWithASplashOnlyAtTheBottom) {
    EffectFixture fx;
    Background::waterY = 400;
    Snow rain;
    rain.startSnow(Snow::RAIN);
    rain.x.assign(rain.x.size(), 500);
    rain.y.assign(rain.y.size(), 0);
    rain.x[0] = 500;
    // The bottom is at 400 + 40 = 440. With its speed fixed at 15 this drop reaches 445, which is
    // where the splash must appear, one pixel to the right because of the lean.
    rain.y[0] = 430;  // falls past the water line + 40
    rain.x[1] = 1005;  // blown off the right edge
    rain.vy[0] = 15;
    rain.update();
    // Exactly one splash: drop 1 is recycled at the side without any, and the others start at y 0
    // and fall at most 19 pixels.
    ASSERT_EQ(GameScr::exs.size(), 1u);
    const auto splash = GameScr::exs.items().front();
    EXPECT_EQ(splash->type, Explosion::RAIN_EFFECT);
    EXPECT_EQ(splash->x, 501);
    EXPECT_EQ(splash->y, 445);
    for (size_t i : {size_t(0), size_t(1)}) {
        EXPECT_GE(rain.x[i], -10);
        EXPECT_LT(rain.x[i], MM::mapWidth);
        EXPECT_GE(rain.y[i], -100);
        EXPECT_LT(rain.y[i], 440);
    }
}

TEST(WeatherTest, QueuedGiftNoticesStartTenTicksApartAndEachFliesEightyTicks) {
    EffectFixture fx;
    std::vector<std::shared_ptr<GiftEffect>> gifts;
    for (int i = 0; i < 3; ++i) {
        gifts.push_back(std::make_shared<GiftEffect>("+" + std::to_string(i), nullptr));
        GameScr::vGift.add(gifts.back());
    }
    EXPECT_EQ(gifts[0]->yFly, 640 - 50);
    // -1 means not seen yet, so only the first tick of each event is kept. `gifts` shares
    // ownership, which keeps a notice readable after the queue has let it go.
    std::vector<int> started(3, -1), ended(3, -1);
    for (int tick = 1; tick <= 200; ++tick) {
        GiftEffect::updateAll();
        for (int i = 0; i < 3; ++i) {
            if (gifts[size_t(i)]->isFly && started[size_t(i)] < 0) started[size_t(i)] = tick;
            if (gifts[size_t(i)]->removed && ended[size_t(i)] < 0) ended[size_t(i)] = tick;
        }
    }
    EXPECT_EQ(started, (std::vector<int>{10, 20, 30}));
    // A notice launched on tick 10 flies on ticks 10 to 89, which is 80 updates. At 160 pixels in
    // all, that is 2 pixels for each.
    EXPECT_EQ(ended, (std::vector<int>{89, 99, 109}));
    EXPECT_TRUE(GameScr::vGift.empty());
    EXPECT_EQ(gifts[0]->yFly, 590 - 160) << "risen 160 pixels";
}

}  // namespace
