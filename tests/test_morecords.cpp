/*
 * Exercises a Molotow game record on its own, without a table manager: scoring, legal cards, Weis,
 * cutting, stepping back and forward, and the text form. A MoScript plays cards into its MoGame
 * and does the referee's part, such as opening the next trick and booking the Stöck; the cases
 * then read the record's public columns. Many of them share one fixed deal and the thirteen-card
 * opening built on it, so a change to either shifts expected numbers in several places. Trump
 * starts unknown, which is why points stand in the round columns first and reach the game columns
 * once it is fixed.
 */
#include <gtest/gtest.h>

#include <string>

#include "BlockText.h"
#include "CardNames.h"
#include "MoGame.h"
#include "MoScript.h"

using namespace cardnames;

namespace {

// Seat 0 leads. Tricks 1-3 follow suit (trick 3 is worth 21 without trump and
// goes to seat 3); in trick 4 seat 0 cannot follow Schilte and makes Rose trump.
// Seat 1 holds the Rose Ober and King.
const jsHand kDeal[4] = {
    handOf({EA, EK, R9, RU, E10, R7, R8, L6, L7}),
    handOf({E6, E9, R10, RO, RK, S7, S8, L8, L9}),
    handOf({E7, EO, R6, S9, S10, L10, LU, LO, LK}),
    handOf({E8, EU, RA, S6, SU, SO, SK, SA, LA}),
};
// Played in the order listed: three full tricks and the lead of the fourth. Seat 0 takes the first
// two with EA and EK and so leads three times; RA takes the third for seat 3, which then leads S6.
// Inserting a card here hands the later ones to other seats.
const int kOpening[] = {EA, E6, E7, E8, EK, E9, EO, EU, R9, R10, R6, RA, S6};

// A record after the opening above, seat 0 to play into trick 4.
MoScript opening() {
    MoScript s;
    s.newGame(MoRules(), 0);
    s.newRound(kDeal);
    // After these thirteen cards trump is still unknown, since the first twelve follow suit and S6
    // is a lead. Callers count on that: the next card, from seat 0, is the one that can fix it.
    for (int c : kOpening) s.play(c);
    return s;
}

// The text stands for the whole record when two states are compared: equal text before and after
// is how the cases below show that an operation changed nothing.
std::string textOf(const MoGame& game) {
    return writtenText([&](TextFileWriter& w) { game.write(w, 0); });
}

// False means the text was refused; the game passed in is then expected to be as it was before the
// call.
bool readGame(MoGame& game, const std::string& text) {
    return readBlock(text, "MolotowGame", [&](TextFileReader& r) { return game.read(r); });
}

// The text with the first `from` replaced by `to`.
std::string mutated(std::string text, const std::string& from, const std::string& to) {
    // The first match alone is replaced, so a pattern has to be long enough to hit the intended
    // place first. A pattern that is missing is reported here, and the text comes back unchanged.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(MoRulesRecord, RoundCountStaysWithinTheRoundArray) {
    struct Case {
        int numRounds;
        bool valid;
    };
    // The accepted range is 1 to 100. The pairs 0 and 1, 100 and 101 sit on either side of its two
    // edges.
    const Case cases[] = {{0, false},  {1, true},    {12, true},
                          {100, true}, {101, false}, {-3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numRounds);
        MoRules rules;
        rules.numRounds = c.numRounds;
        EXPECT_EQ(rules.validate(), c.valid);
    }
}

TEST(MoTrump, SetTrumpValuesTheTricksAlreadyTaken) {
    MoScript s;
    s.newGame(MoRules(), 0);
    s.newRound(kDeal);
    // Twelve cards, one fewer than the whole opening: three complete tricks are taken and the
    // fourth has no lead yet.
    for (int i = 0; i < 12; i++) s.play(kOpening[i]);
    MoGame& g = s.game;
    // Without trump the tricks reach the round columns only.
    EXPECT_EQ(g.getRound().trump, jsNoTrump);
    // Indexed by seat. Trick 1 brings seat 0 the Ace (11), trick 2 the King, Ober and Under (4 + 3
    // + 2 = 9); trick 3 brings seat 3 the ten and the Ace (10 + 11 = 21).
    const int roundPlayed[4] = {11 + 9, 0, 0, 21};
    // Cards lying together in a trick count as well: E6 E7 E8 in trick 1 and EU EO EK in trick 2
    // are rows of three at 20, credited to the seat that takes the trick.
    const int roundTable[4] = {20 + 20, 0, 0, 0};
    for (int p = 0; p < 4; p++) {
        SCOPED_TRACE(p);
        EXPECT_EQ(g.pointsPlayedRound[p], roundPlayed[p]);
        EXPECT_EQ(g.pointsTableSuitedRound[p], roundTable[p]);
        EXPECT_EQ(g.pointsPlayed[p], 0);
        EXPECT_EQ(g.pointsTableSuited[p], 0);
        EXPECT_EQ(g.pointsTotal[p], 0);
    }

    // Seat 0 cannot follow the Schilte lead with a Rose: the third trick now
    // counts its Rose nine as the Nell (14), the winner stays.
    s.play(S6);
    s.play(RU);
    EXPECT_EQ(g.getRound().trump, 1);
    // Seat 3 goes from 21 to 35 because the nine counted 0 before and counts 14 now. As trump the
    // nine would also beat the Ace, so the winner must be kept from the time of play and not
    // worked out again. Seat 0 has no Rose in its tricks: 20 played and 40 from the table make 60.
    const int played[4] = {20, 0, 0, 35};
    const int total[4] = {60, 0, 0, 35};
    for (int p = 0; p < 4; p++) {
        SCOPED_TRACE(p);
        EXPECT_EQ(g.pointsPlayedRound[p], played[p]);
        EXPECT_EQ(g.pointsPlayed[p], played[p]);
        EXPECT_EQ(g.pointsTableSuited[p], roundTable[p]);
        EXPECT_EQ(g.pointsTotal[p], total[p]);
    }

    // The trump Under takes trick 4 (20) straight into the game columns.
    s.play(S7);
    s.play(S9);
    EXPECT_EQ(g.getRound().trickWinner[3], 0);
    EXPECT_EQ(g.pointsPlayed[0], 40);
    EXPECT_EQ(g.pointsTotal[0], 80);
}

TEST(MoTrump, IsFixedOnlyOnceAndOnlyInsideATrick) {
    MoScript s = opening();
    // The S6 lead lies on the table, so a trump may be fixed now. Colours run from 0 to 3, which
    // puts 4 out of range.
    EXPECT_TRUE(s.game.canSetTrump(1));
    EXPECT_FALSE(s.game.canSetTrump(4));
    EXPECT_FALSE(s.game.canSetTrump(jsNoTrump));
    s.game.setTrump(1);
    EXPECT_FALSE(s.game.canSetTrump(2));

    MoScript fresh;
    fresh.newGame(MoRules(), 0);
    fresh.newRound(kDeal);
    EXPECT_FALSE(fresh.game.canSetTrump(1)); // no lead card yet
}

// 157 is three plain colours at 30, the trump colour at 62 and 5 for the last trick. The game sum
// comes out only if the tricks taken before trump was known are valued again, since the trump
// Under and nine count 20 and 14 instead of 2 and 0.
TEST(MoRound, EveryRoundFixesATrumpAndDealsOut157) {
    for (uint64_t seed = 1; seed <= 30; seed++) {
        SCOPED_TRACE(seed);
        MoScript s;
        s.newGame(MoRules(), static_cast<int>(seed % 4));
        s.newShuffledRound(seed);
        s.playOn();
        const MoGame& g = s.game;
        ASSERT_EQ(g.getNumCardsPlayed(), 36);
        EXPECT_NE(g.getRound().trump, jsNoTrump);
        int roundSum = 0, gameSum = 0;
        for (int p = 0; p < 4; p++) {
            roundSum += g.pointsPlayedRound[p];
            gameSum += g.pointsPlayed[p];
            // Weis are booked as negative numbers, so adding the three columns takes them off the
            // total. With one round played, the game column for the table must also equal the
            // round column.
            EXPECT_EQ(g.pointsTotal[p],
                      g.pointsPlayed[p] + g.pointsTableSuited[p] + g.pointsSuited[p]);
            EXPECT_EQ(g.pointsTableSuited[p], g.pointsTableSuitedRound[p]);
        }
        EXPECT_EQ(roundSum, 157);
        EXPECT_EQ(gameSum, 157);
        for (int w : g.getRound().trickWinner) EXPECT_TRUE(jsIsPlayer(w));
        EXPECT_TRUE(g.canEndRound());
        EXPECT_FALSE(g.canStartNewTrick());
    }
}

TEST(MoRound, TheNinthTrickCountsFiveMore) {
    MoRound round;
    round.init(0);
    round.trump = 0;
    round.tricks[8].firstPlayer = 0;
    // Four cards worth nothing under trump 0, so the points reported are the bonus alone. The Rose
    // six, seven and eight do form a row, but its value goes into the table field of the result
    // and not into points. S6 neither follows nor trumps and cannot win.
    const int cards[4] = {R6, R7, R8, S6};
    // playCard counts tricks from 1, while endTrick and the tricks array count from 0: trick 9
    // here is index 8 on the lines around it.
    for (int p = 0; p < 4; p++) round.playCard(9, p, cards[p]);
    const MoTrickResult last = round.endTrick(8);
    EXPECT_EQ(last.points, 5);
    EXPECT_EQ(last.winner, 2); // the Rose eight

    round.tricks[7].firstPlayer = 0;
    for (int p = 0; p < 4; p++) round.playCard(8, p, cards[p]);
    EXPECT_EQ(round.endTrick(7).points, 0);
}

TEST(MoRound, TableStoeckCountsOnlyUnderAKnownTrump) {
    struct Case {
        int trump;
        int cards[4];
        int table;
    };
    // The pair counts only in the trump colour, so it brings nothing without trump or under trump
    // 0. With the Under beside it, 20 for the Stöck and 20 for the row of three add up to 40. A
    // row of four or four Aces count by themselves.
    const Case cases[] = {
        {jsNoTrump, {RO, RK, E6, S9}, 0},   {1, {RO, RK, E6, S9}, 20},  {0, {RO, RK, E6, S9}, 0},
        {1, {RO, RK, RU, S9}, 40}, // the Stöck and a row of three
        {jsNoTrump, {E7, E8, E9, E10}, 50}, {2, {EA, RA, SA, LA}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trump);
        MoRound round;
        round.init(0);
        round.trump = c.trump;
        for (int p = 0; p < 4; p++) round.playCard(1, p, c.cards[p]);
        EXPECT_EQ(round.endTrick(0).table, c.table);
    }
}

TEST(MoGameRounds, NewRoundAfterNewGameKeepsRoundZero) {
    MoGame g;
    g.newGame(MoRules(), 2);
    // newGame has already opened round zero, and no card lies in it. startNewRound reports success
    // but stays in that round, so the leader given to newGame is kept.
    EXPECT_TRUE(g.startNewRound());
    EXPECT_EQ(g.getNumRounds(), 1);
    EXPECT_EQ(g.roundIndex, 0);
    EXPECT_EQ(g.getRound().getFirstPlayer(), 2);
}

TEST(MoGameRounds, NextRoundIsLedByTheNextSeat) {
    struct Case {
        int first;
        int next;
    };
    const Case cases[] = {{0, 1}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        MoScript s;
        s.newGame(MoRules(), c.first);
        s.newShuffledRound(5);
        s.playOn();
        s.endRound();
        // Saved before the second deal, because the round columns start again at zero while the
        // game columns carry over and reach 314 after both rounds.
        int before[4];
        for (int p = 0; p < 4; p++) before[p] = s.game.pointsPlayed[p];
        s.newShuffledRound(6);
        const MoGame& g = s.game;
        EXPECT_EQ(g.getNumRounds(), 2);
        EXPECT_EQ(g.roundIndex, 1);
        EXPECT_EQ(g.getRound().getFirstPlayer(), c.next);
        EXPECT_EQ(g.getNumCardsPlayed(), 0);
        EXPECT_EQ(g.getNumTricks(), 1);
        for (int p = 0; p < 4; p++) {
            EXPECT_EQ(g.pointsPlayedRound[p], 0);
            EXPECT_EQ(g.pointsPlayed[p], before[p]);
        }
        s.playOn();
        int sum = 0;
        for (int p = 0; p < 4; p++) sum += g.pointsPlayed[p];
        EXPECT_EQ(sum, 2 * 157);
    }
}

TEST(MoGameRounds, NoRoundInTheMiddleOfARoundNorPastTheLastSlot) {
    MoScript s = opening();
    EXPECT_FALSE(s.game.canStartNewRound());
    EXPECT_FALSE(s.game.startNewRound());
    EXPECT_EQ(s.game.getNumCardsPlayed(), 13);

    MoScript full;
    full.newGame(MoRules(), 0);
    full.newShuffledRound(9);
    full.playOn();
    MoGame& g = full.game;
    // The hundredth round is the last: a round past it is refused, nothing wraps.
    g.numRounds = jsMaxRounds;
    g.roundIndex = jsMaxRounds - 1;
    // The last slot gets a copy of the finished round, so the refusal below comes from the number
    // of slots and not from a round still in play.
    g.rounds[jsMaxRounds - 1] = g.rounds[0];
    EXPECT_FALSE(g.canStartNewRound());
    EXPECT_FALSE(g.startNewRound());
    EXPECT_EQ(g.getNumRounds(), jsMaxRounds);
    EXPECT_EQ(g.getNumCardsPlayed(), 36);
    EXPECT_EQ(g.hands[0].getNumCards(), 0);
    // One slot is left, and the new round lands in index 99. The rules still say twelve rounds, so
    // startNewRound goes by the size of the array; the count in the rules does not hold it back.
    g.numRounds = jsMaxRounds - 1;
    g.roundIndex = jsMaxRounds - 2;
    EXPECT_TRUE(g.startNewRound());
    EXPECT_EQ(g.roundIndex, jsMaxRounds - 1);
}

TEST(MoLegal, WhatTheSeatToPlayMayPlay) {
    struct Case {
        const char* name;
        int trump;
        int trick[3]; // cards of seats 0.. in play order, seat 0 leading
        int hand[4];
        int legal[4];
    };
    // X is an empty place, and legal keeps the slots of hand, so a card that may not be played
    // leaves X where it stood. While RU lies there, RA cannot take and is barred as long as E7 can
    // follow. A seat without the lead colour may throw a lower trump. A lone trump Under need not
    // be shown when trump is led.
    const Case cases[] = {
        {"leads: everything", jsNoTrump, {X, X, X}, {E7, R9, S6, X}, {E7, R9, S6, X}},
        {"must follow without trump", jsNoTrump, {E6, X, X}, {E7, R9, S6, X}, {E7, X, X, X}},
        {"cannot follow: everything", jsNoTrump, {E6, X, X}, {R9, S6, X, X}, {R9, S6, X, X}},
        {"may take with a trump", 1, {E6, E8, X}, {E7, RA, S6, X}, {E7, RA, X, X}},
        {"no trump that does not take", 1, {E6, RU, X}, {E7, RA, S6, X}, {E7, X, X, X}},
        {"lone trump Under in a trump lead", 1, {R6, X, X}, {RU, E7, S8, X}, {RU, E7, S8, X}},
        {"Under and another trump", 1, {R6, X, X}, {RU, R7, S8, X}, {RU, R7, X, X}},
        {"cannot follow may under-trump", 1, {E6, RK, X}, {R7, S6, X, X}, {R7, S6, X, X}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoGame g;
        g.newGame(MoRules(), 0);
        MoRound& round = g.getRound();
        round.trump = c.trump;
        int n = 0;
        // Seat 0 leads, so place k in play order is also seat k. That makes n both the number of
        // cards played and the seat to play next, whose hand is filled below.
        for (int k = 0; k < 3 && c.trick[k] != X; k++) round.tricks[0].cards[k] = c.trick[k], n++;
        g.numCardsPlayed = n;
        for (int i = 0; i < 4; i++) g.hands[n].cards[i] = c.hand[i];
        ASSERT_EQ(g.getPlayer(), n);
        const jsHand legal = g.getLegalHand();
        for (int i = 0; i < 4; i++) EXPECT_EQ(legal.cards[i], c.legal[i]) << "slot " << i;
    }
}

TEST(MoWeis, BookedAgainstTheSeatAndTheLoneStoeckIsNotStored) {
    MoGame g;
    g.newGame(MoRules(), 0);
    // A row is given by its top card and its length. Three cards up to EA are worth 20 and four up
    // to R10 are worth 50, which makes the 70 taken off below.
    const jsSuits two = suitsOf({{EA, 3, jsNoRank}, {R10, 4, jsNoRank}});
    g.suit(2, two);
    EXPECT_EQ(g.pointsSuitedRound[2], -70);
    EXPECT_EQ(g.pointsSuited[2], -70);
    EXPECT_EQ(g.pointsTotal[2], -70);
    EXPECT_EQ(g.getRound().Suits[2].numSuits, 2);

    g.suit(1, suitsOf({{RK, 2, jsNoRank}}));
    EXPECT_EQ(g.pointsSuited[1], -20);
    EXPECT_EQ(g.getRound().Suits[1].numSuits, 0);
}

TEST(MoWeis, StoeckBeforeAndAfterTrumpIsKnown) {
    MoScript s = opening();
    MoGame& g = s.game;
    // A King with length two is how a Stöck entry looks. canSuit accepts it only in a narrow span:
    // trump is known, one card of the pair has been played, and the other is still in the same
    // seat's hand.
    const jsSuits stoeck = suitsOf({{RK, 2, jsNoRank}});
    EXPECT_FALSE(g.canSuit(1, stoeck)); // no trump yet
    s.play(RU);                         // Rose is trump
    EXPECT_FALSE(g.canSuit(1, stoeck)); // both still in the hand
    s.play(S7);
    s.play(S9); // seat 0 takes trick 4 and leads trump
    s.play(R7);
    s.play(RO); // seat 1 follows with the Ober
    EXPECT_TRUE(g.canSuit(1, stoeck));
    EXPECT_FALSE(g.canSuit(2, stoeck));                       // not its pair
    EXPECT_FALSE(g.canSuit(1, suitsOf({{EK, 2, jsNoRank}}))); // not the trump King
    EXPECT_EQ(s.stoeckPlayer, 1);
    s.playOn(2); // seats 2 and 3 close trick 5, taken by seat 1 with the Ober
    ASSERT_EQ(g.getPlayer(), 1);
    // Read just before the King falls, so the comparison sees only the 20 booked with that card.
    const int before = g.pointsSuited[1];
    s.play(RK); // the referee books the Stöck as the King comes
    EXPECT_EQ(g.pointsSuited[1], before - 20);
    EXPECT_EQ(g.getRound().Suits[1].numSuits, 0);
    EXPECT_FALSE(g.canSuit(1, stoeck)); // once both are played it is over
}

TEST(MoWeis, AnnouncedWeisMustBeHeld) {
    MoScript s;
    s.newGame(MoRules(), 0);
    s.newRound(kDeal);
    const MoGame& g = s.game;
    struct Case {
        const char* name;
        int seat;
        jsSuits suits;
        bool held;
    };
    // Seat 0 holds R7 R8 R9 but not R10, so a row up to the Under fails. Seat 3 holds SU SO SK SA,
    // and a claim up to the King leaves out the Ace; a row has to be claimed at its full length.
    // Seat 1 does hold the Rose Ober and King, yet the Stöck is no Weis.
    const Case cases[] = {
        {"the row the hand offers", 0, suitsOf({{R9, 3, jsNoRank}}), true},
        {"nothing claimed", 1, suitsOf({}), true},
        {"a longer row", 0, suitsOf({{RU, 5, jsNoRank}}), false},
        {"a part of a row", 3, suitsOf({{SK, 3, jsNoRank}}), false},
        {"another seat's row", 1, suitsOf({{R9, 3, jsNoRank}}), false},
        {"the same row twice", 0, suitsOf({{R9, 3, jsNoRank}, {R9, 3, jsNoRank}}), false},
        {"a four not held", 2, suitsOf({{jsNoCard, 0, jsUnder}}), false},
        {"a Stöck entry", 1, suitsOf({{RK, 2, jsNoRank}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g.holdsSuits(c.seat, c.suits), c.held);
        // The same question goes to the record and to the bare dealt hand. With no card played
        // yet, the two have to agree.
        EXPECT_EQ(handOffersSuits(kDeal[c.seat], c.suits, g.rules), c.held);
        if (c.suits.numSuits > 0) {
            EXPECT_EQ(g.canSuit(c.seat, c.suits), c.held);
        }
    }
    // A seat whose hand this record does not know cannot be shown to hold it.
    MoGame blind;
    blind.newGame(MoRules(), 0);
    EXPECT_FALSE(blind.holdsSuits(0, suitsOf({{R9, 3, jsNoRank}})));
    // An unknown hand is no ground for refusing the claim: canSuit admits it although holdsSuits
    // answers no.
    EXPECT_TRUE(blind.canSuit(0, suitsOf({{R9, 3, jsNoRank}})));
}

TEST(MoWeis, TheBestWeisIsBookedOnceInTheFirstTrick) {
    MoScript s;
    s.newGame(MoRules(), 0);
    s.newRound(kDeal);
    s.playOn(4); // everyone announces; seat 3's Ace-high row of four wins
    const MoGame& g = s.game;
    EXPECT_EQ(g.getRound().Suits[3].numSuits, 1);
    EXPECT_EQ(g.pointsSuited[3], -50);
    for (int p = 0; p < 3; p++) EXPECT_EQ(g.pointsSuited[p], 0);
    // Seat 2 does hold L10 to LK, also worth 50, but the first trick is over and the claim comes
    // too late.
    EXPECT_FALSE(g.canSuit(2, suitsOf({{LK, 4, jsNoRank}})));
}

TEST(MoWeis, Priorities) {
    const jsSuits none;
    struct Case {
        const char* name;
        int leader;
        int trump;
        jsSuits announced[4];
        int best;
    };
    // Value decides first, and at equal value a row beats four of a kind. Between rows of the same
    // value the higher top card, the trump colour and the seat reached first from the leader
    // settle it. With leader 2 the seats run 2, 3, 0, 1, so seat 3 comes before seat 0. A row of
    // four up to E7 cannot exist, as Eichle has one card below the seven.
    const Case cases[] = {
        {"nobody announced", 0, jsNoTrump, {none, none, none, none}, jsNoPlayer},
        {"four Unders beat a row of five",
         0,
         jsNoTrump,
         {suitsOf({{EA, 5, jsNoRank}}), none, suitsOf({{jsNoCard, 0, jsUnder}}), none},
         2},
        {"a row of six beats four nines of the same value",
         0,
         jsNoTrump,
         {suitsOf({{jsNoCard, 0, jsNine}}), suitsOf({{SA, 6, jsNoRank}}), none, none},
         1},
        {"the higher top card",
         0,
         jsNoTrump,
         {suitsOf({{EK, 4, jsNoRank}}), none, none, suitsOf({{RA, 4, jsNoRank}})},
         3},
        {"the trump colour breaks a tie of rows",
         0,
         2,
         {suitsOf({{E9, 3, jsNoRank}}), suitsOf({{S9, 3, jsNoRank}}), none, none},
         1},
        {"a tie goes to the earlier seat from the leader",
         2,
         jsNoTrump,
         {suitsOf({{EA, 3, jsNoRank}}), none, none, suitsOf({{SA, 3, jsNoRank}})},
         3},
        {"a seat's best entry counts",
         0,
         jsNoTrump,
         {suitsOf({{EA, 4, jsNoRank}}), suitsOf({{R8, 3, jsNoRank}, {jsNoCard, 0, jsTen}}), none,
          none},
         1},
        {"entries that are no Weis are passed over",
         0,
         1,
         {suitsOf({{RK, 2, jsNoRank}}), suitsOf({{E7, 4, jsNoRank}}), none, none},
         jsNoPlayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoGame g;
        g.newGame(MoRules(), c.leader);
        g.getRound().trump = c.trump;
        EXPECT_EQ(g.getBestSuitsPlayer(c.announced), c.best);
    }
    // An answer still awaited has -1 entries.
    jsSuits awaited[4];
    awaited[1].numSuits = -1;
    MoGame g;
    g.newGame(MoRules(), 0);
    EXPECT_EQ(g.getBestSuitsPlayer(awaited), jsNoPlayer);
}

TEST(MoTruncate, RecomputesTheTrumpFromTheCardsLeft) {
    struct Case {
        GamePosition cut;
        int trump;
        int cardsPlayed;
        int tricks;
    };
    // A cut names the round, the trick and the cards kept in that trick, so 4 * trick + card stay:
    // {0, 3, 2} keeps 14. RU is still among them and trump stays Rose, while {0, 3, 1} ends on the
    // S6 lead and trump is unknown again. Card 0 leaves the named trick open and empty.
    const Case cases[] = {
        {{0, 2, 1}, jsNoTrump, 9, 3}, {{0, 3, 1}, jsNoTrump, 13, 4}, {{0, 3, 2}, 1, 14, 4},
        {{0, 4, 0}, 1, 16, 5},        {{0, 0, 0}, jsNoTrump, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cut.trick << "/" << c.cut.card);
        MoScript s = opening();
        s.play(RU);
        s.playOn(6); // into trick 6
        MoGame& g = s.game;
        ASSERT_EQ(g.getRound().trump, 1);
        g.truncate(c.cut);
        EXPECT_EQ(g.getRound().trump, c.trump);
        EXPECT_EQ(g.getNumCardsPlayed(), c.cardsPlayed);
        EXPECT_EQ(g.getNumTricks(), c.tricks);
        // The cut cards are back in the hands that played them.
        int held = 0;
        for (int p = 0; p < 4; p++) held += g.hands[p].getNumCards();
        EXPECT_EQ(held, 36 - c.cardsPlayed);
        for (int t = c.tricks; t < 9; t++) EXPECT_TRUE(g.getRound().tricks[t].isEmpty());
        // The reader compares trump, hands and counts with the tricks, so a text that reads back
        // shows that the cut kept them in step.
        EXPECT_TRUE(readGame(g, textOf(g))) << "a cut record still reads back";
    }
}

TEST(MoTruncate, PositionsOutsideTheRecordChangeNothing) {
    MoScript s = opening();
    const std::string before = textOf(s.game);
    // In order: a round not reached, a negative round, a trick not yet opened (0 to 3 exist), a
    // negative trick, and more cards than a trick holds.
    const GamePosition outside[] = {{1, 0, 0}, {-1, 0, 0}, {0, 4, 0}, {0, -1, 0}, {0, 1, 5}};
    for (const GamePosition& p : outside) {
        s.game.truncate(p);
        EXPECT_EQ(textOf(s.game), before);
    }
}

TEST(MoTruncate, BackToAnEarlierRound) {
    MoScript s;
    s.newGame(MoRules(), 1);
    s.newShuffledRound(3);
    s.playOn();
    s.endRound();
    s.newShuffledRound(4);
    s.playOn(7);
    MoGame& g = s.game;
    // Four cards in the last trick is the end of the round: its 36 cards stay and the second round
    // goes.
    g.truncate({0, 8, 4});
    EXPECT_EQ(g.getNumRounds(), 1);
    EXPECT_EQ(g.roundIndex, 0);
    EXPECT_EQ(g.getNumCardsPlayed(), 36);
    EXPECT_EQ(g.getNumTricks(), 9);
    EXPECT_NE(g.getRound().trump, jsNoTrump);
    for (int p = 0; p < 4; p++) EXPECT_EQ(g.hands[p].getNumCards(), 0);
}

TEST(MoUndo, StepsBackAcrossARoundAndStopsAtTheStart) {
    MoScript s;
    s.newGame(MoRules(), 0);
    s.newShuffledRound(11);
    s.playOn();
    s.endRound();
    s.newShuffledRound(12);
    MoGame& g = s.game;
    // No card has been played in round two, so the step back drops that round and takes up the
    // last card of round one, leaving 35.
    EXPECT_TRUE(g.undo());
    EXPECT_EQ(g.getNumRounds(), 1);
    EXPECT_EQ(g.getNumCardsPlayed(), 35);
    EXPECT_EQ(g.getNumTricks(), 9);
    EXPECT_EQ(g.getRound().tricks[8].getNumCards(), 3);

    MoGame fresh;
    fresh.newGame(MoRules(), 0);
    EXPECT_FALSE(fresh.undo());
}

TEST(MoRedo, FollowsAnotherRecordWithinATrick) {
    MoScript s;
    s.newGame(MoRules(), 2);
    s.newRound(kDeal);
    s.playOn(3);
    MoGame behind;
    behind.newGame(MoRules(), 2);
    for (int p = 0; p < 4; p++) behind.setHand(p, kDeal[p]);
    // Copied before behind moves on, so both start from the same empty trick: one runs on to seat
    // 0, the other takes a single step.
    MoGame stepped = behind;
    behind.redoToPlayer0(s.game); // seats 2 and 3 play, seat 0 is next
    EXPECT_EQ(behind.getNumCardsPlayed(), 2);
    EXPECT_EQ(behind.getPlayer(), 0);
    EXPECT_TRUE(stepped.redo(s.game));
    EXPECT_EQ(stepped.getNumCardsPlayed(), 1);
    EXPECT_EQ(stepped.getTrick().cards[2], s.game.getTrick().cards[2]);
    EXPECT_FALSE(s.game.redo(behind)); // not behind
}

TEST(MoBlock, RoundTrips) {
    struct Case {
        const char* name;
        MoScript (*make)();
    };
    const Case cases[] = {
        {"cleared", [] { return MoScript(); }},
        {"in the opening", opening},
        {"right after trump",
         [] {
             MoScript s = opening();
             s.play(RU);
             return s;
         }},
        {"a trick complete, the next not yet opened",
         [] {
             // Sixteen cards go with four tricks as well as with five. The moment between taking a
             // trick and opening the next is a valid state and has to survive the text.
             MoScript s = opening();
             s.play(RU);
             s.play(S7);
             s.play(S9);
             // Take back the opening of trick 5 that the script did.
             s.game.getRound().tricks[4].clear();
             s.game.numTricks = 4;
             return s;
         }},
        {"second round",
         [] {
             MoScript s;
             MoRules rules;
             rules.numRounds = 3;
             // Values that differ from the defaults show that the rules come out of the text and
             // not from a fresh MoRules.
             rules.valueOfSuitRow[5] = 120;
             s.newGame(rules, 3);
             s.newShuffledRound(21);
             s.playOn();
             s.endRound();
             s.newShuffledRound(22);
             s.playOn(10);
             return s;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoScript s = c.make();
        const std::string text = textOf(s.game);
        MoGame back;
        ASSERT_TRUE(readGame(back, text)) << text;
        EXPECT_EQ(textOf(back), text);
        EXPECT_EQ(back.getNumRounds(), s.game.getNumRounds());
        EXPECT_EQ(back.getRound().trump, s.game.getRound().trump);
        EXPECT_EQ(back.rules.valueOfSuitRow[5], s.game.rules.valueOfSuitRow[5]);
        for (int p = 0; p < 4; p++) EXPECT_EQ(back.pointsTotal[p], s.game.pointsTotal[p]);
    }
}

TEST(MoBlock, RulesKeepTheRowOfNine) {
    MoRules rules;
    rules.valueOfSuitRow[9] = 777;
    MoRules written;
    written.numRounds = 7;
    const std::string text = writtenText([&](TextFileWriter& w) { written.write(w, 0); });
    // rules holds 777 beforehand, and the text comes from another object. Reading replaces the
    // number of rounds but leaves the row of nine as it was.
    ASSERT_TRUE(readBlock(text, "Rules", [&](TextFileReader& r) { return rules.read(r); }));
    EXPECT_EQ(rules.numRounds, 7);
    EXPECT_EQ(rules.valueOfSuitRow[9], 777);
}

TEST(MoBlock, WithoutRoundsReadsAsAnEmptyGame) {
    MoGame game;
    ASSERT_TRUE(readGame(game, "MolotowGame {\n}\n"));
    // No round exists, yet the accessors below are still called. They have to answer with empty
    // values and must not rely on a current round.
    const MoGame& g = game;
    EXPECT_EQ(g.getNumRounds(), 0);
    EXPECT_EQ(g.getNumTricks(), 0);
    EXPECT_EQ(g.getNumCardsPlayed(), 0);
    EXPECT_EQ(g.getHand(0).getNumCards(), 0);
    EXPECT_EQ(g.getRound().getTrump(), jsNoTrump);
    EXPECT_EQ(g.getPlayer(), jsNoPlayer);
    EXPECT_EQ(g.getLegalHand().getNumCards(), 0);
    EXPECT_FALSE(g.canStartNewRound());
    EXPECT_FALSE(g.canPlayCard(0, E6));
    EXPECT_FALSE(g.canSuit(0, suitsOf({{EA, 3, jsNoRank}})));
    EXPECT_FALSE(game.undo());
    EXPECT_TRUE(readGame(game, textOf(g)));
}

TEST(MoBlock, MalformedGamesFailAndLeaveTheRecord) {
    MoScript s = opening();
    s.play(RU); // 14 cards, trick 4 open, Rose trump
    const std::string good = textOf(s.game);
    struct Case {
        const char* name;
        const char* from;
        const char* to;
    };
    // Numbers in the text are card indexes, nine to a colour: 8 is EA, 27 is L6, 35 is LA. EA
    // belongs to seat 0, so dealing it to seat 1 too makes the hands overlap; 27 in the first
    // trick has seat 3 play a card of seat 0. Six empty trick blocks beside the four present make
    // ten.
    const Case cases[] = {
        {"round index past the rounds", "roundIndex 0", "roundIndex 1"},
        {"negative round index", "roundIndex 0", "roundIndex -1"},
        {"too many cards", "numCardsPlayed 14", "numCardsPlayed 37"},
        {"cards that are not in the tricks", "numCardsPlayed 14", "numCardsPlayed 15"},
        {"no trick", "numTricks 4", "numTricks 0"},
        {"a tenth trick", "numTricks 4", "numTricks 10"},
        {"tricks that do not fit the cards", "numTricks 4", "numTricks 5"},
        {"a count that is no number", "numTricks 4", "numTricks four"},
        {"trump out of range", "trump 1", "trump 4"},
        {"a trump the cards did not fix", "trump 1", "trump 2"},
        {"trump lost", "trump 1", "trump -1"},
        {"overlapping dealt hands", "<0,3,13,", "<8,3,13,"},
        {"a dealt hand of eight", "<0,3,13,", "<-1,3,13,"},
        {"a played card still held", "<-1,-1,-1,-1,4,10,11,27,28", "<8,-1,-1,-1,4,10,11,27,28"},
        {"another seat's card held", "<-1,-1,-1,-1,4,10,11,27,28", "<35,-1,-1,-1,4,10,11,27,28"},
        {"a card lost from a hand", "<-1,-1,-1,-1,4,10,11,27,28", "<-1,-1,-1,-1,-1,10,11,27,28"},
        {"a winner out of range", "trickWinner <0,0,3,", "trickWinner <0,0,4,"},
        {"an open trick with a winner", "trickWinner <0,0,3,-1", "trickWinner <0,0,3,2"},
        {"a taken trick without a winner", "trickWinner <0,0,3,", "trickWinner <0,0,-1,"},
        {"a card played from another hand", "cards <8,0,1,2>", "cards <8,0,1,27>"},
        {"rules with no rounds", "numRounds 12", "numRounds 0"},
        {"a fifth Weis block", "Suits {",
         "Suits {\n}\nSuits {\n}\nSuits {\n}\nSuits {\n}\nSuits {"},
        {"a Weis that is no Weis", "Suits {\n", "Suits {\nSuit <-1,5,1>\n"},
        {"a tenth trick block", "trickWinner",
         "Trick {\n}\nTrick {\n}\nTrick {\n}\nTrick {\n}\nTrick {\n}\nTrick {\n}\ntrickWinner"},
        {"a stray round block", "roundIndex 0", "Round {\n"},
        {"no closing brace", "\n}\n", "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last brace has to be cut from the end, as mutated() changes the first match. The
        // std::string makes the comparison go by characters and not by pointers.
        const std::string bad = c.name == std::string("no closing brace")
                                    ? good.substr(0, good.rfind('}'))
                                    : mutated(good, c.from, c.to);
        // This record stands one card behind the source of the bad text, so a read that was
        // applied in part would show up as a change.
        MoScript keep = opening();
        const std::string before = textOf(keep.game);
        EXPECT_FALSE(readGame(keep.game, bad)) << bad;
        EXPECT_EQ(textOf(keep.game), before);
    }
}

TEST(MoBlock, MoreRoundsThanTheArrayOrTheRulesFail) {
    MoScript s;
    s.newGame(MoRules(), 0);
    s.newShuffledRound(2);
    s.playOn();
    s.endRound();
    s.newShuffledRound(3);
    const std::string two = textOf(s.game);
    MoGame g;
    ASSERT_TRUE(readGame(g, two));
    // Two rounds fit under rules for twelve but are more than rules for one round allow.
    EXPECT_FALSE(readGame(g, mutated(two, "numRounds 12", "numRounds 1")));

    // 101 copies of a round block.
    const size_t from = two.find("\n\tRound {");
    // The first block ends where the second begins, which is why the game above needs two rounds.
    const size_t to = two.find("\n\tRound {", from + 1);
    const std::string round = two.substr(from, to - from);
    std::string many = two.substr(0, from);
    for (int i = 0; i < 101; i++) many += round;
    many += "\n}\n";
    EXPECT_FALSE(readGame(g, many));
    EXPECT_EQ(g.getNumRounds(), 2);
}

TEST(MoRecordDeathTest, RecordOperationsAssert) {
    MoScript s = opening();
    MoGame& g = s.game;
    // EXPECT_DEATH runs its statement in a child process, so the record here stays in its opening
    // state from one check to the next. The plain setTrump(1) further down is what changes it.
    EXPECT_DEATH(g.playCard(1, R8), "player == getPlayer\\(\\)");
    EXPECT_DEATH(g.getRound().playCard(4, 3, SU), "trick.cards\\[player\\] == jsNoCard");
    EXPECT_DEATH(g.endTrick(), "trick.isComplete");
    EXPECT_DEATH(g.startNewTrick(), "winner != jsNoPlayer");
    EXPECT_DEATH(g.endRound(), "numCardsPlayed == jsNumCards");
    jsSuits five = suitsOf({{EA, 3, jsNoRank},
                            {EA, 3, jsNoRank},
                            {EA, 3, jsNoRank},
                            {EA, 3, jsNoRank},
                            {EA, 3, jsNoRank}});
    EXPECT_DEATH(g.suit(0, five), "0 <= suits.numSuits && suits.numSuits <= 4");
    EXPECT_DEATH(g.suit(0, suitsOf({{EA, 10, jsNoRank}})), "suits.suits\\[i\\].length <= 9");
    EXPECT_DEATH(g.getRound(jsMaxRounds), "n < jsMaxRounds");
    g.setTrump(1);
    EXPECT_DEATH(g.setTrump(2), "round.trump == jsNoTrump");

    MoScript full;
    full.newGame(MoRules(), 0);
    full.newShuffledRound(1);
    full.playOn();
    int n = 9;
    EXPECT_DEATH(full.game.getRound().startNewTrick(n),
                 "numTricks > 0 && numTricks < jsNumTricksPerRound");
}
