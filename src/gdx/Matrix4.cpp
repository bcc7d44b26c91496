/*
 * Implements a 4x4 float matrix stored by columns, so the element at a given row and column sits
 * at col * 4 + row, and points are treated as column vectors. Apart from det and inv, the methods
 * change the matrix in place and return it for chaining. The translate, scale and rotateZ steps
 * multiply on the right, so the step called last acts first on a point: after translate(10, 0, 0)
 * and scale(2, 2, 2) on an identity matrix, x = 1 becomes 2 and then 12.
 */
#include "gdx/Matrix4.h"

#include <cmath>
#include <numbers>

#include "gdx/Vector3.h"

namespace gdx {

Matrix4& Matrix4::idt() {
    val.fill(0);
    val[M00] = val[M11] = val[M22] = val[M33] = 1;
    return *this;
}

Matrix4& Matrix4::mul(const Matrix4& m) {
    // The product is collected in a separate array because every entry of val is needed for
    // several sums; this also makes a.mul(a) work.
    std::array<float, 16> r{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += val[k * 4 + row] * m.val[col * 4 + k];
            r[col * 4 + row] = sum;
        }
    }
    val = r;
    return *this;
}

// Computes m times this matrix, so m acts after what is already here. Working on a copy leaves the
// argument unchanged.
Matrix4& Matrix4::mulLeft(const Matrix4& m) {
    Matrix4 product = m;
    product.mul(*this);
    return *this = product;
}

float Matrix4::det() const {
    // Laplace expansion over 2x2 minors of the first two and last two rows.
    auto a = [this](int row, int col) { return val[col * 4 + row]; };
    // The s values are minors of rows 0 and 1, the c values minors of rows 2 and 3, and each
    // product pairs complementary columns. For a diagonal of 2, 3, 4, 1 only s0 = 6 and c5 = 4 are
    // nonzero, giving 24.
    const float s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    const float s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    const float s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    const float s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    const float s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    const float s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    const float c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    const float c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    const float c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    const float c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    const float c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    const float c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

// Reduces the left half of a 4x8 table to the identity while the same row steps turn the identity
// on the right into the inverse. Returns false for a singular matrix and then leaves val
// untouched, since results are written back only at the end.
bool Matrix4::inv() {
    // Gauss-Jordan elimination with partial pivoting, in double precision.
    double m[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[r][c] = val[c * 4 + r];
            m[r][c + 4] = r == c ? 1 : 0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        // Taking the largest remaining entry of the column avoids dividing by a zero or tiny
        // diagonal element and so limits rounding error. If even that one is exactly 0, no inverse
        // exists.
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
        if (m[pivot][col] == 0) return false;
        if (pivot != col)
            for (int c = 0; c < 8; ++c) std::swap(m[col][c], m[pivot][c]);
        const double inv = 1.0 / m[col][col];
        for (int c = 0; c < 8; ++c) m[col][c] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == col || m[r][col] == 0) continue;
            // The factor is copied first because the loop overwrites m[r][col] when c reaches col.
            const double f = m[r][col];
            for (int c = 0; c < 8; ++c) m[r][c] -= f * m[col][c];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) val[c * 4 + r] = static_cast<float>(m[r][c + 4]);
    return true;
}

// Maps the box onto -1 to 1 on each axis, looking down negative z. With left 0 and right 720, M00
// is 2/720 and M03 is -1, so x = 720 lands on 1. Opposite bounds must differ, since their
// differences are divisors.
Matrix4& Matrix4::setToOrtho(float left, float right, float bottom, float top, float near, float far) {
    idt();
    val[M00] = 2 / (right - left);
    val[M11] = 2 / (top - bottom);
    val[M22] = -2 / (far - near);
    val[M03] = -(right + left) / (right - left);
    val[M13] = -(top + bottom) / (top - bottom);
    val[M23] = -(far + near) / (far - near);
    return *this;
}

Matrix4& Matrix4::setToOrtho2D(float x, float y, float width, float height) {
    // The depth range 0 to 1 puts z = 0 on the near plane, at -1 after projection.
    return setToOrtho(x, x + width, y, y + height, 0, 1);
}

Matrix4& Matrix4::setToLookAt(const Vector3& position, const Vector3& target, const Vector3& up) {
    // Rows of the rotation: right, up, -forward; then the translation by -position.
    Vector3 forward = target;
    forward.sub(position).nor();
    Vector3 right = forward;
    // The up vector must not be parallel to the viewing direction: the cross product would be zero
    // and leave no right axis.
    right.crs(up).nor();
    Vector3 trueUp = right;
    // Recomputed so that the three axes are perpendicular even when the given up is tilted. From
    // (0, 0, 5) towards the origin with up (0, 1, 0), right is (1, 0, 0), trueUp is (0, 1, 0), and
    // the target ends at z = -5.
    trueUp.crs(forward).nor();
    idt();
    val[M00] = right.x, val[M01] = right.y, val[M02] = right.z;
    val[M10] = trueUp.x, val[M11] = trueUp.y, val[M12] = trueUp.z;
    val[M20] = -forward.x, val[M21] = -forward.y, val[M22] = -forward.z;
    Matrix4 translation;
    translation.setToTranslation(-position.x, -position.y, -position.z);
    // Multiplying on the right moves the eye to the origin before the rotation applies.
    return mul(translation);
}

Matrix4& Matrix4::setToTranslation(float x, float y, float z) {
    idt();
    val[M03] = x, val[M13] = y, val[M23] = z;
    return *this;
}

Matrix4& Matrix4::translate(float x, float y, float z) {
    Matrix4 t;
    t.setToTranslation(x, y, z);
    return mul(t);
}

Matrix4& Matrix4::scale(float x, float y, float z) {
    Matrix4 s;
    // Only the diagonal is written; the other entries must come from the default constructor as an
    // identity.
    s.val[M00] = x, s.val[M11] = y, s.val[M22] = z;
    return mul(s);
}

// Positive angles turn the x axis towards the y axis: at 90 degrees (1, 0) goes to (0, 1), up to
// rounding. The angle is converted in double and narrowed only after the sine and cosine.
Matrix4& Matrix4::rotateZ(float degrees) {
    const double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(rad));
    const float s = static_cast<float>(std::sin(rad));
    Matrix4 r;
    r.val[M00] = c, r.val[M01] = -s;
    r.val[M10] = s, r.val[M11] = c;
    return mul(r);
}

}  // namespace gdx
