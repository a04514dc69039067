/*
 * Does the vector, matrix and pose arithmetic and intersects rays with triangles. Matrices are
 * stored by rows and act on column vectors, so a * b applies b first; only toGLMatrix changes to
 * column order. Poses build on the matrix operations and axis-angle conversion on normalize. The
 * functions keep no state of their own.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>

#include "JassAssert.h"

float& Vec3::operator[](int i) {
    JASS_ASSERT(i >= 0 && i <= 2);
    return i == 0 ? x : (i == 1 ? y : z);
}

float Vec3::operator[](int i) const {
    JASS_ASSERT(i >= 0 && i <= 2);
    return i == 0 ? x : (i == 1 ? y : z);
}

float Vec3::length() const { return std::sqrt(x * x + y * y + z * z); }

float Vec3::normalize() {
    const float len = length();
    // Dividing by a zero length would give NaN components.
    if (len == 0) {
        *this = Vec3(1, 0, 0);
        return 0;
    }
    x /= len;
    y /= len;
    z /= len;
    return len;
}

Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
Vec3 operator*(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 operator*(float s, const Vec3& a) { return a * s; }
bool operator==(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Right-handed: x cross y is z. Swapping the arguments flips the sign, on which the direction of
// triangle normals depends.
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float& Mat33::operator()(int row, int column) {
    JASS_ASSERT(row >= 0 && row <= 2 && column >= 0 && column <= 2);
    return m[3 * row + column];
}

float Mat33::operator()(int row, int column) const {
    JASS_ASSERT(row >= 0 && row <= 2 && column >= 0 && column <= 2);
    return m[3 * row + column];
}

Vec3 Mat33::column(int j) const { return {m[j], m[3 + j], m[6 + j]}; }

Vec3 Mat33::operator*(const Vec3& v) const {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

Mat33 Mat33::operator*(const Mat33& b) const {
    // The product is collected in r because m and b are still read while it grows, and b may be
    // this matrix.
    Mat33 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[3 * i + j] = m[3 * i] * b.m[j] + m[3 * i + 1] * b.m[3 + j] + m[3 * i + 2] * b.m[6 + j];
    return r;
}

Mat33 Mat33::rows(const Vec3& r0, const Vec3& r1, const Vec3& r2) {
    Mat33 r;
    const Vec3* rs[3] = {&r0, &r1, &r2};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[3 * i + j] = (*rs[i])[j];
    return r;
}

Mat33 Mat33::transposeTimes(const Mat33& a, const Mat33& b) {
    // Element (i, j) is column i of a times column j of b, which saves building the transposed
    // matrix.
    Mat33 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[3 * i + j] = a.m[i] * b.m[j] + a.m[3 + i] * b.m[3 + j] + a.m[6 + i] * b.m[6 + j];
    return r;
}

Mat33 Mat33::transposed() const {
    Mat33 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[3 * i + j] = m[3 * j + i];
    return r;
}

void Mat33::scale(Mat33& a, float s) {
    for (float& e : a.m) e *= s;
}

Mat33 Mat33::fromAxisAngle(const Vec3& u, float angle) {
    // For the z axis and a quarter turn c = 0, s = 1 and k = 1, so the first column is (0, 1, 0):
    // x turns to y.
    const float c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    return rows({c + u.x * u.x * k, u.x * u.y * k - u.z * s, u.x * u.z * k + u.y * s},
                {u.x * u.y * k + u.z * s, c + u.y * u.y * k, u.y * u.z * k - u.x * s},
                {u.x * u.z * k - u.y * s, u.y * u.z * k + u.x * s, c + u.z * u.z * k});
}

void Mat33::toAxisAngle(const Mat33& r, Vec3& axis, float& angle) {
    // The branches divide by a large quaternion component to stay accurate. With a trace of 0 or
    // more, w is at least 0.5; otherwise the largest diagonal element marks the largest axis
    // component, and q exceeds 1 for a rotation. A half turn about z has the diagonal -1, -1, 1,
    // so q = 2, the axis is (0, 0, 1) and w = 0, which gives the angle pi. r must not carry a
    // scale.
    const float a = r(0, 0), b = r(1, 1), c = r(2, 2);
    float w;
    if (a + b + c >= 0) {
        w = 0.5f * std::sqrt(a + b + c + 1);
        // Left unscaled here, since normalize at the end sets the length.
        axis = Vec3(r(2, 1) - r(1, 2), r(0, 2) - r(2, 0), r(1, 0) - r(0, 1));
    } else if (b < c && a < c) {
        const float q = std::sqrt(c - a - b + 1), e = 0.5f / q;
        axis = Vec3((r(2, 0) + r(0, 2)) * e, (r(1, 2) + r(2, 1)) * e, 0.5f * q);
        w = (r(1, 0) - r(0, 1)) * e;
    } else if (a < b) {
        const float q = std::sqrt(b - c - a + 1), e = 0.5f / q;
        axis = Vec3((r(0, 1) + r(1, 0)) * e, 0.5f * q, (r(1, 2) + r(2, 1)) * e);
        w = (r(0, 2) - r(2, 0)) * e;
    } else {
        const float q = std::sqrt(a - b - c + 1), e = 0.5f / q;
        axis = Vec3(0.5f * q, (r(0, 1) + r(1, 0)) * e, (r(2, 0) + r(0, 2)) * e);
        w = (r(2, 1) - r(1, 2)) * e;
    }
    // q and -q are the same turn: take w >= 0 so the angle lies in 0..pi.
    if (w < 0) {
        w = -w;
        axis = -axis;
    }
    // Rounding can push w slightly above 1, where acos would return NaN.
    angle = 2 * std::acos(std::clamp(w, -1.0f, 1.0f));
    axis.normalize();
}

Pose3d Pose3d::inverse() const {
    Pose3d r;
    r.rotation = rotation.transposed();
    // Needs the new rotation from the line before: solving q = R p + t for p gives R^T q - R^T t.
    r.position = -(r.rotation * position);
    return r;
}

void Pose3d::toGLMatrix(float out[16]) const {
    for (int j = 0; j < 3; ++j) {
        // j counts columns, so each group of four holds one matrix column and the position fills
        // elements 12 to 14.
        for (int i = 0; i < 3; ++i) out[4 * j + i] = rotation(i, j);
        out[4 * j + 3] = 0;
    }
    out[12] = position.x;
    out[13] = position.y;
    out[14] = position.z;
    out[15] = 1;
}

bool intersectRayTriangle(const Vec3& origin, const Vec3& direction, const Vec3& v0,
                          const Vec3& v1, const Vec3& v2, float& t, float& u, float& v) {
    // Solves origin + t * direction = v0 + u * e1 + v * e2, where u and v are the weights of v1
    // and v2. Points on an edge count as hits. On false t is untouched, but u and v may have been
    // overwritten.
    const Vec3 e1 = v1 - v0, e2 = v2 - v0;
    const Vec3 p = cross(direction, e2);
    const float det = dot(e1, p);
    // Zero when the ray runs parallel to the triangle's plane or the triangle has no area.
    if (det == 0) return false;
    const float inv = 1 / det;
    const Vec3 tv = origin - v0;
    u = dot(tv, p) * inv;
    if (u < 0 || u > 1) return false;
    const Vec3 q = cross(tv, e1);
    v = dot(direction, q) * inv;
    if (v < 0 || u + v > 1) return false;
    t = dot(e2, q) * inv;
    return true;
}
