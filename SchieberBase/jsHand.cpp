/*
 * Keeps a hand as a fixed row of slots in which jsNoCard marks a free one, so finding, adding and
 * removing a card all rest on the same search through indexOf. Adding refuses a card already held,
 * and sort rebuilds the row from scratch. The four hands are stored as one block of "Hand" lists
 * without seat numbers, so reading gives them to the seats in the order they come. A failed read
 * leaves all four hands empty.
 */
#include "jsHand.h"

#include "JassAssert.h"
#include "TextFileReader.h"
#include "TextFileWriter.h"

void jsHand::clear() {
    for (int& c : cards) c = jsNoCard;
}

bool jsHand::containsCard(jsCard card) const {
    return indexOf(card) >= 0;
}

int jsHand::indexOf(jsCard card) const {
    for (int i = 0; i < jsHandSlots; i++)
        if (cards[i] == card) return i;
    return -1;
}

int jsHand::getNumCards() const {
    int n = 0;
    for (int c : cards)
        if (c != jsNoCard) n++;
    return n;
}

// Passing jsNoCard also returns false: it either matches a free slot as already contained, or
// finds none in a full hand.
bool jsHand::addCard(jsCard card) {
    if (containsCard(card)) return false;
    int slot = indexOf(jsNoCard);
    if (slot < 0) return false;
    cards[slot] = card;
    return true;
}

int jsHand::removeCard(jsCard card) {
    int slot = indexOf(card);
    if (slot < 0) return jsHandSlots;
    cards[slot] = jsNoCard;
    return slot;
}

bool jsHand::hasColor(jsColor color) const {
    for (int c : cards)
        if (c != jsNoCard && jsColorOf(c) == color) return true;
    return false;
}

void jsHand::sort(const int colorOrder[4], bool ascending) {
    bool held[jsNumCards] = {};
    // The jsIsCard test keeps the -1 of an empty slot from being used as an index.
    for (int c : cards)
        if (jsIsCard(c)) held[c] = true;
    bool named[jsNumColors] = {};
    for (int i = 0; i < jsNumColors; i++) {
        JASS_ASSERT(colorOrder[i] >= jsMinColor && colorOrder[i] <= jsMaxColor);
        // A colour named twice would place its cards twice and leave out another colour's cards,
        // which clear() has already removed from the slots.
        JASS_ASSERT(!named[colorOrder[i]]);
        named[colorOrder[i]] = true;
    }
    clear();
    int slot = 0;
    for (int i = 0; i < jsNumColors; i++) {
        for (int r = 0; r < jsNumRanks; r++) {
            jsCard c = jsCardOf(colorOrder[i], ascending ? r : jsMaxRank - r);
            if (held[c]) cards[slot++] = c;
        }
    }
}

bool jsHand::hasStoeck(jsTrump trump) const {
    return jsIsColorTrump(trump) && containsCard(jsCardOf(trump, jsOber)) &&
           containsCard(jsCardOf(trump, jsKing));
}

void clearHands(jsHand hands[4]) {
    for (int p = 0; p < jsNumPlayers; p++) hands[p].clear();
}

void writeHands(const jsHand hands[4], TextFileWriter& writer, const char* blockName, int indent) {
    writer.beginBlock(blockName, indent);
    for (int p = 0; p < jsNumPlayers; p++)
        writer.writeIntListEntry("Hand", hands[p].cards, jsHandSlots, indent + 1);
    writer.endBlock(indent);
}

// Stores one "Hand" list into a seat when every card lies in -1..35 and no card
// is held twice across the hands; held marks the cards of the seats read so far.
static bool readHand(jsHand& hand, TextFileReader& reader, bool held[jsNumCards]) {
    int values[jsHandSlots];
    for (int& v : values) v = jsNoCard;
    reader.readIntList(values, jsHandSlots); // a failed list keeps what was read of it
    for (int v : values) {
        if (v == jsNoCard) continue;
        if (!jsIsCard(v) || held[v]) return false;
        held[v] = true;
    }
    // The seat is filled only after the whole list has passed, so a rejected list never reaches
    // it.
    for (int i = 0; i < jsHandSlots; i++) hand.cards[i] = values[i];
    return true;
}

bool readHands(jsHand hands[4], TextFileReader& reader) {
    clearHands(hands);
    if (!reader.expectToken("{")) return false;
    bool held[jsNumCards] = {};
    int seat = 0;
    char token[TextFileReader::TOKEN_SIZE];
    while (!reader.eof()) {
        reader.readToken(token);
        if (TextFileReader::tokenIs(token, "}")) return true;
        if (TextFileReader::tokenIs(token, "Hand")) {
            // A fifth list or a bad one leaves the loop for the clearing below. Fewer than four
            // lists are accepted, and the remaining seats stay empty.
            if (seat >= jsNumPlayers || !readHand(hands[seat], reader, held)) break;
            seat++;
        }
    }
    clearHands(hands);
    return false;
}
