/*
 * Narrows down which seats can still hold the cards that are out, as seen from one seat's own
 * hand. The shared state is mayHaveCard, a mask of possible seats per card: giveCard settles a
 * card on one seat and removeSeat strikes a seat out. The bids have to be read before play,
 * because they fill trumpMaker and sidiTrumps, which the trump methods compare with the trump
 * counts. For a played trump, inferFromTrumpBefore works ahead of the count update and
 * inferFromTrumpAfter relies on the updated counts. wantColour and ourGame carry conclusions that
 * are not about single cards.
 */
#include "SchieberJasser.h"

#include "Conventions.h"
#include "JassAssert.h"
#include "StrongRound.h"
#include "jsGame.h"

#include <algorithm>

// Inference beyond the basic bookkeeping: shifted honours and the Sidi bids at the trump, the
// shown Weis, and the conclusions from each played card.

namespace {

constexpr uint8_t bitOf(jsPlayer seat) {
    return uint8_t(1u << seat);
}

constexpr int kGustiTurn = 20;             // the order of a Gusti round turns after this card
constexpr int kSchieberVariantOpener = 27; // natural card whose holder opens the first round

// The kind alone decides, not the trick reached: a slalom or Gusti round counts by the direction
// in its name even after the order has turned.
bool bottomUp(jsTrump t) {
    return t == jsTrumpBottomUp || t == jsTrumpSlalomBottom || t == jsTrumpGustiBottom;
}

bool isSlalom(jsTrump t) {
    return t == jsTrumpSlalomTop || t == jsTrumpSlalomBottom;
}

bool isGusti(jsTrump t) {
    return t == jsTrumpGustiTop || t == jsTrumpGustiBottom;
}

} // namespace

// The own cards always hold exactly mySet and played cards 0: neither is touched, and no card
// is given to the own seat.
void SchieberJasser::giveCard(int card, jsPlayer seat) {
    JASS_ASSERT(jsIsCard(card) && jsIsPlayer(seat));
    if (seat == me || played(card) || mine(card)) return;
    // This overwrites earlier exclusions, so callers that must respect them test the seat's bit
    // first.
    mayHaveCard[card] = bitOf(seat);
}

// A card still out always keeps a holder: the last possible one is not removed.
void SchieberJasser::removeSeat(int card, jsPlayer seat) {
    JASS_ASSERT(jsIsCard(card) && jsIsPlayer(seat));
    // With seats 1 and 2 possible the mask is 6; removing seat 1 leaves 4, and removing seat 2
    // afterwards would leave 0 and is ignored.
    const uint8_t rest = mayHaveCard[card] & uint8_t(~bitOf(seat));
    if (rest != 0) mayHaveCard[card] = rest;
}

// Trumps outside the own hand plus those the seat has played.
int SchieberJasser::heldTrumps(jsPlayer seat) const {
    // This is an upper bound on the trumps the seat had at the start: with 7 out, 4 of them mine
    // and 1 played by the seat, it had at most 4.
    return numTrumpsOut + trumpsPlayed[seat] - numTrumpsMine;
}

// Used once the bound from heldTrumps is so low that the seat must have all the trumps left; those
// already excluded for it stay excluded.
void SchieberJasser::claimTrumps(jsPlayer seat) {
    for (int t = 0; t <= kTrumpJack; ++t)
        if (mayHaveCard[t] & bitOf(seat)) giveCard(t, seat);
}

// ---------------------------------------------------------------------------------------------
// The trump and the Weis

void SchieberJasser::inferAtTrump() {
    // One of the two top trumps in the own hand puts the other with the trump maker. Holding both
    // or neither says nothing.
    if (round->isTrumpRound() && round->shifted && trumpMaker != me) {
        if (mine(kTrumpNell) && !mine(kTrumpJack))
            giveCard(kTrumpJack, trumpMaker);
        else if (mine(kTrumpJack) && !mine(kTrumpNell))
            giveCard(kTrumpNell, trumpMaker);
    }
    if (round->isSidi()) inferFromSidiBids();
}

void SchieberJasser::inferFromSidiBids() {
    if (local->game == nullptr || !local->game->hasRound()) return;
    const jsRound& r = local->game->getRound();
    const jsPlayer opener = r.coiffeurFirstPlayer;
    if (!jsIsPlayer(opener)) return;
    // The record keeps the first calls only.
    const bool complete = r.sidiNumCalls >= 0 && r.sidiNumCalls <= jsMaxSidiCalls;
    // The count can exceed the recorded calls, so it is clamped before it indexes the arrays.
    const int calls = std::clamp(r.sidiNumCalls, 0, jsMaxSidiCalls);
    const jsTrump trump = round->fTrump;

    int prevPoints = -1;
    jsPlayer prevCaller = jsNoPlayer;
    for (int i = 0; i < calls; ++i) {
        const jsTrump kind = r.sidiCallTrumps[i];
        const int v = r.sidiCallPoints[i];
        // An unusable call is skipped without touching prevPoints and prevCaller, but still uses
        // up its seat in the turn order.
        if (kind < jsMinTrump || kind > jsMaxTrumpPlus || v < 0 || v > jsSidiMaxBid) continue;
        const jsPlayer p = (opener + i) % jsNumPlayers;
        const jsPlayer x = jsPartnerOf(p);
        // A jump here is a bid exactly 10 above an opponent's, such as 60 over 50. The first call
        // is never one, as there is no previous caller.
        const bool jump = jsIsPlayer(prevCaller) && prevCaller != x && v == prevPoints + 10;
        const bool colourCall = kind <= jsMaxColor;
        const int under = colourCall ? round->translateIn(jsCardOf(kind, jsUnder)) : jsNoCard;
        const int nell = colourCall ? round->translateIn(jsCardOf(kind, jsNine)) : jsNoCard;
        const bool isTrump = kind == trump;

        // Only a seat's first colour is read this way, and only if its partner has not named the
        // same one; otherwise the call may be support.
        if (sidiColour[p] == -1 && kind != sidiColour[x]) {
            sidiColour[p] = kind;
            sidiBid[p] = v;
            sidiJump[p] = jump;
            if (isTrump && jsTeamOf(p) == jsTeamOf(round->fFirstPlayer)) trumpMaker = p;
            if (colourCall && !jump) {
                // Odd tens deny the Under and show the Nell, even tens show the Under. As
                // partner's trump bid, 50 gives 50 / 20 + 1 = 3 trumps and 60 gives 60 / 20 = 3.
                if (v % 20 != 0) {
                    removeSeat(under, p);
                    if (mayHaveCard[nell] & bitOf(p)) giveCard(nell, p);
                    if (p == myPartner && isTrump) sidiTrumps[p] = v / 20 + 1;
                } else {
                    if (mayHaveCard[under] & bitOf(p)) giveCard(under, p);
                    if (p == myPartner && isTrump) {
                        sidiTrumps[p] = v / 20;
                        // The Nell is not in the own hand, so one trump less is counted: 60 then
                        // stands for 2. The mark lets inferFromTrumpAfter add it back when another
                        // seat plays the Nell.
                        if (!mine(nell)) {
                            sidiTrumps[p]--;
                            sidiMarked = true;
                        }
                    }
                }
            } else if (colourCall && p == myPartner && isTrump) {
                // A jump settles neither Under nor Nell, so only the count is kept, one lower if
                // the own hand has neither card.
                sidiTrumps[p] = v / 20;
                if (!mine(nell) && !mine(under)) {
                    sidiTrumps[p]--;
                    sidiMarked = true;
                }
            }
        } else if (colourCall && kind == sidiColour[x] && p == myPartner && !jump && !mine(under)) {
            // The partner supports the own colour.
            const bool exception = v == sidiBid[me] + 30;
            if (v >= 120 && !exception && (mayHaveCard[under] & bitOf(p))) giveCard(under, p);
            if (v >= 130 && !exception) sidiTrumps[p] = 3;
        }
        prevPoints = v;
        prevCaller = p;
    }
    if (complete) {
        JASS_ASSERT(prevPoints == r.sidiContract && prevCaller == r.sidiContractPlayer);
    }
    // A record cut short does not contain the last caller, so the stored contract player is used
    // instead.
    const jsPlayer holder = complete ? prevCaller : jsPlayer(r.sidiContractPlayer);
    ourGame = holder == me || holder == myPartner;
}

// Weis cards are in natural numbering and go through translateIn before they reach the masks.
void SchieberJasser::inferFromSuits(jsPlayer seat, const StrongSuits& suits) {
    const int n = std::clamp(suits.numSuits, 0, StrongSuits::maxSuits);
    for (int i = 0; i < n; ++i) {
        const Suit& e = suits.suits[i];
        // Code 0 marks four of a kind; any other code is the length of a row whose highest card is
        // in from.
        if (e.code == 0) {
            if (e.fourOf < jsMinRank || e.fourOf > jsMaxRank) continue;
            for (jsColor c = 0; c < jsNumColors; ++c)
                giveCard(round->translateIn(jsCardOf(c, e.fourOf)), seat);
            continue;
        }
        const int len = e.code;
        const jsCard top = e.from;
        // Rejects rows that would run below the colour's lowest rank, since top - j would then
        // slip into another colour.
        if (!jsIsCard(top) || len < 3 || len > jsNumRanks || jsRankOf(top) - len + 1 < 0) continue;
        for (int j = 0; j < len; ++j) giveCard(round->translateIn(top - j), seat);
        // A longer row would have been shown.
        if (jsRankOf(top) != jsMaxRank) removeSeat(round->translateIn(top + 1), seat);
        // A row of 3 from rank 6 gives ranks 6, 5 and 4 to the seat and denies it ranks 7 and 3.
        if (jsRankOf(top) - len >= 0) removeSeat(round->translateIn(top - len), seat);
        const jsColor colour = jsColorOf(round->translateIn(top));
        const jsRank rank = jsRankOf(top);
        if (!bottomUp(round->fTrump)) {
            // A row headed by the King lacks the Ace, so the seat wants that colour played. In
            // bottom-up rounds the low end plays this part: four cards from the Ten reach down to
            // the Seven.
            if (rank == jsKing) wantColour[seat] = colour;
        } else if (rank == jsNine || (rank == jsTen && len == 4)) {
            wantColour[seat] = colour;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Played cards

void SchieberJasser::inferFromRoundStart(jsPlayer seat, int) {
    // The card just played is already counted, so 1 means the round's first card. If that card is
    // the opener itself, giveCard has nothing left to do.
    if (round->rules->gameType == jsGameTypeSchieberVariant && round->numRound == 1 &&
        round->fNumPlayed == 1)
        giveCard(round->translateIn(kSchieberVariantOpener), seat);
}

void SchieberJasser::inferFromTrumpBefore(jsPlayer seat, int card) {
    const bool firstCard = round->fNumPlayed == 1;
    // A first card that is not a trump is taken as a sign that the game belongs to the other side.
    if (round->isCoiffeur() && firstCard && card > kTrumpJack) ourGame = false;

    // Someone other than the trump maker shows one of the two top trumps, so the other one, if
    // still out, is placed with the trump maker.
    if (round->shifted && seat != trumpMaker && trumpMaker != me) {
        if (card == kTrumpJack && (mayHaveCard[kTrumpNell] & othersSet))
            giveCard(kTrumpNell, trumpMaker);
        else if (card == kTrumpNell && (mayHaveCard[kTrumpJack] & othersSet))
            giveCard(kTrumpJack, trumpMaker);
    }

    if (firstCard && (round->shifted || round->isSidi()) && seat == myPartner &&
        card > kTrumpJack && conventions->openingRule() != 0) {
        // The natural rank of partner's side-suit opening signals the Jack: a Ten or higher denies
        // it, a Nine or lower promises it.
        if (jsRankOf(round->translateOut(card)) >= jsTen)
            removeSeat(kTrumpJack, seat);
        else
            giveCard(kTrumpJack, seat);
    }
    // A trump goes through the counts first.
    if (card > kTrumpJack) inferFromFirstCard(seat, card);
}

// What the round's first card says of the trumps of its player.
void SchieberJasser::inferFromFirstCard(jsPlayer seat, int card) {
    if (round->isCoiffeur() || seat == me || round->fNumPlayed != 1) return;
    // After a trump lead only trumps from that card upwards are denied; after another colour the
    // range starts at 0 and covers the low trumps too.
    const int from = card <= kTrumpJack ? card : 0;
    if (seat != myPartner) {
        if (round->shifted) {
            for (int t = from; t <= kTrumpNell; ++t) removeSeat(t, seat);
        } else if (card < kTrumpJack) {
            removeSeat(kTrumpJack, seat);
        }
    } else if (round->shifted || round->isSidi()) {
        // With an opening rule in force the Jack is left out, because inferFromTrumpBefore or the
        // second trump played decides on it.
        const int top = conventions->openingRule() == 0 ? kTrumpJack : kTrumpNell;
        for (int t = from; t <= top; ++t) removeSeat(t, seat);
    }
}

void SchieberJasser::inferFromTrumpAfter(jsPlayer seat, int card) {
    const jsPlayer first = round->fFirstPlayer;
    const int opening = round->fCardHistory[0];
    if (round->isSidi()) {
        const int known =
            sidiTrumps[myPartner] + (card == kTrumpNell && seat != me && sidiMarked ? 1 : 0);
        // Partner's shown trumps fill the whole bound, so the opponents have none. With 7 out, 4
        // mine and none played by partner, the bound is 3, which a shown 3 meets.
        if (known >= heldTrumps(myPartner)) {
            const uint8_t keep = mySet | partnerSet;
            for (int t = 0; t <= kTrumpJack; ++t)
                if (mayHaveCard[t] & keep) mayHaveCard[t] &= keep;
        }
    } else if (round->isCoiffeur()) {
        // The first player is credited with at least four trumps, three in the barrel; once no
        // more than that are possible, all the rest are its own.
        if (first != me && heldTrumps(first) <= (round->barrel ? 3 : 4)) claimTrumps(first);
    } else if (round->shifted) {
        if (conventions->openingRule() != 0 && seat == first && trumpsPlayed[seat] == 2)
            removeSeat(kTrumpJack, seat);
        if (trumpMaker != me && heldTrumps(trumpMaker) <= 3) claimTrumps(trumpMaker);
        if (first != me && opening == kTrumpJack && heldTrumps(first) <= 3) claimTrumps(first);
        // Opener and trump maker are counted together, three trumps each: if at most 6 can have
        // been theirs, the remaining ones lie with the opponents.
        if (first != me && trumpMaker != me && opening == kTrumpJack &&
            heldTrumps(first) + trumpsPlayed[trumpMaker] <= 6) {
            for (int t = 0; t <= kTrumpJack; ++t)
                if ((mayHaveCard[t] & opponentsSet) && !mine(t)) mayHaveCard[t] = opponentsSet;
        }
    } else if (first != me && heldTrumps(first) <= (opening == kTrumpNell ? 5 : 4)) {
        claimTrumps(first);
    }

    inferFromFirstCard(seat, card);

    // An opponent takes the trick with the highest trump out: it holds no trump between the
    // trick's best card before and the own highest trump below it.
    if (numTrumpsMine > 0 && (opponentsSet & bitOf(seat)) && round->fInTrick == 0) {
        bool topOut = true;
        for (int t = card + 1; t <= kTrumpJack; ++t)
            if (!played(t)) topOut = false;
        if (!topOut) return;
        int ownBelow = jsNoCard;
        for (int t = card - 1; t >= 0 && ownBelow == jsNoCard; --t)
            if (mine(t)) ownBelow = t;
        if (ownBelow == jsNoCard) return;
        // A best card that is no trump lies above the trump range, so the search then starts at 0.
        // With trump 2 best before and 5 the own highest below the card, 2 to 4 are struck; 2
        // itself is already played.
        const int from = trickBestBefore >= 0 && trickBestBefore < card ? trickBestBefore : 0;
        for (int t = from; t < ownBelow; ++t) removeSeat(t, seat);
    }
}

void SchieberJasser::inferFromDiscard(jsPlayer seat, int card) {
    // Discarding on a trump trick after at most two trumps means the trump maker is keeping back
    // the Jack.
    if (round->isTrumpRound() && round->shifted && round->fTrickColor == 0 && seat == trumpMaker &&
        trumpsPlayed[seat] <= 2)
        giveCard(kTrumpJack, seat);
    // The top card of a colour given away: the next one is there too.
    if (jsRankOf(card) == jsMaxRank && (mayHaveCard[card - 1] & bitOf(seat)))
        giveCard(card - 1, seat);
}

// Is the trick safe for its owner against every seat still to play after the seat?
bool SchieberJasser::trickIsSafe(jsPlayer seat, int position) const {
    const int best = round->fTrickCard;
    const int top = jsCardOf(jsColorOf(best), jsMaxRank);
    // A side-suit winner can still be trumped, so the masks of the seats to come are checked: two
    // seats after the second card, one after the third.
    if (round->isTrumpRound() && numTrumpsOut > 0 && best > kTrumpJack) {
        for (int k = 1; k <= (position == 1 ? 2 : 1); ++k) {
            const uint8_t bit = bitOf((seat + k) % jsNumPlayers);
            for (int t = 0; t <= kTrumpJack; ++t)
                if (mayHaveCard[t] & bit) return false;
            for (int c = best + 1; c <= top; ++c)
                if (mayHaveCard[c] & bit) return false;
        }
        return true;
    }
    // Here the masks are not consulted: one unplayed higher card of the colour makes the trick
    // unsafe, whoever holds it.
    for (int c = best + 1; c <= top; ++c)
        if (!played(c)) return false;
    return true;
}

void SchieberJasser::inferFromFollow(jsPlayer seat, int card) {
    if (round->fTrickOwner == seat) return;
    const int position = (round->fNumPlayed - 1) % jsNumPlayers;
    const bool colourTrump = round->isTrumpRound();
    const bool ownTeam = jsTeamOf(round->fTrickOwner) == jsTeamOf(seat);
    // The first trick of a shifted round always speaks.
    const bool shiftedStart = colourTrump && round->shifted && round->fNumPlayed == 2;
    // The choice of points only speaks if the owner is settled. A second seat's partner may still
    // win the trick, and the last seat may take it from the third seat's partner; a third seat
    // facing an opponent's trick has only an opponent behind it.
    if (!shiftedStart && (position == 1 || (position == 2 && ownTeam)) &&
        !trickIsSafe(seat, position))
        return;
    // seed & 124 yields multiples of 4 up to 124, and 0 to 64 pass, so 17 of the 32 possible
    // values ignore these high trumps during the first four cards.
    if (!ownTeam && colourTrump && card >= kTrumpAce && card <= kTrumpJack && (seed & 124) <= 67 &&
        round->fNumPlayed <= 4)
        return;

    // The seat would have given more points to its partner's trick, fewer to the opponents'.
    const int o = ownTeam ? 1 : -1;
    // The sign lets one comparison serve both sides: a 4 on partner's trick rules out a 10, while
    // a 4 on an opponent's trick rules out a 0.
    const int value = points(card) * o;
    const jsColor colour = jsColorOf(card);
    const int bottom = jsCardOf(colour, kBottomRank);
    const jsTrump kind = round->fTrump;
    const bool turning = isSlalom(kind) || (isGusti(kind) && round->fNumPlayed < kGustiTurn);
    // While the order can still turn, low cards may be kept for later, so only the direct
    // neighbour below is judged.
    const int lower = turning && card > bottom ? card - 1 : bottom;
    for (int c = card - 1; c >= lower; --c)
        if (points(c) * o > value) removeSeat(c, seat);
    // Upwards only the nearest unplayed card is tested, since higher ones may be held back to win
    // tricks.
    for (int c = card + 1; c <= bottom + jsMaxRank; ++c) {
        if (played(c)) continue;
        if (points(c) * o > value) removeSeat(c, seat);
        break;
    }
    // The upward loop stops at one card, so the two trumps with points are denied separately here.
    if (ownTeam && colourTrump && colour == 0 && points(card) == 0) {
        removeSeat(kTrumpTen, seat);
        removeSeat(kTrumpOber, seat);
    }
}

void SchieberJasser::inferFromLead(jsPlayer seat, int card) {
    if (round->isTrumpRound() && card <= kTrumpJack) return;
    const jsColor colour = jsColorOf(card);
    int want = -1;
    // Leading below a card that is still out asks for the colour; leading its highest remaining
    // card clears the wish with -1.
    for (int c = card + 1; c <= jsCardOf(colour, jsMaxRank); ++c)
        if (!played(c)) want = colour;
    wantColour[seat] = want;
}

void SchieberJasser::inferFromTrickEnd(jsPlayer seat, int card) {
    if (!round->isTrumpRound()) return;
    if (jsTeamOf(round->fTrickOwner) == jsTeamOf(seat)) return;
    // The seat's own card is taken off first: a trick of 14 with a 4 from this seat counts 10 and
    // says nothing, with a 0 it counts 14.
    if (round->fTrickPoints - points(card) < 11) return;
    const int best = round->fTrickCard;
    if (best > kTrumpJack) {
        // The seat would have trumped; it may keep the Under.
        if (numTrumpsMine < numTrumpsOut)
            for (int t = 0; t < kTrumpJack; ++t) removeSeat(t, seat);
    } else if (best < kTrumpNell && numTrumpsOut > numTrumpsMine) {
        // A low trump is winning, so the seat would have overtrumped with anything up to the Nell.
        // The Jack stays possible.
        for (int t = best + 1; t <= kTrumpNell; ++t) removeSeat(t, seat);
    }
}
