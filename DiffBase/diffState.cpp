/*
 * Follows a round in a numbering where trump is colour 0, so that comparing two numbers mostly
 * decides which card wins. init is called once per game and newRound before each round; playCard
 * then keeps the best card and books the trick when its last card falls. toNormalised and
 * toAbsolute translate between this numbering and real cards using fTrump, so they need a trump
 * set. computeLegal reads the lead colour and best card that playCard leaves behind.
 */
#include "diffState.h"

#include "JassAssert.h"
#include "diffRound.h"

namespace {

constexpr bool isTrump(int card) {
    return card <= diffTrumpUnder;
}

} // namespace

// clang-format off
const int diffColorOfCard[jsNumCards] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1,
    2, 2, 2, 2, 2, 2, 2, 2, 2,
    3, 3, 3, 3, 3, 3, 3, 3, 3,
};

// The trump row sums to 62 and the others to 30 each, 152 in all; the last-trick bonus of 5 makes
// up the 157 of a round.
const int64_t diffCardPoints[jsNumCards] = {
    0, 0, 0, 10, 3, 4, 11, 14, 20,
    0, 0, 0, 0, 10, 2, 3, 4, 11,
    0, 0, 0, 0, 10, 2, 3, 4, 11,
    0, 0, 0, 0, 10, 2, 3, 4, 11,
};

const bool mustFollow[jsNumColors][jsNumCards] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1},
};
// clang-format on

const int diffTrumpRankToNormalised[jsNumRanks] = {0, 1, 2, 7, 3, 8, 4, 5, 6};
// The exact inverse of the table above: rank 5 maps to 8 there, and 8 maps back to 5 here. Change
// both together.
const int diffNormalisedToTrumpRank[jsNumRanks] = {0, 1, 2, 4, 6, 7, 8, 3, 5};

int colorOf(int card) {
    JASS_ASSERT(0 <= card && card < jsNumCards);
    return card / 9;
}

int cardOf(int color, int rank) {
    JASS_ASSERT(0 <= color && color < jsNumColors);
    JASS_ASSERT(0 <= rank && rank < jsNumRanks);
    return color * 9 + rank;
}

void diffState::init(const diffRules& rules, int first) {
    fRules = rules;
    fRoundCount = 0;
    firstPlayer = first;
}

// firstPlayer is left alone, so the caller must set it when the lead moves on; penaltyOf uses it
// to find the seat due the call bonus.
void diffState::newRound(int trump) {
    for (int p = 0; p < jsNumPlayers; p++) {
        fPoints[p] = 0;
        fWonTrick[p] = false;
    }
    fNumPlayed = 0;
    fTrickPos = 0;
    fTrickPoints = 0;
    fLeadColor = 0;
    fBestCard = 0;
    fBestPlayer = 0;
    fLastPlayer = 0;
    fTrump = trump;
    fRoundCount++;
}

void diffState::playCard(int seat, int card) {
    JASS_ASSERT(0 <= card && card < jsNumCards);
    JASS_ASSERT(jsIsPlayer(seat));
    const int n = fRules.numPlayers;
    JASS_ASSERT(n > 0);
    const int k = fNumPlayed;
    const int pos = fTrickPos;
    fNumPlayed = k + 1;
    fTrickPos = (k + 1) % n;
    if (pos == 0) {
        fLeadColor = colorOf(card);
        fBestCard = card;
        fBestPlayer = seat;
        // The lead of the ninth trick carries the last-trick bonus.
        fTrickPoints = diffCardPoints[card] + (k > 31 ? jsLastTrickBonus : 0);
    } else {
        // Say 20 leads: 25 beats it in colour, 30 is another plain colour and does not, and then
        // 0, the lowest trump, takes the trick.
        const bool higher = colorOf(card) == colorOf(fBestCard) && card > fBestCard;
        if (higher || (isTrump(card) && !isTrump(fBestCard))) {
            fBestCard = card;
            fBestPlayer = seat;
        }
        fTrickPoints += diffCardPoints[card];
        if (pos == n - 1) {
            fPoints[fBestPlayer] += fTrickPoints;
            fWonTrick[fBestPlayer] = true;
        }
    }
    fLastPlayer = seat;
}

// Meant for a finished round, since diffPenalty is left at its default of complete. Calls are
// checked as 64-bit values before the cast, because a huge one could otherwise shrink into the
// valid range.
int64_t diffState::penaltyOf(int seat, const int64_t calls[jsNumPlayers]) const {
    JASS_ASSERT(jsIsPlayer(seat));
    int known[jsNumPlayers];
    for (int p = 0; p < jsNumPlayers; p++)
        known[p] = calls[p] >= 0 && calls[p] <= diffMaxCall ? int(calls[p]) : diffNoCall;
    return diffPenalty(fRules, known, firstPlayer, seat, int(fPoints[seat]), fWonTrick[seat]);
}

void diffView::init(int seat, const CardList& hand) {
    fPlayer = seat;
    fHand = hand;
    for (int64_t& c : fCalls) c = -1;
}

int toNormalised(const diffState& state, jsCard card) {
    if (card == jsNoCard) return -1;
    JASS_ASSERT(jsIsCard(card));
    JASS_ASSERT(jsIsColorTrump(state.fTrump));
    const int color = jsColorOf(card);
    const int rank = jsRankOf(card);
    if (color == state.fTrump) return diffTrumpRankToNormalised[rank];
    // Adding jsNumColors keeps the remainder from going negative: with trump 2, colour 1 and rank
    // 4 become 3 * 9 + 4 = 31, and toAbsolute leads back through (2 + 3) % 4 = 1.
    return ((color - state.fTrump + jsNumColors) % jsNumColors) * 9 + rank;
}

jsCard toAbsolute(const diffState& state, int card) {
    JASS_ASSERT(0 <= card && card < jsNumCards);
    JASS_ASSERT(jsIsColorTrump(state.fTrump));
    if (card <= diffTrumpUnder) return jsCardOf(state.fTrump, diffNormalisedToTrumpRank[card]);
    return jsCardOf((state.fTrump + card / 9) % jsNumColors, card % 9);
}

CardList toNormalised(const diffState& state, const jsHand& hand) {
    CardList list;
    for (int c : hand.cards)
        if (c != jsNoCard) addCard(list, toNormalised(state, c));
    return list;
}

jsHand toAbsolute(const diffState& state, const CardList& list) {
    jsHand hand;
    hand.clear();
    for (int i = 0; i < list.num; i++) hand.addCard(toAbsolute(state, list.cards[i]));
    return hand;
}

// A seat whose only trump is the Under need not follow a trump lead, because row 0 of mustFollow
// leaves that card out.
bool mayPlayAny(const CardList& hand, int numPlayed, int numPlayers, int leadColor) {
    JASS_ASSERT(numPlayers > 0);
    if (numPlayed % numPlayers == 0) return true;
    JASS_ASSERT(0 <= leadColor && leadColor < jsNumColors);
    for (int i = 0; i < hand.num; i++)
        if (mustFollow[leadColor][hand.cards[i]]) return false;
    return true;
}

// legal must be a different object from hand, as it is emptied before hand is read. With lead
// colour 2, best card 3 and the hand 1, 4, 20, 30, the result is 20, 4: trump 1 is too low and 30
// is the wrong colour.
void computeLegal(const diffState& state, CardList& legal, const CardList& hand) {
    if (mayPlayAny(hand, state.fNumPlayed, state.fRules.numPlayers, state.fLeadColor)) {
        legal = hand;
    } else {
        legal = CardList{};
        const bool bestIsTrump = isTrump(state.fBestCard);
        for (int i = hand.num - 1; i >= 0; i--) {
            const int c = hand.cards[i];
            if (colorOf(c) == state.fLeadColor ||
                (isTrump(c) && (c > state.fBestCard || !bestIsTrump)))
                addCard(legal, c);
        }
    }
    // When following is required, the hand holds a card of the lead colour, so this can fail only
    // for an empty hand.
    JASS_ASSERT(legal.num > 0);
}
