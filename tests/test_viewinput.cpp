// The table view's mouse and key slots on a recording renderer with a stand-in
// main window: what a click reaches, questions, the board zoom and autoplay.
#include <gtest/gtest.h>

#include "SchieberMessage.h"
#include "ViewFixture.h"
#include "jsTrick.h"

namespace {

// The key code that onKey() takes for F7; Esc and space are passed as their character codes, 27
// and 32.
constexpr int keyF7 = 346;
// Index of the button object within jrButton, and likewise for No; both questions use the same
// pair.
constexpr int buttonYes = 2;
constexpr int buttonNo = 3;

class ViewInputTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        makeSeat(0);
        // makeSeat() creates a new seat without a main window, so a test that calls it again has
        // to attach host again if it needs one.
        seat->mMainFrame = &host;
    }
    // Press over one object, release over another (or the same).
    void click(RenderObject pressed, RenderObject released) {
        // Each pick answers one question of the view about what lies under the mouse. They are
        // pushed just before the call that uses them, so the coordinates themselves don't matter.
        renderer.picks.push_back(pressed);
        seat->onMouseDown(10, 10, 0);
        renderer.picks.push_back(released);
        seat->onMouseUp(12, 12);
    }
    // The own seat is asked for a card; card lies lifted in its hand, clickable.
    void askedFor(int card) {
        // Both are needed for a click to count as an answer: the type says what was asked last,
        // and cardAsked that a card is still owed.
        seat->mLastDispatchedType = requestCard;
        seat->cardAsked = true;
        // Slot 3 of the hand, lifted. Tests check the slot and the lift afterwards to see whether
        // the card went back to its place.
        renderer.setObjectPosition({jrCard, card}, {jrPosHand, 0, 3, 9, 2});
        renderer.setState({jrCard, card}, jrActive, 0);
    }
    RecordingHost host;
};

TEST_F(ViewInputTest, CardReleasedElsewhereGoesBackUnliftedAndPlaysNothing) {
    askedFor(17);
    click({jrCard, 17}, {jrBoard, 0});
    EXPECT_TRUE(seat->clicked.empty());
    EXPECT_EQ(table.size(), 0u);
    // The lift is gone but the slot is kept, and the state stays active so that the card can be
    // pressed again.
    const RenderPosition at = renderer.getCardPosition(17);
    EXPECT_EQ(at.type, jrPosHand);
    EXPECT_EQ(at.index, 3);
    EXPECT_EQ(at.lift, 0);
    EXPECT_EQ(renderer.getState({jrCard, 17}), jrActive);
}

TEST_F(ViewInputTest, ClickIsPressAndReleaseOverOneClickableObject) {
    askedFor(17);
    click({jrCard, 17}, {jrCard, 17});
    ASSERT_EQ(seat->clicked, std::vector<int>{17});
    // Once played, the card turns dark and a further click can't reach it.
    EXPECT_EQ(renderer.getState({jrCard, 17}), jrDarkened);

    // Not clickable: the press keeps nothing, the release plays nothing.
    askedFor(18);
    // Must follow askedFor(), which makes the card active.
    renderer.setState({jrCard, 18}, jrDarkened, 0);
    click({jrCard, 18}, {jrCard, 18});
    EXPECT_EQ(seat->clicked.size(), 1u);

    // Not asked for a card: nothing is played.
    askedFor(19);
    // The card is still active and cardAsked still set, so it is the last dispatched type alone
    // that refuses the click.
    seat->mLastDispatchedType = notifyCard;
    click({jrCard, 19}, {jrCard, 19});
    EXPECT_EQ(seat->clicked.size(), 1u);
}

// Online the own card goes to the trick on the click; the host's answer later moves it no more.
TEST_F(ViewInputTest, OnlineTheClickedCardGoesToTheTrickAtOnce) {
    struct Case {
        const char* name;
        OnlineRole role;
        bool autoplay;
        bool legal;
    };
    const Case cases[] = {{"guest", roleGuest, false, true},
                          {"host", roleHost, false, true},
                          {"local game", roleLocal, false, true},
                          {"autoplay", roleGuest, true, true},
                          {"card not legal", roleGuest, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new seat and an empty table for each case, so that neither a played card nor a sent
        // message carries over.
        makeSeat(0);
        seat->mMainFrame = &host;
        seat->mOnlineRole = c.role;
        table.clear();
        // Seat 3 leads 26 (colour 2), trump colour 1; then seat 0 is asked.
        seat->setImmediate(true);
        queue(SchieberMessageNotifyNewGame(3, jsRules()));
        queue(SchieberMessageNotifyNewRound());
        for (int p = 0; p < 4; ++p) queue(SchieberMessageNotifyDeal(p, viewHand(p)));
        queue(SchieberMessageNotifyTrump(3, 1, -1, -1));
        seat->setImmediate(false);
        for (int s = 0; s < 4; ++s) seat->showHand(s, true, jsNoCard);
        queue(SchieberMessageNotifyCard(3, 26));
        queue(SchieberMessageRequestCard());
        ASSERT_TRUE(drain());
        ASSERT_EQ(seat->mLastDispatchedType, requestCard);
        seat->mNoPause = c.autoplay;

        // A reference into the seat's own game, so it follows what the seat does with the hand.
        const jsHand& hand = seat->game().getRound().Hands[0];
        jsHand legal;
        getLegal(hand, legal, 1, seat->game().getTrick());
        int chosen = jsNoCard;
        // Takes the first card whose legality matches the case; the last condition keeps later
        // matches from replacing it.
        for (int k : hand.cards)
            if (jsIsCard(k) && legal.containsCard(k) == c.legal && chosen == jsNoCard) chosen = k;
        ASSERT_NE(chosen, jsNoCard);
        const RenderPosition before = renderer.place({jrCard, chosen});
        // An illegal card isn't clickable by itself. Making it active lets the click through, so
        // that the legality check has to refuse it.
        if (!c.legal) renderer.setState({jrCard, chosen}, jrActive, 0);
        renderer.forgetCalls();
        click({jrCard, chosen}, {jrCard, chosen});

        // Guest and host move the card on the click. In a local game or in autoplay the card is
        // sent but moves when the notification arrives; an illegal card is neither sent nor moved.
        const bool atOnce = c.legal && c.role != roleLocal && !c.autoplay;
        EXPECT_EQ(table.countOf(notifyCard), c.legal ? 1u : 0u);
        if (atOnce) {
            ASSERT_EQ(renderer.movesOf({jrCard, chosen}).size(), 1u);
            const auto move = renderer.movesOf({jrCard, chosen})[0];
            EXPECT_EQ(move.to, (RenderPosition{jrPosTrick, 0, 1}));
            EXPECT_EQ(move.state, jrActive);
            EXPECT_EQ(move.duration, seat->mCardTime);
            // The hand closes up round the gap.
            for (int k : hand.cards) {
                if (jsIsCard(k) && k != chosen) {
                    // Nine cards less the played one: the rest must already be laid out for 8,
                    // though the host hasn't answered yet.
                    EXPECT_EQ(renderer.place({jrCard, k}).count, 8) << k;
                }
            }
        } else {
            EXPECT_TRUE(renderer.movesOf({jrCard, chosen}).empty());
            EXPECT_EQ(renderer.place({jrCard, chosen}), before);
        }
        // A refused card leaves the hand as it was: the legal cards stay clickable.
        for (int k : legal.cards) {
            if (jsIsCard(k) && k != chosen) {
                EXPECT_EQ(renderer.state({jrCard, k}), c.legal ? jrDarkened : jrActive);
            }
        }
        // A refused card was never sent, so there is no answer to play back.
        if (!c.legal) continue;

        // A second click on the card is refused; the card stays where it is.
        renderer.setState({jrCard, chosen}, jrActive, 0);
        const RenderPosition played = renderer.place({jrCard, chosen});
        click({jrCard, chosen}, {jrCard, chosen});
        EXPECT_EQ(table.countOf(notifyCard), 1u);
        EXPECT_EQ(renderer.place({jrCard, chosen}), played);
        // Pressed and released elsewhere, it stays where it is.
        click({jrCard, chosen}, {jrBoard, 0});
        EXPECT_EQ(renderer.place({jrCard, chosen}), played);

        // The answer comes back: the card lands in the trick once, the hand as before.
        renderer.forgetCalls();
        queue(SchieberMessageNotifyCard(0, chosen));
        ASSERT_TRUE(drain());
        // Counts moves since forgetCalls(). A card already in the trick must not fly a second
        // time; in the other cases this is its first move.
        EXPECT_EQ(renderer.movesOf({jrCard, chosen}).size(), atOnce ? 0u : 1u);
        EXPECT_EQ(renderer.place({jrCard, chosen}), (RenderPosition{jrPosTrick, 0, 1}));
        for (int k : seat->game().getRound().Hands[0].cards) {
            if (jsIsCard(k)) {
                EXPECT_EQ(renderer.place({jrCard, k}).count, 8) << k;
            }
        }
    }
}

TEST_F(ViewInputTest, LogoStartsItsGameAndExitQuestionTakesOnlyItsButtons) {
    renderer.setState({jrGameChoice, 2}, jrActive, 0);
    click({jrGameChoice, 2}, {jrGameChoice, 2});
    EXPECT_EQ(host.newGames, std::vector<int>{2});

    renderer.setState({jrSymbol, 0}, jrActive, 0);
    click({jrSymbol, 0}, {jrSymbol, 0});
    ASSERT_EQ(seat->mDialogState, exitQuestion);
    // The card would be playable at any other time, so the open question is what blocks it.
    askedFor(5);
    click({jrCard, 5}, {jrCard, 5});
    EXPECT_TRUE(seat->clicked.empty());
    EXPECT_EQ(seat->mDialogState, exitQuestion);

    renderer.setState({jrButton, buttonNo}, jrActive, 0);
    click({jrButton, buttonNo}, {jrButton, buttonNo});
    EXPECT_EQ(seat->mDialogState, noDialog);
    EXPECT_EQ(host.backToOwn, 0);

    // The symbol is still active from before, and answering No must have left the question ready
    // to be asked again.
    click({jrSymbol, 0}, {jrSymbol, 0});
    renderer.setState({jrButton, buttonYes}, jrActive, 0);
    click({jrButton, buttonYes}, {jrButton, buttonYes});
    EXPECT_EQ(host.backToOwn, 1);
}

TEST_F(ViewInputTest, UnzoomingTheBoardAtTheEndAsksForTheNextGame) {
    seat->mGameOverPending = true;
    seat->mPendingWinner = 1;
    renderer.setState({jrBoard, 0}, jrActive, 0);
    // The first click enlarges the board. The question waits for the second, so that the final
    // score can be looked at undisturbed.
    click({jrBoard, 0}, {jrBoard, 0});
    EXPECT_TRUE(seat->mBoardZoomed);
    EXPECT_EQ(seat->mDialogState, noDialog);
    click({jrBoard, 0}, {jrBoard, 0});
    EXPECT_FALSE(seat->mBoardZoomed);
    EXPECT_EQ(host.saves, 1);
    ASSERT_EQ(seat->mDialogState, restartQuestion);
    renderer.setState({jrButton, buttonYes}, jrActive, 0);
    click({jrButton, buttonYes}, {jrButton, buttonYes});
    // The pending winner is handed on to the next game.
    EXPECT_EQ(host.nextGames, std::vector<int>{1});

    // No leaves the game.
    click({jrBoard, 0}, {jrBoard, 0});
    click({jrBoard, 0}, {jrBoard, 0});
    renderer.setState({jrButton, buttonNo}, jrActive, 0);
    click({jrButton, buttonNo}, {jrButton, buttonNo});
    EXPECT_EQ(host.backToOwn, 1);
    EXPECT_EQ(host.nextGames.size(), 1u);
}

TEST_F(ViewInputTest, WithoutMainWindowOnlyTheBoardZoomsAndEscDoesNothing) {
    seat->mMainFrame = nullptr;
    renderer.setState({jrGameChoice, 1}, jrActive, 0);
    click({jrGameChoice, 1}, {jrGameChoice, 1});
    EXPECT_TRUE(host.newGames.empty());
    // The release asked nothing of the renderer.
    ASSERT_EQ(renderer.picks.size(), 1u);
    // Drops the pick left over by click(), or the next press would get that one instead of the
    // board.
    renderer.picks.clear();
    renderer.picks.push_back({jrBoard, 0});
    // The press alone toggles the zoom here; no release is needed.
    seat->onMouseDown(1, 1, 0);
    EXPECT_TRUE(seat->mBoardZoomed);
    // With no main window there is nothing to leave to, and the key must not reach through the
    // null pointer.
    seat->onKey(27);
    EXPECT_EQ(host.backToOwn, 0);
}

TEST_F(ViewInputTest, KeysSpaceZoomsEscLeavesF7CarriesOver) {
    seat->onKey(' ');
    EXPECT_TRUE(seat->mBoardZoomed);
    seat->onKey(' ');
    EXPECT_FALSE(seat->mBoardZoomed);
    seat->onKey(27);
    EXPECT_EQ(host.backToOwn, 1);

    ASSERT_FALSE(seat->mNoPause);
    seat->onKey(keyF7);
    EXPECT_TRUE(seat->mNoPause);
    EXPECT_TRUE(JassInterface::noPauseDefault);
    // A later game's view starts in autoplay.
    makeSeat(0);
    // The new seat takes its value from the static default that F7 set on the earlier one.
    EXPECT_TRUE(seat->mNoPause);
    // Also clears the static default, which would otherwise start the seats of later tests in
    // autoplay.
    seat->onKey(keyF7);
    EXPECT_FALSE(JassInterface::noPauseDefault);
}

TEST_F(ViewInputTest, EmptyTableClickReleasesAPause) {
    const SchieberMessageNotifyEndTrick end;
    queue(end);
    ASSERT_FALSE(seat->queue().empty());
    // Sets the flag by hand, so the test doesn't depend on which types wait. The cast is needed
    // because queue() gives read access only.
    for (auto& e : const_cast<std::vector<QueuedMessage>&>(seat->queue())) e.waitForClick = true;
    seat->onMouseDown(5, 5, 0);
    seat->onMouseUp(5, 5);
    bool waiting = false;
    for (const auto& e : seat->queue()) waiting = waiting || e.waitForClick;
    EXPECT_FALSE(waiting);
}

} // namespace
