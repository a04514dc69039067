/*
 * Checks a card-playing brain from its number tables up to whole games. The first half drives the
 * brain directly: a Scenario deals a hand, plays given cards through the shared round state and
 * then asks for the brain's codes, its knowledge of the other hands or its card. The second half
 * goes through the message adapter, either at a referee's table with four such seats, where
 * answers and knowledge are compared with the true hands, or with a single seat fed by hand.
 * Throughout, the round state must take in a card before the brain is told of it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "DiffHarness.h"
#include "DiffJasserAdapter.h"
#include "DiffMessage.h"
#include "DiffTableManager.h"
#include "HackerEndgame.h"
#include "HackerFactory.h"
#include "HackerJasser.h"
#include "RecordingListener.h"
#include "diffState.h"

namespace {

// Normalised cards: trump 0..8 (six, seven, eight, ten, Ober, King, Ace, Nell,
// Under), then the side colours 1..3 with their natural ranks.
constexpr int side(int color, int rank) {
    // Side ranks run from the six at 0 over the ten at 4 and the Under at 5 to the Ace at 8, so
    // side(1, 8) is 17. Trumps are written as bare numbers because their order differs.
    return color * 9 + rank;
}

// One set of tables, owned by the factory, serves the tests that bring none of their own; they
// must not alter it.
const HackerTables& tables() {
    return HackerFactory::getInstance().getTables();
}

// The adapter's protocol on a hand-made round: trump colour 0, the own seat's
// hand, the cards played in turn.
struct Scenario {
    // The brain gets the view and the state by address in not_deal and is not handed them again,
    // so a Scenario has to stay where it was built and must not be copied.
    diffState global;
    diffView local;
    HackerJasser brain;

    Scenario(int seat, const std::vector<int>& hand, int first, int64_t call,
             bool openCalls = false, const HackerTables& t = tables())
        : brain(t) {
        diffRules rules;
        rules.openCalls = openCalls;
        global.init(rules, first);
        global.newRound(0);
        CardList cards;
        for (int c : hand) addCard(cards, c);
        local.init(seat, cards);
        local.fLegal = local.fHand;
        brain.not_deal(&local, &global);
        // The call is written into the view after the deal, so it is there when a card is chosen.
        // A call of -1 stands for a seat that has not called yet.
        local.fCalls[seat] = call;
    }

    int toPlay() const {
        if (global.fNumPlayed == 0) return global.firstPlayer;
        // Between tricks the best player is still the winner of the trick just finished, and the
        // winner leads the next one.
        if (global.fTrickPos == 0) return global.fBestPlayer;
        return global.fRules.next[global.fLastPlayer];
    }

    void play(const std::vector<int>& cards) {
        for (int c : cards) {
            const int seat = toPlay();
            // Asked before the state changes, since the answer depends on the trick as it lies. A
            // test whose cards contradict each other fails here at the first impossible card.
            ASSERT_TRUE(brain.fitsCard(seat, c)) << "seat " << seat << " card " << c;
            global.playCard(seat, c);
            // The card leaves the own hand before the brain hears of it, so the brain sees state
            // and hand agree.
            if (seat == local.fPlayer) CardList::removeCard(local.fHand, c);
            brain.not_card(seat, c);
        }
    }

    int choose() {
        // The legal cards depend on the trick on the table and must be worked out anew before the
        // brain picks among them. The chosen card is returned but not played.
        computeLegal(global, local.fLegal, local.fHand);
        int card = -1;
        brain.get_card(card);
        return card;
    }
};

// ---------------------------------------------------------------- tables

TEST(HackerTables, StructuralAnchorsAreExact) {
    struct Case {
        int code;
        int64_t value;
    };
    // A code has a leading 1 bit and below it one bit per card still out, lowest card first, set
    // when the card is own. 1023 is nine own trumps and nine tricks; 767 lacks the Under and loses
    // one, which leaves 7,000,000; 768 has the Under alone.
    const Case cases[] = {{3, 1000000}, {1023, 9000000}, {768, 1000000}, {767, 7000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(tables().codeValue[c.code], c.value);
        EXPECT_EQ(hackerCompiledData.codeValue[c.code], c.value);
    }
    // Every out trump own, or the own trumps on top: each own trump is a trick.
    for (int code = 2; code < hackerSideCode; code++) {
        const HackerCodeParts p = hackerCodeParts(code);
        // Other codes depend on how the cards lie and have no exact value to compare with. In 768
        // the one own card on top and the eight others make up the nine, so it is checked.
        if (p.top + p.others != p.n) continue;
        SCOPED_TRACE(code);
        EXPECT_EQ(tables().codeValue[code], 1000000 * int64_t(p.mine));
        EXPECT_EQ(tables().codeLoss[code], 0);
    }
}

TEST(HackerTables, MixedCodesHaveDistinctValueAndLoss) {
    // 513 is nine trumps with just the six own. Side codes start at 1024, so 1027 is 1024 + 3, a
    // side colour whose last card is own.
    for (int code : {513, 1027}) {
        SCOPED_TRACE(code);
        EXPECT_NE(tables().codeValue[code], tables().codeLoss[code]);
    }
}

TEST(HackerTables, SkipsStayBelowTheOwnCards) {
    const HackerTables& t = tables();
    for (int code = 0; code < hackerNumCodes; code++) {
        SCOPED_TRACE(code);
        const int mine = hackerCodeParts(code).mine;
        const uint8_t skips[] = {t.leadSkipA[code], t.leadSkipB[code], t.misereSkip[code]};
        // A skip passes over own cards to reach the one to play, so with three own cards it may be
        // 0 to 2. A skip equal to the count would point past the last own card.
        for (uint8_t s : skips) {
            if (mine <= 0)
                EXPECT_EQ(s, 0);
            else
                EXPECT_LT(int(s), mine);
        }
        if (code >= hackerSideCode) {
            const HackerCodeParts p = hackerCodeParts(code);
            if (p.half > 0) {
                EXPECT_LT(int(t.misereSkip[code]), p.half);
            }
        }
    }
}

TEST(HackerTables, ValuesStayWithinTheCards) {
    const HackerTables& t = tables();
    for (int code = 0; code < hackerNumCodes; code++) {
        SCOPED_TRACE(code);
        const int64_t mine = hackerCodeParts(code).mine;
        EXPECT_GE(t.codeValue[code], 0);
        // One trick counts 1,000,000, so no code can be worth more than its number of own cards.
        EXPECT_LE(t.codeValue[code], mine * 1000000);
        EXPECT_GE(t.codeLoss[code], 0);
    }
    for (int half = 0; half < 2; half++) {
        for (int tern = 0; tern < hackerNumTerns; tern++) {
            EXPECT_GE(t.expectedPoints[half][tern], 0);
            EXPECT_LE(t.expectedPoints[half][tern], int64_t(jsPointsPerRound) * 1000000);
        }
    }
}

TEST(HackerTables, CallValues) {
    const int64_t trump[9] = {0, 0, 0, 20, 6, 8, 22, 28, 40};
    for (int c = 0; c < jsNumCards; c++) {
        SCOPED_TRACE(c);
        const int64_t expected = c < 9 ? trump[c] : (c % 9 == 8 ? 11 : 0);
        EXPECT_EQ(tables().callValue[c], expected);
    }
}

TEST(HackerTables, DerivedFromTheCode) {
    struct Case {
        int code;
        int sure, cls, flags, trumpMisere, sideMisere;
    };
    const Case cases[] = {
        {0, 0, 3, 1, 0, 0},
        {1, 0, 2, 1, 0, 0},
        {2, 0, 3, 1, 0, 0},
        {3, 1, 1, 9, 10, 100},
        {5, 0, 5, 15, 500, 1021},
        {6, 1, 4, 8, 10, 279},
        {769, 1, 0, 4, 500, 649},
        // own six, seven, eight against six others: the lowest cards
        {512 + 7, 0, 5, 1 | 2 | 4, 500, 990},
        // own Under, Nell against seven others below: the highest cards
        {512 + 256 + 128, 2, 4, 0, 10, 290 - 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(tables().codeSure[c.code], c.sure);
        EXPECT_EQ(tables().codeClass[c.code], c.cls);
        EXPECT_EQ(tables().codeFlags[c.code], c.flags);
        EXPECT_EQ(tables().misereScore[c.code], c.trumpMisere);
        // The same pattern of cards is scored separately as trump and as side colour: code 6, the
        // higher of two cards own, has 10 as trump and 279 as a side colour.
        EXPECT_EQ(tables().misereScore[hackerSideCode + c.code], c.sideMisere);
    }
}

// ---------------------------------------------------------------- knowledge and calls

TEST(HackerCall, FromTheHand) {
    struct Case {
        const char* name;
        std::vector<int> hand;
        int call;
    };
    // The expected calls are the sums of the call values of the cards. The first hand gives 20 + 6
    // + 8 + 22 + 28 + 40 = 124 for the trumps and 33 for three Aces, together 157; the third gives
    // 40 + 11 = 51.
    const Case cases[] = {
        {"six trumps from the ten up and three Aces", {3, 4, 5, 6, 7, 8, 17, 26, 35}, 157},
        {"no trump and no Ace", {9, 10, 11, 12, 13, 14, 15, 16, 18}, 0},
        {"Under, six and one Ace", {8, 0, 17, 9, 10, 18, 19, 27, 28}, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s(0, c.hand, 0, -1);
        int call = -1;
        s.brain.get_call(call);
        EXPECT_EQ(call, c.call);
    }
}

TEST(HackerKnowledge, CodesFollowTheCards) {
    Scenario s(0, {0, 8, 9, 18, 19, 27, 28, 29, 30}, 0, 10);
    EXPECT_EQ(s.brain.code(0), 769);
    EXPECT_EQ(s.brain.code(1), 1536 + 1);
    // One base-3 digit per card: 2 for a card elsewhere, 1 for an own card, 0 for a card gone.
    // 19682 is nine digits of 2; the own six takes off 1 and the own Under 6561, which is 3 to the
    // 8th.
    EXPECT_EQ(s.brain.tern(0), 19682 - 1 - 6561);
    EXPECT_EQ(s.brain.tern(1), 19683 + 19682 - 1);
    s.play({0});
    // With the six gone eight trumps remain, so the leading bit moves to 256 and the Under's bit
    // to 128, together 384.
    EXPECT_EQ(s.brain.code(0), 384);
    EXPECT_EQ(s.brain.tern(0), 19682 - 2 - 6561); // the six's digit gone
    s.play({1}); // another seat's seven: its 0 bit leaves, the Under's bit moves down
    EXPECT_EQ(s.brain.code(0), 192);
    EXPECT_EQ(s.brain.tern(0), 19682 - 2 - 6561 - 6);
    EXPECT_EQ(s.brain.remaining(), 157);
    s.play({2, 3});
    // Of the six, seven, eight and ten of trumps just the ten counts, so the finished trick takes
    // 10 from 157.
    EXPECT_EQ(s.brain.remaining(), 157 - 10);
    EXPECT_EQ(s.brain.mayHave(3), 0);
}

TEST(HackerKnowledge, FailingToFollowClearsTheLeadColour) {
    // One bit per seat, 1 shifted by the seat number. Seat 0 is the brain's own and is missing
    // from the expected sets, because it does not hold the cards asked about.
    constexpr uint8_t s1 = 2, s2 = 4, s3 = 8;
    {
        SCOPED_TRACE("a discard on a side lead");
        Scenario s(0, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 1, 50);
        s.play({side(1, 0), side(2, 0)}); // seat 2 discards
        for (int r = 0; r < 9; r++) {
            EXPECT_EQ(s.brain.mayHave(side(1, r)) & s2, 0) << r;
            // The six of the colour has been played and has no holder left, so the exact set is
            // checked from the seven up.
            if (r > 0) {
                EXPECT_EQ(s.brain.mayHave(side(1, r)), s1 | s3) << r;
            }
        }
    }
    {
        SCOPED_TRACE("no trump on a trump lead");
        Scenario s(0,
                   {side(1, 0), side(1, 1), side(1, 2), side(1, 3), side(1, 4), side(2, 0),
                    side(2, 1), side(2, 2), side(2, 3)},
                   1, 0);
        s.play({0, side(3, 0)}); // seat 2 shows no trump
        for (int c = 1; c < 8; c++) EXPECT_EQ(s.brain.mayHave(c), s1 | s3) << c;
        // The rules let a player keep the trump Under back on a trump lead, so seat 2 may still
        // have it although it showed no trump.
        EXPECT_EQ(s.brain.mayHave(8), s1 | s2 | s3);
    }
    {
        SCOPED_TRACE("an under-trump shows no card of the lead colour");
        Scenario s(0,
                   {side(2, 0), side(2, 1), side(2, 2), side(2, 3), side(2, 4), side(3, 0),
                    side(3, 1), side(3, 2), side(3, 3)},
                   1, 0);
        // Trumping over a side lead is allowed with cards of the colour in hand, so seat 2's King
        // tells nothing. Going below a trump already played is not, so seat 3 must be out of
        // colour 1.
        s.play({side(1, 0), 5, 2}); // seat 2 ruffs (always allowed), seat 3 trumps lower
        for (int r = 1; r < 9; r++) EXPECT_EQ(s.brain.mayHave(side(1, r)), s1 | s2) << r;
    }
    {
        SCOPED_TRACE("the trick's fourth card teaches nothing");
        Scenario s(0, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 2, 50);
        s.play({side(1, 0), side(1, 1), 0, side(2, 0)}); // seat 1 discards last
        // The bit of seat 1 stays set although it failed to follow. The knowledge may therefore
        // name too many holders, but must not leave out the true one.
        for (int r = 2; r < 9; r++) EXPECT_EQ(s.brain.mayHave(side(1, r)), s1 | s2 | s3) << r;
    }
}

TEST(HackerKnowledge, FitsOnlyWhatTheSeatMayHold) {
    Scenario s(0, {side(1, 1), side(1, 2), 0, 1, 2, 3, 4, 5, 6}, 1, 50);
    EXPECT_FALSE(s.brain.fitsCard(1, 0)) << "an own card from another seat";
    EXPECT_FALSE(s.brain.fitsCard(0, side(1, 0))) << "a card the own seat does not hold";
    s.play({side(1, 0), side(2, 0)}); // seat 2 shows no card of colour 1
    EXPECT_FALSE(s.brain.fitsCard(3, side(1, 0))) << "a card played before";
    EXPECT_FALSE(s.brain.fitsCard(2, side(1, 5))) << "a lead-colour card of a void seat";
    EXPECT_TRUE(s.brain.fitsCard(2, side(2, 5)));
    s.play({side(3, 0), side(1, 1)}); // seat 3 too; the own seven takes the trick
    // Colour 1 now lies with seat 1 alone: it cannot fail to follow.
    s.play({side(1, 2)});
    // Seats 2 and 3 have shown that they lack colour 1 and the own cards of it are gone, so its
    // remaining cards must lie with seat 1. A discard from there would contradict the lead.
    EXPECT_FALSE(s.brain.fitsCard(1, side(2, 1)));
    EXPECT_TRUE(s.brain.fitsCard(1, side(1, 5)));
    EXPECT_TRUE(s.brain.fitsCard(1, 8)) << "a trump over a side card";
}

// ---------------------------------------------------------------- card choice

// Six tricks that leave 50 points to win; the own seat (0) won the last
// three and holds the trump Under, the trump six and a side seven.
void sixTricks(Scenario& s) {
    s.play({side(1, 8), side(1, 4), side(1, 5), side(1, 1)});
    s.play({side(1, 7), side(1, 6), side(3, 1), side(1, 2)});
    s.play({side(2, 8), side(2, 4), side(2, 2), side(2, 0)});
    // The own Nell takes Ace, King and ten here: 14 + 11 + 4 + 10 = 39 points. The fifth trick
    // brings 0 and the sixth 17, which makes the 56 that the tests expect.
    s.play({6, 5, 3, 7});
    s.play({side(1, 3), side(2, 3), side(3, 2), side(3, 3)});
    s.play({side(1, 0), side(3, 8), side(3, 7), side(3, 5)});
}

// The first six cards are those that sixTricks plays from seat 0, in that order; the last three
// are left for the choice. A change to one list needs the same change to the other.
const std::vector<int> kSixTricksHand = {side(1, 1), side(1, 2), side(2, 0), 7,         side(1, 3),
                                         side(1, 0), 8,          0,          side(2, 1)};

TEST(HackerLead, GrabsWhenEveryPointIsNeeded) {
    // 56 points taken: a call of 116 needs 60 of the 50 left.
    Scenario s(0, kSixTricksHand, 1, 116);
    sixTricks(s);
    ASSERT_EQ(s.global.fNumPlayed, 24);
    ASSERT_EQ(s.global.fPoints[0], 56);
    EXPECT_EQ(s.brain.remaining(), 50);
    // Five trumps are out, so the leading bit is 32; the Under is the highest of them at 16 and
    // the six the lowest at 1.
    EXPECT_EQ(s.brain.code(0), 32 + 16 + 1); // six, seven, eight, Ober, Under out
    EXPECT_EQ(s.choose(), 8);
    // The need is the call less the points taken: 116 - 56 = 60. It exceeds the 50 remaining, so
    // no point can be given away.
    EXPECT_EQ(s.brain.need(), 60);
}

TEST(HackerLead, MisereFromTheLowestSideColour) {
    struct Case {
        const char* name;
        std::vector<int> hand;
        int64_t call;
        int card;
    };
    // No hand has a trump, and a call of 0 or 1 leaves next to no use for points, so the expected
    // leads are low side cards.
    const Case cases[] = {
        {"colour 2 is the lowest that leads from below",
         {side(1, 0), side(1, 2), side(2, 0), side(2, 1), side(2, 2), side(3, 0), side(3, 1),
          side(3, 2), side(3, 3)},
         0,
         side(2, 0)},
        {"colour 1 leads from below", // call 1: still reached
         {side(1, 0), side(1, 1), side(2, 0), side(2, 1), side(2, 2), side(3, 0), side(3, 1),
          side(3, 2), side(3, 3)},
         1,
         side(1, 0)},
        {"an Ace that cannot stay below: the misere score decides",
         {side(1, 0), side(1, 8), side(2, 0), side(2, 1), side(2, 2), side(3, 0), side(3, 1),
          side(3, 2), side(3, 3)},
         0,
         side(2, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s(0, c.hand, 0, c.call);
        EXPECT_EQ(s.choose(), c.card);
    }
}

// The compiled-in data with the lead tables bent so that the table lead takes
// the trump colour from its top.
struct BentData {
    std::vector<int16_t> scoreA;
    std::vector<uint8_t> skipA;
    std::vector<int64_t> value;
    // Starts as a copy of the compiled-in data; then three of its pointers are turned to the
    // vectors above. A copy of the whole struct would still point into the vectors of the first
    // one.
    HackerData data = hackerCompiledData;

    BentData(int trumpCode, int64_t trumpValue)
        : scoreA(hackerCompiledData.leadScoreA, hackerCompiledData.leadScoreA + hackerNumCodes),
          skipA(hackerCompiledData.leadSkipA, hackerCompiledData.leadSkipA + hackerNumCodes),
          value(hackerCompiledData.codeValue, hackerCompiledData.codeValue + hackerNumCodes) {
        // The lowest score for the side codes leaves the trump colour as the best lead. The skip
        // of 0 for the trump code then selects its top card.
        for (int code = hackerSideCode; code < hackerNumCodes; code++) scoreA[code] = -30000;
        skipA[trumpCode] = 0;
        value[trumpCode] = trumpValue;
        data.leadScoreA = scoreA.data();
        data.leadSkipA = skipA.data();
        data.codeValue = value.data();
    }
};

TEST(HackerLead, TableLeadOfTheUnderGivesWayToTheOwnNextTrump) {
    struct Case {
        const char* name;
        int second; // the own trump beside the Under
        int64_t call;
        int card;
    };
    const Case cases[] = {
        {"the Nell is own and the highest below", 7, 60, 7},
        {"the Nell is out elsewhere", 6, 38, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int code = 512 + 256 + (1 << c.second);
        BentData bent(code, 1000000 * int64_t(c.second == 7 ? 2 : 1));
        // Built before the Scenario and so destroyed after it, which keeps the tables alive as
        // long as the brain that was given them.
        const auto t = std::make_unique<HackerTables>(bent.data);
        Scenario s(0,
                   {8, c.second, side(1, 0), side(1, 1), side(1, 2), side(2, 0), side(2, 1),
                    side(3, 0), side(3, 1)},
                   0, c.call, false, *t);
        // The bent entries take effect only if the hand really has this code, 896 for Under and
        // Nell or 832 for Under and Ace.
        ASSERT_EQ(s.brain.code(0), code);
        EXPECT_EQ(s.choose(), c.card);
    }
}

TEST(HackerFollow, GrabTakesTheTrickAsCheaplyAsItCan) {
    struct Case {
        const char* name;
        int first;
        std::vector<int> hand;
        std::vector<int> trick;
        int card;
    };
    const std::vector<int> aceHand = {side(1, 8), side(1, 1), side(2, 0), side(2, 1), side(2, 2),
                                      side(3, 0), side(3, 1), side(3, 2), side(3, 3)};
    const Case cases[] = {
        {"last, over a side King with its Ace",
         1,
         aceHand,
         {side(1, 6), side(1, 7), side(1, 0)},
         side(1, 8)},
        {"second, over a side King with its Ace", 3, aceHand, {side(1, 7)}, side(1, 8)},
        {"last, no higher card of the colour: the lowest trump",
         1,
         {side(1, 1), 0, side(2, 0), side(2, 1), side(2, 2), side(3, 0), side(3, 1), side(3, 2),
          side(3, 3)},
         {side(1, 6), side(1, 7), side(1, 0)},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A call of 157 needs the whole round, which makes the seat take whatever it can.
        Scenario s(0, c.hand, c.first, 157);
        s.play(c.trick);
        EXPECT_EQ(s.choose(), c.card);
    }
}

TEST(HackerFollow, AvoidDucksWithTheMostPointsItCanShed) {
    struct Case {
        const char* name;
        std::vector<int> colour1; // own cards of the led colour
        int card;
    };
    // The led Ace cannot be beaten, since the hands have no trump. In the first hand the ten gives
    // away 10 points against 2 for the Under; in the second the nine and the six are worth 0, so
    // the Under sheds the most.
    const Case cases[] = {
        {"the Under slides down to the ten", {side(1, 5), side(1, 4), side(1, 0)}, side(1, 4)},
        {"the Under with no own card beside it", {side(1, 5), side(1, 3), side(1, 0)}, side(1, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> hand(c.colour1);
        for (int r = 0; r < 6; r++) hand.push_back(side(2, r));
        Scenario s(0, hand, 3, 0);
        s.play({side(1, 8)});
        EXPECT_EQ(s.choose(), c.card);
    }
}

TEST(HackerFollow, AvoidReportsHugeCostsAndStillTakesTheCheapest) {
    // 200 points over the call: every card costs more than 200,000,000, and
    // winning with the Ace far more than ducking.
    Scenario s(0,
               {side(1, 8), side(1, 1), side(2, 8), side(2, 0), side(2, 1), side(3, 8), side(3, 0),
                side(3, 1), side(3, 2)},
               3, -200);
    s.play({side(1, 5)});
#ifndef NDEBUG
    // The result lines are written in debug builds only, so capturing and checking them depend on
    // the same macro. Both own cards of colour 1 are legal, which gives at least two lines.
    testing::internal::CaptureStderr();
#endif
    EXPECT_EQ(s.choose(), side(1, 1));
#ifndef NDEBUG
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines.rfind("result ", 0), 0u) << lines;
    EXPECT_NE(lines.find("\nresult ", 0), std::string::npos) << lines; // one line per card
#endif
}

TEST(HackerChoice, EndgameDecidesFromTheEighthTrick) {
    Scenario s(0, kSixTricksHand, 1, 100);
    sixTricks(s);
    s.play({8, 1, 2, 4}); // the Under takes the seventh trick
    ASSERT_EQ(s.global.fNumPlayed, 28);
    ASSERT_EQ(s.toPlay(), 0);
    uint8_t mayHave[jsNumCards];
    for (int c = 0; c < jsNumCards; c++) mayHave[c] = s.brain.mayHave(c);
    int size[jsNumPlayers];
    h_endgame_sizes(s.global, 0, s.global.fRules.next, size);
    // The expected card comes from calling the search directly with the brain's own knowledge, the
    // hand sizes and the call. The test thus pins who decides, not a particular card.
    const int expected =
        h_endgame(0, s.global.fRules.next, mayHave, size, s.local.fHand, s.global, 100);
    EXPECT_EQ(s.choose(), expected);
}

TEST(HackerJasserDeath, CountNeedsFourCalls) {
    Scenario s(0, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0, 50);
    // A death test runs its statement in a child process, so the brain here is unharmed and can
    // take the four calls that make the same count valid.
    EXPECT_DEATH(s.brain.not_count(), "fCallNots == jsNumPlayers");
    for (int p = 0; p < 4; p++) s.brain.not_call(p);
    s.brain.not_count();
}

// ---------------------------------------------------------------- the seat

// A referee whose seats are adapters; each answer is checked against the
// referee's view before it is handed on, and each request checks the seat's
// knowledge against the true hands.
class CheckedSeat : public SchieberMessageHandler {
public:
    CheckedSeat(int seat, DiffTableManager& referee) : seat(seat), referee(referee) {
        // The adapter sends its answers to this object, which checks them and passes them on. It
        // hands out its own address and must therefore stay in place.
        adapter.setTable(this, seat);
    }

    // From the referee: check the knowledge on a card request, then hand on.
    void toSeat(const SchieberMessage* msg, int player) {
        // Checked before the request is handed on, because the answer would move the referee's
        // state ahead of what the seat knows.
        if (msg->type == requestCard) checkKnowledge();
        adapter.handleSchieberMessage(msg, player);
        if (msg->type == requestCard || msg->type == requestCall) {
            if (!adapter.modelUsable()) dropped++;
        }
    }

    // From the adapter: its answer.
    void handleSchieberMessage(const SchieberMessage* msg, int sender) override {
        if (msg->type == notifyCard) {
            const auto& m = static_cast<const SchieberMessageNotifyCard&>(*msg);
            const int n = toNormalised(referee.getGlobal(), m.card);
            // The referee must be asked before it gets the answer, as it changes the active player
            // and the legal cards when it books the card. The message has an absolute card, the
            // view normalised ones, hence the conversion.
            if (referee.getActivePlayer() != seat || !containsCard(referee.getView(seat).fLegal, n))
                rejected++;
        } else if (msg->type == notifyCall) {
            const auto& m = static_cast<const SchieberMessageNotifyCall&>(*msg);
            if (!isValidDiffCall(m.call)) rejected++;
        }
        answers++;
        referee.handleSchieberMessage(msg, sender);
    }

    void checkKnowledge() {
        const auto& brain = static_cast<const HackerJasser&>(adapter.getJasser());
        const diffState& truth = referee.getGlobal();
        const diffState& own = adapter.getGlobal();
        if (own.fNumPlayed != truth.fNumPlayed || own.fPoints[seat] != truth.fPoints[seat] ||
            own.fTrickPoints != truth.fTrickPoints || own.fBestCard != truth.fBestCard)
            wrong++;
        for (int c = 0; c < jsNumCards; c++) {
            int holder = -1;
            for (int p = 0; p < 4; p++)
                if (containsCard(referee.getView(p).fHand, c)) holder = p;
            const uint8_t bits = brain.mayHave(c);
            // A played card must have no holder, and a card still out must include its true
            // holder. Further seats are accepted, since the knowledge narrows the holders without
            // having to find the one.
            if (holder < 0 ? bits != 0 : (bits & (1u << holder)) == 0) wrong++;
            if (holder >= 0 && holder != seat && bits == (1u << seat)) wrong++;
        }
    }

    int seat;
    DiffTableManager& referee;
    DiffJasserAdapter adapter;
    int answers = 0, rejected = 0, wrong = 0, dropped = 0;
};

class Forward : public SchieberMessageHandler {
public:
    // Referee and adapter both deliver through handleSchieberMessage. A separate object for the
    // referee's side keeps the two directions apart; without it a request could not be told from
    // an answer by its route.
    explicit Forward(CheckedSeat& seat) : seat(seat) {}
    void handleSchieberMessage(const SchieberMessage* msg, int player) override {
        seat.toSeat(msg, player);
    }
    CheckedSeat& seat;
};

struct ComputerTable {
    // The seats refer to the referee and the links to the seats, so this order of members destroys
    // each before what it refers to.
    DiffTableManager referee;
    std::unique_ptr<CheckedSeat> seats[4];
    std::unique_ptr<Forward> links[4];
    RecordingListener listener;

    ComputerTable() {
        for (int p = 0; p < 4; p++) {
            seats[p] = std::make_unique<CheckedSeat>(p, referee);
            links[p] = std::make_unique<Forward>(*seats[p]);
            referee.setPlayer(p, links[p].get(), false);
        }
        referee.addListener(&listener);
    }

    bool play(const diffRules& rules, int first, uint64_t seed) {
        referee.reset(false);
        listener.clear();
        // The seed goes in before the game starts, so the first deal depends on it too. Clearing
        // the listener above leaves the transcript of this one game.
        referee.setSeed(seed);
        referee.startGame(rules, first);
        // The limit on steps turns a game that has got stuck into a false result instead of an
        // endless loop.
        for (int steps = 0; !referee.isFinished() && steps < 100000; steps++)
            referee.processMessages();
        return referee.isFinished();
    }
};

TEST(HackerSoak, ComputerGamesInBothCallingModes) {
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open calls" : "hidden calls");
        // One table plays the 150 games of a mode, so anything a seat wrongly carries over from
        // one game into the next shows in its counters.
        ComputerTable table;
        for (int game = 0; game < 150; game++) {
            ASSERT_TRUE(table.play(diffRulesOf(12, open), game % 4, 1000 + game)) << game;
        }
        for (const auto& s : table.seats) {
            SCOPED_TRACE(s->seat);
            // Without answers the zero counts below would prove nothing.
            EXPECT_GT(s->answers, 0);
            EXPECT_EQ(s->rejected, 0);
            EXPECT_EQ(s->wrong, 0);
            EXPECT_EQ(s->dropped, 0);
        }
    }
}

TEST(HackerSoak, SameSeedSameGame) {
    ComputerTable a, b;
    ASSERT_TRUE(a.play(diffRulesOf(4, true), 2, 77));
    ASSERT_TRUE(b.play(diffRulesOf(4, true), 2, 77));
    EXPECT_EQ(diffTranscript(a.listener), diffTranscript(b.listener));
    ASSERT_TRUE(b.play(diffRulesOf(4, true), 2, 78));
    EXPECT_NE(diffTranscript(a.listener), diffTranscript(b.listener));
}

TEST(HackerAdapter, HiddenCallsStayHiddenUntilTheRoundIsOver) {
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "hidden");
        ComputerTable table;
        table.referee.setSeed(5);
        table.referee.startGame(diffRulesOf(1, open), 0);
        // Stops after two full tricks with a card request due, a point in mid-round at which calls
        // have been made but not yet shown in the hidden mode.
        for (int steps = 0; steps < 1000 && (table.referee.getState() != waitingForCard ||
                                             table.referee.getGlobal().fNumPlayed < 8);
             steps++)
            table.referee.processMessages();
        ASSERT_EQ(table.referee.getGlobal().fNumPlayed, 8);
        for (const auto& s : table.seats) {
            const diffView& view = s->adapter.getLocal();
            for (int p = 0; p < 4; p++) {
                // A seat knows its own call in both modes. In the hidden mode the others stay at
                // -1, the mark for an unknown call.
                if (p == s->seat || open)
                    EXPECT_GE(view.fCalls[p], 0) << s->seat << " " << p;
                else
                    EXPECT_EQ(view.fCalls[p], -1) << s->seat << " " << p;
            }
        }
        for (int steps = 0; steps < 1000 && !table.referee.isFinished(); steps++)
            table.referee.processMessages();
        ASSERT_TRUE(table.referee.isFinished());
        for (const auto& s : table.seats)
            for (int p = 0; p < 4; p++) EXPECT_GE(s->adapter.getLocal().fCalls[p], 0);
    }
}

// ---------------------------------------------------------------- streams from outside

// A seat fed message by message, its answers kept.
struct FedSeat {
    RecordingListener table;
    DiffJasserAdapter seat;
    diffState trump0; // absolute cards of a round with trump colour 0

    FedSeat() {
        seat.setTable(&table, 0);
        // Only the trump colour is set, as this state serves to convert cards and not to follow a
        // round. It has to agree with the trump colour of the deal sent in start.
        trump0.fTrump = 0;
    }

    void send(const SchieberMessage& msg) { seat.handleSchieberMessage(&msg, 0); }
    int abs(int n) const { return toAbsolute(trump0, n); }

    void start(std::initializer_list<int> hand, int first) {
        send(SchieberMessageNotifyDiffNewGame(first, diffRulesOf(2, false)));
        send(SchieberMessageNotifyNewRound());
        jsHand h;
        h.clear();
        for (int n : hand) h.addCard(abs(n));
        send(SchieberMessageNotifyDiffDeal(0, h, 0));
    }

    void card(int player, int n) { send(SchieberMessageNotifyCard(player, abs(n))); }

    // Asks for a card, books the answer, and returns it normalised.
    int ask() {
        const std::size_t before = table.size();
        send(SchieberMessageRequestCard());
        EXPECT_EQ(table.size(), before + 1);
        const auto* m = table.lastOf<SchieberMessageNotifyCard>(notifyCard);
        if (table.size() != before + 1 || m == nullptr) return -1;
        jsHand legal;
        // The legal cards are read before the answer is booked below, since booking takes the card
        // out of the hand and changes the trick.
        seat.getGame().getLegalHand(legal);
        EXPECT_TRUE(legal.containsCard(m->card));
        const int answer = m->card;
        // The seat does not count its own answer as played until the table announces it, so the
        // card has to be sent back like anyone else's.
        send(SchieberMessageNotifyCard(0, answer));
        return toNormalised(trump0, answer);
    }
};

TEST(HackerAdapter, InconsistentStreamGetsALegalCard) {
    FedSeat f;
    f.start({side(1, 0), side(1, 1), side(1, 2), side(2, 0), side(2, 1), side(2, 2), side(3, 0),
             side(3, 1), side(3, 2)},
            1);
    f.send(SchieberMessageRequestCall());
    f.send(SchieberMessageNotifyCall(0, 0));
    // Seat 2 shows no card of colour 1, then plays one.
    f.card(1, side(1, 8));
    f.card(2, side(2, 8));
    f.card(3, side(1, 7));
    f.ask();
    f.send(SchieberMessageNotifyEndTrick());
    EXPECT_TRUE(f.seat.modelUsable());
    f.card(1, side(1, 6));
    f.card(2, side(1, 5));
    // The discard alone was possible; the second card of seat 2 contradicts it. From here the
    // model is given up, yet the seat has to go on playing.
    EXPECT_FALSE(f.seat.modelUsable());
    f.card(3, side(1, 4));
    // The hand has two cards of colour 1 left and no trump, so following is the only legal answer,
    // model or not.
    EXPECT_EQ(colorOf(f.ask()), 1);
    EXPECT_FALSE(f.seat.modelUsable());
    // The next game starts afresh.
    f.start({0, 1, 2, 3, 4, 5, 6, 7, 8}, 0);
    EXPECT_TRUE(f.seat.modelUsable());
    EXPECT_GE(f.ask(), 0);
}

TEST(HackerAdapter, SeatedAfterTheDealItRebuildsItsAccount) {
    const std::initializer_list<int> hand = {
        8, 0, side(1, 8), side(1, 0), side(1, 1), side(2, 0), side(2, 1), side(3, 0), side(3, 1)};
    FedSeat early;
    early.start(hand, 1);
    // The late seat learns its seat only after the deal.
    RecordingListener lateTable;
    DiffJasserAdapter late;
    // From here on both adapters get the same messages, so a difference between their answers can
    // come only from the late seating.
    auto both = [&](const SchieberMessage& m) {
        early.send(m);
        late.handleSchieberMessage(&m, 0);
    };
    // The temporary lives until the end of the full statement, so the raw pointer stays valid
    // during the call.
    late.handleSchieberMessage(
        std::make_unique<SchieberMessageNotifyDiffNewGame>(1, diffRulesOf(2, false)).get(), 0);
    late.handleSchieberMessage(std::make_unique<SchieberMessageNotifyNewRound>().get(), 0);
    jsHand h;
    h.clear();
    for (int n : hand) h.addCard(early.abs(n));
    late.handleSchieberMessage(std::make_unique<SchieberMessageNotifyDiffDeal>(0, h, 0).get(), 0);
    // Seating comes after the deal, so the brain has missed it and the model is unusable until the
    // next request.
    late.setTable(&lateTable, 0);
    EXPECT_FALSE(late.modelUsable());

    both(SchieberMessageRequestCall());
    const auto* call = early.table.lastOf<SchieberMessageNotifyCall>(notifyCall);
    const auto* lateCall = lateTable.lastOf<SchieberMessageNotifyCall>(notifyCall);
    ASSERT_NE(call, nullptr);
    ASSERT_NE(lateCall, nullptr);
    EXPECT_EQ(lateCall->call, call->call);
    // The call request made the late seat rebuild its model from the game it had followed. The
    // equal cards at the end show that the rebuilt model plays like one kept from the start.
    EXPECT_TRUE(late.modelUsable());
    both(SchieberMessageNotifyCall(0, call->call));
    both(SchieberMessageNotifyCard(1, early.abs(side(2, 8))));
    both(SchieberMessageNotifyCard(2, early.abs(side(2, 2))));
    both(SchieberMessageNotifyCard(3, early.abs(side(2, 3))));
    both(SchieberMessageRequestCard());
    const auto* card = early.table.lastOf<SchieberMessageNotifyCard>(notifyCard);
    const auto* lateCard = lateTable.lastOf<SchieberMessageNotifyCard>(notifyCard);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(lateCard, nullptr);
    EXPECT_EQ(lateCard->card, card->card);
}

} // namespace
