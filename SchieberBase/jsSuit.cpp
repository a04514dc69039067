/*
 * Finds, values and stores the Weis of a hand or a trick. getSuits fills a jsSuits list from the
 * cards held, the value functions look its entries up in SuitRules, and write and read carry a
 * list through a text block. isValidSuit stands between entries and tables: read and suitValue
 * both check an entry before its length or rank is relied on. trickSuits works apart from the
 * rules and counts fixed points.
 */
#include "jsSuit.h"

#include "TextFileReader.h"
#include "TextFileWriter.h"
#include "jsHand.h"
#include "jsTrick.h"

bool jsSuits::add(const jsSuit& suit) {
    // A full list stays as it was. read turns this into a failure, while getSuits ignores the
    // result.
    if (numSuits >= jsMaxSuits) return false;
    suits[numSuits++] = suit;
    return true;
}

void jsSuits::write(TextFileWriter& writer, int indent) const {
    writer.beginBlock("Suits", indent);
    for (int i = 0; i < numSuits; i++) {
        // The order in the file is fourOf, from, length, which is not the member order; read
        // undoes it when it builds the entry.
        const int values[3] = {suits[i].fourOf, suits[i].from, suits[i].length};
        writer.writeIntListEntry("Suit", values, 3, indent + 1);
    }
    writer.endBlock(indent);
}

bool jsSuits::read(TextFileReader& reader) {
    numSuits = 0;
    if (!reader.expectToken("{") || reader.eof()) return false;
    char token[TextFileReader::TOKEN_SIZE];
    while (!reader.eof()) {
        reader.readToken(token);
        if (TextFileReader::tokenIs(token, "}")) return true;
        if (TextFileReader::tokenIs(token, "Suit")) {
            int values[3] = {jsNoRank, jsNoCard, 0};
            if (!reader.readIntList(values, 3)) break;
            const jsSuit suit{values[1], values[2], values[0]};
            if (!isValidSuit(suit) || !add(suit)) break;
        }
    }
    // Every break and the end of the file lead here, so a failed read leaves an empty list, not
    // the entries read so far.
    numSuits = 0;
    return false;
}

// Rows are indexed by length, so entries 0 to 2 stay 0, and fours by rank, so four nines (rank 3)
// bring 150 and four Unders (rank 5) 200. With standard false all values are 0 and getSuits finds
// nothing.
void SuitRules::init(bool standard) {
    static constexpr int rows[10] = {0, 0, 0, 20, 50, 100, 150, 200, 250, 300};
    static constexpr int equals[9] = {100, 100, 100, 150, 100, 200, 100, 100, 100};
    valueOfSuitStoeck = standard ? 20 : 0;
    for (int i = 0; i < 10; i++) valueOfSuitRow[i] = standard ? rows[i] : 0;
    for (int i = 0; i < 9; i++) valueOfSuitEquals[i] = standard ? equals[i] : 0;
}

// A row of three from the eight (rank 2) ends at rank 0 and passes; a row of four from it would
// end at -1 and fails. The pair is accepted on the King of any colour, as the trump is not known
// here.
bool isValidSuit(const jsSuit& suit) {
    if (suit.fourOf == jsNoRank) {
        if (!jsIsCard(suit.from)) return false;
        if (suit.length == 2) return jsRankOf(suit.from) == jsKing;
        // A row runs down from its highest card within one colour.
        return suit.length >= 3 && suit.length <= jsNumRanks &&
               jsRankOf(suit.from) - suit.length + 1 >= 0;
    }
    return suit.from == jsNoCard && suit.length == 0 && suit.fourOf >= jsMinRank &&
           suit.fourOf <= jsMaxRank;
}

bool getSuits(const jsHand& hand, jsSuits& suits, jsTrump trump, const SuitRules& rules) {
    suits.clear();
    // Marking cards by number makes the search independent of slot order and skips empty slots.
    bool held[jsNumCards] = {};
    for (int c : hand.cards)
        if (jsIsCard(c)) held[c] = true;

    for (jsColor color = 0; color < jsNumColors; color++) {
        int length = 0;
        // The extra step below the lowest rank closes a row that reaches the six. With eight,
        // seven and six held, rank is -1 and length 3 there, so the top card has rank 2.
        for (jsRank rank = jsMaxRank; rank >= jsMinRank - 1; rank--) {
            if (rank >= jsMinRank && held[jsCardOf(color, rank)]) {
                length++;
                continue;
            }
            if (length >= 3 && rules.valueOfSuitRow[length] > 0)
                suits.add({jsCardOf(color, rank + length), length, jsNoRank});
            length = 0;
        }
    }

    for (jsRank rank = jsMinRank; rank <= jsMaxRank; rank++) {
        bool four = true;
        for (jsColor color = 0; color < jsNumColors; color++)
            if (!held[jsCardOf(color, rank)]) four = false;
        if (four && rules.valueOfSuitEquals[rank] > 0) suits.add({jsNoCard, 0, rank});
    }

    // The Stöck is shown only when Ober and King lie in a row of three.
    if (jsIsColorTrump(trump) && rules.valueOfSuitStoeck > 0 && held[jsCardOf(trump, jsOber)] &&
        held[jsCardOf(trump, jsKing)] &&
        (held[jsCardOf(trump, jsUnder)] || held[jsCardOf(trump, jsAce)]))
        suits.add({jsCardOf(trump, jsKing), 2, jsNoRank});

    return suits.numSuits > 0;
}

// The tests depend on their order: after the validity check and the two lengths, only a four is
// left, so fourOf is a usable index.
int suitValue(const jsSuit& suit, const SuitRules& rules) {
    if (!isValidSuit(suit)) return 0;
    if (suit.length == 2) return rules.valueOfSuitStoeck;
    if (suit.length >= 3) return rules.valueOfSuitRow[suit.length];
    return rules.valueOfSuitEquals[suit.fourOf];
}

int sumSuitValues(const jsSuits& suits, const SuitRules& rules) {
    int sum = 0;
    for (int i = 0; i < suits.numSuits; i++) sum += suitValue(suits.suits[i], rules);
    return sum;
}

int maxSuitValue(const jsSuits& suits, const SuitRules& rules) {
    int best = 0;
    for (int i = 0; i < suits.numSuits; i++) {
        int value = suitValue(suits.suits[i], rules);
        if (value > best) best = value;
    }
    return best;
}

// The colour test comes first because only a colour trump has a King to look for.
bool hasStoeckSuit(const jsSuits& suits, jsTrump trump) {
    if (!jsIsColorTrump(trump)) return false;
    for (int i = 0; i < suits.numSuits; i++)
        if (suits.suits[i].from == jsCardOf(trump, jsKing) && suits.suits[i].length == 2)
            return true;
    return false;
}

int trickSuits(const jsTrick& trick, jsTrump trump, jsSuits* suits) {
    if (suits) suits->clear();
    bool present[jsNumCards] = {};
    for (int c : trick.cards)
        if (jsIsCard(c)) present[c] = true;

    int points = 0;
    if (jsIsColorTrump(trump) && present[jsCardOf(trump, jsOber)] &&
        present[jsCardOf(trump, jsKing)]) {
        points += 20;
        if (suits) suits->add({jsCardOf(trump, jsKing), 2, jsNoRank});
    }

    for (jsColor color = 0; color < jsNumColors; color++) {
        int length = 0;
        // This scan runs upwards, one step past the Ace, so the row's top card is the one just
        // below rank.
        for (jsRank rank = jsMinRank; rank <= jsMaxRank + 1; rank++) {
            if (rank <= jsMaxRank && present[jsCardOf(color, rank)]) {
                length++;
                continue;
            }
            if (length >= 3) {
                if (suits) suits->add({jsCardOf(color, rank - 1), length, jsNoRank});
                // Four cards hold at most one such row and then no four of a kind, so the search
                // can stop. Trump Under, Ober, King and Ace give 20 + 50 = 70.
                return points + (length >= 4 ? 50 : 20);
            }
            length = 0;
        }
    }

    jsRank rank = jsRankOf(trick.cards[0]);
    bool four = rank != jsNoRank;
    // An empty slot also rules out the four, so an incomplete trick never counts as one.
    for (int c : trick.cards)
        if (!jsIsCard(c) || jsRankOf(c) != rank) four = false;
    if (four) {
        // Every rank counts 100 here, nines and Unders included, unlike the standard table.
        points += 100;
        if (suits) suits->add({jsNoCard, 0, rank});
    }
    return points;
}
