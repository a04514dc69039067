/*
 * Reckons what the score sheets show for a game up to a given position and lays them out as
 * drawing commands. The totals and the Coiffeur cells are worked out afresh from the recorded
 * rounds at each call, and the layout functions draw from those results, so nothing is kept
 * between calls. A position that does not fit the game is replaced by the game's end. The mountain
 * prize and the winner of a fixed number of rounds rest on the same totals, so they agree with the
 * sheet.
 */
#include "SchieberSheets.h"

#include "TextProvider.h"

#include <algorithm>

namespace {

constexpr int textSize = 14;
constexpr int schieberTotalSize = 24;
constexpr int coiffeurTotalSize = 20;

// Takes the position by value, so the caller's own one is not moved.
GamePosition clampedPosition(const jsGame& game, GamePosition position) {
    if (!position.isValid(game)) position.setToEnd(&game);
    return position;
}

wxString number(int value) {
    return wxString::Format("%i", value);
}

// True when the round is finished at the position.
bool roundComplete(const GamePosition& position, int round) {
    // Earlier rounds count as finished; the position's own round needs its ninth trick (index 8)
    // with card 4.
    return round < position.round || (position.trick == jsNumTricksPerRound - 1 && position.card == jsNumPlayers);
}

} // namespace

int completeTricks(const GamePosition& position) {
    // Trick 3 with card 2 gives 3 complete tricks, trick 3 with card 4 gives 4.
    return position.trick + (position.card == jsNumPlayers ? 1 : 0);
}

// Adds (Weis + tricks) * factor for each round up to the position: 50 Weis and 90 trick points at
// factor 2 add 280. A game without rounds gives zeros and factor 1.
SheetTotals gameTotals(const jsGame& game, const GamePosition& at) {
    SheetTotals totals;
    if (!game.hasRound()) return totals;
    const GamePosition position = clampedPosition(game, at);
    for (int r = 0; r <= position.round; r++) {
        const bool last = r == position.round;
        int weis[jsNumTeams];
        int tricks[jsNumTeams];
        int factor = 1;
        // -1 asks for the whole round; the position's round is counted just up to its complete
        // tricks.
        game.rounds[r].getPoints(weis, tricks, factor, game.rules, last ? completeTricks(position) : -1);
        for (int t = 0; t < jsNumTeams; t++) totals.total[t] += (weis[t] + tricks[t]) * factor;
        // The separate Weis, trick and factor fields describe the position's round alone and stay
        // unmultiplied.
        if (!last) continue;
        for (int t = 0; t < jsNumTeams; t++) {
            totals.weis[t] = weis[t];
            totals.tricks[t] = tricks[t];
        }
        totals.factor = factor;
    }
    return totals;
}

// A cell is filled once its round is complete. The -1 start value keeps an unplayed variant apart
// from one played for 0 points.
void coiffeurCells(const jsGame& game, const GamePosition& at, int cell[jsMaxCoiffeurVariants][jsNumTeams]) {
    for (int v = 0; v < jsMaxCoiffeurVariants; v++) cell[v][0] = cell[v][1] = -1;
    if (!game.hasRound()) return;
    const GamePosition position = clampedPosition(game, at);
    for (int r = 0; r <= position.round; r++) {
        const jsRound& round = game.rounds[r];
        const int variant = round.coiffeurVariant;
        if (!roundComplete(position, r) || variant < 0 || variant >= jsMaxCoiffeurVariants || round.numTricks <= 0)
            continue;
        const jsTeam team = jsTeamOf(round.getFirstPlayer());
        if (team < 0) continue;
        int weis[jsNumTeams];
        int tricks[jsNumTeams];
        int factor = 1;
        round.getPoints(weis, tricks, factor, game.rules, -1);
        // The multiplier is the row number, not the factor from getPoints, and Weis do not count:
        // 100 trick points in variant 3 give 4 * 100 = 400.
        cell[variant][team] = (variant + 1) * tricks[team];
    }
}

CoiffeurButtons computeCoiffeurButtons(const jsGame& game, const GamePosition& at, bool positionGiven,
                                       bool selection, int ownSeat) {
    // Entry i + 1 belongs to variant i; entry 0 is never enabled. The table is one shorter than
    // the button arrays, which leaves a place for the shift button: with ten variants entries 0 to
    // 10 are used and shift takes index 11.
    static constexpr int values[maxCoiffeurButtons - 1] = {-1, 0, 1, 2, 3, 4, 5, 12, 13, 10, 11};
    CoiffeurButtons b;
    const int variants = game.coiffeurVariants() == 10 ? 10 : 8;
    b.count = variants + 1;
    for (int i = 0; i < b.count; i++) {
        b.values[i] = values[i];
        b.enabled[i] = i > 0;
    }
    const GamePosition position = clampedPosition(game, at);
    if (selection && game.hasRound()) {
        int last = position.round;
        // In round 0 this gives -1, so the loop below does not run and no variant is closed.
        if (positionGiven && position.trick == 0 && position.card == 0) last--;
        const jsTeam own = jsTeamOf(ownSeat);
        // A seat without a team closes no variant.
        for (int r = 0; r <= last && own >= 0; r++) {
            const jsRound& round = game.rounds[r];
            const int variant = round.coiffeurVariant;
            // A variant is used up per team, so rounds opened by the other team leave the button
            // enabled.
            if (jsTeamOf(round.getFirstPlayer()) == own && variant >= 0 && variant < variants)
                b.enabled[variant + 1] = false;
        }
        // In a barrel round the choice is back at the opener and cannot be passed on, so there is
        // no shift button.
        if (!game.rounds[position.round].barrel) {
            b.values[b.count] = coiffeurShiftButton;
            b.enabled[b.count] = true;
            b.count++;
        }
    }
    b.rows = variants + 2;
    return b;
}

// Draws team 0 in the upper half and team 1 in the lower. Each text returns its size, and the next
// piece is placed from it, so the drawing order is also the layout order. A null strikes leaves
// out the strike line.
SchieberSheet layoutSchieberSheet(BoardDrawing& d, const jsGame& game, const GamePosition& at, const wxRect& area,
                                  const int* strikes) {
    const TextProvider& texts = TextProvider::getInstance();
    const int X = area.x, Y = area.y, W = area.width, H = area.height;
    SchieberSheet sheet;
    sheet.totals = gameTotals(game, at);
    const SheetTotals& s = sheet.totals;
    int team0End = X;
    for (int t = 0; t < jsNumTeams; t++) {
        const int o = 1 - t;
        if (strikes)
            d.text(texts.format("LOG_STRIKES", {strikes[t]}), int(X + 0.6 * W), int(Y + (t + 0.1) * H / 2),
                   textSize, BoardDrawing::yellow);
        // With Y 0 and H 400 the two blocks start at 70 and 270.
        const int y1 = int(Y + (t + 0.35) * H / 2);
        const wxSize label = d.text(texts.getText("LOG_SCHIEBER_POINTS"), X, y1, textSize, BoardDrawing::white);
        const int xPoints = X + label.x + 5;
        const wxSize points = d.text(number(s.tricks[t]), xPoints, y1, textSize,
                                     BoardDrawing::against(s.tricks[t], s.tricks[o]));
        const int xProduct = xPoints + points.x + 5;
        const wxSize product = d.text(wxString::Format(" x %i = %i", s.factor, s.tricks[t] * s.factor), xProduct,
                                      y1, textSize, BoardDrawing::white);
        const int tallest = std::max({label.y, points.y, product.y});
        const int y2 = y1 + tallest + 2;
        const wxSize weis = d.text(texts.format("LOG_SCHIEBER_SUITS_AND_FACTOR",
                                                {s.weis[t], s.factor, s.weis[t] * s.factor}),
                                   X, y2, textSize, BoardDrawing::white);
        const int y3 = y2 + weis.y + 2;
        // The line runs a fifth beyond the wider of the two rows above it. Team 1's line is at
        // least as long as team 0's, and both stop inside the area.
        int end = std::max(xProduct + product.x + product.x / 5, X + weis.x + weis.x / 5);
        if (t == 1) end = std::max(end, team0End);
        end = std::min(end, X + W - 1);
        if (t == 0) team0End = end;
        d.line(X, y3 - 1, end, y3 - 1, 1);
        d.text(texts.format("LOG_TOTAL_POINTS", {s.total[t]}), X, y3, schieberTotalSize,
               BoardDrawing::against(s.total[t], s.total[o]));
        if (t == 0) d.line(X - X / 3, Y / 3 + H / 2, X + W - X / 3 - 1, Y / 3 + H / 2, 3);
    }
    const GamePosition position = clampedPosition(game, at);
    // The maximum makes a game without a round show as round 1.
    sheet.title = texts.format("SCHIEBER_INFO", {std::max(position.round, 0) + 1, s.total[0], s.total[1]});
    sheet.leader = s.total[0] < s.total[1] ? 1 : 0;
    return sheet;
}

CoiffeurSheet layoutCoiffeurSheet(BoardDrawing& d, const jsGame& game, const GamePosition& at, const wxRect& area) {
    const int X = area.x, Y = area.y, W = area.width, H = area.height;
    int cell[jsMaxCoiffeurVariants][jsNumTeams];
    coiffeurCells(game, at, cell);
    const int n = game.coiffeurVariants() == 10 ? 10 : 8;
    // The height is shared by n variant rows, one row above them and one for the totals: H 300
    // with ten variants gives rows of 25.
    const int R = H / (n + 2);
    const int x0 = X + W / 6;
    const int x1 = int(x0 + W / 3.0 - (W / 3.0) / 2.5);
    const int D = X + W - x1;
    const int xm = x1 + D / 2;
    const int column[jsNumTeams] = {xm - D / 4, xm + D / 4};
    const int lineEnd = x0 + W / 6 + 2 * (W / 3);
    const int rowsTop = Y + R + 2;
    const int rowsEnd = rowsTop + n * R;

    CoiffeurSheet sheet;
    for (int v = 1; v <= n; v++) {
        const int top = rowsTop + (v - 1) * R;
        d.line(x0, top, lineEnd, top, 2);
        const wxString label = wxString::Format("%i x", v);
        const wxSize size = d.measure(label, textSize);
        d.text(label, x0 + W / 6 - size.x, top + (R - size.y) / 2, textSize, BoardDrawing::white);
        for (int t = 0; t < jsNumTeams; t++) {
            const int value = cell[v - 1][t];
            // A cell of -1 stays blank and must not reach the sum.
            if (value < 0) continue;
            sheet.total[t] += value;
            const int other = cell[v - 1][1 - t];
            // Undoes the row's multiplier for display: 400 in row 4 is shown as 100 while the
            // total takes the full 400. The division is exact because coiffeurCells multiplied by
            // the same number.
            const wxString shown = number(value / v);
            const wxSize cellSize = d.measure(shown, textSize);
            // The last argument tells whether the other team has a value in this row, as its -1 is
            // no score to compare with.
            d.text(shown, column[t] - cellSize.x / 2, top + (R - cellSize.y) / 2, textSize,
                   BoardDrawing::against(value, other, other >= 0));
        }
    }
    d.line(x1, rowsTop, x1, rowsEnd - 2, 2);
    d.line(xm, int(Y - 0.4 * R), xm, rowsEnd - 2, 2);
    d.line(x0, rowsEnd, lineEnd, rowsEnd, 3);
    for (int t = 0; t < jsNumTeams; t++) {
        const wxString shown = number(sheet.total[t]);
        const wxSize size = d.measure(shown, coiffeurTotalSize);
        d.text(shown, column[t] - size.x / 2, rowsEnd + size.y / 7, coiffeurTotalSize,
               BoardDrawing::against(sheet.total[t], sheet.total[1 - t]));
    }
    const GamePosition position = clampedPosition(game, at);
    sheet.title = TextProvider::getInstance().format(
        "COIFFEUR_INFO", {std::max(position.round, 0) + 1, sheet.total[0], sheet.total[1]});
    return sheet;
}

int matchTeam(const jsRound& round) {
    // The count alone is not enough: the ninth trick may be open, so it must also have a winner.
    if (round.numTricks < jsNumTricksPerRound || round.trickWinner[jsNumTricksPerRound - 1] == jsNoPlayer)
        return jsNoTeam;
    for (jsTeam t = 0; t < jsNumTeams; t++)
        if (round.numTricksOfTeam(t) == jsNumTricksPerRound) return t;
    return jsNoTeam;
}

int mountainPrizeLeader(const int points[jsNumTeams], int winPoints) {
    if (winPoints <= 0) return jsNoTeam;
    // The comparison is strict, so level scores go to team 1. Half the target is an integer
    // division: a target of 2501 is met at 1250.
    const jsTeam leader = points[0] > points[1] ? 0 : 1;
    return points[leader] >= winPoints / 2 ? leader : jsNoTeam;
}

// Replays the totals trick by trick, because the prize belongs to whoever was first to reach half
// the target, and the other team may have overtaken since. Later totals alone could not tell.
int mountainPrizeTeamAt(const jsGame& game, const GamePosition& at) {
    if (!game.hasRound() || !game.rules.isSchieber() || game.rules.winPoints <= 0) return jsNoTeam;
    const GamePosition position = clampedPosition(game, at);
    for (int r = 0; r <= position.round; r++) {
        const jsRound& round = game.rounds[r];
        const int tricks = r < position.round ? round.numTricks : std::min(completeTricks(position), round.numTricks);
        for (int k = 0; k < tricks; k++) {
            // A trick without a winner is still open, so the round has nothing more to count.
            if (round.trickWinner[k] == jsNoPlayer) break;
            GamePosition end;
            end.round = r;
            end.trick = k;
            // Card 4 closes trick k, so gameTotals counts k + 1 tricks of this round.
            end.card = jsNumPlayers;
            const SheetTotals totals = gameTotals(game, end);
            const int leader = mountainPrizeLeader(totals.total, game.rules.winPoints);
            if (leader >= 0) return leader;
        }
    }
    return jsNoTeam;
}

int fixedRoundsWinner(const jsGame& game) {
    GamePosition end;
    end.setToEnd(&game);
    const SheetTotals totals = gameTotals(game, end);
    if (totals.total[0] == totals.total[1]) return jsNoTeam;
    return totals.total[0] > totals.total[1] ? 0 : 1;
}

// Builds the key from the seat and the kind of Weis: a sequence worth 50 at seat 2 gives
// "/Stats/Player2/CALL_50". Four of a kind is looked up by rank and must be tested first, before
// length and value decide.
wxString weisCounterKey(int seat, const jsSuit& weis, const SuitRules& rules) {
    static const char* const rowKeys[] = {"/CALL_20", "/CALL_50", "/CALL_100", "/CALL_150",
                                          "/CALL_200", "/CALL_250", "/CALL_300"};
    static constexpr int rowValues[] = {20, 50, 100, 150, 200, 250, 300};
    static const char* const fourKeys[jsNumRanks] = {"/FOUR_6", "/FOUR_7", "/FOUR_8", "/FOUR_9", "/FOUR_10",
                                                     "/FOUR_UNDER", "/FOUR_OBER", "/FOUR_KOENIGE", "/FOUR_AS"};
    if (!jsIsPlayer(seat) || !isValidSuit(weis)) return wxString();
    const wxString group = wxString::Format("/Stats/Player%i", seat);
    if (weis.fourOf != jsNoRank) return weis.fourOf <= jsMaxRank ? group + fourKeys[weis.fourOf] : wxString();
    if (weis.length < 3) return wxString();
    const int value = suitValue(weis, rules);
    // The value depends on the rules; one that matches no row gives an empty key.
    for (int i = 0; i < 7; i++)
        if (rowValues[i] == value) return group + rowKeys[i];
    return wxString();
}
