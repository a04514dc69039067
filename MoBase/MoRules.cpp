/*
 * Holds the round count and Weis values of a game and moves them to and from the text format. init
 * sets the defaults, validate tests whether the values can be played, and read runs it on a copy
 * before taking anything over, so a failed read cannot damage the rules in use.
 */
#include "MoRules.h"

#include "TextFileReader.h"
#include "TextFileWriter.h"
#include "jsRules.h"

namespace {

// Entries of the row and four lists in the block; the row of nine stays out.
constexpr int blockListSize = 9;

} // namespace

void MoRules::init() {
    numRounds = 12;
    SuitRules::init(true);
}

bool MoRules::validate() const {
    if (!inRange(numRounds, 1, jsMaxRounds)) return false;
    if (!inRange(valueOfSuitStoeck, 0, jsRules::maxSuitValue)) return false;
    // The whole list is tested, including what write leaves out of the block.
    for (int v : valueOfSuitRow)
        if (!inRange(v, 0, jsRules::maxSuitValue)) return false;
    for (int v : valueOfSuitEquals)
        if (!inRange(v, 0, jsRules::maxSuitValue)) return false;
    return true;
}

void MoRules::write(TextFileWriter& writer, int indent) const {
    writer.beginBlock("Rules", indent);
    const int d = indent + 1;
    writer.writeIntEntry("valueOfSuitStoeck", valueOfSuitStoeck, d);
    writer.writeIntListEntry("valueOfSuitRow", valueOfSuitRow, blockListSize, d);
    writer.writeIntListEntry("valueOfSuitEquals", valueOfSuitEquals, blockListSize, d);
    writer.writeIntEntry("numRounds", numRounds, d);
    writer.endBlock(indent);
}

bool MoRules::read(TextFileReader& reader) {
    if (!reader.expectToken("{") || reader.eof()) return false;
    // Starting from the current rules keeps what the block does not mention. A block with
    // numRounds 0 fails at the closing brace and only the copy is lost.
    MoRules r = *this;
    char token[TextFileReader::TOKEN_SIZE];
    // A value that fails to convert is passed over; a list keeps the values
    // read before the failure.
    while (!reader.eof()) {
        reader.readToken(token);
        if (TextFileReader::tokenIs(token, "}")) {
            if (!r.validate()) return false;
            *this = r;
            return true;
        }
        if (TextFileReader::tokenIs(token, "valueOfSuitStoeck"))
            reader.readInt(r.valueOfSuitStoeck);
        else if (TextFileReader::tokenIs(token, "valueOfSuitRow"))
            reader.readIntList(r.valueOfSuitRow, blockListSize);
        else if (TextFileReader::tokenIs(token, "valueOfSuitEquals"))
            reader.readIntList(r.valueOfSuitEquals, blockListSize);
        else if (TextFileReader::tokenIs(token, "numRounds"))
            reader.readInt(r.numRounds);
    }
    // The text ended before the closing brace, so the copy is dropped.
    return false;
}
