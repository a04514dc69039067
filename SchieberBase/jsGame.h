#pragma once

#include "Game.h"
#include "JassTypes.h"
#include "jsRound.h"
#include "jsRules.h"

class TextFileReader;
class TextFileWriter;

// The record of a Schieber, Coiffeur or Sidi game. The booking operations
// assert their preconditions; a seat fed from outside asks the matching
// can...() first and ignores what would break them.
class jsGame : public Game {
public:
    jsRules rules;
    jsRound rounds[jsMaxRounds];
    int numRounds; // rounds in use, the last is current
    int points[jsNumTeams];
    bool coiffeurPlayed[jsMaxCoiffeurVariants][jsNumTeams];
    int coiffeurPoints[jsMaxCoiffeurVariants][jsNumTeams];
    int pendingPoints[jsNumTeams]; // game type 4: Weis waiting for the team's next trick

    jsGame();

    void clear();
    // Schieber rules (the caller sets the game's), one round led by firstPlayer.
    void newGame(jsPlayer firstPlayer);
    // False when a new round cannot be opened: no round, the 100th round
    // already played, or (Coiffeur) no seat with variants left.
    bool canStartNewRound() const;
    // Opens the next round; an untouched current round serves as it. False
    // and nothing changed when refused.
    bool startNewRound();
    bool coiffeurFinished(jsPlayer player) const;
    int coiffeurVariants() const;

    bool hasRound() const { return numRounds > 0; }
    // Requires a round.
    jsRound& getRound();
    const jsRound& getRound() const override;
    jsRound& getRound(int i);
    const jsRound& getRound(int i) const override;
    // The current trick; a cleared trick without one.
    const jsTrick& getTrick() const;
    // jsNoPlayer without a trick or when it is complete.
    jsPlayer getPlayer() const;

    bool canStartNewTrick() const;
    void startNewTrick();
    // Nine cards as the seat's dealt and current hand, before any card of the
    // round and apart from the other seats' hands.
    bool canDeal(jsPlayer player, const jsHand& hand) const;
    void deal(jsPlayer player, const jsHand& hand);
    // A trump named (in Coiffeur with its variant); in Sidi one call of the
    // auction with its points.
    bool canSetTrump(jsPlayer player, jsTrump trump, int variant, int points) const;
    void setTrump(jsPlayer player, jsTrump trump, int variant, int points);
    // Schieber: to the partner; Coiffeur: on to the next seat with variants left.
    bool canShift(jsPlayer player) const;
    void shift(jsPlayer player);
    bool canPlayCard(jsPlayer player, jsCard card) const;
    void playCard(jsPlayer player, jsCard card);
    bool canSuit(jsPlayer player, const jsSuits& suits) const;
    void suit(jsPlayer player, const jsSuits& suits);
    // The current trick is complete and not ended yet.
    bool canEndTrick() const;
    // Scores the current trick and returns its factored points; with book
    // false only the winner is entered.
    int endTrick(bool book);

    std::unique_ptr<Game> clone() const override;
    void truncate(const GamePosition& position) override;
    int getNumRounds() const override { return numRounds; }
    jsHand getHand(jsPlayer player) const override;
    int getNumCardsPlayed() const override;
    int getNumTricks() const override;
    bool undo() override;
    bool redo(const Game& other) override;
    void redoToPlayer0(const Game& other) override;
    void write(TextFileWriter& writer, int indent) const override;
    // The "SchieberGame" block; the caller has read the name.
    virtual bool read(TextFileReader& reader);

private:
    // Every round but the last fully dealt, Coiffeur variants within the rules.
    bool isConsistent() const;
};
