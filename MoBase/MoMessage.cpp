/*
 * Supplies the clone methods of Molotow's two own game messages.
 */
#include "MoMessage.h"

JASS_MESSAGE_CLONE(SchieberMessageNotifyMoNewGame)
JASS_MESSAGE_CLONE(SchieberMessageNotifyMoEndRound)
