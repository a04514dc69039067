/*
 * Checks helpers that turn key presses and game records into what a player is shown. The key tests
 * feed codes one at a time into a running number. The others build a round or game by writing its
 * fields directly, then compare the text, seat list or suits derived from it. Each test makes its
 * own record, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include "DiffCallEntry.h"
#include "MoSeatShows.h"

namespace {

int typed(std::initializer_list<int> keys, int start = 0) {
    // start stands for a number already typed; applyCallKey changes entered in place, so each key
    // works on what the keys before it left.
    int entered = start;
    for (int k : keys) applyCallKey(entered, k);
    return entered;
}

TEST(CallKeys, Table) {
    // A digit is appended as entered * 10 + digit. If the result passes 157, the number starts
    // again with that digit alone: 15 then 8 gives 8, while 15 then 7 gives 157.
    EXPECT_EQ(typed({'1', '5', '8'}), 8);
    EXPECT_EQ(typed({'1', '5', '7'}), 157);
    EXPECT_EQ(typed({'7', 8}), 0);
    EXPECT_EQ(typed({'1', '2', 385}), 1);
    EXPECT_EQ(typed({324 + 4, 324 + 2}), 42);  // keypad digits
    EXPECT_EQ(typed({'9', '9', '9'}), 9);      // 99 then 999 > 157
    EXPECT_EQ(typed({8, 8}), 0);
    EXPECT_EQ(typed({'0', '0', '3'}), 3);
    EXPECT_EQ(typed({'A', 32, 400}, 12), 12);  // other keys change nothing

    int entered = 0;
    EXPECT_EQ(applyCallKey(entered, 13), CallKey::submit);
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(applyCallKey(entered, 370), CallKey::submit);
    EXPECT_EQ(applyCallKey(entered, '3'), CallKey::changed);
    EXPECT_EQ(applyCallKey(entered, 8), CallKey::changed);
    EXPECT_EQ(applyCallKey(entered, 'x'), CallKey::none);
    for (int n = 0; n <= 9; n++) {
        // From 15 the digits 0 to 7 append (150 to 157) while 8 and 9 start again, so the two code
        // ranges are compared on both paths.
        int a = 15, b = 15;
        applyCallKey(a, '0' + n);
        applyCallKey(b, 324 + n);
        EXPECT_EQ(a, b);
    }
}

// A complete round in which seat 0 plays trump to every trick and takes them all.
diffRound roundTakenBySeat0() {
    diffRound r;
    r.init(1);
    r.trump = 0;
    r.numTricks = 9;
    for (int t = 0; t < 9; t++) {
        jsTrick& trick = r.tricks[t];
        trick.firstPlayer = t == 0 ? 1 : 0;
        // Seat s holds cards s * 9 to s * 9 + 8, so seat 0 has the whole trump suit.
        for (int s = 0; s < 4; s++) trick.cards[s] = s * 9 + t;
        r.trickWinner[t] = getWinner(trick, r.trump, t);
    }
    for (int s = 0; s < 4; s++) r.points[s] = 0;
    for (int t = 0; t < 9; t++)
        r.points[r.trickWinner[t]] += r.tricks[t].getPoints(r.trump) + (t == 8 ? 5 : 0);
    return r;
}

TEST(BonusTexts, FromTheRecordsReckoning) {
    diffRules rules;
    rules.bonus = 10;
    rules.bonusNullTrick = 15;
    diffRound r = roundTakenBySeat0();
    ASSERT_TRUE(r.isComplete());
    ASSERT_EQ(r.points[2], 0);
    ASSERT_FALSE(r.wonTrick(2));
    r.call[2] = 0;
    // Seat 0 has all 157 points, so its call is exact; seat 1 calls 3 and misses by 3.
    r.call[0] = r.points[0];
    r.call[1] = r.points[1] + 3;
    r.call[3] = r.points[3] == 0 ? 0 : r.points[3] - 1;
    EXPECT_EQ(bonusText(r, rules, 2, "Bonus"), "Bonus: 10 + 15");
    EXPECT_EQ(bonusText(r, rules, 0, "Bonus"), "Bonus: 10"); // exact, with tricks
    EXPECT_EQ(bonusText(r, rules, 1, "Bonus"), "");
    rules.bonus = 0;
    EXPECT_EQ(bonusText(r, rules, 2, "Bonus"), "Bonus: 15");
    EXPECT_EQ(bonusText(r, rules, -1, "Bonus"), "");
}

TEST(EarlierCallers, FromTheFirstPlayerUntilTheOwnSeat) {
    diffRound r;
    r.init(2);
    r.call[2] = 40;
    r.call[3] = 50;
    r.call[1] = 20;
    using V = std::vector<jsPlayer>;
    // The walk starts at seat 2 and stops at the own seat, at a seat without a call, or after
    // three seats.
    EXPECT_EQ(earlierCallers(r, 0), (V{2, 3}));
    EXPECT_EQ(earlierCallers(r, 2), V{});
    EXPECT_EQ(earlierCallers(r, 1), (V{2, 3}));  // seat 0 has not called yet
    EXPECT_EQ(earlierCallers(r, -1), (V{2, 3})); // unseated: three seats at most
    r.call[0] = 30;
    EXPECT_EQ(earlierCallers(r, -1), (V{2, 3, 0}));
    diffRound none;
    none.init(-1);
    EXPECT_EQ(earlierCallers(none, 0), V{});
}

TEST(MoShows, StoeckFromTheSecondTrickIsThePairAlone) {
    MoGame g;
    g.newGame(MoRules(), 0);
    jsSuits weis;
    weis.add({jsCardOf(1, 4), 3, jsNoRank});
    g.getRound().Suits[2] = weis;
    jsSuits shown;
    ASSERT_TRUE(announcedSuits(g, 2, shown));
    EXPECT_EQ(shown.numSuits, 1);
    EXPECT_EQ(shown.suits[0], weis.suits[0]);
    // Past the first trick the weis stored in Suits[2] no longer counts; the answer is built from
    // trump alone.
    g.numTricks = 3;
    EXPECT_FALSE(announcedSuits(g, 2, shown)); // no trump yet
    g.getRound().trump = 3;
    ASSERT_TRUE(announcedSuits(g, 2, shown));
    ASSERT_EQ(shown.numSuits, 1);
    EXPECT_EQ(shown.suits[0], (jsSuit{jsCardOf(3, jsKing), 2, jsNoRank}));
}

TEST(MoShows, TableWeisOfACompleteTrick) {
    MoGame g;
    g.newGame(MoRules(), 0);
    jsTrick& t = g.getRound().tricks[0];
    jsSuits suits;
    jsPlayer winner;
    t.cards[0] = 0;
    t.cards[1] = 1;
    t.cards[2] = 2;
    EXPECT_FALSE(tableSuits(g, suits, winner)); // three cards
    // Cards 0, 1 and 2 form the row, and seat 2 played its top card; turning that card into 3
    // breaks the row.
    t.cards[3] = 20;
    EXPECT_TRUE(tableSuits(g, suits, winner)); // a row of three
    EXPECT_EQ(winner, 2);
    EXPECT_EQ(suits.numSuits, 1);
    t.cards[2] = 3;
    EXPECT_FALSE(tableSuits(g, suits, winner));
}

} // namespace
