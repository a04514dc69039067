#pragma once

// The Differenzler score sheet of a record at a position, as drawing commands.
#include "BoardSheet.h"
#include "GamePosition.h"
#include "diffGame.h"

#include <wx/string.h>

// A seat's points in round r as far as the position shows them: the stored
// points of a round complete at the position, the card points of the complete
// tricks it took so far in the position's round, 0 after it.
int pointsAtPosition(const diffGame& game, const GamePosition& position, jsPlayer seat, int r);

struct DiffSheet {
    BoardLayout layout;
    int total[jsNumPlayers] = {}; // the penalties of the rounds complete at the position
    int order[jsNumPlayers] = {0, 1, 2, 3};
    int rank = 0; // the own seat's place
    wxString title;
};

// The totals of the rounds complete at the position, by the records' reckoning.
void diffTotalsAt(const diffGame& game, const GamePosition& position, int total[jsNumPlayers]);

// inViewer: the game viewer's position, whose current calls count 0 in its first trick.
DiffSheet layoutDiffSheet(BoardDrawing& drawing, const diffGame& game, const GamePosition& position,
                          const wxRect& area, bool inViewer, jsPlayer ownSeat);
