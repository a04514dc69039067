/*
 * Checks which call the computer player makes in a Sidi auction, by setting up a round and
 * comparing what Trumper::selectSidiTrump answers. Auction holds the rules, the round and the
 * trumper: its constructor sets the factors and the first seat, deal() fills a hand, and calls()
 * enters earlier calls through notifySidiCall. These have to come before answer(), which only
 * reads that state and reduces the result to kind, variant and points. Tables of fixed hands pin
 * down single decisions, while random deals and made-up call histories check that answers stay
 * legal and repeatable.
 */
#include "CardList.h"
#include "CardNames.h"
#include "JassTypes.h"
#include "Store.h"
#include "Trumper.h"
#include "jsRound.h"
#include "jsRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <random>
#include <vector>

using namespace cardnames;

namespace {

using Answer = std::array<int, 3>;

// Pass and double travel in the points field, in the same place as a real bid, so code must test
// for them before treating points as a number.
constexpr int P = jsSidiPass;
constexpr int D = jsSidiDouble;

// Cards that add nothing to a colour estimate (no Under, no nine).
constexpr jsCard kFillers[] = {R6, R7, R8, R10, S6, S7, S8, S10, L6, L7, L8, L10};

// Kind comes first here, but notifySidiCall takes the points first. The tables write a pass with
// kind -1.
struct Call {
    int kind;
    int points;
};

class Auction {
public:
    // Sidi rules with the given factors of kinds 0..5 (none for kinds 6..9).
    explicit Auction(std::initializer_list<int> factors = {1, 1, 1, 1, 1, 1}, jsPlayer first = 0) {
        rules.initSidi();
        int k = 0;
        // k runs on into the next loop, so kinds not listed get factor 0. The list may hold at
        // most jsNumTrumpKinds factors.
        for (int f : factors) rules.trumpFactor[k++] = f;
        while (k < jsNumTrumpKinds) rules.trumpFactor[k++] = 0;
        // The first seat given here is the one from which calls() counts the turns.
        round.init(first);
    }
    // The seat's dealt cards, completed to nine with filler cards.
    void deal(jsPlayer seat, std::initializer_list<jsCard> cards) {
        // Clearing first makes this a full replacement of the hand. {EU, E6} becomes nine cards by
        // adding R6, R7, R8, R10, S6, S7 and S8, taken in the order of kFillers.
        jsHand& h = round.DealtHands[seat];
        h.clear();
        for (jsCard c : cards) h.addCard(c);
        for (jsCard c : kFillers)
            if (h.getNumCards() < jsNumHandCards) h.addCard(c);
    }
    // Calls made in turn from the round's first player on.
    void calls(std::initializer_list<Call> list) {
        for (const Call& c : list) {
            // The turn follows from the calls already made: with first seat 0 and one call
            // entered, seat 1 is next. It relies on notifySidiCall raising sidiNumCalls.
            const jsPlayer p = (round.coiffeurFirstPlayer + round.sidiNumCalls) % jsNumPlayers;
            // A failed ASSERT_TRUE leaves only this method, and the calling test goes on.
            ASSERT_TRUE(round.notifySidiCall(p, c.points, c.kind));
        }
    }
    Answer answer(jsPlayer seat) const {
        const TrumpAnswer a = trumper.selectSidiTrump(seat, round, rules);
        return {a.trump, a.variant, a.points};
    }

    jsRules rules;
    jsRound round;
    Trumper trumper;
};

Answer bid(int kind, int points) {
    return {kind, -1, points};
}

// Pass and double both name jsNoTrump and differ in the third element alone.
const Answer kPass = {jsNoTrump, -1, P};
const Answer kDouble = {jsNoTrump, -1, D};

// ---------------------------------------------------------------- own estimates

TEST(SidiBid, FirstCallFromTheColourEstimate) {
    // Only Eichle is played: the estimate of that colour alone decides; minBid is 40.
    struct Case {
        const char* name;
        std::initializer_list<jsCard> eichle;
        Answer expected;
    };
    // An estimate below minBid is a pass, as with 30 against 40, and a high one is cut, so 160 and
    // 180 both become 150. No filler is an Eichle card, so the colour is exactly as long as
    // listed.
    const Case cases[] = {
        {"Under second", {EU, E6}, bid(0, 40)},
        {"Under alone", {EU}, kPass},
        {"Under and nine third", {EU, E9, E6}, bid(0, 80)},
        {"Under and nine fifth", {EU, E9, E6, E7, E8}, bid(0, 120)},
        {"Under and nine sixth", {EU, E9, E6, E7, E8, E10}, bid(0, 120)},
        {"nine second is 30, below 40", {E9, E6}, kPass},
        {"nine third", {E9, E6, E7}, bid(0, 50)},
        {"nine seventh", {E9, E6, E7, E8, E10, EO, EK}, bid(0, 110)},
        {"Under eighth: 160 cut to 150", {EU, E6, E7, E8, E10, EO, EK, EA}, bid(0, 150)},
        {"the whole colour: 180 cut to 150", {E6, E7, E8, E9, E10, EU, EO, EK, EA}, bid(0, 150)},
        {"neither Under nor nine", {EA, EK, EO, E10}, kPass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kind 0 alone has a factor, so no other colour or direction can supply the bid.
        Auction a({1, 0, 0, 0, 0, 0});
        a.deal(0, c.eichle);
        EXPECT_EQ(a.answer(0), c.expected);
    }
}

TEST(SidiBid, WeakHandPassesTheFirstCall) {
    // Middle cards only: no colour estimate; the direction estimates must stay below 40.
    CardList h;
    for (jsCard c : {E8, E10, R8, R10, S8, S10, L8, L10, EO}) addCard(h, c);
    // Checks the condition the test rests on: if the direction estimates change, this fails first
    // and shows why the pass below no longer holds.
    for (int k : {4, 5}) ASSERT_LT(Trumper::getEntry(h, k, false)->mean(), -27);
    // Seat 1 opens, so its answer is a first call with nothing before it.
    Auction a({1, 1, 1, 1, 1, 1}, 1);
    a.deal(1, {E8, E10, R8, R10, S8, S10, L8, L10, EO});
    EXPECT_EQ(a.answer(1), kPass);
}

TEST(SidiBid, MeanAbove180IsTheMatch) {
    CardList h;
    for (jsCard c : {E6, E7, E8, E9, E10, EU, EO, EK, EA}) addCard(h, c);
    ASSERT_GT(Trumper::getEntry(h, jsTrumpTopDown, false)->mean(), 180);
    // Only the top-down direction can be played. As a colour the same nine cards would stop at
    // 150.
    Auction a({0, 0, 0, 0, 1, 0});
    a.deal(0, {E6, E7, E8, E9, E10, EU, EO, EK, EA});
    EXPECT_EQ(a.answer(0), bid(4, 257));
}

// ---------------------------------------------------------------- the partner's call

TEST(SidiBid, PartnerKindDroppedAfterTwoOpponentPasses) {
    // The seat holds the Rose Under alone and nothing of its own; the partner bids Rose.
    struct Case {
        const char* name;
        jsPlayer seat;
        std::initializer_list<Call> calls;
        Answer expected;
    };
    // Seat 0 calls first in each case. In the first, seat 3 hears its partner's 40 between two
    // passes and drops the kind. In the second, seat 0 bid 30, so seat 3 raises its partner to 50.
    // In the last, seat 1 went to 70, and seat 2 answers 80 in its partner's kind.
    const Case cases[] = {
        {"opponents passed around the partner's 40", 3, {{-1, P}, {1, 40}, {-1, P}}, kPass},
        {"an opponent bid before the partner", 3, {{2, 30}, {1, 40}, {-1, P}}, bid(1, 50)},
        {"second round, both opponents passed",
         2,
         {{1, 40}, {-1, P}, {3, 50}, {-1, P}, {1, 60}, {-1, P}},
         kPass},
        {"second round, an opponent bid",
         2,
         {{1, 40}, {-1, P}, {3, 50}, {-1, P}, {1, 60}, {2, 70}},
         bid(1, 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Auction a({1, 1, 1, 1, 0, 0});
        a.deal(c.seat, {RU, E6, E7, E8, S10, SO, L10, LO, L8});
        a.calls(c.calls);
        EXPECT_EQ(a.answer(c.seat), c.expected);
    }
}

// ---------------------------------------------------------------- against the opponents

TEST(SidiBid, OpponentsAtTheMatchOnlyDoubleOrPass) {
    {
        Auction a;
        a.deal(1, {EU, E9, EA, E10, E8});
        // No higher bid can follow 257, which leaves doubling and passing.
        a.calls({{0, 257}});
        EXPECT_EQ(a.answer(1), kDouble); // their trump Under
    }
    {
        Auction a;
        a.deal(1, {RU, R9, RA, RK, R10, R8});
        a.calls({{0, 257}});
        EXPECT_EQ(a.answer(1), kPass); // a strong hand of its own cannot bid
    }
    // The seed is fixed, but std::shuffle may differ between standard libraries, so a failing i
    // can be repeated only with the same one.
    std::mt19937 gen(99);
    for (int i = 0; i < 300; ++i) {
        Auction a;
        int deck[jsNumCards];
        for (int c = 0; c < jsNumCards; ++c) deck[c] = c;
        std::shuffle(deck, deck + jsNumCards, gen);
        for (int c = 0; c < jsNumHandCards; ++c) a.round.DealtHands[1].addCard(deck[c]);
        a.calls({{int(gen() % 6), 257}});
        const Answer ans = a.answer(1);
        EXPECT_TRUE(ans == kPass || ans == kDouble);
        // The partner's seat after a pass: only a pass.
        a.calls({{-1, P}});
        // Seat 1 holds deck cards 0 to 8, so seat 2 starts at 9 and no card is dealt twice.
        for (int c = 0; c < jsNumHandCards; ++c) a.round.DealtHands[2].addCard(deck[9 + c]);
        EXPECT_EQ(a.answer(2), kPass) << i;
    }
}

TEST(SidiBid, NoOverbidInTheOpponentsKindAbove69) {
    // Eichle Under fourth (estimate 80) or third (60); the opponent opened.
    struct Case {
        const char* name;
        std::initializer_list<jsCard> eichle;
        Call opening;
        Answer expected;
    };
    // The first and third cases have the same hand and the same contract of 80. The bid of 90 in
    // the third shows that only the opponent's kind holds the first one back.
    const Case cases[] = {
        {"their kind at 80", {EU, E6, E7, E8}, {0, 80}, kPass},
        {"their kind at 60", {EU, E6, E7}, {0, 60}, bid(0, 70)},
        {"another kind at 80", {EU, E6, E7, E8}, {1, 80}, bid(0, 90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Auction a({1, 1, 1, 1, 0, 0});
        a.deal(1, c.eichle);
        a.calls({c.opening});
        EXPECT_EQ(a.answer(1), c.expected);
    }
}

// ---------------------------------------------------------------- robustness

bool validAnswer(const Answer& a, const jsRound& round, const jsRules& rules, jsPlayer seat) {
    if (a[1] != -1) return false;
    if (a[2] == P) return a[0] == jsNoTrump;
    if (a[2] == D) {
        const jsPlayer holder = round.sidiContractPlayer;
        // Partners sit two seats apart, so an odd difference means an opponent. The test is != 0
        // because holder 0 and seat 1 give -1 % 2, which is -1 in C++.
        return a[0] == jsNoTrump && jsIsPlayer(holder) && (holder - seat) % 2 != 0;
    }
    // The range is tested before the kind is used as an index. A bid must be at least 10 above the
    // contract, so from 250 on none is left below 257.
    return a[0] >= 0 && a[0] <= 5 && rules.trumpFactor[a[0]] > 0 &&
           a[2] >= round.sidiContract + 10 && a[2] <= jsSidiMaxBid;
}

TEST(SidiBid, ComputerAuctionsStayValid) {
    std::mt19937 gen(2024);
    for (int game = 0; game < 400; ++game) {
        SCOPED_TRACE(game);
        std::vector<int> factors(6);
        for (int& f : factors) f = int(gen() % 3);
        // The random factors may all be 0, so one kind is set to 1 to keep something playable.
        factors[gen() % 6] = 1;
        Auction a({factors[0], factors[1], factors[2], factors[3], factors[4], factors[5]},
                  int(gen() % 4));
        int deck[jsNumCards];
        for (int c = 0; c < jsNumCards; ++c) deck[c] = c;
        std::shuffle(deck, deck + jsNumCards, gen);
        // Integer division deals the deck in blocks: cards 0 to 8 to seat 0, 9 to 17 to seat 1,
        // and so on.
        for (int c = 0; c < jsNumCards; ++c) a.round.DealtHands[c / 9].addCard(deck[c]);
        // Seat 3 calls at random; the others are computer seats.
        for (int n = 0; n < 60 && a.round.trump == jsNoTrump && a.round.sidiPasses < 4; ++n) {
            const jsPlayer p = (a.round.coiffeurFirstPlayer + a.round.sidiNumCalls) % 4;
            Answer ans;
            if (p == 3) {
                // Steps of 10 to 49 also give contracts that are no multiple of ten, such as 53,
                // which the computer seats must cope with.
                const int step = int(gen() % 40) + 10;
                ans = gen() % 2 || a.round.sidiContract + step > 257
                          ? kPass
                          : bid(int(gen() % 6), a.round.sidiContract + step);
                // The pass is tested first because its jsNoTrump must not be used as an index. A
                // kind with factor 0 may not be bid, so it becomes a pass.
                if (ans != kPass && a.rules.trumpFactor[ans[0]] == 0) ans = kPass;
            } else {
                ans = a.answer(p);
                ASSERT_TRUE(validAnswer(ans, a.round, a.rules, p))
                    << ans[0] << " " << ans[1] << " " << ans[2];
                EXPECT_EQ(a.answer(p), ans); // the same state gives the same call
            }
            ASSERT_TRUE(a.round.notifySidiCall(p, ans[2], ans[0]));
        }
    }
}

TEST(SidiBid, CallHistoryBeyondTheStoredCalls) {
    // Counts that the stored calls cannot match, a negative one included, must still give a valid
    // and repeatable answer.
    for (int numCalls : {21, 22, 23, 24, 25, 61, 1000000, -3}) {
        SCOPED_TRACE(numCalls);
        Auction a;
        a.deal(1, {EU, E9, E6, RU, R6});
        for (int i = 0; i < jsMaxSidiCalls; ++i) {
            // Even entries are bids in kind 9 and odd ones passes. The bids climb by ten: entry 0
            // has 40, entry 4 has 60.
            a.round.sidiCallTrumps[i] = i % 2 ? jsNoTrump : 9;
            a.round.sidiCallPoints[i] = i % 2 ? P : 40 + 10 * (i / 2);
        }
        // These fields are set directly, since calls() could not produce such a state. Seat 2 is
        // an opponent of seat 1, so a double is also valid.
        a.round.sidiNumCalls = numCalls;
        a.round.sidiContract = 130;
        a.round.sidiContractPlayer = 2;
        a.round.sidiTrump = 1;
        const Answer first = a.answer(1);
        EXPECT_TRUE(validAnswer(first, a.round, a.rules, 1));
        EXPECT_EQ(a.answer(1), first);
    }
}

TEST(SidiBidDeathTest, Preconditions) {
    Auction a;
    a.deal(0, {EU, E6});
    // One above the highest contract allowed.
    a.round.sidiContract = 258;
    // The pattern is the wording of the checked condition, so renaming anything in that condition
    // breaks this test even if the check still works.
    EXPECT_DEATH(a.trumper.selectSidiTrump(0, a.round, a.rules),
                 "round.sidiContract <= jsSidiMaxBid");
}

} // namespace
