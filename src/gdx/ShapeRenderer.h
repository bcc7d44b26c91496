#pragma once
// Draws filled shapes in flat colours: rectangles, thick lines, circles and triangles. Shapes go
// through its own projection and transform matrices and the current viewport, like SpriteBatch, and
// are blended according to the GL blending state (gdx/Gl.h). Axis-aligned rectangles are drawn
// pixel-exact; other shapes as triangles. Owned by its user; render thread only.

#include <cstdint>
#include <vector>

#include "gdx/Color.h"
#include "gdx/Matrix4.h"

namespace gdx {

class ShapeRenderer {
public:
    enum class ShapeType { Filled };

    explicit ShapeRenderer(int maxTriangles = 5000);
    ~ShapeRenderer();
    ShapeRenderer(const ShapeRenderer&) = delete;
    ShapeRenderer& operator=(const ShapeRenderer&) = delete;

    // begin twice, end without begin, or a shape outside begin/end throws std::logic_error.
    void begin(ShapeType type = ShapeType::Filled);
    void end();
    void flush();
    bool isDrawing() const { return drawing_; }

    void setColor(const Color& color) { color_ = color; }
    void setColor(float r, float g, float b, float a) { color_ = Color(r, g, b, a); }
    const Color& getColor() const { return color_; }

    void setProjectionMatrix(const Matrix4& projection);
    void setTransformMatrix(const Matrix4& transform);
    const Matrix4& getProjectionMatrix() const { return projection_; }
    const Matrix4& getTransformMatrix() const { return transform_; }

    // (x, y) is the corner with the smallest coordinates.
    void rect(float x, float y, float width, float height);
    // A line of the given thickness centred on the segment (square ends, no caps).
    void rectLine(float x1, float y1, float x2, float y2, float width);
    // A filled circle as a fan of `segments` triangles (at least 3); without the count, one that
    // grows with the radius.
    void circle(float x, float y, float radius);
    void circle(float x, float y, float radius, int segments);
    void triangle(float x1, float y1, float x2, float y2, float x3, float y3);

private:
    // Laid out as the renderer's triangle vertex: position, colour bytes, texture coordinates.
    struct Vertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    // Queued shapes: a quad (four corners in loop order, drawn exactly when it ends up axis-aligned)
    // or a triangle, in drawing order.
    enum class Kind : uint8_t { Quad, Triangle };

    void checkDrawing() const;
    void reserveVertices(int count);
    void addVertex(float x, float y);
    void addQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

    int maxTriangles_;
    std::vector<Vertex> vertices_;
    std::vector<Kind> kinds_;
    std::vector<Vertex> geometry_;
    bool drawing_ = false;
    Color color_ = Color::White;
    Matrix4 projection_;
    Matrix4 transform_;
};

}  // namespace gdx
