#pragma once

#include "JassTypes.h"

class Game;

// A cursor over the cards of a game record: after `card` cards (0..4) of trick
// `trick` (0..8) of round `round`. All fields -1 is an invalid position.
struct GamePosition {
    int round = -1;
    int trick = -1;
    int card = -1;

    bool operator==(const GamePosition&) const = default;

    void invalidate();
    // Before the first card of the game.
    void reset();
    // The last round, its last opened trick and the cards in it; 0, 0, 0
    // without a record or without a round.
    void setToEnd(const Game* game);
    // Forces the position into the record; true when a field changed.
    bool clamp(const Game& game);
    bool isValid(const Game& game) const;
    // Valid, card below 4, and the seat plays the next card of the trick.
    bool isCardOf(const Game& game, jsPlayer player) const;

    // One card back; false at the very start.
    bool stepBack();
    // One card forward, then clamp; true when no clamping was needed.
    bool stepForward(const Game& game);
    bool backToPlayer(const Game& game, jsPlayer player);
    bool forwardToPlayer(const Game& game, jsPlayer player);
    bool backToRoundStart(const Game& game);
    bool forwardToRoundStart(const Game& game);
};
