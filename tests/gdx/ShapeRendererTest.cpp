/*
 * Draws rectangles, thick lines and circles into a small headless surface, captures the frame and
 * compares pixels with the expected colours. The coverage tests share one helper that clears to
 * black and draws in white, while the blending and misuse tests drive the renderer themselves.
 * Shapes are accepted only between begin and end.
 */
#include <gtest/gtest.h>

#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/ShapeRenderer.h"
#include "support/GoldenImage.h"
#include "support/HeadlessFixture.h"

using namespace gdx;
using vk2test::HeadlessFixture;

namespace {

const vk2test::Legend kLegend{{'.', 0x000000FF}, {'#', 0xFFFFFFFF}};

template <typename Draw>
Pixmap drawShapes(HeadlessFixture& fx, Draw draw) {
    // The camera spans 16 x 16 units with y down, so on a 16 x 16 fixture one unit is one pixel.
    ShapeRenderer shapes;
    OrthographicCamera camera;
    camera.setToOrtho(true, 16, 16);
    fx.frame([&] {
        gl::glClearColor(0, 0, 0, 1);
        gl::glClear(gl::GL_COLOR_BUFFER_BIT);
        shapes.setProjectionMatrix(camera.combined);
        shapes.begin();
        shapes.setColor(1, 1, 1, 1);
        draw(shapes);
        shapes.end();
    });
    return fx.capture();
}

}  // namespace

TEST(ShapeRendererTest, RectanglesAndAlignedLinesCoverExactPixels) {
    struct Case {
        const char* name;
        void (*draw)(ShapeRenderer&);
        // Starting at (1, 1), one pixel before the shapes, puts a border of '.' around them that
        // catches spilling.
        std::vector<std::string> rows;  // from (1, 1)
    };
    // In the fractional case x runs from 1.6 to 3.6, holding the centres 2.5 and 3.5 but not 1.5,
    // so columns 2 and 3 are filled.
    const Case cases[] = {
        {"rect", [](ShapeRenderer& s) { s.rect(2, 2, 3, 2); }, {".....", ".###.", ".###.", "....."}},
        {"horizontal line 2 thick",
         [](ShapeRenderer& s) { s.rectLine(2, 3, 6, 3, 2); },
         {".....", ".####", ".####", "....."}},
        {"vertical line 1 thick, drawn upwards",
         [](ShapeRenderer& s) { s.rectLine(2.5f, 5, 2.5f, 2, 1); },
         {"...", ".#.", ".#.", ".#.", "..."}},
        {"fractional edges cover the pixels whose centres they hold",
         [](ShapeRenderer& s) { s.rect(1.6f, 2.4f, 2, 1.2f); },
         {"....", ".##.", ".##.", "...."}},
    };
    for (const Case& c : cases) {
        HeadlessFixture fx(16, 16);
        EXPECT_TRUE(vk2test::matchesPixels(drawShapes(fx, c.draw), 1, 1, c.rows, kLegend)) << c.name;
    }
}

TEST(ShapeRendererTest, SlantedLinesAndCirclesCoverTheirShape) {
    HeadlessFixture fx(16, 16);
    const Pixmap line = drawShapes(fx, [](ShapeRenderer& s) { s.rectLine(1, 1, 14, 14, 2); });
    EXPECT_EQ(line.getPixel(7, 7), 0xFFFFFFFFu);
    // About 6.4 units from the diagonal, so filling the line's bounding box would fail here.
    EXPECT_EQ(line.getPixel(12, 3), 0x000000FFu);
    const Pixmap circle = drawShapes(fx, [](ShapeRenderer& s) { s.circle(8, 8, 5, 24); });
    EXPECT_TRUE(vk2test::matchesPixels(circle, 4, 7, {"########"}, kLegend));
    EXPECT_TRUE(vk2test::matchesPixels(circle, 0, 0, {"...", "..."}, kLegend));
    // This pixel's centre lies 6.5 from the circle's middle, beyond the radius of 5.
    EXPECT_EQ(circle.getPixel(14, 8), 0x000000FFu);
}

TEST(ShapeRendererTest, BlendsOnlyWhenGlBlendingIsOn) {
    HeadlessFixture fx(16, 16);
    ShapeRenderer shapes;
    for (bool blending : {true, false}) {
        fx.frame([&] {
            gl::glClearColor(0, 0, 1, 1);
            gl::glClear(gl::GL_COLOR_BUFFER_BIT);
            if (blending)
                gl::glEnable(gl::GL_BLEND);
            else
                gl::glDisable(gl::GL_BLEND);
            shapes.begin();
            shapes.setColor(1, 0, 0, 0.5f);
            shapes.rect(0, 0, 16, 16);
            shapes.end();
        });
        // Blended, half red over blue gives red 127 and blue 255 - 127 = 128; unblended, the
        // source is stored with its own alpha, 127.
        const uint32_t expected = blending ? 0x7F0080FFu : 0xFF00007Fu;
        EXPECT_TRUE(vk2test::sameColor(fx.capture().getPixel(3, 3), expected, 2))
            << "blending " << blending << ": " << vk2test::hex(fx.capture().getPixel(3, 3));
    }
}

TEST(ShapeRendererTest, DrawingOutsideBeginEndThrows) {
    HeadlessFixture fx(4, 4);
    ShapeRenderer shapes;
    EXPECT_THROW(shapes.rect(0, 0, 1, 1), std::logic_error);
    EXPECT_THROW(shapes.end(), std::logic_error);
    shapes.begin();
    EXPECT_THROW(shapes.begin(), std::logic_error);
    // The refused second begin must leave the first one open, or this end would throw.
    shapes.end();
}
