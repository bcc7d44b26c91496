#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "GlFixture.h"
#include "gdx/Gl.h"
#include "gdx/Graphics.h"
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

namespace {

// A 32 x 32 image: rows 0 to 11 opaque colours, rows 12 to 19 half clear, rows 20 up clear but for an
// opaque column at x = 5 (so rectangles through it differ from those beside it).
Pixmap patterned() {
    Pixmap p(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint32_t rgb =
                (static_cast<uint32_t>(x * 8) << 24) | (static_cast<uint32_t>(y * 8) << 16) | 0x4000;
            p.drawPixel(x, y, rgb | (y < 12 || x == 5 ? 0xFFu : y < 20 ? 0x80u : 0u));
        }
    return p;
}

// Draws the texture at 1:1 at the top-left corner over black and returns the back buffer.
Pixmap drawnOnce(vk2test::GlFixture& fx, Texture& texture) {
    SpriteBatch batch;
    OrthographicCamera camera;
    camera.setToOrtho(true, 40, 40);
    batch.setProjectionMatrix(camera.combined);
    fx.frame([&] {
        batch.begin();
        batch.draw(texture, 0, 0, 0, 0, 32, 32, 1, 1, 0, 0, 0, 32, 32, false, true);
        batch.end();
    });
    return fx.capture();
}

bool samePixels(const Pixmap& a, const Pixmap& b) {
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight() &&
           std::equal(a.getPixels(), a.getPixels() + a.getWidth() * a.getHeight() * 4, b.getPixels());
}

}  // namespace

// On SDL's "opengl" renderer a drawn texture lets its copy of the pixels go (the driver holds them):
// it draws the same, answers which rows are opaque as before, and gives the same pixels back when
// read, keeping them from then on.
TEST(TextureGlTest, LetsItsCopyGoAndStillDrawsAndReadsTheSamePixels) {
    vk2test::GlFixture fx(40, 40);
    if (!fx.ready()) GTEST_SKIP() << fx.whyNot();
    const Pixmap image = patterned();
    Texture texture(image);
    const Texture twin(image);  // never drawn: keeps its copy
    const Pixmap first = drawnOnce(fx, texture);
    EXPECT_FALSE(texture.keepsPixels());
    EXPECT_TRUE(samePixels(drawnOnce(fx, texture), first));
    EXPECT_EQ(first.getPixel(3, 3), image.getPixel(3, 3));  // an opaque texel, as it is

    struct Rect {
        int x, y, w, h;
    };
    for (const Rect& r : {Rect{0, 0, 32, 32}, Rect{5, 0, 1, 32}, Rect{4, 8, 2, 20}, Rect{0, 10, 32, 4}})
        EXPECT_EQ(texture.opaqueRows(r.x, r.y, r.w, r.h), twin.opaqueRows(r.x, r.y, r.w, r.h))
            << r.x << ", " << r.y << " " << r.w << " x " << r.h;

    EXPECT_TRUE(samePixels(texture.getTextureData(), image));
    EXPECT_TRUE(texture.keepsPixels());
    drawnOnce(fx, texture);
    EXPECT_TRUE(texture.keepsPixels());  // read once: kept
}

// Drawing into a texture whose copy only the renderer holds takes the pixels back first: the change
// shows beside the old texels.
TEST(TextureGlTest, DrawingIntoALetGoTextureKeepsTheRestOfItsPixels) {
    vk2test::GlFixture fx(40, 40);
    if (!fx.ready()) GTEST_SKIP() << fx.whyNot();
    const Pixmap image = patterned();
    Texture texture(image);
    drawnOnce(fx, texture);
    ASSERT_FALSE(texture.keepsPixels());
    texture.draw(solid(2, 2, 0x00FF00FF), 10, 3);
    const Pixmap drawn = drawnOnce(fx, texture);
    EXPECT_EQ(drawn.getPixel(11, 4), 0x00FF00FFu);
    EXPECT_EQ(drawn.getPixel(9, 3), image.getPixel(9, 3));
    EXPECT_EQ(drawn.getPixel(12, 4), image.getPixel(12, 4));
}

// What keeps its copy: a small texture (a colour's texel is read for every fill), a texture on
// the software renderer (which draws from the pixels), and every texture when the GL renderer is
// replaced (its textures go with it), which then draws on the new renderer.
TEST(TextureGlTest, SmallTexturesTheSoftwareRendererAndAReplacedRendererKeepPixels) {
    {
        vk2test::HeadlessFixture software(40, 40);
        Texture texture(patterned());
        SpriteBatch batch;
        software.frame([&] {
            batch.begin();
            batch.draw(texture, 0, 0);
            batch.end();
        });
        EXPECT_TRUE(texture.keepsPixels());
    }
    vk2test::GlFixture fx(40, 40);
    if (!fx.ready()) GTEST_SKIP() << fx.whyNot();
    Texture small(solid(31, 32, 0xFF0000FF));  // under 4096 bytes
    drawnOnce(fx, small);
    EXPECT_TRUE(small.keepsPixels());

    const Pixmap image = patterned();
    Texture texture(image);
    const Pixmap onGl = drawnOnce(fx, texture);
    ASSERT_FALSE(texture.keepsPixels());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
    fx.graphics().replaceRenderer(SDL_CreateSoftwareRenderer(surface));
    EXPECT_TRUE(texture.keepsPixels());
    EXPECT_TRUE(samePixels(texture.getTextureData(), image));
    EXPECT_EQ(drawnOnce(fx, texture).getPixel(7, 7), onGl.getPixel(7, 7));
    fx.graphics().replaceRenderer(nullptr);
    SDL_FreeSurface(surface);
}
