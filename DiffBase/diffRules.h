#pragma once

#include "JassTypes.h"

class TextFileReader;
class TextFileWriter;

// The rules of a Differenzler game. The seat order is always derived from
// numPlayers; the seat arrays hold four seats.
struct diffRules {
    int numPlayers;
    int prev[jsNumPlayers];
    int next[jsNumPlayers];
    int bonus;          // taken off the penalty of a call equal to the points
    int bonusNullTrick; // taken off the penalty of a call of 0 without a trick taken
    bool openCalls;
    bool callBonus; // with openCalls: the last seat to call gets |sum of calls - 157| / 5 off
    int numRounds;

    static constexpr int maxBonus = jsPointsPerRound;

    explicit diffRules(int numPlayers = jsNumPlayers) { init(numPlayers); }
    void init(int numPlayers = jsNumPlayers);
    // n must be 1..4.
    void setNumPlayers(int n);

    // Rejects rules that cannot be played (numPlayers other than 4, a round
    // count outside 1..jsMaxRounds, bonuses outside 0..maxBonus) and derives the
    // seat order again. Every reader of rules from outside calls it.
    bool validateAndNormalise();

    void write(TextFileWriter& writer, int indent) const;
    // The caller has read "Rules". Keys the block leaves out keep their values;
    // a block whose rules fail validateAndNormalise() gives false and changes nothing.
    bool read(TextFileReader& reader);
};
