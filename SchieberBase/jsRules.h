#pragma once

#include "jsSuit.h"

class TextFileReader;
class TextFileWriter;

enum jsGameType {
    jsGameTypeSchieber = 0,
    jsGameTypeCoiffeur8 = 1,
    jsGameTypeCoiffeur10 = 2,
    jsGameTypeSidi = 3,
    jsGameTypeSchieberVariant = 4,
};

// The rules of one game of the Schieber family.
struct jsRules : SuitRules {
    int winPoints;
    int numRounds;
    int trumpFactor[jsNumTrumpKinds];
    bool velmora;
    int lastTrickBonus;
    int matchBonus;
    bool skipLastRound;
    int gameType;

    // Largest trump factor and Weis value a game accepts.
    static constexpr int maxTrumpFactor = 100;
    static constexpr int maxSuitValue = 10000;
    // Largest last-trick and match bonus a game accepts.
    static constexpr int maxBonus = 500;

    jsRules() { init(); }
    void init();
    void initCoiffeur8();
    void initCoiffeur10();
    void initSidi();
    void initSchieberVariant();

    bool isSchieber() const { return gameType == 0 || gameType == 4; }
    bool isCoiffeur() const { return gameType == 1 || gameType == 2; }
    bool isSidi() const { return gameType == 3; }
    bool isSchieberVariant() const { return gameType == 4; }
    int coiffeurVariants() const;

    // Rejects rules that cannot be played and normalises what the game type
    // ignores. Every reader of rules from outside calls it.
    bool validateAndNormalise();
    // Largest winPoints that keeps a game within jsMaxRounds; with the bonus
    // bounded it stays far below INT_MAX.
    int maxWinPoints() const;

    void write(TextFileWriter& writer, int indent) const;
    bool read(TextFileReader& reader);
};

// What a trick brings the team that takes it beside its card points, before the round's factor:
// the last-trick bonus on the last trick, the match bonus when the team took every trick.
int jsTrickBonus(const jsRules& rules, bool lastTrick, bool match);
// The trick's value: its card points and its bonus.
int jsTrickValue(const jsRules& rules, int cardPoints, bool lastTrick, bool match);
