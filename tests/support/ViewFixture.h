#pragma once

// A table view test: the in-memory settings of ViewSettings.h, a recording renderer, sound and
// logger, a fake wall clock, and one ViewSeat.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RecordingListener.h"
#include "RecordingRenderer.h"
#include "SchieberMessage.h"
#include "ViewDoubles.h"
#include "ViewSettings.h"
#include "ViewSeat.h"
#include "WxTestBase.h"

class ViewTest : public TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        setViewSettings(res());
        JassInterface::noPauseDefault = false;
    }
    void TearDown() override {
        seat.reset();
        TempHomeTest::TearDown();
    }

    static JassResources& res() { return JassResources::getInstance(); }

    // A seat at the given place with the doubles; its table records its answers.
    ViewSeat& makeSeat(int place = 0, bool withAdvisor = true) {
        seat = std::make_unique<ViewSeat>(withAdvisor);
        seat->setTable(&table, place);
        seat->setRenderer(&renderer);
        seat->setSound(&sound);
        seat->setWallClock(&clock);
        seat->setLogger(&logger);
        return *seat;
    }

    void queue(const SchieberMessage& m) { seat->queueMessage(&m); }
    // One drawn frame as the canvas draws it: the view's step, then the renderer's.
    void frame() {
        seat->frameStep();
        renderer.frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until the queue is empty or its head waits; false when it takes too long.
    bool drain(int maxFrames = 20000) {
        for (int i = 0; i < maxFrames; ++i) {
            const auto& q = seat->queue();
            if (q.empty()) return true;
            bool headWaits = false;
            float best = 0;
            for (size_t k = 0; k < q.size(); ++k)
                if (k == 0 || q[k].time < best) {
                    best = q[k].time;
                    headWaits = q[k].waitForClick;
                }
            if (headWaits) return true;
            frame();
        }
        return false;
    }

    RecordingRenderer renderer;
    RecordingSound sound;
    RecordingLogger logger;
    FakeClock clock;
    RecordingListener table;
    std::unique_ptr<ViewSeat> seat;
};
