/*
 * Checks the end-game search `h_endgame` against a brute-force reference and against positions
 * worked out by hand. `randomPosition` or `handBuilt` makes a `Position`; `search` passes its
 * knowledge, sizes, own hand, state and call on, while `Reference` enumerates the deals that fit
 * the same knowledge and plays them out with `diffState`. Both give a card and a total deviation
 * from the call per card, which the tests compare. Further tests cover the last trick,
 * contradictory knowledge and two inputs that must abort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "HackerEndgame.h"
#include "diffRules.h"
#include "diffState.h"

namespace {

// A `mayHave` entry is a set of seats, one bit each: seat 2 becomes 4, and seats 0 and 2 together
// give 5.
constexpr uint8_t bitOf(int seat) {
    return static_cast<uint8_t>(1u << seat);
}

// An end position of a dealt round: the true hands, the seat to play and what
// it knows.
struct Position {
    diffState state;
    CardList hands[jsNumPlayers];
    int player = 0;
    // Indexed by card: the seats that may hold it. Zero marks a card already played, and a card of
    // the searching seat carries that seat's bit alone.
    uint8_t mayHave[jsNumCards] = {};
    int size[jsNumPlayers] = {};
    int64_t call = 0;
};

// Call it after `playCard` with the seat that just played: position 0 then means the trick is
// complete, and its winner in `fBestPlayer` leads the next one.
int nextToPlay(const diffState& s, int seat) {
    return s.fTrickPos == 0 ? s.fBestPlayer : s.fRules.next[seat];
}

// Deals, plays random legal cards up to `played`, and marks every card the
// seat to play does not hold with its holder plus each other seat with the
// chance `extra`.
Position randomPosition(std::mt19937& rng, int played, double extra) {
    Position p;
    int deck[jsNumCards];
    for (int c = 0; c < jsNumCards; c++) deck[c] = c;
    std::shuffle(deck, deck + jsNumCards, rng);
    for (int c = 0; c < jsNumCards; c++) addCard(p.hands[c / jsNumHandCards], deck[c]);

    const int first = static_cast<int>(rng() % jsNumPlayers);
    p.state.init(diffRules(), first);
    p.state.newRound(static_cast<int>(rng() % jsNumColors));
    int seat = first;
    while (p.state.fNumPlayed < played) {
        CardList legal;
        computeLegal(p.state, legal, p.hands[seat]);
        const int c = legal.cards[rng() % legal.num];
        p.state.playCard(seat, c);
        CardList::removeCard(p.hands[seat], c);
        seat = nextToPlay(p.state, seat);
    }
    p.player = seat;

    std::bernoulli_distribution more(extra);
    for (int s = 0; s < jsNumPlayers; s++) {
        p.size[s] = p.hands[s].num;
        for (int i = 0; i < p.hands[s].num; i++) {
            const int c = p.hands[s].cards[i];
            p.mayHave[c] = bitOf(s);
            // The searching seat knows its own hand, so its cards keep their single bit and it is
            // never added to another seat's card.
            if (s == p.player) continue;
            for (int t = 0; t < jsNumPlayers; t++)
                if (t != p.player && more(rng)) p.mayHave[c] |= bitOf(t);
        }
    }
    const int64_t own = p.state.fPoints[p.player];
    // One call in three is anywhere from 0 to 157; the rest lie 0 to 49 above the points already
    // made, where the last tricks can still decide how close it gets.
    p.call =
        rng() % 3 == 0 ? static_cast<int64_t>(rng() % 158) : own + static_cast<int64_t>(rng() % 50);
    return p;
}

// Plain reference: every assignment of the other seats' cards that fits the
// bits and the sizes, each own legal card played out with diffState itself.
struct Reference {
    const Position& p;
    double totals[jsNumCards] = {};
    int distributions = 0;

    // Expected distance to the call for one fixed deal: the searching seat takes the minimum,
    // another seat the average, so cards leading to 4 and 10 count as 4 or as 7. With at most two
    // tricks left, the searching seat has one card at most after its first, so the minimum gains
    // nothing from seeing the hidden hands.
    double playOut(const diffState& st, const CardList* hands, int seat) const {
        if (st.fNumPlayed == jsNumCards)
            return static_cast<double>(std::llabs(st.fPoints[p.player] - p.call));
        CardList legal;
        computeLegal(st, legal, hands[seat]);
        double best = 1e9, sum = 0;
        for (int i = 0; i < legal.num; i++) {
            diffState after = st;
            after.playCard(seat, legal.cards[i]);
            CardList left[jsNumPlayers];
            for (int s = 0; s < jsNumPlayers; s++) left[s] = hands[s];
            CardList::removeCard(left[seat], legal.cards[i]);
            const double v = playOut(after, left, nextToPlay(after, seat));
            best = std::min(best, v);
            sum += v;
        }
        return seat == p.player ? best : sum / legal.num;
    }

    // Deals the remaining cards by backtracking: each card goes in turn to every seat whose bit is
    // set and whose hand is not yet full, and is taken back afterwards so the next seat starts
    // from the same hands.
    void assign(const int* cards, int count, CardList* hands) {
        if (count == 0) {
            for (int s = 0; s < jsNumPlayers; s++)
                if (hands[s].num != p.size[s]) return;
            distributions++;
            CardList legal;
            computeLegal(p.state, legal, hands[p.player]);
            for (int i = 0; i < legal.num; i++) {
                diffState after = p.state;
                after.playCard(p.player, legal.cards[i]);
                CardList left[jsNumPlayers];
                for (int s = 0; s < jsNumPlayers; s++) left[s] = hands[s];
                CardList::removeCard(left[p.player], legal.cards[i]);
                // Deviations are summed over the deals, not averaged, so each deal has equal
                // weight and a total grows with their number.
                totals[legal.cards[i]] += playOut(after, left, nextToPlay(after, p.player));
            }
            return;
        }
        const int c = cards[0];
        for (int s = 0; s < jsNumPlayers; s++) {
            if (s == p.player || !(p.mayHave[c] & bitOf(s)) || hands[s].num >= p.size[s]) continue;
            addCard(hands[s], c);
            assign(cards + 1, count - 1, hands);
            CardList::removeCard(hands[s], c);
        }
    }

    explicit Reference(const Position& pos) : p(pos) {
        int cards[jsNumCards];
        int count = 0;
        for (int s = 0; s < jsNumPlayers; s++)
            if (s != p.player)
                for (int i = 0; i < p.hands[s].num; i++) cards[count++] = p.hands[s].cards[i];
        CardList hands[jsNumPlayers];
        hands[p.player] = p.hands[p.player];
        assign(cards, count, hands);
    }

    // Smallest total, the lowest card on equal totals.
    int choice() const {
        CardList legal;
        computeLegal(p.state, legal, p.hands[p.player]);
        int best = -1;
        for (int i = 0; i < legal.num; i++) {
            const int c = legal.cards[i];
            if (best < 0 || totals[c] < totals[best] || (totals[c] == totals[best] && c < best))
                best = c;
        }
        return best;
    }
};

int search(const Position& p, double* totals = nullptr) {
    return h_endgame(p.player, p.state.fRules.next, p.mayHave, p.size, p.hands[p.player], p.state,
                     p.call, totals);
}

// The k-th seat after the searching one.
int other(const Position& p, int k) {
    return (p.player + 1 + k) % jsNumPlayers;
}

// Needs a non-empty hand, since the first legal card is read unconditionally. It looks only at the
// state and the own hand, so altered marks or sizes do not change the result.
int lowestLegal(const Position& p) {
    CardList legal;
    computeLegal(p.state, legal, p.hands[p.player]);
    int low = legal.cards[0];
    for (int i = 1; i < legal.num; i++) low = std::min(low, legal.cards[i]);
    return low;
}

TEST(HackerEndgame, MatchesBruteForceOnRandomEndPositions) {
    struct Case {
        const char* name;
        double extra; // chance of each further seat bit on another seat's card
        uint32_t seed;
    };
    const Case cases[] = {
        {"every card placed", 0.0, 11},
        {"some cards open", 0.4, 12},
        {"most cards open", 0.8, 13},
        {"every card open", 1.0, 14},
    };
    for (const Case& k : cases) {
        std::mt19937 rng(k.seed);
        for (int n = 0; n < 400; n++) {
            // Runs through 28 to 35, so the seat to play occurs at each place in the eighth trick
            // (28 to 31) and the ninth (32 to 35).
            const int played = 28 + n % 8;
            const Position p = randomPosition(rng, played, k.extra);
            SCOPED_TRACE(std::string(k.name) + ", position " + std::to_string(n));

            int sizes[jsNumPlayers];
            h_endgame_sizes(p.state, p.player, p.state.fRules.next, sizes);
            for (int s = 0; s < jsNumPlayers; s++) ASSERT_EQ(sizes[s], p.size[s]) << "seat " << s;

            const Reference ref(p);
            // The true deal always fits its own marks, so at least one distribution exists; with
            // `extra` 0 it is the only one.
            ASSERT_GE(ref.distributions, 1);
            if (k.extra == 0.0) {
                ASSERT_EQ(ref.distributions, 1);
            }
            double totals[jsNumCards];
            const int card = search(p, totals);
            // Exact equality is possible because no seat has more than two cards: averages only
            // halve, which doubles hold without rounding, so the order of summing does not matter.
            // Cards that are not legal must come back as zero.
            for (int c = 0; c < jsNumCards; c++)
                ASSERT_EQ(totals[c], ref.totals[c]) << "card " << c;
            ASSERT_EQ(card, ref.choice());
            ASSERT_TRUE(containsCard(p.hands[p.player], card));
        }
    }
}

TEST(HackerEndgame, NinthTrickReturnsTheOnlyCard) {
    std::mt19937 rng(21);
    for (int played = 32; played < jsNumCards; played++) {
        for (int n = 0; n < 20; n++) {
            const Position p = randomPosition(rng, played, 1.0);
            SCOPED_TRACE("played " + std::to_string(played));
            ASSERT_EQ(p.hands[p.player].num, 1);
            EXPECT_EQ(search(p), p.hands[p.player].cards[0]);
        }
    }
}

// Built by hand: 28 cards played, the searching seat 0 leads with two cards,
// the other seats' six cards open among them.
Position handBuilt(int own0, int own1, const int others[6], int64_t pointsSoFar, int64_t call) {
    Position p;
    p.state.init(diffRules(), 0);
    p.state.newRound(0);
    // The count is set directly, without playing cards; the 28 cards in no hand keep a zero in
    // `mayHave` and so pass as played.
    p.state.fNumPlayed = 28;
    p.state.fPoints[0] = pointsSoFar;
    p.player = 0;
    addCard(p.hands[0], own0);
    addCard(p.hands[0], own1);
    p.mayHave[own0] = p.mayHave[own1] = bitOf(0);
    for (int i = 0; i < 6; i++) {
        addCard(p.hands[1 + i / 2], others[i]);
        p.mayHave[others[i]] = bitOf(1) | bitOf(2) | bitOf(3);
    }
    for (int s = 0; s < jsNumPlayers; s++) p.size[s] = 2;
    p.call = call;
    return p;
}

TEST(HackerEndgame, ExactCallInEveryDistributionAndTies) {
    // Cards without points: the three lowest trumps and the seven, eight and
    // nine of colour 1. Whatever the others hold and play, every seat keeps a
    // trump or a card above the six of colour 1 for the last trick.
    const int blanks[6] = {0, 1, 2, 10, 11, 12};
    struct Case {
        const char* name;
        int own0, own1;
        int64_t call;
        int expected;
        double expectedTotal;
    };
    // With the Under and the six of colour 1: leading the Under takes trick
    // eight (20), the six then loses the last trick; leading the six loses
    // trick eight and the Under takes the last trick (20 + 5).
    const Case cases[] = {
        {"the Under first reaches the call", 8, 9, 40 + 20, 8, 0.0},
        {"the six first reaches the call", 8, 9, 40 + 25, 9, 0.0},
        {"Under and Nell take everything: tie to the Nell", 8, 7, 40 + 20 + 14 + 5, 7, 0.0},
        {"both miss equally: tie to the Nell", 8, 7, 150, 7, (150 - 79) * 90.0},
    };
    // In the first case, leading 8 ends at 60 in every deal, a deviation of 0, while leading 9
    // ends at 65 and totals 5 * 90 = 450. In the last, both orders end at 79, 71 short of 150, so
    // both total 6390 and the lower card 7 is chosen.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Position p = handBuilt(k.own0, k.own1, blanks, 40, k.call);
        const Reference ref(p);
        // Six open cards dealt two each to three seats: 6! / (2! * 2! * 2!) = 90.
        EXPECT_EQ(ref.distributions, 90);
        double totals[jsNumCards];
        EXPECT_EQ(search(p, totals), k.expected);
        EXPECT_EQ(totals[k.expected], k.expectedTotal);
        EXPECT_EQ(totals[k.own0], ref.totals[k.own0]);
        EXPECT_EQ(totals[k.own1], ref.totals[k.own1]);
    }
}

// Each spoiler leaves marks and sizes that no deal can satisfy. The search then has to fall back
// to the lowest legal card and report zero for every card.
TEST(HackerEndgame, InconsistentKnowledgeStillGivesALegalCard) {
    struct Case {
        const char* name;
        void (*spoil)(Position&);
    };
    const Case cases[] = {
        {"every other card only with the next seat",
         [](Position& p) {
             for (int c = 0; c < jsNumCards; c++)
                 if (p.mayHave[c] && p.mayHave[c] != bitOf(p.player))
                     p.mayHave[c] = bitOf(other(p, 0));
         }},
        {"an open card no seat may hold",
         [](Position& p) {
             for (int c = 0; c < jsNumCards; c++)
                 if (p.mayHave[c] && p.mayHave[c] != bitOf(p.player)) {
                     // Bits 4 to 6 belong to no seat, yet the entry is not zero, so the card does
                     // not pass as played.
                     p.mayHave[c] = 0x70;
                     return;
                 }
         }},
        {"a played card marked as held",
         [](Position& p) {
             for (int c = 0; c < jsNumCards; c++)
                 if (!p.mayHave[c]) {
                     p.mayHave[c] = bitOf(other(p, 1)) | bitOf(other(p, 2));
                     return;
                 }
         }},
        {"a held card marked as played",
         [](Position& p) {
             for (int c = 0; c < jsNumCards; c++)
                 if (p.mayHave[c] && p.mayHave[c] != bitOf(p.player)) {
                     p.mayHave[c] = 0;
                     return;
                 }
         }},
        {"sizes that do not add up", [](Position& p) { p.size[other(p, 2)] += 1; }},
        {"sizes that add up but not with the own hand",
         [](Position& p) {
             // The sum of the sizes stays the same, so only a comparison with the own hand can
             // reveal the mismatch.
             p.size[p.player] += 1;
             p.size[other(p, 0)] -= 1;
         }},
    };
    std::mt19937 rng(31);
    for (const Case& k : cases) {
        for (int n = 0; n < 40; n++) {
            // Staying within the eighth trick leaves each other seat at least one card, so giving
            // all their cards to a single seat cannot fit.
            Position p = randomPosition(rng, 28 + n % 4, 0.5);
            k.spoil(p);
            SCOPED_TRACE(std::string(k.name) + ", position " + std::to_string(n));
            double totals[jsNumCards];
            const int card = search(p, totals);
            EXPECT_EQ(card, lowestLegal(p));
            for (int c = 0; c < jsNumCards; c++) EXPECT_EQ(totals[c], 0.0);
        }
    }
}

// Unlike a wrong size, marks that disagree with the own hand must abort. The pattern is matched
// against the error output of the dying process, which ties it to the wording of the check.
TEST(HackerEndgameDeathTest, OwnCardsMustMatchTheHand) {
    std::mt19937 rng(41);
    Position p = randomPosition(rng, 28, 0.5);
    p.mayHave[p.hands[p.player].cards[0]] = bitOf((p.player + 1) % jsNumPlayers);
    EXPECT_DEATH(search(p), "own.num == hand.num");
}

// With 24 cards played three tricks remain, one more than the search accepts.
TEST(HackerEndgameDeathTest, OnlyForTheLastTwoTricks) {
    std::mt19937 rng(42);
    const Position p = randomPosition(rng, 24, 0.5);
    EXPECT_DEATH(search(p), "kMinPlayed <= state.fNumPlayed");
}

} // namespace
