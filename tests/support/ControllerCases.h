/*
 * Feeds parameterized controller tests and compares final totals across three families of games.
 * Each case pairs a game type with a function that sets the rules on the controller, which has to
 * run before the game starts. After the end, expectRefereeTotals finds the family from the type of
 * player 1 and compares the matching totals.
 */
#pragma once

// The game types the controller tests run to their end, and the check that
// the user's seat ends with the referee's totals.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "CommonGame.h"
#include "DiffPlayer.h"
#include "MoGame.h"
#include "MoTableManager.h"
#include "SchieberPlayer.h"
#include "diffGame.h"
#include "jsGame.h"

struct ControllerCase {
    const char* name;
    int gameType;
    // Changes only the rules its own game type reads; the others keep their defaults.
    void (*rules)(CommonGame&);
};

inline void PrintTo(const ControllerCase& c, std::ostream* os) { *os << c.name; }

inline void shortSchieber(CommonGame& g) { g.mSchieberRules.winPoints = 1000; }
inline void coiffeur8(CommonGame& g) { g.mCoiffeurRules.initCoiffeur8(); }
inline void coiffeur10(CommonGame& g) { g.mCoiffeurRules.initCoiffeur10(); }
inline void diffOpen(CommonGame& g) {
    g.mDiffRules.openCalls = true;
    g.mDiffRules.numRounds = 4;
}
inline void diffHidden(CommonGame& g) {
    g.mDiffRules.openCalls = false;
    g.mDiffRules.numRounds = 4;
}
inline void moShort(CommonGame& g) { g.mMoRules.numRounds = 4; }

inline auto controllerCases() {
    // The names tell cases of one game type apart, as with the two Coiffeur games.
    return ::testing::Values(ControllerCase{"Schieber", gtSchieber, shortSchieber},
                             ControllerCase{"Coiffeur8", gtCoiffeur, coiffeur8},
                             ControllerCase{"Coiffeur10", gtCoiffeur, coiffeur10},
                             ControllerCase{"DifferenzlerOpen", gtDifferenzler, diffOpen},
                             ControllerCase{"DifferenzlerHidden", gtDifferenzler, diffHidden},
                             ControllerCase{"Molotow", gtMolotow, moShort});
}

inline std::string controllerCaseName(const ::testing::TestParamInfo<ControllerCase>& info) {
    // Used unchanged as a test name, so it may hold letters and digits only.
    return info.param.name;
}

// The seat's totals are the referee's: compared with a computer seat's copy
// (Molotow: the referee's own record).
inline void expectRefereeTotals(const CommonGame& game, const Game& shown) {
    const Player& other = *game.mPlayers[1];
    if (auto* s = dynamic_cast<const SchieberPlayer*>(&other)) {
        // The cast to a reference throws std::bad_cast if the shown game is of another kind, so a
        // mismatch cannot pass unnoticed.
        const auto& mine = dynamic_cast<const jsGame&>(shown);
        EXPECT_EQ(mine.points[0], s->getGame().points[0]);
        EXPECT_EQ(mine.points[1], s->getGame().points[1]);
    } else if (auto* d = dynamic_cast<const DiffPlayer*>(&other)) {
        const auto& mine = dynamic_cast<const diffGame&>(shown);
        for (int p = 0; p < 4; p++) EXPECT_EQ(mine.totalDiff[p], d->getGame().totalDiff[p]);
    } else {
        const auto& mine = dynamic_cast<const MoGame&>(shown);
        // Unchecked cast: this branch takes whatever is neither Schieber nor Differenzler as
        // Molotow, so another game needs its own branch above.
        const auto& ref = static_cast<const MoTableManager&>(*game.mTableManager).getGame();
        for (int p = 0; p < 4; p++) EXPECT_EQ(mine.pointsTotal[p], ref.pointsTotal[p]);
    }
}
