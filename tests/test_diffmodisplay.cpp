// The Differenzler seat with the real renderer under Xvfb: the sheet on the
// board with its green and red cells, and the entry's needle on the slider.

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <GL/gl.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DiffInterface.h"
#include "DiffJasserAdapter.h"
#include "DiffScoreSheet.h"
#include "DiffTableManager.h"
#include "GLTestWindow.h"
#include "GLView.h"
#include "JassGLCanvas.h"
#include "JassGLRenderer.h"
#include "RecordingListener.h"
#include "RenderResources.h"
#include "SeatedTable.h"
#include "ViewDoubles.h"
#include "ViewSettings.h"
#include "TestRenderer.h"

namespace {

// Gives each test a seat drawing through a real renderer, with recorded sound and a fake clock in
// place of the real ones.
class DiffDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        // The instance receives the address of a member, so `TearDown` sets it back to null before
        // the fixture is destroyed.
        RenderResources::setInstance(&folder);
        renderer = openTestRenderer(window);
        // A fatal failure during set-up makes the framework skip the test body, so the tests can
        // use the renderer without checking it.
        ASSERT_NE(renderer, nullptr) << "no display for OpenGL";
        JassResources& res = JassResources::getInstance();
        setViewSettings(res);
        res.mTexts["DIALOG_CALL"] = "Call: %i";
        res.mTexts["DIALOG_CALL_STATS"] = "Called %i, made %i, off %i";
        res.mTexts["DEFFERENZLER_INFO"] = "Differenzler, round %i: %i / %i / %i / %i";
        seat = std::make_unique<DiffInterface>();
        // No table stands behind this seat: the tests hand it a game or open its call panel
        // directly.
        seat->setTable(nullptr, 0);
        seat->setRenderer(renderer.get());
        seat->setSound(&sound);
        seat->setWallClock(&clock);
        seat->onNewGame();
    }
    void TearDown() override {
        // The seat goes first because it was given a plain pointer to the renderer.
        seat.reset();
        renderer.reset();
        RenderResources::setInstance(nullptr);
    }
    // Draws frames until nothing moves any more. The limit ends the loop even if an animation
    // never finishes, without reporting a failure itself.
    void settle(int maxFrames = 4000) {
        for (int i = 0; i < maxFrames && renderer->isAnimating(); ++i) frame();
    }
    void frame() {
        // The seat steps before the drawing, so the frame already shows what the step changed.
        seat->frameStep();
        renderer->renderFrame();
    }
    void windowPoint(float x, float y, int& wx, int& wy) {
        float depth;
        worldToWindow(renderer->orthoCamera(), Vec3(x, y, 0), wx, wy, depth);
    }
    void keepFrame(const std::string& name) {
        const int w = window->width(), h = window->height();
        // Widening to `size_t` first keeps the product of width, height and three bytes per pixel
        // from being computed in int.
        std::vector<unsigned char> rgb(size_t(w) * h * 3);
        glReadBuffer(GL_BACK);
        // OpenGL pads rows to multiples of 4 bytes by default. At a width of 101, a row of 303
        // bytes would take 304, which would skew the picture and write past the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        // The last argument tells the image not to free the pixels, which still belong to `rgb`.
        // OpenGL delivers the bottom row first, so the vertical mirroring below puts the picture
        // upright.
        const wxImage upsideDown(w, h, rgb.data(), true);
        std::filesystem::create_directories(JASS_SHOT_DIR);
        // Saving as PNG needs its image handler registered first.
        ensureImageHandlers();
        EXPECT_TRUE(upsideDown.Mirror(false).SaveFile(std::string(JASS_SHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG));
    }

    FolderResources folder{JASS_RSRC_DIR};
    GLTestWindow* window = nullptr;
    std::unique_ptr<JassGLRenderer> renderer;
    RecordingSound sound;
    FakeClock clock;
    std::unique_ptr<DiffInterface> seat;
};

// Plays a complete four-round game with computer seats, then rewrites two calls in a copy, so that
// the sheet is certain to have a best and a worst result whatever the cards were.
diffGame playedGame() {
    SeatedTable<DiffTableManager, DiffJasserAdapter> t(17);
    diffRules rules;
    rules.openCalls = true;
    rules.numRounds = 4;
    t.start(rules, 1, 17);
    EXPECT_TRUE(t.run());
    diffGame g = t.seats[0]->getGame();
    // Round 3 with a clear best and worst: seat 1 exact, seat 2 far off.
    diffRound& r = g.getRound(2);
    r.call[1] = r.points[1];
    // Puts the call exactly 60 away from the points without going below zero: 100 points give a
    // call of 40, and 30 points give 90.
    r.call[2] = r.points[2] >= 60 ? r.points[2] - 60 : r.points[2] + 60;
    return g;
}

// A pixel of the board's drawing inside the text's box that is mostly the colour.
bool textHasColour(const wxImage& board, const DrawCommand& c, const wxSize& size, const wxColour& colour) {
    for (int y = c.y; y < c.y + size.y; ++y)
        for (int x = c.x; x < c.x + size.x; ++x) {
            // A text box may reach beyond the bitmap, and those pixels are skipped.
            if (x < 0 || y < 0 || x >= board.GetWidth() || y >= board.GetHeight()) continue;
            const int r = board.GetRed(x, y), g = board.GetGreen(x, y), b = board.GetBlue(x, y);
            // Each channel may differ by up to 49, so smoothed letter edges do not matter: a
            // channel of 200 accepts 151 to 249.
            if (std::abs(r - colour.Red()) < 50 && std::abs(g - colour.Green()) < 50 && std::abs(b - colour.Blue()) < 50)
                return true;
        }
    return false;
}

TEST_F(DiffDisplayTest, SheetOnTheBoardShowsAGreenAndARedCell) {
    diffGame g = playedGame();
    const GamePosition p{3, 0, 0};
    seat->showGamePosition(false, &g, p, "");
    // The board alone in the picture: the entry form put away.
    for (int type : {jrSliderPanel, jrSliderNeedle, jrSliderButton}) renderer->setState({type, 0}, jrHidden, 0);
    seat->showScoreboard(0);
    settle();
    // `settle` draws nothing when no animation is running, so this call guarantees at least one
    // frame.
    renderer->renderFrame();
    glFinish();
    keepFrame("diff_sheet.png");

    const Sprite* board = renderer->getObjectInfo({jrBoard, 0})->sprite;
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->textBitmap, nullptr);
    // The picture is taken before the board is opened for drawing again further down.
    const wxImage image = board->textBitmap->ConvertToImage();
    // The same layout measured with the board's font.
    wxMemoryDC dc;
    wxBitmap scratch(8, 8);
    // A memory device context needs a bitmap selected before it can measure text. Its size is
    // irrelevant because nothing is drawn on it.
    dc.SelectObject(scratch);
    DCTextMeasurer measurer(dc);
    BoardDrawing drawing(measurer);
    wxDC* boardDC = nullptr;
    wxRect area;
    // Opened and closed again only to learn the drawing area. The layout has to use the board's
    // own area, or its text positions would not match the bitmap.
    renderer->beginBoardDraw(boardDC, area);
    renderer->endBoardDraw();
    layoutDiffSheet(drawing, g, p, area, false, 0);
    const DrawCommand* green = nullptr;
    const DrawCommand* red = nullptr;
    // Finds the first green and the first red text of the layout, whose positions then say where
    // to look in the real picture.
    for (const DrawCommand& c : drawing.commands()) {
        if (c.kind != DrawCommand::text) continue;
        if (c.colour == BoardDrawing::green && green == nullptr) green = &c;
        if (c.colour == BoardDrawing::red && red == nullptr) red = &c;
    }
    ASSERT_NE(green, nullptr);
    ASSERT_NE(red, nullptr);
    // The box to search comes from measuring the text at its own size, so the colour has to appear
    // where that text belongs.
    EXPECT_TRUE(textHasColour(image, *green, measurer.measure(green->string, green->size), BoardDrawing::green))
        << green->string;
    EXPECT_TRUE(textHasColour(image, *red, measurer.measure(red->string, red->size), BoardDrawing::red))
        << red->string;
}

TEST_F(DiffDisplayTest, TheEntryNeedlePicksAndTheBarGivesEveryCall) {
    seat->showCallPanel(-1, 0);
    settle();
    renderer->renderFrame();
    glFinish();
    keepFrame("diff_entry.png");
    EXPECT_EQ(seat->mDialogState, callEntry);
    // Some point of the window picks the needle itself (a child of the panel).
    int nx = -1, ny = -1;
    // Scans the left half in steps of 4 pixels. Both loop conditions test `nx`, so the first hit
    // ends the whole search.
    for (int y = 0; y < window->height() && nx < 0; y += 4)
        for (int x = 0; x < window->width() / 2 && nx < 0; x += 4) {
            RenderObject picked;
            if (renderer->pick(x, y, picked) && picked == RenderObject{jrSliderNeedle, 0}) {
                nx = x;
                ny = y;
            }
        }
    // Fatal, because the sweep below needs the height found here.
    ASSERT_GE(nx, 0) << "the needle is never picked";
    EXPECT_EQ(renderer->getState({jrSliderNeedle, 0}), jrActive);
    // Across the window at the needle's height: from 0 to 157, never falling.
    int last = -1, lowest = 1000, highest = -1;
    for (int x = 0; x < window->width(); x += 2) {
        const int v = renderer->getSliderValue(x, ny);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 157);
        // Neighbouring positions may give the same call, so equal values pass: 0, 0, 1, 3 is
        // accepted, while 3 followed by 2 is not.
        EXPECT_GE(v, last) << x;
        last = v;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // The sweep must reach both ends, so that the lowest and the highest call can be chosen.
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 157);
}

} // namespace
