#include "MoTrumpMaker.h"

#include <algorithm>

#include "MoFigures.h"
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
        const int followers = i == trickLimit ? std::clamp(cardLimit - 1, 0, jsNumPlayers - 1)
                                              : jsNumPlayers - 1;
        for (int k = 0; k < followers; k++) {
            const jsPlayer seat = (trick.firstPlayer + k + 1) % jsNumPlayers;
            const jsCard card = trick.cards[seat];
            if (card == jsNoCard) return found;
            if (jsColorOf(card) != jsColorOf(lead)) {
                found.color = jsColorOf(card);
                found.player = seat;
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
    const int cards = r < position.round
                          ? jsNumCards
                          : std::clamp(jsNumPlayers * position.trick + position.card, 0, jsNumCards);
    const MoRound& round = game.getRound(r);
    // The record books a round's tricks only once its trump is known.
    const bool trumpKnown = findTrumpMaker(round, (cards - 1) / jsNumPlayers, (cards - 1) % jsNumPlayers + 1).color !=
                            jsNoColor;
    for (jsPlayer p = 0; p < jsNumPlayers; p++) {
        const MoSeatFigures s = moSeatFigures(round, game.rules, p, cards);
        f.played[p] = trumpKnown ? s.played : 0;
        f.table[p] = trumpKnown ? s.table : 0;
        f.own[p] = s.suits + s.stoeck;
    }
    return f;
}

void totalsAt(const MoGame& game, const GamePosition& position, int total[jsNumPlayers]) {
    std::fill(total, total + jsNumPlayers, 0);
    for (int r = 0; r <= position.round && r < game.numRounds; r++) {
        const MoRoundFigures f = roundFigures(game, r, position);
        for (jsPlayer p = 0; p < jsNumPlayers; p++) total[p] += f.score(p);
    }
}
