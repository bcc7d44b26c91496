/*
 * Builds the camera's matrices and converts points between world and window coordinates with them.
 * project uses combined and unproject its inverse, both computed by update(), so a changed field
 * or a translate has no effect on them until update() runs again.
 */
#include "gdx/OrthographicCamera.h"

#include "gdx/Gdx.h"
#include "gdx/Graphics.h"

namespace gdx {

namespace {

// The back buffer's size, or the viewport's own extent when no backend runs (pure maths in tests).
float screenHeight(float viewportY, float viewportHeight) {
    return Gdx::graphics ? static_cast<float>(Gdx::graphics->getHeight()) : viewportY + viewportHeight;
}

}  // namespace

OrthographicCamera::OrthographicCamera(float width, float height)
    : viewportWidth(width), viewportHeight(height) {
    update();
}

void OrthographicCamera::setToOrtho(bool yDown, float width, float height) {
    // Direction turns together with up: looking along +z with up at -y keeps x pointing right,
    // whereas turning up alone would mirror the picture.
    if (yDown) {
        up.set(0, -1, 0);
        direction.set(0, 0, 1);
    } else {
        up.set(0, 1, 0);
        direction.set(0, 0, -1);
    }
    // Half the visible size, so that (0, 0) lands on the corner: 800 x 480 at zoom 1 gives (400,
    // 240).
    position.set(zoom * width / 2.0f, zoom * height / 2.0f, 0);
    viewportWidth = width;
    viewportHeight = height;
    update();
}

void OrthographicCamera::update() {
    projection.setToOrtho(zoom * -viewportWidth / 2, zoom * viewportWidth / 2, zoom * -viewportHeight / 2,
                          zoom * viewportHeight / 2, near, far);
    Vector3 target = position;
    target.add(direction);
    view.setToLookAt(position, target, up);
    combined = projection;
    // Projection times view, so a point goes through the view first.
    combined.mul(view);
    invProjectionView = combined;
    invProjectionView.inv();
}

void OrthographicCamera::translate(float x, float y) {
    position.add(Vector3(x, y, 0));
}

Vector3& OrthographicCamera::unproject(Vector3& screen) const {
    const float w = Gdx::graphics ? static_cast<float>(Gdx::graphics->getWidth()) : viewportWidth;
    const float h = Gdx::graphics ? static_cast<float>(Gdx::graphics->getHeight()) : viewportHeight;
    return unproject(screen, 0, 0, w, h);
}

Vector3& OrthographicCamera::unproject(Vector3& screen, float viewportX, float viewportY, float vpWidth,
                                       float vpHeight) const {
    // Screen y grows downwards from the top; GL window y upwards from the bottom.
    const float x = screen.x - viewportX;
    // With a 480-pixel back buffer and a viewport filling it, a touch at y = 0 becomes 480 here
    // and 1 below, the top edge of clip space.
    const float y = screenHeight(viewportY, vpHeight) - screen.y - viewportY;
    screen.x = 2 * x / vpWidth - 1;
    screen.y = 2 * y / vpHeight - 1;
    screen.z = 2 * screen.z - 1;
    return screen.prj(invProjectionView);
}

Vector3& OrthographicCamera::project(Vector3& world) const {
    const float w = Gdx::graphics ? static_cast<float>(Gdx::graphics->getWidth()) : viewportWidth;
    const float h = Gdx::graphics ? static_cast<float>(Gdx::graphics->getHeight()) : viewportHeight;
    return project(world, 0, 0, w, h);
}

Vector3& OrthographicCamera::project(Vector3& world, float viewportX, float viewportY, float vpWidth,
                                     float vpHeight) const {
    world.prj(combined);
    // Maps [-1, 1] onto the viewport: for a width of 800 at 0, x = 0 becomes 400.
    world.x = vpWidth * (world.x + 1) / 2 + viewportX;
    world.y = vpHeight * (world.y + 1) / 2 + viewportY;
    world.z = (world.z + 1) / 2;
    return world;
}

}  // namespace gdx
