#pragma once

#include "CardList.h"
#include "JassTypes.h"

#include <cstdint>

// Keys of the hand statistics tables. The trump keys take the nine dealt cards in the natural
// numbering.

// honours * 100 + trumps * 10 + side Aces; honours: Under 4, nine 2, Ace 1 of the trump colour.
int64_t honoursKey(const CardList& hand, jsColor trump);
// The four colour codes count * 10 + weight, sorted ascending and joined two digits each, the
// highest first. Weights Ace 4, King 2, Ober 1 (bottom-up: six 4, seven 2, eight 1); a single
// card keeps weight / 4, a doubleton weight / 2.
int64_t distributionKey(const CardList& hand, bool bottomUp);
// min(sum of runs from the Ace, 5) * 100 + min(sum of runs from the six, 4) * 10 + the longest
// colour with a run length of at least two (a full colour counts 9 both ways).
int64_t runKey(const CardList& hand);
// trick 1..8 and the colour code 1..1023 of the discard choice.
int64_t colourCodeKey(int trick, int colourCode);
