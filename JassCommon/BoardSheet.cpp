/*
 * Runs a sheet's layout against the renderer's board and paints the result, and ranks seats by
 * their totals. The layout callback fills a BoardDrawing and returns the profiles; the commands
 * are painted before the profiles are set and the board drawing is ended.
 */
#include "BoardSheet.h"

#include "JassRenderer.h"

#include <optional>
#include <utility>

namespace {

class RoughMeasurer : public TextMeasurer {
public:
    wxSize measure(const wxString& text, int pixelSize) const override {
        // Five characters at pixel size 20 count as 60 wide and 20 high.
        return wxSize(int(text.length()) * pixelSize * 3 / 5, pixelSize);
    }
};

} // namespace

void drawBoardSheet(JassRenderer* renderer,
                    const std::function<BoardLayout(BoardDrawing&, const wxRect&)>& layout) {
    wxDC* dc = nullptr;
    wxRect area;
    if (renderer != nullptr) {
        renderer->showBoardButtons(nullptr, nullptr, 0, 0);
        renderer->beginBoardDraw(dc, area);
    }
    // Without a drawing context the layout still runs for what it reckons.
    const RoughMeasurer rough;
    std::optional<DCTextMeasurer> exact;
    if (dc != nullptr) exact.emplace(*dc);
    BoardDrawing drawing(exact ? static_cast<const TextMeasurer&>(*exact) : rough);
    const BoardLayout placed = layout(drawing, area);
    if (dc != nullptr) paintCommands(*dc, drawing.commands());
    if (renderer == nullptr) return;
    for (const BoardProfile& p : placed.profiles) renderer->setBlackBoardProfile(p.seat, true, p.x, p.y, p.width);
    renderer->endBoardDraw();
}

// Totals 50, 30, 30, 90 give places 2, 0, 0, 3. A seat outside 0..3 is treated as seat 0.
int placeOf(const int total[4], int seat) {
    if (seat < 0 || seat > 3) seat = 0;
    int place = 0;
    for (int s = 0; s < 4; s++)
        if (total[s] < total[seat]) place++;
    return place;
}

// Equal totals need not stay in seat order, because the swap can carry a seat past its equal: 50,
// 50, 30, 90 gives 2, 1, 0, 3.
void rankOrder(const int total[4], int order[4]) {
    for (int s = 0; s < 4; s++) order[s] = s;
    for (int i = 0; i < 3; i++) {
        int candidate = i;
        for (int j = i + 1; j < 4; j++)
            if (total[order[j]] < total[order[candidate]]) candidate = j;
        std::swap(order[i], order[candidate]);
    }
}
