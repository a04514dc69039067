/*
 * Paces a seat's game messages for the view. queueMessage() stores a copy of each message with a
 * due time, and frameStep() advances the message clock once per frame and hands due entries to the
 * advisor and the seat. Entries marked waitForClick hold the queue until releasePause() frees
 * them, by a call from outside or by the automatic continue. In immediate mode the queue is
 * bypassed, and the last request is kept so that it can be asked again live.
 */
#include "JassInterface.h"

#include "DiffMessage.h"
#include "MoMessage.h"

#include "JassLogger.h"
#include "JassResources.h"
#include "Player.h"
#include "TableSound.h"
#include "TableViewHost.h"
#include "TextProvider.h"
#include "WallClock.h"

#include <algorithm>

bool JassInterface::noPauseDefault = false;

namespace {

bool isRequest(int type) {
    return type == requestTrump || type == requestCard || type == requestSuits || type == requestCall;
}

// Queue time of a message and what it does to the counters.
float queueDelay(const JassInterface& view, int type, int dealCount) {
    switch (type) {
    case notifyNewRound:
        return view.mNewRoundTime;
    case notifyDeal:
    case notifyDiffDeal:
        // A guest gets its own deal only, dealt with the others' backs: it takes the time of four.
        if (view.mOnlineRole == roleGuest) return 12.0f * view.mDealTime;
        // dealCount is the number of deals before this one. With mDealTime 1 the first three take
        // 1 each and the fourth 9, together the same 12 as a guest's single deal.
        return dealCount == 3 ? 9.0f * view.mDealTime : view.mDealTime;
    case notifyTrump:
        return view.mTrumpTime;
    case notifyShift:
        return view.mShiftTime;
    case notifyCard:
        return view.mCardTime;
    case notifyEndTrick:
    case notifyEndRound:
    case notifyDiffEndRound:
        return view.mTrickTime;
    case notifyCall:
        return view.mCallTime;
    default:
        // Other messages leave almost no gap, so the next one follows nearly at once.
        return 0.001f;
    }
}

// A first value comes from the stored rules in the constructor; a notifyDiffNewGame replaces it
// with the one for that game's rules.
float callTime(bool openCalls) { return openCalls ? 8.0f : 0.1f; }

}  // namespace

JassInterface::JassInterface()
    : mTextProvider(&TextProvider::getInstance()), mNoPause(noPauseDefault),
      mSound(&TableSound::getInstance()), mWallClock(&WallClock::system()) {
    const JassResources& res = JassResources::getInstance();
    mCallTime = callTime(res.mRules.diffOpen != 0);
    static const int german[4] = {0, 1, 2, 3};
    static const int french[4] = {0, 2, 1, 3};
    std::copy_n(res.mCardType == 1 ? french : german, 4, mColorOrder);
}

JassInterface::~JassInterface() = default;

void JassInterface::legalCardsAt(const jsHand& hand, int trump, const jsTrick& trick, jsHand& legal) {
    getLegal(hand, legal, trump, trick);
}

void JassInterface::setRenderer(JassRenderer* renderer) {
    mViewRenderer = renderer;
    // The setting is in hundredths: 50 gives a step of 0.5.
    if (renderer != nullptr) renderer->setAnimationStep(JassResources::getInstance().mAnimationSpeed * 0.01f);
}

void JassInterface::setAnimationSpeed(float step) {
    if (mViewRenderer != nullptr) mViewRenderer->setAnimationStep(step);
}

void JassInterface::setLogger(JassLogger* logger) {
    mLogger = logger;
    logLine("Welcome to Velmora", wxColour(200, 200, 255));
}

void JassInterface::logLine(const wxString& text, const wxColour& background) {
    if (mLogger != nullptr) mLogger->addLine(text, wxColour(0, 0, 0), background);
}

// Switching on drops what is queued and pulls the next due time back to the clock, so later
// messages do not wait behind dropped ones. Switching off changes only the flag, so a request kept
// meanwhile survives for askKeptRequest().
void JassInterface::setImmediate(bool on) {
    mImmediate = on;
    if (!on) return;
    clearMessageQueue();
    mKeptRequest.reset();
    mNextMessageTime = mMessageClock;
}

void JassInterface::clearMessageQueue() { mQueue.clear(); }

void JassInterface::adviseWith(const SchieberMessage* message) {
    if (isRequest(message->type)) mAdvisorManager.clearLastMessage();
    if (mAdvisor != nullptr) mAdvisor->handleSchieberMessage(message, mOwnSeat);
}

void JassInterface::queueMessage(const SchieberMessage* message) {
    if (message == nullptr) return;
    const int type = message->type;
    if (type < schieberMessageTypeMin || type > schieberMessageTypeMax) return;
    if (type == notifyDiffNewGame)
        mCallTime = callTime(static_cast<const SchieberMessageNotifyDiffNewGame*>(message)->rules.openCalls);

    if (mImmediate) {
        if (type != notifyCall) mLastDispatchedType = type;
        // Cloned because the message belongs to the caller.
        if (isRequest(type)) mKeptRequest = message->clone();
        dispatchMessage(message);
        adviseWith(message);
        return;
    }
    // A live message makes the kept request out of date.
    mKeptRequest.reset();

    // Read before the counters below move, as queueDelay() expects the number of earlier deals.
    const float delay = queueDelay(*this, type, mDealCount);
    switch (type) {
    case notifyNewGame:
    case notifyDiffNewGame:
        mRoundCount = 0;
        break;
    case notifyNewRound:
        mDealCount = 0;
        mRoundCount++;
        break;
    case notifyDeal:
    case notifyDiffDeal:
        mDealCount++;
        break;
    default:
        break;
    }
    // After a quiet spell the clock may have passed the last slot: with the slot at 7 and the
    // clock at 10, the entry is due at 10.
    mNextMessageTime = std::max(mNextMessageTime, mMessageClock);
    QueuedMessage entry;
    // mRoundCount already includes this round, so the first round of a game starts without a click
    // and the second waits for one.
    entry.waitForClick = !mNoPause && (type == notifyEndTrick || (type == notifyNewRound && mRoundCount >= 2));
    entry.time = mNextMessageTime;
    entry.message = message->clone();
    mQueue.push_back(std::move(entry));
    // The delay is the gap after this message, not before it.
    mNextMessageTime += delay;
}

// The strict comparison lets the entry queued first win when times are equal.
int JassInterface::earliestEntry() const {
    int best = -1;
    for (int i = 0; i < int(mQueue.size()); ++i)
        if (best < 0 || mQueue[i].time < mQueue[best].time) best = i;
    return best;
}

void JassInterface::dispatchDueMessages() {
    // While reviewing, nothing live lands on the reviewed layout.
    if (mDialogState == exitQuestion || mReviewMode || mViewRenderer == nullptr) return;
    for (;;) {
        const int head = earliestEntry();
        if (head < 0 || mQueue[head].waitForClick) return;
        // The clock moves one step per pass, and stands still while the queue is empty or its head
        // waits for a click. With clock 5, step 0.5 and an entry at 5.8, the first call reaches
        // 5.5 and returns; the next reaches 6 and dispatches.
        mMessageClock += mViewRenderer->getAnimationStep();
        if (mQueue[head].time > mMessageClock) return;
        // Taken out of the queue before it is handled, since the handler may queue or clear
        // messages and so invalidate references into mQueue.
        const std::unique_ptr<SchieberMessage> message = std::move(mQueue[head].message);
        mQueue.erase(mQueue.begin() + head);
        if (message->type != notifyCall) mLastDispatchedType = message->type;
        adviseWith(message.get());
        dispatchMessage(message.get());
    }
}

bool JassInterface::releasePause() {
    const int head = earliestEntry();
    if (head < 0 || !mQueue[head].waitForClick) return false;
    QueuedMessage& entry = mQueue[head];
    entry.autoContinueAt = QueuedMessage::noTimer;
    // While a card is still in flight the release is only put off: the entry keeps waiting, and
    // frameStep() calls here again once the card has landed.
    if (mViewRenderer != nullptr && mCardLandTime > mViewRenderer->getClock()) {
        mAutoContinueTime = mCardLandTime;
        return true;
    }
    entry.waitForClick = false;
    // Moves the clock up to the entry so that it is due at the next dispatch; max() keeps the
    // clock from running backwards.
    mMessageClock = std::max(mMessageClock, entry.time);
    return true;
}

// Each waiting entry gets its own timer once it is at the head and the last
// bubble has ended; it runs AutoClickDelay seconds of wall time.
void JassInterface::runAutoContinue() {
    const int delay = JassResources::getInstance().mAutoClickDelay;
    const int head = earliestEntry();
    // A delay of 0 or less turns the automatic continue off. A release already put off also keeps
    // the timer from starting.
    if (delay <= 0 || head < 0 || !mQueue[head].waitForClick || mAutoContinueTime != noTime) return;
    QueuedMessage& entry = mQueue[head];
    const double now = mWallClock->seconds();
    if (entry.autoContinueAt == QueuedMessage::noTimer) {
        if (mViewRenderer->getClock() >= mBubbleEndTime) entry.autoContinueAt = now + delay;
    } else if (now >= entry.autoContinueAt) {
        releasePause();
    }
}

void JassInterface::frameStep() {
    if (mNoPause && mGameOverPending && !mReviewMode) {
        mGameOverPending = false;
        // What is left in the queue belongs to the finished game and must not reach the next one.
        clearMessageQueue();
        hideScoreboard();
        if (mOnlineRole != roleGuest && mMainFrame != nullptr) mMainFrame->nextGame(mPendingWinner);
        return;
    }
    if (mViewRenderer == nullptr) return;
    // Dispatching comes before the timers, so an entry released below is handed on in the next
    // frame.
    dispatchDueMessages();
    const float clock = mViewRenderer->getClock();
    if (clock > mAutoContinueTime) {
        mAutoContinueTime = noTime;
        releasePause();
    }
    runAutoContinue();
    if (mHandReturnTime > 0 && clock > mHandReturnTime) {
        // The negative value marks that no return is pending, so the hand is sent back once.
        mHandReturnTime = -1.0f;
        mViewRenderer->moveObject({jrHelperHand, 0}, 0, mHandTime, mHandTime, {jrPosHelperHand});
    }
}

bool JassInterface::needsFrames() const {
    if (mHandReturnTime > 0 || mAutoContinueTime != noTime || (mNoPause && mGameOverPending && !mReviewMode))
        return true;
    const int head = earliestEntry();
    if (head < 0 || mDialogState == exitQuestion || mReviewMode) return false;
    // An entry waiting for a click needs frames only when the automatic continue can release it;
    // otherwise the click itself does.
    return !mQueue[head].waitForClick || JassResources::getInstance().mAutoClickDelay > 0;
}

bool JassInterface::askKeptRequest() {
    if (!mKeptRequest || mImmediate) return false;
    // Moved into a local first: the request is asked once, and it stays alive even if handling it
    // queues a message that resets mKeptRequest.
    const std::unique_ptr<SchieberMessage> request = std::move(mKeptRequest);
    adviseWith(request.get());
    dispatchMessage(request.get());
    return true;
}
