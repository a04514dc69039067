/*
 * Works out one Sidi call: a contract with its kind, a pass or a double. The hand is first reduced
 * to an estimate per kind, from card patterns for the colours and from stored statistics for
 * top-down and bottom-up. readPartner then turns the partner's first call into a kind worth
 * supporting and a value. selectSidiTrump tries its own estimate, the supported one, a double and
 * finally bids stretched beyond the estimates, each later step acting only while the result is
 * still a pass. A last check turns a bid that is not permitted back into a pass.
 */
#include "Trumper.h"

#include "JassAssert.h"
#include "Store.h"
#include "jsRound.h"
#include "jsRules.h"

#include <algorithm>

namespace {

constexpr int kSidiKinds = 6; // the colours, top-down and bottom-up

// Excludes the 0 that stands for an unknown call as well as the pass and double codes, which lie
// above the highest bid.
bool isContract(int call) {
    return call >= 1 && call <= jsSidiMaxBid;
}

// The stored call history; calls past sidiNumCalls or the stored array are unknown (no kind, no
// contract, neither a pass nor a double).
struct Calls {
    const jsRound& round;
    int known;

    explicit Calls(const jsRound& r)
        : round(r), known(std::clamp(r.sidiNumCalls, 0, jsMaxSidiCalls)) {}
    bool has(int i) const { return i >= 0 && i < known; }
    int kind(int i) const { return has(i) ? round.sidiCallTrumps[i] : jsNoTrump; }
    int bid(int i) const { return has(i) ? round.sidiCallPoints[i] : 0; }
    bool isPass(int i) const { return has(i) && round.sidiCallPoints[i] == jsSidiPass; }
};

// Rounds down to a full ten and stops at 150, except that a mean above 180 becomes the match. With
// 157 points per round, a mean of 100 gives 128.5 - 25 = 103.5 and so 100.
int estimate(double m) {
    if (m > 180) return jsSidiMaxBid;
    return std::min(10 * (int((m + jsPointsPerRound) * 0.5 - 25) / 10), 150);
}

// Values 151..256 are cut to 150; 257 (the match) stays.
int cap150(int v) {
    return (v > 150 && v < jsSidiMaxBid) ? 150 : v;
}

struct HandFacts {
    int n[jsNumColors] = {};
    bool has[jsNumColors][jsNumRanks] = {};

    // The range test lets callers ask about -1 or a kind that is no colour and get false.
    bool U(int c) const { return c >= 0 && c < jsNumColors && has[c][jsUnder]; }
    bool N(int c) const { return c >= 0 && c < jsNumColors && has[c][jsNine]; }
};

// Formula F of the partner reading: the value of supporting the partner's colour.
int supportColour(int pb, int n, bool strong, bool raised) {
    // An odd ten is lowered to the multiple of 20 beneath it, so 70 counts as 60. A call of 80
    // with three strong cards gives 80 + 30 + 10 = 120; with a fourth card and no raise, 4 + 4
    // exceeds 7 and it becomes the match.
    const int base = pb % 20 == 0 ? pb : pb - 10;
    int x = n == 0 ? 0 : base + 10 * n;
    if (strong && n >= 2) x += 10;
    if (strong && n >= 3 && x < 120) x = 120;
    if (!raised && n + base / 20 > (strong ? 7 : 8)) return jsSidiMaxBid;
    return x;
}

// The partner's first call: the kind to support, what supporting it is worth, and whether the
// partner raised a call of this seat's side.
struct PartnerReading {
    int value = 0;
    int kind = jsNoTrump;
    bool raised = true;
};

template <class Open>
PartnerReading readPartner(const Calls& calls, int c, const HandFacts& h, const int e[kSidiKinds],
                           int topCount, int bottomCount, int contract, bool opponentHolds,
                           const Open& open) {
    PartnerReading r;
    // Before the third call the partner has said nothing. The defaults stay, and raised being true
    // also shuts the bids that require an unraised partner.
    if (c < 2) return r;
    // Index of the partner's first call, as the seats take turns in fours: at call 7 it is call 1.
    const int p = (c - 2) % 4;
    const int pb = isContract(calls.bid(p)) ? calls.bid(p) : 0;
    r.raised = (p >= 1 && calls.bid(p - 1) == pb - 10) || (p >= 3 && calls.bid(p - 3) == pb - 10);
    if (pb > 150) return r;
    const bool raised = r.raised;
    int pk = calls.kind(p);
    int pv = 0;
    // Once this seat has called, a partner who named the same kind as its first call brings no
    // additional support.
    if (c >= 4 && p >= 2 && pk == calls.kind(c % 4)) pk = jsNoTrump;
    if (c >= 3 && calls.isPass(c - 1) && calls.isPass(c - 3)) {
        pk = jsNoTrump;
        pv = 0;
    } else if (pk == jsTrumpBottomUp) {
        // Adds both estimates less 20: a call of 60 and an own 90 give 130. From a sum of 180 on
        // it is the match.
        const int a = pb + e[5] < 180 ? e[5] - 20 + pb : jsSidiMaxBid;
        pv = std::max(a, pb + 10 * bottomCount);
    } else if (pk == jsTrumpTopDown) {
        const int a = pb + e[4] < 180 ? e[4] - 20 + pb : jsSidiMaxBid;
        const int x = std::max(a, topCount == 0 ? 0 : pb + 10 * topCount);
        pv = x == jsSidiMaxBid ? jsSidiMaxBid : x - 10;
    } else if (jsIsColorTrump(pk)) {
        // A multiple of 20 is read as the partner holding the Under and an odd ten as holding the
        // Nine without it, matching how selectSidiTrump estimates colours. What this hand holds
        // decides which formula applies.
        const int n = h.n[pk];
        if (pb % 20 == 0 && !h.U(pk))
            pv = supportColour(pb, n, h.N(pk), raised);
        else if (h.N(pk))
            pv = supportColour(pb, n, true, raised);
        else if (h.U(pk))
            pv = (pb / 20 + 1 + n >= 8 && !raised) ? jsSidiMaxBid : (n > 2 ? 130 : 120);
        else if (pb < 110)
            pv = n > 2 ? pb + 30 : 0;
        else
            pv = supportColour(pb, n, false, raised);
    }
    // A kind the rules do not play is never supported.
    if (!open(pk)) {
        pk = jsNoTrump;
        pv = 0;
    }
    pv = cap150(pv);
    if (c >= 3 && (calls.kind(c - 1) == jsNoTrump || c > 5 || calls.kind(c - 1) == calls.kind(c - 3))) {
        // Limits the support to the next bid: with a contract of 80, a value of 120 is cut to 90.
        if (pv >= contract + 20) pv = contract + 10;
    }
    // With no opposing contract to beat, high values are squeezed: 130 becomes 110, and 150 or the
    // match becomes 120.
    if (pv > 100 && !opponentHolds) pv = pv >= 150 ? 120 : (pv >= 110 ? 110 : 100);
    r.kind = pk;
    r.value = pv;
    return r;
}

// Doubling the opponents' contract; low: supporting the partner would not reach the next bid.
bool shouldDouble(const HandFacts& h, int contract, int contractKind, bool low, int topCount,
                  int bottomCount) {
    if (jsIsColorTrump(contractKind)) {
        // Counts trump length plus one for the Under, plus one for the Nine if it is not alone.
        // Under, Nine and a third card count 5 and double from 90, whereas a bare Under counts 2
        // and needs 110, or 100 when low is set.
        int s = h.n[contractKind];
        bool dbl = false;
        if (h.U(contractKind)) {
            ++s;
            if (contract >= (low ? 100 : 110)) dbl = true;
        }
        if (s > 1 && h.N(contractKind)) ++s;
        return dbl || (contract >= (low ? 140 : 150) && s >= 2) ||
               (contract >= (low ? 120 : 130) && s >= 3) || (contract >= 90 && s >= 4);
    }
    if (contractKind == jsTrumpTopDown || contractKind == jsTrumpBottomUp) {
        const int s = contractKind == jsTrumpTopDown ? topCount : bottomCount;
        return (contract >= (low ? 130 : 160) && s >= 2) || (contract >= (low ? 110 : 160) && s >= 3) ||
               (contract >= 100 && s >= 4) || (contract >= 90 && s >= 5);
    }
    return false;
}

} // namespace

TrumpAnswer Trumper::selectSidiTrump(jsPlayer seat, const jsRound& round,
                                     const jsRules& rules) const {
    JASS_ASSERT(round.sidiContract <= jsSidiMaxBid);
    JASS_ASSERT(jsIsPlayer(seat));
    TrumpAnswer ta;
    ta.trump = jsNoTrump;
    ta.variant = -1;
    ta.points = jsSidiPass;

    const int contract = round.sidiContract;
    const int contractSeat = round.sidiContractPlayer;
    const int contractKind = round.sidiTrump;
    // Seats of one team differ by an even number. Comparing with 0 also works for a negative odd
    // difference, whose remainder is -1.
    const bool opponentHolds = contractSeat != jsNoPlayer && (contractSeat - seat) % 2 != 0;
    const auto open = [&](int k) { return k >= 0 && k < kSidiKinds && rules.trumpFactor[k] > 0; };

    CardList hand;
    HandFacts h;
    const jsHand dealt = round.getDealtHand(seat);
    for (int i = 0; i < jsHandSlots; ++i) {
        const jsCard card = dealt.cards[i];
        // Skipped slots touch neither hand nor facts, so the two always describe the same cards,
        // nine at most.
        if (!jsIsCard(card) || hand.num >= jsNumHandCards) continue;
        addCard(hand, card);
        ++h.n[jsColorOf(card)];
        h.has[jsColorOf(card)][jsRankOf(card)] = true;
    }

    int e[kSidiKinds] = {};
    int topCount = 0;
    int bottomCount = 0;
    for (int c = 0; c < jsNumColors; ++c) {
        const int n = h.n[c];
        // Four cards with Under and Nine give 100, with the Under alone 80, with the Nine alone
        // 70. A colour with neither, or with a single card, stays at 0.
        if (h.U(c) && n >= 2)
            e[c] = (n <= 5 && h.N(c)) ? 20 * n + 20 : 20 * n;
        else if (h.N(c) && n >= 2)
            e[c] = std::min(20 * n, 120) - 10;
        // An ace counts 2 and a king without it 1 if guarded, so an odd total means at least one
        // such king. The bids below use that parity.
        if (h.has[c][jsAce])
            topCount += 2;
        else if (h.has[c][jsKing] && n >= 2)
            topCount += 1;
        if (h.has[c][jsSix])
            bottomCount += 2;
        else if (h.has[c][jsSeven] && n >= 2)
            bottomCount += 1;
    }

    double mean[kSidiKinds];
    for (int k = kSidiKinds - 1; k >= 0; --k) mean[k] = getEntry(hand, k, false)->mean();
    e[jsTrumpTopDown] = estimate(mean[jsTrumpTopDown]);
    e[jsTrumpBottomUp] = estimate(mean[jsTrumpBottomUp]);

    double bestMean = -1000.0;
    int bestKind = jsNoTrump;
    int bestValue = 0;
    for (int k = 0; k < kSidiKinds; ++k) {
        e[k] = cap150(e[k]);
        const double m = mean[k];
        // A higher mean wins unless its estimate is lower, but a colour with a strictly higher
        // estimate wins despite a lower mean.
        if (open(k) && ((m > bestMean && e[k] >= bestValue) || (k <= 3 && e[k] > bestValue))) {
            bestMean = m;
            bestKind = k;
            bestValue = e[k];
        }
    }

    const Calls calls(round);
    const PartnerReading partner = readPartner(calls, round.sidiNumCalls, h, e, topCount, bottomCount,
                                               contract, opponentHolds, open);
    const int pv = partner.value;
    const int pk = partner.kind;
    const bool raised = partner.raised;

    const int minBid = contract > 30 ? contract + 10 : 40;
    const auto bid = [&](int kind, int call) {
        ta.trump = kind;
        ta.points = call;
    };
    const auto passing = [&] { return ta.points == jsSidiPass; };

    if (minBid <= bestValue) bid(bestKind, bestValue);
    // Support replaces the own bid only when worth more. Odd counts add ten each: 80 with both
    // counts odd becomes 90 and then 100.
    if (bestValue < pv && minBid <= pv) {
        int x = (pv <= 100 && bottomCount % 2 == 1) ? pv + 10 : pv;
        if (topCount % 2 == 1 && x < 91) x += 10;
        bid(pk, x);
    }

    if (opponentHolds) {
        if (passing()) {
            if (shouldDouble(h, contract, contractKind, pv + 10 < minBid, topCount, bottomCount))
                ta.points = jsSidiDouble;
        }
        if (contract != jsSidiMaxBid && passing()) {
            // Holds for contracts up to 140. The stretches are tried from small to large, and at
            // 10 the own kind goes before the partner's.
            if (minBid < 158) {
                if (bestValue + 10 >= minBid)
                    bid(bestKind, bestValue + 10);
                else if (pv + 10 >= minBid)
                    bid(pk, pv + 10);
                else if (bestValue + 20 >= minBid)
                    bid(bestKind, bestValue + 20);
                if (passing()) {
                    if (!raised && pv + 20 >= minBid)
                        bid(pk, pv + 20);
                    else if (bestValue + 30 >= minBid && (bestKind > 3 || h.U(bestKind)))
                        bid(bestKind, bestValue + 30);
                }
                if (passing() && bestKind >= 0 && bestKind <= 3 && (topCount > 3 || pk == 4) &&
                    bestValue + 40 >= minBid && h.U(bestKind))
                    bid(bestKind, bestValue + 40);
                if (passing() && !raised) {
                    // Locates the first call of the seat holding the contract; if the contract
                    // still equals it, that seat has not gone higher since.
                    const int q = (contractSeat - round.coiffeurFirstPlayer + 4) % 4;
                    if (contract == calls.bid(q) && pv + 30 >= minBid) bid(pk, pv + 30);
                }
            } else if (pv > 119) {
                // No ordinary bid is left at this height, so strong support goes straight to the
                // match.
                bid(pk, jsSidiMaxBid);
            }
            // Never outbid the opponents in their own kind once they are above 69.
            if (contract > 69 && !passing() && ta.trump == contractKind) bid(jsNoTrump, jsSidiPass);
        }
    }

    // A contract names an open kind and lies above the current one, at most the match.
    if (ta.points != jsSidiPass && ta.points != jsSidiDouble &&
        (!open(ta.trump) || ta.points <= contract || ta.points > jsSidiMaxBid))
        bid(jsNoTrump, jsSidiPass);
    return ta;
}
