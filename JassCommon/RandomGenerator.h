#pragma once

#include <cstdint>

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
