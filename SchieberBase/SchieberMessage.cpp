/*
 * Supplies the clone of the message classes through one macro, and the constructor of the message
 * that carries a call and a difference for each player.
 */
#include "SchieberMessage.h"

// Copying *this as Class keeps the derived fields, which a copy made through the base would cut
// off.
#define JASS_MESSAGE_CLONE(Class)                                                                  \
    std::unique_ptr<SchieberMessage> Class::clone() const {                                        \
        return std::make_unique<Class>(*this);                                                     \
    }

// A new message class that declares clone needs a line here, or its clone has no definition to
// link to.
JASS_MESSAGE_CLONE(SchieberMessageNotifyNewGame)
JASS_MESSAGE_CLONE(SchieberMessageNotifyNewRound)
JASS_MESSAGE_CLONE(SchieberMessageNotifyDeal)
JASS_MESSAGE_CLONE(SchieberMessageRequestTrump)
JASS_MESSAGE_CLONE(SchieberMessageNotifyTrump)
JASS_MESSAGE_CLONE(SchieberMessageNotifyShift)
JASS_MESSAGE_CLONE(SchieberMessageRequestCard)
JASS_MESSAGE_CLONE(SchieberMessageNotifyCard)
JASS_MESSAGE_CLONE(SchieberMessageRequestSuits)
JASS_MESSAGE_CLONE(SchieberMessageNotifySuitValue)
JASS_MESSAGE_CLONE(SchieberMessageNotifySuits)
JASS_MESSAGE_CLONE(SchieberMessageNotifyEndTrick)
JASS_MESSAGE_CLONE(SchieberMessageNotifyEndRound)
JASS_MESSAGE_CLONE(SchieberMessageNotifyWin)
JASS_MESSAGE_CLONE(SchieberMessageNotifyEndGame)
JASS_MESSAGE_CLONE(SchieberMessageNotifyDiffNewGame)
JASS_MESSAGE_CLONE(SchieberMessageNotifyDiffDeal)
JASS_MESSAGE_CLONE(SchieberMessageRequestCall)
JASS_MESSAGE_CLONE(SchieberMessageNotifyCall)
JASS_MESSAGE_CLONE(SchieberMessageNotifyDiffEndRound)
JASS_MESSAGE_CLONE(SchieberMessageNotifyMoNewGame)
JASS_MESSAGE_CLONE(SchieberMessageNotifyMoEndRound)

#undef JASS_MESSAGE_CLONE

SchieberMessageNotifyDiffEndRound::SchieberMessageNotifyDiffEndRound(
    const int (&calls)[jsNumPlayers], const int (&diffs)[jsNumPlayers])
    : SchieberMessage(notifyDiffEndRound) {
    // Built-in arrays cannot be assigned whole, so they are copied by element; the reference
    // parameters accept only arrays of exactly jsNumPlayers.
    for (int p = 0; p < jsNumPlayers; p++) {
        call[p] = calls[p];
        diff[p] = diffs[p];
    }
}
