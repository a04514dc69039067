// The program's main window in this process under Xvfb: the keys' table, the
// pause, and an autoplay game that books one rating pair per round.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filefn.h>

#include <cstdlib>
#include <string>

#include "JassGLCanvas.h"
#include "JassInterface.h"
#include "JassResources.h"
#include "MainFrame.h"
#include "ProgramStart.h"
#include "SchieberMessage.h"

namespace {

// Starts the program and builds a new frame for each test, with the table ready but no game
// running. Tests drive it by calling tick(), gameStep() and key() directly, so each one decides
// how far the program gets.
class MainFrameTest : public testing::Test {
protected:
    void SetUp() override {
        static char name[] = "test_mainframe";
        ASSERT_TRUE(startProgram(testing::TempDir() + "jass_mainframe_home", name)) << "no display";
        // Runs between start-up and the constructor, so that values a derived fixture stores in
        // JassResources are there when the window is built.
        place();
        frame = new MainFrame();
        frame->Show();
        ASSERT_TRUE(frame->initTable());
        // The switch is static and outlives the frame; it is cleared here because some tests turn
        // it on and leave it on.
        JassInterface::noPauseDefault = false;
    }
    void TearDown() override {
        // Null if SetUp stopped before the frame was built. Destroy() only queues a top-level
        // window for deletion, and the yields let pending events be worked off before the next
        // test builds its own.
        if (frame != nullptr) frame->Destroy();
        for (int i = 0; i < 5; i++) wxYield();
    }
    void key(int code) {
        // Handed straight to the frame's handler, so the key needs no keyboard focus and its
        // effect can be checked on return.
        wxKeyEvent e(wxEVT_CHAR_HOOK);
        e.m_keyCode = code;
        frame->GetEventHandler()->ProcessEvent(e);
    }
    virtual void place() {}
    MainFrame* frame = nullptr;
};

class MainFrameOffScreenTest : public MainFrameTest {
protected:
    void place() override {
        JassResources::getInstance().mWindowLeft = 20000;
        JassResources::getInstance().mWindowTop = 20000;
    }
};

TEST_F(MainFrameOffScreenTest, StoredPlaceOnNoDisplayOpensAtTenTen) {
    EXPECT_EQ(frame->GetPosition(), wxPoint(10, 10));
    const wxSize size = frame->GetSize();
    // Only the place is replaced; the stored width still applies.
    EXPECT_EQ(size.x, JassResources::getInstance().mWindowWidth);
}

TEST_F(MainFrameTest, F2AndF3SwitchTheViewOnlyInAGame) {
    // Without a game the key must leave the view flat; the same key works once startGame has run.
    key(WXK_F3);
    EXPECT_FALSE(frame->renderer().is3d());
    frame->startGame(gtSchieber);
    key(WXK_F3);
    EXPECT_TRUE(frame->renderer().is3d());
    EXPECT_EQ(JassResources::getInstance().mRenderMode, 1);
    key(WXK_F2);
    EXPECT_FALSE(frame->renderer().is3d());
    frame->leaveGame();
    EXPECT_FALSE(frame->inGame());
}

TEST_F(MainFrameTest, PauseStopsTheRefereeAndSpaceStepsOnce) {
    JassInterface::noPauseDefault = true;
    frame->startGame(gtDifferenzler);
    for (int i = 0; i < 200; i++) frame->tick();
    key(WXK_PAUSE);
    ASSERT_TRUE(frame->paused());
    const Game* shown = frame->view()->mShownGame;
    // Both numbers have to stand still: a constant card count with a growing queue would mean that
    // the referee went on behind the view.
    const int played = shown->getNumCardsPlayed();
    const size_t queued = frame->view()->queue().size();
    for (int i = 0; i < 300; i++) frame->tick();
    EXPECT_EQ(shown->getNumCardsPlayed(), played);
    EXPECT_EQ(frame->view()->queue().size(), queued);
    // One step may handle a message that is no card, so space is pressed until the count rises,
    // 200 times at most.
    for (int i = 0; i < 200 && shown->getNumCardsPlayed() == played; i++) key(WXK_SPACE);
    EXPECT_GT(shown->getNumCardsPlayed(), played);
    key(WXK_PAUSE);
    EXPECT_FALSE(frame->paused());
}

TEST_F(MainFrameTest, AutoplayGameBooksOneRatingPairPerRound) {
    JassResources& res = JassResources::getInstance();
    res.mRules.useWinPoints = 0;
    res.mRules.numRounds = 2;
    JassInterface::noPauseDefault = true;
    frame->startGame(gtSchieber);
    // The bound turns a stalled game into a failed expectation instead of an endless loop.
    for (int i = 0; i < 40000 && frame->ratedRounds() < 2; i++) frame->gameStep();
    // The end of the game shows after the last round: nothing is booked twice.
    for (int i = 0; i < 500; i++) frame->gameStep();
    EXPECT_EQ(frame->ratedRounds(), 2);
    int human = 0, computer = 0;
    EXPECT_TRUE(res.getRating(gtSchieber, 0, human, computer));
    EXPECT_TRUE(res.getRating(gtSchieber, 1, human, computer));
    // Entries 0 and 1 exist and entry 2 does not, so exactly two pairs were booked.
    EXPECT_FALSE(res.getRating(gtSchieber, 2, human, computer));

    // The next game, after a win of team 0, is opened by seat 1 or 3 and plays on.
    frame->startNextGame(0);
    ASSERT_TRUE(frame->inGame());
    EXPECT_EQ(frame->ratedRounds(), 0);
    EXPECT_TRUE(frame->game().mFirstPlayer == 1 || frame->game().mFirstPlayer == 3)
        << frame->game().mFirstPlayer;
    for (int i = 0; i < 3000 && frame->view()->mShownGame->getNumCardsPlayed() < 8; i++) frame->gameStep();
    EXPECT_GE(frame->view()->mShownGame->getNumCardsPlayed(), 8);
    frame->leaveGame();
    EXPECT_FALSE(frame->inGame());
}

TEST_F(MainFrameTest, AutomaticContinueRunsWithoutInputWhileTheViewWaits) {
    JassResources::getInstance().mAutoClickDelay = 4;
    frame->startGame(gtMolotow);
    JassInterface* view = frame->view();
    const Game* shown = view->mShownGame;
    // The user's cards by the hint (no Weis), until the first trick is over and its end waits.
    bool waiting = false;
    for (int i = 0; i < 20000 && !waiting; i++) {
        frame->tick();
        if (view->mLastDispatchedType == requestCard && view->mLeftDown == false) {
            int t = -1, v = 0, c = 0, card = -1;
            // The hint may propose something other than a card, so its kind is checked before the
            // card number is used.
            if (frame->game().getHint(t, v, c, card) == notifyCard) view->cardClicked(card);
        } else if (view->mLastDispatchedType == requestSuits) {
            // An empty jsSuits answers the request without declaring anything, and the game goes
            // on.
            view->suitsSelected(jsSuits{});
        }
        // Once set, the flag stays set, so one queued message that waits for a click is enough to
        // end the loop.
        for (const QueuedMessage& e : view->queue()) waiting = waiting || e.waitForClick;
    }
    ASSERT_TRUE(waiting);
    const int tricks = shown->getNumTricks();
    // No input: the canvas would be idle after 500 ticks, the wait needs four seconds of wall time.
    for (int i = 0; i < 4000 && shown->getNumTricks() == tricks; i++) {
        frame->tick();
        wxMilliSleep(2);
    }

    EXPECT_GT(shown->getNumTricks(), tricks);
    // The resources are shared by the whole process, so the delay is switched off again for later
    // tests.
    JassResources::getInstance().mAutoClickDelay = 0;
}

} // namespace
