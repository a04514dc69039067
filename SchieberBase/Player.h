#pragma once

#include "SchieberMessageHandler.h"

struct SchieberMessage;
struct jsHand;

// Base of every seat: the own seat, the table it answers to (not owned), the
// sending of answers and the checks every request shares.
class Player : public SchieberMessageHandler {
public:
    static constexpr int kindHuman = 0;
    static constexpr int kindComputer = 2;

    int kind;         // kindHuman or kindComputer
    int mPlayer = -1; // the own seat, -1 until seated

    // Attaches the seat to the table it answers to. Derived seats extend it and
    // call this one.
    virtual void setTable(SchieberMessageHandler* table, int seat);

    // Answers a card to the table with the own seat as sender.
    void submitCard(int card);

protected:
    explicit Player(int kind) : kind(kind) {}

    // The kinds every seat base reads alike: a deal of the Schieber form, the
    // card request, the played card, a Weis value and the end of the game.
    // False for any other kind.
    bool handleSharedMessage(const SchieberMessage& msg);
    // The record has the seat to play now.
    virtual bool mayBeAskedForCard() const = 0;
    // The record takes the card or the dealt hand when it fits; otherwise it
    // stays as it was and false (a game dealt otherwise takes no such deal).
    virtual bool playCardIfFits(int player, int card) = 0;
    virtual bool dealIfFits(int /*player*/, const jsHand& /*hand*/) { return false; }
    // The record's place for a seat's Weis value in the current round; null
    // where there is none (no round, or a game without Weis).
    virtual int* suitValueSlot(int /*player*/) { return nullptr; }
    // Hooks, called once the record is up to date; the base does nothing.
    virtual void handleDeal(int /*player*/) {}
    virtual void handleCard(int /*player*/, int /*card*/) {}
    virtual void handleSuitValue(int /*player*/) {}
    virtual void handleEndGame() {}
    // A seat that can be asked must override it.
    virtual void selectCard();

    // Hands an answer to the table with the own seat as sender; the table must be set.
    void send(const SchieberMessage& msg) const;
    // The check every request shares: the seat is seated, the record has it
    // to move (toMove) and it still holds cards.
    bool isToMove(int toMove, int cardsHeld) const;
    // Reached when a seat that is asked lacks the select operation of the request.
    [[noreturn]] static void unanswered(const char* request);
    // A Weis value as a notification carries it: a seat and a value the rules allow.
    static bool isSuitValue(int player, int value);

    SchieberMessageHandler* mTable = nullptr;
};
