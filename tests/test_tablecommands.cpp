// The table view's commands beyond play, headless: the in-table menu, the exit
// question, serious and cheat play, the navigation buttons, the pointing hand and
// review with a stand-in main window over a real referee with computer seats.
#include "CommonGame.h"
#include "DiffInterface.h"
#include "diffGame.h"
#include "SchieberSeatFixture.h"
#include "TableSeats.h"
#include "TableViewHost.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// The using declarations lift the commands to public so that tests can call them directly, without
// going through clicks.
class CommandSeat : public TestSeat {
public:
    using TestSeat::TestSeat;
    using JassInterface::menuCommand;
    using JassInterface::navigationButton;
    using JassInterface::resumeReview;
};

// The main window as the commands see it: keeps the calls; navigation and resuming
// work on the controller as the program's main window does.
class CommandHost : public RecordingHost {
public:
    // Holds each command's name in call order; navigation is kept apart in steps.
    std::vector<std::string> calls;
    std::vector<int> steps;
    CommonGame* game = nullptr;
    JassInterface* view = nullptr;
    // The position that navigation moves. A test sets it to the end of the game before its first
    // backward step.
    GamePosition viewed;

    void showPreferences() override { calls.push_back("preferences"); }
    void editComment(const wxString& preset) override { calls.push_back("comment:" + preset.ToStdString()); }
    void toggleRatingWindow() override { calls.push_back("rating"); }
    void showHelp() override { calls.push_back("help"); }
    void toggle3D() override { calls.push_back("3d"); }
    void openGame() override { calls.push_back("open"); }
    void closeWindow() override { calls.push_back("close"); }
    void syncViewer() override { calls.push_back("sync"); }
    void toggleViewer() override {
        calls.push_back("viewer");
        // The flag decides which of the symbols 10 and 11 the menu shows, so it has to change with
        // each call.
        viewerShown = !viewerShown;
    }
    void backToOwnGame() override { calls.push_back("back"); }
    void navigate(int step) override {
        // Recorded before the checks below, so a step counts even when there is no game to move
        // in.
        steps.push_back(step);
        if (view == nullptr || view->mShownGame == nullptr || view->mSeriousPlay) return;
        // Moves the position first, then enters review, then shows it; the view gets the position
        // already updated.
        CommonGame::stepPosition(viewed, *view->mShownGame, step);
        view->setReviewMode(true);
        view->showGamePosition(false, view->mShownGame, viewed, wxString());
    }
    void resumeFromPosition() override {
        calls.push_back("resume");
        // With no game attached, the call is only recorded. The click tests rely on this.
        if (game == nullptr) return;
        view->setImmediate(true);
        // The cut is made on a copy, so the shown game stays whole while the referee is brought to
        // the viewed position.
        std::unique_ptr<Game> cut = view->mShownGame->clone();
        cut->truncate(viewed);
        game->replayTo(*cut);
    }
};


class TableCommands : public SchieberSeatTest {
protected:
    void SetUp() override {
        SchieberSeatTest::SetUp();
        res().mTexts.insert({{"LOG_EXIT_GAME", "Leave the game?"}});
    }
    void TearDown() override {
        // The seat holds raw pointers to the renderer, sound, clock, logger and host, so the game
        // is reset while these still exist.
        game.reset();
        SchieberSeatTest::TearDown();
    }
    static JassResources& res() { return JassResources::getInstance(); }

    // A Schieber game with the user's seat at the controller; seat points at it.
    CommandSeat& startGame(bool serious) {
        // The lambda runs when the game creates its seat. Ownership goes to the TableSeat, and
        // view keeps a plain pointer that is valid only as long as the game keeps that seat.
        game.setSeatFactory([this, serious](int, int* strikes) {
            auto* s = new CommandSeat(strikes);
            s->setRenderer(&renderer);
            s->setSound(&sound);
            s->setWallClock(&clock);
            s->setLogger(&logger);
            s->mMainFrame = &host;
            s->mSeriousPlay = serious;
            view = s;
            return std::make_unique<TableSeat<CommandSeat>>(std::unique_ptr<CommandSeat>(s));
        });
        game.mSchieberRules.winPoints = 0;
        game.mSchieberRules.numRounds = 4;
        game.startInteractiveGame(gtSchieber, 4242, 4242);
        // Linked only after the start, because view is null until the factory has run.
        host.game = &game;
        host.view = view;
        return *view;
    }
    // Referee steps and frames until the view's head waits for the user's card.
    bool playUntilOwnCard(int minCards = 0, int maxSteps = 60000) {
        // Checks before it steps, so on success nothing more has been processed once the request
        // is seen. An empty queue alone is not enough: the last message must be a card request and
        // player 0 must be on turn. It gives up with false after maxSteps, so callers have to
        // assert the result.
        for (int i = 0; i < maxSteps; i++) {
            const auto& q = view->queue();
            if (q.empty() && view->mLastDispatchedType == requestCard &&
                view->getGame().getNumCardsPlayed() >= minCards && view->getGame().getPlayer() == 0)
                return true;
            game.processMessages();
            view->releasePause();
            view->frameStep();
            renderer.frame();
        }
        return false;
    }
    // Reads the count from seat 1, not from the view, so it shows whether the referee went on
    // while the view stood still. The cast throws if that seat is not a SchieberPlayer.
    int refereeCards() const { return dynamic_cast<const SchieberPlayer&>(*game.mPlayers[1]).getGame().getNumCardsPlayed(); }

    CommonGame game;
    CommandHost host;
    CommandSeat* view = nullptr;
};

TEST_F(TableCommands, MenuSymbolsReachTheirCommands) {
    CommandSeat& s = startGame(false);
    const std::map<int, std::string> table = {{1, "preferences"}, {2, "comment:"}, {4, "rating"},
                                              {5, "help"},        {6, "3d"},       {9, "open"},
                                              {12, "close"}};
    for (const auto& [symbol, call] : table) {
        host.calls.clear();
        s.menuCommand(symbol);
        // Exactly one call: a symbol must not trigger a second command on the side.
        ASSERT_EQ(host.calls.size(), 1u) << symbol;
        EXPECT_EQ(host.calls[0], call) << symbol;
    }
    // 10 and 11 swap by whether the viewer is shown.
    s.menuCommand(10);
    // Showing the viewer hides symbol 10 and activates 11, so the menu always offers the opposite
    // action.
    EXPECT_TRUE(host.viewerShown);
    EXPECT_EQ(renderer.getState({jrSymbol, 11}), jrActive);
    EXPECT_EQ(renderer.getState({jrSymbol, 10}), jrHidden);
    s.menuCommand(11);
    EXPECT_FALSE(host.viewerShown);
    EXPECT_EQ(renderer.getState({jrSymbol, 10}), jrActive);
    EXPECT_EQ(renderer.getState({jrSymbol, 11}), jrHidden);
}

TEST_F(TableCommands, ExitQuestionStopsDispatchAndWaitsForOtherQuestions) {
    CommandSeat& s = startGame(false);
    // Refused while another question is open whose answer it would replace.
    for (DialogState open : {weisQuestion, callEntry, restartQuestion}) {
        // The state is set directly, since only the refusal matters here and not how the question
        // was opened.
        s.mDialogState = open;
        s.menuCommand(0);
        EXPECT_EQ(s.mDialogState, open) << open;
    }
    s.mDialogState = noDialog;
    s.menuCommand(0);
    ASSERT_EQ(s.mDialogState, exitQuestion);
    const int rounds = s.getGame().getNumRounds();
    const int cards = s.getGame().getNumCardsPlayed();
    // Plenty of steps for the referee to send messages. The view must hold them back, not drop
    // them, so its counts stand still while its queue is filled.
    for (int i = 0; i < 300; i++) {
        game.processMessages();
        s.frameStep();
        renderer.frame();
    }
    EXPECT_EQ(s.getGame().getNumRounds(), rounds);
    EXPECT_EQ(s.getGame().getNumCardsPlayed(), cards);
    EXPECT_FALSE(s.queue().empty());
}

TEST_F(TableCommands, PlayModeSymbolsSwitchAndSyncButNotInReview) {
    CommandSeat& s = startGame(true);
    s.menuCommand(8);  // "Serious" shown: to cheat play
    EXPECT_FALSE(s.mSeriousPlay);
    // One switch of the play mode gives exactly one sync.
    EXPECT_EQ(host.calls, std::vector<std::string>{"sync"});
    EXPECT_EQ(renderer.getState({jrSymbol, 7}), jrActive);
    // The pointing hand is offered in cheat play only and goes away again with serious play.
    EXPECT_EQ(renderer.getState({jrHelperHand, 0}), jrActive);
    s.menuCommand(7);
    EXPECT_TRUE(s.mSeriousPlay);
    EXPECT_EQ(renderer.getState({jrHelperHand, 0}), jrHidden);
    // Cleared so that the last check sees only what the two symbols do during review.
    host.calls.clear();
    s.setReviewMode(true);
    s.menuCommand(8);
    s.menuCommand(7);
    EXPECT_TRUE(s.mSeriousPlay);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(TableCommands, NavigationButtonsStepByTheTable) {
    CommandSeat& s = startGame(false);
    // Goes past both ends on purpose: buttons 0 to 5 map to the steps -3 to -1 and 1 to 3, while
    // -1, 6 and 7 must do nothing.
    for (int b = -1; b <= 7; b++) s.navigationButton(b);
    EXPECT_EQ(host.steps, (std::vector<int>{-3, -2, -1, 1, 2, 3}));
}

TEST_F(TableCommands, SeriousPlayGivesNoHintCheatPlayPointsAtTheCard) {
    // Autoplay takes the trump; the own card is then asked of the seat.
    JassInterface::noPauseDefault = true;
    CommandSeat& s = startGame(true);
    // Four cards make a complete trick, so the trump has been chosen and the open request is for a
    // card.
    ASSERT_TRUE(playUntilOwnCard(4));
    s.requestHint();
    // Calling rfind with position 0 tests for a prefix, so any voice starting with "trainer" would
    // fail here.
    EXPECT_TRUE(sound.events.empty() || sound.events.back().rfind("trainer", 0) != 0);
    s.mSeriousPlay = false;
    s.requestHint();
    ASSERT_FALSE(sound.events.empty());
    EXPECT_EQ(sound.events.back().rfind("trainerCard", 0), 0u) << sound.events.back();
    ASSERT_FALSE(renderer.movesOf({jrHelperHand, 0}).empty());
    // The last move counts, as the hand may have been moved before.
    const RenderPosition to = renderer.movesOf({jrHelperHand, 0}).back().to;
    EXPECT_EQ(to.lift, 6);
    EXPECT_EQ(to.type, jrPosHand);
    // Cheat play is still on, so the silence comes from the online role alone.
    s.mOnlineRole = roleHost;
    sound.events.clear();
    s.requestHint();
    EXPECT_TRUE(sound.events.empty());
}

TEST_F(TableCommands, ReviewStandsTheGameAndResumesFromTheShownPosition) {
    JassInterface::noPauseDefault = true;
    CommandSeat& s = startGame(false);
    ASSERT_TRUE(playUntilOwnCard(12));
    const int cards = s.getGame().getNumCardsPlayed();
    // Navigation is relative, so the position must start at the end of the game before stepping
    // back.
    host.viewed.setToEnd(&s.getGame());
    host.navigate(-2);
    host.navigate(-2);
    ASSERT_TRUE(s.mReviewMode);
    // A copy, to be compared with the end of the game after resuming.
    const GamePosition shown = host.viewed;
    // With autoplay on nothing is submitted and the referee stands while reviewing.
    const int refereeBefore = refereeCards();
    for (int i = 0; i < 500; i++) {
        game.processMessages();
        s.frameStep();
        renderer.frame();
    }
    // Two counts are needed: the referee's shows that play did not go on, the view's that its
    // record was not cut by merely looking back.
    EXPECT_EQ(refereeCards(), refereeBefore);
    EXPECT_EQ(s.getGame().getNumCardsPlayed(), cards);
    // The pointing hand gives the shown position's hint, then play resumes there.
    s.mNoPause = false;
    // Emptied so that the last event can only come from the hint requested next.
    sound.events.clear();
    s.requestHint();
    // The shown position is a round start: the hint voice names its decision.
    ASSERT_FALSE(sound.events.empty());
    EXPECT_EQ(sound.events.back().rfind("trainer", 0), 0u) << sound.events.back();
    s.resumeReview();
    EXPECT_FALSE(s.mReviewMode);
    EXPECT_EQ(host.calls.back(), "resume");
    GamePosition end;
    end.setToEnd(&s.getGame());
    // The resumed game ends exactly where the user was looking; the later cards are gone.
    EXPECT_EQ(end, shown);
    EXPECT_LT(s.getGame().getNumCardsPlayed(), cards);
}

// Clicks as press and release over one object, on a view with a stand-in main window.
class CommandClicks : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        res().mTexts.insert({{"LOG_EXIT_GAME", "Leave the game?"}});
        makeSeat(0);
        seat->mMainFrame = &host;
        seat->mSeriousPlay = false;
        seat->mDetached = false;
        // The host's game stays null in this fixture, so resuming is recorded but replays nothing.
        host.view = seat.get();
    }
    void click(RenderObject o) {
        // An object that is already highlighted keeps its state; others are made active so that
        // they can be clicked.
        if (renderer.getState(o) != jrHighlighted) renderer.setState(o, jrActive, 0);
        renderer.picks.push_back(o);
        seat->onMouseDown(10, 10, 0);
        // One pick is queued for the press and one for the release. The picks decide what is hit,
        // so the coordinates only have to be equal.
        renderer.picks.push_back(o);
        seat->onMouseUp(10, 10);
    }
    CommandHost host;
};

TEST_F(CommandClicks, InReviewOnlyClicksThatMoveResumeFirst) {
    struct Case {
        RenderObject object;
        bool resumes;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {{jrBubble, 1}, false, {}},
        {{jrStatistics, 0}, false, {}},
        {{jrSliderNeedle, 0}, false, {}},
        {{jrWindButton, 0}, false, {-3}},
        {{jrWindButton, 4}, false, {2}},
        {{jrHelperHand, 0}, true, {}},
        {{jrCard, 5}, true, {}},
        {{jrTrumpChoice, 2}, true, {}},
        {{jrBoardButton, 1}, true, {}},
        {{jrSliderButton, 0}, true, {}},
        {{jrNumberButton, 3}, true, {}},
    };
    for (const Case& c : cases) {
        host.calls.clear();
        host.steps.clear();
        // Set again for each case, because a click that resumes ends the review.
        seat->setReviewMode(true);
        click(c.object);
        const bool resumed = std::find(host.calls.begin(), host.calls.end(), "resume") != host.calls.end();
        EXPECT_EQ(resumed, c.resumes) << c.object.type << " " << c.object.number;
        // The host only records the resume here, so the view itself must have left review mode.
        EXPECT_EQ(seat->mReviewMode, !c.resumes) << c.object.type;
        EXPECT_EQ(host.steps, c.steps) << c.object.type;
    }
}

TEST_F(CommandClicks, ExitQuestionTakesOnlyItsButtonsAndNoLeavesTheGameRunning) {
    SchieberMessageRequestCard ask;
    click({jrSymbol, 0});
    ASSERT_EQ(seat->mDialogState, exitQuestion);
    // Queued while the question is open: the request has to wait until it is answered.
    queue(ask);
    for (RenderObject other : {RenderObject{jrCard, 4}, RenderObject{jrSymbol, 3}, RenderObject{jrBubble, 0},
                               RenderObject{jrWindButton, 2}})
        click(other);
    frames(200);
    EXPECT_EQ(seat->mDialogState, exitQuestion);
    EXPECT_TRUE(seat->dispatched.empty());
    EXPECT_TRUE(host.steps.empty());
    click({jrButton, 3});  // No
    EXPECT_EQ(seat->mDialogState, noDialog);
    EXPECT_TRUE(std::find(host.calls.begin(), host.calls.end(), "back") == host.calls.end());
    ASSERT_TRUE(drain());
    // The waiting request is delivered exactly once after No, so the question neither lost nor
    // repeated it.
    EXPECT_EQ(seat->dispatched, std::vector<int>{requestCard});
}

TEST_F(CommandClicks, ANumberButtonActsAsItsDigitKey) {
    struct KeySeat : ViewSeat {
        std::vector<int> keys;
        void onKey(int keyCode) override {
            // Records the key and passes it on, so the normal handling still runs.
            keys.push_back(keyCode);
            ViewSeat::onKey(keyCode);
        }
    };
    auto* keySeat = new KeySeat;
    // The fixture's seat takes ownership; keySeat remains only to read the recorded keys. The new
    // seat has to be wired up again by hand below.
    seat.reset(keySeat);
    seat->setTable(&table, 0);
    seat->setRenderer(&renderer);
    seat->setSound(&sound);
    seat->setWallClock(&clock);
    seat->setLogger(&logger);
    seat->mMainFrame = &host;
    for (int n = 0; n < 10; n++) click({jrNumberButton, n});
    std::vector<int> digits;
    for (int n = 0; n < 10; n++) digits.push_back('0' + n);
    EXPECT_EQ(keySeat->keys, digits);
}

// Return at a call entry that navigation opened resumes from the shown position,
// then the typed call reaches the referee there; digits alone only edit.
TEST_F(CommandClicks, ReturnAtAReviewedCallEntryResumesThenSubmits) {
    res().mTexts.insert({{"DIALOG_CALL", "Call: %i"}, {"DIALOG_CALL_STATS", "Called %i, made %i, off %i"},
                         {"DEFFERENZLER_INFO", "Differenzler, round %i: %i / %i / %i / %i"}});
    CommonGame game;
    DiffInterface* diff = nullptr;
    game.setSeatFactory([&](int, int*) {
        diff = new DiffInterface();
        diff->setRenderer(&renderer);
        diff->setSound(&sound);
        diff->setWallClock(&clock);
        diff->setLogger(&logger);
        diff->mMainFrame = &host;
        diff->mSeriousPlay = false;
        return std::make_unique<TableSeat<DiffInterface>>(std::unique_ptr<DiffInterface>(diff));
    });
    game.mDiffRules.numRounds = 4;
    // Set before the start so that the seat begins with autoplay and the rounds run without input.
    JassInterface::noPauseDefault = true;
    game.startInteractiveGame(gtDifferenzler, 777, 777);
    host.game = &game;
    host.view = diff;
    const auto& record = dynamic_cast<const diffGame&>(diff->getGame());
    // Runs until a second round exists, so that there is a finished first round to go back to.
    for (int i = 0; i < 60000 && record.getNumRounds() < 2; i++) {
        game.processMessages();
        diff->frameStep();
        renderer.frame();
    }
    ASSERT_GE(record.getNumRounds(), 2);
    // From here on the view has to wait for the typed call and not answer by itself.
    diff->mNoPause = false;
    const int firstCall = record.getRound(0).call[0];
    // Must differ from the call already made, or the last check would pass without any new call: 4
    // becomes 5, anything else becomes 4.
    const int typed = firstCall == 4 ? 5 : 4;

    host.viewed.setToEnd(&record);
    host.navigate(-3);
    ASSERT_TRUE(diff->mReviewMode);
    // Stepping back by -3 lands where the first round's call is made, and this opens the entry.
    ASSERT_EQ(diff->mDialogState, callEntry);
    host.calls.clear();
    diff->onKey('0' + typed);
    // The digit alone must neither resume nor leave the review; only Return, key 13, does.
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(diff->mReviewMode);
    diff->onKey(13);
    ASSERT_EQ(host.calls, std::vector<std::string>{"resume"});
    EXPECT_FALSE(diff->mReviewMode);
    // Waits for the first card, which is played only after the calls are in.
    for (int i = 0; i < 2000 && diff->getGame().getNumCardsPlayed() == 0; i++) {
        game.processMessages();
        diff->frameStep();
        renderer.frame();
    }
    // Fetched again after resuming, because the replay may have replaced the game that the earlier
    // reference names.
    const auto& resumed = dynamic_cast<const diffGame&>(diff->getGame());
    EXPECT_EQ(resumed.getRound(0).call[0], typed);
    // The flag is static and would otherwise carry autoplay over into later tests.
    JassInterface::noPauseDefault = false;
}

} // namespace
