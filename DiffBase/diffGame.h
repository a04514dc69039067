#pragma once

#include <cstdint>
#include <memory>

#include "Game.h"
#include "JassTypes.h"
#include "diffRound.h"
#include "diffRules.h"
#include "jsHand.h"

class TextFileReader;
class TextFileWriter;

// The record of a Differenzler game, kept by every seat and replayed by the
// referee. The booking operations assert their preconditions; a seat fed from
// outside asks the matching can...() first and ignores what would break them.
class diffGame : public Game {
public:
    diffRules rules;
    diffRound rounds[jsMaxRounds];
    int numRounds; // rounds in the record, the current one included
    int64_t totalDiff[jsNumPlayers];
    jsHand hands[jsNumPlayers]; // the current hands

    diffGame();

    // Default rules, no round, no hands.
    void reset();
    // The rules must have 4 players (validated); firstPlayer -1..3.
    bool canInit(const diffRules& rules, jsPlayer firstPlayer) const;
    void init(jsPlayer firstPlayer);
    void init(const diffRules& rules, jsPlayer firstPlayer);

    bool hasRound() const { return numRounds > 0; }
    // The current round; requires a round.
    diffRound& getRound();
    // The current round; an empty round when there is none.
    const diffRound& getRound() const override;
    diffRound& getRound(int i);
    const diffRound& getRound(int i) const override;
    // The current trick; an empty trick without a round.
    const jsTrick& getTrick() const;
    // The seat to play; -1 without a round or when the trick is complete.
    jsPlayer getPlayer() const;

    // False when the round after the current one would pass the game's last
    // round (rules.numRounds) or jsMaxRounds; an untouched current round
    // (fewer than two tricks) always serves as the next.
    bool canStartNewRound() const;
    // Empties the hands and opens the next round led by the seat after the
    // current first player; false and nothing changed when refused.
    bool startNewRound();
    bool canStartNewTrick() const;
    void startNewTrick();

    // Nine distinct cards for a seat before the round's first card, apart
    // from the other seats' dealt hands, with a trump 0..3 that matches the
    // round's trump when one is set.
    bool canDeal(jsPlayer player, const jsHand& hand, jsTrump trump) const;
    // setHand and the round's trump.
    void deal(jsPlayer player, const jsHand& hand, jsTrump trump);
    // The seat's current hand and the round's dealt hand.
    void setHand(jsPlayer player, const jsHand& hand);

    bool canSetCall(jsPlayer player, int call) const;
    void setCall(jsPlayer player, int call);

    // The seat's turn, and a card of its hand (or, for a hand this record
    // does not know, a card held by no known hand and not yet played).
    bool canPlayCard(jsPlayer player, jsCard card) const;
    // Plays the card into the current trick and removes it from the hand.
    void playCard(jsPlayer player, jsCard card);
    bool canEndTrick() const;
    // The current round's endTrick (true).
    void endTrick();

    // 36 cards played, calls 0..157 and penalties within the bounds the rules allow.
    bool canEndRound(const int calls[jsNumPlayers], const int diffs[jsNumPlayers]) const;
    // Adds the round's penalties to totalDiff and stores calls and totals in the round.
    void endRound(const int calls[jsNumPlayers], const int diffs[jsNumPlayers]);

    // The seat's penalty in round i by the one reckoning (diffRound::penaltyOf).
    int getPenalty(int round, jsPlayer player) const;

    // The legal cards of the seat to play, absolute; the current trick must
    // not be complete.
    void getLegalHand(jsHand& legal) const;

    std::unique_ptr<Game> clone() const override;
    // An invalid position for the record changes nothing.
    void truncate(const GamePosition& position) override;
    int getNumRounds() const override { return numRounds; }
    jsHand getHand(jsPlayer player) const override;
    int getNumCardsPlayed() const override;
    int getNumTricks() const override;
    bool undo() override;
    bool redo(const Game& other) override;
    void redoToPlayer0(const Game& other) override;
    // Opens the next round as the other record has it; false when there is none.
    bool openRoundAlong(const diffGame& other);
    // The "DiffGame" block.
    void write(TextFileWriter& writer, int indent) const override;
    // The caller has read "DiffGame". Fails on a bad rules block or round,
    // more rounds than the rules play, an earlier round not complete, totals
    // out of range or current hands that are not the current round's.
    bool read(TextFileReader& reader);

private:
    bool isConsistent() const;
};
