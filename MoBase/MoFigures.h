#pragma once
#include "JassTypes.h"
#include "MoRound.h"
#include "jsSuit.h"

// A seat's figures of one Molotow round as the game books them: the points of
// the tricks it took (valued under the trump known then, the 5 with the last
// trick), the table Weis in them, its own Weis and its Stöck (both counted
// positive here, booked against the seat).
struct MoSeatFigures {
    int played = 0;
    int table = 0;
    int suits = 0;
    int stoeck = 0;
    // The round's figure of the seat: lower is better.
    int total() const { return played + table - suits - stoeck; }
};

// The figures after the first `numCards` cards of the round (0..36). The Stöck
// counts once the seat played trump Ober and King after the trump was known,
// whoever took those tricks; its value comes from the rules.
MoSeatFigures moSeatFigures(const MoRound& round, const SuitRules& rules, jsPlayer seat,
                            int numCards = jsNumCards);
