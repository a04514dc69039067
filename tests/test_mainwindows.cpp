// The main window's side windows and their commands: preferences applied as the game needs,
// the viewer's place, the rating window, the texts. Needs a display.
#include "GameViewer.h"
#include "GuiResources.h"
#include "JassInterface.h"
#include "MainFrame.h"
#include "PreferencesDialog.h"
#include "RatingWindow.h"
#include "TextProvider.h"
#include "WindowShot.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>

namespace {

JassResources& res() { return JassResources::getInstance(); }

class MainWindows : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GUI();
        res().loadSettings(true);
        frame = new MainFrame();
        frame->Show();
        ASSERT_TRUE(frame->initTable());
    }
    void TearDown() override {
        delete frame;
        GuiResources::settle(5);
    }
    MainFrame* frame = nullptr;
};

TEST_F(MainWindows, CancelledPreferencesChangeNothing) {
    const Conventions before = frame->game().mConventions;
    frame->runPreferences = [](PreferencesDialog& d) {
        d.mView->SetSelection(1);
        d.mShiftBias->SetSelection(2);
        return wxID_CANCEL;
    };
    frame->showPreferences();
    EXPECT_EQ(res().mRenderMode, 0);
    EXPECT_EQ(res().mConventions.shiftBias, 0.0);
    EXPECT_FALSE(frame->renderer().is3d());
    EXPECT_EQ(frame->game().mConventions.shiftBias, before.shiftBias);
}

TEST_F(MainWindows, PreferencesAtTheIdleTableKeepIt2DUntilTheNextGame) {
    frame->runPreferences = [](PreferencesDialog& d) {
        d.mView->SetSelection(1);
        d.mShiftBias->SetSelection(2);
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
    const wxRect place(int(size.x * 0.01), int(size.y * 0.03), int(size.y * 0.6), int(size.y * 0.5));
    frame->toggleViewer();
    GuiResources::settle(10);
    EXPECT_TRUE(frame->isViewerShown());
    EXPECT_TRUE(frame->viewer()->isReady());
    EXPECT_EQ(frame->viewer()->GetRect(), place);
    frame->viewer()->SetSize(300, 200, 250, 180);
    frame->toggleViewer();
    EXPECT_FALSE(frame->isViewerShown());
    EXPECT_EQ(frame->viewer()->GetSize(), place.GetSize());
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

TEST_F(MainWindows, ViewerShowsItsCopyOfTheComparisonGameBesideAGame) {
    frame->startGame(0);
    ASSERT_NE(frame->comparisonGame(), nullptr);
    frame->toggleViewer();
    GuiResources::settle(10);
    ASSERT_TRUE(frame->viewer()->isReady());
    ASSERT_NE(frame->viewer()->shownGame(), nullptr);
    EXPECT_NE(frame->viewer()->shownGame(), frame->comparisonGame()) << "a copy of its own";
    EXPECT_EQ(frame->viewer()->view()->mMainFrame, nullptr);
    for (int i = 0; i < 300; ++i) {
        frame->gameStep();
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
    frame->viewer()->animate();
}

}  // namespace

namespace {

TEST_F(MainWindows, PreferencesInAGameApplyTheViewAndConventionsAtOnce) {
    frame->startGame(0);
    ASSERT_TRUE(frame->inGame());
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
    EXPECT_EQ(res().mRules.winPoints, 500);
}

}  // namespace
