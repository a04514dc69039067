#pragma once

// The Schieber and Coiffeur sheets of a record at a position, as drawing
// commands, and the reckoning the human seat's strikes and counters share.
#include "BoardDrawing.h"
#include "GamePosition.h"
#include "jsGame.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

struct SheetTotals {
    // The position's round.
    int weis[jsNumTeams] = {0, 0};
    int tricks[jsNumTeams] = {0, 0};
    int factor = 1;
    // Every round up to the position.
    int total[jsNumTeams] = {0, 0};
};

// Tricks complete at the position in its round (card 4 closes the position's trick).
int completeTricks(const GamePosition& position);
SheetTotals gameTotals(const jsGame& game, const GamePosition& position);

// cell[variant][team]: the multiplied points of each complete Coiffeur round, -1 not played.
void coiffeurCells(const jsGame& game, const GamePosition& position, int cell[jsMaxCoiffeurVariants][jsNumTeams]);

constexpr int coiffeurShiftButton = 14;
constexpr int maxCoiffeurButtons = jsMaxCoiffeurVariants + 2;

struct CoiffeurButtons {
    int values[maxCoiffeurButtons] = {};
    bool enabled[maxCoiffeurButtons] = {};
    int count = 0;
    int rows = 0; // sheet rows: variants + 2
};

// positionGiven: the caller named the position (a re-laid one), so a round at
// its very start is not yet booked to a variant.
CoiffeurButtons computeCoiffeurButtons(const jsGame& game, const GamePosition& position, bool positionGiven,
                                       bool selection, int ownSeat);

struct SchieberSheet {
    SheetTotals totals;
    int leader = 0; // 1 when team 1's total is higher
    wxString title;
};

// strikes: the pair shown in the strike line, or none.
SchieberSheet layoutSchieberSheet(BoardDrawing& drawing, const jsGame& game, const GamePosition& position,
                                  const wxRect& area, const int* strikes);

struct CoiffeurSheet {
    int total[jsNumTeams] = {0, 0};
    wxString title;
};

CoiffeurSheet layoutCoiffeurSheet(BoardDrawing& drawing, const jsGame& game, const GamePosition& position,
                                  const wxRect& area);

// The team that took all nine tricks of the finished round, -1 none.
int matchTeam(const jsRound& round);
// The team with the mountain prize at these game points: the one ahead (team 1
// when level) once it has half the target; -1 none or without a target.
int mountainPrizeLeader(const int points[jsNumTeams], int winPoints);
// The team the record gave the prize at the first trick end up to the position, -1 none.
int mountainPrizeTeamAt(const jsGame& game, const GamePosition& position);
// A game to a number of rounds: the team with the higher total, -1 when level.
int fixedRoundsWinner(const jsGame& game);
// The counter of a Weis entry under "/Stats/Player<seat>", empty when it is not counted.
wxString weisCounterKey(int seat, const jsSuit& weis, const SuitRules& rules);
