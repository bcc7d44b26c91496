#pragma once
// A 3-component float vector (points and directions of the cameras). A value type.

namespace gdx {

class Matrix4;

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float px, float py, float pz) : x(px), y(py), z(pz) {}

    Vector3& set(float px, float py, float pz);
    Vector3& add(const Vector3& v);
    Vector3& sub(const Vector3& v);
    Vector3& scl(float s);
    float dot(const Vector3& v) const;
    Vector3& crs(const Vector3& v);
    float len() const;
    Vector3& nor();
    // Multiplies by the matrix as a point (w = 1), without the perspective divide.
    Vector3& mul(const Matrix4& m);
    // Multiplies by the matrix as a point and divides by the resulting w (projection).
    Vector3& prj(const Matrix4& m);

    bool operator==(const Vector3&) const = default;
};

}  // namespace gdx
