/*
 * Defines the messages' clone functions through one macro, and the end-of-round constructor, which
 * copies seat by seat because built-in arrays cannot be assigned.
 */
#include "DiffMessage.h"

JASS_MESSAGE_CLONE(SchieberMessageNotifyDiffNewGame)
JASS_MESSAGE_CLONE(SchieberMessageNotifyDiffDeal)
JASS_MESSAGE_CLONE(SchieberMessageRequestCall)
JASS_MESSAGE_CLONE(SchieberMessageNotifyCall)
JASS_MESSAGE_CLONE(SchieberMessageNotifyDiffEndRound)

SchieberMessageNotifyDiffEndRound::SchieberMessageNotifyDiffEndRound(
    const int (&calls)[jsNumPlayers], const int (&diffs)[jsNumPlayers])
    : SchieberMessage(notifyDiffEndRound) {
    for (int p = 0; p < jsNumPlayers; p++) {
        call[p] = calls[p];
        diff[p] = diffs[p];
    }
}
