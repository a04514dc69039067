#pragma once

#include <cstdint>

// One splitmix64 step over a running hash: mixes v into h. Seeds the random
// seats' draws from their seed and the position of the game.
inline uint64_t seedMix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h += 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}
