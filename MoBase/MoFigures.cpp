/*
 * Works out one seat's points from the first numCards cards of a round, as they stood at that
 * moment. It first finds the card that fixed the trump, then walks the tricks in order, counting
 * the seat's Stöck cards and valuing each completed trick it won. Trump stays unknown until its
 * fixing card lies within those cards, even if the round already names it.
 */
#include "MoFigures.h"

#include "JassAssert.h"
#include "jsTrick.h"

namespace {

// Play index (0..35) of the card that fixed the trump, numCards when none did before it.
int trumpFixedAt(const MoRound& round, int numCards) {
    for (int i = 0; i < numCards; i++) {
        const jsTrick& trick = round.tricks[i / jsNumPlayers];
        const int k = i % jsNumPlayers;
        // A lead cannot fix the trump, as there is no colour yet to differ from.
        if (k == 0 || !jsIsPlayer(trick.firstPlayer)) continue;
        const jsCard lead = trick.cards[trick.firstPlayer];
        const jsCard card = trick.cards[(trick.firstPlayer + k) % jsNumPlayers];
        if (!jsIsCard(lead) || !jsIsCard(card)) return numCards;
        // Example: if seat 3 leads the second trick and seat 1, third to play, leaves the colour,
        // the index is 4 + 2 = 6.
        if (jsColorOf(card) != jsColorOf(lead)) return i;
    }
    return numCards;
}

} // namespace

MoSeatFigures moSeatFigures(const MoRound& round, const SuitRules& rules, jsPlayer seat,
                            int numCards) {
    JASS_ASSERT(jsIsPlayer(seat));
    if (numCards < 0) numCards = 0;
    if (numCards > jsNumCards) numCards = jsNumCards;
    MoSeatFigures f;
    const int fixedAt = trumpFixedAt(round, numCards);
    const bool trumpKnown = fixedAt < numCards && round.trump != jsNoTrump;
    const jsTrump trump = trumpKnown ? round.trump : jsNoTrump;

    int stoeckCards = 0;
    for (int t = 0; t < jsNumTricksPerRound; t++) {
        const jsTrick& trick = round.tricks[t];
        if (!jsIsPlayer(trick.firstPlayer)) break;
        for (int k = 0; k < jsNumPlayers; k++) {
            const int i = t * jsNumPlayers + k;
            if (i >= numCards) break;
            const jsPlayer p = (trick.firstPlayer + k) % jsNumPlayers;
            const jsCard card = trick.cards[p];
            // The fixing card itself counts towards Stöck, but cards played before it do not.
            if (p != seat || !trumpKnown || i < fixedAt) continue;
            if (card == jsCardOf(trump, jsOber) || card == jsCardOf(trump, jsKing)) stoeckCards++;
        }
        if ((t + 1) * jsNumPlayers > numCards || !trick.isComplete()) continue;
        // The trick was valued when it closed: without trump before the fixing card.
        const bool closedWithTrump = trumpKnown && fixedAt < (t + 1) * jsNumPlayers;
        const jsTrump atClose = closedWithTrump ? trump : jsNoTrump;
        const jsPlayer winner = jsIsPlayer(round.trickWinner[t]) ? round.trickWinner[t]
                                                                  : getWinner(trick, atClose, t);
        if (winner != seat) continue;
        // Card points use the trump known by now, even for tricks closed before it was fixed,
        // while the suits below use the trump at closing.
        f.played += trick.getPoints(trump);
        if (t == jsNumTricksPerRound - 1) f.played += 5;
        f.table += trickSuits(trick, atClose, nullptr);
    }
    // The hand's suits count only once the first trick is full.
    if (numCards >= jsNumPlayers) f.suits = sumSuitValues(round.getSuits(seat), rules);
    if (stoeckCards >= 2) f.stoeck = rules.valueOfSuitStoeck;
    return f;
}
