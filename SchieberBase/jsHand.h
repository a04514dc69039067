#pragma once

#include "JassTypes.h"

class TextFileReader;
class TextFileWriter;

// A hand of 12 card slots; empty slots hold jsNoCard. Slot order carries no
// meaning except after sort().
struct jsHand {
    int cards[jsHandSlots];

    void clear();
    bool containsCard(jsCard card) const;
    int indexOf(jsCard card) const;
    int getNumCards() const;
    bool addCard(jsCard card);
    // The slot freed, jsHandSlots when the card is not held.
    int removeCard(jsCard card);
    bool hasColor(jsColor color) const;
    // Packs the cards into the first slots, colour by colour in the given
    // order (each colour 0..3 exactly once), six to Ace when ascending.
    void sort(const int colorOrder[4], bool ascending);
    // Ober and King of a colour trump.
    bool hasStoeck(jsTrump trump) const;
};

void clearHands(jsHand hands[4]);
void writeHands(const jsHand hands[4], TextFileWriter& writer, const char* blockName, int indent);
// The caller has read the block name. Fails on out-of-range cards, a fifth
// "Hand" entry or the end of the file.
bool readHands(jsHand hands[4], TextFileReader& reader);
