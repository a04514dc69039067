// Card lists, the trump-relative numbering and the compact Weis entries.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CardList.h"
#include "Hands.h"
#include "jsHand.h"
#include "jsRules.h"
#include "jsTrick.h"

namespace {

std::vector<int> sortedCards(const CardList& list) {
    std::vector<int> v(list.cards, list.cards + list.num);
    std::sort(v.begin(), v.end());
    return v;
}

// A row is named by its highest card and runs down from it: row(jsCardOf(1, jsTen), 5) is ten,
// nine, eight, seven and six of colour 1.
jsSuit row(jsCard from, int length) {
    return jsSuit{from, length, jsNoRank};
}
jsSuit four(jsRank rank) {
    return jsSuit{jsNoCard, 0, rank};
}

} // namespace

// The 36 cards must map one to one onto the 36 numbers, or fromTrumpNumbering could not bring a
// card back.
TEST(TrumpNumbering, RoundTripsEveryCardForEveryKind) {
    for (int t = 0; t < jsNumTrumpKinds; ++t) {
        SCOPED_TRACE(t);
        bool seen[jsNumCards] = {};
        for (int c = 0; c < jsNumCards; ++c) {
            const int n = toTrumpNumbering(c, t);
            // This has to be an ASSERT, since n indexes seen on the next lines and a number
            // outside 0 to 35 would reach past the array.
            ASSERT_TRUE(jsIsCard(n));
            EXPECT_FALSE(seen[n]) << "number " << n << " given twice";
            seen[n] = true;
            EXPECT_EQ(fromTrumpNumbering(n, t), c);
        }
    }
}

// Within a colour a higher number must be the stronger card of the first trick; a colour trump
// moves to colour 0 and keeps every other colour as a side colour.
TEST(TrumpNumbering, OrdersEachColourByStrength) {
    for (int t = 0; t < jsNumTrumpKinds; ++t) {
        SCOPED_TRACE(t);
        // A Slalom or Gusti round changes direction between tricks but has one numbering, so the
        // strength to compare with is that of trick 0.
        const jsTrump firstTrick = trickTrump(t, 0);
        for (int a = 0; a < jsNumCards; ++a) {
            for (int b = 0; b < jsNumCards; ++b) {
                const int na = toTrumpNumbering(a, t);
                const int nb = toTrumpNumbering(b, t);
                if (jsIsColorTrump(t)) {
                    EXPECT_EQ(jsColorOf(na) == 0, jsColorOf(a) == t);
                }
                if (a == b || jsColorOf(na) != jsColorOf(nb)) continue;
                // The pair's own colour is taken as the led one, because a side card that was not
                // led has strength 0 and two such cards would look equally strong.
                const int lead = jsColorOf(a);
                EXPECT_EQ(na > nb,
                          cardStrength(a, lead, firstTrick) > cardStrength(b, lead, firstTrick))
                    << "cards " << a << " " << b;
            }
        }
    }
}

TEST(TrumpNumbering, NamedCards) {
    struct Case {
        jsTrump trump;
        jsCard card;
        int number;
    };
    // A colour trump swaps places with colour 0: with trump 2 the six of colour 0 becomes 2 * 9 +
    // 0 = 18, while colour 1 stays. Inside the trump the nine and the Under go to the top, so the
    // Ace drops from 8 to 6 and the ten from 4 to 3. A bottom-up kind mirrors the rank as 8 -
    // rank: six becomes Ace, seven becomes King and ten stays.
    const Case cases[] = {
        {2, jsCardOf(2, jsUnder), kTrumpJack},
        {2, jsCardOf(2, jsNine), kTrumpNell},
        {2, jsCardOf(0, jsSix), 18},
        {2, jsCardOf(1, jsAce), jsCardOf(1, jsAce)},
        {0, jsCardOf(0, jsAce), 6},
        {0, jsCardOf(0, jsTen), 3},
        {3, jsCardOf(0, jsKing), jsCardOf(3, jsKing)},
        {jsTrumpTopDown, 13, 13},
        {jsTrumpGustiTop, 13, 13},
        {jsTrumpBottomUp, jsCardOf(1, jsSix), jsCardOf(1, jsAce)},
        {jsTrumpSlalomBottom, jsCardOf(3, jsTen), jsCardOf(3, jsTen)},
        {jsTrumpGustiBottom, jsCardOf(2, jsSeven), jsCardOf(2, jsKing)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trump " << c.trump << " card " << c.card);
        EXPECT_EQ(toTrumpNumbering(c.card, c.trump), c.number);
        EXPECT_EQ(fromTrumpNumbering(c.number, c.trump), c.card);
    }
}

TEST(CardList, TranslateAndReverse) {
    const CardList natural = cardListOf({0, 5, 8, 14, 20, 23, 26, 31, 35});
    for (int t = 0; t < jsNumTrumpKinds; ++t) {
        SCOPED_TRACE(t);
        CardList list = natural;
        // translate works in place and leaves each card in its slot, so slot i can be compared
        // with slot i of the untouched copy.
        CardList::translate(list, t);
        ASSERT_EQ(list.num, natural.num);
        for (int i = 0; i < list.num; ++i) {
            EXPECT_EQ(list.cards[i], toTrumpNumbering(natural.cards[i], t));
            EXPECT_EQ(fromTrumpNumbering(list.cards[i], t), natural.cards[i]);
        }
    }
    // The bottom-up kinds reversed once more give the natural numbering back.
    for (jsTrump t : {jsTrumpBottomUp, jsTrumpSlalomBottom, jsTrumpGustiBottom}) {
        CardList list = natural;
        CardList::translate(list, t);
        CardList::reverse(list);
        EXPECT_EQ(sortedCards(list), sortedCards(natural));
        EXPECT_EQ(list.cards[0], 0);
    }
    // Reversing mirrors the rank inside its colour: 14 is rank 5 of colour 1 and becomes 9 + (8 -
    // 5) = 12.
    CardList list = cardListOf({0, 8, 14});
    CardList::reverse(list);
    EXPECT_EQ(list.cards[0], 8);
    EXPECT_EQ(list.cards[1], 0);
    EXPECT_EQ(list.cards[2], 12);
}

// The referee keeps hands as sets: the set operations follow the list ones.
TEST(CardSet, FollowsTheListOperations) {
    const CardList natural = cardListOf({0, 5, 8, 14, 20, 23, 26, 31, 35});
    EXPECT_EQ(toCardSet(natural), cardBit(0) | cardBit(5) | cardBit(8) | cardBit(14) |
                                      cardBit(20) | cardBit(23) | cardBit(26) | cardBit(31) |
                                      cardBit(35));
    EXPECT_EQ(toCardSet(CardList()), CardSet(0));
    for (int t = 0; t < jsNumTrumpKinds; ++t) {
        SCOPED_TRACE(t);
        CardList list = natural;
        CardList::translate(list, t);
        EXPECT_EQ(translateSet(toCardSet(natural), t), toCardSet(list));
        CardList::reverse(list);
        EXPECT_EQ(reverseSet(translateSet(toCardSet(natural), t)), toCardSet(list));
    }
}

TEST(CardList, FromSlotsSkipsEmptySlots) {
    const jsCard slots[jsNumHandCards] = {jsNoCard, 4,        jsNoCard, 30,      2,
                                          jsNoCard, jsNoCard, 17,       jsNoCard};
    // The cards close up to the front in slot order without being sorted, and the entry behind the
    // last one reads jsNoCard.
    const CardList list = CardList::fromSlots(slots);
    ASSERT_EQ(list.num, 4);
    EXPECT_EQ(list.cards[0], 4);
    EXPECT_EQ(list.cards[1], 30);
    EXPECT_EQ(list.cards[2], 2);
    EXPECT_EQ(list.cards[3], 17);
    EXPECT_EQ(list.cards[4], jsNoCard);

    const jsCard none[jsNumHandCards] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(CardList::fromSlots(none).num, 0);
}

TEST(CardList, RemoveCardFillsTheGapWithTheLastCard) {
    struct Case {
        const char* name;
        std::vector<int> before;
        int card;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"first of three", {3, 7, 11}, 3, {11, 7}}, {"middle", {3, 7, 11}, 7, {3, 11}},
        {"last", {3, 7, 11}, 11, {3, 7}},           {"only card", {20}, 20, {}},
        {"not held", {3, 7, 11}, 12, {3, 7, 11}},   {"empty list", {}, 5, {}},
    };
    // Removal does not keep the order: taking 3 out of 3, 7, 11 moves the 11 into its slot and
    // gives 11, 7. Code that removes while walking up the list has to look at the same index
    // again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardList list;
        for (int card : c.before) addCard(list, card);
        CardList::removeCard(list, c.card);
        ASSERT_EQ(list.num, static_cast<int>(c.after.size()));
        for (int i = 0; i < list.num; ++i) EXPECT_EQ(list.cards[i], c.after[i]);
        // The slot given up by the moved card must be cleared as well, or an old card would stay
        // behind num.
        for (int i = list.num; i < jsNumHandCards; ++i) EXPECT_EQ(list.cards[i], jsNoCard);
        EXPECT_FALSE(containsCard(list, c.card));
    }
}

TEST(CardList, AddAndContains) {
    CardList list;
    EXPECT_FALSE(containsCard(list, 0));
    for (int c = 0; c < jsNumHandCards; ++c) addCard(list, c * 4);
    EXPECT_EQ(list.num, jsNumHandCards);
    EXPECT_TRUE(containsCard(list, 0));
    EXPECT_TRUE(containsCard(list, 32));
    EXPECT_FALSE(containsCard(list, 1));
    EXPECT_FALSE(containsCard(list, jsNoCard)); // free slots are not cards
}

// EXPECT_DEATH runs its statement in a child process and matches the text as a pattern against the
// error output. The lists in this process stay unchanged, and rewording an assertion breaks the
// test.
TEST(CardListDeath, LimitsAreAsserted) {
    CardList full = cardListOf({0, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_DEATH(addCard(full, 9), "list.num < jsNumHandCards");
    CardList list;
    EXPECT_DEATH(addCard(list, 36), "jsIsCard");
    EXPECT_DEATH(toTrumpNumbering(3, jsNoTrump), "isTrumpKind");
    EXPECT_DEATH(fromTrumpNumbering(3, 10), "isTrumpKind");
    EXPECT_DEATH(toTrumpNumbering(36, 0), "jsIsCard");
    const jsCard bad[jsNumHandCards] = {1, 2, 40, -1, -1, -1, -1, -1, -1};
    EXPECT_DEATH(CardList::fromSlots(bad), "jsIsCard");
}

TEST(Suit, ConvertsRowsAndFoursBothWays) {
    // The code of a row is its length and that of a four is 0; the field that does not apply holds
    // its empty mark.
    const Suit r(row(jsCardOf(1, jsTen), 5));
    EXPECT_EQ(r.code, 5);
    EXPECT_EQ(r.from, jsCardOf(1, jsTen));
    EXPECT_EQ(r.fourOf, jsNoRank);
    EXPECT_EQ(jsSuit(r), row(jsCardOf(1, jsTen), 5));

    const Suit f(four(jsUnder));
    EXPECT_EQ(f.code, 0);
    EXPECT_EQ(f.fourOf, jsUnder);
    EXPECT_EQ(f.from, jsNoCard);
    EXPECT_EQ(jsSuit(f), four(jsUnder));

    jsRules rules;
    EXPECT_EQ(r.value(rules), 100);
    EXPECT_EQ(f.value(rules), 200);
    EXPECT_EQ(Suit(four(jsNine)).value(rules), 150);
    EXPECT_EQ(Suit(row(jsCardOf(3, jsAce), 9)).value(rules), 300);
    rules.initSchieberVariant();
    EXPECT_EQ(Suit(row(jsCardOf(3, jsAce), 6)).value(rules), 120);
}

TEST(Suit, StatisticsIndex) {
    struct Case {
        jsSuit suit;
        jsTrump trump;
        int index;
    };
    // Rows of three take 1 to 7 by their top card, eight to Ace, and rows of four take 8 to 13,
    // nine to Ace. Bottom-up mirrors each block: the eight goes from 1 to 8 - 1 = 7, the nine from
    // 8 to 21 - 8 = 13. Fours of sixes and of Aces both give 14, while nines and Unders have
    // places of their own among the longer rows.
    const Case cases[] = {
        {row(jsCardOf(0, jsEight), 3), 0, 1},
        {row(jsCardOf(0, jsEight), 3), jsTrumpBottomUp, 7},
        {row(jsCardOf(2, jsAce), 3), 1, 7},
        {row(jsCardOf(2, jsAce), 3), jsTrumpBottomUp, 1},
        {row(jsCardOf(2, jsAce), 3), jsTrumpSlalomBottom, 7}, // only kind 5 turns the order
        {row(jsCardOf(1, jsNine), 4), 2, 8},
        {row(jsCardOf(1, jsNine), 4), jsTrumpBottomUp, 13},
        {row(jsCardOf(1, jsAce), 4), 2, 13},
        {row(jsCardOf(1, jsAce), 4), jsTrumpBottomUp, 8},
        {four(jsSix), 0, 14},
        {four(jsAce), jsTrumpBottomUp, 14},
        {row(jsCardOf(3, jsTen), 5), 0, 15},
        {four(jsNine), 3, 16},
        {row(jsCardOf(3, jsOber), 6), 0, 17},
        {four(jsUnder), 0, 18},
        {row(jsCardOf(0, jsOber), 7), 0, 19},
        {row(jsCardOf(0, jsKing), 8), 0, 20},
        {row(jsCardOf(0, jsAce), 9), jsTrumpBottomUp, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.suit.from << " length " << c.suit.length
                                        << " four " << c.suit.fourOf << " trump " << c.trump);
        EXPECT_EQ(Suit(c.suit).index(c.trump), c.index);
    }
}

TEST(SuitDeath, MalformedEntriesAreAsserted) {
    EXPECT_DEATH(Suit(jsSuit{}), "jsIsCard");
    EXPECT_DEATH(Suit(row(jsCardOf(0, jsAce), 2)), "suit.length >= 3");
    // A row must fit above the six as well as have three cards: from the seven down there are only
    // two, so this fails on the same assertion as the row of length 2.
    EXPECT_DEATH(Suit(row(jsCardOf(0, jsSeven), 3)), "suit.length >= 3");
    EXPECT_DEATH(Suit(four(9)), "suit.fourOf <= jsMaxRank");
    Suit s;
    s.code = -1;
    EXPECT_DEATH(s.index(0), "code >= 0");
    s.code = 10;
    EXPECT_DEATH((void)jsSuit(s), "code <= 9");
}

TEST(StrongSuits, TakesTheStoeckApartAndPutsItBack) {
    jsSuits in;
    in.add(row(jsCardOf(2, jsAce), 4));
    // The Stoeck travels in jsSuits as a row of two from the King, which Suit would refuse as too
    // short. StrongSuits therefore keeps only its colour and leaves it out of numSuits.
    in.add(jsSuit{jsCardOf(1, jsKing), 2, jsNoRank});
    const StrongSuits s(in);
    ASSERT_EQ(s.numSuits, 1);
    EXPECT_EQ(s.suits[0].code, 4);
    EXPECT_EQ(s.suits[0].from, jsCardOf(2, jsAce));
    EXPECT_EQ(s.stoeckColor, 1);

    // The way back rebuilds the row of two from stoeckColor and adds it after the others, so the
    // result has one entry more than s.numSuits.
    const jsSuits out = s;
    ASSERT_EQ(out.numSuits, 2);
    EXPECT_EQ(out.suits[0], row(jsCardOf(2, jsAce), 4));
    EXPECT_EQ(out.suits[1], (jsSuit{jsCardOf(1, jsKing), 2, jsNoRank}));

    const StrongSuits none{jsSuits{}};
    EXPECT_EQ(none.numSuits, 0);
    EXPECT_EQ(none.stoeckColor, jsNoColor);
    EXPECT_EQ(jsSuits(none).numSuits, 0);
}

TEST(StrongSuits, FromTheWeisSearch) {
    // Trump 0: Ober, King, Ace of colour 0, six to ten of colour 1, Ace of colour 2.
    jsHand hand;
    hand.clear();
    for (int c : {jsCardOf(0, jsOber), jsCardOf(0, jsKing), jsCardOf(0, jsAce), jsCardOf(1, jsSix),
                  jsCardOf(1, jsSeven), jsCardOf(1, jsEight), jsCardOf(1, jsNine),
                  jsCardOf(1, jsTen), jsCardOf(2, jsAce)})
        hand.addCard(c);
    jsRules rules;
    jsSuits found;
    ASSERT_TRUE(getSuits(hand, found, 0, rules));
    // The Stoeck leaves the count but not the sum: after the conversion back, the row of three,
    // the row of five and the Stoeck give 20 + 100 + 20 = 140.
    const StrongSuits s(found);
    ASSERT_EQ(s.numSuits, 2);
    EXPECT_EQ(s.stoeckColor, 0);
    EXPECT_EQ(s.maxValue(rules), 100);
    EXPECT_EQ(sumSuitValues(jsSuits(s), rules), 140);
    EXPECT_EQ(maxSuitValue(jsSuits(s), rules), 100);
}

TEST(StrongSuits, MaxValue) {
    jsRules rules;
    StrongSuits s;
    EXPECT_EQ(s.maxValue(rules), 0);
    s.addSuit(Suit(row(jsCardOf(0, jsTen), 3)));
    EXPECT_EQ(s.maxValue(rules), 20);
    s.addSuit(Suit(four(jsUnder)));
    s.addSuit(Suit(row(jsCardOf(1, jsAce), 4)));
    EXPECT_EQ(s.maxValue(rules), 200);
    // Changing the rules after the entries were added shows that the maximum is worked out on each
    // call: without the 200 for four Unders, the row of four leads with 50.
    rules.valueOfSuitEquals[jsUnder] = 0;
    EXPECT_EQ(s.maxValue(rules), 50);
}

TEST(StrongSuitsDeath, LimitsAreAsserted) {
    StrongSuits s;
    // The limit is three entries: MaxValue above adds three and passes, while the jsSuits of four
    // below already fails in the constructor.
    for (int i = 0; i < StrongSuits::maxSuits; ++i) s.addSuit(Suit(four(i)));
    EXPECT_DEATH(s.addSuit(Suit(four(4))), "numSuits < maxSuits");
    jsSuits four4;
    for (int i = 0; i < 4; ++i) four4.add(four(i));
    EXPECT_DEATH(StrongSuits{four4}, "numSuits < maxSuits");
    // Code that meets this mark has to test numSuits before it converts the entry or asks for its
    // value, since both stop on a negative count.
    StrongSuits unset; // the referee's "nothing stored" mark
    unset.numSuits = -1;
    EXPECT_DEATH((void)jsSuits(unset), "numSuits >= 0");
    jsRules rules;
    EXPECT_DEATH(unset.maxValue(rules), "numSuits >= 0");
}
