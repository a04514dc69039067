/*
 * Chooses a card for a seat that does not lead. Each of the three request methods runs a chain of
 * tactics from special to general; the first to set cardToPlay, through choose or discard, ends
 * the chain, so their order is part of the play. The tactics judge from mayHaveCard, the masks of
 * seats that may still hold a card, from trump counts and from the trick in the tracker. Single
 * bits of the seed vary otherwise equal decisions without advancing the generator. Positive smear
 * values are passed to discard when points should go to the own side, negative ones when they
 * should be kept.
 */
#include "SchieberJasser.h"

#include "Conventions.h"
#include "JassAssert.h"
#include "StrongRound.h"

#include <initializer_list>

// The second, third and fourth seat of a trick.

namespace {

// The mask must equal this seat's bit exactly. A played card has mask 0 and so is not an own card
// any more.
bool mineIn(const JasserState& s, int card) {
    return s.mayHaveCard[card] == s.mySet;
}

bool outIn(const JasserState& s, int card) {
    // A card counts as out while any seat may hold it, this one included.
    return s.mayHaveCard[card] != 0;
}

bool mayHold(const JasserState& s, int card, uint8_t seats) {
    return (s.mayHaveCard[card] & seats) != 0;
}

bool isTrump(const StrongRound& r, int card) {
    // In trump numbering the trumps are colour 0, with the Jack highest, so a trump's number is
    // also its rank. The lower bound rejects jsNoCard.
    return r.isTrumpRound() && card >= 0 && card <= kTrumpJack;
}

// Every colour is a side colour without a colour trump.
bool isSideColour(const StrongRound& r, jsColor colour) {
    return !r.isTrumpRound() || colour != 0;
}

int trickIndex(const StrongRound& r) {
    // Counts the finished tricks, which is also the index of the current one: 13 cards played
    // gives 3, the fourth trick.
    return r.fNumPlayed / jsNumPlayers;
}

bool othersHoldTrumps(const JasserState& s) {
    // Own trumps are included in numTrumpsOut, so 5 out and 2 own leave 3 with the other seats.
    return s.numTrumpsMine < s.numTrumpsOut;
}

bool beatsTrick(const StrongRound& r, int card) {
    // Compares strength only; whether the card may be played is left to the caller. A card of a
    // third colour beats nothing unless it is a trump.
    const int best = r.fTrickCard;
    if (jsColorOf(card) == jsColorOf(best) && card > best) return true;
    return isTrump(r, card) && !isTrump(r, best);
}

// The lowest own card of the colour from rank `from` up, -1 none.
int lowestOwn(const JasserState& s, jsColor colour, jsRank from) {
    for (jsRank r = from; r <= jsMaxRank; ++r)
        if (mineIn(s, jsCardOf(colour, r))) return jsCardOf(colour, r);
    return jsNoCard;
}

// The highest own card of the colour down to rank `from`, -1 none.
int highestOwn(const JasserState& s, jsColor colour, jsRank from) {
    for (jsRank r = jsMaxRank; r >= from; --r)
        if (mineIn(s, jsCardOf(colour, r))) return jsCardOf(colour, r);
    return jsNoCard;
}

// The highest card of the colour not yet played, down to rank `from`; -1 none.
int highestOut(const JasserState& s, jsColor colour, jsRank from) {
    // Own cards are included, so callers test the result with mine() to learn whether this seat
    // holds the top.
    for (jsRank r = jsMaxRank; r >= from; --r)
        if (outIn(s, jsCardOf(colour, r))) return jsCardOf(colour, r);
    return jsNoCard;
}

// Some card of the colour from rank `from` up may be held by one of the seats.
bool mayHoldFrom(const JasserState& s, jsColor colour, jsRank from, uint8_t seats) {
    for (jsRank r = from; r <= jsMaxRank; ++r)
        if (mayHold(s, jsCardOf(colour, r), seats)) return true;
    return false;
}

// Some card above `card` in its colour may be held by one of the seats.
bool mayHoldAbove(const JasserState& s, int card, uint8_t seats) {
    return mayHoldFrom(s, jsColorOf(card), jsRankOf(card) + 1, seats);
}

// The own card nearest above `card` in its colour, -1 none.
int lowestOwnAbove(const JasserState& s, int card) {
    // Above a card of the top rank the search starts past the last rank and finds nothing.
    return lowestOwn(s, jsColorOf(card), jsRankOf(card) + 1);
}

// The lowest own trump that beats the trick, -1 none.
int lowestBeatingTrump(const JasserState& s, const StrongRound& r) {
    if (!r.isTrumpRound()) return jsNoCard;
    const int best = r.fTrickCard;
    // On a side card any trump will do, so the search starts at rank 0; on a trump it starts one
    // above it, as number and rank agree there.
    return lowestOwn(s, 0, isTrump(r, best) ? best + 1 : 0);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared by the following seats

bool SchieberJasser::partnerHasNoTrump() const {
    const StrongRound& r = *round;
    // False means not proven, rather than that the partner has a trump. With own trumps in hand or
    // none out, the question is not pursued.
    if (!r.isTrumpRound() || numTrumpsOut == 0 || numTrumpsMine != 0) return false;
    // Eight or more are needed from trumps out plus finished tricks: in the fourth trick, index 3,
    // at least five trumps must still be out.
    if (numTrumpsOut + trickIndex(r) <= 7) return false;
    if (r.fTrickColor == 0 && r.fInTrick <= 2) return false;
    // Tested before the void mark because the trump Jack need not be played when trumps are led,
    // so a seat that failed to follow may still hold it.
    if (mayHold(*this, kTrumpJack, partnerSet)) return false;
    if (isVoid[myPartner][0]) return true;
    for (int c = 0; c < kTrumpJack; ++c)
        if (mayHold(*this, c, partnerSet)) return false;
    return true;
}

void SchieberJasser::tryLastTrumps234() {
    const StrongRound& r = *round;
    if (numTrumpsMine == 0 || !r.isTrumpRound() || r.fTrickColor == 0) return;
    // Acts when finished tricks, trumps out and sure side tricks fill the nine tricks of a round:
    // index 4 with 3 trumps out and 2 sure tricks is just enough.
    if (trickIndex(r) + numTrumpsOut + countSureTricks() < 9) return;
    const int best = r.fTrickCard;
    // On the partner's trick the fourth seat has nothing to add. The third goes on just when the
    // next seat might beat the card in its own colour.
    if (r.fTrickOwner == myPartner) {
        if (r.fInTrick == 3) return;
        // Nothing above the best card that the fourth could play: the trick is home.
        if (!mayHoldAbove(*this, best, nextSet)) return;
    }
    const int lowest = lowestBeatingTrump(*this, r);
    // With both opponents out of trumps nobody can overtake, so the lowest trump that wins is
    // exchanged for a dearer equal one.
    if (isVoid[nextPlayer][0] && isVoid[prevPlayer][0]) {
        if (lowest != jsNoCard) {
            choose(pickEquivalentUp(lowest, +1), rsLastTrumps);
            return;
        }
    }
    const int othersTrumps = numTrumpsOut - numTrumpsMine;
    // True when this seat opened the round with a side card; the count for the own game below is
    // then skipped.
    const bool openedOwnSide =
        me == r.fFirstPlayer && r.fNumPlayed > 0 && !isTrump(r, r.cardHistory(0));
    if (ourGame && !openedOwnSide && (me != trumpMaker || othersTrumps < 2)) {
        if (lowest == jsNoCard) return;
        const int x = pickEquivalentUp(lowest, +1);
        int onlyOpponents = 0;
        for (int c = 0; c <= kTrumpJack; ++c)
            if (outIn(*this, c) && (mayHaveCard[c] & ~opponentsSet) == 0) ++onlyOpponents;
        // Trumps that surely sit with opponents are taken off the count, and from five foreign
        // trumps on a flat 5. With 4 trumps out at index 4, 1 of them sure with opponents and 2
        // sure tricks, 4 + 4 - 1 + 2 = 9 still passes.
        const int held = othersTrumps < 5 ? onlyOpponents : 5;
        if (numTrumpsOut + trickIndex(r) - held + countSureTricks() < 9) return;
        choose(x, rsLastTrumps);
        return;
    }
    // Only the partner may hold the other trumps still out.
    int candidate = jsNoCard;
    // Going downwards, later hits overwrite earlier ones, so the lowest own trump that beats the
    // trick remains. A single foreign trump not pinned to the partner ends the search without a
    // choice.
    for (int c = kTrumpJack; c >= 0; --c) {
        if (played(c)) continue;
        if (mine(c)) {
            if (beatsTrick(r, c)) candidate = c;
        } else if (mayHaveCard[c] != partnerSet) {
            return;
        }
    }
    if (candidate != jsNoCard) choose(candidate, rsLastTrumps);
}

void SchieberJasser::tryConfuse24() {
    const StrongRound& r = *round;
    // One seed bit lets this happen in about half the cases, and only in a first trick opened with
    // the trump Jack.
    if (((seed >> 5) & 1) == 0 || trickIndex(r) != 0 || !r.isTrumpRound()) return;
    if (r.fNumPlayed == 0 || r.cardHistory(0) != kTrumpJack) return;
    if (numTrumpsMine != 2 || !mine(kTrumpAce)) return;
    int other = jsNoCard;
    for (int c = 0; c <= kTrumpJack; ++c)
        if (c != kTrumpAce && mine(c)) other = c;
    // Holding exactly two trumps, the seat plays the dearer one: the Nell at 14 points over the
    // Ace at 11, or the Ace over a ten, Ober or King. The Ace is given just while the Nell is
    // still out.
    if (other == kTrumpNell) {
        choose(kTrumpNell, rsConfuse);
    } else if (!played(kTrumpNell) &&
               (other == kTrumpTen || other == kTrumpOber || other == kTrumpKing)) {
        choose(kTrumpAce, rsConfuse);
    }
}

// ---------------------------------------------------------------------------------------------
// The second seat

void SchieberJasser::requestCard2() {
    const auto chosen = [this] { return cardToPlay != jsNoCard; };
    trySlalom2();
    if (chosen()) return;
    tryOnlyTwo2();
    if (chosen()) return;
    // A cheap card is no smear yet: the stronger tactics come first.
    trySmearForPartner2();
    if (chosen()) {
        // Ten points or more are kept as the answer. Below that both card and reason are cleared,
        // or the next chosen() would take the cheap card as final.
        if (points(cardToPlay) > 9) return;
        cardToPlay = jsNoCard;
        reason = rsNoReason;
    }
    // The smear tactic stands last here again, so the cheap card dropped above is found once more
    // if nothing stronger applies.
    for (auto tactic : {&SchieberJasser::tryTrumpAce2, &SchieberJasser::tryLastTrumps234,
                        &SchieberJasser::tryTakeBock2, &SchieberJasser::tryNobodyElse2,
                        &SchieberJasser::tryConfuse24, &SchieberJasser::trySmearForPartner2}) {
        (this->*tactic)();
        if (chosen()) return;
    }

    const StrongRound& r = *round;
    const bool colourTrump = r.isTrumpRound();
    const int lead = r.fTrickCard;
    const jsColor colour = r.fTrickColor;
    const jsColor leadColour = jsColorOf(lead);

    // Five cards played means second seat of the second trick. After an unshifted opening with the
    // trump Jack the partner may still have the Nell, so points are offered unless a high trump
    // was led.
    if (r.fNumPlayed == 5 && colourTrump && r.cardHistory(0) == kTrumpJack && !r.shifted &&
        mayHold(*this, kTrumpNell, partnerSet) && lead != kTrumpAce && lead != kTrumpNell &&
        lead != kTrumpJack) {
        discard(rsSmearPartnerTrumps, 1.0);
        if (chosen()) return;
    }

    // The trump Ace and Nell are treated as out of reach whatever is still out above them. Any
    // other lead qualifies when no higher card of its colour remains, even in this hand.
    const bool unbeatable = (colourTrump && (lead == kTrumpAce || lead == kTrumpNell)) ||
                            highestOut(*this, leadColour, jsRankOf(lead) + 1) == jsNoCard;

    if (!unbeatable && !r.isCoiffeur() && colourTrump && colour == 0 && nextPlayer != trumpMaker) {
        bool partnerMay = false;
        // Looks for a trump above the lead that the partner may hold, up to the Nell; the Jack
        // alone is not reason enough to give points.
        for (int c = lead + 1; c <= kTrumpNell; ++c)
            partnerMay = partnerMay || mayHold(*this, c, partnerSet);
        if (partnerMay) {
            discard(rsSmearPartnerTrumps, 1.0);
            if (chosen()) return;
        }
    }

    // Covers the second seat in the first four tricks, at 1, 5, 9 and 13 cards played, while
    // neither this seat nor the next made the trump.
    if (r.fNumPlayed <= 13 && !colourTrump && !unbeatable && nextPlayer != trumpMaker &&
        wantColour[nextPlayer] != colour && me != trumpMaker) {
        discard(rsSmearAhead, 0.1);
        // If the mild smear would give away a card of the top rank, a second call with the
        // opposite sign asks for a cheaper one and replaces the choice if it finds one.
        if (chosen() && jsRankOf(cardToPlay) == jsMaxRank) discard(rsSmearAhead, -0.1);
        if (chosen()) return;
    }

    if (unbeatable) {
        // This seat's side can hardly win the trick, so points are held back.
        discard(rsThrowAway, -1.0);
        if (chosen()) return;
    }

    if (!othersHoldTrumps(*this)) {
        // The second own card from the top of the colour, or the third when the second is dear.
        int own[3] = {jsNoCard, jsNoCard, jsNoCard};
        int n = 0;
        for (int c = jsCardOf(colour, jsMaxRank); c > lead && n < 3; --c)
            if (mine(c)) own[n++] = c;
        // With own ranks 8, 4 and 3 over a lead of 2 the second card is the ten, worth too much to
        // risk, so rank 3 goes. If the second is dear and there is no third, nothing is chosen and
        // the general discards below decide.
        const int pick = own[1] != jsNoCard && points(own[1]) < 9 ? own[1] : own[2];
        if (own[1] != jsNoCard && pick != jsNoCard) {
            choose(pick, rsSecondHighest);
            return;
        }
    }

    // The next opponent cannot follow suit, so the led colour cannot be overtaken from there and
    // points are offered.
    if (isVoid[nextPlayer][colour]) {
        discard(rsSmearAhead, 1.0);
        if (chosen()) return;
    }
    discard(rsStayLow, -0.1);
}

void SchieberJasser::tryOnlyTwo2() {
    const StrongRound& r = *round;
    const int lead = r.fTrickCard;
    if (jsRankOf(lead) == jsMaxRank) return;
    const jsColor colour = jsColorOf(lead);
    const int r8 = jsCardOf(colour, kTopRank);
    const int r7 = jsCardOf(colour, kSecondRank);
    const int r6 = jsCardOf(colour, kThirdRank);
    const bool b = ((seed >> 12) & 1) != 0;

    // Stands before the trump test, so on one seed bit this pair is played even while others hold
    // trumps. Another bit picks between the two cards.
    if ((seed & 1) != 0 && mine(r7) && mine(r6)) {
        choose(b ? r6 : r7, rsOnlyTwo);
        return;
    }
    // From here on a taken trick cannot be trumped, because no other seat has a trump.
    if (othersHoldTrumps(*this)) return;
    // In the sixth or seventh trick, with none won so far, the top card is used at once to avoid
    // ending with no trick at all.
    if (!r.trickTaken[jsTeamOf(me)] && r.fNumPlayed >= 20 && r.fNumPlayed <= 27 && mine(r8)) {
        choose(r8, rsOnlyTwo);
        return;
    }
    if (mine(r8) && mine(r7)) {
        choose(b ? r8 : r7, rsOnlyTwo);
        return;
    }
    if (mine(r7) && mine(r6)) {
        choose(b ? r6 : r7, rsOnlyTwo);
        return;
    }
    // Finds the nearest unplayed cards on both sides of the lead. With rank 4 led, rank 5 gone and
    // ranks 6 and 3 in hand, the 6 is played and the 3 kept. The preset ends do no harm, since
    // mine() rejects a played card.
    if (jsRankOf(lead) > 0) {
        // The lead lies between two own cards.
        int above = r8;
        for (int c = lead + 1; c <= r8; ++c) {
            if (!played(c)) {
                above = c;
                break;
            }
        }
        int below = jsCardOf(colour, kBottomRank);
        for (int c = lead - 1; c >= jsCardOf(colour, kBottomRank); --c) {
            if (!played(c)) {
                below = c;
                break;
            }
        }
        if (mine(above) && mine(below)) {
            choose(above, rsOnlyTwo);
            return;
        }
    }
    // A trick worth 8 or more is taken cheaply, but only if the taking card is not the highest own
    // one, so that a stronger card stays behind.
    if (r.fTrickPoints >= 8 && numMine[colour] >= 3) {
        const int low = lowestOwnAbove(*this, lead);
        if (low != jsNoCard && low != highestOwn(*this, colour, 0)) {
            choose(low, rsOnlyTwo);
            return;
        }
    }
    // Directly after the opening lead, from a pair without the top card, the higher one is risked
    // if it beats the lead.
    if (r.fNumPlayed == 1 && !mine(r8) && numMine[colour] == 2) {
        const int high = highestOwn(*this, colour, 0);
        if (high > lead) choose(high, rsOnlyTwo);
    }
}

void SchieberJasser::trySmearForPartner2() {
    const StrongRound& r = *round;
    if (!othersHoldTrumps(*this) || !r.isTrumpRound() || r.fTrickColor == 0) return;
    // Needs 10 points on the table, a side colour led and a partner who may hold a trump below the
    // Jack; then points are added in the hope of the partner's trump.
    if (r.fTrickPoints < 10) return;
    bool partnerMay = false;
    for (int c = 0; c < kTrumpJack; ++c) partnerMay = partnerMay || mayHold(*this, c, partnerSet);
    if (partnerMay) discard(rsSmearPartnerTrumps, 1.0);
}

void SchieberJasser::tryTrumpAce2() {
    const StrongRound& r = *round;
    if (numTrumpsMine == 0 || !r.isTrumpRound()) return;
    const int lead = r.fTrickCard;
    // The Nell goes on the trump Ace only with the King or ten beside it, so that another good
    // trump remains.
    if (lead == kTrumpAce && mine(kTrumpNell) && (mine(kTrumpKing) || mine(kTrumpTen))) {
        choose(kTrumpNell, rsTrumpTheAce);
        return;
    }
    if (lead == kTrumpNell && numTrumpsMine >= 2 && mine(kTrumpJack)) {
        choose(kTrumpJack, rsTrumpTheAce);
        return;
    }
    if (isTrump(r, lead)) return;
    const bool ace = jsRankOf(lead) == jsMaxRank;
    const bool ten = jsRankOf(lead) == 4 && ((seed >> 5) & 1) != 0; // a side ten
    // A side card of the top rank is always considered for trumping, the ten on one seed bit,
    // other side cards not here.
    if (!ace && !ten) return;
    // The cheapest own trump decides how early trumping is worthwhile. Below the Ober there is no
    // waiting; Ober and King wait until nine cards are played, Ace and Nell until more than 16.
    const int t = lowestOwn(*this, 0, 0);
    if (t == kTrumpJack) {
        // A lone Jack waits for dearer prey: it is used after 16 cards and when fewer than 4, or
        // on the other seed bit 3, cards above 9 points remain.
        const int fat = ((seed >> 8) & 1) == 0 ? 4 : 3;
        if (numFatOut >= fat || r.fNumPlayed <= 16) return;
    } else if (t >= kTrumpAce) {
        if (r.fNumPlayed <= 16) return;
    } else if (t >= kTrumpOber) {
        if (r.fNumPlayed < 9) return;
    }
    // If the next seat has no trump the dearer of equal trumps is brought home; otherwise the
    // cheaper one is risked.
    choose(pickEquivalentUp(t, isVoid[nextPlayer][0] ? +1 : -1), rsTrumpTheAce);
}

void SchieberJasser::tryTakeBock2() {
    const StrongRound& r = *round;
    const jsColor colour = r.fTrickColor;
    if (!isSideColour(r, colour)) return;
    const int lead = r.fTrickCard;
    const int r8 = jsCardOf(colour, jsMaxRank);
    const int others = numTrumpsOut - numTrumpsMine;
    // While others hold trumps the top card is cashed if the next seat cannot trump it. With a
    // single foreign trump a seed bit must agree too.
    if (others >= 2 || (others == 1 && ((seed >> 10) & 1) != 0)) {
        if (mine(r8) && !mayHoldFrom(*this, 0, 0, nextSet)) {
            choose(r8, rsAceHome);
            return;
        }
    }

    // The highest unplayed card above the lead has to be in this hand, or taking would not be
    // certain within the colour.
    const int top = highestOut(*this, colour, jsRankOf(lead) + 1);
    if (top == jsNoCard || !mine(top)) return;
    int numOut = 0;
    int firstOwn = 0; // own cards out from the top before the first card of another seat
    bool allMine = true;
    for (int c = r8; c >= jsCardOf(colour, kBottomRank); --c) {
        if (played(c)) continue;
        ++numOut;
        if (!mine(c)) allMine = false;
        if (allMine) ++firstOwn;
    }
    // Every remaining card of the colour is own, so no other seat can follow and the top can be
    // used directly.
    if (allMine) {
        choose(top, rsTakeWithBock);
        return;
    }
    const bool noOthersTrumps = !othersHoldTrumps(*this);
    // At least two own cards from the top with four or more still out: either wins in the colour.
    // The lower is used on a seed bit, and only if no foreign trump is about; it is own too,
    // because the run from the top has length two or more.
    if (firstOwn >= 2 && numOut >= 4 && numOut <= 9) {
        int next = jsNoCard;
        for (int c = top - 1; c > lead; --c) {
            if (!played(c)) {
                next = c;
                break;
            }
        }
        const bool lower = noOthersTrumps && ((seed >> 2) & 1) != 0 && next != jsNoCard;
        choose(lower ? next : top, rsTakeWithBock);
        return;
    }
    // With one top card only, it is held back unless the endgame or one of the following
    // conditions speaks for taking.
    bool take = endgame;
    if (noOthersTrumps) {
        take = take || (r.fTrickPoints >= 10 && ((seed >> 12) & 1) != 0) || jsRankOf(lead) == 7 ||
               wantColour[nextPlayer] == colour;
        if (r.isSidi()) {
            const int contract = sidiContract();
            // The own side aims at its contract, the defenders at 158 minus it: a contract of 100
            // gives them 58. With 40 points already made, 18 are missing, so a top card of 11 on a
            // trick of 10 is taken at once.
            const int target = ourGame ? contract : 158 - contract;
            const int own = r.fPointsPlayedRound[jsTeamOf(me)];
            if ((own < target || contract == jsSidiMaxBid) &&
                points(top) + r.fTrickPoints >= target - own)
                take = true;
        }
    }
    if (take) choose(top, rsTakeWithBock);
}

void SchieberJasser::tryNobodyElse2() {
    const StrongRound& r = *round;
    const int lead = r.fTrickCard;
    if (othersHoldTrumps(*this) || jsRankOf(lead) == jsMaxRank) return;
    // The previous seat has played, so only the partner and the next seat could go higher. If
    // neither can, the lowest card that beats the lead is sure to hold.
    if (mayHoldAbove(*this, lead, uint8_t(partnerSet | nextSet))) return;
    const int low = lowestOwnAbove(*this, lead);
    if (low != jsNoCard) choose(low, rsNobodyElse);
}

// ---------------------------------------------------------------------------------------------
// The third seat

void SchieberJasser::requestCard3() {
    const auto chosen = [this] { return cardToPlay != jsNoCard; };
    const StrongRound& r = *round;
    tryKingSignal3();
    if (chosen()) return;
    tryOurColour3();
    if (chosen()) return;

    // Tests the legal cards, so a stronger card that may not be played does not count as a chance
    // to take.
    bool canTake = false;
    for (int i = 0; i < local->fLegal.num; ++i)
        canTake = canTake || beatsTrick(r, local->fLegal.cards[i]);
    const bool partnerOwns = r.fTrickOwner == myPartner;

    if (!canTake) {
        if (!partnerOwns) {
            // The opponents hold the trick and it cannot be won, so points are held back.
            discard(rsCannotTakeDiscard, -1.0);
            return;
        }
        // On the partner's trick a full smear is tried first, for when the fourth seat cannot
        // take; a mild negative discard covers the case where it might.
        tryFourthCannotTake3();
        if (!chosen()) discard(rsCannotTake3, -0.3);
        return;
    }

    // Sidi has its own rule for overtaking in the first trick; other games use the one for shifted
    // trump rounds.
    if (r.isSidi())
        tryFirstTrickSidi3();
    else
        tryTakeOver3();
    if (chosen()) return;
    // The order goes from winning every trick, through the last trumps, to simply playing high, so
    // the more specific aims are not lost to the general rule.
    for (auto tactic : {&SchieberJasser::tryMatch3, &SchieberJasser::tryLastTrumps234,
                        &SchieberJasser::tryHighestCard3}) {
        (this->*tactic)();
        if (chosen()) return;
    }
    if (!partnerOwns) {
        tryCanTakeTrump34();
        return;
    }
    // The partner's card stands against everything the fourth seat may hold, so points can be
    // added freely.
    if (!fourthCanTake()) {
        discard(rsCannotTakeSmear, 1.0);
        return;
    }
    // The fourth may still win, so the partner's trick is first secured with a high trump if that
    // pays; otherwise a cheap card is given.
    tryBind3();
    if (!chosen()) discard(rsPartnersTrick, -0.3);
}

void SchieberJasser::tryKingSignal3() {
    const StrongRound& r = *round;
    if (r.isTrumpRound() || r.fTrickOwner != myPartner) return;
    const int best = r.fTrickCard;
    const jsColor colour = jsColorOf(best);
    const bool bockAgreement =
        r.shifted ? conventions->shiftedStartWithBock : conventions->unshiftedStartWithBock;
    // Third seat of the first trick: unless leading the Bock is agreed for this kind of start, a
    // top card from the partner is answered with the second rank. In the second trick, once the
    // top is gone and the partner wins with rank 7, the third rank is the answer.
    if (r.fNumPlayed == 2 && !bockAgreement && jsRankOf(best) == jsMaxRank) {
        if (mine(jsCardOf(colour, kSecondRank)))
            choose(jsCardOf(colour, kSecondRank), rsKingSignal);
    } else if (r.fNumPlayed == 6 && jsRankOf(best) == 7 && played(jsCardOf(colour, jsMaxRank))) {
        if (mine(jsCardOf(colour, kThirdRank))) choose(jsCardOf(colour, kThirdRank), rsKingSignal);
    }
}

void SchieberJasser::tryOurColour3() {
    const StrongRound& r = *round;
    const jsColor colour = r.fTrickColor;
    if (r.fTrickOwner != myPartner || !isSideColour(r, colour)) return;
    // If no opponent can hold the colour, its remaining cards lie with the partner and this seat,
    // and only the order of playing them is left to decide.
    if (mayHoldFrom(*this, colour, 0, opponentsSet)) return;
    int partners = 0;
    for (jsRank rank = 0; rank <= jsMaxRank; ++rank)
        if (mayHaveCard[jsCardOf(colour, rank)] == partnerSet) ++partners;
    if (numMine[colour] < 2 || partners < 1) return;
    // The longer hand should keep the lead. With 3 own cards to the partner's 2 the lowest goes
    // and the high ones stay; with 2 each the highest goes, leaving the partner in front.
    choose(partners < numMine[colour] ? lowestOwn(*this, colour, 0) : highestOwn(*this, colour, 0),
           rsOurColourThird);
}

void SchieberJasser::tryFirstTrickSidi3() {
    const StrongRound& r = *round;
    if (r.fNumPlayed != 2 || !r.isTrumpRound()) return;
    const int first = r.cardHistory(0);
    // A trump Nell or Jack from the partner is strong enough and is not overtaken here.
    if (first == kTrumpNell || first == kTrumpJack) return;
    // Otherwise the opening must be a trump, or under a maximum bid a side card below the top
    // rank.
    if (!isTrump(r, first) && !(sidiContract() == jsSidiMaxBid && jsRankOf(first) < jsMaxRank))
        return;
    const int best = r.fTrickCard;
    int x = highestOwn(*this, 0, 0);
    if (x == jsNoCard || (isTrump(r, best) && x < best)) return;
    // The dearest trump is exchanged for a cheaper equal one, which is why the result is tested
    // against the trick once more.
    x = pickEquivalent(x, -1);
    // The cheaper equivalent must still beat the trick.
    if (beatsTrick(r, x)) choose(x, rsTakeOver);
}

void SchieberJasser::tryTakeOver3() {
    const StrongRound& r = *round;
    if (r.fNumPlayed != 2 || !r.isTrumpRound() || !r.shifted || !isTrump(r, r.cardHistory(0)))
        return;
    const int best = r.fTrickCard;
    // Overtakes with the Nell, or a cheaper equal, while the best card is no higher than the trump
    // King.
    if (!mine(kTrumpNell) || best > kTrumpKing) return;
    const int x = pickEquivalent(kTrumpNell, -1);
    // A card directly above the best one is not spent; at least one rank must lie between them.
    if (x > best && x != best + 1) choose(x, rsTakeOver);
}

void SchieberJasser::tryMatch3() {
    const StrongRound& r = *round;
    if (trickIndex(r) == 0 && !(r.isSidi() && sidiContract() == jsSidiMaxBid)) return;
    if (numTrumpsMine == 0 || !r.isTrumpRound() || r.fTrickColor == 0 || !ourGame) return;
    // One trick of the opponents already rules out taking all of them, which is the aim of this
    // tactic.
    if (r.trickTaken[1 - jsTeamOf(me)]) return;
    // A trump that is surely with the opponents makes it hopeless as well, so the method gives up
    // before spending anything.
    for (int c = 0; c <= kTrumpJack; ++c)
        if (outIn(*this, c) && (mayHaveCard[c] & ~opponentsSet) == 0) return;

    const int best = r.fTrickCard;
    const bool partnerOwns = r.fTrickOwner == myPartner;
    if (isTrump(r, best)) {
        // The last own trump is not put on a trump during the first five tricks.
        if (numTrumpsMine == 1 && r.fNumPlayed <= 20) return;
        const int x = lowestOwn(*this, 0, best + 1);
        if (x != jsNoCard) choose(x, rsMatch);
        return;
    }
    // The fourth seat cannot follow, so the cheapest card above the best is enough within the
    // colour, and on the partner's trick nothing needs doing.
    if (isVoid[nextPlayer][r.fTrickColor]) {
        if (partnerOwns) return;
        const int x = lowestOwnAbove(*this, best);
        if (x != jsNoCard) choose(pickEquivalentUp(x, +1), rsSafeTrick);
        return;
    }
    // An only trump with at most one sure trick behind it is kept early in the round, except under
    // a maximum bid, where no trick may be lost.
    if (numTrumpsMine == 1 && countSureTricks() <= 1 && r.fNumPlayed <= 20 &&
        sidiContract() != jsSidiMaxBid)
        return;
    // If no higher card is out, the partner's card stands. If the highest is in this hand, later
    // tactics can play it. In the remaining cases a foreign card wins or may win, so the lowest
    // trump is used.
    const int top = highestOut(*this, jsColorOf(best), jsRankOf(best) + 1);
    if (top == jsNoCard) {
        if (partnerOwns) return;
    } else if (mine(top)) {
        return;
    }
    choose(lowestOwn(*this, 0, 0), rsMatch);
}

void SchieberJasser::tryHighestCard3() {
    const StrongRound& r = *round;
    const int best = r.fTrickCard;
    if (isTrump(r, best) || jsRankOf(best) == jsMaxRank) return;
    const jsColor colour = jsColorOf(best);
    const int r8 = jsCardOf(colour, kTopRank);
    // The partner opened with rank 7 and the only card above it is in this hand, so the trick is
    // won anyway and the top card is saved for another.
    if (!r.isTrumpRound() && r.fNumPlayed == 2 && jsRankOf(best) == 7 &&
        r.fTrickOwner == myPartner && mine(r8)) {
        discard(rsKeepKing, 1.0);
        if (cardToPlay != jsNoCard) return;
    }
    if (isVoid[nextPlayer][r.fTrickColor]) {
        const int x = lowestOwnAbove(*this, best);
        if (x != jsNoCard) {
            // The dearer of equal cards is chosen when the fourth seat can neither follow nor
            // trump, the cheaper one when a trump may still fall on it.
            const int direction = !othersHoldTrumps(*this) || isVoid[nextPlayer][0] ? +1 : -1;
            choose(pickEquivalentUp(x, direction), rsSafeTrick);
            return;
        }
    }
    // From the sixth trick on, with the first and third ranks in hand and the second still out,
    // the lower one is played and the top stays above the missing card.
    if (!othersHoldTrumps(*this) && r.fNumPlayed > 19 && !isVoid[prevPlayer][r.fTrickColor]) {
        const int r6 = jsCardOf(colour, kThirdRank);
        if (mine(r8) && mine(r6) && !played(jsCardOf(colour, kSecondRank))) {
            choose(r6, rsKingLeft);
            return;
        }
    }
    // With no sign that a cheaper card is enough, the highest own card gives the fourth seat the
    // least chance to win.
    const int x = highestOwn(*this, colour, jsRankOf(best) + 1);
    if (x != jsNoCard) choose(x, rsHighestCard);
}

bool SchieberJasser::fourthCanTake() const {
    const StrongRound& r = *round;
    const int best = r.fTrickCard;
    // Possible holdings count as real ones, so true means the fourth might take, while false is
    // certain as far as the masks go. On a side card any trump is enough.
    if (mayHoldAbove(*this, best, nextSet)) return true;
    return r.isTrumpRound() && !isTrump(r, best) && mayHoldFrom(*this, 0, 0, nextSet);
}

void SchieberJasser::tryBind3() {
    const StrongRound& r = *round;
    if (numTrumpsMine == 0 || !r.isTrumpRound()) return;
    const int best = r.fTrickCard;
    // From the second trick on, with a spare trump in hand, the highest trump still out secures a
    // trick won by a trump.
    if (isTrump(r, best) && numTrumpsMine >= 2 && r.fNumPlayed > 5) {
        const int top = highestOut(*this, 0, 0);
        if (top != jsNoCard && mine(top)) {
            choose(top, rsBind);
            return;
        }
    }
    // Otherwise the trick must be worth 20 points to justify spending a trump on the partner's
    // card.
    if (r.fTrickPoints < 20) return;
    int x = jsNoCard; // the fourth's highest possible trump
    for (int c = kTrumpJack; c >= 0 && x == jsNoCard; --c)
        if (mayHold(*this, c, nextSet)) x = c;
    // If the fourth may hold the Nell or Jack, a middle trump would not secure the trick.
    if (x == jsNoCard || x == kTrumpNell || x == kTrumpJack) return;
    int y = lowestOwn(*this, 0, x + 1);
    // Stands for two cases: the own Jack was found, or nothing was. In the second the following
    // mine() test fails and no card is chosen.
    if (y == jsNoCard || y > kTrumpNell) y = kTrumpJack;
    if (mine(y)) choose(pickEquivalentUp(y, +1), rsBind);
}

void SchieberJasser::tryFourthCannotTake3() {
    if (fourthCanTake()) return;
    // The factor of 100 makes points far more urgent when the partner surely has no trump;
    // otherwise the usual weight of 1 applies.
    discard(rsCannotTakeSmear, partnerHasNoTrump() ? 100.0 : 1.0);
}

void SchieberJasser::tryCanTakeTrump34() {
    const StrongRound& r = *round;
    if (!r.isTrumpRound() || r.fTrickOwner == myPartner) return;
    const int lowestTaking = lowestBeatingTrump(*this, r);
    if (lowestTaking == jsNoCard) return;
    const bool fourth = r.fInTrick == 3;
    const bool bit14 = ((seed >> 14) & 1) != 0;
    const int best = r.fTrickCard;
    const int trickPoints = r.fTrickPoints;

    // The limit is the trick value below which a trump is saved, 9 or 10 by a seed bit. A lone
    // Jack with more than two fat cards still out asks for 16 or 17, and 4 more in the first three
    // tricks, so up to 21.
    int limit = bit14 ? 9 : 10;
    if (numTrumpsMine == 1 && mine(kTrumpJack) && numFatOut > 2)
        limit = (bit14 ? 16 : 17) + (r.fNumPlayed < 12 ? 4 : 0);
    // Under a maximum bid the fourth seat's side needs any trick at all; with a limit of 0 no
    // trick is too cheap to trump.
    if (fourth && r.isSidi() && sidiContract() == jsSidiMaxBid && !r.trickTaken[jsTeamOf(me)])
        limit = 0;

    bool side = false;
    for (int i = 0; i < local->fLegal.num; ++i) side = side || !isTrump(r, local->fLegal.cards[i]);
    bool all = false;
    const int topOfColour = highestOut(*this, r.fTrickColor, 0);
    // Here nobody else has a trump and the top of the led colour is own: an empty trick plus a top
    // card of 11 points already passes 9, so saving is switched off.
    if (side && !othersHoldTrumps(*this) && isSideColour(r, r.fTrickColor) &&
        topOfColour != jsNoCard && mine(topOfColour) && trickPoints + points(topOfColour) > 9) {
        all = true;
    } else {
        // Also switched off when the rest can be won: with 3 trumps out and 2 of them own, 2 sure
        // tricks and five tricks finished, 3 is below 4 and 2 + 2 + 5 makes 9.
        all = numTrumpsOut < 2 * numTrumpsMine &&
              numTrumpsMine + countSureTricks() + trickIndex(r) == jsNumTricksPerRound;
    }
    // With 31 cards played this is the fourth seat of the eighth trick. If another seat has the
    // highest trump, the own one would lose in the last trick, so it is used now.
    const int topTrump = highestOut(*this, 0, 0);
    const bool last =
        othersHoldTrumps(*this) && r.fNumPlayed == 31 && topTrump != jsNoCard && !mine(topTrump);
    const Reason save = fourth ? rsSaveTrump4 : rsSaveTrump3;

    // Saving needs a legal side card or a worthless trick, and none of the exceptions above. If
    // the discard finds nothing, the method goes on to take.
    if ((side || trickPoints == 0) && !all && trickPoints < limit && !endgame && !last) {
        discard(save, -1.0);
        if (cardToPlay != jsNoCard) return;
    }
    // The trump ten is worth bringing home while an opponent may still hold a trump above it,
    // provided nobody left in this trick can overtrump.
    if (mine(kTrumpTen) && (best <= 2 || !isTrump(r, best)) && (fourth || isVoid[nextPlayer][0]) &&
        mayHoldFrom(*this, 0, kTrumpOber, opponentsSet)) {
        choose(pickEquivalentUp(kTrumpTen, +1), rsTrump4);
        return;
    }
    // In the first two tricks the fourth seat cashes a Nell held with at most one other trump,
    // because an opponent may have the Jack that would capture it.
    if (r.fNumPlayed <= 7 && mine(kTrumpNell) && (best <= kTrumpAce || !isTrump(r, best)) &&
        numTrumpsMine <= 2 && fourth && mayHold(*this, kTrumpJack, opponentsSet)) {
        choose(kTrumpNell, rsTrump4);
        return;
    }
    const bool trumpLed = r.fTrickColor == 0;
    int m = lowestTaking;
    if (m == kTrumpJack && trumpLed && !ourGame) {
        const int low = lowestOwn(*this, 0, 0);
        // Weighs a lost trick against giving up the Jack: 14 points on the table and a card of 3
        // make 31, so the low trump goes; 15 points would make 33 and the Jack takes.
        if (low <= kTrumpOber && 2 * trickPoints + points(low) <= 32) {
            choose(low, save);
            return;
        }
    }
    // Nobody plays after the fourth seat, so the dearest of equal trumps can be used.
    if (fourth) m = pickEquivalentUp(m, +1);
    // An Ace could fall to a Nell in the next seat. From 10 points on, when trumps were led, the
    // own Jack takes instead.
    if (m == kTrumpAce && mine(kTrumpJack) && mayHold(*this, kTrumpNell, nextSet) &&
        trickPoints >= 10 && trumpLed)
        m = kTrumpJack;
    choose(m, fourth ? rsTrump4 : rsTrump3);
}

// ---------------------------------------------------------------------------------------------
// The fourth seat

void SchieberJasser::requestCard4() {
    const auto chosen = [this] { return cardToPlay != jsNoCard; };
    const StrongRound& r = *round;
    tryConfuse24();
    if (chosen()) return;

    // If all legal cards win or none does, the outcome is fixed and just the value of the card
    // matters; tryMustOrCannot4 handles that before any tactic weighs taking.
    bool allBeat = true;
    bool noneBeats = true;
    for (int i = 0; i < local->fLegal.num; ++i) {
        const bool beats = beatsTrick(r, local->fLegal.cards[i]);
        allBeat = allBeat && beats;
        noneBeats = noneBeats && !beats;
    }
    if (allBeat || noneBeats) {
        tryMustOrCannot4(allBeat);
        if (chosen()) return;
    }
    for (auto tactic : {&SchieberJasser::tryCanTakeNoTrump4, &SchieberJasser::tryLastTrumps234,
                        &SchieberJasser::tryCanTakeTrump34}) {
        (this->*tactic)();
        if (chosen()) return;
    }
    // A trick of the opponents is always settled above.
    JASS_ASSERT(r.fTrickOwner == myPartner);
    // The partner has the trick and nobody follows, so points are added, with far more weight if
    // the partner surely has no trump.
    discard(rsSmear4, partnerHasNoTrump() ? 100.0 : 1.0);
}

void SchieberJasser::tryMustOrCannot4(bool allBeat) {
    const StrongRound& r = *round;
    const bool partnerOwns = r.fTrickOwner == myPartner;
    // The sign follows the winner: positive when the own side gets the trick, negative when it is
    // lost. A partner without trumps raises either to a hundredfold, 100 or -100.
    double smear = partnerOwns || allBeat ? 1.0 : -1.0;
    if (partnerHasNoTrump()) smear *= 100.0;
    discard(allBeat ? rsMustTake4 : rsCannotTake4, smear);
    if (allBeat || partnerOwns || cardToPlay == jsNoCard) return;
    // Keep the six as the partner's signal when the King can go.
    const jsColor colour = r.fTrickColor;
    const int r6 = jsCardOf(colour, kThirdRank);
    const int r7 = jsCardOf(colour, kSecondRank);
    // The exchange is limited to a side colour won by its top rank, within the first seven tricks,
    // and to a partner who no longer has that colour.
    if (jsRankOf(r.fTrickCard) == jsMaxRank && cardToPlay == r6 && isSideColour(r, colour) &&
        mine(r7) && r.fNumPlayed <= 27 && isVoid[myPartner][colour])
        cardToPlay = r7;
}

void SchieberJasser::tryCanTakeNoTrump4() {
    const StrongRound& r = *round;
    const int best = r.fTrickCard;
    if (r.fTrickOwner == myPartner || isTrump(r, best)) return;
    const jsColor colour = jsColorOf(best);
    // The partner has no trump to protect later tricks, so the card worth most among those that
    // win is brought in now; between equal values the lowest stays chosen.
    if (partnerHasNoTrump()) {
        int dearest = jsNoCard;
        for (int c = best + 1; c <= jsCardOf(colour, jsMaxRank); ++c)
            if (mine(c) && (dearest == jsNoCard || points(c) > points(dearest))) dearest = c;
        if (dearest != jsNoCard) {
            choose(dearest, rsTakeNoTrump4);
            return;
        }
    }
    const int r8 = jsCardOf(r.fTrickColor, jsMaxRank);
    // A top card could be trumped later by the next seat, which may still hold a trump. As last to
    // play, this seat can cash it without that risk.
    if (othersHoldTrumps(*this) && mine(r8) && mayHoldFrom(*this, 0, 0, nextSet)) {
        choose(r8, rsTakeNoTrump4);
        return;
    }
    int x = lowestOwnAbove(*this, best);
    if (x == jsNoCard) return;
    const bool slalomOrGusti = r.fTrump >= jsTrumpSlalomTop && r.fTrump <= jsTrumpGustiBottom;
    // In the first trick the top card is not spent on 9 points or fewer if nothing cheaper wins.
    // In Sidi this needs 146 minus the trick to reach the contract: with 5 points a contract of
    // 140 passes, as 141 is enough.
    if (jsRankOf(x) == jsMaxRank && r.fNumPlayed == 3 && r.fTrickPoints <= 9 && !slalomOrGusti &&
        !endgame && (!r.isSidi() || 146 - r.fTrickPoints >= sidiContract())) {
        discard(rsKeepAce, -1.0);
        if (cardToPlay != jsNoCard) return;
    }
    x = pickEquivalentUp(x, +1);
    const int colourTop = jsCardOf(colour, jsMaxRank);
    if (r.isSidi() && jsRankOf(x) != jsMaxRank && mine(colourTop)) {
        const int contract = sidiContract();
        const int target = ourGame ? contract : 158 - contract;
        const int own = r.fPointsPlayedRound[jsTeamOf(me)];
        // Uses the top card if its 11 points can reach the target. With 18 missing, a trick of 8
        // gives 19 and the top goes; a trick of 6 gives 17, so the cheaper card takes and the top
        // is kept.
        if (!(r.fTrickPoints + 11 < target - own)) x = colourTop;
    }
    choose(x, rsTakeNoTrump4);
}
