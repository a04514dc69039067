// The project's generated art through the renderer's loaders, headless.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "Mesh.h"
#include "RenderResources.h"
#include "SymbolTable.h"
#include "Texture.h"

namespace {

// The folder member is built before SetUp runs and destroyed after TearDown, so the pointer handed
// to setInstance is valid for the whole test body. TearDown must clear it, or the global would
// point at a destroyed fixture once the test ends.
class ArtTest : public testing::Test {
protected:
    void SetUp() override { RenderResources::setInstance(&folder); }
    void TearDown() override { RenderResources::setInstance(nullptr); }
    FolderResources folder{JASS_RSRC_DIR};
};

// n & (n - 1) clears the lowest set bit: 64 & 63 is 0, while 96 & 95 leaves 64. The n > 0 test
// comes first because 0 would pass the bit test.
bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Width and height from a PNG's header, read apart from any decoder.
bool pngSize(const std::string& bytes, int& width, int& height) {
    // The 24 bytes reach just to the end of the height field at 20 to 23. The comparison starts at
    // index 1 because the PNG signature begins with a byte that is not a letter.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return false;
    // PNG stores the most significant byte first. Each char is made unsigned before shifting,
    // since a signed char of 0x80 or more would spread its sign over the higher bits. The bytes 0,
    // 0, 1, 0 give 256.
    auto big = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    width = static_cast<int>(big(16));
    height = static_cast<int>(big(20));
    return true;
}

TEST_F(ArtTest, EveryPictureDecodesAtItsSize) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(JASS_RSRC_DIR) + "/2d")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png") continue;
        ++pictures;
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(*folder.open2d(name), w, h)) << name;
        // A failed load is read from loadError(), so its text is checked before the decoded size
        // is compared with the header's.
        Texture* t = TextureManager::getInstance().load(name);
        EXPECT_TRUE(t->loadError().empty()) << t->loadError();
        EXPECT_EQ(t->width, w) << name;
        EXPECT_EQ(t->height, h) << name;
    }
    // Without this floor the loop would pass on a folder holding no pictures at all.
    EXPECT_GE(pictures, 30);
    // Every picture the renderer's set-up names is there.
    const char* const needed[] = {
        "background.png", "cardBack.png", "dcardset01.png", "fcardset01.png", "dtrumps.png", "ftrumps.png",
        "dtrumpButtonsDisabled.png", "ftrumpButtonsDisabled.png", "gsymbols.png", "gsymbolsover.png",
        "esymbols.png", "esymbolsover.png", "gameLogos.png", "logo.png", "carpet.png", "windButtons.png",
        "hand.png", "board.png", "sliderBar.png", "sliderOverBar.png", "sliderNeedle.png",
        "numberButtons.png", "humanface.png", "computerPortrait.png", "startupSplash.png"};
    for (const char* name : needed) EXPECT_TRUE(folder.open2d(name).has_value()) << name;
}

TEST_F(ArtTest, SymbolTablesNameAllSeventeenSymbolsInsideTheirPictures) {
    for (const char* prefix : {"gsymbols", "esymbols"}) {
        Texture* picture = TextureManager::getInstance().load(std::string(prefix) + ".png");
        Texture* over = TextureManager::getInstance().load(std::string(prefix) + "over.png");
        // The table is read once, against the plain picture's height, so its bands fit the "over"
        // picture only while both heights agree.
        EXPECT_EQ(over->height, picture->height) << prefix;
        const std::optional<std::string> text = folder.open2d(std::string(prefix) + ".txt");
        ASSERT_TRUE(text) << prefix;
        const std::vector<SymbolBand> bands = readSymbolTable(*text, picture->height);
        std::set<int> slots;
        for (const SymbolBand& b : bands) {
            slots.insert(b.slot);
            EXPECT_GE(b.top, 0);
            EXPECT_LE(b.bottom, picture->height);
            const TexRect r = symbolRect(b, picture->height);
            // The band is not empty: some texel in its middle row is opaque.
            Texel texel;
            bool opaque = false;
            // 51 points are tried, u = 0, 0.02 and so on up to 1, and the search stops at the
            // first one with some alpha. A point for which texelAt returns false counts as not
            // opaque.
            for (int i = 0; i <= 50 && !opaque; ++i)
                opaque = picture->texelAt(i / 50.0f, (r.vMin + r.vMax) / 2, texel) && texel.a > 0;
            EXPECT_TRUE(opaque) << prefix << " " << kSymbolNames[b.slot];
        }
        // Both counts are needed: 17 bands could still repeat a slot, which the set would show as
        // fewer than 17.
        EXPECT_EQ(bands.size(), 17u) << prefix;
        EXPECT_EQ(slots.size(), 17u) << prefix;
    }
}

TEST_F(ArtTest, TableModelLoadsTexturedAndFitsTheSetUpPose) {
    Mesh table;
    ASSERT_TRUE(table.load("table.obj")) << table.loadError();
    ASSERT_FALSE(table.mSubMeshes.empty());
    const auto& textures = TextureManager::getInstance().textures();
    for (const SubMesh& s : table.mSubMeshes) {
        EXPECT_GT(s.indexCount, 0) << s.name;
        // The material number is an index into table.materials, so a negative one must stop the
        // test before the next line uses it.
        ASSERT_GE(s.material, 0) << s.name;
        const int name = table.materials[s.material].texture;
        ASSERT_GE(name, 0) << s.name;
        // A material holds just the texture's number, so the manager's list is searched for the
        // texture with that glName to get at its size.
        auto t = std::find_if(textures.begin(), textures.end(),
                              [&](const auto& tex) { return static_cast<int>(tex->glName) == name; });
        ASSERT_NE(t, textures.end()) << s.name;
        EXPECT_TRUE(isPowerOfTwo((*t)->width) && isPowerOfTwo((*t)->height))
            << s.name << ": " << (*t)->width << " x " << (*t)->height;
    }
    // The set-up: centred, fitted to a diagonal of 15, the model's z axis up, lowered to y = -0.2.
    table.centre();
    // The diagonal of 15 explains the extents below: a footprint of 10.6 x 10.6 has a diagonal of
    // 14.99, and the small height makes up the rest.
    table.scaleToSize(15);
    Pose3d pose;
    // These rows map (x, y, z) to (x, z, -y), so the model's (0, 0, 1) becomes (0, 1, 0).
    pose.rotation = Mat33::rows({1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    pose.position = Vec3(0, -0.2f, 0);
    // The bounds start inside out, so the first point replaces both of them on each axis.
    Vec3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (const Vec3& p : table.positions) {
        const Vec3 w = pose.apply(p);
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], w[a]);
            hi[a] = std::max(hi[a], w[a]);
        }
    }
    // The table is centred before it is lowered by 0.2, so a top at -0.01 means a half height of
    // about 0.19. The tolerance still keeps the top below y = 0.
    EXPECT_NEAR(hi.y, -0.01f, 0.005f);
    EXPECT_NEAR(hi.x - lo.x, 10.6f, 0.01f);
    EXPECT_NEAR(hi.z - lo.z, 10.6f, 0.01f);
    EXPECT_NEAR(hi.x + lo.x, 0, 1e-4f);
}

} // namespace
