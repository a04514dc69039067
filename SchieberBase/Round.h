#pragma once

#include "JassTypes.h"
#include "jsHand.h"
#include "jsSuit.h"
#include "jsTrick.h"

// One deal of any game, read by the position cursor, the views and the saved
// games without knowing the game.
class Round {
public:
    virtual ~Round() = default;

    // -1 until chosen.
    virtual jsTrump getTrump() const = 0;
    // Trick i, 0 <= i < the tricks opened.
    virtual jsTrick getTrick(int i) const = 0;
    // Cards played in the round, 0..36.
    virtual int getCurrentCard() const;
    virtual jsHand getDealtHand(jsPlayer player) const = 0;
    // The Weis a seat showed; none in a game without Weis.
    virtual jsSuits getSuits(jsPlayer player) const;
    // Tricks opened; a round that does not keep the count is taken as complete.
    virtual int getNumTricks() const;

protected:
    Round() = default;
    Round(const Round&) = default;
    Round& operator=(const Round&) = default;
};
