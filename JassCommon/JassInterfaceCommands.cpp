// The table view's commands beyond play: the in-table menu, the exit question,
// the play modes, navigation, resuming a reviewed position and the pointing hand.
#include "CommonGame.h"
#include "JassInterface.h"
#include "TableSound.h"
#include "TableViewHost.h"
#include "TextProvider.h"

namespace {

// Navigation buttons 0..5: start, round start, own previous card, own next card,
// next round start, end.
constexpr int navigationSteps[] = {-3, -2, -1, 1, 2, 3};

} // namespace

int JassInterface::navigationStep(int button) {
    if (button < 0 || button >= static_cast<int>(std::size(navigationSteps))) return 0;
    return navigationSteps[button];
}

bool JassInterface::resumesReview(int objectType) {
    switch (objectType) {
    case jrHelperHand:
    case jrCard:
    case jrButton:
    case jrSliderButton:
    case jrTrumpChoice:
    case jrBoardButton:
    case jrNumberButton:
        return true;
    default:
        return false;
    }
}

void JassInterface::resumeReview() {
    if (!mReviewMode) return;
    mReviewMode = false;
    if (mMainFrame != nullptr) mMainFrame->resumeFromPosition();
}

void JassInterface::openExitQuestion() {
    // The exit question would replace an open Weis question or call entry, whose
    // answer then could not be given any more: Esc still leaves the game.
    switch (mDialogState) {
    case exitQuestion:
    case restartQuestion:
    case weisQuestion:
    case callEntry:
        return;
    default:
        break;
    }
    showDialog(mTextProvider->getText("LOG_EXIT_GAME"), false, false, true, true, {jrPosMenu, 0, 0});
    mDialogState = exitQuestion;
}

void JassInterface::menuCommand(int symbol) {
    if (mMainFrame == nullptr) return;
    TableViewHost& host = *mMainFrame;
    switch (symbol) {
    case 0:
        openExitQuestion();
        break;
    case 1:
        host.showPreferences();
        break;
    case 2:
        host.editComment(wxString());
        break;
    case 3:
        toggleStatistics();
        break;
    case 4:
        host.toggleRatingWindow();
        break;
    case 5:
        host.showHelp();
        break;
    case 6:
        host.toggle3D();
        break;
    case 7: // "Cheat", shown in cheat play: to serious play
    case 8: // "Serious": to cheat play
        if (mReviewMode) break;
        setPlayMode(symbol == 7, true);
        host.syncViewer();
        break;
    case 9:
        host.openGame();
        break;
    case 10:
    case 11: {
        host.toggleViewer();
        if (mViewRenderer == nullptr) break;
        const bool shown = host.isViewerShown();
        mViewRenderer->setState({jrSymbol, 11}, shown ? jrActive : jrHidden, 0);
        mViewRenderer->setState({jrSymbol, 10}, shown ? jrHidden : jrActive, 0);
        break;
    }
    case 12:
        host.closeWindow();
        break;
    default:
        break;
    }
}

void JassInterface::navigationButton(int button) {
    if (mMainFrame == nullptr) return;
    const int step = navigationStep(button);
    if (step != 0) mMainFrame->navigate(step);
}

void JassInterface::requestHint() {
    // Serious and online play give no hints.
    if (mHintController == nullptr || mSeriousPlay || mOnlineRole != roleLocal) return;
    int trump = -1;
    int variant = 0;
    int call = 0;
    int card = -1;
    const int kind = mReviewMode
                         ? mHintController->computeHint(mShownPosition, trump, variant, call, card, true)
                         : mHintController->getHint(trump, variant, call, card);
    if (kind == 0) return;
    if (kind == notifyCard && card >= 0 && card < jrNumCards && mViewRenderer != nullptr) {
        RenderPosition at = mViewRenderer->getCardPosition(card);
        at.lift = 6;
        mViewRenderer->moveObject({jrHelperHand, 0}, 0, 0, mHandTime, at);
        if (mSound != nullptr) mSound->trainerCard(card, trump);
    }
    showHint(kind, trump, variant, call);
}
