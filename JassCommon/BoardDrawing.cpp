/*
 * Records texts and lines as commands and later replays them on a wxDC in the order they were
 * added, so later ones cover earlier ones. Layout code can therefore measure and place without a
 * drawing context. DCTextMeasurer and paintCommands both set the font through setBoardFont, which
 * keeps measured and painted sizes in step.
 */
#include "BoardDrawing.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>

const wxColour BoardDrawing::white(255, 255, 255);
const wxColour BoardDrawing::black(0, 0, 0);
const wxColour BoardDrawing::green(0, 255, 0);
const wxColour BoardDrawing::red(255, 0, 0);
const wxColour BoardDrawing::yellow(255, 255, 0);

wxSize DCTextMeasurer::measure(const wxString& text, int pixelSize) const {
    setBoardFont(mDC, pixelSize);
    return mDC.GetTextExtent(text);
}

wxSize BoardDrawing::text(const wxString& string, int x, int y, int size, const wxColour& colour) {
    DrawCommand c;
    c.kind = DrawCommand::text;
    c.x = x;
    c.y = y;
    c.size = size;
    c.colour = colour;
    c.string = string;
    mCommands.push_back(c);
    // The size is that of the bare text; the painted outline reaches one pixel further on each
    // side.
    return measure(string, size);
}

void BoardDrawing::line(int x1, int y1, int x2, int y2, int width, const wxColour& colour) {
    DrawCommand c;
    c.kind = DrawCommand::line;
    c.x = x1;
    c.y = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.size = width;
    c.colour = colour;
    mCommands.push_back(c);
}

// With 80 against 60 the result is green, with 60 against 80 red; without an other value it is
// white whatever the numbers.
wxColour BoardDrawing::against(int value, int other, bool otherHas) {
    if (!otherHas || value == other) return white;
    return value > other ? green : red;
}

// The pointer goes into mCommands, so adding another text or line may invalidate it.
const DrawCommand* BoardDrawing::findText(const wxString& string) const {
    for (const DrawCommand& c : mCommands)
        if (c.kind == DrawCommand::text && c.string == string) return &c;
    return nullptr;
}

void setBoardFont(wxDC& dc, int pixelSize) {
    dc.SetFont(wxFont(wxFontInfo(wxSize(0, pixelSize)).FaceName("DejaVu Sans").Bold()));
}

void paintCommands(wxDC& dc, const std::vector<DrawCommand>& commands) {
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (const DrawCommand& c : commands) {
        if (c.kind == DrawCommand::line) {
            dc.SetPen(wxPen(c.colour, c.size));
            dc.DrawLine(c.x, c.y, c.x2, c.y2);
            continue;
        }
        setBoardFont(dc, c.size);
        dc.SetTextForeground(BoardDrawing::black);
        // Eight black copies around the position form the outline; the coloured text must come
        // after them to stay on top.
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                if (dx != 0 || dy != 0) dc.DrawText(c.string, c.x + dx, c.y + dy);
        dc.SetTextForeground(c.colour);
        dc.DrawText(c.string, c.x, c.y);
    }
}
