// The card-play brain: its seeded generator, the forced and equal cards, the fallback choice, the
// card bookkeeping, the helpers of the tactics and the reason texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "BrainTable.h"
#include "CardList.h"
#include "CardNames.h"
#include "JassAssert.h"
#include "Reason.h"
#include "SchieberJasser.h"
#include "StrongRound.h"
#include "jsRules.h"

using namespace cardnames;

namespace {

constexpr uint64_t kModulus = 100000001;

uint64_t stepped(uint64_t seed) {
    return (seed * 97 + 12345678) % kModulus;
}

// The seed after the deal of a hand (natural cards).
uint64_t dealSeed(uint64_t seedBase, std::vector<int> hand) {
    std::sort(hand.begin(), hand.end());
    uint64_t seed = seedBase * 1000003 ^ 123456543;
    for (int c : hand) {
        const uint64_t cube = uint64_t(c) * uint64_t(c) * uint64_t(c);
        seed = ((seed ^ cube) * 103 + 12345679) % kModulus;
    }
    return seed;
}

// The shared table with this file's defaults; request() takes the legal cards in the tracker's
// numbering.
struct JasserTable : BrainTable {
    using BrainTable::BrainTable;

    void deal(const std::vector<int>& hand, jsPlayer seat = 0, jsPlayer first = 0) {
        BrainTable::deal(hand, seat, first);
    }

    void play(jsPlayer seat, int number) { playNumber(seat, number); }

    int request(std::initializer_list<int> legal) {
        view.fLegal = CardList();
        for (int c : legal) addCard(view.fLegal, c);
        int card = jsNoCard;
        brain->requestCard(card);
        return card;
    }

    uint8_t bit(jsPlayer s) const { return uint8_t(1u << s); }
};

const std::vector<int> kHand = {E6, E7, EU, R6, R7, RK, RA, S10, L8};

// A whole round: seat s holds the cards c with c % 4 = s; the brain asks for every own card
// (any card of its hand is taken as legal), the others play their lowest card; the trick's
// winner leads. after(played) runs after each card.
void playRound(JasserTable& t, jsPlayer brainSeat, jsTrump trump, std::vector<Choice>& choices,
               const std::function<void(int)>& after = nullptr) {
    std::vector<int> hands[jsNumPlayers];
    for (int c = 0; c < jsNumCards; ++c) hands[c % 4].push_back(c);
    t.deal(hands[brainSeat], brainSeat, 0);
    t.trump(trump);
    for (auto& h : hands) {
        for (int& c : h) c = t.n(c);
        std::sort(h.begin(), h.end());
    }
    for (int i = 0; i < jsNumCards; ++i) {
        const jsPlayer seat = t.toPlay();
        JASS_ASSERT(jsIsPlayer(seat));
        int card = hands[seat].front();
        if (seat == brainSeat) {
            t.view.fLegal = t.view.hand;
            t.brain->requestCard(card);
            choices.push_back({card, t.st().reason});
        }
        hands[seat].erase(std::find(hands[seat].begin(), hands[seat].end(), card));
        t.play(seat, card);
        if (after) after(i + 1);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The generator

TEST(JasserSeed, MixesHandTrumpAndCardsAsDefined) {
    for (uint64_t base : {uint64_t(0), uint64_t(1), uint64_t(987654321)}) {
        SCOPED_TRACE(base);
        JasserTable t(base);
        t.deal(kHand);
        const uint64_t dealt = dealSeed(base, kHand);
        EXPECT_EQ(t.st().seed, dealt);
        EXPECT_EQ(t.st().handSeed, dealt);
        t.trump(2);
        EXPECT_EQ(t.st().seed, dealt ^ (2 * 100001));
        const uint64_t before = t.st().seed;
        t.play(0, t.n(RA));
        EXPECT_EQ(t.st().seed, before ^ (uint64_t(t.n(RA)) * 1000001));
        EXPECT_EQ(t.st().handSeed, dealt);
    }
}

TEST(JasserSeed, RandomTakesOneStep) {
    JasserTable t(5);
    t.deal(kHand);
    t.trump(0);
    uint64_t seed = t.st().seed;
    for (int n : {1, 2, 7, 36}) {
        seed = stepped(seed);
        EXPECT_EQ(t.brain->random(n), int(seed % uint64_t(n)));
        EXPECT_EQ(t.st().seed, seed);
    }
}

TEST(JasserSeed, SameDealTrumpAndCardsGiveTheSameChoices) {
    auto run = [] {
        JasserTable t(3);
        std::vector<Choice> choices;
        playRound(t, 1, jsTrumpTopDown, choices);
        return choices;
    };
    const std::vector<Choice> first = run();
    EXPECT_EQ(run(), first);
    EXPECT_EQ(first.size(), 9u);
}

// ---------------------------------------------------------------------------------------------
// The top of the card choice

TEST(JasserRequest, OneLegalCardIsForced) {
    JasserTable t;
    t.deal(kHand);
    t.trump(0);
    const uint64_t seed = t.st().seed;
    EXPECT_EQ(t.request({t.n(RK)}), t.n(RK));
    EXPECT_EQ(t.st().reason, rsNoChoice);
    EXPECT_STREQ(t.brain->getReasonText(), "keine Wahl");
    EXPECT_EQ(t.st().seed, seed);
}

TEST(JasserRequest, TwoEquivalentCardsFollowTheSeedParity) {
    struct Case {
        const char* name;
        jsTrump trump;
        jsCard a, b; // natural
        bool equal;  // one colour, equal points, adjacent in the round's numbering
    };
    const Case cases[] = {
        {"trump six and seven", 0, E6, E7, true},
        {"side six and seven", 0, R6, R7, true},
        {"side King and Ace", 0, RK, RA, false},
        {"trump Ober and King", 0, EO, EK, false},
        {"side six and eight, not adjacent", 0, R6, R8, false},
        {"bottom-up Ace and King (0 and 4)", jsTrumpBottomUp, RA, RK, false},
        {"bottom-up eight and nine", jsTrumpBottomUp, R8, R9, false},
        {"top-down six and seven", jsTrumpTopDown, R6, R7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool seen[2] = {false, false};
        for (uint64_t base = 0; base < 40 && !(seen[0] && seen[1]); ++base) {
            JasserTable t(base);
            t.deal({E6, E7, EO, EK, R6, R7, R8, RK, RA});
            t.trump(c.trump);
            const uint64_t seed = t.st().seed;
            const int a = t.n(c.a), b = t.n(c.b);
            const int card = t.request({b, a});
            EXPECT_EQ(t.st().seed, seed);
            if (c.equal) {
                EXPECT_EQ(t.st().reason, rsEqual);
                EXPECT_EQ(card, seed % 2 == 0 ? std::min(a, b) : std::max(a, b));
            } else {
                // Not equal for the play: the tactic chain decides.
                EXPECT_NE(t.st().reason, rsEqual);
                EXPECT_TRUE(card == a || card == b);
            }
            seen[seed % 2] = true;
        }
        EXPECT_TRUE(seen[0] && seen[1]);
    }
}

// The tactics choose among the own cards; a legal list of other cards leaves every choice
// illegal, so the fallback answers.
TEST(JasserRequest, FallbackTakesTheLegalCardAtSeedModCount) {
    for (uint64_t base = 0; base < 10; ++base) {
        SCOPED_TRACE(base);
        JasserTable t(base);
        t.deal(kHand, 0, 0);
        t.trump(1);
        const int legal[] = {t.n(E8), t.n(R8), t.n(S6), t.n(SA), t.n(L6)};
        const uint64_t seed = t.st().seed;
        const int card = t.request({legal[0], legal[1], legal[2], legal[3], legal[4]});
        EXPECT_EQ(card, legal[seed % 5]);
        EXPECT_EQ(t.st().reason, rsRandom);
        EXPECT_EQ(t.st().cardToPlay, card);
        EXPECT_EQ(t.st().seed, seed);
        EXPECT_STREQ(t.brain->getReasonText(), "zufaellig");
    }
}

TEST(JasserRequestDeath, EmptyLegalListIsFatal) {
    JasserTable t;
    t.deal(kHand);
    t.trump(0);
    EXPECT_DEATH(t.request({}), "legal.num >= 1");
}

// ---------------------------------------------------------------------------------------------
// Bookkeeping

TEST(JasserKnowledge, TrumpSetsOwnCardsAndCounts) {
    struct Case {
        jsTrump trump;
        int trumpsOut, trumpsMine, fatOut;
    };
    const Case cases[] = {{0, 9, 3, 10}, {1, 9, 4, 10}, {jsTrumpTopDown, 0, 0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trump);
        JasserTable t;
        t.deal(kHand, 2, 1);
        t.trump(c.trump);
        const JasserState& s = t.st();
        EXPECT_EQ(s.numTrumpsOut, c.trumpsOut);
        EXPECT_EQ(s.numTrumpsMine, c.trumpsMine);
        EXPECT_EQ(s.numFatOut, c.fatOut);
        EXPECT_EQ(s.mySet, t.bit(2));
        EXPECT_EQ(s.othersSet, t.bit(0) | t.bit(1) | t.bit(3));
        EXPECT_EQ(s.opponentsSet, t.bit(1) | t.bit(3));
        EXPECT_EQ(s.myPartner, 0);
        EXPECT_EQ(s.nextPlayer, 3);
        EXPECT_EQ(s.prevPlayer, 1);
        EXPECT_EQ(s.trumpMaker, 1);
        EXPECT_FALSE(s.ourGame);
        for (jsCard c2 = 0; c2 < jsNumCards; ++c2) {
            const bool own = std::find(kHand.begin(), kHand.end(), c2) != kHand.end();
            EXPECT_EQ(s.mayHaveCard[t.n(c2)], own ? s.mySet : s.othersSet) << c2;
        }
        int count[4] = {};
        for (int i = 0; i < t.view.hand.num; ++i) count[jsColorOf(t.view.hand.cards[i])]++;
        for (jsColor col = 0; col < 4; ++col) {
            EXPECT_EQ(s.numMine[col], count[col]);
            EXPECT_EQ(s.isVoid[2][col] != 0, count[col] == 0);
            EXPECT_EQ(s.isVoid[1][col], 0);
        }
    }
}

TEST(JasserKnowledge, ShiftedTrumpIsMadeByThePartnerOfTheFirstPlayer) {
    JasserTable t;
    t.deal(kHand, 0, 3);
    t.round.doTrump(jsNoTrump);
    t.trump(2);
    EXPECT_EQ(t.st().trumpMaker, 1);
}

TEST(JasserKnowledge, NotFollowingShowsAVoid) {
    JasserTable t;
    t.deal(kHand, 0, 1);
    t.trump(0);
    // Seat 1 leads Schilte, seat 2 discards Rose, seat 3 discards Schaelle.
    t.play(1, t.n(S6));
    t.play(2, t.n(R8));
    t.play(3, t.n(L6));
    const JasserState& s = t.st();
    for (jsRank r = 0; r < 9; ++r) {
        const int c = jsCardOf(Schilte, r);
        if (s.mayHaveCard[c] == 0 || s.mayHaveCard[c] == s.mySet) continue;
        EXPECT_EQ(s.mayHaveCard[c] & (t.bit(2) | t.bit(3)), 0) << r;
        EXPECT_NE(s.mayHaveCard[c] & t.bit(1), 0) << r;
    }
    EXPECT_EQ(s.isVoid[2][Schilte], 1);
    EXPECT_EQ(s.isVoid[3][Schilte], 1);
    EXPECT_EQ(s.firstDiscard[2], Rose);
    EXPECT_EQ(s.firstDiscard[3], Schaelle);
    EXPECT_EQ(s.secondDiscard[2], -1);
    EXPECT_EQ(s.mayHaveCard[t.n(S6)], 0);
    EXPECT_EQ(s.trickBestBefore, t.n(S6));
    t.play(0, t.n(S10));
    EXPECT_EQ(s.trickBestBefore, jsNoCard);

    // Seat 0 won with the ten and leads Schaelle: seat 2 discards Rose again.
    t.play(0, t.n(L8));
    t.play(1, t.n(L7));
    t.play(2, t.n(R9));
    EXPECT_EQ(s.firstDiscard[2], Rose);
    EXPECT_EQ(s.secondDiscard[2], -1); // the same colour again
    EXPECT_EQ(s.isVoid[2][Schaelle], 1);
}

TEST(JasserKnowledge, TrumpLedKeepsTheLoneUnderPossible) {
    JasserTable t;
    t.deal({R6, R7, R8, RK, RA, S10, SA, L8, LA}, 0, 1);
    t.trump(0);
    t.play(1, t.n(E6));
    t.play(2, t.n(S6)); // seat 2 shows no trump but the Under
    const JasserState& s = t.st();
    EXPECT_NE(s.mayHaveCard[kTrumpJack] & t.bit(2), 0);
    for (int c = 0; c < kTrumpJack; ++c) {
        if (s.mayHaveCard[c] != 0) {
            EXPECT_EQ(s.mayHaveCard[c] & t.bit(2), 0) << c;
        }
    }
    EXPECT_EQ(s.isVoid[2][0], 1);
    EXPECT_EQ(s.numTrumpsOut, 8);
    EXPECT_EQ(s.trumpsPlayed[1], 1);
}

TEST(JasserKnowledge, UnderTrumpingShowsOnlyTrumps) {
    JasserTable t;
    t.deal(kHand, 0, 1);
    t.trump(0);
    t.play(1, t.n(S6));
    t.play(2, t.n(EA)); // trumps with the Ace
    t.play(3, t.n(E8)); // and seat 3 goes under it
    const JasserState& s = t.st();
    for (int c = 9; c < jsNumCards; ++c) EXPECT_EQ(s.mayHaveCard[c] & t.bit(3), 0) << c;
    for (jsColor col = 1; col < 4; ++col) EXPECT_EQ(s.isVoid[3][col], 1);
    EXPECT_EQ(s.firstDiscard[3], -1); // a trump is no discard
    // Trumping over a side lead says nothing of the side colour.
    EXPECT_EQ(s.isVoid[2][Schilte], 0);
    EXPECT_EQ(s.numTrumpsOut, 7);
    EXPECT_EQ(s.trumpsPlayed[2], 1);
    EXPECT_EQ(s.trumpsPlayed[3], 1);
}

TEST(JasserKnowledge, CardsFromThe32ndOnChangeNothing) {
    JasserTable t;
    std::vector<Choice> choices;
    JasserState at31;
    playRound(t, 0, jsTrumpTopDown, choices, [&](int played) {
        if (played == 31) at31 = t.st();
        if (played >= 32) {
            EXPECT_EQ(t.st().seed, at31.seed) << played;
            EXPECT_EQ(std::memcmp(t.st().mayHaveCard, at31.mayHaveCard, jsNumCards), 0) << played;
            EXPECT_EQ(t.st().numFatOut, at31.numFatOut) << played;
        }
    });
    EXPECT_EQ(t.round.fNumPlayed, jsNumCards);
}

TEST(JasserKnowledge, FatCardsAndOwnColoursCountDown) {
    JasserTable t;
    t.deal(kHand, 0, 0);
    t.trump(0);
    t.play(0, t.n(RA));
    t.play(1, t.n(R10));
    t.play(2, t.n(RU));
    t.play(3, t.n(R9));
    EXPECT_EQ(t.st().numFatOut, 8);
    EXPECT_EQ(t.st().numMine[Rose], 3);
}

TEST(JasserKnowledge, ReverseRanksMirrorsEveryColour) {
    JasserTable t;
    t.rules.trumpFactor[jsTrumpSlalomTop] = 1;
    t.deal(kHand, 0, 0);
    t.trump(jsTrumpSlalomTop);
    uint8_t before[jsNumCards];
    std::memcpy(before, t.st().mayHaveCard, jsNumCards);
    t.brain->reverseRanks();
    for (int c = 0; c < jsNumCards; ++c)
        EXPECT_EQ(t.st().mayHaveCard[c], before[reverseRank(c)]) << c;
}

// ---------------------------------------------------------------------------------------------
// Helpers of the tactics

TEST(JasserHelpers, ColourCodeWalksFromTheTop) {
    JasserTable t;
    t.deal({RA, R10, E6, E7, E8, S6, S7, S8, L6}, 0, 1);
    t.trump(0);
    // Rose from the top: Ace own, King played, Ober, Under others, ten own, nine..six others.
    t.play(1, t.n(RK));
    EXPECT_EQ(t.brain->colourCode(Rose), 0b110010000);
    // Schaelle: only the six is own.
    EXPECT_EQ(t.brain->colourCode(Schaelle), 0b1000000001);
}

TEST(JasserHelpers, SureTricksCountOwnTopsOrTheWholeColour) {
    struct Case {
        const char* name;
        std::vector<int> hand;
        jsTrump trump;
        int sure;
    };
    const Case cases[] = {
        // Rose Ace, King: two tops; Schilte six: none; trumps do not count.
        {"two tops", {RA, RK, S6, E6, E7, E8, E9, E10, EU}, 0, 2},
        // Rose Ace, Ober: one top, the Ober follows a card of another seat.
        {"top and a gap", {RA, RO, S6, E6, E7, E8, E9, E10, EU}, 0, 1},
        // Without a colour trump every colour is a side colour.
        {"top-down Eichle tops", {EA, EK, EO, S6, R6, R7, R8, R9, R10}, jsTrumpTopDown, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JasserTable t;
        t.deal(c.hand, 0, 0);
        t.trump(c.trump);
        EXPECT_EQ(t.brain->countSureTricks(), c.sure);
    }
    // A colour of which every card still out is own counts whole.
    JasserTable t;
    t.deal({R6, R7, R8, R9, R10, RU, RO, RK, RA}, 0, 1);
    t.trump(0);
    EXPECT_EQ(t.brain->countSureTricks(), 9);
}

TEST(JasserHelpers, PickLowCardDrawsAmongOwnLowRanks) {
    JasserTable t(7);
    t.deal({R6, R8, RK, S10, SA, E6, E7, E8, L6}, 0, 0);
    t.trump(0);
    uint64_t seed = t.st().seed;
    // Schilte has no card of ranks 0..3: nothing, no draw.
    EXPECT_EQ(t.brain->pickLowCard(Schilte), jsNoCard);
    EXPECT_EQ(t.st().seed, seed);
    seed = stepped(seed);
    const int low[] = {t.n(R6), t.n(R8)};
    EXPECT_EQ(t.brain->pickLowCard(Rose), low[seed % 2]);
    EXPECT_EQ(t.st().seed, seed);
}

TEST(JasserHelpers, PickEquivalentWalksOwnRunsOnly) {
    JasserTable t(11);
    // Trump Eichle: own Ace, Nell, Under; Rose: own ten, Under, Ober with the nine and the King
    // out; Schilte: own eight, nine, Under with the ten out.
    t.deal({EA, E9, EU, R10, RU, RO, S8, S9, SU}, 0, 0);
    t.trump(0);
    // The Under is never part of a trump run; Ace 11 and Nell 14 points decide.
    EXPECT_EQ(t.brain->pickEquivalentUp(t.n(EA), +1), t.n(E9));
    EXPECT_EQ(t.brain->pickEquivalentUp(t.n(EA), -1), t.n(EA));
    // Ten 10, Under 2, Ober 3: the cheapest and the dearest of the run around the Under.
    EXPECT_EQ(t.brain->pickEquivalent(t.n(RU), -1), t.n(RU));
    EXPECT_EQ(t.brain->pickEquivalent(t.n(RU), +1), t.n(R10));
    // Eight and nine are worth nothing: the draw decides, the ten of another seat stops the walk,
    // one draw per own card met.
    const uint64_t seed = t.st().seed;
    const int pick = t.brain->pickEquivalentUp(t.n(S8), -1);
    EXPECT_TRUE(pick == t.n(S8) || pick == t.n(S9)) << pick;
    EXPECT_EQ(t.st().seed, stepped(stepped(seed)));
}

TEST(JasserHelpers, DiscardTakesTheRejectsCardWithoutAStep) {
    JasserTable t(2);
    t.deal(kHand, 0, 1);
    t.trump(0);
    t.play(1, t.n(S6));
    const uint64_t seed = t.st().seed;
    t.brain->discard(29, -1.0);
    const JasserState& s = t.st();
    EXPECT_EQ(s.seed, seed);
    ASSERT_NE(s.cardToPlay, jsNoCard);
    EXPECT_EQ(s.reason, rsThrowAway);
    EXPECT_EQ(s.mayHaveCard[s.cardToPlay], s.mySet);
}

// ---------------------------------------------------------------------------------------------
// Reason texts

TEST(JasserReasons, TextsAreFixed) {
    struct Case {
        Reason code;
        const char* text;
    };
    const Case cases[] = {
        {rsNoReason, ""},
        {rsNoChoice, "keine Wahl"},
        {rsEqual, "kommt nicht darauf an"},
        {rsRandom, "zufaellig"},
        {rsStrongestTrump, "1. staerksten Trumpf ausspielen"},
        {rsOnlyTrumps, "1. habe nur noch Truempfe"},
        {rsStayLow, "2. tief bleiben"},
        {rsSmearPartnerTrumps, "2. vorschmieren, weil Partner Trumpf haben kann"},
        {rsLastTrumps, "234. Letzte Truempfe aufbrauchen"},
        {rsCannotTake4, "4. kann nicht stechen"},
        {rsKeepAce, "4. As noch aufsparen"},
        {rsSearch, "Suche"},
    };
    for (const Case& c : cases) EXPECT_STREQ(reasonText[c.code], c.text) << c.code;
    for (int code = 1; code < kNumReasons; ++code) EXPECT_STRNE(reasonText[code], "") << code;
    EXPECT_STREQ(getReasonText(-1), "");
    EXPECT_STREQ(getReasonText(kNumReasons), "");
}
