#include <gtest/gtest.h>

#include <memory>

#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/SpriteBatch.h"
#include "gdx/Texture.h"
#include "gdx/TextureRegion.h"
#include "support/HeadlessFixture.h"

using namespace gdx;

namespace {

Pixmap solid(int w, int h, uint32_t rgba) {
    Pixmap p(w, h);
    p.setColor(rgba);
    p.fill();
    return p;
}

}  // namespace

TEST(TextureTest, UpdatesShowInLaterDrawsAndDisposedTexturesDrawNothing) {
    vk2test::HeadlessFixture fx(4, 4);
    auto texture = std::make_shared<Texture>(solid(2, 2, 0xFF0000FF));
    SpriteBatch batch;
    OrthographicCamera camera;
    camera.setToOrtho(true, 4, 4);
    auto drawOnce = [&] {
        fx.frame([&] {
            gl::glClearColor(0, 0, 0, 1);
            gl::glClear(gl::GL_COLOR_BUFFER_BIT);
            batch.setProjectionMatrix(camera.combined);
            batch.begin();
            batch.draw(*texture, 0, 0, 0, 0, 2, 2, 1, 1, 0, 0, 0, 2, 2, false, true);
            batch.end();
        });
        return fx.capture();
    };
    EXPECT_EQ(drawOnce().getPixel(1, 1), 0xFF0000FFu);

    texture->draw(solid(1, 1, 0x00FF00FF), 1, 1);
    EXPECT_EQ(texture->getTextureData().getPixel(1, 1), 0x00FF00FFu);
    const Pixmap updated = drawOnce();
    EXPECT_EQ(updated.getPixel(1, 1), 0x00FF00FFu);
    EXPECT_EQ(updated.getPixel(0, 0), 0xFF0000FFu);

    texture->dispose();
    EXPECT_TRUE(texture->isDisposed());
    EXPECT_EQ(drawOnce().getPixel(1, 1), 0x000000FFu);
}

TEST(TextureTest, TextureOutlivingItsBackendIsHarmless) {
    std::shared_ptr<Texture> survivor;
    {
        vk2test::HeadlessFixture fx(4, 4);
        survivor = std::make_shared<Texture>(solid(1, 1, 0xFFFFFFFF));
        SpriteBatch batch;
        fx.frame([&] {
            batch.begin();
            batch.draw(*survivor, 0, 0);
            batch.end();
        });
    }
    survivor.reset();  // its renderer is gone: nothing to free, nothing to crash
    SUCCEED();
}

TEST(TextureTest, RegionsKnowTheirRectangleAndFlips) {
    auto texture = std::make_shared<Texture>(solid(8, 4, 0xFFFFFFFF));
    TextureRegion region(texture, 2, 1, 4, 2);
    EXPECT_FLOAT_EQ(region.getU(), 0.25f);
    EXPECT_FLOAT_EQ(region.getV(), 0.25f);
    EXPECT_FLOAT_EQ(region.getU2(), 0.75f);
    EXPECT_FLOAT_EQ(region.getV2(), 0.75f);
    region.flip(true, false);
    EXPECT_TRUE(region.isFlipX());
    EXPECT_FALSE(region.isFlipY());
    EXPECT_EQ(region.getRegionX(), 2);
    EXPECT_EQ(region.getRegionY(), 1);
    EXPECT_EQ(region.getRegionWidth(), 4);
    EXPECT_EQ(region.getRegionHeight(), 2);
    EXPECT_EQ(TextureRegion(texture).getRegionWidth(), 8);
}
