#pragma once

// The Differenzler seat's pieces that need no table view: the call keys, the
// bonus texts and the earlier callers shown again at a round's start.
#include "diffGame.h"

#include <wx/string.h>

#include <vector>

enum class CallKey { none, changed, submit };

// A key code (the GUI library's) during the call entry: digits 48..57 and the
// keypad's 324..333 append a digit (the digit alone when the call would pass
// 157), Backspace 8 and keypad Delete 385 drop the last digit, Return 13 and
// keypad Enter 370 submit. `entered` stays 0..157.
CallKey applyCallKey(int& entered, int keyCode);

// "%s: %i" or "%s: %i + %i" with the bonus word, by the records' exact and
// no-trick bonuses of the seat in a complete round; empty without a bonus.
wxString bonusText(const diffRound& round, const diffRules& rules, jsPlayer seat, const wxString& bonusWord);

// The seats that called before the own seat, from the round's first player:
// at most the three seats before it (all three for a view without a seat),
// those whose call is known.
std::vector<jsPlayer> earlierCallers(const diffRound& round, jsPlayer ownSeat);
