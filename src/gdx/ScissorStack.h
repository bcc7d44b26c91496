#pragma once
// A stack of scissor rectangles in GL window coordinates (pixels, origin bottom-left). Each pushed
// rectangle is intersected with the one below it; the top of the stack clips every draw until it is
// popped. Static; render thread only. Flush batches before pushing and popping, so that earlier draws
// are not clipped by the new rectangle.

#include <vector>

#include "gdx/Rectangle.h"

namespace gdx {

class Matrix4;
class OrthographicCamera;

class ScissorStack {
public:
    // Rounds the rectangle to whole pixels (negative sizes turned around), intersects it with the top
    // of the stack and, when the result is at least 1 x 1, pushes it and applies it: true. Otherwise
    // nothing changes: false.
    static bool pushScissors(Rectangle scissor);
    // Removes the top rectangle and applies the one below (or turns clipping off). Returns the popped
    // rectangle; popping an empty stack throws std::logic_error.
    static Rectangle popScissors();
    static const Rectangle* peekScissors();

    // The window rectangle of a world area: the area's corners through the batch transform and the
    // camera onto the viewport (the whole back buffer, or the given GL viewport).
    static void calculateScissors(const OrthographicCamera& camera, const Matrix4& batchTransform,
                                  const Rectangle& area, Rectangle& scissor);
    static void calculateScissors(const OrthographicCamera& camera, float viewportX, float viewportY,
                                  float viewportWidth, float viewportHeight, const Matrix4& batchTransform,
                                  const Rectangle& area, Rectangle& scissor);

    // Empties the stack and turns clipping off (backend start and tests).
    static void reset();
    static int size() { return static_cast<int>(scissors_.size()); }

private:
    static std::vector<Rectangle> scissors_;
};

}  // namespace gdx
