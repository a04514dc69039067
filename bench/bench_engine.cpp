// Figures for the card primitives: shuffling, legality and trick winners.
#include "RandomGenerator.h"
#include "jsTrick.h"

#include <benchmark/benchmark.h>

namespace {

// The fixed seed makes each run shuffle through the same sequence, so timings are comparable.
// DoNotOptimize keeps the compiler from dropping the unused deck.
void BM_Shuffle36(benchmark::State& state) {
    RandomGenerator generator;
    generator.setSeed(1);
    int deck[36];
    for (auto _ : state) {
        generator.Shuffle36(deck);
        benchmark::DoNotOptimize(deck);
    }
}
BENCHMARK(BM_Shuffle36);

// One dealt round's worth of legality checks and winners from a shuffled deck.
void BM_LegalAndWinner(benchmark::State& state) {
    RandomGenerator generator;
    generator.setSeed(7);
    int deck[36];
    generator.Shuffle36(deck);
    jsHand hands[4];
    clearHands(hands);
    // Integer division deals nine consecutive cards to each seat.
    for (int i = 0; i < 36; ++i) hands[i / 9].addCard(deck[i]);
    for (auto _ : state) {
        // One iteration covers one trick for each kind from the colours to bottom-up. The hands
        // are never changed, so all iterations do the same work.
        for (int trump = 0; trump <= jsTrumpBottomUp; ++trump) {
            jsTrick trick;
            trick.clear();
            trick.firstPlayer = 0;
            jsHand legal;
            for (int seat = 0; seat < 4; ++seat) {
                getLegal(hands[seat], legal, trump, trick);
                // Each seat plays its first legal card, which the next seat's legality check then
                // sees in the trick.
                for (int slot = 0; slot < jsHandSlots; ++slot)
                    if (legal.cards[slot] != jsNoCard) {
                        trick.cards[seat] = legal.cards[slot];
                        break;
                    }
            }
            benchmark::DoNotOptimize(getWinner(trick, trump, 0));
        }
    }
}
BENCHMARK(BM_LegalAndWinner);

} // namespace

BENCHMARK_MAIN();
