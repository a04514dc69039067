#pragma once

#include "MoGame.h"
#include "Player.h"
#include "jsSuit.h"

struct SchieberMessage;

// Seat base of Molotow. Keeps its own game record up to date from the
// referee's notifications, then calls a hook; a request calls a select hook,
// answered through the submit operations. A message of an unknown type, or
// one that does not fit the record, is ignored: the record stays as it was
// and no hook is called.
class MoPlayer : public Player {
public:
    void handleSchieberMessage(const SchieberMessage* msg, int player) override;

    // Answers a Weis to the table with the own seat as sender.
    void submitSuits(const jsSuits& suits);

    const MoGame& getGame() const { return mGame; }

protected:
    explicit MoPlayer(int kind) : Player(kind) {}

    // Hooks, called once the record is up to date; the base does nothing.
    virtual void handleNewGame() {}
    virtual void handleNewRound() {}
    virtual void handleTrump(int /*player*/, int /*trump*/) {}
    virtual void handleSuits(int /*player*/) {}
    // Runs before the next trick is opened.
    virtual void handleEndTrick() {}
    virtual void handleEndRound() {}
    // Requests; a seat that can be asked must override them. suits: the Weis
    // the seat's hand offers (possibly none).
    virtual void selectSuits(const jsSuits& suits);

    MoGame mGame;

private:
    bool mayBeAskedForCard() const override;
    bool playCardIfFits(int player, int card) override;
    bool dealIfFits(int player, const jsHand& hand) override;
    int* suitValueSlot(int player) override;
};
