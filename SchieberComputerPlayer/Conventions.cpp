/*
 * Writes a set of playing conventions as a text block and reads it back, bringing the opening rule
 * to 0, 1 or 2 on both ways. read starts at the opening brace, so the block's name must already be
 * consumed. Settings without an entry keep the value they had before the call.
 */
#include "Conventions.h"

#include "TextFileReader.h"
#include "TextFileWriter.h"

#include <cmath>

// constinit ensures static initialisation, so other static initialisers can use this object
// whatever their order.
constinit const Conventions defaultConventions{};

// A stored 5, for example, acts as 1.
int Conventions::openingRule() const {
    return openingShiftedTrump == 0 || openingShiftedTrump == 2 ? openingShiftedTrump : 1;
}

void Conventions::write(TextFileWriter& writer, int indent) const {
    writer.beginBlock("Conventions", indent);
    writer.writeIntEntry("openingShiftedTrump", openingRule(), indent + 1);
    writer.writeBoolEntry("shiftedStartWithBock", shiftedStartWithBock, indent + 1);
    writer.writeBoolEntry("mayStartWithWeakColor", mayStartWithWeakColor, indent + 1);
    writer.writeFloatEntry("shiftBias", float(shiftBias), indent + 1);
    writer.endBlock(indent);
}

bool Conventions::read(TextFileReader& reader) {
    if (!reader.expectToken("{")) return false;
    if (reader.eof()) return false;
    char token[TextFileReader::TOKEN_SIZE];
    for (;;) {
        reader.readToken(token);
        // Both conditions are needed: a closing brace at the very end of the file is still
        // accepted, while running out of tokens fails. Settings read up to then stay changed.
        if (!token[0] && reader.eof()) return false;
        if (TextFileReader::tokenIs(token, "}")) return true;
        if (TextFileReader::tokenIs(token, "openingShiftedTrump")) {
            int value = openingShiftedTrump;
            // Values other than 0 and 2 play as 1; they are stored as 1.
            if (reader.readInt(value)) openingShiftedTrump = value == 0 || value == 2 ? value : 1;
        } else if (TextFileReader::tokenIs(token, "shiftedStartWithBock")) {
            reader.readBool(shiftedStartWithBock);
        } else if (TextFileReader::tokenIs(token, "mayStartWithWeakColor")) {
            reader.readBool(mayStartWithWeakColor);
        } else if (TextFileReader::tokenIs(token, "shiftBias")) {
            // Stays NaN when the token holds no number. Only the range the preferences offer;
            // infinity and the like are passed over.
            float value = std::nanf("");
            if (reader.readFloat(value) && std::isfinite(value) && value >= -1.0f && value <= 1.0f)
                shiftBias = value;
        }
    }
}
