/*
 * Checks how a view seat schedules and releases its messages. Each queued entry gets a due time on
 * the message clock, one display time after the entry before it, and some entries also wait for a
 * click. Frames move that clock and dispatch what is due. An open exit question or a waiting head
 * stops it, and immediate mode bypasses the queue. Automatic continue adds a timer in wall seconds
 * for the waiting head, while card flights and speech bubbles run on the renderer clock, so the
 * tests drive these clocks separately.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DiffMessage.h"
#include "MoMessage.h"
#include "ViewFixture.h"

namespace {

// A message of each type with empty payload; only its type matters to the queue.
std::unique_ptr<SchieberMessage> messageOf(int type, bool openCalls = false) {
    // Types outside the list fall to the last case and come out as notifyMoEndRound, so unknown
    // types have to be made with OddMessage. openCalls is used for notifyDiffNewGame alone.
    switch (type) {
    case notifyNewGame: return std::make_unique<SchieberMessageNotifyNewGame>();
    case notifyNewRound: return std::make_unique<SchieberMessageNotifyNewRound>();
    case notifyDeal: return std::make_unique<SchieberMessageNotifyDeal>();
    case requestTrump: return std::make_unique<SchieberMessageRequestTrump>();
    case notifyTrump: return std::make_unique<SchieberMessageNotifyTrump>();
    case notifyShift: return std::make_unique<SchieberMessageNotifyShift>();
    case requestCard: return std::make_unique<SchieberMessageRequestCard>();
    case notifyCard: return std::make_unique<SchieberMessageNotifyCard>();
    case requestSuits: return std::make_unique<SchieberMessageRequestSuits>();
    case notifySuitValue: return std::make_unique<SchieberMessageNotifySuitValue>();
    case notifySuits: return std::make_unique<SchieberMessageNotifySuits>();
    case notifyEndTrick: return std::make_unique<SchieberMessageNotifyEndTrick>();
    case notifyEndRound: return std::make_unique<SchieberMessageNotifyEndRound>();
    case notifyWin: return std::make_unique<SchieberMessageNotifyWin>();
    case notifyEndGame: return std::make_unique<SchieberMessageNotifyEndGame>();
    case notifyDiffNewGame: {
        auto m = std::make_unique<SchieberMessageNotifyDiffNewGame>();
        m->rules.openCalls = openCalls;
        return m;
    }
    case notifyDiffDeal: return std::make_unique<SchieberMessageNotifyDiffDeal>();
    case requestCall: return std::make_unique<SchieberMessageRequestCall>();
    case notifyCall: return std::make_unique<SchieberMessageNotifyCall>();
    case notifyDiffEndRound: return std::make_unique<SchieberMessageNotifyDiffEndRound>();
    case notifyMoNewGame: return std::make_unique<SchieberMessageNotifyMoNewGame>();
    default: return std::make_unique<SchieberMessageNotifyMoEndRound>();
    }
}

// A message whose type lies outside the known ones, as a broken peer might send.
struct OddMessage : SchieberMessage {
    explicit OddMessage(int type) : SchieberMessage(SchieberMessageType(type)) {}
    // Keeps the odd type in a copy, so that cloning can't turn the message into a known one.
    std::unique_ptr<SchieberMessage> clone() const override { return std::make_unique<OddMessage>(int(type)); }
};

// An advisor that answers nothing and notes how many messages the seat had seen at each one.
struct OrderProbe : Player {
    // Must be set before the first message arrives, as the handler reads through it.
    const ViewSeat* seat = nullptr;
    std::vector<size_t> seatHadSeen;
    OrderProbe() : Player(kindComputer) {}
    // A count that leaves out the current message means the advisor came first; one that includes
    // it means the seat came first.
    void handleSchieberMessage(const SchieberMessage*, int) override { seatHadSeen.push_back(seat->dispatched.size()); }
};

class QueueTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        makeSeat(0, false);
    }
    void queueTypes(const std::vector<int>& types) {
        // The message is destroyed at the end of this statement, so the queue has to hold its own
        // copy.
        for (int t : types) seat->queueMessage(messageOf(t).get());
    }
};

// One entry per message in types, times and waits. Times are due times from an empty queue at
// clock 0, so each one shows how long the messages before it are displayed.
struct QueueCase {
    const char* name;
    std::vector<int> types;
    std::vector<float> times;
    std::vector<bool> waits;
    bool noPause = false;
};

// The differences give the display times: 1 for a card, 2 for a new round, 3 for trump or shift.
// The first three deals take 1 each and the fourth takes 9, from 5 to 14, which makes 12 in all; a
// fifth adds 1 again. Types shown for just a moment take 0.001, which keeps the due times in
// order.
const QueueCase queueCases[] = {
    {"card then end of trick", {notifyCard, notifyEndTrick}, {0, 1.0f}, {false, true}},
    {"four deals span twelve",
     {notifyNewRound, notifyDeal, notifyDeal, notifyDeal, notifyDeal, requestTrump},
     {0, 2, 3, 4, 5, 14},
     {false, false, false, false, false, false}},
    {"a fifth deal counts one",
     {notifyNewRound, notifyDeal, notifyDeal, notifyDeal, notifyDeal, notifyDeal, requestCard},
     {0, 2, 3, 4, 5, 14, 15},
     {false, false, false, false, false, false, false}},
    {"first new round free, later ones wait",
     {notifyNewGame, notifyNewRound, notifyNewRound, notifyNewRound},
     {0, 0.001f, 2.001f, 4.001f},
     {false, false, true, true}},
    {"a new game counts rounds again",
     {notifyNewGame, notifyNewRound, notifyNewRound, notifyDiffNewGame, notifyNewRound},
     {0, 0.001f, 2.001f, 4.001f, 4.002f},
     {false, false, true, false, false}},
    {"autoplay never waits",
     {notifyNewGame, notifyNewRound, notifyNewRound, notifyEndTrick},
     {0, 0.001f, 2.001f, 4.001f},
     {false, false, false, false},
     true},
    {"trump, shift, call and round ends",
     {notifyTrump, notifyShift, notifyCall, notifyEndRound, notifyDiffEndRound, notifyWin, notifyEndGame},
     {0, 3, 6, 6.1f, 7.1f, 8.1f, 8.101f},
     {false, false, false, false, false, false, false}},
    {"requests, Weis and Molotow types take a moment",
     {requestCard, requestSuits, notifySuitValue, notifySuits, notifyMoNewGame, notifyMoEndRound, requestCall},
     {0, 0.001f, 0.002f, 0.003f, 0.004f, 0.005f, 0.006f},
     {false, false, false, false, false, false, false}},
};

TEST_F(QueueTest, DueTimesAndWaitsByType) {
    for (const QueueCase& c : queueCases) {
        SCOPED_TRACE(c.name);
        // The new seat starts with its clock and its deal and round counts at zero, as the
        // expected times require.
        makeSeat(0, false);
        seat->mNoPause = c.noPause;
        queueTypes(c.types);
        const auto& q = seat->queue();
        ASSERT_EQ(q.size(), c.types.size());
        for (size_t i = 0; i < q.size(); ++i) {
            EXPECT_NEAR(q[i].time, c.times[i], 1e-4) << "entry " << i;
            EXPECT_EQ(q[i].waitForClick, c.waits[i]) << "entry " << i;
            EXPECT_EQ(int(q[i].message->type), c.types[i]);
        }
    }
}

TEST_F(QueueTest, OpenCallsOfTheGameSetTheCallTime) {
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open);
        // Set against the value in the message, so that a seat that read the setting would get the
        // wrong time.
        res().mRules.diffOpen = open ? 0 : 1;  // the setting says the opposite
        makeSeat(0, false);
        seat->queueMessage(messageOf(notifyDiffNewGame, open).get());
        queueTypes({notifyCall, requestCard});
        // Entry 2 is due after the new game at 0.001 and the call, which is 8.001 with open calls
        // and 0.101 without.
        EXPECT_NEAR(seat->queue()[2].time, 0.001f + (open ? 8.0f : 0.1f), 1e-4);
    }
}

TEST_F(QueueTest, ClockMovesPerExaminedEntry) {
    // Three due entries and an empty queue: three steps.
    queueTypes({requestCard, requestCard, requestCard});
    frame();
    EXPECT_EQ(seat->dispatched.size(), 3u);
    // Each entry looked at costs one step, so one frame with three due entries moves the clock by
    // three.
    EXPECT_NEAR(seat->mMessageClock, 3 * renderer.step, 1e-5);
    // The clock stands while the queue is empty.
    frames(50);
    EXPECT_NEAR(seat->mMessageClock, 3 * renderer.step, 1e-5);
    // One due entry, then one not due yet: two steps.
    queueTypes({requestCard, notifyCard});
    seat->dispatched.clear();
    // Three entries are queued now, and the last is due 1 after the card. The frame dispatches two
    // and looks at the third without sending it, which makes three steps.
    queueTypes({requestCard});
    const float before = seat->mMessageClock;
    frame();
    EXPECT_EQ(seat->dispatched.size(), 2u);
    EXPECT_NEAR(seat->mMessageClock, before + 3 * renderer.step, 1e-5);
}

TEST_F(QueueTest, AcrossTicksNothingIsScheduledBeforeTheClock) {
    queueTypes({notifyCard});
    ASSERT_TRUE(drain());
    // The card's display time runs on the message clock only while something is queued.
    frames(100);
    queueTypes({requestCard});
    // The card was sent long ago in frames, but its display time of 1 still stands in full because
    // the clock stood while the queue was empty.
    EXPECT_NEAR(seat->queue()[0].time, 1.0f, 1e-4);
    ASSERT_TRUE(drain());
    EXPECT_GE(seat->mMessageClock, 1.0f);
    // Entries of a long pause later: at the clock, not before.
    frames(10);
    queueTypes({notifyNewRound});
    queueTypes({requestCard});
    // Without this lower bound an entry could fall due in the past, and the display time of the
    // one before it would be cut short.
    EXPECT_GE(seat->queue()[0].time, seat->mMessageClock);
    EXPECT_NEAR(seat->queue()[1].time, seat->queue()[0].time + 2.0f, 1e-4);
}

TEST_F(QueueTest, WaitingHeadStopsTheClockUntilReleased) {
    queueTypes({notifyEndTrick, requestCard});
    frames(20);
    EXPECT_TRUE(seat->dispatched.empty());
    // Exactly 0: a waiting head is examined in each frame but costs no step.
    EXPECT_EQ(seat->mMessageClock, 0.0f);
    // True means a waiting head was found; the dispatch itself comes with the next frame.
    EXPECT_TRUE(seat->releasePause());
    frame();
    EXPECT_EQ(seat->dispatched, (std::vector<int>{notifyEndTrick}));
    EXPECT_FALSE(seat->releasePause());  // the head does not wait
    ASSERT_TRUE(drain());
    EXPECT_EQ(seat->dispatched.size(), 2u);
}

TEST_F(QueueTest, ExitQuestionStopsDispatchAndClock) {
    queueTypes({requestCard, notifyCard});
    seat->mDialogState = exitQuestion;
    frames(100);
    EXPECT_TRUE(seat->dispatched.empty());
    EXPECT_EQ(seat->mMessageClock, 0.0f);
    // With the question open no frames are needed for the queue, so drawing may rest until the
    // answer.
    EXPECT_FALSE(seat->needsFrames());
    seat->mDialogState = noDialog;
    ASSERT_TRUE(drain());
    EXPECT_EQ(seat->dispatched.size(), 2u);
}

// The own seat accepts a card click while the last type is requestCard. A call that replaced it
// would make the player's pending request unanswerable.
TEST_F(QueueTest, CallsLeaveTheLastDispatchedType) {
    queueTypes({requestCard, notifyCall, notifyCall});
    ASSERT_TRUE(drain());
    EXPECT_EQ(seat->mLastDispatchedType, requestCard);
    seat->setImmediate(true);
    queueTypes({notifyEndRound, notifyCall});
    EXPECT_EQ(seat->mLastDispatchedType, notifyEndRound);
}

TEST_F(QueueTest, AdvisorBeforeSeatQueuedAfterItImmediate) {
    OrderProbe probe;
    probe.seat = seat.get();
    seat->mAdvisor = &probe;
    queueTypes({notifyCard, requestCard});
    ASSERT_TRUE(drain());
    // The advisor is asked before the seat handles a message, so at the first one the seat has
    // seen 0 and at the second 1.
    EXPECT_EQ(probe.seatHadSeen, (std::vector<size_t>{0, 1}));

    queueTypes({notifyCard, notifyEndTrick});
    seat->setImmediate(true);
    EXPECT_TRUE(seat->queue().empty());  // pending entries dropped
    // The next due time goes back to the clock as well; otherwise the dropped entries would still
    // delay whatever is queued later.
    EXPECT_EQ(seat->mNextMessageTime, seat->mMessageClock);
    probe.seatHadSeen.clear();
    queueTypes({notifyCard, notifyEndTrick, notifyNewRound});
    EXPECT_TRUE(seat->queue().empty());
    // The order is reversed in immediate mode: two messages were dispatched before, and each new
    // one is already counted when the advisor gets it.
    EXPECT_EQ(probe.seatHadSeen, (std::vector<size_t>{3, 4, 5}));
    // The probe is a local object that ends before the seat does.
    seat->mAdvisor = nullptr;
}

TEST_F(QueueTest, AdvisorAnswerIsClearedBeforeEachRequest) {
    OrderProbe probe;
    probe.seat = seat.get();
    seat->mAdvisor = &probe;
    const SchieberMessageNotifyCard old(0, 5);
    // Plants an old answer. The probe itself never answers, so a null afterwards can only come
    // from clearing.
    seat->mAdvisorManager.handleSchieberMessage(&old, 0);
    queueTypes({notifyCard});
    ASSERT_TRUE(drain());
    EXPECT_NE(seat->mAdvisorManager.getLastMessage(), nullptr);  // notifications keep it
    // Without clearing, an answer to an earlier question could be taken as advice for the new one.
    for (int request : {requestTrump, requestCard, requestSuits, requestCall}) {
        seat->mAdvisorManager.handleSchieberMessage(&old, 0);
        queueTypes({request});
        ASSERT_TRUE(drain());
        EXPECT_EQ(seat->mAdvisorManager.getLastMessage(), nullptr) << request;
    }
    seat->mAdvisor = nullptr;
}

TEST_F(QueueTest, MissingAndUnknownMessagesAreIgnored) {
    seat->queueMessage(nullptr);
    // Values below, at and above the edges of the known types; each must be dropped before it is
    // used to look anything up.
    const OddMessage none(0);
    const OddMessage beyond(23);
    const OddMessage negative(-4);
    for (const OddMessage* m : {&none, &beyond, &negative}) seat->queueMessage(m);
    EXPECT_TRUE(seat->queue().empty());
    seat->setImmediate(true);
    for (const OddMessage* m : {&none, &beyond}) seat->queueMessage(m);
    seat->queueMessage(nullptr);
    EXPECT_TRUE(seat->dispatched.empty());
    // An ignored message must leave the last type alone too, or it would cancel a pending request.
    EXPECT_EQ(seat->mLastDispatchedType, 0);
}

TEST_F(QueueTest, FrameStepWithoutRendererDoesNothing) {
    ViewSeat lone(false);
    lone.setTable(&table, 0);
    lone.queueMessage(messageOf(requestCard).get());
    lone.frameStep();
    EXPECT_TRUE(lone.dispatched.empty());
    // The entry stays queued instead of being lost, so it can still be dispatched once a renderer
    // is set.
    EXPECT_EQ(lone.queue().size(), 1u);
}

TEST_F(QueueTest, CanvasDrivesTheViewThroughItsClient) {
    // Writes each input down as text. Arguments an event doesn't have are recorded as 0, which is
    // why the moves end in 0.
    struct InputSeat : ViewSeat {
        std::vector<std::string> input;
        InputSeat() : ViewSeat(false) {}
        void onMouseDown(int x, int y, int button) override { note("down", x, y, button); }
        void onMouseMove(int x, int y) override { note("move", x, y, 0); }
        void onMouseUp(int x, int y) override { note("up", x, y, 0); }
        void onKey(int key) override { note("key", key, 0, 0); }
        void note(const char* what, int a, int b, int c) {
            input.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                            std::to_string(c));
        }
    } view;
    view.setTable(&table, 0);
    view.setRenderer(&renderer);
    // The calls below go through this interface alone, so they show that it reaches the overridden
    // methods of the seat.
    JassCanvasClient* client = view.canvasClient();
    view.queueMessage(messageOf(requestCard).get());
    client->frameStep();
    EXPECT_EQ(view.dispatched, (std::vector<int>{requestCard}));
    client->onMouseDown(10, 20, 2);
    client->onMouseMove(11, 21);
    client->onMouseUp(12, 22);
    client->onKey(32);
    EXPECT_EQ(view.input, (std::vector<std::string>{"down 10 20 2", "move 11 21 0", "up 12 22 0", "key 32 0 0"}));
}

// ---- automatic continue -----------------------------------------------------------

class AutoContinueTest : public QueueTest {
protected:
    // Frames with the wall clock moving by the given seconds each.
    void framesOver(double seconds, int count) {
        for (int i = 0; i < count; ++i) {
            // The wall clock moves before the frame, so that the frame already sees the new time.
            // 6 seconds over 100 frames are 0.06 each, whatever step the renderer clock takes.
            clock.advance(seconds / count);
            frame();
        }
    }
    // Checks for an empty queue first, as there is no head to read then.
    bool headWaits() const { return !seat->queue().empty() && seat->queue()[0].waitForClick; }
};

TEST_F(AutoContinueTest, DelayOfTheSettingInWallSeconds) {
    struct Case {
        int delay;
        double before;  // seconds after which the entry still waits
        double after;   // seconds after which it is released
    };
    for (const Case& c : {Case{0, 60.0, 3600.0}, Case{5, 4.9, 5.1}, Case{10, 9.9, 10.1}}) {
        SCOPED_TRACE(c.delay);
        // Set before makeSeat(), so that the new seat starts with this delay.
        res().mAutoClickDelay = c.delay;
        makeSeat(0, false);
        queueTypes({notifyEndTrick});
        frame();  // the timer starts at the head
        framesOver(c.before, 10);
        EXPECT_TRUE(headWaits());
        // Frames must keep coming while a timer runs, as nothing else would notice its end. With
        // delay 0 there is no timer and the view may rest.
        EXPECT_EQ(seat->needsFrames(), c.delay > 0);
        framesOver(c.after - c.before, 10);
        // Succeeds with a waiting head as well: for delay 0 the entry is still in the queue after
        // an hour.
        ASSERT_TRUE(drain());
        EXPECT_EQ(seat->dispatched.empty(), c.delay == 0);
    }
}

TEST_F(AutoContinueTest, LastTrickAndNextRoundPausesBothEnd) {
    res().mAutoClickDelay = 5;
    queueTypes({notifyNewGame, notifyNewRound, notifyCard, notifyEndTrick, notifyEndRound, notifyNewRound,
                notifyDeal});
    ASSERT_TRUE(drain());
    // New game, first round and card; the end of the trick is now the waiting head.
    ASSERT_EQ(seat->dispatched.size(), 3u);
    framesOver(5.5, 20);
    ASSERT_TRUE(drain());
    // The end of the trick and of the round are through; the new round waits on its own timer.
    EXPECT_EQ(seat->dispatched.size(), 5u);
    EXPECT_TRUE(headWaits());
    // The new round became the head when the first pause ended, so after 4 more seconds its own 5
    // aren't over. The next 1.5 complete them and let the deal follow.
    framesOver(4.0, 20);
    EXPECT_TRUE(headWaits());
    framesOver(1.5, 20);
    ASSERT_TRUE(drain());
    EXPECT_EQ(seat->dispatched.size(), 7u);
    EXPECT_FALSE(seat->needsFrames());
}

TEST_F(AutoContinueTest, TimerStartsWhenTheLastBubbleHasEnded) {
    res().mAutoClickDelay = 5;
    // The bubble ends on the renderer clock, while the delay is counted in wall seconds, so the
    // first can still run when the second would be over.
    seat->showText("hello", 1, nullptr, 0, -1, nullptr, false);  // 10 clock units
    queueTypes({notifyEndTrick});
    // 5 s of wall time pass in frames of the renderer clock still inside the bubble.
    framesOver(6.0, 100);
    EXPECT_TRUE(headWaits());
    while (renderer.clock <= seat->mBubbleEndTime) frame();
    // One frame past the end of the bubble starts the timer; 4.9 seconds then fall short of the
    // delay and 5.1 exceed it.
    frame();
    framesOver(4.9, 10);
    EXPECT_TRUE(headWaits());
    framesOver(0.2, 2);
    ASSERT_TRUE(drain());
    EXPECT_EQ(seat->dispatched.size(), 1u);
}

TEST_F(AutoContinueTest, PressCancelsOnlyTheHeadsTimer) {
    res().mAutoClickDelay = 5;
    queueTypes({notifyEndTrick, notifyEndTrick});
    frame();
    framesOver(3.0, 10);
    // Pressed with 2 seconds left. If the old timer lived on, the second entry would be released
    // after those 2 seconds instead of 5.
    EXPECT_TRUE(seat->releasePause());
    ASSERT_TRUE(drain());
    EXPECT_EQ(seat->dispatched.size(), 1u);
    // The second entry starts its own five seconds now.
    framesOver(4.5, 10);
    EXPECT_TRUE(headWaits());
    framesOver(1.0, 10);
    ASSERT_TRUE(drain());
    EXPECT_EQ(seat->dispatched.size(), 2u);
}

TEST_F(AutoContinueTest, ClickWhileTheLastCardFliesReleasesWhenItLands) {
    queueTypes({notifyEndTrick});
    seat->mCardLandTime = renderer.clock + 1.0f;
    // The press is accepted at once, but the release is put off until the card lands, so the trick
    // isn't cleared under a card in flight.
    EXPECT_TRUE(seat->releasePause());
    EXPECT_TRUE(headWaits());
    EXPECT_TRUE(seat->needsFrames());
    while (renderer.clock < 0.95f) frame();
    EXPECT_TRUE(headWaits());
    frames(3);
    ASSERT_TRUE(drain());
    EXPECT_EQ(seat->dispatched.size(), 1u);
    // The timer is cleared together with the release, or it could act on the next waiting entry.
    EXPECT_EQ(seat->mAutoContinueTime, JassInterface::noTime);
}

TEST_F(AutoContinueTest, TimerWhileTheCardFliesWaitsForTheLanding) {
    res().mAutoClickDelay = 5;
    queueTypes({notifyEndTrick});
    frame();
    seat->mCardLandTime = renderer.clock + 100.0f;
    framesOver(5.5, 10);
    EXPECT_TRUE(headWaits());
    // The delay is over but the card still flies, so the release is moved to the landing time,
    // which is on the renderer clock.
    EXPECT_EQ(seat->mAutoContinueTime, seat->mCardLandTime);
    // Jumps just past the landing rather than drawing all the frames up to it.
    renderer.setClock(seat->mCardLandTime + 0.01f);
    frame();
    ASSERT_TRUE(drain());
    EXPECT_EQ(seat->dispatched.size(), 1u);
}

TEST_F(AutoContinueTest, HandReturnKeepsFramesComing) {
    EXPECT_FALSE(seat->needsFrames());
    seat->mHandReturnTime = renderer.clock + 0.5f;
    // The pending return alone asks for frames, although the queue is empty; without them its time
    // would pass unnoticed.
    EXPECT_TRUE(seat->needsFrames());
    frames(15);
    EXPECT_FALSE(seat->needsFrames());
    const auto moves = renderer.movesOf({jrHelperHand, 0});
    // Exactly one move: the time must be cleared once used, or each later frame would send the
    // hand back again.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].to, (RenderPosition{jrPosHelperHand}));
    EXPECT_EQ(moves[0].delay, 1.0f);
    EXPECT_EQ(moves[0].duration, 1.0f);
}

}  // namespace
