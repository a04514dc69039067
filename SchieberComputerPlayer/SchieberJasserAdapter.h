#pragma once

#include <memory>

#include "SchJasser.h"
#include "SchieberPlayer.h"
#include "StrongRound.h"
#include "Trumper.h"

class SchieberJasser;

// The computer seat of Schieber, Coiffeur and Sidi: mirrors every event into its own tracker,
// keeps its hand in the tracker's numbering, feeds the brain and answers every request at once.
// Fed from another machine, it may meet a stream its model cannot follow: it then drops the model
// until the next deal and answers from its record (a legal card, a valid trump choice).
class SchieberJasserAdapter : public SchieberPlayer {
public:
    SchieberJasserAdapter();
    SchieberJasserAdapter(SchieberMessageHandler* table, int seat);
    ~SchieberJasserAdapter() override;
    SchieberJasserAdapter(const SchieberJasserAdapter&) = delete;
    SchieberJasserAdapter& operator=(const SchieberJasserAdapter&) = delete;

    SchieberJasser& getJasser() { return *jasser; }
    const SchieberJasser& getJasser() const { return *jasser; }
    const StrongRound& getTracker() const { return tracker; }
    const SeatView& getLocal() const { return local; }
    const jsGame& game() const { return mGame; }
    // The model follows the round and decides the seat's answers.
    bool modelUsable() const { return usable; }

protected:
    void handleNewGame() override;
    void handleNewRound() override;
    void handleDeal(int player) override;
    void handleTrump() override;
    void handleShift() override;
    void handleCard(int player, int card) override;
    void handleSuits(int player, const jsSuits& suits) override;
    void handleEndTrick() override;
    void handleEndRound(int matchTeam) override;
    void handleWin(int team) override;
    void handleEndGame() override;
    void selectTrump() override;
    void selectSuits(const jsSuits& suits) override;
    void selectCard() override;

private:
    void bindTracker();
    void openTrackerRound();
    void resyncTracker();
    void dropModel(const char* why);
    bool trackerTakesCard(jsPlayer seat, int card, const char*& why) const;
    bool totalsAgree() const;
    void checkTotals(const char* when);
    bool validTrump(int trump, int variant) const;
    bool validSidiCall(int trump, int points) const;
    void fallbackTrump();
    bool fallbackCard(int& card) const;
    void followVariantChooser();
    void creditDeferredSuits();

    std::unique_ptr<SchieberJasser> jasser;
    TrumpAnswer answer;
    StrongRound tracker;
    SeatView local;
    bool usable = false;    // the model follows this round
    bool inStep = false;    // the tracker's game totals follow the record
    bool roundOpen = false; // the tracker has opened the record's current round
    // Weis shown with the fourth card of the first trick, credited after it (Dornetta order).
    struct DeferredSuits {
        jsPlayer seat;
        StrongSuits suits;
    };
    DeferredSuits deferred[jsNumPlayers] = {};
    int numDeferred = 0;
};
