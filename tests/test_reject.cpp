#include "CardList.h"
#include "JassTypes.h"
#include "Reject.h"
#include "StrongRound.h"
#include "jsRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

namespace {

// Cards in the trump-relative numbering: colour * 9 + rank, rank 8 the strongest. In a colour
// trump round colour 0 is the trump: 8 the Under, 7 the Nell, 6 the Ace.
constexpr int card(int colour, int rank) {
    return colour * 9 + rank;
}
constexpr int kAce = 8, kKing = 7, kOber = 6, kTen = 4, kNine = 3, kSeven = 1, kSix = 0;

struct Played {
    jsPlayer seat;
    int card;
};

class Position {
public:
    // The trump kind, the seat, its cards and the cards played so far (in order); every other
    // card may be held by any of the three other seats.
    Position(jsTrump trump, jsPlayer seat, std::initializer_list<int> own,
             std::initializer_list<Played> played)
        : seat(seat) {
        rules.init();
        std::fill(rules.trumpFactor, rules.trumpFactor + jsNumTrumpKinds, 1);
        round = StrongRound(rules);
        round.newGame();
        round.doDeal(0);
        round.doTrump(trump);
        const uint8_t others = uint8_t(0xF & ~(1u << seat));
        std::fill(may, may + jsNumCards, others);
        for (const Played& p : played) {
            round.doCard(p.seat, p.card);
            may[p.card] = 0;
        }
        for (int c : own) may[c] = uint8_t(1u << seat);
    }
    int reject(double smear, uint64_t seed = 0, bool noDiscardYet = false, int keep = -1,
               bool allTrumps = false) {
        return chooser.reject(round, may, seat, noDiscardYet, seed, smear, keep, allTrumps);
    }

    jsRules rules;
    StrongRound round;
    uint8_t may[jsNumCards];
    jsPlayer seat;
    Reject chooser;
};

// ---------------------------------------------------------------- the trump Under

TEST(Reject, LoneTrumpUnderIsNeverGivenAway) {
    struct Case {
        const char* name;
        std::initializer_list<int> own;
        Played lead;
        int expected; // -2: any card but the Under
    };
    const Case cases[] = {
        {"trump led, side cards held",
         {kTrumpJack, card(1, kSix), card(2, kTen)},
         {0, card(0, 0)},
         -2},
        {"side colour led, side cards held",
         {kTrumpJack, card(2, kSix), card(3, kAce)},
         {0, card(1, kAce)},
         -2},
        {"trump led, nothing else: even the last resort keeps it",
         {kTrumpJack},
         {0, card(0, 0)},
         -1},
        {"side colour led, nothing else", {kTrumpJack}, {0, card(1, kTen)}, -1},
        {"Under and ten of trump, trump led",
         {kTrumpJack, card(0, 3)},
         {0, card(0, 0)},
         card(0, 3)},
        {"Under and ten of trump, last resort",
         {kTrumpJack, card(0, 3)},
         {0, card(2, kAce)},
         card(0, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (double smear : {-100.0, -1.0, 0.0, 0.1, 1.0, 101.0}) {
            SCOPED_TRACE(smear);
            Position p(0, 1, c.own, {c.lead});
            const int got = p.reject(smear, 4711, true, -1, c.expected == card(0, 3));
            if (c.expected == -2) {
                EXPECT_NE(got, kTrumpJack);
                EXPECT_TRUE(std::find(c.own.begin(), c.own.end(), got) != c.own.end());
            } else {
                EXPECT_EQ(got, c.expected);
            }
        }
    }
}

// ---------------------------------------------------------------- a hand of winners

TEST(Reject, HandOfWinnersInTopDown) {
    // Colour 0 led; the seat holds the top cards of colours 1 and 2 and the Ace of colour 3
    // alone (a winner, but with other cards out: not eligible).
    const std::initializer_list<int> own = {card(1, kAce),  card(1, kKing), card(2, kAce),
                                            card(2, kKing), card(2, kOber), card(3, kAce)};
    struct Case {
        double smear;
        uint64_t seed;
        int expected;
    };
    const Case cases[] = {
        {1.0, 0, card(2, kAce)},     // Aces tie: (seed + card) mod 36 prefers 26 over 17
        {1.0, 10, card(1, kAce)},    // (10 + 26) mod 36 = 0
        {-1.0, 0, card(2, kOber)},   // the fewest points
        {-0.1, 999, card(2, kOber)}, // whatever the seed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        Position p(jsTrumpTopDown, 1, own, {{0, card(0, kSix)}});
        EXPECT_EQ(p.reject(c.smear, c.seed), c.expected);
    }
}

TEST(Reject, SingleWinnersAvoidTheKeptColour) {
    // Only single Aces with other cards out: scored by points, others' count and colour.
    struct Case {
        uint64_t seed;
        int keep;
        int expected;
    };
    const Case cases[] = {
        {0, -1, card(2, kAce)}, // (seed + colour) mod 4: colour 2 over 1
        {0, 2, card(1, kAce)},  // the kept colour loses 1000000
        {2, -1, card(1, kAce)}, // (2 + 1) mod 4 = 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        Position p(jsTrumpTopDown, 1, {card(1, kAce), card(2, kAce)}, {{0, card(0, kSix)}});
        EXPECT_EQ(p.reject(1.0, c.seed, false, c.keep), c.expected);
    }
}

// ---------------------------------------------------------------- tie-breaks and rules

TEST(Reject, EqualColoursSplitByTheSeed) {
    // Colours 1 and 2 held alike (six and seven under the others' top cards).
    struct Case {
        uint64_t seed;
        int colour;
    };
    const Case cases[] = {{0, 2}, {511, 2}, {512, 2}, {1024, 1}, {1536, 2}, {2048 + 1024, 1}};
    for (bool flag : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.seed);
            Position p(jsTrumpTopDown, 1,
                       {card(1, kSix), card(1, kSeven), card(2, kSix), card(2, kSeven)},
                       {{0, card(0, kTen)}});
            const int first = p.reject(-1.0, c.seed, flag);
            EXPECT_EQ(jsColorOf(first), c.colour);
            EXPECT_EQ(p.reject(-1.0, c.seed, flag), first);
            EXPECT_EQ(p.chooser.card(), first);
        }
    }
}

TEST(Reject, ThirdSeatKeepsAColourWithTheTopCard) {
    // Colour trump 0; colour 1 led and followed; the seat (third) holds the Ace of colour 2
    // with a six, and the King of colour 3 (Ace out) with a six.
    for (uint64_t seed : {0ull, 1ull, 77777ull}) {
        SCOPED_TRACE(seed);
        Position p(0, 2, {card(2, kAce), card(2, kSix), card(3, kKing), card(3, kSix)},
                   {{0, card(1, kTen)}, {1, card(1, kNine)}});
        EXPECT_EQ(jsColorOf(p.reject(1.0, seed)), 3);
    }
}

TEST(Reject, ZeroPointCardsGoLowestFirstWithoutSmear) {
    // No later candidate carries more points * smear than the first, the lowest.
    for (jsTrump trump : {0, jsTrumpTopDown}) {
        for (uint64_t seed : {0ull, 1ull, 12345ull}) {
            for (double smear : {-1.0, 0.0}) {
                SCOPED_TRACE(trump * 1000 + seed);
                Position p(trump, 1, {card(1, kSix), card(1, kSeven), card(1, kNine)},
                           {{0, card(2, kTen)}});
                EXPECT_EQ(p.reject(smear, seed), card(1, kSix));
            }
        }
    }
}

TEST(Reject, SlalomKeepsTheLowestCardOutLate) {
    // After two tricks the seat holds the six and the ten of colour 1, the rest of it out.
    Position p(jsTrumpSlalomTop, 1, {card(1, kSix), card(1, kTen)},
               {{0, card(2, 3)},
                {1, card(2, 0)},
                {2, card(2, 1)},
                {3, card(2, 2)},
                {0, card(3, 3)},
                {1, card(3, 0)},
                {2, card(3, 1)},
                {3, card(3, 2)},
                {0, card(0, kSix)}});
    for (double smear : {-1.0, 1.0})
        for (uint64_t seed : {0ull, 3ull}) EXPECT_EQ(p.reject(smear, seed), card(1, kTen));
}

TEST(Reject, RandomPositionsGiveAnOwnLegalCard) {
    std::mt19937 gen(31);
    for (int i = 0; i < 2000; ++i) {
        SCOPED_TRACE(i);
        const jsTrump trump = int(gen() % 10);
        const int tricks = int(gen() % 8);
        const int inTrick = 1 + int(gen() % 3);
        int deck[jsNumCards];
        for (int c = 0; c < jsNumCards; ++c) deck[c] = c;
        std::shuffle(deck, deck + jsNumCards, gen);
        const int numOwn = jsNumHandCards - tricks;

        jsRules rules;
        std::fill(rules.trumpFactor, rules.trumpFactor + jsNumTrumpKinds, 1);
        StrongRound round(rules);
        round.newGame();
        round.doDeal(int(gen() % 4));
        round.doTrump(trump);
        uint8_t may[jsNumCards];
        int n = numOwn;
        jsPlayer leader = round.fFirstPlayer;
        for (int t = 0; t < tricks; ++t) {
            for (int j = 0; j < 4; ++j) round.doCard((leader + j) % 4, deck[n++]);
            leader = round.fTrickOwner;
        }
        for (int j = 0; j < inTrick; ++j) round.doCard((leader + j) % 4, deck[n++]);
        const jsPlayer seat = (leader + inTrick) % 4;
        for (int c = 0; c < jsNumCards; ++c) {
            const int at = int(std::find(deck, deck + jsNumCards, c) - deck);
            if (at < numOwn) {
                may[c] = uint8_t(1u << seat);
            } else if (at < n) {
                may[c] = 0;
            } else {
                uint8_t m = 0;
                while (m == 0) m = uint8_t(gen() % 16 & ~(1u << seat));
                may[c] = m;
            }
        }
        const double smear = double(int(gen() % 2002)) / 10.0 - 100.0;
        const uint64_t seed = gen();
        Reject chooser;
        const bool flag = gen() % 2;
        const int keep = int(gen() % 5) - 1;
        const bool allTrumps = gen() % 2;
        const int got = chooser.reject(round, may, seat, flag, seed, smear, keep, allTrumps);
        const bool colourTrump = trump <= 3;
        bool loneUnder = colourTrump && may[kTrumpJack] == (1u << seat);
        bool sideCards = false;
        bool trickColour = false;
        for (int k = 0; k < numOwn; ++k) {
            const int c = deck[k];
            if (colourTrump && jsColorOf(c) == 0 && c != kTrumpJack) loneUnder = false;
            if (!colourTrump || jsColorOf(c) != 0) sideCards = true;
            if (jsColorOf(c) == round.fTrickColor && !(colourTrump && c == kTrumpJack))
                trickColour = true;
        }
        if (loneUnder && !sideCards) {
            EXPECT_EQ(got, jsNoCard);
            continue;
        }
        ASSERT_NE(got, jsNoCard);
        EXPECT_EQ(may[got], 1u << seat);
        if (loneUnder) {
            EXPECT_NE(got, kTrumpJack);
        }
        if (trickColour) {
            EXPECT_EQ(jsColorOf(got), round.fTrickColor);
        }
        Reject again;
        EXPECT_EQ(again.reject(round, may, seat, flag, seed, smear, keep, allTrumps), got);
    }
}

TEST(RejectDeathTest, SmearOutOfRange) {
    Position p(0, 1, {card(1, kSix), card(2, kSix)}, {{0, card(3, kSix)}});
    EXPECT_DEATH(p.reject(-100.5), "smear >= -100");
    EXPECT_DEATH(p.reject(101.5), "smear <= 101");
}

} // namespace
