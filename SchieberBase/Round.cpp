/*
 * Fallback answers for games that keep no Weis or trick count.
 */
#include "Round.h"

#include "JassAssert.h"

int Round::getCurrentCard() const {
    JASS_ASSERT(0);
}

jsSuits Round::getSuits(jsPlayer) const {
    return jsSuits{};
}

int Round::getNumTricks() const {
    return jsNumTricksPerRound;
}
