/*
 * Shows a Differenzler game to the user and sends the user's calls and cards to the table.
 * Incoming messages are queued, and dispatchMessage hands each one to DiffPlayer, which updates
 * mGame and then runs the handle and select hooks here. The hooks draw from that record and skip
 * the drawing while mImmediate is set. Keys, slider, hint and confirm button share mEnteredCall,
 * which is sent only while the record still waits for the own call.
 */
#include "DiffInterface.h"

#include "DiffCallEntry.h"
#include "DiffMessage.h"
#include "DiffScoreSheet.h"
#include "JassResources.h"
#include "TableSound.h"
#include "TextProvider.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char* const placeCounters[4] = {"/Stats/differnumberone", "/Stats/differnumbertwo",
                                      "/Stats/differnumberthree", "/Stats/differnumberfour"};

} // namespace

DiffInterface::DiffInterface() : DiffPlayer(Player::kindHuman), mOwnedAdvisor(std::make_unique<DiffJasserAdapter>()) {
    mAdvisor = mOwnedAdvisor.get();
}

// mOwnedAdvisor is destroyed before the base classes are, so the inherited mAdvisor must not go on
// pointing to it.
DiffInterface::~DiffInterface() {
    clearMessageQueue();
    mAdvisor = nullptr;
}

// The advisor gets mAdvisorManager as its table, so its answers end there and selectCall can read
// them; they do not reach the real table by themselves. A null table marks the view as detached.
void DiffInterface::setTable(SchieberMessageHandler* table, int seat) {
    DiffPlayer::setTable(table, seat);
    mOwnedAdvisor->setTable(&mAdvisorManager, seat);
    mOwnSeat = seat;
    mShownGame = &mGame;
    mDetached = table == nullptr;
}

// Only queues, so mGame can lag behind what the table has sent until dispatchMessage runs.
void DiffInterface::handleSchieberMessage(const SchieberMessage* message, int) {
    queueMessage(message);
}

void DiffInterface::dispatchMessage(const SchieberMessage* message) {
    DiffPlayer::handleSchieberMessage(message, mOwnSeat);
}

void DiffInterface::redrawScoreboard() {
    drawScoreSheet(nullptr, nullptr, false);
}

// The request is marked as answered before the card is sent, so a second click cannot answer it
// twice. A refused card returns false and leaves the request open for another click.
bool DiffInterface::cardClicked(int card) {
    if (mTable == nullptr || !mCardAsked || !canTakeCard(mPlayer, card)) return false;
    mCardAsked = false;
    submitCard(card);
    return true;
}

bool DiffInterface::awaitsOwnCall() const {
    if (!jsIsPlayer(mPlayer) || !mGame.hasRound()) return false;
    const diffRound& round = mGame.getRound();
    // Both tests are needed: after the first card a call is no longer awaited, even if none was
    // recorded.
    return round.currentCard == 0 && round.call[mPlayer] == diffNoCall;
}

void DiffInterface::sliderButtonClicked() {
    // Only a table takes answers, and only while the record waits for the call.
    if (mTable != nullptr && awaitsOwnCall()) submitCall(std::clamp(mEnteredCall, 0, diffMaxCall));
}

void DiffInterface::refreshEntry() {
    if (mViewRenderer == nullptr) return;
    mViewRenderer->showSliderPanel(mTextProvider->format("DIALOG_CALL", {mEnteredCall}), mEnteredCall, 0, true);
}

void DiffInterface::onKey(int keyCode) {
    JassInterface::onKey(keyCode);
    // Tested after the base class has handled the key, so a dialog state changed there already
    // counts.
    if (mDialogState != callEntry) return;
    switch (applyCallKey(mEnteredCall, keyCode)) {
    case CallKey::changed:
        refreshEntry();
        break;
    case CallKey::submit:
        // Keys never submit on a reviewed layout: Return acts as the confirm field's
        // click, which resumes from the shown position first.
        if (mReviewMode) resumeReview();
        // The entry closes even when the record no longer waits and nothing is sent.
        sliderButtonClicked();
        mDialogState = noDialog;
        break;
    case CallKey::none:
        break;
    }
}

void DiffInterface::resumeReview() {
    // The call typed on the reviewed layout is the one to submit after resuming.
    const int entered = mEnteredCall;
    // selectCall sets mEnteredCall to 0, so a request repeated while resuming would lose the typed
    // value without the copy.
    JassInterface::resumeReview();
    mEnteredCall = entered;
}

void DiffInterface::onMouseMove(int x, int y) {
    // The needle follows the mouse only when the press began on it and the left button alone is
    // down. The clamp keeps the result a valid call wherever the pointer goes.
    if (mMainFrame != nullptr && mLeftDown && !mRightDown && mPressedObject.type == jrSliderNeedle &&
        mViewRenderer != nullptr) {
        mEnteredCall = std::clamp(mViewRenderer->getSliderValue(x, y), 0, diffMaxCall);
        refreshEntry();
    }
    JassInterface::onMouseMove(x, y);
}

void DiffInterface::showHint(int kind, int, int, int call) {
    if (kind != notifyCall || !isValidDiffCall(call)) return;
    // The hint becomes the entered value, so confirming at once submits it; the hint itself sends
    // nothing.
    mEnteredCall = call;
    refreshEntry();
    if (mViewRenderer != nullptr)
        mViewRenderer->moveObject({jrHelperHand, 0}, 0, 0, mHandTime, {jrPosSliderNeedle});
    sound().trainerDiffCall(call);
}

void DiffInterface::showCallPanel(int call, int value) {
    JassRenderer* r = mViewRenderer;
    if (call < 0) {
        if (r != nullptr) {
            // Both forms use the same panel object, and only the entry form has an active button.
            // When it is already up, just the value is refreshed and the panel does not fly in
            // again.
            const bool up = r->getState({jrSliderButton, 0}) == jrActive && r->getState({jrSliderPanel, 0}) == jrShown;
            r->showSliderPanel(mTextProvider->format("DIALOG_CALL", {value}), value, 0, true);
            if (!up) {
                r->setState({jrSliderButton, 0}, jrActive, 0);
                r->setState({jrSliderNeedle, 0}, jrActive, 0);
                r->placeObject({jrSliderPanel, 0}, jrShown, 0, mDialogTime, {jrPosCentrePoint}, {jrPosSliderPanel});
            }
        }
        // Set even without a renderer, so onKey still accepts digits.
        mDialogState = callEntry;
        return;
    }
    if (r == nullptr) return;
    // The panel moves to the lower right only when it changes to this form; later updates replace
    // the numbers in place. A call of 60 with 72 points shows a difference of 12.
    const bool already = r->getState({jrSliderButton, 0}) == jrHidden && r->getState({jrSliderPanel, 0}) == jrShown;
    r->showSliderPanel(mTextProvider->format("DIALOG_CALL_STATS", {call, value, std::abs(call - value)}), call, value,
                       false);
    r->setState({jrSliderPanel, 0}, jrShown, 0);
    if (!already) {
        r->setState({jrSliderButton, 0}, jrHidden, 0);
        r->setState({jrSliderNeedle, 0}, jrShown, 0);
        r->moveObject({jrSliderPanel, 0}, 0, 0, mDialogTime, {jrPosLowerRight});
    }
}

int DiffInterface::drawScoreSheet(const diffGame* game, const GamePosition* position, bool inViewer) {
    // Without a position the sheet stands at the end of the chosen game, which need not be the own
    // one.
    const diffGame& g = game != nullptr ? *game : mGame;
    GamePosition at;
    if (position != nullptr)
        at = *position;
    else
        at.setToEnd(&g);
    // Declared outside the lambda because the title and the rank are still needed once the drawing
    // is done.
    DiffSheet sheet;
    drawBoardSheet(mViewRenderer, [&](BoardDrawing& d, const wxRect& area) {
        sheet = layoutDiffSheet(d, g, at, area, inViewer, mOwnSeat);
        return sheet.layout;
    });
    mTitle = sheet.title;
    return sheet.rank;
}

void DiffInterface::handleNewGame() {
    // Cleared before the mImmediate test, so a replayed new game also starts uncounted;
    // handleEndGame sets it again if the end is replayed too.
    mCounted = false;
    if (mImmediate) return;
    if (mViewRenderer != nullptr) mViewRenderer->showBoardButtons(nullptr, nullptr, 0, 0);
    onNewGame();
}

void DiffInterface::handleNewRound() {
    if (mImmediate) return;
    onNewRound();
    redrawScoreboard();
}

void DiffInterface::handleDeal(int seat) {
    if (mImmediate) return;
    dealHand(seat);
    const diffRound& round = mGame.getRound();
    // The trump comes with the first player's deal; a guest gets only its own.
    if (seat == round.getTrick().firstPlayer || (mOnlineRole == roleGuest && seat == mPlayer)) {
        onTrump(-1, round.trump, -1);
        sound().announceRefereeTrump(round.trump);
    }
}

void DiffInterface::handleCall(int seat) {
    if (mImmediate) return;
    const diffRound& round = mGame.getRound();
    const int call = round.call[seat];
    // With hidden calls another seat's call is neither shown as a bonus nor spoken here.
    if (mGame.rules.openCalls) {
        onBonus(seat, call, round.callBonusOf(seat, mGame.rules));
        sound().announceDiffCall(seat, call);
    }
    // The own call replaces the entry form with the call panel, starting from 0 points.
    if (seat == mPlayer) showCallPanel(call, 0);
    redrawScoreboard();
}

void DiffInterface::handleCard(int seat, int card) {
    if (mImmediate) return;
    const jsTrick& trick = mGame.getRound().getTrick();
    // Gives the place in the trick, counted from its leader: seat 1 after leader 3 gives (1 - 3 +
    // 4) % 4 = 2, the third card. Adding 4 keeps the difference from going negative.
    onCardPlayed(seat, (seat - trick.firstPlayer + 4) % 4, card);
}

void DiffInterface::showBonusTexts() {
    const diffRound& round = mGame.getRound();
    const wxString word = mTextProvider->getText("BONUS");
    for (jsPlayer s = 0; s < jsNumPlayers; s++) {
        const wxString text = bonusText(round, mGame.rules, s, word);
        if (!text.empty()) showText(text, s, nullptr, 0, -1, nullptr, false);
    }
}

void DiffInterface::handleEndTrick() {
    if (mImmediate) return;
    const diffRound& round = mGame.getRound();
    const jsTrick& trick = round.getTrick();
    // The finished trick is still the current one here and is included in numTricks, so its index
    // is numTricks - 1.
    onTrickWon(getWinner(trick, round.trump, round.numTricks - 1), trick);
    if (round.numTricks == jsNumTricksPerRound) showBonusTexts();
    if (jsIsPlayer(mPlayer) && isValidDiffCall(round.call[mPlayer]) && mViewRenderer != nullptr) {
        const int call = round.call[mPlayer];
        const int points = round.points[mPlayer];
        mViewRenderer->showSliderPanel(
            mTextProvider->format("DIALOG_CALL_STATS", {call, points, std::abs(call - points)}), call, points, false);
    }
    // With hidden calls the sheet is not redrawn after a trick and waits for handleEndRound.
    if (mGame.rules.openCalls) redrawScoreboard();
}

void DiffInterface::handleEndRound() {
    if (mImmediate) return;
    // Drawn before it is brought up, so the board appears with the finished round on it.
    redrawScoreboard();
    showScoreboard(0);
}

// Counts a game once, however often its end is reported. Place 0 raises the first place counter,
// and the clamp keeps the index inside the four names.
void DiffInterface::countGame(int place) {
    if (mCounted) return;
    mCounted = true;
    JassResources::incrementCounter("/Stats/differplayed");
    JassResources::incrementCounter(placeCounters[std::clamp(place, 0, 3)]);
}

void DiffInterface::handleEndGame() {
    // A replayed end was counted when it was played.
    if (mImmediate) {
        mCounted = true;
        return;
    }
    // Called for its result as well as for the drawing: the place runs from 0, the announcement
    // from 1.
    const int place = drawScoreSheet(nullptr, nullptr, false);
    sound().announcePosition(place + 1);
    countGame(place);
    onEndOfGame();
}

// With mNoPause set, a valid call from the advisor is submitted without showing the entry.
// Otherwise the entry form opens at 0. The message type is tested before the cast, since the
// advisor's last message may be of another kind.
void DiffInterface::selectCall() {
    if (mImmediate) return;
    const SchieberMessage* answer = mAdvisorManager.getLastMessage();
    if (mNoPause && answer != nullptr && answer->type == notifyCall) {
        const int call = static_cast<const SchieberMessageNotifyCall*>(answer)->call;
        if (isValidDiffCall(call)) {
            mEnteredCall = call;
            sliderButtonClicked();
            return;
        }
    }
    mEnteredCall = 0;
    showCallPanel(-1, 0);
}

void DiffInterface::selectCard() {
    if (mImmediate) return;
    // Set before askCard, so a click that arrives while the request is being shown is accepted.
    mCardAsked = true;
    jsHand legal;
    mGame.getLegalHand(legal);
    askCard(legal);
}

// Redraws the table at a position of a given record. A record of another game or a position
// outside it is ignored before anything is drawn.
void DiffInterface::showGamePosition(bool inViewer, Game* game, const GamePosition& position,
                                     const wxString& comment) {
    const diffGame* record = dynamic_cast<const diffGame*>(game);
    if (record == nullptr || !position.isValid(*record)) return;
    showGamePositionCommon(game, position, mOwnSeat, true, comment, 0);
    const diffRound& round = record->getRound(position.round);
    const bool roundStart = position.trick == 0 && position.card == 0;
    const bool roundEnd = position.trick == jsNumTricksPerRound - 1 && position.card == jsNumPlayers;
    if (mViewRenderer != nullptr) {
        mViewRenderer->setState({jrBoard, 0}, jrActive, 0);
        if (jsIsColorTrump(round.trump)) {
            mViewRenderer->setState({jrTrumpSymbol, round.trump}, jrShown, 0);
            mViewRenderer->setObjectPosition({jrTrumpSymbol, round.trump}, {jrPosTrumpMarker, 0});
        }
    }
    if (roundStart) {
        showCallPanel(-1, 0);
    } else {
        // Card points of the tricks seat 0 took, the last-trick 5 left out.
        int points = 0;
        // The current trick counts once its four cards lie: trick 3 with 2 cards covers tricks 0
        // to 2, with 4 cards also trick 3.
        const int tricks = position.trick + (position.card == jsNumPlayers ? 1 : 0);
        for (int i = 0; i < tricks && i < round.numTricks; i++)
            if (round.tricks[i].isComplete() && getWinner(round.tricks[i], round.trump, i) == 0)
                points += round.tricks[i].getPoints(round.trump);
        // A negative call would switch showCallPanel to the entry form, so it is shown as 0.
        showCallPanel(std::max(round.call[0], 0), points);
    }
    drawScoreSheet(record, &position, inViewer);
    if (roundEnd) {
        showScoreboard(0);
    } else {
        // The board may still be up from a round end shown before, so it is hidden and put back in
        // its place.
        hideScoreboard();
        if (mViewRenderer != nullptr) mViewRenderer->setObjectPosition({jrBoard, 0}, {jrPosBoard});
    }
    if (roundStart && record->rules.openCalls)
        for (jsPlayer s : earlierCallers(round, mOwnSeat)) onBonus(s, round.call[s], round.callBonusOf(s, record->rules));
    // The live end of the own record still waiting for the own answer.
    GamePosition liveEnd;
    liveEnd.setToEnd(record);
    // Earlier positions fail the comparison with the end, so stepping through the own game does
    // not ask again.
    if (!inViewer && !mReviewMode && record == &mGame && position == liveEnd && keptRequest() != nullptr)
        askKeptRequest();
}
