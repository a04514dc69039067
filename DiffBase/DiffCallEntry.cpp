/*
 * Turns key codes into a new entered call, and reads a round record for its bonus texts and
 * earlier callers; nothing is kept here, the caller owns the value being typed.
 */
#include "DiffCallEntry.h"

CallKey applyCallKey(int& entered, int keyCode) {
    int digit = -1;
    if (keyCode >= '0' && keyCode <= '9') digit = keyCode - '0';
    if (keyCode >= 324 && keyCode <= 333) digit = keyCode - 324;
    if (digit >= 0) {
        // With 15 entered, a 7 gives 157 and stays, while an 8 would give 158 and so starts again
        // as 8.
        const int longer = 10 * entered + digit;
        entered = longer > diffMaxCall ? digit : longer;
        return CallKey::changed;
    }
    if (keyCode == 8 || keyCode == 385) {
        entered /= 10;
        return CallKey::changed;
    }
    if (keyCode == 13 || keyCode == 370) return CallKey::submit;
    return CallKey::none;
}

wxString bonusText(const diffRound& round, const diffRules& rules, jsPlayer seat, const wxString& bonusWord) {
    if (!jsIsPlayer(seat)) return wxString();
    const int exact = round.exactBonusOf(seat, rules);
    const int nullTrick = round.nullTrickBonusOf(seat, rules);
    if (exact > 0 && nullTrick > 0) return wxString::Format("%s: %i + %i", bonusWord, exact, nullTrick);
    if (exact > 0 || nullTrick > 0) return wxString::Format("%s: %i", bonusWord, exact > 0 ? exact : nullTrick);
    return wxString();
}

std::vector<jsPlayer> earlierCallers(const diffRound& round, jsPlayer ownSeat) {
    std::vector<jsPlayer> seats;
    const jsPlayer first = round.getFirstPlayer();
    if (!jsIsPlayer(first)) return seats;
    // Own seat 0 with first player 2 gives seats 2 and 3; the bound ends the walk when no seat
    // matches.
    for (int k = 0; k < jsNumPlayers - 1; k++) {
        const jsPlayer seat = (first + k) % jsNumPlayers;
        if (seat == ownSeat) break;
        if (isValidDiffCall(round.call[seat])) seats.push_back(seat);
    }
    return seats;
}
