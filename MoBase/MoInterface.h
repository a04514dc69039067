#pragma once

// The user's Molotow seat: a Molotow player the referee talks to and a table
// view that shows what reaches it, with the Weis shows and the sheet.
#include "JassInterface.h"
#include "MoComputerPlayer.h"
#include "MoPlayer.h"
#include "MoTrumpMaker.h"

#include <memory>

class MoInterface : public MoPlayer, public JassInterface {
public:
    MoInterface();
    ~MoInterface() override;

    void setTable(SchieberMessageHandler* table, int seat) override;
    void handleSchieberMessage(const SchieberMessage* message, int seat) override;

    void dispatchMessage(const SchieberMessage* message) override;
    void redrawScoreboard() override;
    bool cardClicked(int card) override;
    void suitsSelected(jsSuits suits) override;
    void showGamePosition(bool inViewer, Game* game, const GamePosition& position,
                          const wxString& comment) override;

    int drawScoreSheet(const MoGame* game, const GamePosition* position);
    static MoTrumpMaker findTrumpMaker(const MoRound& round, int trickLimit, int cardLimit) {
        return ::findTrumpMaker(round, trickLimit, cardLimit);
    }

protected:
    void handleNewGame() override;
    void handleNewRound() override;
    void handleDeal(int seat) override;
    void handleTrump(int seat, int trump) override;
    void handleCard(int seat, int card) override;
    void handleSuitValue(int seat) override;
    void handleSuits(int seat) override;
    void handleEndTrick() override;
    void handleEndRound() override;
    void handleEndGame() override;
    void selectSuits(const jsSuits& suits) override;
    void selectCard() override;

private:
    std::unique_ptr<MoComputerPlayer> mOwnedAdvisor;
    bool mCounted = false;
    // A card request is shown and not answered yet.
    bool mCardAsked = false;
};
