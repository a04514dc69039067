#include "DiffRandomPlayer.h"

#include "JassAssert.h"

namespace {

uint64_t mix(uint64_t h, uint64_t v) {
    // splitmix64 step over the running value
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h += 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

} // namespace

DiffRandomPlayer::DiffRandomPlayer(uint64_t seed) : DiffPlayer(Player::kindComputer), mSeed(seed) {}

void DiffRandomPlayer::startDraws(int request) {
    const diffRound& round = mGame.getRound();
    uint64_t h = mix(mSeed, uint64_t(mPlayer));
    h = mix(h, uint64_t(mGame.numRounds));
    h = mix(h, uint64_t(round.currentCard));
    h = mix(h, uint64_t(round.getFirstPlayer() + 1));
    h = mix(h, uint64_t(request));
    // The dealt hand, so that games with the same course of rounds still differ.
    if (jsIsPlayer(mPlayer))
        for (int c : round.DealtHands[mPlayer].cards) h = mix(h, uint64_t(c + 1));
    mRandom.setSeed(h, 0);
}

void DiffRandomPlayer::selectCall() {
    startDraws(1);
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
