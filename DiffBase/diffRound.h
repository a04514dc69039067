#pragma once

#include <cstdint>

#include "GamePosition.h"
#include "JassTypes.h"
#include "Round.h"
#include "diffRules.h"
#include "jsHand.h"
#include "jsTrick.h"

class TextFileReader;
class TextFileWriter;

constexpr int diffNoCall = -1;
constexpr int diffMaxCall = jsPointsPerRound;
// Largest call bonus: |4 * 157 - 157| / 5.
constexpr int diffMaxCallBonus = (4 * diffMaxCall - jsPointsPerRound) / 5;
// Bounds of one seat's penalty in a round, bonuses taken off.
constexpr int diffMinPenalty = -(2 * diffRules::maxBonus + diffMaxCallBonus);
constexpr int diffMaxPenalty = jsPointsPerRound;
// Bound of a seat's accumulated penalties over a whole game.
constexpr int64_t diffMaxTotal = int64_t(jsMaxRounds) * -diffMinPenalty;

// A call a seat may make; every intake of calls from outside asks this first.
constexpr bool isValidDiffCall(int call) {
    return call >= 0 && call <= diffMaxCall;
}

// The one reckoning of a seat's round, used by the referee, the records and
// the score sheet. The call bonus goes to the seat that calls last (the seat
// before the round's first player) with open calls and callBonus on:
// |sum of the four calls - 157| / 5, 0 while a call is unknown. The other two
// assume the round's nine tricks are complete.
int diffCallBonus(const diffRules& rules, const int calls[jsNumPlayers], jsPlayer firstPlayer,
                  jsPlayer player);
// bonusNullTrick for a call of 0 without a trick taken.
int diffNullTrickBonus(const diffRules& rules, int call, bool wonTrick);
// bonus for a call equal to the points (a 0 with 0 points included).
int diffExactBonus(const diffRules& rules, int call, int points);
// |points - call| less the three bonuses (an unknown call counts 0); negative
// when the bonuses exceed the distance. Before the round is complete only the
// call bonus counts.
int diffPenalty(const diffRules& rules, const int calls[jsNumPlayers], jsPlayer firstPlayer,
                jsPlayer player, int points, bool wonTrick, bool complete = true);

// One Differenzler round, in absolute cards. The operations assert their
// preconditions; the can...() queries let a seat fed from outside ignore a
// message that would break them.
class diffRound : public Round {
public:
    jsHand DealtHands[jsNumPlayers];
    int trump;                       // colour 0..3, -1 until dealt
    int numTricks;                   // tricks started, 1..9 once the round exists
    int currentCard;                 // cards played, 0..36
    int points[jsNumPlayers];        // card points taken, the last-trick 5 included
    int call[jsNumPlayers];          // -1 while unknown
    int64_t totalDiff[jsNumPlayers]; // the game's totals after this round
    jsTrick tricks[jsNumTricksPerRound];
    int trickWinner[jsNumTricksPerRound]; // -1 while open

    diffRound();
    // Nothing dealt, one empty trick led by firstPlayer (-1..3).
    void init(jsPlayer firstPlayer);

    jsPlayer getFirstPlayer() const;
    // The first seat of the current trick still to play; -1 when it is complete.
    jsPlayer getCurrentPlayer() const;
    // The current (last started) trick.
    const jsTrick& getTrick() const;

    // The seat's turn, the card 0..35 not yet played in the round, a trump.
    bool canPlayCard(jsPlayer player, jsCard card) const;
    void playCard(jsPlayer player, jsCard card);
    // The current trick is complete and has no winner yet.
    bool canEndTrick() const;
    // Enters the winner; with addPoints books the trick's points (plus 5 on the ninth).
    void endTrick(bool addPoints);
    // Fewer than nine tricks and the last one has a winner.
    bool canStartNewTrick() const;
    // Opens the next trick led by the last winner; nothing after the ninth.
    void startNewTrick();
    // All 36 cards played and four calls 0..157.
    bool canEndRound(const int calls[jsNumPlayers]) const;
    void endRound(const int calls[jsNumPlayers], const int64_t totals[jsNumPlayers]);

    int getCall(jsPlayer player) const;
    // A call 0..157 for a seat whose call is unknown or the same.
    bool canSetCall(jsPlayer player, int call) const;
    void setCall(jsPlayer player, int call);

    // Cuts the round back to position.trick / position.card (see diffGame::truncate).
    void truncate(const GamePosition& position);

    // All nine tricks are complete.
    bool isComplete() const;
    // The seat took one of the complete tricks (winners computed from the cards).
    bool wonTrick(jsPlayer player) const;
    // The reckoning of the seat in this round under the rules (see diffPenalty);
    // the no-trick and exact bonuses only once the round is complete.
    int callBonusOf(jsPlayer player, const diffRules& rules) const;
    int nullTrickBonusOf(jsPlayer player, const diffRules& rules) const;
    int exactBonusOf(jsPlayer player, const diffRules& rules) const;
    int penaltyOf(jsPlayer player, const diffRules& rules) const;

    void write(TextFileWriter& writer, int indent) const;
    // The caller has read "Round". Fails on any bad value or sub-block, values
    // out of range, overlapping hands, cards not in the dealt hands, and tricks
    // or winners that do not follow from the cards; a failed read leaves the
    // round as init(-1) does.
    bool read(TextFileReader& reader);
    // The checks of read on the record as it stands.
    bool isConsistent() const;

    jsTrump getTrump() const override { return trump; }
    jsTrick getTrick(int i) const override;
    int getCurrentCard() const override { return currentCard; }
    jsHand getDealtHand(jsPlayer player) const override;
    int getNumTricks() const override { return numTricks; }
};
