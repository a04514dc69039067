/*
 * Checks who takes a trick and what it counts, which cards may be played, how hands are edited and
 * sorted, and how tricks and hands are written as text and read back. Many tests walk a table of
 * cases: makeTrick or a filled hand sets up the state, the function under test runs, and the
 * result is compared slot by slot. X stands for a seat or slot without a card. Targets of getLegal
 * and of the readers are filled with other values first, so that a slot left unwritten is noticed.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "BlockText.h"
#include "CardNames.h"
#include "Hands.h"
#include "jsHand.h"
#include "jsTrick.h"

namespace {

using namespace cardnames;

// Cards are listed by seat and not in the order of play, so the lead is cards[firstPlayer] and X
// fills a seat that has not played. clear() must come first because it sets firstPlayer back to 0.
// A short list leaves the last seats empty; more than four cards would write past the array.
jsTrick makeTrick(int firstPlayer, std::initializer_list<int> cards) {
    jsTrick trick;
    trick.clear();
    trick.firstPlayer = firstPlayer;
    int p = 0;
    for (int c : cards) trick.cards[p++] = c;
    return trick;
}

// ---- Winner and points ----

struct WinnerCase {
    const char* name;
    jsTrump trump;
    // Counted from 0. It matters for the Slalom and Gusti kinds, whose direction depends on it.
    int trickNumber;
    int firstPlayer;
    int cards[4];
    // The seat that takes the trick, or jsNoPlayer when the leader's card is missing.
    jsPlayer winner;
    // The sum of the card values with nothing extra for the last trick: Slalom bottom counts 21 in
    // trick 8 just as in trick 0.
    int points;
};

// clang-format off
const WinnerCase winnerCases[] = {
    {"Rose trump: Under over Nell and Ace", Rose, 0, 0, {R6, RA, RU, R9}, 2, 45},
    {"Eichle trump: six ruffs a Rose lead", Eichle, 3, 0, {RA, E6, RK, SA}, 1, 26},
    {"Eichle trump: Under over-trumps the Nell", Eichle, 3, 0, {R10, E9, EU, RA}, 2, 55},
    {"Schilte trump: eight over six, lead from seat 0", Schilte, 0, 0, {RA, RK, S6, S8}, 3, 15},
    {"Schaelle trump: King over Ober, lead from seat 1", Schaelle, 5, 1, {L7, LO, LK, EA}, 2, 18},
    {"Rose trump, Eichle led: no trump, Eichle Ace wins", Rose, 0, 3, {EK, SA, E6, EA}, 3, 26},
    {"top-down: four eights go to the lead", jsTrumpTopDown, 0, 1, {E8, R8, S8, L8}, 1, 32},
    {"top-down: a third colour never takes", jsTrumpTopDown, 0, 3, {SA, EA, LA, R6}, 3, 33},
    {"bottom-up: the lead colour's six takes", jsTrumpBottomUp, 0, 2, {E10, R6, EA, E6}, 3, 32},
    {"no trump chosen: decided top-down, plain points", jsNoTrump, 0, 0, {R8, RA, R9, EA}, 1, 22},
    // Slalom and Gusti: the same cards decided by the trick's direction; the
    // points count by the direction the round begins with.
    {"Slalom top, trick 0 top-down", jsTrumpSlalomTop, 0, 0, {E6, EA, E10, RA}, 1, 32},
    {"Slalom top, trick 1 bottom-up", jsTrumpSlalomTop, 1, 0, {E6, EA, E10, RA}, 0, 32},
    {"Slalom top, trick 2 top-down", jsTrumpSlalomTop, 2, 0, {E6, EA, E10, RA}, 1, 32},
    {"Slalom bottom, trick 0 bottom-up", jsTrumpSlalomBottom, 0, 0, {E6, EA, E10, RA}, 0, 21},
    {"Slalom bottom, trick 7 top-down", jsTrumpSlalomBottom, 7, 0, {E6, EA, E10, RA}, 1, 21},
    {"Slalom bottom, trick 8 bottom-up", jsTrumpSlalomBottom, 8, 0, {E6, EA, E10, RA}, 0, 21},
    {"Gusti top, trick 4 top-down", jsTrumpGustiTop, 4, 0, {E6, EA, E10, RA}, 1, 32},
    {"Gusti top, trick 5 bottom-up", jsTrumpGustiTop, 5, 0, {E6, EA, E10, RA}, 0, 32},
    {"Gusti bottom, trick 4 bottom-up", jsTrumpGustiBottom, 4, 0, {E6, EA, E10, RA}, 0, 21},
    {"Gusti bottom, trick 5 top-down", jsTrumpGustiBottom, 5, 0, {E6, EA, E10, RA}, 1, 21},
    {"partial trick: best card so far", jsTrumpTopDown, 0, 2, {X, X, R7, R8}, 3, 8},
    {"trick number 11 with a colour trump", Rose, 11, 1, {X, E10, X, X}, 1, 10},
    {"first player has not played", Rose, 0, 0, {X, RA, X, X}, jsNoPlayer, 11},
    {"first player out of range", Rose, 0, -1, {X, X, X, X}, jsNoPlayer, 0},
};
// clang-format on

TEST(TrickWinner, Table) {
    // Winner and points are asked for separately because they can follow different directions.
    // Slalom top with E6, EA, E10, RA goes to the Ace in trick 0 and to the six in trick 1, yet
    // counts 0 + 11 + 10 + 11 = 32 both times. Slalom bottom begins bottom-up, so the six counts
    // 11 and the Aces 0, which gives 21.
    for (const WinnerCase& c : winnerCases) {
        SCOPED_TRACE(c.name);
        jsTrick trick = makeTrick(c.firstPlayer, {c.cards[0], c.cards[1], c.cards[2], c.cards[3]});
        EXPECT_EQ(getWinner(trick, c.trump, c.trickNumber), c.winner);
        EXPECT_EQ(trick.getPoints(c.trump), c.points);
    }
}

TEST(TrickWinner, TrickTrumpResolvesSlalomAndGusti) {
    // One string per kind and one digit per trick, 4 for top-down and 5 for bottom-up. Slalom
    // turns after every trick; Gusti turns once, after five tricks. The index kind -
    // jsTrumpSlalomTop needs the four kinds to stay consecutive and in this order.
    const char* table[4] = {"454545454", "545454545", "444445555", "555554444"};
    for (int kind = jsTrumpSlalomTop; kind <= jsTrumpGustiBottom; kind++)
        for (int trick = 0; trick < jsNumTricksPerRound; trick++) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " trick " + std::to_string(trick));
            EXPECT_EQ(trickTrump(kind, trick), table[kind - jsTrumpSlalomTop][trick] - '0');
        }
    // The other kinds come back unchanged, even for the numbers 9 to 11 that lie beyond a round of
    // nine tricks.
    for (int kind = jsNoTrump; kind <= jsTrumpBottomUp; kind++)
        for (int trick = 0; trick <= 11; trick++) EXPECT_EQ(trickTrump(kind, trick), kind);
}

TEST(TrickWinner, TrumpOrderStrength) {
    // Six .. Ace of the trump colour.
    const int expected[jsNumRanks] = {10, 11, 12, 17, 13, 18, 14, 15, 16};
    // The led colour is (trump + 1) % 4 and so differs from the trump, which shows that a trump
    // has its full strength whatever was led.
    for (int trump = 0; trump <= jsMaxColor; trump++)
        for (int rank = 0; rank < jsNumRanks; rank++)
            EXPECT_EQ(cardStrength(C(trump, rank), (trump + 1) % 4, trump), expected[rank]);
    // The ranges must not overlap: -1 for no card, 0 for a colour neither led nor trump, 1 to 9 in
    // the led colour and 10 to 18 in the trump. That way comparing two numbers is enough to find
    // the better card.
    EXPECT_EQ(cardStrength(RA, Rose, jsTrumpTopDown), 9);
    EXPECT_EQ(cardStrength(R6, Rose, jsTrumpTopDown), 1);
    EXPECT_EQ(cardStrength(R6, Rose, jsTrumpBottomUp), 9);
    EXPECT_EQ(cardStrength(RA, Rose, jsTrumpBottomUp), 1);
    EXPECT_EQ(cardStrength(SA, Rose, Eichle), 0);
    EXPECT_EQ(cardStrength(jsNoCard, Rose, Eichle), -1);
}

TEST(TrickPoints, EveryKindDeals152) {
    // Without a chosen trump the plain row counts: 120.
    for (int trump = jsNoTrump; trump <= jsMaxTrumpPlus; trump++) {
        SCOPED_TRACE("trump " + std::to_string(trump));
        // A plain colour counts 11 + 10 + 4 + 3 + 2 = 30, so four of them give 120. The other 32
        // come from the trump's Under, 20 instead of 2, and its nine, 14 instead of 0, or from
        // four eights at 8 each when no colour is trump.
        const int expected = trump == jsNoTrump ? 120 : 152;
        int sum = 0;
        for (int c = 0; c < jsNumCards; c++) sum += cardPoints(c, trump);
        EXPECT_EQ(sum, expected);
        // Nine tricks of the same deck count the same.
        int trickSum = 0;
        // Trick t holds the cards 4t to 4t + 3, so the nine tricks use each of the 36 cards once.
        for (int t = 0; t < jsNumTricksPerRound; t++)
            trickSum += makeTrick(0, {4 * t, 4 * t + 1, 4 * t + 2, 4 * t + 3}).getPoints(trump);
        EXPECT_EQ(trickSum, expected);
    }
    EXPECT_EQ(cardPoints(jsNoCard, Rose), 0);
    EXPECT_EQ(cardPoints(R9, Rose), 14);
    EXPECT_EQ(cardPoints(E9, Rose), 0);
    EXPECT_EQ(cardPoints(R8, jsNoTrump), 0);
    EXPECT_EQ(cardPoints(R6, jsTrumpGustiBottom), 11);
    EXPECT_EQ(cardPoints(RA, jsTrumpSlalomBottom), 0);
}

TEST(TrickWinner, WouldWin) {
    struct Case {
        const char* name;
        jsTrump trump;
        int firstPlayer;
        int cards[4];
        jsCard card;
        bool wins;
    };
    // clang-format off
    const Case cases[] = {
        {"empty trick", Rose, 0, {X, X, X, X}, E6, true},
        {"leader has not played", Rose, 1, {RA, X, X, X}, E6, true},
        {"higher of the lead colour", jsTrumpTopDown, 0, {R10, X, X, X}, RA, true},
        {"lower of the lead colour", jsTrumpTopDown, 0, {R10, X, X, X}, R6, false},
        {"bottom-up: lower wins", jsTrumpBottomUp, 0, {R10, X, X, X}, R6, true},
        {"third colour", jsTrumpTopDown, 0, {R6, X, X, X}, SA, false},
        {"any trump over a plain lead", Eichle, 0, {RA, X, X, X}, E6, true},
        {"Under over the Nell", Eichle, 0, {R10, E9, X, X}, EU, true},
        {"Ace under the Nell", Eichle, 0, {R10, E9, X, X}, EA, false},
        {"plain Ace after a ruff", Eichle, 0, {R10, E6, X, X}, RA, false},
        {"no card", Eichle, 0, {R10, X, X, X}, jsNoCard, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jsTrick trick = makeTrick(c.firstPlayer, {c.cards[0], c.cards[1], c.cards[2], c.cards[3]});
        // The card is measured against the best one lying so far; without a lead card there is
        // nothing to beat and the answer is true. With Eichle trump the Nell has strength 17, so
        // the Under with 18 wins and the Ace with 16 does not.
        EXPECT_EQ(trick.wouldWin(c.card, c.trump), c.wins);
    }
}

TEST(TrickDeathTest, CallerErrors) {
    jsTrick trick = makeTrick(0, {R6, X, X, X});
    // A colour trump takes trick numbers up to 11, while Slalom already stops at 9 because its
    // direction is defined for tricks 0 to 8 only.
    EXPECT_DEATH(getWinner(trick, Rose, 12), "0 <= trickNumber && trickNumber <= 11");
    EXPECT_DEATH(getWinner(trick, jsTrumpSlalomTop, 9), "trickNumber");
    // wouldWin is not told the trick number and cannot settle the direction of a Slalom trick, so
    // the caller has to pass the kind that trickTrump returns.
    EXPECT_DEATH(trick.wouldWin(RA, jsTrumpSlalomTop), "trump <= jsTrumpBottomUp");
}

// ---- Legal cards ----

struct LegalCase {
    const char* name;
    jsTrump trump;
    int firstPlayer;
    int trick[4];
    // Both lists only refer to arrays that live as long as the table they are written in. Copying
    // a LegalCase does not copy the cards, so a copy must not outlast its table.
    std::initializer_list<int> hand;
    std::initializer_list<int> legal;
};

// clang-format off
const LegalCase legalCases[] = {
    {"leading: everything", Eichle, 0, {X, X, X, X}, {R6, E6, SA}, {R6, E6, SA}},
    {"follow suit or trump, no discard", Eichle, 0, {R10, X, X, X}, {R6, SA, E7}, {R6, E7}},
    {"can follow: no under-trumping", Eichle, 0, {R10, EO, X, X}, {R6, E7, EU, SA}, {R6, EU}},
    {"cannot follow: discard but not under-trump", Eichle, 0, {R10, E9, X, X}, {E8, SA}, {SA}},
    {"cannot follow: over-trump or discard", Eichle, 0, {R10, E9, X, X}, {E8, EU, SA}, {EU, SA}},
    {"only trumps: all of them, also under-trumps", Eichle, 0, {R10, E9, X, X}, {E6, E8}, {E6, E8}},
    {"trump led, Under the only trump: any card",
     Eichle, 0, {E10, X, X, X}, {EU, RA, S6}, {EU, RA, S6}},
    {"trump led, Under and one more trump: the trumps",
     Eichle, 0, {E10, X, X, X}, {EU, E7, RA}, {EU, E7}},
    {"trump led, lower trump still follows", Eichle, 0, {EU, X, X, X}, {E6, RA}, {E6}},
    {"trump led, no trump held: any card", Eichle, 2, {X, X, E10, X}, {RA, S6}, {RA, S6}},
    {"Under of another colour must follow", Eichle, 0, {R10, X, X, X}, {RU, SA}, {RU}},
    {"top-down: follow suit", jsTrumpTopDown, 0, {R10, X, X, X}, {R6, SA, EU}, {R6}},
    {"bottom-up: cannot follow, any card", jsTrumpBottomUp, 1, {X, R10, X, X}, {SA, EU}, {SA, EU}},
    {"Slalom: follow suit", jsTrumpSlalomTop, 0, {R10, X, X, X}, {RA, SA}, {RA}},
    {"Gusti: cannot follow, any card", jsTrumpGustiBottom, 0, {R10, X, X, X}, {LA, SA}, {LA, SA}},
    {"no trump chosen: follow suit", jsNoTrump, 0, {R10, X, X, X}, {RA, SA}, {RA}},
    {"leader has not played: everything", Rose, 3, {R10, X, X, X}, {EA, SA}, {EA, SA}},
};
// clang-format on

TEST(LegalCards, Table) {
    // With Eichle trump, R10 led and EO played on it, the hand R6, E7, EU, SA may follow with R6
    // or over-trump with EU; E7 would under-trump, and SA neither follows nor trumps.
    // Under-trumping a plain lead is legal only for a hand of nothing but trumps. When trump is
    // led, an Under that is the only trump need not be played.
    for (const LegalCase& c : legalCases) {
        SCOPED_TRACE(c.name);
        jsTrick trick = makeTrick(c.firstPlayer, {c.trick[0], c.trick[1], c.trick[2], c.trick[3]});
        // Leave gaps in the hand: the legal hand keeps the slot layout.
        jsHand hand;
        hand.clear();
        int slot = 1;
        for (int card : c.hand) {
            hand.cards[slot] = card;
            slot += 2;
        }
        jsHand legal;
        // 99 is neither a card nor the empty mark, so getLegal has to write all slots, the empty
        // ones included.
        for (int& card : legal.cards) card = 99;
        getLegal(hand, legal, c.trump, trick);
        for (int i = 0; i < jsHandSlots; i++) {
            bool expected = false;
            // An empty slot matches nothing in c.legal and is therefore expected to stay jsNoCard.
            for (int card : c.legal) expected = expected || card == hand.cards[i];
            EXPECT_EQ(legal.cards[i], expected ? hand.cards[i] : jsNoCard) << "slot " << i;
        }
    }
}

// ---- Hand and trick operations ----

TEST(Hand, AddRemoveAndQueries) {
    jsHand hand;
    hand.clear();
    EXPECT_EQ(hand.getNumCards(), 0);
    EXPECT_TRUE(hand.addCard(5));
    EXPECT_TRUE(hand.addCard(20));
    EXPECT_FALSE(hand.addCard(5)); // already held
    EXPECT_EQ(hand.getNumCards(), 2);
    EXPECT_EQ(hand.indexOf(20), 1);
    EXPECT_EQ(hand.indexOf(21), -1);
    EXPECT_TRUE(hand.hasColor(Schilte));
    EXPECT_FALSE(hand.hasColor(Rose));

    // removeCard returns the slot it emptied. For a card that is not held it returns jsHandSlots,
    // whereas indexOf answers -1, so the two results need different tests.
    EXPECT_EQ(hand.removeCard(5), 0);
    EXPECT_FALSE(hand.containsCard(5));
    EXPECT_TRUE(hand.addCard(7)); // into the first free slot
    EXPECT_EQ(hand.indexOf(7), 0);

    const jsHand before = hand;
    EXPECT_EQ(hand.removeCard(30), jsHandSlots);
    for (int i = 0; i < jsHandSlots; i++) EXPECT_EQ(hand.cards[i], before.cards[i]);

    // Writing the slots directly fills all twelve, more than the nine cards of a deal. Card 30 is
    // not among them, so the refusal below can only come from the lack of a free slot.
    for (int c = 0; c < jsHandSlots; c++) hand.cards[c] = c;
    EXPECT_EQ(hand.getNumCards(), jsHandSlots);
    EXPECT_FALSE(hand.addCard(30)); // no free slot
}

TEST(Hand, Sort) {
    const jsHand hand = handOf({X, RA, E6, X, L10, R6, EK, S9});
    // The colours stand in this order both times, since the flag turns only the ranks within a
    // colour. Empty slots go to the end either way.
    const int order[4] = {Schilte, Eichle, Schaelle, Rose};

    jsHand up = hand;
    up.sort(order, true);
    const int ascending[jsHandSlots] = {S9, E6, EK, L10, R6, RA, X, X, X, X, X, X};
    for (int i = 0; i < jsHandSlots; i++) EXPECT_EQ(up.cards[i], ascending[i]) << i;

    jsHand down = hand;
    down.sort(order, false);
    const int descending[jsHandSlots] = {S9, EK, E6, L10, RA, R6, X, X, X, X, X, X};
    for (int i = 0; i < jsHandSlots; i++) EXPECT_EQ(down.cards[i], descending[i]) << i;
}

TEST(HandDeathTest, SortNeedsEveryColourOnce) {
    jsHand hand = handOf({1, 2, 3});
    // Colour 1 comes twice and colour 2 is missing, so cards of colour 2 would have no place in
    // the order.
    const int twice[4] = {0, 1, 1, 3};
    EXPECT_DEATH(hand.sort(twice, true), "named");
    const int outside[4] = {0, 1, 2, 4};
    EXPECT_DEATH(hand.sort(outside, true), "colorOrder");
}

TEST(Hand, HasStoeck) {
    const jsHand hand = handOf({RO, RK, EO});
    // Stoeck needs both King and Ober of the trump colour, so the Eichle Ober alone is not enough.
    // A kind without a trump colour must answer false even though the Rose pair is held.
    EXPECT_TRUE(hand.hasStoeck(Rose));
    EXPECT_FALSE(hand.hasStoeck(Eichle));
    for (int trump : {jsNoTrump, 4, 5, 6, 7, 8, 9}) EXPECT_FALSE(hand.hasStoeck(trump)) << trump;
}

TEST(Trick, CountsAndLeadColour) {
    jsTrick trick;
    trick.firstPlayer = 3;
    trick.cards[0] = 5;
    trick.clear();
    EXPECT_EQ(trick.firstPlayer, 0);
    EXPECT_TRUE(trick.isEmpty());
    EXPECT_EQ(trick.getColor(), jsNoColor);

    trick = makeTrick(2, {X, X, L6, X});
    EXPECT_EQ(trick.getNumCards(), 1);
    EXPECT_FALSE(trick.isEmpty());
    EXPECT_EQ(trick.getColor(), Schaelle);
    trick.cards[3] = 1;
    trick.cards[0] = 2;
    trick.cards[1] = 3;
    EXPECT_TRUE(trick.isComplete());

    // Seat 1 leads but has not played, so the card of seat 0 does not set a colour. A leader of -1
    // must be caught before it is used as an index into cards.
    trick = makeTrick(1, {R6, X, X, X});
    EXPECT_EQ(trick.getColor(), jsNoColor);
    trick.firstPlayer = -1;
    EXPECT_EQ(trick.getColor(), jsNoColor);
}

// ---- Records ----

TEST(TrickRecord, LayoutAndRoundTrip) {
    const jsTrick trick = makeTrick(1, {3, X, X, X});
    // The block opens with a line break and stands two tabs deep, with its fields one tab deeper.
    // The whole text is compared, so any change of spacing shows.
    const std::string text = writtenText([&](TextFileWriter& w) { trick.write(w, 2); });
    EXPECT_EQ(text, "\n\t\tTrick {\n\t\t\tfirstPlayer 1\n\t\t\tcards <3,-1,-1,-1>\n\t\t}\n");

    // A trick with no leader and no cards is a valid state and must survive the round trip, as
    // must one that is half played.
    const jsTrick tricks[] = {makeTrick(3, {35, 0, 17, 22}), makeTrick(0, {X, X, X, X}),
                              makeTrick(-1, {X, X, X, X}), makeTrick(2, {X, X, 9, 10})};
    for (const jsTrick& t : tricks) {
        BlockText block(writtenText([&](TextFileWriter& w) { t.write(w, 0); }), "Trick");
        jsTrick back = makeTrick(1, {1, 2, 3, 4});
        ASSERT_TRUE(back.read(block.reader));
        EXPECT_EQ(back.firstPlayer, t.firstPlayer);
        for (int p = 0; p < jsNumPlayers; p++) EXPECT_EQ(back.cards[p], t.cards[p]);
    }
}

TEST(TrickRecord, ReadCases) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        int firstPlayer;
        int cards[4];
    };
    // A failed read leaves a cleared trick.
    // clang-format off
    const Case cases[] = {
        {"plain", "Trick {\nfirstPlayer 2\ncards <1,2,3,4>\n}\n", true, 2, {1, 2, 3, 4}},
        {"keys in any case and order",
         "Trick{ CARDS <1,2,3,4> FIRSTPLAYER 3 }\n", true, 3, {1, 2, 3, 4}},
        {"unknown key skipped", "Trick {\nfoo 7\nfirstPlayer 1\n}\n", true, 1, {X, X, X, X}},
        {"bad int passed over",
         "Trick {\nfirstPlayer x\ncards <1,2,3,4>\n}\n", true, 0, {1, 2, 3, 4}},
        {"short list keeps its values", "Trick {\ncards <5,6>\n}\n", true, 0, {5, 6, X, X}},
        {"no card, no leader",
         "Trick {\nfirstPlayer -1\ncards <-1,-1,-1,-1>\n}\n", true, -1, {X, X, X, X}},
        {"leader -1 with a card",
         "Trick {\nfirstPlayer -1\ncards <-1,4,-1,-1>\n}\n", false, 0, {X, X, X, X}},
        {"leader -1 before a card",
         "Trick {\ncards <4,-1,-1,-1>\nfirstPlayer -1\n}\n", false, 0, {X, X, X, X}},
        {"leader 4", "Trick {\nfirstPlayer 4\n}\n", false, 0, {X, X, X, X}},
        {"leader -2", "Trick {\nfirstPlayer -2\n}\n", false, 0, {X, X, X, X}},
        {"card 36", "Trick {\ncards <1,2,3,36>\n}\n", false, 0, {X, X, X, X}},
        {"card -2", "Trick {\ncards <-2,2,3,4>\n}\n", false, 0, {X, X, X, X}},
        {"card out of range in a short list", "Trick {\ncards <1,99>\n}\n", false, 0, {X, X, X, X}},
        {"no brace", "Trick\nfirstPlayer 1\n}\n", false, 0, {X, X, X, X}},
        {"ends with the file", "Trick {\nfirstPlayer 1\n", false, 0, {X, X, X, X}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Missing or unreadable keys keep the cleared values, leader 0 and no cards, while a
        // leader outside -1 to 3 or a card outside -1 to 35 fails the read. Leader -1 is allowed
        // only as long as no card lies. The cases give the two keys in both orders, so that rule
        // has to hold for the finished trick and not key by key.
        SCOPED_TRACE(c.name);
        BlockText block(c.text, "Trick");
        jsTrick trick = makeTrick(1, {7, 8, 9, 10});
        EXPECT_EQ(trick.read(block.reader), c.ok);
        EXPECT_EQ(trick.firstPlayer, c.firstPlayer);
        for (int p = 0; p < jsNumPlayers; p++) EXPECT_EQ(trick.cards[p], c.cards[p]) << p;
    }
}

TEST(HandsRecord, LayoutAndRoundTrip) {
    jsHand hands[4];
    // The deal below fills slots 0 to 8 only, so the last three must be emptied first to be
    // written as -1.
    clearHands(hands);
    // Card c goes to seat c % 4, slot c / 4, which gives seat 0 the cards 0, 4 and so on to 32.
    // Dealing each card once matters, because readHands refuses duplicates.
    for (int c = 0; c < jsNumCards; c++) hands[c % 4].cards[c / 4] = c;
    const std::string text =
        writtenText([&](TextFileWriter& w) { writeHands(hands, w, "DealtHands", 1); });
    const std::string head = "\n\tDealtHands {\n\t\tHand <0,4,8,12,16,20,24,28,32,-1,-1,-1>\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(text.size() - 3), "\t}\n");

    // readHands is not given the block's name, so the same hands must come back under each title.
    for (const char* name : {"DealtHands", "Hands", "hands"}) {
        SCOPED_TRACE(name);
        BlockText block(writtenText([&](TextFileWriter& w) { writeHands(hands, w, name, 0); }),
                        name);
        jsHand back[4];
        ASSERT_TRUE(readHands(back, block.reader));
        for (int p = 0; p < jsNumPlayers; p++)
            for (int i = 0; i < jsHandSlots; i++) EXPECT_EQ(back[p].cards[i], hands[p].cards[i]);
    }
}

TEST(HandsRecord, ReadCases) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        int seat1Slot0; // the first slot of seat 1 after the read
        int seat3Cards;
    };
    const char* full = "Hand <0,1,2,3,4,5,6,7,8,-1,-1,-1>\n";
    const std::string fourHands = std::string(full) +
                                  "Hand <9,10,11,12,13,14,15,16,17,-1,-1,-1>\n"
                                  "Hand <18,19,20,21,22,23,24,25,26,-1,-1,-1>\n"
                                  "Hand <27,28,29,30,31,32,33,34,35,-1,-1,-1>\n";
    const std::string threeHands = std::string(full) +
                                   "Hand <9,10,11,12,13,14,15,16,17,-1,-1,-1>\n"
                                   "hand <18,19,20,21,22,23,24,25,26,-1,-1,-1>\n";
    // The cases keep plain pointers into these strings, which therefore have to live until the
    // loop is done. The fifth hand holds no cards, so the number of hands is what fails here and
    // not a duplicate.
    const std::string five =
        "Hands {\n" + fourHands + "Hand <-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1>\n}\n";
    const std::string four = "Hands {\n" + fourHands + "}\n";
    const std::string three = "Hands {\n" + threeHands + "}\n";
    // clang-format off
    const Case cases[] = {
        {"four hands", four.c_str(), true, 9, 9},
        {"three leave seat 3 empty", three.c_str(), true, 9, 0},
        {"five fail", five.c_str(), false, X, 0},
        {"short list keeps its values, next seat follows",
         "Hands {\nHand <1,2>\nHand <3,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1>\n}\n", true, 3, 0},
        {"unknown tokens skipped",
         "Hands {\nfoo 3\nHand <1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1>\n"
         "Hand <2,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1>\n}\n",
         true, 2, 0},
        {"card 36", "Hands {\nHand <36,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1>\n}\n", false, X, 0},
        {"card -2", "Hands {\nHand <1,-2,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1>\n}\n", false, X, 0},
        {"duplicate within a hand",
         "Hands {\nHand <4,4,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1>\n}\n", false, X, 0},
        {"duplicate across hands",
         "Hands {\nHand <4,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1>\n"
         "Hand <5,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1>\n"
         "Hand <-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,4>\n}\n",
         false, X, 0},
        {"no brace", "Hands\nHand <1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1>\n}\n", false, X, 0},
        {"ends with the file",
         "Hands {\nHand <1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1>\n", false, X, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockText block(c.text, "Hands");
        jsHand hands[4];
        // Each slot starts with a real card, so seats that the text does not mention have to be
        // emptied by the read itself.
        for (jsHand& h : hands)
            for (int& card : h.cards) card = 1;
        // Hands take the seats in the order they are written, and a short list still uses up its
        // seat: after <1,2> the next hand goes to seat 1.
        EXPECT_EQ(readHands(hands, block.reader), c.ok);
        EXPECT_EQ(hands[1].cards[0], c.seat1Slot0);
        EXPECT_EQ(hands[3].getNumCards(), c.seat3Cards);
        // Nothing out of range is ever stored; a failed read leaves empty hands.
        for (const jsHand& h : hands) {
            for (int card : h.cards) EXPECT_TRUE(card == jsNoCard || jsIsCard(card));
            // Seats read before the error are emptied too: in the duplicate across hands, the
            // second 4 turns up only in the third hand.
            if (!c.ok) {
                EXPECT_EQ(h.getNumCards(), 0);
            }
        }
    }
}

} // namespace
