#pragma once

#include "Game.h"
#include "JassTypes.h"
#include "MoRound.h"
#include "MoRules.h"
#include "jsHand.h"
#include "jsSuit.h"
#include "jsTrick.h"

class TextFileReader;
class TextFileWriter;

// The record of a Molotow game: four seats each for himself, the trump fixed
// by the first card that does not follow. The booking operations assert their
// preconditions; a seat fed from outside asks the matching can...() first and
// ignores what would break them.
class MoGame : public Game {
public:
    MoRules rules;
    MoRound rounds[jsMaxRounds];
    int numRounds;  // rounds begun, 1..jsMaxRounds (0 only for a block without rounds)
    int roundIndex; // numRounds - 1: the round array never wraps
    jsHand hands[jsNumPlayers];
    int numCardsPlayed; // in the current round, 0..36
    int numTricks;      // opened in the current round, 1..9
    int pointsPlayedRound[jsNumPlayers];
    int pointsSuitedRound[jsNumPlayers]; // minus the Weis and Stöck booked
    int pointsTableSuitedRound[jsNumPlayers];
    int pointsPlayed[jsNumPlayers];
    int pointsSuited[jsNumPlayers];
    int pointsTableSuited[jsNumPlayers];
    int pointsTotal[jsNumPlayers];

    MoGame();

    void newGame(const MoRules& rules, jsPlayer firstPlayer);
    // newGame with default rules and no first player.
    void clear();
    bool hasRound() const { return numRounds > 0; }

    // Before the first card or after the last of the current round, and a
    // free slot when a new round is needed.
    bool canStartNewRound() const;
    // The round made by newGame serves as the first; otherwise the next round
    // is led by the seat after the current round's leader. False and nothing
    // changed when refused (never past jsMaxRounds).
    bool startNewRound();

    // Nine distinct cards, before the first card, apart from the other hands.
    bool canSetHand(jsPlayer player, const jsHand& hand) const;
    void setHand(jsPlayer player, const jsHand& hand);

    // A colour while the round has none, in the middle of a trick.
    bool canSetTrump(jsColor color) const;
    // Fixes the trump and values the tricks already taken under it.
    void setTrump(jsColor color);

    // Every entry is a Weis that the seat's dealt hand offers (trump -1,
    // the rules' values), none twice; false when the hand is unknown.
    bool holdsSuits(jsPlayer player, const jsSuits& suits) const;
    // The Weis fits the round: the lone Stöck once trump is known and the
    // seat holds Ober and King; other Weis in the first trick, one seat's
    // only, held by the seat when its hand is known.
    bool canSuit(jsPlayer player, const jsSuits& suits) const;
    // Books the Weis against the seat (0..4 entries in range).
    void suit(jsPlayer player, const jsSuits& suits);
    // The seat that announced the best Weis, in play order from the round's
    // leader (a tie goes to the earlier seat); jsNoPlayer when nobody did.
    jsPlayer getBestSuitsPlayer(const jsSuits announced[jsNumPlayers]) const;

    // The seat to play, the card held (or still out when the hand is unknown)
    // and legal.
    bool canPlayCard(jsPlayer player, jsCard card) const;
    void playCard(jsPlayer player, jsCard card);
    // (leader of the current trick + numCardsPlayed) mod 4; -1 without one.
    jsPlayer getPlayer() const;
    // The current trick; a cleared trick without a round.
    const jsTrick& getTrick() const;
    // The cards the seat to play may play; empty without a seat to play.
    jsHand getLegalHand() const;

    // The current trick is complete and not closed yet.
    bool canEndTrick() const;
    void endTrick();
    // Fewer than nine tricks and the current one closed.
    bool canStartNewTrick() const;
    void startNewTrick();
    // All 36 cards played.
    bool canEndRound() const;
    void endRound();

    MoRound& getRound();
    const MoRound& getRound() const override;
    MoRound& getRound(int i);
    const MoRound& getRound(int i) const override;

    std::unique_ptr<Game> clone() const override;
    void truncate(const GamePosition& position) override;
    int getNumRounds() const override { return numRounds; }
    jsHand getHand(jsPlayer player) const override;
    int getNumCardsPlayed() const override { return numCardsPlayed; }
    int getNumTricks() const override { return numTricks; }
    bool undo() override;
    bool redo(const Game& other) override;
    void redoToPlayer0(const Game& other) override;
    // Opens the next round as the other record has it; false when there is none.
    bool openRoundAlong(const MoGame& other);
    void write(TextFileWriter& writer, int indent) const override;
    // The "MolotowGame" block; the caller has read the name. A block that
    // fails, or whose record does not hold together, gives false and leaves
    // this record as it was.
    bool read(TextFileReader& reader);

private:
    // The current hands: the dealt hands less the cards in the tricks.
    void rebuildHands();
    // Counts, the round index, the tricks and the hands agree.
    bool isConsistent() const;
};

// Every entry of `suits` is one that getSuits offers for the hand (trump -1),
// none twice, at most four.
bool handOffersSuits(const jsHand& hand, const jsSuits& suits, const SuitRules& rules);
// The rank of one announced Weis entry when seats compare them; -1 for an
// entry that is neither a row of three or more nor a four.
long long suitPriority(const jsSuit& suit, const SuitRules& rules, jsTrump trump);
