#pragma once

#include <cstdint>

#include "CardList.h"
#include "JassTypes.h"
#include "diffState.h"

// Exhaustive search over the last two tricks of a Differenzler round, in the
// normalised numbering.
//
// mayHave[c]: the seats that may hold card c (bit s = 1 << s); the own bit alone
// for an own card, 0 once played. size[s]: the cards seat s holds now (see
// h_endgame_sizes). Every distribution of the unplaced cards that fits mayHave
// and size counts once; each own legal card is played against each to the end
// of the round, the own later choices taken as the best, the other seats'
// choices as uniformly random. The result is the own legal card with the
// smallest total of |final own points - call|, the lowest card on equal totals
// (and when no distribution fits at all).
//
// Asserts that at least 28 cards of the round have been played and that the
// own cards in mayHave are as many as hand holds. When totals is given, it
// receives each own legal card's total by card number (0 for the others).
int h_endgame(int player, const int next[jsNumPlayers], const uint8_t mayHave[jsNumCards],
              const int size[jsNumPlayers], const CardList& hand, const diffState& state,
              int64_t call, double* totals = nullptr);

// The cards each seat holds now: the cards left shared out evenly, one more for
// the seats from player on (in the order of next) that have still to play to
// the current trick.
void h_endgame_sizes(const diffState& state, int player, const int next[jsNumPlayers],
                     int size[jsNumPlayers]);
