// What the card-play brain learns of the other seats' cards: from the trump, the shown Weis, the
// Sidi bids and every played card.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "BrainTable.h"
#include "CardList.h"
#include "CardNames.h"
#include "Conventions.h"
#include "SchieberJasser.h"
#include "StrongRound.h"
#include "jsGame.h"
#include "jsRules.h"

using namespace cardnames;

namespace {

uint8_t bit(jsPlayer s) {
    return uint8_t(1u << s);
}

// The shared table with its own conventions and game record; cards are named in the natural
// numbering and translated into the tracker's.
struct Table : BrainTable {
    std::unique_ptr<jsGame> game = std::make_unique<jsGame>();
    Conventions conventions;

    Table() { brain->setConventions(&conventions); }

    void deal(const std::vector<int>& hand, jsPlayer seat = 0, jsPlayer first = 1) {
        BrainTable::deal(hand, seat, first, game.get());
    }

    void shift() { round.doTrump(jsNoTrump); }

    void coiffeurTrump(jsTrump t, int variant) {
        round.doTrump(t, variant);
        translateHands(t);
    }

    // A Sidi auction opened by `opener`, one call per seat in turn ({-1, pass} for a pass).
    void sidiAuction(jsPlayer opener, const std::vector<std::pair<jsTrump, int>>& calls) {
        rules.initSidi();
        game->newGame(opener);
        game->rules.initSidi();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const jsPlayer p = jsPlayer((opener + int(i)) % jsNumPlayers);
            ASSERT_TRUE(game->canSetTrump(p, calls[i].first, -1, calls[i].second)) << i;
            game->setTrump(p, calls[i].first, -1, calls[i].second);
        }
        ASSERT_NE(game->getRound().trump, jsNoTrump);
    }

    // Deals for the auction's contract and takes its trump, as the seat does.
    void sidiDeal(const std::vector<int>& hand, jsPlayer seat = 0) {
        const jsRound& r = game->getRound();
        deal(hand, seat, r.sidiContractPlayer);
        round.roundStarter = r.coiffeurFirstPlayer;
        trump(r.trump);
    }

    // Natural cards from the seat in turn on.
    void play(jsPlayer seat, const std::vector<jsCard>& cards) {
        for (jsCard c : cards) {
            playNumber(seat, n(c));
            seat = jsNextPlayer(seat);
        }
    }

    void show(jsPlayer seat, std::initializer_list<Suit> entries) {
        StrongSuits suits;
        for (const Suit& e : entries) suits.addSuit(e);
        brain->notifySuits(seat, suits);
    }

    uint8_t may(jsCard natural) const { return st().mayHaveCard[n(natural)]; }
    uint8_t others() const { return st().othersSet; }
};

Suit row(jsCard top, int length) {
    Suit s;
    s.code = length;
    s.from = top;
    return s;
}

Suit four(jsRank rank) {
    Suit s;
    s.code = 0;
    s.fourOf = rank;
    return s;
}

bool isSlalom(jsTrump t) {
    return t == jsTrumpSlalomTop || t == jsTrumpSlalomBottom;
}

bool isGusti(jsTrump t) {
    return t == jsTrumpGustiTop || t == jsTrumpGustiBottom;
}

// A whole round with legal cards: seat s holds the cards c with c % 4 = s, the brain chooses
// its own cards, the others play their first legal card. The tracker, the view and the brain
// turn round at the Slalom and Gusti direction changes as the seat makes them.
void playLegalRound(Table& t, jsPlayer brainSeat, jsTrump trump, std::vector<Choice>& choices,
                    const std::function<void(int)>& after = nullptr) {
    std::vector<int> dealt[jsNumPlayers];
    for (int c = 0; c < jsNumCards; ++c) dealt[c % 4].push_back(c);
    t.deal(dealt[brainSeat], brainSeat, 0);
    t.trump(trump);
    CardList hands[jsNumPlayers];
    for (jsPlayer s = 0; s < jsNumPlayers; ++s)
        for (int c : dealt[s]) addCard(hands[s], t.n(c));
    for (int i = 0; i < jsNumCards; ++i) {
        const jsPlayer seat = t.toPlay();
        CardList legal;
        t.round.legalCards(hands[seat], legal);
        ASSERT_GT(legal.num, 0);
        int card = legal.cards[0];
        if (seat == brainSeat) {
            t.view.fLegal = legal;
            t.brain->requestCard(card);
            ASSERT_TRUE(containsCard(legal, card));
            choices.push_back({card, t.st().reason});
        }
        CardList::removeCard(hands[seat], card);
        t.playNumber(seat, card);
        if (after) after(i + 1);
        const int played = i + 1;
        if (played % 4 == 0 &&
            ((isSlalom(trump) && played <= 32) || (isGusti(trump) && played == 20))) {
            t.round.renumberSlalom();
            for (CardList& h : hands) CardList::reverse(h);
            CardList::reverse(t.view.hand);
            CardList::reverse(t.view.dealtHand);
            t.brain->reverseRanks();
        }
    }
}

// Own cards hold exactly the own seat, played cards nothing, every other card some other seat.
void expectConsistent(const Table& t) {
    const JasserState& s = t.st();
    for (int c = 0; c < jsNumCards; ++c) {
        const bool own = containsCard(t.view.hand, c);
        bool played = false;
        for (int i = 0; i < t.round.fNumPlayed; ++i) played |= t.round.fCardHistory[i] == c;
        if (played) {
            EXPECT_EQ(s.mayHaveCard[c], 0) << c;
        } else if (own) {
            EXPECT_EQ(s.mayHaveCard[c], s.mySet) << c;
        } else {
            EXPECT_NE(s.mayHaveCard[c], 0) << c;
            EXPECT_EQ(s.mayHaveCard[c] & s.mySet, 0) << c;
        }
    }
}

const std::vector<int> kNoTrumps = {R6, R7, R8, RK, RA, S10, SA, L8, LA};

} // namespace

// ---------------------------------------------------------------------------------------------
// Cards not of the led colour

TEST(InferenceDiscard, SideCardOnATrumpLeadKeepsOnlyTheUnder) {
    // Seat 1 leads the trump six; the seat that does not follow keeps the Under as possible and
    // loses every other trump. In a shifted round the trump maker doing so is taken to hold it.
    struct Case {
        const char* name;
        bool shifted;
        std::vector<jsCard> cards; // from seat 1 on
        jsPlayer discarder;
        uint8_t under;
    };
    const Case cases[] = {
        {"unshifted", false, {E6, S6}, 2, uint8_t(bit(2) | bit(3))},
        {"shifted, the trump maker", true, {E6, E7, S6}, 3, bit(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.deal(kNoTrumps, 0, 1);
        if (c.shifted) t.shift();
        t.trump(Eichle);
        t.play(1, c.cards);
        EXPECT_EQ(t.may(EU), c.under);
        for (jsCard x : {E8, E9, E10, EO, EK, EA}) EXPECT_EQ(t.may(x) & bit(c.discarder), 0) << x;
        EXPECT_EQ(t.st().isVoid[c.discarder][0], 1);
        expectConsistent(t);
    }
}

TEST(InferenceDiscard, UnderTrumpingAndTheTopCardGivenAway) {
    Table t;
    t.deal({E6, E7, R6, R7, S10, SA, L6, L8, LA}, 0, 1);
    t.trump(Eichle);
    // Seat 2 gives away the Rose Ace on a Schilte lead: it holds the King too.
    t.play(1, {S7, RA});
    EXPECT_EQ(t.may(RK), bit(2));
    // Seat 2 trumps a Schilte lead, seat 3 goes under it: it holds nothing but trumps.
    Table u;
    u.deal({E6, E7, R6, R7, S10, SA, L6, L8, LA}, 0, 1);
    u.trump(Eichle);
    u.play(1, {S7, EA, E8});
    for (int c = 9; c < jsNumCards; ++c) EXPECT_EQ(u.st().mayHaveCard[c] & bit(3), 0) << c;
    expectConsistent(t);
    expectConsistent(u);
}

// ---------------------------------------------------------------------------------------------
// The end of the learning

TEST(InferenceRound, CardsFromThe32ndOnLeaveKnowledgeAndSeedUnchanged) {
    for (jsTrump trump : {0, 3, jsTrumpTopDown, jsTrumpBottomUp, jsTrumpGustiTop}) {
        SCOPED_TRACE(trump);
        Table t;
        t.rules.trumpFactor[jsTrumpGustiTop] = 1;
        JasserState at31;
        std::vector<Choice> choices;
        playLegalRound(t, 1, trump, choices, [&](int played) {
            if (played == 31) at31 = t.st();
            if (played < 32) return;
            const JasserState& s = t.st();
            EXPECT_EQ(s.seed, at31.seed) << played;
            EXPECT_EQ(std::memcmp(s.mayHaveCard, at31.mayHaveCard, jsNumCards), 0) << played;
            EXPECT_EQ(std::memcmp(s.wantColour, at31.wantColour, sizeof s.wantColour), 0);
            EXPECT_EQ(std::memcmp(s.firstDiscard, at31.firstDiscard, sizeof s.firstDiscard), 0);
            EXPECT_EQ(std::memcmp(s.secondDiscard, at31.secondDiscard, sizeof s.firstDiscard), 0);
            EXPECT_EQ(std::memcmp(s.isVoid, at31.isVoid, sizeof s.isVoid), 0);
            EXPECT_EQ(std::memcmp(s.trumpsPlayed, at31.trumpsPlayed, sizeof s.trumpsPlayed), 0);
            EXPECT_EQ(s.numTrumpsOut, at31.numTrumpsOut);
            EXPECT_EQ(s.numFatOut, at31.numFatOut);
            EXPECT_EQ(s.trickBestBefore, at31.trickBestBefore);
            EXPECT_EQ(s.ourGame, at31.ourGame);
        });
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(t.round.fNumPlayed, jsNumCards);
    }
}

TEST(InferenceRound, SameDealAndCardsLearnTheSame) {
    for (jsTrump trump : {0, 2, jsTrumpTopDown, jsTrumpBottomUp, jsTrumpSlalomTop}) {
        SCOPED_TRACE(trump);
        auto run = [trump](std::vector<Choice>& choices, std::vector<uint8_t>& knowledge) {
            Table t;
            t.rules.trumpFactor[jsTrumpSlalomTop] = 1;
            playLegalRound(t, 2, trump, choices, [&](int played) {
                if (played < 32) expectConsistent(t);
                knowledge.insert(knowledge.end(), t.st().mayHaveCard,
                                 t.st().mayHaveCard + jsNumCards);
            });
        };
        std::vector<Choice> a, b;
        std::vector<uint8_t> ka, kb;
        run(a, ka);
        run(b, kb);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(a, b);
        EXPECT_EQ(ka, kb);
        EXPECT_EQ(a.size(), 9u);
    }
}

// ---------------------------------------------------------------------------------------------
// The trump

TEST(InferenceTrump, ShiftedHonourGoesToTheTrumpMaker) {
    struct Case {
        const char* name;
        std::vector<int> hand;
        bool shifted;
        jsPlayer first; // trump maker: its partner when shifted
        jsTrump trump;
        uint8_t nell, under; // 0: as dealt (others)
    };
    const uint8_t b3 = bit(3);
    const Case cases[] = {
        {"Nell without Under", {E9, E6, R6, R7, R8, S6, S7, L6, L7}, true, 1, Eichle, 0, b3},
        {"Under without Nell", {EU, E6, R6, R7, R8, S6, S7, L6, L7}, true, 1, Eichle, b3, 0},
        {"both", {EU, E9, R6, R7, R8, S6, S7, L6, L7}, true, 1, Eichle, 0, 0},
        {"neither", {E6, E7, R6, R7, R8, S6, S7, L6, L7}, true, 1, Eichle, 0, 0},
        {"not shifted", {E9, E6, R6, R7, R8, S6, S7, L6, L7}, false, 3, Eichle, 0, 0},
        {"own trump", {E9, E6, R6, R7, R8, S6, S7, L6, L7}, true, 2, Eichle, 0, 0},
        {"other trump colour", {R9, E6, R6, R7, R8, S6, S7, L6, L7}, true, 1, Rose, 0, b3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.deal(c.hand, 0, c.first);
        if (c.shifted) t.shift();
        t.trump(c.trump);
        const JasserState& s = t.st();
        auto expected = [&](uint8_t want, int card) {
            if (want != 0) return want;
            return containsCard(t.view.hand, card) ? s.mySet : s.othersSet;
        };
        EXPECT_EQ(s.mayHaveCard[kTrumpNell], expected(c.nell, kTrumpNell));
        EXPECT_EQ(s.mayHaveCard[kTrumpJack], expected(c.under, kTrumpJack));
    }
}

TEST(InferenceTrump, ClaimsTheTrumpsForTheChooserWhenFewAreLeft) {
    // Seat 1 chose trump unshifted; held = trumps outside the own hand + those it played.
    struct Case {
        const char* name;
        std::vector<int> hand;
        std::vector<jsCard> cards; // from seat 1 on
        uint8_t under, ober;
    };
    const uint8_t b1 = bit(1), b23 = uint8_t(bit(2) | bit(3)), all = 0b1110;
    const std::vector<int> four = {E6, E7, E8, E10, R6, R7, S6, S7, L6};
    const std::vector<int> three = {E6, E7, E8, R6, R7, S6, S7, L6, L7};
    const Case cases[] = {
        {"four left after the partner trumps", four, {R8, EK}, b1, b1},
        {"five left", three, {R8, EK}, all, all},
        {"five left after the Nell opening", four, {E9}, b1, b1},
        {"a low opening trump gives up the Under", four, {EK}, b23, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.deal(c.hand, 0, 1);
        t.trump(Eichle);
        t.play(1, c.cards);
        EXPECT_EQ(t.may(EU), c.under);
        EXPECT_EQ(t.may(EO), c.ober);
        expectConsistent(t);
    }
}

TEST(InferenceTrump, PartnersOpeningAfterAShiftShowsItsTrumps) {
    // The partner (seat 2) leads the first card of the round it shifted to the brain.
    struct Case {
        int rule;
        jsCard lead;
        uint8_t under;
    };
    const uint8_t b13 = uint8_t(bit(1) | bit(3));
    const Case cases[] = {
        {1, R8, bit(2)}, // a low side card: the Under alone
        {2, R8, bit(2)},
        {1, RA, b13}, // a high one: no trump at all
        {0, R8, b13}, // always the strongest trump: none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        SCOPED_TRACE(c.lead);
        Table t;
        t.conventions.openingShiftedTrump = c.rule;
        t.deal({E6, E7, R6, R7, S6, S7, S8, L6, L7}, 0, 2);
        t.shift();
        t.trump(Eichle);
        EXPECT_EQ(t.st().trumpMaker, 0);
        t.play(2, {c.lead});
        EXPECT_EQ(t.may(EU), c.under);
        for (jsCard x : {E8, E9, E10, EO, EK, EA}) EXPECT_EQ(t.may(x) & bit(2), 0) << x;
    }
}

TEST(InferenceTrump, HighestTrumpOutTakingShowsNoTrumpBelowTheOwn) {
    Table t;
    t.deal({E6, E10, R6, R7, S6, S7, S8, L6, L7}, 0, 0);
    t.trump(Eichle);
    // Seat 3 takes the trick with the Under: it holds no trump below the own ten.
    t.play(0, {R6, R8, R9, EU});
    EXPECT_EQ(t.may(E7) & bit(3), 0);
    EXPECT_EQ(t.may(E8) & bit(3), 0);
    EXPECT_NE(t.may(EO) & bit(3), 0);
    EXPECT_NE(t.may(EK) & bit(3), 0);
    expectConsistent(t);
}

TEST(InferenceTrump, CoiffeurOpeningWithASideCardGivesUpTheGame) {
    for (bool side : {true, false}) {
        SCOPED_TRACE(side);
        Table t;
        t.rules.initCoiffeur8();
        t.coiffeurPlayed[0][0] = true;
        t.deal({E6, E7, E8, R6, R7, S6, S7, L6, L7}, 0, 0);
        t.coiffeurTrump(Eichle, 0);
        EXPECT_TRUE(t.st().ourGame);
        t.play(0, {side ? R6 : E6});
        EXPECT_EQ(t.st().ourGame, !side);
    }
}

TEST(InferenceTrump, SchieberVariantOpenerHoldsTheCardOfTheFirstRound) {
    for (int numRound : {1, 2}) {
        SCOPED_TRACE(numRound);
        Table t;
        t.rules.initSchieberVariant();
        t.deal({E6, E7, R6, R7, S6, S7, S8, L7, L8}, 0, 1);
        t.round.numRound = numRound;
        t.trump(Eichle);
        t.play(1, {RA});
        EXPECT_EQ(t.may(L6), numRound == 1 ? bit(1) : t.others());
    }
}

// ---------------------------------------------------------------------------------------------
// Following cards

TEST(InferenceFollow, PointsGivenToASureTrickShowWhatIsMissing) {
    // Top-down: Ace 11, ten 10, eight 8, King 4, Ober 3, Under 2.
    struct Case {
        const char* name;
        std::vector<jsCard> cards; // from seat 1 on
        jsPlayer seat;
        std::vector<jsCard> lost, kept;
    };
    const Case cases[] = {
        // The ten on an opponent's sure Ace: nothing cheaper below, not the Under above.
        {"ten to the opponents", {SA, S10}, 2, {S6, S7, S8, S9, SU}, {SO, SK}},
        // The Under on the partner's sure Ace: no ten, no eight, not the Ober.
        {"Under to the partner", {SA, S6, SU}, 3, {S10, S8, SO}, {S7, S9, SK}},
        // The Ace is still out: the King is not safe, the eight says nothing.
        {"trick not safe", {SK, S8}, 2, {}, {S6, S7, S9, S10, SU, SO, SA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.deal({E6, E7, E8, E9, E10, R6, R7, R8, L6}, 0, 1);
        t.trump(jsTrumpTopDown);
        t.play(1, c.cards);
        for (jsCard x : c.lost) EXPECT_EQ(t.may(x) & bit(c.seat), 0) << x;
        for (jsCard x : c.kept) EXPECT_NE(t.may(x) & bit(c.seat), 0) << x;
        expectConsistent(t);
    }
}

TEST(InferenceFollow, LosingAFatTrickWithoutTrumpingShowsNoTrump) {
    for (jsCard lead : {RA, RK}) {
        SCOPED_TRACE(lead);
        Table t;
        t.deal({E6, E7, R7, S6, S7, S8, L6, L7, L8}, 0, 2);
        t.trump(Eichle);
        // Seat 1 lets an Ace (11 points) go by with the eight: it would have trumped.
        t.play(2, {lead, R6, R7, R8});
        const bool fat = lead == RA;
        for (jsCard x : {E8, E9, E10, EO, EK, EA}) EXPECT_EQ((t.may(x) & bit(1)) == 0, fat) << x;
        EXPECT_NE(t.may(EU) & bit(1), 0);
    }
}

TEST(InferenceLead, LowLeadShowsTheWantedColour) {
    struct Case {
        const char* name;
        jsTrump trump;
        jsCard lead;
        int want;
    };
    const Case cases[] = {
        {"low lead", jsTrumpTopDown, R6, Rose},
        {"the top card", jsTrumpTopDown, RA, -1},
        {"the own Ace is above the King", Eichle, SK, Schilte},
        {"a trump lead", Eichle, E6, -1},
        {"bottom-up: the Ace is low", jsTrumpBottomUp, RA, Rose},
        {"bottom-up: the six is the top", jsTrumpBottomUp, L6, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.deal({E7, E8, R7, R8, SA, S7, L7, L8, L9}, 0, 1);
        t.trump(c.trump);
        t.play(1, {c.lead});
        EXPECT_EQ(t.st().wantColour[1], c.want);
    }
}

// ---------------------------------------------------------------------------------------------
// The Weis

TEST(InferenceWeis, ShownWeisGivesItsCardsAndTheWantedColour) {
    struct Case {
        const char* name;
        jsTrump trump;
        Suit entry;
        std::vector<jsCard> given, lost;
        int want; // natural colour, -1 none
    };
    const Case cases[] = {
        {"King row top-down", jsTrumpTopDown, row(RK, 3), {RK, RO, RU}, {RA, R10}, Rose},
        {"Ace row", jsTrumpTopDown, row(RA, 4), {RA, RK, RO, RU}, {R10}, -1},
        {"row from the bottom", jsTrumpTopDown, row(R8, 3), {R8, R7, R6}, {R9}, -1},
        {"King row with a colour trump", Eichle, row(SK, 3), {SK, SO, SU}, {SA, S10}, Schilte},
        {"nine row bottom-up", jsTrumpBottomUp, row(S9, 3), {S9, S8, S7}, {S10, S6}, Schilte},
        {"ten row of four bottom-up",
         jsTrumpBottomUp,
         row(S10, 4),
         {S10, S9, S8, S7},
         {SU, S6},
         Schilte},
        {"ten row of three bottom-up", jsTrumpBottomUp, row(S10, 3), {S10, S9, S8}, {SU, S7}, -1},
        {"King row bottom-up", jsTrumpBottomUp, row(SK, 3), {SK, SO, SU}, {SA, S10}, -1},
        {"four nines", jsTrumpTopDown, four(jsNine), {R9, S9}, {}, -1},
        {"four Unders with Rose trump", Rose, four(jsUnder), {EU, RU, SU, LU}, {}, -1},
    };
    const std::vector<int> hand = {E6, E7, E8, E9, L6, L7, L8, L9, L10};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.deal(hand, 0, 1);
        t.trump(c.trump);
        t.show(1, {c.entry});
        for (jsCard x : c.given) EXPECT_EQ(t.may(x), bit(1)) << x;
        for (jsCard x : c.lost) EXPECT_EQ(t.may(x), bit(2) | bit(3)) << x;
        EXPECT_EQ(t.st().wantColour[1],
                  c.want < 0 ? -1 : jsColorOf(t.n(jsCardOf(c.want, kBottomRank))));
        // The own cards of a four stay the brain's.
        EXPECT_EQ(t.may(E9), t.st().mySet);
        EXPECT_EQ(t.may(L9), t.st().mySet);
        expectConsistent(t);
    }
}

TEST(InferenceWeis, OwnWeisIsIgnored) {
    Table t;
    t.deal({RK, RO, RU, E9, L6, L7, L8, L9, L10}, 0, 1);
    t.trump(jsTrumpTopDown);
    JasserState before = t.st();
    t.show(0, {row(RK, 3)});
    EXPECT_EQ(std::memcmp(t.st().mayHaveCard, before.mayHaveCard, jsNumCards), 0);
    EXPECT_EQ(t.st().wantColour[0], -1);
}

TEST(InferenceWeis, ContradictoryOrLateWeisNeverRevivesOrEmptiesACard) {
    Table t;
    t.deal({E6, E7, E8, E9, L6, L7, L8, L9, L10}, 0, 1);
    t.trump(jsTrumpTopDown);
    // The King is played before the Weis that holds it is shown: it stays played.
    t.play(1, {RK});
    t.show(1, {row(RK, 3)});
    EXPECT_EQ(t.may(RK), 0);
    EXPECT_EQ(t.may(RO), bit(1));
    // A second row says the Ober lies above it, elsewhere: the Ober keeps its only holder.
    t.show(1, {row(RU, 3)});
    EXPECT_EQ(t.may(RO), bit(1));
    EXPECT_EQ(t.may(R9), bit(1));
    EXPECT_EQ(t.may(R8), bit(2) | bit(3));
    expectConsistent(t);
}

TEST(InferenceWeis, VoidShownAgainstTheWeisKeepsItsCardsOut) {
    Table t;
    t.deal({E6, E7, E8, E9, R6, S9, L7, L8, L9}, 0, 1);
    t.trump(jsTrumpTopDown);
    t.show(1, {row(RK, 3)});
    // The brain wins the Schilte trick and leads Rose; seat 1 does not follow.
    t.play(1, {S6, S7, S8, S9});
    t.play(0, {R6, L6});
    EXPECT_EQ(t.st().isVoid[1][Rose], 1);
    for (jsCard x : {RK, RO, RU}) EXPECT_EQ(t.may(x), bit(1)) << x;
    for (jsCard x : {R7, R8, R9, R10, RA}) EXPECT_EQ(t.may(x) & bit(1), 0) << x;
    expectConsistent(t);
}

// ---------------------------------------------------------------------------------------------
// Sidi bids

TEST(InferenceSidi, BidsShowHonoursAndThePartnersTrumps) {
    const jsTrump pass = jsNoTrump;
    const int p = jsSidiPass;
    {
        SCOPED_TRACE("plain bids");
        Table t;
        // Seat 1 Rose 40 (a multiple of 20: the Under), seat 2 Eichle 70 (the Nell).
        t.sidiAuction(1, {{Rose, 40}, {Eichle, 70}, {pass, p}, {pass, p}, {pass, p}});
        ASSERT_FALSE(HasFatalFailure());
        t.sidiDeal({E6, E7, R6, R7, S6, S7, S8, L6, L7});
        const JasserState& s = t.st();
        EXPECT_EQ(t.may(RU), bit(1));
        EXPECT_EQ(t.may(E9), bit(2));
        EXPECT_EQ(t.may(EU), bit(1) | bit(3));
        EXPECT_EQ(s.sidiColour[1], Rose);
        EXPECT_EQ(s.sidiBid[1], 40);
        EXPECT_EQ(s.sidiColour[2], Eichle);
        EXPECT_EQ(s.sidiBid[2], 70);
        EXPECT_FALSE(s.sidiJump[2]);
        EXPECT_EQ(s.sidiTrumps[2], 4);
        EXPECT_EQ(s.trumpMaker, 2);
        EXPECT_TRUE(s.ourGame);
    }
    {
        SCOPED_TRACE("a jump");
        Table t;
        t.sidiAuction(1, {{Rose, 40}, {Eichle, 50}, {pass, p}, {pass, p}, {pass, p}});
        ASSERT_FALSE(HasFatalFailure());
        t.sidiDeal({E6, E7, R6, R7, S6, S7, S8, L6, L7});
        const JasserState& s = t.st();
        EXPECT_TRUE(s.sidiJump[2]);
        EXPECT_EQ(s.sidiTrumps[2], 1);
        EXPECT_TRUE(s.sidiMarked);
        EXPECT_EQ(t.may(E9), t.others());
        EXPECT_EQ(t.may(EU), t.others());
    }
    {
        SCOPED_TRACE("the partner supports the own colour");
        Table t;
        t.sidiAuction(0, {{Rose, 40}, {pass, p}, {Rose, 130}, {pass, p}, {pass, p}, {pass, p}});
        ASSERT_FALSE(HasFatalFailure());
        t.sidiDeal({R6, R7, R8, R9, R10, S6, S7, L6, L7});
        const JasserState& s = t.st();
        EXPECT_EQ(t.may(RU), bit(2));
        EXPECT_EQ(s.sidiTrumps[2], 3);
        EXPECT_EQ(s.sidiColour[2], -1);
        EXPECT_EQ(s.trumpMaker, 0);
        EXPECT_TRUE(s.ourGame);
        // The partner leads the Ace; once it can hold no more trumps than it said, the
        // opponents hold none.
        t.play(2, {RA});
        EXPECT_EQ(t.may(RK), t.others());
        t.play(3, {RO});
        EXPECT_EQ(t.may(RK), bit(2));
        expectConsistent(t);
    }
}

TEST(InferenceSidiDeath, BidsThatDoNotEndInTheContractAreFatal) {
    Table t;
    t.sidiAuction(1, {{Rose, 40},
                      {Eichle, 70},
                      {jsNoTrump, jsSidiPass},
                      {jsNoTrump, jsSidiPass},
                      {jsNoTrump, jsSidiPass}});
    ASSERT_FALSE(HasFatalFailure());
    t.game->getRound().sidiContractPlayer = 2;
    t.game->getRound().sidiContract = 60;
    EXPECT_DEATH(t.sidiDeal({E6, E7, R6, R7, S6, S7, S8, L6, L7}), "sidiContract");
}
