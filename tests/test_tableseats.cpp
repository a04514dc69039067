// The program's own seats at seat 0 (the Schieber, Differenzler and Molotow
// table views) on a recording renderer, without main window: every game type
// started by the controller in autoplay runs to its end with the referee's totals.
#include <gtest/gtest.h>

#include <string>

#include "CommonGame.h"
#include "ControllerCases.h"
#include "TableSeats.h"
#include "ViewFixture.h"

namespace {

class TableSeatGames : public ViewTest, public ::testing::WithParamInterface<ControllerCase> {};

TEST_P(TableSeatGames, AutoplayOnTheTableViewRunsToTheEnd) {
    const ControllerCase& c = GetParam();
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
    expectRefereeTotals(game, shown);
    JassInterface::noPauseDefault = false;
}

INSTANTIATE_TEST_SUITE_P(Types, TableSeatGames, controllerCases(), controllerCaseName);

} // namespace
