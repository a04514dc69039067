/*
 * Moves meshes along timed curves and finds the one under a window point. A new move works out its
 * cubic once; each advance then adds to the scene's clock and has the list evaluate or finish its
 * moves, which set the poses of their meshes. The lying test reads that same pose, so a mesh can
 * change sides in the middle of a move.
 */
#include "Scene3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "AnimationList.h"
#include "Mesh.h"
#include "ViewCamera.h"

namespace {

// The unit vector from start to end. When the ends coincide the move only
// turns: a unit tangent there would swing the mesh out and back.
Vec3 defaultTangent(const Vec3& p0, const Vec3& p1) {
    if (p0 == p1) return {0, 0, 0};
    Vec3 t = p1 - p0;
    t.normalize();
    return t;
}

} // namespace

// Solves for the cubic that leaves p0 with tangent t0 and reaches p1 with t1. From 0 to 4 on one
// axis with both tangents 1, a is -6, b 9, c 1 and d 0, so s = 1 gives 4. b is built from a and
// must follow it.
MeshAnimation::MeshAnimation(Mesh* m, const Pose3d& f, const Pose3d& t,
                             const std::optional<Vec3>& startTangent,
                             const std::optional<Vec3>& endTangent, float st, float dur)
    : start(st), duration(dur), from(f), to(t), mesh(m) {
    const Vec3 p0 = from.position, p1 = to.position;
    const Vec3 t0 = startTangent ? *startTangent : defaultTangent(p0, p1);
    const Vec3 t1 = endTangent ? *endTangent : defaultTangent(p0, p1);
    d = p0;
    c = t0;
    a = 2.0f * (p0 - p1) + t0 + t1;
    b = p1 - t0 - a - p0;
}

Vec3 MeshAnimation::positionAt(float s) const { return ((a * s + b) * s + c) * s + d; }

Mat33 MeshAnimation::interpolateRotation(const Mat33& a0, const Mat33& b0, float s) {
    const float ga = a0.column(0).length(), gb = b0.column(0).length();
    Mat33 a = a0, b = b0;
    // A zero scale cannot be divided out, so such a matrix stays as it is.
    if (ga != 0) Mat33::scale(a, 1 / ga);
    if (gb != 0) Mat33::scale(b, 1 / gb);
    Vec3 axis;
    float phi;
    Mat33::toAxisAngle(Mat33::transposeTimes(a, b), axis, phi);
    // Wrapping the angle into (-pi, pi] picks the shorter way: 3/2 pi becomes -1/2 pi.
    constexpr float pi = std::numbers::pi_v<float>;
    while (phi > pi) phi -= 2 * pi;
    while (phi <= -pi) phi += 2 * pi;
    Mat33 r = a * Mat33::fromAxisAngle(axis, phi * s);
    Mat33::scale(r, (1 - s) * ga + s * gb);
    return r;
}

void MeshAnimation::evaluate(float clockNow) {
    // Clamping holds the start pose while the clock is still before start. The smoothstep below
    // eases both ends: t 0.25 gives s 0.156.
    const float t = std::clamp((clockNow - start) / duration, 0.0f, 1.0f);
    const float s = (3 - 2 * t) * t * t;
    Pose3d p;
    p.position = positionAt(s);
    p.rotation = interpolateRotation(from.rotation, to.rotation, s);
    mesh->setPose(p);
}

// Sets the exact end pose; the list calls this once the time is up instead of evaluating the move
// at t = 1.
void MeshAnimation::finish() { mesh->setPose(to); }

// A replaced move is dropped without finish(), so the mesh does not jump to the old end pose.
void Scene3d::addAnimation(std::unique_ptr<MeshAnimation> animation) {
    replaceAnimation(animations, std::move(animation));
}

void Scene3d::advance(float step) {
    clock += step;
    advanceAnimations(animations, clock);
}

bool Scene3d::isLying(const Mesh& mesh) {
    return mesh.pose.position.y < 0.01f || mesh.pose.rotation(1, 2) < 0;
}

Mesh* Scene3d::pick(const ViewCamera& camera, int x, int y) const {
    const Vec3 nearPoint = windowToWorld(camera, x, y, 0);
    // Not normalized, yet t can be compared between meshes because they are all tested with this
    // same ray.
    const Vec3 direction = windowToWorld(camera, x, y, 0.5f) - nearPoint;
    Mesh* winner = nullptr;
    float best = 0;
    for (Mesh* mesh : meshes) {
        if (!mesh->visible) continue;
        float t;
        if (mesh->pick(nearPoint, direction, t) && t >= 0 && (!winner || t < best)) {
            winner = mesh;
            best = t;
        }
    }
    return winner;
}
