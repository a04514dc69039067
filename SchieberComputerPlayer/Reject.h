#pragma once

#include "JassTypes.h"

#include <cstdint>

struct StrongRound;

// Picks the card to give away when a tactic decides not to take the trick, weighing the loss
// of strength in the card's colour (discard statistics) against its points times a smear
// factor: positive favours cards with many points, negative cards with few.
class Reject {
public:
    Reject() = default;

    // Cards in the tracker's trump-relative numbering. mayHaveCard: per card the seats that may
    // still hold it (bit s for seat s, 0 once played). smear in -100..101. keepColour: a colour
    // or -1. Returns the card, -1 when none; value() then holds its value.
    int reject(const StrongRound& round, const uint8_t mayHaveCard[jsNumCards], jsPlayer seat,
               bool noDiscardYet, uint64_t seed, double smear, int keepColour, bool allTrumps);

    int card() const { return bestCard; }
    double value() const { return bestValue; }

private:
    void tryColor(int colour, bool flag, double smear, uint64_t seed, int keep, bool allTrumps);
    void tryOnlyBocks(uint64_t seed, int keep, double smear);

    int bestCard = jsNoCard;
    double bestValue = 0.0;
    // Bound for the duration of one reject call.
    const StrongRound* round = nullptr;
    const uint8_t* mayHave = nullptr;
    jsPlayer seat = jsNoPlayer;
};
