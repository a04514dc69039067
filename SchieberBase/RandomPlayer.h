#pragma once

#include <cstdint>

#include "RandomGenerator.h"
#include "SchieberPlayer.h"

// A seat that answers every request with a legal choice drawn at random. Each
// answer is drawn from a generator seeded afresh from the seat's seed and the
// position of the game, so a position always gets the same answer, also when
// the game is replayed up to it. For tests and self-play.
class RandomPlayer : public SchieberPlayer {
public:
    explicit RandomPlayer(uint64_t seed = 0);

    void setSeed(uint64_t seed) { mSeed = seed; }
    const jsGame& game() const { return mGame; }

protected:
    void selectTrump() override;
    void selectSuits(const jsSuits& suits) override;
    void selectCard() override;

private:
    // Seeds the generator from the seed, the seat, the position and the kind of request.
    void startDraws(int request);
    void selectSidiCall();
    void selectCoiffeur();

    uint64_t mSeed;
    RandomGenerator mRandom;
};
