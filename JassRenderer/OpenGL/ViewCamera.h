#pragma once

// The camera as a CPU-side record: projection, model-view and viewport. The
// views are computed here and loaded into OpenGL by the drawing layer;
// window <-> world conversions read the record, never the OpenGL state.

#include "3d/Geometry.h"

struct ViewCamera {
    // Column-major 4 x 4, as OpenGL takes them.
    double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int viewport[4] = {0, 0, 0, 0};

    void setViewport(int x, int y, int width, int height);
};

// Orthographic view of at least worldWidth x worldHeight, centred; hands back
// the world units per pixel. An empty viewport changes nothing (false).
bool setOrthoView(ViewCamera& camera, float& unitsPerPixel, float worldWidth, float worldHeight);
// Vertical field of view in degrees for a viewport against the reference
// size: 40, widened for windows narrower than the reference, at most 150.
float perspectiveFieldOfView(int viewWidth, int viewHeight, float refWidth, float refHeight);
// Perspective from the eye to the centre, up (0, 1, 0), near 1, far 20. An
// empty viewport changes nothing (false).
bool setPerspectiveCamera(ViewCamera& camera, const Vec3& eye, const Vec3& centre, float refWidth,
                          float refHeight);

// Window y counts from the top: the OpenGL window y is viewport height - 1 - y.
Vec3 windowToWorld(const ViewCamera& camera, int x, int y, float depth);
void worldToWindow(const ViewCamera& camera, const Vec3& point, int& x, int& y, float& depth);
