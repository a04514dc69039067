// The program's own seats at seat 0 (the Schieber, Differenzler and Molotow
// table views) on a recording renderer, without main window: every game type
// started by the controller in autoplay runs to its end with the referee's totals.
#include <gtest/gtest.h>

#include <string>

#include "CommonGame.h"
#include "DiffPlayer.h"
#include "MoGame.h"
#include "MoTableManager.h"
#include "SchieberPlayer.h"
#include "TableSeats.h"
#include "ViewFixture.h"
#include "diffGame.h"
#include "jsGame.h"

namespace {

struct SeatCase {
    const char* name;
    int gameType;
    void (*rules)(CommonGame&);
};

void schieber(CommonGame& g) { g.mSchieberRules.winPoints = 1000; }
void coiffeur8(CommonGame& g) { g.mCoiffeurRules.initCoiffeur8(); }
void coiffeur10(CommonGame& g) { g.mCoiffeurRules.initCoiffeur10(); }
void diffOpen(CommonGame& g) {
    g.mDiffRules.openCalls = true;
    g.mDiffRules.numRounds = 3;
}
void diffHidden(CommonGame& g) {
    g.mDiffRules.openCalls = false;
    g.mDiffRules.numRounds = 3;
}
void molotow(CommonGame& g) { g.mMoRules.numRounds = 3; }

class TableSeatGames : public ViewTest, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(TableSeatGames, AutoplayOnTheTableViewRunsToTheEnd) {
    const SeatCase& c = GetParam();
    JassInterface::noPauseDefault = true;
    CommonGame game;
    JassInterface* view = nullptr;
    game.setSeatFactory([&](int gameType, int* strikes) {
        MadeSeat made = makeTableSeat(gameType, strikes);
        view = made.view;
        view->setRenderer(&renderer);
        view->setSound(&sound);
        view->setWallClock(&clock);
        return std::move(made.seat);
    });
    c.rules(game);
    HumanSeat* seat = game.startInteractiveGame(c.gameType, 99, 0);
    ASSERT_NE(seat, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->mNoPause);
    for (int i = 0; i < 400000 && !game.mTableManager->isFinished(); i++) {
        game.processMessages();
        view->frameStep();
        renderer.frame();
    }
    ASSERT_TRUE(game.mTableManager->isFinished()) << "stalled: an answer was refused or never given";
    // What is still queued reaches the seat's record.
    for (int i = 0; i < 20000 && !view->queue().empty(); i++) {
        view->frameStep();
        renderer.frame();
    }
    const Game& shown = seat->shownGame();
    EXPECT_GE(shown.getNumRounds(), 3);
    EXPECT_EQ(shown.getRound().getCurrentCard(), 36);
    const Player& other = *game.mPlayers[1];
    if (auto* s = dynamic_cast<const SchieberPlayer*>(&other)) {
        const auto& mine = dynamic_cast<const jsGame&>(shown);
        EXPECT_EQ(mine.points[0], s->getGame().points[0]);
        EXPECT_EQ(mine.points[1], s->getGame().points[1]);
    } else if (auto* d = dynamic_cast<const DiffPlayer*>(&other)) {
        const auto& mine = dynamic_cast<const diffGame&>(shown);
        for (int p = 0; p < 4; p++) EXPECT_EQ(mine.totalDiff[p], d->getGame().totalDiff[p]);
    } else {
        const auto& mine = dynamic_cast<const MoGame&>(shown);
        const auto& ref = static_cast<const MoTableManager&>(*game.mTableManager).getGame();
        for (int p = 0; p < 4; p++) EXPECT_EQ(mine.pointsTotal[p], ref.pointsTotal[p]);
    }
    JassInterface::noPauseDefault = false;
}

INSTANTIATE_TEST_SUITE_P(Types, TableSeatGames,
                         ::testing::Values(SeatCase{"Schieber", gtSchieber, schieber},
                                           SeatCase{"Coiffeur8", gtCoiffeur, coiffeur8},
                                           SeatCase{"Coiffeur10", gtCoiffeur, coiffeur10},
                                           SeatCase{"DifferenzlerOpen", gtDifferenzler, diffOpen},
                                           SeatCase{"DifferenzlerHidden", gtDifferenzler, diffHidden},
                                           SeatCase{"Molotow", gtMolotow, molotow}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
