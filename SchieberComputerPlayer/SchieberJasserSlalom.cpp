/*
 * Picks cards while the ranks may still reverse: trySlalom1 scores a lead in each colour, and
 * trySlalom2 takes a trick with the highest card of the led colour still out. Both can return
 * without choosing, which leaves the decision to other tactics. Card numbers follow the round's
 * current direction, so the higher number wins within a colour.
 */
#include "SchieberJasser.h"

#include "JassAssert.h"
#include "StrongRound.h"

// Slalom and Gusti play while the order of the cards can still turn.

namespace {

constexpr int kGustiLastTurning = 19; // cards played before the lead of Gusti's sixth trick

// A Slalom qualifies for the whole round. For a Gusti the lead of the fifth trick (16 played)
// still does, that of the sixth (20 played) does not.
bool orderCanTurn(const StrongRound& round) {
    const jsTrump t = round.fTrump;
    if (t == jsTrumpSlalomTop || t == jsTrumpSlalomBottom) return true;
    return (t == jsTrumpGustiTop || t == jsTrumpGustiBottom) &&
           round.fNumPlayed <= kGustiLastTurning;
}

// What a lead in one colour is worth.
struct SlalomLead {
    long value;
    int card;
    Reason reason;
};

} // namespace

void SchieberJasser::trySlalom1() {
    if (!orderCanTurn(*round)) return;
    constexpr long kStart = -100000000;
    constexpr long kSingleton = 999999; // the lead goes to the other tactics
    SlalomLead best = {kStart, jsNoCard, rsNoReason};

    // The scores fall into separate bands: about 5000000 if we hold the highest card over others'
    // cards, 3000000 if the colour is ours alone, then 2000000, 1000000, 999999 for a singleton
    // and the ordinary scores below. t (0 to 3) is too small to do more than split near ties.
    for (jsColor c = 0; c < jsNumColors; ++c) {
        int m = 0, ownLowest = jsNoCard, ownSecond = jsNoCard, ownTop = jsNoCard;
        int k = 0, othersLowest = jsNoCard, othersTop = jsNoCard;
        int belowMine = 0, coveredOwn = 0;
        uint8_t others = 0; // seats that may hold some of the others' cards
        for (jsRank r = 0; r <= jsMaxRank; ++r) {
            const int card = jsCardOf(c, r);
            if (played(card)) continue;
            if (mine(card)) {
                if (m == 0) ownLowest = card;
                if (m == 1) ownSecond = card;
                ownTop = card;
                if (k > 0) coveredOwn++;
                m++;
            } else {
                if (k == 0) othersLowest = card;
                othersTop = card;
                if (m == 0) belowMine++;
                others |= mayHaveCard[card];
                k++;
            }
        }
        if (m == 0) continue;
        int freeAbove = 0;
        for (int card = ownTop + 1; card <= jsCardOf(c, jsMaxRank); ++card)
            if (!played(card) && !mine(card) && !(mayHaveCard[card] & partnerSet)) freeAbove++;
        const bool partnerMay = others & partnerSet;
        const bool nextMay = others & nextSet;
        const bool prevMay = others & prevSet;
        const long t = long((seed + uint64_t(c)) % 4);

        SlalomLead lead = {kStart, jsNoCard, rsNoReason};
        if (k == 0) {
            lead = {3000000 + t, ownTop, rsOnlyMine};
        } else if (othersTop < ownTop) {
            const long base = ownLowest < othersLowest ? 4991000 : 5001000;
            // With 3 own cards, 2 of the others, one of those below ours, and t = 1: 300 - 20 + 1
            // - 10 + 5001000 = 5001271.
            lead = {100L * m - 10L * k + t - 10L * belowMine + base, pickEquivalent(ownTop, +1),
                    23};
        } else {
            const int w = m < 3 ? ownLowest : ownSecond;
            if (mayHaveCard[othersTop] == partnerSet) {
                lead = {2000000, pickEquivalentUp(w, +1), rsPartnersBock};
            } else if (partnerMay && c == wantColour[myPartner]) {
                lead = {1000000, w, rsReturnColour};
            } else if (m == 1) {
                // No card is named, yet the value tops every ordinary score, so a singleton can
                // end the method without a choice.
                lead = {kSingleton, jsNoCard, rsBestColourLow};
            } else {
                long e = t - 140L * k + 99;
                if (c == wantColour[prevPlayer]) e -= 10000;
                if (c == wantColour[nextPlayer]) e -= 10000;
                if (m >= 3) e += 20000;
                if (m >= 2 && k >= 2 && coveredOwn >= 1) e += 100000;
                if (c == firstDiscard[myPartner]) e -= 500000;
                if (freeAbove >= 2) e -= 300000;
                if (partnerMay) {
                    if (nextMay && !prevMay)
                        e += 75000;
                    else if (!nextMay)
                        e += 50000;
                } else {
                    e -= 1000000;
                }
                lead = {e, ownSecond, rsBestColourLow};
            }
        }
        if (lead.value > best.value) best = lead;
    }
    // Holds as long as some colour has an own card, since ordinary scores stay above -1900000.
    JASS_ASSERT(best.value > -10000000);
    if (best.card == jsNoCard) return;
    choose(best.card, best.reason);
}

void SchieberJasser::trySlalom2() {
    if (!orderCanTurn(*round)) return;
    const jsColor colour = round->fTrickColor;
    const int trickCard = round->fTrickCard;
    if (!jsIsCard(trickCard) || jsColorOf(trickCard) != colour) return;
    int card = jsCardOf(colour, jsMaxRank);
    while (card > trickCard && played(card)) --card;
    if (!mine(card)) return;
    const int pick = pickEquivalent(card, +1);
    // An equivalent card could lie below the trick's card; then the top card is played, so the
    // trick is still taken.
    choose(pick < trickCard ? card : pick, rsSlalomBock);
}
