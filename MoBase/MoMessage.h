/*
 * Adds to the shared Schieber messages the two kinds that carry a Molotow game's start and a
 * round's end, each tagged with its type in the constructor so receivers can dispatch on it.
 */
#pragma once

#include "MoRules.h"
#include "SchieberMessage.h"

// The game messages of Molotow.

struct SchieberMessageNotifyMoNewGame : SchieberMessage {
    int firstPlayer = jsNoPlayer;
    MoRules rules;

    SchieberMessageNotifyMoNewGame() : SchieberMessage(notifyMoNewGame) {}
    SchieberMessageNotifyMoNewGame(int firstPlayer, const MoRules& rules)
        : SchieberMessage(notifyMoNewGame), firstPlayer(firstPlayer), rules(rules) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

struct SchieberMessageNotifyMoEndRound : SchieberMessage {
    SchieberMessageNotifyMoEndRound() : SchieberMessage(notifyMoEndRound) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};
