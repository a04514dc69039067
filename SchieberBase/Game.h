#pragma once

#include "GamePosition.h"
#include "JassTypes.h"
#include "Round.h"
#include "jsHand.h"

#include <memory>

class TextFileWriter;

// A whole game of any kind. The read operations cope with a record that holds
// no round (a game block without rounds): no hand, no card, no trick.
class Game {
public:
    virtual ~Game() = default;

    // A full copy of the same class.
    virtual std::unique_ptr<Game> clone() const = 0;
    // Cuts the record back to the position.
    virtual void truncate(const GamePosition& position) = 0;
    // 0 before the first round.
    virtual int getNumRounds() const = 0;
    // Round i, 0 <= i < jsMaxRounds.
    virtual const Round& getRound(int i) const = 0;
    // The current (last) round; an empty round when there is none.
    virtual const Round& getRound() const = 0;
    // The seat's current hand; empty without a round.
    virtual jsHand getHand(jsPlayer player) const = 0;
    // Cards played in the current round; 0 without a round.
    virtual int getNumCardsPlayed() const = 0;
    // Tricks opened in the current round; 0 without a round.
    virtual int getNumTricks() const = 0;
    // One card back; false when there is nothing to take back.
    virtual bool undo() = 0;
    // One card forward along another record of the same game; false when this
    // record is not behind it.
    virtual bool redo(const Game& other) = 0;
    // Forward along the other record until seat 0 is to play.
    virtual void redoToPlayer0(const Game& other) = 0;
    // The game block, beginning with a line feed.
    virtual void write(TextFileWriter& writer, int indent) const = 0;

protected:
    Game() = default;
    Game(const Game&) = default;
    Game& operator=(const Game&) = default;
};
