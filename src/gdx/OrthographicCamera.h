#pragma once
// An orthographic camera for 2-D drawing: a viewport size in world units, a position (the world point
// at the centre of the view), a zoom (world units per viewport unit) and the matrices built by
// update(). setToOrtho(true, w, h) gives the y-down camera of the game: (0, 0) at the top-left corner.
// Owned by its user; render thread (unproject reads the back-buffer height from Gdx::graphics).

#include "gdx/Matrix4.h"
#include "gdx/Vector3.h"

namespace gdx {

class OrthographicCamera {
public:
    OrthographicCamera() = default;
    OrthographicCamera(float viewportWidth, float viewportHeight);

    // Sets the viewport size, puts (0, 0) at a corner (top-left when yDown, else bottom-left) and
    // updates the matrices.
    void setToOrtho(bool yDown, float viewportWidth, float viewportHeight);
    void setToOrtho(bool yDown) { setToOrtho(yDown, viewportWidth, viewportHeight); }
    // Rebuilds projection, view, combined and its inverse from the fields below.
    void update();
    void translate(float x, float y);

    // Screen coordinates (pixels, origin top-left, y down, as touch events give them) to world
    // coordinates, in place. The viewport is in GL window coordinates (origin bottom-left); the
    // one-argument form uses the whole back buffer.
    Vector3& unproject(Vector3& screen) const;
    Vector3& unproject(Vector3& screen, float viewportX, float viewportY, float viewportWidth,
                       float viewportHeight) const;
    // World coordinates to GL window coordinates (origin bottom-left), in place.
    Vector3& project(Vector3& world) const;
    Vector3& project(Vector3& world, float viewportX, float viewportY, float viewportWidth,
                     float viewportHeight) const;

    Vector3 position;
    Vector3 direction{0, 0, -1};
    Vector3 up{0, 1, 0};
    float zoom = 1;
    float viewportWidth = 0;
    float viewportHeight = 0;
    float near = 0;
    float far = 100;

    Matrix4 projection;
    Matrix4 view;
    Matrix4 combined;
    Matrix4 invProjectionView;
};

}  // namespace gdx
