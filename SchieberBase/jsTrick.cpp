#include "jsTrick.h"

#include <algorithm>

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
    if (jsIsColorTrump(trump) && color == trump) return 9 + trumpOrder[rank];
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
    const bool colorTrump = jsIsColorTrump(trump);
    // The trump Under alone does not oblige a seat to follow a trump lead.
    const jsCard trumpUnder = colorTrump ? jsCardOf(trump, jsUnder) : jsNoCard;
    bool onlyTrumps = colorTrump;
    bool canFollow = false;
    for (int c : hand.cards) {
        if (c == jsNoCard) continue;
        const jsColor color = jsColorOf(c);
        if (color != trump) onlyTrumps = false;
        if (color == lead && c != trumpUnder) canFollow = true;
    }
    if (onlyTrumps) return;
    // A trump played off-colour must beat every trump already in the trick.
    int bestTrump = 0;
    if (colorTrump && lead != trump)
        for (int c : trick.cards)
            if (c != jsNoCard && jsColorOf(c) == trump)
                bestTrump = std::max(bestTrump, cardStrength(c, lead, trump));
    for (int& c : legal.cards) {
        if (c == jsNoCard) continue;
        const jsColor color = jsColorOf(c);
        if (color == lead) continue;
        if (colorTrump && color == trump) {
            if (cardStrength(c, lead, trump) < bestTrump) c = jsNoCard;
        } else if (canFollow) {
            c = jsNoCard;
        }
    }
}
