// The table view's mouse and key slots and the commands they trigger.
#include "JassInterface.h"
#include "TableViewHost.h"
#include "TextProvider.h"

#include <algorithm>

namespace {

constexpr int keyF7 = 346;
constexpr int keySpace = 32;
constexpr int keyEscape = 27;
// Dialog buttons are numbered in the order ok, cancel, yes, no in which showDialog collects them,
// so yes is 2 and no is 3.
constexpr int buttonYes = 2;
constexpr int buttonNo = 3;

// A card that is merely jrShown or jrDarkened does not react to the mouse, which is how askCard
// limits clicks to the legal cards.
bool clickable(int state) { return state == jrHighlighted || state == jrActive; }

bool isBoard(const RenderObject& o) { return o.type == jrBoard || o.type == jrBoardProfile; }

} // namespace

// Zooming out is more than a move of the board: it releases a pause and, when a game has just
// ended, saves it and asks for a restart. A guest skips the save and the question.
void JassInterface::toggleBoardZoom() {
    if (mViewRenderer == nullptr) return;
    if (mBoardZoomed) {
        mViewRenderer->moveObject({jrBoard, 0}, 0, 0, mBoardTime, {jrPosBoard});
        if (mMainFrame != nullptr) {
            releasePause();
            if (mGameOverPending && mOnlineRole != roleGuest) {
                mMainFrame->saveGame();
                showDialog(mTextProvider->getText("LOG_RESTART_GAME"), false, false, true, true,
                           {jrPosCentrePoint});
                // Set after showDialog, which leaves mDialogState alone. onMouseUp needs this
                // value to tell a restart answer from an exit answer.
                mDialogState = restartQuestion;
            }
        }
    } else {
        mViewRenderer->moveObject({jrBoard, 0}, 0, 0, mBoardTime, {jrPosBoardZoomed});
    }
    mBoardZoomed = !mBoardZoomed;
}

void JassInterface::onMouseDown(int x, int y, int button) {
    if (mViewRenderer == nullptr) return;
    mMouseX = x;
    mMouseY = y;
    RenderObject picked{};
    const bool hit = mViewRenderer->pick(x, y, picked);
    // Pressing a card in another seat's hand turns the open cards on or off. This comes before the
    // mMainFrame test, so it also works in a view without a main frame.
    if (hit && picked.type == jrCard && !mSeriousPlay) {
        const RenderPosition at = mViewRenderer->getCardPosition(picked.number);
        if (at.type == jrPosHand && at.player != mOwnSeat) setOpenCards(!mOpenCards);
    }
    // Without a main frame onMouseUp returns early, so the board has to react to the press itself.
    if (mMainFrame == nullptr) {
        if (hit && isBoard(picked)) toggleBoardZoom();
        return;
    }
    mAutoContinueTime = noTime;
    if (button == 0)
        mLeftDown = true;
    else
        mRightDown = true;
    // A press on nothing clickable is not recorded. If no object is pressed, the release then
    // counts as a click on the empty table and calls releasePause.
    if (!hit || !clickable(mViewRenderer->getState(picked))) return;
    mPressedObject = picked;
    // Forgetting the hover lets the next mouse move highlight the object again after the release
    // has set it to jrActive.
    mHoveredObject = RenderObject{};
    mViewRenderer->setState(picked, jrPressed, 0);
}

void JassInterface::onMouseMove(int x, int y) {
    if (mMainFrame == nullptr || mViewRenderer == nullptr) return;
    if (!mLeftDown && !mRightDown) {
        RenderObject picked{};
        const bool hit = mViewRenderer->pick(x, y, picked);
        const bool hoverable = hit && clickable(mViewRenderer->getState(picked));
        if (hoverable && !(picked == mHoveredObject)) {
            // The old object goes back to jrActive only if it is still highlighted. A card
            // darkened in the meantime keeps its darkened state and does not become clickable
            // again.
            if (mHoveredObject.type != 0 && mViewRenderer->getState(mHoveredObject) == jrHighlighted)
                mViewRenderer->setState(mHoveredObject, jrActive, 0);
            mHoveredObject = picked;
            mViewRenderer->setState(picked, jrHighlighted, 0);
        } else if (!hoverable) {
            if (mHoveredObject.type != 0 && mViewRenderer->getState(mHoveredObject) == jrHighlighted)
                mViewRenderer->setState(mHoveredObject, jrActive, 0);
            mHoveredObject = RenderObject{};
        }
    }
    mMouseX = x;
    mMouseY = y;
}

// Goes by where the renderer has the cards, not by the game's hand, so a card already lying in the
// trick is left alone.
void JassInterface::darkenOwnHand() {
    for (int card = 0; card < jrNumCards; card++) {
        const RenderPosition at = mViewRenderer->getCardPosition(card);
        if (at.type == jrPosHand && at.player == mOwnSeat)
            mViewRenderer->setState({jrCard, card}, jrDarkened, 0);
    }
}

// The cards lying in the trick give the next place: with two there, the own card gets index 2. The
// cap of 3 keeps the index within the four places of a trick.
void JassInterface::playOwnCardAtOnce(int card) {
    int inTrick = 0;
    for (int c = 0; c < jrNumCards; c++)
        if (mViewRenderer->getCardPosition(c).type == jrPosTrick) inTrick++;
    const RenderObject played{jrCard, card};
    mViewRenderer->setState(played, jrActive, 0);
    mViewRenderer->moveObject(played, jrActive, 0, mCardTime, {jrPosTrick, mOwnSeat, std::min(inTrick, 3)});
    // The game may still hold the card, so it is passed as the exception; otherwise showHand would
    // fetch it back from the trick.
    showHand(mOwnSeat, false, card);
}

// A click counts when press and release hit the same object. An open exit or restart question
// takes it first, then the first switch handles what needs no seat, and the common steps handle
// answers to the game.
void JassInterface::onMouseUp(int x, int y) {
    mLeftDown = mRightDown = false;
    if (mMainFrame == nullptr || mViewRenderer == nullptr) return;
    if (mPressedObject.type == 0) {
        releasePause();
        return;
    }
    RenderObject picked{};
    if (!mViewRenderer->pick(x, y, picked)) picked = RenderObject{};
    // Copied and cleared before any handler runs, so that no early return below leaves an object
    // marked as pressed.
    const RenderObject pressed = mPressedObject;
    mPressedObject = RenderObject{};
    if (!(picked == pressed)) {
        mViewRenderer->setState(pressed, jrActive, 0);
        // The pointer left the card before the release: the click is dropped and the card goes
        // back down into the hand.
        if (pressed.type == jrCard && mLastDispatchedType == requestCard) {
            RenderPosition home = mViewRenderer->getCardPosition(pressed.number);
            // A card already played at once stays in the trick.
            if (home.type != jrPosTrick) {
                home.type = jrPosHand;
                home.lift = 0;
                mViewRenderer->setObjectPosition(pressed, home);
            }
        }
        return;
    }
    // Done before the cases below, which may replace this state, such as hiding a bubble or
    // darkening the played card.
    mViewRenderer->setState(picked, jrActive, 0);

    if (mDialogState == exitQuestion || mDialogState == restartQuestion) {
        if (picked.type != jrButton) return;
        // hideDialog resets mDialogState, so the question is kept here first. After the exit
        // question a no just closes the dialog; after the restart question it goes back to the own
        // game.
        const DialogState question = mDialogState;
        hideDialog();
        if (question == exitQuestion) {
            if (picked.number == buttonYes) mMainFrame->backToOwnGame();
        } else if (picked.number == buttonYes) {
            mMainFrame->nextGame(mPendingWinner);
        } else {
            mMainFrame->backToOwnGame();
        }
        return;
    }

    switch (picked.type) {
    case jrHelperHand:
        if (!mSeriousPlay) {
            // Must run before resumeReview below clears mReviewMode, because requestHint uses that
            // flag to compute the hint for the reviewed position.
            requestHint();
            mHandReturnTime = mViewRenderer->getClock() + 2 * mHandTime;
        }
        break;
    case jrSymbol:
        menuCommand(picked.number);
        return;
    case jrBubble:
        mViewRenderer->setState(picked, jrHidden, 0);
        break;
    case jrGameChoice:
        mMainFrame->newGame(picked.number);
        return;
    case jrStatistics:
        toggleStatistics();
        break;
    case jrBoard:
    case jrBoardProfile:
        toggleBoardZoom();
        return;
    default:
        break;
    }

    // The common steps.
    if (mDetached) return;
    // Returns before resumeReview, so stepping through the game does not end the review.
    if (picked.type == jrWindButton) {
        navigationButton(picked.number);
        return;
    }
    // A click that makes a move goes on from the reviewed position first; hiding a
    // bubble or the statistics page leaves the review as it is.
    if (resumesReview(picked.type)) resumeReview();
    switch (picked.type) {
    case jrCard:
        // A card the seat refuses (none asked, or not playable) leaves the table as it is.
        if (mLastDispatchedType != requestCard || !cardClicked(picked.number)) break;
        darkenOwnHand();
        mViewRenderer->setState(picked, jrDarkened, 0);
        // Online the answer travels to the host first: the card goes to the trick at once.
        if (mOnlineRole != roleLocal && !mNoPause) playOwnCardAtOnce(picked.number);
        break;
    case jrButton:
        if (mLastDispatchedType != requestSuits) break;
        // Lowers the cards that askSuits lifted to show the offered Weis. Cards with lift 0 are
        // skipped.
        for (int card = 0; card < jrNumCards; card++) {
            RenderPosition at = mViewRenderer->getCardPosition(card);
            if (at.type != jrPosHand || at.player != mOwnSeat || at.lift == 0) continue;
            at.lift = 0;
            mViewRenderer->moveObject({jrCard, card}, jrDarkened, 0, mCardTime, at);
        }
        hideDialog();
        // A no is also an answer: the seat gets the same structure with no suits in it.
        if (picked.number == buttonNo) mPendingSuits.numSuits = 0;
        suitsSelected(mPendingSuits);
        mDialogState = noDialog;
        break;
    case jrSliderButton:
        sliderButtonClicked();
        mDialogState = noDialog;
        break;
    case jrTrumpChoice:
        trumpChoiceClicked(picked.number);
        mDialogState = noDialog;
        break;
    case jrBoardButton:
        boardButtonClicked(picked.number);
        mDialogState = noDialog;
        break;
    case jrNumberButton:
        onKey('0' + picked.number);
        break;
    default:
        break;
    }
}

void JassInterface::onKey(int keyCode) {
    switch (keyCode) {
    case keyF7:
        // The default is flipped first and then copied, so this view follows it. With mNoPause
        // set, askSuits and askCard answer without waiting for a click where they can.
        noPauseDefault = !noPauseDefault;
        mNoPause = noPauseDefault;
        break;
    case keySpace:
        if (mViewRenderer == nullptr) break;
        // Moves the board alone, without the pause, save and restart steps of toggleBoardZoom.
        mViewRenderer->moveObject({jrBoard, 0}, 0, 0, mBoardTime,
                                  {mBoardZoomed ? jrPosBoard : jrPosBoardZoomed});
        mBoardZoomed = !mBoardZoomed;
        break;
    case keyEscape:
        if (mMainFrame != nullptr) mMainFrame->backToOwnGame();
        break;
    default:
        break;
    }
}
