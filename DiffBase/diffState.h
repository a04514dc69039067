#pragma once

#include <cstdint>

#include "CardList.h"
#include "JassTypes.h"
#include "diffRules.h"
#include "jsHand.h"

// The normalised numbering of a Differenzler round: colour 0 is the trump
// colour with its ranks in trump order (six 0, seven 1, eight 2, ten 3,
// Ober 4, King 5, Ace 6, Nell 7, Under 8); colours 1..3 are trump + 1..3
// (mod 4) with their natural ranks. Within a colour a higher number beats a
// lower one, and every card 0..8 beats every card 9..35.
constexpr int diffTrumpUnder = 8;

// c / 9; asserts 0 <= c < 36.
int colorOf(int card);
// colour * 9 + rank; asserts colour < 4 and rank < 9.
int cardOf(int color, int rank);

extern const int diffColorOfCard[jsNumCards];
extern const int64_t diffCardPoints[jsNumCards];
// Row c marks the cards of colour c; row 0 leaves out the trump Under.
extern const bool mustFollow[jsNumColors][jsNumCards];
// Absolute trump rank (six .. Ace) to normalised card, and back.
extern const int diffTrumpRankToNormalised[jsNumRanks];
extern const int diffNormalisedToTrumpRank[jsNumRanks];

// The public account of a round in the normalised numbering, as the referee
// and the computer seats keep it. A flat record, copied by value.
struct diffState {
    diffRules fRules;
    int fRoundCount = 0;
    int firstPlayer = jsNoPlayer; // leads the current round's first trick
    int64_t fPoints[jsNumPlayers] = {0, 0, 0, 0};
    bool fWonTrick[jsNumPlayers] = {false, false, false, false};
    int fNumPlayed = 0;
    int fTrickPos = 0;
    int fLeadColor = 0;
    int fBestCard = 0;
    int fBestPlayer = 0; // once a trick is complete, its winner
    int fLastPlayer = 0;
    int64_t fTrickPoints = 0;
    int fTrump = jsNoTrump; // absolute colour 0..3

    // Once per game.
    void init(const diffRules& rules, int firstPlayer);
    void newRound(int trump);
    // Books one card; asserts 0 <= card < 36.
    void playCard(int seat, int card);
    // The seat's penalty in the finished round under the one reckoning
    // (diffPenalty), from the calls of the four seats.
    int64_t penaltyOf(int seat, const int64_t calls[jsNumPlayers]) const;
};

// One seat's private view beside the public state.
struct diffView {
    int fPlayer = jsNoPlayer;
    CardList fHand;
    CardList fLegal;
    int64_t fCalls[jsNumPlayers] = {-1, -1, -1, -1};
    int64_t fPenalty = 0; // filled by the referee only

    // fLegal is left to the caller.
    void init(int seat, const CardList& hand);
};

// Absolute to normalised under the state's trump; -1 stays -1.
int toNormalised(const diffState& state, jsCard card);
// Normalised 0..35 to absolute.
jsCard toAbsolute(const diffState& state, int card);
// Whole hands: the cards of an absolute hand in slot order, and back into an
// empty hand in list order.
CardList toNormalised(const diffState& state, const jsHand& hand);
jsHand toAbsolute(const diffState& state, const CardList& list);

// No card in the trick yet, or no card of the hand that must follow leadColor.
bool mayPlayAny(const CardList& hand, int numPlayed, int numPlayers, int leadColor);
// The cards of hand that may be played now; when the seat must follow, in
// the reverse of the hand's order. Asserts a non-empty result.
void computeLegal(const diffState& state, CardList& legal, const CardList& hand);
