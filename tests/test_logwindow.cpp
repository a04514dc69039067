#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <cstdlib>
#include <string>

#include "JassLogWindow.h"

namespace {

// The GUI toolkit, started once for the program; a home folder of its own.
bool startGui() {
    static const bool started = [] {
        const std::string home = testing::TempDir() + "jass_logwindow_home";
        wxMkDir(home, wxS_DIR_DEFAULT);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        static int argc = 1;
        static char name[] = "jass_logwindow_test";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}

TEST(LogWindow, PaintsTheNewestLineAtTheBottomAndDropsWhatIsAbove) {
    ASSERT_TRUE(startGui());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "log", wxDefaultPosition, wxSize(300, 240));
    auto* log = new JassLogWindow(frame, 200, wxDefaultPosition, wxSize(240, 200));
    EXPECT_EQ(log->GetName(), "LogWindow");
    for (int i = 0; i < 40; ++i) log->addLine(wxString::Format("line %d", i), *wxBLACK, wxColour(200, 255, 200));
    log->addLine("newest", *wxBLACK, wxColour(255, 200, 200));
    EXPECT_EQ(log->entries().size(), 41u);

    wxBitmap bitmap(240, 200, 24);
    {
        wxMemoryDC dc(bitmap);
        log->paint(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    // The newest line's background at the bottom, an older one's above it.
    EXPECT_EQ(image.GetRed(200, 198), 255);
    EXPECT_EQ(image.GetGreen(200, 198), 200);
    EXPECT_EQ(image.GetRed(200, 198 - 30), 200);
    EXPECT_EQ(image.GetGreen(200, 198 - 30), 255);
    // Some text pixels are dark.
    int dark = 0;
    for (int y = 180; y < 200; ++y)
        for (int x = 0; x < 60; ++x) dark += image.GetRed(x, y) < 100;
    EXPECT_GT(dark, 5);
    // Only the lines that fit stay, the one cut off at the top included.
    const size_t kept = log->entries().size();
    EXPECT_LT(kept, 41u);
    EXPECT_GT(kept, 5u);
    EXPECT_EQ(log->entries().back().text, "newest");
    frame->Destroy();
}

}  // namespace
