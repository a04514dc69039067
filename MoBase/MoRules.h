#pragma once

#include "jsSuit.h"

class TextFileReader;
class TextFileWriter;

// The rules of a Molotow game: the number of rounds and the Weis values.
struct MoRules : SuitRules {
    int numRounds;

    MoRules() { init(); }
    void init();

    // Rejects rules that cannot be played: a round count outside
    // 1..jsMaxRounds or a Weis value outside 0..jsRules::maxSuitValue.
    bool validate() const;

    void write(TextFileWriter& writer, int indent) const;
    // The caller has read "Rules". Keys the block leaves out keep their values,
    // and so does the row of nine; a block whose rules fail validate() gives
    // false and changes nothing.
    bool read(TextFileReader& reader);
};
