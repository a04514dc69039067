/*
 * Checks the game log at three points: the plain logger accepts lines without needing a window,
 * the log window works out how many of the newest lines to keep, and a seat passes its lines to
 * its logger.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DiffMessage.h"
#include "MoMessage.h"
#include "JassLogWindow.h"
#include "ViewFixture.h"

namespace {

TEST(GameLog, PlainLoggerTakesEveryLineAndKeepsNone) {
    JassLogger logger;
    logger.addLine("line", *wxBLACK, *wxWHITE);
    logger.addEntry(LogEntry{"entry", wxColour(1, 2, 3), *wxRED});
    const LogEntry fresh;
    EXPECT_TRUE(fresh.text.empty());
    EXPECT_EQ(fresh.background, *wxWHITE);
    EXPECT_EQ(fresh.foreground, *wxBLACK);
}

TEST(GameLog, WindowKeepsTheLinesThatFit) {
    struct Case {
        const char* name;
        std::vector<int> heights;  // oldest first
        int area;
        size_t kept;
    };
    // Partly visible lines count: the newest, 300 high in an area of 200, is kept alone. Twelve
    // lines of 12 make only 144, so each takes more room than its height.
    const Case cases[] = {
        {"the twelfth-newest line is cut off", std::vector<int>(20, 12), 200, 12},
        {"all fit", std::vector<int>(5, 12), 200, 5},
        {"exactly full keeps all", std::vector<int>(10, 14), 200, 10},
        {"one line too high", {12, 12, 300}, 200, 1},
        {"no lines", {}, 200, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(JassLogWindow::keptLines(c.heights, c.area), c.kept) << c.name;
}

class ViewLogTest : public ViewTest {};

TEST_F(ViewLogTest, LinesGoToTheLoggerInBlackOnTheirBackground) {
    makeSeat(0, false);
    ASSERT_EQ(logger.lines.size(), 1u);
    EXPECT_EQ(logger.lines[0].text, "Welcome to Velmora");
    seat->logLine("hello", wxColour(1, 2, 3));
    EXPECT_EQ(logger.lines.back().foreground, *wxBLACK);
    EXPECT_EQ(logger.lines.back().background, wxColour(1, 2, 3));
    // Without a logger the lines are dropped.
    seat->mLogger = nullptr;
    seat->logLine("gone", *wxWHITE);
    seat->onEndOfGame();
    // The two are the welcome line from makeSeat and "hello".
    EXPECT_EQ(logger.lines.size(), 2u);
}

}  // namespace
