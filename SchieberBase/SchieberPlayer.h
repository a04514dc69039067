#pragma once

#include "Player.h"
#include "jsGame.h"
#include "jsSuit.h"

struct SchieberMessage;

// Seat base of Schieber, Coiffeur and Sidi. Keeps its own game record up to
// date from the table's notifications, then calls a hook; a request calls a
// select hook, answered through the submit operations. A message that does not
// fit the record (malformed, out of order, or not for this seat) is ignored:
// the record stays as it was and no hook is called.
class SchieberPlayer : public Player {
public:
    explicit SchieberPlayer(int kind);

    void handleSchieberMessage(const SchieberMessage* msg, int player) override;
    // The seat's own record of the game as its messages built it.
    const jsGame& getGame() const { return mGame; }

    // Answers to the table with the own seat as sender. trump must be 0..9, or
    // points a Sidi pass or double (above 257) with trump -1.
    void submitTrump(int trump, int variant, int points);
    void submitShift();
    void submitSuits(const jsSuits& suits);

protected:
    // Hooks, called once the record is up to date; the base does nothing.
    virtual void handleNewGame() {}
    virtual void handleNewRound() {}
    virtual void handleTrump() {}
    virtual void handleShift() {}
    virtual void handleSuits(int /*player*/, const jsSuits& /*suits*/) {}
    // Runs before the next trick is opened.
    virtual void handleEndTrick() {}
    virtual void handleEndRound(int /*matchTeam*/) {}
    virtual void handleWin(int /*team*/) {}
    // Requests; a seat that can be asked must override them.
    virtual void selectTrump();
    // suits: the Weis the seat could show.
    virtual void selectSuits(const jsSuits& suits);

    jsGame mGame;

    // The record takes the card from the seat: its turn, and a legal card where the hand is known.
    bool canTakeCard(int player, int card) const;

private:
    bool applyNotifyTrump(const SchieberMessage& msg);
    bool mayBeAskedForCard() const override;
    bool playCardIfFits(int player, int card) override;
    bool dealIfFits(int player, const jsHand& hand) override;
    int* suitValueSlot(int player) override;
};
