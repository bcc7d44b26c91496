/*
 * Turns nested clip areas into the single scissor rectangle that Graphics applies. A caller
 * usually projects a world area to window pixels with calculateScissors, pushes the result, draws,
 * and pops. Push and pop both end by handing the new top to Graphics, so the stack and the active
 * clip change together. The stack is one static vector shared by the whole program, and each
 * successful push needs its own pop.
 */
#include "gdx/ScissorStack.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "gdx/Gdx.h"
#include "gdx/Graphics.h"
#include "gdx/Matrix4.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Vector3.h"

namespace gdx {

// Every entry is in whole pixels, at least 1 x 1, and lies inside the entry below it.
std::vector<Rectangle> ScissorStack::scissors_;

namespace {

// Java's Math.round for floats: halves go up.
float roundHalfUp(float v) {
    // -2.5 becomes -2 here, where std::round would give -3.
    return std::floor(v + 0.5f);
}

// Whole pixels, and a positive size (a y-down camera gives a negative height).
void fix(Rectangle& r) {
    r.x = roundHalfUp(r.x);
    r.y = roundHalfUp(r.y);
    r.width = roundHalfUp(r.width);
    r.height = roundHalfUp(r.height);
    // The size is turned first, then subtracted: x 10 with width -4 becomes width 4 at x 6, the
    // same span.
    if (r.width < 0) r.width = -r.width, r.x -= r.width;
    if (r.height < 0) r.height = -r.height, r.y -= r.height;
}

// Null turns clipping off. Without a Graphics nothing is applied, but the stack still works.
void apply(const Rectangle* r) {
    Graphics* g = Gdx::graphics;
    if (!g) return;
    if (!r) {
        g->setScissorTest(false);
        return;
    }
    g->setScissor(PixelRect{static_cast<int>(r->x), static_cast<int>(r->y), static_cast<int>(r->width),
                            static_cast<int>(r->height)});
    g->setScissorTest(true);
}

}  // namespace

bool ScissorStack::pushScissors(Rectangle scissor) {
    fix(scissor);
    if (scissors_.empty()) {
        if (scissor.width < 1 || scissor.height < 1) return false;
    } else {
        const Rectangle& parent = scissors_.back();
        const float minX = std::max(parent.x, scissor.x);
        const float maxX = std::min(parent.x + parent.width, scissor.x + scissor.width);
        // Rectangles that merely touch give 0 and are refused. A parent spanning 0 to 100 and a
        // push of x 80, width 50 leave 80 to 100, width 20. After false the caller must not pop,
        // or it removes the parent's entry.
        if (maxX - minX < 1) return false;
        const float minY = std::max(parent.y, scissor.y);
        const float maxY = std::min(parent.y + parent.height, scissor.y + scissor.height);
        if (maxY - minY < 1) return false;
        scissor = Rectangle(minX, minY, maxX - minX, maxY - minY);
    }
    scissors_.push_back(scissor);
    apply(&scissors_.back());
    return true;
}

Rectangle ScissorStack::popScissors() {
    if (scissors_.empty()) throw std::logic_error("ScissorStack.popScissors without a pushed scissor");
    const Rectangle top = scissors_.back();
    scissors_.pop_back();
    // The entry below was already cut to its own parents when pushed, so applying it alone
    // restores the earlier clip.
    apply(scissors_.empty() ? nullptr : &scissors_.back());
    return top;
}

// The pointer leads into the vector, so it must not be kept across a push, pop or reset.
const Rectangle* ScissorStack::peekScissors() {
    return scissors_.empty() ? nullptr : &scissors_.back();
}

void ScissorStack::calculateScissors(const OrthographicCamera& camera, const Matrix4& batchTransform,
                                     const Rectangle& area, Rectangle& scissor) {
    const float w = Gdx::graphics ? static_cast<float>(Gdx::graphics->getWidth()) : camera.viewportWidth;
    const float h = Gdx::graphics ? static_cast<float>(Gdx::graphics->getHeight()) : camera.viewportHeight;
    calculateScissors(camera, 0, 0, w, h, batchTransform, area, scissor);
}

void ScissorStack::calculateScissors(const OrthographicCamera& camera, float viewportX, float viewportY,
                                     float viewportWidth, float viewportHeight, const Matrix4& batchTransform,
                                     const Rectangle& area, Rectangle& scissor) {
    Vector3 corner(area.x, area.y, 0);
    corner.mul(batchTransform);
    camera.project(corner, viewportX, viewportY, viewportWidth, viewportHeight);
    scissor.x = corner.x;
    scissor.y = corner.y;
    // `area` is read again after scissor.x and scissor.y were written, so the two must be
    // different objects.
    corner.set(area.x + area.width, area.y + area.height, 0);
    corner.mul(batchTransform);
    camera.project(corner, viewportX, viewportY, viewportWidth, viewportHeight);
    scissor.width = corner.x - scissor.x;
    // Negative when the camera's y axis points down; pushScissors turns it around.
    scissor.height = corner.y - scissor.y;
}

void ScissorStack::reset() {
    scissors_.clear();
    apply(nullptr);
}

}  // namespace gdx
