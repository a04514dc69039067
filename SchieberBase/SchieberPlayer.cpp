/*
 * Keeps one seat's own game record in step with the table. A message from the table is first
 * checked against the record, then applied to it, and then the matching hook runs on the new
 * state; a message that fails a check returns before anything changes. Requests take the same way
 * in but change nothing: they call a select hook, and the answer goes back through the submit
 * operations. Kinds not handled here go on to the shared handling of the base class.
 */
#include "SchieberPlayer.h"

#include "JassAssert.h"
#include "SchieberMessage.h"

namespace {

// A Sidi call as the referee sends it: a bid with its trump kind, or a pass or
// double without one.
bool isSidiCall(int trump, int points) {
    // Bids run from 0 to 257 and need a trump kind; pass and double lie above that range and must
    // come without one. A bid of 100 with trump -1 is therefore refused.
    if (inRange(points, 0, jsSidiMaxBid)) return inRange(trump, jsMinTrump, jsMaxTrumpPlus);
    return (points == jsSidiPass || points == jsSidiDouble) && trump == jsNoTrump;
}

} // namespace

SchieberPlayer::SchieberPlayer(int kind) : Player(kind) {}

void SchieberPlayer::handleSchieberMessage(const SchieberMessage* msg, int player) {
    if (msg == nullptr || !jsIsPlayer(mPlayer) || player != mPlayer) return;
    // Reads go through the const record, which answers an empty round when
    // there is none.
    const jsGame& game = mGame;
    switch (msg->type) {
    case notifyNewGame: {
        const auto& m = as<SchieberMessageNotifyNewGame>(*msg);
        // The message is read-only, so a copy is normalised. Both checks come before newGame, so
        // refused rules leave the running game as it was.
        jsRules rules = m.rules;
        if (!jsIsPlayer(m.firstPlayer) || !rules.validateAndNormalise()) return;
        mGame.newGame(m.firstPlayer);
        mGame.rules = rules;
        handleNewGame();
        return;
    }
    case notifyNewRound: {
        // A round is left only before its first card or after its last.
        const int played = game.getRound().numPlayed;
        // Zero cards is accepted because a Sidi round in which all pass ends unplayed; 1 to 35
        // cards means the round is still running.
        if (played > 0 && played < jsNumCards) return;
        if (!mGame.canStartNewRound() || !mGame.startNewRound()) return;
        handleNewRound();
        return;
    }
    case requestTrump: {
        const jsRound& round = game.getRound();
        if (!game.hasRound() || round.trump != jsNoTrump || round.numPlayed != 0) return;
        selectTrump();
        return;
    }
    case notifyTrump:
        if (applyNotifyTrump(*msg)) handleTrump();
        return;
    case notifyShift: {
        const auto& m = as<SchieberMessageNotifyShift>(*msg);
        if (!mGame.canShift(m.player)) return;
        mGame.shift(m.player);
        handleShift();
        return;
    }
    case requestSuits: {
        const jsRound& round = game.getRound();
        // The Weis belong to the first trick, which is already open when the seat is asked, hence
        // exactly 1.
        if (!mayBeAskedForCard() || round.numTricks != 1) return;
        jsSuits suits;
        getSuits(round.Hands[mPlayer], suits, round.trump, game.rules);
        selectSuits(suits);
        return;
    }
    case notifySuits: {
        const auto& m = as<SchieberMessageNotifySuits>(*msg);
        if (!mGame.canSuit(m.player, m.suits)) return;
        mGame.suit(m.player, m.suits);
        handleSuits(m.player, m.suits);
        return;
    }
    case notifyEndTrick:
        if (!mGame.canEndTrick()) return;
        mGame.endTrick(true);
        handleEndTrick();
        if (mGame.canStartNewTrick()) mGame.startNewTrick();
        return;
    case notifyEndRound: {
        const int team = as<SchieberMessageNotifyEndRound>(*msg).matchTeam;
        // No team is a valid value here, for a round without a match; notifyWin below needs a real
        // team.
        if (!inRange(team, jsNoTeam, jsMaxTeam)) return;
        handleEndRound(team);
        return;
    }
    case notifyWin: {
        const int team = as<SchieberMessageNotifyWin>(*msg).team;
        if (!inRange(team, jsMinTeam, jsMaxTeam)) return;
        handleWin(team);
        return;
    }
    default:
        // The kinds every seat reads alike; the other games' kinds mean nothing here.
        handleSharedMessage(*msg);
        return;
    }
}

bool SchieberPlayer::applyNotifyTrump(const SchieberMessage& msg) {
    const auto& m = as<SchieberMessageNotifyTrump>(msg);
    // The range includes trump -1 because a Sidi pass or double has no trump; the next check
    // refuses -1 with any other Sidi points.
    if (!inRange(m.trump, jsNoTrump, jsMaxTrumpPlus) || !inRange(m.variant, -1, 9)) return false;
    if (mGame.rules.isSidi() && !isSidiCall(m.trump, m.points)) return false;
    if (!mGame.canSetTrump(m.player, m.trump, m.variant, m.points)) return false;
    mGame.setTrump(m.player, m.trump, m.variant, m.points);
    return true;
}

bool SchieberPlayer::canTakeCard(int player, int card) const {
    if (!mGame.canPlayCard(player, card) || player != mGame.getPlayer()) return false;
    const jsRound& round = mGame.getRound();
    const jsHand& hand = round.Hands[player];
    // A hand this record does not know cannot be checked further.
    if (round.DealtHands[player].getNumCards() == 0) return true;
    // The hand is known, so the card must also be legal for the trump and the trick now open.
    jsHand legal;
    getLegal(hand, legal, round.trump, mGame.getTrick());
    return legal.containsCard(card);
}

// Hands out a pointer into the current round, valid just as long as that round's storage; null
// when there is no round.
int* SchieberPlayer::suitValueSlot(int player) {
    if (!mGame.hasRound()) return nullptr;
    return &mGame.getRound().suitCalls[player];
}

bool SchieberPlayer::dealIfFits(int player, const jsHand& hand) {
    if (!mGame.canDeal(player, hand)) return false;
    mGame.deal(player, hand);
    return true;
}

bool SchieberPlayer::playCardIfFits(int player, int card) {
    if (!canTakeCard(player, card)) return false;
    mGame.playCard(player, card);
    return true;
}

// Used for requestSuits as well as for card requests. In Coiffeur the trump kind alone is not
// enough: the variant must be known too.
bool SchieberPlayer::mayBeAskedForCard() const {
    if (!mGame.hasRound()) return false;
    const jsRound& round = mGame.getRound();
    if (round.trump == jsNoTrump) return false;
    if (!isToMove(mGame.getPlayer(), round.Hands[mPlayer].getNumCards())) return false;
    return !mGame.rules.isCoiffeur() || round.coiffeurVariant >= 0;
}

void SchieberPlayer::selectTrump() {
    unanswered("SchieberPlayer::selectTrump must be overridden by a seat that is asked");
}

void SchieberPlayer::selectSuits(const jsSuits& /*suits*/) {
    unanswered("SchieberPlayer::selectSuits must be overridden by a seat that is asked");
}


// Leaves mGame alone: the record changes when a notifyTrump comes in through
// handleSchieberMessage.
void SchieberPlayer::submitTrump(int trump, int variant, int points) {
    JASS_ASSERT(inRange(trump, jsMinTrump, jsMaxTrumpPlus) || points > jsSidiMaxBid);
    send(SchieberMessageNotifyTrump(mPlayer, trump, variant, points));
}

void SchieberPlayer::submitShift() {
    send(SchieberMessageNotifyShift(mPlayer));
}

void SchieberPlayer::submitSuits(const jsSuits& suits) {
    send(SchieberMessageNotifySuits(mPlayer, suits));
}
