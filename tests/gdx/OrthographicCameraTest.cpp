#include <gtest/gtest.h>

#include "gdx/OrthographicCamera.h"
#include "support/HeadlessFixture.h"

using namespace gdx;

// Screen points (top-left origin) back to the game's y-down world, through the whole screen and
// through a game viewport that leaves a pad below it.
TEST(OrthographicCameraTest, UnprojectWithAndWithoutViewport) {
    vk2test::HeadlessFixture fx(720, 1280);
    struct Case {
        float zoom;
        bool viewport;
        float sx, sy, wx, wy;
    };
    const Case cases[] = {
        {1, false, 0, 0, 0, 0},         {1, false, 100, 50, 100, 50},  {1, false, 720, 1280, 720, 1280},
        {1, true, 0, 0, 0, 0},          {1, true, 360, 500, 360, 500}, {1, true, 100, 900, 100, 900},
        {2, false, 360, 640, 360, 640}, {2, false, 0, 0, -360, -640},  {0.5f, true, 0, 0, 180, 250},
    };
    for (const Case& c : cases) {
        OrthographicCamera camera;
        camera.setToOrtho(true, 720, c.viewport ? 1000 : 1280);
        camera.zoom = c.zoom;
        camera.update();
        Vector3 p(c.sx, c.sy, 0);
        if (c.viewport)
            camera.unproject(p, 0, 280, 720, 1000);
        else
            camera.unproject(p);
        EXPECT_NEAR(p.x, c.wx, 1e-3) << c.sx << "," << c.sy << " zoom " << c.zoom;
        EXPECT_NEAR(p.y, c.wy, 1e-3) << c.sx << "," << c.sy << " zoom " << c.zoom;
    }
}

TEST(OrthographicCameraTest, ProjectIsTheInverseOfUnproject) {
    vk2test::HeadlessFixture fx(320, 480);
    OrthographicCamera camera;
    camera.setToOrtho(false, 320, 480);
    Vector3 p(40, 60, 0);
    camera.project(p);
    // y up: world y 60 is GL window y 60.
    EXPECT_NEAR(p.x, 40, 1e-3);
    EXPECT_NEAR(p.y, 60, 1e-3);
    Vector3 s(40, 480 - 60, 0);
    camera.unproject(s);
    EXPECT_NEAR(s.x, 40, 1e-3);
    EXPECT_NEAR(s.y, 60, 1e-3);
}
