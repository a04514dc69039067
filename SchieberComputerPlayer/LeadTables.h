#pragma once

// The statistics tables of the leads without a colour trump, indexed by the holding of one
// colour (LeadTables.cpp, generated).

// Expected tricks of a colour led from the top while its top card is the leader's, by its colour
// code (1, then one bit per card out from rank 8 down, 1 for the leader's): 0 without a Bock,
// the length of a solid holding. Before the first card of the round and after it.
extern const double wallTricksFirst[1024];
extern const double wallTricksLater[1024];

// Value of opening a colour low, by H - 512 (H = 512 plus bit r per own card of rank r): the
// partner's chance to take the trick less the holding's sure tricks.
extern const double lowLeadValue[512];
