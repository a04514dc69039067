// The real main window under Xvfb: navigating a game played by autoplay in cheat
// play, resuming from an earlier round, the screen mode and the manual.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <fstream>
#include <string>

#include "HelpPage.h"
#include "JassInterface.h"
#include "JassResources.h"
#include "MainFrame.h"
#include "TextProvider.h"
#include "WxTestBase.h"
#include "jsHand.h"

namespace {

// Turns a hand into a set with one bit per card number, so two hands compare equal whatever the
// order of their slots. Cards 0 and 5 give 1 + 32 = 33; empty slots add nothing, and an undealt
// hand gives 0.
uint64_t cardSet(const jsHand& hand) {
    uint64_t bits = 0;
    for (int c : hand.cards)
        if (jsIsCard(c)) bits |= uint64_t{1} << c;
    return bits;
}

// One program start and one frame serve all tests of this suite. State therefore passes from test
// to test, and a test that changes a shared switch or setting puts it back.
class MainReview : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        home = makeTempHome();
        // Read after makeTempHome(), and it must be set by then, since a std::string cannot be
        // built from a null pointer.
        const std::string config = std::string(getenv("XDG_CONFIG_HOME"));
        std::filesystem::create_directories(config);
        // The unnamed stream closes at the end of this statement, so the settings are completely
        // on disk before init() runs.
        std::ofstream(config + "/jass.conf") << "[Global]\nAnimationSpeed=10\n[Rules]\nSchieberAutoSuit=1\n";
        static int argc = 1;
        static char name[] = "test_mainreview";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        wxTheApp->CallOnInit();
        const char* const args[] = {name};
        ASSERT_TRUE(JassResources::getInstance().init(1, args));
        frame = new MainFrame();
        frame->Show();
        ASSERT_TRUE(frame->initTable());
    }
    static void TearDownTestSuite() {
        if (frame != nullptr) frame->Destroy();
        // The destroyed frame gets its remaining events handled before the home folder is taken
        // away.
        for (int i = 0; i < 10; i++) wxYield();
        removeTempHome(home);
    }
    // Game steps until the view's record has the rounds, the last one dealt.
    static bool playUntilRounds(int rounds) {
        JassInterface* view = frame->view();
        for (int i = 0; i < 60000; i++) {
            const Game* g = view->mShownGame;
            // A round can be counted before its cards are dealt, so seat 0 must also hold a card.
            // If the record is already that far, no step is made.
            if (g != nullptr && g->getNumRounds() >= rounds && cardSet(g->getRound().getDealtHand(0)) != 0) return true;
            frame->gameStep();
        }
        return false;
    }

    static inline MainFrame* frame = nullptr;
    static inline std::filesystem::path home;
};

TEST_F(MainReview, NavigateByTheStepTableOnlyInCheatPlayThenResumeDealsTheSame) {
    JassInterface::noPauseDefault = true;
    frame->startGame(gtSchieber);
    JassInterface* view = frame->view();
    ASSERT_NE(view, nullptr);
    view->setPlayMode(false, true);
    ASSERT_TRUE(playUntilRounds(4));
    JassInterface::noPauseDefault = false;
    const Game& record = *view->mShownGame;
    uint64_t third[4];
    // Rounds count from 0, so index 2 is the third round, the one that must come back the same
    // after resuming.
    for (int p = 0; p < 4; p++) third[p] = cardSet(record.getRound(2).getDealtHand(p));
    const int cards = record.getNumCardsPlayed();

    // Each step against the position operations; steps outside -3..+3 only re-show.
    GamePosition expected = frame->viewedPosition();
    for (int step : {-3, 2, 2, 1, 1, -1, 36, -36, 3, -2, -1, 0, -3, 2}) {
        switch (step) {
        case -3: expected.reset(); break;
        case -2: expected.backToRoundStart(record); break;
        case -1: expected.backToPlayer(record, 0); break;
        case 1: expected.forwardToPlayer(record, 0); break;
        case 2: expected.forwardToRoundStart(record); break;
        case 3: expected.setToEnd(&record); break;
        default: break;
        }
        // Stepping may lead past either end of the record; both sides of the comparison are held
        // within it.
        expected.clamp(record);
        // Switched off before each step, so the check below shows that navigate() itself turns
        // review on, even for steps that do not move.
        view->setReviewMode(false);
        frame->navigate(step);
        EXPECT_TRUE(view->mReviewMode) << step;
        EXPECT_EQ(frame->viewedPosition(), expected) << step;
        EXPECT_EQ(view->mShownPosition, expected) << step;
    }
    // The live game stands while reviewing.
    for (int i = 0; i < 200; i++) frame->gameStep();
    // Two hundred game steps would have played cards if the referee were not held back by the
    // review.
    EXPECT_EQ(record.getNumCardsPlayed(), cards);
    EXPECT_EQ(frame->viewedPosition(), expected);

    // Serious play: nothing moves.
    view->setReviewMode(false);
    view->setPlayMode(true, true);
    frame->navigate(-3);
    EXPECT_FALSE(view->mReviewMode);
    EXPECT_EQ(frame->viewedPosition(), expected);
    view->setPlayMode(false, true);

    // Resume from the start of round 2: round 3 is dealt as before.
    ASSERT_EQ(expected, (GamePosition{1, 0, 0}));
    frame->resumeFromPosition();
    view->setReviewMode(false);
    // Resuming cuts off the later rounds: of four only two remain, and the third is dealt anew.
    EXPECT_EQ(view->mShownGame->getNumRounds(), 2);
    JassInterface::noPauseDefault = true;
    // The view already exists, so its own flag is set along with the default.
    view->mNoPause = true;
    // The other seats' hands of round 3 are known once it is played.
    ASSERT_TRUE(playUntilRounds(4));
    for (int p = 0; p < 4; p++)
        EXPECT_EQ(cardSet(view->mShownGame->getRound(2).getDealtHand(p)), third[p]) << "seat " << p;
    JassInterface::noPauseDefault = false;
}

TEST_F(MainReview, Toggle3DChangesTheMainRendererAndTheSetting) {
    JassResources& res = JassResources::getInstance();
    const int before = res.mRenderMode;
    const bool was3d = frame->renderer().is3d();
    frame->toggle3D();
    // Written relative to the mode found at the start, because the shared frame may come from
    // another test in either mode.
    EXPECT_EQ(res.mRenderMode, before == 1 ? 0 : 1);
    EXPECT_EQ(frame->renderer().is3d(), res.mRenderMode == 1);
    EXPECT_NE(frame->renderer().is3d(), was3d);
    // The second toggle checks the way back and also restores the setting for the tests that
    // follow.
    frame->toggle3D();
    EXPECT_EQ(res.mRenderMode, before == 1 ? 1 : 0);
}

TEST_F(MainReview, HelpFindsThePageOfBothLanguages) {
    JassResources& res = JassResources::getInstance();
    for (int language : {0, 1}) {
        // The name of the page is itself a text of the language, so the texts have to be loaded
        // before it is looked up.
        ASSERT_TRUE(res.loadTexts(language));
        const wxString page = TextProvider::getInstance().getText("HELP_FILE");
        // An empty address means that the page was not found in the resource folder.
        EXPECT_FALSE(helpPageAddress(res.getResourceFolder(), page).empty()) << language << " " << page;
    }
}

} // namespace
