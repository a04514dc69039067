// The desktop program: the application object and main().
#include <wx/app.h>
#include <wx/mstream.h>
#include <wx/splash.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "JassResources.h"
#include "MainFrame.h"
#include "RenderResources.h"

namespace {

std::chrono::steady_clock::time_point gStart;

// Resident memory in kB from /proc, 0 when unknown.
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// The start-up picture, centred and on top until the table is ready; none
// when the picture cannot be read.
wxSplashScreen* showSplash() {
    ensureImageHandlers();
    auto bytes = JassResources::getInstance().open2d("startupSplash.png");
    if (!bytes) return nullptr;
    wxMemoryInputStream in(bytes->GetData(), bytes->GetDataLen());
    wxImage image(in, wxBITMAP_TYPE_ANY);
    if (!image.IsOk()) return nullptr;
    auto* splash = new wxSplashScreen(wxBitmap(image), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_NO_TIMEOUT, 0,
                                      nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSIMPLE_BORDER | wxSTAY_ON_TOP);
    wxYield();
    return splash;
}

} // namespace

class App : public wxApp {
public:
    bool OnInit() override {
        // The app and vendor names name the settings store and the folders.
        SetAppName("jass");
        SetVendorName("jass");
        // The base's command-line parsing is skipped: it rejects the program's own words.
        JassResources& resources = JassResources::getInstance();
        if (!resources.init(argv.GetArguments())) {
            std::fprintf(stderr, "jass: %s\n", static_cast<const char*>(resources.mErrorText.utf8_str()));
            return false;
        }
        wxSplashScreen* splash = showSplash();
        auto* frame = new MainFrame();
        // GTK makes a GL context current only on a shown window.
        frame->Show();
        const bool table = frame->initTable();
        if (splash != nullptr) splash->Destroy();
        if (!table) {
            std::fprintf(stderr, "jass: no OpenGL context on this display\n");
            frame->Destroy();
            return false;
        }
        if (wxGetEnv("JASS_EXIT_AFTER_FIRST_FRAME", nullptr)) {
            frame->onFirstFrame = [frame] {
                const double ms = std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - gStart)
                                      .count();
                std::printf("start-up: %.1f ms to the first idle frame, resident %ld kB\n", ms,
                            residentKb());
                std::fflush(stdout);
                frame->CallAfter([frame] { frame->Close(true); });
            };
        }
        return true;
    }
};

wxIMPLEMENT_APP_NO_MAIN(App);

int main(int argc, char** argv) {
    gStart = std::chrono::steady_clock::now();
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fprintf(stderr,
                     "jass: an X11 or XWayland display is needed (DISPLAY is not set); "
                     "build/jass_selfplay runs the engine headless\n");
        return 1;
    }
    // The GL canvas is GLX-only: on Wayland go through XWayland.
    if (std::getenv("GDK_BACKEND") == nullptr) setenv("GDK_BACKEND", "x11", 1);
    return wxEntry(argc, argv);
}
