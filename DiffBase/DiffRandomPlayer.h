#pragma once

#include <cstdint>

#include "DiffPlayer.h"
#include "RandomGenerator.h"

// A Differenzler seat that calls 0..157 and plays a legal card, both drawn at
// random. Each answer is drawn from a generator seeded afresh from the seat's
// seed and the position of the game, so a position always gets the same
// answer, also when the game is replayed up to it. For tests and self-play.
class DiffRandomPlayer : public DiffPlayer {
public:
    explicit DiffRandomPlayer(uint64_t seed = 0);

    void setSeed(uint64_t seed) { mSeed = seed; }

protected:
    void selectCall() override;
    void selectCard() override;

private:
    // Seeds the generator from the seed, the seat, the position and the kind of request.
    void startDraws(int request);

    uint64_t mSeed;
    RandomGenerator mRandom;
};
