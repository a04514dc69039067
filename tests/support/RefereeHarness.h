#pragma once

#include <cstdint>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "RandomPlayer.h"
#include "RecordingListener.h"
#include "SeatedTable.h"
#include "SchieberMessage.h"
#include "SchieberTableManager.h"
#include "jsGame.h"

// The fields of a message as text, so that two transcripts compare and a
// difference names itself.
inline std::string describe(const SchieberMessage* msg) {
    if (msg == nullptr) return "null";
    auto suitsText = [](const jsSuits& s) {
        std::string t;
        for (int i = 0; i < s.numSuits; i++)
            t += " [" + std::to_string(s.suits[i].from) + "," + std::to_string(s.suits[i].length) +
                 "," + std::to_string(s.suits[i].fourOf) + "]";
        return t;
    };
    const std::string type = std::to_string(int(msg->type));
    switch (msg->type) {
    case notifyNewGame: {
        const auto& m = static_cast<const SchieberMessageNotifyNewGame&>(*msg);
        return "newGame " + std::to_string(m.firstPlayer) + " type " +
               std::to_string(m.rules.gameType) + " win " + std::to_string(m.rules.winPoints);
    }
    case notifyNewRound:
        return "newRound";
    case notifyDeal: {
        const auto& m = static_cast<const SchieberMessageNotifyDeal&>(*msg);
        std::string t = "deal " + std::to_string(m.player) + ":";
        for (int c : m.hand.cards) t += " " + std::to_string(c);
        return t;
    }
    case notifyTrump: {
        const auto& m = static_cast<const SchieberMessageNotifyTrump&>(*msg);
        return "trump " + std::to_string(m.player) + " " + std::to_string(m.trump) + " " +
               std::to_string(m.variant) + " " + std::to_string(m.points);
    }
    case notifyShift:
        return "shift " +
               std::to_string(static_cast<const SchieberMessageNotifyShift&>(*msg).player);
    case notifyCard: {
        const auto& m = static_cast<const SchieberMessageNotifyCard&>(*msg);
        return "card " + std::to_string(m.player) + " " + std::to_string(m.card);
    }
    case notifySuitValue: {
        const auto& m = static_cast<const SchieberMessageNotifySuitValue&>(*msg);
        return "suitValue " + std::to_string(m.player) + " " + std::to_string(m.value);
    }
    case notifySuits: {
        const auto& m = static_cast<const SchieberMessageNotifySuits&>(*msg);
        return "suits " + std::to_string(m.player) + suitsText(m.suits);
    }
    case notifyEndTrick:
        return "endTrick";
    case notifyEndRound:
        return "endRound " +
               std::to_string(static_cast<const SchieberMessageNotifyEndRound&>(*msg).matchTeam);
    case notifyWin:
        return "win " + std::to_string(static_cast<const SchieberMessageNotifyWin&>(*msg).team);
    case notifyEndGame:
        return "endGame";
    default:
        return "type " + type;
    }
}

inline std::vector<std::string> transcript(const RecordingListener& listener) {
    std::vector<std::string> lines;
    for (const RecordingListener::Entry& e : listener.received)
        lines.push_back(describe(e.msg.get()));
    return lines;
}

// A referee with four seeded random seats and a recording listener.
using RandomTable = SeatedTable<SchieberTableManager, RandomPlayer>;

// A referee whose seats take every message and answer nothing.
struct SilentTable : SilentSeatedTable<SchieberTableManager> {
    // Replays the record up to the first decision it does not hold.
    void replay(const Game& record, uint64_t seed = 1) {
        referee->reset(false);
        listener.clear();
        ASSERT_TRUE(replayAt(*referee, record, seed));
    }
};

// A record of one round with the dealt hands given as the owner seat of each
// card ('0'..'3' for the cards 0..35), its first player and, when set, its trump.
inline std::unique_ptr<jsGame> recordOfDeal(const jsRules& rules, int firstPlayer,
                                            const char* owners, int trump = jsNoTrump) {
    auto game = std::make_unique<jsGame>();
    game->newGame(firstPlayer);
    game->rules = rules;
    jsRound& round = game->getRound();
    for (int c = 0; c < jsNumCards; c++) {
        const int p = owners[c] - '0';
        round.DealtHands[p].addCard(c);
        round.Hands[p].addCard(c);
    }
    round.trump = trump;
    return game;
}
