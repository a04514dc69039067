#pragma once

#include <cstdint>

#include "TableManager.h"
#include "diffGame.h"
#include "diffRules.h"
#include "diffState.h"

// The referee of Differenzler. It deals from its seeded generator, draws the
// trump, collects the four calls (one after another when they are open, all
// at once when hidden), asks for the cards in turn and scores every round; one
// decision per step. It can replay a stored game, taking the deals, calls and
// cards from the record until the record runs out or a recorded decision
// fails the checks of a live one, and then go on live.
class DiffTableManager : public TableManager {
public:
    static constexpr int krNumPlayers = 4;

    DiffTableManager();

    // The game must be a diffGame with valid rules and a first round that
    // has a trick led by a seat; otherwise false and nothing changes.
    bool initReplayMode(const Game& game) override;
    void reset(bool clearPlayers) override;
    void processMessage() override;

    // Sends the new-game notification, the first deal and the first call
    // requests. The rules must pass diffRules::validateAndNormalise; all seats are set.
    void startGame(const diffRules& rules, int firstPlayer);

    // The public account of the round in play.
    const diffState& getGlobal() const { return fGlobal; }
    // A seat's view: its hand, legal cards, the calls it knows and its last penalty.
    const diffView& getView(int seat) const;

protected:
    TableManagerState awaitingState(int type) const override;
    int otherAnswerSeat(const SchieberMessage& msg) const override;
    // The seats asked for a call this round while calls are awaited.
    bool askedForCall(int player) const override;
    // While calls are awaited: the seat's call (player -1: any call) is stored.
    bool otherAnswerStored(int player) const override;
    bool takeAnswer(const SchieberMessage& msg, int player, const char*& why,
                    const char*& outcome) override;

private:
    void startRound();
    void shuffle();
    bool dealFromReplay(CardList hands[krNumPlayers], int& trump) const;
    void prepareCall(int seat);
    void doCall(int seat);
    void requestCard();
    void doCard();
    void endRound();
    // The recorded round of that index while replaying, none otherwise.
    const diffRound* replayRound(int index) const;

    bool takeCall(int player, int call, const char*& why);
    bool takeCard(int player, jsCard card, const char*& why);
    bool hasStoredCall() const;

    diffView fView[krNumPlayers];
    int64_t fCall[krNumPlayers] = {-1, -1, -1, -1};
    diffState fGlobal;
    int fDeck[jsNumCards] = {};
    int fCaller = jsNoPlayer;
    int fPendingCalls = 0;
    bool hasUnprocessedCall[krNumPlayers] = {false, false, false, false};
    bool fAsked[krNumPlayers] = {false, false, false, false}; // asked for a call this round
};
