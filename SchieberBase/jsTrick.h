#pragma once

#include "JassTypes.h"
#include "jsHand.h"

class TextFileReader;
class TextFileWriter;

// One trick: the seat that led it and one card per seat.
struct jsTrick {
    int firstPlayer;
    int cards[jsNumPlayers];

    void clear();
    bool isEmpty() const;
    bool isComplete() const;
    int getNumCards() const;
    jsColor getColor() const;
    // The card, played now, would rank at least as high as every card in the
    // trick; trump at most jsTrumpBottomUp.
    bool wouldWin(jsCard card, jsTrump trump) const;
    // Card points of the cards played under the round's trump kind, no bonus.
    int getPoints(jsTrump trump) const;
    void write(TextFileWriter& writer, int indent) const;
    bool read(TextFileReader& reader);
};

// The trump kind in force for a trick: Slalom and Gusti resolve to top-down or
// bottom-up by the trick number 0..8; other kinds are returned unchanged.
jsTrump trickTrump(jsTrump trump, int trickNumber);
// Strength of a card within a trick led in leadColor under a trick trump kind
// (never 6..9); 0 for a card that cannot take it, -1 for jsNoCard.
int cardStrength(jsCard card, jsColor leadColor, jsTrump trump);
// Card points of one card under the round's trump kind (6..9 count by their
// first direction).
int cardPoints(jsCard card, jsTrump trump);

jsPlayer getWinner(const jsTrick& trick, jsTrump trump, int trickNumber);
void getLegal(const jsHand& hand, jsHand& legal, jsTrump trump, const jsTrick& trick);
