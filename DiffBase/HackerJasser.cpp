/*
 * Chooses the call and the cards of one seat from its knowledge of who may still hold which card.
 * not_deal sets up the holder masks and two codes per colour; not_card has to follow each booked
 * card, because it updates these step by step and the table lookups depend on them. get_card works
 * out the points still needed and passes on to a lead or a follow routine, which branch on how
 * that need compares with what is left; late in the round endgameCard searches instead. A routine
 * may return -1 or a card that is not legal, and get_card then takes the first legal one.
 */
#include "HackerJasser.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "HackerEndgame.h"
#include "JassAssert.h"
#include "diffState.h"

namespace {

constexpr int64_t M = 1000000; // one point, or one trick, in the tables' unit
// Seven full tricks; h_endgame asserts that at least this many cards have been played.
constexpr int kEndgameFrom = 28;
constexpr int64_t kPow3[jsNumRanks] = {1, 3, 9, 27, 81, 243, 729, 2187, 6561};
// The marker stands at bit 9, above the nine cards of an untouched colour.
constexpr int kTrumpMarker = 512;
constexpr int kAllOut = 19682; // every digit 2

bool isTrump(int c) {
    return c <= diffTrumpUnder;
}

int rankOf(int c) {
    return c % 9;
}

int64_t pts(int c) {
    return diffCardPoints[c];
}

int low10(int64_t code) {
    return static_cast<int>(code & (hackerSideCode - 1));
}

// A side card of another colour than the best one never beats it, whatever its rank.
bool beats(int c, int best) {
    return (colorOf(c) == colorOf(best) && c > best) || (isTrump(c) && !isTrump(best));
}

// Debug builds only: a line on stderr in the form "<what> <value>".
void report([[maybe_unused]] const char* what, [[maybe_unused]] int64_t value) {
#ifndef NDEBUG
    std::fprintf(stderr, "%s %lld\n", what, static_cast<long long>(value));
#endif
}

} // namespace

HackerJasser::HackerJasser(const HackerTables& tables) : t(tables) {}

int HackerJasser::ownSeat() const {
    return local->fPlayer;
}

int64_t HackerJasser::ownCall() const {
    return local->fCalls[local->fPlayer];
}

void HackerJasser::not_deal(const diffView* l, const diffState* g) {
    JASS_ASSERT(l != nullptr && g != nullptr);
    JASS_ASSERT(jsIsPlayer(l->fPlayer));
    local = l;
    global = g;
    fOwnBit = static_cast<uint8_t>(1u << l->fPlayer);
    const uint8_t others = static_cast<uint8_t>(0x0F & ~fOwnBit);
    // The own bit goes into the masks of own cards alone, so a mask equal to fOwnBit identifies an
    // own card for the whole round.
    for (int c = 0; c < jsNumCards; c++) {
        fMayHave[c] = others;
        fValue[c] = pts(c);
        fSure[c] = false;
    }
    for (int color = 0; color < jsNumColors; color++) {
        fCode[color] = kTrumpMarker + (color > 0 ? hackerSideCode : 0);
        fTern[color] = kAllOut + (color > 0 ? hackerSideTern : 0);
    }
    for (int i = 0; i < l->fHand.num; i++) {
        const int c = l->fHand.cards[i];
        JASS_ASSERT(0 <= c && c < jsNumCards);
        fMayHave[c] = fOwnBit;
        // All nine cards are out at the deal, so the bit index equals the rank. Holding ranks 0
        // and 8 of trump gives the code 512 + 1 + 256 = 769 and the base-3 code 19682 - 1 - 6561 =
        // 13120.
        fCode[colorOf(c)] += int64_t(1) << rankOf(c);
        fTern[colorOf(c)] -= kPow3[rankOf(c)];
    }
    fRemaining = jsPointsPerRound;
    fNeed = fNeedLeft = fSureTen = 0;
    fCallNots = 0;
}

void HackerJasser::not_count() {
    // Requires one not_call for each seat since the last not_deal.
    JASS_ASSERT(fCallNots == jsNumPlayers);
}

void HackerJasser::get_call(int& call) {
    JASS_ASSERT(local != nullptr);
    int64_t sum = 0;
    // Trump Under, trump Nell and one side Ace add up to 40 + 28 + 11 = 79.
    for (int i = 0; i < local->fLegal.num; i++) sum += t.callValue[local->fLegal.cards[i]];
    call = static_cast<int>(std::clamp<int64_t>(sum, 0, jsPointsPerRound));
}

void HackerJasser::not_call(int /*seat*/) {
    fCallNots++;
}

// A trial run of not_card without changing anything. Here the state has not booked the card yet,
// so the position and the best card are those before it, and the later ones have to be worked out.
bool HackerJasser::fitsCard(int seat, int n) const {
    if (local == nullptr || global == nullptr) return false;
    if (!jsIsPlayer(seat) || n < 0 || n >= jsNumCards) return false;
    const int numPlayers = global->fRules.numPlayers;
    if (numPlayers != jsNumPlayers || global->fNumPlayed >= jsNumCards) return false;
    const uint8_t bit = static_cast<uint8_t>(1u << seat);
    if ((fMayHave[n] & bit) == 0) return false;
    // An own seat may play nothing but a card known to be its own.
    if (seat == ownSeat() && fMayHave[n] != fOwnBit) return false;
    // The inference of not_card must leave every other card of the lead colour a holder.
    const int pos = global->fTrickPos;
    // A lead follows its own colour, and after the last card not_card sees position 0; neither
    // leads to an inference.
    if (pos == 0 || pos == numPlayers - 1) return true;
    const int lead = global->fLeadColor;
    const int best = beats(n, global->fBestCard) ? n : global->fBestCard;
    const bool underTrumped = isTrump(n) && isTrump(best) && n < best;
    if (colorOf(n) == lead || (isTrump(n) && !underTrumped)) return true;
    for (int r = 0; r < jsNumRanks; r++) {
        const int c = cardOf(lead, r);
        if (lead == 0 && c == diffTrumpUnder) continue;
        // This seat is the sole possible holder, so clearing its bit would leave 0, which means
        // played.
        if (fMayHave[c] == bit) return false;
    }
    return true;
}

void HackerJasser::not_card(int seat, int n) {
    JASS_ASSERT(local != nullptr && global != nullptr);
    JASS_ASSERT(jsIsPlayer(seat));
    JASS_ASSERT(0 <= n && n < jsNumCards);
    int unplayed = 0;
    for (uint8_t m : fMayHave)
        if (m != 0) unplayed++;
    // The state has already counted this card while its mask is still set, hence the one extra.
    JASS_ASSERT(unplayed + global->fNumPlayed == jsNumCards + 1);
    JASS_ASSERT(fMayHave[n] != 0);
    fMayHave[n] = 0;

    // A seat that neither follows nor over-trumps holds no card of the lead
    // colour (the trump Under aside). The trick's last card teaches nothing.
    if (global->fTrickPos != 0) {
        // Position 0 after booking means that the trick is complete. The best card already
        // includes n, so a trump lower than it was played under another trump.
        const int lead = global->fLeadColor;
        const int best = global->fBestCard;
        const bool underTrumped = isTrump(n) && isTrump(best) && n < best;
        if (colorOf(n) != lead && (!isTrump(n) || underTrumped)) {
            const uint8_t keep = static_cast<uint8_t>(~(1u << seat));
            for (int r = 0; r < jsNumRanks; r++) {
                const int c = cardOf(lead, r);
                if (lead == 0 && c == diffTrumpUnder) continue;
                fMayHave[c] &= keep;
            }
        }
    }

    unplayed = 0;
    int owned = 0;
    for (uint8_t m : fMayHave) {
        if (m != 0) unplayed++;
        if (m == fOwnBit) owned++;
    }
    // Fails if the inference has emptied the mask of a card still out.
    JASS_ASSERT(unplayed + global->fNumPlayed == jsNumCards);
    // Fails if an own card has not left the hand before this call, or if an own mask was cleared
    // by the inference.
    JASS_ASSERT(owned == local->fHand.num);

    const int color = colorOf(n);
    const int rank = rankOf(n);
    // The card's index in the bit code is the number of lower cards of its colour still out, not
    // its rank.
    int below = 0;
    for (int r = 0; r < rank; r++)
        if (isOut(cardOf(color, r))) below++;
    const int64_t flag = color > 0 ? hackerSideCode : 0;
    const int64_t x = fCode[color] - flag;
    const int64_t p = int64_t(1) << below;
    // Takes the bit at that index out and moves the higher bits, marker included, down by one.
    // With code 13 (binary 1101) and index 1, p is 2: 13 / 4 * 2 + 13 % 2 = 7 (binary 111).
    fCode[color] = (x / (2 * p)) * p + x % p + flag;
    // An own card has digit 1 and another's card digit 2, so this brings the digit to 0.
    fTern[color] -= (seat == ownSeat() ? 1 : 2) * kPow3[rank];

    if (global->fTrickPos == 0 && global->fNumPlayed < jsNumCards)
        fRemaining -= global->fTrickPoints;
}

// ---------------------------------------------------------------- helpers

bool HackerJasser::wins(int x) const {
    return beats(x, global->fBestCard);
}

// The same bit removal as in not_card, computed for a card that has not been played. The card must
// still be out, otherwise the index points at a different card.
int64_t HackerJasser::newCode(int x) const {
    const int color = colorOf(x);
    int below = 0;
    for (int r = 0; r < rankOf(x); r++)
        if (isOut(cardOf(color, r))) below++;
    const int64_t flag = color > 0 ? hackerSideCode : 0;
    const int64_t code = fCode[color] - flag;
    const int64_t p = int64_t(1) << below;
    return (code / (2 * p)) * p + code % p + flag;
}

// Selects the half of expectedPoints: 0 for up to 15 cards played, 1 from 16 on.
int HackerJasser::half() const {
    return global->fNumPlayed > 15 ? 1 : 0;
}

int64_t HackerJasser::points(int h, int64_t tern) const {
    return t.expectedPoints[h][tern];
}

bool HackerJasser::legal(int c) const {
    // Accepts -1, the helpers' result for no card, and answers false.
    return c >= 0 && containsCard(local->fLegal, c);
}

int HackerJasser::highestOwn(int color) const {
    for (int r = jsNumRanks - 1; r >= 0; r--)
        if (own(cardOf(color, r))) return cardOf(color, r);
    return -1;
}

int HackerJasser::lowestOwn(int color) const {
    for (int r = 0; r < jsNumRanks; r++)
        if (own(cardOf(color, r))) return cardOf(color, r);
    return -1;
}

// Points still to be won, less the trumps above the own highest that others may hold.
int64_t HackerJasser::available() const {
    int64_t avail = fRemaining;
    // Stops at the highest own trump. With 100 points left, the own Nell as highest trump and the
    // Under (20 points) possibly elsewhere, 80 remain. Trump 0 is not looked at.
    for (int c = diffTrumpUnder; c >= 1; c--) {
        if (own(c)) break;
        if (mayOther(c)) avail -= pts(c);
    }
    return avail;
}

// Among the cards equivalent to x in the direction of step (up to the next
// card another seat may hold), the legal one with the most (sign +1) or the
// fewest (sign -1) points.
int HackerJasser::slideCard(int x, int step, int sign) const {
    const int end = cardOf(colorOf(x), step > 0 ? jsNumRanks - 1 : 0);
    if (x == end) return x;
    int choice = x;
    // Played cards and own cards are passed over, since they do not separate two own cards in
    // strength. The strict comparison keeps x when no legal card on the way is better.
    for (int y = x; y != end; y += step) {
        if (mayOther(y)) break;
        if (legal(y) && sign * pts(y) > sign * pts(choice)) choice = y;
    }
    return choice;
}

// The Under leads only when the highest trump below it still out is not own.
int HackerJasser::underRule(int x) const {
    if (x != diffTrumpUnder) return x;
    // Starts at 0 so that trump 0 is the one tested when none of the trumps above it is out.
    int below = 0;
    for (int c = diffTrumpUnder - 1; c >= 1; c--) {
        if (isOut(c)) {
            below = c;
            break;
        }
    }
    return own(below) ? below : x;
}

// ---------------------------------------------------------------- the choice

void HackerJasser::get_card(int& card) {
    JASS_ASSERT(local != nullptr && global != nullptr);
    JASS_ASSERT(local->fLegal.num > 0);
    int choice;
    if (global->fNumPlayed >= kEndgameFrom) {
        choice = endgameCard();
    } else {
        // The marks depend on the current trick and are rebuilt for each choice.
        for (int c = 0; c < jsNumCards; c++) {
            fValue[c] = pts(c);
            fSure[c] = false;
        }
        fNeed = fNeedLeft = ownCall() - global->fPoints[ownSeat()];
        int count = 0;
        // Runs down the trumps still out while they are own and, when following, beat the best
        // card. Such a card is sure to win, so its points are taken off fNeedLeft and its fValue
        // becomes 0 to avoid counting them twice. With 50 points needed and the Under (20) and
        // Nell (14) own, fNeedLeft is 16 and fSureTen 20.
        for (int c = diffTrumpUnder; c >= 0; c--) {
            if (!isOut(c)) continue;
            if (!own(c) || (global->fTrickPos != 0 && !wins(c))) break;
            fNeedLeft -= pts(c);
            fValue[c] = 0;
            fSure[c] = true;
            count++;
        }
        fSureTen = 10 * count;
        choice = global->fTrickPos != 0 ? followCard() : leadCard();
    }
    // Covers both -1 and a card the rules forbid in this trick; fLegal is not empty, as asserted
    // above.
    if (!legal(choice)) {
        report("HackerJasser: no legal choice, card", choice);
        choice = local->fLegal.cards[0];
    }
    card = choice;
}

int HackerJasser::endgameCard() const {
    const CardList& hand = local->fHand;
    // The own masks have to match the hand card by card before the search starts, because
    // h_endgame asserts equal counts. On a mismatch the result is -1.
    int owned = 0;
    for (uint8_t m : fMayHave)
        if (m == fOwnBit) owned++;
    bool agrees = owned == hand.num && hand.num > 0;
    for (int i = 0; agrees && i < hand.num; i++) agrees = own(hand.cards[i]);
    if (!agrees || global->fNumPlayed >= jsNumCards) return -1;
    int size[jsNumPlayers];
    h_endgame_sizes(*global, ownSeat(), global->fRules.next, size);
    return h_endgame(ownSeat(), global->fRules.next, fMayHave, size, hand, *global, ownCall());
}

int HackerJasser::leadCard() {
    // fNeed is compared with what is realistically still to be had, with five points of slack.
    if (fNeed + 5 >= available()) return grabFirst();

    int trumpsOut = 0;
    for (int c = 0; c <= diffTrumpUnder; c++)
        if (isOut(c)) trumpsOut++;
    const int64_t sideLoss = t.codeLoss[fCode[1]] + t.codeLoss[fCode[2]] + t.codeLoss[fCode[3]];
    // With at least seven trumps out, under half a trick expected to be lost in the side colours
    // and little needed beyond the sure trumps, a low trump is led, the highest of ranks 1 to 3.
    if (trumpsOut >= 7 && sideLoss < 500000 && fNeedLeft - fSureTen <= 10) {
        for (int c : {3, 2, 1})
            if (own(c)) return c;
    }
    // Counts ten points for each trick the trumps are expected to win. With fNeedLeft 20 and 1.7
    // tricks expected, 3 points remain and the hand plays to avoid points.
    const int64_t v = fNeedLeft * M - 10 * t.codeValue[fCode[0]];
    if (v <= 4 * M) return misereFirst();
    if (fNeedLeft - fSureTen >= 11) return leadByTables();
    return tableFirst(t.leadScoreA, t.leadSkipA);
}

// Every remaining point is needed.
int HackerJasser::grabFirst() const {
    const int64_t trumpCode = fCode[0];
    // Code 3 is a single trump still out, an own one; it is held back here and may be led by a
    // later rule.
    if (trumpCode != 3 && t.codeSure[trumpCode] > 0 && highestOwn(0) >= 0) return highestOwn(0);
    int sure = 0;
    for (int c = 0; c < jsNumColors; c++) sure += t.codeSure[low10(fCode[c])];
    // At a lead each remaining trick takes four cards, so equality means that the sure tricks
    // cover the rest of the round: 24 played and 3 sure make 36.
    if (global->fNumPlayed + 4 * sure == jsNumCards && highestOwn(0) >= 0) return highestOwn(0);
    for (int c = 1; c < jsNumColors; c++) {
        const int k = low10(fCode[c]);
        // A code of ones alone means that no other seat holds the colour. Code 1 passes too, with
        // nothing out, hence the check of lowestOwn.
        if (((k + 1) & k) == 0 && lowestOwn(c) >= 0) return lowestOwn(c);
    }
    for (int c = 1; c < jsNumColors; c++) {
        const int k = low10(fCode[c]);
        // True exactly when the highest card still out is own. The mask keeps the lowest bit of
        // each run of ones: code 6 gives 2, and 4 < 6 holds; code 5 gives 5, and 10 < 5 fails.
        if ((k & ~(2 * k)) * 2 < k && highestOwn(c) >= 0) return highestOwn(c);
    }
    if (lowestOwn(0) >= 0) return lowestOwn(0);
    for (int r = 0; r < jsNumRanks; r++)
        for (int c = 1; c < jsNumColors; c++)
            if (own(cardOf(c, r))) return slideCard(cardOf(c, r), +1, -1);
    return -1;
}

// Few points are needed.
int HackerJasser::misereFirst() const {
    const int trumpClass = t.codeClass[low10(fCode[0])];
    // Classes 2 and 3 mean no own trump. If the own cards can also stay below in each side colour,
    // the lowest legal card of a colour led from below is enough.
    if (fNeed <= 1 && (trumpClass == 2 || trumpClass == 3)) {
        bool allBelow = true;
        int fromBelow = -1;
        for (int c = 1; c < jsNumColors; c++) {
            const int flags = t.codeFlags[low10(fCode[c])];
            if ((flags & 1) == 0) allBelow = false;
            if ((flags & 2) != 0 && fromBelow < 0) fromBelow = c;
        }
        if (allBelow && fromBelow >= 0) {
            for (int r = 0; r < jsNumRanks; r++)
                if (legal(cardOf(fromBelow, r))) return cardOf(fromBelow, r);
        }
    }

    int color = -1;
    int bestScore = 0;
    for (int c = 0; c < jsNumColors; c++) {
        // A single set bit is the marker alone: the colour has no own card to lead.
        if (std::popcount(static_cast<unsigned>(low10(fCode[c]))) < 2) continue;
        const int score = t.misereScore[fCode[c]];
        if (color < 0 || score > bestScore) {
            color = c;
            bestScore = score;
        }
    }
    if (color < 0) return -1;
    const int cls = t.codeClass[low10(fCode[color])];
    const int skip = t.misereSkip[fCode[color]];

    int x = -1;
    int seen = 0;
    for (int r = 0; r < jsNumRanks && seen <= skip; r++) {
        const int c = cardOf(color, r);
        if (!own(c)) continue;
        x = c; // the highest own card reached, should the skip be too large
        seen++;
    }
    bool otherBelow = false;
    for (int c = cardOf(color, 0); c < x; c++)
        if (mayOther(c)) otherBelow = true;
    // With no other card below x, any other card of the colour beats it, so it can carry the most
    // points among its equals. In class 1 nobody else can follow, so the cheapest equal is led
    // instead.
    if (cls != 1 && !otherBelow) return slideCard(slideCard(x, -1, +1), +1, +1);
    return slideCard(x, +1, -1);
}

int HackerJasser::tableFirst(const int16_t* scores, const uint8_t* skips) const {
    int color = -1;
    int64_t best = 0;
    for (int c = 0; c < jsNumColors; c++) {
        const int64_t code = fCode[c];
        if (std::popcount(static_cast<unsigned>(low10(code))) < 2) continue;
        int64_t e = scores[code];
        // Trumps and colours whose top rank is own are pushed back, and a side colour with a low
        // sideScore slightly. On equal totals the lower colour number stays.
        if (c > 0) {
            if (t.sideScore[low10(code)] < 330) e -= 100;
        } else {
            e -= 5000;
        }
        if (own(cardOf(c, jsNumRanks - 1))) e -= 2000;
        if (color < 0 || e > best) {
            color = c;
            best = e;
        }
    }
    if (color < 0) return -1;
    const int skip = skips[fCode[color]];
    int x = -1;
    int seen = 0;
    // Here the skip counts own cards from the highest down, the reverse of misereFirst. A skip
    // that is too large ends at the lowest own card.
    for (int r = jsNumRanks - 1; r >= 0 && seen <= skip; r--) {
        const int c = cardOf(color, r);
        if (!own(c)) continue;
        x = c;
        seen++;
    }
    return underRule(x);
}

int HackerJasser::leadByTables() const {
    const int h = half();
    int64_t s = 0;
    for (int c = 0; c < jsNumColors; c++) s += points(h, fTern[c]);
    // The need beyond the points all four colours are expected to bring. Below zero the hand is
    // strong enough for the B tables, above 8 points it leads high, and in between gainFirst
    // weighs each card.
    const int64_t x = fNeed * M - s;
    if (x < 0) return tableFirst(t.leadScoreB, t.leadSkipB);
    if (x > 8 * M) return highFirst();
    return gainFirst();
}

int HackerJasser::highFirst() const {
    int color = -1;
    int64_t best = 0;
    for (int c = 1; c < jsNumColors; c++) {
        const int cls = t.codeClass[low10(fCode[c])];
        if (cls == 2 || cls == 3) continue;
        // A colour whose top rank is not own gains one whole trick in the comparison.
        const int64_t v = t.codeValue[fCode[c]] + (own(cardOf(c, jsNumRanks - 1)) ? 0 : M);
        if (color < 0 || v > best) {
            color = c;
            best = v;
        }
    }
    if (color < 0) color = 0;
    const int lowest = lowestOwn(color);
    if (lowest < 0) return -1;
    int x = -1;
    // With a low card in the colour, the lowest own card of ranks 5 to 7 is led first; otherwise,
    // or without such a card, the highest own one.
    if (rankOf(lowest) <= 3) {
        for (int r = 5; r <= 7 && x < 0; r++)
            if (own(cardOf(color, r))) x = cardOf(color, r);
    }
    if (x < 0) x = own(cardOf(color, 8)) ? cardOf(color, 8) : highestOwn(color);
    return underRule(x);
}

int HackerJasser::gainFirst() const {
    const CardList& hand = local->fHand;
    int choice = -1;
    int64_t best = 0;
    for (int i = hand.num - 1; i >= 0; i--) {
        const int x = hand.cards[i];
        if (!own(x)) continue;
        const int color = colorOf(x);
        // Weighs the tricks the colour loses now against those it would lose once x is gone. The
        // deductions below push back side Aces, and trumps further still.
        int64_t v = 5 * t.codeLoss[fCode[color]] - t.codeLoss[newCode(x)];
        if (color > 0 && rankOf(x) == jsNumRanks - 1) v -= 50 * M;
        if (color == 0) v -= 100 * M;
        if (choice < 0 || v > best) {
            choice = x;
            best = v;
        }
    }
    return choice < 0 ? -1 : underRule(choice);
}

int HackerJasser::followCard() const {
    const int64_t avail = available();
    // The second test matters when few points are left. With avail 8 and fNeed 3 the first one
    // passes (3 >= 3), but 3 < 5 shows that giving up the rest misses the call by less.
    if (fNeed >= avail - 5 && fNeed >= std::llabs(fNeed - avail)) return grabFollow();
    if (ownCall() >= 10 && fNeedLeft - fSureTen > 6) return takeFollow();
    return avoidFollow();
}

// Every remaining point is needed.
int HackerJasser::grabFollow() const {
    const int b = global->fBestCard;
    const int top = cardOf(colorOf(b), jsNumRanks - 1);
    const bool last = global->fTrickPos == global->fRules.numPlayers - 1;
    auto lowTrump = [this]() {
        for (int c = 0; c < diffTrumpUnder; c++)
            if (own(c)) return c;
        return diffTrumpUnder;
    };
    int c = -1;
    if (last) {
        // Nobody plays after the last seat, so the lowest card that wins is enough; the earlier
        // seats take the highest own one instead.
        for (int x = b + 1; x <= top && c < 0; x++)
            if (own(x)) c = x;
        if (c < 0) c = top;
        // Codes 6 and 12 are a single own trump, the highest of two or three still out. It is
        // saved, and c stays a card not held, which leads to the discard below.
        if (!isTrump(c) && !own(c) && fCode[0] != 6 && fCode[0] != 12) c = lowTrump();
    } else {
        for (int x = top; x > b && c < 0; x--)
            if (own(x)) c = x;
        if (c < 0) c = b;
        if (!isTrump(c) && !own(c)) c = lowTrump();
    }
    if (own(c) && legal(c)) return c;

    const CardList& legalCards = local->fLegal;
    int choice = -1;
    int64_t best = 0;
    for (int i = legalCards.num - 1; i >= 0; i--) {
        const int x = legalCards.cards[i];
        // The tricks the hand loses by giving up x. The added 1000 tricks keep trumps back while a
        // side card is legal.
        const int64_t v =
            t.codeValue[fCode[colorOf(x)]] - t.codeValue[newCode(x)] + (isTrump(x) ? 1000 * M : 0);
        if (choice < 0 || v < best) {
            choice = x;
            best = v;
        }
    }
    // The cost has settled the colour; the card actually given is its lowest legal one or a
    // cheaper equal above it.
    for (int r = 0; r < jsNumRanks; r++) {
        const int y = cardOf(colorOf(choice), r);
        if (legal(y)) return slideCard(y, +1, -1);
    }
    return choice;
}

// Adjustments of a card's cost while points are still needed, in points (times M).
constexpr struct {
    int64_t ownedBreak = 5;        // a card that breaks a colour's own sure sequence
    int64_t underOverNell = 50;    // the trump Under over the Nell, calls hidden
    int64_t nellLast = 7;          // the Nell while the Under is out, last seat (less)
    int64_t nellSecond = 3;        // the same, second seat
    int64_t overAceHidden = 4;     // beating an Ace, calls hidden
    int64_t underEarly = 5;        // the Under early while the own call is low
    int64_t secondSeat = 2;        // winning in the second seat
    int64_t lastSeat = 2;          // winning in the last seat (less)
    int64_t earlyTrumpCut = 7;     // a trump cut in the first two tricks
    int64_t aceLast = 2;           // a side Ace in the last seat (less)
    int64_t losingNoPoints = 5;    // the cost of losing when no class decides
    int64_t losingCounter = 5;     // giving away a card of ten points or more (less)
    int64_t lateCallDone = 200000; // the trick goes to a seat that has made its call: per point (less)
} kTakeFollow;

// One legal card, played now: the hand's codes and expected points after it.
struct HackerJasser::TakeCard {
    int card;
    int color;
    int t0;                   // the class of the trump colour after it
    int sure[jsNumColors];    // sure tricks by colour after it
    int64_t tern;             // the colour's ternary code after it
    int64_t pen;              // it breaks an own sequence
    int64_t value;
    int64_t expected;
    bool modeM, modeO, modeA; // the hand's class pattern
};

// Every out trump is own: the side colours' sure tricks and the trumps set a floor under
// the expected points.
int64_t HackerJasser::trumpBoundCost(const TakeCard& k, int64_t e) const {
    const int64_t trumpTern = k.color == 0 ? k.tern : fTern[0];
    const int64_t floor = (k.sure[1] + k.sure[2] + k.sure[3]) * 15 * M + points(half(), trumpTern);
    // A need up to the floor counts as met, as s then equals e. With 30 points expected and a
    // floor of 45, e = 40 leaves no gap and e = 60 leaves 15.
    int64_t s = k.expected;
    if (s < floor) s = std::min(floor, e * M);
    return std::llabs(e * M - s) + 6 * k.value + k.pen - 6 * M;
}

int64_t HackerJasser::winningCost(const TakeCard& k) const {
    const int x = k.card;
    const int pos = global->fTrickPos;
    const bool last = pos == global->fRules.numPlayers - 1;
    const bool second = pos == 1;
    const bool hidden = !global->fRules.openCalls;
    const int b = global->fBestCard;
    const int played = global->fNumPlayed;
    int64_t cost;
    if (k.modeM) {
        // In this pattern the hand is taken to win the rest of the round, so the cost is the
        // distance between the need and all remaining points.
        cost = std::llabs(fNeed - fRemaining) * M;
    } else {
        // The need left once this trick is won with x; k.expected is without x as well, so the two
        // can be compared.
        int64_t e = fNeed - global->fTrickPoints - pts(x);
        if (second && e * M < k.expected) e -= 10;
        cost = k.t0 == 1 ? trumpBoundCost(k, e) : k.pen + std::llabs(e * M - k.expected) + 6 * k.value - 6 * M;
    }
    if (x == diffTrumpUnder && b == diffTrumpUnder - 1 && hidden) cost += kTakeFollow.underOverNell * M;
    if (x == diffTrumpUnder - 1 && mayOther(diffTrumpUnder)) {
        if (last)
            cost -= kTakeFollow.nellLast * M;
        else if (second)
            cost += kTakeFollow.nellSecond * M;
    }
    // The best card cannot be the trump Under, since x beats it, so rank 8 means a side Ace.
    if (hidden && rankOf(b) == jsNumRanks - 1) cost += kTakeFollow.overAceHidden * M;
    if (x == diffTrumpUnder && k.value > M) {
        // One point for each full trick left before the endgame: with 5 cards played, 23 / 4 gives
        // 5.
        if (played <= 27) cost += ((28 - played) / 4) * M;
        if (!last && played <= 12 && ownCall() <= 50) cost += kTakeFollow.underEarly * M;
    }
    if (second)
        cost += kTakeFollow.secondSeat * M;
    else if (last)
        cost -= kTakeFollow.lastSeat * M;
    if (played <= 7 && isTrump(x) && !isTrump(b))
        cost += kTakeFollow.earlyTrumpCut * M;
    else if (k.color > 0 && rankOf(x) == jsNumRanks - 1 && last)
        cost -= kTakeFollow.aceLast * M;
    return cost;
}

int64_t HackerJasser::losingCost(const TakeCard& k) const {
    const int x = k.card;
    const int64_t trickPoints = global->fTrickPoints;
    int64_t cost;
    // The hand is taken to win nothing more, by its pattern or with under a fifth of a trick
    // expected, so the whole need is the miss.
    if (k.modeO || k.value < 200000) {
        cost = std::llabs(fNeed) * M;
    } else if (k.modeA) {
        // The points left after this trick if it goes elsewhere. A need above them costs the
        // shortfall, a need below the expected points costs the surplus, and one in between a flat
        // amount.
        const int64_t g = fRemaining - pts(x) - trickPoints;
        if (fNeed > g)
            cost = (fNeed - g) * M;
        else if (fNeed * M < k.expected)
            cost = k.expected - fNeed * M;
        else
            cost = kTakeFollow.losingNoPoints * M;
    } else {
        cost = k.t0 == 1 ? trumpBoundCost(k, fNeed) : k.pen + 5 * k.value + std::llabs(fNeed * M - k.expected) - 6 * M;
    }
    if (pts(x) >= 10) cost -= kTakeFollow.losingCounter * M;
    const int bp = global->fBestPlayer;
    // Points that go to a seat already at or over its call move it further off, so 15 points in
    // the trick take 3 points off the cost. A negative call is passed over.
    if (local->fCalls[bp] >= 0 && global->fPoints[bp] >= local->fCalls[bp])
        cost -= trickPoints * kTakeFollow.lateCallDone;
    return cost;
}

// Points are still needed: the cost of each legal card against the points
// the hand is expected to bring.
int HackerJasser::takeFollow() const {
    const int h = half();
    int64_t sumValue = 0, sumPoints = 0;
    int cls[jsNumColors], sure[jsNumColors];
    for (int c = 0; c < jsNumColors; c++) {
        sumValue += t.codeValue[fCode[c]];
        sumPoints += points(h, fTern[c]);
        cls[c] = t.codeClass[low10(fCode[c])];
        sure[c] = t.codeSure[low10(fCode[c])];
    }
    // The larger of the two misses possible if the hand won nothing more or everything left.
    const int64_t bound = std::max(std::llabs(fNeed), std::llabs(fNeed - fRemaining)) * M;

    const CardList& legalCards = local->fLegal;
    int choice = -1;
    int64_t best = 0;
    for (int i = legalCards.num - 1; i >= 0; i--) {
        TakeCard k;
        k.card = legalCards.cards[i];
        k.color = colorOf(k.card);
        const int64_t code = fCode[k.color];
        const int64_t nc = newCode(k.card);
        int cl[jsNumColors];
        std::copy_n(cls, jsNumColors, cl);
        std::copy_n(sure, jsNumColors, k.sure);
        cl[k.color] = t.codeClass[low10(nc)];
        k.sure[k.color] = t.codeSure[low10(nc)];
        k.tern = fTern[k.color] - kPow3[rankOf(k.card)];
        // The lowest card out was own and, after this card, belongs to another seat: binary 1101
        // becomes 110. An emptied colour has code 1, which is odd, so giving its last card costs
        // nothing here.
        k.pen = ((code & 1) != 0 && (nc & 1) == 0) ? kTakeFollow.ownedBreak * M : 0;
        // The card changes its own colour alone, so replacing that one term updates the sum.
        k.value = sumValue + t.codeValue[nc] - t.codeValue[code];
        k.expected = sumPoints + points(h, k.tern) - points(h, fTern[k.color]);

        k.t0 = cl[0];
        k.modeM = k.t0 == 1 || k.t0 == 2;
        k.modeO = k.t0 == 2 || k.t0 == 3;
        k.modeA = k.t0 == 1;
        for (int c = 1; c < jsNumColors; c++) {
            k.modeM = k.modeM && cl[c] >= 1 && cl[c] <= 4;
            k.modeO = k.modeO && ((cl[c] >= 1 && cl[c] <= 3) || cl[c] == 5);
            k.modeA = k.modeA && ((cl[c] >= 1 && cl[c] <= 3) || cl[c] == 6);
        }

        int64_t cost = wins(k.card) ? winningCost(k) : losingCost(k);
        // Costs outside 0 to bound are squeezed to one unit per point, which keeps their order: 3
        // points over become bound - 97, and -3 points become 97.
        if (cost > bound)
            cost = (cost - bound) / M + bound - 100;
        else if (cost < 0)
            cost = cost / M + 100;

        if (choice < 0 || cost < best) {
            choice = k.card;
            best = cost;
        }
    }
    if (choice == diffTrumpUnder) {
        int below = 0;
        for (int c = diffTrumpUnder - 1; c >= 1; c--) {
            if (isOut(c)) {
                below = c;
                break;
            }
        }
        // The next trump below the Under still out does the same work if it is own, so the Under
        // is saved, provided that card is legal and wins too.
        if (legal(below) && wins(below)) choice = below;
    }
    return choice;
}

// Points are to be avoided: the cost of winning with each legal card.
int HackerJasser::avoidFollow() const {
    const int pos = global->fTrickPos;
    // The seats still to play, this one included: 3 in the second seat, 2 in the third, 1 in the
    // last.
    const int k = global->fRules.numPlayers - pos;
    const int64_t trickPoints = global->fTrickPoints;
    const int64_t needed = fNeedLeft * M;
    int64_t sumValue = 0;
    for (int c = 0; c < jsNumColors; c++) sumValue += t.codeValue[fCode[c]];

    const CardList& legalCards = local->fLegal;
    int choice = -1;
    int64_t best = 0;
    for (int i = legalCards.num - 1; i >= 0; i--) {
        const int x = legalCards.cards[i];
        const int color = colorOf(x);
        const int rank = rankOf(x);
        const int64_t nc = newCode(x);
        const int64_t value = sumValue + t.codeValue[nc] - t.codeValue[fCode[color]];
        int64_t n, d;
        if (wins(x)) {
            // A sure trump has fValue 0 because get_card has already taken its points off
            // fNeedLeft.
            const int64_t o = fValue[x] + trickPoints;
            int64_t taken = o * M;
            bool duck = false;
            for (int c = 0; c < jsNumColors; c++)
                if ((t.codeFlags[low10(c == color ? nc : fCode[c])] & 4) != 0) duck = true;
            // Winning costs far more when no colour would be left with a card low enough to duck
            // later.
            n = duck ? value : value + 50 * M;
            if (k == 3) {
                if (fSure[x]) {
                    n += global->fLeadColor != 0 ? 22 * M : 50 * M;
                } else if (isTrump(x)) {
                    n += 30 * M;
                } else if (rank <= 3) {
                    n += 5 * M;
                    // Two seats are still to play and may take the trick from a weak card, so half
                    // of its points are counted.
                    taken = o * 500000;
                } else if (rank == 5 && own(cardOf(color, 4))) {
                    n += 7 * M;
                    taken = o * 500000;
                } else if (pts(x) >= 10) {
                    n += 30 * M;
                } else {
                    n += 28 * M;
                    taken = o * 500000;
                }
            } else if (k == 2) {
                // Whether the last seat may still drop a ten or an Ace on the trick.
                const uint8_t nb = static_cast<uint8_t>(1u << global->fRules.next[ownSeat()]);
                // The risk is 6 points, or 10 once the last seat may hold such a card without
                // taking the trick by it.
                int64_t a = 6 * M;
                for (int c = jsNumColors - 1; c >= 0; c--) {
                    const int t4 = cardOf(c, 4), t8 = cardOf(c, 8);
                    if ((fMayHave[t4] & nb) != 0 && !(colorOf(t4) == color && t4 > x) &&
                        !(!isTrump(x) && isTrump(t4))) {
                        a = 10 * M;
                        break;
                    }
                    if ((fMayHave[t8] & nb) != 0 && !(t4 > x && colorOf(t8) == color) &&
                        !(!isTrump(x) && isTrump(t8))) {
                        a = 10 * M;
                        break;
                    }
                }
                n += a;
                if (fSure[x]) {
                    n -= 2 * M;
                } else if (!isTrump(x) && rank <= 3) {
                    n -= a / 2;
                    taken = o * 500000;
                } else if (!isTrump(x) && pts(x) < 10) {
                    n -= M;
                    taken = o * 2 * M / 3;
                }
            }
            // One millionth, which decides nothing but an exact tie against the Under.
            if (x == diffTrumpUnder) n += 1;
            d = needed - taken;
        } else {
            // The card's points are not scaled by M, so they merely separate nearly equal cards in
            // favour of giving away the dearer one.
            n = value - pts(x);
            d = needed;
        }
        // Adds the gap between the points still needed and ten for each trick the rest of the hand
        // is expected to win.
        n += std::llabs(d - 10 * value);
        if (n > 200 * M) report("result", n);
        if (choice < 0 || n < best) {
            choice = x;
            best = n;
        }
    }
    if (choice < 0 || wins(choice)) return choice;
    const int b = global->fBestCard;
    const int color = colorOf(choice);
    // A losing choice is replaced by the highest own card of its colour that still loses: below
    // the best card in that card's colour, from the top in a discarded one. The slide then picks
    // the dearest equal.
    const int start = color == colorOf(b) ? b - 1 : cardOf(color, jsNumRanks - 1);
    for (int y = start; y >= cardOf(color, 0); y--)
        if (own(y)) return slideCard(y, -1, +1);
    return choice;
}
