#pragma once

// A drawable 3-D object: the table read from a Wavefront OBJ/MTL subset and
// the generated two-sided card quads, with the helpers that fit it into place
// and the ray test behind picking. Drawing belongs to the OpenGL layer.

#include <string>
#include <vector>

#include "Geometry.h"
#include "Texture.h"

struct SubMesh {
    std::string name;
    int material = -1;
    int firstIndex = -1;
    int indexCount = 0;
    bool castsShadow = false;
};

struct Material {
    std::string name;
    std::string textureFile;
    int texture = -1;
    float Ka[3] = {1, 1, 1};
    float Kd[3] = {1, 1, 1};
    float Ks[3] = {1, 1, 1};
    float Ns = 1;
    float alpha = 1;
};

struct TexCoord {
    float u = 0, v = 0;
};

class Mesh {
public:
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<TexCoord> texCoords;
    std::vector<int> indices;
    std::vector<SubMesh> mSubMeshes;
    std::vector<Material> materials;
    Vec3 boxMin, boxMax;
    Pose3d pose;
    bool visible = false;
    float colour[4] = {1, 1, 1, 1};

    Mesh();
    void clear();
    // Reads an OBJ file from the "3d" resources. False, with loadError()
    // naming file and line, for a missing file, a line that does not parse, a
    // bad face index, a material picture that does not load, or a model
    // without any drawn triangle.
    bool load(const std::string& fileName);
    bool loadMaterials(const std::string& fileName);
    void createCard(const Texture* frontTexture, const TexRect& frontRect, const Texture* backTexture,
                    const TexRect& backRect, bool castsShadow, float width, float height);
    void setPose(const Pose3d& p) { pose = p; }
    void setVisible(bool v) { visible = v; }
    void setSubMeshTexture(int subMeshNr, int texture);
    void computeBoundingBox();
    void centre();
    void scaleToSize(float size);
    void computeVertexNormals();
    void planarTexCoords(int axis, const TexRect& front, const TexRect& back);
    void finalize();
    // Nearest hit at t >= 0 along the ray, over every triangle.
    bool pick(const Vec3& origin, const Vec3& direction, float& t) const;
    const std::string& loadError() const { return mError; }

    // OpenGL layer.
    void draw() const;
    void drawPlanarShadow(const Vec3& light, float height, float factor) const;

private:
    bool fail(const std::string& file, int line, const std::string& what);
    void resetForLoad(const std::string& fileName);
    void subMeshStep(const std::string& group, int material);
    void ensureSubMesh();
    std::string mError;
};
