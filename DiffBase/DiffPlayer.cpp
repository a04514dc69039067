/*
 * Keeps a seat's record in step with the table. Each notification is tested against the record,
 * then applied, and then passed to a hook, so hooks see the new state. Requests change nothing:
 * submitCall only sends, and the record takes the call when a notifyCall message arrives.
 */
#include "DiffPlayer.h"

#include "DiffMessage.h"
#include "JassAssert.h"

DiffPlayer::DiffPlayer(int kind) : Player(kind) {
    mGame.reset();
}

void DiffPlayer::handleSchieberMessage(const SchieberMessage* msg, int /*player*/) {
    if (msg == nullptr) return;
    switch (msg->type) {
    case notifyDiffNewGame: {
        const auto& m = as<SchieberMessageNotifyDiffNewGame>(*msg);
        // A copy, because validateAndNormalise may change the rules and the message is const; the
        // game starts with the changed copy.
        diffRules rules = m.rules;
        if (!jsIsPlayer(m.firstPlayer) || !rules.validateAndNormalise()) return;
        if (!mGame.canInit(rules, m.firstPlayer)) return;
        mGame.init(rules, m.firstPlayer);
        mRoundBooked = false;
        handleNewGame();
        return;
    }
    case notifyNewRound: {
        if (!mGame.hasRound()) return;
        // A round is left only before its first card or after its last.
        const int played = mGame.getRound().currentCard;
        if (played > 0 && played < jsNumCards) return;
        if (!mGame.canStartNewRound() || !mGame.startNewRound()) return;
        mRoundBooked = false;
        handleNewRound();
        return;
    }
    case notifyDiffDeal: {
        const auto& m = as<SchieberMessageNotifyDiffDeal>(*msg);
        if (!mGame.hasRound() || !jsIsPlayer(m.player)) return;
        if (!mGame.canDeal(m.player, m.hand, m.trump)) return;
        mGame.deal(m.player, m.hand, m.trump);
        handleDeal(m.player);
        return;
    }
    case requestCall:
        if (mayBeAskedForCall()) selectCall();
        return;
    case notifyCall: {
        const auto& m = as<SchieberMessageNotifyCall>(*msg);
        if (!mGame.hasRound() || !jsIsPlayer(m.player) || !isValidDiffCall(m.call)) return;
        if (!mGame.canSetCall(m.player, m.call)) return;
        mGame.setCall(m.player, m.call);
        handleCall(m.player);
        return;
    }
    case notifyEndTrick:
        if (!mGame.hasRound() || !mGame.canEndTrick()) return;
        mGame.endTrick();
        handleEndTrick();
        // Opened only after the hook has read the finished trick, and only if the record allows
        // another one.
        if (mGame.canStartNewTrick()) mGame.startNewTrick();
        return;
    case notifyDiffEndRound: {
        const auto& m = as<SchieberMessageNotifyDiffEndRound>(*msg);
        // The message's calls and penalties must pass the record's own check before they are
        // booked. mRoundBooked then blocks a repeated message until a new round or game clears it.
        if (!mGame.hasRound() || mRoundBooked || !mGame.canEndRound(m.call, m.diff)) return;
        mGame.endRound(m.call, m.diff);
        mRoundBooked = true;
        handleEndRound();
        return;
    }
    default:
        // The kinds every seat reads alike; the other games' kinds mean nothing here.
        handleSharedMessage(*msg);
        return;
    }
}

// Passes the own seat to isToMove, while mayBeAskedForCard passes the seat whose turn it is,
// because calls do not wait for a turn.
bool DiffPlayer::mayBeAskedForCall() const {
    if (!jsIsPlayer(mPlayer) || !mGame.hasRound()) return false;
    const diffRound& round = mGame.getRound();
    // Calls are asked of every seat before the first card, whoever leads.
    return round.currentCard == 0 && round.trump != jsNoTrump &&
           round.call[mPlayer] == diffNoCall &&
           isToMove(mPlayer, mGame.hands[mPlayer].getNumCards());
}

bool DiffPlayer::mayBeAskedForCard() const {
    if (!jsIsPlayer(mPlayer) || !mGame.hasRound()) return false;
    return mGame.getRound().trump != jsNoTrump &&
           isToMove(mGame.getPlayer(), mGame.hands[mPlayer].getNumCards());
}

// A false result leaves the record as it was.
bool DiffPlayer::playCardIfFits(int player, int card) {
    if (!canTakeCard(player, card)) return false;
    mGame.playCard(player, card);
    return true;
}

bool DiffPlayer::canTakeCard(int player, int card) const {
    if (!mGame.hasRound() || !jsIsPlayer(player) || !jsIsCard(card)) return false;
    // Comes before the legal hand is fetched: getLegalHand takes no seat, so the turn must be
    // settled first.
    if (!mGame.canPlayCard(player, card)) return false;
    // A hand this record does not know cannot be checked further.
    if (mGame.getRound().DealtHands[player].getNumCards() == 0) return true;
    jsHand legal;
    mGame.getLegalHand(legal);
    return legal.containsCard(card);
}

// Reached only by a seat that does not override it, and sends no call.
void DiffPlayer::selectCall() {
    unanswered("DiffPlayer::selectCall must be overridden by a seat that is asked");
}


void DiffPlayer::submitCall(int call) {
    // Both ends are allowed, and callers must bring the value into range before calling.
    JASS_ASSERT(0 <= call && call <= jsPointsPerRound);
    send(SchieberMessageNotifyCall(mPlayer, call));
}
