#pragma once

#include "CardList.h"
#include "StrongRound.h"
#include "TableManager.h"
#include "jsGame.h"
#include "jsRules.h"

struct jsSuits;

// The referee of Schieber, Coiffeur and Sidi. It deals from its seeded
// generator, asks the seat whose decision is due, stores a valid answer and
// executes it on the next step, one decision per step. It can replay a stored
// game, taking every decision from the record until the record runs out or a
// decision fails the checks of a live answer, and then go on live.
class SchieberTableManager : public TableManager {
public:
    SchieberTableManager();

    // The game must be a jsGame with a first round that has a trick and rules
    // that pass validation; otherwise false and nothing changes.
    bool initReplayMode(const Game& game) override;
    void reset(bool clearPlayers) override;
    void processMessage() override;

    // Sends the new-game notification, deals and sends the first request. The
    // rules must pass jsRules::validateAndNormalise.
    void startGame(const jsRules& rules, int firstPlayer);

    // The round-state model, the authority on tricks, points and the winner.
    const StrongRound& getRound() const { return model; }

protected:
    TableManagerState awaitingState(int type) const override;
    bool otherAnswerStored(int player) const override;
    bool takeAnswer(const SchieberMessage& msg, int player, const char*& why,
                    const char*& outcome) override;

private:
    struct SeatRecord {
        jsPlayer seat = jsNoPlayer;
        CardList dealt;
        // The cards held and, while a card is awaited, those it may play.
        CardSet hand = 0;
        CardSet legal = 0;
        // First the Weis the seat could show, after its answer what it showed.
        StrongSuits suits;
    };

    void doNewJass();
    void newRound(jsPlayer first);
    bool dealFromReplay(CardList dealt[jsNumPlayers]) const;
    void requestTrump();
    bool replayTrump();
    void processTrump();
    void endVoidRound();
    void requestSuitOrCard();
    void requestCard();
    void processCard();
    void forceCard(int card);
    void doCount();
    bool isGameOver() const;
    void endGame(bool burnDraws);
    void notifyWinIfDecided();
    void translateHands();

    // The checks of an answer; each stores it when valid.
    bool takeTrump(int trump, int variant, int points, const char*& why);
    bool takeShift(const char*& why);
    bool takeCard(jsCard card, const char*& why);
    bool takeSuits(const jsSuits& suits, const char*& why);

    // Weis and Stöck.
    void findSuits();
    void findStoeckPlayer();
    bool mayShowSuits(jsPlayer seat) const;
    bool replaySuits(jsPlayer seat);
    void processSuits();
    void doSuits();
    bool stoeckCoversNeed() const;
    bool stoeckWins() const;
    void announceStoeck();

    bool hasNextSuits() const { return nextSuits.numSuits >= 0; }
    void clearNextSuits() {
        nextSuits = StrongSuits();
        nextSuits.numSuits = -1;
    }
    const jsRound* replayRound() const;

    jsRules rules;
    jsPlayer gameFirstPlayer = jsNoPlayer;

    // The stored answer beside the card (trump-relative): nextTrump -2 none,
    // -1 a shift or a pass or double.
    int nextTrump = -2;
    int nextVariant = -1;
    int nextPoints = -1;
    StrongSuits nextSuits; // numSuits -1: none

    // The Coiffeur marks, the current Sidi auction and the shown Weis; the
    // referee keeps only the current round in it.
    jsGame mGame;
    StrongRound model;
    SeatRecord seats[jsNumPlayers];

    jsPlayer stoeckPlayer = jsNoPlayer;
    jsTeam stoeckTeam = jsNoTeam;
    int stoeckCardsPlayed = 0;
    bool stoeckCredited = false;
    int bestSuitValue[jsNumTeams] = {0, 0};

    bool winNotified = false;
};
