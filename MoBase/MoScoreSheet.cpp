/*
 * Works out and draws the Molotow sheet for one position of a game. Totals and round figures come
 * first, because the seat order, the own place and the colours follow from them; then each seat
 * gets one band, in the order of places. Texts and lines go straight to the drawing, while
 * profiles, figures and title are returned.
 */
#include "MoScoreSheet.h"

#include "TextProvider.h"

#include <algorithm>

namespace {

constexpr int textSize = 12;
constexpr int totalSize = 16;

} // namespace

MoSheet layoutMoSheet(BoardDrawing& d, const MoGame& game, const GamePosition& at, const wxRect& area,
                      jsPlayer ownSeat) {
    MoSheet sheet;
    GamePosition position = at;
    if (!position.isValid(game)) position.setToEnd(&game);
    const int pr = std::max(position.round, 0);
    const int x = area.x, y = area.y, w = area.width, h = area.height;

    totalsAt(game, position, sheet.total);
    sheet.round = roundFigures(game, pr, position);
    rankOrder(sheet.total, sheet.order);
    sheet.rank = placeOf(sheet.total, ownSeat);

    int best = 0, worst = 0;
    for (jsPlayer s = 1; s < jsNumPlayers; s++) {
        // The lowest score is the best. Strict comparison leaves a tie with the lower seat: 30,
        // 12, 12, 50 gives best 1 and worst 3.
        if (sheet.round.score(s) < sheet.round.score(best)) best = s;
        if (sheet.round.score(s) > sheet.round.score(worst)) worst = s;
    }

    const TextProvider& texts = TextProvider::getInstance();
    // With y 20 and h 420 a band is 100 high and the fourth ends at h.
    const int B = (h - y) / 4;
    const int X = int(x + 0.3 * w);
    for (int i = 0; i < jsNumPlayers; i++) {
        const jsPlayer s = sheet.order[i];
        sheet.layout.profiles.push_back({s, -0.3f, 0.5f - 0.3f * i, 0.17f});
        const wxColour lines = s == best ? BoardDrawing::green : s == worst ? BoardDrawing::red : BoardDrawing::white;
        const wxString suits = texts.format("MOLOTOW_SUIT", {sheet.round.own[s], sheet.round.table[s]});
        const int h1 = d.measure(suits, textSize).GetHeight();
        const int top1 = y + i * B + h1;
        d.text(suits, X, top1, textSize, lines);
        const wxString played = texts.format("MOLOTOW_PLAYED", {sheet.round.played[s]});
        const int h2 = d.text(played, X, top1 + h1, textSize, lines).GetHeight();
        // The total is coloured by place in the game, the two texts above it by the score of the
        // round, so they can differ.
        const wxColour totals = i == 0 ? BoardDrawing::green : i == 3 ? BoardDrawing::red : BoardDrawing::white;
        d.text(texts.format("MOLOTOW_TOTAL", {sheet.total[s]}), X, top1 + h1 + h2 + 2, totalSize, totals);
        if (i < 3) d.line(x - x / 3, y + (i + 1) * B, x + w - 1 - x / 3, y + (i + 1) * B, 3, BoardDrawing::white);
    }

    sheet.title = texts.format("MOLOTOW_INFO",
                               {pr + 1, sheet.total[0], sheet.total[1], sheet.total[2], sheet.total[3]});
    return sheet;
}
