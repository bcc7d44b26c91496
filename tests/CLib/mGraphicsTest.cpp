/*
 * Draws small scenes through mGraphics into a 64 x 64 headless framebuffer and compares the
 * captured pixels with written-out patterns or computed images. Tests set static state such as
 * mGraphics::zoomLevel, hand a paint callback to the fixture's draw, and get back a pixmap of that
 * frame. Coordinates passed to mGraphics are logical, while captured pixels are device pixels, so
 * at zoom 2 logical (10, 10) is looked up at (20, 20). The effect tests build on the same fixture
 * with a two-texel region for fxBegin, fxDraw and fxEnd.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/Rectangle.h"
#include "gdx/ScissorStack.h"
#include "gdx/SpriteBatch.h"
#include "gdx/Texture.h"
#include "gdx/TextureRegion.h"
#include "support/GoldenImage.h"
#include "support/HeadlessFixture.h"

namespace {

// Side of the framebuffer in device pixels; at zoom 2 only logical coordinates 0 to 31 are
// visible.
constexpr int kSize = 64;

// Framebuffer colours (0xRRGGBBAA) of the test images' ARGB pixels.
constexpr uint32_t kBlack = 0x000000FF;
constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0x00FF00FF, kBlue = 0x0000FFFF;
constexpr uint32_t kYellow = 0xFFFF00FF, kMagenta = 0xFF00FFFF, kCyan = 0x00FFFFFF;
constexpr uint32_t kGrey = 0x808080FF;

// 0x00FFFFFF is one of the two transparent keys of ARGB images; opaque white is 0xFFFFFFFF.
constexpr int32_t kWhite = -1;

// Shifting left by 8 pushes the top byte out and makes room for an opaque alpha, so 0xFF0000
// becomes 0xFF0000FF. Whatever alpha the ARGB value had is lost, which suits these images because
// their visible pixels are opaque.
uint32_t toRgba(int32_t argb) {
    return static_cast<uint32_t>(argb) << 8 | 0xFF;
}

// A 4 x 3 image whose lower-right 3 x 2 part has six different colours; the other pixels are grey,
// so a region draw that reads outside its source rectangle shows.
const std::vector<int32_t> kImage = {
    0x808080, 0x808080, 0x808080, 0x808080,  //
    0x808080, 0xFF0000, 0x00FF00, 0x0000FF,  //
    0x808080, 0xFFFF00, 0xFF00FF, 0x00FFFF,  //
};
// The coloured part of kImage. Its first pixel is at index 1 * 4 + 1 = 5, the red one.
constexpr int kSrcX = 1, kSrcY = 1, kSrcW = 3, kSrcH = 2;

// Fixture giving each test its own screen, batch and mGraphics. Zoom level and texture cache are
// static and outlive the mGraphics object, so they are reset on both sides of a test; tests that
// never set a zoom count on that.
class mGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mGraphics::reset();
        // The true flag makes y grow downward, so logical (0, 0) is the top-left corner, matching
        // the pixmap rows the tests read.
        camera.setToOrtho(true, kSize, kSize);
        batch = std::make_unique<gdx::SpriteBatch>();
        g = std::make_unique<mGraphics>(*batch);
    }
    void TearDown() override { mGraphics::reset(); }

    // One frame on a black screen, painted by `paint` between begin and end; what it shows.
    gdx::Pixmap draw(const std::function<void(mGraphics&)>& paint) {
        gdx::Pixmap shown;
        screen.frame([&] {
            gdx::gl::glClearColor(0, 0, 0, 1);
            gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
            batch->setProjectionMatrix(camera.combined);
            g->begin();
            paint(*g);
            g->end();
            // The capture has to follow end, once the batched draws have reached the framebuffer,
            // and still happen inside the frame callback.
            shown = screen.capture();
        });
        return shown;
    }

    static std::shared_ptr<mImage> image(const std::vector<int32_t>& argb, int w, int h) {
        return mImage::createImageNotRunable(argb, w, h);
    }

    // Declared first, so the screen is constructed before the members below and destroyed after
    // them. Likewise g goes before the batch it was built on.
    vk2test::HeadlessFixture screen{kSize, kSize};
    gdx::OrthographicCamera camera;
    std::unique_ptr<gdx::SpriteBatch> batch;
    std::unique_ptr<mGraphics> g;
};

::testing::AssertionResult sameFrame(const gdx::Pixmap& actual, const gdx::Pixmap& expected) {
    std::ostringstream diff;
    // Counts each differing pixel, but only the first eight are written out, which keeps the
    // message readable when a whole frame is off.
    int mismatches = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (actual.getPixel(x, y) != expected.getPixel(x, y) && ++mismatches <= 8)
                diff << "\n  (" << x << ", " << y << "): expected " << vk2test::hex(expected.getPixel(x, y))
                     << ", got " << vk2test::hex(actual.getPixel(x, y));
    if (mismatches == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << mismatches << " pixel(s) differ" << diff.str();
}

// True when the frame still shows nothing but the opaque black that draw clears to.
bool blank(const gdx::Pixmap& frame) {
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (frame.getPixel(x, y) != kBlack) return false;
    return true;
}

// Where the classic handset transforms put source pixel (i, j) of a w x h image, inside the
// transformed image's own box.
void transformed(int transform, int i, int j, int w, int h, int& x, int& y) {
    // The first four cases keep a w x h box and the last four swap it to h x w. For a 3 x 2 image,
    // the top-right pixel (2, 0) under TRANS_ROT90 lands at x = 2 - 1 - 0 = 1, y = 2, the
    // bottom-right corner of a 2 x 3 box.
    switch (transform) {
        case mGraphics::TRANS_NONE:
            x = i, y = j;
            break;
        case mGraphics::TRANS_MIRROR:
            x = w - 1 - i, y = j;
            break;
        case mGraphics::TRANS_MIRROR_ROT180:
            x = i, y = h - 1 - j;
            break;
        case mGraphics::TRANS_ROT180:
            x = w - 1 - i, y = h - 1 - j;
            break;
        case mGraphics::TRANS_ROT90:
            x = h - 1 - j, y = i;
            break;  // a quarter turn clockwise
        case mGraphics::TRANS_ROT270:
            x = j, y = w - 1 - i;
            break;  // three quarter turns
        case mGraphics::TRANS_MIRROR_ROT90:
            x = h - 1 - j, y = w - 1 - i;
            break;
        case mGraphics::TRANS_MIRROR_ROT270:
            x = j, y = i;
            break;
    }
}

// Renders 2 zooms x 8 transforms x 13 anchors, 208 frames, and compares each with an image
// computed pixel by pixel from the transform table above, so the expectation does not depend on
// any texture drawing.
TEST_F(mGraphicsTest, RegionDrawPlacesEveryTransformByEveryAnchorAtZoomOneAndTwo) {
    auto img = image(kImage, 4, 3);
    // How far left / up of (x, y) the anchor puts the box: 0, half (truncated) or all of its size.
    struct Anchor {
        int value;
        int h, v;  // 0 none, 1 half, 2 whole
    };
    const Anchor anchors[] = {
        {mGraphics::TOP | mGraphics::LEFT, 0, 0},
        {mGraphics::TOP | mGraphics::HCENTER, 1, 0},
        {mGraphics::TOP | mGraphics::RIGHT, 2, 0},
        {mGraphics::VCENTER | mGraphics::LEFT, 0, 1},
        {mGraphics::VCENTER | mGraphics::HCENTER, 1, 1},
        {mGraphics::VCENTER | mGraphics::RIGHT, 2, 1},
        {mGraphics::BOTTOM | mGraphics::LEFT, 0, 2},
        {mGraphics::BOTTOM | mGraphics::HCENTER, 1, 2},
        {mGraphics::BOTTOM | mGraphics::RIGHT, 2, 2},
        // Anything but the nine pairs places the box by its top-left corner.
        {0, 0, 0},
        {mGraphics::HCENTER, 0, 0},
        {mGraphics::TOP, 0, 0},
        {mGraphics::BOTTOM | mGraphics::VCENTER, 0, 0},
    };
    const int x = 12, y = 11;
    for (int zoom : {1, 2}) {
        mGraphics::zoomLevel = zoom;
        for (int t = 0; t < 8; ++t) {
            for (const Anchor& anchor : anchors) {
                SCOPED_TRACE(::testing::Message()
                             << "zoom " << zoom << ", transform " << t << ", anchor " << anchor.value);
                const gdx::Pixmap shown = draw([&](mGraphics& gr) {
                    gr.drawRegion(img, kSrcX, kSrcY, kSrcW, kSrcH, t, x, y, anchor.value, false);
                });

                // Relies on the transforms numbered 4 to 7 being the quarter-turn ones, whose box
                // has width and height swapped.
                const bool quarter = t >= 4;
                const int boxW = quarter ? kSrcH : kSrcW, boxH = quarter ? kSrcW : kSrcH;
                // The anchor works on the transformed box, not on the source size. With BOTTOM and
                // RIGHT a quarter-turned box is 2 x 3, so left = 12 - 2 = 10 and top = 11 - 3 = 8.
                // Centring an upright 3-wide box moves it by 3 / 2 = 1, not 1.5.
                const int left = x - (anchor.h == 1 ? boxW / 2 : anchor.h == 2 ? boxW : 0);
                const int top = y - (anchor.v == 1 ? boxH / 2 : anchor.v == 2 ? boxH : 0);
                gdx::Pixmap expected(kSize, kSize);
                expected.setColor(kBlack);
                expected.fill();
                for (int j = 0; j < kSrcH; ++j) {
                    for (int i = 0; i < kSrcW; ++i) {
                        int dx = 0, dy = 0;
                        transformed(t, i, j, kSrcW, kSrcH, dx, dy);
                        const uint32_t colour = toRgba(kImage[(kSrcY + j) * 4 + kSrcX + i]);
                        // One logical pixel becomes a zoom x zoom block. The offset is added
                        // before multiplying, so at zoom 2 logical column 12 fills device columns
                        // 24 and 25.
                        for (int zy = 0; zy < zoom; ++zy)
                            for (int zx = 0; zx < zoom; ++zx)
                                expected.drawPixel((left + dx) * zoom + zx, (top + dy) * zoom + zy, colour);
                    }
                }
                // An assert, so the test stops at the first wrong combination and the trace names
                // it, instead of reporting many frames with the same cause.
                ASSERT_TRUE(sameFrame(shown, expected));
            }
        }
    }
}

TEST_F(mGraphicsTest, DrawImageDrawsTheWholeImageUprightAtItsAnchor) {
    auto img = image(kImage, 4, 3);
    mGraphics::zoomLevel = 2;
    const gdx::Pixmap shown =
        draw([&](mGraphics& gr) { gr.drawImage(img, 10, 10, mGraphics::BOTTOM | mGraphics::RIGHT, false); });
    // The image's lower-right corner at logical (10, 10): device (12..19, 14..19).
    const vk2test::Legend legend = {{'.', kBlack}, {'g', kGrey},   {'R', kRed},     {'G', kGreen},
                                    {'B', kBlue},  {'Y', kYellow}, {'M', kMagenta}, {'C', kCyan}};
    // The pattern starts one device pixel above and left of the image, so its outer dots also
    // prove that nothing spills over the edges. The corner itself is 10 - 4 = 6 and 10 - 3 = 7 in
    // logical pixels, doubled to 12 and 14.
    EXPECT_TRUE(vk2test::matchesPixels(shown, 11, 13,
                                       {
                                           "..........",
                                           ".gggggggg.",
                                           ".gggggggg.",
                                           ".ggRRGGBB.",
                                           ".ggRRGGBB.",
                                           ".ggYYMMCC.",
                                           ".ggYYMMCC.",
                                           "..........",
                                       },
                                       legend));
}

// Three degrees of absence: a null pointer, an mImage with no Image, and an Image with no texture.
// Each must be skipped before anything is dereferenced, also on the path with a rotation and a
// clip requested.
TEST_F(mGraphicsTest, AbsentImagesDrawNothingAndDoNotFail) {
    auto withoutTexture = std::make_shared<mImage>(std::make_shared<Image>());
    auto withoutImage = std::make_shared<mImage>();
    const gdx::Pixmap shown = draw([&](mGraphics& gr) {
        gr.drawImage(std::shared_ptr<mImage>(), 5, 5, 0, false);
        gr.drawImage(withoutImage, 5, 5, 0, false);
        gr.drawImage(withoutTexture, 5, 5, 0, false);
        gr.drawRegion(std::shared_ptr<mImage>(), 0, 0, 2, 2, mGraphics::TRANS_ROT90, 5, 5, 0, true);
        gr.drawRegion(withoutImage, 0, 0, 2, 2, mGraphics::TRANS_NONE, 5, 5, 0, false);
    });
    EXPECT_TRUE(blank(shown));
}

TEST_F(mGraphicsTest, TranslationAccumulatesInDevicePixelsAndReadsBackInLogicalOnes) {
    mGraphics::zoomLevel = 2;
    g->translate(5, 0);
    g->translate(-2, 7);
    // The field holds (5 - 2) * 2 = 6 device pixels and the getter divides by the zoom again,
    // giving 3.
    EXPECT_EQ(g->translateX, 6);
    EXPECT_EQ(g->getTranslateX(), 3);
    EXPECT_EQ(g->getTranslateY(), 7);
    EXPECT_TRUE(g->isTranslate);
    g->translate(-3, -7);
    // The flag drops once both offsets are back at zero, rather than staying set after the first
    // translate.
    EXPECT_FALSE(g->isTranslate);
}

TEST_F(mGraphicsTest, ClipKeepsTheTranslationOfTheMomentItWasSet) {
    mGraphics::zoomLevel = 2;
    const gdx::Pixmap shown = draw([](mGraphics& gr) {
        gr.setColor(0xFF0000);
        gr.translate(5, 4);
        gr.setClip(0, 0, 3, 2);  // logical (5, 4) to (8, 6)
        // Undoing the translation must not move the clip: it stays at device (10, 8) to (16, 12),
        // although the fill now starts from the untranslated origin.
        gr.translate(-5, -4);
        gr.fillRect(0, 0, 20, 20, true);
        // The getters give back the coordinates handed to setClip, not the translated 5 and 4.
        EXPECT_EQ(gr.getClipX(), 0);
        EXPECT_EQ(gr.getClipY(), 0);
    });
    // Full red shows as 0xFE because components are divided by 256: 255 / 256 of 255 is about 254.
    const vk2test::Legend legend = {{'.', kBlack}, {'#', 0xFE0000FF}};
    EXPECT_TRUE(vk2test::matchesPixels(shown, 9, 7,
                                       {
                                           "........",
                                           ".######.",
                                           ".######.",
                                           ".######.",
                                           ".######.",
                                           "........",
                                       },
                                       legend));
}

TEST_F(mGraphicsTest, ClipAppliesOnlyToDrawsThatAskForItAndEndsWithTheFrame) {
    auto img = image({kWhite, kWhite, kWhite, kWhite}, 2, 2);
    const gdx::Pixmap shown = draw([&](mGraphics& gr) {
        // The last argument of each draw decides whether this clip counts. The first image passes
        // false and appears whole; the second passes true and keeps one of its four pixels.
        gr.setClip(0, 0, 1, 1);
        gr.drawImage(img, 10, 10, 0, false);
        gr.drawImage(img, 0, 0, 0, true);
    });
    const vk2test::Legend legend = {{'.', kBlack}, {'#', 0xFFFFFFFF}};
    EXPECT_TRUE(vk2test::matchesPixels(shown, 0, 0, {"#.", ".."}, legend));
    EXPECT_TRUE(vk2test::matchesPixels(shown, 10, 10, {"##", "##"}, legend));

    // Ending the frame drops the clip, so the next frame's draw shows the whole image even though
    // it asks for clipping.
    EXPECT_FALSE(g->isClip);
    const gdx::Pixmap next = draw([&](mGraphics& gr) {
        EXPECT_EQ(gr.getClipWidth(), 0);
        gr.drawImage(img, 0, 0, 0, true);
    });
    EXPECT_TRUE(vk2test::matchesPixels(next, 0, 0, {"##", "##"}, legend));
}

TEST_F(mGraphicsTest, ClipOfNoSizeBecomesOneLogicalPixel) {
    mGraphics::zoomLevel = 2;
    const gdx::Pixmap shown = draw([](mGraphics& gr) {
        gr.setColor(0x00FF00);
        // A width of 0 and a height of -5 are both raised to 1 logical pixel, which is 2 device
        // pixels at this zoom. The visible block therefore starts at device (6, 8).
        gr.setClip(3, 4, 0, -5);
        gr.fillRect(0, 0, 30, 30, true);
    });
    // clipW and clipH are in device pixels, unlike the arguments of setClip.
    EXPECT_EQ(g->clipW, 2);
    EXPECT_EQ(g->clipH, 2);
    const vk2test::Legend legend = {{'.', kBlack}, {'#', 0x00FE00FF}};
    EXPECT_TRUE(vk2test::matchesPixels(shown, 5, 7, {"....", ".##.", ".##.", "...."}, legend));
}

TEST_F(mGraphicsTest, ClipThatLeavesNothingVisibleSkipsTheDrawAndKeepsOtherScissors) {
    // Someone else's scissor over the lower-left corner (GL window coordinates); our clip lies in
    // the upper-right corner, so the two have nothing in common.
    const gdx::Pixmap shown = draw([](mGraphics& gr) {
        // With the origin at the bottom, this rectangle covers rows 48 to 63 of the captured
        // picture, while the clip set below occupies rows 2 to 11.
        ASSERT_TRUE(gdx::ScissorStack::pushScissors(gdx::Rectangle(0, 0, 16, 16)));
        gr.setColor(0xFFFFFF);
        gr.setClip(50, 2, 10, 10);
        gr.fillRect(0, 0, 64, 64, true);
        // Still one entry: the skipped draw neither left its own scissor behind nor popped the one
        // it did not push.
        EXPECT_EQ(gdx::ScissorStack::size(), 1);
        // Lies inside the foreign scissor and asks for no clip, so it must appear, proving that
        // drawing goes on normally after the skipped call.
        gr.fillRect(0, 60, 2, 2, false);
        gdx::ScissorStack::popScissors();
    });
    const vk2test::Legend legend = {{'.', kBlack}, {'#', 0xFEFEFEFF}};
    EXPECT_TRUE(vk2test::matchesPixels(shown, 0, 59, {"...", "##.", "##."}, legend));
    EXPECT_TRUE(vk2test::matchesPixels(shown, 50, 2, {"...", "..."}, legend));
}

TEST_F(mGraphicsTest, ColourComponentsAreScaledByOneOver256) {
    struct Case {
        std::function<void(mGraphics&)> set;
        float r, green, blue, alpha;
        uint32_t shown;
    };
    // Each case gives the stored floats and the colour seen on screen. For 190 that is 190 / 256 *
    // 255, about 189.3 or 0xBD; for 0x10 it is about 15.9. Half alpha over black halves full red
    // to 127, or 0x7F.
    const Case cases[] = {
        {[](mGraphics& gr) { gr.setColor(0xFFFFFF); }, 0.99609375f, 0.99609375f, 0.99609375f, 1, 0xFEFEFEFF},
        {[](mGraphics& gr) { gr.setColor(190, 190, 190); }, 190 / 256.0f, 190 / 256.0f, 190 / 256.0f, 1,
         0xBDBDBDFF},
        {[](mGraphics& gr) { gr.setColor(0x102030); }, 16 / 256.0f, 32 / 256.0f, 48 / 256.0f, 1, 0x0F1F2FFF},
        {[](mGraphics& gr) { gr.setColor(0xFF0000, 0.5f); }, 0.99609375f, 0, 0, 0.5f, 0x7F0000FF},
    };
    for (const Case& c : cases) {
        const gdx::Pixmap shown = draw([&](mGraphics& gr) {
            c.set(gr);
            gr.fillRect(1, 1, 2, 2, false);
        });
        EXPECT_FLOAT_EQ(g->r, c.r);
        EXPECT_FLOAT_EQ(g->b, c.green);  // `b` holds green
        EXPECT_FLOAT_EQ(g->gl, c.blue);  // and `gl` blue
        EXPECT_FLOAT_EQ(g->a, c.alpha);
        // A tolerance of 1 per channel absorbs the difference between rounding and cutting off:
        // 15.9 may show as 0x0F or 0x10.
        EXPECT_TRUE(vk2test::sameColor(shown.getPixel(2, 2), c.shown, 1))
            << vk2test::hex(shown.getPixel(2, 2));
    }
}

// Filled shapes cover exactly w x h, while an outline runs through x + w and y + h, so drawRect
// with 3 x 2 touches 4 x 3 pixels. The round variants come out with square corners, and fillArc
// fills its whole box whatever the angles.
TEST_F(mGraphicsTest, RectanglesCoverTheirSizeAndOutlinesOnePixelMore) {
    const vk2test::Legend legend = {{'.', kBlack}, {'#', 0xFEFEFEFF}};
    const gdx::Pixmap shown = draw([](mGraphics& gr) {
        gr.setColor(0xFFFFFF);
        gr.fillRect(1, 1, 3, 2, false);
        gr.drawRect(10, 1, 3, 2, false);
        gr.drawRect(20, 1, 0, 0, false);   // a single pixel
        gr.fillRect(30, 1, -2, 5, false);  // negative: nothing
        gr.fillRect(30, 1, 0, 5, false);   // zero: nothing visible
        gr.fillRoundRect(1, 10, 3, 2, 4, 4, false);
        gr.drawRoundRect(10, 10, 3, 2, 4, 4, false);
        gr.fillArc(20, 10, 2, 2, 0, 90, false);
    });
    EXPECT_TRUE(vk2test::matchesPixels(shown, 0, 0,
                                       {
                                           "..............................",
                                           ".###......####......#.........",
                                           ".###......#..#................",
                                           "..........####................",
                                           "..............................",
                                       },
                                       legend));
    // Covers the area around both degenerate fills, including the two columns left of x = 30 that
    // a negative width could reach.
    EXPECT_TRUE(vk2test::matchesPixels(shown, 28, 0, {"....", "....", "....", "....", "....", "....", "...."},
                                       legend));
    EXPECT_TRUE(vk2test::matchesPixels(shown, 0, 9,
                                       {
                                           "........................",
                                           ".###......####......##..",
                                           ".###......#..#......##..",
                                           "..........####..........",
                                           "........................",
                                       },
                                       legend));

    mGraphics::zoomLevel = 2;
    const gdx::Pixmap zoomed = draw([](mGraphics& gr) {
        gr.setColor(0xFFFFFF);
        gr.drawRect(2, 2, 1, 1, false);
    });
    // The outline spans 2 x 2 logical pixels, each 2 x 2 device pixels, so its four sides meet and
    // leave no hole.
    EXPECT_TRUE(vk2test::matchesPixels(zoomed, 3, 3,
                                       {
                                           "......",
                                           ".####.",
                                           ".####.",
                                           ".####.",
                                           ".####.",
                                           "......",
                                       },
                                       legend));
}

TEST_F(mGraphicsTest, LinesRunFromTheStartPointOneLogicalPixelThick) {
    mGraphics::zoomLevel = 2;
    const gdx::Pixmap shown = draw([](mGraphics& gr) {
        gr.setColor(0xFF0000);
        // Covers device x 4 to 11 and y 6 to 7: the length is (6 - 2) * 2 = 8, so the end point's
        // own pixel is not painted.
        gr.drawLine(2, 3, 6, 3, false);  // rightward: the strip lies below the line
        gr.setColor(0x00FF00);
        // The strip keeps to the same side relative to its direction. Turned to point downward, it
        // covers device x 38 to 39, just left of 20 * 2 = 40.
        gr.drawLine(20, 2, 20, 5, false);  // downward: the strip lies left of it
    });
    const vk2test::Legend legend = {{'.', kBlack}, {'R', 0xFE0000FF}, {'G', 0x00FE00FF}};
    EXPECT_TRUE(vk2test::matchesPixels(shown, 3, 5, {"..........", ".RRRRRRRR.", ".RRRRRRRR.", ".........."},
                                       legend));
    EXPECT_TRUE(vk2test::matchesPixels(
        shown, 37, 3, {"....", ".GG.", ".GG.", ".GG.", ".GG.", ".GG.", ".GG.", "...."}, legend));
    // With y growing downward, a line going straight up has an angle of 270 and not -90, so
    // negative angles are brought into the range from 0 upward.
    EXPECT_FLOAT_EQ(mGraphics::getAngle(0, 0, 0, -1), 270);
    EXPECT_FLOAT_EQ(mGraphics::getAngle(0, 0, -1, 0), 180);
}

// Both lines have the same RGB and differ only in alpha. If their textures were looked up by RGB
// alone, the second line would come out as opaque as the first.
TEST_F(mGraphicsTest, LineTexturesKeepTheirAlphaApart) {
    const gdx::Pixmap shown = draw([](mGraphics& gr) {
        gr.setColor(0xFFFFFF, 1.0f);
        gr.drawLine(0, 1, 4, 1, false);
        gr.setColor(0xFFFFFF, 0.5f);
        gr.drawLine(0, 3, 4, 3, false);
    });
    EXPECT_TRUE(vk2test::sameColor(shown.getPixel(1, 1), 0xFEFEFEFF, 1));
    EXPECT_TRUE(vk2test::sameColor(shown.getPixel(1, 3), 0x7F7F7FFF, 2))
        << vk2test::hex(shown.getPixel(1, 3));
}

TEST_F(mGraphicsTest, FullColourCacheIsEmptiedWithoutLosingQueuedDraws) {
    const gdx::Pixmap shown = draw([](mGraphics& gr) {
        // A visible rectangle still waiting in the batch when the cache overflows.
        gr.setColor(0x00FF00);
        gr.fillRect(1, 1, 2, 2, false);
        // Each new colour adds a cached texture even for a rectangle of no size, so this fills the
        // cache without painting anything. Together with the green one, that makes
        // MAX_CACHED_TEXTURES + 1 entries.
        for (int i = 1; i <= mGraphics::MAX_CACHED_TEXTURES; ++i) {
            gr.setColor(i);
            gr.fillRect(0, 0, 0, 0, false);
        }
        ASSERT_EQ(mGraphics::cachedTextures.size(), mGraphics::MAX_CACHED_TEXTURES + 1);
        // Taken before the overflow, because afterwards the cache no longer holds it and its
        // disposal could not be checked.
        auto older = mGraphics::cachedTextures.get(mGraphics::cachedTextures.keys().front());
        gr.setColor(0xFF0000);
        gr.fillRect(5, 1, 2, 2, false);
        // Red is the one entry left: the cache is emptied first and the new texture is added after
        // that.
        EXPECT_EQ(mGraphics::cachedTextures.size(), 1);
        EXPECT_TRUE(older->isDisposed());
        // Colours used before the overflow are made again.
        gr.setColor(0x00FF00);
        gr.fillRect(9, 1, 2, 2, false);
        EXPECT_EQ(mGraphics::cachedTextures.size(), 2);
    });
    // This green rectangle was queued before its texture was disposed, so it shows only if the
    // batch is flushed before the cache is emptied.
    EXPECT_EQ(shown.getPixel(1, 1), 0x00FE00FFu);
    EXPECT_EQ(shown.getPixel(5, 1), 0xFE0000FFu);
    EXPECT_EQ(shown.getPixel(9, 1), 0x00FE00FFu);
}

// Turning an upright image about its centre has to give the same frame as drawing it with the
// matching transform. Both sides of the 4 x 2 image are even, so its centre falls on a pixel
// corner and a quarter turn maps whole pixels onto whole pixels.
TEST_F(mGraphicsTest, RotationTurnsImagesAboutTheirPivotAtEveryZoom) {
    auto img = image({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, kWhite, 0x808080}, 4, 2);
    const int centre = mGraphics::VCENTER | mGraphics::HCENTER;
    struct Case {
        float angle;
        int transform;
    };
    for (int zoom : {1, 2}) {
        mGraphics::zoomLevel = zoom;
        for (const Case c : {Case{90, mGraphics::TRANS_ROT90}, Case{180, mGraphics::TRANS_ROT180},
                             Case{270, mGraphics::TRANS_ROT270}}) {
            SCOPED_TRACE(::testing::Message() << "zoom " << zoom << ", angle " << c.angle);
            const gdx::Pixmap rotated = draw([&](mGraphics& gr) {
                gr.rotate(c.angle, 2, 1);
                gr.drawImage(img, 20, 20, centre, false);
                // Rotation stays in force until reset; without this line the reference frame drawn
                // next would be turned as well.
                gr.resetRotate();
            });
            const gdx::Pixmap reference = draw(
                [&](mGraphics& gr) { gr.drawRegion(img, 0, 0, 4, 2, c.transform, 20, 20, centre, false); });
            // Two empty frames would also compare equal, so the rotated one must show something.
            EXPECT_FALSE(blank(rotated));
            EXPECT_TRUE(sameFrame(rotated, reference));
        }
    }
}

TEST_F(mGraphicsTest, RotationLastsUntilResetEvenAcrossFrames) {
    auto img = image({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, kWhite, 0x808080}, 4, 2);
    const int centre = mGraphics::VCENTER | mGraphics::HCENTER;
    const auto drawIt = [&](mGraphics& gr) { gr.drawImage(img, 20, 20, centre, false); };
    const gdx::Pixmap upright = draw(drawIt);
    // Leaves out resetRotate on purpose, so that the rotation carries over into the frames that
    // follow.
    const gdx::Pixmap turned = draw([&](mGraphics& gr) {
        gr.rotate(90, 2, 1);
        drawIt(gr);
    });
    EXPECT_FALSE(sameFrame(turned, upright));
    // An angle of 0 is not a way to turn the image upright again: the earlier 90 degrees stay in
    // force until resetRotate.
    g->rotate(0, 0, 0);  // an angle of 0 changes nothing
    EXPECT_TRUE(sameFrame(draw(drawIt), turned));
    g->resetRotate();
    EXPECT_TRUE(sameFrame(draw(drawIt), upright));
}

// Adds a white and a grey texel side by side, so mirroring is visible. The base SetUp has to run
// first, because it resets the static state, after which the zoom is set to 2.
class FxDrawTest : public mGraphicsTest {
protected:
    void SetUp() override {
        mGraphicsTest::SetUp();
        mGraphics::zoomLevel = 2;
        img = image({kWhite, 0x808080}, 2, 1);
        region = gdx::TextureRegion(img->image->texture);
    }
    // The region at logical (10, 10) with its pivot at its centre, two device pixels per texel.
    gdx::Pixmap fx(bool flip, float red, float green, float blue, float alpha) {
        return draw([&](mGraphics& gr) {
            const bool begun = gr.fxBegin();
            // The pivot goes to device (20, 20). It is one texel from the left edge and each texel
            // is 2 pixels wide, so the region covers x 18 to 21 and y 20 to 21.
            gr.fxDraw(&region, 10, 10, 1, 0, 2, 2, 0, flip, red, green, blue, alpha);
            gr.fxEnd(begun);
            // The tint passes through the batch's colour, which must be white again afterwards, or
            // later draws would be tinted too.
            EXPECT_EQ(batch->getColor(), gdx::Color::White);
        });
    }

    std::shared_ptr<mImage> img;
    gdx::TextureRegion region;
};

TEST_F(FxDrawTest, TintsFadesAndMirrorsInPlace) {
    struct Case {
        const char* name;
        bool flip;
        float red, green, blue, alpha;
        uint32_t left, right;  // device x 18-19 and 20-21 of row 20
    };
    // Tint multiplies the texel and alpha then blends with black: grey 0x80 at half alpha gives
    // 0x40. An alpha above 1 acts as 1, and 0.003 is less than one step of 1/255, about 0.0039, so
    // nothing shows.
    const Case cases[] = {
        {"plain", false, 1, 1, 1, 1, 0xFFFFFFFF, 0x808080FF},
        {"mirrored", true, 1, 1, 1, 1, 0x808080FF, 0xFFFFFFFF},
        {"tinted", false, 1, 0.5f, 0, 1, 0xFF7F00FF, 0x804000FF},
        {"half alpha", false, 1, 1, 1, 0.5f, 0x808080FF, 0x404040FF},
        {"alpha above 1", false, 1, 1, 1, 2.0f, 0xFFFFFFFF, 0x808080FF},
        {"alpha 0.003", false, 1, 1, 1, 0.003f, kBlack, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gdx::Pixmap shown = fx(c.flip, c.red, c.green, c.blue, c.alpha);
        // The left half is sampled on row 21 and the right half on row 20, so both device rows of
        // the region get checked.
        for (int x : {18, 19})
            EXPECT_TRUE(vk2test::sameColor(shown.getPixel(x, 21), c.left, 2))
                << vk2test::hex(shown.getPixel(x, 21));
        for (int x : {20, 21})
            EXPECT_TRUE(vk2test::sameColor(shown.getPixel(x, 20), c.right, 2))
                << vk2test::hex(shown.getPixel(x, 20));
        // These three pixels border the region on the left, right and bottom, and catch a draw
        // that is too large or shifted.
        EXPECT_EQ(shown.getPixel(17, 20), kBlack);
        EXPECT_EQ(shown.getPixel(22, 20), kBlack);
        EXPECT_EQ(shown.getPixel(18, 22), kBlack);
    }
}

TEST_F(FxDrawTest, FollowsTheTranslationAndTheClipOnlyInsideFxBegin) {
    // No clip is set yet, so there is nothing to put in force and fxBegin answers false; fxEnd
    // takes that answer back to know whether it has something to undo.
    EXPECT_FALSE(g->fxBegin());
    const gdx::Pixmap shown = draw([&](mGraphics& gr) {
        gr.translate(5, 0);
        gr.setClip(0, 0, 5, 32);  // logical x 5 to 10 once translated: device x < 20
        gr.fxDraw(&region, 10, 2, 1, 0, 2, 2, 0, false, 1, 1, 1, 1);  // unclipped
        const bool begun = gr.fxBegin();
        EXPECT_TRUE(begun);
        // The translation puts the pivot at (5 + 5) * 2 = 20, exactly on the clip's right edge, so
        // the white texel stays and the grey one is cut off.
        gr.fxDraw(&region, 5, 10, 1, 0, 2, 2, 0, false, 1, 1, 1, 1);  // white 18-19, grey 20-21 clipped
        // A clipped draw between fxBegin and fxEnd leaves the effect's clip in force.
        gr.setColor(0x0000FF);
        // Once translated, it would run across device x 0 to 59, and the clip stops it at 20.
        gr.fillRect(-5, 20, 30, 1, true);
        // Repeats the first effect lower down: had the clipped fill removed the effect's scissor,
        // the grey texel would now show at x = 20.
        gr.fxDraw(&region, 5, 14, 1, 0, 2, 2, 0, false, 1, 1, 1, 1);
        gr.fxEnd(begun);
    });
    // Unclipped, translated: pivot at device 30, white at 28-29, grey at 30-31.
    EXPECT_EQ(shown.getPixel(28, 4), 0xFFFFFFFFu);
    EXPECT_EQ(shown.getPixel(31, 4), 0x808080FFu);
    EXPECT_EQ(shown.getPixel(18, 20), 0xFFFFFFFFu);
    EXPECT_EQ(shown.getPixel(19, 21), 0xFFFFFFFFu);
    EXPECT_EQ(shown.getPixel(20, 20), kBlack);
    EXPECT_EQ(shown.getPixel(21, 21), kBlack);
    EXPECT_EQ(shown.getPixel(19, 40), 0x0000FEFFu);
    EXPECT_EQ(shown.getPixel(20, 40), kBlack);
    EXPECT_EQ(shown.getPixel(18, 28), 0xFFFFFFFFu);
    EXPECT_EQ(shown.getPixel(20, 28), kBlack);
    // What fxBegin and the clipped fill pushed has been popped again, leaving no scissor for later
    // frames.
    EXPECT_EQ(gdx::ScissorStack::size(), 0);
}

}  // namespace
