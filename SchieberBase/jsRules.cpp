/*
 * Provides the preset rules for each game type, checks and stores them, and works out what a trick
 * is worth. The Sidi and Schieber variant presets start from the standard Schieber values and
 * override some, while both Coiffeur presets share one setup. Reading also starts from the
 * Schieber values and accepts numbers as they come; validateAndNormalise is the step that checks
 * ranges. The trick functions at the end give values before any trump factor.
 */
#include "jsRules.h"

#include <climits>
#include <cstdint>

#include "JassAssert.h"
#include "TextFileReader.h"
#include "TextFileWriter.h"

namespace {

void setFactors(jsRules& rules, const int (&factors)[jsNumTrumpKinds]) {
    for (int i = 0; i < jsNumTrumpKinds; i++) rules.trumpFactor[i] = factors[i];
}

void setCoiffeur(jsRules& rules, int gameType) {
    rules.winPoints = 0;
    rules.numRounds = 0;
    // All factors are zero because a Coiffeur round is multiplied by its variant instead.
    // validateAndNormalise accepts this only for Coiffeur.
    setFactors(rules, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    rules.velmora = true;
    rules.SuitRules::init(false);
    rules.lastTrickBonus = jsLastTrickBonus;
    rules.matchBonus = 0;
    rules.skipLastRound = false;
    rules.gameType = gameType;
}

} // namespace

void jsRules::init() {
    winPoints = 2500;
    numRounds = 0;
    setFactors(*this, {1, 1, 2, 2, 3, 3, 0, 0, 0, 0});
    velmora = true;
    // jsRules::init hides the inherited method of that name, so the base class must be named.
    SuitRules::init(true);
    lastTrickBonus = jsLastTrickBonus;
    matchBonus = 100;
    skipLastRound = false;
    gameType = jsGameTypeSchieber;
}

void jsRules::initCoiffeur8() {
    setCoiffeur(*this, jsGameTypeCoiffeur8);
}

void jsRules::initCoiffeur10() {
    setCoiffeur(*this, jsGameTypeCoiffeur10);
}

void jsRules::initSidi() {
    // Must come first, since it sets every field changed below, including gameType.
    init();
    winPoints = 2000;
    setFactors(*this, {1, 1, 1, 1, 1, 1, 0, 0, 0, 0});
    gameType = jsGameTypeSidi;
}

void jsRules::initSchieberVariant() {
    init();
    winPoints = 1000;
    setFactors(*this, {1, 1, 1, 1, 1, 1, 1, 1, 0, 0});
    static constexpr int rows[7] = {20, 50, 100, 120, 140, 160, 180};
    // Length 3 takes rows[0] = 20 and length 9 takes rows[6] = 180. Entries below 3 keep what
    // init() gave them.
    for (int length = 3; length <= 9; length++) valueOfSuitRow[length] = rows[length - 3];
    gameType = jsGameTypeSchieberVariant;
}

int jsRules::coiffeurVariants() const {
    JASS_ASSERT(isCoiffeur());
    return gameType == jsGameTypeCoiffeur8 ? 8 : 10;
}

// Gives the highest target that a game of 100 rounds is sure to reach. With a least factor of 1
// and a last-trick bonus of 5 that is 100 * 157 * 1 / 2 = 7850. Zero factors are skipped when
// looking for the least; if all are zero the result is 0.
int jsRules::maxWinPoints() const {
    int factor = 0;
    for (int f : trumpFactor)
        if (f > 0 && (factor == 0 || f < factor)) factor = f;
    // Some team takes half of 100 rounds, each worth (152 + lastTrickBonus) * the least factor.
    int64_t points = int64_t(jsMaxRounds) * (jsCardPointsPerRound + int64_t(lastTrickBonus)) *
                     factor / jsNumTeams;
    if (points < 0) return 0;
    return points > INT_MAX ? INT_MAX : int(points);
}

// Changes nothing but winPoints, and that only for Coiffeur, which returns before the checks on
// factors, target and round count.
bool jsRules::validateAndNormalise() {
    if (!inRange(gameType, jsGameTypeSchieber, jsGameTypeSchieberVariant)) return false;
    bool anyFactor = false;
    for (int f : trumpFactor) {
        if (!inRange(f, 0, maxTrumpFactor)) return false;
        if (f > 0) anyFactor = true;
    }
    if (!inRange(valueOfSuitStoeck, 0, maxSuitValue)) return false;
    for (int v : valueOfSuitRow)
        if (!inRange(v, 0, maxSuitValue)) return false;
    for (int v : valueOfSuitEquals)
        if (!inRange(v, 0, maxSuitValue)) return false;
    if (!inRange(lastTrickBonus, 0, maxBonus) || !inRange(matchBonus, 0, maxBonus)) return false;
    if (isCoiffeur()) {
        // Coiffeur plays by its variants, never to a target.
        winPoints = 0;
        return true;
    }
    if (!anyFactor) return false;
    // Has to follow the checks on factors and bonus, because the limit is computed from them.
    if (!inRange(winPoints, 0, maxWinPoints())) return false;
    // A game without a target needs a round count to end. With a target, numRounds is not checked,
    // so the 0 set by init() passes.
    if (winPoints == 0 && !inRange(numRounds, 1, jsMaxRounds)) return false;
    return true;
}

void jsRules::write(TextFileWriter& writer, int indent) const {
    writer.beginBlock("Rules", indent);
    const int d = indent + 1;
    writer.writeIntEntry("winPoints", winPoints, d);
    writer.writeIntEntry("numRounds", numRounds, d);
    writer.writeIntListEntry("trumpFactor", trumpFactor, jsNumTrumpKinds, d);
    writer.writeBoolEntry("velmora", velmora, d);
    writer.writeIntEntry("valueOfSuitStoeck", valueOfSuitStoeck, d);
    // The list lengths 10 and 9 and the entry names must match those in read().
    writer.writeIntListEntry("valueOfSuitRow", valueOfSuitRow, 10, d);
    writer.writeIntListEntry("valueOfSuitEquals", valueOfSuitEquals, 9, d);
    writer.writeIntEntry("lastTrickBonus", lastTrickBonus, d);
    writer.writeIntEntry("matchBonus", matchBonus, d);
    writer.writeBoolEntry("skipLastRound", skipLastRound, d);
    writer.writeIntEntry("gameType", gameType, d);
    writer.endBlock(indent);
}

bool jsRules::read(TextFileReader& reader) {
    // Entries absent from the block keep the Schieber defaults.
    init();
    if (!reader.expectToken("{") || reader.eof()) return false;
    char token[TextFileReader::TOKEN_SIZE];
    // A value that fails to convert is passed over; the field keeps what it had.
    while (!reader.eof()) {
        reader.readToken(token);
        if (TextFileReader::tokenIs(token, "}")) return true;
        if (TextFileReader::tokenIs(token, "winPoints"))
            reader.readInt(winPoints);
        else if (TextFileReader::tokenIs(token, "numRounds"))
            reader.readInt(numRounds);
        else if (TextFileReader::tokenIs(token, "trumpFactor"))
            reader.readIntList(trumpFactor, jsNumTrumpKinds);
        else if (TextFileReader::tokenIs(token, "velmora"))
            reader.readBool(velmora);
        else if (TextFileReader::tokenIs(token, "valueOfSuitStoeck"))
            reader.readInt(valueOfSuitStoeck);
        else if (TextFileReader::tokenIs(token, "valueOfSuitRow"))
            reader.readIntList(valueOfSuitRow, 10);
        else if (TextFileReader::tokenIs(token, "valueOfSuitEquals"))
            reader.readIntList(valueOfSuitEquals, 9);
        else if (TextFileReader::tokenIs(token, "lastTrickBonus"))
            reader.readInt(lastTrickBonus);
        else if (TextFileReader::tokenIs(token, "matchBonus"))
            reader.readInt(matchBonus);
        else if (TextFileReader::tokenIs(token, "skipLastRound"))
            reader.readBool(skipLastRound);
        else if (TextFileReader::tokenIs(token, "gameType"))
            reader.readInt(gameType);
    }
    // Without a closing brace the read fails, but the values taken so far stay in place.
    return false;
}

// The two bonuses are independent and add up: the ninth trick of a match under the init() rules
// brings the last-trick bonus plus 100.
int jsTrickBonus(const jsRules& rules, bool lastTrick, bool match) {
    return (lastTrick ? rules.lastTrickBonus : 0) + (match ? rules.matchBonus : 0);
}

int jsTrickValue(const jsRules& rules, int cardPoints, bool lastTrick, bool match) {
    return cardPoints + jsTrickBonus(rules, lastTrick, match);
}
