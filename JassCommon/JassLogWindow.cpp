/*
 * Keeps log lines in a vector and paints them bottom-up into a virtual area of fixed height, so
 * the newest line sits at the bottom edge. Adding a line scrolls there and asks for a repaint; the
 * paint handler shifts the DC by the scroll position before drawing. Painting also trims the
 * vector, so old lines go at the next paint, not when one is added.
 */
#include "JassLogWindow.h"

#include <wx/dcclient.h>
#include <wx/font.h>

JassLogWindow::JassLogWindow(wxWindow* parent, int height, const wxPoint& position, const wxSize& size)
    : wxScrolledWindow(parent, wxID_ANY, position, size, wxVSCROLL | wxSUNKEN_BORDER, "LogWindow"),
      mHeight(height), mWidth(size.GetWidth()) {
    SetScrollbars(0, scrollUnit, 0, mHeight / scrollUnit, 0, 0);
    SetVirtualSize(mWidth, mHeight);
    Bind(wxEVT_PAINT, &JassLogWindow::onPaint, this);
    Bind(wxEVT_CHAR, &JassLogWindow::onChar, this);
}

void JassLogWindow::addEntry(const LogEntry& entry) {
    mEntries.push_back(entry);
    Scroll(0, mHeight / scrollUnit);
    // No background erase is needed, because paint fills the whole area itself.
    Refresh(false);
}

void JassLogWindow::addLine(const wxString& text, const wxColour& foreground, const wxColour& background) {
    LogEntry entry;
    entry.text = text;
    entry.foreground = foreground;
    entry.background = background;
    addEntry(entry);
}

size_t JassLogWindow::keptLines(const std::vector<int>& heights, int areaHeight) {
    // Mirrors the arithmetic of paint. With areaHeight 40 and heights of 9, y runs 25, 10, -5, so
    // three lines are kept.
    int y = areaHeight;
    size_t kept = 0;
    for (auto it = heights.rbegin(); it != heights.rend(); ++it) {
        y -= *it + 2 * margin;
        kept++;
        if (y < 0) break;
    }
    return kept;
}

void JassLogWindow::paint(wxDC& dc) {
    dc.SetFont(wxFont(wxFontInfo(wxSize(0, fontPixels)).FaceName("DejaVu Sans")));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetBrush(wxBrush(wxColour(255, 255, 255)));
    dc.SetPen(wxPen(wxColour(255, 255, 255)));
    dc.DrawRectangle(0, 0, mWidth, mHeight);
    int y = mHeight;
    for (size_t n = mEntries.size(); n-- > 0;) {
        const LogEntry& entry = mEntries[n];
        wxCoord w = 0;
        wxCoord h = 0;
        dc.GetTextExtent(entry.text, &w, &h);
        y -= h + 2 * margin;
        dc.SetBrush(wxBrush(entry.background));
        dc.SetPen(wxPen(entry.background));
        dc.DrawRectangle(0, y, mWidth, h + 2 * margin);
        dc.SetTextForeground(entry.foreground);
        dc.DrawText(entry.text, 5, y + margin);
        if (y < 0) {
            // Line n is cut off at the top and stays; the older ones go. The erase invalidates
            // entry, hence the immediate return.
            mEntries.erase(mEntries.begin(), mEntries.begin() + long(n));
            return;
        }
    }
}

void JassLogWindow::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    DoPrepareDC(dc);
    paint(dc);
}

// Key events without a key code end here; the others take the default way.
void JassLogWindow::onChar(wxKeyEvent& event) {
    if (event.GetKeyCode() != 0) event.Skip();
}
