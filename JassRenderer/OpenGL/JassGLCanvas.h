#pragma once

// The window the table is drawn in: an OpenGL canvas with its own context
// and fixed GL state, forwarding size, paint, keys and mouse to the renderer
// and the attached table view, and counting idle ticks for its owner.

#include <wx/glcanvas.h>

class JassCanvasClient;
class JassRenderer;

// The fixed GL state of a canvas, for the current context: culling, smooth
// shading, texturing, black clear colour, colour material and lighting.
void applyCanvasGLState();

class JassGLCanvas : public wxGLCanvas {
public:
    explicit JassGLCanvas(wxWindow* parent, const wxSize& size = wxDefaultSize);
    // A JassGLRenderer given to init is told to make this canvas current for
    // its calls outside the paint path; it must not outlive the canvas.
    ~JassGLCanvas() override;

    void createContext();
    // False while the canvas is not shown (a context can only be made current then).
    bool setCurrent();
    // Context current, GL state, renderer attached, sized; false before the canvas is shown.
    bool init(JassRenderer* renderer, int width, int height);
    void initGLState();
    // Physical pixels.
    void resize(int width, int height);
    void setInterface(JassCanvasClient* view) { mView = view; }
    JassCanvasClient* getInterface() const { return mView; }
    // True from the 501st call after the last event on.
    bool idleTick();
    void resetIdle() { mIdleCount = 0; }
    void render() { doRender(); }
    void doRender();
    // Backing pixels per window pixel.
    double scale() const;
    // The client size in physical pixels.
    wxSize physicalSize() const;

    // The handlers, public so that tests can hand events in.
    void onSize(wxSizeEvent& event);
    void onPaint(wxPaintEvent& event);
    void onEraseBackground(wxEraseEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onKeyUp(wxKeyEvent& event);
    void onEnter(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onRightDown(wxMouseEvent& event);
    void onRightUp(wxMouseEvent& event);

private:
    void scaled(const wxMouseEvent& event, int& x, int& y) const;

    wxGLContext* mContext = nullptr;
    JassRenderer* mRenderer = nullptr;
    JassCanvasClient* mView = nullptr;
    int mIdleCount = 0;
    wxDECLARE_EVENT_TABLE();
};
