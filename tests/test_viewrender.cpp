// The table view with the real renderer under Xvfb: a deal lays the own hand
// out where the cards show and can be picked, and a bubble comes and goes.

#include <gtest/gtest.h>
#include <wx/image.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GLTestWindow.h"
#include "GLView.h"
#include "JassGLCanvas.h"
#include "JassGLRenderer.h"
#include "RecordingListener.h"
#include "RenderResources.h"
#include "ViewDoubles.h"
#include "ViewSeat.h"
#include "ViewSettings.h"
#include "TestRenderer.h"

namespace {

// Runs one seat against the real GL renderer, with doubles for the table, the sound and the wall
// clock. A test queues messages or calls the seat, lets frames pass, then reads pixels back.
class ViewRenderTest : public testing::Test {
protected:
    void SetUp() override {
        RenderResources::setInstance(&folder);
        renderer = openTestRenderer(window);
        // A fatal failure here skips the test body, but TearDown still runs, with seat still null.
        ASSERT_NE(renderer, nullptr) << "no display for OpenGL";
        setViewSettings(JassResources::getInstance());
        seat = std::make_unique<ViewSeat>(false);
        seat->setTable(&table, 0);
        seat->setRenderer(renderer.get());
        seat->setSound(&sound);
        seat->setWallClock(&clock);
        seat->onNewGame();
    }
    void TearDown() override {
        // The seat holds the renderer's raw pointer, so it goes first. The instance pointer is
        // cleared last because folder dies with the fixture.
        seat.reset();
        renderer.reset();
        RenderResources::setInstance(nullptr);
    }
    // Frames as the canvas draws them, until the queue is through and nothing moves.
    void settle(int maxFrames = 4000) {
        // The cap ends a run that never comes to rest, so callers must check the queue themselves
        // afterwards.
        for (int i = 0; i < maxFrames && (!seat->queue().empty() || renderer->isAnimating()); ++i) frame();
    }
    void frame() {
        seat->frameStep();
        renderer->renderFrame();
    }
    // The window point of a world point of the 2-D view.
    void windowPoint(float x, float y, int& wx, int& wy) {
        float depth;
        worldToWindow(renderer->orthoCamera(), Vec3(x, y, 0), wx, wy, depth);
    }
    // A point in a sprite's left part, which the next card of a fan does not cover.
    void spritePoint(const Sprite& s, int& wx, int& wy) {
        // Offsets in the sprite's own axes, scaled, then turned by the pose's 2x2 matrix.
        // Unturned, with width 1 and scale 1, the point lies 0.3 left of the pose.
        const float lx = -0.3f * s.width * s.pose.scale, ly = 0.1f * s.height * s.pose.scale;
        windowPoint(s.pose.x + s.pose.m00 * lx + s.pose.m01 * ly, s.pose.y + s.pose.m10 * lx + s.pose.m11 * ly, wx, wy);
    }
    void keepFrame(const std::string& name) {
        const int w = window->width(), h = window->height();
        std::vector<unsigned char> rgb(size_t(w) * h * 3);
        glReadBuffer(GL_BACK);
        // Rows must be packed without padding to fit w * h * 3 bytes. At the default alignment of
        // 4 a width of 101 would write 304 bytes a row, not 303, and overrun the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        // The image borrows rgb's memory, so rgb must outlive it. GL delivers the bottom row
        // first, hence the vertical mirror before saving.
        const wxImage upsideDown(w, h, rgb.data(), true);
        std::filesystem::create_directories(JASS_SHOT_DIR);
        ensureImageHandlers();
        EXPECT_TRUE(upsideDown.Mirror(false).SaveFile(std::string(JASS_SHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG));
    }

    // The back buffer's pixels between two window points.
    std::vector<Pixel> patch(int x0, int y0, int x1, int y1) {
        std::vector<Pixel> out;
        // The corners may come in either order. Sampling each second pixel in a fixed order lets
        // two patches of the same area be compared index by index.
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); y += 2)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); x += 2) out.push_back(window->readPixel(x, y));
        return out;
    }
    static int changedPixels(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 40;
        return n;
    }

    FolderResources folder{JASS_RSRC_DIR};
    GLTestWindow* window = nullptr;
    std::unique_ptr<JassGLRenderer> renderer;
    RecordingListener table;
    RecordingSound sound;
    FakeClock clock;
    std::unique_ptr<ViewSeat> seat;
};

// Green must lead clearly: (40, 90, 60) counts as felt, while grey or white never does.
bool isFelt(const Pixel& p) { return p.g > p.r + 25 && p.g > p.b + 10; }

TEST_F(ViewRenderTest, DealtHandShowsItsCardsWhereTheyArePicked) {
    const SchieberMessageNotifyNewGame game(1, jsRules());
    seat->queueMessage(&game);
    const SchieberMessageNotifyNewRound round;
    seat->queueMessage(&round);
    for (int i = 0; i < 4; ++i) {
        const SchieberMessageNotifyDeal deal((1 + i) % 4, viewHand((1 + i) % 4));
        seat->queueMessage(&deal);
    }
    settle();
    ASSERT_TRUE(seat->queue().empty());
    // Draws the settled table once more, so the back buffer read below holds the final picture.
    renderer->renderFrame();
    glFinish();
    keepFrame("view_deal.png");
    const jsHand own = seat->game().getHand(0);
    ASSERT_EQ(own.getNumCards(), 9);
    for (int c : viewHands[0]) {
        SCOPED_TRACE(c);
        EXPECT_EQ(renderer->getCardPosition(c).type, jrPosHand);
        const Sprite* s = renderer->getObjectInfo({jrCard, c})->sprite;
        int x, y;
        spritePoint(*s, x, y);
        ASSERT_TRUE(x >= 0 && y >= 0 && x < window->width() && y < window->height());
        const Pixel p = window->readPixel(x, y);
        EXPECT_FALSE(isFelt(p));
        EXPECT_GT(p.r + p.g + p.b, 200);
        RenderObject o;
        ASSERT_TRUE(renderer->pick(x, y, o));
        EXPECT_EQ(o.type, jrCard);
        // A neighbouring card of the own hand is accepted too; the picked number need not be c.
        EXPECT_TRUE(own.containsCard(o.number)) << o.number;
    }
}

TEST_F(ViewRenderTest, BubbleAppearsAndGoes) {
    JassResources::getInstance().mBubbleDuration = 0;
    frame();
    glFinish();
    // The middle of the table, where the middle bubble stands.
    int x0, y0, x1, y1;
    windowPoint(-0.8f, 0.3f, x0, y0);
    windowPoint(0.8f, -0.3f, x1, y1);
    const std::vector<Pixel> empty = patch(x0, y0, x1, y1);
    // The literal is split after \xBC because the e that follows would be read as a further hex
    // digit.
    seat->showPlayerText(-1, wxString::FromUTF8("Gr\xC3\xBC" "ezi mitenand, hoi z\xC3\xA4" "mme"));
    const float end = seat->mBubbleEndTime;
    EXPECT_FLOAT_EQ(end, renderer->getClock() + 5.0f);
    for (int i = 0; i < 80; ++i) frame();
    glFinish();
    keepFrame("view_bubble.png");
    EXPECT_EQ(renderer->getState({jrBubble, -1}), jrActive);
    const int shown = changedPixels(empty, patch(x0, y0, x1, y1));
    // With 1000 samples more than 250 must change while the bubble stands, and fewer than 20 may
    // still differ once it has gone.
    EXPECT_GT(shown, int(empty.size()) / 4);
    while (renderer->getClock() < end + 0.01f) frame();
    EXPECT_EQ(renderer->getState({jrBubble, -1}), jrHidden);
    for (int i = 0; i < 80; ++i) frame();
    glFinish();
    EXPECT_LT(changedPixels(empty, patch(x0, y0, x1, y1)), int(empty.size()) / 50);
}

}  // namespace
