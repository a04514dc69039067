// Drawing for real under Xvfb: pixels read back at projected points and
// picked at the same points.

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <GL/gl.h>

#include <cmath>
#include <numbers>

#include "GLTestWindow.h"
#include "GLView.h"
#include "Mesh.h"
#include "RenderFixtures.h"
#include "Scene3d.h"
#include "Sprite.h"
#include "ViewCamera.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The tolerance holds for each channel separately: with 24, a red of 230 may be read as 206 but
// not as 205.
bool near(const Pixel& p, int r, int g, int b, int tolerance = 24) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

std::string text(const Pixel& p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// A point in the world with the object a pick there must return and the colour a read there must
// give. A null picked stands for the empty background.
template <class Object> struct Probe {
    const char* name;
    Vec3 point;
    Object* picked;
    int r, g, b;
};

// Gives each test a current OpenGL context with known state, a camera matching the window, and
// helpers that make pictures and compare drawing with picking. The helpers use the member camera,
// so a test must change that one and pass it to loadCamera before drawing.
class GLDrawTest : public RenderResourcesTest {
protected:
    void SetUp() override {
        RenderResourcesTest::SetUp();
        window = GLTestWindow::get();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null window.
        ASSERT_NE(window, nullptr) << "no display for OpenGL";
        // The context must be current before any gl call below, and before textures are created.
        window->makeCurrent();
        backend = &installGLTextures();
        // The viewport covers the whole window, so the coordinates from project() can be used
        // directly for readPixel and for picking.
        camera.setViewport(0, 0, window->width(), window->height());
        glClearColor(0, 0, 0, 1);
        // Depth is cleared along with colour, or old depth values could reject what the test
        // draws.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // As the canvas sets it up: back faces culled, counter-clockwise in front.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        // Without lighting and with GL_MODULATE, a texel is multiplied by the current colour
        // alone. That is what lets the probes expect the colours of the pictures themselves.
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        // With GL_LEQUAL, something drawn later at the same depth replaces what is there.
        glDepthFunc(GL_LEQUAL);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }

    // Stores the encoded picture under its name first, then loads it by that name, so the texture
    // goes through the ordinary lookup and decoding. The manager's pointer is returned, and the
    // caller does not delete it.
    Texture* picture(const std::string& name, int w, int h, const std::function<Rgba(int, int)>& colour,
                     bool alpha = false) {
        files.files2d[name] = encodedPicture(w, h, colour, alpha);
        Texture* t = TextureManager::getInstance().load(name);
        EXPECT_TRUE(t->loadError().empty()) << t->loadError();
        return t;
    }
    Texture* solid(const std::string& name, Rgba c) {
        return picture(name, 16, 16, [c](int, int) { return c; });
    }

    // The depth is dropped: reading and picking both need only the window position.
    void project(const Vec3& p, int& x, int& y) const {
        float depth;
        worldToWindow(camera, p, x, y, depth);
    }

    // Reads the pixel at each probe's projected point and picks there: the
    // pick must name the object whose colour was read.
    template <class Object, class Pick>
    void checkProbes(const std::vector<Probe<Object>>& probes, Pick pick) {
        // One projected x and y serves both the read and the pick, so a disagreement between them
        // cannot come from rounding the point twice.
        for (const Probe<Object>& p : probes) {
            int x, y;
            project(p.point, x, y);
            const Pixel pixel = window->readPixel(x, y);
            EXPECT_TRUE(near(pixel, p.r, p.g, p.b)) << p.name << ": " << text(pixel);
            EXPECT_EQ(pick(x, y), p.picked) << p.name;
        }
    }

    GLTestWindow* window = nullptr;
    GLTextureBackend* backend = nullptr;
    ViewCamera camera;
};

TEST_F(GLDrawTest, SpritesDrawnAndPickedAtTheSamePoints) {
    float s;
    // The scene is drawn with what loadCamera sent to OpenGL but picked with the camera object, so
    // the two must agree before the probes run.
    ASSERT_TRUE(setOrthoView(camera, s, 5.5f, 4));
    loadCamera(camera);

    SpriteScene scene;
    auto add = [&](Texture* t, float width, float x, float y, int z) {
        // Only the width is given; the height follows from the picture's proportions, as the 100 x
        // 60 picture shows: 1.5 * 60 / 100 = 0.9.
        auto sprite = std::make_unique<Sprite>(t, TexRect{0, 0, 1, 1}, 2, 2, width);
        sprite->pose.x = x;
        sprite->pose.y = y;
        sprite->pose.z = z;
        return scene.add(std::move(sprite));
    };
    Texture* plain = picture("gl_plain100x60.png", 100, 60, [](int, int) { return Rgba{230, 30, 30, 255}; });
    // Pure green outside a blue middle: the green is keyed away.
    Texture* keyed = picture("gl_keyed.png", 40, 40, [](int x, int y) {
        return (x >= 10 && x < 30 && y >= 10 && y < 30) ? Rgba{20, 40, 220, 255} : Rgba{0, 255, 0, 255};
    });
    Texture* under = solid("gl_under.png", {240, 220, 40, 255});
    Texture* front = solid("gl_front.png", {250, 250, 250, 255});
    Texture* back = solid("gl_back.png", {200, 30, 200, 255});

    Sprite* red = add(plain, 1.5f, -1.6f, 0.8f, 0);
    EXPECT_FLOAT_EQ(red->height, 0.9f);
    Sprite* blue = add(keyed, 1.2f, 0, 0, 3); // drawn and picked over the yellow one, added first
    Sprite* yellow = add(under, 1.2f, 0, 0, 1);
    Sprite* flipped = add(front, 1.0f, 1.6f, -0.5f, 0);
    // The back needs its own texture and rectangle, because the turned sprite shows these instead
    // of the front.
    flipped->back = back;
    flipped->backRect = {0, 0, 1, 1};
    flipped->pose.angle = kPi * 0.8f; // cos < 0: the back, narrowed to 0.81 of its width

    scene.draw();
    // The probes lie well inside their areas. The red sprite reaches 0.45 above its middle, so
    // 0.42 is just inside. The keyed sprite reaches 0.6 each way but its blue part only 0.3, so
    // (-0.5, 0.5) falls on keyed ground, where the drawing and the pick must both pass through to
    // the yellow sprite.
    checkProbes<Sprite>({
        {"plain", {-1.6f, 0.8f, 0}, red, 230, 30, 30},
        {"plain, near its top edge", {-1.6f, 0.8f + 0.42f, 0}, red, 230, 30, 30},
        {"keyed middle", {0.1f, -0.1f, 0}, blue, 20, 40, 220},
        {"keyed ground shows the sprite below", {-0.5f, 0.5f, 0}, yellow, 240, 220, 40},
        {"back of the flipped sprite", {1.6f, -0.5f, 0}, flipped, 200, 30, 200},
        {"empty table", {-2.5f, -1.8f, 0}, nullptr, 0, 0, 0},
    }, [&](int x, int y) { return scene.pick(camera, x, y); });
    // The scene was sorted by z for drawing, and the pick order followed.
    EXPECT_EQ(scene.sprites.back().get(), blue);
}

TEST_F(GLDrawTest, TextOverlayAlphaFromARealDeviceContext) {
    float s;
    ASSERT_TRUE(setOrthoView(camera, s, 5.5f, 4));
    loadCamera(camera);
    Texture* board = picture("gl_board.png", 64, 32, [](int, int) { return Rgba{0, 0, 0, 255}; });
    Sprite sprite(board, {0, 0, 1, 1}, 1, 1, 2);
    // The text is drawn between beginText and endText; the texture can be examined only after
    // endText has uploaded it.
    wxDC* dc = sprite.beginText();
    ASSERT_NE(dc, nullptr);
    dc->Clear();
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->SetBrush(wxBrush(wxColour(255, 255, 255)));
    dc->DrawRectangle(0, 0, 16, 16); // top left: white
    // The alphas expected below fit twice the brightest channel, capped at 255: 64 gives 128, and
    // 128 already gives 255.
    dc->SetBrush(wxBrush(wxColour(64, 64, 64)));
    dc->DrawRectangle(16, 0, 16, 16); // grey 64: half transparent
    dc->SetBrush(wxBrush(wxColour(128, 0, 0)));
    dc->DrawRectangle(32, 0, 16, 16); // dark red 128: opaque
    // Read after the drawing calls, so the difference counts the upload made by endText alone.
    const long before = backend->uploads();
    sprite.endText();
    EXPECT_EQ(backend->uploads(), before + 1);
    ASSERT_NE(sprite.textName, 0u);
    EXPECT_EQ(sprite.textWidth, 64);
    EXPECT_EQ(sprite.textHeight, 32);

    std::vector<unsigned char> texels(64 * 32 * 4);
    // The texture is read back from OpenGL, so the check covers what was really uploaded and not a
    // copy in memory.
    glBindTexture(GL_TEXTURE_2D, sprite.textName);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // Texture rows count from the bottom: bitmap row 0 is texture row 31.
    auto at = [&](int column, int row) { return &texels[(row * 64 + column) * 4]; };
    EXPECT_EQ(at(4, 31)[3], 255);
    EXPECT_EQ(at(4, 31)[0], 255);
    EXPECT_NEAR(at(20, 31)[3], 128, 2);
    EXPECT_EQ(at(36, 31)[3], 255);
    // Raising alpha leaves the colour alone: the dark red is opaque, yet its red stays at 128.
    EXPECT_NEAR(at(36, 31)[0], 128, 2);
    EXPECT_EQ(at(52, 31)[3], 0);
    // Texture row 0 is bitmap row 31, below the rectangles of height 16, so it must have stayed
    // transparent.
    EXPECT_EQ(at(4, 0)[3], 0);

    // Drawn over the black board: white where the text is, black elsewhere.
    sprite.draw(Pose2d());
    int x, y;
    // The sprite is 2 wide and 1 high around the origin, so one texel measures 2 / 64 both ways.
    // Texel (4, 4) from the top left lies at (-0.875, 0.375), inside the white rectangle.
    project(Vec3(-1 + 2 * 4 / 64.0f, 0.5f - 2 * 4 / 64.0f, 0), x, y);
    EXPECT_TRUE(near(window->readPixel(x, y), 255, 255, 255)) << text(window->readPixel(x, y));
    project(Vec3(-1 + 2 * 56 / 64.0f, 0.5f - 2 * 4 / 64.0f, 0), x, y);
    EXPECT_TRUE(near(window->readPixel(x, y), 0, 0, 0)) << text(window->readPixel(x, y));
}

// Replaces the fixture's view by a perspective one from above and in front, looking down at 45
// degrees. The base SetUp must run first, since it provides the context and the viewport.
class GLSceneTest : public GLDrawTest {
protected:
    void SetUp() override {
        GLDrawTest::SetUp();
        ASSERT_TRUE(setPerspectiveCamera(camera, Vec3(0, 10, 10), Vec3(0, 0, 0), 5.5f, 4));
        loadCamera(camera);
    }

    std::unique_ptr<Mesh> card(Texture* front, Texture* back, bool faceUp, const Vec3& position,
                               float w = 1.2f, float h = 2.0f) {
        auto m = std::make_unique<Mesh>();
        m->createCard(front, {0, 0, 1, 1}, back, {0, 0, 1, 1}, true, w, h);
        // A card is made standing with its front towards +z. A turn of -90 degrees about x brings
        // that front to +y, face up, and lays the card's height along z; +90 degrees brings it
        // face down.
        m->pose.rotation = Mat33::fromAxisAngle(Vec3(1, 0, 0), faceUp ? -kPi / 2 : kPi / 2);
        m->pose.position = position;
        m->visible = true;
        return m;
    }
};

TEST_F(GLSceneTest, CardMeshesAtTwoDepthsReadBackAndPicked) {
    Texture* red = solid("gl_card_red.png", {220, 20, 20, 255});
    Texture* blue = solid("gl_card_blue.png", {20, 20, 220, 255});
    Texture* backPicture = solid("gl_card_back.png", {20, 200, 20, 255});
    // The far card lies face up; the near one, higher and nearer the eye, face down.
    auto far = card(red, backPicture, true, Vec3(0, 0.0f, 0));
    auto near_ = card(blue, backPicture, false, Vec3(0.8f, 0.5f, 0.8f));
    Scene3d scene;
    // The scene is given plain pointers while the unique_ptrs keep ownership. They are declared
    // before the scene and so outlive it.
    scene.addMesh(far.get());
    scene.addMesh(near_.get());
    scene.draw(false);

    // The far card covers x from -0.6 to 0.6 and z from -1 to 1, the near one x from 0.2 to 1.4
    // and z from -0.2 to 1.8. The line of sight through (0.4, 0.5, 0.4) goes on to about (0.42, 0,
    // -0.11) on the far card, so there the nearer card must win in both drawing and picking.
    checkProbes<Mesh>({
        {"far card front", {-0.4f, 0, -0.6f}, far.get(), 220, 20, 20},
        {"near card back", {1.0f, 0.5f, 1.2f}, near_.get(), 20, 200, 20},
        {"overlap: the near card", {0.4f, 0.5f, 0.4f}, near_.get(), 20, 200, 20},
        {"beside both", {-2.5f, 0, 0}, nullptr, 0, 0, 0},
    }, [&](int x, int y) { return scene.pick(camera, x, y); });
    // Turned over, the near card shows its front.
    near_->pose.rotation = Mat33::fromAxisAngle(Vec3(1, 0, 0), -kPi / 2);
    glClear(GL_COLOR_BUFFER_BIT);
    scene.draw(false);
    int x, y;
    project(Vec3(1.0f, 0.5f, 1.2f), x, y);
    EXPECT_TRUE(near(window->readPixel(x, y), 20, 20, 220)) << text(window->readPixel(x, y));
}

TEST_F(GLSceneTest, AStandingCardCastsAShadowAFaceDownOneNone) {
    Texture* floorPicture = solid("gl_floor.png", {250, 250, 250, 255});
    Texture* cardPicture = solid("gl_card_white.png", {250, 250, 250, 255});
    // A card of 12 x 12 serves as the floor, with the same picture on both sides.
    auto floor = card(floorPicture, floorPicture, true, Vec3(0, 0, 0), 12, 12);
    auto raised = card(cardPicture, cardPicture, true, Vec3(0, 1, 0));
    Scene3d scene;
    scene.addMesh(floor.get());
    scene.addMesh(raised.get());
    // A point of the floor inside the card's outline that the card does not hide.
    int x, y, rx, ry;
    // The raised card spans z from -1 to 1 at y = 1, so z = 0.9 is beneath it. The line of sight
    // to this point crosses y = 1 at about z = 1.78, in front of the card, so the floor stays
    // visible. The second point, at x = 3, is well outside the outline.
    project(Vec3(0, 0.04f, 0.9f), x, y);
    project(Vec3(3, 0.04f, 0.9f), rx, ry);

    scene.draw(true);
    const Pixel shaded = window->readPixel(x, y), open = window->readPixel(rx, ry);
    EXPECT_TRUE(near(open, 250, 250, 250)) << text(open);
    // The shadow halves the floor's colour: 250 becomes 125.
    EXPECT_TRUE(near(shaded, 125, 125, 125, 20)) << text(shaded);
    // A shadow is drawn but is no object: the pick still finds the floor.
    EXPECT_EQ(scene.pick(camera, x, y), floor.get());

    // OpenGL state outlasts the draw call, so lighting is turned off to start the second frame as
    // SetUp left it.
    glDisable(GL_LIGHTING);
    glClear(GL_COLOR_BUFFER_BIT);
    // The card stays at y = 1 and only its orientation changes, so the missing shadow is due to
    // the card lying face down and not to its height.
    raised->pose.rotation = Mat33::fromAxisAngle(Vec3(1, 0, 0), kPi / 2); // face down: lying
    ASSERT_TRUE(Scene3d::isLying(*raised));
    scene.draw(true);
    EXPECT_TRUE(near(window->readPixel(x, y), 250, 250, 250)) << text(window->readPixel(x, y));
    glDisable(GL_LIGHTING);
}

TEST_F(GLSceneTest, ASteadyFrameUploadsNoTexture) {
    Texture* t = solid("gl_steady.png", {100, 100, 100, 255});
    auto m = card(t, t, true, Vec3(0, 0, 0));
    Scene3d scene3d;
    scene3d.addMesh(m.get());
    SpriteScene scene2d;
    auto sprite = std::make_unique<Sprite>(t, TexRect{0, 0, 1, 1}, 1, 1, 1);
    Sprite* s = scene2d.add(std::move(sprite));
    // The text gives the sprite a second texture, so the frames cover both the picture and the
    // overlay.
    s->beginText()->DrawText("9", 0, 0);
    s->endText();
    // One full frame, 3D first and then 2D over it. Both parts reuse the one camera, so each sets
    // and loads its view before drawing. A failed ASSERT leaves only this lambda: the test is
    // marked as failed but goes on.
    auto frame = [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ASSERT_TRUE(setPerspectiveCamera(camera, Vec3(0, 10, 10), Vec3(0, 0, 0), 5.5f, 4));
        loadCamera(camera);
        scene3d.advance(0.02f);
        scene3d.draw(true);
        float units;
        ASSERT_TRUE(setOrthoView(camera, units, 5.5f, 4));
        loadCamera(camera);
        scene2d.advance(0.02f);
        scene2d.draw();
    };
    // The first frame may still upload what is used for the first time, so the count is taken
    // after it.
    frame();
    const long before = backend->uploads();
    frame();
    frame();
    EXPECT_EQ(backend->uploads(), before);
    glDisable(GL_LIGHTING);
}

} // namespace
