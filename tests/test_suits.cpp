/*
 * Checks how Weis are found in a hand or a trick, valued, and stored as text. Table-driven tests
 * fill a jsSuits list through getSuits, trickSuits, add or read, then compare its used entries as
 * text, so order counts as well as content. Entries take three shapes: a row named by its highest
 * card, a four named only by its rank, and the Stöck as length 2 from the trump King. Values come
 * from a SuitRules object that must be initialised first. Several tests put an entry in the output
 * list beforehand to prove that old content is replaced.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "BlockText.h"
#include "CardNames.h"
#include "Hands.h"
#include "jsHand.h"
#include "jsSuit.h"
#include "jsTrick.h"

namespace {

using namespace cardnames;

SuitRules standardRules() {
    SuitRules rules;
    rules.init(true);
    return rules;
}

// The card given is the highest one and the row runs down from it: row(EA, 3) stands for EA, EK
// and EO.
jsSuit row(jsCard from, int length) {
    return {from, length, jsNoRank};
}
// A four carries neither card nor length; isValidSuit rejects a rank combined with either of them.
jsSuit four(jsRank rank) {
    return {jsNoCard, 0, rank};
}
// Shares the shape of a row. Only the length of 2 tells them apart, since rows start at 3 cards.
jsSuit stoeck(jsColor trump) {
    return {C(trump, jsKing), 2, jsNoRank};
}

// Copies just the first numSuits entries, so leftovers behind the count never reach a comparison.
std::vector<jsSuit> entries(const jsSuits& suits) {
    return std::vector<jsSuit>(suits.suits, suits.suits + suits.numSuits);
}

// Comparing text makes a failed check print both lists in full. The order here is from, length,
// fourOf, which differs from the stored block, where fourOf comes first.
std::string show(const std::vector<jsSuit>& list) {
    std::string s;
    for (const jsSuit& e : list)
        s += "{" + std::to_string(e.from) + "," + std::to_string(e.length) + "," +
             std::to_string(e.fourOf) + "}";
    return s;
}

// ---- Finding Weis ----

TEST(SuitRulesInit, StandardAndOff) {
    SuitRules rules = standardRules();
    EXPECT_EQ(rules.valueOfSuitStoeck, 20);
    // Indexed by row length: lengths 0 to 2 are worth nothing, 3 gives 20 and 5 gives 100.
    const int rows[10] = {0, 0, 0, 20, 50, 100, 150, 200, 250, 300};
    // Indexed by rank: 3 is the nine with 150, 5 the Under with 200.
    const int equals[9] = {100, 100, 100, 150, 100, 200, 100, 100, 100};
    for (int i = 0; i < 10; i++) EXPECT_EQ(rules.valueOfSuitRow[i], rows[i]);
    for (int i = 0; i < 9; i++) EXPECT_EQ(rules.valueOfSuitEquals[i], equals[i]);
    // Runs on the object already filled above, so switching off has to overwrite the old values
    // with zeros.
    rules.init(false);
    EXPECT_EQ(rules.valueOfSuitStoeck, 0);
    for (int v : rules.valueOfSuitRow) EXPECT_EQ(v, 0);
    for (int v : rules.valueOfSuitEquals) EXPECT_EQ(v, 0);
}

// One hand with the entries expected in order, their total and the best single value. In the first
// case a row of 3, a row of 5 and the Stöck give 20 + 100 + 20 = 140, while the maximum is 100.
struct FindCase {
    const char* name;
    jsTrump trump;
    std::vector<int> hand;
    std::vector<jsSuit> expected;
    int sum;
    int max;
};

// Builds the given ranks in all four colours, so each rank forms a four; neighbouring ranks also
// form rows if there are at least three of them.
std::vector<int> allOfRanks(std::initializer_list<int> ranks) {
    std::vector<int> cards;
    for (int color = 0; color < jsNumColors; color++)
        for (int r : ranks) cards.push_back(C(color, r));
    return cards;
}

std::vector<int> fullColor(jsColor color) {
    std::vector<int> cards;
    for (int r = 0; r < jsNumRanks; r++) cards.push_back(C(color, r));
    return cards;
}

// clang-format off
const FindCase findCases[] = {
    {"row of 3, row of 5 and Stöck",
     Eichle, {R6, R7, R8, R9, R10, EO, EK, EA, SA}, {row(EA, 3), row(R10, 5), stoeck(Eichle)},
     140, 100},
    {"Ober and King without Under or Ace: no Stöck", Rose, {RO, RK, R9, EA}, {}, 0, 0},
    {"Under, Ober, King of trump: a row and the Stöck",
     Rose, {RU, RO, RK}, {row(RK, 3), stoeck(Rose)}, 40, 20},
    {"Stöck needs a colour trump", jsTrumpTopDown, {RU, RO, RK}, {row(RK, 3)}, 20, 20},
    {"four Unders", Rose, allOfRanks({jsUnder}), {four(jsUnder)}, 200, 200},
    {"four nines and four Aces",
     jsNoTrump, allOfRanks({jsNine, jsAce}), {four(jsNine), four(jsAce)}, 250, 150},
    {"a full colour is one row of 9",
     Schaelle, fullColor(Schaelle), {row(LA, 9), stoeck(Schaelle)}, 320, 300},
    {"two runs split by a gap, the higher first",
     Schilte, {EA, EK, EO, E10, E9, E8, E6}, {row(EA, 3), row(E10, 3)}, 40, 20},
    {"runs of two are no Weis", Rose, {E6, E7, E9, E10}, {}, 0, 0},
    {"eight entries: rows by colour, fours by rank, the Stöck last",
     Eichle, allOfRanks({jsUnder, jsOber, jsKing}),
     {row(EK, 3), row(RK, 3), row(SK, 3), row(LK, 3),
      four(jsUnder), four(jsOber), four(jsKing), stoeck(Eichle)},
     4 * 20 + 200 + 100 + 100 + 20, 200},
};
// clang-format on

TEST(GetSuits, FindsTheWeisOfAHand) {
    const SuitRules rules = standardRules();
    for (const FindCase& c : findCases) {
        SCOPED_TRACE(c.name);
        jsHand hand;
        hand.clear();
        // Fills the hand from its last slot backwards and leaves the cleared slots in front, so
        // getSuits can't depend on cards being packed at the start. A case must not hold more than
        // jsHandSlots cards.
        for (size_t i = 0; i < c.hand.size(); i++) hand.cards[jsHandSlots - 1 - i] = c.hand[i];
        jsSuits suits;
        suits.numSuits = 3; // stale content must go
        // The return value says whether anything was found and has to agree with the list.
        EXPECT_EQ(getSuits(hand, suits, c.trump, rules), !c.expected.empty());
        EXPECT_EQ(show(entries(suits)), show(c.expected));
        EXPECT_EQ(sumSuitValues(suits, rules), c.sum);
        EXPECT_EQ(maxSuitValue(suits, rules), c.max);
    }
}

TEST(GetSuits, ValuesOfZeroSwitchWeisOff) {
    const jsHand fourUnders = handOf({EU, RU, SU, LU});
    SuitRules rules = standardRules();
    // A value of zero removes the entry from the result altogether; it is not listed as a four
    // worth nothing.
    rules.valueOfSuitEquals[jsUnder] = 0;
    jsSuits suits;
    EXPECT_FALSE(getSuits(fourUnders, suits, Rose, rules));
    EXPECT_EQ(suits.numSuits, 0);

    // Rows of 3 off: a row of 4 is still offered; Stöck off.
    rules = standardRules();
    rules.valueOfSuitRow[3] = 0;
    rules.valueOfSuitStoeck = 0;
    // Rose holds two separate runs of three, R6 to R8 and RO to RA, plus the Stöck; all are
    // switched off. Only the Eichle run of four remains.
    const jsHand hand = handOf({R6, R7, R8, E6, E7, E8, E9, RO, RK, RA});
    EXPECT_TRUE(getSuits(hand, suits, Rose, rules));
    EXPECT_EQ(show(entries(suits)), show({row(E9, 4)}));

    SuitRules off;
    off.init(false);
    // The same twelve cards give eight entries under the standard rules, so an empty result here
    // comes from the rules alone.
    const jsHand rich = handOf(allOfRanks({jsUnder, jsOber, jsKing}));
    EXPECT_FALSE(getSuits(rich, suits, Eichle, off));
    EXPECT_EQ(suits.numSuits, 0);
}

// ---- Values of entries ----

TEST(SuitValue, ValidAndInvalidEntries) {
    // Invalid entries must be worth 0. Lengths such as 10 or 1000000 and ranks such as 9 or -2 lie
    // outside the value tables, so they have to be rejected before they serve as an index.
    struct Case {
        const char* name;
        jsSuit suit;
        bool valid;
        int value;
    };
    // clang-format off
    const Case cases[] = {
        {"row of 3", row(R8, 3), true, 20},
        {"row of 9", row(RA, 9), true, 300},
        {"row of 4 down to the six", row(L9, 4), true, 50},
        {"Stöck", stoeck(Schilte), true, 20},
        {"four sixes", four(jsSix), true, 100},
        {"four nines", four(jsNine), true, 150},
        {"four Aces", four(jsAce), true, 100},
        {"empty entry", {jsNoCard, 0, jsNoRank}, false, 0},
        {"row below the six", row(R7, 3), false, 0},
        {"row of 9 not from an Ace", row(RK, 9), false, 0},
        {"row of 10", row(RA, 10), false, 0},
        {"row of 1", row(RA, 1), false, 0},
        {"negative length", row(RA, -3), false, 0},
        {"card 36", row(36, 3), false, 0},
        {"card -2", row(-2, 3), false, 0},
        {"Stöck from an Ober", {RO, 2, jsNoRank}, false, 0},
        {"four of rank 9", four(9), false, 0},
        {"four of rank -2", four(-2), false, 0},
        {"four with a card", {R6, 0, jsSix}, false, 0},
        {"four with a length", {jsNoCard, 3, jsSix}, false, 0},
        {"row with a rank", {RA, 3, jsSix}, false, 0},
        {"huge length", row(RA, 1000000), false, 0},
    };
    // clang-format on
    const SuitRules rules = standardRules();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isValidSuit(c.suit), c.valid);
        EXPECT_EQ(suitValue(c.suit, rules), c.value);
    }
}

TEST(SuitValue, SumAndMax) {
    const SuitRules rules = standardRules();
    jsSuits suits;
    EXPECT_EQ(sumSuitValues(suits, rules), 0);
    EXPECT_EQ(maxSuitValue(suits, rules), 0);
    suits.add(row(RA, 4));
    suits.add(four(jsUnder));
    suits.add(stoeck(Rose));
    // 50 for the row of 4, 200 for the Unders and 20 for the Stöck make 270.
    EXPECT_EQ(sumSuitValues(suits, rules), 270);
    EXPECT_EQ(maxSuitValue(suits, rules), 200);
    // Three entries are in already, so this fills the list exactly. The next add must return false
    // and leave the count unchanged.
    for (int i = 3; i < jsMaxSuits; i++) EXPECT_TRUE(suits.add(four(jsSix)));
    EXPECT_FALSE(suits.add(four(jsSix)));
    EXPECT_EQ(suits.numSuits, jsMaxSuits);
}

TEST(Stoeck, HasStoeckSuit) {
    jsSuits suits;
    suits.add(row(RA, 3));
    EXPECT_FALSE(hasStoeckSuit(suits, Rose));
    suits.add(stoeck(Rose));
    EXPECT_TRUE(hasStoeckSuit(suits, Rose));
    EXPECT_FALSE(hasStoeckSuit(suits, Eichle));
    // Only the colours 0 to 3 can have a Stöck; other trump values have to be refused before a
    // King is looked up for them.
    for (int trump : {jsNoTrump, 4, 5, 6, 7, 8, 9}) EXPECT_FALSE(hasStoeckSuit(suits, trump));
    // A row from the King is not the Stöck; an entry out of use does not count.
    jsSuits other;
    other.add(row(RK, 3));
    // Written straight into the array without raising numSuits, so the entry lies beyond the used
    // part.
    other.suits[1] = stoeck(Rose);
    EXPECT_FALSE(hasStoeckSuit(other, Rose));

    const jsHand hand = handOf({RO, RK, E6});
    // The hand does hold Ober and King of trump, yet getSuits reports nothing, because neither
    // Under nor Ace stands next to them. The two functions answer different questions.
    EXPECT_TRUE(hand.hasStoeck(Rose));
    jsSuits found;
    EXPECT_FALSE(getSuits(hand, found, Rose, standardRules()));
}

// ---- Table Weis of a trick ----

TEST(TrickSuits, Table) {
    // The cards are listed by player and need not be in rank order: SO, SA, SK still form a row.
    // The Stöck comes first here, while getSuits puts it last.
    struct Case {
        const char* name;
        jsTrump trump;
        int cards[4];
        int points;
        std::vector<jsSuit> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"row of 4 from the ten", jsTrumpTopDown, {R7, R8, R9, R10}, 50, {row(R10, 4)}},
        {"four Aces", Eichle, {EA, RA, SA, LA}, 100, {four(jsAce)}},
        {"four sixes", jsNoTrump, {E6, R6, S6, L6}, 100, {four(jsSix)}},
        {"Stöck with two other cards", Schilte, {SO, R6, SK, E9}, 20, {stoeck(Schilte)}},
        {"Stöck and a row of three up to the Ace",
         Schilte, {SO, SA, SK, E9}, 40, {stoeck(Schilte), row(SA, 3)}},
        {"Ober and King without a colour trump", jsTrumpBottomUp, {SO, R6, SK, E9}, 0, {}},
        {"row of 3 from the six in the last colour", Rose, {L6, RA, L8, L7}, 20, {row(L8, 3)}},
        {"a gap breaks the row", Rose, {E6, E7, E9, E10}, 0, {}},
        {"nothing", Rose, {E6, R7, S9, LA}, 0, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jsTrick trick;
        trick.firstPlayer = 0;
        for (int p = 0; p < jsNumPlayers; p++) trick.cards[p] = c.cards[p];
        jsSuits suits;
        suits.add(four(jsSix)); // emptied first
        EXPECT_EQ(trickSuits(trick, c.trump, &suits), c.points);
        EXPECT_EQ(show(entries(suits)), show(c.expected));
        // Without an output list the points must come out the same.
        EXPECT_EQ(trickSuits(trick, c.trump, nullptr), c.points);
    }
}

// ---- "Suits {" block ----

TEST(SuitsRecord, LayoutAndRoundTrip) {
    jsSuits suits;
    suits.add(row(EA, 3));
    suits.add(four(jsUnder));
    suits.add(stoeck(Eichle));
    const std::string text = writtenText([&](TextFileWriter& w) { suits.write(w, 1); });
    // Each entry is stored as fourOf, from, length, so row(EA, 3) becomes <-1,8,3>. The indent of
    // 1 puts one tab before the block and two before its entries.
    EXPECT_EQ(text, "\n\tSuits {\n\t\tSuit <-1,8,3>\n\t\tSuit <5,-1,0>\n\t\tSuit <-1,7,2>\n\t}\n");

    jsSuits full;
    // Lengths run from 3 to 9 and then start again at 3. Starting from an Ace keeps each one
    // inside its colour.
    for (int i = 0; i < jsMaxSuits; i++) full.add(row(C(i % 4, jsAce), 3 + i % 7));
    const jsSuits samples[] = {suits, jsSuits{}, full};
    for (const jsSuits& s : samples) {
        BlockText block(writtenText([&](TextFileWriter& w) { s.write(w, 0); }), "Suits");
        jsSuits back;
        back.add(four(jsSix));
        ASSERT_TRUE(back.read(block.reader));
        EXPECT_EQ(show(entries(back)), show(entries(s)));
    }
}

TEST(SuitsRecord, ReadCases) {
    // A failed read leaves no entries, even if good ones came before the bad one. Card 10 with
    // length 4 fails because it is the second lowest of its colour, and the row would run down
    // into the colour before.
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        int numSuits;
    };
    // Each entry is valid by itself; the ninth is one more than the list can hold.
    std::string nine = "Suits {\n";
    for (int i = 0; i < 9; i++) nine += "Suit <-1,8,3>\n";
    nine += "}\n";
    // clang-format off
    const Case cases[] = {
        {"no entries", "Suits {\n}\n", true, 0},
        {"two entries, other tokens skipped",
         "suits{ foo 3 SUIT <5,-1,0> bar Suit <-1,7,2> }\n", true, 2},
        {"nine entries", nine, false, 0},
        {"from 36", "Suits {\nSuit <-1,36,3>\n}\n", false, 0},
        {"length 10", "Suits {\nSuit <-1,8,10>\n}\n", false, 0},
        {"negative length", "Suits {\nSuit <-1,8,-2>\n}\n", false, 0},
        {"fourOf 9", "Suits {\nSuit <9,-1,0>\n}\n", false, 0},
        {"fourOf -2", "Suits {\nSuit <-2,8,3>\n}\n", false, 0},
        {"row leaves its colour", "Suits {\nSuit <-1,10,4>\n}\n", false, 0},
        {"Stöck from a ten", "Suits {\nSuit <-1,4,2>\n}\n", false, 0},
        {"empty entry", "Suits {\nSuit <-1,-1,0>\n}\n", false, 0},
        {"bad entry after a good one", "Suits {\nSuit <5,-1,0>\nSuit <5,-1,7>\n}\n", false, 0},
        {"two values", "Suits {\nSuit <-1,8>\n}\n", false, 0},
        {"not a number", "Suits {\nSuit <-1,x,3>\n}\n", false, 0},
        {"no brace", "Suits\nSuit <-1,8,3>\n}\n", false, 0},
        {"ends with the file", "Suits {\nSuit <-1,8,3>\n", false, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockText block(c.text, "Suits");
        jsSuits suits;
        // This entry must be gone after the read, whether it succeeds or fails.
        suits.add(four(jsSix));
        EXPECT_EQ(suits.read(block.reader), c.ok);
        EXPECT_EQ(suits.numSuits, c.numSuits);
        for (int i = 0; i < suits.numSuits; i++) EXPECT_TRUE(isValidSuit(suits.suits[i]));
    }
}

} // namespace
