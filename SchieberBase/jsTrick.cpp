#include "jsTrick.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "JassAssert.h"
#include "TextFileReader.h"
#include "TextFileWriter.h"

namespace {

// Trump order of the ranks six .. Ace: the Under highest, then the Nell.
constexpr int trumpOrder[jsNumRanks] = {1, 2, 3, 8, 4, 9, 5, 6, 7};

constexpr int plainPoints[jsNumRanks] = {0, 0, 0, 0, 10, 2, 3, 4, 11};
constexpr int trumpPoints[jsNumRanks] = {0, 0, 0, 14, 10, 20, 3, 4, 11};
constexpr int topDownPoints[jsNumRanks] = {0, 0, 8, 0, 10, 2, 3, 4, 11};
constexpr int bottomUpPoints[jsNumRanks] = {11, 0, 8, 0, 10, 2, 3, 4, 0};

// Direction of each trick for Slalom and Gusti, kinds 6..9 by trick number.
constexpr int td = jsTrumpTopDown;
constexpr int bu = jsTrumpBottomUp;
constexpr int alternating[4][jsNumTricksPerRound] = {
    {td, bu, td, bu, td, bu, td, bu, td},
    {bu, td, bu, td, bu, td, bu, td, bu},
    {td, td, td, td, td, bu, bu, bu, bu},
    {bu, bu, bu, bu, bu, td, td, td, td},
};

// Strength of a trump by its rank; above every card that is not trump.
constexpr int trumpStrength(jsRank rank) {
    return 9 + trumpOrder[rank];
}

// A set of cards for getLegal, bit n for card n. One more bit stands for a hand
// slot with a value that is no card, which counts as a card of no colour.
using CardMask = uint64_t;
constexpr CardMask noCardBit = CardMask(1) << jsNumCards;

constexpr CardMask cardBit(jsCard card) {
    return CardMask(1) << card;
}

// The nine cards of a colour; none for a value that is no colour.
constexpr CardMask colorBits(jsColor color) {
    constexpr CardMask ranks = (CardMask(1) << jsNumRanks) - 1;
    return color >= jsMinColor && color <= jsMaxColor ? ranks << (jsNumRanks * color) : 0;
}

// A slot holds a value that is neither a card nor jsNoCard.
bool holdsNoCard(const jsHand& hand) {
    return std::any_of(std::begin(hand.cards), std::end(hand.cards),
                       [](int c) { return c != jsNoCard && !jsIsCard(c); });
}

// By strength 0..18: the ranks (bit r for rank r) of the trumps at least that strong.
constexpr int maxTrumpStrength = trumpStrength(jsUnder);
constexpr std::array<CardMask, maxTrumpStrength + 1> makeTrumpsFrom() {
    std::array<CardMask, maxTrumpStrength + 1> ranks{};
    for (int s = 0; s <= maxTrumpStrength; s++)
        for (jsRank r = jsMinRank; r <= jsMaxRank; r++)
            if (trumpStrength(r) >= s) ranks[s] |= CardMask(1) << r;
    return ranks;
}
constexpr std::array<CardMask, maxTrumpStrength + 1> trumpsFrom = makeTrumpsFrom();

} // namespace

void jsTrick::clear() {
    firstPlayer = 0;
    for (int& c : cards) c = jsNoCard;
}

bool jsTrick::isEmpty() const {
    return getNumCards() == 0;
}

bool jsTrick::isComplete() const {
    return getNumCards() == jsNumPlayers;
}

int jsTrick::getNumCards() const {
    int n = 0;
    for (int c : cards)
        if (c != jsNoCard) n++;
    return n;
}

jsColor jsTrick::getColor() const {
    if (!jsIsPlayer(firstPlayer)) return jsNoColor;
    return jsColorOf(cards[firstPlayer]);
}

bool jsTrick::wouldWin(jsCard card, jsTrump trump) const {
    JASS_ASSERT(trump <= jsTrumpBottomUp);
    jsColor lead = getColor();
    if (lead == jsNoColor) return true;
    int strength = cardStrength(card, lead, trump);
    for (int c : cards)
        if (c != jsNoCard && cardStrength(c, lead, trump) > strength) return false;
    return true;
}

int jsTrick::getPoints(jsTrump trump) const {
    int points = 0;
    for (int c : cards) points += cardPoints(c, trump);
    return points;
}

void jsTrick::write(TextFileWriter& writer, int indent) const {
    writer.beginBlock("Trick", indent);
    writer.writeIntEntry("firstPlayer", firstPlayer, indent + 1);
    writer.writeIntListEntry("cards", cards, jsNumPlayers, indent + 1);
    writer.endBlock(indent);
}

bool jsTrick::read(TextFileReader& reader) {
    clear();
    if (!reader.expectToken("{") || reader.eof()) return false;
    char token[TextFileReader::TOKEN_SIZE];
    while (!reader.eof()) {
        reader.readToken(token);
        if (TextFileReader::tokenIs(token, "}")) {
            // Only a trick without a card may lack its leader.
            if (firstPlayer == jsNoPlayer && !isEmpty()) break;
            return true;
        }
        if (TextFileReader::tokenIs(token, "firstPlayer")) {
            int value = firstPlayer;
            reader.readInt(value);
            if (value != jsNoPlayer && !jsIsPlayer(value)) break;
            firstPlayer = value;
        } else if (TextFileReader::tokenIs(token, "cards")) {
            int values[jsNumPlayers];
            for (int i = 0; i < jsNumPlayers; i++) values[i] = cards[i];
            reader.readIntList(values, jsNumPlayers); // a failed list keeps its first values
            bool inRange = true;
            for (int v : values)
                if (v != jsNoCard && !jsIsCard(v)) inRange = false;
            if (!inRange) break;
            for (int i = 0; i < jsNumPlayers; i++) cards[i] = values[i];
        }
    }
    clear();
    return false;
}

jsTrump trickTrump(jsTrump trump, int trickNumber) {
    if (trump < jsTrumpSlalomTop || trump > jsTrumpGustiBottom) return trump;
    JASS_ASSERT(0 <= trickNumber && trickNumber < jsNumTricksPerRound);
    return alternating[trump - jsTrumpSlalomTop][trickNumber];
}

int cardStrength(jsCard card, jsColor leadColor, jsTrump trump) {
    JASS_ASSERT(trump <= jsTrumpBottomUp);
    if (card == jsNoCard) return -1;
    jsColor color = jsColorOf(card);
    jsRank rank = jsRankOf(card);
    if (jsIsColorTrump(trump) && color == trump) return trumpStrength(rank);
    if (color != leadColor) return 0;
    return trump == jsTrumpBottomUp ? 9 - rank : rank + 1;
}

int cardPoints(jsCard card, jsTrump trump) {
    if (card == jsNoCard) return 0;
    jsRank rank = jsRankOf(card);
    switch (trump) {
    case jsTrumpTopDown:
    case jsTrumpSlalomTop:
    case jsTrumpGustiTop:
        return topDownPoints[rank];
    case jsTrumpBottomUp:
    case jsTrumpSlalomBottom:
    case jsTrumpGustiBottom:
        return bottomUpPoints[rank];
    default:
        return jsIsColorTrump(trump) && jsColorOf(card) == trump ? trumpPoints[rank]
                                                                 : plainPoints[rank];
    }
}

jsPlayer getWinner(const jsTrick& trick, jsTrump trump, int trickNumber) {
    JASS_ASSERT(0 <= trickNumber && trickNumber <= 11);
    trump = trickTrump(trump, trickNumber);
    jsColor lead = trick.getColor();
    if (lead == jsNoColor) return jsNoPlayer;
    jsPlayer winner = jsNoPlayer;
    int best = -1;
    for (int p = 0; p < jsNumPlayers; p++) {
        int strength = cardStrength(trick.cards[p], lead, trump);
        if (strength > best) {
            best = strength;
            winner = p;
        }
    }
    return winner;
}

void getLegal(const jsHand& hand, jsHand& legal, jsTrump trump, const jsTrick& trick) {
    legal = hand;
    const jsColor lead = trick.getColor();
    if (lead == jsNoColor) return;
    CardMask held = 0;
    for (int c : hand.cards) held |= jsIsCard(c) ? cardBit(c) : 0;
    const CardMask trumps = jsIsColorTrump(trump) ? colorBits(trump) : 0;
    // A hand of trumps only may play any of them.
    if (trumps != 0 && (held & ~trumps) == 0 && !holdsNoCard(hand)) return;
    const CardMask leadCards = colorBits(lead);
    // The trump Under alone does not oblige a seat to follow a trump lead.
    const CardMask trumpUnder = trumps != 0 ? cardBit(jsCardOf(trump, jsUnder)) : 0;
    const bool canFollow = (held & leadCards & ~trumpUnder) != 0;
    // A trump played off-colour must beat every trump already in the trick.
    CardMask playableTrumps = trumps;
    if (trumps != 0 && lead != trump) {
        int bestTrump = 0;
        for (int c : trick.cards)
            if (jsColorOf(c) == trump) bestTrump = std::max(bestTrump, trumpStrength(jsRankOf(c)));
        playableTrumps = trumpsFrom[bestTrump] << (jsNumRanks * trump);
    }
    // The lead colour, the trumps allowed and, for a seat that cannot follow, all the rest.
    const CardMask allowed = leadCards | playableTrumps | (canFollow ? 0 : ~trumps);
    if (((held | noCardBit) & ~allowed) == 0) return;
    for (int& c : legal.cards) {
        const CardMask bit = jsIsCard(c) ? cardBit(c) : noCardBit;
        c = (allowed & bit) != 0 ? c : jsNoCard; // an empty slot stays empty
    }
}
