#include <gtest/gtest.h>

#include <memory>

#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/ScissorStack.h"
#include "gdx/SpriteBatch.h"
#include "gdx/Texture.h"
#include "support/GoldenImage.h"
#include "support/HeadlessFixture.h"

using namespace gdx;
using vk2test::HeadlessFixture;

namespace {

std::shared_ptr<Texture> white() {
    Pixmap p(1, 1);
    p.setColor(0xFFFFFFFF);
    p.fill();
    return std::make_shared<Texture>(p);
}

}  // namespace

// The game's clip: a world rectangle under the y-down camera, turned into a window rectangle and
// pushed; a screen-filling draw then covers exactly that rectangle.
TEST(ScissorStackTest, ScissorClipsExactlyAtItsEdges) {
    HeadlessFixture fx(16, 16);
    auto tex = white();
    SpriteBatch batch;
    OrthographicCamera camera;
    camera.setToOrtho(true, 16, 16);
    fx.frame([&] {
        gl::glClearColor(0, 0, 0, 1);
        gl::glClear(gl::GL_COLOR_BUFFER_BIT);
        batch.setProjectionMatrix(camera.combined);
        batch.begin();
        Rectangle scissor;
        ScissorStack::calculateScissors(camera, batch.getTransformMatrix(), Rectangle(3, 2, 5, 4), scissor);
        ASSERT_TRUE(ScissorStack::pushScissors(scissor));
        batch.draw(*tex, 0, 0, 16, 16);
        batch.flush();
        ScissorStack::popScissors();
        batch.end();
    });
    const vk2test::Legend legend{{'.', 0x000000FF}, {'#', 0xFFFFFFFF}};
    EXPECT_TRUE(vk2test::matchesPixels(
        fx.capture(), 2, 1, {".......", ".#####.", ".#####.", ".#####.", ".#####.", "......."}, legend));
}

TEST(ScissorStackTest, PushIntersectsAndPopRestores) {
    HeadlessFixture fx(64, 64);
    fx.frame([&] {
        ASSERT_TRUE(ScissorStack::pushScissors(Rectangle(10, 10, 20, 20)));
        ASSERT_TRUE(ScissorStack::pushScissors(Rectangle(25, 5, 20, 10)));
        EXPECT_EQ(*ScissorStack::peekScissors(), Rectangle(25, 10, 5, 5));
        // Disjoint from the top: refused, nothing changes.
        EXPECT_FALSE(ScissorStack::pushScissors(Rectangle(40, 40, 5, 5)));
        EXPECT_EQ(ScissorStack::size(), 2);
        ScissorStack::popScissors();
        EXPECT_EQ(*ScissorStack::peekScissors(), Rectangle(10, 10, 20, 20));
        ScissorStack::popScissors();
        EXPECT_EQ(ScissorStack::peekScissors(), nullptr);
        EXPECT_THROW(ScissorStack::popScissors(), std::logic_error);
        // A negative size (a y-down camera's) is turned around; an empty one is refused.
        ASSERT_TRUE(ScissorStack::pushScissors(Rectangle(10, 20, 4, -6)));
        EXPECT_EQ(*ScissorStack::peekScissors(), Rectangle(10, 14, 4, 6));
        ScissorStack::popScissors();
        EXPECT_FALSE(ScissorStack::pushScissors(Rectangle(10, 20, 0.4f, 6)));
    });
}

TEST(ScissorStackTest, CalculateScissorsUsesTheGivenViewport) {
    HeadlessFixture fx(100, 200);
    OrthographicCamera camera;
    camera.setToOrtho(true, 100, 120);
    Rectangle out;
    // The game area is the top 120 rows of a 200-row screen: GL viewport y 80.
    ScissorStack::calculateScissors(camera, 0, 80, 100, 120, Matrix4(), Rectangle(10, 20, 30, 40), out);
    EXPECT_FLOAT_EQ(out.x, 10);
    EXPECT_FLOAT_EQ(out.y, 180);
    EXPECT_FLOAT_EQ(out.width, 30);
    EXPECT_FLOAT_EQ(out.height, -40);
}
