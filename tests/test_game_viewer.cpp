// The game viewer beside a main canvas: two GL contexts drawn and read back, the viewer
// following the viewed position, its keys, hiding and showing, its geometry. Needs a display.
#include "CommonGame.h"
#include "Game.h"
#include "GameViewer.h"
#include "GLView.h"
#include "GuiResources.h"
#include "JassGLCanvas.h"
#include "JassGLRenderer.h"
#include "JassInterface.h"
#include "JassRenderResources.h"
#include "RenderResources.h"

#include <wx/frame.h>

#include <GL/gl.h>

#include <vector>

namespace {

JassResources& res() { return JassResources::getInstance(); }

// The controller lives only for this call. The game it simulates is returned as a unique_ptr, so
// the caller owns it and decides when it goes.
std::unique_ptr<Game> comparisonGame(int gameType, int seed) {
    CommonGame controller;
    return controller.simulateGame(gameType, seed);
}

// A read-back picture with four bytes per pixel, bottom row first, as glReadPixels delivers it. A
// default Frame has width 0 and no bytes, which is what draw returns when the context can't be
// made current.
struct Frame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    // Share of pixels that are pure white, and of those that are not the most common colour.
    double whiteShare() const {
        size_t white = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (rgba[i] == 255 && rgba[i + 1] == 255 && rgba[i + 2] == 255) ++white;
        // In a 400 by 300 frame the 0.02 limit used by the tests allows fewer than 2400 white
        // pixels. An empty frame gives 0/0, which is NaN and fails any EXPECT_LT.
        return double(white) / double(width * height);
    }
    // A pixel counts as different when its red, green and blue differences add up to more than 30:
    // 10, 10 and 10 still match, 11, 10 and 10 do not. Alpha is ignored. Frames of unequal byte
    // size count as wholly different.
    double differenceTo(const Frame& other) const {
        if (other.rgba.size() != rgba.size()) return 1.0;
        size_t differ = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (std::abs(rgba[i] - other.rgba[i]) + std::abs(rgba[i + 1] - other.rgba[i + 1]) +
                    std::abs(rgba[i + 2] - other.rgba[i + 2]) > 30)
                ++differ;
        return double(differ) / double(width * height);
    }
    void save(const std::string& name) const {
        wxImage image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // GL rows run upwards and wxImage rows run downwards, so the row is flipped: in a
                // 600-high frame, y 0 reads row 599.
                const unsigned char* p = &rgba[size_t((height - 1 - y) * width + x) * 4];
                image.SetRGB(x, y, p[0], p[1], p[2]);
            }
        image.SaveFile(std::string(JASS_SHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG);
    }
};

// One frame drawn with the canvas's own context current, read back before the swap.
Frame draw(JassGLCanvas* canvas, JassGLRenderer& renderer, JassInterface* view) {
    Frame frame;
    if (!canvas->setCurrent()) return frame;
    // Until the moves have landed.
    for (int i = 0; i < 3 || (i < 1500 && renderer.isAnimating()); ++i) {
        // At least three frames are drawn even when nothing moves, and at most 1500, so an
        // animation that doesn't end can't hang the test. The view steps before each render so
        // that the frame shows its latest state.
        if (view) view->frameStep();
        renderer.renderFrame();
    }
    glFinish();
    const wxSize size = canvas->physicalSize();
    frame.width = size.x;
    frame.height = size.y;
    frame.rgba.resize(size_t(size.x) * size.y * 4);
    // The picture is taken from the back buffer, whose contents are no longer defined once buffers
    // are swapped.
    glReadBuffer(GL_BACK);
    // With alignment 1 no row is padded, so the read fills exactly width * height * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    return frame;
}

// A stand-in for the main window: its canvas and renderer in 2-D, its viewed position and the
// navigation the viewer's keys call.
class ViewerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!GuiResources::start()) return;
        RenderResources::setInstance(new JassRenderResources);
        ensureImageHandlers();
        installGLTextures();
    }
    void SetUp() override {
        REQUIRE_GUI();
        // Loaded again for each test because all of them share the one JassResources instance, and
        // some change its fields, such as mRenderMode.
        res().loadSettings(true);
        main = new wxFrame(nullptr, wxID_ANY, "Jass", wxPoint(0, 0), wxSize(800, 600));
        mainCanvas = new JassGLCanvas(main, main->GetClientSize());
        main->Show();
        mainCanvas->createContext();
        // A context may not be usable until its window is really on screen, so events are pumped
        // and the call repeated, up to 300 times. The assertion after the loop tells success from
        // running out of tries.
        for (int i = 0; i < 300 && !mainCanvas->setCurrent(); ++i) GuiResources::settle(1);
        ASSERT_TRUE(mainCanvas->setCurrent());
        const wxSize size = mainCanvas->physicalSize();
        // The renderer gets physical pixels, the same measure draw uses to read back, which can
        // differ from the client size on a scaled display.
        mainCanvas->init(&mainRenderer, size.x, size.y);
        mainRenderer.init(4, 9, 0, 0, false);
        mainRenderer.setMyPlayer(0);
        mainRenderer.setRenderMode(0, true);
        mainRenderer.setGameType(0);
        comparison = comparisonGame(0, 4242);
        ASSERT_TRUE(comparison);
        viewed.reset();
        // The callback captures the fixture, so key presses in the viewer end up in navigate
        // below.
        viewer = new GameViewer(main, "Game Viewer", [this](int step) { navigate(step); });
    }
    void TearDown() override {
        // main is still null when SetUp stopped before creating it. Destroy on a top-level window
        // only queues the deletion, and settling lets it happen before the next test.
        if (main) main->Destroy();
        GuiResources::settle(5);
    }
    // What the main window's navigate does: nothing in serious play, else move and show.
    void navigate(int step) {
        // Counted before the serious check, so navigations tells how often the viewer asked, even
        // when nothing moved.
        ++navigations;
        if (serious) return;
        // Steps of 3 and -3 jump to the end and the start, 1 and -1 move by one. The new position
        // then goes back to the viewer through showGame, closing the loop from key to picture.
        if (step == 3) viewed.setToEnd(comparison.get());
        if (step == -3) viewed.reset();
        if (step == 1) viewed.stepForward(*comparison);
        if (step == -1) viewed.stepBack();
        viewer->showGame(comparison.get(), viewed);
    }
    // The handler is called directly with a made-up event, so the tests don't depend on keyboard
    // focus.
    void key(int code) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = code;
        viewer->onCharHook(event);
    }
    // Everything is set before Show; the viewer becomes ready only once it is shown and events
    // have run. The game shown is at whatever position viewed holds at the time of the call.
    void startViewer(int mode) {
        viewer->setInterface(createViewerInterface(0));
        viewer->setViewMode(mode, true);
        viewer->setupGameKind(0);
        wxImage pictures[4] = {res().mComputerPortrait, res().getProfileOfPerson(1).image,
                               res().getProfileOfPerson(2).image, res().getProfileOfPerson(3).image};
        viewer->setPortraits(pictures);
        viewer->showGame(comparison.get(), viewed);
        viewer->Show();
        GuiResources::settle(10);
        ASSERT_TRUE(viewer->isReady());
    }

    wxFrame* main = nullptr;
    JassGLCanvas* mainCanvas = nullptr;
    JassGLRenderer mainRenderer;
    std::unique_ptr<Game> comparison;
    GamePosition viewed;
    GameViewer* viewer = nullptr;
    bool serious = false;
    int navigations = 0;
};

TEST_F(ViewerTest, TwoContextsEachDrawTheirOwnTexturedScene) {
    auto mainView = createViewerInterface(0);
    // GL calls act on whichever context is current, so the main one is selected before its view
    // and pictures are set up.
    mainCanvas->setCurrent();
    mainView->setRenderer(&mainRenderer);
    wxImage pictures[4] = {res().getOwnPicture(), res().getProfileOfPerson(1).image,
                           res().getProfileOfPerson(2).image, res().getProfileOfPerson(3).image};
    mainRenderer.setPlayerPictures(&pictures[0], &pictures[1], &pictures[2], &pictures[3]);
    for (int i = 1; i < 4; ++i) mainRenderer.moveObject({jrPlayerPicture, i}, jrShown, 0, 1.0f, {jrPosPlayerPicture, i});
    mainRenderer.setState({jrBoard, 0}, jrActive, 0);
    viewed.setToEnd(comparison.get());
    viewed.stepBack();
    viewed.stepBack();
    mainView->showGamePosition(true, comparison.get(), viewed, wxString());
    startViewer(1);
    EXPECT_EQ(viewer->viewMode(), 1);

    const Frame mainFrame = draw(mainCanvas, mainRenderer, mainView.get());
    const Frame viewerFrame = draw(viewer->canvas(), viewer->renderer(), viewer->view());
    mainFrame.save("two_contexts_main_2d.png");
    viewerFrame.save("two_contexts_viewer_3d.png");
    ASSERT_GT(mainFrame.width, 0);
    ASSERT_GT(viewerFrame.width, 0);
    EXPECT_LT(mainFrame.whiteShare(), 0.02) << "untextured quads in the main window";
    EXPECT_LT(viewerFrame.whiteShare(), 0.02) << "untextured quads in the viewer";

    // The viewer is redrawn after hiding, then the main canvas, and each is compared with its own
    // earlier frame. Textures lost or mixed up between the contexts would show in one of them.
    viewer->Hide();
    GuiResources::settle(5);
    viewer->Show();
    GuiResources::settle(10);
    const Frame again = draw(viewer->canvas(), viewer->renderer(), viewer->view());
    const Frame mainAgain = draw(mainCanvas, mainRenderer, mainView.get());
    again.save("two_contexts_viewer_again.png");
    EXPECT_LT(again.whiteShare(), 0.02);
    EXPECT_LT(again.differenceTo(viewerFrame), 0.02) << "the same view after hide and show";
    EXPECT_LT(mainAgain.differenceTo(mainFrame), 0.02);
    // The view is released with the main context current, so that any GL clean-up acts on the
    // context it drew in.
    mainCanvas->setCurrent();
    mainView.reset();
}

TEST_F(ViewerTest, FollowsTheViewedPositionWithItsOwnCopy) {
    startViewer(0);
    const Frame start = draw(viewer->canvas(), viewer->renderer(), viewer->view());
    key(WXK_END);
    EXPECT_EQ(navigations, 1);
    GamePosition end;
    end.setToEnd(comparison.get());
    EXPECT_EQ(viewer->view()->mShownPosition, end);
    ASSERT_NE(viewer->shownGame(), nullptr);
    EXPECT_NE(viewer->shownGame(), comparison.get()) << "the viewer owns what it shows";
    EXPECT_EQ(viewer->view()->mShownGame, viewer->shownGame());
    const Frame atEnd = draw(viewer->canvas(), viewer->renderer(), viewer->view());
    atEnd.save("viewer_end.png");
    EXPECT_GT(atEnd.differenceTo(start), 0.01);
    // The record it came from may go: the viewer still shows its copy.
    comparison = comparisonGame(0, 99);
    // The assignment above freed the old game, so this draw has to work from the viewer's copy.
    draw(viewer->canvas(), viewer->renderer(), viewer->view());
    key(WXK_HOME);
    GamePosition first;
    first.reset();
    EXPECT_EQ(viewer->view()->mShownPosition, first);
    key(WXK_RIGHT);
    // Home put the position at card 0, so one step forward gives 1 and the step back returns to
    // the start.
    EXPECT_EQ(viewer->view()->mShownPosition.card, 1);
    key(WXK_LEFT);
    EXPECT_EQ(viewer->view()->mShownPosition, first);

    serious = true;
    viewer->setPlayMode(true);
    key(WXK_END);
    // The position is at the start, so End would visibly change it if the key still got through.
    EXPECT_EQ(viewer->view()->mShownPosition, first) << "nothing moves in serious play";
}

TEST_F(ViewerTest, OwnKeysStayInTheViewer) {
    startViewer(0);
    // Set to 0 first, so that F3 writing its mode 1 into the settings would be noticed.
    res().mRenderMode = 0;
    key(WXK_F3);
    EXPECT_EQ(viewer->viewMode(), 1);
    EXPECT_EQ(res().mRenderMode, 0) << "the setting is left alone";
    EXPECT_EQ(navigations, 0);
    const GamePosition before = viewer->view()->mShownPosition;
    key(WXK_ESCAPE);
    key(WXK_RETURN);
    key(WXK_F2);
    // F3 had switched to mode 1, so 0 here shows that F2 worked.
    EXPECT_EQ(viewer->viewMode(), 0);
    EXPECT_EQ(navigations, 0);
    EXPECT_EQ(viewer->view()->mShownPosition, before);
    EXPECT_EQ(viewer->view()->mMainFrame, nullptr);
}

TEST_F(ViewerTest, DifferenzlerViewIgnoresReturn) {
    viewer->setInterface(createViewerInterface(1));
    viewer->Show();
    GuiResources::settle(10);
    key(WXK_RETURN);
    key(WXK_SPACE);
    EXPECT_EQ(navigations, 0);
}

TEST_F(ViewerTest, SettersBeforeTheFirstShowApplyThen) {
    // No view yet: nothing happens.
    viewer->showGame(comparison.get(), viewed);
    viewer->setPlayMode(true);
    viewer->setAnimationSpeed(0.05f);
    viewer->resetView();
    // The earlier showGame left nothing behind, as there was no view to receive it.
    EXPECT_EQ(viewer->shownGame(), nullptr);
    viewer->setViewMode(1, true);
    viewer->setCardSet(1);
    wxImage pictures[4] = {res().mComputerPortrait, res().getProfileOfPerson(1).image,
                           res().getProfileOfPerson(2).image, res().getProfileOfPerson(3).image};
    viewer->setPortraits(pictures);
    viewer->setInterface(createViewerInterface(3));
    viewer->resetScene();
    EXPECT_FALSE(viewer->isReady());
    viewer->Show();
    GuiResources::settle(10);
    ASSERT_TRUE(viewer->isReady());
    // The mode was set before any context existed, so it must have been kept and applied at the
    // first show.
    EXPECT_EQ(viewer->viewMode(), 1);
    const Frame frame = draw(viewer->canvas(), viewer->renderer(), viewer->view());
    EXPECT_LT(frame.whiteShare(), 0.02);
}

TEST_F(ViewerTest, CloseHidesAndTheGeometryGoesToTheSettings) {
    startViewer(0);
    wxCloseEvent close(wxEVT_CLOSE_WINDOW);
    // A close event can be vetoed only if it allows it, and the handler is expected to hide the
    // window and veto.
    close.SetCanVeto(true);
    viewer->onClose(close);
    EXPECT_TRUE(close.GetVeto());
    EXPECT_FALSE(viewer->IsShown());
    viewer->Show();
    viewer->SetSize(40, 50, 420, 330);
    GuiResources::settle(10);
    // The window manager may adjust the requested place and size, so the settings are compared
    // with the actual rectangle.
    const wxRect rect = viewer->GetRect();
    viewer->canvas()->setCurrent();
    // A direct delete runs the destructor at once, so the settings can be checked on the next
    // lines, and the viewer's context is current for any GL clean-up.
    delete viewer;
    viewer = nullptr;
    EXPECT_EQ(res().mGameWindowLeft, rect.x);
    EXPECT_EQ(res().mGameWindowTop, rect.y);
    EXPECT_EQ(res().mGameWindowWidth, rect.width);
    EXPECT_EQ(res().mGameWindowHeight, rect.height);
}

}  // namespace
