/*
 * Answers each request for a call or a card with a repeatable random draw. Both handlers run
 * startDraws first, which reseeds the one shared generator, so draws made earlier have no
 * influence.
 */
#include "DiffRandomPlayer.h"

#include "JassAssert.h"
#include "SeedMix.h"

DiffRandomPlayer::DiffRandomPlayer(uint64_t seed) : DiffPlayer(Player::kindComputer), mSeed(seed) {}

void DiffRandomPlayer::startDraws(int request) {
    const diffRound& round = mGame.getRound();
    uint64_t h = seedMix(mSeed, uint64_t(mPlayer));
    h = seedMix(h, uint64_t(mGame.numRounds));
    h = seedMix(h, uint64_t(round.currentCard));
    h = seedMix(h, uint64_t(round.getFirstPlayer() + 1));
    // Without the kind of request, a call and a card asked for at the same position would start
    // from the same seed.
    h = seedMix(h, uint64_t(request));
    // The dealt hand, so that games with the same course of rounds still differ.
    if (jsIsPlayer(mPlayer))
        for (int c : round.DealtHands[mPlayer].cards) h = seedMix(h, uint64_t(c + 1));
    mRandom.setSeed(h, 0);
}

void DiffRandomPlayer::selectCall() {
    startDraws(1);
    // The upper bound is exclusive, so the + 1 keeps diffMaxCall itself possible.
    submitCall(mRandom.random(diffMaxCall + 1));
}

void DiffRandomPlayer::selectCard() {
    startDraws(2);
    jsHand legal;
    mGame.getLegalHand(legal);
    jsCard cards[jsHandSlots];
    int n = 0;
    for (jsCard c : legal.cards)
        if (c != jsNoCard) cards[n++] = c;
    JASS_ASSERT(n > 0);
    submitCard(cards[mRandom.random(n)]);
}
