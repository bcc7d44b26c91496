/*
 * Checks that Pixmap keeps exact 32-bit RGBA values, red in the highest byte and alpha in the
 * lowest, through PNG encoding, decoding, drawing and copying. PNG inputs are built in memory by
 * the support builder, so layouts that encodePng need not produce and damaged data can be tried
 * too. Bad input must surface as PixmapError.
 */
#include <gtest/gtest.h>

#include "gdx/Pixmap.h"
#include "support/PngBuilder.h"

using namespace gdx;
using vk2test::PngSpec;

// Values a premultiplying or gamma-correcting decoder would change: alpha 1, colour under alpha 0.
TEST(PixmapTest, PngRoundTripKeepsEveryValueExactly) {
    const uint32_t values[] = {0x01000000, 0xFFFF0000, 0xFF0000FF, 0x12345601, 0xFFFFFF00, 0x80808080};
    Pixmap p(6, 1);
    // Drawing has to store the values as given. With blending on, 0xFFFFFF00 has alpha 0 and would
    // leave its pixel untouched.
    p.setBlending(Pixmap::Blending::None);
    for (int i = 0; i < 6; ++i) p.drawPixel(i, 0, values[i]);
    const Pixmap back = Pixmap::decodePng(p.encodePng());
    ASSERT_EQ(back.getWidth(), 6);
    ASSERT_EQ(back.getHeight(), 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back.getPixel(i, 0), values[i]) << i;
}

// PNGs of other layouts, built byte by byte, all come out as the same RGBA values.
TEST(PixmapTest, DecodesEveryColourTypeToRgba) {
    struct Case {
        const char* name;
        PngSpec spec;
        std::vector<uint32_t> pixels;
    };
    // A spec lists width, height, bit depth, PNG colour type, row data, palette and palette
    // alphas. In the palette row the indices are 1 and 0: entry 1 is blue with alpha 0x00, giving
    // 0x0000FF00, and entry 0 is red with alpha 0xFF, giving 0xFF0000FF. In the 1-bit row the top
    // three bits 1, 0, 1 become white, black, white, and the other five are padding.
    const std::vector<Case> cases = {
        {"RGBA 8",
         {2, 1, 8, 6, {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}, {}, {}},
         {0x01000000, 0xFFFF0000}},
        {"RGB 8", {2, 1, 8, 2, {1, 2, 3, 250, 251, 252}, {}, {}}, {0x010203FF, 0xFAFBFCFF}},
        {"gray 1-bit", {3, 1, 1, 0, {0b10100000}, {}, {}}, {0xFFFFFFFF, 0x000000FF, 0xFFFFFFFF}},
        {"gray+alpha 8", {1, 1, 8, 4, {0x40, 0x01}, {}, {}}, {0x40404001}},
        {"palette with transparency",
         {2, 1, 8, 3, {1, 0}, {255, 0, 0, 0, 0, 255}, {0xFF, 0x00}},
         {0x0000FF00, 0xFF0000FF}},
        {"RGBA 16 keeps the high bytes",
         {1, 1, 16, 6, {0x12, 0x99, 0x34, 0x99, 0x56, 0x99, 0x01, 0x99}, {}, {}},
         {0x12345601}},
    };
    for (const Case& c : cases) {
        const Pixmap p = Pixmap::decodePng(vk2test::buildPng(c.spec));
        // All the images are one row high, so the number of expected pixels is also the width.
        ASSERT_EQ(p.getWidth(), static_cast<int>(c.pixels.size())) << c.name;
        for (size_t i = 0; i < c.pixels.size(); ++i)
            EXPECT_EQ(p.getPixel(static_cast<int>(i), 0), c.pixels[i]) << c.name << " pixel " << i;
    }
}

TEST(PixmapTest, BadPngDataThrows) {
    std::vector<uint8_t> good = vk2test::buildPng({2, 2, 8, 6, std::vector<uint8_t>(16, 7), {}, {}});
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<uint8_t> corrupt = good;
    corrupt[40] ^= 0xFF;  // inside the compressed data: the CRC no longer matches
    const std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    const std::vector<uint8_t>* inputs[] = {&truncated, &corrupt, &notPng};
    for (const auto* bytes : inputs) EXPECT_THROW(Pixmap::decodePng(*bytes), PixmapError);
    EXPECT_THROW(Pixmap::decodePng(nullptr, 0), PixmapError);
}

TEST(PixmapTest, PixelsBlendOrOverwriteAndStayInside) {
    Pixmap p(3, 2);
    p.setColor(0x0000FFFF);
    p.fill();
    EXPECT_EQ(p.getPixel(2, 1), 0x0000FFFFu);

    // Alpha 0x80 is 128 of 255. Red becomes 255 * 128 / 255 = 128 (0x80), blue keeps 255 * 127 /
    // 255 = 127 (0x7F), and the result stays opaque.
    p.drawPixel(0, 0, 0xFF000080);  // blends over opaque blue
    EXPECT_EQ(p.getPixel(0, 0), 0x80007FFFu);
    p.drawPixel(1, 0, 0xFF000000);  // fully transparent: nothing
    EXPECT_EQ(p.getPixel(1, 0), 0x0000FFFFu);
    p.setBlending(Pixmap::Blending::None);
    p.drawPixel(1, 0, 0xFF000000);
    EXPECT_EQ(p.getPixel(1, 0), 0xFF000000u);

    // Column 3 is one past the end of a width of 3. Writes outside the image are dropped and reads
    // there give 0.
    p.drawPixel(-1, 0, 0xFFFFFFFF);
    p.drawPixel(3, 1, 0xFFFFFFFF);
    EXPECT_EQ(p.getPixel(-1, 0), 0u);
    EXPECT_EQ(p.getPixel(3, 1), 0u);

    Pixmap fresh(1, 1);
    fresh.drawPixel(0, 0, 0x11223344);  // over transparent: the source as it is
    EXPECT_EQ(fresh.getPixel(0, 0), 0x11223344u);
}

TEST(PixmapTest, DrawPixmapClipsToBothImages) {
    Pixmap src(2, 2);
    src.setBlending(Pixmap::Blending::None);
    // The grey levels number the texels 1 to 4 in reading order, so a copied value tells which
    // texel it came from.
    src.drawPixel(0, 0, 0x010101FF), src.drawPixel(1, 0, 0x020202FF);
    src.drawPixel(0, 1, 0x030303FF), src.drawPixel(1, 1, 0x040404FF);
    Pixmap dst(3, 3);
    // At x -1 the left column falls off the left edge, and at y 2 the second row would land on row
    // 3, below the image.
    dst.drawPixmap(src, -1, 2);  // only the top-right texel lands, at (0, 2)
    EXPECT_EQ(dst.getPixel(0, 2), 0x020202FFu);
    EXPECT_EQ(dst.getPixel(1, 2), 0u);
    // The first four numbers are the source x, y, width and height, the last two the target
    // position.
    dst.drawPixmap(src, 1, 0, 1, 2, 2, 0);  // the right column at (2, 0)
    EXPECT_EQ(dst.getPixel(2, 0), 0x020202FFu);
    EXPECT_EQ(dst.getPixel(2, 1), 0x040404FFu);
    EXPECT_THROW(Pixmap(-1, 2), PixmapError);
}

TEST(PixmapTest, AHeaderClaimingMorePixelsThanTheGameDrawsIsRefusedBeforeDecoding) {
    struct Case {
        int width, height;
        bool refusedBySize;
    };
    // Each PNG holds one pixel of data: only the claimed size tells a refusal from a short image.
    for (const Case& c : {Case{8000, 8000, true}, Case{1025, 1024, true}, Case{16384, 65, true},
                          Case{1024, 1024, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        try {
            Pixmap::decodePng(vk2test::pngClaiming(c.width, c.height));
            ADD_FAILURE() << "decoded";
        } catch (const PixmapError& e) {
            // The limit 1048576 is 1024 * 1024. 1025 x 1024 is 1049600 and 16384 x 65 is 1064960,
            // both above it, though the latter is narrow in one direction. 1024 x 1024 meets the
            // limit exactly, so it must pass the size check and fail later for lack of data, with
            // another message.
            EXPECT_EQ(std::string(e.what()).find("above the 1048576") != std::string::npos, c.refusedBySize)
                << e.what();
        }
    }
}
