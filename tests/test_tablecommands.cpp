// The table view's commands beyond play, headless: the in-table menu, the exit
// question, serious and cheat play, the navigation buttons, the pointing hand and
// review with a stand-in main window over a real referee with computer seats.
#include "CommonGame.h"
#include "SchieberSeatFixture.h"
#include "TableViewHost.h"

#include <map>
#include <string>

namespace {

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
    std::vector<std::string> calls;
    std::vector<int> steps;
    CommonGame* game = nullptr;
    JassInterface* view = nullptr;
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
        viewerShown = !viewerShown;
    }
    void backToOwnGame() override { calls.push_back("back"); }
    void navigate(int step) override {
        steps.push_back(step);
        if (view == nullptr || view->mShownGame == nullptr || view->mSeriousPlay) return;
        CommonGame::stepPosition(viewed, *view->mShownGame, step);
        view->setReviewMode(true);
        view->showGamePosition(false, view->mShownGame, viewed, wxString());
    }
    void resumeFromPosition() override {
        calls.push_back("resume");
        view->setImmediate(true);
        std::unique_ptr<Game> cut = view->mShownGame->clone();
        cut->truncate(viewed);
        game->replayTo(*cut);
    }
};

// The controller's view of the seat.
class StandInSeat : public HumanSeat {
public:
    explicit StandInSeat(CommandSeat* seat) : mOwned(seat), mSeat(seat) {}
    Player& seatPlayer() override { return *mSeat; }
    const Game& shownGame() const override { return mSeat->getGame(); }
    void setImmediate(bool on) override { mSeat->setImmediate(on); }
    void setController(CommonGame* controller) override { mSeat->mHintController = controller; }
    void showRecordEnd() override {
        GamePosition end;
        end.setToEnd(mSeat->mShownGame);
        mSeat->showGamePosition(false, mSeat->mShownGame, end, wxString());
    }
    bool reviewing() const override { return mSeat->mReviewMode; }

private:
    std::unique_ptr<CommandSeat> mOwned;
    CommandSeat* mSeat;
};

class TableCommands : public SchieberSeatTest {
protected:
    void SetUp() override {
        SchieberSeatTest::SetUp();
        res().mTexts.insert({{"LOG_EXIT_GAME", "Leave the game?"}});
    }
    void TearDown() override {
        game.reset();
        SchieberSeatTest::TearDown();
    }
    static JassResources& res() { return JassResources::getInstance(); }

    // A Schieber game with the user's seat at the controller; seat points at it.
    CommandSeat& startGame(bool serious) {
        game.setSeatFactory([this, serious](int, int* strikes) {
            auto* s = new CommandSeat(strikes);
            s->setRenderer(&renderer);
            s->setSound(&sound);
            s->setWallClock(&clock);
            s->setLogger(&logger);
            s->mMainFrame = &host;
            s->mSeriousPlay = serious;
            view = s;
            return std::make_unique<StandInSeat>(s);
        });
        game.mSchieberRules.winPoints = 0;
        game.mSchieberRules.numRounds = 4;
        game.startInteractiveGame(gtSchieber, 4242, 4242);
        host.game = &game;
        host.view = view;
        return *view;
    }
    // Referee steps and frames until the view's head waits for the user's card.
    bool playUntilOwnCard(int minCards = 0, int maxSteps = 60000) {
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
        ASSERT_EQ(host.calls.size(), 1u) << symbol;
        EXPECT_EQ(host.calls[0], call) << symbol;
    }
    // 10 and 11 swap by whether the viewer is shown.
    s.menuCommand(10);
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
        s.mDialogState = open;
        s.menuCommand(0);
        EXPECT_EQ(s.mDialogState, open) << open;
    }
    s.mDialogState = noDialog;
    s.menuCommand(0);
    ASSERT_EQ(s.mDialogState, exitQuestion);
    const int rounds = s.getGame().getNumRounds();
    const int cards = s.getGame().getNumCardsPlayed();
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
    EXPECT_EQ(host.calls, std::vector<std::string>{"sync"});
    EXPECT_EQ(renderer.getState({jrSymbol, 7}), jrActive);
    EXPECT_EQ(renderer.getState({jrHelperHand, 0}), jrActive);
    s.menuCommand(7);
    EXPECT_TRUE(s.mSeriousPlay);
    EXPECT_EQ(renderer.getState({jrHelperHand, 0}), jrHidden);
    host.calls.clear();
    s.setReviewMode(true);
    s.menuCommand(8);
    s.menuCommand(7);
    EXPECT_TRUE(s.mSeriousPlay);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(TableCommands, NavigationButtonsStepByTheTable) {
    CommandSeat& s = startGame(false);
    for (int b = -1; b <= 7; b++) s.navigationButton(b);
    EXPECT_EQ(host.steps, (std::vector<int>{-3, -2, -1, 1, 2, 3}));
}

TEST_F(TableCommands, SeriousPlayGivesNoHintCheatPlayPointsAtTheCard) {
    // Autoplay takes the trump; the own card is then asked of the seat.
    JassInterface::noPauseDefault = true;
    CommandSeat& s = startGame(true);
    ASSERT_TRUE(playUntilOwnCard(4));
    s.requestHint();
    EXPECT_TRUE(sound.events.empty() || sound.events.back().rfind("trainer", 0) != 0);
    s.mSeriousPlay = false;
    s.requestHint();
    ASSERT_FALSE(sound.events.empty());
    EXPECT_EQ(sound.events.back().rfind("trainerCard", 0), 0u) << sound.events.back();
    ASSERT_FALSE(renderer.movesOf({jrHelperHand, 0}).empty());
    const RenderPosition to = renderer.movesOf({jrHelperHand, 0}).back().to;
    EXPECT_EQ(to.lift, 6);
    EXPECT_EQ(to.type, jrPosHand);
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
    host.viewed.setToEnd(&s.getGame());
    host.navigate(-2);
    host.navigate(-2);
    ASSERT_TRUE(s.mReviewMode);
    const GamePosition shown = host.viewed;
    // With autoplay on nothing is submitted and the referee stands while reviewing.
    const int refereeBefore = refereeCards();
    for (int i = 0; i < 500; i++) {
        game.processMessages();
        s.frameStep();
        renderer.frame();
    }
    EXPECT_EQ(refereeCards(), refereeBefore);
    EXPECT_EQ(s.getGame().getNumCardsPlayed(), cards);
    // The pointing hand gives the shown position's hint, then play resumes there.
    s.mNoPause = false;
    sound.events.clear();
    s.requestHint();
    s.resumeReview();
    EXPECT_FALSE(s.mReviewMode);
    EXPECT_EQ(host.calls.back(), "resume");
    GamePosition end;
    end.setToEnd(&s.getGame());
    EXPECT_EQ(end, shown);
    EXPECT_LT(s.getGame().getNumCardsPlayed(), cards);
}

} // namespace
