#pragma once

// The user's seats of the four game types as the controller sees them: each
// owns a table view seat and hands the controller its player and record.
#include <memory>

#include "CommonGame.h"
#include "JassInterface.h"

template <class Seat> class TableSeat : public HumanSeat {
public:
    explicit TableSeat(std::unique_ptr<Seat> seat) : mSeat(std::move(seat)) {}
    Player& seatPlayer() override { return *mSeat; }
    const Game& shownGame() const override { return mSeat->getGame(); }
    void setImmediate(bool on) override { mSeat->setImmediate(on); }
    void setController(CommonGame* controller) override { mSeat->mHintController = controller; }
    void showRecordEnd() override {
        GamePosition end;
        end.setToEnd(mSeat->mShownGame);
        mSeat->showGamePosition(false, mSeat->mShownGame, end, wxString());
    }
    bool reviewing() const override { return mSeat->mReviewMode; }
    std::string title() const override { return mSeat->mTitle.utf8_string(); }
    void showPlayerText(int seat, const std::string& text) override {
        mSeat->showPlayerText(seat, wxString::FromUTF8(text));
    }
    JassInterface& view() { return *mSeat; }

private:
    std::unique_ptr<Seat> mSeat;
};

// The seat of the game type, as a view and a controller seat; strikes as the controller passes them.
struct MadeSeat {
    std::unique_ptr<HumanSeat> seat;
    JassInterface* view = nullptr;
};
MadeSeat makeTableSeat(int gameType, int* strikes);
