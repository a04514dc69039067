#pragma once

// The GUI toolkit started once per test program, over the build's resource folder, with a home
// of the program's own (HOME, XDG_CONFIG_HOME, XDG_DATA_HOME). Needs a display (Xvfb).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "JassResources.h"

class GuiResources {
public:
    // False without a display or when the resource folder does not start.
    static bool start() {
        static const bool ok = [] {
            std::string pattern = std::filesystem::temp_directory_path().string() + "/jass_gui_XXXXXX";
            if (mkdtemp(pattern.data()) == nullptr) return false;
            setenv("HOME", pattern.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
            setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
            static int argc = 1;
            static char name[] = "jass_gui_test";
            static char* argv[] = {name, nullptr};
            wxApp::SetInstance(new wxApp);
            if (!wxEntryStart(argc, argv)) return false;
            wxTheApp->CallOnInit();
            wxInitAllImageHandlers();
            const std::filesystem::path rsrc = JASS_RSRC_DIR;
            const char* args[] = {"jass"};
            JassResources& res = JassResources::getInstance();
            if (!res.initFrom(wxString(rsrc.parent_path().c_str()), 1, args)) return false;
            return res.loadTexts(res.mLanguage);
        }();
        return ok;
    }

    // Pending events handled, so windows are drawn.
    static void settle(int rounds = 20) {
        for (int i = 0; i < rounds; ++i) {
            wxYield();
            wxMilliSleep(5);
        }
    }
};

#define REQUIRE_GUI() \
    if (!GuiResources::start()) GTEST_FAIL() << "no display or no resource folder"
