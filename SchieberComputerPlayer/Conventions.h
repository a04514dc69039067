#pragma once

class TextFileReader;
class TextFileWriter;

// The partnership agreements the Schieber computer players follow.
struct Conventions {
    // 0 always the strongest trump, 1 not with the Under alone or second, 2 as 1 and not the
    // Ace third; any other value plays as 1.
    int openingShiftedTrump = 1;
    bool unshiftedStartWithBock = false;
    bool shiftedStartWithBock = false;
    bool mayStartWithWeakColor = false;
    // -1.0 shift rarely, 0.0 normally, +1.0 often.
    double shiftBias = 0.0;

    // openingShiftedTrump as it is played: 0, 1 or 2.
    int openingRule() const;
    // The block at indent tabs; unshiftedStartWithBock is not written.
    void write(TextFileWriter& writer, int indent) const;
    // After the block name: "{", entries, "}". A value that does not parse or lies outside its
    // range is passed over; false when the block does not open or the file ends before "}".
    bool read(TextFileReader& reader);
};

// The agreements of every brain that is not pointed at a controller's record.
extern const Conventions defaultConventions;
