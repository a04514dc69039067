#include "RandomGenerator.h"

#include "JassAssert.h"

void RandomGenerator::setSeed(uint64_t seed, uint64_t newKind) {
    state = seed;
    kind = newKind;
}

int RandomGenerator::random(int n) {
    JASS_ASSERT(n >= 1);
    // Only the linear congruential kind exists; any other answers 0.
    if (kind != 0) return 0;
    ++draws;
    state = state * 1664525u + 1013904223u;
    return int(((state & 0x7FFFFFFFu) / 101) % uint64_t(n));
}

void RandomGenerator::Shuffle36(int deck[36]) {
    ++shuffles;
    for (int i = 0; i < 36; ++i) deck[i] = i;
    if (kind != 0) return;
    for (int i = 35; i >= 1; --i) {
        const int j = random(i + 1);
        const int card = deck[i];
        deck[i] = deck[j];
        deck[j] = card;
    }
}
