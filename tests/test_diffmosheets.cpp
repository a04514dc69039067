/*
 * Lays out the Differenzler and Molotow score sheets on a BoardDrawing and reads the recorded draw
 * commands back to check texts, places and colours. Most Differenzler tests get their record from
 * playDiff, which runs a whole game at a real referee, and then lay out the sheet at a chosen
 * GamePosition. The Molotow totals are checked during play instead, inside a seat's own trick-end
 * handler. The text patterns sit in shared resources, so loadTexts has to run before a sheet is
 * laid out.
 */
#include <gtest/gtest.h>

#include "DiffJasserAdapter.h"
#include "DiffMessage.h"
#include "DiffScoreSheet.h"
#include "DiffTableManager.h"
#include "JassResources.h"
#include "MoComputerPlayer.h"
#include "MoScoreSheet.h"
#include "MoTableManager.h"
#include "SeatedTable.h"
#include "SheetFixtures.h"

#include <cstdlib>
#include <vector>

namespace {

// Assigns the whole map, so texts loaded before are gone. The expected strings in the tests repeat
// these patterns.
void loadTexts() {
    JassResources::getInstance().mTexts = {
        {"DEFFERENZLER_INFO", "Differenzler, round %i: %i / %i / %i / %i"},
        {"MOLOTOW_SUIT", "Weis: %i Table: %i"},
        {"MOLOTOW_PLAYED", "Played: %i"},
        {"MOLOTOW_TOTAL", "Total: %i"},
        {"MOLOTOW_INFO", "Molotow, round %i: %i / %i / %i / %i"},
    };
}

// By the formulas used below this gives a label column of 44, four seat columns of 89 and rows of
// 40.
const wxRect board(0, 0, 400, 520);

// A Differenzler seat that keeps, at every round end, its record and the
// referee's penalties of the round.
class KeepingSeat : public DiffJasserAdapter {
public:
    std::vector<diffGame> roundEnds;

protected:
    // Copies the record after the base handler has booked the round, so roundEnds[r] holds the
    // totals with rounds 0 to r included.
    void handleEndRound() override {
        DiffJasserAdapter::handleEndRound();
        roundEnds.push_back(mGame);
    }
};

// What seat 0 and the referee know of one game: the final record, its copies at each round end,
// and the referee's penalties. refereeDiffs[r][s] is the penalty of seat s in round r alone and
// has to be added up for a total.
struct DiffPlayed {
    diffGame record;
    std::vector<diffGame> roundEnds;
    std::vector<std::vector<int>> refereeDiffs;
};

// Takes the numbers from the referee's own messages, so they do not depend on the seat's record
// they are compared with.
struct DiffEndListener : SchieberMessageHandler {
    std::vector<std::vector<int>> diffs;
    void handleSchieberMessage(const SchieberMessage* msg, int) override {
        if (msg->type != notifyDiffEndRound) return;
        const auto& m = static_cast<const SchieberMessageNotifyDiffEndRound&>(*msg);
        diffs.push_back({m.diff[0], m.diff[1], m.diff[2], m.diff[3]});
    }
};

diffRules diffRulesOf(bool open, int rounds) {
    diffRules rules;
    rules.openCalls = open;
    rules.callBonus = open;
    rules.bonus = 10;
    // Differs from the bonus of 10, so the two kinds can be told apart in a cell.
    rules.bonusNullTrick = 15;
    rules.numRounds = rounds;
    return rules;
}

DiffPlayed playDiff(const diffRules& rules, uint64_t seed) {
    SeatedTable<DiffTableManager, KeepingSeat> table(seed);
    DiffEndListener ends;
    // Added before the start, so that no round end is missed.
    table.referee->addListener(&ends);
    table.start(rules, int(seed % 4), seed);
    EXPECT_TRUE(table.run()) << seed;
    return {table.seats[0]->getGame(), table.seats[0]->roundEnds, ends.diffs};
}

// The text commands of a sheet between two heights.
std::vector<DrawCommand> textsIn(const BoardDrawing& d, int top, int bottom) {
    // The lower bound is excluded, so bands that touch do not share a text.
    std::vector<DrawCommand> out;
    for (const DrawCommand& c : d.commands())
        if (c.kind == DrawCommand::text && c.y >= top && c.y < bottom) out.push_back(c);
    return out;
}

// The cell texts of the row whose label is `label` (the label itself left out).
std::vector<DrawCommand> rowCells(const BoardDrawing& d, const wxString& label, const wxRect& area) {
    // A label counts only inside this left column, since a cell may carry the same text: a penalty
    // of 2 must not pass for the label of round 2.
    const int L = int(area.width * 0.11);
    const DrawCommand* found = nullptr;
    for (const DrawCommand& c : d.commands())
        if (c.kind == DrawCommand::text && c.string == label && c.x < area.x + L) found = &c;
    EXPECT_NE(found, nullptr) << label;
    // An empty list lets the caller's check of the size end the test, instead of reading through a
    // null pointer.
    if (found == nullptr) return {};
    std::vector<DrawCommand> cells;
    // The band runs from 3 above the label to 30 below, which stays short of the next row at 40.
    // Larger texts are left out, and so is a "= " text that lies more than 21 below the label.
    for (const DrawCommand& c : textsIn(d, found->y - 3, found->y + 30))
        if (c.x >= area.x + L && c.size <= 13 && !(c.string.StartsWith("= ") && c.y > found->y + 8 + 13))
            cells.push_back(c);
    return cells;
}

DiffSheet diffSheet(BoardDrawing& d, const diffGame& g, GamePosition p, bool inViewer = false, int own = 0,
                    const wxRect& area = board) {
    return layoutDiffSheet(d, g, p, area, inViewer, own);
}

TEST(DiffSheet, TotalsFollowTheRecordAndTheReferee) {
    loadTexts();
    FixedMeasurer m;
    for (bool open : {true, false}) {
        const DiffPlayed game = playDiff(diffRulesOf(open, 12), open ? 5 : 6);
        ASSERT_EQ(game.roundEnds.size(), 12u);
        ASSERT_EQ(game.refereeDiffs.size(), 12u);
        for (size_t r = 0; r < game.roundEnds.size(); r++) {
            const diffGame& g = game.roundEnds[r];
            // A new drawing for each round, because the commands of an earlier layout would still
            // be found in an old one.
            BoardDrawing d(m);
            // Trick 8 with four cards is the end of the round, so round r already counts in full.
            const DiffSheet sheet = diffSheet(d, g, GamePosition{int(r), 8, 4});
            int sum[4] = {};
            for (size_t k = 0; k <= r; k++)
                for (int s = 0; s < 4; s++) sum[s] += game.refereeDiffs[k][s];
            for (int s = 0; s < 4; s++) {
                EXPECT_EQ(sheet.total[s], g.totalDiff[s]) << "round " << r << " seat " << s;
                EXPECT_EQ(sheet.total[s], sum[s]) << "round " << r << " seat " << s;
                EXPECT_NE(d.findText(wxString::Format("%i", sheet.total[s])), nullptr);
            }
            EXPECT_EQ(sheet.title, wxString::Format("Differenzler, round %i: %i / %i / %i / %i", int(r) + 1,
                                                    sheet.total[0], sheet.total[1], sheet.total[2],
                                                    sheet.total[3]));
        }
    }
}

TEST(DiffSheet, ShowsTheLastNineRoundsNumberedByRound) {
    loadTexts();
    FixedMeasurer m;
    const DiffPlayed game = playDiff(diffRulesOf(true, 12), 9);
    BoardDrawing d(m);
    GamePosition end;
    end.setToEnd(&game.record);
    diffSheet(d, game.record, end);
    // Round labels are right-aligned 4 before the end of the label column. A text whose x plus
    // width comes to 44 - 4 = 40 is therefore taken as one.
    const int L = int(board.width * 0.11);
    std::vector<wxString> labels;
    for (const DrawCommand& c : d.commands())
        if (c.kind == DrawCommand::text && c.x + m.measure(c.string, c.size).GetWidth() == board.x + L - 4)
            labels.push_back(c.string);
    ASSERT_EQ(labels.size(), 9u);
    // Of twelve rounds the last nine remain, so the labels run from 4 to 12.
    for (int i = 0; i < 9; i++) EXPECT_EQ(labels[i], wxString::Format("%i", i + 4));
}

TEST(DiffSheet, CurrentRowShowsCallsWhenTheyMayBeShown) {
    loadTexts();
    FixedMeasurer m;
    for (bool open : {true, false}) {
        const DiffPlayed game = playDiff(diffRulesOf(open, 3), 21);
        const diffGame& g = game.record;
        const diffRound& round = g.getRound(1);
        // callRow tells whether the cells show the call with the points. With hidden calls that
        // must wait for the last trick, so the two earlier positions follow the open flag.
        struct Case {
            GamePosition position;
            bool callRow;
        };
        const Case cases[] = {
            {{1, 0, 0}, open},
            {{1, 3, 2}, open},
            {{1, 8, 0}, true},
            {{1, 8, 4}, true},
        };
        for (const Case& c : cases) {
            BoardDrawing d(m);
            diffSheet(d, g, c.position);
            const std::vector<DrawCommand> cells = rowCells(d, "2", board);
            ASSERT_GE(cells.size(), 4u);
            for (int s = 0; s < 4; s++) {
                // The points made up to this position, not those of the whole round. A call of 40
                // with 12 points so far reads "40:12" and "= 28".
                const int points = pointsAtPosition(g, c.position, s, 1);
                if (c.callRow) {
                    EXPECT_NE(d.findText(wxString::Format("%i:%i", round.call[s], points)), nullptr)
                        << open << " " << c.position.trick;
                    EXPECT_NE(d.findText(wxString::Format("= %i", std::abs(round.call[s] - points))), nullptr);
                } else {
                    EXPECT_EQ(cells[s].string, open ? wxString::Format("%i", std::abs(points - round.call[s]))
                                                    : wxString("0"))
                        << open << " " << c.position.trick;
                }
            }
        }
        // Once the next round began the finished row shows penalty and bonus.
        BoardDrawing d(m);
        diffSheet(d, g, GamePosition{2, 0, 0});
        const std::vector<DrawCommand> cells = rowCells(d, "2", board);
        ASSERT_EQ(cells.size(), 4u);
        for (int s = 0; s < 4; s++) {
            const int difference = std::abs(round.points[s] - round.call[s]);
            const int bonus =
                round.callBonusOf(s, g.rules) + round.nullTrickBonusOf(s, g.rules) + round.exactBonusOf(s, g.rules);
            // A call of 40 with 47 points gives "7", and with a bonus of 10 it gives "7-10".
            EXPECT_EQ(cells[s].string, bonus == 0 ? wxString::Format("%i", difference)
                                                  : wxString::Format("%i-%i", difference, bonus));
        }
    }
}

TEST(DiffSheet, ColoursAndTheEngineBonuses) {
    loadTexts();
    FixedMeasurer m;
    DiffPlayed game = playDiff(diffRulesOf(true, 2), 33);
    // A copy whose calls are changed below; the points stay as played, and the sheet works out the
    // penalties from both.
    diffGame g = game.record;
    diffRound& round = g.getRound(0);
    // The seat before the first player calls last, and the call bonus checked below goes to it.
    const jsPlayer last = g.rules.prev[round.getFirstPlayer()];
    auto cellsOf = [&](const diffGame& record) {
        BoardDrawing d(m);
        diffSheet(d, record, GamePosition{1, 0, 0});
        return rowCells(d, "1", board);
    };
    // Every seat 7 off: equal nets are white, also with the call bonus.
    for (int s = 0; s < 4; s++) round.call[s] = round.points[s] >= 7 ? round.points[s] - 7 : round.points[s] + 7;
    // Computed only after the calls are set, because it depends on them. 50 points now have a call
    // of 43, while 5 points have 12, since a call cannot fall below 0.
    const int bonus = diffCallBonus(g.rules, round.call, round.getFirstPlayer(), last);
    std::vector<DrawCommand> cells = cellsOf(g);
    ASSERT_EQ(cells.size(), 4u);
    for (int s = 0; s < 4; s++) {
        if (s == last && bonus > 0) {
            EXPECT_EQ(cells[s].string, wxString::Format("7-%i", bonus));
        } else {
            EXPECT_EQ(cells[s].string, "7") << s;
        }
    }
    if (bonus == 0) {
        for (const DrawCommand& c : cells) EXPECT_EQ(c.colour, BoardDrawing::white);
    }

    // Without the call bonus: two seats exact share the best net, green; the largest red.
    g.rules.callBonus = false;
    // The three seats other than the last caller, whose call stays 7 off from above.
    const jsPlayer a = (last + 1) % 4, b = (last + 2) % 4, far = (last + 3) % 4;
    round.call[a] = round.points[a];
    round.call[b] = round.points[b];
    round.call[far] = round.points[far] >= 40 ? round.points[far] - 40 : round.points[far] + 40;
    cells = cellsOf(g);
    ASSERT_EQ(cells.size(), 4u);
    // An exact call leaves 0 and earns the bonus of 10, a net of -10. The last caller's net lies
    // between that and 40, so it stays white.
    EXPECT_EQ(cells[a].string, "0-10");
    EXPECT_EQ(cells[a].colour, BoardDrawing::green);
    EXPECT_EQ(cells[b].colour, BoardDrawing::green);
    EXPECT_EQ(cells[far].string, "40");
    EXPECT_EQ(cells[far].colour, BoardDrawing::red);
    EXPECT_EQ(cells[last].colour, BoardDrawing::white);
}

TEST(DiffSheet, AWideCellShrinksAndMovesDown) {
    loadTexts();
    FixedMeasurer m;
    const DiffPlayed game = playDiff(diffRulesOf(true, 1), 3);
    const wxRect narrow(0, 0, 120, 260);
    BoardDrawing d(m);
    diffSheet(d, game.record, GamePosition{0, 8, 4}, false, 0, narrow);
    // The label column is 13 wide, which leaves (120 - 13) / 4 = 26 for a seat. The rows are 260 /
    // 13 = 20 high, so the row of the first round starts at 40.
    const int C = (narrow.width - int(narrow.width * 0.11)) / 4;
    const int rowY = narrow.y + 2 * (narrow.height / 13);
    int shrunk = 0;
    for (const DrawCommand& c : d.commands()) {
        if (c.kind != DrawCommand::text || c.string.Find(':') == wxNOT_FOUND) continue;
        EXPECT_LT(m.measure(c.string, c.size).GetWidth(), C) << c.string;
        EXPECT_GE(c.size, 5);
        // A text loses height at the top and keeps its foot: at size 9 it moves 4 down, to 40 + 3
        // + 4 = 47.
        EXPECT_EQ(c.y, rowY + 3 + (13 - c.size)) << c.string;
        if (c.size < 13) shrunk++;
    }
    // Without this the test would also pass if every text fitted at full size.
    EXPECT_GT(shrunk, 0);
}

TEST(DiffSheet, ViewerCountsTheCurrentCallsZeroInTheFirstTrick) {
    loadTexts();
    FixedMeasurer m;
    const DiffPlayed game = playDiff(diffRulesOf(true, 2), 12);
    // The second round with three cards in its first trick. The viewer's sheet then shows 0 in
    // place of each call, whatever the record says.
    const GamePosition p{1, 0, 3};
    BoardDrawing d(m);
    diffSheet(d, game.record, p, true);
    for (int s = 0; s < 4; s++)
        EXPECT_NE(d.findText(wxString::Format("0:%i", pointsAtPosition(game.record, p, s, 1))), nullptr);
}

TEST(SheetPlaces, TiesShareTheBetterPlace) {
    struct Case {
        int total[4];
        int own;
        int place;
    };
    const Case cases[] = {
        {{10, 5, 5, 20}, 1, 0}, {{10, 5, 5, 20}, 2, 0},  {{5, 10, 10, 1}, 1, 2},
        {{5, 10, 10, 1}, 2, 2}, {{7, 7, 7, 7}, 3, 0},    {{3, 2, 1, 0}, 0, 3},
        {{3, 2, 1, 0}, -1, 3},
    };
    // The place is the number of smaller totals: in 5, 10, 10, 1 both tens have two below them and
    // share place 2. With 3, 2, 1, 0 an own seat of -1 gives 3, the same as seat 0.
    for (const Case& c : cases) EXPECT_EQ(placeOf(c.total, c.own), c.place) << c.own;
    const int totals[4] = {5, 10, 10, 1};
    int order[4];
    rankOrder(totals, order);
    // order[i] is the seat at place i, so seat 3 with its total of 1 comes first.
    EXPECT_EQ(order[0], 3);
    EXPECT_EQ(order[1], 0);
    // Which of the two tied seats comes first is left open, so the totals are compared and not the
    // seats.
    EXPECT_EQ(totals[order[2]], 10);
    EXPECT_EQ(totals[order[3]], 10);
}

// A Molotow seat that lays out its sheet at every trick end.
class MoSheetSeat : public MoComputerPlayer {
public:
    int checks = 0;
    // Turns true at the first difference and stays so; the test expects it to be false at the end.
    bool tally = false;

protected:
    // The base handler books the trick first; only then can the sheet and the record agree. The
    // sheet must return the totals and also draw them.
    void handleEndTrick() override {
        MoComputerPlayer::handleEndTrick();
        FixedMeasurer m;
        BoardDrawing d(m);
        GamePosition end;
        end.setToEnd(&mGame);
        const MoSheet sheet = layoutMoSheet(d, mGame, end, board, 0);
        for (int s = 0; s < 4; s++) {
            if (sheet.total[s] != mGame.pointsTotal[s]) tally = true;
            if (d.findText(wxString::Format("Total: %i", mGame.pointsTotal[s])) == nullptr) tally = true;
        }
        checks++;
    }
};

TEST(MoSheet, TotalsEqualTheBookedOnesAtEveryTrickEnd) {
    loadTexts();
    for (uint64_t seed = 1; seed <= 4; seed++) {
        SeatedTable<MoTableManager, MoSheetSeat> table(seed);
        MoRules rules;
        rules.numRounds = 3;
        table.start(rules, int(seed % 4), seed * 3);
        ASSERT_TRUE(table.run());
        // Three rounds of nine tricks make 27 layouts, which shows that the comparison really ran.
        EXPECT_EQ(table.seats[0]->checks, 27);
        EXPECT_FALSE(table.seats[0]->tally) << seed;
    }
}

TEST(MoSheet, ColoursByRoundAndPlace) {
    loadTexts();
    FixedMeasurer m;
    // A new game: every score 0, so seat 0's lines are green and none red;
    // the totals still green at place 0 and red at place 3.
    MoGame fresh;
    fresh.newGame(MoRules(), 1);
    BoardDrawing d(m);
    const MoSheet sheet = layoutMoSheet(d, fresh, GamePosition{0, 0, 0}, board, 2);
    EXPECT_EQ(sheet.rank, 0);
    std::vector<DrawCommand> played, totals;
    for (const DrawCommand& c : d.commands()) {
        if (c.kind != DrawCommand::text) continue;
        if (c.string.StartsWith("Played")) played.push_back(c);
        // The Weis text also contains "Table", but it starts with "Weis", so it does not get in
        // here.
        if (c.string.StartsWith("Total")) totals.push_back(c);
    }
    ASSERT_EQ(played.size(), 4u);
    ASSERT_EQ(totals.size(), 4u);
    EXPECT_EQ(played[0].colour, BoardDrawing::green); // place 0 is seat 0
    for (int i = 1; i < 4; i++) EXPECT_EQ(played[i].colour, BoardDrawing::white);
    EXPECT_EQ(totals[0].colour, BoardDrawing::green);
    EXPECT_EQ(totals[1].colour, BoardDrawing::white);
    EXPECT_EQ(totals[3].colour, BoardDrawing::red);
    EXPECT_EQ(sheet.title, "Molotow, round 1: 0 / 0 / 0 / 0");
    ASSERT_EQ(sheet.layout.profiles.size(), 4u);
    EXPECT_FLOAT_EQ(sheet.layout.profiles[3].y, 0.5f - 0.9f);
}

} // namespace
