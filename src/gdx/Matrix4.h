#pragma once
// A 4x4 float matrix stored column-major, as GL takes it: val[M03] is the x translation. Used for
// projections, camera views and batch transforms. A value type.

#include <array>

namespace gdx {

struct Vector3;

class Matrix4 {
public:
    // Index of row r, column c in val.
    static constexpr int M00 = 0, M10 = 1, M20 = 2, M30 = 3;
    static constexpr int M01 = 4, M11 = 5, M21 = 6, M31 = 7;
    static constexpr int M02 = 8, M12 = 9, M22 = 10, M32 = 11;
    static constexpr int M03 = 12, M13 = 13, M23 = 14, M33 = 15;

    std::array<float, 16> val{};

    Matrix4() { idt(); }

    Matrix4& idt();
    Matrix4& set(const Matrix4& m) { return *this = m; }
    // this = this * m.
    Matrix4& mul(const Matrix4& m);
    // this = m * this.
    Matrix4& mulLeft(const Matrix4& m);
    // Inverts in place; a singular matrix is left unchanged and false returned.
    bool inv();
    float det() const;

    // Orthographic projection of the box [left, right] x [bottom, top] x [near, far] onto [-1, 1]^3.
    Matrix4& setToOrtho(float left, float right, float bottom, float top, float near, float far);
    // setToOrtho(x, x + width, y, y + height, 0, 1).
    Matrix4& setToOrtho2D(float x, float y, float width, float height);
    // A view matrix looking from position along direction with the given up vector.
    Matrix4& setToLookAt(const Vector3& position, const Vector3& target, const Vector3& up);
    Matrix4& setToTranslation(float x, float y, float z);

    // Post-multiplies a translation, a scale or a rotation about z (degrees, counter-clockwise).
    Matrix4& translate(float x, float y, float z);
    Matrix4& scale(float x, float y, float z);
    Matrix4& rotateZ(float degrees);

    bool operator==(const Matrix4&) const = default;
};

}  // namespace gdx
