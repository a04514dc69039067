#pragma once

#include "JassTypes.h"
#include "Round.h"
#include "jsHand.h"
#include "jsSuit.h"
#include "jsTrick.h"

class TextFileReader;
class TextFileWriter;

// What closing a trick gives: its points (with the last-trick bonus), the
// table Weis its four cards form, and the seat that took it.
struct MoTrickResult {
    int points;
    int table;
    jsPlayer winner;
};

// One round of Molotow. The trick count lives in the game record (MoGame).
class MoRound : public Round {
public:
    int suitValue[jsNumPlayers]; // the best Weis value announced so far; not saved
    jsHand DealtHands[jsNumPlayers];
    int trump; // colour 0..3, -1 while unknown
    jsSuits Suits[jsNumPlayers];
    jsTrick tricks[jsNumTricksPerRound];
    int trickWinner[jsNumTricksPerRound]; // -1 while open

    MoRound();

    // Empty hands, no trump, no Weis; trick 0 led by firstPlayer (may be -1).
    void init(jsPlayer firstPlayer);
    jsPlayer getFirstPlayer() const { return tricks[0].firstPlayer; }
    void setDealtHand(jsPlayer player, const jsHand& hand);
    // Stores the Weis unless it is the lone Stöck entry.
    void setSuits(jsPlayer player, const jsSuits& suits);
    // trickNumber counts from 1; the seat's place must be empty.
    void playCard(int trickNumber, jsPlayer player, jsCard card);
    // Closes the complete trick `index` (0..8).
    MoTrickResult endTrick(int index);
    // numTricks: the tricks opened; grows by one.
    bool canStartNewTrick(int numTricks) const;
    void startNewTrick(int& numTricks);
    // Cuts after `card` cards of trick `trick` (every card from the cut on
    // goes), clears the later tricks and recomputes the trump from the cards
    // left. Returns the cards left in trick `trick`.
    int truncate(int trick, int card);

    void write(TextFileWriter& writer, int indent, int numTricks) const;
    // The caller has read "Round". Fails on values out of range, overlapping
    // dealt hands and cards played from another seat's hand.
    bool read(TextFileReader& reader);
    // As a round of a game with `numTricks` tricks opened and `numCards` cards
    // played: full tricks before the current one, the current one filled in
    // play order, nothing after it, and the trump that the cards fixed.
    bool fitsPlay(int numTricks, int numCards) const;

    jsTrump getTrump() const override { return trump; }
    // The cards in its tricks (the count itself lives in the game record).
    int getCurrentCard() const override;
    jsTrick getTrick(int i) const override;
    jsHand getDealtHand(jsPlayer player) const override;
    jsSuits getSuits(jsPlayer player) const override;
};

// The lone Stöck entry: one entry, the King of a colour, length 2.
bool isLoneStoeckEntry(const jsSuits& suits);
