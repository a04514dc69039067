#pragma once

#include <cstdint>

#include "JassAssert.h"

// The seeded shuffler of every deal: a 64-bit linear congruential generator
// whose whole state is one number.
class RandomGenerator {
public:
    void setSeed(uint64_t seed, uint64_t kind = 0);
    uint64_t getState() const { return state; }
    // 0..n-1; n must be at least 1.
    int random(int n);
    void Shuffle36(int deck[36]);

    uint64_t state = 0;
    uint64_t draws = 0;
    uint64_t kind = 0;
    uint64_t shuffles = 0;
};

// Inline: it runs for every card of a shuffle and every draw of a seat.
inline int RandomGenerator::random(int n) {
    JASS_ASSERT(n >= 1);
    // Only the linear congruential kind exists; any other answers 0.
    if (kind != 0) return 0;
    ++draws;
    state = state * 1664525u + 1013904223u;
    // The draw fits 31 bits: 32-bit division gives the same result, faster.
    return int(uint32_t(state & 0x7FFFFFFFu) / 101u % uint32_t(n));
}
