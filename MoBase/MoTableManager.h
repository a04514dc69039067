#pragma once

#include "MoGame.h"
#include "MoRules.h"
#include "TableManager.h"
#include "jsHand.h"
#include "jsSuit.h"

// The referee of Molotow. It deals from its seeded generator, asks the seat
// to play for its Weis (first trick only, when its hand can still beat the
// best shown) and for its card, fixes the trump with the first card that does
// not follow, books the Stöck and the best Weis, and closes tricks, rounds and
// the game. Answers are stored by the intake and executed by the next step,
// one decision per step. A stored game can be replayed: its decisions are
// taken while they pass the checks of live answers, then play goes on live.
class MoTableManager : public TableManager {
public:
    MoTableManager();

    // The game must be a MoGame with a round whose first trick has a leader
    // and rules that pass validation; otherwise false and nothing changes.
    bool initReplayMode(const Game& game) override;
    void reset(bool clearPlayers) override;
    void processMessage() override;

    // Sends the new-game notification, deals and sends the first request. The
    // rules must pass MoRules::validate.
    void startGame(const MoRules& rules, int firstPlayer);

    const MoGame& getGame() const { return mGame; }

protected:
    TableManagerState awaitingState(int type) const override;
    bool otherAnswerStored(int player) const override;
    // A Weis answer that fails the checks counts as none.
    bool takeAnswer(const SchieberMessage& msg, int player, const char*& why,
                    const char*& outcome) override;
    // The seats follow a replay through its requests.
    bool asksWhileReplaying() const override { return true; }

private:
    void startNewRound();
    bool dealFromReplay(jsHand dealt[jsNumPlayers]) const;
    void requestSuitOrCard();
    void requestCard();
    void processSuits();
    void forceCard();
    void doSuits();
    void endRound();

    // The checks of an answer; each tells why it fails.
    bool checkCard(jsCard card, const char*& why) const;
    bool checkSuits(const jsSuits& suits, const char*& why) const;

    // The replay record's round of the current round, none when it has none.
    const MoRound* replayRound() const;
    bool replayAhead() const;

    bool awaitsSuits() const { return announced[activePlayer].numSuits < 0; }

    MoGame mGame;
    // By seat: the Weis answer of the first trick; -1 entries while awaited.
    jsSuits announced[jsNumPlayers];
    int bestSuitValue = 0;
    jsPlayer stoeckPlayer = jsNoPlayer;
};
