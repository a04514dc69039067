/*
 * Collects the choices open to the seat in a local array, draws an index and submits that entry.
 * Each of the three select methods for trump, suits and card first calls startDraws with its own
 * number, so no answer depends on earlier draws. The Sidi and Coiffeur helpers go on drawing from
 * the generator that selectTrump has seeded, so they rely on being called from there.
 */
#include "RandomPlayer.h"

#include "JassAssert.h"
#include "SeedMix.h"
#include "jsTrick.h"

RandomPlayer::RandomPlayer(uint64_t seed) : SchieberPlayer(Player::kindComputer), mSeed(seed) {}

void RandomPlayer::startDraws(int request) {
    const jsRound& round = mGame.getRound();
    uint64_t h = seedMix(mSeed, uint64_t(mPlayer));
    h = seedMix(h, uint64_t(mGame.numRounds));
    h = seedMix(h, uint64_t(round.numPlayed));
    // Adding 1 turns a -1 into 0 before it becomes unsigned.
    h = seedMix(h, uint64_t(round.tricks[0].firstPlayer + 1));
    // Two flags in one number: shifted alone gives 2, shifted with barrel 3.
    h = seedMix(h, uint64_t(round.shifted) * 2 + uint64_t(round.barrel));
    h = seedMix(h, uint64_t(round.sidiNumCalls));
    h = seedMix(h, uint64_t(request));
    // The dealt hand, so that games with the same course of rounds still differ.
    if (jsIsPlayer(mPlayer))
        for (int c : round.DealtHands[mPlayer].cards) h = seedMix(h, uint64_t(c + 1));
    mRandom.setSeed(h, 0);
}

void RandomPlayer::selectTrump() {
    startDraws(1);
    if (mGame.rules.isSidi()) {
        selectSidiCall();
        return;
    }
    if (mGame.rules.isCoiffeur()) {
        selectCoiffeur();
        return;
    }
    if (mGame.canShift(mPlayer) && mRandom.random(3) == 0) {
        submitShift();
        return;
    }
    jsTrump kinds[jsNumTrumpKinds];
    int n = 0;
    // A factor of 0 takes a kind out of the draw.
    for (jsTrump t = 0; t < jsNumTrumpKinds; t++)
        if (mGame.rules.trumpFactor[t] > 0) kinds[n++] = t;
    JASS_ASSERT(n > 0);
    submitTrump(kinds[mRandom.random(n)], -1, -1);
}

void RandomPlayer::selectSidiCall() {
    const jsRound& round = mGame.getRound();
    const bool canDouble = round.sidiContract > 0 && round.sidiFactor == 1;
    const int lowest = round.sidiContract + 10;
    const bool canBid = round.sidiFactor == 1 && lowest <= jsSidiMaxBid;
    // Rolls 1 to 5 bid and 6 to 9 pass; 0 doubles if that is possible and otherwise bids.
    const int roll = mRandom.random(10);
    if (canDouble && roll == 0) {
        submitTrump(jsNoTrump, -1, jsSidiDouble);
        return;
    }
    if (!canBid || roll >= 6) {
        submitTrump(jsNoTrump, -1, jsSidiPass);
        return;
    }
    jsTrump kinds[jsNumTrumpKinds];
    int n = 0;
    for (jsTrump t = 0; t < jsNumTrumpKinds; t++)
        if (mGame.rules.trumpFactor[t] > 0) kinds[n++] = t;
    JASS_ASSERT(n > 0);
    // Whole steps of ten from the lowest bid: with lowest 110 and a maximum of 157 the draw has 5
    // outcomes, 110 to 150.
    const int bid = lowest + 10 * mRandom.random((jsSidiMaxBid - lowest) / 10 + 1);
    submitTrump(kinds[mRandom.random(n)], -1, bid);
}

void RandomPlayer::selectCoiffeur() {
    if (mGame.canShift(mPlayer) && mRandom.random(4) == 0) {
        submitShift();
        return;
    }
    const jsTeam team = jsTeamOf(mPlayer);
    int open[jsMaxCoiffeurVariants];
    int n = 0;
    for (int v = 0; v < mGame.coiffeurVariants(); v++)
        if (!mGame.coiffeurPlayed[v][team]) open[n++] = v;
    JASS_ASSERT(n > 0);
    const int variant = open[mRandom.random(n)];
    // Variants 0 to 5 are the trump kind itself; 6 to 9 leave a choice, drawn below.
    jsTrump trump = variant;
    if (variant == 6 || variant == 7)
        trump = mRandom.random(jsNumTrumpKinds);
    else if (variant == 8)
        trump = jsTrumpSlalomTop + mRandom.random(2);
    else if (variant == 9)
        trump = jsTrumpGustiTop + mRandom.random(2);
    submitTrump(trump, variant, -1);
}

void RandomPlayer::selectSuits(const jsSuits& suits) {
    startDraws(2);
    // Mostly everything offered, sometimes a part of it.
    if (mRandom.random(4) != 0) {
        submitSuits(suits);
        return;
    }
    // Each entry stays with a chance of one half, so the part can end up empty.
    jsSuits part;
    for (int i = 0; i < suits.numSuits; i++)
        if (mRandom.random(2) == 0) part.add(suits.suits[i]);
    submitSuits(part);
}

void RandomPlayer::selectCard() {
    startDraws(3);
    const jsRound& round = mGame.getRound();
    jsHand legal;
    getLegal(round.Hands[mPlayer], legal, round.trump, mGame.getTrick());
    jsCard cards[jsHandSlots];
    int n = 0;
    // Packs the filled slots together, so that every index below n is a card.
    for (jsCard c : legal.cards)
        if (c != jsNoCard) cards[n++] = c;
    JASS_ASSERT(n > 0);
    submitCard(cards[mRandom.random(n)]);
}
