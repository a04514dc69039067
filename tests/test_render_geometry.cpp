/*
 * Checks the vector, matrix, pose and ray arithmetic against results that can be worked out by
 * hand. The conventions come first: column vectors, element access by row and column, and the
 * column order of the array handed to OpenGL. Other tests send values through a conversion and
 * back, or try the inputs where a formula degenerates, such as a zero vector, a half turn or a ray
 * parallel to a triangle. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Geometry.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(GeometryTest, NormalizeAndCross) {
    Vec3 zero;
    // normalize() returns the length from before the change. A zero vector has no direction, so it
    // becomes the x axis.
    EXPECT_EQ(zero.normalize(), 0);
    EXPECT_EQ(zero, Vec3(1, 0, 0));
    Vec3 v(0, 3, 4);
    EXPECT_FLOAT_EQ(v.normalize(), 5);
    expectNear(v, Vec3(0, 0.6f, 0.8f));
    expectNear(cross(Vec3(1, 0, 0), Vec3(0, 1, 0)), Vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(dot(Vec3(1, 2, 3), Vec3(4, 5, 6)), 32);
}

TEST(GeometryTest, MatricesAreRowMajorOnColumnVectors) {
    const Mat33 r = Mat33::fromAxisAngle(Vec3(0, 0, 1), kPi / 2);
    expectNear(r * Vec3(1, 0, 0), Vec3(0, 1, 0));
    // A quarter turn about z has -sin at row 0, column 1; the opposite sign would mean a
    // transposed matrix.
    EXPECT_NEAR(r(0, 1), -1, 1e-6);
    EXPECT_NEAR(r(1, 0), 1, 1e-6);
    const Mat33 a = Mat33::rows({1, 2, 3}, {4, 5, 6}, {7, 8, 10});
    const Mat33 b = Mat33::rows({0, 1, 0}, {1, 0, 0}, {0, 0, 2});
    const Mat33 ab = a * b, atb = Mat33::transposeTimes(a, b);
    // Row 0 of a with column 0 of b: 1 * 0 + 2 * 1 + 3 * 0 = 2.
    EXPECT_FLOAT_EQ(ab(0, 0), 2);
    EXPECT_FLOAT_EQ(ab(2, 2), 20);
    EXPECT_FLOAT_EQ(atb(0, 1), 1);  // column 0 of a dotted with column 1 of b
    EXPECT_FLOAT_EQ(atb(1, 0), 5);
    Pose3d p;
    p.rotation = r;
    p.position = Vec3(1, 2, 3);
    float gl[16];
    p.toGLMatrix(gl);
    EXPECT_NEAR(gl[1], 1, 1e-6); // column 0 = image of x
    // The translation fills elements 12 to 14, the fourth column of the array.
    EXPECT_FLOAT_EQ(gl[12], 1);
    EXPECT_FLOAT_EQ(gl[15], 1);
    expectNear(p.inverse().apply(p.apply(Vec3(5, -1, 2))), Vec3(5, -1, 2));
}

TEST(GeometryTest, AxisAngleRoundTrips) {
    struct Case {
        Vec3 axis;
        float angle;
    };
    // The axes have unit length and the angles lie between 0 and pi. This matters because a turn
    // about the negated axis by 2 pi minus the angle is the same rotation, so larger angles could
    // not come back unchanged.
    const Case cases[] = {{{0, 1, 0}, 0.3f}, {{1, 0, 0}, 2.9f}, {{0, 0, 1}, 1.5f},
                          {{0.6f, 0.8f, 0}, 2.0f}, {{0, 0.6f, -0.8f}, 3.0f}, {{0.48f, 0.6f, 0.64f}, 2.5f}};
    for (const Case& c : cases) {
        Vec3 axis;
        float angle;
        Mat33::toAxisAngle(Mat33::fromAxisAngle(c.axis, c.angle), axis, angle);
        EXPECT_NEAR(angle, c.angle, 2e-3) << c.angle;
        expectNear(axis, c.axis, 2e-3f);
    }
    Vec3 axis;
    float angle;
    Mat33::toAxisAngle(Mat33(), axis, angle);
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(axis, Vec3(1, 0, 0));
    // At a half turn the matrix is symmetric, so the differences of opposite elements, which
    // usually give the axis, are all zero.
    Mat33::toAxisAngle(Mat33::rows({-1, 0, 0}, {0, 1, 0}, {0, 0, -1}), axis, angle);
    EXPECT_NEAR(angle, kPi, 1e-6);
    expectNear(axis, Vec3(0, 1, 0));
}

TEST(GeometryTest, RayTriangle) {
    const Vec3 v0(0, 0, 0), v1(1, 0, 0), v2(0, 1, 0);
    struct Case {
        const char* name;
        Vec3 origin, direction;
        bool hit;
        float t;
    };
    // Edges count as hits and both sides of the triangle can be hit. t is measured in lengths of
    // the direction and may be negative: from z = 1 along (0, 0, 2) the plane is met at t = -0.5,
    // so a caller must check the sign itself.
    const Case cases[] = {
        {"inside", {0.2f, 0.2f, 1}, {0, 0, -1}, true, 1},
        {"from behind", {0.2f, 0.2f, -2}, {0, 0, 1}, true, 2},
        {"edge u = 0", {0, 0.5f, 1}, {0, 0, -1}, true, 1},
        {"edge v = 0", {0.5f, 0, 1}, {0, 0, -1}, true, 1},
        {"edge u + v = 1", {0.5f, 0.5f, 1}, {0, 0, -1}, true, 1},
        {"outside", {0.8f, 0.8f, 1}, {0, 0, -1}, false, 0},
        {"in the plane", {-1, 0.2f, 0}, {1, 0, 0}, false, 0},
        {"behind the origin", {0.2f, 0.2f, 1}, {0, 0, 2}, true, -0.5f},
    };
    for (const Case& c : cases) {
        float t = 99, u, v;
        EXPECT_EQ(intersectRayTriangle(c.origin, c.direction, v0, v1, v2, t, u, v), c.hit) << c.name;
        if (c.hit) {
            EXPECT_FLOAT_EQ(t, c.t) << c.name;
        }
    }
}

TEST(GeometryDeathTest, ElementAccessOutsideTheMatrixEnds) {
    Vec3 v;
    Mat33 m;
    // EXPECT_DEATH runs the statement in a child process, so the test itself goes on after the
    // abort.
    EXPECT_DEATH(v[3] = 1, "i >= 0 && i <= 2");
    EXPECT_DEATH(v[-1] = 1, "i >= 0 && i <= 2");
    EXPECT_DEATH(m(3, 0) = 1, "Assertion failed");
    EXPECT_DEATH(m(0, -1) = 1, "Assertion failed");
}

} // namespace
