#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "gdx/SpriteBatch.h"
#include "model/FrameImage.h"

namespace {

// A handle whose image reports a size (as one does once its texture exists).
std::shared_ptr<mImage> sized(int32_t w, int32_t h) {
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    return std::make_shared<mImage>(image);
}

}  // namespace

TEST(FrameImageTest, StripFramesStackVertically) {
    FrameImage strip(sized(20, 100), 20, 30);
    EXPECT_EQ(strip.nFrame, 3);  // the last 10 rows are never drawn
    EXPECT_EQ(strip.pos, (std::vector<int32_t>{0, 30, 60}));
    EXPECT_EQ(strip.totalHeight, 100);
    EXPECT_FALSE(strip.isRotate);
}

TEST(FrameImageTest, ZeroFrameSizesGiveNoFrames) {
    gdx::SpriteBatch batch(1);
    mGraphics g(batch);
    FrameImage zeroHeight(sized(20, 100), 20, 0);
    FrameImage negativeHeight(sized(20, 100), 20, -5);
    FrameImage zeroTurn(sized(20, 20), 0);
    FrameImage negativeTurn(sized(20, 20), -4);
    FrameImage noImage(nullptr, 20, 10);
    for (FrameImage* f : {&zeroHeight, &negativeHeight, &zeroTurn, &negativeTurn, &noImage}) {
        EXPECT_EQ(f->nFrame, 0);
        // Nothing to draw, and nothing fails.
        f->drawFrame(0, 10, 10, 0, 20, g);
        f->fillFrame(0, 10, 10, 50, 0, 20, g, true);
    }
}

TEST(FrameImageTest, RotationPreparesAllButTheRightAngles) {
    // A real image with pixels, so that the rotated copies can be made.
    const std::vector<int32_t> argb(16 * 16, int32_t(0xFF336699));
    auto source = std::make_shared<mImage>(Image::createImageNotRunable(argb, 16, 16));
    FrameImage turn(source, 8);
    ASSERT_EQ(turn.nFrame, 8);
    EXPECT_TRUE(turn.isRotate);
    EXPECT_EQ(turn.frameWidth, 16);
    ASSERT_EQ(turn.imgList->size(), 8u);
    // Frames 0, 2, 4 and 6 are drawn from the unrotated image; the others arrive as copies (at
    // once here: without a running application posted work runs immediately).
    for (int k : {0, 2, 4, 6}) EXPECT_EQ((*turn.imgList)[size_t(k)], nullptr) << k;
    for (int k : {1, 3, 5, 7}) {
        ASSERT_NE((*turn.imgList)[size_t(k)], nullptr) << k;
        EXPECT_EQ((*turn.imgList)[size_t(k)]->image->getWidth(), 16);
    }
}

TEST(FrameImageTest, UnloadDropsTheFrames) {
    gdx::SpriteBatch batch(1);
    mGraphics g(batch);
    FrameImage strip(sized(20, 60), 20, 20);
    strip.unload();
    EXPECT_EQ(strip.imgFrame, nullptr);
    strip.drawFrame(1, 0, 0, 0, 20, g);  // no positions left: draws nothing
    strip.fillFrame(1, 0, 0, 100, 0, 20, g, false);
}
