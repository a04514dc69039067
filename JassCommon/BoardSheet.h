#pragma once

// A score sheet laid out as drawing commands and painted on the renderer's board.
#include "BoardDrawing.h"

#include <wx/gdicmn.h>

#include <functional>
#include <vector>

class JassRenderer;

// A seat's picture on the board, in the renderer's board units.
struct BoardProfile {
    int seat = 0;
    float x = 0;
    float y = 0;
    float width = 0;
};

struct BoardLayout {
    std::vector<BoardProfile> profiles;
};

// Hides the board buttons, lays out on the board's rectangle, paints the
// commands, shows the profiles and ends the board drawing. Without a renderer
// the layout still runs, on an empty rectangle.
void drawBoardSheet(JassRenderer* renderer,
                    const std::function<BoardLayout(BoardDrawing&, const wxRect&)>& layout);

// The place of a seat by its total, lowest first: the number of seats with a
// strictly smaller total, so equal totals share the better place.
int placeOf(const int total[4], int seat);
// Seats 0..3 sorted by total ascending by selection sort (a later seat takes
// the candidate's place only when strictly smaller).
void rankOrder(const int total[4], int order[4]);
