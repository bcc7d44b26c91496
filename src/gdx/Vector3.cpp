/*
 * Does vector arithmetic in place, returning the same object so that calls chain. New components
 * pass by value through set(), so all are computed from the old ones before any is written, and a
 * vector may be its own argument.
 */
#include "gdx/Vector3.h"

#include <cmath>

#include "gdx/Matrix4.h"

namespace gdx {

Vector3& Vector3::set(float px, float py, float pz) {
    x = px, y = py, z = pz;
    return *this;
}

Vector3& Vector3::add(const Vector3& v) {
    return set(x + v.x, y + v.y, z + v.z);
}
Vector3& Vector3::sub(const Vector3& v) {
    return set(x - v.x, y - v.y, z - v.z);
}
Vector3& Vector3::scl(float s) {
    return set(x * s, y * s, z * s);
}
float Vector3::dot(const Vector3& v) const {
    return x * v.x + y * v.y + z * v.z;
}

Vector3& Vector3::crs(const Vector3& v) {
    // Order matters: x axis by y axis gives +z, the reverse gives -z.
    return set(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

float Vector3::len() const {
    return std::sqrt(x * x + y * y + z * z);
}

Vector3& Vector3::nor() {
    const float l = len();
    // A zero vector has no direction and stays zero instead of dividing by 0; (3, 0, 4) has length
    // 5 and becomes (0.6, 0, 0.8).
    if (l == 0 || l == 1) return *this;
    return scl(1 / l);
}

Vector3& Vector3::mul(const Matrix4& m) {
    const auto& v = m.val;
    return set(x * v[Matrix4::M00] + y * v[Matrix4::M01] + z * v[Matrix4::M02] + v[Matrix4::M03],
               x * v[Matrix4::M10] + y * v[Matrix4::M11] + z * v[Matrix4::M12] + v[Matrix4::M13],
               x * v[Matrix4::M20] + y * v[Matrix4::M21] + z * v[Matrix4::M22] + v[Matrix4::M23]);
}

Vector3& Vector3::prj(const Matrix4& m) {
    const auto& v = m.val;
    // Taken from the matrix's bottom row, which mul() ignores; with w = 2, a transformed (4, 6, 2)
    // ends as (2, 3, 1).
    const float w = x * v[Matrix4::M30] + y * v[Matrix4::M31] + z * v[Matrix4::M32] + v[Matrix4::M33];
    const float invW = 1.0f / w;
    return set((x * v[Matrix4::M00] + y * v[Matrix4::M01] + z * v[Matrix4::M02] + v[Matrix4::M03]) * invW,
               (x * v[Matrix4::M10] + y * v[Matrix4::M11] + z * v[Matrix4::M12] + v[Matrix4::M13]) * invW,
               (x * v[Matrix4::M20] + y * v[Matrix4::M21] + z * v[Matrix4::M22] + v[Matrix4::M23]) * invW);
}

}  // namespace gdx
