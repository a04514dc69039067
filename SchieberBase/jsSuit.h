#pragma once

#include "JassTypes.h"

struct jsHand;
struct jsTrick;
class TextFileReader;
class TextFileWriter;

// One Weis: a row (highest card, length 3..9), four of a kind (fourOf), or the
// Stöck pair (the trump King, length 2).
struct jsSuit {
    int from = jsNoCard;
    int length = 0;
    int fourOf = jsNoRank;

    bool isEmpty() const { return from == jsNoCard && fourOf == jsNoRank; }
    bool operator==(const jsSuit&) const = default;
};

constexpr int jsMaxSuits = 8;

// The Weis of one seat; the first numSuits entries are in use.
struct jsSuits {
    jsSuit suits[jsMaxSuits];
    int numSuits = 0;

    void clear() { numSuits = 0; }
    // False when full.
    bool add(const jsSuit& suit);
    void write(TextFileWriter& writer, int indent) const;
    // Fails on a ninth entry, an entry out of range or the end of the file.
    bool read(TextFileReader& reader);
};

// The Weis values shared by the rules records.
struct SuitRules {
    int valueOfSuitStoeck;
    int valueOfSuitRow[10];
    int valueOfSuitEquals[9];

    void init(bool standard);
};

// An entry whose values may index SuitRules: a row, a four or the Stöck pair.
bool isValidSuit(const jsSuit& suit);

bool getSuits(const jsHand& hand, jsSuits& suits, jsTrump trump, const SuitRules& rules);
int suitValue(const jsSuit& suit, const SuitRules& rules);
int sumSuitValues(const jsSuits& suits, const SuitRules& rules);
int maxSuitValue(const jsSuits& suits, const SuitRules& rules);
bool hasStoeckSuit(const jsSuits& suits, jsTrump trump);
// The table Weis that the four cards of a trick form; suits may be null.
int trickSuits(const jsTrick& trick, jsTrump trump, jsSuits* suits);
