// Slalom and Gusti play: the lead that ranks the own colours and the second seat that always
// takes the trick with the Bock, while the order of the cards can still turn.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "CardList.h"
#include "CardNames.h"
#include "SchieberJasser.h"
#include "StrongRound.h"
#include "jsRules.h"

using namespace cardnames;

namespace {

// A brain at seat `seat` with its own tracker and view; cards are named in the natural
// numbering. Its knowledge may be set directly to build a position.
struct Table {
    jsRules rules;
    StrongRound round;
    SeatView view;
    std::unique_ptr<SchieberJasser> brain = std::make_unique<SchieberJasser>(0, false, false);

    Table() {
        rules.init();
        for (jsTrump t = jsTrumpSlalomTop; t <= jsTrumpGustiBottom; ++t) rules.trumpFactor[t] = 1;
    }

    void deal(const std::vector<int>& hand, jsTrump trump, jsPlayer seat = 0, jsPlayer first = 0) {
        round = StrongRound(rules);
        round.newGame();
        round.doDeal(first);
        view = SeatView();
        view.seat = seat;
        for (int c : hand) addCard(view.dealtHand, c);
        view.hand = view.dealtHand;
        brain->newRound(&round, &view);
        round.doTrump(trump);
        CardList::translate(view.dealtHand, trump);
        CardList::translate(view.hand, trump);
        brain->notifyTrump();
    }

    int n(jsCard natural) const { return round.translateIn(natural); }

    void play(jsPlayer seat, jsCard natural) {
        round.doCard(seat, n(natural));
        brain->notifyCard(seat, n(natural));
    }

    JasserState& know() { return const_cast<JasserState&>(brain->state()); }
    void setMay(jsCard natural, uint8_t seats) { know().mayHaveCard[n(natural)] = seats; }

    // The choice with the legal cards given (natural), as {card, reason}.
    std::pair<int, Reason> request(const std::vector<jsCard>& legal) {
        view.fLegal = CardList();
        for (jsCard c : legal) addCard(view.fLegal, n(c));
        int card = jsNoCard;
        brain->requestCard(card);
        return {card, brain->state().reason};
    }
    std::pair<int, Reason> requestHand() {
        view.fLegal = view.hand;
        int card = jsNoCard;
        brain->requestCard(card);
        return {card, brain->state().reason};
    }
};

bool isSlalomReason(Reason r) {
    return r >= rsOnlyMine && r <= rsBestColourLow;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The lead

TEST(SlalomLead, ColoursRankBockThenOwnThenPartnersBockThenPartnersColour) {
    // Eichle six and King, a lone Rose six, Schilte and Schaelle six to eight.
    const std::vector<int> hand = {E6, EK, R6, S6, S7, S8, L6, L7, L8};
    struct Case {
        const char* name;
        std::function<void(Table&)> position;
        jsCard card;
        Reason reason;
    };
    const Case cases[] = {
        // The Ace is gone: the King is the Bock, ahead of the partner's wanted colour.
        {"Bock",
         [](Table& t) {
             t.setMay(EA, 0);
             t.know().wantColour[2] = Schaelle;
         },
         EK, rsBock},
        // Every other Eichle card is gone: the colour is the brain's alone.
        {"own colour",
         [](Table& t) {
             for (jsCard c : {E7, E8, E9, E10, EU, EO, EA}) t.setMay(c, 0);
             t.setMay(SA, t.know().partnerSet);
         },
         EK, rsOnlyMine},
        // Only the partner can hold the Eichle Ace: lead the lowest up to it.
        {"partner's Bock",
         [](Table& t) {
             t.setMay(EA, t.know().partnerSet);
             t.know().wantColour[2] = Schaelle;
         },
         E6, rsPartnersBock},
        // Two colours with the partner's Bock: the first in colour order.
        {"two partner's Bocks",
         [](Table& t) {
             t.setMay(EA, t.know().partnerSet);
             t.setMay(SA, t.know().partnerSet);
         },
         E6, rsPartnersBock},
        // The partner wants Schaelle: the second lowest of three; the lone Rose six loses.
        {"partner's colour", [](Table& t) { t.know().wantColour[2] = Schaelle; }, L7,
         rsReturnColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.deal(hand, jsTrumpSlalomTop);
        c.position(t);
        const auto [card, reason] = t.requestHand();
        EXPECT_EQ(card, t.n(c.card));
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(SlalomLead, BestColourLeadsItsSecondLowestCard) {
    // No Bock, no single card: Eichle with three cards scores best, the second lowest is led.
    const std::vector<int> hand = {E6, E7, E8, R6, R7, S6, S7, L6, L7};
    {
        Table t;
        t.deal(hand, jsTrumpSlalomTop);
        const auto [card, reason] = t.requestHand();
        EXPECT_EQ(card, t.n(E7));
        EXPECT_EQ(reason, rsBestColourLow);
    }
    // The partner gave Eichle away: the two-card colours tie but for (seed + colour) mod 4.
    for (uint64_t base = 0; base < 8; ++base) {
        SCOPED_TRACE(base);
        Table t;
        t.brain = std::make_unique<SchieberJasser>(base, false, false);
        t.deal(hand, jsTrumpSlalomTop);
        t.know().firstDiscard[2] = Eichle;
        const uint64_t seed = t.brain->state().seed;
        jsColor best = Rose;
        for (jsColor c = Schilte; c <= Schaelle; ++c)
            if ((seed + c) % 4 > (seed + best) % 4) best = c;
        const auto [card, reason] = t.requestHand();
        EXPECT_EQ(card, t.n(jsCardOf(best, jsSeven)));
        EXPECT_EQ(reason, rsBestColourLow);
    }
}

TEST(SlalomLead, LowSingletonLeavesTheLeadToTheOtherTactics) {
    // The Rose six alone below the others' cards outranks every ordinary colour but names no
    // card; with a wanted colour of the partner the lead is the partner's colour.
    const std::vector<int> hand = {E6, E7, E8, R6, S6, S7, L6, L7, L8};
    Table t;
    t.deal(hand, jsTrumpSlalomTop);
    const auto [card, reason] = t.requestHand();
    EXPECT_FALSE(isSlalomReason(reason)) << reason;
    EXPECT_TRUE(containsCard(t.view.hand, card));

    Table u;
    u.deal(hand, jsTrumpSlalomTop);
    u.know().wantColour[2] = Schilte;
    const auto [card2, reason2] = u.requestHand();
    EXPECT_EQ(card2, u.n(S6));
    EXPECT_EQ(reason2, rsReturnColour);
}

TEST(SlalomLead, BottomUpSlalomAndGustiBeforeItsTurn) {
    struct Case {
        const char* name;
        jsTrump trump;
        int numPlayed;
        jsCard card;
    };
    const Case cases[] = {
        // Bottom-up the six is the top card: Eichle six with the seven gone is the Bock.
        {"Slalom from the bottom", jsTrumpSlalomBottom, 0, E6},
        {"Gusti, fifth trick", jsTrumpGustiBottom, 16, E6},
        {"Gusti from the top, fifth trick", jsTrumpGustiTop, 16, EA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.deal({E6, EA, E9, R8, R9, S8, S9, L8, L9}, c.trump);
        // Every card between the Bock and the next own card is gone.
        for (jsCard x : {E7, EK}) t.setMay(x, 0);
        t.round.fNumPlayed = c.numPlayed;
        const auto [card, reason] = t.requestHand();
        EXPECT_EQ(card, t.n(c.card));
        EXPECT_EQ(reason, rsBock);
    }
}

// ---------------------------------------------------------------------------------------------
// The second seat

TEST(SlalomSecond, TakesTheTrickWithTheBockOrAnEquivalentCard) {
    struct Case {
        const char* name;
        jsTrump trump;
        int numPlayed; // 0: as played
        std::vector<jsCard> gone;
        jsCard lead;
        std::vector<jsCard> legal;
        jsCard card; // X: the Slalom rule does not act
    };
    const Case cases[] = {
        {"the Ace", jsTrumpSlalomTop, 0, {}, SK, {SA, S6, S7}, SA},
        // The Ace is gone: the King's run down to the ten gives the ten.
        {"the dearest equivalent", jsTrumpSlalomTop, 0, {SA}, S6, {SK, SO, SU, S10}, S10},
        // The ten lies below the led Ober: the King is played.
        {"no equivalent below the trick", jsTrumpSlalomTop, 0, {SA}, SO, {SK, SU, S10, S6}, SK},
        {"bottom-up six", jsTrumpSlalomBottom, 0, {}, S9, {S6, S10, SA}, S6},
        {"the Ace is out", jsTrumpSlalomTop, 0, {}, SK, {S6, S7, S8}, X},
        {"Gusti, fifth trick", jsTrumpGustiTop, 17, {}, SK, {SA, S6, S7}, SA},
        {"Gusti, sixth trick", jsTrumpGustiTop, 21, {}, SK, {SA, S6, S7}, X},
        {"top-down", jsTrumpTopDown, 0, {}, SK, {SA, S6, S7}, X},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        std::vector<int> hand = c.legal;
        for (jsCard x : {E6, E7, R6, R7, L6, L7}) hand.push_back(x);
        hand.resize(9);
        t.deal(hand, c.trump, 1, 0);
        for (jsCard x : c.gone) t.setMay(x, 0);
        t.play(0, c.lead);
        if (c.numPlayed != 0) t.round.fNumPlayed = c.numPlayed;
        const auto [card, reason] = t.request(c.legal);
        if (c.card == X) {
            EXPECT_NE(reason, rsSlalomBock);
        } else {
            EXPECT_EQ(card, t.n(c.card));
            EXPECT_EQ(reason, rsSlalomBock);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Whole rounds

TEST(SlalomRound, SameDealPlaysTheSameWithLegalCardsOnly) {
    for (jsTrump trump = jsTrumpSlalomTop; trump <= jsTrumpGustiBottom; ++trump) {
        for (jsPlayer brainSeat = 0; brainSeat < jsNumPlayers; ++brainSeat) {
            SCOPED_TRACE(trump);
            SCOPED_TRACE(brainSeat);
            auto run = [&] {
                std::vector<std::pair<int, Reason>> choices;
                Table t;
                std::vector<int> dealt[jsNumPlayers];
                for (int c = 0; c < jsNumCards; ++c) dealt[(c * 7 + 3) % 4].push_back(c);
                t.deal(dealt[brainSeat], trump, brainSeat, 1);
                CardList hands[jsNumPlayers];
                for (jsPlayer s = 0; s < jsNumPlayers; ++s)
                    for (int c : dealt[s]) addCard(hands[s], t.n(c));
                for (int i = 0; i < jsNumCards; ++i) {
                    const jsPlayer seat = i == 0 ? t.round.fFirstPlayer
                                          : i % 4 == 0
                                              ? t.round.fTrickOwner
                                              : jsNextPlayer(t.round.fPlayerHistory[i - 1]);
                    CardList legal;
                    t.round.legalCards(hands[seat], legal);
                    int card = legal.cards[legal.num - 1];
                    if (seat == brainSeat) {
                        t.view.fLegal = legal;
                        t.brain->requestCard(card);
                        EXPECT_TRUE(containsCard(legal, card));
                        choices.push_back({card, t.brain->state().reason});
                        CardList::removeCard(t.view.hand, card);
                    }
                    CardList::removeCard(hands[seat], card);
                    t.round.doCard(seat, card);
                    t.brain->notifyCard(seat, card);
                    const int played = i + 1;
                    const bool slalom = trump <= jsTrumpSlalomBottom;
                    if (played % 4 == 0 &&
                        ((slalom && played <= 32) || (!slalom && played == 20))) {
                        t.round.renumberSlalom();
                        for (CardList& h : hands) CardList::reverse(h);
                        CardList::reverse(t.view.hand);
                        CardList::reverse(t.view.dealtHand);
                        t.brain->reverseRanks();
                    }
                }
                return choices;
            };
            const auto first = run();
            EXPECT_EQ(run(), first);
            EXPECT_EQ(first.size(), 9u);
        }
    }
}
