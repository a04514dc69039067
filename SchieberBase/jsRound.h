#pragma once

#include "JassTypes.h"
#include "Round.h"
#include "jsHand.h"
#include "jsRules.h"
#include "jsSuit.h"
#include "jsTrick.h"

class TextFileReader;
class TextFileWriter;

constexpr int jsMaxCoiffeurVariants = 10;
constexpr int jsMaxSidiCalls = 20;
constexpr int jsSidiPass = 997;
constexpr int jsSidiDouble = 998;

// A round of Schieber, Coiffeur or Sidi.
class jsRound : public Round {
public:
    jsHand DealtHands[jsNumPlayers];
    jsHand Hands[jsNumPlayers]; // a card leaves its seat's hand when played
    int trump;                  // -1 until chosen
    int coiffeurVariant;        // Coiffeur: 0..9, counts variant + 1 times; -1 otherwise
    bool shifted;               // Schieber: the choice went to the partner
    int suitCalls[jsNumPlayers];
    jsSuits Suits[jsNumPlayers];
    int numTricks; // tricks opened, 1..9 in a live round
    int numPlayed; // cards played, 0..36
    jsTrick tricks[jsNumTricksPerRound];
    int trickWinner[jsNumTricksPerRound]; // -1 while not ended
    int pointsRound[jsNumTeams];          // trick points with bonuses, factored
    int pointsTotalGame[jsNumTeams];      // the game's points so far
    int coiffeurFirstPlayer;              // the seat that opened the round
    bool barrel;                          // Coiffeur: the choice came back to the opener
    int sidiNumCalls;
    int sidiCallTrumps[jsMaxSidiCalls];
    int sidiCallPoints[jsMaxSidiCalls]; // 1..257 a bid, 997 pass, 998 double
    int sidiContract;                   // 0 while none
    int sidiContractPlayer;             // -1 while none
    int sidiTrump;                      // -1 while none
    int sidiFactor;                     // 2 after a double
    int sidiPasses;                     // since the last bid or double
    int sidiPoints[jsNumTeams];
    int stoeckPlayer; // the seat whose lone Stöck was booked, -1 none
    int stoeckTrick;  // numTricks when it was booked, -1 none

    jsRound();

    // Leaves pointsTotalGame and the Sidi call lists as they are.
    void clear();
    void init(jsPlayer firstPlayer);

    jsPlayer getFirstPlayer() const;
    // The first player, or the partner when shifted.
    jsPlayer getTrumpPlayer() const;
    // jsNoPlayer when the current trick is complete.
    jsPlayer getCurrentPlayer() const;
    int numTricksOfTeam(jsTeam team) const;
    // Fewer than nine tricks and the last one has a winner.
    bool canStartNewTrick() const;
    void startNewTrick();
    // The trump kind in force for the current trick (between tricks: the coming one).
    jsTrump getTrickTrump() const;
    // Unfactored Weis and trick points per team of the first `count` tricks
    // (-1 all) and the round's factor.
    void getPoints(int suitPoints[2], int trickPoints[2], int& factor, const jsRules& rules,
                   int count) const;
    // Books a seat's shown Weis worth `points`; a lone Stöck entry is booked
    // on its own.
    void addSuits(jsPlayer player, const jsSuits& suits, int points);
    // The seat's turn, the auction open, and the call fits the bidding.
    bool isValidSidiCall(jsPlayer player, int points, jsTrump trump) const;
    // False (nothing booked) for an invalid call.
    bool notifySidiCall(jsPlayer player, int points, jsTrump trump);
    // Books the contract into the game's points at the end of the round;
    // trumpFactor is the factor that pointsRound carries.
    void settleSidi(int gamePoints[2], int trumpFactor = 1);

    void write(TextFileWriter& writer, int indent) const;
    // Fails on any bad value or inner block, values out of range, overlapping
    // hands, or hands that do not match the cards played.
    bool read(TextFileReader& reader);

    jsTrump getTrump() const override { return trump; }
    jsTrick getTrick(int i) const override;
    int getCurrentCard() const override { return numPlayed; }
    jsHand getDealtHand(jsPlayer player) const override;
    jsSuits getSuits(jsPlayer player) const override;
    int getNumTricks() const override { return numTricks; }

    // Values in range, hands disjoint and matching the cards played.
    bool isConsistent() const;
};
