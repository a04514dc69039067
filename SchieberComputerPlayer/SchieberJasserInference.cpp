#include "SchieberJasser.h"

// Inference beyond the basic bookkeeping: shifted honours and the Sidi bids at the trump, the
// shown Weis, and the conclusions from each played card.
void SchieberJasser::inferAtTrump() {}
void SchieberJasser::inferFromSuits(jsPlayer, const StrongSuits&) {}
void SchieberJasser::inferFromRoundStart(jsPlayer, int) {}
void SchieberJasser::inferFromTrumpBefore(jsPlayer, int) {}
void SchieberJasser::inferFromTrumpAfter(jsPlayer, int) {}
void SchieberJasser::inferFromDiscard(jsPlayer, int) {}
void SchieberJasser::inferFromFollow(jsPlayer, int) {}
void SchieberJasser::inferFromLead(jsPlayer, int) {}
void SchieberJasser::inferFromTrickEnd(jsPlayer, int) {}
