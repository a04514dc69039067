// The card-play brain in the second, third and fourth seat of a trick: small fixed positions, one
// or a few per tactic family, then whole rounds of four brains.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "BrainTable.h"
#include "CardList.h"
#include "CardNames.h"
#include "Conventions.h"
#include "Reason.h"
#include "SchieberJasser.h"
#include "StrongRound.h"
#include "jsRules.h"

using namespace cardnames;

namespace {

// The shared table; cards are named in the natural numbering, the legal list of a request is
// the tracker's.
struct FollowTable : BrainTable {
    using BrainTable::BrainTable;

    // Deals the hand to `seat`, sets the trump and plays the cards in turn (the brain's own
    // among them).
    void setUp(jsTrump trump, jsPlayer seat, jsPlayer first, const std::vector<int>& hand,
               const std::vector<int>& cards) {
        deal(hand, seat, first);
        BrainTable::trump(trump);
        for (int c : cards) play(c);
    }

    void play(jsCard natural) {
        const jsPlayer seat = toPlay();
        playNumber(seat, n(natural));
    }

    // The brain's card (natural) for its turn.
    jsCard request() {
        EXPECT_EQ(toPlay(), view.seat);
        round.legalCards(view.hand, view.fLegal);
        int card = jsNoCard;
        brain->requestCard(card);
        return round.translateOut(card);
    }

    bool isLegal(jsCard natural) const {
        return containsCard(view.fLegal, round.translateIn(natural));
    }
    uint64_t seed() const { return brain->state().seed; }
    Reason reason() const { return brain->state().reason; }
};

// One position: the brain's hand, the cards before its turn, and the answer (X: any legal card).
struct Case {
    const char* name;
    jsTrump trump;
    jsPlayer seat, first;
    std::vector<int> hand;
    std::vector<int> cards;
    jsCard card;
    Reason reason;
};

void runCases(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        FollowTable t;
        t.setUp(c->trump, c->seat, c->first, c->hand, c->cards);
        const jsCard card = t.request();
        EXPECT_EQ(t.reason(), c->reason);
        EXPECT_TRUE(t.isLegal(card)) << card;
        if (c->card != X) {
            EXPECT_EQ(card, c->card);
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The second seat

TEST(FollowSecondSeat, FixedPositions) {
    // clang-format off
    const Case cases[] = {
        {"unbeatable side Ace without a colour trump: the cheapest card",
         jsTrumpTopDown, 1, 0, {R6, R10, RK, S6, S7, L6, L7, E6, E7}, {RA}, R6, rsThrowAway},
        {"unbeatable trump Nell: the cheapest trump",
         0, 1, 0, {E6, EK, R6, R7, S6, S7, L6, L7, LA}, {E9}, E6, rsThrowAway},
        {"a cheap smear for the partner does not stand: the six trumps the Ace",
         0, 1, 0, {E6, R6, R7, S6, S7, S8, L6, L7, L8}, {RA}, E6, rsTrumpTheAce},
        {"a smear worth ten stands",
         0, 1, 0, {E6, R10, S6, S7, S8, L6, L7, L8, LA}, {RA}, R10, rsSmearPartnerTrumps},
        {"the top two of the colour: the Bock takes",
         0, 1, 0, {RA, RK, R7, S6, S7, S8, L6, L7, L8}, {R6}, RA, rsTakeWithBock},
        // Seat 0 wins the first trick with the King; seats 2 and 3 showed no Rose.
        {"nobody else holds the colour: the lowest card above the lead",
         jsTrumpTopDown, 1, 0, {R8, R10, RA, S7, S8, L7, L8, E6, E7},
         {RK, R8, S6, L6, R9}, R10, rsNobodyElse},
        {"early trick without a colour trump: smear ahead of the partner",
         jsTrumpTopDown, 1, 0, {R7, R9, RK, S6, S7, L6, L7, E6, E7}, {R6}, R7, rsSmearAhead},
    };
    // clang-format on
    runCases(std::begin(cases), std::end(cases));
}

TEST(FollowSecondSeat, OnlyTwoTakesWithOneOfTheTopPairBySeedBit12) {
    bool seen[2] = {false, false};
    for (uint64_t base = 0; base < 60 && !(seen[0] && seen[1]); ++base) {
        SCOPED_TRACE(base);
        FollowTable t(base);
        t.setUp(jsTrumpTopDown, 1, 0, {RA, RK, S6, S7, S8, L6, L7, L8, E6}, {R9});
        const bool b = (t.seed() >> 12) & 1;
        EXPECT_EQ(t.request(), b ? RA : RK);
        EXPECT_EQ(t.reason(), rsOnlyTwo);
        seen[b] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST(FollowSecondSeat, ConfusionAfterTheUnderOpeningFollowsSeedBit5) {
    bool seen[2] = {false, false};
    for (uint64_t base = 0; base < 60 && !(seen[0] && seen[1]); ++base) {
        SCOPED_TRACE(base);
        FollowTable t(base);
        t.setUp(0, 1, 0, {EA, E9, R6, R7, S6, S7, L6, L7, L8}, {EU});
        const bool bit5 = (t.seed() >> 5) & 1;
        // With the bit the Nell, else the cheaper Ace as a throw-away under the Under.
        EXPECT_EQ(t.request(), bit5 ? E9 : EA);
        EXPECT_EQ(t.reason(), bit5 ? rsConfuse : rsThrowAway);
        seen[bit5] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST(FollowSecondSeat, UndoneSmearLeavesNoTrace) {
    // The smear would give the Rose six (no points): it is undone and the trump takes.
    FollowTable t(4);
    t.setUp(0, 1, 0, {E6, R6, R7, S6, S7, S8, L6, L7, L8}, {RA});
    t.brain->discard(35, 1.0);
    ASSERT_NE(t.brain->state().cardToPlay, jsNoCard);
    EXPECT_LT(t.round.cardPoints[t.brain->state().cardToPlay], 10);
    const uint64_t seed = t.seed();
    EXPECT_EQ(t.request(), E6);
    EXPECT_EQ(t.reason(), rsTrumpTheAce);
    // Only the trump's equivalence draw moved the seed.
    EXPECT_EQ(t.seed(), (seed * 97 + 12345678) % 100000001);
}

// ---------------------------------------------------------------------------------------------
// The third seat

TEST(FollowThirdSeat, FixedPositions) {
    // clang-format off
    const Case cases[] = {
        {"an opponent's Ace the brain cannot beat: the cheapest card",
         jsTrumpTopDown, 2, 0, {R7, R10, S6, S7, L6, L7, E6, E7, E8}, {R6, RA}, R7, rsCannotTakeDiscard},
        {"the partner's Ace nobody can beat: smear",
         jsTrumpTopDown, 2, 0, {R7, R10, S6, S7, L6, L7, E6, E7, E8}, {RA, R6}, R10, rsCannotTakeSmear},
        {"the partner's Ace in the first trick: the King signal",
         jsTrumpTopDown, 2, 0, {R7, RK, S6, S7, L6, L7, E6, E7, E8}, {RA, R6}, RK, rsKingSignal},
        {"the highest card above the opponent's",
         jsTrumpTopDown, 2, 0, {R7, R10, RK, S6, S7, L6, L7, E6, E7}, {R6, R9}, RK, rsHighestCard},
        // Five trumps, the partner's game: the trumps take, the ten by the equivalence draw.
        {"last trumps: the dearest of the lowest run",
         0, 2, 0, {E6, E7, E8, E10, EU, S6, S7, L6, L7}, {R6, R7}, E10, rsLastTrumps},
        {"a trick of five points is not worth a trump",
         0, 2, 0, {E6, EK, EA, S6, S7, S8, L6, L7, L8}, {RU, RO}, L6, rsSaveTrump3},
    };
    // clang-format on
    runCases(std::begin(cases), std::end(cases));
}

TEST(FollowThirdSeat, BockAgreementSuppressesTheKingSignal) {
    Conventions bock;
    bock.unshiftedStartWithBock = true;
    FollowTable t;
    t.brain->setConventions(&bock);
    t.setUp(jsTrumpTopDown, 2, 0, {R7, RK, S6, S7, L6, L7, E6, E7, E8}, {RA, R6});
    t.request();
    EXPECT_EQ(t.reason(), rsCannotTakeSmear);
}

// ---------------------------------------------------------------------------------------------
// The fourth seat

TEST(FollowFourthSeat, FixedPositions) {
    // clang-format off
    const Case cases[] = {
        // The same cards give points into the own trick and none to the opponents.
        {"partner owns, no card beats",
         jsTrumpTopDown, 3, 0, {R8, R9, S6, S7, L6, L7, E6, E7, E8}, {R6, R10, R7}, R8, rsCannotTake4},
        {"partner owns, every card beats",
         jsTrumpTopDown, 3, 0, {RU, RO, RA, S6, S7, L6, L7, E6, E7}, {R6, R10, R7}, RO, rsMustTake4},
        {"partner owns, some cards beat: smear",
         jsTrumpTopDown, 3, 0, {R8, RA, S6, S7, L6, L7, E6, E7, E8}, {R6, R10, R7}, R8, rsSmear4},
        {"opponent owns, every card beats",
         jsTrumpTopDown, 3, 0, {RU, RO, RA, S6, S7, L6, L7, E6, E7}, {R6, R7, R10}, RO, rsMustTake4},
        {"opponent owns, no card beats",
         jsTrumpTopDown, 3, 0, {R8, R9, S6, S7, L6, L7, E6, E7, E8}, {R6, R7, R10}, R9, rsCannotTake4},
        {"first trick, the Ace would take nothing: it stays in hand",
         jsTrumpTopDown, 3, 0, {R8, RA, S6, S7, L6, L7, E6, E7, E8}, {R7, R6, R9}, R8, rsKeepAce},
        {"the trump ten takes the opponent's Ace",
         0, 3, 0, {E6, E10, S6, S7, S8, SA, L6, L7, L8}, {R6, R7, RA}, E10, rsTrump4},
        {"a trick worth nothing is not trumped",
         0, 3, 0, {E6, E10, S6, S7, S8, SA, L6, L7, L8}, {R6, R7, R9}, L6, rsSaveTrump4},
    };
    // clang-format on
    runCases(std::begin(cases), std::end(cases));
}

TEST(FollowFourthSeat, PartnerWithoutTrumpsGetsTheDearestWinner) {
    struct Trick1 {
        const char* name;
        jsCard partnerCard; // on the Under lead
        jsCard card;
    };
    // Seat 0 leads the trump Under; the brain (seat 3) holds no trump. In the second trick
    // seat 0 leads the Rose nine: with a partner who showed no trump the King (4 points) goes
    // in, else the Under (2 points), the lowest winner.
    const Trick1 cases[] = {
        {"partner showed no trump", S6, RK},
        {"partner followed with a trump", E7, RU},
    };
    for (const Trick1& c : cases) {
        SCOPED_TRACE(c.name);
        FollowTable t;
        t.setUp(0, 3, 0, {L6, R8, RU, RK, S7, S8, L7, L8, LA},
                {EU, c.partnerCard, E6, L6, R9, R6, R7});
        EXPECT_EQ(t.request(), c.card);
        EXPECT_EQ(t.reason(), rsTakeNoTrump4);
    }
}

// ---------------------------------------------------------------------------------------------
// Whole rounds

namespace {

// Four brains, each with its own tracker and view, play a dealt round with legal cards.
struct Round4 {
    jsRules rules;
    bool coiffeurPlayed[kMaxCoiffeurVariants][jsNumTeams] = {};
    StrongRound rounds[jsNumPlayers];
    SeatView views[jsNumPlayers];
    std::unique_ptr<SchieberJasser> brains[jsNumPlayers];

    struct Choice {
        jsPlayer seat;
        int position;
        jsCard card;
        Reason reason;
        bool operator==(const Choice&) const = default;
    };

    Round4() {
        rules.init();
        for (auto& b : brains) b = std::make_unique<SchieberJasser>(0, false, false);
    }

    std::vector<Choice> play(uint64_t dealSeed, jsTrump trump, jsPlayer first) {
        std::vector<int> deck(jsNumCards);
        for (int c = 0; c < jsNumCards; ++c) deck[c] = c;
        std::mt19937 gen{uint32_t(dealSeed)};
        for (int i = jsNumCards - 1; i > 0; --i) std::swap(deck[i], deck[gen() % uint32_t(i + 1)]);
        for (int p = 0; p < jsNumPlayers; ++p) {
            rounds[p] = StrongRound(rules);
            rounds[p].coiffeurPlayed = coiffeurPlayed;
            rounds[p].newGame();
            rounds[p].doDeal(first);
            views[p] = SeatView();
            views[p].seat = p;
            for (int i = 0; i < jsNumHandCards; ++i) addCard(views[p].dealtHand, deck[9 * p + i]);
            views[p].hand = views[p].dealtHand;
            brains[p]->newRound(&rounds[p], &views[p]);
        }
        for (int p = 0; p < jsNumPlayers; ++p) {
            rounds[p].doTrump(trump);
            CardList::translate(views[p].dealtHand, trump);
            CardList::translate(views[p].hand, trump);
            brains[p]->notifyTrump();
        }
        std::vector<Choice> choices;
        for (int i = 0; i < jsNumCards; ++i) {
            const StrongRound& r = rounds[0];
            const jsPlayer seat = i == 0       ? r.fFirstPlayer
                                  : i % 4 == 0 ? r.fTrickOwner
                                               : jsNextPlayer(r.fPlayerHistory[i - 1]);
            SeatView& v = views[seat];
            rounds[seat].legalCards(v.hand, v.fLegal);
            int card = jsNoCard;
            brains[seat]->requestCard(card);
            EXPECT_TRUE(containsCard(v.fLegal, card));
            choices.push_back({seat, i % 4, card, brains[seat]->state().reason});
            CardList::removeCard(v.hand, card);
            for (int p = 0; p < jsNumPlayers; ++p) {
                rounds[p].doCard(seat, card);
                brains[p]->notifyCard(seat, card);
            }
        }
        return choices;
    }
};

// The reasons a seat may give in its trick position. A following seat's chain always settles
// on a legal card: the random fallback would mean a tactic chose an illegal one.
bool fitsPosition(int position, Reason reason) {
    if (reason == rsNoChoice || reason == rsEqual) return true;
    switch (position) {
    case 1:
        return (reason >= rsStayLow && reason <= rsSlalomBock) || reason == rsLastTrumps;
    case 2:
        return (reason >= rsKingSignal && reason <= rsSaveTrump3) || reason == rsTrump4;
    case 3:
        return reason == rsConfuse || reason == rsLastTrumps ||
               (reason >= rsCannotTake4 && reason <= rsKeepAce);
    default:
        return true;
    }
}

} // namespace

TEST(FollowRounds, SameDealPlaysTheSameWithReasonsOfTheSeat) {
    for (jsTrump trump = 0; trump <= jsTrumpBottomUp; ++trump) {
        for (uint64_t deal = 0; deal < 30; ++deal) {
            SCOPED_TRACE(::testing::Message() << "trump " << trump << " deal " << deal);
            Round4 a, b;
            const auto first = a.play(deal, trump, jsPlayer(deal % 4));
            ASSERT_FALSE(HasFailure());
            EXPECT_EQ(b.play(deal, trump, jsPlayer(deal % 4)), first);
            for (const auto& c : first)
                EXPECT_TRUE(fitsPosition(c.position, c.reason))
                    << "seat position " << c.position << " reason " << c.reason;
        }
    }
}
