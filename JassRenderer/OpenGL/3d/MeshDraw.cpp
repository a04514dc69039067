// OpenGL drawing of meshes, their planar shadows and the 3-D scene.

#include <GL/gl.h>

#include "Mesh.h"
#include "Scene3d.h"

// Normals and texture coordinates go to OpenGL as arrays parallel to the positions, so both must
// hold one entry per position by the time a mesh is drawn.
void Mesh::draw() const {
    if (!visible || indices.empty() || positions.empty()) return;
    float m[16];
    pose.toGLMatrix(m);
    glPushMatrix();
    // Multiplies the pose onto the camera's model-view matrix, which must be loaded already; push
    // and pop keep that matrix intact for the next mesh.
    glMultMatrixf(m);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions.data());
    glNormalPointer(GL_FLOAT, 0, normals.data());
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
    glEnable(GL_TEXTURE_2D);
    glColor4fv(colour);
    for (const SubMesh& s : mSubMeshes) {
        if (s.indexCount == 0 || s.material < 0 || s.material >= static_cast<int>(materials.size()))
            continue;
        const Material& mat = materials[s.material];
        if (mat.texture >= 0) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(mat.texture));
        } else {
            glDisable(GL_TEXTURE_2D);
            glColor4f(mat.Kd[0], mat.Kd[1], mat.Kd[2], 1);
        }
        glDrawElements(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_INT, indices.data() + s.firstIndex);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glPopMatrix();
}

// Shifts each point by its height: light (1, -2, 0) with factor 0.2 gives sx 0.1, so a point at y
// 3 moves 0.3 along x. The light's y must not be zero, as both slopes divide by it.
void Mesh::drawPlanarShadow(const Vec3& light, float height, float factor) const {
    if (!visible || positions.empty()) return;
    // (x, y, z) -> (x - f y Lx / Ly, height, z - f y Lz / Ly), column-major.
    const float sx = -factor * light.x / light.y, sz = -factor * light.z / light.y;
    const float shadow[16] = {1, 0, 0, 0, sx, 0, sz, 0, 0, 0, 1, 0, 0, height, 0, 1};
    float m[16];
    pose.toGLMatrix(m);
    glPushMatrix();
    // OpenGL applies the matrix multiplied last to the vertices first, so the pose places the mesh
    // before this one flattens it.
    glMultMatrixf(shadow);
    glMultMatrixf(m);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions.data());
    glDisable(GL_LIGHTING);
    glColor4f(0, 0, 0, 0.5f);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const SubMesh& s : mSubMeshes)
        if (s.indexCount != 0 && s.castsShadow)
            glDrawElements(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_INT, indices.data() + s.firstIndex);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glPopMatrix();
}

void Scene3d::draw(bool shadows) const {
    glEnable(GL_ALPHA_TEST);
    // Fragments with alpha 0.2 or less are dropped before they write depth, so the clear parts of
    // a picture hide nothing behind them; the shadows' 0.5 passes.
    glAlphaFunc(GL_GREATER, 0.2f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!shadows) {
        for (const Mesh* mesh : meshes) mesh->draw();
    } else {
        for (const Mesh* mesh : meshes)
            if (isLying(*mesh)) mesh->draw();
        // Forgetting the depth of the lying meshes lets the shadows and the upright meshes paint
        // over them.
        glClear(GL_DEPTH_BUFFER_BIT);
        // The plane sinks with k, 0.04 for the first mesh and 0.037 for the fourth, so overlapping
        // shadows do not share one depth and flicker.
        for (size_t k = 0; k < meshes.size(); ++k)
            if (!isLying(*meshes[k])) meshes[k]->drawPlanarShadow(light, 0.04f - 0.001f * k, 0.2f);
        for (const Mesh* mesh : meshes)
            if (!isLying(*mesh)) mesh->draw();
    }
    glDisable(GL_ALPHA_TEST);
}
