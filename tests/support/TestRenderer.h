#pragma once
// The project's renderer on the shared test window, set up as the canvas sets it up.

#include <memory>

#include "GLTestWindow.h"
#include "GLView.h"
#include "JassGLCanvas.h"
#include "JassGLRenderer.h"

// Null without a display; the caller installs the art (RenderResources) first.
inline std::unique_ptr<JassGLRenderer> openTestRenderer(GLTestWindow*& window) {
    window = GLTestWindow::get();
    if (window == nullptr) return nullptr;
    window->makeCurrent();
    installGLTextures();
    applyCanvasGLState();
    auto renderer = std::make_unique<JassGLRenderer>();
    renderer->resize(window->width(), window->height());
    renderer->init(4, 9, 0, 0, false);
    return renderer;
}
