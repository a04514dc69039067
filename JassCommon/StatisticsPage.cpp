/*
 * Lays out a board of counters as text and lines, then paints it. drawStatisticsPage gets a device
 * context from the renderer, measures text with it, lets layoutStatisticsPage fill a BoardDrawing
 * and paints the recorded commands on that same context. The layout reads its numbers through a
 * CounterReader, so it depends on neither the renderer nor the store. The weisRows and gameRows
 * tables supply the rows, and their positions follow from the area's size, in vertical steps of a
 * 22nd of its height.
 */
#include "StatisticsPage.h"

#include "JassRenderer.h"
#include "JassResources.h"

#include <wx/dc.h>

#include <charconv>

namespace {

// Keys a row leaves out are null and end its key loop. A row may fill all seven, so the loop also
// stops at the array's end.
struct WeisRow {
    const char* label;
    const char* keys[7];
    int points;
};

const WeisRow weisRows[] = {
    {"3 Blatt (20)", {"/CALL_20"}, 20},
    {"4 Blatt (50)", {"/CALL_50"}, 50},
    {"5 Blatt (100)", {"/CALL_100"}, 100},
    {"6 Blatt (150)", {"/CALL_150"}, 150},
    {"7 Blatt (200)", {"/CALL_200"}, 200},
    {"8 Blatt (250)", {"/CALL_250"}, 250},
    {"9 Blatt (300)", {"/CALL_300"}, 300},
    {"4 gleich (100)",
     {"/FOUR_6", "/FOUR_7", "/FOUR_8", "/FOUR_10", "/FOUR_OBER", "/FOUR_KOENIGE", "/FOUR_AS"},
     100},
    {"4 9er (150)", {"/FOUR_9"}, 150},
    {"4 Puure (200)", {"/FOUR_UNDER"}, 200},
};

struct GameRow {
    const char* label;
    const char* played;
    const char* won;
};

const GameRow gameRows[] = {
    {"Schieber", "/Stats/schieberplayed", "/Stats/schieberwon"},
    {"Differenzler", "/Stats/differplayed", "/Stats/differnumberone"},
    {"Coiffeur", "/Stats/coiffeurplayed", "/Stats/coiffeurwon"},
    {"Molotow", "/Stats/moloplayed", "/Stats/molonumberone"},
};

// The page draws its outline one step to the left of the anchor: the text lands at ax - 5.
class Page {
public:
    explicit Page(BoardDrawing& d) : mD(d) {}
    wxSize size(const wxString& s, int pt) const { return mD.measure(s, pt); }
    wxSize at(const wxString& s, int ax, int ay, int pt) { return mD.text(s, ax - 5, ay, pt, BoardDrawing::white); }
    // Takes half the measured width off, and at() then shifts by 5: a text 40 wide for column 300
    // starts at 275.
    wxSize centred(const wxString& s, int column, int ay, int pt) { return at(s, column - size(s, pt).x / 2, ay, pt); }

private:
    BoardDrawing& mD;
};

} // namespace

std::string percentText(double value) {
    char buffer[64];
    // to_chars uses a decimal point in every locale and writes no NUL, so the string is built up
    // to result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::fixed, 1);
    return std::string(buffer, result.ptr) + "%";
}

void layoutStatisticsPage(BoardDrawing& d, const wxRect& area, const CounterReader& counter) {
    Page page(d);
    const int x = area.x, y = area.y, w = area.width, h = area.height;
    const int v = h / 22;
    const int t = h / 220;
    int A = int(0.58 * (w - 1) + x);
    const int B = int(0.87 * (w - 1) + x);
    const int right = x + w - 1;

    const wxString title = "Statistik";
    page.at(title, x + w / 2 - page.size(title, 18).x / 2, y + 2 * v - page.size(title, 18).y, 18);
    const int headY = y + 3 * v - page.size("Schieberweise", 12).y / 4;
    page.at("Schieberweise", x, headY, 12);
    page.centred("Wir", A, headY, 12);
    page.centred("Gegner", B, headY, 12);

    long long own = 0, opp = 0;
    // The ten Weis rows fill steps 4 to 13 and the shares stand at step 14, so one more row would
    // run into them.
    int row = 4;
    for (const WeisRow& r : weisRows) {
        long long count[2] = {0, 0};
        for (const char* key : r.keys) {
            if (key == nullptr) break;
            // Partners sit at seats of equal parity: 0 and 2 add to count[0], 1 and 3 to count[1].
            for (int seat = 0; seat < 4; seat++)
                count[seat % 2] += counter(wxString::Format("/Stats/Player%i", seat) + key);
        }
        const int ay = y + row * v;
        page.at(r.label, x, ay, 11);
        page.centred(wxString::Format("%lld x", count[0]), A, ay, 11);
        page.centred(wxString::Format("%lld x", count[1]), B, ay, 11);
        own += count[0] * r.points;
        opp += count[1] * r.points;
        row++;
    }

    page.at("Aufteilung:", x, y + 14 * v, 11);
    d.line(x - 5, y + int(3.8 * v), right, y + int(3.8 * v), 1);
    d.line(x - 5, y + 14 * v - t, right, y + 14 * v - t, 1);
    // The lines run half a column distance either side of A, with the same shift of 5 as the text:
    // A = 290 and B = 435 give 357 and 213.
    for (const int lineX : {A + (B - A) / 2 - 5, A - (B - A) / 2 - 5})
        d.line(lineX, y + int(3.8 * v), lineX, y + int(15.2 * v), 1);
    d.line(x - 5, y + int(15.2 * v), right, y + int(15.2 * v), 2);

    wxString ownShare = "-", oppShare = "-";
    // Without any points there is nothing to divide by, so both shares stay "-". Points of 300
    // against 100 give "75.0%" and "25.0%".
    if (own + opp != 0) {
        const double sum = double(own + opp);
        ownShare = percentText((1.0 - double(opp) / sum) * 100.0);
        oppShare = percentText(double(opp) / sum * 100.0);
    }
    page.centred(ownShare, A, y + 14 * v, 11);
    const wxSize oppSize = page.centred(oppShare, B, y + 14 * v, 11);

    page.at("Total Spiele", x, y + 16 * v, 11);
    // From here on A is the centre of the single column for the game counts, no longer that of the
    // "Wir" column.
    A = int(0.74 * (w - 1) + x);
    const wxString head = "gespielt [gewonnen]";
    page.centred(head, A, y + 16 * v - oppSize.y + page.size(head, 10).y, 10);
    row = 17;
    for (const GameRow& g : gameRows) {
        const int ay = y + row * v;
        d.line(x - 5, ay - t, right, ay - t, 1);
        page.at(g.label, x, ay, 11);
        page.centred(wxString::Format("%i [%i]", counter(g.played), counter(g.won)), A, ay, 11);
        row++;
    }
}

void drawStatisticsPage(JassRenderer& renderer) {
    wxDC* dc = nullptr;
    wxRect area;
    renderer.beginStatisticsDraw(dc, area);
    // Without a context nothing is drawn, but endStatisticsDraw still runs to pair with the begin
    // call.
    if (dc != nullptr) {
        const DCTextMeasurer measurer(*dc);
        BoardDrawing drawing(measurer);
        layoutStatisticsPage(drawing, area, JassResources::readCounter);
        paintCommands(*dc, drawing.commands());
    }
    renderer.endStatisticsDraw();
}
