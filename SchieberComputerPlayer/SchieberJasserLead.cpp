/*
 * Picks the card when this seat opens a trick by running tactics in a fixed order until one of
 * them sets cardToPlay; jsNoCard there means that none has decided yet. requestCard1 drives the
 * order: Slalom first, then trump leads in trump rounds, or runs of top cards and low openings
 * without trumps, with tryNoTrump1 as the fallback on later leads. tryNoTrump1 surveys the
 * colours, turns each survey into a weighted candidate and leads the heaviest. What is known of
 * the other hands comes from mayHaveCard, a set of possible holders per card that is empty once
 * the card is played. In trump rounds colour 0 is trumps and the side colours start at 1. Bits and
 * remainders of seed break ties and switch between variants.
 */
#include "SchieberJasser.h"

#include "Conventions.h"
#include "JassAssert.h"
#include "LeadTables.h"
#include "StrongRound.h"

// The lead: the tactics of a seat that opens a trick.

namespace {

// Far below the weights computed here, so a colour with a negative weight can still win when
// nothing better is held.
constexpr long kNoScore = -100000000;

bool bockAgreement(const StrongRound& round, const Conventions& conventions) {
    return round.shifted ? conventions.shiftedStartWithBock : conventions.unshiftedStartWithBock;
}

bool isMine(const JasserState& s, int card) {
    return s.mayHaveCard[card] == s.mySet;
}

// Equality means certainty: no seat but the partner can hold the card. The tests with & partnerSet
// further down ask the weaker question whether the partner may hold it.
bool isPartners(const JasserState& s, int card) {
    return s.mayHaveCard[card] == s.partnerSet;
}

// Not played and not the brain's: another seat may hold it.
bool isOthers(const JasserState& s, int card) {
    return s.mayHaveCard[card] != 0 && s.mayHaveCard[card] != s.mySet;
}

// The strongest card of the colour still out at or below rank top, -1 none.
int topOut(const JasserState& s, jsColor colour, jsRank top = jsMaxRank) {
    // Own cards count as out here, so mine(topOut(...)) is how the callers ask whether this seat
    // holds the Bock, the highest unplayed card of a colour.
    for (jsRank r = top; r >= 0; --r)
        if (s.mayHaveCard[jsCardOf(colour, r)] != 0) return jsCardOf(colour, r);
    return jsNoCard;
}

int highestOwn(const JasserState& s, jsColor colour) {
    for (jsRank r = jsMaxRank; r >= 0; --r)
        if (isMine(s, jsCardOf(colour, r))) return jsCardOf(colour, r);
    return jsNoCard;
}

int lowestOwn(const JasserState& s, jsColor colour) {
    for (jsRank r = 0; r <= jsMaxRank; ++r)
        if (isMine(s, jsCardOf(colour, r))) return jsCardOf(colour, r);
    return jsNoCard;
}

// The own card of the colour below rank `below` with the fewest points, the lower on a tie.
int cheapestOwnBelow(const JasserState& s, const StrongRound& round, jsColor colour, jsRank below) {
    int best = jsNoCard;
    for (jsRank r = 0; r < below; ++r) {
        const int c = jsCardOf(colour, r);
        if (isMine(s, c) && (best == jsNoCard || round.cardPoints[c] < round.cardPoints[best]))
            best = c;
    }
    return best;
}

bool seedBit(uint64_t seed, int bit) {
    return (seed >> bit) & 1;
}

// The order of the current trick runs from the six up (the bottom-up kinds, and Slalom and
// Gusti while their order is bottom-up).
bool bottomUpNow(const StrongRound& round) {
    // translateIn maps a card into the order of strength; when the six lands on the top rank, low
    // cards win.
    return !round.isTrumpRound() && jsRankOf(round.translateIn(jsCardOf(0, jsSix))) == jsMaxRank;
}

} // namespace

// Each step runs only while cardToPlay is still unset, so an earlier tactic overrules the later
// ones. A new tactic has to be placed by that priority.
void SchieberJasser::requestCard1() {
    trySlalom1();
    if (cardToPlay != jsNoCard) return;
    const bool colourTrump = round->isTrumpRound();
    const int numPlayed = round->fNumPlayed;

    if (numPlayed > 0) {
        tryTrumpsOnly1();
        if (cardToPlay == jsNoCard) TryPullTrumps();
        if (cardToPlay == jsNoCard && !colourTrump) {
            tryWall1();
            // A lead comes after whole tricks, so fNumPlayed is a multiple of 4 here: 4 allows the
            // low opening up to the second trick, 8 up to the third.
            const int lastLow = conventions->mayStartWithWeakColor ? 8 : 4;
            if (cardToPlay == jsNoCard && numPlayed <= lastLow) tryStartNotrump1();
        }
        if (cardToPlay == jsNoCard) tryNoTrump1();
        return;
    }

    if (!colourTrump) {
        tryWall1();
        if (cardToPlay == jsNoCard) tryStartNotrump1();
        JASS_ASSERT(cardToPlay != jsNoCard);
    } else if (round->isSidi()) {
        // With nine or more trumps between the two hands by this count, a side colour is led
        // instead of trumps.
        if (sidiTrumps[myPartner] + numTrumpsMine <= 8)
            TryStrongestTrumpFirst();
        else
            tryNoTrump1();
    } else if (round->isCoiffeur() && numTrumpsMine < 3) {
        // Clearing ourGame has to come before tryNoTrump1: leadBock and lowLeadCard read it and
        // then judge the lead as if the game were not ours.
        ourGame = false;
        tryNoTrump1();
    } else {
        TryStrongestTrumpFirst();
    }
}

void SchieberJasser::tryTrumpsOnly1() {
    if (!round->isTrumpRound()) return;
    if (endgame && numTrumpsMine > 0) {
        const int top = topOut(*this, 0);
        if (top != jsNoCard && mine(top)) {
            choose(top, rsOnlyTrumps);
            return;
        }
    }
    // The trump Jack is the highest card index of colour 0, so one legal card above it is a side
    // card and ends this tactic. Past the loop the hand consists of trumps alone.
    const CardList& legal = local->fLegal;
    for (int i = 0; i < legal.num; ++i)
        if (legal.cards[i] > kTrumpJack) return;
    int card = highestOwn(*this, 0);
    if (card == jsNoCard) return;
    if (played(kTrumpJack)) card = pickEquivalent(card, -1);
    choose(card, rsOnlyTrumps);
}

void SchieberJasser::TryPullTrumps() {
    if (!round->isTrumpRound()) return;
    // numTrumpsOut includes the own trumps, so the difference is what the other three seats hold.
    const int others = numTrumpsOut - numTrumpsMine;
    if (round->isSidi() && sidiContract() == jsSidiMaxBid) return;
    if (others <= 0 || numTrumpsMine == 0) return;
    // When the Jack is surely the partner's it cannot beat our side, so the search for the top
    // trump starts one rank lower, at the Nell.
    const bool partnerUnder = isPartners(*this, kTrumpJack);
    const int t = topOut(*this, 0, partnerUnder ? kTrumpNell : kTrumpJack);
    if (t == jsNoCard) return;
    const bool top = mine(t);

    // One trump is left that matters, the partner's known Jack aside. It is drawn from the top,
    // and only if the partner cannot be its holder; otherwise no trump is led.
    if (others == 1 || (others == 2 && partnerUnder)) {
        if (!top) return;
        for (int c = t - 1; c >= 0; --c) {
            if (!isOthers(*this, c)) continue;
            if ((mayHaveCard[c] & partnerSet) == 0) choose(t, rsLastTrump);
            return;
        }
        return;
    }

    const int c = numTrumpsMine;
    const int sure = countSureTricks();
    int lowest = 0;
    while (lowest < kTrumpJack && played(lowest)) ++lowest;
    const bool low = mine(lowest);
    bool nextMay = false;
    bool prevMay = false;
    // The Jack is left out of this scan, so nextMay and prevMay tell whether an opponent may hold
    // a lower trump.
    for (int x = kTrumpNell; x >= 0; --x) {
        nextMay = nextMay || (mayHaveCard[x] & nextSet) != 0;
        prevMay = prevMay || (mayHaveCard[x] & prevSet) != 0;
    }
    const bool both = nextMay && prevMay;
    const bool anyOpponent = nextMay || prevMay;

    if (others == 2) {
        if (c == 1 && top && ourGame) return;
    } else {
        if (others >= 5 && c == 2) return;
        // A lone own trump with three or more in other hands is led in one case: on the second
        // trick, when the partner chose trumps after a shift, and not if it is the top trump in
        // our own game.
        if (c == 1) {
            const bool secondLeadAfterPartnersShift =
                round->fNumPlayed == 4 && round->shifted && trumpMaker == myPartner;
            if (!secondLeadAfterPartnersShift || (top && ourGame)) return;
        }
    }
    const bool opponentUnder = (mayHaveCard[kTrumpJack] & opponentsSet) != 0;
    if (opponentUnder && others == 2 && c == 1 && low) return;
    if (others == 2 && c == 2 && low && !top && !both) return;
    if (c == 2 && !both && others >= 3) return;
    if (others >= 4 && c <= 3 && !both) return;
    // If both opponents may hold trumps, our own game or seed bit 3 is enough to go on. Otherwise
    // it takes two own trumps, a sure trick, an opponent who may hold a trump, and the top trump
    // or seed bit 4. With 3 own and 3 out, one opponent void and the top trump held, a positive
    // count of sure tricks decides for pulling.
    if ((!both || (!seedBit(seed, 3) && !ourGame)) &&
        (c <= 1 || sure <= 0 || !anyOpponent || (!top && !seedBit(seed, 4))))
        return;

    if (top) {
        choose(t, rsPullTrumps);
        return;
    }
    // A higher trump may lie with another seat at this point, so a low card is led. The ten would
    // risk 10 points; the King with 4 replaces it, and without the King no trump is led.
    int card = pickEquivalentUp(lowestOwn(*this, 0), -1);
    if (card == kTrumpTen) {
        if (!mine(kTrumpKing)) return;
        card = kTrumpKing;
    }
    choose(card, rsPullTrumps);
}

void SchieberJasser::TryStrongestTrumpFirst() {
    const int n = numTrumpsMine;
    const int rule = conventions->openingRule();

    if (n == 0) {
        long best = kNoScore;
        int card = jsNoCard;
        for (jsColor colour = 1; colour < jsNumColors; ++colour) {
            // Scanning downwards, l becomes the highest own rank and h the second highest, -1 if
            // there is none; m counts the cards.
            int l = -1, h = -1, m = 0;
            for (jsRank r = jsMaxRank; r >= 0; --r) {
                if (!mine(jsCardOf(colour, r))) continue;
                if (l < 0)
                    l = r;
                else if (h < 0)
                    h = r;
                ++m;
            }
            if (m == 0) continue;
            const bool aceAndHonour = l == jsMaxRank && h > 4;
            // An Ace with a second card of rank 5 or more scores best: Ace, Queen and one low card
            // give 10000 + 3 * 1000 = 13000, and the Queen is led, not the Ace. An Ace without
            // such a card gets 4500 and ranks below a colour headed by rank 5, which gets 5000.
            long score = l < jsMaxRank ? 1000 * l : (h < 5 ? 4500 : 10000);
            score += m * (aceAndHonour ? 1000 : 10) + long((uint64_t(colour) + seed) % 3);
            if (score > best) {
                best = score;
                card = jsCardOf(colour, h >= 5 ? h : l);
            }
        }
        if (card != jsNoCard) choose(card, rsNoTrumpHeld);
        return;
    }
    if (n == 1 && mine(kTrumpJack) && rule != 0) {
        long best = kNoScore;
        int card = jsNoCard;
        for (jsColor colour = 1; colour < jsNumColors; ++colour) {
            const int hi = highestOwn(*this, colour);
            if (hi == jsNoCard) continue;
            int x = jsNoCard;
            // Finds the highest own card from the nine down; it is the one led if this colour
            // wins.
            for (jsRank r = jsNine; r >= 0 && x == jsNoCard; --r)
                if (mine(jsCardOf(colour, r))) x = jsCardOf(colour, r);
            const bool belowTen = x != jsNoCard;
            if (!belowTen) x = lowestOwn(*this, colour);
            // Rank and length together stay below 9000, so the 10000 puts any colour with a card
            // below the ten ahead of those without. Ace and eight alone give 8000 + 200 + 10000 =
            // 18200, and the eight is led.
            const long score = 1000 * jsRankOf(hi) + 100 * numMine[colour] +
                               (belowTen ? 10000 : 0) + long((uint64_t(colour) + seed) % 3);
            if (score > best) {
                best = score;
                card = x;
            }
        }
        if (card != jsNoCard) choose(card, rsShowLoneUnder);
        return;
    }
    if (n == 2 && mine(kTrumpJack) && rule != 0) {
        // With two trumps, one of them the Jack, the lowest is the other one; the Jack stays in
        // hand.
        choose(lowestOwn(*this, 0), rsUnderSecond);
        return;
    }
    // The Ace as highest of three trumps means that neither Jack nor Nell is held.
    if (n == 3 && highestOwn(*this, 0) == kTrumpAce && rule == 2) {
        choose(lowestOwn(*this, 0), rsAceThird);
        return;
    }
    const int card = highestOwn(*this, 0);
    if (card != jsNoCard) choose(card, rsStrongestTrump);
}

// Weights of the side-colour leads: the colour with the highest weight is led.
constexpr struct {
    // The steps between the kinds of lead are far larger than 10 per own card plus the 0 to 3 from
    // the seed, so those terms separate colours of the same kind. Changing one weight can reorder
    // whole kinds.
    long onlyMine = 3800000;         // no card of the colour is out
    long ourPlain = 2900000;         // our colour without the Bock: one card left, or as many out as own
    long loneBock = 3900000;         // our colour, the one card left is the Bock
    long ourBock = 7900000;          // our colour, led from the Bock
    long ourLowOverOne = 3700000;    // our colour, low with one card out
    long ourLow = 6900000;           // our colour, low
    long ourEvenBock = 6000000;      // our colour, as many out as own, the Bock led low
    long ourHigh = 5000000;          // our colour, the highest led
    long bock = 3001000;             // a Bock of our own
    long bockAceUnderCut = 50000;    // the Ace with the King with an opponent
    long bockNoPartner = 10000;      // the partner holds none of it or discarded it
    long bockVoidNeighbour = 5000;   // an opponent may be void of it
    long bockAceOverTrumps = 2990000; // the Ace while others hold trumps
    long partnersBock = 2000000;     // the partner holds the Bock
    long returnColour = 1000000;     // the colour the partner asked for
    long lowBase = 99;               // the best colour led low
    long lowWantedByPrev = 10000;
    long lowWantedByNext = 1000;
    long lowLong = 2000;             // three cards or more
    long lowUnderOthers = 10000;     // own cards below others', no trump of our own
    long lowFirstDiscard = 50000;    // the partner's first discard
    long lowSecondDiscard = 20000;   // the partner's second discard
    long lowTwoAboveOpponents = 30000;
    long lowTopsAgainst = 60000;     // two or more top cards out of the partner's reach
    long lowOneAboveOpponents = 2000;
    long lowNoPartner = 100000;      // the partner holds none of it
    long lowNextVoid = 5000;         // the next seat holds none of it
    long lowPrevVoid = 7500;         // the previous seat holds none of it
} kSideLead;

// When this returns true, sideLead skips leadBock, and colours headed by an own Bock are judged by
// the tests that follow it.
bool SchieberJasser::holdsBackBocks() const {
    const int numPlayed = round->fNumPlayed;
    if (round->isTrumpRound() || endgame || numPlayed > 12 || me == round->fFirstPlayer ||
        (bockAgreement(*round, *conventions) && ourGame))
        return false;
    int bocks = 0;
    bool covered = false; // a Bock with the next card out below it also own
    for (jsColor colour = 0; colour < jsNumColors; ++colour) {
        const int top = topOut(*this, colour);
        if (top == jsNoCard || !mine(top)) continue;
        ++bocks;
        const int next = jsRankOf(top) == 0 ? jsNoCard : topOut(*this, colour, jsRankOf(top) - 1);
        if (next != jsNoCard && mine(next)) covered = true;
    }
    // At the fourth trick, with 12 cards played, three Bocks are needed instead of two. A single
    // colour where the two highest cards out are both own cancels the holding back.
    return bocks >= (numPlayed == 12 ? 3 : 2) && !covered;
}

// Collects in one upward pass what the weights need. Unlike the function topOut, the field
// v.topOut leaves out own cards: it is the highest card that another seat may hold.
SchieberJasser::SideColour SchieberJasser::surveyColour(jsColor colour) const {
    SideColour v;
    v.colour = colour;
    int othersBelow = 0;
    for (jsRank r = 0; r <= jsMaxRank; ++r) {
        const int c = jsCardOf(colour, r);
        if (played(c)) continue;
        if (mine(c)) {
            ++v.numMine;
            if (v.lowest == jsNoCard) v.lowest = c;
            // Ranks rise through the loop, so the previous highest is the second highest at the
            // end.
            v.second = v.highest;
            v.highest = c;
            if (othersBelow > 0) ++v.mineAboveOthers;
        } else {
            ++v.numOut;
            ++othersBelow;
            v.topOut = c;
            v.partnerMay = v.partnerMay || (mayHaveCard[c] & partnerSet) != 0;
            v.allPartner = v.allPartner && mayHaveCard[c] == partnerSet;
            v.nextMay = v.nextMay || (mayHaveCard[c] & nextSet) != 0;
            v.prevMay = v.prevMay || (mayHaveCard[c] & prevSet) != 0;
        }
    }
    // The next loop runs down to v.highest, which is set only if an own card was found.
    if (v.numMine == 0) return v;
    for (int c = jsCardOf(colour, jsMaxRank); c > v.highest; --c) {
        if (played(c)) continue;
        ++v.above;
        if ((mayHaveCard[c] & partnerSet) == 0) ++v.aboveOpponents;
    }
    // Counts from the top of the colour down to the first unplayed card that this seat or the
    // partner may hold. If the opponents have Ace and King above our Queen, both topsAgainst and
    // aboveOpponents are 2; if the partner may hold the Ace, topsAgainst is 0 while the King still
    // counts in aboveOpponents.
    for (int c = jsCardOf(colour, jsMaxRank); c >= jsCardOf(colour, kBottomRank); --c) {
        if (played(c)) continue;
        if (mine(c) || (mayHaveCard[c] & partnerSet) != 0) break;
        ++v.topsAgainst;
    }
    return v;
}

// A colour that only the partner may still hold, led when the seed says so and no other seat
// holds trumps.
SchieberJasser::LeadChoice SchieberJasser::leadOurColourFirmly(const SideColour& v) {
    const int t = v.numMine, k = v.numOut;
    const bool bock = v.bock();
    if (t == 1) return {bock ? kSideLead.loneBock : kSideLead.ourPlain, v.highest, rsOurColourLead};
    if (k == t) return {bock ? kSideLead.ourBock : kSideLead.ourPlain, v.lowest, rsOurColourLead};
    if (k == 1)
        return {bock ? kSideLead.ourBock : kSideLead.ourLowOverOne, bock ? v.highest : v.lowest,
                rsOurColourLead};
    // Both counts are at least 2 and differ here. With 2 own and 3 out the highest is led, with 3
    // own and 2 out a low one.
    return {bock ? kSideLead.ourBock : kSideLead.ourLow, t < k ? v.highest : pickEquivalentUp(v.lowest, +1),
            rsOurColourLead};
}

SchieberJasser::LeadChoice SchieberJasser::leadOurColour(const SideColour& v, long R) const {
    const int t = v.numMine;
    // With 3 own cards, 3 out and the Bock, the weight is 6000000 + R + 30 and the lowest is led.
    // The other cases lead the highest.
    if (v.numOut == t && v.bock()) return {kSideLead.ourEvenBock + R + 10 * t, v.lowest, rsOurColourLead};
    const long w = t == 1 ? (v.bock() ? kSideLead.loneBock : kSideLead.ourPlain) : kSideLead.ourHigh + R + 10 * t;
    return {w, v.highest, rsOurColourLead};
}

SchieberJasser::LeadChoice SchieberJasser::leadBock(const SideColour& v, long R, bool othersHoldTrumps) const {
    const int hi = v.highest, hi2 = v.second;
    const jsColor colour = v.colour;
    long w = kSideLead.bock + 10 * v.numMine + R - 100 * v.numOut;
    const bool ace = jsRankOf(hi) == jsMaxRank;
    // The Ace is tested first so that hi - 1 is the King of the same colour. A King already played
    // has an empty set and costs nothing.
    if (ace && (mayHaveCard[hi - 1] & opponentsSet) != 0) w -= kSideLead.bockAceUnderCut;
    if (!v.partnerMay || colour == firstDiscard[myPartner]) w -= kSideLead.bockNoPartner;
    if (!v.nextMay || !v.prevMay || colour == firstDiscard[nextPlayer] || colour == firstDiscard[prevPlayer])
        w += kSideLead.bockVoidNeighbour;
    // This takes the Ace from about 3001000 down to about 11000, below returning the partner's
    // colour and in the range of the low leads. It applies while an opponent may still trump, the
    // King is not held as well, and either the game is not ours or no own trump is left.
    if (othersHoldTrumps && (hi2 == jsNoCard || jsRankOf(hi2) != 7) && ace &&
        !(isVoid[nextPlayer][0] && isVoid[prevPlayer][0]) && (!ourGame || numTrumpsMine == 0))
        w -= kSideLead.bockAceOverTrumps;
    return {w, hi, rsBock};
}

long SchieberJasser::lowLeadWeight(const SideColour& v, long R) const {
    const int t = v.numMine, k = v.numOut;
    const jsColor colour = v.colour;
    // Example: 3 own cards, 6 out and 2 of those above our highest give 99 - 84 - 2 = 13, plus R,
    // plus 2000 for the length.
    long w = R - 14 * k - v.above + kSideLead.lowBase;
    if (colour == wantColour[prevPlayer]) w -= kSideLead.lowWantedByPrev;
    if (colour == wantColour[nextPlayer]) w -= kSideLead.lowWantedByNext;
    if (t >= 3) w += kSideLead.lowLong;
    if (v.mineAboveOthers > 0 && k >= 2 && t >= 2 && numTrumpsMine == 0) w += kSideLead.lowUnderOthers;
    if (colour == firstDiscard[myPartner])
        w -= kSideLead.lowFirstDiscard;
    else if (colour == secondDiscard[myPartner])
        w -= kSideLead.lowSecondDiscard;
    if (v.aboveOpponents >= 2) w -= kSideLead.lowTwoAboveOpponents;
    if (v.topsAgainst >= 2) w -= kSideLead.lowTopsAgainst;
    if (v.aboveOpponents == 1) w -= kSideLead.lowOneAboveOpponents;
    // A void opponent earns a bonus only if the partner may still hold the colour; a void partner
    // outweighs the other terms.
    if (!v.partnerMay)
        w -= kSideLead.lowNoPartner;
    else if (!v.nextMay)
        w += kSideLead.lowNextVoid;
    else if (!v.prevMay)
        w += kSideLead.lowPrevVoid;
    return w;
}

// The tests run from weak to strong: a later one overwrites the card of an earlier one, so their
// order decides the lead.
int SchieberJasser::lowLeadCard(const SideColour& v, bool othersHoldTrumps) {
    const jsColor colour = v.colour;
    int card = v.lowest;
    // At least eight of the nine cards of the colour are still unplayed.
    if (v.numOut + v.numMine > 7) {
        const int low = pickLowCard(colour);
        if (low != jsNoCard) card = low;
    }
    if (v.numMine > 2 && !othersHoldTrumps && points(v.second) <= 8) card = v.second;
    if (othersHoldTrumps) {
        // The highest own card is kept out of this search, and lowest remains the choice if no
        // other card is held.
        const int cheap = cheapestOwnBelow(*this, *round, colour, jsRankOf(v.highest));
        if (cheap != jsNoCard) card = cheap;
    }
    const int r7 = jsCardOf(colour, kSecondRank);
    if (bottomUpNow(*round) && mine(r7) && mine(r7 - 1)) card = r7;
    if (!v.partnerMay || colour == firstDiscard[myPartner] || colour == wantColour[prevPlayer] ||
        colour == wantColour[nextPlayer])
        return pickEquivalent(card, -1);
    // Own trumps are part of numTrumpsOut, so this asks for at least two trumps in other hands.
    if (numTrumpsMine + 1 < numTrumpsOut && ourGame &&
        (seedBit(seed, 0) || !round->trickTaken[1 - jsTeamOf(me)]))
        return pickEquivalent(card, +1);
    return card;
}

SchieberJasser::LeadChoice SchieberJasser::sideLead(const SideColour& v, bool holdBack, bool othersHoldTrumps) {
    // Gives the four colours different values from 0 to 3, so that the seed decides between
    // otherwise equal colours.
    const long R = long((seed + uint64_t(v.colour)) % 4);
    // Has to come first: with no card out the survey never touches allPartner, so the tests below
    // could not rely on it.
    if (v.numOut == 0) return {kSideLead.onlyMine + R + 10 * v.numMine, v.highest, rsOnlyMine};
    if (v.allPartner && seedBit(seed, 6) && !othersHoldTrumps) return leadOurColourFirmly(v);
    if (v.allPartner) return leadOurColour(v, R);
    if (v.bock() && !holdBack) return leadBock(v, R, othersHoldTrumps);
    if (isPartners(*this, v.topOut)) return {kSideLead.partnersBock, v.lowest, rsPartnersBock};
    // If the partner also discarded this colour first, the weight falls from 1000000 to 0, which
    // still beats a low lead with a negative weight.
    if (v.colour == wantColour[myPartner] && v.topsAgainst <= 1 && v.partnerMay)
        return {v.colour == firstDiscard[myPartner] ? 0 : kSideLead.returnColour,
                othersHoldTrumps ? v.lowest : pickEquivalentUp(v.lowest, +1), rsReturnColour};
    const long w = lowLeadWeight(v, R);
    return {w, lowLeadCard(v, othersHoldTrumps), rsBestColourLow};
}

void SchieberJasser::tryNoTrump1() {
    const jsColor firstSide = round->isTrumpRound() ? 1 : 0;
    const bool othersHoldTrumps = numTrumpsMine < numTrumpsOut;

    for (jsColor colour = firstSide; colour < jsNumColors; ++colour) {
        const int ace = jsCardOf(colour, jsMaxRank);
        // Ace here with King and Queen surely at the partner is led at once, ahead of the weights
        // and of holding back.
        if (mine(ace) && isPartners(*this, ace - 1) && isPartners(*this, ace - 2)) {
            choose(ace, rsAceOverPartner);
            return;
        }
    }

    // Holding back Bocks (no colour trump only): a seat that did not open the round keeps two
    // or more lone Bocks for later.
    const bool holdBack = holdsBackBocks();
    LeadChoice best{kNoScore, jsNoCard, rsNoReason};
    for (jsColor colour = firstSide; colour < jsNumColors; ++colour) {
        const SideColour v = surveyColour(colour);
        if (v.numMine == 0) continue;
        const LeadChoice option = sideLead(v, holdBack, othersHoldTrumps);
        if (option.weight > best.weight) best = option;
    }
    // No side card is held. On later leads tryTrumpsOnly1 has already dealt with a hand of trumps
    // alone.
    if (best.card == jsNoCard) return;

    // Before an Ace is led into trumps held by others, a trump below the Jack worth less than 10
    // points goes first. The partner is void of trumps, so this draws none of theirs.
    if (jsRankOf(best.card) == jsMaxRank && numTrumpsMine >= 2 && othersHoldTrumps && isVoid[myPartner][0]) {
        const int trump = cheapestOwnBelow(*this, *round, 0, kTrumpJack);
        if (trump != jsNoCard && points(trump) < 10) {
            choose(trump, rsTrumpForAce);
            return;
        }
    }
    choose(best.card, best.why);
}

void SchieberJasser::tryWall1() {
    if (round->isTrumpRound()) return;
    const int numPlayed = round->fNumPlayed;

    // After a Bock opening by this seat, the colour of the first card of the round is continued
    // while the partner has not discarded. After a discard, top cards of other colours go first
    // and the rest of the opened colour last.
    if (bockOpened && me == round->fFirstPlayer && numPlayed > 0) {
        const jsColor wall = jsColorOf(round->cardHistory(0));
        const int wallTop = topOut(*this, wall);
        const bool wallMine = wallTop != jsNoCard && mine(wallTop);
        if (firstDiscard[myPartner] == -1 && wallMine) {
            choose(wallTop, rsWall);
            return;
        }
        for (jsColor colour = 0; colour < jsNumColors; ++colour) {
            if (colour == wall) continue;
            const int top = topOut(*this, colour);
            if (top != jsNoCard && mine(top)) {
                choose(top, rsOutsideWall);
                return;
            }
        }
        if (wallMine) {
            choose(wallTop, rsFinishWall);
            return;
        }
    }

    if (numPlayed > 11) return;
    const double* table = numPlayed == 0 ? wallTricksFirst : wallTricksLater;
    int code[jsNumColors];
    bool bock[jsNumColors];
    double a = 0;
    int j = 0;
    for (jsColor colour = 0; colour < jsNumColors; ++colour) {
        code[colour] = colourCode(colour);
        const int top = topOut(*this, colour);
        bock[colour] = top != jsNoCard && mine(top);
        a += table[code[colour]];
        if (bock[colour]) ++j;
    }
    if (j == 0) return;
    // The agreement lifts the sum above every threshold; the test a >= 90 below recognises it
    // again.
    if (bockAgreement(*round, *conventions) && ourGame) a = 100;
    const int trick = numPlayed / jsNumPlayers;
    if (trick == 0 && round->shifted) a += 0.9;
    if (trick > 0) a -= 0.1;
    static constexpr double kThreshold[jsNumColors + 1] = {2, 3.1, 4.5, 6, 7};
    // The more Bocks, the higher the bar. With one Bock the limit is 3.1: a table sum of about 2.2
    // reaches it on the first trick after a shift, through the 0.9, and also on the second trick,
    // through 1 - 0.1.
    if (!endgame && trick + a < kThreshold[j]) return;

    const int needed = round->fPointsNeeded[jsTeamOf(me)];
    const bool allTakePart = a >= 90 || trick > 0 || (endgame && 45 * a >= needed);
    double best = -10000;
    int card = jsNoCard;
    for (jsColor colour = 0; colour < jsNumColors; ++colour) {
        if (!bock[colour]) continue;
        // An untouched colour with the top card but neither of the next two waits.
        if (!allTakePart && (code[colour] & 960) == 768) continue;
        int own = 0, others = 0;
        for (jsRank r = 0; r <= jsMaxRank; ++r) {
            const int c = jsCardOf(colour, r);
            if (mine(c))
                ++own;
            else if (!played(c))
                ++others;
        }
        // One card in other hands weighs as much as ten own cards: 3 own with 2 out give 30 - 200
        // = -170 and beat 5 own with 4 out at -350, before the table value. The seed adds at most
        // 0.003.
        double g = 10 * own - 100 * others + table[code[colour]] +
                   double(((seed >> 3) + uint64_t(colour)) % 4) / 1000;
        if (trick == 0 && (code[colour] & 128) != 0) g -= 10;
        if (g > best) {
            best = g;
            card = topOut(*this, colour);
        }
    }
    if (card != jsNoCard) choose(card, rsWall);
}

void SchieberJasser::tryStartNotrump1() {
    if (round->isTrumpRound()) return;
    const bool weakAllowed = conventions->mayStartWithWeakColor;
    const int numPlayed = round->fNumPlayed;

    // If the partner surely holds the two highest cards of a colour, no low opening is made here.
    for (jsColor colour = 0; colour < jsNumColors; ++colour)
        if (isPartners(*this, jsCardOf(colour, kTopRank)) &&
            isPartners(*this, jsCardOf(colour, kSecondRank)))
            return;
    for (jsColor colour = 0; colour < jsNumColors; ++colour) {
        const int ace = jsCardOf(colour, jsMaxRank);
        if (mine(ace) && isPartners(*this, ace - 1) && isPartners(*this, ace - 2)) {
            choose(ace, rsAceOverPartner);
            return;
        }
    }
    if (bockAgreement(*round, *conventions) && ourGame && numPlayed > 3) return;

    const uint8_t ourSide = mySet | partnerSet;
    double best = double(kNoScore);
    jsColor bestColour = jsNoColor;
    for (jsColor colour = 0; colour < jsNumColors; ++colour) {
        // Bit r stands for own rank r and 512 is a fixed marker, so H == 512 means no card. Ace
        // and lowest card give 512 + 256 + 1 = 769, which reads entry 257 of lowLeadValue.
        int H = 512;
        for (jsRank r = 0; r <= jsMaxRank; ++r)
            if (mine(jsCardOf(colour, r))) H |= 1 << r;
        if (H == 512) continue;
        const int r7 = jsCardOf(colour, kSecondRank);
        const int r6 = jsCardOf(colour, kThirdRank);
        const double tieBreak = double((uint64_t(colour) + seed) % 4) / 10000;
        double v = lowLeadValue[H - 512] + tieBreak;
        if (round->shifted) {
            // After a shift, a colour without the Ace gains 0.001 and one also without the King
            // 0.002, more than the tie-break, which stays at 0.0003 or less.
            if (H < 768) v += 0.001;
            if (H < 640) v += 0.001;
        }
        if (colour == firstDiscard[myPartner] || isVoid[myPartner][colour]) v -= 1000;
        if (colour == wantColour[nextPlayer] || colour == wantColour[prevPlayer]) v -= 100;
        if ((mayHaveCard[r7] & ourSide) == 0 && (mayHaveCard[r6] & ourSide) == 0 &&
            !(played(r7) && played(r6)))
            v -= 10;
        if (colour == wantColour[myPartner]) v += 1;
        if (!weakAllowed && !mine(jsCardOf(colour, kTopRank)) && !mine(r7)) v -= 200;
        if (isPartners(*this, r7) && isPartners(*this, r6)) v += 1000;
        // The second rank, bit 128, with exactly one card of ranks 0 to 5: 641 is 512 + 128 + 1.
        // Such a colour, like the bare Ace in the cases below, has its adjustments replaced by
        // -9000, so it remains possible as a last resort.
        const bool kingAndOneLow =
            H == 641 || H == 642 || H == 644 || H == 648 || H == 656 || H == 672;
        if (kingAndOneLow || (H == 768 && (!weakAllowed || numPlayed == 0))) v = -9000 + tieBreak;
        if (v > best) {
            best = v;
            bestColour = colour;
        }
    }
    if (bestColour == jsNoColor) return;

    const jsColor f = bestColour;
    auto own = [&](jsRank r) { return mine(jsCardOf(f, r)); };
    // The next own rank below `below` and above rank 0, 0 none.
    auto ownBelow = [&](jsRank below) {
        // A result of 0 does not tell whether rank 0 is held, so the callers ask own(0)
        // themselves.
        for (jsRank r = below - 1; r >= 1; --r)
            if (own(r)) return r;
        return 0;
    };
    // Ends because the chosen colour holds at least one own card.
    jsRank hi = jsMaxRank;
    while (!own(hi)) --hi;
    jsRank rank;
    if (own(7) && own(6) && !own(8)) {
        rank = 7;
    } else if (hi == 0) {
        rank = 0;
    } else if (ownBelow(hi) == 0) {
        rank = own(0) ? 0 : hi;
    } else {
        const jsRank s2 = ownBelow(hi);
        // The aim is the third highest card. Ranks 8, 6, 3 and 1 give s2 = 6 and lead rank 3.
        rank = ownBelow(s2); // s3, or rank 0
        if (rank == jsTen && !own(8)) rank = s2;
        if (rank == jsTen && seedBit(seed, 11) && own(8)) rank = s2;
        if (rank == 0 && !own(0)) rank = s2;
        // The ten is avoided where a lower card exists. From ranks 8, 5, jsTen and 2 the lead is 5
        // with seed bit 11 set, otherwise 2. With the Ace and the ten alone, the ten is still led.
        if (rank == jsTen) {
            const jsRank below = ownBelow(jsTen);
            if (below != 0)
                rank = below;
            else if (own(0))
                rank = 0;
        }
    }
    choose(pickEquivalent(jsCardOf(f, rank), -1), rsLowOpening);
}
