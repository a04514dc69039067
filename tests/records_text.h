#pragma once

// Helpers of the round, game and position tests: block text in memory and
// whole rounds played from a plan of cards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TextFileReader.h"
#include "TextFileWriter.h"
#include "jsGame.h"

// The bytes a block writer writes.
template <class Write> std::string writtenText(Write write) {
    const std::string path =
        testing::TempDir() + "records_block_" + std::to_string(getpid()) + ".txt";
    TextFileWriter writer;
    EXPECT_TRUE(writer.open(path.c_str()));
    write(writer);
    EXPECT_TRUE(writer.close());
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    std::remove(path.c_str());
    return text;
}

// Reads a block from text through `read` after consuming its name.
template <class Read> bool readBlock(const std::string& text, const char* name, Read read) {
    TextFileReader reader;
    if (!reader.openText(text.c_str())) return false;
    char token[TextFileReader::TOKEN_SIZE];
    reader.readToken(token);
    if (!TextFileReader::tokenIs(token, name)) return false;
    return read(reader);
}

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
