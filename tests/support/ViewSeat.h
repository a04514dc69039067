#pragma once

// A small Schieber seat with a table view, as the human seats are built: the
// seat base first, the view second. Its hooks show each event with the view's
// scene operations (nothing in immediate mode) and it keeps what reached it.

#include <memory>
#include <vector>

#include "JassInterface.h"
#include "SchieberJasserAdapter.h"
#include "SchieberPlayer.h"

class ViewSeat : public SchieberPlayer, public JassInterface {
public:
    explicit ViewSeat(bool withAdvisor = true) : SchieberPlayer(Player::kindHuman) {
        if (withAdvisor) {
            mOwnedAdvisor = std::make_unique<SchieberJasserAdapter>();
            mAdvisor = mOwnedAdvisor.get();
        }
    }

    std::vector<int> dispatched;  // types handed to the seat
    std::vector<int> clicked;     // cards played through cardClicked
    std::vector<jsSuits> selected;
    int requestsShown = 0;        // card requests that reached askCard
    bool cardAsked = false;       // a card request is shown and not answered

    jsGame& record() { return mGame; }
    const jsGame& game() const { return mGame; }

    void setTable(SchieberMessageHandler* table, int seat) override {
        Player::setTable(table, seat);
        if (mAdvisor != nullptr) mAdvisor->setTable(&mAdvisorManager, seat);
        mOwnSeat = seat;
        mShownGame = &mGame;
        mDetached = table == nullptr;
    }
    // Messages for another seat are not the seat's.
    void handleSchieberMessage(const SchieberMessage* message, int player) override {
        if (player == mPlayer) queueMessage(message);
    }

    void dispatchMessage(const SchieberMessage* message) override {
        dispatched.push_back(message->type);
        SchieberPlayer::handleSchieberMessage(message, mOwnSeat);
    }
    void redrawScoreboard() override {}
    // As the real seats: a card is taken once per request, and only one the record takes.
    bool cardClicked(int card) override {
        clicked.push_back(card);
        if (mTable == nullptr || !cardAsked || (mGame.hasRound() && !canTakeCard(mPlayer, card))) return false;
        cardAsked = false;
        submitCard(card);
        return true;
    }
    void suitsSelected(jsSuits suits) override {
        selected.push_back(suits);
        if (mTable != nullptr) submitSuits(suits);
    }
    void showGamePosition(bool inViewer, Game* game, const GamePosition& position,
                          const wxString& comment) override {
        showGamePositionCommon(game, position, mOwnSeat, true, comment, 0);
        // The live end of the own record, still waiting for the own card.
        if (!inViewer && !mReviewMode && game == &mGame && keptRequest() != nullptr &&
            mGame.getPlayer() == mOwnSeat)
            askKeptRequest();
    }

protected:
    void handleNewGame() override {
        if (!mImmediate) onNewGame();
    }
    void handleNewRound() override {
        if (!mImmediate) onNewRound();
    }
    void handleDeal(int player) override {
        if (!mImmediate) dealHand(player);
    }
    void handleTrump() override {
        const jsRound& round = mGame.getRound();
        if (!mImmediate) onTrump(round.getTrumpPlayer(), round.trump, round.coiffeurVariant);
    }
    void handleShift() override {
        const int first = mGame.getRound().getFirstPlayer();
        if (!mImmediate) onShift(first, (first + 2) % 4);
    }
    void handleCard(int player, int card) override {
        if (!mImmediate) onCardPlayed(player, mGame.getTrick().getNumCards() - 1, card);
    }
    void handleSuitValue(int player) override {
        if (!mImmediate) onCalls(player, mGame.getRound().suitCalls[player]);
    }
    void handleSuits(int player, const jsSuits& suits) override {
        if (!mImmediate) onSuits(player, &suits, mGame.getRound().trump, false);
    }
    void handleEndTrick() override {
        const jsRound& round = mGame.getRound();
        if (!mImmediate) onTrickWon(round.trickWinner[round.numTricks - 1], mGame.getTrick());
    }
    void handleWin(int team) override {
        if (!mImmediate) onWinners(team);
    }
    void handleEndGame() override {
        if (!mImmediate) onEndOfGame();
    }
    void selectTrump() override {}
    void selectSuits(const jsSuits& suits) override {
        if (!mImmediate) askSuits(suits);
    }
    void selectCard() override {
        if (mImmediate) return;
        requestsShown++;
        cardAsked = true;
        const jsRound& round = mGame.getRound();
        jsHand legal;
        getLegal(round.Hands[mPlayer], legal, round.trump, mGame.getTrick());
        askCard(legal);
    }

private:
    std::unique_ptr<SchieberJasserAdapter> mOwnedAdvisor;
};
