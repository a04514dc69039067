#pragma once

#include <wx/colour.h>
#include <wx/string.h>

// One line of the game log.
struct LogEntry {
    wxString text;
    wxColour background = wxColour(255, 255, 255);
    wxColour foreground = wxColour(0, 0, 0);
};

// Where the table view writes its log lines. This class takes every line and
// keeps none; a log window derives from it.
class JassLogger {
public:
    virtual ~JassLogger() = default;
    virtual void addEntry(const LogEntry& entry);
    virtual void addLine(const wxString& text, const wxColour& foreground, const wxColour& background);
};
