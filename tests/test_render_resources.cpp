/*
 * Runs the mesh and texture loaders on files in a resource folder on disk instead of in-memory
 * texts. The fixture writes the folder and installs its source as the global one; a test adds its
 * own files and calls init() before loading.
 */
#include <gtest/gtest.h>

#include "JassRenderResources.h"
#include "Mesh.h"
#include "RenderFixtures.h"
#include "ResourceFixture.h"
#include "Texture.h"

namespace {

class RenderFromResourcesTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        writeMinimalTree(rsrc);
        RenderResources::setInstance(&source);
    }
    void TearDown() override {
        // The source dies with the fixture, so the global pointer must be cleared here or it would
        // dangle into later tests.
        RenderResources::setInstance(nullptr);
        ResourceTest::TearDown();
    }
    JassRenderResources source;
};

TEST_F(RenderFromResourcesTest, ModelAndPicturesComeFromTheResourceFolder) {
    writeFile(rsrc / "2d/felt.png", solidPicture(8, 4, {10, 120, 40, 255}));
    writeFile(rsrc / "3d/box.mtl", "newmtl felt\nmap_Kd felt.png\n");
    writeFile(rsrc / "3d/box.obj", "mtllib box.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl felt\nf 1 2 3\n");
    ASSERT_TRUE(init()) << res().mErrorText.utf8_string();
    Mesh mesh;
    ASSERT_TRUE(mesh.load("box.obj")) << mesh.loadError();
    const Texture* felt = TextureManager::getInstance().textures().back().get();
    EXPECT_EQ(static_cast<int>(felt->glName), mesh.materials[0].texture);
    EXPECT_EQ(felt->width, 8);
    EXPECT_EQ(felt->texHeight, 4);
    // A missing picture is a missing resource: the program ends.
    EXPECT_THROW(TextureManager::getInstance().load("absent.png"), FatalResource);
}

} // namespace
