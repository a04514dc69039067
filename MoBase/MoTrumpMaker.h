#pragma once

#include "GamePosition.h"
#include "JassTypes.h"

class MoGame;
class MoRound;

// The first card of a round, up to card `cardLimit` of trick `trickLimit`,
// that did not follow the lead colour: its colour, its seat and its index
// among the round's cards (0..35; the tricks before index / 4 were taken
// without trump). Colour and seat -1, index 36 when every card followed.
struct MoTrumpMaker {
    jsColor color = jsNoColor;
    jsPlayer player = jsNoPlayer;
    int cardIndex = jsNumCards;
};
MoTrumpMaker findTrumpMaker(const MoRound& round, int trickLimit, int cardLimit);

// A round's figures per seat as the record books them, up to a position: the
// card points of the tricks taken (the last-trick 5 included), the Weis their
// cards formed on the table, and the seat's own announced Weis plus the Stöck
// (trump Ober and King played by the seat once trump was known, at the rules'
// value). A round whose trump is still unknown books no tricks yet.
struct MoRoundFigures {
    int played[jsNumPlayers] = {};
    int table[jsNumPlayers] = {};
    int own[jsNumPlayers] = {};

    int score(jsPlayer player) const { return played[player] + table[player] - own[player]; }
};
// Earlier rounds than the position's count whole; later ones and rounds
// outside the record give zeros.
MoRoundFigures roundFigures(const MoGame& game, int round, const GamePosition& position);
// The sums of roundFigures over the rounds up to the position's.
void totalsAt(const MoGame& game, const GamePosition& position, int total[jsNumPlayers]);
