/*
 * Pins the generator down twice: first by exact numbers for chosen seeds, then by properties such
 * as range, permutation and repeatability. Each test builds its own RandomGenerator, sets the
 * 64-bit state with setSeed where it needs one, and then draws through random or Shuffle36. Both
 * move the same state and the same draw count, so the tests read the public fields after the calls
 * to see what a call consumed.
 */
#include "RandomGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

struct ShuffleCase {
    uint64_t seed;
    int deck[36];
};

// Exact orders for the seeds 0 and 1. They depend on the step constants and on the order of the
// draws, so a change to either shows here.
const ShuffleCase shuffleCases[] = {
    {0, {32, 6, 31, 18, 33, 24, 25, 4,  13, 7,  0,  12, 5, 34, 35, 1,  14, 9,
         20, 2, 21, 17, 11, 27, 29, 22, 10, 23, 16, 28, 3, 30, 15, 26, 8,  19}},
    {1, {9, 30, 13, 7,  19, 4,  5,  14, 1,  6,  11, 0, 22, 24, 34, 10, 16, 2,
         3, 17, 33, 27, 25, 35, 23, 31, 32, 21, 18, 8, 28, 26, 15, 20, 29, 12}},
};

TEST(RandomGeneratorTest, NewGeneratorIsZero) {
    RandomGenerator g;
    EXPECT_EQ(g.state, 0u);
    EXPECT_EQ(g.draws, 0u);
    EXPECT_EQ(g.kind, 0u);
    EXPECT_EQ(g.shuffles, 0u);
}

TEST(RandomGeneratorTest, FirstValuesOfSeedZero) {
    RandomGenerator g;
    g.setSeed(0);
    const int expected[] = {19, 26, 6};
    for (int value : expected) EXPECT_EQ(g.random(36), value);
    EXPECT_EQ(g.draws, 3u);
    EXPECT_EQ(g.getState(), g.state);
}

TEST(RandomGeneratorTest, ShuffleVectors) {
    for (const ShuffleCase& c : shuffleCases) {
        SCOPED_TRACE(c.seed);
        RandomGenerator g;
        g.setSeed(c.seed, 0);
        // Left uninitialised on purpose: Shuffle36 has to fill the deck itself, and a shuffle of
        // 36 cards counts 35 draws.
        int deck[36];
        g.Shuffle36(deck);
        EXPECT_TRUE(std::equal(deck, deck + 36, c.deck));
        EXPECT_EQ(g.draws, 35u);
        EXPECT_EQ(g.shuffles, 1u);
    }
}

TEST(RandomGeneratorTest, OneStepOfTheCongruence) {
    RandomGenerator g;
    // The seed is -1 modulo 2^64, so one step gives 1013904223 - 1664525 = 1012239698.
    g.setSeed(0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(g.random(1), 0);
    // Wraps modulo 2^64.
    EXPECT_EQ(g.state, 0xFFFFFFFFFFFFFFFFull * 1664525u + 1013904223u);
    EXPECT_EQ(g.state, 1013904223ull - 1664525ull);
}

TEST(RandomGeneratorTest, RandomOneIsZeroAndStillAdvances) {
    RandomGenerator g;
    g.setSeed(12345);
    for (int i = 0; i < 10; ++i) {
        // The value can only be 0 here, so only the state can show that the call advanced.
        const uint64_t before = g.state;
        EXPECT_EQ(g.random(1), 0);
        EXPECT_NE(g.state, before);
    }
    EXPECT_EQ(g.draws, 10u);
}

TEST(RandomGeneratorTest, ValuesStayInRange) {
    const int ranges[] = {1, 2, 3, 7, 36, 1000, 2147483647};
    RandomGenerator g;
    g.setSeed(99);
    for (int n : ranges) {
        SCOPED_TRACE(n);
        for (int i = 0; i < 200; ++i) {
            const int v = g.random(n);
            EXPECT_GE(v, 0);
            EXPECT_LT(v, n);
        }
    }
}

TEST(RandomGeneratorTest, StoredStateContinuesTheSequence) {
    RandomGenerator a;
    a.setSeed(4711);
    for (int i = 0; i < 17; ++i) a.random(36);
    RandomGenerator b;
    // The counts of a and b differ (17 draws against 0), so the sequence must follow from the
    // state alone.
    b.setSeed(a.getState());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a.random(100), b.random(100));
    int deckA[36], deckB[36];
    a.Shuffle36(deckA);
    b.Shuffle36(deckB);
    EXPECT_TRUE(std::equal(deckA, deckA + 36, deckB));
}

TEST(RandomGeneratorTest, SetSeedKeepsCounts) {
    RandomGenerator g;
    int deck[36];
    g.Shuffle36(deck);
    g.setSeed(5);
    EXPECT_EQ(g.state, 5u);
    EXPECT_EQ(g.draws, 35u);
    EXPECT_EQ(g.shuffles, 1u);
}

TEST(RandomGeneratorTest, HighSeedBitsChangeStatesNotValues) {
    const uint64_t low = 0x12345678u & 0x7FFFFFFFu;
    const uint64_t highs[] = {0x80000000ull, 0x100000000ull, 0xFFFFFFFF80000000ull};
    for (uint64_t high : highs) {
        SCOPED_TRACE(high);
        RandomGenerator a, b;
        a.setSeed(low);
        b.setSeed(low | high);
        for (int i = 0; i < 40; ++i) {
            // Products and sums carry only upwards, so bits 0 to 30 of both states stay equal, and
            // the values may depend on nothing higher.
            EXPECT_EQ(a.random(36), b.random(36));
            EXPECT_NE(a.state, b.state);
        }
    }
}

TEST(RandomGeneratorTest, ShuffleIsAPermutation) {
    RandomGenerator g;
    g.setSeed(2024);
    for (int round = 0; round < 20; ++round) {
        int deck[36];
        g.Shuffle36(deck);
        // Once sorted, a duplicate or missing card shows as deck[i] != i.
        std::sort(deck, deck + 36);
        for (int i = 0; i < 36; ++i) ASSERT_EQ(deck[i], i);
    }
}

TEST(RandomGeneratorTest, OtherKindsAnswerZeroAndKeepTheDeckInOrder) {
    const uint64_t kinds[] = {1, 2, 77};
    for (uint64_t kind : kinds) {
        SCOPED_TRACE(kind);
        RandomGenerator g;
        g.setSeed(3, kind);
        EXPECT_EQ(g.kind, kind);
        EXPECT_EQ(g.random(36), 0);
        int deck[36];
        g.Shuffle36(deck);
        for (int i = 0; i < 36; ++i) EXPECT_EQ(deck[i], i);
    }
}

TEST(RandomGeneratorDeathTest, RangeBelowOneIsAnError) {
    RandomGenerator g;
    // The death statement runs in a child process, so g is still usable for the second check.
    EXPECT_DEATH(g.random(0), "n >= 1");
    EXPECT_DEATH(g.random(-5), "n >= 1");
}

} // namespace
