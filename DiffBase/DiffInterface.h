#pragma once

// The user's Differenzler seat: a Differenzler player the referee talks to and
// a table view that shows what reaches it, with the call entry and the sheet.
#include "DiffJasserAdapter.h"
#include "DiffPlayer.h"
#include "JassInterface.h"

#include <memory>

class DiffInterface : public DiffPlayer, public JassInterface {
public:
    DiffInterface();
    ~DiffInterface() override;

    void setTable(SchieberMessageHandler* table, int seat) override;
    void handleSchieberMessage(const SchieberMessage* message, int seat) override;

    void dispatchMessage(const SchieberMessage* message) override;
    void redrawScoreboard() override;
    bool cardClicked(int card) override;
    void sliderButtonClicked() override;
    void onMouseMove(int x, int y) override;
    void onKey(int keyCode) override;
    void resumeReview() override;
    void showHint(int kind, int trump, int trumpVariant, int call) override;
    void showGamePosition(bool inViewer, Game* game, const GamePosition& position,
                          const wxString& comment) override;

    // The sheet of the record (the own one when none) at the position (its end
    // when none); returns the own seat's place 0..3.
    int drawScoreSheet(const diffGame* game, const GamePosition* position, bool inViewer);
    // call < 0: the entry form showing value; else the call panel with the points.
    void showCallPanel(int call, int value);
    int enteredCall() const { return mEnteredCall; }

protected:
    void handleNewGame() override;
    void handleNewRound() override;
    void handleDeal(int seat) override;
    void handleCall(int seat) override;
    void handleCard(int seat, int card) override;
    void handleEndTrick() override;
    void handleEndRound() override;
    void handleEndGame() override;
    void selectCall() override;
    void selectCard() override;

private:
    // The record waits for the own call.
    bool awaitsOwnCall() const;
    void refreshEntry();
    void showBonusTexts();
    void countGame(int place);

    std::unique_ptr<DiffJasserAdapter> mOwnedAdvisor;
    int mEnteredCall = 0;
    // The end of this game has been counted (or was replayed, counted when played).
    bool mCounted = false;
    // A card request is shown and not answered yet.
    bool mCardAsked = false;
};
