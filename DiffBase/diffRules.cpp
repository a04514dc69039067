/*
 * Holds the options of a game, derives the seating from the number of players, and moves the rules
 * to and from text. Values read from text reach the object only by way of validateAndNormalise.
 */
#include "diffRules.h"

#include "JassAssert.h"
#include "TextFileReader.h"
#include "TextFileWriter.h"

void diffRules::init(int n) {
    setNumPlayers(n);
    bonus = 0;
    bonusNullTrick = 0;
    openCalls = false;
    callBonus = false;
    numRounds = 12;
}

void diffRules::setNumPlayers(int n) {
    JASS_ASSERT(n > 0 && n <= jsNumPlayers);
    numPlayers = n;
    // Seats from n on keep jsNoPlayer. For n = 4, prev becomes 3, 0, 1, 2, and diffCallBonus looks
    // there for the seat that calls last.
    for (int p = 0; p < jsNumPlayers; p++) prev[p] = next[p] = jsNoPlayer;
    for (int p = n - 1; p >= 0; p--) {
        next[p] = (p + 1) % n;
        prev[(p + 1) % n] = p;
    }
}

bool diffRules::validateAndNormalise() {
    // Tested before setNumPlayers is called, which asserts its range and divides by the count.
    if (numPlayers != jsNumPlayers) return false;
    if (!inRange(numRounds, 1, jsMaxRounds)) return false;
    if (!inRange(bonus, 0, maxBonus) || !inRange(bonusNullTrick, 0, maxBonus)) return false;
    // Needed because numPlayers can be assigned directly, as read does, leaving prev and next
    // behind.
    setNumPlayers(numPlayers);
    return true;
}

void diffRules::write(TextFileWriter& writer, int indent) const {
    writer.beginBlock("Rules", indent);
    const int d = indent + 1;
    writer.writeIntEntry("numPlayers", numPlayers, d);
    writer.writeIntEntry("bonus", bonus, d);
    writer.writeIntEntry("bonusNullTrick", bonusNullTrick, d);
    writer.writeBoolEntry("openCalls", openCalls, d);
    writer.writeBoolEntry("callBonus", callBonus, d);
    writer.writeIntEntry("numRounds", numRounds, d);
    writer.endBlock(indent);
}

bool diffRules::read(TextFileReader& reader) {
    if (!reader.expectToken("{") || reader.eof()) return false;
    // Read into a copy: numPlayers must be checked before the seat order is
    // derived from it.
    diffRules r = *this;
    char token[TextFileReader::TOKEN_SIZE];
    // A value that fails to convert is passed over; the field keeps what it had.
    while (!reader.eof()) {
        // Unknown tokens match no branch and are skipped.
        reader.readToken(token);
        if (TextFileReader::tokenIs(token, "}")) {
            if (!r.validateAndNormalise()) return false;
            *this = r;
            return true;
        }
        if (TextFileReader::tokenIs(token, "numPlayers"))
            reader.readInt(r.numPlayers);
        else if (TextFileReader::tokenIs(token, "bonus"))
            reader.readInt(r.bonus);
        else if (TextFileReader::tokenIs(token, "bonusNullTrick"))
            reader.readInt(r.bonusNullTrick);
        else if (TextFileReader::tokenIs(token, "openCalls"))
            reader.readBool(r.openCalls);
        else if (TextFileReader::tokenIs(token, "callBonus"))
            reader.readBool(r.callBonus);
        else if (TextFileReader::tokenIs(token, "numRounds"))
            reader.readInt(r.numRounds);
    }
    // Reached when the text ends before the closing brace; the copy is dropped and the rules stay
    // as they were.
    return false;
}
