/*
 * Builds triangle meshes, either from a model text or as a two-sided card, and finds where a ray
 * hits them. load reads the lines into separate lists, merges equal face corners into vertices,
 * completes normals and box, and fetches the textures last. positions, normals and texCoords run
 * in parallel, indices names their entries in threes, and each submesh covers a consecutive range
 * of indices with one material number. centre, scaleToSize and planarTexCoords rely on the
 * bounding box, so it must be current before they are called.
 */
#include "Mesh.h"

#include <wx/string.h>
#include <wx/convauto.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "JassAssert.h"
#include "RenderResources.h"

namespace {

// Start value of an inverted box, whose minimum lies above its maximum, so the first point
// replaces both ends.
constexpr float kBig = std::numeric_limits<float>::max();

// One corner of a triangle as read from a face line. The indices count from 0, with -1 for a part
// not given. slot is the corner's place in indices, which would be lost when the corners are
// sorted, and line is kept for error messages.
struct FaceCorner {
    int position = -1, normal = -1, texCoord = -1;
    int slot = 0;
    int line = 0;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The rest of a line from a character position, without trailing blanks and CR.
std::string restFrom(const std::string& line, size_t position) {
    // A keyword without an argument ends here and gives an empty name.
    if (line.size() <= position) return {};
    std::string rest = line.substr(position);
    while (!rest.empty() && isBlank(rest.back())) rest.pop_back();
    return rest;
}

// Reads up to n floats separated by blanks from a position, in the C locale's
// notation whatever the process locale; returns how many were read.
int readFloats(const std::string& line, size_t position, float* out, int n) {
    const char* p = line.data() + std::min(position, line.size());
    const char* end = line.data() + line.size();
    int count = 0;
    while (count < n) {
        while (p < end && isBlank(*p)) ++p;
        // from_chars accepts a minus sign but no plus.
        if (p < end && *p == '+') ++p;
        float value;
        auto [next, ec] = std::from_chars(p, end, value);
        // Stops at the first thing that is no number: "1 2 x" gives 2. Entries of out not reached
        // keep their values, so a caller's defaults survive a short line.
        if (ec != std::errc() || next == p) break;
        out[count++] = value;
        p = next;
    }
    return count;
}

// A decimal index part of a face token: 0 when empty or not a number.
bool readIndex(const std::string& part, long& value) {
    // Only an overflow gives false. Parsing stops at the first character that is no digit, so
    // "12abc" reads as 12. A negative number passes here and is refused in load.
    value = 0;
    const char* p = part.data();
    const char* end = p + part.size();
    if (p < end && *p == '+') ++p;
    auto [next, ec] = std::from_chars(p, end, value);
    if (ec == std::errc::result_out_of_range) return false;
    if (ec != std::errc()) value = 0;
    return true;
}

// Empty lines are kept, so index + 1 is the line number in the file. A CR stays at the end of its
// line, and the readers treat it as a blank.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The file as UTF-8 text, the Unicode encoding detected from its start.
std::string decodeText(const std::string& bytes) {
    if (bytes.empty()) return {};
    wxConvAuto conv;
    wxString text(bytes.data(), conv, bytes.size());
    return std::string(text.utf8_str());
}

// rfind from position 0 can match only at the start, so the rest of the line isn't searched.
bool startsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

} // namespace

Mesh::Mesh() { clear(); }

// Also resets pose, colour and visibility, so these must be set after load or createCard, not
// before. mError is left alone; load clears it itself.
void Mesh::clear() {
    name.clear();
    positions.clear();
    normals.clear();
    texCoords.clear();
    indices.clear();
    mSubMeshes.clear();
    materials.clear();
    boxMin = Vec3(kBig, kBig, kBig);
    boxMax = Vec3(-kBig, -kBig, -kBig);
    pose = Pose3d();
    visible = false;
    std::fill(colour, colour + 4, 1.0f);
}

bool Mesh::fail(const std::string& file, int line, const std::string& what) {
    mError = "3d/" + file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what;
    return false;
}

void Mesh::resetForLoad(const std::string& fileName) {
    clear();
    SubMesh first;
    first.firstIndex = 0;
    // Faces may come before the first group or material line, and both the face code and
    // subMeshStep use back(), so one submesh must exist from the start.
    mSubMeshes.push_back(first);
    name = fileName;
}

void Mesh::subMeshStep(const std::string& group, int material) {
    // A last submesh without triangles is renamed instead of followed by another, so "g a" and
    // "usemtl b" in a row start one submesh, not two.
    if (mSubMeshes.back().indexCount > 0) {
        SubMesh next;
        // Correct only because load adds an entry to indices for each corner while it reads the
        // faces.
        next.firstIndex = static_cast<int>(indices.size());
        mSubMeshes.push_back(next);
    }
    SubMesh& s = mSubMeshes.back();
    s.name = group;
    s.material = material;
    s.castsShadow = true;
}

// A single submesh is stretched over all indices; with several, the ranges counted so far stand.
void Mesh::ensureSubMesh() {
    if (mSubMeshes.size() == 1) {
        mSubMeshes[0].firstIndex = 0;
        mSubMeshes[0].indexCount = static_cast<int>(indices.size());
    } else if (mSubMeshes.empty()) {
        SubMesh s;
        s.firstIndex = 0;
        s.indexCount = static_cast<int>(indices.size());
        mSubMeshes.push_back(s);
    }
    if (normals.size() != positions.size()) computeVertexNormals();
    computeBoundingBox();
}

bool Mesh::load(const std::string& fileName) {
    mError.clear();
    resetForLoad(fileName);
    RenderResources* resources = RenderResources::instance();
    // No resource instance is treated like a file that can't be opened.
    std::optional<std::string> bytes = resources ? resources->open3d(fileName) : std::nullopt;
    if (!bytes) return fail(fileName, 0, "missing file");

    std::string group = "default";
    // -1 stands for no material, and stays so until a usemtl line finds its name.
    int material = -1;
    std::vector<Vec3> readPositions, readNormals;
    std::vector<TexCoord> readTexCoords;
    std::vector<FaceCorner> corners;
    int slot = 0;
    const std::vector<std::string> lines = splitLines(decodeText(*bytes));
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const int lineNr = static_cast<int>(n) + 1;
        if (startsWith(line, "mtllib")) {
            const std::string library = restFrom(line, 7);
            // The name comes from the model text, so it is checked before anything is opened.
            if (!isSafeResourceName(library))
                return fail(fileName, lineNr, "material file \"" + library + "\" outside the folder");
            // Replaces the material list, so a usemtl line finds only materials of the library
            // read last before it.
            if (!loadMaterials(library)) return false;
        } else if (startsWith(line, "usemtl")) {
            const std::string wanted = restFrom(line, 7);
            // An unknown name leaves -1, and among materials of the same name the last one wins.
            material = -1;
            for (size_t m = 0; m < materials.size(); ++m)
                if (materials[m].name == wanted) material = static_cast<int>(m);
            subMeshStep(group, material);
        } else if (startsWith(line, "g ")) {
            group = restFrom(line, 2);
            // The current material carries over into the new group.
            subMeshStep(group, material);
        } else if (startsWith(line, "v ")) {
            float v[3];
            if (readFloats(line, 1, v, 3) < 3) return fail(fileName, lineNr, "a position needs three numbers");
            readPositions.emplace_back(v[0], v[1], v[2]);
        } else if (startsWith(line, "vn ")) {
            float v[3];
            if (readFloats(line, 2, v, 3) < 3) return fail(fileName, lineNr, "a normal needs three numbers");
            readNormals.emplace_back(v[0], v[1], v[2]);
        } else if (startsWith(line, "vt ")) {
            float v[2];
            if (readFloats(line, 2, v, 2) < 2)
                return fail(fileName, lineNr, "a texture coordinate needs two numbers");
            readTexCoords.push_back({v[0], v[1]});
        } else if (startsWith(line, "f ")) {
            std::vector<FaceCorner> face;
            size_t p = 1;
            while (true) {
                while (p < line.size() && isBlank(line[p])) ++p;
                if (p >= line.size()) break;
                size_t end = p;
                while (end < line.size() && !isBlank(line[end])) ++end;
                const std::string token = line.substr(p, end - p);
                p = end;
                // At most three parts: position, texture coordinate, normal.
                long values[3] = {0, 0, 0};
                // "5/2/3" gives position 4, texture coordinate 1 and normal 2. In "5//3" the
                // middle part is empty, reads as 0 and becomes -1.
                size_t start = 0;
                for (int part = 0; part < 3; ++part) {
                    const size_t slash = part < 2 ? token.find('/', start) : std::string::npos;
                    const std::string text = token.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                    // Negative indices are refused. The upper limit matters where long is wider
                    // than int, since the values are cast below.
                    if (!readIndex(text, values[part]) || values[part] < 0 ||
                        values[part] > std::numeric_limits<int>::max())
                        return fail(fileName, lineNr, "face index \"" + token + "\" out of range");
                    if (slash == std::string::npos) break;
                    start = slash + 1;
                }
                FaceCorner c;
                // The file counts from 1, so a part that was 0 or left out becomes -1.
                c.position = static_cast<int>(values[0]) - 1;
                c.texCoord = static_cast<int>(values[1]) - 1;
                c.normal = static_cast<int>(values[2]) - 1;
                c.line = lineNr;
                face.push_back(c);
            }
            // A face with fewer than three corners is skipped without an error.
            if (face.size() < 3) continue;
            // Splits a polygon into a fan around its first corner: a, b, c, d becomes a, b, c and
            // a, c, d. This suits convex faces.
            for (size_t k = 1; k + 1 < face.size(); ++k) {
                for (const FaceCorner* c : {&face[0], &face[k], &face[k + 1]}) {
                    FaceCorner corner = *c;
                    corner.slot = slot++;
                    corners.push_back(corner);
                    // A placeholder until the merge below knows the vertex; it keeps slot equal to
                    // the corner's place in indices.
                    indices.push_back(0);
                }
                mSubMeshes.back().indexCount += 3;
            }
        }
    }

    // Merge equal corners with one sort; each run of equal triples is one vertex.
    for (const FaceCorner& c : corners) {
        // Checked after the last line because a face may precede the data it names. A position is
        // required, while a normal of -1 passes as not given.
        if (c.position < 0 || c.position >= static_cast<int>(readPositions.size()))
            return fail(fileName, c.line, "position index " + std::to_string(c.position + 1) + " out of range");
        if (c.normal >= static_cast<int>(readNormals.size()))
            return fail(fileName, c.line, "normal index " + std::to_string(c.normal + 1) + " out of range");
    }
    // Sorting by all three indices puts equal corners side by side. Two triangles that share an
    // edge with equal triples have six corners but four vertices. The vertices end up in the order
    // of their position index, while slot keeps the triangles in file order.
    std::sort(corners.begin(), corners.end(), [](const FaceCorner& a, const FaceCorner& b) {
        if (a.position != b.position) return a.position < b.position;
        if (a.normal != b.normal) return a.normal < b.normal;
        return a.texCoord < b.texCoord;
    });
    bool normalsIncomplete = false;
    for (size_t i = 0; i < corners.size();) {
        const FaceCorner& c = corners[i];
        const int vertex = static_cast<int>(positions.size());
        positions.push_back(readPositions[c.position]);
        if (c.normal >= 0) {
            normals.push_back(readNormals[c.normal]);
        } else {
            normals.emplace_back(1, 0, 0);
            normalsIncomplete = true;
        }
        // Unlike the other two, a texture coordinate index out of range is no error; the vertex
        // gets the default coordinate.
        const bool hasTex = c.texCoord >= 0 && c.texCoord < static_cast<int>(readTexCoords.size());
        texCoords.push_back(hasTex ? readTexCoords[c.texCoord] : TexCoord{});
        size_t j = i;
        // Takes at least corner i itself, so the outer loop moves on.
        while (j < corners.size() && corners[j].position == c.position && corners[j].normal == c.normal &&
               corners[j].texCoord == c.texCoord)
            indices[corners[j++].slot] = vertex;
        i = j;
    }
    ensureSubMesh();
    // One corner without a normal is enough to replace all normals, including those given in the
    // file.
    if (normalsIncomplete) computeVertexNormals();

    // Comes after the geometry checks, so a broken model requests no textures.
    for (Material& m : materials) {
        if (m.textureFile.empty()) continue;
        if (!isSafeResourceName(m.textureFile))
            return fail(fileName, 0, "picture \"" + m.textureFile + "\" outside the folder");
        Texture* texture = TextureManager::getInstance().load(m.textureFile);
        if (!texture->loadError().empty()) return fail(fileName, 0, texture->loadError());
        m.texture = static_cast<int>(texture->glName);
    }
    // Triangles without a material don't count, so a model whose usemtl names all fail to match is
    // refused here.
    const bool drawn = std::any_of(mSubMeshes.begin(), mSubMeshes.end(),
                                   [](const SubMesh& s) { return s.indexCount > 0 && s.material >= 0; });
    if (!drawn) return fail(fileName, 0, "no drawn triangle");
    return true;
}

bool Mesh::loadMaterials(const std::string& fileName) {
    materials.clear();
    RenderResources* resources = RenderResources::instance();
    std::optional<std::string> bytes = resources ? resources->open3d(fileName) : std::nullopt;
    if (!bytes) return fail(fileName, 0, "missing file");
    // Nameless until the first newmtl line, so settings before it are dropped. A material is
    // stored when the next one begins, and the last one after the loop.
    Material current;
    for (const std::string& line : splitLines(decodeText(*bytes))) {
        if (startsWith(line, "newmtl")) {
            if (!current.name.empty()) materials.push_back(current);
            current = Material();
            current.name = restFrom(line, 7);
        } else if (startsWith(line, "Ka") || startsWith(line, "Kd") || startsWith(line, "Ks")) {
            float* target = line[1] == 'a' ? current.Ka : (line[1] == 'd' ? current.Kd : current.Ks);
            // With fewer than three numbers the remaining components keep their defaults.
            readFloats(line, 3, target, 3);
        } else if (startsWith(line, "Ns")) {
            readFloats(line, 3, &current.Ns, 1);
        } else if (startsWith(line, "Tr")) {
            readFloats(line, 3, &current.alpha, 1);
        } else if (startsWith(line, "d ")) {
            readFloats(line, 2, &current.alpha, 1);
        } else if (startsWith(line, "map_K")) {
            // Matches any letter after "map_K"; the name starts after that letter and one blank,
            // and the last such line of a material wins.
            current.textureFile = restFrom(line, 7);
        }
    }
    if (!current.name.empty()) materials.push_back(current);
    return true;
}

void Mesh::createCard(const Texture* frontTexture, const TexRect& frontRect, const Texture* backTexture,
                      const TexRect& backRect, bool castsShadow, float width, float height) {
    clear();
    Material frontMaterial, backMaterial;
    // A missing texture is stored as -1, and its rectangle is then used below unconverted.
    frontMaterial.texture = frontTexture ? static_cast<int>(frontTexture->glName) : -1;
    backMaterial.texture = backTexture ? static_cast<int>(backTexture->glName) : -1;
    materials = {frontMaterial, backMaterial};
    const float w = width / 2, h = height / 2;
    // Both sides lie in the plane z = 0 at the same four points. They need vertices of their own,
    // 0 to 3 and 4 to 7, because their normals are opposite.
    for (int side = 0; side < 2; ++side) {
        positions.insert(positions.end(), {{-w, -h, 0}, {w, -h, 0}, {-w, h, 0}, {w, h, 0}});
        texCoords.resize(positions.size());
    }
    // The winding sets the normals: 0, 1, 3 runs counterclockwise seen from +z and gives +z, while
    // 4, 7, 5 runs the other way and gives -z.
    indices = {0, 1, 3, 0, 3, 2, 4, 7, 5, 4, 6, 7};
    mSubMeshes = {{"", 0, 0, 6, castsShadow}, {"", 1, 6, 6, castsShadow}};
    // Must come before planarTexCoords, which takes the extents from the box and tells front from
    // back by the sign of the normals.
    finalize();
    planarTexCoords(2, frontTexture ? frontTexture->toTexRect(frontRect) : frontRect,
                    backTexture ? backTexture->toTexRect(backRect) : backRect);
}

void Mesh::setSubMeshTexture(int subMeshNr, int texture) {
    JASS_ASSERT(0 <= subMeshNr && subMeshNr < (int)mSubMeshes.size());
    // The texture belongs to the material, so other submeshes with the same material change too. A
    // submesh without a material is left as it is.
    const int m = mSubMeshes[subMeshNr].material;
    if (m >= 0 && m < static_cast<int>(materials.size())) materials[m].texture = texture;
}

void Mesh::computeBoundingBox() {
    boxMin = Vec3(kBig, kBig, kBig);
    boxMax = Vec3(-kBig, -kBig, -kBig);
    for (const Vec3& p : positions)
        for (int a = 0; a < 3; ++a) {
            // Two separate tests, not an else: the first point has to set both ends of the
            // inverted box. Without positions the box stays inverted.
            if (p[a] > boxMax[a]) boxMax[a] = p[a];
            if (p[a] < boxMin[a]) boxMin[a] = p[a];
        }
}

void Mesh::centre() {
    if (positions.empty()) return;
    // Moving all points by the same amount leaves the normals valid, so only the box is computed
    // again.
    const Vec3 c = (boxMin + boxMax) * 0.5f;
    for (Vec3& p : positions) p = p - c;
    computeBoundingBox();
}

void Mesh::scaleToSize(float size) {
    if (positions.empty()) return;
    // size is the wanted length of the box diagonal: a 3 x 4 x 0 box has the diagonal 5, so size
    // 10 doubles it. A mesh shrunk to one point has the diagonal 0 and is left alone.
    const float d = (boxMax - boxMin).length();
    if (d == 0) return;
    for (Vec3& p : positions) p = p * (size / d);
    computeBoundingBox();
}

void Mesh::computeVertexNormals() {
    normals.assign(positions.size(), Vec3());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // The cross product is as long as twice the triangle's area, so larger triangles weigh
        // more in the sum. Its direction follows the order of the corners.
        const Vec3 n = cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] = normals[a] + n;
        normals[b] = normals[b] + n;
        normals[c] = normals[c] + n;
    }
    // A vertex that no triangle uses has a zero sum and gets (1, 0, 0).
    for (Vec3& n : normals) n.normalize();
}

void Mesh::planarTexCoords(int axis, const TexRect& front, const TexRect& back) {
    if (normals.size() != positions.size()) computeVertexNormals();
    // The two axes across the projection in cyclic order: axis 2 gives b = 0 and c = 1, so u runs
    // along x and v along y.
    const int b = (axis + 1) % 3, c = (axis + 2) % 3;
    const float eb = boxMax[b] - boxMin[b], ec = boxMax[c] - boxMin[c];
    texCoords.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const Vec3& p = positions[i];
        // A box without extent along an axis gives the fraction 0 instead of a division by zero.
        const float fb = eb != 0 ? (p[b] - boxMin[b]) / eb : 0;
        if (normals[i][axis] > 0) {
            const float fc = ec != 0 ? (p[c] - boxMin[c]) / ec : 0;
            texCoords[i] = {front.uMin + (front.uMax - front.uMin) * fb,
                            front.vMin + (front.vMax - front.vMin) * fc};
        } else {
            // Measured from the other end, so v runs against the front's direction: for the card,
            // vertex 0 gets vMin and vertex 4 at the same point gets vMax. A normal component of
            // exactly 0 counts as back.
            const float fc = ec != 0 ? (boxMax[c] - p[c]) / ec : 0;
            texCoords[i] = {back.uMin + (back.uMax - back.uMin) * fb,
                            back.vMin + (back.vMax - back.vMin) * fc};
        }
    }
}

void Mesh::finalize() {
    computeBoundingBox();
    computeVertexNormals();
}

bool Mesh::pick(const Vec3& origin, const Vec3& direction, float& t) const {
    if (indices.empty() || positions.empty()) return false;
    // -1 stands for no hit yet, so hits behind the origin must be left out below. For an empty
    // mesh t isn't written at all.
    t = -1;
    // Into the mesh frame with the inverse of the uniformly scaled rotation.
    const Vec3 axis = pose.rotation.column(0);
    // The squared scale. With scale 2 the transposed matrix still carries the factor 2, and
    // dividing by g2 = 4 leaves the 1/2 that the inverse needs.
    const float g2 = dot(axis, axis);
    if (g2 == 0) return false;
    Mat33 inverse = pose.rotation.transposed();
    Mat33::scale(inverse, 1 / g2);
    // d isn't normalized, so t means the same in the mesh frame as along the caller's ray, and
    // hits on different meshes can be compared.
    const Vec3 o = inverse * (origin - pose.position), d = inverse * direction;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        float hit, u, v;
        // Triangles are hit from either side, and the nearest hit is kept.
        if (intersectRayTriangle(o, d, positions[indices[i]], positions[indices[i + 1]],
                                 positions[indices[i + 2]], hit, u, v) &&
            hit >= 0 && (t < 0 || hit < t))
            t = hit;
    }
    return t >= 0;
}
