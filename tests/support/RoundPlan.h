#pragma once

// Whole rounds played from a plan of cards, for the record tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlockText.h"
#include "jsGame.h"

// The card each seat plays in each trick of a round.
struct RoundPlan {
    int cards[jsNumTricksPerRound][jsNumPlayers];

    jsHand dealt(jsPlayer p) const {
        jsHand hand;
        hand.clear();
        for (const auto& trick : cards) hand.addCard(trick[p]);
        return hand;
    }
};

// Seat p plays card 9 * p + t in trick t.
inline RoundPlan plainPlan() {
    RoundPlan plan;
    for (int t = 0; t < jsNumTricksPerRound; t++)
        for (int p = 0; p < jsNumPlayers; p++) plan.cards[t][p] = 9 * p + t;
    return plan;
}

inline void dealPlan(jsGame& game, const RoundPlan& plan) {
    for (jsPlayer p = 0; p < jsNumPlayers; p++) game.deal(p, plan.dealt(p));
}

// Plays `numCards` cards of the current round from the plan, in turn, ending
// each complete trick with booking; returns the points of the tricks ended.
inline std::vector<int> playPlan(jsGame& game, const RoundPlan& plan, int numCards = 36) {
    std::vector<int> results;
    for (int i = 0; i < numCards; i++) {
        const jsRound& round = game.getRound();
        const int t = round.numTricks - 1;
        const jsPlayer p = game.getPlayer();
        EXPECT_TRUE(game.canPlayCard(p, plan.cards[t][p]));
        game.playCard(p, plan.cards[t][p]);
        if (game.getTrick().isComplete()) {
            EXPECT_TRUE(game.canEndTrick());
            results.push_back(game.endTrick(true));
            if (game.canStartNewTrick()) game.startNewTrick();
        }
    }
    return results;
}

// A round dealt from the plan, trump named by the first player, played through.
inline std::vector<int> playRound(jsGame& game, const RoundPlan& plan, jsTrump trump,
                                  int variant = -1) {
    dealPlan(game, plan);
    const jsPlayer chooser = game.getRound().getFirstPlayer();
    EXPECT_TRUE(game.canSetTrump(chooser, trump, variant, 0));
    game.setTrump(chooser, trump, variant, 0);
    return playPlan(game, plan);
}
