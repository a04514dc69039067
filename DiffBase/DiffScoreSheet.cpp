/*
 * Draws the score table of a Differenzler game as it stood at a chosen position: one row per
 * round, one column per seat and the totals below. layoutDiffSheet first settles the position,
 * then takes totals and points from diffTotalsAt and pointsAtPosition, which both ask completeAt
 * whether a round is finished there. It draws while it measures: rowY runs down the sheet, and the
 * column lines and totals need its final value.
 */
#include "DiffScoreSheet.h"

#include "TextProvider.h"
#include "jsTrick.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int textSize = 13;
constexpr int totalSize = 16;
constexpr int minTextSize = 5;
const wxColour grid(192, 192, 192);

// A round is complete when it lies before the position's round, or when the position stands after
// the last card of its last trick: trick index 8 with 4 cards played.
bool completeAt(const GamePosition& position, int r) {
    return r < position.round ||
           (r == position.round && position.trick == jsNumTricksPerRound - 1 && position.card == jsNumPlayers);
}

wxString number(int value) {
    return wxString::Format("%i", value);
}

struct Cell {
    int call = 0;
    int points = 0;
    int difference = 0;
    int bonus = 0;
    // What the colours compare: a difference of 12 with a bonus of 5 is shown as "12-5" and ranks
    // as 7.
    int net() const { return difference - bonus; }
};

// The text centred on centreX with its top at top, shrunk until narrower than
// width (not below 5 pixels) and moved down by the height it lost; returns its height.
int fittedText(BoardDrawing& d, const wxString& text, int centreX, int top, int width, const wxColour& colour) {
    const int full = d.measure(text, textSize).GetHeight();
    int size = textSize;
    wxSize extent = d.measure(text, size);
    while (extent.GetWidth() >= width && size > minTextSize) extent = d.measure(text, --size);
    // Adding the lost height keeps the lower edges in line: a text shrunk from 20 to 14 pixels
    // high starts 6 pixels lower.
    d.text(text, centreX - extent.GetWidth() / 2, top + full - extent.GetHeight(), size, colour);
    return extent.GetHeight();
}

} // namespace

// A round complete at the position returns its stored points; the position's own round is added up
// trick by trick. A round after the position, an index outside the game or an invalid seat gives
// 0.
int pointsAtPosition(const diffGame& game, const GamePosition& position, jsPlayer seat, int r) {
    if (r < 0 || r >= game.numRounds || r > position.round || !jsIsPlayer(seat)) return 0;
    const diffRound& round = game.getRound(r);
    if (completeAt(position, r)) return round.points[seat];
    // The trick at the position counts only once all its cards are down: at trick 3 with 2 cards
    // played, tricks 0 to 2 count, with 4 cards trick 3 as well. The record's own trick count
    // limits this further.
    const int tricks = std::min(position.trick + (position.card == jsNumPlayers ? 1 : 0), round.numTricks);
    int points = 0;
    for (int i = 0; i < tricks && i < jsNumTricksPerRound; i++) {
        const jsTrick& trick = round.tricks[i];
        if (!trick.isComplete()) break;
        if (getWinner(trick, round.trump, i) == seat)
            points += trick.getPoints(round.trump) + (i == jsNumTricksPerRound - 1 ? 5 : 0);
    }
    return points;
}

// Clears the array itself, so the caller need not. The round in play adds nothing until its last
// card is down.
void diffTotalsAt(const diffGame& game, const GamePosition& position, int total[jsNumPlayers]) {
    std::fill(total, total + jsNumPlayers, 0);
    for (int r = 0; r <= position.round && r < game.numRounds; r++) {
        if (!completeAt(position, r)) continue;
        for (jsPlayer s = 0; s < jsNumPlayers; s++) total[s] += game.getPenalty(r, s);
    }
}

DiffSheet layoutDiffSheet(BoardDrawing& d, const diffGame& game, const GamePosition& at, const wxRect& area,
                          bool inViewer, jsPlayer ownSeat) {
    DiffSheet sheet;
    GamePosition position = at;
    // A position that does not fit the game is replaced by the game's end. From here on use
    // position, not at.
    if (!position.isValid(game)) position.setToEnd(&game);
    const int pr = std::max(position.round, 0);
    const int pt = position.trick;
    const int pc = position.card;
    const diffRules& rules = game.rules;
    const int x = area.x, y = area.y, w = area.width, h = area.height;

    // At most nine rounds fit, the latest ones: with pr = 11, n is 9 and first is 3, so the rows
    // are labelled 4 to 12.
    const int n = std::min(pr + 1, 9);
    const int first = pr + 1 - n;
    // L is the label column, C a seat's column and H half of that, for centring. A width of 410
    // gives L = 45, C = 91 and H = 45.
    const int L = int(w * 0.11);
    const int C = (w - L) / 4;
    const int H = (w - L) / 8;
    // Of the 13 row heights, two lie above the first round and nine go to the rounds, which leaves
    // two for the taller call row and the totals.
    const int RH = h / 13;

    diffTotalsAt(game, position, sheet.total);
    rankOrder(sheet.total, sheet.order);
    sheet.rank = placeOf(sheet.total, ownSeat);

    for (int s = 0; s < jsNumPlayers; s++) sheet.layout.profiles.push_back({s, 0.18f * s - 0.23f, 0.55f, 0.15f});

    int rowY = y + 2 * RH;
    for (int r = first; r <= pr && r < game.numRounds; r++) {
        const diffRound& round = game.getRound(r);
        d.line(x, rowY, x + w - 1, rowY, 2, grid);
        const wxString label = number(r + 1);
        d.text(label, x + L - 4 - d.measure(label, textSize).GetWidth(), rowY + 3, textSize, BoardDrawing::white);

        const bool current = r == pr;
        const bool complete = completeAt(position, r);
        Cell cells[jsNumPlayers];
        for (jsPlayer s = 0; s < jsNumPlayers; s++) {
            Cell& c = cells[s];
            // A negative call, one not made yet, counts as 0.
            c.call = inViewer && current && pt == 0 ? 0 : std::max(round.call[s], 0);
            c.points = pointsAtPosition(game, position, s, r);
            // With hidden calls the difference would give the call away, so the current round
            // shows 0 until its last trick is reached.
            c.difference = !rules.openCalls && current && pt < jsNumTricksPerRound - 1 ? 0
                                                                                       : std::abs(c.points - c.call);
            // The null-trick and exact bonuses wait for the end of the round. The call bonus
            // counts from the first card on; before that there is none.
            if (complete)
                c.bonus = round.callBonusOf(s, rules) + round.nullTrickBonusOf(s, rules) +
                          round.exactBonusOf(s, rules);
            else if (pt > 0 || pc > 0)
                c.bonus = round.callBonusOf(s, rules);
        }
        // Seats are compared by net value, so all seats tied for best or worst share the colour,
        // and a row of equal values stays white.
        int best = 0, worst = 0;
        bool allEqual = true;
        for (jsPlayer s = 1; s < jsNumPlayers; s++) {
            if (cells[s].net() < cells[best].net()) best = s;
            if (cells[s].net() > cells[worst].net()) worst = s;
            if (cells[s].net() != cells[0].net()) allEqual = false;
        }

        // The current round shows "call:points" with the difference below it, but with hidden
        // calls only from the last trick on.
        const bool callRow = current && (rules.openCalls || pt == jsNumTricksPerRound - 1);
        int secondHeight = 0;
        for (jsPlayer s = 0; s < jsNumPlayers; s++) {
            const Cell& c = cells[s];
            const int centre = x + L + s * C + H;
            if (callRow) {
                fittedText(d, wxString::Format("%i:%i", c.call, c.points), centre, rowY + 3, C, BoardDrawing::white);
                const int t = d.measure("0", textSize).GetHeight();
                secondHeight = fittedText(d, wxString::Format("= %i", std::abs(c.call - c.points)), centre,
                                          rowY + t + t / 5 + 3, C, BoardDrawing::white);
                continue;
            }
            const wxString text = c.bonus == 0 ? number(c.difference)
                                               : wxString::Format("%i-%i", c.difference, c.bonus);
            wxColour colour = BoardDrawing::white;
            if (!allEqual && c.net() == cells[best].net())
                colour = BoardDrawing::green;
            else if (!allEqual && c.net() == cells[worst].net())
                colour = BoardDrawing::red;
            fittedText(d, text, centre, rowY + 3, C, colour);
        }
        rowY += RH + (callRow ? secondHeight + secondHeight / 4 : 0);
    }

    for (int k = 0; k < jsNumPlayers; k++) d.line(x + L + k * C, y, x + L + k * C, rowY, 2, grid);
    d.line(x, rowY, x + w - 1, rowY, 3, BoardDrawing::white);

    // Relies on rankOrder having put the lowest total first and the highest last.
    const int lowest = sheet.total[sheet.order[0]];
    const int highest = sheet.total[sheet.order[3]];
    for (jsPlayer s = 0; s < jsNumPlayers; s++) {
        const wxString text = number(sheet.total[s]);
        wxColour colour = BoardDrawing::white;
        if (lowest != highest && sheet.total[s] == lowest)
            colour = BoardDrawing::green;
        else if (lowest != highest && sheet.total[s] == highest)
            colour = BoardDrawing::red;
        d.text(text, x + L + s * C + H - d.measure(text, totalSize).GetWidth() / 2, rowY + 3, totalSize, colour);
    }

    sheet.title = TextProvider::getInstance().format(
        "DEFFERENZLER_INFO", {pr + 1, sheet.total[0], sheet.total[1], sheet.total[2], sheet.total[3]});
    return sheet;
}
