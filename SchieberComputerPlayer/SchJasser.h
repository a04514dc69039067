#pragma once

#include "CardList.h"
#include "JassTypes.h"
#include "Reason.h"

struct StrongRound;
class jsGame;

// What the card-play brain sees of its seat. Owned by the seat; the brain only reads it. The
// hands are in the natural numbering until the trump is known, then in the tracker's.
struct SeatView {
    jsPlayer seat = jsNoPlayer;
    CardList dealtHand;
    CardList hand;                // the current hand
    CardList fLegal;              // the cards legal in the current card request
    StrongSuits suits;            // the own Weis: empty (Stöck colour -1) until the trump request
    const jsGame* game = nullptr; // the seat's game record (Sidi calls and contract)
};

// The card-play brain of a Schieber, Coiffeur or Sidi computer seat.
class SchJasser {
public:
    virtual ~SchJasser() = default;

    // The seat's deal, before the trump is known. Both stay owned by the seat.
    virtual void newRound(const StrongRound* round, const SeatView* local) = 0;
    // -1 for a shift.
    virtual void selectTrump(int& trump) = 0;
    // Both -1 to pass the choice on.
    virtual void selectCoiffeurTrump(int& trump, int& variant) = 0;
    // After the tracker has taken the trump.
    virtual void notifyTrump() = 0;
    virtual void getHandSuits(StrongSuits& suits) const = 0;
    virtual void notifySuits(jsPlayer seat, const StrongSuits& suits) = 0;
    // One card of the view's legal list, in the tracker's numbering.
    virtual void requestCard(int& card) = 0;
    // After the tracker has booked the card (tracker's numbering).
    virtual void notifyCard(jsPlayer seat, int card) = 0;
    // At a Slalom or Gusti change of direction, with the tracker's renumbering.
    virtual void reverseRanks() = 0;
    virtual void endRound() = 0;
    // The text of the last card's reason.
    virtual const char* getReasonText() const = 0;
    virtual const char* getDebugTag() const = 0;
    virtual void saveState() = 0;
    virtual void restoreState() = 0;
    virtual const StrongRound* getRound() const = 0;
};
