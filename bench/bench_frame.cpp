// Frame cost of the demo's in-game scene at 1024 x 768 under the present GL
// (llvmpipe under Xvfb): renderFrame + glFinish and the buffer swap over 500
// frames, steady and animating, 2-D and 3-D with shadows, against a
// clear-only frame; the init time and the texture uploads while measuring.

#include <wx/app.h>
#include <wx/frame.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "GLView.h"
#include "JassGLCanvas.h"
#include "JassGLRenderer.h"
#include "JassRenderResources.h"
#include "JassResources.h"
#include "TableDemoScript.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
    double median = 0, p90 = 0;
};

Figures figures(std::vector<double> v) {
    // Sorts its own copy, so the caller's order survives. The list must not be empty; for 500
    // samples the picks are indices 250 and 450.
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[v.size() * 9 / 10]};
}

class BenchApp : public wxApp {
public:
    bool OnInit() override {
        std::vector<std::string> args(argv.GetArguments().begin(), argv.GetArguments().end());
        std::vector<const char*> cargs;
        // These pointers refer to the strings in args, which must stay unchanged until init has
        // returned.
        for (const std::string& s : args) cargs.push_back(s.c_str());
        if (!JassResources::getInstance().init(static_cast<int>(cargs.size()), cargs.data())) return false;
        RenderResources::setInstance(&mFiles);
        ensureImageHandlers();
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench_frame");
        frame->SetClientSize(1024, 768);
        mCanvas = new JassGLCanvas(frame, wxSize(1024, 768));
        frame->Show();
        mCanvas->createContext();
        // The context may not be usable until the window is really shown. Yielding lets its events
        // through, for at least five seconds of sleep in total before giving up.
        for (int i = 0; i < 500 && !mCanvas->setCurrent(); ++i) {
            wxYield();
            wxMilliSleep(10);
        }
        if (!mCanvas->setCurrent()) return false;
        mBackend = &installGLTextures();
        // Deferred so that the measuring starts from the event loop, after OnInit has returned
        // true.
        CallAfter([this] { run(); });
        return true;
    }

private:
    // A null renderer measures the bare clear. The upload count is taken as a difference, so
    // uploads from setup do not enter it.
    void measure(const char* name, JassGLRenderer* r, TableDemoScript* script, bool animate) {
        std::vector<double> frameTimes, swapTimes;
        const long uploads = mBackend->uploads();
        for (int i = 0; i < 500; ++i) {
            if (animate && script) {
                // Keep cards moving: the own hand swings between two places.
                if (i % 20 == 0)
                    for (size_t k = 0; k < script->hands[0].size(); ++k)
                        r->moveObject({jrCard, script->hands[0][k]}, 0, 0, 0.3f,
                                      {jrPosHand, 0, int(k), 9, (i / 20) % 2});
            }
            const auto t0 = Clock::now();
            if (r) r->renderFrame();
            else glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // GL may merely queue commands; waiting here charges the drawing to the frame time,
            // and the second wait charges the remaining work to the swap.
            glFinish();
            const auto t1 = Clock::now();
            mCanvas->SwapBuffers();
            glFinish();
            const auto t2 = Clock::now();
            frameTimes.push_back(ms(t1 - t0));
            swapTimes.push_back(ms(t2 - t1));
        }
        const Figures f = figures(frameTimes), s = figures(swapTimes);
        std::printf("%-22s frame median %6.2f ms  p90 %6.2f ms | swap median %5.2f ms  p90 %5.2f ms | uploads %ld\n",
                    name, f.median, f.p90, s.median, s.p90, mBackend->uploads() - uploads);
        // The first call sets the baseline, so the clear-only run has to come first. The lower
        // limit avoids dividing by a tiny number.
        if (mBaseline == 0) mBaseline = f.median;
        else std::printf("%-22s ratio to clear-only %.1f\n", "", f.median / std::max(1e-3, mBaseline));
    }

    void run() {
        mCanvas->setCurrent();
        measure("clear only", nullptr, nullptr, false);
        for (int mode : {0, 1}) {
            JassGLRenderer r;
            const auto t0 = Clock::now();
            mCanvas->init(&r, 1024, 768);
            r.init(4, 9, 0, 0, false);
            std::printf("init (%s) %.1f ms\n", mode ? "3d" : "2d", ms(Clock::now() - t0));
            r.setRenderMode(mode, true);
            // A coarse step brings the script to its trick scene in few frames; the measured
            // frames then use a finer one.
            r.setAnimationStep(0.1f);
            TableDemoScript script(r);
            script.start();
            while (r.getClock() < TableDemoScript::kTrick) {
                script.step();
                r.renderFrame();
            }
            r.setAnimationStep(0.02f);
            measure(mode ? "3-D steady" : "2-D steady", &r, &script, false);
            measure(mode ? "3-D animating" : "2-D animating", &r, &script, true);
            // Detaches the renderer from the canvas before it is destroyed at the end of this
            // pass.
            mCanvas->init(nullptr, 1024, 768);
        }
        // Flushes the figures before closing the window, which leads to the end of the program.
        std::fflush(stdout);
        GetTopWindow()->Close(true);
    }

    // A member rather than a local, because RenderResources is given its address and uses it
    // beyond OnInit.
    JassRenderResources mFiles;
    JassGLCanvas* mCanvas = nullptr;
    GLTextureBackend* mBackend = nullptr;
    double mBaseline = 0;
};

} // namespace

wxIMPLEMENT_APP(BenchApp);
