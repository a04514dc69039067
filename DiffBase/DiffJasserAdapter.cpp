/*
 * Lets a DiffJasser brain decide for a computer seat. The record in DiffPlayer holds absolute
 * cards, while the brain works on global and local, whose cards go through toNormalised;
 * toAbsolute turns its choice back. The own deal opens this account, later calls and cards feed
 * it, and usable tells whether it still follows the round. Each request checks inStep, then tries
 * rebuild, and otherwise answers from the record alone.
 */
#include "DiffJasserAdapter.h"

#include <algorithm>
#include <cstdio>

#include "JassAssert.h"
#include "diffGame.h"

DiffJasserAdapter::DiffJasserAdapter() : DiffJasserAdapter(HackerFactory::getInstance().create()) {}

// Takes over the brain, which must not be null because the hooks use it without a test.
DiffJasserAdapter::DiffJasserAdapter(std::unique_ptr<DiffJasser> b)
    : DiffPlayer(Player::kindComputer), brain(std::move(b)) {
    JASS_ASSERT(brain != nullptr);
}

DiffJasserAdapter::~DiffJasserAdapter() = default;

void DiffJasserAdapter::dropModel([[maybe_unused]] const char* why) {
#ifndef NDEBUG
    // Printed in debug builds only, and only when a usable account is lost, so one loss is not
    // reported repeatedly.
    if (usable)
        std::fprintf(stderr, "DiffJasserAdapter: seat %d drops its account of the round: %s\n",
                     mPlayer, why);
#endif
    usable = false;
}

// ---------------------------------------------------------------- hooks

void DiffJasserAdapter::handleNewGame() {
    global.init(mGame.rules, mGame.getRound().getFirstPlayer());
    usable = false;
}

void DiffJasserAdapter::handleNewRound() {
    usable = false;
}

void DiffJasserAdapter::handleDeal(int seat) {
    if (seat != mPlayer) return;
    startRound();
}

void DiffJasserAdapter::startRound() {
    global.fRules = mGame.rules;
    // toNormalised reads global, so the new trump must be in place before the hand is converted.
    global.newRound(mGame.getRound().trump);
    local.init(mPlayer, toNormalised(global, mGame.hands[mPlayer]));
    local.fLegal = local.fHand;
    brain->not_deal(&local, &global);
    usable = true;
}

// With hidden calls another seat's call counts only once the round is over.
bool DiffJasserAdapter::learnsCall(int seat) const {
    return global.fRules.openCalls || seat == mPlayer || global.fNumPlayed >= jsNumCards;
}

void DiffJasserAdapter::handleCall(int seat) {
    if (!usable || !learnsCall(seat)) return;
    // Stored before not_call, which passes only the seat and not the value.
    local.fCalls[seat] = mGame.getRound().getCall(seat);
    brain->not_call(seat);
}

void DiffJasserAdapter::handleCard(int seat, int card) {
    if (!usable) return;
    // The record has already booked this card, so it must be exactly one ahead: 7 cards here
    // against 8 there.
    if (global.fNumPlayed + 1 != mGame.getRound().currentCard || !takeCard(seat, card))
        dropModel("a card the account cannot take");
}

// Books an absolute card into the account and the brain when it fits both.
bool DiffJasserAdapter::takeCard(int seat, jsCard card) {
    if (!jsIsPlayer(seat) || !jsIsCard(card) || global.fNumPlayed >= jsNumCards) return false;
    // The round's first player opens, the winner of the last trick leads the next, and otherwise
    // the seat after the last player follows.
    int expected;
    if (global.fNumPlayed == 0)
        expected = mGame.getRound().getFirstPlayer();
    else if (global.fTrickPos == 0)
        expected = global.fBestPlayer;
    else
        expected = global.fRules.next[global.fLastPlayer];
    if (seat != expected) return false;
    const int n = toNormalised(global, card);
    if (!brain->fitsCard(seat, n)) return false;
    if (seat == mPlayer && !containsCard(local.fHand, n)) return false;
    // All tests lie above this line, so a refused card leaves the account unchanged.
    global.playCard(seat, n);
    if (seat == mPlayer) CardList::removeCard(local.fHand, n);
    brain->not_card(seat, n);
    return true;
}

// The account matches the record's round: trump, cards played, own hand.
bool DiffJasserAdapter::inStep() const {
    if (!usable || !mGame.hasRound()) return false;
    const diffRound& round = mGame.getRound();
    if (round.trump != global.fTrump || round.currentCard != global.fNumPlayed) return false;
    const jsHand& hand = mGame.hands[mPlayer];
    // With equal counts, finding each of the record's cards in the local hand is enough to show
    // that both hands are the same.
    if (hand.getNumCards() != local.fHand.num) return false;
    for (int c : hand.cards)
        if (c != jsNoCard && !containsCard(local.fHand, toNormalised(global, c))) return false;
    return true;
}

// Plays the record's round so far into a fresh account, in the order the
// cards were played, so that the account is what the live messages give.
bool DiffJasserAdapter::rebuild() {
    usable = false;
    if (!jsIsPlayer(mPlayer) || !mGame.hasRound()) return false;
    const diffRound& round = mGame.getRound();
    if (!jsIsColorTrump(round.trump) || round.DealtHands[mPlayer].getNumCards() != jsNumHandCards)
        return false;
    global.init(mGame.rules, round.getFirstPlayer());
    global.newRound(round.trump);
    // Starts from the hand as dealt, not the current one, because takeCard removes the own cards
    // again during the replay.
    local.init(mPlayer, toNormalised(global, round.DealtHands[mPlayer]));
    local.fLegal = local.fHand;
    brain->not_deal(&local, &global);
    usable = true;

    int count = 0;
    for (int i = 0; i < round.numTricks && count < round.currentCard; i++) {
        const jsTrick& trick = round.tricks[i];
        if (!jsIsPlayer(trick.firstPlayer)) break;
        for (int k = 0; k < jsNumPlayers && count < round.currentCard; k++) {
            // Cards are stored by seat, so the playing order comes from the leader: leader 2 gives
            // 2, 3, 0, 1.
            const int seat = (trick.firstPlayer + k) % jsNumPlayers;
            if (!takeCard(seat, trick.cards[seat])) {
                dropModel("the record's round does not fit");
                return false;
            }
            count++;
        }
    }
    // Calls follow the cards because learnsCall looks at the number played: hidden calls of other
    // seats count only after a complete replay.
    for (int seat = 0; seat < jsNumPlayers; seat++) {
        if (round.call[seat] < 0 || !learnsCall(seat)) continue;
        local.fCalls[seat] = round.call[seat];
        brain->not_call(seat);
    }
    if (count != round.currentCard || !inStep()) {
        dropModel("the record's round does not fit");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- requests

void DiffJasserAdapter::selectCall() {
    if (!inStep() && !rebuild()) {
        submitCall(0);
        return;
    }
    local.fLegal = local.fHand;
    int call = 0;
    brain->get_call(call);
    // The clamp keeps the brain's answer within what submitCall asserts.
    submitCall(std::clamp(call, 0, int(diffMaxCall)));
}

void DiffJasserAdapter::selectCard() {
    if (!inStep() && !rebuild()) {
        jsHand legal;
        mGame.getLegalHand(legal);
        // Without an account the first legal card is played; empty slots are skipped, and with no
        // legal card nothing is sent.
        for (int c : legal.cards) {
            if (c != jsNoCard) {
                submitCard(c);
                return;
            }
        }
        return;
    }
    // Computed anew for each request, before the brain is asked, since its choice must lie in
    // fLegal.
    computeLegal(global, local.fLegal, local.fHand);
    int nextCard = -1;
    brain->get_card(nextCard);
    JASS_ASSERT(containsCard(local.fLegal, (jsCard)nextCard));
    submitCard(toAbsolute(global, nextCard));
}
