#include "HelpPage.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>

namespace {

// The name comes from a text table: no folders, no parent steps, nothing hidden.
bool plainFileName(const wxString& name) {
    if (name.empty() || name.length() > 100 || name[0] == '.') return false;
    for (wxUniChar c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

} // namespace

wxString helpPageAddress(const wxString& resourceFolder, const wxString& pageName) {
    if (!plainFileName(pageName)) return wxString();
    wxFileName page(resourceFolder, pageName);
    page.AppendDir("help");
    page.MakeAbsolute();
    if (!page.FileExists()) return wxString();
    return wxFileSystem::FileNameToURL(page);
}
