#pragma once

// A picture of a shown top-level window as the X server has it now, saved as PNG (ImageMagick's
// import reads the screen).
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <filesystem>
#include <string>

inline bool saveWindowShot(wxTopLevelWindow* window, const std::string& path) {
    const wxRect rect = window->GetScreenRect();
    if (rect.width <= 0 || rect.height <= 0) return false;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const wxString command = wxString::Format("import -window root -crop %dx%d+%d+%d +repage %s", rect.width,
                                              rect.height, rect.x, rect.y, wxString::FromUTF8(path));
    return wxExecute(command, wxEXEC_SYNC) == 0 && std::filesystem::exists(path);
}
