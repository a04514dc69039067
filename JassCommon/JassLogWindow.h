#pragma once

#include "JassLogger.h"

#include <wx/scrolwin.h>

#include <vector>

// The game log as a scrolled window: the lines that fit, the newest at the
// bottom of a drawing area of fixed height.
class JassLogWindow : public wxScrolledWindow, public JassLogger {
public:
    static constexpr int fontPixels = 9;
    static constexpr int margin = 3;
    static constexpr int scrollUnit = 20;

    JassLogWindow(wxWindow* parent, int height, const wxPoint& position, const wxSize& size);

    void addEntry(const LogEntry& entry) override;
    void addLine(const wxString& text, const wxColour& foreground, const wxColour& background) override;

    // Draws the drawing area and drops the lines above its top (all but the one cut off).
    void paint(wxDC& dc);
    const std::vector<LogEntry>& entries() const { return mEntries; }

    // With the line heights oldest first: how many of the newest lines a drawing area of the
    // given height keeps, the one cut off at the top included.
    static size_t keptLines(const std::vector<int>& heights, int areaHeight);

private:
    void onPaint(wxPaintEvent& event);
    void onChar(wxKeyEvent& event);

    int mHeight;
    int mWidth;
    std::vector<LogEntry> mEntries;
};
