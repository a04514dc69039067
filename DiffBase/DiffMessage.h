/*
 * Carries Differenzler events and requests between table and seats. Each struct gives the base
 * class its type value, by which a receiver such as DiffPlayer picks the concrete struct, and
 * clone copies a message whose concrete type the holder does not know.
 */
#pragma once

#include "SchieberMessage.h"
#include "diffRules.h"

// The game messages of Differenzler.

struct SchieberMessageNotifyDiffNewGame : SchieberMessage {
    // DiffPlayer ignores a new game without a real first player, so a default-built message starts
    // nothing.
    int firstPlayer = jsNoPlayer;
    diffRules rules;

    SchieberMessageNotifyDiffNewGame() : SchieberMessage(notifyDiffNewGame) {}
    SchieberMessageNotifyDiffNewGame(int firstPlayer, const diffRules& rules)
        : SchieberMessage(notifyDiffNewGame), firstPlayer(firstPlayer), rules(rules) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

struct SchieberMessageNotifyDiffDeal : SchieberMessage {
    int player = jsNoPlayer;
    jsHand hand;
    int trump = jsNoTrump;

    SchieberMessageNotifyDiffDeal() : SchieberMessage(notifyDiffDeal) { hand.clear(); }
    SchieberMessageNotifyDiffDeal(int player, const jsHand& hand, int trump)
        : SchieberMessage(notifyDiffDeal), player(player), hand(hand), trump(trump) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

// Has no fields: the seat that receives it is the one asked, and it answers with
// SchieberMessageNotifyCall.
struct SchieberMessageRequestCall : SchieberMessage {
    SchieberMessageRequestCall() : SchieberMessage(requestCall) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

// Serves in both directions, as a seat's answer and as the notice that makes a seat record the
// call.
struct SchieberMessageNotifyCall : SchieberMessage {
    int player = jsNoPlayer;
    int call = -1; // 0..157

    SchieberMessageNotifyCall() : SchieberMessage(notifyCall) {}
    SchieberMessageNotifyCall(int player, int call)
        : SchieberMessage(notifyCall), player(player), call(call) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

struct SchieberMessageNotifyDiffEndRound : SchieberMessage {
    int call[jsNumPlayers] = {-1, -1, -1, -1};
    int diff[jsNumPlayers] = {0, 0, 0, 0}; // each seat's penalty in the round

    SchieberMessageNotifyDiffEndRound() : SchieberMessage(notifyDiffEndRound) {}
    // References to arrays fix the length, so an array of another size does not compile.
    SchieberMessageNotifyDiffEndRound(const int (&call)[jsNumPlayers],
                                      const int (&diff)[jsNumPlayers]);
    std::unique_ptr<SchieberMessage> clone() const override;
};
