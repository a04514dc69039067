/*
 * Works out from a stored round which card made trump and what each seat has scored up to a given
 * position, keeping no state of its own. The trump search has to run first, because trick points,
 * table Weis and Stöck all depend on the colour it finds; the game totals then add up these
 * figures round by round. Cards beyond the position have no effect, so a longer record does not
 * give away a later trump.
 */
#include "MoTrumpMaker.h"

#include <algorithm>

#include "MoGame.h"
#include "jsSuit.h"
#include "jsTrick.h"

MoTrumpMaker findTrumpMaker(const MoRound& round, int trickLimit, int cardLimit) {
    MoTrumpMaker found;
    if (trickLimit < 0) return found;
    const int last = std::min(trickLimit + 1, jsNumTricksPerRound);
    for (int i = 0; i < last; i++) {
        const jsTrick& trick = round.tricks[i];
        if (!jsIsPlayer(trick.firstPlayer)) return found;
        const jsCard lead = trick.cards[trick.firstPlayer];
        if (lead == jsNoCard) return found;
        // The lead uses up one of the cardLimit cards: a limit of 3 leaves two followers to look
        // at, a limit of 0 or 1 leaves none.
        const int followers = i == trickLimit ? std::clamp(cardLimit - 1, 0, jsNumPlayers - 1)
                                              : jsNumPlayers - 1;
        for (int k = 0; k < followers; k++) {
            const jsPlayer seat = (trick.firstPlayer + k + 1) % jsNumPlayers;
            const jsCard card = trick.cards[seat];
            if (card == jsNoCard) return found;
            if (jsColorOf(card) != jsColorOf(lead)) {
                found.color = jsColorOf(card);
                found.player = seat;
                // The lead is card 0 of its trick, so the third card of the second trick has i = 1
                // and k = 1, which gives 4 * 1 + 1 + 1 = 6.
                found.cardIndex = jsNumPlayers * i + k + 1;
                return found;
            }
        }
    }
    return found;
}

MoRoundFigures roundFigures(const MoGame& game, int r, const GamePosition& position) {
    MoRoundFigures f;
    if (r < 0 || r >= game.numRounds || r > position.round) return f;
    const MoRound& round = game.getRound(r);
    const bool current = r == position.round;
    const int trickLimit = current ? std::clamp(position.trick, 0, jsNumTricksPerRound - 1)
                                   : jsNumTricksPerRound - 1;
    const int cardLimit = current ? std::clamp(position.card, 0, jsNumPlayers) : jsNumPlayers;

    // Announced Weis do not depend on the trump, so they are booked ahead of the early return
    // below and count even while no card has made trump.
    for (jsPlayer p = 0; p < jsNumPlayers; p++) f.own[p] = sumSuitValues(round.Suits[p], game.rules);

    const MoTrumpMaker maker = findTrumpMaker(round, trickLimit, cardLimit);
    const jsColor c = maker.color;
    if (c == jsNoColor) return f;

    const jsCard ober = jsCardOf(c, jsOber);
    const jsCard king = jsCardOf(c, jsKing);
    int stoeckCards[jsNumPlayers] = {};
    for (int t = 0; t <= trickLimit; t++) {
        const jsTrick& trick = round.tricks[t];
        if (!jsIsPlayer(trick.firstPlayer)) break;
        const int cards = t == trickLimit ? cardLimit : jsNumPlayers;
        for (int k = 0; k < cards; k++) {
            const jsPlayer seat = (trick.firstPlayer + k) % jsNumPlayers;
            const jsCard card = trick.cards[seat];
            if (card == jsNoCard) break;
            // The card that made trump counts itself, hence >=. Cards of an unfinished trick count
            // too, since the loop is left for such a trick only after this.
            if ((card == ober || card == king) && jsNumPlayers * t + k >= maker.cardIndex)
                stoeckCards[seat]++;
        }
        if (cards < jsNumPlayers || !trick.isComplete()) break;
        // A trick closed before the trump was known was taken without trump;
        // its points count under the trump found later, its table Weis as seen then.
        const jsTrump closedUnder = t < maker.cardIndex / jsNumPlayers ? jsNoTrump : c;
        // With cardIndex 6, trick 0 is judged without trump and trick 1 under the new colour, as 6
        // / 4 = 1.
        const jsPlayer winner = getWinner(trick, closedUnder, t);
        if (!jsIsPlayer(winner)) continue;
        f.played[winner] += trick.getPoints(c) + (t == jsNumTricksPerRound - 1 ? 5 : 0);
        f.table[winner] += trickSuits(trick, closedUnder, nullptr);
    }
    jsSuits stoeck;
    stoeck.add({king, 2, jsNoRank});
    for (jsPlayer p = 0; p < jsNumPlayers; p++)
        if (stoeckCards[p] == 2) f.own[p] += sumSuitValues(stoeck, game.rules);
    return f;
}

// Clears the array itself; a position with round -1 leaves it all zero.
void totalsAt(const MoGame& game, const GamePosition& position, int total[jsNumPlayers]) {
    std::fill(total, total + jsNumPlayers, 0);
    for (int r = 0; r <= position.round && r < game.numRounds; r++) {
        const MoRoundFigures f = roundFigures(game, r, position);
        for (jsPlayer p = 0; p < jsNumPlayers; p++) total[p] += f.score(p);
    }
}
