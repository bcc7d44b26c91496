// The software renderer's own draws: whole magnifications copy 1:1 from a laid-out variant of the
// texture, kept and refreshed when the pixels change; a single texel stretched over a rectangle is a
// fill of that texel's tinted colour.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/SpriteBatch.h"
#include "gdx/Texture.h"
#include "support/GoldenImage.h"
#include "support/HeadlessFixture.h"

using namespace gdx;
using vk2test::HeadlessFixture;

namespace {

const vk2test::Legend kLegend = {{'.', 0x000000FF}, {'a', 0xFF0000FF}, {'b', 0x00FF00FF}, {'c', 0x0000FFFF},
                                 {'d', 0xFFFF00FF}, {'e', 0xFF00FFFF}, {'f', 0x00FFFFFF}, {'w', 0xFFFFFFFF}};

// A black `w` x `h` sheet with `rows` of texels at (x, y): by default the 3x2 sheet "abc" / "def".
std::unique_ptr<Texture> sheet(int w = 3, int h = 2, int x = 0, int y = 0,
                               const std::vector<std::string>& rows = {"abc", "def"}) {
    Pixmap p(w, h);
    p.setColor(0, 0, 0, 1);
    p.fill();
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            p.drawPixel(x + static_cast<int>(c), y + static_cast<int>(r), kLegend.at(rows[r][c]));
    return std::make_unique<Texture>(p);
}

// One texel of the legend's colour `name`, to draw into a texture.
Pixmap texel(char name) {
    Pixmap p(1, 1);
    p.drawPixel(0, 0, kLegend.at(name));
    return p;
}

class SoftwarePathTest : public ::testing::Test {
protected:
    // Draws with the game's y-down camera (sources flipped vertically to stay upright).
    void frame(const std::function<void()>& draws) {
        fx.frame([&] {
            gl::glClearColor(0, 0, 0, 1);
            gl::glClear(gl::GL_COLOR_BUFFER_BIT);
            OrthographicCamera camera;
            camera.setToOrtho(true, 12, 12);
            batch.setProjectionMatrix(camera.combined);
            batch.begin();
            draws();
            batch.end();
        });
    }

    HeadlessFixture fx{12, 12};
    SpriteBatch batch;
};

}  // namespace

TEST_F(SoftwarePathTest, MagnifiedDrawsReuseOneVariantAndShowLaterPixelChanges) {
    auto texture = sheet();
    // A mirrored part of the sheet ("bc" / "ef") at 2 x 3, and the whole sheet at 2 x 2.
    const auto draws = [&] {
        batch.draw(*texture, 0, 0, 0, 0, 2, 2, 2, 3, 0, 1, 0, 2, 2, true, true);
        batch.draw(*texture, 5, 0, 0, 0, 3, 2, 2, 2, 0, 0, 0, 3, 2, false, true);
    };
    frame(draws);
    EXPECT_TRUE(vk2test::matchesPixels(
        fx.capture(), 0, 0, {"ccbb.aabbcc", "ccbb.aabbcc", "ccbb.ddeeff", "ffee.ddeeff", "ffee......."},
        kLegend));
    frame(draws);
    EXPECT_EQ(texture->variantCount(), 2u);  // one per layout, kept from frame to frame

    // A changed texel reaches every variant.
    texture->draw(texel('w'), 2, 0);
    frame(draws);
    EXPECT_TRUE(
        vk2test::matchesPixels(fx.capture(), 0, 0, {"wwbb.aabbww", "wwbb.aabbww", "wwbb.ddeeff"}, kLegend));
    EXPECT_EQ(texture->variantCount(), 2u);
}

TEST_F(SoftwarePathTest, LargeVariantsAreLaidOutWholeAcrossTheirBands) {
    // A sheet tall enough that its magnified variant is written in several bands of rows: marked
    // texels only near its foot ("abc" on the last row, "ddd" above it) and at its middle.
    auto texture = sheet(128, 300, 0, 298, {"ddd", "abc"});
    texture->draw(texel('e'), 0, 150);
    // The foot doubled, then mirrored; the middle's marked texel doubled.
    const auto draws = [&] {
        batch.draw(*texture, 0, 0, 0, 0, 3, 3, 2, 2, 0, 0, 297, 3, 3, false, true);
        batch.draw(*texture, 6, 0, 0, 0, 3, 3, 2, 2, 0, 0, 297, 3, 3, true, true);
        batch.draw(*texture, 0, 8, 0, 0, 2, 2, 2, 2, 0, 0, 149, 2, 2, false, true);
    };
    frame(draws);
    EXPECT_TRUE(vk2test::matchesPixels(
        fx.capture(), 0, 0,
        {"............", "............", "dddddddddddd", "dddddddddddd", "aabbccccbbaa", "aabbccccbbaa",
         "....", "....", "....", "....", "ee..", "ee.."},
        kLegend));
    // A texel changed in the last band reaches both variants.
    texture->draw(texel('w'), 1, 297);
    frame(draws);
    EXPECT_TRUE(vk2test::matchesPixels(fx.capture(), 0, 0, {"..ww....ww..", "..ww....ww..", "dddddddddddd"},
                                       kLegend));
    EXPECT_EQ(texture->variantCount(), 2u);
}

TEST_F(SoftwarePathTest, SmallPiecesOfALargeSheetTakeVariantsOfTheirOwn) {
    // A sheet whose doubled whole would hold half a million pixels, drawn in one 3 x 2 frame
    // ("abc" / "def" at (100, 200)), as it is and mirrored.
    auto texture = sheet(512, 256, 100, 200);
    const auto draws = [&] {
        batch.draw(*texture, 0, 0, 0, 0, 3, 2, 2, 2, 0, 100, 200, 3, 2, false, true);
        batch.draw(*texture, 6, 0, 0, 0, 3, 2, 2, 2, 0, 100, 200, 3, 2, true, true);
    };
    frame(draws);
    EXPECT_TRUE(vk2test::matchesPixels(
        fx.capture(), 0, 0, {"aabbccccbbaa", "aabbccccbbaa", "ddeeffffeedd", "ddeeffffeedd"}, kLegend));
    // Two variants of the frame's own 6 x 4 pixels, not of the whole sheet.
    EXPECT_EQ(texture->variantCount(), 2u);
    EXPECT_EQ(texture->variantPixels(), 2u * 6 * 4);

    // A texel changed inside the frame reaches both; one outside it changes nothing drawn.
    texture->draw(texel('w'), 101, 201);
    texture->draw(texel('w'), 0, 0);
    frame(draws);
    EXPECT_TRUE(vk2test::matchesPixels(fx.capture(), 0, 2, {"ddwwffffwwdd", "ddwwffffwwdd", "............"},
                                       kLegend));
    EXPECT_EQ(texture->variantCount(), 2u);
}

TEST_F(SoftwarePathTest, OneStretchedTexelIsAFillOfItsTintedColour) {
    auto texture = sheet();
    frame([&] {
        // Texel "e" over 4 x 2 pixels, untinted; then texel "a" tinted half green over a black field.
        batch.draw(*texture, 1, 1, 0, 0, 1, 1, 4, 2, 0, 1, 1, 1, 1, false, false);
        batch.setColor(1, 1, 1, 0.5f);
        batch.draw(*texture, 1, 4, 0, 0, 1, 1, 3, 1, 0, 0, 0, 1, 1, false, false);
        batch.setColor(1, 1, 1, 1);
    });
    EXPECT_TRUE(
        vk2test::matchesPixels(fx.capture(), 0, 0, {"......", ".eeee.", ".eeee.", "......"}, kLegend));
    // Red at alpha 127 over black: 255 * 127 / 255 = 127.
    EXPECT_TRUE(
        vk2test::matchesPixels(fx.capture(), 0, 4, {".rrr."}, {{'.', 0x000000FF}, {'r', 0x7F0000FF}}, 1));
}
