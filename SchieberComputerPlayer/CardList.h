#pragma once

#include <cstdint>

#include "JassTypes.h"
#include "jsSuit.h"

// Trump-relative numbering: for a colour trump t, colour t becomes colour 0 with its ranks in
// trump order (six 0, seven 1, eight 2, ten 3, Ober 4, King 5, Ace 6, Nell 7, Under 8), colour 0
// takes colour t's place; the bottom-up kinds (5, 7, 9) reverse the ranks of every colour; the
// top-down kinds (4, 6, 8) keep the natural numbering. Within a colour a higher number is the
// stronger card.
constexpr int kTrumpJack = 8; // the trump Under
constexpr int kTrumpNell = 7; // the trump nine
constexpr int kTrumpAce = 6;
constexpr int kTrumpKing = 5;
constexpr int kTrumpOber = 4;
constexpr int kTrumpTen = 3;
// The ranks of any other colour by their place in the order of play: the highest (the Ace, or
// the six bottom-up), the next two, and the lowest.
constexpr int kTopRank = 8;
constexpr int kSecondRank = 7;
constexpr int kThirdRank = 6;
constexpr int kBottomRank = 0;

// trump 0..9, card 0..35.
int toTrumpNumbering(jsCard card, jsTrump trump);
jsCard fromTrumpNumbering(int number, jsTrump trump);
// Rank r of a colour becomes rank 8 - r: the step between the two directions of a Slalom or
// Gusti round.
constexpr int reverseRank(int card) {
    return card - 2 * (card % 9) + 8;
}

// A hand of at most nine cards in slots 0..num-1; free slots hold jsNoCard.
struct CardList {
    int num = 0;
    jsCard cards[jsNumHandCards] = {jsNoCard, jsNoCard, jsNoCard, jsNoCard, jsNoCard,
                                    jsNoCard, jsNoCard, jsNoCard, jsNoCard};

    // The non-empty slots in slot order.
    static CardList fromSlots(const jsCard slots[jsNumHandCards]);
    // Into the trump-relative numbering of trump kind 0..9, in place.
    static void translate(CardList& list, jsTrump trump);
    static void reverse(CardList& list);
    // The last card fills the freed slot; a card not held leaves the list unchanged.
    static void removeCard(CardList& list, jsCard card);
};

bool containsCard(const CardList& list, jsCard card);
// The list must hold fewer than nine cards.
void addCard(CardList& list, jsCard card);

// A set of cards of one numbering: bit n for the card numbered n.
using CardSet = uint64_t;

constexpr CardSet cardBit(int card) {
    return CardSet(1) << card;
}

// The nine cards of a colour 0..3.
constexpr CardSet colourBits(jsColor colour) {
    constexpr CardSet ranks = (CardSet(1) << jsNumRanks) - 1;
    return ranks << (jsNumRanks * colour);
}

CardSet toCardSet(const CardList& list);
// Into the trump-relative numbering of trump kind 0..9.
CardSet translateSet(CardSet set, jsTrump trump);
// Every rank r becomes 8 - r, as CardList::reverse.
CardSet reverseSet(CardSet set);

// One Weis in the natural numbering: a row (code = length 3..9, from = its top card) or four of a
// kind (code 0, fourOf = the rank).
struct Suit {
    int code = 0;
    jsRank fourOf = jsNoRank;
    jsCard from = jsNoCard;

    Suit() = default;
    // A row of at least three cards or a four; never the Stöck entry.
    explicit Suit(const jsSuit& suit);
    operator jsSuit() const;

    int value(const SuitRules& rules) const;
    // Index of the Weis in the hand statistics.
    int index(jsTrump trump) const;
};

// The Weis a seat offers or shows, and the colour of a Stöck shown with them.
struct StrongSuits {
    static constexpr int maxSuits = 3;

    int numSuits = 0;
    Suit suits[maxSuits];
    int stoeckColor = jsNoColor;

    StrongSuits() = default;
    // Stöck entries set stoeckColor; every other entry becomes a Suit.
    explicit StrongSuits(const jsSuits& suits);
    // The entries, then the Stöck entry on the King when stoeckColor is set.
    operator jsSuits() const;

    // 0 without entries.
    int maxValue(const SuitRules& rules) const;
    void addSuit(const Suit& suit);
};
