/*
 * Runs the OpenGL window and passes its events on. createContext must come first, then init once
 * the window is shown; init sets the GL state, attaches the renderer and sizes it. Each frame
 * makes the context current, steps the attached view, lets the renderer draw and swaps the
 * buffers. Size, paint, key and mouse events reset the idle counter, and mouse positions are
 * scaled to physical pixels before they are forwarded.
 */
#include "JassGLCanvas.h"

#include <GL/gl.h>
#include <wx/dcclient.h>

#include "JassCanvasClient.h"
#include "JassGLRenderer.h"
#include "JassResources.h"

namespace {

wxGLAttributes canvasAttributes() {
    wxGLAttributes a;
    a.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    return a;
}

} // namespace

// wxWidgets sends a double-click event in place of the second press, so that event goes to
// onLeftDown too; otherwise fast clicking would lose presses.
wxBEGIN_EVENT_TABLE(JassGLCanvas, wxGLCanvas)
    EVT_SIZE(JassGLCanvas::onSize)
    EVT_PAINT(JassGLCanvas::onPaint)
    EVT_ERASE_BACKGROUND(JassGLCanvas::onEraseBackground)
    EVT_KEY_DOWN(JassGLCanvas::onKeyDown)
    EVT_KEY_UP(JassGLCanvas::onKeyUp)
    EVT_ENTER_WINDOW(JassGLCanvas::onEnter)
    EVT_MOTION(JassGLCanvas::onMotion)
    EVT_LEFT_DOWN(JassGLCanvas::onLeftDown)
    EVT_LEFT_DCLICK(JassGLCanvas::onLeftDown)
    EVT_LEFT_UP(JassGLCanvas::onLeftUp)
    EVT_RIGHT_DOWN(JassGLCanvas::onRightDown)
    EVT_RIGHT_UP(JassGLCanvas::onRightUp)
wxEND_EVENT_TABLE()

JassGLCanvas::JassGLCanvas(wxWindow* parent, const wxSize& size)
    : wxGLCanvas(parent, canvasAttributes(), wxID_ANY, wxDefaultPosition, size, wxWANTS_CHARS, "JassGLCanvas") {}

JassGLCanvas::~JassGLCanvas() { delete mContext; }

void JassGLCanvas::createContext() {
    if (!mContext) mContext = new wxGLContext(this);
}

bool JassGLCanvas::setCurrent() {
    if (!mContext || !IsShownOnScreen()) return false;
    return mContext->SetCurrent(*this);
}

double JassGLCanvas::scale() const { return GetContentScaleFactor(); }

wxSize JassGLCanvas::physicalSize() const {
    const wxSize s = GetClientSize();
    // Fractions are cut off: 101 window pixels at scale 1.5 give 151.
    return wxSize(static_cast<int>(s.x * scale()), static_cast<int>(s.y * scale()));
}

bool JassGLCanvas::init(JassRenderer* renderer, int width, int height) {
    // Failing here attaches nothing, so init can be called again once the window is shown.
    if (!setCurrent()) return false;
    initGLState();
    mRenderer = renderer;
    // Calls outside the paint path make this canvas's context current first.
    if (auto* gl = dynamic_cast<JassGLRenderer*>(renderer)) gl->setMakeCurrent([this] { return setCurrent(); });
    // Comes after mRenderer is set, so that the size reaches the renderer as well.
    resize(width, height);
    return true;
}

void JassGLCanvas::initGLState() {
    if (!setCurrent()) return;
    applyCanvasGLState();
    JassResources::getInstance().contentScale = static_cast<float>(scale());
}

void applyCanvasGLState() {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_TEXTURE_2D);
    glClearColor(0, 0, 0, 1);
    // With colour material on, ambient and diffuse follow glColor, which is how mesh colours show
    // under lighting; specular and shininess keep the values set below.
    glEnable(GL_COLOR_MATERIAL);
    const GLfloat ambient[] = {0.6f, 0.6f, 0.6f, 1}, diffuse[] = {1, 1, 1, 1}, specular[] = {0.6f, 0.6f, 0.6f, 1};
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 100);
    glEnable(GL_LIGHTING);
}

void JassGLCanvas::resize(int width, int height) {
    mIdleCount = 0;
    if (!setCurrent()) {
        // The renderer still learns the size when the context cannot be made current; only the
        // viewport call is left out.
        if (mRenderer) mRenderer->resize(width, height);
        return;
    }
    glViewport(0, 0, width, height);
    if (mRenderer) mRenderer->resize(width, height);
}

bool JassGLCanvas::idleTick() {
    const bool idle = mIdleCount >= 500;
    ++mIdleCount;
    return idle;
}

// Leaves the idle count alone, so frames asked for through render() do not pass for activity.
void JassGLCanvas::doRender() {
    if (!setCurrent()) return;
    // The view steps before the renderer draws, so its changes can show in the same frame.
    if (mView) mView->frameStep();
    if (mRenderer) mRenderer->renderFrame();
    glFlush();
    SwapBuffers();
}

void JassGLCanvas::scaled(const wxMouseEvent& event, int& x, int& y) const {
    x = static_cast<int>(event.GetX() * scale());
    y = static_cast<int>(event.GetY() * scale());
}

void JassGLCanvas::onSize(wxSizeEvent&) {
    mIdleCount = 0;
    const wxSize s = physicalSize();
    resize(s.x, s.y);
}

void JassGLCanvas::onPaint(wxPaintEvent&) {
    mIdleCount = 0;
    // wxWidgets requires a paint DC in a paint handler even if it is not drawn with; on Windows
    // the region would otherwise stay invalid and paint events would keep coming.
    wxPaintDC dc(this);
    doRender();
}

// Handled with nothing to do, so that no background is painted between frames and flickers.
void JassGLCanvas::onEraseBackground(wxEraseEvent&) {}

void JassGLCanvas::onKeyDown(wxKeyEvent& event) {
    mIdleCount = 0;
    const int code = event.GetKeyCode();
    if (code == 0) return;
    if (mView) mView->onKey(code);
    // Without Skip wxWidgets would not go on to the character event of this key.
    event.Skip();
}

void JassGLCanvas::onKeyUp(wxKeyEvent& event) {
    mIdleCount = 0;
    event.Skip();
}

void JassGLCanvas::onEnter(wxMouseEvent&) { mIdleCount = 0; }

void JassGLCanvas::onMotion(wxMouseEvent& event) {
    mIdleCount = 0;
    setCurrent();
    int x, y;
    scaled(event, x, y);
    if (mView) mView->onMouseMove(x, y);
    if (mRenderer) mRenderer->mouseMove(x, y);
}

void JassGLCanvas::onLeftDown(wxMouseEvent& event) {
    mIdleCount = 0;
    setCurrent();
    // Key events go to the focused window, so a press claims the focus.
    if (IsShownOnScreen()) SetFocus();
    int x, y;
    scaled(event, x, y);
    if (mView) mView->onMouseDown(x, y, 0);
    if (mRenderer) mRenderer->mouseDown(x, y);
}

void JassGLCanvas::onLeftUp(wxMouseEvent& event) {
    mIdleCount = 0;
    setCurrent();
    int x, y;
    scaled(event, x, y);
    if (mView) mView->onMouseUp(x, y);
    if (mRenderer) mRenderer->mouseUp(x, y);
}

void JassGLCanvas::onRightDown(wxMouseEvent& event) {
    mIdleCount = 0;
    setCurrent();
    if (IsShownOnScreen()) SetFocus();
    int x, y;
    scaled(event, x, y);
    // Right presses go to the view alone; the renderer hears of left ones only.
    if (mView) mView->onMouseDown(x, y, 2);
}

void JassGLCanvas::onRightUp(wxMouseEvent& event) {
    mIdleCount = 0;
    setCurrent();
    int x, y;
    scaled(event, x, y);
    if (mView) mView->onMouseUp(x, y);
}
