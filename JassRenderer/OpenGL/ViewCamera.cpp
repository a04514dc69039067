/*
 * Computes orthographic and perspective cameras in double precision and converts points between
 * window and world. A view is set in two steps: setViewport first, then setOrthoView or
 * setPerspectiveCamera, which read the viewport size and overwrite both matrices. worldToWindow
 * applies model-view, then projection, then the viewport; windowToWorld runs the same path
 * backwards through the inverted product of the two matrices. Both therefore give results for
 * whichever view was set last in the record.
 */
#include "ViewCamera.h"

#include <cmath>
#include <numbers>

namespace {

void identity(double m[16]) {
    // The diagonal of a 4 x 4 array lies at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1 : 0;
}

// c = a * b, column-major.
void multiply(const double a[16], const double b[16], double c[16]) {
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[col * 4 + k];
            // Written while a and b are still being read, so c must be a different array from
            // both.
            c[col * 4 + row] = s;
        }
}

bool invert(const double m[16], double out[16]) {
    // Inverts by cofactors: inv collects the adjugate, which is then divided by the determinant.
    // Working in a local array leaves out untouched when the matrix is singular.
    double inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] +
             m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] +
             m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] -
              m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] +
              m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0) return false;
    for (int i = 0; i < 16; ++i) out[i] = inv[i] / det;
    return true;
}

// out = m * (x, y, z, w), column-major.
void transform(const double m[16], const double in[4], double out[4]) {
    for (int row = 0; row < 4; ++row)
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
}

} // namespace

void ViewCamera::setViewport(int x, int y, int width, int height) {
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = width;
    viewport[3] = height;
}

bool setOrthoView(ViewCamera& camera, float& s, float worldWidth, float worldHeight) {
    const int vw = camera.viewport[2], vh = camera.viewport[3];
    if (vw <= 0 || vh <= 0) return false;
    // The larger ratio wins so that both sides fit. A world of 16 x 12 in a viewport of 800 x 400
    // gives 0.02 and 0.03; with 0.03 the view covers 24 x 12.
    s = std::max(worldWidth / vw, worldHeight / vh);
    const double l = -vw * s / 2.0, r = vw * s / 2.0, b = -vh * s / 2.0, t = vh * s / 2.0;
    // With these planes z = -0.01 maps to depth -1 and z = 100 to +1, so depth grows with z.
    const double n = 0.01, f = -100;
    double* p = camera.projection;
    identity(p);
    p[0] = 2 / (r - l);
    p[5] = 2 / (t - b);
    p[10] = -2 / (f - n);
    p[12] = -(r + l) / (r - l);
    p[13] = -(t + b) / (t - b);
    p[14] = -(f + n) / (f - n);
    identity(camera.modelView);
    return true;
}

float perspectiveFieldOfView(int viewWidth, int viewHeight, float refWidth, float refHeight) {
    // Both viewport sides must be above 0. For a reference of 800 x 600, a window of 400 x 600
    // gives rx = 2 and ry = 1, hence 80 degrees; one of 100 x 600 would give 320 and is capped at
    // 150.
    const float rx = refWidth / viewWidth, ry = refHeight / viewHeight;
    const float fov = ry > rx ? 40.0f : 40.0f * rx / ry;
    return std::min(fov, 150.0f);
}

bool setPerspectiveCamera(ViewCamera& camera, const Vec3& eye, const Vec3& centre, float refWidth,
                          float refHeight) {
    const int vw = camera.viewport[2], vh = camera.viewport[3];
    if (vw <= 0 || vh <= 0) return false;
    const double fovy = perspectiveFieldOfView(vw, vh, refWidth, refHeight);
    const double aspect = static_cast<double>(vw) / vh, n = 1, f = 20;
    // Dividing by 360 instead of 180 takes half the angle while converting degrees to radians.
    const double cot = 1 / std::tan(fovy * std::numbers::pi / 360);
    double* p = camera.projection;
    identity(p);
    p[0] = cot / aspect;
    p[5] = cot;
    p[10] = (f + n) / (n - f);
    // Makes the clip w equal to the negated eye-space z, which gives the perspective division; the
    // 1 that identity left at index 15 has to go for this.
    p[11] = -1;
    p[14] = 2 * f * n / (n - f);
    p[15] = 0;
    // Look-at as GLU builds it.
    Vec3 forward = centre - eye;
    forward.normalize();
    // The line of sight must not be parallel to (0, 1, 0), or this product is zero and gives no
    // side direction.
    Vec3 side = cross(forward, Vec3(0, 1, 0));
    side.normalize();
    // Already of length 1, because side and forward are perpendicular unit vectors.
    const Vec3 up = cross(side, forward);
    double* m = camera.modelView;
    identity(m);
    for (int i = 0; i < 3; ++i) {
        // Side, up and the reversed forward become the rows of the rotation, since the camera
        // looks along its negative z axis.
        m[4 * i] = side[i];
        m[4 * i + 1] = up[i];
        m[4 * i + 2] = -forward[i];
    }
    // The translation is the negated eye position turned into camera axes. The third row holds
    // -forward, so its sign cancels.
    m[12] = -dot(side, eye);
    m[13] = -dot(up, eye);
    m[14] = dot(forward, eye);
    return true;
}

Vec3 windowToWorld(const ViewCamera& camera, int x, int y, float depth) {
    double pm[16], inv[16];
    multiply(camera.projection, camera.modelView, pm);
    const int* vp = camera.viewport;
    // An empty viewport or a singular matrix yields a default Vec3.
    if (vp[2] <= 0 || vp[3] <= 0 || !invert(pm, inv)) return {};
    const double glY = vp[3] - 1 - y;
    // Pixel position and the depth range 0..1 are both brought to -1..1 before the inverse is
    // applied.
    const double in[4] = {2.0 * (x - vp[0]) / vp[2] - 1, 2.0 * (glY - vp[1]) / vp[3] - 1,
                          2.0 * depth - 1, 1};
    double out[4];
    transform(inv, in, out);
    if (out[3] == 0) return {};
    return {static_cast<float>(out[0] / out[3]), static_cast<float>(out[1] / out[3]),
            static_cast<float>(out[2] / out[3])};
}

void worldToWindow(const ViewCamera& camera, const Vec3& point, int& x, int& y, float& depth) {
    const double in[4] = {point.x, point.y, point.z, 1};
    double eyePoint[4], clip[4];
    transform(camera.modelView, in, eyePoint);
    transform(camera.projection, eyePoint, clip);
    const int* vp = camera.viewport;
    // A w of 0 has no projection; the outputs are set to 0 instead of dividing.
    if (clip[3] == 0) {
        x = y = 0;
        depth = 0;
        return;
    }
    const double nx = clip[0] / clip[3], ny = clip[1] / clip[3], nz = clip[2] / clip[3];
    const double wx = vp[0] + (nx + 1) * vp[2] / 2, wy = vp[1] + (ny + 1) * vp[3] / 2;
    x = static_cast<int>(wx);
    // Undoes the flip of windowToWorld: with height 600, an OpenGL row of 300 becomes row 299 from
    // the top. Nothing is clipped, so points beyond the view get coordinates outside the viewport.
    y = vp[3] - 1 - static_cast<int>(wy);
    depth = static_cast<float>((nz + 1) / 2);
}
