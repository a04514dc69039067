/*
 * Feeds a seat's own game record from the referee's messages. Each notification handled here takes
 * the same steps: it is tested against the record, applied, and only then passed to the hook, so a
 * hook reads the new state. Other kinds go to handleSharedMessage, and the private overrides let
 * the base class reach the Molotow record.
 */
#include "MoPlayer.h"

#include "JassAssert.h"
#include "MoMessage.h"
#include "jsRules.h"

void MoPlayer::handleSchieberMessage(const SchieberMessage* msg, int /*player*/) {
    if (msg == nullptr) return;
    // Reads go through the const record, which answers an empty round when
    // there is none.
    const MoGame& game = mGame;
    switch (msg->type) {
    case notifyMoNewGame: {
        const auto& m = as<SchieberMessageNotifyMoNewGame>(*msg);
        if (!jsIsPlayer(m.firstPlayer) || !m.rules.validate()) return;
        mGame.newGame(m.rules, m.firstPlayer);
        handleNewGame();
        return;
    }
    case notifyNewRound:
        if (!mGame.startNewRound()) return;
        handleNewRound();
        return;
    case notifyTrump: {
        const auto& m = as<SchieberMessageNotifyTrump>(*msg);
        if (!mGame.canSetTrump(m.trump)) return;
        mGame.setTrump(m.trump);
        handleTrump(m.player, m.trump);
        return;
    }
    case requestSuits: {
        // A Weis can be asked for only in the first trick, so four or more played cards end it
        // here.
        if (!mayBeAskedForCard() || game.getNumCardsPlayed() >= jsNumPlayers) return;
        jsSuits suits;
        // Built without a trump, like the offer the table manager works out before it sends this
        // request, so both sides start from the same list.
        getSuits(game.hands[mPlayer], suits, jsNoTrump, game.rules);
        selectSuits(suits);
        return;
    }
    case notifySuits: {
        const auto& m = as<SchieberMessageNotifySuits>(*msg);
        if (m.suits.numSuits <= 0 || !mGame.canSuit(m.player, m.suits)) return;
        mGame.suit(m.player, m.suits);
        handleSuits(m.player);
        return;
    }
    case notifyEndTrick:
        if (!mGame.canEndTrick()) return;
        mGame.endTrick();
        handleEndTrick();
        // Opened after the hook, which still finds the finished trick as the current one.
        if (mGame.canStartNewTrick()) mGame.startNewTrick();
        return;
    case notifyMoEndRound:
        if (!mGame.canEndRound()) return;
        mGame.endRound();
        handleEndRound();
        return;
    default:
        // The kinds every seat reads alike; the other games' kinds mean nothing here.
        handleSharedMessage(*msg);
        return;
    }
}

int* MoPlayer::suitValueSlot(int player) {
    if (!mGame.hasRound()) return nullptr;
    return &mGame.getRound().suitValue[player];
}

bool MoPlayer::dealIfFits(int player, const jsHand& hand) {
    if (!mGame.canSetHand(player, hand)) return false;
    mGame.setHand(player, hand);
    return true;
}

bool MoPlayer::playCardIfFits(int player, int card) {
    if (!mGame.canPlayCard(player, card)) return false;
    mGame.playCard(player, card);
    return true;
}

bool MoPlayer::mayBeAskedForCard() const {
    const MoGame& game = mGame;
    // No card is due once all 36 are out or while a full trick waits to be closed.
    if (game.getNumCardsPlayed() >= jsNumCards || game.getTrick().isComplete()) return false;
    return isToMove(game.getPlayer(), jsIsPlayer(mPlayer) ? game.hands[mPlayer].getNumCards() : 0);
}

void MoPlayer::selectSuits(const jsSuits& /*suits*/) {
    unanswered("MoPlayer::selectSuits must be overridden by a seat that is asked");
}


void MoPlayer::submitSuits(const jsSuits& suits) {
    send(SchieberMessageNotifySuits(mPlayer, suits));
}
