#pragma once

// Drawing commands of the score sheets and the statistics page: computed from a
// record and a rectangle with a text measurer, then painted on a wxDC.
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxDC;

// Text size in pixels of a text drawn at a pixel size.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual wxSize measure(const wxString& text, int pixelSize) const = 0;
};

// Measures with the sheets' font on a drawing context.
class DCTextMeasurer : public TextMeasurer {
public:
    explicit DCTextMeasurer(wxDC& dc) : mDC(dc) {}
    wxSize measure(const wxString& text, int pixelSize) const override;

private:
    wxDC& mDC;
};

struct DrawCommand {
    enum Kind { text, line };
    Kind kind = text;
    // Text: top-left corner at (x, y); line: from (x, y) to (x2, y2).
    int x = 0;
    int y = 0;
    int x2 = 0;
    int y2 = 0;
    int size = 0; // text: pixel size; line: pen width
    wxColour colour;
    wxString string;
};

class BoardDrawing {
public:
    static const wxColour white;
    static const wxColour black;
    static const wxColour green;
    static const wxColour red;
    static const wxColour yellow;

    explicit BoardDrawing(const TextMeasurer& measurer) : mMeasurer(measurer) {}

    wxSize measure(const wxString& string, int size) const { return mMeasurer.measure(string, size); }
    // Adds an outlined text with its top-left corner at (x, y); returns its size.
    wxSize text(const wxString& string, int x, int y, int size, const wxColour& colour);
    void line(int x1, int y1, int x2, int y2, int width, const wxColour& colour = white);

    // Green when the value beats the other, red when below, white when equal or the other has none.
    static wxColour against(int value, int other, bool otherHas = true);

    const std::vector<DrawCommand>& commands() const { return mCommands; }
    // The first text command whose string is the given one, or none.
    const DrawCommand* findText(const wxString& string) const;

private:
    const TextMeasurer& mMeasurer;
    std::vector<DrawCommand> mCommands;
};

// The sheets' font: DejaVu Sans Bold of the pixel size.
void setBoardFont(wxDC& dc, int pixelSize);
// Paints every text with a one-pixel black outline, then in its colour.
void paintCommands(wxDC& dc, const std::vector<DrawCommand>& commands);
