#pragma once
// The program's start in this test process: its own HOME and XDG folders under
// `home`, the GUI toolkit, the settings reset and animations at full speed.

#include <wx/app.h>
#include <wx/filefn.h>

#include <cstdlib>
#include <string>

#include "JassResources.h"

// False without a display or when the resources do not start.
inline bool startProgram(const std::string& home, char* name) {
    wxMkDir(home, wxS_DIR_DEFAULT);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    static int argc = 1;
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return false;
    wxTheApp->SetAppName("jass");
    wxTheApp->SetVendorName("jass");
    wxTheApp->CallOnInit();
    const char* args[] = {name, "resetPreferences"};
    if (!JassResources::getInstance().init(2, args)) return false;
    JassResources::getInstance().mAnimationSpeed = 10;
    return true;
}
