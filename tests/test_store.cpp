/*
 * Checks the lookup tables of playing statistics and the functions that turn a hand into a table
 * key. Hand-written cases first pin the digits of each key, then small local tables pin an entry's
 * arithmetic and the lookup on hits, misses and empty tables. The key-set tests walk through the
 * possible hands, collect the keys that can occur and demand that the tables hold exactly those,
 * so a key function and its table must change together. The last tests look at the stored means:
 * certain matches, ranges and a few orderings.
 */
#include "CardList.h"
#include "JassTypes.h"
#include "Store.h"
#include "StoreKeys.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

CardList hand(std::initializer_list<std::pair<jsColor, jsRank>> cards) {
    CardList h;
    for (const auto& [c, r] : cards) addCard(h, jsCardOf(c, r));
    return h;
}

// Bit r of masks[c] stands for rank r of colour c, bit 0 being the six and bit 8 the Ace. Callers
// see to the total of nine cards.
CardList handOfMasks(const unsigned masks[jsNumColors]) {
    CardList h;
    for (int c = 0; c < jsNumColors; ++c)
        for (int r = 0; r < jsNumRanks; ++r)
            if ((masks[c] >> r) & 1u) addCard(h, jsCardOf(c, r));
    return h;
}

struct NamedStore {
    std::string name;
    const Store* store;
};

// Index 0 of a pair is the plain table, index 1 the shifted one. A table missing from this list
// escapes the loops below.
std::vector<NamedStore> allStores() {
    std::vector<NamedStore> s;
    for (int i = 0; i < 2; ++i) {
        const std::string shift = i ? " shifted" : "";
        s.push_back({"colour trump" + shift, &colourTrumpStores[i]});
        s.push_back({"top-down" + shift, &topDownStores[i]});
        s.push_back({"bottom-up" + shift, &bottomUpStores[i]});
    }
    for (int i = 0; i < 8; ++i) s.push_back({"run " + std::to_string(i), &runStores[i]});
    s.push_back({"discard", &discardStore});
    return s;
}

// A set merges equal keys, so comparing it with an expected set cannot reveal a key stored twice.
// EveryTableFindsItsEndsAndEveryKey covers that by demanding strictly ascending keys.
std::set<int64_t> keysOf(const Store& store) {
    std::set<int64_t> keys;
    for (int i = 0; i < store.size(); ++i) keys.insert(store.data()[i].key);
    return keys;
}

// ---------------------------------------------------------------- key builders

constexpr int A = jsAce, K = jsKing, O = jsOber, U = jsUnder, T = jsTen, N = jsNine, E = jsEight,
              S = jsSeven, X = jsSix;

// The hundreds digit adds 4 for the trump Under, 2 for the nine and 1 for the Ace, the tens digit
// counts all trumps, and the units digit counts the side Aces. Under, six and ten of trump with
// three side Aces therefore give 4, 3, 3.
TEST(StoreKeys, HonoursKey) {
    const struct {
        const char* name;
        CardList hand;
        jsColor trump;
        int64_t key;
    } cases[] = {
        {"Under, nine, Ace, five more trumps and a side Ace",
         hand({{2, U}, {2, N}, {2, A}, {2, X}, {2, S}, {2, E}, {2, T}, {2, O}, {0, A}}), 2, 781},
        {"no trump and no side Ace",
         hand({{0, X}, {0, K}, {1, S}, {1, E}, {1, U}, {2, O}, {2, K}, {2, N}, {2, T}}), 3, 0},
        {"three low trumps",
         hand({{1, X}, {1, S}, {1, E}, {0, K}, {0, O}, {2, X}, {2, S}, {3, X}, {3, S}}), 1, 30},
        {"Under and two, all side Aces",
         hand({{0, U}, {0, X}, {0, T}, {1, A}, {2, A}, {3, A}, {1, X}, {2, X}, {3, X}}), 0, 433},
        {"the trump Ace is not a side Ace",
         hand({{3, A}, {0, X}, {0, S}, {0, E}, {1, X}, {1, S}, {2, X}, {2, S}, {2, E}}), 3, 110},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(honoursKey(k.hand, k.trump), k.key);
    }
}

// Each colour gives two digits, its length and its strength, and the pairs stand in descending
// order. Strength reads the top ranks as bits, as many as the colour has cards but at most three:
// Ace-King-Ober in five cards is 4 + 2 + 1 = 7, Ace-six is 2, a single Ace 1. The first hand is
// thus 57, 22, 10, 10. Bottom-up puts the six in the Ace's place.
TEST(StoreKeys, DistributionKey) {
    const struct {
        const char* name;
        CardList hand;
        bool bottomUp;
        int64_t key;
    } cases[] = {
        {"top-down Ace-King-Ober and two, Ace-six, two singles",
         hand({{0, A}, {0, K}, {0, O}, {0, X}, {0, S}, {1, A}, {1, X}, {2, T}, {3, N}}), false,
         57221010},
        {"bottom-up six-seven-eight and two, six-Ace, two singles",
         hand({{3, X}, {3, S}, {3, E}, {3, A}, {3, K}, {1, X}, {1, A}, {2, T}, {0, N}}), true,
         57221010},
        {"a full colour",
         hand({{1, X}, {1, S}, {1, E}, {1, N}, {1, T}, {1, U}, {1, O}, {1, K}, {1, A}}), false,
         97000000},
        {"a full colour bottom-up",
         hand({{2, X}, {2, S}, {2, E}, {2, N}, {2, T}, {2, U}, {2, O}, {2, K}, {2, A}}), true,
         97000000},
        {"single King counts nothing, single Ace one; King-Ober doubleton 1",
         hand({{0, K}, {1, A}, {2, K}, {2, O}, {3, X}, {3, S}, {3, E}, {3, N}, {3, T}}), false,
         50211110},
        {"weak hand",
         hand({{0, K}, {0, X}, {0, S}, {1, O}, {1, X}, {1, S}, {2, X}, {2, S}, {3, X}}), false,
         32312010},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(distributionKey(k.hand, k.bottomUp), k.key);
    }
}

// The hundreds digit sums the runs down from the Aces, capped at 5, the tens digit the runs up
// from the sixes, capped at 4, and the units digit is the longest single run, a run of one
// counting 0. In the third hand the Aces give 3 + 1 = 4, the sixes 4 + 1 = 5, capped to 4, and the
// longest run is 4: 444.
TEST(StoreKeys, RunKey) {
    const struct {
        const char* name;
        CardList hand;
        int64_t key;
    } cases[] = {
        {"a full colour: 9 both ways, capped",
         hand({{0, X}, {0, S}, {0, E}, {0, N}, {0, T}, {0, U}, {0, O}, {0, K}, {0, A}}), 549},
        {"three single Aces have no run of two",
         hand({{0, A}, {1, A}, {2, A}, {3, E}, {3, N}, {3, T}, {3, U}, {3, O}, {3, K}}), 300},
        {"runs from both ends",
         hand({{0, A}, {0, K}, {0, O}, {1, X}, {1, S}, {1, E}, {1, N}, {2, A}, {2, X}}), 444},
        {"six from the top in one colour",
         hand({{1, A}, {1, K}, {1, O}, {1, U}, {1, T}, {1, N}, {2, X}, {2, S}, {3, E}}), 526},
        {"nothing", hand({{0, E}, {0, N}, {1, T}, {1, U}, {2, O}, {2, K}, {3, E}, {3, T}, {3, N}}),
         0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(runKey(k.hand), k.key);
    }
}

// The key is the trick times 10000 plus the code. The code's highest set bit only marks the
// length; below it stands one bit for each card out, highest card first, set where the seat holds
// it. So 512 is nine cards out and none held, 1023 all nine held.
TEST(StoreKeys, ColourCodeKey) {
    // Three cards out, the highest the seat's: bits 1100.
    EXPECT_EQ(colourCodeKey(3, 0b1100), 30012);
    EXPECT_EQ(colourCodeKey(1, 512), 10512);
    EXPECT_EQ(colourCodeKey(8, 1023), 81023);
}

TEST(StoreKeysDeathTest, ColourCodeKeyRange) {
    // The pattern is matched against the text of the failed assertion, so rewording the condition
    // breaks the test. Code 0 lacks even the marker bit.
    EXPECT_DEATH(colourCodeKey(0, 12), "trick >= 1");
    EXPECT_DEATH(colourCodeKey(9, 12), "trick <= 8");
    EXPECT_DEATH(colourCodeKey(2, 0), "colourCode >= 1");
    EXPECT_DEATH(colourCodeKey(2, 1024), "colourCode <= 1023");
}

// ---------------------------------------------------------------- the store

TEST(StoreEntry, Statistics) {
    StoreEntry e{5, 0, 0, 0};
    // Without a sample the mean is a fixed 200.0 and the deviation -1. One sample gives a real
    // mean, but the standard error stays -1, since a spread needs two.
    EXPECT_EQ(e.mean(), 200.0);
    EXPECT_EQ(e.deviation(), -1.0);
    e.addSample(-4);
    EXPECT_EQ(e.mean(), -4.0);
    EXPECT_EQ(e.standardError(), -1.0);
    e.addSample(-2);
    e.addSample(0);
    EXPECT_EQ(e.count, 3);
    EXPECT_EQ(e.sum, -6);
    EXPECT_EQ(e.sumOfSquares, 20);
    EXPECT_DOUBLE_EQ(e.mean(), -2.0);
    // The divisor is the count less one: 20 less 3 times the squared mean 4 leaves 8, and 8 / 2 =
    // 4 has the root 2.
    EXPECT_DOUBLE_EQ(e.deviation(), 2.0);
    EXPECT_DOUBLE_EQ(e.standardError(), 2.0 / std::sqrt(3.0));
}

TEST(Store, SmallTableLookups) {
    // The entries are static because the Store points into them, and a constexpr object may only
    // hold the address of something with static storage.
    static constexpr StoreEntry entries[] = {
        {-7, 1, 3, 9}, {0, 0, 0, 0}, {12, 2, 5, 13}, {40, 4, 8, 20}};
    static constexpr Store store(entries, 4);
    for (const StoreEntry& e : entries) EXPECT_EQ(store.get(e.key), &e);
    EXPECT_EQ(store.get(0)->mean(), 200.0);
    static constexpr Store one(entries + 2, 1);
    EXPECT_EQ(one.get(12), entries + 2);
    // find reports a missing key instead of ending the program.
    for (const StoreEntry& e : entries) EXPECT_EQ(store.find(e.key), &e);
    for (int64_t missing : {-8, -1, 5, 41}) EXPECT_EQ(store.find(missing), nullptr) << missing;
    EXPECT_EQ(one.find(11), nullptr);
    static constexpr Store empty;
    EXPECT_EQ(empty.find(0), nullptr);
    static constexpr Store none(entries, 0);
    EXPECT_EQ(none.find(0), nullptr);
}

TEST(StoreDeathTest, MissingKeysAndEmptyTables) {
    static constexpr StoreEntry entries[] = {{1, 1, 1, 1}, {5, 1, 1, 1}};
    static constexpr Store store(entries, 2);
    EXPECT_DEATH(store.get(3), "entry != nullptr");
    EXPECT_DEATH(store.get(6), "entry != nullptr");
    EXPECT_DEATH(colourTrumpStores[0].get(791), "entry != nullptr");
    EXPECT_DEATH(discardStore.get(colourCodeKey(1, 512) + 1024), "entry != nullptr");
    // A default-built store and one of length 0 both find nothing, but get stops on different
    // checks: the first before any search, the second after a search without result.
    static constexpr Store empty;
    EXPECT_DEATH(empty.get(1), "!empty");
    static constexpr Store none(entries, 0);
    EXPECT_DEATH(none.get(1), "entry != nullptr");
}

TEST(Store, EveryTableFindsItsEndsAndEveryKey) {
    for (const NamedStore& s : allStores()) {
        SCOPED_TRACE(s.name);
        const Store& store = *s.store;
        ASSERT_GT(store.size(), 0);
        const StoreEntry* first = store.data();
        const StoreEntry* last = store.data() + store.size() - 1;
        EXPECT_EQ(store.get(first->key), first);
        EXPECT_EQ(store.get(last->key), last);
        for (int i = 1; i < store.size(); ++i)
            ASSERT_LT(first[i - 1].key, first[i].key) << "at " << i;
        for (int i = 0; i < store.size(); ++i) ASSERT_EQ(store.get(first[i].key), first + i);
    }
}

// ---------------------------------------------------------------- key sets

struct HandKeySets {
    std::set<int64_t> topDown, bottomUp, run;
};

// Every hand up to an order of the colours, which none of these keys depends on.
const HandKeySets& allHandKeys() {
    // The walk is long, so the sets are built once, at first use, and shared. The masks run in
    // non-descending order, which visits each choice of four holdings once instead of in up to 24
    // orders.
    static const HandKeySets sets = [] {
        HandKeySets s;
        std::vector<unsigned> bySize[jsNumRanks + 1];
        for (unsigned m = 0; m < 512; ++m) bySize[std::popcount(m)].push_back(m);
        unsigned masks[jsNumColors];
        for (masks[0] = 0; masks[0] < 512; ++masks[0])
            for (masks[1] = masks[0]; masks[1] < 512; ++masks[1]) {
                const int n1 = std::popcount(masks[0]) + std::popcount(masks[1]);
                // Skips instead of leaving the loop, since a larger mask can hold fewer cards: 255
                // has eight, 256 has one.
                if (n1 > 9) continue;
                for (masks[2] = masks[1]; masks[2] < 512; ++masks[2]) {
                    const int n2 = n1 + std::popcount(masks[2]);
                    if (n2 > 9) continue;
                    for (unsigned m3 : bySize[9 - n2]) {
                        if (m3 < masks[2]) continue;
                        masks[3] = m3;
                        const CardList h = handOfMasks(masks);
                        s.topDown.insert(distributionKey(h, false));
                        s.bottomUp.insert(distributionKey(h, true));
                        s.run.insert(runKey(h));
                    }
                }
            }
        return s;
    }();
    return sets;
}

TEST(StoreKeySets, HonoursTablesHoldExactlyTheReachableKeys) {
    // The key reads the trump colour and the side Aces only; the rest are low side cards.
    std::set<int64_t> reachable;
    for (jsColor trump = 0; trump < jsNumColors; ++trump)
        for (unsigned t = 0; t < 512; ++t) {
            const int side = 9 - std::popcount(t);
            for (int aces = 0; aces <= std::min(side, 3); ++aces) {
                unsigned masks[jsNumColors] = {0, 0, 0, 0};
                masks[trump] = t;
                int rest = side - aces;
                // The first side colours get an Ace each, then ranks below the Ace fill the hand.
                // With no trump card and three Aces, the six cards left all go into the first side
                // colour.
                for (int i = 1, c = (trump + 1) % 4; i < 4; ++i, c = (c + 1) % 4) {
                    if (i <= aces) masks[c] |= 1u << jsAce;
                    for (int r = 0; r < jsAce && rest > 0; ++r, --rest) masks[c] |= 1u << r;
                }
                const CardList h = handOfMasks(masks);
                ASSERT_EQ(h.num, 9);
                reachable.insert(honoursKey(h, trump));
            }
        }
    // The count follows from the digits. With k honours the trump count runs from k to k + 6, and
    // up to six trumps allow four side-Ace counts, seven to nine trumps 3, 2 and 1. That gives 28
    // keys without an honour, 3 times 27 with one, 3 times 25 with two and 22 with all three.
    EXPECT_EQ(reachable.size(), 206u);
    EXPECT_EQ(keysOf(colourTrumpStores[0]), reachable);
    EXPECT_EQ(keysOf(colourTrumpStores[1]), reachable);
}

TEST(StoreKeySets, DistributionAndRunTablesHoldExactlyTheReachableKeys) {
    const HandKeySets& s = allHandKeys();
    EXPECT_EQ(s.topDown.size(), 1834u);
    EXPECT_EQ(s.bottomUp, s.topDown);
    EXPECT_EQ(s.run.size(), 185u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(keysOf(topDownStores[i]), s.topDown);
        EXPECT_EQ(keysOf(bottomUpStores[i]), s.bottomUp);
    }
    for (int i = 0; i < 8; ++i) EXPECT_EQ(keysOf(runStores[i]), s.run);
}

TEST(StoreKeySets, DiscardTableHoldsEveryTrickAndCode) {
    std::set<int64_t> all;
    for (int trick = 1; trick <= 8; ++trick)
        for (int code = 1; code <= 1023; ++code) all.insert(colourCodeKey(trick, code));
    EXPECT_EQ(keysOf(discardStore), all);
}

TEST(StoreKeySets, RandomDealsFindTheirEntries) {
    std::mt19937 rng(20261221);
    int cards[jsNumCards];
    for (int i = 0; i < jsNumCards; ++i) cards[i] = i;
    for (int deal = 0; deal < 5000; ++deal) {
        std::shuffle(cards, cards + jsNumCards, rng);
        for (int seat = 0; seat < jsNumPlayers; ++seat) {
            CardList h;
            for (int i = 0; i < 9; ++i) addCard(h, cards[seat * 9 + i]);
            const bool shifted = (deal + seat) % 2;
            for (jsColor t = 0; t < jsNumColors; ++t)
                ASSERT_NE(colourTrumpStores[shifted].find(honoursKey(h, t)), nullptr) << deal;
            ASSERT_NE(topDownStores[shifted].find(distributionKey(h, false)), nullptr) << deal;
            ASSERT_NE(bottomUpStores[shifted].find(distributionKey(h, true)), nullptr) << deal;
            for (int r = 0; r < 8; ++r) ASSERT_NE(runStores[r].find(runKey(h)), nullptr) << deal;
        }
    }
}

// ---------------------------------------------------------------- values

TEST(StoreValues, CertainMatchesAreExactly257) {
    // 257 is the 157 points of a round plus 100 for the match. Exact comparison works because a
    // sum of 257 times the count divides without rounding.
    const struct {
        const char* name;
        const Store* store;
        int64_t key;
    } cases[] = {
        {"colour trump 781", &colourTrumpStores[0], 781},
        {"colour trump 790", &colourTrumpStores[0], 790},
        {"colour trump shifted 781", &colourTrumpStores[1], 781},
        {"top-down 97000000", &topDownStores[0], 97000000},
        {"bottom-up 97000000", &bottomUpStores[0], 97000000},
        {"Slalom from the top 549", &runStores[0], 549},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const StoreEntry* e = k.store->get(k.key);
        EXPECT_GT(e->count, 0);
        EXPECT_EQ(e->mean(), 257.0);
    }
}

TEST(StoreValues, TrumpMeansLieInTheRangeOfAPointDifference) {
    for (const NamedStore& s : allStores()) {
        if (s.store == &discardStore) continue;
        SCOPED_TRACE(s.name);
        for (int i = 0; i < s.store->size(); ++i) {
            const StoreEntry& e = s.store->data()[i];
            if (e.count == 0) continue; // no samples: 200.0
            EXPECT_GE(e.mean(), -122.0) << e.key;
            EXPECT_LE(e.mean(), 257.0) << e.key;
        }
    }
    // Stronger honours are worth more.
    EXPECT_LT(colourTrumpStores[0].get(0)->mean(), colourTrumpStores[0].get(430)->mean());
    EXPECT_LT(colourTrumpStores[0].get(430)->mean(), colourTrumpStores[0].get(730)->mean());
    EXPECT_LT(colourTrumpStores[0].get(730)->mean(), colourTrumpStores[0].get(760)->mean());
}

TEST(StoreValues, EveryDiscardKeyHasAnEstimate) {
    for (int i = 0; i < discardStore.size(); ++i) {
        const StoreEntry& e = discardStore.data()[i];
        SCOPED_TRACE(e.key);
        ASSERT_GT(e.count, 0);
        EXPECT_GE(e.mean(), 0.0);
        EXPECT_LE(e.mean(), 9.0);
    }
    // No own card, no trick.
    EXPECT_EQ(discardStore.get(colourCodeKey(1, 512))->mean(), 0.0);
    EXPECT_EQ(discardStore.get(colourCodeKey(1, 1))->mean(), 0.0);
    // The top card is worth more than the second below another seat's top card, and both
    // fade as the round goes on.
    EXPECT_GT(discardStore.get(colourCodeKey(1, 768))->mean(),
              discardStore.get(colourCodeKey(1, 640))->mean());
    EXPECT_GT(discardStore.get(colourCodeKey(2, 3))->mean(),
              discardStore.get(colourCodeKey(5, 3))->mean());
}

} // namespace
