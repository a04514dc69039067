#pragma once

// The user's seat in Schieber and Coiffeur: a Schieber player whose messages the
// table view queues, applies when due and shows; its requests are answered by
// the user's clicks or, in autoplay, by its advisor. It draws the score sheets,
// decides the strikes and raises the statistics counters.
#include "JassInterface.h"
#include "SchieberPlayer.h"
#include "SchieberSheets.h"

#include <array>
#include <functional>
#include <vector>

class SchieberInterface : public SchieberPlayer, public JassInterface {
public:
    // strikeCounts: the controller's strike pair (team 0, team 1), or none.
    explicit SchieberInterface(int* strikeCounts = nullptr);
    ~SchieberInterface() override;

    void handleSchieberMessage(const SchieberMessage* message, int seat) override;
    void setTable(SchieberMessageHandler* table, int seat) override;

    void dispatchMessage(const SchieberMessage* message) override;
    void redrawScoreboard() override;
    bool cardClicked(int card) override;
    void trumpChoiceClicked(int choice) override;
    void suitsSelected(jsSuits suits) override;
    void boardButtonClicked(int button) override;
    void showGamePosition(bool inViewer, Game* game, const GamePosition& position,
                          const wxString& comment) override;
    virtual int getTrumpPlayer() const;
    void showHint(int kind, int trump, int trumpVariant, int call) override;

    // No game: the seat's own record; no position: the record's end.
    void drawSchieberBoard(const jsGame* game = nullptr, const GamePosition* position = nullptr);
    void drawCoiffeurBoard(bool selection, const jsGame* game = nullptr, const GamePosition* position = nullptr);
    void showTrumpChoices(int first, int last, bool withShift);

    // The drawing commands of the last sheet drawn.
    const std::vector<DrawCommand>& lastSheet() const { return mLastSheet; }
    // What a seat that takes over a replayed game has shown already, so that nothing is counted twice.
    void takeShownProgress(const SchieberInterface& other);

    int mCoiffeurRow = -1;
    int* mStrikeCounts;
    int mMountainPrizeTeam = -1;
    int mSheetLeader = -1;

protected:
    void handleNewGame() override;
    void handleNewRound() override;
    void handleDeal(int player) override;
    void handleTrump() override;
    void handleShift() override;
    void handleCard(int player, int card) override;
    void handleSuitValue(int player) override;
    void handleSuits(int player, const jsSuits& suits) override;
    void handleEndTrick() override;
    void handleEndRound(int matchTeam) override;
    void handleWin(int team) override;
    void handleEndGame() override;
    void selectTrump() override;
    void selectSuits(const jsSuits& suits) override;
    void selectCard() override;

private:
    enum class Awaiting { nothing, trump, suits, card };
    // Rounds, cards played, tricks ended and Weis entries of the record, in that order.
    using Progress = std::array<int, 4>;

    void checkMatch();
    void checkMountainPrize();
    void countWeisStatistics(int seat, const jsSuits& suits, const SuitRules& rules);
    void addStrikes(int team, int strikes);
    void showTeamBubble(const char* key, int team, bool zoomBoard);
    Progress progress() const;
    // The record holds something the seat has not shown before.
    bool fresh() const { return progress() > mShownProgress; }
    bool coiffeur() const { return mGame.rules.isCoiffeur(); }
    void closeTrumpRequest();
    void paintSheet(const std::function<void(BoardDrawing&, const wxRect&)>& layout);

    Awaiting mAwaiting = Awaiting::nothing;
    Progress mShownProgress = {-1, -1, -1, -1};
    bool mWinShown = false;
    bool mFreshWin = false;
    bool mRefusedGame = false;
    std::vector<DrawCommand> mLastSheet;
};
