#pragma once

// The renderer's 3-D vocabulary: vector, row-major 3 x 3 matrix, pose and the
// ray-triangle test behind picking. Single precision, no allocation.

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3() = default;
    Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float& operator[](int i);
    float operator[](int i) const;

    // Unit vector in place; returns the length before. A zero vector becomes (1, 0, 0).
    float normalize();
    float length() const;
};

Vec3 operator+(const Vec3& a, const Vec3& b);
Vec3 operator-(const Vec3& a, const Vec3& b);
Vec3 operator-(const Vec3& a);
Vec3 operator*(const Vec3& a, float s);
Vec3 operator*(float s, const Vec3& a);
bool operator==(const Vec3& a, const Vec3& b);
float dot(const Vec3& a, const Vec3& b);
Vec3 cross(const Vec3& a, const Vec3& b);

// Acts on column vectors; element (i, j) is m[3 i + j].
struct Mat33 {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    float& operator()(int row, int column);
    float operator()(int row, int column) const;

    Vec3 column(int j) const;
    Vec3 operator*(const Vec3& v) const;
    Mat33 operator*(const Mat33& b) const;

    static Mat33 identity() { return Mat33(); }
    static Mat33 rows(const Vec3& r0, const Vec3& r1, const Vec3& r2);
    // A^T * B.
    static Mat33 transposeTimes(const Mat33& a, const Mat33& b);
    static void scale(Mat33& m, float s);
    // Rodrigues' formula for a unit axis, right-handed.
    static Mat33 fromAxisAngle(const Vec3& axis, float angle);
    // Through the unit quaternion; a rotation by 0 gives the axis (1, 0, 0).
    static void toAxisAngle(const Mat33& r, Vec3& axis, float& angle);
    Mat33 transposed() const;
};

// A local point p is placed at rotation * p + position. The rotation may carry
// a uniform scale (the length of its first column).
struct Pose3d {
    Vec3 position;
    Mat33 rotation;

    Vec3 apply(const Vec3& p) const { return rotation * p + position; }
    // Rotation^T, -Rotation^T * position: exact without scale.
    Pose3d inverse() const;
    // Column-major 4 x 4 matrix for OpenGL.
    void toGLMatrix(float out[16]) const;
};

// Moeller-Trumbore without tolerance and without culling; t is in units of
// the direction and may be negative (the caller decides).
bool intersectRayTriangle(const Vec3& origin, const Vec3& direction, const Vec3& v0,
                          const Vec3& v1, const Vec3& v2, float& t, float& u, float& v);
