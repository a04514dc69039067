/*
 * Sets up one human seat among recording doubles, so that a test can drive it by messages and
 * frames and then read what it showed. A test calls makeSeat first, hands table messages over with
 * send, and lets the seat work through its queue with frame or drain. The strike settings and the
 * pause default are shared by the whole process, so SetUp writes them again before each test.
 */
#pragma once

// Tests of the human Schieber seat: the view's doubles, a renderer that also keeps the trump
// bubbles and board buttons, the sheet texts, and a seat that shows its record.
#include "RecordingRenderer.h"
#include "SchieberInterface.h"
#include "SheetFixtures.h"
#include "ViewFixture.h"

#include <wx/config.h>

// Each override passes the call to the base first and then keeps its own copy, so the base's
// record stays complete.
class SeatRenderer : public RecordingRenderer {
public:
    // One entry per call, copied because the caller hands over only a pointer and a count.
    std::vector<std::vector<int>> trumpBubbles;
    struct Buttons {
        std::vector<int> values;
        std::vector<bool> enabled;
    };
    // Within an entry, values[i] and enabled[i] belong to the same button.
    std::vector<Buttons> boardButtons;

    void showTrumpBubble(const wxString& title, const int* choices, int count, const int* factors) override {
        RecordingRenderer::showTrumpBubble(title, choices, count, factors);
        trumpBubbles.emplace_back(choices, choices + count);
    }
    void showBoardButtons(const int* values, const bool* enabled, int count, int rows) override {
        RecordingRenderer::showBoardButtons(values, enabled, count, rows);
        Buttons b;
        for (int i = 0; i < count; i++) {
            b.values.push_back(values[i]);
            b.enabled.push_back(enabled[i]);
        }
        boardButtons.push_back(b);
    }
};

class TestSeat : public SchieberInterface {
public:
    using SchieberInterface::SchieberInterface;
    jsGame& record() { return mGame; }
    const jsGame& game() const { return mGame; }
    // The view then hands requests to no advisor.
    void dropAdvisor() {
        // Cleared after the delete so that no freed advisor is left behind; a second call then
        // does nothing.
        delete mAdvisor;
        mAdvisor = nullptr;
    }
};

class SchieberSeatTest : public TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        JassResources& r = JassResources::getInstance();
        setViewSettings(r);
        r.mTexts.insert({{"LOG_STRIKES", "Strikes: %i"},
                         {"LOG_SCHIEBER_POINTS", "Tricks:"},
                         {"LOG_SCHIEBER_SUITS_AND_FACTOR", "Melds: %i x %i = %i"},
                         {"LOG_TOTAL_POINTS", "Total: %i"},
                         {"SCHIEBER_INFO", "Schieber, round %i: %i to %i"},
                         {"COIFFEUR_INFO", "Coiffeur, round %i: %i to %i"},
                         {"MATCH_OF", "Match for %s and %s!"},
                         {"COUNTER_MATCH_OF", "Counter-match for %s and %s!"},
                         {"MOUNTAIN_PRIZE_OF", "Mountain prize for %s and %s!"},
                         {"LOG_CHOOSE_TRUMP", "Choose trump."}});
        r.mStrikes = StrikeSettings();
        JassInterface::noPauseDefault = false;
        JassResources::installStore();
    }
    void TearDown() override {
        // The seat goes first, while the config and the temporary home still exist.
        seat.reset();
        // Set returns the config that was installed, which the caller then owns and must free.
        delete wxConfigBase::Set(nullptr);
        TempHomeTest::TearDown();
    }

    // A second call replaces the seat and ends the earlier reference, but the doubles keep what
    // they have recorded.
    TestSeat& makeSeat(int place = 0, int* strikes = nullptr) {
        seat = std::make_unique<TestSeat>(strikes);
        seat->setTable(&table, place);
        seat->setRenderer(&renderer);
        seat->setSound(&sound);
        seat->setWallClock(&clock);
        seat->setLogger(&logger);
        return *seat;
    }
    void send(const SchieberMessage& m) { seat->handleSchieberMessage(&m, seat->mPlayer); }
    void frame() {
        seat->frameStep();
        renderer.frame();
    }
    // Frames until the queue is empty, releasing every pause; false when it takes too long.
    bool drain(int maxFrames = 50000) {
        // The queue is checked before each frame, so an empty one returns true without running
        // any.
        for (int i = 0; i < maxFrames; ++i) {
            if (seat->queue().empty()) return true;
            seat->releasePause();
            frame();
        }
        return false;
    }
    static int counter(const char* key) { return JassResources::readCounter(key); }

    SeatRenderer renderer;
    RecordingSound sound;
    RecordingLogger logger;
    FakeClock clock;
    RecordingListener table;
    // Declared after the doubles it points to, so it is also destroyed before them.
    std::unique_ptr<TestSeat> seat;
};
