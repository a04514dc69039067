// The lead: the opening trump leads, the trump pulls, the side-colour lead, the wall of Bocks and
// the low opening without a colour trump, and the tables they read.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "BrainTable.h"
#include "CardList.h"
#include "CardNames.h"
#include "Conventions.h"
#include "LeadTables.h"
#include "SchieberJasser.h"
#include "StrongRound.h"
#include "jsRules.h"

using namespace cardnames;

namespace {

// The shared table with its own conventions. Cards given to play() and expected from lead() are
// natural; the brain sees the round's numbering.
struct LeadTable : BrainTable {
    Conventions conventions;

    explicit LeadTable(uint64_t seedBase = 0) : BrainTable(seedBase) {
        brain->setConventions(&conventions);
    }

    void trump(jsTrump t, bool shifted = false) {
        if (shifted) round.doTrump(jsNoTrump);
        BrainTable::trump(t);
    }

    void play(jsPlayer seat, jsCard natural) { playNumber(seat, n(natural)); }

    // The brain's card (natural) for the current request, every card of its hand legal.
    jsCard lead() {
        view.fLegal = view.hand;
        int card = jsNoCard;
        brain->requestCard(card);
        return round.translateOut(card);
    }

    Reason reason() const { return brain->state().reason; }
};

// ---------------------------------------------------------------------------------------------
// A seeded deal played out: the brain at one seat, the others play their first legal card.

struct Lead {
    int card;
    Reason reason;
    bool operator==(const Lead&) const = default;
};

std::vector<Lead> playDeal(uint64_t dealSeed, jsTrump trump, bool shifted, jsPlayer brainSeat,
                           const Conventions& conventions) {
    std::mt19937 rng{uint32_t(dealSeed)};
    int deck[jsNumCards];
    for (int c = 0; c < jsNumCards; ++c) deck[c] = c;
    for (int i = jsNumCards - 1; i > 0; --i) std::swap(deck[i], deck[rng() % uint32_t(i + 1)]);
    const jsPlayer first = jsPlayer(dealSeed % jsNumPlayers);
    CardList hands[jsNumPlayers];
    for (int i = 0; i < jsNumCards; ++i) addCard(hands[i % jsNumPlayers], deck[i]);

    LeadTable t(dealSeed);
    t.conventions = conventions;
    std::vector<int> own(hands[brainSeat].cards, hands[brainSeat].cards + jsNumHandCards);
    t.deal(own, brainSeat, first);
    t.trump(trump, shifted);
    for (CardList& h : hands) CardList::translate(h, trump);

    std::vector<Lead> leads;
    for (int i = 0; i < jsNumCards; ++i) {
        const jsPlayer seat = i == 0       ? first
                              : i % 4 == 0 ? t.round.fTrickOwner
                                           : jsNextPlayer(t.round.fPlayerHistory[i - 1]);
        CardList legal;
        t.round.legalCards(hands[seat], legal);
        int card = legal.cards[0];
        if (seat == brainSeat) {
            t.view.fLegal = legal;
            t.brain->requestCard(card);
            if (i % 4 == 0) leads.push_back({card, t.reason()});
        }
        CardList::removeCard(hands[seat], card);
        t.play(seat, t.round.translateOut(card));
    }
    return leads;
}

Conventions withRule(int openingShiftedTrump) {
    Conventions c;
    c.openingShiftedTrump = openingShiftedTrump;
    return c;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The first lead of a colour-trump round

TEST(LeadOpeningTrump, FollowsTheOpeningConvention) {
    struct Case {
        const char* name;
        std::vector<int> hand;
        int rule;
        jsCard card;
        Reason reason;
    };
    const Case cases[] = {
        {"Under second, rule 1", {E6, EU, R7, R8, S7, S9, L6, L7, L8}, 1, E6, rsUnderSecond},
        {"Under second, rule 2", {E6, EU, R7, R8, S7, S9, L6, L7, L8}, 2, E6, rsUnderSecond},
        {"Under second, rule 0", {E6, EU, R7, R8, S7, S9, L6, L7, L8}, 0, EU, rsStrongestTrump},
        {"Under alone shows a side card below the ten",
         {EU, R6, R8, R10, RA, S7, SK, L9, LO},
         1,
         R8,
         rsShowLoneUnder},
        {"Under alone, rule 0", {EU, R6, R8, R10, RA, S7, SK, L9, LO}, 0, EU, rsStrongestTrump},
        {"Ace third, rule 2", {E6, E10, EA, R7, R8, S7, S9, L6, L7}, 2, E6, rsAceThird},
        {"Ace third, rule 1", {E6, E10, EA, R7, R8, S7, S9, L6, L7}, 1, EA, rsStrongestTrump},
        {"Nell third, rule 2", {E6, E10, E9, R7, R8, S7, S9, L6, L7}, 2, E9, rsStrongestTrump},
        {"no trump: the King under the side Ace",
         {RA, RK, R6, S6, S7, S8, L6, L7, L9},
         1,
         RK,
         rsNoTrumpHeld},
        {"no trump, lone side Ace", {RA, R6, S6, S7, S8, SK, L6, L7, L9}, 1, SK, rsNoTrumpHeld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeadTable t;
        t.conventions.openingShiftedTrump = c.rule;
        t.deal(c.hand, 0, 0);
        t.trump(Eichle);
        EXPECT_EQ(t.lead(), c.card);
        EXPECT_EQ(t.reason(), c.reason);
    }
}

// ---------------------------------------------------------------------------------------------
// Leads after the first trick in a colour-trump round

namespace {

// Trump Eichle, seat 1 leads Schilte six, seven, eight and the brain (fourth) takes the trick
// with `take`; endgame when both teams need only 50 points.
void afterSchilteTrick(LeadTable& t, const std::vector<int>& hand, jsCard take,
                       bool endgame = false) {
    t.deal(hand, 0, 1);
    if (endgame) t.round.fPointsNeeded[0] = t.round.fPointsNeeded[1] = 50;
    t.trump(Eichle);
    t.play(1, S6);
    t.play(2, S7);
    t.play(3, S8);
    t.play(0, take);
}

} // namespace

TEST(LeadAfterFirstTrick, OnlyTrumpsLeft) {
    {
        SCOPED_TRACE("eight trumps without the Under: the Nell");
        LeadTable t;
        afterSchilteTrick(t, {E6, E7, E8, E10, EO, EK, EA, E9, SA}, SA);
        ASSERT_EQ(t.round.fTrickOwner, 0);
        EXPECT_EQ(t.lead(), E9);
        EXPECT_EQ(t.reason(), rsOnlyTrumps);
    }
    {
        SCOPED_TRACE("the Under played: the cheapest of the run below the Nell");
        LeadTable t;
        afterSchilteTrick(t, {E6, E7, E8, E10, EO, EK, EA, E9, EU}, EU);
        ASSERT_EQ(t.round.fTrickOwner, 0);
        const jsCard card = t.lead();
        EXPECT_TRUE(card == E6 || card == E7 || card == E8) << card;
        EXPECT_EQ(t.reason(), rsOnlyTrumps);
    }
    {
        SCOPED_TRACE("endgame: the top trump even with side cards");
        LeadTable t;
        afterSchilteTrick(t, {EU, E6, SA, R6, R7, R8, L6, L7, L8}, SA, true);
        ASSERT_TRUE(t.brain->state().endgame);
        EXPECT_EQ(t.lead(), EU);
        EXPECT_EQ(t.reason(), rsOnlyTrumps);
    }
}

TEST(LeadAfterFirstTrick, PullsTheLastTrumpThePartnerCannotHold) {
    // Seat 1 leads the trump seven, both other seats show no trump, the brain takes with the
    // Under: the six is the one trump left outside and only seat 1 can hold it.
    LeadTable t;
    t.deal({EU, E9, EA, EK, EO, E10, E8, RK, SA}, 0, 1);
    t.trump(Eichle);
    t.play(1, E7);
    t.play(2, L6);
    t.play(3, L7);
    t.play(0, EU);
    ASSERT_EQ(t.round.fTrickOwner, 0);
    EXPECT_EQ(t.lead(), E9);
    EXPECT_EQ(t.reason(), rsLastTrump);
}

TEST(LeadAfterFirstTrick, SideColourLeads) {
    {
        SCOPED_TRACE("no trump held: the Ace over the own King, a Bock");
        LeadTable t;
        afterSchilteTrick(t, {RA, RK, R6, SA, S9, L9, L10, LU, L6}, SA);
        EXPECT_EQ(t.lead(), RA);
        EXPECT_EQ(t.reason(), rsBock);
    }
    // Seat 1 leads the trump eight, the partner shows no trump, the brain takes with the Under
    // and keeps two small trumps: the Ace's lead gives way to a small trump unless the brain
    // pulls trumps first, which it does by seed bits 3 and 4.
    bool seen[2] = {false, false};
    for (uint64_t base = 0; base < 64 && !(seen[0] && seen[1]); ++base) {
        SCOPED_TRACE(base);
        LeadTable t(base);
        t.deal({E6, E7, EU, RA, RK, R6, S9, L9, L10}, 0, 1);
        t.trump(Eichle);
        t.play(1, E8);
        t.play(2, L6);
        t.play(3, E10);
        t.play(0, EU);
        ASSERT_EQ(t.round.fTrickOwner, 0);
        const uint64_t seed = t.brain->state().seed;
        const bool bit3 = (seed >> 3) & 1, bit4 = (seed >> 4) & 1;
        if (bit3 == bit4) seen[bit3] = true;
        const jsCard card = t.lead();
        if (!bit3 && !bit4) {
            EXPECT_EQ(card, E6);
            EXPECT_EQ(t.reason(), rsTrumpForAce);
        } else if (bit3 && bit4) {
            EXPECT_TRUE(card == E6 || card == E7) << card;
            EXPECT_EQ(t.reason(), rsPullTrumps);
        }
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

// ---------------------------------------------------------------------------------------------
// Without a colour trump

TEST(LeadNoColourTrump, FirstLeads) {
    struct Case {
        const char* name;
        std::vector<int> hand;
        jsCard card;
        Reason reason;
    };
    const Case cases[] = {
        // Eight expected tricks with three Bock colours: the longest wall; the lone Schilte Ace
        // waits.
        {"wall", {RA, RK, RO, RU, EA, EK, EO, SA, L6}, RA, rsWall},
        // No Bock: the King's colour low, from King, ten, eight, six the eight.
        {"low opening", {RK, R10, R8, R6, E7, E8, E9, S6, S7}, R8, rsLowOpening},
        // One Ace is too little for a wall; its colour is opened low, the weak Rose not.
        {"Ace and six, no wall", {SA, S6, R6, R7, R8, R9, E7, E8, L10}, S6, rsLowOpening},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeadTable t;
        t.deal(c.hand, 0, 0);
        t.trump(jsTrumpTopDown);
        EXPECT_EQ(t.lead(), c.card);
        EXPECT_EQ(t.reason(), c.reason);
    }
}

TEST(LeadNoColourTrump, WallGoesOutsideOnceThePartnerDiscards) {
    // The brain opened with the Rose Ace; the partner discards on it.
    LeadTable t;
    t.deal({RA, RK, RO, EA, SA, L6, L7, L8, L9}, 0, 0);
    t.trump(jsTrumpTopDown);
    t.play(0, RA);
    t.play(1, R6);
    t.play(2, E6);
    t.play(3, R7);
    const struct {
        jsCard card;
        Reason reason;
        jsCard others[3]; // seats 1..3
    } tricks[] = {
        {EA, rsOutsideWall, {E7, E8, E9}},
        {SA, rsOutsideWall, {S6, S7, S8}},
        {RK, rsFinishWall, {R8, L10, R9}},
        {RO, rsFinishWall, {R10, LU, RU}},
    };
    for (const auto& trick : tricks) {
        SCOPED_TRACE(trick.card);
        ASSERT_EQ(t.round.fTrickOwner, 0);
        EXPECT_EQ(t.lead(), trick.card);
        EXPECT_EQ(t.reason(), trick.reason);
        t.play(0, trick.card);
        for (jsPlayer s = 1; s < jsNumPlayers; ++s) t.play(s, trick.others[s - 1]);
    }
}

TEST(LeadNoColourTrump, WallWithoutADiscardStaysInItsColour) {
    LeadTable t;
    t.deal({RA, RK, RO, EA, SA, L6, L7, L8, L9}, 0, 0);
    t.trump(jsTrumpTopDown);
    t.play(0, RA);
    t.play(1, R6);
    t.play(2, R8);
    t.play(3, R7);
    EXPECT_EQ(t.lead(), RK);
    EXPECT_EQ(t.reason(), rsWall);
}

TEST(LeadNoColourTrump, BockAgreementEndsTheLowOpeningAfterTheFirstTrick) {
    for (bool agreement : {false, true}) {
        SCOPED_TRACE(agreement);
        LeadTable t;
        t.conventions.unshiftedStartWithBock = agreement;
        t.deal({SA, R6, R7, R9, RK, E6, E8, L7, L10}, 0, 0);
        t.trump(jsTrumpTopDown);
        t.play(0, SA);
        t.play(1, S6);
        t.play(2, S7);
        t.play(3, S8);
        ASSERT_EQ(t.round.fTrickOwner, 0);
        t.lead();
        if (agreement) {
            EXPECT_GE(t.reason(), rsOurColourLead);
            EXPECT_LE(t.reason(), rsBestColourLow);
        } else {
            EXPECT_EQ(t.reason(), rsLowOpening);
        }
    }
}

TEST(LeadNoColourTrumpDeath, FirstLeadWithoutAnOpeningIsFatal) {
    // Only a partner known to hold the Rose Ace and King before the first card (a Weis shown
    // early) leaves both openings without a card.
    LeadTable t;
    t.deal({R6, R7, R8, E6, E7, E8, S6, S7, S8}, 0, 0);
    t.trump(jsTrumpTopDown);
    Suit row;
    row.code = 3;
    row.from = RA;
    StrongSuits weis;
    weis.addSuit(row);
    t.brain->notifySuits(2, weis);
    EXPECT_DEATH(t.lead(), "cardToPlay != jsNoCard");
}

// ---------------------------------------------------------------------------------------------
// Whole deals

TEST(LeadDeals, EveryLeadComesFromTheChainAndRepeats) {
    const jsTrump kinds[] = {Eichle, Schaelle, jsTrumpTopDown, jsTrumpBottomUp};
    const Conventions conventions[] = {withRule(1), withRule(0), withRule(2)};
    int leads = 0;
    for (uint64_t deal = 0; deal < 60; ++deal) {
        for (jsTrump kind : kinds) {
            SCOPED_TRACE(::testing::Message() << "deal " << deal << " kind " << kind);
            const bool shifted = deal % 3 == 1;
            const jsPlayer seat = jsPlayer(deal / 4 % 4);
            const Conventions& c = conventions[deal % 3];
            const std::vector<Lead> first = playDeal(deal, kind, shifted, seat, c);
            for (const Lead& l : first) {
                EXPECT_NE(l.reason, rsRandom);
                EXPECT_TRUE(l.reason == rsNoChoice || l.reason == rsEqual ||
                            (l.reason >= rsStrongestTrump && l.reason <= rsOnlyTrumps))
                    << l.reason;
            }
            EXPECT_EQ(playDeal(deal, kind, shifted, seat, c), first);
            leads += int(first.size());
        }
    }
    EXPECT_GT(leads, 0);
}

// ---------------------------------------------------------------------------------------------
// The tables

TEST(LeadTables, StructuralValuesAreExact) {
    for (const double* table : {wallTricksFirst, wallTricksLater}) {
        EXPECT_EQ(table[3], 1.0);
        EXPECT_EQ(table[7], 2.0);
        EXPECT_EQ(table[1023], 9.0);
        for (int code = 1; code < 1024; ++code) {
            SCOPED_TRACE(code);
            int out = 0;
            while ((code >> (out + 1)) != 0) ++out;
            const bool bock = out > 0 && ((code >> (out - 1)) & 1);
            const bool solid = code == (2 << out) - 1;
            EXPECT_GE(table[code], 0.0);
            EXPECT_LE(table[code], 9.0);
            if (!bock) {
                EXPECT_EQ(table[code], 0.0);
            }
            if (solid) {
                EXPECT_EQ(table[code], double(out));
            }
        }
    }
    EXPECT_EQ(lowLeadValue[768 - 512], -1.0);
    EXPECT_EQ(lowLeadValue[1023 - 512], -9.0);
    for (int h = 1; h < 512; ++h) {
        EXPECT_GE(lowLeadValue[h], -9.0) << h;
        EXPECT_LE(lowLeadValue[h], 7.0) << h;
    }
}

TEST(LeadTables, StatisticalValuesLieNearTheSamples) {
    EXPECT_NEAR(wallTricksLater[25], 1.73, 0.05);
    EXPECT_NEAR(wallTricksFirst[25], 1.73, 0.05);
    EXPECT_NEAR(lowLeadValue[641 - 512], 0.39, 0.1);
}
