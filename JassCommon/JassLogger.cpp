/*
 * Empty default bodies let callers log without checking for a window.
 */
#include "JassLogger.h"

void JassLogger::addEntry(const LogEntry&) {}

void JassLogger::addLine(const wxString&, const wxColour&, const wxColour&) {}
