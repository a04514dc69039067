#pragma once

// The 3-D view of the table: the registered meshes (not owned), their running
// moves on a clock of their own, and the light direction of the shadows.

#include <memory>
#include <optional>
#include <vector>

#include "Geometry.h"

class Mesh;
struct ViewCamera;

// A move along a cubic Hermite path with smoothstep timing, turning about one
// fixed axis and scaling linearly.
struct MeshAnimation {
    float start = 0;
    float duration = 0;
    Pose3d from, to;
    Vec3 a, b, c, d;
    Mesh* mesh = nullptr;

    MeshAnimation(Mesh* mesh, const Pose3d& from, const Pose3d& to,
                  const std::optional<Vec3>& startTangent, const std::optional<Vec3>& endTangent,
                  float start, float duration);
    Vec3 positionAt(float s) const;
    const Mesh* target() const { return mesh; }
    void evaluate(float clock);
    void finish();
    // From A0 to B0 the short way about one axis; the uniform scale goes linearly.
    static Mat33 interpolateRotation(const Mat33& a0, const Mat33& b0, float s);
};

class Scene3d {
public:
    float clock = 0;
    std::vector<Mesh*> meshes;
    std::vector<std::unique_ptr<MeshAnimation>> animations;
    Vec3 light{0, -1, 0};

    void addMesh(Mesh* mesh) { meshes.push_back(mesh); }
    void addAnimation(std::unique_ptr<MeshAnimation> animation);
    void advance(float step);
    void clearAnimations() { animations.clear(); }
    // Drawn meshes: the lying ones before the shadows when shadows are on.
    static bool isLying(const Mesh& mesh);
    // The nearest visible mesh under a window point; an earlier one wins ties.
    Mesh* pick(const ViewCamera& camera, int x, int y) const;

    // OpenGL layer.
    void draw(bool shadows) const;
};
