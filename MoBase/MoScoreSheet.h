#pragma once

// The Molotow score sheet of a record at a position, as drawing commands.
#include "BoardSheet.h"
#include "GamePosition.h"
#include "MoTrumpMaker.h"
#include "MoGame.h"

#include <wx/string.h>

struct MoSheet {
    BoardLayout layout;
    MoRoundFigures round; // the position's round
    int total[jsNumPlayers] = {};
    int order[jsNumPlayers] = {0, 1, 2, 3};
    int rank = 0; // the own seat's place
    wxString title;
};

MoSheet layoutMoSheet(BoardDrawing& drawing, const MoGame& game, const GamePosition& position, const wxRect& area,
                      jsPlayer ownSeat);
