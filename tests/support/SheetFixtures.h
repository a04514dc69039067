#pragma once

// Score-sheet tests: a fixed-width text measurer, the sheet texts, and seeded
// games of four computer seats whose record and round-end totals are kept.
#include "BoardDrawing.h"
#include "JassResources.h"
#include "SchieberJasserAdapter.h"
#include "SchieberSheets.h"
#include "SchieberTableManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// Every character half the pixel size wide; the pixel size high.
class FixedMeasurer : public TextMeasurer {
public:
    wxSize measure(const wxString& text, int pixelSize) const override {
        return wxSize(int(text.length()) * pixelSize / 2, pixelSize);
    }
};

inline void loadSheetTexts() {
    JassResources::getInstance().mTexts = {
        {"LOG_STRIKES", "Strikes: %i"},
        {"LOG_SCHIEBER_POINTS", "Tricks:"},
        {"LOG_SCHIEBER_SUITS_AND_FACTOR", "Melds: %i x %i = %i"},
        {"LOG_TOTAL_POINTS", "Total: %i"},
        {"SCHIEBER_INFO", "Schieber, round %i: %i to %i"},
        {"COIFFEUR_INFO", "Coiffeur, round %i: %i to %i"},
    };
}

// A computer seat that keeps, at every round end, the record's points and the sheet's totals.
class RoundEndSeat : public SchieberJasserAdapter {
public:
    struct Snapshot {
        int points[2];
        int totals[2];
    };
    std::vector<Snapshot> roundEnds;

protected:
    void handleEndRound(int matchTeam) override {
        SchieberJasserAdapter::handleEndRound(matchTeam);
        GamePosition end;
        end.setToEnd(&mGame);
        const SheetTotals t = gameTotals(mGame, end);
        roundEnds.push_back({{mGame.points[0], mGame.points[1]}, {t.total[0], t.total[1]}});
    }
};

struct PlayedGame {
    jsGame record;
    std::vector<RoundEndSeat::Snapshot> roundEnds;
};

inline PlayedGame playGame(const jsRules& rules, uint64_t seed) {
    SchieberTableManager referee;
    referee.reset(true);
    std::unique_ptr<RoundEndSeat> seats[4];
    for (int p = 0; p < 4; p++) {
        seats[p] = std::make_unique<RoundEndSeat>();
        referee.setPlayer(p, seats[p].get(), false);
        seats[p]->setTable(&referee, p);
    }
    referee.setSeed(seed);
    referee.startGame(rules, int(seed % 4));
    for (int steps = 0; !referee.isFinished() && steps < 200000; steps++) referee.processMessages();
    EXPECT_TRUE(referee.isFinished()) << "seed " << seed;
    return {seats[0]->game(), seats[0]->roundEnds};
}

inline GamePosition positionAt(int round, int trick, int card) {
    GamePosition p;
    p.round = round;
    p.trick = trick;
    p.card = card;
    return p;
}
