/*
 * Checks how OBJ and MTL texts become vertex arrays, sub-meshes and materials, and how finished
 * meshes are picked, animated and held in a scene. The loader tests put texts into the fixture's
 * maps, where they are found by name, and load them into one Mesh that the fixture owns. Later
 * tests build cards from textures filled in by hand, cast rays at them and step animations through
 * a scene. Expected values follow from tiny models such as a unit square, so a changed rule shows
 * up as a changed number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Mesh.h"
#include "RenderFixtures.h"
#include "Scene3d.h"
#include "ViewCamera.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The sole entry, so "usemtl wood" gives material 0 in a model that names this file. The colour
// channels differ, so a mixed-up channel would show.
const char* const kMaterials = "newmtl wood\nKd 0.5 0.4 0.3\nNs 10\nd 0.9\n";

class MeshTest : public RenderResourcesTest {
protected:
    void SetUp() override {
        RenderResourcesTest::SetUp();
        files.files3d["m.mtl"] = kMaterials;
    }
    // Loads an OBJ text; the materials "m.mtl" are at hand.
    bool load(const std::string& obj) {
        // Overwrites the previous text, so a test can load several models in turn. The same mesh
        // is reused, and load must replace its old content: LenientPartsOfTheFormat loads twice
        // and then expects the second file's material at index 0.
        files.files3d["t.obj"] = obj;
        return mesh.load("t.obj");
    }
    // Goes through the index list, so tests need not know how vertices are numbered. Three corners
    // make a triangle: corner(4) is the middle one of the second. k is not checked, so the index
    // count must be known first.
    Vec3 corner(int k) const { return mesh.positions[mesh.indices[k]]; }

    Mesh mesh;
};

// Counter-clockwise seen from +z, so the face 1 2 3 has the normal (0, 0, 1). It is a std::string
// so that literals can be joined to it with +.
const std::string kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

TEST_F(MeshTest, QuadFaceBecomesAFanOverFourVertices) {
    ASSERT_TRUE(load("mtllib m.mtl\n" + kSquare +
                     "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\nusemtl wood\nf 1/1/1 2/2/1 3/3/1 4/4/1\n"))
        << mesh.loadError();
    EXPECT_EQ(mesh.name, "t.obj");
    ASSERT_EQ(mesh.indices.size(), 6u);
    EXPECT_EQ(mesh.positions.size(), 4u);
    // The fan keeps the first corner: 1 2 3, then 1 3 4. Corners 1 and 3 are used twice, which
    // gives six indices over four vertices.
    const Vec3 expected[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(corner(k), expected[k]) << k;
    EXPECT_FLOAT_EQ(mesh.texCoords[mesh.indices[2]].u, 1);
    EXPECT_EQ(mesh.normals[0], Vec3(0, 0, 1));
    ASSERT_EQ(mesh.mSubMeshes.size(), 1u);
    EXPECT_EQ(mesh.mSubMeshes[0].material, 0);
    // Counts indices, not triangles: 2 * 3.
    EXPECT_EQ(mesh.mSubMeshes[0].indexCount, 6);
    EXPECT_TRUE(mesh.mSubMeshes[0].castsShadow);
    EXPECT_FLOAT_EQ(mesh.materials[0].Kd[1], 0.4f);
    EXPECT_FLOAT_EQ(mesh.materials[0].alpha, 0.9f);
    EXPECT_FLOAT_EQ(mesh.boxMax.y, 1);
}

TEST_F(MeshTest, EqualCornersShareOneVertex) {
    ASSERT_TRUE(load("mtllib m.mtl\n" + kSquare +
                     "vt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\nusemtl wood\n"
                     "f 1/1/1 2/2/1 3/3/1\nf 1/1/1 2/2/1 4/3/1\nf 1/1/1 2/3/1 4/3/1\n"));
    // Corners 1/1/1, 2/2/1, 3/3/1, 4/3/1 and 2/3/1: five vertices, two at position 2.
    EXPECT_EQ(mesh.positions.size(), 5u);
    // Indices 0 and 3 are both 1/1/1. Indices 4 and 7 are 2/2/1 and 2/3/1: the same position with
    // another texture coordinate, so they need separate vertices although corner() gives equal
    // points.
    EXPECT_EQ(mesh.indices[0], mesh.indices[3]);
    EXPECT_EQ(mesh.indices[1], mesh.indices[4]);
    EXPECT_NE(mesh.indices[4], mesh.indices[7]);
    EXPECT_EQ(corner(4), corner(7));
}

TEST_F(MeshTest, APolygonKeepsAllItsCorners) {
    std::string obj = "mtllib m.mtl\n";
    // Nine points 40 degrees apart on the unit circle. std::to_string writes six decimals, which
    // is why the checks below allow 1e-5.
    for (int i = 0; i < 9; ++i)
        obj += "v " + std::to_string(std::cos(i * 2 * kPi / 9)) + " " + std::to_string(std::sin(i * 2 * kPi / 9)) + " 0\n";
    obj += "usemtl wood\nf 1 2 3 4 5 6 7 8 9\n";
    ASSERT_TRUE(load(obj));
    // A fan over n corners has n - 2 triangles, here 7, so 21 indices. The last one, corner(20),
    // must be the ninth point, i = 8.
    EXPECT_EQ(mesh.indices.size(), 7u * 3);
    EXPECT_EQ(mesh.positions.size(), 9u);
    EXPECT_NEAR(corner(20).x, std::cos(8 * 2 * kPi / 9), 1e-5);
    // Every vertex got the computed normal of the plane.
    EXPECT_NEAR(mesh.normals[4].z, 1, 1e-5);
}

TEST_F(MeshTest, GroupsAndMaterialsMakeSubMeshes) {
    ASSERT_TRUE(load("mtllib m.mtl\n" + kSquare +
                     "g Top\nusemtl wood\nf 1 2 3\ng Leg\nf 1 3 4\nusemtl none\nf 2 3 4\n"));
    // A change of group or of material starts a new sub-mesh: Top with wood, Leg with wood, Leg
    // with an unknown material. The group name lives on across usemtl.
    ASSERT_EQ(mesh.mSubMeshes.size(), 3u);
    EXPECT_EQ(mesh.mSubMeshes[0].name, "Top");
    EXPECT_EQ(mesh.mSubMeshes[0].material, 0);
    EXPECT_EQ(mesh.mSubMeshes[1].name, "Leg");
    EXPECT_EQ(mesh.mSubMeshes[1].material, 0);
    EXPECT_EQ(mesh.mSubMeshes[1].firstIndex, 3);
    EXPECT_EQ(mesh.mSubMeshes[2].name, "Leg");
    // An unknown material name gives -1 and does not fail the load, since other triangles here do
    // have a material.
    EXPECT_EQ(mesh.mSubMeshes[2].material, -1);
    EXPECT_EQ(mesh.mSubMeshes[2].indexCount, 3);
}

TEST_F(MeshTest, AModelWithoutADrawnTriangleFails) {
    EXPECT_FALSE(load(kSquare + "f 1 2 3\n"));
    EXPECT_NE(mesh.loadError().find("no drawn triangle"), std::string::npos);
    EXPECT_EQ(mesh.indices.size(), 3u); // read, but nothing of it would be drawn
    EXPECT_FALSE(load(kSquare + "g Top\nf 1 2 3\n"));
    // The reverse case: a material is chosen but no face follows.
    EXPECT_FALSE(load("mtllib m.mtl\nusemtl wood\n# nothing\n"));
    EXPECT_FALSE(mesh.load("absent.obj"));
    EXPECT_NE(mesh.loadError().find("absent.obj"), std::string::npos);
}

TEST_F(MeshTest, OneMissingNormalRecomputesThemAll) {
    // The third corner names no normal. The file's (0, 1, 0) must then be dropped for the first
    // two corners as well, and all get the face's own (0, 0, 1).
    ASSERT_TRUE(load("mtllib m.mtl\n" + kSquare + "vn 0 1 0\nusemtl wood\nf 1//1 2//1 3\n"));
    for (const Vec3& n : mesh.normals) {
        EXPECT_NEAR(n.z, 1, 1e-6);
        EXPECT_NEAR(n.y, 0, 1e-6);
    }
}

TEST_F(MeshTest, MaterialFileRules) {
    // Tr is taken as alpha unchanged, so 0.25 stays 0.25. "a.png" is never registered, and a
    // missing map_Kd picture fails the load further down, so success here also shows that map_Ka
    // fetches nothing.
    files.files3d["rules.mtl"] =
        "Kd 1 0 0\n"          // before any newmtl: never stored
        "newmtl first\nKd 0.1 0.2 0.3\nTr 0.25\n"
        "newmtl twice\nKd 0.5 0.5 0.5\n"
        "newmtl twice\nKa 0.7 0.7 0.7\nmap_Ka a.png\nmap_Kd cloth.png\n";
    files.files2d["cloth.png"] = solidPicture(4, 4, {0, 120, 0, 255});
    ASSERT_TRUE(load("mtllib rules.mtl\n" + kSquare + "usemtl twice\nf 1 2 3\n")) << mesh.loadError();
    // The stray Kd adds no entry, and a repeated name adds a second one instead of replacing the
    // first.
    ASSERT_EQ(mesh.materials.size(), 3u);
    EXPECT_FLOAT_EQ(mesh.materials[0].Kd[0], 0.1f);
    EXPECT_FLOAT_EQ(mesh.materials[0].alpha, 0.25f);
    // Of two materials with the same name the later one is found: index 2, not 1.
    EXPECT_EQ(mesh.mSubMeshes[0].material, 2);
    EXPECT_EQ(mesh.materials[2].textureFile, "cloth.png");
    // A loaded picture leaves its GL name here; -1 marks a material without one.
    EXPECT_GT(mesh.materials[2].texture, 0);
    EXPECT_EQ(mesh.materials[1].texture, -1);
    // The picture came through the texture manager.
    const auto& textures = TextureManager::getInstance().textures();
    EXPECT_EQ(static_cast<int>(textures.back()->glName), mesh.materials[2].texture);
    EXPECT_EQ(textures.back()->width, 4);

    files.files3d["lost.mtl"] = "newmtl cloth\nmap_Kd gone.png\n";
    // The material file itself is well formed. The failure of its picture has to travel up through
    // the model's load, with the picture's name in the error.
    EXPECT_FALSE(load("mtllib lost.mtl\n" + kSquare + "usemtl cloth\nf 1 2 3\n"));
    EXPECT_NE(mesh.loadError().find("gone.png"), std::string::npos);

    // Names from the files stay inside their folders.
    files.files3d["escape.mtl"] = "newmtl cloth\nmap_Kd ../../secret.png\n";
    // The picture is registered under exactly this name, so the load fails because of the name and
    // not because nothing is found.
    files.files2d["../../secret.png"] = solidPicture(2, 2, {1, 1, 1, 255});
    EXPECT_FALSE(load("mtllib escape.mtl\n" + kSquare + "usemtl cloth\nf 1 2 3\n"));
    EXPECT_NE(mesh.loadError().find("outside"), std::string::npos);
    files.files3d["/abs.mtl"] = kMaterials;
    EXPECT_FALSE(load("mtllib /abs.mtl\n" + kSquare + "usemtl wood\nf 1 2 3\n"));
    // No read was even tried: the name is refused first.
    EXPECT_EQ(files.reads.count("/abs.mtl"), 0u);
    EXPECT_TRUE(isSafeResourceName("sub/cloth.png"));
    // Goes down one folder and up two, so it ends above the start. A plain subfolder, as in the
    // line before, is accepted.
    EXPECT_FALSE(isSafeResourceName("sub/../../cloth.png"));
    EXPECT_FALSE(isSafeResourceName("a\\b.png"));
}

TEST_F(MeshTest, BadLinesFailWithFileAndLine) {
    struct Case {
        const char* name;
        std::string body; // after the square and "usemtl wood", starting on line 7
        const char* error;
    };
    const Case cases[] = {
        {"position index too large", "f 1 2 9\n", "t.obj:7:"},
        {"position index missing", "f 1 2 /1\n", "t.obj:7:"},
        {"position index zero", "f 0 1 2\n", "t.obj:7:"},
        {"negative position index", "f -1 -2 -3\n", "t.obj:7:"},
        {"negative texture index", "f 1/-1 2 3\n", "t.obj:7:"},
        {"normal index too large", "vn 0 0 1\nf 1//2 2//1 3//1\n", "t.obj:8:"},
        {"short position", "v 1 2\nf 1 2 3\n", "t.obj:7:"},
        {"short normal", "vn 1 2\n", "t.obj:7:"},
        {"short texture coordinate", "vt 1\n", "t.obj:7:"},
        {"index beyond int", "f 1 2 99999999999999999999\n", "t.obj:7:"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(load("mtllib m.mtl\n" + kSquare + "usemtl wood\n" + c.body)) << c.name;
        EXPECT_NE(mesh.loadError().find(c.error), std::string::npos) << c.name << ": " << mesh.loadError();
    }
}

TEST_F(MeshTest, LenientPartsOfTheFormat) {
    // Texture indices missing or too large read (0, 0); indices are decimal;
    // tokens may be long; names lose trailing blanks and CR.
    std::string obj = "mtllib m.mtl  \r\n";
    // x equals i, so the x of a corner tells which position was read: x 9 is the tenth "v" line.
    for (int i = 0; i < 10; ++i) obj += "v " + std::to_string(i) + " " + std::to_string(i % 2) + " 0\r\n";
    // Read as octal, "010" would be eight and give x 7. The second corner is position 1 behind 300
    // zeros, with texture index 7 where only one exists.
    obj += "vt 0.5 0.5\r\nusemtl wood \r\nf 010/1 " + std::string(300, '0') + "1/7 2\r\n";
    ASSERT_TRUE(load(obj)) << mesh.loadError();
    EXPECT_EQ(mesh.mSubMeshes[0].material, 0);
    EXPECT_FLOAT_EQ(corner(0).x, 9); // "010" is ten
    EXPECT_FLOAT_EQ(mesh.texCoords[mesh.indices[0]].u, 0.5f);
    EXPECT_FLOAT_EQ(mesh.texCoords[mesh.indices[1]].u, 0);
    EXPECT_FLOAT_EQ(corner(1).x, 0);

    files.files3d["crlf.mtl"] = "newmtl cloth\r\nmap_Kd cloth2.png\r\n";
    files.files2d["cloth2.png"] = solidPicture(2, 2, {1, 2, 3, 255});
    ASSERT_TRUE(load("mtllib crlf.mtl\r\n" + kSquare + "g  Top\t\r\nusemtl cloth\r\nf 1 2 3\r\n")) << mesh.loadError();
    EXPECT_EQ(mesh.materials[0].name, "cloth");
    // One blank separates the name from "g"; the second belongs to the name. The tab and CR at the
    // end are cut.
    EXPECT_EQ(mesh.mSubMeshes[0].name, " Top");
    EXPECT_GT(mesh.materials[0].texture, 0);
    // A byte order mark before the first line.
    ASSERT_TRUE(load("\xEF\xBB\xBFmtllib m.mtl\n" + kSquare + "usemtl wood\nf 1 2 3\n"));
}

TEST(MeshFit, CentreScaleAndEmptyBoxes) {
    Mesh m;
    m.positions = {{1, 1, 1}, {3, 5, 1}};
    m.computeBoundingBox();
    // The box runs from (1, 1, 1) to (3, 5, 1), so its centre (2, 3, 1) moves to the origin and
    // the box must move along with the positions.
    m.centre();
    EXPECT_EQ(m.boxMin, Vec3(-1, -2, 0));
    // The size is the box diagonal: sqrt(4 + 16) is about 4.47, so the factor is about 2.24.
    m.scaleToSize(10);
    EXPECT_NEAR((m.boxMax - m.boxMin).length(), 10, 1e-5);
    Mesh point;
    point.positions = {{2, 2, 2}};
    point.computeBoundingBox();
    // The diagonal is 0 and gives no factor, so the point must stay where it is.
    point.scaleToSize(5);
    EXPECT_EQ(point.positions[0], Vec3(2, 2, 2));
    Mesh empty;
    empty.scaleToSize(5);
    EXPECT_TRUE(empty.positions.empty());
    // The largest float, the usual start for a minimum: without vertices the box keeps it.
    EXPECT_FLOAT_EQ(empty.boxMin.x, 3.4028235e38f);
}

// The ending DeathTest makes GoogleTest run this suite ahead of the others.
TEST(MeshDeathTest, SubMeshTextureOutOfRange) {
    Mesh m;
    m.createCard(nullptr, {0, 0, 1, 1}, nullptr, {0, 0, 1, 1}, true, 1, 2);
    m.setSubMeshTexture(1, 42);
    EXPECT_EQ(m.materials[1].texture, 42);
    // Index 2 is one past the last of two sub-meshes. The text is a regular expression, hence the
    // escaped parentheses.
    EXPECT_DEATH(m.setSubMeshTexture(2, 1), "0 <= subMeshNr && subMeshNr < \\(int\\)mSubMeshes.size\\(\\)");
}

class CardTest : public testing::Test {
protected:
    void SetUp() override {
        // The picture fills only 100 x 60 of a 128 x 64 texture, so rectangles given in picture
        // fractions must shrink by 100/128 and 60/64. The back fills its texture and needs no such
        // factor.
        front.width = 100;
        front.height = 60;
        front.texWidth = 128;
        front.texHeight = 64;
        front.glName = 7;
        back.width = back.texWidth = back.height = back.texHeight = 64;
        back.glName = 8;
        card.createCard(&front, {0, 0, 0.5f, 1}, &back, {0, 0, 1, 1}, true, 1.2f, 2.0f);
        card.visible = true;
    }
    Texture front, back;
    Mesh card;
};

TEST_F(CardTest, TwoSidesWithTheirPicturesAndTheBackUpright) {
    // Four vertices for each side, front first: the sides differ in normal and texture
    // coordinates, so they cannot share any.
    ASSERT_EQ(card.positions.size(), 8u);
    EXPECT_EQ(card.materials[0].texture, 7);
    EXPECT_EQ(card.materials[1].texture, 8);
    EXPECT_EQ(card.normals[0], Vec3(0, 0, 1));
    EXPECT_EQ(card.normals[5], Vec3(0, 0, -1));
    // Front vertex 3 (w, h): the rectangle's top right, mapped into the texture.
    EXPECT_FLOAT_EQ(card.texCoords[3].u, 0.5f * 100 / 128);
    EXPECT_FLOAT_EQ(card.texCoords[3].v, 60.0f / 64);
    // Back: mirrored along the height, so (w, h) takes the bottom of the picture.
    EXPECT_FLOAT_EQ(card.texCoords[7].u, 1);
    EXPECT_FLOAT_EQ(card.texCoords[7].v, 0);
    EXPECT_FLOAT_EQ(card.texCoords[4].v, 1);
    EXPECT_EQ(card.mSubMeshes[1].firstIndex, 6);
}

TEST_F(CardTest, PicksFromBehindAndAtTheEdgeOfAScaledCard) {
    float t = 5;
    // The ray comes from behind and meets the plane z = 0 after 3 units, so the side facing it
    // does not matter.
    EXPECT_TRUE(card.pick(Vec3(0.1f, 0.2f, -3), Vec3(0, 0, 1), t));
    EXPECT_FLOAT_EQ(t, 3);
    EXPECT_FALSE(card.pick(Vec3(0.1f, 0.2f, 3), Vec3(0, 0, 1), t)); // behind the origin
    EXPECT_FALSE(card.pick(Vec3(0.7f, 0, 3), Vec3(0, 0, -1), t));

    // A trick card: scaled by 1.3, turned to lie flat, raised.
    card.pose.rotation = Mat33::fromAxisAngle(Vec3(1, 0, 0), -kPi / 2);
    // The scale goes into the rotation matrix itself, so pick cannot treat that matrix as a pure
    // rotation.
    Mat33::scale(card.pose.rotation, 1.3f);
    card.pose.position = Vec3(1, 0.5f, 0);
    const float halfWidth = 0.6f * 1.3f, halfHeight = 1.0f * 1.3f;
    struct Case {
        float x, z;
        bool hit;
    };
    // The edges lie 0.78 from x = 1 and 1.3 from z = 0. Each ray passes within the card or 2%
    // beyond an edge, so a pick that forgot the scale would give wrong answers.
    const Case cases[] = {{1 + 0.98f * halfWidth, 0, true},  {1 - 0.98f * halfWidth, 0.9f * halfHeight, true},
                          {1 + 1.02f * halfWidth, 0, false}, {1, 1.02f * halfHeight, false},
                          {1, -0.98f * halfHeight, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(card.pick(Vec3(c.x, 5, c.z), Vec3(0, -2, 0), t), c.hit) << c.x << ", " << c.z;
        if (c.hit) {
            // From y 5 down to 0.5 is 4.5, divided by the direction's length 2.
            EXPECT_NEAR(t, 2.25f, 1e-5); // in units of the direction
        }
    }
}

TEST(MeshAnimationTest, PathsTurnsAndScales) {
    Mesh m;
    Pose3d from, to;
    // Both ends coincide, so there is no direction for a unit slope. The path must stay on the
    // point and not turn into NaN or a loop.
    from.position = to.position = Vec3(1, 2, 3);
    to.rotation = Mat33::fromAxisAngle(Vec3(0, 1, 0), 1.0f);
    MeshAnimation turn(&m, from, to, std::nullopt, std::nullopt, 0, 1);
    for (float s : {0.0f, 0.3f, 0.5f, 1.0f}) {
        const Vec3 p = turn.positionAt(s);
        EXPECT_NEAR((p - from.position).length(), 0, 1e-5) << s;
    }
    turn.evaluate(0.5f);
    Vec3 axis;
    float angle;
    Mat33::toAxisAngle(m.pose.rotation, axis, angle);
    EXPECT_NEAR(angle, 0.5f, 1e-4);

    // Distinct points: unit end slopes whatever the distance.
    to.position = Vec3(11, 2, 3);
    MeshAnimation path(&m, from, to, std::nullopt, std::nullopt, 0, 1);
    // The path is a cubic in s with a, b and c as the factors of s^3, s^2 and s, so its slope is c
    // at 0 and 3a + 2b + c at 1.
    const Vec3 startSlope = path.c, endSlope = 3.0f * path.a + 2.0f * path.b + path.c;
    EXPECT_NEAR(startSlope.length(), 1, 1e-6);
    EXPECT_NEAR(endSlope.length(), 1, 1e-5);
    EXPECT_NEAR(endSlope.x, 1, 1e-5);
    EXPECT_NEAR(path.positionAt(1).x, 11, 1e-5);
    MeshAnimation lifted(&m, from, to, Vec3(0, 5, 0), std::nullopt, 0, 1);
    // Both ends have y 2 and the plain path stays there; the extra vector lifts it on the way.
    EXPECT_GT(lifted.positionAt(0.3f).y, 2.5f);

    // 270 degrees about y go by -90 degrees.
    const Mat33 r270 = Mat33::fromAxisAngle(Vec3(0, 1, 0), 1.5f * kPi);
    const Mat33 half = MeshAnimation::interpolateRotation(Mat33(), r270, 0.5f);
    const Mat33 expected = Mat33::fromAxisAngle(Vec3(0, 1, 0), -kPi / 4);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(half.m[i], expected.m[i], 1e-4) << i;

    // Scale 2 to 1 passes 1.5 halfway.
    Mat33 scaled = Mat33::fromAxisAngle(Vec3(1, 0, 0), 0.4f);
    Mat33::scale(scaled, 2);
    const Mat33 mid = MeshAnimation::interpolateRotation(scaled, Mat33(), 0.5f);
    // The length of a column is the scale, whatever the rotation has become by then.
    EXPECT_NEAR(mid.column(0).length(), 1.5f, 1e-5);
    EXPECT_NEAR(mid.column(2).length(), 1.5f, 1e-5);
}

TEST(Scene3dTest, AdvanceReplacesAndEnds) {
    // Declared before the scene, which holds plain pointers to them, so they outlive it.
    Mesh a, b;
    Scene3d scene;
    scene.addMesh(&a);
    scene.addMesh(&b);
    Pose3d from, to;
    to.position = Vec3(4, 0, 0);
    scene.addAnimation(std::make_unique<MeshAnimation>(&a, from, to, std::nullopt, std::nullopt, 0.5f, 1));
    scene.advance(0.25f);
    EXPECT_EQ(a.pose.position, Vec3(0, 0, 0));
    from.position = Vec3(10, 0, 0);
    // The same mesh again: this one takes the place of the waiting animation, so the list keeps
    // one entry.
    scene.addAnimation(std::make_unique<MeshAnimation>(&a, from, to, std::nullopt, std::nullopt, 0.25f, 1));
    ASSERT_EQ(scene.animations.size(), 1u);
    scene.advance(0.0001f);
    EXPECT_NEAR(a.pose.position.x, 10, 1e-3); // continues from the new from pose
    scene.advance(1.25f);
    // Compared exactly: past the end the to pose is set as given, and the entry leaves the list.
    EXPECT_EQ(a.pose.position, Vec3(4, 0, 0));
    EXPECT_TRUE(scene.animations.empty());
}

TEST(Scene3dTest, LyingRule) {
    Mesh m;
    // Either rule is enough: close to y = 0 even when upright, or the own z axis vertical at any
    // height tried here.
    m.pose.position = Vec3(0, 0.005f, 0);
    EXPECT_TRUE(Scene3d::isLying(m));
    m.pose.position = Vec3(0, 1, 0);
    EXPECT_FALSE(Scene3d::isLying(m));
    m.pose.rotation = Mat33::fromAxisAngle(Vec3(1, 0, 0), kPi / 2); // own z points down
    EXPECT_TRUE(Scene3d::isLying(m));
}

TEST(Scene3dTest, PickTakesTheNearestVisibleEarlierOnTies) {
    Mesh near, far, twin;
    for (Mesh* m : {&near, &far, &twin}) {
        m->createCard(nullptr, {0, 0, 1, 1}, nullptr, {0, 0, 1, 1}, true, 1.2f, 2);
        m->visible = true;
        m->pose.rotation = Mat33::fromAxisAngle(Vec3(1, 0, 0), -kPi / 2); // lying, face up
    }
    near.pose.position = Vec3(0, 1, 0);
    twin.pose.position = Vec3(0, 0, 0);
    far.pose.position = Vec3(0, 0, 0);
    Scene3d scene;
    // The nearest card is added last, so its hit cannot come from the order. far and twin share
    // one pose, and there the order decides.
    scene.addMesh(&far);
    scene.addMesh(&twin);
    scene.addMesh(&near);
    ViewCamera camera;
    camera.setViewport(0, 0, 800, 600);
    ASSERT_TRUE(setPerspectiveCamera(camera, Vec3(0, 10, 10), Vec3(0, 0, 0), 5.5f, 4));
    int x, y;
    float depth;
    worldToWindow(camera, Vec3(0, 0, 0), x, y, depth);
    EXPECT_EQ(scene.pick(camera, x, y), &near);
    near.visible = false;
    EXPECT_EQ(scene.pick(camera, x, y), &far); // same distance as its twin: the earlier one
    far.visible = false;
    EXPECT_EQ(scene.pick(camera, x, y), &twin);
    EXPECT_EQ(scene.pick(camera, 0, 0), nullptr);
}

} // namespace
