#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "gdx/DrawList.h"
#include "gdx/Gl.h"
#include "gdx/Graphics.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/SpriteBatch.h"
#include "gdx/Texture.h"
#include "gdx/TextureRegion.h"
#include "support/GoldenImage.h"
#include "support/HeadlessFixture.h"

using namespace gdx;
using vk2test::HeadlessFixture;

namespace {

constexpr uint32_t kBackground = 0x000000FF;

// An asymmetric 4x3 sprite: every pixel has its own colour, so any misplaced texel shows.
const std::vector<std::string> kSprite = {"abcd", "efgh", "ijkl"};

vk2test::Legend spriteLegend() {
    vk2test::Legend legend{{'.', kBackground}};
    for (int i = 0; i < 12; ++i) {
        const uint32_t rgb = 0x10 * static_cast<uint32_t>(i + 1);
        legend[static_cast<char>('a' + i)] = (rgb << 24) | ((0xF0 - rgb) << 16) | (0x40u << 8) | 0xFF;
    }
    return legend;
}

std::shared_ptr<Texture> spriteTexture() {
    const vk2test::Legend legend = spriteLegend();
    Pixmap p(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) p.drawPixel(x, y, legend.at(kSprite[y][x]));
    return std::make_shared<Texture>(p);
}

std::shared_ptr<Texture> solidTexture(uint32_t rgba, int w = 1, int h = 1) {
    Pixmap p(w, h);
    p.setColor(rgba);
    p.fill();
    return std::make_shared<Texture>(p);
}

// The game's y-down camera over the whole back buffer.
OrthographicCamera yDownCamera(float w, float h) {
    OrthographicCamera c;
    c.setToOrtho(true, w, h);
    return c;
}

void clearTo(uint32_t rgba) {
    const Color c = Color::fromRgba8888(rgba);
    gl::glClearColor(c.r, c.g, c.b, c.a);
    gl::glClear(gl::GL_COLOR_BUFFER_BIT);
}

// The image rows a classic handset transform makes of a picture (by default the sprite).
std::vector<std::string> transformed(int transform, const std::vector<std::string>& sprite = kSprite) {
    const int w = static_cast<int>(sprite[0].size()), h = static_cast<int>(sprite.size());
    const bool turned = transform >= 4;
    std::vector<std::string> out(turned ? w : h, std::string(turned ? h : w, ' '));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int ox = x, oy = y;
            switch (transform) {
                case 0:
                    break;
                case 1:
                    oy = h - 1 - y;
                    break;  // mirror + 180: upside down
                case 2:
                    ox = w - 1 - x;
                    break;  // mirror
                case 3:
                    ox = w - 1 - x, oy = h - 1 - y;
                    break;  // 180
                case 4:
                    ox = y, oy = x;
                    break;  // mirror + 270: transpose
                case 5:
                    ox = h - 1 - y, oy = x;
                    break;  // 90 clockwise
                case 6:
                    ox = y, oy = w - 1 - x;
                    break;  // 270 clockwise
                case 7:
                    ox = h - 1 - y, oy = w - 1 - x;
                    break;  // mirror + 90
            }
            out[oy][ox] = sprite[y][x];
        }
    }
    return out;
}

std::vector<std::string> zoomed(const std::vector<std::string>& rows, int z) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
        std::string wide;
        for (char c : row) wide += std::string(z, c);
        for (int i = 0; i < z; ++i) out.push_back(wide);
    }
    return out;
}

std::vector<std::string> framed(std::vector<std::string> rows) {
    for (auto& r : rows) r = "." + r + ".";
    const std::string edge(rows[0].size(), '.');
    rows.insert(rows.begin(), edge);
    rows.push_back(edge);
    return rows;
}

}  // namespace

// The eight orientations as the game asks for them: flips, a quarter turn and negative scales, with
// the source flipped vertically under the y-down camera; shiftX and shiftY are 0, 'w' or 'h': the
// picture's width or height (times the zoom) added to the position.
struct Orientation {
    int transform;
    bool flipX, flipY;
    float rotation;
    float signX, signY;
    int shiftX, shiftY;
};
constexpr Orientation kOrientations[] = {
    {0, false, true, 0, 1, 1, 0, 0},       {1, false, false, 0, 1, 1, 0, 0},
    {2, true, true, 0, 1, 1, 0, 0},        {3, false, true, 180, 1, 1, 'w', 'h'},
    {4, true, false, 90, -1, 1, 'h', 'w'}, {5, true, true, 90, -1, 1, 'h', 'w'},
    {6, true, true, 90, 1, -1, 0, 0},      {7, true, false, 270, -1, 1, 0, 0},
};

// Each orientation must land on exactly the pixels of the classic transform, at zoom 1 and 3.
TEST(SpriteBatchTest, FlipsAndQuarterTurnsLandOnExactPixels) {
    HeadlessFixture fx(40, 40);
    auto texture = spriteTexture();
    SpriteBatch batch;
    const OrthographicCamera camera = yDownCamera(40, 40);
    for (int z : {1, 3}) {
        for (const Orientation& c : kOrientations) {
            auto shift = [&](int s) { return s == 'w' ? 4 * z : s == 'h' ? 3 * z : 0; };
            const float x = static_cast<float>(5 + shift(c.shiftX)),
                        y = static_cast<float>(6 + shift(c.shiftY));
            fx.frame([&] {
                clearTo(kBackground);
                batch.setProjectionMatrix(camera.combined);
                batch.begin();
                batch.draw(*texture, x, y, 0, 0, 4, 3, c.signX * static_cast<float>(z),
                           c.signY * static_cast<float>(z), c.rotation, 0, 0, 4, 3, c.flipX, c.flipY);
                batch.end();
            });
            EXPECT_TRUE(vk2test::matchesPixels(fx.capture(), 4, 5,
                                               framed(zoomed(transformed(c.transform), z)), spriteLegend()))
                << "transform " << c.transform << " at zoom " << z;
        }
    }
}

// An 8 x 12 source with clear and half-clear texels: ' ' clear, 'x' red at half alpha; rows 2-5 and
// 7-11 wholly opaque. Drawn over blue.
const std::vector<std::string> kPartlyClear = {"  x    x", " xx  x  ", "abcdefgi", "bcdefgia",
                                               "cdefgiab", "defgiabc", "ef giabc", "fgiabcde",
                                               "giabcdef", "iabcdefg", "abcdefgi", "bcdefgia"};

std::shared_ptr<Texture> partlyClearTexture() {
    vk2test::Legend texels = spriteLegend();
    texels[' '] = 0x00000000;
    texels['x'] = 0xFF000080;
    Pixmap pixels(8, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 8; ++x) pixels.drawPixel(x, y, texels.at(kPartlyClear[y][x]));
    return std::make_shared<Texture>(pixels);
}

// What the screen shows of it over blue: the background through clear texels, red and blue mixed
// under 'x'.
vk2test::Legend partlyClearShown() {
    vk2test::Legend shown = spriteLegend();
    shown['.'] = 0x0000FFFF;
    shown['x'] = 0x7F0080FF;
    return shown;
}

std::vector<std::string> partlyClearSeen() {
    std::vector<std::string> seen = kPartlyClear;
    for (auto& row : seen) std::replace(row.begin(), row.end(), ' ', '.');
    return seen;
}

// A partly clear source (scenery with a skyline, a terrain tile with air) copies its runs of wholly
// opaque rows without blending and the rest blended, and the picture is the same: opaque texels
// exact, clear ones leaving the background, half-clear ones blended. In every orientation, through
// the software renderer's laid-out copy (zoom 8) and its scaling copy (zoom 9); a tint with alpha
// or a small copy is drawn in one blended piece.
TEST(SpriteBatchTest, OpaqueRowsOfAPartlyClearSourceAreCopiedUnblended) {
    auto texture = partlyClearTexture();
    const vk2test::Legend shown = partlyClearShown();
    const std::vector<std::string> expected = partlyClearSeen();

    struct Case {
        int zoom;
        float alpha;
        int copies, unblendedRows;
    };
    const Case cases[] = {{8, 1, 4, 9}, {9, 1, 4, 9}, {8, 0.99f, 1, 0}, {2, 1, 1, 0}};
    HeadlessFixture fx(112, 112);
    SpriteBatch batch;
    const OrthographicCamera camera = yDownCamera(112, 112);
    for (const Case& k : cases) {
        for (const Orientation& c : kOrientations) {
            const int z = k.zoom;
            auto shift = [&](int s) { return s == 'w' ? 8 * z : s == 'h' ? 12 * z : 0; };
            DrawList capture;
            fx.app().getGraphics().drawList().captureInto(&capture);
            fx.frame([&] {
                clearTo(0x0000FFFF);
                batch.setProjectionMatrix(camera.combined);
                batch.setColor(1, 1, 1, k.alpha);
                batch.begin();
                batch.draw(*texture, static_cast<float>(1 + shift(c.shiftX)),
                           static_cast<float>(1 + shift(c.shiftY)), 0, 0, 8, 12,
                           c.signX * static_cast<float>(z), c.signY * static_cast<float>(z), c.rotation, 0, 0,
                           8, 12, c.flipX, c.flipY);
                batch.end();
                batch.setColor(Color::White);
            });
            fx.app().getGraphics().drawList().captureInto(nullptr);
            const std::string what =
                "transform " + std::to_string(c.transform) + " at zoom " + std::to_string(z);
            if (k.alpha == 1) {
                EXPECT_TRUE(vk2test::matchesPixels(fx.capture(), 1, 1,
                                                   zoomed(transformed(c.transform, expected), z), shown, 2))
                    << what;
            }
            // SDL's blend mode 0: none.
            int copies = 0;
            long unblended = 0;
            for (const DrawCall& call : capture.calls()) {
                if (call.kind != DrawCall::Kind::Copy && call.kind != DrawCall::Kind::CopyEx) continue;
                ++copies;
                if (call.blend == 0) unblended += long(call.rect[2]) * call.rect[3];
            }
            EXPECT_EQ(copies, k.copies) << what;
            // In texels of the source (a laid-out copy's source is the texels magnified).
            const bool laidOut = capture.calls().back().kind == DrawCall::Kind::Copy;
            EXPECT_EQ(unblended / (laidOut ? z * z : 1), 8L * k.unblendedRows) << what;
        }
    }
}

TEST(SpriteBatchTest, SourceRectangleAndRegionsPickTheirTexels) {
    HeadlessFixture fx(16, 16);
    auto texture = spriteTexture();
    TextureRegion region(texture, 1, 1, 2, 2);  // "fg" / "jk"
    TextureRegion flipped = region;
    flipped.flip(true, false);
    SpriteBatch batch;
    const OrthographicCamera camera = yDownCamera(16, 16);
    fx.frame([&] {
        clearTo(kBackground);
        batch.setProjectionMatrix(camera.combined);
        batch.begin();
        batch.draw(*texture, 0, 0, 0, 0, 3, 2, 1, 1, 0, 1, 0, 3, 2, false, true);
        batch.draw(region, 0, 4, 0, 0, 2, 2, 1, -1, 0);  // upright through a negative scale
        batch.draw(flipped, 4, 4, 0, 0, 2, 2, 1, -1, 0);
        batch.end();
    });
    EXPECT_TRUE(vk2test::matchesPixels(fx.capture(), 0, 0, {"bcd", "fgh"}, spriteLegend()));
    EXPECT_TRUE(vk2test::matchesPixels(fx.capture(), 0, 2, {"fg..gf", "jk..kj"}, spriteLegend()));
}

// The tint multiplies the texel; blending mixes with the background by the resulting alpha; with
// blending off the texel replaces what is there. Both the exact path (upright) and the triangle
// path (turned 45 degrees, probed at its centre) must agree.
TEST(SpriteBatchTest, TintAndAlphaBlendToExpectedColours) {
    struct Case {
        const char* name;
        uint32_t texel;
        Color tint;
        bool blending;
        uint32_t expected;  // over an opaque blue background
    };
    const Case cases[] = {
        {"white tinted", 0xFFFFFFFF, Color(1, 0.5f, 0.25f, 1), true, 0xFF7F3FFF},
        {"red at half alpha", 0xFF0000FF, Color(1, 1, 1, 0.5f), true, 0x7F0080FF},
        {"texel alpha", 0x00FF0040, Color(1, 1, 1, 1), true, 0x0040BFFF},
        {"transparent texel", 0xFF000000, Color(1, 1, 1, 1), true, 0x0000FFFF},
        {"blending off", 0x00FF0040, Color(1, 1, 1, 1), false, 0x00FF0040},
    };
    HeadlessFixture fx(32, 32);
    SpriteBatch batch;
    const OrthographicCamera camera = yDownCamera(32, 32);
    for (const Case& c : cases) {
        auto texture = solidTexture(c.texel, 8, 8);
        for (float rotation : {0.0f, 45.0f}) {
            fx.frame([&] {
                clearTo(0x0000FFFF);
                batch.setProjectionMatrix(camera.combined);
                if (c.blending)
                    batch.enableBlending();
                else
                    batch.disableBlending();
                batch.setColor(c.tint);
                batch.begin();
                batch.draw(*texture, 12, 12, 4, 4, 8, 8, 1, 1, rotation, 0, 0, 8, 8, false, false);
                batch.end();
                batch.setColor(Color::White);
            });
            EXPECT_TRUE(vk2test::sameColor(fx.capture().getPixel(16, 16), c.expected, 2))
                << c.name << " rotated " << rotation << ": got "
                << vk2test::hex(fx.capture().getPixel(16, 16));
        }
    }
}

TEST(SpriteBatchTest, ViewportPlacesDrawingInGlWindowCoordinates) {
    // A 32x24 game area at GL y 8: the top 24 rows of a 32x32 screen. Drawing past it is clipped.
    HeadlessFixture fx(32, 32);
    auto white = solidTexture(0xFFFFFFFF);
    SpriteBatch batch;
    const OrthographicCamera camera = yDownCamera(32, 24);
    fx.frame([&] {
        clearTo(kBackground);
        gl::glViewport(0, 8, 32, 24);
        batch.setProjectionMatrix(camera.combined);
        batch.begin();
        batch.draw(*white, 2, 0, 3, 40);
        batch.end();
    });
    const vk2test::Legend legend{{'#', 0xFFFFFFFF}, {'.', kBackground}};
    EXPECT_TRUE(vk2test::matchesPixels(fx.capture(), 1, 22, {".###.", ".###.", ".....", "....."}, legend));
    EXPECT_TRUE(vk2test::matchesPixels(fx.capture(), 1, 0, {".###."}, legend));
}

TEST(SpriteBatchTest, StateChangesFlushAndMisuseThrows) {
    HeadlessFixture fx(8, 8);
    auto a = solidTexture(0xFF0000FF), b = solidTexture(0x00FF00FF);
    SpriteBatch batch(2);
    fx.frame([&] {
        EXPECT_THROW(batch.draw(*a, 0, 0), std::logic_error);
        EXPECT_THROW(batch.end(), std::logic_error);
        batch.begin();
        EXPECT_THROW(batch.begin(), std::logic_error);
        batch.draw(*a, 0, 0);
        batch.draw(*a, 1, 0);
        batch.draw(*a, 2, 0);  // full: the first two go out
        batch.draw(*b, 3, 0);  // another texture
        batch.end();
        EXPECT_EQ(batch.renderCalls, 2 + 1);
        EXPECT_EQ(batch.maxSpritesInBatch, 2);
    });
}

// On a GL renderer the same partly clear source is one blended copy: the driver blends every copy
// alike, and each extra piece is one more driver state held until the frame is drawn.
TEST(SpriteBatchGlTest, APartlyClearSourceIsOneCopy) {
    vk2test::GlFixture fx(112, 112);
    if (!fx.ready()) GTEST_SKIP() << fx.whyNot();
    auto texture = partlyClearTexture();
    Graphics& g = fx.graphics();
    SpriteBatch batch;
    batch.setProjectionMatrix(yDownCamera(112, 112).combined);
    DrawList calls;
    fx.frame([&] {
        gl::glClearColor(0, 0, 1, 1);
        gl::glClear(gl::GL_COLOR_BUFFER_BIT);
        g.drawList().captureInto(&calls);
        batch.begin();
        batch.draw(*texture, 1, 1, 0, 0, 8, 12, 8, 8, 0, 0, 0, 8, 12, false, true);  // upright
        batch.end();
        g.sendDrawCalls();
        g.drawList().captureInto(nullptr);
    });
    EXPECT_TRUE(vk2test::matchesPixels(fx.capture(), 1, 1, zoomed(partlyClearSeen(), 8), partlyClearShown(), 2));
    std::vector<int> copies;  // their SDL blend modes: 1 blend
    for (const DrawCall& call : calls.calls())
        if (call.kind == DrawCall::Kind::Copy || call.kind == DrawCall::Kind::CopyEx) copies.push_back(call.blend);
    EXPECT_EQ(copies, std::vector<int>{1});
}

// On a GL renderer a stretched single texel is a fill of the texel's tinted colour (one state for a
// run of fills, not a texture change each), pixel for pixel what SDL's own copy of that texel draws:
// texels opaque, half and wholly clear, tinted or not, blended or not, turned and mirrored, over a
// coloured field. A smoothed texel of a larger texture stays a copy (GL would mix its neighbours).
TEST(SpriteBatchGlTest, StretchedTexelsAreFillsThatDrawWhatTheCopyDraws) {
    vk2test::GlFixture fx(24, 24);
    if (!fx.ready()) GTEST_SKIP() << fx.whyNot();
    // A 4 x 1 sheet: opaque orange, half-clear blue, clear white, opaque grey.
    Pixmap p(4, 1);
    for (auto [x, rgba] : {std::pair{0, 0xE0803CFFu}, {1, 0x3060C080u}, {2, 0xFFFFFF00u}, {3, 0x7F7F7FFFu}})
        p.drawPixel(x, 0, rgba);
    Texture sheet(p);
    struct Case {
        int texel;
        Color tint;
        bool blending;
        float rotation;
        bool flipX;
    };
    const Case cases[] = {
        {0, Color(1, 1, 1, 1), true, 0, false},
        {0, Color(0.5f, 0.3f, 1, 1), true, 90, true},
        {0, Color(1, 1, 1, 0.6f), true, 0, false},
        {1, Color(1, 1, 1, 1), true, 180, false},
        {1, Color(0.2f, 0.9f, 0.7f, 0.8f), true, 0, true},
        {2, Color(1, 1, 1, 1), true, 0, false},
        {3, Color(0.7f, 0.7f, 0.7f, 0.5f), false, 270, false},
        {1, Color(1, 1, 1, 1), false, 0, false},
    };
    const Color field(0.2f, 0.4f, 0.6f, 1);
    Graphics& g = fx.graphics();
    for (const Case& c : cases) {
        SCOPED_TRACE("texel " + std::to_string(c.texel) + " rotation " + std::to_string(c.rotation));
        SpriteBatch batch;
        batch.setProjectionMatrix(yDownCamera(24, 24).combined);
        DrawList calls;
        fx.frame([&] {
            gl::glClearColor(field.r, field.g, field.b, 1);
            gl::glClear(gl::GL_COLOR_BUFFER_BIT);
            g.drawList().captureInto(&calls);
            batch.begin();
            if (!c.blending) batch.disableBlending();
            batch.setColor(c.tint);
            batch.draw(sheet, 4, 6, 5, 3, 10, 6, 1, 1, c.rotation, c.texel, 0, 1, 1, c.flipX, false);
            batch.end();
            g.sendDrawCalls();
            g.drawList().captureInto(nullptr);
        });
        const Pixmap drawn = fx.capture();
        const auto texture = [](const DrawCall& call) { return call.texture != nullptr; };
        EXPECT_FALSE(std::any_of(calls.calls().begin(), calls.calls().end(), texture));

        // SDL's copy of the same texel over the same cells (the batch's turn lands the 10 x 6 quad
        // on a 6 x 10 block for the quarter turns).
        const bool quarter = c.rotation == 90 || c.rotation == 270;
        const SDL_Rect cells = quarter ? SDL_Rect{6, 4, 6, 10} : SDL_Rect{4, 6, 10, 6};
        fx.frame([&] {
            gl::glClearColor(field.r, field.g, field.b, 1);
            gl::glClear(gl::GL_COLOR_BUFFER_BIT);
            g.sendDrawCalls();
            SDL_Texture* handle = sheet.handleFor(g.getRenderer(), g.getRendererId());
            SDL_SetTextureBlendMode(handle, c.blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(handle, Color::toByte(c.tint.r), Color::toByte(c.tint.g),
                                   Color::toByte(c.tint.b));
            SDL_SetTextureAlphaMod(handle, Color::toByte(c.tint.a));
            const SDL_Rect src{c.texel, 0, 1, 1};
            SDL_RenderCopy(g.getRenderer(), handle, &src, &cells);
        });
        const Pixmap copied = fx.capture();
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_EQ(drawn.getPixel(x, y), copied.getPixel(x, y)) << "at " << x << ", " << y;
    }

    // Smoothed: the copy stays (and a 1 x 1 texture, which has no neighbours, is a fill).
    sheet.setFilter(TextureFilter::Linear, TextureFilter::Linear);
    Pixmap texel(1, 1);
    texel.drawPixel(0, 0, 0xE0803CFFu);
    Texture single(texel);
    single.setFilter(TextureFilter::Linear, TextureFilter::Linear);
    SpriteBatch batch;
    DrawList calls;
    fx.frame([&] {
        g.drawList().captureInto(&calls);
        batch.begin();
        batch.draw(sheet, 0, 0, 0, 0, 4, 4, 1, 1, 0, 0, 0, 1, 1, false, false);
        batch.draw(single, 8, 0, 4, 4);
        batch.end();
        g.sendDrawCalls();
        g.drawList().captureInto(nullptr);
    });
    std::vector<DrawCall::Kind> kinds;
    for (const DrawCall& call : calls.calls())
        if (call.kind != DrawCall::Kind::Clip && call.kind != DrawCall::Kind::Clear)
            kinds.push_back(call.kind);
    EXPECT_EQ(kinds, (std::vector{DrawCall::Kind::CopyEx, DrawCall::Kind::Fill}));
}
