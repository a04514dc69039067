// The generated table model and card pictures drawn for real under Xvfb, lit
// as the renderer lights the 3-D view; the frame is kept as a picture.

#include <gtest/gtest.h>
#include <wx/dc.h>
#include <wx/image.h>

#include <GL/gl.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "GLTestWindow.h"
#include "GLView.h"
#include "Mesh.h"
#include "RenderResources.h"
#include "Scene3d.h"
#include "Sprite.h"
#include "SymbolTable.h"
#include "Texture.h"
#include "ViewCamera.h"
#include "JassGLCanvas.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Gives the texture rectangle of one card in a sheet of 9 columns and 4 rows, with row 0 at the
// bottom. The cell is narrowed by 0.006 on the left and right and by 0.0135 at the bottom and top,
// so filtering does not pull in a neighbouring card. Card 20 is column 2, row 2: left 0.2282,
// bottom 0.5135, right 0.3273, top 0.7365.
TexRect cardRect(int card) {
    const float left = (card % 9) / 9.0f + 0.006f, bottom = (card / 9) * 0.25f + 0.0135f;
    return {left, bottom, left + 1 / 9.0f - 0.012f, bottom + 0.25f - 0.027f};
}

// The back buffer as a PNG file in the build tree, for a look.
void keepFrame(GLTestWindow& window, const std::string& name) {
    const int w = window.width(), h = window.height();
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    glReadBuffer(GL_BACK);
    // OpenGL by default pads rows to a multiple of 4 bytes. With three bytes per pixel and an odd
    // width that would write past the end of rgb, which is sized without padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    wxImage shot(w, h);
    // OpenGL delivers the bottom row first and wxImage keeps the top row first, so row 0 of the
    // picture comes from row h - 1 of the buffer.
    for (int row = 0; row < h; ++row)
        std::copy_n(&rgb[static_cast<size_t>(h - 1 - row) * w * 3], w * 3, shot.GetData() + static_cast<size_t>(row) * w * 3);
    std::filesystem::create_directories(JASS_SHOT_DIR);
    // SaveFile can write a PNG once wxWidgets has a handler for that format, so this comes before
    // it.
    ensureImageHandlers();
    EXPECT_TRUE(shot.SaveFile(std::string(JASS_SHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG));
}

// Reads the frame where a world point lands. The depth is dropped, so the result is the colour of
// whatever was drawn in front; callers must choose points that nothing covers.
Pixel at(GLTestWindow& window, const ViewCamera& camera, const Vec3& p) {
    int x, y;
    float depth;
    worldToWindow(camera, p, x, y, depth);
    return window.readPixel(x, y);
}

// The generated resource folder and a window with its context current.
class GLTableTest : public testing::Test {
protected:
    void SetUp() override {
        RenderResources::setInstance(&folder);
        window = GLTestWindow::get();
        // A failed assertion here skips the test body, but TearDown still runs. That is why
        // TearDown tests the window before it touches OpenGL.
        ASSERT_NE(window, nullptr) << "no display for OpenGL";
        window->makeCurrent();
        installGLTextures();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera.setViewport(0, 0, window->width(), window->height());
    }
    void TearDown() override {
        // The registered pointer refers to a member of this fixture, so it is cleared before the
        // fixture is destroyed.
        RenderResources::setInstance(nullptr);
        if (window) glDisable(GL_LIGHTING);
    }
    FolderResources folder{JASS_RSRC_DIR};
    GLTestWindow* window = nullptr;
    ViewCamera camera;
};

TEST_F(GLTableTest, TheGeneratedTableAndCardsDrawLit) {

    // The canvas's state, with depth testing for the meshes.
    applyCanvasGLState();
    glEnable(GL_DEPTH_TEST);
    ASSERT_TRUE(setPerspectiveCamera(camera, Vec3(0, 10, 10), Vec3(0, 0, 0), 5.5f, 4));
    loadCamera(camera);
    initLight(2);
    // The direction is the unit vector from (10, 10, 10) towards the origin, 0.57735 being 1 /
    // sqrt(3). Fixed-function OpenGL transforms a light's position by the modelview matrix in
    // force when it is set, so the camera is loaded before the lights.
    setSpotLight(2, Vec3(10, 10, 10), Vec3(-0.57735f, -0.57735f, -0.57735f), 1, 80, 1, 0, 0);
    enableLight(2);

    Mesh table;
    ASSERT_TRUE(table.load("table.obj")) << table.loadError();
    table.centre();
    table.scaleToSize(15);
    Pose3d tablePose;
    // Turns the model's z axis upright: a point (x, y, z) becomes (x, z, -y), so (0, 0, 1) ends up
    // at (0, 1, 0).
    tablePose.rotation = Mat33::rows({1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    tablePose.position = Vec3(0, -0.2f, 0);
    table.setPose(tablePose);
    table.setVisible(true);

    Texture* cards = TextureManager::getInstance().load("dcardset01.png");
    Texture* back = TextureManager::getInstance().load("cardBack.png");
    ASSERT_TRUE(cards->loadError().empty() && back->loadError().empty());
    auto card = [&](int n, const Vec3& position, float tilt, float turn) {
        auto m = std::make_unique<Mesh>();
        m->createCard(cards, cardRect(n), back, {0, 0, 1, 1}, true, 1.2f, 2.0f);
        Pose3d p;
        // The right-hand factor acts first: the card is tilted about x, then turned about the
        // vertical. In this order a card lying flat stays flat whatever its turn. A tilt of -90
        // degrees points its front up, +90 degrees points it down.
        p.rotation = Mat33::fromAxisAngle(Vec3(0, 1, 0), turn) * Mat33::fromAxisAngle(Vec3(1, 0, 0), tilt);
        p.position = position;
        m->setPose(p);
        m->setVisible(true);
        return m;
    };
    auto ace = card(8, Vec3(-1.6f, 0.0f, 1.2f), -kPi / 2, 0.15f);        // face up on the table
    auto hidden = card(20, Vec3(1.6f, 0.0f, 1.0f), kPi / 2, -0.2f);      // face down
    auto held = card(31, Vec3(0.2f, 1.2f, 2.2f), -kPi / 4, 0.0f);        // held up: casts a shadow
    Scene3d scene;
    // The scene receives plain pointers while the meshes stay owned by this test. They are
    // declared before the scene, so they outlive it.
    for (Mesh* m : {&table, ace.get(), hidden.get(), held.get()}) scene.addMesh(m);
    scene.draw(true);

    keepFrame(*window, "table3d.png");

    // The felt in the middle is green; the face-up card shows its light ground, the
    // face-down one its back; the held card's shadow darkens the felt below it.
    const Pixel felt = at(*window, camera, Vec3(-2.5f, -0.01f, -1.5f));
    EXPECT_GT(felt.g, felt.r + 30);
    EXPECT_GT(felt.g, felt.b + 10);
    // The point is given in the card's own axes. The card is 1.2 by 2.0, so (-0.45, 0.8) lies near
    // its top left corner, 0.15 and 0.2 inside the edges.
    const Pixel face = at(*window, camera, ace->pose.apply(Vec3(-0.45f, 0.8f, 0)));
    EXPECT_GT(face.r + face.g + face.b, felt.r + felt.g + felt.b + 150);
    const Pixel shadow = at(*window, camera, Vec3(0.2f, -0.01f, 2.85f));
    const Pixel open = at(*window, camera, Vec3(3.0f, -0.01f, 2.85f));
    // Shadow and open felt are compared with each other at the same z, which makes the check
    // independent of the absolute brightness: an open green of 120 needs a shadow below 90.
    EXPECT_LT(shadow.g, open.g * 0.75) << shadow.g << " vs " << open.g;
    int x, y;
    float depth;
    worldToWindow(camera, Vec3(-2.5f, -0.01f, -1.5f), x, y, depth);
    EXPECT_EQ(scene.pick(camera, x, y), &table);
    worldToWindow(camera, held->pose.position, x, y, depth);
    // The table lies behind the held card on the same line of sight, so this also checks that the
    // nearer mesh wins.
    EXPECT_EQ(scene.pick(camera, x, y), held.get());
}

TEST_F(GLTableTest, TheGeneratedPicturesDrawAsSprites) {
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    float unitsPerPixel;
    ASSERT_TRUE(setOrthoView(camera, unitsPerPixel, 5.5f, 4));
    loadCamera(camera);

    SpriteScene scene;
    // Ownership of the sprite passes to the scene. The pointers kept below are for adjusting and
    // comparing sprites while the scene exists.
    auto add = [&](Texture* t, const TexRect& r, float width, float x, float y, int z, int grid = 1) {
        auto sprite = std::make_unique<Sprite>(t, r, grid, grid, width);
        sprite->pose.x = x;
        sprite->pose.y = y;
        sprite->pose.z = z;
        return scene.add(std::move(sprite));
    };
    TextureManager& textures = TextureManager::getInstance();
    Sprite* background = add(textures.load("background.png"), {0, 0, 1, 1}, 1, 0, 0, 0, 5);
    background->setSize(window->width() * unitsPerPixel, window->height() * unitsPerPixel);
    Texture* cards = textures.load("fcardset01.png");
    Texture* back = textures.load("cardBack.png");
    std::vector<Sprite*> hand;
    for (int i = 0; i < 9; ++i) {
        // The fan runs from x = -1.6 to 1.6 with rising z, so a card covers part of its left
        // neighbour. The tilt goes from +0.24 to -0.24 radians, with card 4 upright.
        Sprite* card = add(cards, cardRect(i * 4 % 36), 0.643f, -1.6f + i * 0.4f, -1.3f, 10 + i);
        card->back = back;
        card->backRect = {0, 0, 1, 1};
        card->pose.setRotation((4 - i) * 0.06f);
        hand.push_back(card);
    }
    hand[8]->pose.angle = kPi; // turned over: shows its back

    Texture* symbols = textures.load("gsymbols.png");
    const std::vector<SymbolBand> bands = readSymbolTable(*folder.open2d("gsymbols.txt"), symbols->height);
    ASSERT_EQ(bands.size(), 17u);
    std::vector<Sprite*> menu;
    for (const SymbolBand& b : bands) {
        if (b.slot < 4) continue;
        // Slot 4 is placed at y = 1.7 and each later slot 0.35 lower, so slot 7 stands at 0.65.
        Sprite* symbol = add(symbols, symbolRect(b, symbols->height), 0.004f * symbols->width, -2.4f,
                             1.7f - 0.35f * (b.slot - 4), 20);
        symbol->setSize(symbol->width * 0.8f, 0);
        menu.push_back(symbol);
    }
    Sprite* board = add(textures.load("board.png"), {0, 0, 1, 1}, 1.1f, 2.0f, 0.9f, 5);
    wxDC* dc = board->beginText();
    dc->Clear();
    dc->SetFont(wxFont(wxFontInfo(28).Bold()));
    dc->SetTextForeground(*wxWHITE);
    dc->DrawText("Wir   257", 60, 70);
    dc->DrawText("Ihr   143", 60, 120);
    board->endText();

    scene.draw();
    keepFrame(*window, "table2d.png");

    int x, y;
    float depth;
    // Card 5 reaches left to about x = 0.4 - 0.32 = 0.08, so the centre of card 4 at x = 0 is
    // still uncovered and must be the one picked.
    worldToWindow(camera, Vec3(hand[4]->pose.x, hand[4]->pose.y, 0), x, y, depth);
    EXPECT_EQ(scene.pick(camera, x, y), hand[4]);
    const Pixel card = window->readPixel(x, y - 60);
    EXPECT_GT(card.r + card.g + card.b, 400) << card.r << ", " << card.g << ", " << card.b;
    worldToWindow(camera, Vec3(menu[0]->pose.x, menu[0]->pose.y, 0), x, y, depth);
    EXPECT_EQ(scene.pick(camera, x, y), menu[0]);
}

} // namespace
