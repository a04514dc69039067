/*
 * Keeps a hand as a short list or a bit set, renumbers its cards relative to the trump, and
 * converts Weis between jsSuit and the compact Suit and StrongSuits. The renumbering reads tables
 * computed once for every trump kind. Neither a list nor a set records its numbering, so the
 * caller must know which one is in force and bring a card back with fromTrumpNumbering before
 * comparing it with a Weis, which stays in natural numbering.
 */
#include "CardList.h"

#include "JassAssert.h"

namespace {

// Place of each natural rank in the trump order.
constexpr int kTrumpPlace[jsNumRanks] = {0, 1, 2, 7, 3, 8, 4, 5, 6};

// For each trump kind the two tables are inverse: from[t][to[t][c]] is c.
struct Numbering {
    int to[jsNumTrumpKinds][jsNumCards];
    int from[jsNumTrumpKinds][jsNumCards];
};

// With trump colour 2, its Under (card 23) becomes 8, and card 5 of colour 0 moves into the
// vacated block as 2 * 9 + 5 = 23. Colours other than these two keep their numbers.
constexpr int naturalToNumber(jsCard card, jsTrump trump) {
    const int color = card / 9;
    const int rank = card % 9;
    if (trump >= 0 && trump <= jsMaxColor) {
        // Tested before colour 0, so that with trump 0 the cards of that colour get the trump
        // order instead of staying as they are.
        if (color == trump) return kTrumpPlace[rank];
        if (color == 0) return trump * 9 + rank;
        return card;
    }
    if (trump == jsTrumpBottomUp || trump == jsTrumpSlalomBottom || trump == jsTrumpGustiBottom)
        return reverseRank(card);
    return card;
}

constexpr Numbering makeNumbering() {
    Numbering n{};
    for (int t = 0; t < jsNumTrumpKinds; ++t) {
        for (int c = 0; c < jsNumCards; ++c) {
            const int number = naturalToNumber(c, t);
            n.to[t][c] = number;
            // The mapping is one to one within a kind, so this fills every entry of the inverse.
            n.from[t][number] = c;
        }
    }
    return n;
}

constexpr Numbering kNumbering = makeNumbering();

bool isTrumpKind(jsTrump trump) {
    return trump >= 0 && trump < jsNumTrumpKinds;
}

} // namespace

int toTrumpNumbering(jsCard card, jsTrump trump) {
    JASS_ASSERT(isTrumpKind(trump));
    JASS_ASSERT(jsIsCard(card));
    return kNumbering.to[trump][card];
}

jsCard fromTrumpNumbering(int number, jsTrump trump) {
    JASS_ASSERT(isTrumpKind(trump));
    JASS_ASSERT(jsIsCard(number));
    return kNumbering.from[trump][number];
}

CardList CardList::fromSlots(const jsCard slots[jsNumHandCards]) {
    CardList list;
    for (int i = 0; i < jsNumHandCards; ++i) {
        if (slots[i] == jsNoCard) continue;
        JASS_ASSERT(jsIsCard(slots[i]));
        list.cards[list.num++] = slots[i];
    }
    return list;
}

void CardList::translate(CardList& list, jsTrump trump) {
    JASS_ASSERT(list.num >= 0 && list.num <= jsNumHandCards);
    // An empty list returns before the trump is checked, so it needs no valid trump kind.
    if (list.num == 0) return;
    JASS_ASSERT(isTrumpKind(trump));
    const int* to = kNumbering.to[trump];
    for (int i = 0; i < list.num; ++i) {
        JASS_ASSERT(jsIsCard(list.cards[i]));
        list.cards[i] = to[list.cards[i]];
    }
}

// Slot order is lost, and a card listed twice yields a single bit.
CardSet toCardSet(const CardList& list) {
    JASS_ASSERT(list.num >= 0 && list.num <= jsNumHandCards);
    CardSet set = 0;
    for (int i = 0; i < list.num; ++i) {
        JASS_ASSERT(jsIsCard(list.cards[i]));
        set |= cardBit(list.cards[i]);
    }
    return set;
}

// Takes the lowest set bit, maps its card and clears it with set & (set - 1), until nothing is
// left. The loop condition also keeps __builtin_ctzll from a zero argument, for which it is
// undefined. Each bit indexes the table, so the set may hold only bits 0 to 35.
CardSet translateSet(CardSet set, jsTrump trump) {
    JASS_ASSERT(isTrumpKind(trump));
    const int* to = kNumbering.to[trump];
    CardSet out = 0;
    for (; set != 0; set &= set - 1) out |= cardBit(to[__builtin_ctzll(set)]);
    return out;
}

// Applying it twice restores the set, since 8 - (8 - r) is r.
CardSet reverseSet(CardSet set) {
    CardSet out = 0;
    for (; set != 0; set &= set - 1) out |= cardBit(reverseRank(__builtin_ctzll(set)));
    return out;
}

void CardList::reverse(CardList& list) {
    JASS_ASSERT(list.num >= 0 && list.num <= jsNumHandCards);
    for (int i = 0; i < list.num; ++i) {
        JASS_ASSERT(jsIsCard(list.cards[i]));
        list.cards[i] = reverseRank(list.cards[i]);
    }
}

void CardList::removeCard(CardList& list, jsCard card) {
    JASS_ASSERT(list.num >= 0 && list.num <= jsNumHandCards);
    // The last slot that holds the card.
    int slot = -1;
    for (int i = 0; i < list.num; ++i) slot = list.cards[i] == card ? i : slot;
    if (slot < 0) return;
    // The order of the remaining cards is not kept: removing b from a, b, c, d gives a, d, c. If
    // the card is itself the last one, it is copied onto itself and then cleared by the next line.
    list.cards[slot] = list.cards[list.num - 1];
    list.cards[list.num - 1] = jsNoCard;
    --list.num;
}

// Looks at the slots in use only, so the jsNoCard in free slots is not found.
bool containsCard(const CardList& list, jsCard card) {
    JASS_ASSERT(list.num >= 0 && list.num <= jsNumHandCards);
    bool found = false;
    for (int i = 0; i < list.num; ++i) found |= list.cards[i] == card;
    return found;
}

void addCard(CardList& list, jsCard card) {
    JASS_ASSERT(list.num >= 0 && list.num < jsNumHandCards);
    JASS_ASSERT(jsIsCard(card));
    list.cards[list.num++] = card;
}

// fourOf decides the form, and code 0 then marks a four. A Stöck pair has length 2 and would fail
// the length assertion, so StrongSuits sorts it out beforehand.
Suit::Suit(const jsSuit& suit) {
    if (suit.fourOf != jsNoRank) {
        JASS_ASSERT(suit.fourOf >= jsMinRank && suit.fourOf <= jsMaxRank);
        code = 0;
        fourOf = suit.fourOf;
        from = jsNoCard;
        return;
    }
    // A row must lie within one colour: its length is at most its top rank + 1.
    JASS_ASSERT(jsIsCard(suit.from));
    JASS_ASSERT(suit.length >= 3 && suit.length <= jsRankOf(suit.from) + 1);
    code = suit.length;
    fourOf = jsNoRank;
    from = suit.from;
}

// A four leaves from and length at their jsSuit defaults, the combination isValidSuit demands.
Suit::operator jsSuit() const {
    jsSuit s;
    if (code == 0) {
        JASS_ASSERT(fourOf >= jsMinRank && fourOf <= jsMaxRank);
        s.fourOf = fourOf;
        return s;
    }
    JASS_ASSERT(code >= 3 && code <= 9);
    JASS_ASSERT(jsIsCard(from));
    s.from = from;
    s.length = code;
    return s;
}

int Suit::value(const SuitRules& rules) const {
    if (code == 0) {
        JASS_ASSERT(fourOf >= jsMinRank && fourOf <= jsMaxRank);
        return rules.valueOfSuitEquals[fourOf];
    }
    JASS_ASSERT(code >= 3 && code <= 9);
    return rules.valueOfSuitRow[code];
}

// Results run from 1 to 21 and do not overlap: rows of three take 1 to 7, rows of four 8 to 13,
// and the longer rows and the fours 14 to 21. Under jsTrumpBottomUp the order of the short rows is
// turned round: a row of three from the Ace (r = 8) gives 7 otherwise but 1 there, and one from
// the eight (r = 2) gives 1 and 7.
int Suit::index(jsTrump trump) const {
    JASS_ASSERT(code >= 0 && code <= 9);
    if (code == 0) {
        JASS_ASSERT(fourOf >= jsMinRank && fourOf <= jsMaxRank);
        if (fourOf == jsNine) return 16;
        if (fourOf == jsUnder) return 18;
        return 14;
    }
    JASS_ASSERT(code >= 3 && jsIsCard(from));
    const int r = jsRankOf(from);
    JASS_ASSERT(r + 1 >= code);
    switch (code) {
    case 3:
        return trump == jsTrumpBottomUp ? 9 - r : r - 1;
    case 4:
        return trump == jsTrumpBottomUp ? 16 - r : r + 5;
    case 5:
        return 15;
    case 6:
        return 17;
    default:
        return 12 + code; // rows of 7, 8, 9: 19, 20, 21
    }
}

StrongSuits::StrongSuits(const jsSuits& in) {
    JASS_ASSERT(in.numSuits >= 0 && in.numSuits <= jsMaxSuits);
    for (int i = 0; i < in.numSuits; ++i) {
        const jsSuit& s = in.suits[i];
        // The pair must be caught before a Suit is built from it. Only its colour is kept, and a
        // later pair replaces an earlier one.
        if (s.length == 2 && s.fourOf == jsNoRank) {
            JASS_ASSERT(jsIsCard(s.from));
            stoeckColor = jsColorOf(s.from);
        } else {
            addSuit(Suit(s));
        }
    }
}

StrongSuits::operator jsSuits() const {
    JASS_ASSERT(numSuits >= 0 && numSuits <= maxSuits);
    JASS_ASSERT(stoeckColor >= jsNoColor && stoeckColor <= jsMaxColor);
    jsSuits out;
    // At most three entries and the Stöck are written, which fits the eight places of jsSuits, so
    // no check for a full list is needed.
    for (int i = 0; i < numSuits; ++i) out.suits[out.numSuits++] = suits[i];
    if (stoeckColor != jsNoColor) {
        jsSuit stoeck;
        stoeck.from = jsCardOf(stoeckColor, jsKing);
        stoeck.length = 2;
        out.suits[out.numSuits++] = stoeck;
    }
    return out;
}

// The Stöck does not count here, whereas maxSuitValue on a jsSuits includes it.
int StrongSuits::maxValue(const SuitRules& rules) const {
    JASS_ASSERT(numSuits >= 0 && numSuits <= maxSuits);
    int best = 0;
    for (int i = 0; i < numSuits; ++i) {
        const int v = suits[i].value(rules);
        if (v > best) best = v;
    }
    return best;
}

// Room for the entry is a precondition; unlike jsSuits::add, this does not report a full list to
// the caller.
void StrongSuits::addSuit(const Suit& suit) {
    JASS_ASSERT(numSuits >= 0 && numSuits < maxSuits);
    suits[numSuits++] = suit;
}
