// The main window's side windows and their commands: preferences applied as the game needs,
// the viewer's place, the rating window, the texts. Needs a display.
#include "GameViewer.h"
#include "GuiResources.h"
#include "JassGLCanvas.h"
#include "JassInterface.h"
#include "MainFrame.h"
#include "PreferencesDialog.h"
#include "RatingWindow.h"
#include "Sprite.h"
#include "TextProvider.h"
#include "ViewCamera.h"
#include "WindowShot.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>

#include <vector>

namespace {

JassResources& res() { return JassResources::getInstance(); }

// Builds a frame at the idle table for each test, starting from freshly loaded settings. The
// frame's side windows are reached through its accessors, and dialogs are answered by a function
// put in runPreferences.
class MainWindows : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GUI();
        // The tests count on view mode 0 and shift bias 0.0 at the start, although others in the
        // same process store different values.
        res().loadSettings(true);
        frame = new MainFrame();
        frame->Show();
        ASSERT_TRUE(frame->initTable());
    }
    void TearDown() override {
        // Deleted at once instead of queued with Destroy(), so the frame is gone before the events
        // are settled. Null is allowed here, for a SetUp that stopped early.
        delete frame;
        GuiResources::settle(5);
    }
    MainFrame* frame = nullptr;
};

TEST_F(MainWindows, CancelledPreferencesChangeNothing) {
    const Conventions before = frame->game().mConventions;
    // Stands in for the user: it changes the controls and returns the button pressed, so
    // showPreferences() goes through without anyone at the screen.
    frame->runPreferences = [](PreferencesDialog& d) {
        d.mView->SetSelection(1);
        d.mShiftBias->SetSelection(2);
        return wxID_CANCEL;
    };
    frame->showPreferences();
    EXPECT_EQ(res().mRenderMode, 0);
    // Choice 2 would have given 1.0, as the next test shows, so 0.0 means that the dialog's values
    // were dropped.
    EXPECT_EQ(res().mConventions.shiftBias, 0.0);
    EXPECT_FALSE(frame->renderer().is3d());
    EXPECT_EQ(frame->game().mConventions.shiftBias, before.shiftBias);
}

TEST_F(MainWindows, PreferencesAtTheIdleTableKeepIt2DUntilTheNextGame) {
    frame->runPreferences = [](PreferencesDialog& d) {
        d.mView->SetSelection(1);
        d.mShiftBias->SetSelection(2);
        // The control and the convention have opposite senses: unchecking it sets
        // mayStartWithWeakColor to true.
        d.mStrongColor->SetValue(false);
        return wxID_OK;
    };
    frame->showPreferences();
    EXPECT_EQ(res().mRenderMode, 1);
    EXPECT_FALSE(frame->renderer().is3d()) << "the idle table stays 2-D";
    // The conventions reach the controller at once.
    EXPECT_EQ(frame->game().mConventions.shiftBias, 1.0);
    EXPECT_TRUE(frame->game().mConventions.mayStartWithWeakColor);
    frame->startGame(0);
    EXPECT_TRUE(frame->renderer().is3d()) << "the next game takes the new view mode";
}

TEST_F(MainWindows, ViewerTogglesAtItsComputedPlace) {
    ASSERT_NE(frame->viewer(), nullptr);
    EXPECT_FALSE(frame->isViewerShown());
    const wxSize size = frame->GetSize();
    // Position and size are fractions of the frame, cut to whole pixels; both viewer sides come
    // from the height. A frame of 1000 by 800 gives 10, 24, 480 and 400.
    const wxRect place(int(size.x * 0.01), int(size.y * 0.03), int(size.y * 0.6), int(size.y * 0.5));
    frame->toggleViewer();
    GuiResources::settle(10);
    EXPECT_TRUE(frame->isViewerShown());
    EXPECT_TRUE(frame->viewer()->isReady());
    EXPECT_EQ(frame->viewer()->GetRect(), place);
    // Moved and resized while shown: hiding has to bring back the computed size.
    frame->viewer()->SetSize(300, 200, 250, 180);
    frame->toggleViewer();
    EXPECT_FALSE(frame->isViewerShown());
    EXPECT_EQ(frame->viewer()->GetSize(), place.GetSize());
    // The same while hidden: the next showing must not take over the changed size.
    frame->viewer()->SetSize(300, 200, 250, 180);
    frame->toggleViewer();
    GuiResources::settle(10);
    EXPECT_TRUE(frame->isViewerShown());
    EXPECT_EQ(frame->viewer()->GetSize(), place.GetSize());
    // The main window keeps its mode when the viewer goes 3-D.
    frame->viewer()->setViewMode(1, true);
    EXPECT_FALSE(frame->renderer().is3d());
}

TEST_F(MainWindows, RatingWindowTogglesAndTextsFollowTheLanguage) {
    ASSERT_NE(frame->ratingWindow(), nullptr);
    EXPECT_FALSE(frame->ratingWindow()->IsShown());
    frame->toggleRatingWindow();
    EXPECT_TRUE(frame->ratingWindow()->IsShown());
    frame->toggleRatingWindow();
    EXPECT_FALSE(frame->ratingWindow()->IsShown());
    const TextProvider& texts = TextProvider::getInstance();
    EXPECT_EQ(frame->viewer()->GetTitle(), texts.getText("GAME_VIEWER"));
    EXPECT_EQ(frame->ratingWindow()->GetTitle(), texts.getText("RATING"));
    EXPECT_EQ(frame->preferences()->GetTitle(), texts.getText("PREFERENCES"));
}

}  // namespace

namespace {

// The viewer works on a copy of the comparison game, so the two can change independently. The test
// follows that copy through a running game, a 3-D switch, a second game that replaces the first,
// and the return to the idle table.
TEST_F(MainWindows, ViewerShowsItsCopyOfTheComparisonGameBesideAGame) {
    frame->startGame(0);
    ASSERT_NE(frame->comparisonGame(), nullptr);
    frame->toggleViewer();
    GuiResources::settle(10);
    ASSERT_TRUE(frame->viewer()->isReady());
    ASSERT_NE(frame->viewer()->shownGame(), nullptr);
    EXPECT_NE(frame->viewer()->shownGame(), frame->comparisonGame()) << "a copy of its own";
    // The viewer's view belongs to no main window, so it has none to send commands to.
    EXPECT_EQ(frame->viewer()->view()->mMainFrame, nullptr);
    for (int i = 0; i < 300; ++i) {
        frame->gameStep();
        // Window events are handled at every tenth step only, which keeps 300 steps quick and
        // still lets the viewer draw.
        if (i % 10 == 0) GuiResources::settle(1);
    }
    EXPECT_EQ(frame->viewer()->view()->mShownGame, frame->viewer()->shownGame());
    frame->viewer()->setViewMode(1, true);
    for (int i = 0; i < 100; ++i) frame->viewer()->animate();
    GuiResources::settle(20);
    EXPECT_TRUE(saveWindowShot(frame, std::string(JASS_SHOT_DIR) + "/main_with_viewer.png"));
    // A new game replaces the comparison game; the viewer never points at the old record.
    frame->startGame(0);
    for (int i = 0; i < 50; ++i) frame->gameStep();
    EXPECT_EQ(frame->viewer()->view()->mShownGame, frame->viewer()->shownGame());
    frame->leaveGame();
    // There is no expectation after this call: it is enough that the viewer gets through an
    // animation step once the game has ended.
    frame->viewer()->animate();
}

}  // namespace

namespace {

TEST_F(MainWindows, PreferencesInAGameApplyTheViewAndConventionsAtOnce) {
    frame->startGame(0);
    ASSERT_TRUE(frame->inGame());
    // A copy, not a reference, since the values before the dialog are needed after it has been
    // applied.
    const jsRules rulesBefore = frame->game().mSchieberRules;
    frame->runPreferences = [](PreferencesDialog& d) {
        d.mView->SetSelection(1);
        d.mShiftBias->SetSelection(0);
        d.mWinPoints->SetSelection(0);
        return wxID_OK;
    };
    frame->showPreferences();
    EXPECT_TRUE(frame->renderer().is3d());
    // The computer seats read the controller's conventions.
    EXPECT_EQ(frame->game().mConventions.shiftBias, -1.0);
    EXPECT_EQ(frame->game().mSchieberRules.winPoints, rulesBefore.winPoints) << "rules wait for the next game";
    // The new value is already stored for the next game, although the running one keeps its own
    // rules.
    EXPECT_EQ(res().mRules.winPoints, 500);
}

}  // namespace

namespace {

// A sprite's box in window pixels (y from the top); share: the part of its width drawn.
wxRect windowBox(JassGLRenderer& r, const RenderObject& object, float share = 1.0f) {
    const Sprite& s = *r.getObjectInfo(object)->sprite;
    // Half extents around the sprite's centre. A width of 2 at scale 0.5 with a share of 0.7 gives
    // hw = 0.35.
    const float hw = s.width * s.pose.scale * share / 2, hh = s.height * s.pose.scale / 2;
    int x0, y0, x1, y1;
    float depth;
    // World y grows upwards and window y downwards, so the top left corner takes pose.y plus hh
    // and the bottom right one minus hh.
    worldToWindow(r.orthoCamera(), Vec3(s.pose.x - hw, s.pose.y + hh, 0), x0, y0, depth);
    worldToWindow(r.orthoCamera(), Vec3(s.pose.x + hw, s.pose.y - hh, 0), x1, y1, depth);
    // This constructor counts both corners as part of the rectangle, so the width is x1 - x0 + 1.
    return wxRect(wxPoint(x0, y0), wxPoint(x1, y1));
}

void runAnimations(MainFrame& frame) {
    // An animation may start only after some steps, so asking isAnimating() at once could end the
    // wait too early. The second loop is bounded in case one does not stop.
    for (int i = 0; i < 10; ++i) frame.gameStep();
    for (int i = 0; i < 3000 && frame.renderer().isAnimating(); ++i) frame.gameStep();
    GuiResources::settle(10);
}

// Checks the picture as the user sees it, in window pixels: for each size the logos must lie
// inside the view, clear of the other sprites and of each other, evenly spaced and clickable.
// Afterwards each game type is started from a new idle scene to see that the choice disappears.
TEST_F(MainWindows, IdleTableShowsFiveGameLogosInARowInNarrowAndWideWindows) {
    JassGLRenderer& r = frame->renderer();
    for (const wxSize size : {wxSize(1024, 768), wxSize(1280, 800), wxSize(800, 600)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        frame->SetClientSize(size);
        // The window system applies a new size with some delay. The scene is built only when the
        // canvas really has it, since the positions are judged against that size.
        for (int i = 0; i < 100 && frame->canvas()->GetClientSize() != size; ++i) GuiResources::settle(1);
        ASSERT_EQ(frame->canvas()->GetClientSize(), size);
        frame->buildIdleScene();
        runAnimations(*frame);
        const wxRect view(wxPoint(0, 0), size);
        // Everything the logos must keep clear of: the title logo and six symbols.
        std::vector<wxRect> others{windowBox(r, {jrLogo, 0})};
        for (int symbol : {12, 1, 4, 3, 9, 5}) {
            ASSERT_EQ(r.getState({jrSymbol, symbol}), jrActive);
            others.push_back(windowBox(r, {jrSymbol, symbol}));
        }
        std::vector<wxRect> logos;
        for (int i = 0; i <= gtOnline; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(r.getState({jrGameChoice, i}), jrActive);
            // The picture keeps to the middle 70 % of its width.
            const wxRect box = windowBox(r, {jrGameChoice, i}, 0.7f);
            EXPECT_TRUE(view.Contains(box)) << box.x << " " << box.y << " " << box.width << " " << box.height;
            for (const wxRect& o : others) EXPECT_FALSE(box.Intersects(o)) << o.x << " " << o.y;
            if (!logos.empty()) {
                // Looking at the left neighbour is enough, because the next check makes the logos
                // run strictly from left to right.
                EXPECT_FALSE(box.Intersects(logos.back()));
                EXPECT_GT(box.x, logos.back().x) << "order kept";
                EXPECT_NEAR(box.y, logos.back().y, 1);
            }
            RenderObject hit;
            // A click in the middle of the picture must find this logo and not a sprite lying over
            // it.
            ASSERT_TRUE(r.pick(box.x + box.width / 2, box.y + box.height / 2, hit));
            EXPECT_EQ(hit, (RenderObject{jrGameChoice, i}));
            logos.push_back(box);
        }
        // The distance between the first two centres is the measure for the other pairs; 2 pixels
        // allow for rounding.
        const int step = logos[1].GetLeft() + logos[1].width / 2 - logos[0].GetLeft() - logos[0].width / 2;
        for (size_t i = 1; i < logos.size(); ++i)
            EXPECT_NEAR(logos[i].x + logos[i].width / 2 - logos[i - 1].x - logos[i - 1].width / 2, step, 2);
        // Equal margins mean that the left edge of the first and the right edge of the last add up
        // to the window's width: 100 and 924 in a window of 1024.
        EXPECT_NEAR(logos[0].x + logos[4].GetRight(), size.x, 3) << "around the middle";
        frame->gameStep();
        GuiResources::settle(5);
        EXPECT_TRUE(saveWindowShot(frame, wxString::Format("%s/idle_%dx%d.png", JASS_SHOT_DIR, size.x, size.y)
                                              .ToStdString()));
    }
    // A game takes all five away and keeps its own logo in the corner.
    for (int type = 0; type <= gtOnline; ++type) {
        SCOPED_TRACE(type);
        frame->buildIdleScene();
        runAnimations(*frame);
        frame->buildGameScene(type);
        runAnimations(*frame);
        for (int i = 0; i <= gtOnline; ++i) {
            EXPECT_EQ(r.getState({jrGameChoice, i}), jrHidden) << i;
            // The logo in the corner is only shown, not active, unlike the choices at the idle
            // table.
            EXPECT_EQ(r.getState({jrGameLogo, i}), i == type ? jrShown : jrHidden) << i;
        }
    }
}

}  // namespace
