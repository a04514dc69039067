// The main window's review and help commands: navigation through the shown
// record, resuming from the viewed position, the play mode's rating flag, the manual.
#include "MainFrame.h"

#include "GameViewer.h"

#include <wx/utils.h>

#include "HelpPage.h"
#include "JassGLCanvas.h"
#include "JassInterface.h"
#include "JassResources.h"
#include "StatisticsPage.h"
#include "TextProvider.h"

int MainFrame::navigationKeyStep(int keyCode) {
    switch (keyCode) {
    case WXK_HOME:
        return -3;
    case WXK_PAGEDOWN:
        return -2;
    case WXK_LEFT:
        return -1;
    case WXK_RIGHT:
        return 1;
    case WXK_PAGEUP:
        return 2;
    case WXK_END:
        return 3;
    default:
        return 0;
    }
}

void MainFrame::navigate(int step) {
    // Nothing to review without a record, nothing in serious play.
    if (mView == nullptr || mView->mShownGame == nullptr || mView->mSeriousPlay) return;
    CommonGame::stepPosition(mViewedPosition, *mView->mShownGame, step);
    // Review first: the layout of an earlier position asks nothing live.
    mView->setReviewMode(true);
    std::string comment;
    mGame.getComment(mViewedPosition.round, mViewedPosition.trick, comment);
    mCanvas->setCurrent();
    mView->showGamePosition(false, mView->mShownGame, mViewedPosition, wxString::FromUTF8(comment));
    // The viewer shows the comparison game at the same position.
    if (isViewerShown() && mComparisonGame) mViewer->showGame(mComparisonGame.get(), mViewedPosition);
}

void MainFrame::resumeFromPosition() {
    // Runs at once: the click that resumed acts on the resumed position next.
    if (mView == nullptr || mView->mShownGame == nullptr) return;
    mView->setImmediate(true);
    std::unique_ptr<Game> cut = mView->mShownGame->clone();
    cut->truncate(mViewedPosition);
    mGame.replayTo(*cut);
}

void MainFrame::syncViewer() {
    // A game played in cheat play for a moment is rated no more.
    if (mView != nullptr && !mView->mSeriousPlay) mRatingValid = false;
}

void MainFrame::showHelp() {
    JassResources& res = JassResources::getInstance();
    const wxString address = helpPageAddress(res.getResourceFolder(), TextProvider::getInstance().getText("HELP_FILE"));
    if (!address.empty()) wxLaunchDefaultBrowser(address);
}

void MainFrame::idleMenuCommand(int symbol) {
    switch (symbol) {
    case 1:
        showPreferences();
        break;
    case 3: {
        // The statistics page over the idle table: shown, or put away again.
        mCanvas->setCurrent();
        const bool shown = mRenderer.getState({jrStatistics, 0}) != jrHidden;
        if (!shown) drawStatisticsPage(mRenderer);
        mRenderer.moveObject({jrStatistics, 0}, shown ? jrHidden : jrActive, 0.0f, 1.0f, {jrPosStatistics});
        break;
    }
    case 4:
        toggleRatingWindow();
        break;
    case 5:
        showHelp();
        break;
    case 9:
        openGame();
        break;
    case 12:
        closeWindow();
        break;
    default:
        break;
    }
}
