// The menu sky: the drift and wrap of the four clouds, the balloons' pace, and one shared state for
// every screen that shows a sky.

#include <gtest/gtest.h>

#include <memory>

#include "CLib/Image.h"
#include "CLib/mImage.h"
#include "EffectFixture.h"
#include "effect/Cloud.h"
#include "screen/ConfigScr.h"

namespace {

int32_t widthOf(const std::shared_ptr<mImage>& img) {
    return img && img->image ? img->image->getWidth() : 0;
}

class CloudTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCanvas::hw = CCanvas::width / 2;
        Cloud::reset();
        Cloud::init();
    }
    void TearDown() override { Cloud::reset(); }

    fxtest::EffectFixture fx;
};

TEST_F(CloudTest, StartsFromTheScreenSizeWithTheSharedSceneryImages) {
    EXPECT_EQ(Cloud::xCloud, (std::array<int32_t, 4>{0, 180, 20, 190}));
    EXPECT_EQ(Cloud::yCloud, (std::array<int32_t, 4>{30, 80, 40, 0}));
    EXPECT_EQ(Cloud::xB1, 60);
    EXPECT_EQ(Cloud::xB2, 170);
    for (const auto& img : Cloud::imgCloud) EXPECT_GT(widthOf(img), 0);
    EXPECT_GT(widthOf(Cloud::imgSun), 0);
}

TEST_F(CloudTest, EachCloudDriftsAtItsPaceAndWrapsJustPastTheRightEdge) {
    const int32_t w = CCanvas::width;
    // Per step on an odd tick (cloud 2 moves on even ticks only): 2, 1, 0, 1.
    CCanvas::gameTick = 1;
    Cloud::updateCloud();
    EXPECT_EQ(Cloud::xCloud, (std::array<int32_t, 4>{2, 181, 20, 191}));
    CCanvas::gameTick = 2;
    Cloud::updateCloud();
    EXPECT_EQ(Cloud::xCloud, (std::array<int32_t, 4>{4, 182, 21, 192}));

    // A cloud exactly at x = w stays; past it, it comes back at minus its width on the same step.
    struct Case {
        size_t cloud;
        int32_t before;
        int32_t after;
        int32_t image;
    } cases[] = {
        {0, w - 2, w, 0},   // lands on the edge: not wrapped yet
        {0, w - 1, -1, 0},  // passes it
        {1, w, -1, 1},
        {3, w, -1, 2},  // cloud 3 is drawn with image 2, and wraps by its width
    };
    for (const auto& c : cases) {
        Cloud::xCloud[c.cloud] = c.before;
        CCanvas::gameTick = 1;
        Cloud::updateCloud();
        const int32_t expected = c.after == -1 ? -widthOf(Cloud::imgCloud[static_cast<size_t>(c.image)]) : c.after;
        EXPECT_EQ(Cloud::xCloud[c.cloud], expected) << "cloud " << c.cloud << " from " << c.before;
    }
    // Cloud 2 wraps before its even-tick step, so it is back outside the left edge for one step.
    Cloud::xCloud[2] = w + 1;
    CCanvas::gameTick = 4;
    Cloud::updateCloud();
    EXPECT_EQ(Cloud::xCloud[2], -widthOf(Cloud::imgCloud[2]) + 1);
}

TEST_F(CloudTest, BalloonsMoveOnEvenAndThirdTicksAndWrap) {
    // Six steps from a tick that is even and a multiple of 3: xB2 moves 3 pixels, xB1 2.
    for (int32_t tick = 0; tick < 6; ++tick) {
        CCanvas::gameTick = tick;
        Cloud::balloonUpdate();
    }
    EXPECT_EQ(Cloud::xB1, 62);
    EXPECT_EQ(Cloud::xB2, 173);
    Cloud::xB1 = CCanvas::width;
    CCanvas::gameTick = 3;
    Cloud::balloonUpdate();
    EXPECT_EQ(Cloud::xB1, -widthOf(Background::balloon));
}

TEST_F(CloudTest, TheSettingsScreenStepsTheSameClouds) {
    CCanvas::gameTick = 1;
    Cloud::updateCloud();
    const auto before = Cloud::xCloud;
    const int32_t balloon = Cloud::xB1;
    auto settings = std::make_shared<ConfigScr>();
    settings->update();
    EXPECT_EQ(Cloud::xCloud[0], before[0] + 2);
    EXPECT_EQ(Cloud::xCloud[1], before[1] + 1);
    EXPECT_EQ(Cloud::xB1, balloon) << "only the login screen and the main menu move the balloons";
}

}  // namespace
