#pragma once

#include <memory>

#include "JassTypes.h"
#include "jsHand.h"
#include "jsRules.h"
#include "jsSuit.h"

// The kinds of game messages; 0 is no message. Unscoped so that the text form
// can use the bare words; SchieberMessageType::requestCard reads where a member
// of the same name would hide the word.
enum SchieberMessageType : int {
    noMessage = 0,
    notifyNewGame = 1,
    notifyNewRound = 2,
    notifyDeal = 3,
    requestTrump = 4,
    notifyTrump = 5,
    notifyShift = 6,
    requestCard = 7,
    notifyCard = 8,
    requestSuits = 9,
    notifySuitValue = 10,
    notifySuits = 11,
    notifyEndTrick = 12,
    notifyEndRound = 13,
    notifyWin = 14,
    notifyEndGame = 15,
    notifyDiffNewGame = 16,
    notifyDiffDeal = 17,
    requestCall = 18,
    notifyCall = 19,
    notifyDiffEndRound = 20,
    notifyMoNewGame = 21,
    notifyMoEndRound = 22,
};

constexpr int schieberMessageTypeMin = notifyNewGame;
constexpr int schieberMessageTypeMax = notifyMoEndRound;

// Base of every game message. A receiver reads a message only during the call
// that hands it over; to keep one it keeps a clone. The type is fixed by the
// class, so a receiver may cast by it.
struct SchieberMessage {
    const SchieberMessageType type;

    virtual ~SchieberMessage() = default;
    // A heap copy of the same class with every field.
    virtual std::unique_ptr<SchieberMessage> clone() const = 0;

protected:
    explicit SchieberMessage(SchieberMessageType t) : type(t) {}
    SchieberMessage(const SchieberMessage&) = default;
};

// The message as the class its type names; the caller has checked the type.
template <class T> const T& as(const SchieberMessage& msg) {
    return static_cast<const T&>(msg);
}

// Defines Class::clone.
#define JASS_MESSAGE_CLONE(Class)                                                                  \
    std::unique_ptr<SchieberMessage> Class::clone() const {                                        \
        return std::make_unique<Class>(*this);                                                     \
    }

struct SchieberMessageNotifyNewGame : SchieberMessage {
    int firstPlayer = jsNoPlayer;
    jsRules rules;

    SchieberMessageNotifyNewGame() : SchieberMessage(notifyNewGame) {}
    SchieberMessageNotifyNewGame(int firstPlayer, const jsRules& rules)
        : SchieberMessage(notifyNewGame), firstPlayer(firstPlayer), rules(rules) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

struct SchieberMessageNotifyNewRound : SchieberMessage {
    SchieberMessageNotifyNewRound() : SchieberMessage(notifyNewRound) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

struct SchieberMessageNotifyDeal : SchieberMessage {
    int player = jsNoPlayer;
    jsHand hand;

    SchieberMessageNotifyDeal() : SchieberMessage(notifyDeal) { hand.clear(); }
    SchieberMessageNotifyDeal(int player, const jsHand& hand)
        : SchieberMessage(notifyDeal), player(player), hand(hand) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

struct SchieberMessageRequestTrump : SchieberMessage {
    SchieberMessageRequestTrump() : SchieberMessage(requestTrump) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

// The choice of trump; in Coiffeur with its variant, in Sidi a call with its
// bid in points (997 a pass, 998 a double, both with trump -1).
struct SchieberMessageNotifyTrump : SchieberMessage {
    int player = jsNoPlayer;
    int trump = jsNoTrump;
    int variant = -1;
    int points = -1;

    SchieberMessageNotifyTrump() : SchieberMessage(notifyTrump) {}
    SchieberMessageNotifyTrump(int player, int trump, int variant, int points)
        : SchieberMessage(notifyTrump), player(player), trump(trump), variant(variant),
          points(points) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

struct SchieberMessageNotifyShift : SchieberMessage {
    int player = jsNoPlayer;

    SchieberMessageNotifyShift() : SchieberMessage(notifyShift) {}
    explicit SchieberMessageNotifyShift(int player)
        : SchieberMessage(notifyShift), player(player) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

struct SchieberMessageRequestCard : SchieberMessage {
    SchieberMessageRequestCard() : SchieberMessage(requestCard) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

struct SchieberMessageNotifyCard : SchieberMessage {
    int player = jsNoPlayer;
    int card = jsNoCard;

    SchieberMessageNotifyCard() : SchieberMessage(notifyCard) {}
    SchieberMessageNotifyCard(int player, int card)
        : SchieberMessage(notifyCard), player(player), card(card) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

struct SchieberMessageRequestSuits : SchieberMessage {
    SchieberMessageRequestSuits() : SchieberMessage(requestSuits) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

struct SchieberMessageNotifySuitValue : SchieberMessage {
    int player = jsNoPlayer;
    int value = 0;

    SchieberMessageNotifySuitValue() : SchieberMessage(notifySuitValue) {}
    SchieberMessageNotifySuitValue(int player, int value)
        : SchieberMessage(notifySuitValue), player(player), value(value) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

struct SchieberMessageNotifySuits : SchieberMessage {
    int player = jsNoPlayer;
    jsSuits suits;

    SchieberMessageNotifySuits() : SchieberMessage(notifySuits) {}
    SchieberMessageNotifySuits(int player, const jsSuits& suits)
        : SchieberMessage(notifySuits), player(player), suits(suits) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

struct SchieberMessageNotifyEndTrick : SchieberMessage {
    SchieberMessageNotifyEndTrick() : SchieberMessage(notifyEndTrick) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

struct SchieberMessageNotifyEndRound : SchieberMessage {
    int matchTeam = jsNoTeam; // the team that took all nine tricks

    SchieberMessageNotifyEndRound() : SchieberMessage(notifyEndRound) {}
    explicit SchieberMessageNotifyEndRound(int matchTeam)
        : SchieberMessage(notifyEndRound), matchTeam(matchTeam) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

struct SchieberMessageNotifyWin : SchieberMessage {
    int team = jsNoTeam;

    SchieberMessageNotifyWin() : SchieberMessage(notifyWin) {}
    explicit SchieberMessageNotifyWin(int team) : SchieberMessage(notifyWin), team(team) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};

struct SchieberMessageNotifyEndGame : SchieberMessage {
    SchieberMessageNotifyEndGame() : SchieberMessage(notifyEndGame) {}
    std::unique_ptr<SchieberMessage> clone() const override;
};
