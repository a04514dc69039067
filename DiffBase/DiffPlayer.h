#pragma once

#include "Player.h"
#include "diffGame.h"

struct SchieberMessage;

// Seat base of Differenzler. Keeps its own game record up to date from the
// table's notifications, then calls a hook; a request calls a select hook,
// answered through submitCall and submitCard. A message that does not fit the
// record (malformed, out of order, or of another game) is ignored: the record
// stays as it was and no hook is called. The seat argument of a message is
// not looked at; the message's own player field names the seat concerned.
class DiffPlayer : public Player {
public:
    explicit DiffPlayer(int kind);

    void handleSchieberMessage(const SchieberMessage* msg, int player) override;

    // Answers to the table with the own seat as sender; call must be 0..157.
    void submitCall(int call);

    const diffGame& getGame() const { return mGame; }

protected:
    // Hooks, called once the record is up to date; the base does nothing.
    virtual void handleNewGame() {}
    virtual void handleNewRound() {}
    virtual void handleCall(int /*seat*/) {}
    // Runs with the finished trick still current, before the next is opened.
    virtual void handleEndTrick() {}
    virtual void handleEndRound() {}
    // Requests; every concrete seat overrides them.
    virtual void selectCall();

    diffGame mGame;

    // The record takes the card from the seat: its turn, and a legal card where the hand is known.
    bool canTakeCard(int player, int card) const;

private:
    bool mayBeAskedForCall() const;
    bool mayBeAskedForCard() const override;
    bool playCardIfFits(int player, int card) override;

    // The current round's end has been booked; a second end is ignored.
    bool mRoundBooked = false;
};
