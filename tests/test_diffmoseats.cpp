#include <gtest/gtest.h>

#include "DiffInterface.h"
#include "DiffJasserAdapter.h"
#include "DiffMessage.h"
#include "DiffTableManager.h"
#include "MoComputerPlayer.h"
#include "MoInterface.h"
#include "MoMessage.h"
#include "MoTableManager.h"
#include "ViewFixture.h"

#include <memory>

namespace {

void addSeatTexts(JassResources& res) {
    res.mTexts["DIALOG_CALL"] = "Call: %i";
    res.mTexts["DIALOG_CALL_STATS"] = "Called %i, made %i, off %i";
    res.mTexts["DEFFERENZLER_INFO"] = "Differenzler, round %i: %i / %i / %i / %i";
    res.mTexts["MOLOTOW_SUIT"] = "Weis: %i Table: %i";
    res.mTexts["MOLOTOW_PLAYED"] = "Played: %i";
    res.mTexts["MOLOTOW_TOTAL"] = "Total: %i";
    res.mTexts["MOLOTOW_INFO"] = "Molotow, round %i: %i / %i / %i / %i";
}

template <class Seat> class SeatTest : public TempHomeTest {
public:
    void frameOnce() { frame(); }

protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        setViewSettings(res());
        addSeatTexts(res());
        JassResources::installStore();
        JassInterface::noPauseDefault = false;
    }
    void TearDown() override {
        view.reset();
        JassInterface::noPauseDefault = false;
        TempHomeTest::TearDown();
    }
    static JassResources& res() { return JassResources::getInstance(); }

    Seat& makeView(SchieberMessageHandler* table, int place) {
        view = std::make_unique<Seat>();
        view->setTable(table, place);
        view->setRenderer(&renderer);
        view->setSound(&sound);
        view->setWallClock(&clock);
        view->setLogger(&logger);
        return *view;
    }
    void frame() {
        view->frameStep();
        renderer.frame();
    }

    RecordingRenderer renderer;
    RecordingSound sound;
    RecordingLogger logger;
    FakeClock clock;
    RecordingListener table;
    std::unique_ptr<Seat> view;
};

using DiffSeatTest = SeatTest<DiffInterface>;
using MoSeatTest = SeatTest<MoInterface>;

TEST_F(DiffSeatTest, CallKeysOnlyDuringTheEntry) {
    DiffInterface& v = makeView(&table, 0);
    v.onKey('5');
    EXPECT_EQ(v.enteredCall(), 0);
    v.showCallPanel(-1, 0);
    EXPECT_EQ(v.mDialogState, callEntry);
    EXPECT_EQ(renderer.state({jrSliderButton, 0}), jrActive);
    for (int k : {'1', '5', '8'}) v.onKey(k);
    EXPECT_EQ(v.enteredCall(), 8);
    v.onKey(8);
    EXPECT_EQ(v.enteredCall(), 0);
    v.onKey(324 + 7);
    EXPECT_EQ(v.enteredCall(), 7);
    // Return without a round waiting for the call sends nothing and closes the entry.
    v.onKey(13);
    EXPECT_EQ(v.mDialogState, noDialog);
    EXPECT_EQ(table.size(), 0u);
    v.onKey('3');
    EXPECT_EQ(v.enteredCall(), 7);
}

TEST_F(DiffSeatTest, CallPanelAfterTheOwnCall) {
    DiffInterface& v = makeView(&table, 0);
    v.showCallPanel(-1, 40);
    renderer.frame();
    v.showCallPanel(40, 12);
    EXPECT_EQ(renderer.state({jrSliderButton, 0}), jrHidden);
    EXPECT_EQ(renderer.state({jrSliderNeedle, 0}), jrShown);
    ASSERT_FALSE(renderer.movesOf({jrSliderPanel, 0}).empty());
    EXPECT_EQ(renderer.movesOf({jrSliderPanel, 0}).back().to.type, jrPosLowerRight);
    const size_t moves = renderer.movesOf({jrSliderPanel, 0}).size();
    v.showCallPanel(40, 30); // already in this form: no second move
    EXPECT_EQ(renderer.movesOf({jrSliderPanel, 0}).size(), moves);
}

// Plays a game at a real referee: the view at seat 0 in autoplay, three
// computer seats; `check` runs after every step. False when it stalls.
template <class Referee, class Computer, class View, class Rules, class Check>
bool playAtReferee(SeatTest<View>& t, View& v, Referee& referee, const Rules& rules, uint64_t seed, Check check) {
    std::unique_ptr<Computer> others[3];
    referee.setPlayer(0, &v, true);
    for (int p = 1; p < 4; p++) {
        others[p - 1] = std::make_unique<Computer>();
        referee.setPlayer(p, others[p - 1].get(), true);
        others[p - 1]->setTable(&referee, p);
    }
    referee.setSeed(seed);
    referee.startGame(rules, int(seed % 4));
    for (int step = 0; step < 200000; step++) {
        if (referee.isFinished() && v.queue().empty()) return true;
        referee.processMessages();
        t.frameOnce();
        check();
    }
    return false;
}

// A Differenzler view that keeps at every round end the title its sheet set
// and its record's totals.
class CheckedDiffView : public DiffInterface {
public:
    struct End {
        wxString title;
        int64_t totals[4];
    };
    std::vector<End> ends;

protected:
    void handleEndRound() override {
        DiffInterface::handleEndRound();
        ends.push_back({mTitle, {mGame.totalDiff[0], mGame.totalDiff[1], mGame.totalDiff[2], mGame.totalDiff[3]}});
    }
};

struct DiffEnds : SchieberMessageHandler {
    std::vector<std::vector<int>> diffs;
    void handleSchieberMessage(const SchieberMessage* msg, int) override {
        if (msg->type != notifyDiffEndRound) return;
        const auto& m = static_cast<const SchieberMessageNotifyDiffEndRound&>(*msg);
        diffs.push_back({m.diff[0], m.diff[1], m.diff[2], m.diff[3]});
    }
};

using DiffGameTest = SeatTest<CheckedDiffView>;

TEST_F(DiffGameTest, GamesFinishWithTheSheetOnTheRecordsTotals) {
    for (bool open : {true, false}) {
        JassInterface::noPauseDefault = true;
        DiffTableManager referee;
        referee.reset(true);
        DiffEnds ends;
        referee.addListener(&ends);
        CheckedDiffView& v = makeView(&referee, 0);
        diffRules rules;
        rules.openCalls = open;
        rules.callBonus = open;
        rules.bonus = 10;
        rules.bonusNullTrick = 10;
        rules.numRounds = 3;
        ASSERT_TRUE((playAtReferee<DiffTableManager, DiffJasserAdapter>(*this, v, referee, rules, open ? 3 : 4,
                                                                        [] {})))
            << open;
        ASSERT_EQ(v.ends.size(), 3u);
        ASSERT_EQ(ends.diffs.size(), 3u);
        int64_t sum[4] = {};
        for (size_t r = 0; r < 3; r++) {
            for (int s = 0; s < 4; s++) sum[s] += ends.diffs[r][s];
            for (int s = 0; s < 4; s++) EXPECT_EQ(v.ends[r].totals[s], sum[s]);
            EXPECT_EQ(v.ends[r].title, wxString::Format("Differenzler, round %i: %i / %i / %i / %i", int(r) + 1,
                                                        int(sum[0]), int(sum[1]), int(sum[2]), int(sum[3])));
        }
        // Autoplay answered every call at once: the entry never stayed open.
        EXPECT_NE(v.mDialogState, callEntry);
        int positions = 0;
        for (int p = 1; p <= 4; p++) positions += sound.count("position " + std::to_string(p));
        EXPECT_EQ(positions, 1);
        sound.events.clear();
        view.reset();
    }
    EXPECT_EQ(JassResources::readCounter("/Stats/differplayed"), 2);
}

// A Molotow view that compares at every trick end the totals its sheet shows
// with the ones its record booked.
class CheckedMoView : public MoInterface {
public:
    int checks = 0;
    std::vector<std::string> mismatches;

protected:
    void handleEndTrick() override {
        MoInterface::handleEndTrick();
        const wxString expected = wxString::Format("Molotow, round %i: %i / %i / %i / %i", mGame.numRounds,
                                                   mGame.pointsTotal[0], mGame.pointsTotal[1], mGame.pointsTotal[2],
                                                   mGame.pointsTotal[3]);
        checks++;
        if (mTitle != expected) mismatches.push_back((mTitle + " / " + expected).utf8_string());
    }
};

using MoGameTest = SeatTest<CheckedMoView>;

TEST_F(MoGameTest, GamesFinishWithTheBookedTotals) {
    JassInterface::noPauseDefault = true;
    res().mRules.molotowAutoSuit = 1;
    for (uint64_t seed : {5u, 6u, 7u}) {
        MoTableManager referee;
        referee.reset(true);
        CheckedMoView& v = makeView(&referee, 0);
        MoRules rules;
        rules.numRounds = 2;
        ASSERT_TRUE((playAtReferee<MoTableManager, MoComputerPlayer>(*this, v, referee, rules, seed, [] {})));
        EXPECT_EQ(v.checks, 18);
        EXPECT_TRUE(v.mismatches.empty()) << seed << ": " << v.mismatches.front();
        EXPECT_EQ(v.getGame().numRounds, 2);
        // The Weis questions were answered at once: no dialog was shown.
        EXPECT_TRUE(renderer.dialogs.empty());
        view.reset();
    }
    EXPECT_EQ(JassResources::readCounter("/Stats/moloplayed"), 3);
}

} // namespace
