#pragma once

// What the Molotow seat shows of a Weis announcement and of a complete trick.
#include "MoGame.h"

// The Weis a notifySuits of the seat shows: its announced list in the first
// trick; from the second trick on the Stöck pair of the trump alone, nothing
// while the round has no trump. False: nothing to show.
bool announcedSuits(const MoGame& game, jsPlayer seat, jsSuits& shown);

// The table Weis of the current trick once complete, under the round's trump,
// and the seat that took it. False when the trick is not complete or forms none.
bool tableSuits(const MoGame& game, jsSuits& suits, jsPlayer& winner);
