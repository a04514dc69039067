// The Schieber and Coiffeur sheets as drawing commands, the Coiffeur buttons and
// the reckoning of matches, mountain prize, winners and Weis counters.
#include "SheetFixtures.h"
#include "WxTestBase.h"

namespace {

// Any count other than 10 gets the eight-variant rules, so callers pass just 8 or 10.
jsRules coiffeurRules(int variants) {
    jsRules r;
    if (variants == 10)
        r.initCoiffeur10();
    else
        r.initCoiffeur8();
    return r;
}

// The position is worked out from the record as it stands now, so the record has to be complete
// before this is called.
GamePosition endOf(const jsGame& game) {
    GamePosition p;
    p.setToEnd(&game);
    return p;
}

const wxRect board(0, 0, 400, 300);

class Sheets : public ::testing::Test {
protected:
    // Runs before each TEST_F of this fixture. The CoiffeurButtons, Strikes and WeisCounters
    // suites use plain TEST and do without these texts.
    void SetUp() override { loadSheetTexts(); }
    FixedMeasurer measurer;
};

TEST_F(Sheets, SchieberTotalsFollowTheRecordAtEveryRoundEnd) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        const PlayedGame g = playGame(jsRules(), seed);
        // Without this check an empty list of round ends would let the loops below pass without
        // comparing anything.
        ASSERT_FALSE(g.roundEnds.empty());
        for (size_t i = 0; i < g.roundEnds.size(); i++)
            for (int t = 0; t < 2; t++)
                EXPECT_EQ(g.roundEnds[i].totals[t], g.roundEnds[i].points[t])
                    << "seed " << seed << " round " << i << " team " << t;
    }
}

TEST_F(Sheets, CoiffeurCellsFollowTheRecordAtTheEnd) {
    for (int variants : {8, 10})
        for (uint64_t seed : {5u, 6u}) {
            const PlayedGame g = playGame(coiffeurRules(variants), seed);
            // Sized for the largest variant set and left uninitialised. coiffeurCells fills it,
            // and the loops read just the first `variants` rows.
            int cell[jsMaxCoiffeurVariants][jsNumTeams];
            coiffeurCells(g.record, endOf(g.record), cell);
            for (int v = 0; v < variants; v++)
                for (int t = 0; t < 2; t++) {
                    // -1 stands for a variant the team has not played, which keeps it apart from
                    // one played for 0 points.
                    const int expected = g.record.coiffeurPlayed[v][t] ? g.record.coiffeurPoints[v][t] : -1;
                    EXPECT_EQ(cell[v][t], expected) << variants << " seed " << seed << " variant " << v;
                }
        }
}

TEST_F(Sheets, SchieberSheetColoursTotalsAndTheStrikeLine) {
    const PlayedGame g = playGame(jsRules(), 3);
    const jsGame& game = g.record;
    const GamePosition end = endOf(game);
    const SheetTotals s = gameTotals(game, end);
    // Seed 3 has to give different totals. With equal ones there would be no leader, and both
    // searches for "Total: ..." below would find the same command.
    ASSERT_NE(s.total[0], s.total[1]);
    const int leader = s.total[0] > s.total[1] ? 0 : 1;

    BoardDrawing d(measurer);
    // Two different numbers, so that each team's strike line can be found by its text alone.
    const int strikes[2] = {3, 7};
    const SchieberSheet sheet = layoutSchieberSheet(d, game, end, board, strikes);
    EXPECT_EQ(sheet.leader, leader);
    // Rounds count from 0 in the position but from 1 in the title.
    EXPECT_EQ(sheet.title, wxString::Format("Schieber, round %i: %i to %i", end.round + 1, s.total[0], s.total[1]));
    const DrawCommand* lead = d.findText(wxString::Format("Total: %i", s.total[leader]));
    const DrawCommand* trail = d.findText(wxString::Format("Total: %i", s.total[1 - leader]));
    ASSERT_TRUE(lead && trail);
    EXPECT_EQ(lead->colour, BoardDrawing::green);
    EXPECT_EQ(trail->colour, BoardDrawing::red);
    EXPECT_EQ(lead->size, 24);
    // Team 0 stands above team 1 whichever of them leads, since y grows downwards.
    EXPECT_LT(d.findText("Total: " + wxString::Format("%i", s.total[0]))->y,
              d.findText("Total: " + wxString::Format("%i", s.total[1]))->y);
    for (int t = 0; t < 2; t++) {
        const DrawCommand* line = d.findText(wxString::Format("Strikes: %i", strikes[t]));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->colour, BoardDrawing::yellow);
        EXPECT_EQ(line->x, 240);
    }
    // Every command inside the board, but the divider that reaches to its left edge.
    for (const DrawCommand& c : d.commands()) {
        EXPECT_GE(c.x, 0);
        // The larger x is tested, so a line is covered in whichever direction it was drawn.
        EXPECT_LT(std::max(c.x, c.x2), board.width);
    }

    // A second, empty drawing is needed, as the first one already holds yellow strike lines. A
    // null strikes pointer must leave them out altogether.
    BoardDrawing without(measurer);
    layoutSchieberSheet(without, game, end, board, nullptr);
    for (const DrawCommand& c : without.commands()) EXPECT_NE(c.colour, BoardDrawing::yellow);
}

TEST_F(Sheets, SchieberSheetOfARoundPosition) {
    const PlayedGame g = playGame(jsRules(), 4);
    const jsGame& game = g.record;
    // After three tricks of the first round: the round's trick points so far.
    const GamePosition at = positionAt(0, 2, 4);
    const SheetTotals s = gameTotals(game, at);
    int weis[2], tricks[2], factor;
    // Trick index 2 with four cards down means three complete tricks, hence the 3 here.
    game.rounds[0].getPoints(weis, tricks, factor, game.rules, 3);
    for (int t = 0; t < 2; t++) {
        EXPECT_EQ(s.tricks[t], tricks[t]);
        // The factor applies to Weis and trick points together, while s.tricks above stays
        // unmultiplied. With Weis 20, tricks 45 and factor 2 the total would be 130.
        EXPECT_EQ(s.total[t], (weis[t] + tricks[t]) * factor);
    }
    EXPECT_EQ(s.factor, factor);
    // At the round's start nothing is counted yet.
    const SheetTotals start = gameTotals(game, positionAt(0, 0, 0));
    EXPECT_EQ(start.total[0] + start.total[1], 0);
    BoardDrawing d(measurer);
    layoutSchieberSheet(d, game, positionAt(0, 0, 0), board, nullptr);
    // At 0 to 0 nobody leads, so neither green nor red applies. Both teams have the same text
    // here, and it does not matter which one is found.
    EXPECT_EQ(d.findText("Total: 0")->colour, BoardDrawing::white);
}

TEST_F(Sheets, CoiffeurRowShowsTheRoundsPointsAndTheTotalsTheMultipliedSum) {
    const PlayedGame g = playGame(coiffeurRules(8), 7);
    const jsGame& game = g.record;
    int cell[jsMaxCoiffeurVariants][jsNumTeams];
    coiffeurCells(game, endOf(game), cell);
    // Seed 7 must let team 0 play variant 2, because the row check below divides this cell by its
    // multiplier. An unplayed cell would hold -1.
    ASSERT_GE(cell[2][0], 0);
    BoardDrawing d(measurer);
    const CoiffeurSheet sheet = layoutCoiffeurSheet(d, game, endOf(game), board);
    int sum[2] = {0, 0};
    // Only positive cells are added, so the -1 of an unplayed variant does not lower the sum.
    for (int v = 0; v < 8; v++)
        for (int t = 0; t < 2; t++)
            if (cell[v][t] > 0) sum[t] += cell[v][t];
    EXPECT_EQ(sheet.total[0], sum[0]);
    EXPECT_EQ(sheet.total[1], sum[1]);
    // Variant indexes start at 0, so index 2 is the row with multiplier 3.
    const DrawCommand* label = d.findText("3 x");
    ASSERT_TRUE(label);
    // The cell holds points already multiplied: 300 here would appear as 100 in the row and as 300
    // in the total.
    EXPECT_EQ(cell[2][0] % 3, 0);
    // The row shows the round's points, a third of what the totals add.
    const wxString rowText = wxString::Format("%i", cell[2][0] / 3);
    bool shown = false;
    // The same number may occur elsewhere on the sheet, so the match must also lie on the label's
    // line and to its right.
    for (const DrawCommand& c : d.commands())
        if (c.kind == DrawCommand::text && c.y == label->y && c.string == rowText && c.x > label->x) shown = true;
    EXPECT_TRUE(shown);
    const DrawCommand* total0 = nullptr;
    // Size 20 tells the totals from equal numbers in the rows. If both teams have the same sum the
    // last match is kept, which is harmless because both are then white.
    for (const DrawCommand& c : d.commands())
        if (c.size == 20 && c.string == wxString::Format("%i", sum[0])) total0 = &c;
    ASSERT_TRUE(total0);
    EXPECT_EQ(total0->colour, BoardDrawing::against(sum[0], sum[1]));
    EXPECT_EQ(sheet.title, wxString::Format("Coiffeur, round %i: %i to %i", game.numRounds, sum[0], sum[1]));
}

TEST_F(Sheets, CoiffeurCellColourAgainstTheOtherTeam) {
    EXPECT_EQ(BoardDrawing::against(30, 20), BoardDrawing::green);
    EXPECT_EQ(BoardDrawing::against(20, 30), BoardDrawing::red);
    EXPECT_EQ(BoardDrawing::against(20, 20), BoardDrawing::white);
    // With false as third argument the comparison is skipped: 20 is more than -1, yet the colour
    // stays white.
    EXPECT_EQ(BoardDrawing::against(20, -1, false), BoardDrawing::white);
}

// Coiffeur records of a few rounds, built by hand: who opened with which variant.
jsGame coiffeurRecord(int variants, std::initializer_list<std::pair<int, int>> rounds, bool barrel) {
    jsGame g;
    g.rules = coiffeurRules(variants);
    // One round more than listed: the last one is still open and has no variant set here. Two
    // listed rounds give numRounds 3.
    g.numRounds = int(rounds.size()) + 1;
    int i = 0;
    for (auto [opener, variant] : rounds) {
        g.rounds[i].init(opener);
        g.rounds[i].coiffeurVariant = variant;
        i++;
    }
    // After the loop i is the index of that open round, the only one to receive the barrel flag.
    g.rounds[i].init(0);
    g.rounds[i].barrel = barrel;
    return g;
}

TEST(CoiffeurButtons, ValuesOwnPlayedRowsAndTheShift) {
    struct Case {
        const char* name;
        int variants;
        bool selection;
        bool barrel;
        int count;
        int last;
    };
    // The leading button plus one for each variant makes 9 or 11. Selection adds the shift button,
    // giving 10 or 12, and the barrel takes it away again.
    const Case cases[] = {
        {"8 shown", 8, false, false, 9, 13},
        {"8 selection", 8, true, false, 10, coiffeurShiftButton},
        {"8 selection barrel", 8, true, true, 9, 13},
        {"10 shown", 10, false, false, 11, 11},
        {"10 selection", 10, true, false, 12, coiffeurShiftButton},
    };
    for (const Case& c : cases) {
        // Team 0 played variant 4 (seat 2 opened), team 1 variant 2 (seat 1 opened).
        const jsGame g = coiffeurRecord(c.variants, {{2, 4}, {1, 2}}, c.barrel);
        const CoiffeurButtons b = computeCoiffeurButtons(g, endOf(g), false, c.selection, 0);
        EXPECT_EQ(b.count, c.count) << c.name;
        EXPECT_EQ(b.values[b.count - 1], c.last) << c.name;
        EXPECT_EQ(b.rows, c.variants + 2) << c.name;
        EXPECT_EQ(b.values[0], -1);
        EXPECT_FALSE(b.enabled[0]);
        // Button indexes are not variant numbers: button 5 stands for variant 4, but button 7
        // already stands for 12.
        EXPECT_EQ(b.values[5], 4);
        EXPECT_EQ(b.values[7], 12);
        // Own seat 0 belongs to team 0, which played variant 4. Its button is blocked only while
        // selecting.
        EXPECT_EQ(b.enabled[5], !c.selection) << c.name; // the own team's row
        EXPECT_TRUE(b.enabled[3]) << c.name;             // the other team's row stays clickable
        EXPECT_TRUE(b.enabled[b.count - 1]) << c.name;
    }
}

TEST(CoiffeurButtons, ARoundAtItsStartIsNotBookedWhenThePositionIsGiven) {
    jsGame g = coiffeurRecord(8, {{0, 1}}, false);
    g.rounds[1].coiffeurVariant = 3; // chosen later in the record
    const GamePosition start = positionAt(1, 0, 0);
    // With true, the round at the given position does not count as played. Variant 3 on button 4
    // is therefore free, while variant 1 on button 2, played in round 0, is blocked.
    EXPECT_TRUE(computeCoiffeurButtons(g, start, true, true, 0).enabled[4]);
    EXPECT_FALSE(computeCoiffeurButtons(g, start, true, true, 0).enabled[2]);
    // The same position with false counts the variant already recorded for round 1, so button 4 is
    // blocked.
    EXPECT_FALSE(computeCoiffeurButtons(g, start, false, true, 0).enabled[4]);
    // A seat without own seat disables nothing.
    EXPECT_TRUE(computeCoiffeurButtons(g, start, true, true, -1).enabled[2]);
}

// The winners are seats in trick order. Fewer than nine leave the round unfinished, and no cards
// are entered.
jsRound roundWon(std::initializer_list<int> winners) {
    jsRound r;
    r.init(0);
    int i = 0;
    for (int w : winners) r.trickWinner[i++] = w;
    r.numTricks = i;
    return r;
}

TEST(Strikes, MatchIsNineTricksOfOneTeam) {
    // Seats 0 and 2 form team 0, seats 1 and 3 team 1, so the winners may alternate within a team.
    EXPECT_EQ(matchTeam(roundWon({0, 2, 0, 0, 2, 2, 0, 0, 2})), 0);
    EXPECT_EQ(matchTeam(roundWon({1, 3, 3, 1, 1, 1, 3, 3, 1})), 1);
    EXPECT_EQ(matchTeam(roundWon({0, 2, 0, 0, 2, 2, 0, 0, 1})), -1);
    // All eight tricks went to team 0, but the ninth is missing, so it is no match yet.
    EXPECT_EQ(matchTeam(roundWon({0, 2, 0, 0, 2, 2, 0, 0})), -1);
}

TEST(Strikes, ATrickWorthNothingSpoilsTheMatchWithoutBonus) {
    // Team 1 takes one trick of sixes to tens of no value: trick points 152 + 5 for team 0 would
    // still equal the target 152 + 5 + 0, yet it is no match.
    jsRules rules;
    rules.matchBonus = 0;
    jsRound r = roundWon({0, 0, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(matchTeam(r), -1);
}

TEST(Strikes, MountainPrizeLeader) {
    struct Case {
        int points[2];
        int winPoints;
        int leader;
    };
    // A team leads once it has half of winPoints: 1250 of 2500 is enough, 1249 is not. If both are
    // there the higher one leads, and 1300 to 1300 goes to team 1. With winPoints 0 there is no
    // leader.
    const Case cases[] = {
        {{1250, 800}, 2500, 0}, {{1249, 800}, 2500, -1}, {{800, 1250}, 2500, 1},
        {{1300, 1400}, 2500, 1}, {{1400, 1300}, 2500, 0}, {{1300, 1300}, 2500, 1},
        {{3000, 0}, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mountainPrizeLeader(c.points, c.winPoints), c.leader) << c.points[0] << ":" << c.points[1];
}

TEST(Strikes, MountainPrizeOfARecordFollowsPlay) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        const PlayedGame g = playGame(jsRules(), seed);
        const jsGame& game = g.record;
        // Walk the trick ends as play does: the first one with a leader at half names the team.
        int expected = -1;
        for (int r = 0; r < game.numRounds && expected < 0; r++)
            for (int k = 0; k < game.rounds[r].numTricks && expected < 0; k++) {
                // A negative winner marks a trick that is not finished. The break leaves this
                // round only.
                if (game.rounds[r].trickWinner[k] < 0) break;
                // Four cards on trick k make it complete, so the totals include it.
                expected = mountainPrizeLeader(gameTotals(game, positionAt(r, k, 4)).total, game.rules.winPoints);
            }
        // The seeds must be games in which some team gets to half, or the comparison below would
        // prove little.
        ASSERT_GE(expected, 0) << seed;
        // The other team may be ahead by the end, so the answer has to come from the first
        // crossing and not from the final totals.
        EXPECT_EQ(mountainPrizeTeamAt(game, endOf(game)), expected) << seed;
        EXPECT_EQ(mountainPrizeTeamAt(game, positionAt(0, 0, 0)), -1) << seed;
    }
}

TEST(Strikes, FixedRoundsWinnerByTheTotals) {
    jsRules rules;
    // Without a points target the game ends after numRounds rounds, and validate() must accept
    // that combination.
    rules.winPoints = 0;
    rules.numRounds = 4;
    ASSERT_TRUE(rules.validate());
    const PlayedGame g = playGame(rules, 9);
    const SheetTotals s = gameTotals(g.record, endOf(g.record));
    EXPECT_EQ(fixedRoundsWinner(g.record), s.total[0] == s.total[1] ? -1 : (s.total[0] > s.total[1] ? 0 : 1));
    // A record without rounds is level at 0 to 0, which names no winner.
    jsGame level;
    level.numRounds = 0;
    EXPECT_EQ(fixedRoundsWinner(level), -1);
}

TEST(WeisCounters, KeysOfRowsFoursAndStoeck) {
    SuitRules standard;
    standard.init(true);
    struct Case {
        int seat;
        jsSuit weis;
        const char* key;
    };
    // jsNoCard with a rank describes four of a kind. A card, a length and jsNoRank describe a row,
    // such as {8, 5, jsNoRank} for five cards counted under CALL_100.
    const Case cases[] = {
        {2, {jsNoCard, 0, jsUnder}, "/Stats/Player2/FOUR_UNDER"},
        {1, {jsNoCard, 0, jsNine}, "/Stats/Player1/FOUR_9"},
        {3, {jsNoCard, 0, jsKing}, "/Stats/Player3/FOUR_KOENIGE"},
        {0, {8, 5, jsNoRank}, "/Stats/Player0/CALL_100"},
        {0, {8, 3, jsNoRank}, "/Stats/Player0/CALL_20"},
        {1, {8, 9, jsNoRank}, "/Stats/Player1/CALL_300"},
        {0, {7, 2, jsNoRank}, ""},
        {4, {8, 5, jsNoRank}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(weisCounterKey(c.seat, c.weis, standard), c.key) << c.key;
    // A copy, so the standard values stay unchanged. The index of valueOfSuitRow is the length of
    // the row.
    SuitRules other = standard;
    other.valueOfSuitRow[5] = 120;
    EXPECT_EQ(weisCounterKey(0, {8, 5, jsNoRank}, other), "");
}

} // namespace
