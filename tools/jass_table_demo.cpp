// The table without a game: canvas and renderer with the project's art, the
// idle scene and then a scripted hand on the renderer's clock. Shots of the
// back buffer at given clock times; interactively it names the object under
// the mouse.
//
//   jass_table_demo [--mode 2d|3d] [--german|--french] [--fast] [--size WxH]
//                   [--shot CLOCK=FILE]...

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GLView.h"
#include "JassCanvasClient.h"
#include "JassGLCanvas.h"
#include "JassGLRenderer.h"
#include "JassRenderResources.h"
#include "JassResources.h"
#include "TableDemoScript.h"

namespace {

struct Shot {
    // Compared with the renderer's clock, not with real time.
    float clock = 0;
    std::string file;
    bool taken = false;
};

struct Options {
    bool is3d = false;
    int cardSet = 0;
    bool fast = false;
    int width = 1024, height = 768;
    std::vector<Shot> shots;
    // Cleared by any bad argument. Parsing goes on to the end, and OnInit then prints the usage
    // and stops.
    bool ok = true;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--mode" && more) {
            const std::string m = argv[++i];
            if (m != "2d" && m != "3d") o.ok = false;
            o.is3d = m == "3d";
        } else if (a == "--german") {
            o.cardSet = 0;
        } else if (a == "--french") {
            o.cardSet = 1;
        } else if (a == "--fast") {
            o.fast = true;
        } else if (a == "--size" && more) {
            // The bounds are tested only once both numbers were read: "800x600" passes, "800"
            // fails on the count of fields.
            if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64 ||
                o.width > 8192 || o.height > 8192)
                o.ok = false;
        } else if (a == "--shot" && more) {
            const std::string s = argv[++i];
            const size_t eq = s.find('=');
            char* end = nullptr;
            Shot shot;
            // strtof reports where the number stopped, and that must be exactly the equals sign.
            // For "1.5=a.png" both are at position 3 and the file is "a.png"; "1.5s=a.png" is
            // refused. Nothing before the sign counts as clock 0.
            if (eq != std::string::npos) shot.clock = std::strtof(s.c_str(), &end);
            // The missing sign is tested first, since end is still null in that case.
            if (eq == std::string::npos || end != s.c_str() + eq || eq + 1 >= s.size()) {
                o.ok = false;
            } else {
                shot.file = s.substr(eq + 1);
                o.shots.push_back(shot);
            }
        } else {
            o.ok = false;
        }
    }
    return o;
}

// The position in the array is the object type, so the array must reach up to jrMaxObjectType and
// a new type needs its name at its own index. Empty names keep the places of numbers that have
// none here; a type outside the range gives "?".
const char* typeName(int type) {
    static const char* const names[] = {"nothing", "card", "trump symbol", "table", "", "menu symbol",
                                        "helper hand", "speech bubble", "", "slider panel", "slider needle",
                                        "slider button", "trump bubble", "trump choice", "board",
                                        "board button", "board picture", "carpet", "statistics", "dialog",
                                        "dialog button", "game choice", "game logo", "logo",
                                        "navigation button", "seat picture", "digit button"};
    return type >= 0 && type <= jrMaxObjectType ? names[type] : "?";
}

// Names the object under the mouse in the window title.
class PickReporter : public JassCanvasClient {
public:
    // Keeps plain pointers and owns neither object, so both must live as long as mouse events can
    // arrive.
    PickReporter(wxFrame* frame, JassRenderer* renderer) : mFrame(frame), mRenderer(renderer) {}
    void frameStep() override {}
    // A click updates the title like a move, so it is right even if the mouse has not moved over
    // the object before.
    void onMouseDown(int x, int y, int) override { onMouseMove(x, y); }
    void onMouseMove(int x, int y) override {
        RenderObject o;
        mRenderer->pick(x, y, o);
        mFrame->SetTitle(wxString::Format("Jass table demo - %s %d", typeName(o.type), o.number));
    }
    void onMouseUp(int, int) override {}
    void onKey(int) override {}

private:
    wxFrame* mFrame;
    JassRenderer* mRenderer;
};

// Needs the canvas's context to be current and a frame that is drawn but not yet swapped, because
// the content of the back buffer is undefined after a swap. Missing parent directories are
// created.
bool saveBackBuffer(int w, int h, const std::string& file) {
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    glReadBuffer(GL_BACK);
    // The default alignment pads rows to four bytes: at width 1022 a row of 3066 bytes would take
    // 3068 and overrun the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    wxImage shot(w, h);
    // OpenGL delivers the bottom row first and wxImage wants the top row first, so rows are copied
    // in reverse: at height 768, image row 0 comes from row 767.
    for (int row = 0; row < h; ++row)
        std::copy_n(&rgb[static_cast<size_t>(h - 1 - row) * w * 3], w * 3,
                    shot.GetData() + static_cast<size_t>(row) * w * 3);
    const std::filesystem::path path(file);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    return shot.SaveFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG);
}

class DemoApp : public wxApp {
public:
    // Returning false ends the application before its event loop. The order matters: resources
    // first, then window and context, then textures and renderer, which need both.
    bool OnInit() override {
        mOptions = parse(argc, argv);
        if (!mOptions.ok) {
            std::fprintf(stderr,
                         "usage: jass_table_demo [--mode 2d|3d] [--german|--french] [--fast] [--size WxH] "
                         "[--shot CLOCK=FILE]...\n");
            return false;
        }
        // Owns the strings that the pointers in cargs refer to, so it must stay unchanged until
        // init has returned.
        std::vector<std::string> args(argv.GetArguments().begin(), argv.GetArguments().end());
        std::vector<const char*> cargs;
        for (const std::string& s : args) cargs.push_back(s.c_str());
        JassResources& resources = JassResources::getInstance();
        if (!resources.init(static_cast<int>(cargs.size()), cargs.data())) {
            std::fprintf(stderr, "%s\n", static_cast<const char*>(resources.mErrorText.utf8_str()));
            return false;
        }
        // Registers a member of this object; OnExit takes it out again before the member is
        // destroyed.
        RenderResources::setInstance(&mFiles);
        ensureImageHandlers();

        mFrame = new wxFrame(nullptr, wxID_ANY, "Jass table demo");
        mFrame->SetClientSize(mOptions.width, mOptions.height);
        mCanvas = new JassGLCanvas(mFrame, wxSize(mOptions.width, mOptions.height));
        mFrame->Show();
        mCanvas->createContext();
        // The window may not be ready for OpenGL right after Show. Handling events between tries
        // lets it get there, for up to 500 times 10 ms, about five seconds.
        for (int i = 0; i < 500 && !mCanvas->setCurrent(); ++i) {
            wxYield();
            wxMilliSleep(10);
        }
        if (!mCanvas->setCurrent()) {
            std::fprintf(stderr, "jass_table_demo: no OpenGL context\n");
            return false;
        }
        installGLTextures();
        // Asked of the canvas instead of using the options, since a scaled display can have more
        // pixels than the requested size.
        const wxSize size = mCanvas->physicalSize();
        mCanvas->init(&mRenderer, size.x, size.y);
        mRenderer.init(4, 9, mOptions.cardSet, mOptions.cardSet == 1 ? 1 : 0, false);
        mRenderer.setRenderMode(mOptions.is3d ? 1 : 0, true);
        // The usual step fits the 20 ms timer below when read in seconds; --fast moves five times
        // as far in a frame.
        mRenderer.setAnimationStep(mOptions.fast ? 0.10f : 0.02f);
        mScript = std::make_unique<TableDemoScript>(mRenderer);
        mScript->start();
        mReporter = std::make_unique<PickReporter>(mFrame, &mRenderer);
        mCanvas->setInterface(mReporter.get());

        const bool batch = mOptions.fast || !mOptions.shots.empty();
        if (batch) {
            // Deferred until the event loop runs, because runBatch handles events and finally
            // closes the frame, which should not happen inside OnInit.
            CallAfter([this] { runBatch(); });
        } else {
            mTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { frame(); });
            mTimer.Start(20);
        }
        return true;
    }

    int OnExit() override {
        RenderResources::setInstance(nullptr);
        return mFailed ? 1 : 0;
    }

private:
    // One frame with the shots that fall due, read before the swap.
    void frame() {
        // Without a context the whole frame is skipped, and the script does not advance either.
        if (!mCanvas->setCurrent()) return;
        mScript->step();
        mRenderer.renderFrame();
        // The clock is a float, so a step meant to reach 1.0 may stop just short of it; the
        // tolerance takes the shot in that frame and not one later. The flag is set before saving,
        // so a failed write is not repeated.
        for (Shot& s : mOptions.shots)
            if (!s.taken && mRenderer.getClock() >= s.clock - 1e-4f) {
                s.taken = true;
                const wxSize size = mCanvas->physicalSize();
                if (!saveBackBuffer(size.x, size.y, s.file)) {
                    std::fprintf(stderr, "jass_table_demo: cannot write %s\n", s.file.c_str());
                    mFailed = true;
                }
            }
        glFlush();
        mCanvas->SwapBuffers();
    }

    void runBatch() {
        // Runs to the later of script end and last shot, plus half a unit of clock: a script
        // ending at 8 with a shot at 10 runs to 10.5. The first failed shot stops it early.
        float last = mScript->endTime();
        for (const Shot& s : mOptions.shots) last = std::max(last, s.clock);
        while (mRenderer.getClock() < last + 0.5f && !mFailed) {
            frame();
            // --fast drops the pause, but events are still handled so that the window stays
            // responsive.
            if (!mOptions.fast) wxMilliSleep(16);
            wxYield();
        }
        std::printf("jass_table_demo: %d frames, clock %.2f\n", mRenderer.frameCount(), mRenderer.getClock());
        // Closing the last window ends the event loop and with it the program.
        mFrame->Close(true);
    }

    Options mOptions;
    JassRenderResources mFiles;
    JassGLRenderer mRenderer;
    // Frame and canvas belong to wxWidgets: the frame deletes itself when closed, and its child
    // canvas with it.
    wxFrame* mFrame = nullptr;
    JassGLCanvas* mCanvas = nullptr;
    // Script and reporter refer to mRenderer. Being declared after it they are destroyed before
    // it, so keep this order.
    std::unique_ptr<TableDemoScript> mScript;
    std::unique_ptr<PickReporter> mReporter;
    wxTimer mTimer;
    bool mFailed = false;
};

} // namespace

wxIMPLEMENT_APP(DemoApp);
