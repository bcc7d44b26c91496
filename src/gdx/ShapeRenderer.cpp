/*
 * Queues shapes as untransformed corners between begin and end, and turns them into draw calls in
 * flush. There the corners are mapped to pixels, aligned rectangles become fills, and everything
 * else is gathered into triangle batches, in the order the shapes were added. Matrices and
 * blending are read at flush time and so apply to the whole queue, while the colour is stored with
 * each corner as it is added. A full queue flushes itself, so drawing may happen before end.
 */
#include "gdx/ShapeRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "gdx/Gdx.h"
#include "gdx/Graphics.h"
#include "gdx/RasterRules.h"

namespace gdx {

// flush hands its vertices over by a cast, so the layout has to agree: 8 bytes of position, 4 of
// colour and 8 of texture coordinates.
static_assert(sizeof(SDL_Vertex) == 20, "ShapeRenderer's vertex must match SDL_Vertex");

// The minimum of two triangles leaves room for six vertices, so a quad's four corners fit into an
// empty queue.
ShapeRenderer::ShapeRenderer(int maxTriangles) : maxTriangles_(std::max(2, maxTriangles)) {
    vertices_.reserve(static_cast<size_t>(maxTriangles_) * 3);
    kinds_.reserve(static_cast<size_t>(maxTriangles_));
    geometry_.reserve(static_cast<size_t>(maxTriangles_) * 3);
    if (Gdx::graphics)
        projection_.setToOrtho2D(0, 0, static_cast<float>(Gdx::graphics->getWidth()),
                                 static_cast<float>(Gdx::graphics->getHeight()));
}

ShapeRenderer::~ShapeRenderer() = default;

void ShapeRenderer::begin(ShapeType) {
    if (drawing_) throw std::logic_error("ShapeRenderer.end must be called before begin");
    drawing_ = true;
}

void ShapeRenderer::end() {
    if (!drawing_) throw std::logic_error("ShapeRenderer.begin must be called before end");
    flush();
    drawing_ = false;
}

void ShapeRenderer::checkDrawing() const {
    if (!drawing_) throw std::logic_error("ShapeRenderer.begin must be called before drawing");
}

// Corners already queued belong to the old matrix, so they are drawn before it is replaced.
void ShapeRenderer::setProjectionMatrix(const Matrix4& projection) {
    if (drawing_) flush();
    projection_ = projection;
}

void ShapeRenderer::setTransformMatrix(const Matrix4& transform) {
    if (drawing_) flush();
    transform_ = transform;
}

// Called before a shape's first corner, so that a flush never splits a shape. With the default
// 5000 triangles the limit is 15000 vertices: 3750 quads fit, and the next one flushes first.
void ShapeRenderer::reserveVertices(int count) {
    if (vertices_.size() + static_cast<size_t>(count) > static_cast<size_t>(maxTriangles_) * 3) flush();
}

void ShapeRenderer::addVertex(float x, float y) {
    vertices_.push_back({x, y, Color::toByte(color_.r), Color::toByte(color_.g), Color::toByte(color_.b),
                         Color::toByte(color_.a), 0, 0});
}

void ShapeRenderer::addQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    checkDrawing();
    reserveVertices(4);
    addVertex(x1, y1), addVertex(x2, y2), addVertex(x3, y3), addVertex(x4, y4);
    kinds_.push_back(Kind::Quad);
}

// A negative width or height extends to the other side of (x, y); flush sorts the edges of an
// aligned rectangle by minimum and maximum.
void ShapeRenderer::rect(float x, float y, float width, float height) {
    addQuad(x, y, x, y + height, x + width, y + height, x + width, y);
}

void ShapeRenderer::rectLine(float x1, float y1, float x2, float y2, float width) {
    // Half the thickness on either side of the segment, along its normal.
    float nx = y2 - y1, ny = x1 - x2;
    const float len = std::sqrt(nx * nx + ny * ny);
    // A segment without length keeps a zero normal instead of dividing by zero, and its quad
    // collapses to a point. From (0, 0) to (10, 0) with width 4, the normal is (0, -1) and the
    // corners lie at y = -2 and y = 2.
    if (len != 0) nx /= len, ny /= len;
    const float tx = nx * width * 0.5f, ty = ny * width * 0.5f;
    addQuad(x1 + tx, y1 + ty, x1 - tx, y1 - ty, x2 - tx, y2 - ty, x2 + tx, y2 + ty);
}

void ShapeRenderer::triangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    checkDrawing();
    reserveVertices(3);
    addVertex(x1, y1), addVertex(x2, y2), addVertex(x3, y3);
    kinds_.push_back(Kind::Triangle);
}

void ShapeRenderer::circle(float x, float y, float radius) {
    // Radius 10 gives 6 * 2.15 = 12.9, cut to 12 segments; radius 100 gives 27.
    circle(x, y, radius, std::max(1, static_cast<int>(6 * std::cbrt(radius))));
}

void ShapeRenderer::circle(float x, float y, float radius, int segments) {
    checkDrawing();
    segments = std::max(3, segments);
    const double step = 2 * 3.14159265358979323846 / segments;
    float px = x + radius, py = y;
    for (int i = 1; i <= segments; ++i) {
        // The last point is the starting point itself, not its rounded sine and cosine, so the fan
        // closes without a gap.
        const float nx = i == segments ? x + radius : x + radius * static_cast<float>(std::cos(step * i));
        const float ny = i == segments ? y : y + radius * static_cast<float>(std::sin(step * i));
        triangle(x, y, px, py, nx, ny);
        px = nx, py = ny;
    }
}

void ShapeRenderer::flush() {
    if (kinds_.empty()) return;
    Graphics* g = Gdx::graphics;
    SDL_Renderer* r = g ? g->prepareRenderer() : nullptr;
    if (r) {
        Matrix4 combined = projection_;
        combined.mul(transform_);
        const PixelMapping m = g->mappingFor(combined);
        const auto mode =
            static_cast<SDL_BlendMode>(g->sdlBlendMode(g->isBlending(), g->getBlendSrc(), g->getBlendDst()));
        // Blending an opaque colour gives the colour itself: opaque rectangles become plain fills,
        // and opaque triangles skip the software renderer's temporary surface per blended triangle.
        const auto opaqueMode = [mode](bool opaque) {
            return opaque && mode == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : mode;
        };
        // One translucent corner makes the whole batch keep the blend mode; submit sets this back
        // for the next batch.
        bool geometryOpaque = true;
        auto submit = [&] {
            if (geometry_.empty()) return;
            DrawCall call;
            call.kind = DrawCall::Kind::Geometry;
            call.blend = opaqueMode(geometryOpaque);
            call.vertices = static_cast<uint32_t>(geometry_.size());
            geometryOpaque = true;
            g->draw(call, reinterpret_cast<const DrawVertex*>(geometry_.data()));
            geometry_.clear();
        };
        // Walks the corners by 4 or 3 as each kind tells, so every entry of kinds_ must match
        // corners queued in the same order.
        size_t at = 0;
        for (Kind kind : kinds_) {
            const int n = kind == Kind::Quad ? 4 : 3;
            Vertex v[4];
            float sx[4], sy[4];
            for (int i = 0; i < n; ++i) {
                v[i] = vertices_[at + i];
                sx[i] = v[i].x = m.a * v[i].x + m.b * v[i].y + m.c;
                // Reads the queued corner again because v[i].x already holds the pixel coordinate.
                sy[i] = v[i].y = m.d * vertices_[at + i].x + m.e * vertices_[at + i].y + m.f;
            }
            at += static_cast<size_t>(n);
            if (kind == Kind::Triangle) {
                geometry_.insert(geometry_.end(), v, v + 3);
                geometryOpaque = geometryOpaque && v[0].a == 255 && v[1].a == 255 && v[2].a == 255;
                continue;
            }
            if (!raster::axisAligned(sx, sy)) {
                for (int i : {0, 1, 2, 2, 3, 0}) geometry_.push_back(v[i]);
                geometryOpaque =
                    geometryOpaque && v[0].a == 255 && v[1].a == 255 && v[2].a == 255 && v[3].a == 255;
                continue;
            }
            // An aligned rectangle: exactly the pixels whose centres it covers.
            const int x0 = raster::firstCovered(std::min({sx[0], sx[1], sx[2], sx[3]}));
            // One past the last column, by the same rule as the near edge, so neighbours sharing
            // an edge neither overlap nor leave a gap. From 1.2 to 3.6 gives 1 and 4: three
            // columns.
            const int x1 = raster::firstCovered(std::max({sx[0], sx[1], sx[2], sx[3]}));
            const int y0 = raster::firstCovered(std::min({sy[0], sy[1], sy[2], sy[3]}));
            const int y1 = raster::firstCovered(std::max({sy[0], sy[1], sy[2], sy[3]}));
            // A rectangle lying between pixel centres, such as 1.6 to 2.4, covers nothing.
            if (x1 <= x0 || y1 <= y0) continue;
            // Triangles queued earlier must be drawn beneath this fill.
            submit();
            DrawCall call;
            call.kind = DrawCall::Kind::Fill;
            call.blend = opaqueMode(v[0].a == 255);
            call.r = v[0].r, call.g = v[0].g, call.b = v[0].b, call.a = v[0].a;
            call.rect[0] = x0, call.rect[1] = y0, call.rect[2] = x1 - x0, call.rect[3] = y1 - y0;
            g->draw(call);
        }
        submit();
    }
    // Without a renderer the queue is dropped too, not kept for a later flush.
    vertices_.clear();
    kinds_.clear();
}

}  // namespace gdx
