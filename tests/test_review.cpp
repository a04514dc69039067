// Reviewing and resuming in the controller: the navigation steps over a record,
// the live game standing while the user's view reviews, and resuming a cut record.
#include <gtest/gtest.h>

#include <memory>

#include "CommonGame.h"
#include "DiffJasserAdapter.h"
#include "MoComputerPlayer.h"
#include "SchieberJasserAdapter.h"
#include "jsHand.h"

namespace {

// Kept outside the template so that the tests can reach the flags without knowing which computer
// player the seat is built on.
struct ReviewFlags {
    bool review = false;
    int endsShown = 0;
};

// The user's seat answering like autoplay; it can be set to review.
template <class Computer> class ReviewSeat : public HumanSeat, public ReviewFlags, public Computer {
public:
    Player& seatPlayer() override { return *this; }
    // this-> is required because getGame() comes from a base that depends on the template
    // parameter and would not be found by plain name.
    const Game& shownGame() const override { return this->getGame(); }
    void setImmediate(bool on) override { immediate = on; }
    void setController(CommonGame*) override {}
    void showRecordEnd() override { ++endsShown; }
    bool reviewing() const override { return review; }

    bool immediate = false;
};

// Schieber and Coiffeur share one computer player. The int pointer is unused and is there to fit
// the factory's signature.
std::unique_ptr<HumanSeat> makeSeat(int gameType, int*) {
    switch (gameType) {
    case gtSchieber:
    case gtCoiffeur:
        return std::make_unique<ReviewSeat<SchieberJasserAdapter>>();
    case gtDifferenzler:
        return std::make_unique<ReviewSeat<DiffJasserAdapter>>();
    default:
        return std::make_unique<ReviewSeat<MoComputerPlayer>>();
    }
}

struct ReviewCase {
    const char* name;
    int gameType;
};

// Turns a hand into a bit set, so hands compare equal whatever slots their cards lie in. Cards 0
// and 9 give 1 + 512 = 513, and an empty hand gives 0.
uint64_t cardSet(const jsHand& hand) {
    uint64_t bits = 0;
    for (int c : hand.cards)
        if (jsIsCard(c)) bits |= uint64_t{1} << c;
    return bits;
}

// Steps the referee until the seat's record has the round count and its deal, or the game ends.
bool playUntilRounds(CommonGame& game, int rounds) {
    // The limit turns a game that no longer moves on into a failed test instead of an endless
    // loop.
    for (int steps = 0; steps < 200000; steps++) {
        const Game& shown = game.mInterface->shownGame();
        // A round can be counted before its cards are dealt, so seat 0 must hold a dealt hand as
        // well.
        if (shown.getNumRounds() >= rounds && cardSet(shown.getRound().getDealtHand(0)) != 0) return true;
        if (game.mTableManager->isFinished()) return false;
        game.processMessages();
    }
    return false;
}

class Resume : public ::testing::TestWithParam<ReviewCase> {
protected:
    // The seat factory and the rules are set before the start, so that the game is created with
    // them.
    void SetUp() override {
        game.setSeatFactory(makeSeat);
        game.mSchieberRules.winPoints = 0;
        game.mSchieberRules.numRounds = 8;
        game.mDiffRules.numRounds = 8;
        game.mMoRules.numRounds = 8;
        ASSERT_NE(game.startInteractiveGame(GetParam().gameType, 90210, 90210), nullptr);
    }
    // Casts sideways from the seat interface to its sibling base; a seat of another kind would
    // throw std::bad_cast.
    ReviewFlags& flags() { return dynamic_cast<ReviewFlags&>(*game.mInterface); }
    void setReview(bool on) { flags().review = on; }
    CommonGame game;
};

TEST_P(Resume, FromRoundTwoDealsRoundThreeAsBefore) {
    ASSERT_TRUE(playUntilRounds(game, 4));
    const Game& live = game.mInterface->shownGame();
    uint64_t third[4];
    // Indexes start at 0, so getRound(2) is the third round.
    for (int p = 0; p < 4; p++) third[p] = cardSet(live.getRound(2).getDealtHand(p));

    // The cut is made on a copy, leaving the running game whole until replayTo takes over.
    std::unique_ptr<Game> cut = live.clone();
    // Round index 1 is the second round, so two rounds remain after the cut.
    GamePosition roundTwo{1, 0, 0};
    cut->truncate(roundTwo);
    ASSERT_TRUE(game.replayTo(*cut));
    EXPECT_EQ(flags().endsShown, 1);
    EXPECT_EQ(game.mInterface->shownGame().getNumRounds(), 2);

    // Plays on from the cut until the third round is dealt again; equal hands show that resuming
    // also restores the state the deal depends on.
    ASSERT_TRUE(playUntilRounds(game, 3));
    const Game& again = game.mInterface->shownGame();
    for (int p = 0; p < 4; p++)
        EXPECT_EQ(cardSet(again.getRound(2).getDealtHand(p)), third[p]) << "seat " << p;
}

TEST_P(Resume, TheLiveGameStandsWhileTheSeatReviews) {
    ASSERT_TRUE(playUntilRounds(game, 2));
    const Game& live = game.mInterface->shownGame();
    const int rounds = live.getNumRounds();
    const int cards = live.getNumCardsPlayed();
    setReview(true);
    // Many turns of the message loop must leave the game as it was, since the seat is reviewing.
    for (int i = 0; i < 2000; i++) game.processMessages();
    EXPECT_EQ(live.getNumRounds(), rounds);
    EXPECT_EQ(live.getNumCardsPlayed(), cards);
    setReview(false);
    // Once the review ends, a card has to be played within 50 steps.
    for (int i = 0; i < 50 && live.getNumCardsPlayed() == cards; i++) game.processMessages();
    EXPECT_NE(live.getNumCardsPlayed(), cards);
}

// The lambda supplies the test name suffix, which googletest requires to be unique and free of
// blanks.
INSTANTIATE_TEST_SUITE_P(Types, Resume,
                         ::testing::Values(ReviewCase{"Schieber", gtSchieber},
                                           ReviewCase{"Differenzler", gtDifferenzler},
                                           ReviewCase{"Molotow", gtMolotow}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
