#pragma once

// What the canvas hands to the table view attached to it: the per-frame step
// and the input, in window pixels already multiplied by the content scale.

class JassCanvasClient {
public:
    virtual ~JassCanvasClient() = default;
    virtual void frameStep() = 0;
    // button: 0 left, 2 right.
    virtual void onMouseDown(int x, int y, int button) = 0;
    virtual void onMouseMove(int x, int y) = 0;
    virtual void onMouseUp(int x, int y) = 0;
    virtual void onKey(int keyCode) = 0;
};
