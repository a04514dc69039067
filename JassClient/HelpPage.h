#pragma once

#include <wx/string.h>

// The manual: one page per language in the "help" folder of the resource folder,
// named by the text "HELP_FILE". The page's file address, or empty when the name
// is no plain file name or the page is missing.
wxString helpPageAddress(const wxString& resourceFolder, const wxString& pageName);
