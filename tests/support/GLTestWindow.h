#pragma once

// A shown frame with an OpenGL canvas and its context current, for the tests
// that draw for real (under Xvfb). Without a display they fail.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/utils.h>

#include <GL/gl.h>

#include <cstdlib>
#include <string>

#include "RenderFixtures.h"

struct Pixel {
    int r, g, b, a;
};

class GLTestWindow {
public:
    // Starts the GUI toolkit once and opens the window; false without a display.
    static GLTestWindow* get() {
        static GLTestWindow* window = [] {
            auto* w = new GLTestWindow;
            return w->open() ? w : nullptr;
        }();
        return window;
    }

    void makeCurrent() { context->SetCurrent(*canvas); }
    int width() const { return canvas->GetClientSize().x; }
    int height() const { return canvas->GetClientSize().y; }

    // The pixel at a window point (origin at the top left) of the back buffer.
    Pixel readPixel(int x, int y) const {
        unsigned char p[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }

    wxFrame* frame = nullptr;
    wxGLCanvas* canvas = nullptr;
    wxGLContext* context = nullptr;

private:
    bool open() {
        // Settings and caches of the toolkit go to a folder of the test's own.
        const std::string home = testing::TempDir() + "jass_gl_home";
        wxMkDir(home, wxS_DIR_DEFAULT);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        static int argc = 1;
        static char name[] = "jass_gl_test";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(argc, argv)) return false;
        wxTheApp->CallOnInit();
        frame = new wxFrame(nullptr, wxID_ANY, "GL test", wxDefaultPosition, wxSize(640, 480));
        wxGLAttributes attributes;
        attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
        canvas = new wxGLCanvas(frame, attributes, wxID_ANY, wxDefaultPosition, wxSize(640, 480));
        frame->Show();
        context = new wxGLContext(canvas);
        for (int i = 0; i < 200 && !(canvas->IsShownOnScreen() && context->SetCurrent(*canvas)); ++i) {
            wxYield();
            wxMilliSleep(10);
        }
        for (int i = 0; i < 20; ++i) wxYield();
        return context->IsOK() && context->SetCurrent(*canvas) && width() > 0 && height() > 0;
    }
};
