/*
 * Picks from a game record the Weis a seat should put on show. Both functions clear their results
 * first and depend on the trick count, so tableSuits has to run before the next trick is opened.
 */
#include "MoSeatShows.h"

#include "jsTrick.h"

bool announcedSuits(const MoGame& game, jsPlayer seat, jsSuits& shown) {
    shown.clear();
    if (!game.hasRound() || !jsIsPlayer(seat)) return false;
    const MoRound& round = game.getRound();
    if (game.numTricks < 2) {
        shown = round.getSuits(seat);
        return true;
    }
    if (!jsIsColorTrump(round.trump)) return false;
    // setSuits does not store the pair, so it is rebuilt from the trump.
    shown.add({jsCardOf(round.trump, jsKing), 2, jsNoRank});
    return true;
}

bool tableSuits(const MoGame& game, jsSuits& suits, jsPlayer& winner) {
    suits.clear();
    winner = jsNoPlayer;
    if (!game.hasRound()) return false;
    const MoRound& round = game.getRound();
    const int index = game.numTricks - 1;
    if (index < 0 || index >= jsNumTricksPerRound) return false;
    const jsTrick& trick = round.tricks[index];
    if (!trick.isComplete()) return false;
    if (trickSuits(trick, round.trump, &suits) <= 0 || suits.numSuits == 0) return false;
    winner = getWinner(trick, round.trump, index);
    return jsIsPlayer(winner);
}
