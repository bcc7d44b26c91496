/*
 * Checks how the canvas cuts frames out of a strip and turns images, by following numbered pixels
 * from source to result. numbered() gives every source pixel its own colour and indices() turns
 * the colours of a result back into numbers, so an expected image reads as a list of source
 * positions. Cut and rotated copies are only finished by the next frame, so the tests call
 * screen.frame() before they look at pixels. The last test draws to the screen instead and
 * compares captured frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/SpriteBatch.h"
#include "model/IAction2.h"
#include "support/HeadlessFixture.h"

namespace {

// Opaque ARGB values that tell every pixel apart: value k is 0xFF100000 + k (clear of the
// transparent key 0xFF000001).
std::vector<int32_t> numbered(int count) {
    // The low 20 bits hold the number, so it must stay below 0x100000 for indices() to read it
    // back.
    std::vector<int32_t> out;
    for (int k = 0; k < count; ++k)
        out.push_back(static_cast<int32_t>(0xFF100000u + static_cast<uint32_t>(k)));
    return out;
}

// Which numbered source pixel each pixel of an image holds (-1 for any other value).
std::vector<int> indices(const Image& image) {
    std::vector<int32_t> argb(static_cast<size_t>(image.getWidth() * image.getHeight()));
    image.getRGB(argb, 0, image.getWidth(), 0, 0, image.getWidth(), image.getHeight());
    std::vector<int> out;
    for (int32_t v : argb) {
        const uint32_t u = static_cast<uint32_t>(v);
        // The top 12 bits mark a numbered pixel: 0xFF100020 shifts down to 0xFF1 and yields 0x20,
        // or 32. A transparent pixel lacks the mark and becomes -1.
        out.push_back((u >> 20) == 0xFF1 ? static_cast<int>(u & 0xFFFFF) : -1);
    }
    return out;
}

class CCanvasImagesTest : public ::testing::Test {
protected:
    vk2test::HeadlessFixture screen{48, 48};
};

// A frame is a square as wide as the strip, so frame n starts at pixel n * 16 here and frame 2
// holds 32 to 47.
TEST_F(CCanvasImagesTest, CutImageTakesFrameNOfAVerticalStrip) {
    // Four frames of 4 x 4, one below the other.
    auto strip = mImage::createImageNotRunable(numbered(4 * 16), 4, 16);
    std::shared_ptr<Image> called;
    auto frame2 = CCanvas::cutImage(strip, 2);
    auto frame0 =
        CCanvas::cutImage(strip, 0, IAction2::of([&](const std::shared_ptr<Image>& i) { called = i; }));
    ASSERT_NE(frame2, nullptr);
    // The returned image is an empty shell that is filled in place, so callers can keep the
    // pointer at once but must not rely on its size before the next frame.
    EXPECT_EQ(frame2->getWidth(), 0);  // made at the next frame
    EXPECT_EQ(called, nullptr);

    screen.frame();
    ASSERT_EQ(frame2->getWidth(), 4);
    EXPECT_EQ(frame2->getHeight(), 4);
    EXPECT_EQ(indices(*frame2),
              (std::vector<int>{32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47}));
    // The callback receives the very object that was returned, once it has been filled.
    EXPECT_EQ(called, frame0);
    EXPECT_EQ(indices(*frame0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
}

TEST_F(CCanvasImagesTest, CutImageOutsideTheStripOrWithoutOneGivesNothingToSee) {
    auto strip = mImage::createImageNotRunable(numbered(8), 2, 4);
    // Frames of this strip are 2 x 2, so frame 5 would start at row 10 of an image 4 rows high.
    // The result still has its four pixels, but none comes from the source.
    auto beyond = CCanvas::cutImage(strip, 5);
    screen.frame();
    EXPECT_EQ(indices(*beyond), (std::vector<int>{-1, -1, -1, -1}));

    EXPECT_EQ(CCanvas::cutImage(nullptr, 0), nullptr);
    // An mImage that holds no image is treated like a null one: no shell is made.
    EXPECT_EQ(CCanvas::cutImage(std::make_shared<mImage>(), 0), nullptr);
}

TEST_F(CCanvasImagesTest, RotatedCopiesSampleTheSourceSlightlyMagnified) {
    // 5 x 5 numbered source; index r * 5 + c is row r, column c.
    auto source = Image::createImageNotRunable(numbered(25), 5, 5);
    gdx::SpriteBatch batch;
    mGraphics g(batch);  // the copying form neither draws nor reads it
    struct Case {
        int angle;
        std::vector<int> expected;
    };
    // Both tables fit steps of 262/256 from the centre at 2, rounded down and held inside the
    // image. At 0 degrees, column 1 samples 2 - 1.02 = 0.98, so 0; column 0 samples -0.05, which
    // is held to 0; column 3 samples 3.02, so 3.
    const Case cases[] = {
        // At 0 degrees the scale is 262/256: column and row 1 are never sampled.
        {0, {0,  0,  2,  3,  4,   //
             0,  0,  2,  3,  4,   //
             10, 10, 12, 13, 14,  //
             15, 15, 17, 18, 19,  //
             20, 20, 22, 23, 24}},
        // A quarter turn clockwise on screen: the bottom-left corner comes to the top-left.
        {90, {20, 15, 10, 0, 0,  //
              20, 15, 10, 0, 0,  //
              22, 17, 12, 2, 2,  //
              23, 18, 13, 3, 3,  //
              24, 19, 14, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        std::shared_ptr<Image> rotated;
        CCanvas::rotateImage(source, c.angle, g, 0, 0, false,
                             IAction2::of([&](const std::shared_ptr<Image>& i) { rotated = i; }));
        EXPECT_EQ(rotated, nullptr);
        screen.frame();
        ASSERT_NE(rotated, nullptr);
        EXPECT_EQ(rotated->getWidth(), 5);
        EXPECT_EQ(indices(*rotated), c.expected);
    }
}

TEST_F(CCanvasImagesTest, RotateImageDrawsTheImageTurnedAboutItsCentre) {
    mGraphics::zoomLevel = 2;
    auto img = mImage::createImageNotRunable(numbered(8), 4, 2);
    gdx::OrthographicCamera camera;
    // The true makes y grow downwards, so (10, 10) is counted from the top left corner.
    camera.setToOrtho(true, 48, 48);
    gdx::SpriteBatch batch;
    mGraphics g(batch);
    const auto draw = [&](const std::function<void()>& paint) {
        gdx::Pixmap shown;
        screen.frame([&] {
            gdx::gl::glClearColor(0, 0, 0, 1);
            gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
            batch.setProjectionMatrix(camera.combined);
            g.begin();
            paint();
            g.end();
            // Captured after g.end(), when the batched drawing has reached the buffer, and still
            // within the frame.
            shown = screen.capture();
        });
        return shown;
    };
    const gdx::Pixmap turned = draw([&] { CCanvas::rotateImage(img, 90, g, 10, 10, false); });
    // The same picture drawn by drawRegion with its quarter-turn transform, anchored at its
    // centre, serves as the expected result.
    const gdx::Pixmap reference = draw([&] {
        g.drawRegion(img, 0, 0, 4, 2, mGraphics::TRANS_ROT90, 10, 10, mGraphics::HCENTER | mGraphics::VCENTER,
                     false);
    });
    // The rotation must not stay switched on, or later drawing with the same mGraphics would be
    // turned too.
    EXPECT_FALSE(g.isRorate);
    int differing = 0, lit = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            differing += turned.getPixel(x, y) != reference.getPixel(x, y);
            // Anything but opaque black, the clear colour, counts as drawn.
            lit += turned.getPixel(x, y) != 0x000000FFu;
        }
    EXPECT_EQ(differing, 0);
    // At zoom 2 each of the 8 source pixels covers 2 x 2 screen pixels, 32 in all. Without this
    // check, two blank screens would also count as equal.
    EXPECT_EQ(lit, 8 * 4);
    // zoomLevel is static, so it is put back for the tests that run after this one.
    mGraphics::reset();
}

}  // namespace
