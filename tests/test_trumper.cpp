/*
 * Checks which trump kind a Trumper names for a hand, when it passes the choice on, and what it
 * leaves in the answer. The Schieber and Coiffeur fixtures set up rules, start a game and deal,
 * then hand the round to the selection call. Expected values come from the statistics entries
 * behind getEntry, so the tests fix the formulas and not the table contents. A choice gives a kind
 * but no value, so several tests compute the input at which it flips and probe both sides. Points
 * needed, barrel and round number are set after the constructor has dealt and before choose().
 */
#include "CardList.h"
#include "CardNames.h"
#include "Conventions.h"
#include "Hands.h"
#include "JassTypes.h"
#include "Store.h"
#include "StoreKeys.h"
#include "StrongRound.h"
#include "Trumper.h"
#include "jsRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <random>

using namespace cardnames;

namespace {

// Dereferences the entry at once, so kind must be in range and the entry must exist. The result is
// the raw table mean, without factor, Weis, Stöck or tie-break; each test adds those itself.
double meanOf(const CardList& h, int kind, bool shifted) {
    return Trumper::getEntry(h, kind, shifted)->mean();
}

// Holds the Under and nine of Eichle; Rose Ace and King; no Stöck pair.
const CardList kHand = cardListOf({EU, E9, EA, E10, RA, RK, S6, S7, L8});

// Rules played for a number of rounds (both needs 0), with the given factors.
jsRules factorRules(std::initializer_list<int> factors) {
    // init() comes first, since the lines below replace some of what it sets. With winPoints 0 the
    // score plays no part in the choice.
    jsRules r;
    r.init();
    r.winPoints = 0;
    r.numRounds = 12;
    int k = 0;
    // The list may hold at most jsNumTrumpKinds factors, because k is not checked here.
    for (int f : factors) r.trumpFactor[k++] = f;
    while (k < jsNumTrumpKinds) r.trumpFactor[k++] = 0;
    return r;
}

// An answer whose fields all hold -7, so that the ones a choice leaves show.
TrumpAnswer untouched() {
    // -7 is neither a kind nor the -1 that stands for no variant, so a field left alone can't be
    // mistaken for a result.
    TrumpAnswer a;
    a.trump = a.variant = a.points = -7;
    std::fill(std::begin(a.means), std::end(a.means), -7);
    return a;
}

// One table ready for a trump choice. The needs in round may be overwritten after construction,
// and choose() reads them as they then stand.
class Schieber {
public:
    // rounds is the number of deals made, so 1 leaves the table in the first round. It matters for
    // the Schieber variant, which doesn't shift in round one.
    explicit Schieber(const jsRules& r, bool shifted = false, int rounds = 1) : rules(r) {
        // Built from the member copy, so rules must be set before round; the declaration order of
        // the two members ensures that.
        round = StrongRound(rules);
        round.newGame();
        for (int i = 0; i < rounds; ++i) round.doDeal(0);
        // Naming jsNoTrump records a shift, after which the partner has to choose. It needs a
        // dealt round, hence its place after the loop.
        if (shifted) round.doTrump(jsNoTrump);
    }
    // Returns the kind chosen, or jsNoTrump for a shift. A higher shiftBias makes shifting more
    // attractive, while seed settles near ties between kinds.
    int choose(const CardList& hand, double shiftBias, uint64_t seed = 0,
               const StrongSuits& weis = StrongSuits(), TrumpAnswer* answer = nullptr) const {
        Conventions c;
        c.shiftBias = shiftBias;
        return trumper.selectTrump(round, hand, c, weis, seed, false, answer);
    }

    jsRules rules;
    StrongRound round;
    Trumper trumper;
};

// ---------------------------------------------------------------- shift value

struct ShiftCase {
    // Shown by SCOPED_TRACE, so that a failure in the shared loop can be told apart by case.
    const char* name;
    jsRules rules;
    StrongSuits weis;
    // Deals to make before choosing; the variant case needs 2, as a shift is ruled out in its
    // first round.
    int rounds;
    // From the means of the hand's entries: the best kind and the shiftBias at which its value
    // equals the shift value.
    std::function<std::pair<int, double>(const double* m)> expect;
};

// The two directions get different bonuses from this row, so the result shows which one was
// applied. With any Weis present the -9 for an empty list drops out.
StrongSuits rowToAce() {
    StrongSuits w;
    w.addSuit(Suit(jsSuit{SA, 3, jsNoRank})); // top-down index 7 (16), bottom-up index 1 (3)
    return w;
}

// Works on a copy, so the caller's rules keep their value. Without points for four Kings the bonus
// for having no Weis is 0 instead of -9 per factor.
jsRules noFourKings(jsRules r) {
    r.valueOfSuitEquals[jsKing] = 0;
    return r;
}

// The factors are replaced after initSchieberVariant(), leaving just kinds 4 and 5, the two whose
// Weis bonus depends on direction.
jsRules variantRules() {
    jsRules r;
    r.initSchieberVariant();
    for (int k = 0; k < jsNumTrumpKinds; ++k) r.trumpFactor[k] = (k == 4 || k == 5) ? 1 : 0;
    return r;
}

// Solves v = h + w * bias for the stronger of kinds 4 and 5. For example better(60, 63, 51, 6)
// gives kind 5 and (63 - 51) / 6 = 2. Equal values would go to kind 4, but the tie-break terms
// already keep the two apart.
std::pair<int, double> better(double v4, double v5, double h, double w) {
    return v5 > v4 ? std::pair{5, (v5 - h) / w} : std::pair{4, (v4 - h) / w};
}

// Each case solves value = constant + weight * shiftBias for the bias. With a mean of 70 and
// factor 1 the value is 70 - 9 = 61, so the tie lies at (61 - 49) / 6 = 2: a bias of 1.99 gives a
// shift value of 60.94 and the kind is named, 2.01 gives 61.06 and the choice is passed on.
TEST(TrumperShift, ValueUsesWeightsOfTheFactorSum) {
    // seed 0: the tie-break adds k / 10000 to kind k. Without Weis the bonus is -9.
    const ShiftCase cases[] = {
        {"one colour, factor 1",
         factorRules({1}),
         {},
         1,
         [](const double* m) {
             return std::pair{0, ((m[0] - 9) - 49) / 6};
         }},
        {"one colour, factor 2",
         factorRules({2}),
         {},
         1,
         [](const double* m) {
             // The factor multiplies both the mean and the -9, hence -18. The constant and the
             // weight of the bias grow as well, to 108 and 12.
             return std::pair{0, ((2 * m[0] - 18) - 108) / 12};
         }},
        {"top-down, factor 1",
         factorRules({0, 0, 0, 0, 1}),
         {},
         1,
         [](const double* m) {
             // 4e-4 is the tie-break of kind 4. A top-down kind also raises the shift value by a
             // share of its own mean, here a third.
             return std::pair{4, ((m[4] - 9 + 4e-4) - (49 + m[4] / 3.0)) / 6};
         }},
        {"top-down, factor 3",
         factorRules({0, 0, 0, 0, 3}),
         {},
         1,
         [](const double* m) {
             // At factor 3 the share of the top-down mean is larger, m / 1.7 instead of m / 3,
             // while the weight stays at 12 as for factor 2.
             return std::pair{4, ((3 * m[4] - 27 + 4e-4) - (162 + m[4] / 1.7)) / 12};
         }},
        {"bottom-up, factor 2",
         factorRules({0, 0, 0, 0, 0, 2}),
         {},
         1,
         [](const double* m) {
             return std::pair{5, ((2 * m[5] - 18 + 5e-4) - (108 + m[5] * 0.5)) / 12};
         }},
        {"both directions, factors 1: no bottom-up term",
         factorRules({0, 0, 0, 0, 1, 1}),
         {},
         1,
         [](const double* m) {
             // Both kinds compete for the value, but the shift value takes just the top-down
             // share; adding m[5] * 0.5 here would move the tie.
             return better(m[4] - 9 + 4e-4, m[5] - 9 + 5e-4, 49 + m[4] / 3.0, 6);
         }},
        {"factors 1 and 2 without four Kings: (63 * 3) / 2 truncates",
         noFourKings(factorRules({0, 0, 0, 0, 1, 2})),
         {},
         1,
         [](const double* m) {
             // The -9 is gone because four Kings don't count. 63 * 3 = 189, and integer division
             // by 2 gives 94, not 94.5; with weight 12 that half point moves the tie by about
             // 0.04, more than the 0.01 probed.
             return better(m[4] + 4e-4, 2 * m[5] + 5e-4, 94 + m[4] / 1.7 + m[5] * 0.5, 12);
         }},
        {"Weis bonus by direction", factorRules({0, 0, 0, 0, 1, 1}), rowToAce(), 1,
         [](const double* m) {
             // Kind 4 gets 16 and kind 5 gets 3 from the same row. The constant is 74 here against
             // 49 without Weis.
             return better(m[4] + 16 + 4e-4, m[5] + 3 + 5e-4, 74 + m[4] / 3.0, 6);
         }},
        {"Schieber variant: bottom-up takes the top-down bonus", variantRules(), rowToAce(), 2,
         [](const double* m) {
             // Kind 5 gets 16, although its own direction would give 3. The rest equals the case
             // before, so the bonus is the one difference.
             return better(m[4] + 16 + 4e-4, m[5] + 16 + 5e-4, 74 + m[4] / 3.0, 6);
         }},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Schieber table(c.rules, false, c.rounds);
        double m[jsNumTrumpKinds];
        // Read with shifted false, as the table is unshifted; the shifted entries are separate
        // tables.
        for (int k = 0; k < jsNumTrumpKinds; ++k) m[k] = meanOf(kHand, k, false);
        const auto [kind, bias] = c.expect(m);
        // 0.01 on the bias moves the shift value by 0.06 or 0.12, depending on the weight, which
        // is enough to fall clearly on either side of the tie.
        EXPECT_EQ(table.choose(kHand, bias - 0.01, 0, c.weis), kind);
        EXPECT_EQ(table.choose(kHand, bias + 0.01, 0, c.weis), jsNoTrump);
    }
}

// After a shift there is nobody left to pass to, so even a bias of 1e6 must not produce jsNoTrump.
// The cases add uneven factors, a single allowed kind and a large deficit, each of which pushes
// the values down.
TEST(TrumperShift, PartnerAfterShiftAlwaysNamesAKind) {
    // All low cards: every kind is poor.
    const CardList poor = cardListOf({E6, E7, R6, R7, S6, S7, S8, L6, L7});
    struct Case {
        const char* name;
        jsRules rules;
        int needTeam, needOther;
    };
    // A nonzero winPoints makes the needs count; in the two cases before, which play for rounds,
    // they are left at 0.
    jsRules target = factorRules({1, 1, 2, 2, 3, 3});
    target.winPoints = 2500;
    const Case cases[] = {
        {"rounds", factorRules({1, 1, 2, 2, 3, 3}), 0, 0},
        {"one kind", factorRules({0, 0, 0, 1}), 0, 0},
        {"far behind near the end", target, 150, 5},
        {"far behind", target, 300, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Schieber table(c.rules, true);
        table.round.fPointsNeeded[0] = c.needTeam;
        table.round.fPointsNeeded[1] = c.needOther;
        for (double bias : {0.0, 1.0, 1e6}) {
            const int kind = table.choose(poor, bias);
            // Fatal on purpose, since kind is used as an array index in the next check.
            ASSERT_NE(kind, jsNoTrump);
            EXPECT_GT(c.rules.trumpFactor[kind], 0);
        }
    }
}

// Hand, rules and the huge bias are the same in both checks; the number of deals alone turns the
// forced choice into a shift.
TEST(TrumperShift, SchieberVariantNeverShiftsInTheFirstRound) {
    const CardList poor = cardListOf({E6, E7, R6, R7, S6, S7, S8, L6, L7});
    jsRules rules;
    rules.initSchieberVariant();
    EXPECT_NE(Schieber(rules, false, 1).choose(poor, 1e6), jsNoTrump);
    EXPECT_EQ(Schieber(rules, false, 2).choose(poor, 1e6), jsNoTrump);
}

// ---------------------------------------------------------------- kind values

// The smallest Stöck value at which kind 0 (holding Ober and King) wins over the other kinds.
int stoeckThreshold(jsRules rules, const CardList& hand, bool shifted, double shiftBias) {
    // Binary search over the Stöck value. It relies on the choice flipping once, as a higher value
    // can only help kind 0, and on kind 0 winning at 100000; otherwise the result is 100000
    // without an error. The answer stays within lo to hi, and about 17 choices suffice.
    int lo = 1;
    int hi = 100000;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        // rules is a by-value copy, so the caller's Stöck value stays as it was.
        rules.valueOfSuitStoeck = mid;
        if (Schieber(rules, shifted).choose(hand, shiftBias) == 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Smallest integer strictly above x.
int above(double x) {
    // floor and not a cast, so that negative x works too: -2.5 gives -2, while a cast would give
    // -1. A whole number moves up as well, 12.0 to 13, because a value equal to the gap isn't
    // enough to win.
    return int(std::floor(x)) + 1;
}

// Eichle: Ober, King and no Under or nine; Rose: Under, nine and Ace.
const CardList kStoeckHand = cardListOf({EO, EK, E8, RU, R9, RA, R10, R7, S6});

// The gap between the two kinds is the Stöck value kind 0 needs to win. Both have factor 1, so
// their -9 cancels, and 1e-4 is the tie-break of kind 1. Unshifted, kind 0 is charged 10000 for
// lacking Under and nine, which the Stöck has to make up.
TEST(TrumperValue, ColourWithoutUnderAndNineLoses10000OnlyWithoutShift) {
    const jsRules rules = factorRules({1, 1});
    const double dShifted = meanOf(kStoeckHand, 1, true) - meanOf(kStoeckHand, 0, true) + 1e-4;
    const double dUnshifted = meanOf(kStoeckHand, 1, false) - meanOf(kStoeckHand, 0, false) + 1e-4;
    EXPECT_EQ(stoeckThreshold(rules, kStoeckHand, true, 0.0), above(dShifted));
    // The bias of -1e5 pushes the shift value far down; otherwise the search would meet jsNoTrump
    // instead of a contest between the kinds.
    EXPECT_EQ(stoeckThreshold(rules, kStoeckHand, false, -1e5), above(dUnshifted + 10000));
}

TEST(TrumperValue, ShiftThresholdOfAColourWithoutUnderAndNine) {
    const Schieber table(factorRules({1}));
    const CardList hand = cardListOf({EA, EK, E10, E8, E7, E6, R6, S6, L6}); // no Stoeck
    // The same 10000 seen from the shift side. With a mean of 60 the tie lies at (60 - 9 - 10000 -
    // 49) / 6, about -1666.
    const double bias = ((meanOf(hand, 0, false) - 9 - 10000) - 49) / 6;
    EXPECT_EQ(table.choose(hand, bias - 0.01), 0);
    EXPECT_EQ(table.choose(hand, bias + 0.01), jsNoTrump);
}

// Compares the threshold with and without the bonus. Played after a shift, so that the 10000 for
// the missing Under and nine stays out of it.
TEST(TrumperValue, WeisBonusIsMinus9PerFactorWithoutWeisWhenFourKingsCount) {
    const jsRules withKings = factorRules({1, 2});
    const jsRules without = noFourKings(withKings);
    // If the standard rules gave nothing for four Kings, both thresholds would be equal and the
    // test would prove nothing.
    ASSERT_NE(withKings.valueOfSuitEquals[jsKing], 0);
    const double d = 2 * meanOf(kStoeckHand, 1, true) - meanOf(kStoeckHand, 0, true) + 1e-4;
    const int a = stoeckThreshold(withKings, kStoeckHand, true, 0.0);
    const int b = stoeckThreshold(without, kStoeckHand, true, 0.0);
    EXPECT_EQ(b, above(d));
    // The net change is -18 + 9 = -9 on the lead of kind 1, so kind 0 needs 9 less from the Stöck.
    EXPECT_EQ(a, b - 9); // -9 on the factor 2 kind, -9 on the factor 1 kind
}

TEST(TrumperValue, LowFactorKindsPay1000WhenTheTeamNeeds140To300) {
    jsRules rules = factorRules({1});
    rules.winPoints = 2500;
    Schieber table(rules);
    table.round.fPointsNeeded[0] = 200; // N = 1200: no other correction; v stays below 60
    table.round.fPointsNeeded[1] = 1000;
    // With a mean of 60 the tie lies at (60 - 9 - 1000 - 49) / 6, about -166.
    const double bias = ((meanOf(kHand, 0, false) - 9 - 1000) - 49) / 6;
    EXPECT_EQ(table.choose(kHand, bias - 0.01), 0);
    EXPECT_EQ(table.choose(kHand, bias + 0.01), jsNoTrump);
}

TEST(TrumperValue, WinPointsZeroIgnoresTheScore) {
    // Rose holds Under, nine and Ace; Eichle only Ober and King.
    const CardList hand = cardListOf({EO, EK, RU, R9, RA, R10, R8, R7, S6});
    jsRules rules = factorRules({1, 1});
    // Worth more than the 10 points needed below, and far too little to make up for a colour
    // without Under and nine.
    rules.valueOfSuitStoeck = 20;

    // Playing for a number of rounds: the strong colour.
    EXPECT_EQ(Schieber(rules).choose(hand, -1e5), 1);

    // Playing to a target the Stöck alone wins the game.
    rules.winPoints = 1000;
    // Hand, factors and bias are as before; the target and the needs alone turn the choice from
    // kind 1 to kind 0.
    Schieber target(rules);
    target.round.fPointsNeeded[0] = 10;
    target.round.fPointsNeeded[1] = 500;
    EXPECT_EQ(target.choose(hand, -1e5), 0);
}

// The cases fit a tie-break of ((k + seed / 128) % 10) / 10000 for kind k. Seed 127 still divides
// to 0, so kind 1 leads as with seed 0. With 9 * 128 kind 0 gets 9 and kind 1 wraps to 0, so kind
// 0 wins; 19 * 128 + 5 gives the same remainder.
TEST(TrumperValue, EqualKindsSplitByTheSeedAndRepeat) {
    // Eichle and Rose held alike: equal entries, the tie-break decides.
    const CardList hand = cardListOf({EA, EK, E10, E8, RA, RK, R10, R8, S6});
    // An exact comparison: any difference in the means could outweigh the tie-break of at most a
    // few ten-thousandths.
    ASSERT_EQ(meanOf(hand, 0, true), meanOf(hand, 1, true));
    const Schieber table(factorRules({1, 1}), true);
    struct Case {
        uint64_t seed;
        int kind;
    };
    const Case cases[] = {{0, 1}, {127, 1}, {8 * 128, 1}, {9 * 128, 0}, {19 * 128 + 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        // Both answers start from the same fill, so whole means arrays can be compared, including
        // the entries a choice doesn't write.
        TrumpAnswer a = untouched();
        TrumpAnswer b = untouched();
        EXPECT_EQ(table.choose(hand, 0.0, c.seed, StrongSuits(), &a), c.kind);
        EXPECT_EQ(table.choose(hand, 0.0, c.seed, StrongSuits(), &b), c.kind);
        EXPECT_EQ(a.trump, b.trump);
        EXPECT_EQ(a.variant, b.variant);
        EXPECT_EQ(a.points, b.points);
        EXPECT_TRUE(std::equal(std::begin(a.means), std::end(a.means), std::begin(b.means)));
    }
}

TEST(TrumperValue, AnswerHoldsResultAndMeansOfAllowedKinds) {
    // Kinds 0, 2, 4 and 6 are allowed. The others sit between and after them, which shows that
    // means is indexed by kind and not packed.
    const jsRules rules = factorRules({1, 0, 2, 0, 3, 0, 1});
    const Schieber table(rules);
    TrumpAnswer answer = untouched();
    const int kind = table.choose(kHand, 0.0, 77, StrongSuits(), &answer);
    // Holds for a shift too: the answer then carries jsNoTrump, while the means are filled in all
    // the same.
    EXPECT_EQ(answer.trump, kind);
    EXPECT_EQ(answer.variant, -1);
    for (int k = 0; k < jsNumTrumpKinds; ++k) {
        SCOPED_TRACE(k);
        if (rules.trumpFactor[k] > 0)
            EXPECT_EQ(answer.means[k], int(meanOf(kHand, k, false)));
        else
            EXPECT_EQ(answer.means[k], -7);
    }
}

TEST(TrumperValue, NeverNamesAKindWithFactorZero) {
    // A fixed start value, so that each run of the same build draws the same 400 tables.
    std::mt19937 gen(12345);
    for (int i = 0; i < 400; ++i) {
        jsRules rules = factorRules({});
        rules.winPoints = gen() % 2 ? 2500 : 0;
        // Redraws until at least one factor is positive, since with none there would be no kind to
        // name.
        do {
            for (int k = 0; k < jsNumTrumpKinds; ++k) rules.trumpFactor[k] = int(gen() % 4);
        } while (std::all_of(rules.trumpFactor, rules.trumpFactor + jsNumTrumpKinds,
                             [](int f) { return f == 0; }));
        Schieber table(rules, gen() % 2 == 0);
        if (rules.winPoints > 0) {
            table.round.fPointsNeeded[0] = int(gen() % 2600);
            table.round.fPointsNeeded[1] = int(gen() % 2600);
        }
        int deck[jsNumCards];
        for (int c = 0; c < jsNumCards; ++c) deck[c] = c;
        // Shuffling the whole deck and taking the first cards gives a hand without duplicates.
        std::shuffle(deck, deck + jsNumCards, gen);
        CardList hand;
        for (int c = 0; c < jsNumHandCards; ++c) addCard(hand, deck[c]);
        const int kind = table.choose(hand, double(int(gen() % 3)) - 1.0, gen());
        // A pass is a valid outcome, but just before a shift; a named kind must be one with a
        // positive factor.
        if (kind == jsNoTrump) {
            EXPECT_FALSE(table.round.shifted);
        } else {
            ASSERT_TRUE(kind >= 0 && kind < jsNumTrumpKinds);
            EXPECT_GT(rules.trumpFactor[kind], 0);
        }
    }
}

TEST(TrumperValue, TableFillingModeTakesTheKindWithFewestSamples) {
    // Ten positive factors, so that no kind is barred and the sample count alone decides.
    const jsRules rules = factorRules({1, 1, 2, 2, 3, 3, 1, 1, 1, 1});
    Schieber table(rules);
    const Trumper filler(true);
    const CardList hand = cardListOf({EA, EK, EO, EU, E10, E9, E8, E7, E6}); // sparse patterns
    const int kind =
        filler.selectTrump(table.round, hand, Conventions(), StrongSuits(), 0, false, nullptr);
    ASSERT_GE(kind, 0);
    // The strict comparison keeps the lowest kind when counts are equal, so selectTrump has to
    // settle ties the same way.
    int fewest = 0;
    for (int k = 1; k < jsNumTrumpKinds; ++k)
        if (Trumper::getEntry(hand, k, false)->count <
            Trumper::getEntry(hand, fewest, false)->count)
            fewest = k;
    EXPECT_EQ(kind, fewest);
}

// ---------------------------------------------------------------- statistics entries

TEST(TrumperEntry, KindsReadTheirTables) {
    // Compares pointers, so the entry must be the very one in the store and not an equal copy. The
    // run stores are laid out with four unshifted kinds first, then four shifted: kind 7 after a
    // shift is at 7 - 6 + 4 = 5.
    const CardList h = kHand;
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Trumper::getEntry(h, k, s), colourTrumpStores[s].get(honoursKey(h, k)));
        EXPECT_EQ(Trumper::getEntry(h, 4, s), topDownStores[s].get(distributionKey(h, false)));
        EXPECT_EQ(Trumper::getEntry(h, 5, s), bottomUpStores[s].get(distributionKey(h, true)));
        for (int k = 6; k < 10; ++k)
            EXPECT_EQ(Trumper::getEntry(h, k, s), runStores[k - 6 + 4 * s].get(runKey(h)));
    }
}

// Kind 10 would become run index 10 - 6 = 4, one past the range. The process has to stop with this
// condition in its message rather than read beside the tables.
TEST(TrumperEntryDeathTest, KindOutsideTheRange) {
    EXPECT_DEATH(Trumper::getEntry(kHand, 10, false), "0 <= index && index <= 3");
    EXPECT_DEATH(Trumper::getEntry(kHand, -1, true), "0 <= index && index <= 3");
}

// ---------------------------------------------------------------- Coiffeur

class Coiffeur {
public:
    explicit Coiffeur(int variants) {
        // Any number other than 8 selects the rules with ten variants.
        if (variants == 8)
            rules.initCoiffeur8();
        else
            rules.initCoiffeur10();
        round = StrongRound(rules);
        // round keeps a pointer to played, so leaveOpen() works on a table already dealt. It must
        // follow the assignment above, which would overwrite it, and a Coiffeur shouldn't be
        // copied, as the copy's round would still point to the array of the first.
        round.coiffeurPlayed = played;
        round.newGame();
        round.doDeal(0);
    }
    // Marks every variant played for the team except those listed.
    void leaveOpen(jsTeam team, std::initializer_list<int> open) {
        // Closes the full array, including variants the current rules don't have, and then reopens
        // the listed ones. The other team's column isn't touched.
        for (int v = 0; v < kMaxCoiffeurVariants; ++v) played[v][team] = true;
        for (int v : open) played[v][team] = false;
    }
    std::pair<int, int> choose(const CardList& hand, jsTeam team = 0) const {
        // -5 is no valid result, so an output the call failed to set would show in the comparison.
        int trump = -5;
        int variant = -5;
        trumper.selectCoiffeurTrump(trump, variant, round, hand, Conventions(), 0, team, nullptr);
        return {trump, variant};
    }

    jsRules rules;
    bool played[kMaxCoiffeurVariants][jsNumTeams] = {};
    StrongRound round;
    Trumper trumper;
};

const CardList kPoor = cardListOf({E6, E7, R6, R7, S6, S7, S8, L6, L7});

TEST(TrumperCoiffeur, OneVariantLeftComparesWithAHundredMore) {
    // Only variant 1 (Rose) open for both teams; the choice moved on once (p = 1):
    // pass when 130 - 3r >= 2 * M - 120 + 100.
    Coiffeur table(8);
    table.leaveOpen(0, {1});
    table.leaveOpen(1, {1});
    table.round.roundStarter = 3;
    table.round.fFirstPlayer = 0;
    const double M = meanOf(kPoor, 1, false);
    // The condition solved for the round: 3r <= 150 - 2M. With M = 60 the last passing round is
    // 10, where 130 - 30 = 100 meets 120 - 120 + 100 = 100; in round 11 the left side is 97 and
    // the variant is taken.
    const int last = int(std::floor((150 - 2 * M) / 3)); // the last round that passes
    // Rounds below 1 don't exist, so this needs a mean of at most 73.5, which the poor hand is
    // meant to give.
    ASSERT_GE(last, 1);
    table.round.numRound = last;
    EXPECT_EQ(table.choose(kPoor), std::pair(-1, -1));
    table.round.numRound = last + 1;
    EXPECT_EQ(table.choose(kPoor), std::pair(1, 1));
}

TEST(TrumperCoiffeur, BarrelNeverPassesOn) {
    struct Case {
        const char* name;
        std::initializer_list<int> open;
        // Returns the expected variant, or -2 where the test just requires that one of the open
        // variants is taken.
        std::function<int(const double* m)> variant;
    };
    const Case cases[] = {
        {"one left", {0}, [](const double*) { return 0; }},
        // Two left: only the barrel penalty counts, (j + 1) * (M - penalty[j]).
        {"two left", {0, 1}, [](const double* m) { return 2 * (m[1] - 3) > m[0] + 3 ? 1 : 0; }},
        {"three left", {2, 3, 5}, [](const double*) { return -2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Coiffeur table(8);
        table.leaveOpen(0, c.open);
        table.round.barrel = true;
        table.round.numRound = 9;
        // Entries from 6 on stay unset, which is enough because the open variants here are all
        // below 6.
        double m[jsNumTrumpKinds];
        for (int k = 0; k < 6; ++k) m[k] = meanOf(kPoor, k, false);
        const auto [trump, variant] = table.choose(kPoor);
        ASSERT_NE(trump, jsNoTrump);
        EXPECT_EQ(trump, variant); // variants 0..5 take their own kind
        EXPECT_TRUE(std::find(c.open.begin(), c.open.end(), variant) != c.open.end());
        // For two left, means of 60 and 35 give 60 + 3 = 63 against 2 * (35 - 3) = 64, so variant
        // 1 wins in spite of its lower mean.
        const int expected = c.variant(m);
        if (expected >= 0) {
            EXPECT_EQ(variant, expected);
        }
    }
}

// The exception to the barrel rule: with nothing open there is no variant to take, so even at the
// barrel the result is a pass.
TEST(TrumperCoiffeur, NoVariantLeftPassesOn) {
    for (bool barrel : {false, true}) {
        SCOPED_TRACE(barrel);
        Coiffeur table(10);
        table.leaveOpen(0, {});
        table.round.barrel = barrel;
        EXPECT_EQ(table.choose(kPoor), std::pair(-1, -1));
    }
}

TEST(TrumperCoiffeur, EqualKindsKeepTheHigherKind) {
    // Eichle and Rose held alike; variant 6 (free kind) alone open, at the barrel.
    const CardList hand = cardListOf({EU, E9, EA, E10, RU, R9, RA, R10, S6});
    // Makes sure that the tie is between kinds 0 and 1 and that no other kind can win. The result
    // then shows kind and variant apart: kind 1 played as variant 6.
    for (int k : {2, 3, 4, 5}) ASSERT_GT(meanOf(hand, 0, false), meanOf(hand, k, false));
    Coiffeur table(8);
    table.leaveOpen(0, {6});
    table.round.barrel = true;
    EXPECT_EQ(table.choose(hand), std::pair(1, 6));
}

TEST(TrumperCoiffeur, AnswerAndDeterminism) {
    Coiffeur table(8);
    table.leaveOpen(0, {0, 3, 4, 6});
    table.round.numRound = 5;
    table.round.barrel = true; // a variant is always chosen
    TrumpAnswer a = untouched();
    int trump = -5;
    int variant = -5;
    table.trumper.selectCoiffeurTrump(trump, variant, table.round, kHand, Conventions(), 0, 0, &a);
    EXPECT_EQ(a.trump, trump);
    EXPECT_EQ(a.variant, variant);
    for (int k = 0; k < jsNumTrumpKinds; ++k)
        EXPECT_EQ(a.means[k], k <= 5 ? int(meanOf(kHand, k, false)) : -7);
    // Repeats the choice without an answer object, which must not influence the result.
    EXPECT_EQ(table.choose(kHand), std::pair(trump, variant));
    ASSERT_GE(variant, 0);
    EXPECT_FALSE(table.played[variant][0]);
}

} // namespace
