#include "SchieberJasser.h"

#include "Conventions.h"
#include "JassAssert.h"
#include "LeadTables.h"
#include "StrongRound.h"

// The lead: the tactics of a seat that opens a trick.

namespace {

constexpr long kNoScore = -100000000;

bool bockAgreement(const StrongRound& round, const Conventions& conventions) {
    return round.shifted ? conventions.shiftedStartWithBock : conventions.unshiftedStartWithBock;
}

bool isMine(const JasserState& s, int card) {
    return s.mayHaveCard[card] == s.mySet;
}

bool isPartners(const JasserState& s, int card) {
    return s.mayHaveCard[card] == s.partnerSet;
}

// Not played and not the brain's: another seat may hold it.
bool isOthers(const JasserState& s, int card) {
    return s.mayHaveCard[card] != 0 && s.mayHaveCard[card] != s.mySet;
}

// The strongest card of the colour still out at or below rank top, -1 none.
int topOut(const JasserState& s, jsColor colour, jsRank top = jsMaxRank) {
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
    return !round.isTrumpRound() && jsRankOf(round.translateIn(jsCardOf(0, jsSix))) == jsMaxRank;
}

} // namespace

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
        if (sidiTrumps[myPartner] + numTrumpsMine <= 8)
            TryStrongestTrumpFirst();
        else
            tryNoTrump1();
    } else if (round->isCoiffeur() && numTrumpsMine < 3) {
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
    const int others = numTrumpsOut - numTrumpsMine;
    if (round->isSidi() && sidiContract() == jsSidiMaxBid) return;
    if (others <= 0 || numTrumpsMine == 0) return;
    const bool partnerUnder = isPartners(*this, kTrumpJack);
    const int t = topOut(*this, 0, partnerUnder ? kTrumpNell : kTrumpJack);
    if (t == jsNoCard) return;
    const bool top = mine(t);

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
    if ((!both || (!seedBit(seed, 3) && !ourGame)) &&
        (c <= 1 || sure <= 0 || !anyOpponent || (!top && !seedBit(seed, 4))))
        return;

    if (top) {
        choose(t, rsPullTrumps);
        return;
    }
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
            for (jsRank r = jsNine; r >= 0 && x == jsNoCard; --r)
                if (mine(jsCardOf(colour, r))) x = jsCardOf(colour, r);
            const bool belowTen = x != jsNoCard;
            if (!belowTen) x = lowestOwn(*this, colour);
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
        choose(lowestOwn(*this, 0), rsUnderSecond);
        return;
    }
    if (n == 3 && highestOwn(*this, 0) == kTrumpAce && rule == 2) {
        choose(lowestOwn(*this, 0), rsAceThird);
        return;
    }
    const int card = highestOwn(*this, 0);
    if (card != jsNoCard) choose(card, rsStrongestTrump);
}

void SchieberJasser::tryNoTrump1() {
    const bool colourTrump = round->isTrumpRound();
    const jsColor firstSide = colourTrump ? 1 : 0;
    const int numPlayed = round->fNumPlayed;
    const bool othersHoldTrumps = numTrumpsMine < numTrumpsOut;

    for (jsColor colour = firstSide; colour < jsNumColors; ++colour) {
        const int ace = jsCardOf(colour, jsMaxRank);
        if (mine(ace) && isPartners(*this, ace - 1) && isPartners(*this, ace - 2)) {
            choose(ace, rsAceOverPartner);
            return;
        }
    }

    // Holding back Bocks (no colour trump only): a seat that did not open the round keeps two
    // or more lone Bocks for later.
    bool holdBack = false;
    if (!colourTrump && !endgame && numPlayed <= 12 && me != round->fFirstPlayer &&
        !(bockAgreement(*round, *conventions) && ourGame)) {
        int bocks = 0;
        bool covered = false; // a Bock with the next card out below it also own
        for (jsColor colour = 0; colour < jsNumColors; ++colour) {
            const int top = topOut(*this, colour);
            if (top == jsNoCard || !mine(top)) continue;
            ++bocks;
            const int next =
                jsRankOf(top) == 0 ? jsNoCard : topOut(*this, colour, jsRankOf(top) - 1);
            if (next != jsNoCard && mine(next)) covered = true;
        }
        holdBack = bocks >= (numPlayed == 12 ? 3 : 2) && !covered;
    }

    long best = kNoScore;
    int bestCard = jsNoCard;
    Reason bestReason = rsNoReason;
    const jsTeam opponents = 1 - jsTeamOf(me);
    for (jsColor colour = firstSide; colour < jsNumColors; ++colour) {
        int t = 0, k = 0, lo = jsNoCard, hi = jsNoCard, hi2 = jsNoCard, top = jsNoCard;
        int l = 0, othersBelow = 0;
        bool p = false, allPartner = true, nextMay = false, prevMay = false;
        for (jsRank r = 0; r <= jsMaxRank; ++r) {
            const int c = jsCardOf(colour, r);
            if (played(c)) continue;
            if (mine(c)) {
                ++t;
                if (lo == jsNoCard) lo = c;
                hi2 = hi;
                hi = c;
                if (othersBelow > 0) ++l;
            } else {
                ++k;
                ++othersBelow;
                top = c;
                p = p || (mayHaveCard[c] & partnerSet) != 0;
                allPartner = allPartner && mayHaveCard[c] == partnerSet;
                nextMay = nextMay || (mayHaveCard[c] & nextSet) != 0;
                prevMay = prevMay || (mayHaveCard[c] & prevSet) != 0;
            }
        }
        if (t == 0) continue;
        int above = 0, h = 0, d = 0;
        for (int c = jsCardOf(colour, jsMaxRank); c > hi; --c) {
            if (played(c)) continue;
            ++above;
            if ((mayHaveCard[c] & partnerSet) == 0) ++h;
        }
        for (int c = jsCardOf(colour, jsMaxRank); c >= jsCardOf(colour, kBottomRank); --c) {
            if (played(c)) continue;
            if (mine(c) || (mayHaveCard[c] & partnerSet) != 0) break;
            ++d;
        }
        const long R = long((seed + uint64_t(colour)) % 4);
        const bool bock = top < hi;
        long w = 0;
        int card = jsNoCard;
        Reason why = rsNoReason;

        if (k == 0) {
            card = hi;
            w = 3800000 + R + 10 * t;
            why = rsOnlyMine;
        } else if (allPartner && seedBit(seed, 6) && !othersHoldTrumps) {
            why = rsOurColourLead;
            if (t == 1) {
                card = hi;
                w = bock ? 3900000 : 2900000;
            } else if (k == t) {
                card = lo;
                w = bock ? 7900000 : 2900000;
            } else if (k == 1) {
                card = bock ? hi : lo;
                w = bock ? 7900000 : 3700000;
            } else {
                w = bock ? 7900000 : 6900000;
                card = t < k ? hi : pickEquivalentUp(lo, +1);
            }
        } else if (allPartner) {
            why = rsOurColourLead;
            if (k == t && bock) {
                card = lo;
                w = 6000000 + R + 10 * t;
            } else {
                card = hi;
                w = t == 1 ? (bock ? 3900000 : 2900000) : 5000000 + R + 10 * t;
            }
        } else if (bock && !holdBack) {
            card = hi;
            why = rsBock;
            w = 3001000 + 10 * t + R - 100 * k;
            const bool ace = jsRankOf(hi) == jsMaxRank;
            if (ace && (mayHaveCard[hi - 1] & opponentsSet) != 0) w -= 50000;
            if (!p || colour == firstDiscard[myPartner]) w -= 10000;
            if (!nextMay || !prevMay || colour == firstDiscard[nextPlayer] ||
                colour == firstDiscard[prevPlayer])
                w += 5000;
            if (othersHoldTrumps && (hi2 == jsNoCard || jsRankOf(hi2) != 7) && ace &&
                !(isVoid[nextPlayer][0] && isVoid[prevPlayer][0]) &&
                (!ourGame || numTrumpsMine == 0))
                w -= 2990000;
        } else if (isPartners(*this, top)) {
            card = lo;
            w = 2000000;
            why = rsPartnersBock;
        } else if (colour == wantColour[myPartner] && d <= 1 && p) {
            why = rsReturnColour;
            w = colour == firstDiscard[myPartner] ? 0 : 1000000;
            card = othersHoldTrumps ? lo : pickEquivalentUp(lo, +1);
        } else {
            why = rsBestColourLow;
            w = R - 14 * k - above + 99;
            if (colour == wantColour[prevPlayer]) w -= 10000;
            if (colour == wantColour[nextPlayer]) w -= 1000;
            if (t >= 3) w += 2000;
            if (l > 0 && k >= 2 && t >= 2 && numTrumpsMine == 0) w += 10000;
            if (colour == firstDiscard[myPartner])
                w -= 50000;
            else if (colour == secondDiscard[myPartner])
                w -= 20000;
            if (h >= 2) w -= 30000;
            if (d >= 2) w -= 60000;
            if (h == 1) w -= 2000;
            if (!p)
                w -= 100000;
            else if (!nextMay)
                w += 5000;
            else if (!prevMay)
                w += 7500;

            card = lo;
            if (k + t > 7) {
                const int low = pickLowCard(colour);
                if (low != jsNoCard) card = low;
            }
            if (t > 2 && !othersHoldTrumps && points(hi2) <= 8) card = hi2;
            if (othersHoldTrumps) {
                const int cheap = cheapestOwnBelow(*this, *round, colour, jsRankOf(hi));
                if (cheap != jsNoCard) card = cheap;
            }
            const int r7 = jsCardOf(colour, kSecondRank);
            if (bottomUpNow(*round) && mine(r7) && mine(r7 - 1)) card = r7;
            if (!p || colour == firstDiscard[myPartner] || colour == wantColour[prevPlayer] ||
                colour == wantColour[nextPlayer])
                card = pickEquivalent(card, -1);
            else if (numTrumpsMine + 1 < numTrumpsOut && ourGame &&
                     (seedBit(seed, 0) || !round->trickTaken[opponents]))
                card = pickEquivalent(card, +1);
        }
        if (w > best) {
            best = w;
            bestCard = card;
            bestReason = why;
        }
    }
    if (bestCard == jsNoCard) return;

    if (jsRankOf(bestCard) == jsMaxRank && numTrumpsMine >= 2 && othersHoldTrumps &&
        isVoid[myPartner][0]) {
        const int trump = cheapestOwnBelow(*this, *round, 0, kTrumpJack);
        if (trump != jsNoCard && points(trump) < 10) {
            choose(trump, rsTrumpForAce);
            return;
        }
    }
    choose(bestCard, bestReason);
}

void SchieberJasser::tryWall1() {
    if (round->isTrumpRound()) return;
    const int numPlayed = round->fNumPlayed;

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
    if (bockAgreement(*round, *conventions) && ourGame) a = 100;
    const int trick = numPlayed / jsNumPlayers;
    if (trick == 0 && round->shifted) a += 0.9;
    if (trick > 0) a -= 0.1;
    static constexpr double kThreshold[jsNumColors + 1] = {2, 3.1, 4.5, 6, 7};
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
        int H = 512;
        for (jsRank r = 0; r <= jsMaxRank; ++r)
            if (mine(jsCardOf(colour, r))) H |= 1 << r;
        if (H == 512) continue;
        const int r7 = jsCardOf(colour, kSecondRank);
        const int r6 = jsCardOf(colour, kThirdRank);
        const double tieBreak = double((uint64_t(colour) + seed) % 4) / 10000;
        double v = lowLeadValue[H - 512] + tieBreak;
        if (round->shifted) {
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
        for (jsRank r = below - 1; r >= 1; --r)
            if (own(r)) return r;
        return 0;
    };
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
        rank = ownBelow(s2); // s3, or rank 0
        if (rank == jsTen && !own(8)) rank = s2;
        if (rank == jsTen && seedBit(seed, 11) && own(8)) rank = s2;
        if (rank == 0 && !own(0)) rank = s2;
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
