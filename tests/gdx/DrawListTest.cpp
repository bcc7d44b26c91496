// The frame's renderer calls: kept until the end of the frame (the window's deferred drawing) they
// draw exactly the pixels that immediate drawing does, on one drawing thread or several, a texture changed in
// the middle of the frame leaves the draws made before the change as they were, a frame that repeats the one
// on screen is neither drawn nor shown, a captured frame replays to the same pixels, and opaque copies are
// made without blending.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "gdx/DrawList.h"
#include "gdx/Gdx.h"
#include "gdx/Gl.h"
#include "gdx/Graphics.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/ShapeRenderer.h"
#include "gdx/SpriteBatch.h"
#include "gdx/Texture.h"
#include "gdx/TextureRegion.h"
#include "support/HeadlessFixture.h"

using namespace gdx;
using vk2test::HeadlessFixture;

namespace {

constexpr int kSize = 32;

std::shared_ptr<Texture> texture(int w, int h, uint32_t rgba) {
    Pixmap p(w, h);
    p.setColor(rgba);
    p.fill();
    return std::make_shared<Texture>(p);
}

// One scene of every kind of call: a clear, opaque and translucent copies (turned, mirrored,
// magnified), a stretched single texel, a rotated quad, filled rectangles and a triangle.
class Scene {
public:
    Scene() {
        camera.setToOrtho(true, kSize, kSize);
        Pixmap mixed(4, 4);
        mixed.setColor(0x2040A0FF);
        mixed.fill();
        mixed.setBlending(Pixmap::Blending::None);
        for (int y = 0; y < 4; ++y)
            for (int x = 2; x < 4; ++x) mixed.drawPixel(x, y, 0xE0C02080);  // the right half translucent
        sprite = std::make_shared<Texture>(mixed);
    }

    void draw(int shift = 0) {
        gl::glClearColor(0.1f, 0.2f, 0.3f, 1);
        gl::glClear(gl::GL_COLOR_BUFFER_BIT);
        batch.setProjectionMatrix(camera.combined);
        batch.begin();
        batch.draw(*texel, 0, 0, 32, 6);  // one opaque texel stretched
        batch.draw(*sprite, 2.0f + shift, 8, 0, 0, 4, 4, 2, 2, 0, 0, 0, 4, 4, false, true);
        batch.draw(*sprite, 14, 8, 0, 0, 4, 4, 1, 1, 90, 0, 0, 4, 4, true, false);
        batch.draw(*sprite, 20, 20, 2, 2, 4, 4, 2, 2, 30, 0, 0, 4, 4, false, false);
        batch.setColor(1, 1, 1, 0.5f);
        batch.draw(*sprite, 4, 24, 8, 4);
        batch.setColor(1, 1, 1, 1);
        batch.end();
        shapes.setProjectionMatrix(camera.combined);
        shapes.begin();
        shapes.setColor(1, 0.5f, 0, 1);
        shapes.rect(24, 2, 6, 3);
        shapes.setColor(0, 1, 0, 0.5f);
        shapes.rect(22, 10, 8, 8);
        shapes.triangle(1, 30, 8, 30, 4, 20);
        shapes.end();
    }

    OrthographicCamera camera;
    SpriteBatch batch;
    ShapeRenderer shapes;
    std::shared_ptr<Texture> texel = texture(1, 1, 0x806040FF);
    std::shared_ptr<Texture> sprite;
};

void expectSamePixels(const Pixmap& a, const Pixmap& b) {
    ASSERT_EQ(a.getWidth(), b.getWidth());
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x) ASSERT_EQ(a.getPixel(x, y), b.getPixel(x, y)) << x << "," << y;
}

TEST(DrawListTest, DeferredDrawingMakesTheSamePixelsAsImmediate) {
    Pixmap immediate, deferred;
    {
        HeadlessFixture fx(kSize, kSize);
        Scene scene;
        fx.frame([&] { scene.draw(); });
        immediate = fx.capture();
    }
    {
        HeadlessFixture fx(kSize, kSize);
        Scene scene;
        Gdx::graphics->setDeferred(true);
        fx.frame([&] {
            scene.draw();
            // Kept, not yet drawn.
            EXPECT_FALSE(Gdx::graphics->drawList().empty());
        });
        deferred = fx.capture();  // reading back sends what is kept
    }
    expectSamePixels(immediate, deferred);
}

TEST(DrawListTest, AFrameDrawnInBandsOnSeveralThreadsMakesTheSamePixelsAsImmediate) {
    // Hundreds of turned, scaled, mirrored, sharp and smooth sprites over a tall screen, plainly
    // copied ones, fills and clip changes among them: the software-drawn runs are drawn in bands
    // on several threads, in the order of the calls and under the renderer's own calls.
    constexpr int kW = 160, kH = 320;
    const auto scene = [&] {
        OrthographicCamera camera;
        camera.setToOrtho(true, kW, kH);
        Pixmap sheet(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                sheet.drawPixel(x, y,
                                uint32_t(x * 32 + 16) << 24 | uint32_t(y * 32) << 16 | 0x8000 |
                                    ((x + y) % 3 == 0 ? 0xFF : uint32_t(40 * x + 9 * y)));
        Texture sharp(sheet), smooth(sheet);
        smooth.setFilter(TextureFilter::Linear, TextureFilter::Linear);
        SpriteBatch batch;
        ShapeRenderer shapes;
        gl::glClearColor(0.2f, 0.1f, 0.3f, 1);
        gl::glClear(gl::GL_COLOR_BUFFER_BIT);
        batch.setProjectionMatrix(camera.combined);
        shapes.setProjectionMatrix(camera.combined);
        batch.begin();
        uint32_t seed = 12345;
        const auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % uint32_t(n));
        };
        for (int i = 0; i < 700; ++i) {
            if (i % 150 == 75) {
                batch.end();
                shapes.begin();
                shapes.setColor(0.1f * float(i % 7), 0.5f, 0.2f, i % 2 ? 0.5f : 1);
                shapes.rect(float(next(kW)), float(next(kH)), 40, 60);
                shapes.end();
                batch.begin();
            }
            if (i % 200 == 100 || i % 200 == 180) {
                batch.flush();
                if (i % 200 == 100) {
                    gl::glEnable(gl::GL_SCISSOR_TEST);
                    gl::glScissor(20, 40, 100, 150);
                } else {
                    gl::glDisable(gl::GL_SCISSOR_TEST);
                }
            }
            Texture& t = i % 3 == 0 ? smooth : sharp;
            const float x = float(next(kW + 20) - 10), y = float(next(kH + 20) - 10);
            const float scale = 1 + float(next(60)) / 10;
            const float angle = i % 4 == 0 ? 0.0f : float(next(360));
            batch.setColor(1, 1, 1, i % 5 == 0 ? 0.6f : 1);
            if (i % 97 == 0)
                batch.draw(t, x, y);  // a plain copy, drawn by the renderer
            else
                batch.draw(t, x, y, 4, 4, 8, 8, scale, i % 7 == 0 ? -scale : scale, angle, 0, 0, 8, 8,
                           i % 2 == 0, false);
        }
        batch.end();
    };
    const auto draw = [&](bool deferred, int threads) {
        HeadlessFixture fx(kW, kH);
        Gdx::graphics->setDeferred(deferred);
        Gdx::graphics->drawList().setDrawingThreads(threads);
        fx.frame(scene);
        return fx.capture();
    };
    const Pixmap immediate = draw(false, 1);
    expectSamePixels(immediate, draw(true, 1));
    expectSamePixels(immediate, draw(true, 4));
}

TEST(DrawListTest, DrawsMadeBeforeATextureChangesKeepItsOldPixels) {
    HeadlessFixture fx(kSize, kSize);
    Gdx::graphics->setDeferred(true);
    OrthographicCamera camera;
    camera.setToOrtho(true, kSize, kSize);
    SpriteBatch batch;
    auto tex = texture(4, 4, 0xFF0000FF);
    fx.frame([&] {
        batch.setProjectionMatrix(camera.combined);
        batch.begin();
        batch.draw(*tex, 0, 0);
        batch.flush();
        Pixmap blue(4, 4);
        blue.setColor(0x0000FFFF);
        blue.fill();
        tex->draw(blue, 0, 0);
        batch.draw(*tex, 8, 0);
        batch.end();
    });
    const Pixmap shot = fx.capture();
    EXPECT_EQ(shot.getPixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(shot.getPixel(9, 1), 0x0000FFFFu);
}

TEST(DrawListTest, KeptSoftwareDrawsHoldTheTexelsTheyWereMadeWith) {
    // Turned sprites on the software renderer are drawn from their textures' own pixels: kept until
    // the end of the frame, they draw the pixels they were made with, though one texture changed
    // and the other was freed in the meantime.
    OrthographicCamera camera;
    camera.setToOrtho(true, kSize, kSize);
    const auto turned = [&](SpriteBatch& batch, Texture& red, Texture& green) {
        batch.setProjectionMatrix(camera.combined);
        batch.begin();
        batch.draw(red, 4, 4, 4, 4, 8, 8, 1, 1, 30, 0, 0, 8, 8, false, false);
        batch.draw(green, 18, 18, 4, 4, 8, 8, 1, 1, 60, 0, 0, 8, 8, false, false);
        batch.end();
    };
    Pixmap expected;
    {
        HeadlessFixture fx(kSize, kSize);
        SpriteBatch batch;
        auto red = texture(8, 8, 0xFF0000FF), green = texture(8, 8, 0x00FF00FF);
        fx.frame([&] { turned(batch, *red, *green); });
        expected = fx.capture();
    }
    HeadlessFixture fx(kSize, kSize);
    Gdx::graphics->setDeferred(true);
    SpriteBatch batch;
    auto red = texture(8, 8, 0xFF0000FF), green = texture(8, 8, 0x00FF00FF);
    fx.frame([&] {
        turned(batch, *red, *green);
        ASSERT_FALSE(Gdx::graphics->drawList().empty());
        green.reset();
        Pixmap blue(8, 8);
        blue.setColor(0x0000FFFF);
        blue.fill();
        red->draw(blue, 0, 0);
    });
    expectSamePixels(expected, fx.capture());
    EXPECT_EQ(expected.getPixel(8, 8), 0xFF0000FFu);
    EXPECT_EQ(expected.getPixel(22, 22), 0x00FF00FFu);
}

TEST(DrawListTest, AFrameThatRepeatsTheScreenIsNeitherDrawnNorShown) {
    HeadlessFixture fx(kSize, kSize);
    Graphics& g = *Gdx::graphics;
    g.setDeferred(true);
    Scene scene;
    struct Step {
        const char* what;
        int shift;  // -1: nothing drawn
        bool changeTexture;
        bool screenLost;
        bool shown;
    };
    const Step steps[] = {
        {"the first frame (its textures are made on the way)", 0, false, false, true},
        // A frame sent in parts has no digest: the one after it is drawn once more.
        {"the same frame", 0, false, false, true},
        {"again the same", 0, false, false, false},
        {"and again", 0, false, false, false},
        {"a sprite moved", 1, false, false, true},
        {"the same as the last shown", 1, false, false, false},
        {"a texture's pixels changed", 1, true, false, true},
        {"the window was exposed", 1, false, true, true},
        {"a frame that draws nothing", -1, false, false, false},
        {"back to the first", 0, false, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        bool shown = false;
        fx.frame([&] {
            if (s.changeTexture) scene.texel->draw(Pixmap(1, 1), 0, 0);
            if (s.screenLost) g.invalidateScreen();
            if (s.shift >= 0) scene.draw(s.shift);
            shown = g.finishFrame();
        });
        EXPECT_EQ(shown, s.shown);
        EXPECT_TRUE(g.drawList().empty());
    }
}

TEST(DrawListTest, ACapturedFrameReplaysToTheSamePixels) {
    HeadlessFixture fx(kSize, kSize);
    Scene scene;
    DrawList capture;
    Gdx::graphics->drawList().captureInto(&capture);
    fx.frame([&] { scene.draw(); });
    Gdx::graphics->drawList().captureInto(nullptr);
    const Pixmap drawn = fx.capture();
    ASSERT_FALSE(capture.empty());

    fx.frame([&] {
        gl::glClearColor(1, 1, 1, 1);
        gl::glClear(gl::GL_COLOR_BUFFER_BIT);
        capture.replay(Gdx::graphics->getRenderer());
    });
    expectSamePixels(drawn, fx.capture());
}

TEST(DrawListTest, OpaqueTexelsAtFullAlphaAreCopiedWithoutBlending) {
    HeadlessFixture fx(kSize, kSize);
    Scene scene;
    DrawList capture;
    Gdx::graphics->drawList().captureInto(&capture);
    fx.frame([&] {
        scene.batch.setProjectionMatrix(scene.camera.combined);
        scene.batch.begin();
        scene.batch.draw(*scene.sprite, 0, 0, 0, 0, 2, 4);  // the opaque left half
        scene.batch.draw(*scene.sprite, 8, 0, 2, 0, 2, 4);  // the translucent right half
        scene.batch.setColor(1, 1, 1, 0.5f);
        scene.batch.draw(*scene.sprite, 16, 0, 0, 0, 2, 4);  // opaque texels, translucent tint
        scene.batch.end();
    });
    Gdx::graphics->drawList().captureInto(nullptr);
    std::vector<int> blends;
    for (const DrawCall& c : capture.calls())
        if (c.kind == DrawCall::Kind::Copy || c.kind == DrawCall::Kind::CopyEx) blends.push_back(c.blend);
    // SDL's blend modes: 0 none, 1 blend.
    EXPECT_EQ(blends, (std::vector<int>{0, 1, 1}));
}

// The digest decides whether a frame is shown: a change of any one byte of what a call draws (its
// state, its rectangles, any byte of any vertex or index, at every place within the digest's words)
// must change it, and the same calls must give the same digest.
TEST(DrawListTest, EveryByteOfAKeptCallChangesTheDigest) {
    DrawCall base;
    base.kind = DrawCall::Kind::Geometry;
    base.blend = 1;
    base.vertices = 3;
    base.indices = 3;
    const DrawVertex corners[3] = {{1, 2, 10, 20, 30, 40, 0.25f, 0.5f},
                                   {5, 6, 11, 21, 31, 41, 0.75f, 0.5f},
                                   {9, 1, 12, 22, 32, 42, 0.5f, 1.0f}};
    const int order[3] = {0, 1, 2};
    auto digestOf = [](const DrawCall& call, const DrawVertex* vertices, const int* indices) {
        DrawList list;
        list.setDeferred(true);
        list.add(nullptr, call, vertices, indices);
        return list.digest();
    };
    const uint64_t same = digestOf(base, corners, order);
    EXPECT_EQ(digestOf(base, corners, order), same);

    for (size_t byte = 0; byte < sizeof corners; ++byte) {
        DrawVertex changed[3];
        std::memcpy(changed, corners, sizeof corners);
        reinterpret_cast<unsigned char*>(changed)[byte] ^= 0x80;
        EXPECT_NE(digestOf(base, changed, order), same) << "vertex byte " << byte;
    }
    for (size_t byte = 0; byte < sizeof order; ++byte) {
        int changed[3] = {order[0], order[1], order[2]};
        reinterpret_cast<unsigned char*>(changed)[byte] ^= 1;
        EXPECT_NE(digestOf(base, corners, changed), same) << "index byte " << byte;
    }
    const struct {
        const char* field;
        void (*change)(DrawCall&);
    } fields[] = {
        {"blend", [](DrawCall& c) { c.blend = 2; }},
        {"colour", [](DrawCall& c) { c.g = 7; }},
        {"alpha", [](DrawCall& c) { c.a = 254; }},
        {"texture", [](DrawCall& c) { c.texture = reinterpret_cast<SDL_Texture*>(uintptr_t{64}); }},
        {"rectangle", [](DrawCall& c) { c.rect[3] = 5; }},
        {"destination", [](DrawCall& c) { c.dst[1] = 1; }},
        {"float destination", [](DrawCall& c) { c.dstF[2] = 0.5f; }},
        {"turn", [](DrawCall& c) { c.angle = 90; }},
        {"centre", [](DrawCall& c) { c.centreY = 1; }},
        {"flip", [](DrawCall& c) { c.flip = 1; }},
    };
    for (const auto& f : fields) {
        DrawCall changed = base;
        f.change(changed);
        EXPECT_NE(digestOf(changed, corners, order), same) << f.field;
    }
}

}  // namespace
