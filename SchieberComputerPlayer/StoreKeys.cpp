/*
 * Condenses a hand into decimal keys for the statistics tables. The hand functions first turn the
 * cards into one rank mask per colour, then pack counts and honours into digits whose ranges keep
 * them from running into one another.
 */
#include "StoreKeys.h"

#include "JassAssert.h"

#include <algorithm>
#include <bit>

namespace {

// Bit r of mask[c] is set when the hand holds rank r of colour c.
void colourMasks(const CardList& hand, unsigned masks[jsNumColors]) {
    JASS_ASSERT(hand.num >= 0 && hand.num <= jsNumHandCards);
    for (int c = 0; c < jsNumColors; ++c) masks[c] = 0;
    for (int i = 0; i < hand.num; ++i) {
        JASS_ASSERT(jsIsCard(hand.cards[i]));
        masks[jsColorOf(hand.cards[i])] |= 1u << jsRankOf(hand.cards[i]);
    }
}

bool holds(unsigned mask, jsRank rank) {
    return (mask >> rank) & 1u;
}

constexpr unsigned kFullColour = (1u << jsNumRanks) - 1;

} // namespace

int64_t honoursKey(const CardList& hand, jsColor trump) {
    JASS_ASSERT(jsIsColorTrump(trump));
    unsigned masks[jsNumColors];
    colourMasks(hand, masks);
    const unsigned t = masks[trump];
    const int honours = 4 * holds(t, jsUnder) + 2 * holds(t, jsNine) + holds(t, jsAce);
    int sideAces = 0;
    for (int c = 0; c < jsNumColors; ++c)
        if (c != trump) sideAces += holds(masks[c], jsAce);
    // Under, Ace and six of trumps with two side Aces: 5 * 100 + 3 * 10 + 2 = 532.
    return honours * 100 + std::popcount(t) * 10 + sideAces;
}

int64_t distributionKey(const CardList& hand, bool bottomUp) {
    unsigned masks[jsNumColors];
    colourMasks(hand, masks);
    const jsRank top = bottomUp ? jsSix : jsAce;
    const jsRank second = bottomUp ? jsSeven : jsKing;
    const jsRank third = bottomUp ? jsEight : jsOber;
    int codes[jsNumColors];
    for (int c = 0; c < jsNumColors; ++c) {
        const int count = std::popcount(masks[c]);
        int weight =
            4 * holds(masks[c], top) + 2 * holds(masks[c], second) + holds(masks[c], third);
        // Integer division drops the rest: a lone Ace weighs 1, a lone King 0, Ace and Ober as a
        // doubleton 5 / 2 = 2.
        if (count == 1) weight /= 4;
        if (count == 2) weight /= 2;
        codes[c] = count * 10 + weight;
    }
    // Sorting makes the key independent of which colour is which: codes 11, 22, 30 and 37 give
    // 37302211.
    std::sort(codes, codes + jsNumColors);
    return int64_t(codes[3]) * 1000000 + codes[2] * 10000 + codes[1] * 100 + codes[0];
}

int64_t runKey(const CardList& hand) {
    unsigned masks[jsNumColors];
    colourMasks(hand, masks);
    int sumTop = 0;
    int sumBottom = 0;
    int longest = 0;
    for (int c = 0; c < jsNumColors; ++c) {
        const unsigned m = masks[c];
        int top = 0;
        int bottom = 0;
        // Without this case the run down from the Ace would go on to a negative shift.
        if (m == kFullColour) {
            top = bottom = jsNumRanks;
        } else {
            while (holds(m, jsAce - top)) ++top;
            while (holds(m, jsSix + bottom)) ++bottom;
        }
        sumTop += top;
        sumBottom += bottom;
        // Ace and six in one colour already reach 2 together, one from each end.
        if (top + bottom >= 2) longest = std::max(longest, std::popcount(m));
    }
    return std::min(sumTop, 5) * 100 + std::min(sumBottom, 4) * 10 + longest;
}

int64_t colourCodeKey(int trick, int colourCode) {
    JASS_ASSERT(trick >= 1 && trick <= 8);
    JASS_ASSERT(colourCode >= 1 && colourCode <= 1023);
    // Codes stay below 10000, so no two pairs collide: trick 3 with code 517 gives 30517.
    return int64_t(trick) * 10000 + colourCode;
}
