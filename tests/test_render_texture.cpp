/*
 * Checks the path from an encoded picture to texture memory, and the arithmetic that maps between
 * world and window, without drawing a frame. Tests on the fixture put a picture under a name into
 * its in-memory files, load it by that name and then read the resulting texels directly from the
 * pixel buffer. The stacking, camera and symbol table tests build their inputs themselves and need
 * no files. Picture rows are counted from the top and texture rows from the bottom, and many of
 * the expected numbers follow from that reversal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixtures.h"
#include "SymbolTable.h"
#include "Texture.h"
#include "ViewCamera.h"

namespace {

using TextureTest = RenderResourcesTest;

// Points at the four RGBA bytes of a texel, with row 0 at the bottom. The stride is the padded
// texture width, not the picture width: in a 100-pixel picture padded to 128, row 59 starts at
// byte 59 * 128 * 4 = 30208. Nothing is range checked.
const unsigned char* texel(const Texture& t, int column, int row) {
    return t.pixels->data() + (static_cast<size_t>(row) * t.texWidth + column) * 4;
}

TEST_F(TextureTest, PlainLoadPadsToPowersOfTwoWithTheBottomRowFirst) {
    // Top half red, bottom half blue.
    files.files2d["plain100x60.png"] = encodedPicture(
        100, 60, [](int, int y) { return y < 30 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}; }, false);
    Texture* t = TextureManager::getInstance().load("plain100x60.png");
    ASSERT_TRUE(t->loadError().empty()) << t->loadError();
    EXPECT_EQ(t->width, 100);
    EXPECT_EQ(t->height, 60);
    EXPECT_EQ(t->texWidth, 128);
    EXPECT_EQ(t->texHeight, 64);
    float s, u;
    // Fractions of the picture are scaled down to fractions of the padded texture: 100 / 128 =
    // 0.78125 and 60 / 64 = 0.9375. Below, half the picture's width gives 0.390625.
    t->toTexCoord(1, 1, s, u);
    EXPECT_FLOAT_EQ(s, 0.78125f);
    EXPECT_FLOAT_EQ(u, 0.9375f);
    EXPECT_EQ(texel(*t, 0, 0)[2], 255);  // bottom row: blue
    EXPECT_EQ(texel(*t, 0, 59)[0], 255); // top row: red
    EXPECT_EQ(texel(*t, 100, 0)[3], 0);  // padding: transparent black
    EXPECT_EQ(texel(*t, 0, 60)[3], 0);
    const TexRect r = t->toTexRect({0, 0, 0.5f, 1});
    EXPECT_FLOAT_EQ(r.uMax, 0.390625f);
    EXPECT_FLOAT_EQ(r.vMax, 0.9375f);
}

// Saving without alpha drops the 77 of the third pixel, which leaves it pure green and therefore
// keyed. The middle pixel, one step off at 254, must stay opaque. With an alpha channel the stored
// alpha is kept and green has no special meaning.
TEST_F(TextureTest, PureGreenIsKeyedOnlyWithoutAlpha) {
    auto stripes = [](int x, int) {
        return x == 0 ? Rgba{0, 255, 0, 255} : (x == 1 ? Rgba{0, 254, 0, 255} : Rgba{0, 255, 0, 77});
    };
    files.files2d["keyed.png"] = encodedPicture(3, 1, stripes, false);
    files.files2d["alpha.png"] = encodedPicture(3, 1, stripes, true);
    Texture* keyed = TextureManager::getInstance().load("keyed.png");
    Texture* alpha = TextureManager::getInstance().load("alpha.png");
    EXPECT_EQ(texel(*keyed, 0, 0)[3], 0);
    EXPECT_EQ(texel(*keyed, 1, 0)[3], 255);
    EXPECT_EQ(texel(*keyed, 2, 0)[3], 0);
    EXPECT_EQ(texel(*alpha, 0, 0)[3], 255);
    EXPECT_EQ(texel(*alpha, 2, 0)[3], 77);
    EXPECT_EQ(texel(*alpha, 2, 0)[1], 255);
}

TEST_F(TextureTest, JpegDecodesOpaque) {
    files.files2d["photo.jpg"] = encodedPicture(
        16, 8, [](int, int) { return Rgba{200, 100, 50, 255}; }, false, wxBITMAP_TYPE_JPEG);
    Texture* t = TextureManager::getInstance().load("photo.jpg");
    ASSERT_TRUE(t->loadError().empty());
    EXPECT_EQ(t->width, 16);
    EXPECT_EQ(texel(*t, 3, 3)[3], 255);
    // JPEG is lossy, so the colour is compared with a tolerance of 8, while the alpha must be
    // exactly 255.
    EXPECT_NEAR(texel(*t, 3, 3)[0], 200, 8);
}

TEST_F(TextureTest, PlainLoadsDecodeOnceAndStretchedLoadsBypassTheCache) {
    files.files2d["shared.png"] = solidPicture(4, 4, {9, 9, 9, 255});
    Texture* a = TextureManager::getInstance().load("shared.png");
    Texture* b = TextureManager::getInstance().load("shared.png");
    EXPECT_EQ(files.reads["shared.png"], 1);
    // Both textures share one decoded pixel buffer, yet each has its own OpenGL texture name.
    EXPECT_EQ(a->pixels, b->pixels);
    EXPECT_TRUE(a->cachedPixels && b->cachedPixels);
    EXPECT_NE(a->glName, b->glName);

    Texture* c = TextureManager::getInstance().load("");
    // Asking for a size of 8 by 8 with a border of 1 makes pixels that fit this request alone. The
    // file is read a second time and the result stays out of the cache, so the later plain load
    // still finds the 4-pixel version.
    ASSERT_TRUE(c->load("shared.png", 8, 8, 1));
    EXPECT_EQ(files.reads["shared.png"], 2);
    EXPECT_FALSE(c->cachedPixels);
    EXPECT_NE(c->pixels, a->pixels);
    Texture* d = TextureManager::getInstance().load("shared.png");
    EXPECT_EQ(d->pixels, a->pixels);
    EXPECT_EQ(d->width, 4);
}

TEST_F(TextureTest, MissingOrUndecodablePicturesFailWithTheirName) {
    files.files2d["broken.png"] = "not a picture";
    Texture* t = TextureManager::getInstance().load("");
    EXPECT_FALSE(t->load("broken.png", 0, 0, 0));
    EXPECT_NE(t->loadError().find("broken.png"), std::string::npos);
    EXPECT_EQ(t->width, 0);
    Texel c;
    // A texture whose load failed still accepts coordinates within range and returns a transparent
    // texel, so the failure has to be noticed through load or loadError.
    EXPECT_TRUE(t->texelAt(0.5f, 0.5f, c));
    EXPECT_EQ(c.a, 0);
    EXPECT_FALSE(t->load("absent.png", 0, 0, 0));
    EXPECT_NE(t->loadError().find("absent.png"), std::string::npos);
}

TEST_F(TextureTest, BorderRuleTilesTheInnerStrip) {
    // Each pixel's red is its column, green its row (counted from the top).
    files.files2d["frame.png"] = encodedPicture(
        64, 64, [](int x, int y) { return Rgba{static_cast<unsigned char>(x), static_cast<unsigned char>(y), 7, 255}; },
        false);
    Texture* t = TextureManager::getInstance().load("");
    ASSERT_TRUE(t->load("frame.png", 200, 100, 16));
    EXPECT_EQ(t->texWidth, 256);
    EXPECT_EQ(t->texHeight, 128);
    struct Case {
        int target, source;
    };
    // For 64 pixels stretched to 200 with border 16, targets 0 to 47 copy the picture and the last
    // 16 copy its sources 48 to 63. The gap repeats sources 32 to 47: target 183 gives 32 + (183 -
    // 48) % 16 = 39.
    const Case columns[] = {{0, 0}, {47, 47}, {48, 32}, {63, 47}, {64, 32}, {183, 39}, {184, 48}, {199, 63}};
    for (const Case& c : columns) EXPECT_EQ(texel(*t, c.target, 0)[0], c.source) << "column " << c.target;
    // Rows: texture row i takes picture row 63 - source(i).
    const Case rows[] = {{0, 0}, {47, 47}, {48, 32}, {83, 35}, {84, 48}, {99, 63}};
    for (const Case& c : rows) EXPECT_EQ(texel(*t, 0, c.target)[1], 63 - c.source) << "row " << c.target;
    struct Rule {
        int j, wanted, picture, border, source;
    };
    // The single cases cover the repeated strip, a target smaller than the picture, a stretch
    // without border that stops at the last pixel, and a border wider than the picture, which must
    // still give an index inside it.
    const Rule rules[] = {{150, 200, 64, 16, 38}, {2, 3, 10, 0, 2}, {50, 80, 10, 0, 9}, {2, 40, 10, 16, 0}};
    for (const Rule& r : rules)
        EXPECT_EQ(Texture::borderSource(r.j, r.wanted, r.picture, r.border), r.source)
            << r.j << " of " << r.wanted << " from " << r.picture << " border " << r.border;
}

TEST_F(TextureTest, StretchWithoutBorderBeyondThePictureClamps) {
    files.files2d["small.png"] = solidPicture(4, 4, {1, 2, 3, 255});
    Texture* t = TextureManager::getInstance().load("");
    ASSERT_TRUE(t->load("small.png", 16, 16, 0));
    EXPECT_EQ(texel(*t, 15, 15)[2], 3);
}

TEST(TextureStack, FirstPictureOnTopAbsentBandsTransparent) {
    Picture pictures[4];
    const unsigned char shades[4] = {10, 20, 30, 40};
    for (int i = 0; i < 4; ++i) {
        pictures[i].width = 128;
        pictures[i].height = 160;
        pictures[i].rgba.assign(128 * 160 * 4, shades[i]);
        // Marks the green byte of the first 128 pixels, which are the picture's top row, so that a
        // band stacked upside down would be noticed.
        for (int k = 0; k < 128; ++k) pictures[i].rgba[k * 4 + 1] = 99; // top row marked
    }
    const Picture* list[4] = {&pictures[0], &pictures[1], &pictures[2], &pictures[3]};
    Texture t;
    ASSERT_TRUE(t.stackPictures(list, 4));
    EXPECT_EQ(t.width, 128);
    EXPECT_EQ(t.height, 640);
    EXPECT_EQ(t.texWidth, 128);
    EXPECT_EQ(t.texHeight, 1024);
    // Four bands of 160 rows fill 640 rows. The first picture takes rows 480 to 639 and the last 0
    // to 159; row 640 is already padding up to 1024.
    EXPECT_EQ(texel(t, 0, 480)[0], 10);
    EXPECT_EQ(texel(t, 0, 639)[0], 10);
    EXPECT_EQ(texel(t, 0, 639)[1], 99); // its top row at the top of the band
    EXPECT_EQ(texel(t, 0, 479)[0], 20);
    EXPECT_EQ(texel(t, 0, 0)[0], 40);
    EXPECT_EQ(texel(t, 0, 0)[3], 255);  // no alpha channel: opaque
    EXPECT_EQ(texel(t, 0, 640)[3], 0);

    const Picture* gaps[3] = {&pictures[0], nullptr, &pictures[2]};
    Picture empty;
    const Picture* withEmpty[2] = {&pictures[1], &empty};
    Texture g;
    ASSERT_TRUE(g.stackPictures(gaps, 3));
    // A null entry keeps its place: of 480 rows, 160 to 319 are transparent. An empty picture does
    // the same in the next stack, where it leaves rows 0 to 159 clear.
    EXPECT_EQ(texel(g, 0, 200)[3], 0);
    EXPECT_EQ(texel(g, 0, 0)[0], 30);
    ASSERT_TRUE(g.stackPictures(withEmpty, 2));
    EXPECT_EQ(texel(g, 5, 10)[3], 0);
    EXPECT_EQ(texel(g, 5, 200)[0], 20);
    EXPECT_FALSE(g.stackPictures(list, 0));
}

TEST_F(TextureTest, TexelAtReadsFromTheBottomAndRefusesOutside) {
    files.files2d["corners.png"] = encodedPicture(
        10, 10, [](int x, int y) { return Rgba{static_cast<unsigned char>(x * 10), static_cast<unsigned char>(y * 10), 0, 255}; },
        false);
    Texture* t = TextureManager::getInstance().load("corners.png");
    Texel c;
    ASSERT_TRUE(t->texelAt(1, 1, c));
    EXPECT_FLOAT_EQ(c.r, 90 / 255.0f); // last column
    EXPECT_FLOAT_EQ(c.g, 0);           // top row of the picture
    ASSERT_TRUE(t->texelAt(0, 0, c));
    EXPECT_FLOAT_EQ(c.g, 90 / 255.0f); // bottom row
    EXPECT_FALSE(t->texelAt(1.01f, 0.5f, c));
    // A refused read also overwrites the texel, which held an opaque colour from the read before.
    EXPECT_EQ(c.a, 0);
    EXPECT_FALSE(t->texelAt(0.5f, -0.01f, c));
}

TEST(ViewCameraTest, OrthoViewCoversTheWorldRectangle) {
    ViewCamera camera;
    float s = -1;
    EXPECT_FALSE(setOrthoView(camera, s, 5.5f, 4));
    EXPECT_EQ(s, -1);
    camera.setViewport(0, 0, 800, 400);
    ASSERT_TRUE(setOrthoView(camera, s, 5.5f, 4));
    // The larger of 5.5 / 800 and 4 / 400 is used, so the whole rectangle fits. At 0.01 per pixel
    // the view spans -4 to 4 across and -2 to 2 upwards.
    EXPECT_FLOAT_EQ(s, 0.01f);
    int x, y;
    float depth;
    worldToWindow(camera, Vec3(-4, 2, 0), x, y, depth);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -1); // the top edge is one past the last row
    worldToWindow(camera, Vec3(3.995f, -1.995f, 0), x, y, depth);
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 399);
    const Vec3 topLeft = windowToWorld(camera, 0, 0, 0);
    EXPECT_NEAR(topLeft.x, -4, 1e-5);
    EXPECT_NEAR(topLeft.y, 2 - 0.01, 1e-5); // OpenGL window y = 399
    const Vec3 middle = windowToWorld(camera, 400, 200, 0);
    EXPECT_NEAR(middle.x, 0, 1e-5);
    EXPECT_NEAR(middle.y, -0.01, 1e-5);
    // A view left empty keeps its matrices.
    ViewCamera before = camera;
    camera.setViewport(0, 0, 0, 400);
    EXPECT_FALSE(setOrthoView(camera, s, 5.5f, 4));
    EXPECT_EQ(camera.projection[0], before.projection[0]);
}

TEST(ViewCameraTest, PerspectiveFieldOfView) {
    struct Case {
        int w, h;
        float fov;
    };
    // The angle stays at 40 degrees down to an aspect of 5.5 / 4 = 1.375. Narrower windows widen
    // it as 55 * h / w, which gives 55 for a square; 200 by 800 would reach 220 and is held at
    // 150.
    const Case cases[] = {{800, 400, 40}, {400, 400, 55}, {550, 400, 40}, {200, 800, 150}, {300, 1000, 150}};
    for (const Case& c : cases)
        EXPECT_NEAR(perspectiveFieldOfView(c.w, c.h, 5.5f, 4), c.fov, 1e-4) << c.w << " x " << c.h;

    ViewCamera camera;
    EXPECT_FALSE(setPerspectiveCamera(camera, Vec3(0, 10, 10), Vec3(0, 0, 0), 5.5f, 4));
    camera.setViewport(0, 0, 800, 400);
    ASSERT_TRUE(setPerspectiveCamera(camera, Vec3(0, 10, 10), Vec3(0, 0, 0), 5.5f, 4));
    EXPECT_NEAR(camera.projection[5], 1 / std::tan(20 * M_PI / 180), 1e-6);
    // The centre projects to the middle; the near point of the middle pixel lies towards the eye.
    int x, y;
    float depth;
    worldToWindow(camera, Vec3(0, 0, 0), x, y, depth);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 399 - 200);
    const Vec3 nearPoint = windowToWorld(camera, 400, 199, 0);
    EXPECT_NEAR((nearPoint - Vec3(0, 10, 10)).length(), 1, 0.01);
    const Vec3 back = windowToWorld(camera, x, y, depth);
    // One pixel covers about 0.026 units at the centre's distance of 14.1, so the tolerance leaves
    // room for rounding to whole pixels.
    EXPECT_NEAR(back.length(), 0, 0.05);
}

TEST(SymbolTableTest, KnownNamesWithRowsInsideThePicture) {
    const std::string text =
        "ok = 0 40\n"
        "\n"
        "Cancel\t=\t40 80\r\n"
        "Unknown = 80 120\n"
        "MainMenu = 120 100\n"       // top not above bottom
        "Settings = 100 201\n"       // beyond the picture
        "Comment = x 10\n"           // not a number
        "Statistic = 010 020\n"      // decimal, not octal
        "CLOSE = 180 200\n" +
        std::string(400, 'N') + " = 1 2\n";
    const std::vector<SymbolBand> bands = readSymbolTable(text, 200);
    // Four lines survive: ok, Cancel, Statistic and CLOSE. Tabs, a carriage return and a blank
    // line do no harm, and a band may end exactly at the picture height of 200. The 400-letter
    // name has valid rows and must be dropped for its name.
    ASSERT_EQ(bands.size(), 4u);
    EXPECT_EQ(bands[0].slot, 0);
    EXPECT_EQ(bands[1].slot, 1);
    EXPECT_EQ(bands[1].bottom, 80);
    EXPECT_EQ(bands[2].slot, 4 + 3);
    EXPECT_EQ(bands[2].top, 10);
    EXPECT_EQ(bands[2].bottom, 20);
    EXPECT_EQ(bands[3].slot, 16);
    const TexRect r = symbolRect(bands[3], 200);
    // Rows count from the top and v from the bottom: rows 180 to 200 of 200 become v = 0 to 1 -
    // 180 / 200 = 0.1.
    EXPECT_FLOAT_EQ(r.vMin, 0);
    EXPECT_FLOAT_EQ(r.vMax, 0.1f);
    EXPECT_FLOAT_EQ(r.uMax, 1);
}

} // namespace
