/*
 * Seeds the generator and shuffles 36 cards with swaps from the last place down; a nonzero kind
 * leaves them in order.
 */
#include "RandomGenerator.h"

void RandomGenerator::setSeed(uint64_t seed, uint64_t newKind) {
    state = seed;
    kind = newKind;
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
