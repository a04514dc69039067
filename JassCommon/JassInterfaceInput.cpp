// The table view's mouse and key slots and the commands they trigger.
#include "CommonGame.h"
#include "JassInterface.h"
#include "TableSound.h"
#include "TableViewHost.h"
#include "TextProvider.h"

namespace {

constexpr int keyF7 = 346;
constexpr int keySpace = 32;
constexpr int keyEscape = 27;
constexpr int buttonYes = 2;
constexpr int buttonNo = 3;

bool clickable(int state) { return state == jrHighlighted || state == jrActive; }

bool isBoard(const RenderObject& o) { return o.type == jrBoard || o.type == jrBoardProfile; }

} // namespace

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
    if (hit && picked.type == jrCard && !mSeriousPlay) {
        const RenderPosition at = mViewRenderer->getCardPosition(picked.number);
        if (at.type == jrPosHand && at.player != mOwnSeat) setOpenCards(!mOpenCards);
    }
    if (mMainFrame == nullptr) {
        if (hit && isBoard(picked)) toggleBoardZoom();
        return;
    }
    mAutoContinueTime = noTime;
    if (button == 0)
        mLeftDown = true;
    else
        mRightDown = true;
    if (!hit || !clickable(mViewRenderer->getState(picked))) return;
    mPressedObject = picked;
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

void JassInterface::darkenOwnHand() {
    for (int card = 0; card < jrNumCards; card++) {
        const RenderPosition at = mViewRenderer->getCardPosition(card);
        if (at.type == jrPosHand && at.player == mOwnSeat)
            mViewRenderer->setState({jrCard, card}, jrDarkened, 0);
    }
}

void JassInterface::onMouseUp(int x, int y) {
    mLeftDown = mRightDown = false;
    if (mMainFrame == nullptr || mViewRenderer == nullptr) return;
    if (mPressedObject.type == 0) {
        releasePause();
        return;
    }
    RenderObject picked{};
    if (!mViewRenderer->pick(x, y, picked)) picked = RenderObject{};
    const RenderObject pressed = mPressedObject;
    mPressedObject = RenderObject{};
    if (!(picked == pressed)) {
        mViewRenderer->setState(pressed, jrActive, 0);
        if (pressed.type == jrCard && mLastDispatchedType == requestCard) {
            RenderPosition home = mViewRenderer->getCardPosition(pressed.number);
            home.type = jrPosHand;
            home.lift = 0;
            mViewRenderer->setObjectPosition(pressed, home);
        }
        return;
    }
    mViewRenderer->setState(picked, jrActive, 0);

    if (mDialogState == exitQuestion || mDialogState == restartQuestion) {
        if (picked.type != jrButton) return;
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
    if (mDetached || picked.type == jrWindButton) return;
    if (picked.type != jrSliderNeedle && mReviewMode) mReviewMode = false;
    switch (picked.type) {
    case jrCard:
        if (mLastDispatchedType != requestCard) break;
        darkenOwnHand();
        mViewRenderer->setState(picked, jrDarkened, 0);
        cardClicked(picked.number);
        break;
    case jrButton:
        if (mLastDispatchedType != requestSuits) break;
        for (int card = 0; card < jrNumCards; card++) {
            RenderPosition at = mViewRenderer->getCardPosition(card);
            if (at.type != jrPosHand || at.player != mOwnSeat || at.lift == 0) continue;
            at.lift = 0;
            mViewRenderer->moveObject({jrCard, card}, jrDarkened, 0, mCardTime, at);
        }
        hideDialog();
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

void JassInterface::menuCommand(int symbol) {
    switch (symbol) {
    case 0:
        if (mDialogState == exitQuestion || mDialogState == restartQuestion) return;
        showDialog(mTextProvider->getText("LOG_EXIT_GAME"), false, false, true, true, {jrPosMenu, 0, 0});
        mDialogState = exitQuestion;
        break;
    case 3:
        toggleStatistics();
        break;
    case 6:
        mMainFrame->toggle3D();
        break;
    case 7:
    case 8:
        if (!mReviewMode) setPlayMode(symbol == 7, false);
        break;
    case 12:
        mMainFrame->closeWindow();
        break;
    default:
        // The windows these symbols open are not part of the table yet.
        break;
    }
}

void JassInterface::onKey(int keyCode) {
    switch (keyCode) {
    case keyF7:
        noPauseDefault = !noPauseDefault;
        mNoPause = noPauseDefault;
        break;
    case keySpace:
        if (mViewRenderer == nullptr) break;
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

void JassInterface::requestHint() {
    if (mHintController == nullptr) return;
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
