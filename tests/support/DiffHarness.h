/*
 * Lets tests run a Differenzler referee and compare what it sent. Messages caught by a
 * RecordingListener become lines of text through describeDiff, and diffTranscript keeps them in
 * the order received, so two runs compare as vectors of strings. DiffSilentTable leaves every move
 * to the test, which reads the legal cards from the referee's view of a seat.
 */
#pragma once

// Differenzler tables for tests: message texts, a table of seeded random
// seats and a table of silent seats.

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

#include "DiffMessage.h"
#include "DiffRandomPlayer.h"
#include "DiffTableManager.h"
#include "RecordingListener.h"
#include "SeatedTable.h"
#include "diffGame.h"

// The fields of a Differenzler message as text, so that two transcripts
// compare and a difference names itself.
inline std::string describeDiff(const SchieberMessage* msg) {
    if (msg == nullptr) return "null";
    // Puts a space before each number, so callers add none: calls 40 and 50 become " 40 50".
    auto list = [](const int* v, int n) {
        std::string t;
        for (int i = 0; i < n; i++) t += " " + std::to_string(v[i]);
        return t;
    };
    // The type tag alone decides the static_cast below it, so a tag must match the class of its
    // message.
    switch (msg->type) {
    case notifyDiffNewGame: {
        const auto& m = static_cast<const SchieberMessageNotifyDiffNewGame&>(*msg);
        return "newGame " + std::to_string(m.firstPlayer) + " rounds " +
               std::to_string(m.rules.numRounds) + (m.rules.openCalls ? " open" : " hidden");
    }
    case notifyNewRound:
        return "newRound";
    case notifyDiffDeal: {
        const auto& m = static_cast<const SchieberMessageNotifyDiffDeal&>(*msg);
        // Writes every slot, the empty ones too, so hands with the same cards in other slots count
        // as different.
        return "deal " + std::to_string(m.player) + " trump " + std::to_string(m.trump) + ":" +
               list(m.hand.cards, jsHandSlots);
    }
    case requestCall:
        return "requestCall";
    case notifyCall: {
        const auto& m = static_cast<const SchieberMessageNotifyCall&>(*msg);
        return "call " + std::to_string(m.player) + " " + std::to_string(m.call);
    }
    case requestCard:
        return "requestCard";
    case notifyCard: {
        const auto& m = static_cast<const SchieberMessageNotifyCard&>(*msg);
        return "card " + std::to_string(m.player) + " " + std::to_string(m.card);
    }
    case notifyEndTrick:
        return "endTrick";
    case notifyDiffEndRound: {
        const auto& m = static_cast<const SchieberMessageNotifyDiffEndRound&>(*msg);
        return "endRound calls" + list(m.call, 4) + " diffs" + list(m.diff, 4);
    }
    case notifyEndGame:
        return "endGame";
    default:
        // Kinds without text of their own still show their number, but differences in their fields
        // stay hidden.
        return "type " + std::to_string(int(msg->type));
    }
}

inline std::vector<std::string> diffTranscript(const RecordingListener& listener) {
    std::vector<std::string> lines;
    for (const RecordingListener::Entry& e : listener.received)
        lines.push_back(describeDiff(e.msg.get()));
    return lines;
}

// With only the first two arguments given, all bonuses are off.
inline diffRules diffRulesOf(int numRounds, bool openCalls, int bonus = 0, int bonusNullTrick = 0,
                             bool callBonus = false) {
    diffRules r;
    r.numRounds = numRounds;
    r.openCalls = openCalls;
    r.bonus = bonus;
    r.bonusNullTrick = bonusNullTrick;
    r.callBonus = callBonus;
    return r;
}

// A referee with four seeded random seats and a recording listener.
using DiffRandomTable = SeatedTable<DiffTableManager, DiffRandomPlayer>;

// A referee whose seats take every message and answer nothing.
struct DiffSilentTable : SilentSeatedTable<DiffTableManager> {
    explicit DiffSilentTable(bool trusted = true) : SilentSeatedTable(trusted) {}

    void start(const diffRules& rules, int firstPlayer, uint64_t seed = 3) {
        // Reset comes first and the recorders are cleared after it, so whatever it may send is
        // dropped and the transcript begins with this game. The seed is set before the start, and
        // its fixed default makes repeated starts comparable.
        referee->reset(false);
        listener.clear();
        for (RecordingListener& s : seats) s.clear();
        referee->setSeed(seed);
        referee->startGame(rules, firstPlayer);
    }

    // The seat's current legal cards and hand, absolute.
    std::vector<int> legalCards(int seat) const { return absolute(referee->getView(seat).fLegal); }
    std::vector<int> handCards(int seat) const { return absolute(referee->getView(seat).fHand); }

private:
    // The referee's lists use the numbering of the current round, while messages and tests use
    // absolute cards. The conversion reads the referee's present state, so ask again after a new
    // deal instead of keeping the list.
    std::vector<int> absolute(const CardList& list) const {
        std::vector<int> cards;
        for (int i = 0; i < list.num; i++)
            cards.push_back(toAbsolute(referee->getGlobal(), list.cards[i]));
        return cards;
    }
};
