#pragma once

// A scripted hand on the renderer's clock, without a game: the deal, the trump,
// speech bubbles, one trick flown to its winner, the board, the trump bubble,
// the slider panel and a dialog. Shared by the table demo, its tests and the
// frame benchmark.

#include <functional>
#include <vector>

#include "JassRenderer.h"

class JassGLRenderer;

class TableDemoScript {
public:
    explicit TableDemoScript(JassGLRenderer& renderer);

    // The seat pictures, menu and board of the idle scene; the events queued.
    void start();
    // Fires the events that are due on the renderer's clock; before each frame.
    void step();
    bool finished() const { return mNext >= mEvents.size(); }
    float endTime() const { return mEvents.empty() ? 0 : mEvents.back().time; }

    // The own hand (seat 0) as dealt, left to right, and the trick's cards by seat.
    std::vector<int> hands[4];
    int trick[4] = {-1, -1, -1, -1};
    int trumpSymbol = 1;
    // Clock times of the scenes, for shots.
    static constexpr float kDealt = 1.45f, kBubbles = 2.3f, kTrick = 4.2f, kFlown = 5.3f, kBoard = 6.0f,
                           kPanels = 6.8f, kDialog = 7.8f;

private:
    struct Event {
        float time;
        std::function<void()> action;
    };
    void at(float time, std::function<void()> action);
    void hideLater(const RenderObject& object, const RenderPosition& place, float stay);
    void deal();
    void bubbles();
    void playTrick();
    void flyTrick();
    void board(bool zoomed);
    void panels();
    void dialog();

    JassGLRenderer& mRenderer;
    std::vector<Event> mEvents;
    size_t mNext = 0;
};
