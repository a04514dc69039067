// The game controller headless: every game type started as the user's game with
// a stand-in seat that answers like autoplay, run to its end.
#include <gtest/gtest.h>

#include <memory>

#include "CommonGame.h"
#include "ControllerCases.h"
#include "DiffJasserAdapter.h"
#include "MoComputerPlayer.h"
#include "MoTableManager.h"
#include "SchieberJasser.h"
#include "SchieberJasserAdapter.h"
#include "SchieberMessage.h"
#include "diffGame.h"
#include "jsGame.h"

namespace {

// The user's seat under autoplay: a computer player of the game answers every
// request. At each request it first asks the controller for a hint and checks it.
template <class Computer> class AutoSeat : public HumanSeat, public Computer {
public:
    // The seat and the computer player are one object, so the player handed to the table is also
    // the one that is asked for hints.
    Player& seatPlayer() override { return *this; }
    const Game& shownGame() const override { return this->getGame(); }
    void setImmediate(bool on) override { immediate = on; }
    void setController(CommonGame* c) override { controller = c; }

    void handleSchieberMessage(const SchieberMessage* msg, int player) override {
        // The hint is asked for before the base class answers, while the decision is still open.
        // With `immediate` set, the answer is given without a hint check.
        if (controller != nullptr && !immediate) checkHint(msg->type);
        Computer::handleSchieberMessage(msg, player);
        if (controller != nullptr && msg->type == notifyCard && otherChecks < 20) {
            const auto& m = static_cast<const SchieberMessageNotifyCard&>(*msg);
            // A remainder means the trick is still open after seat 0 has played: with 5 cards on
            // record, 5 % 4 = 1, so another seat is to move. The controller must then return 0 as
            // the hint kind. At 4 or 8 cards the trick is complete and seat 0 might lead next, so
            // nothing is checked.
            if (m.player == 0 && this->getGame().getNumCardsPlayed() % 4 != 0) {
                int t, v, c, k;
                GamePosition none;
                none.invalidate();
                EXPECT_EQ(controller->computeHint(none, t, v, c, k, false), 0)
                    << "round " << this->getGame().getNumRounds() << " cards "
                    << this->getGame().getNumCardsPlayed();
                // The cap of 20 bounds these additional hint computations per seat.
                ++otherChecks;
            }
        }
    }

    CommonGame* controller = nullptr;
    bool immediate = false;
    int requests = 0;
    int otherChecks = 0;

private:
    void checkHint(int type) {
        if (type != requestTrump && type != requestCard && type != requestCall) return;
        ++requests;
        // Trump and call start at -1, outside their accepted ranges, so a hint that names its kind
        // but leaves the value unset fails the check.
        int trump = -1, variant = 0, call = -1, card = -1;
        const int kind = controller->getHint(trump, variant, call, card);
        if (type == requestTrump) {
            // Passing the choice on is a valid hint as well, and then there is no trump to
            // examine.
            EXPECT_TRUE(kind == notifyTrump || kind == notifyShift) << kind;
            if (kind == notifyTrump) {
                EXPECT_TRUE(trump >= 0 && trump < 10) << trump;
            }
        } else if (type == requestCall) {
            EXPECT_EQ(kind, notifyCall);
            EXPECT_TRUE(call >= 0 && call <= 157) << call;
        } else {
            // A fatal assertion leaves only `checkHint`: the legality test is skipped for a card
            // that was not given, while the seat still goes on to answer the request.
            ASSERT_EQ(kind, notifyCard) << "round " << this->getGame().getNumRounds() << " cards "
                                        << this->getGame().getNumCardsPlayed();
            EXPECT_TRUE(legal(card)) << card;
        }
    }
    // There is no general body, because each base class reaches the legal cards differently. A
    // further computer type needs its own specialisation, otherwise the program does not link.
    bool legal(int card) const;
};

// Asks for seat 0, the same seat that `handleSchieberMessage` treats as the user's.
template <> bool AutoSeat<SchieberJasserAdapter>::legal(int card) const {
    return getGame().canPlayCard(0, card);
}
template <> bool AutoSeat<DiffJasserAdapter>::legal(int card) const {
    jsHand hand;
    getGame().getLegalHand(hand);
    return hand.containsCard(card);
}
template <> bool AutoSeat<MoComputerPlayer>::legal(int card) const {
    return getGame().getLegalHand().containsCard(card);
}

// The base class has to match the game type, since `legal` and the hint checks go through that
// player's `getGame`. Schieber and Coiffeur share one adapter, and types not named here get the
// `MoComputerPlayer` seat.
std::unique_ptr<HumanSeat> makeSeat(int gameType, int*) {
    switch (gameType) {
    case gtSchieber:
    case gtCoiffeur:
        return std::make_unique<AutoSeat<SchieberJasserAdapter>>();
    case gtDifferenzler:
        return std::make_unique<AutoSeat<DiffJasserAdapter>>();
    default:
        return std::make_unique<AutoSeat<MoComputerPlayer>>();
    }
}

class ControllerGames : public ::testing::TestWithParam<ControllerCase> {};

// Turns a hand into a bit mask so that two hands compare equal whatever the order of their cards.
// Cards 3 and 5 give 8 + 32 = 40, and slots that hold no card add nothing.
uint64_t cardSet(const jsHand& hand) {
    uint64_t bits = 0;
    for (int c : hand.cards)
        if (jsIsCard(c)) bits |= uint64_t{1} << c;
    return bits;
}

void expectSameDeals(const Game& a, const Game& b) {
    // The two games may last a different number of rounds, so only the rounds both reached are
    // compared: 7 and 5 give 5. The assertion below keeps an empty comparison from passing.
    const int shared = std::min(a.getNumRounds(), b.getNumRounds());
    ASSERT_GT(shared, 0);
    for (int r = 0; r < shared; r++)
        for (int p = 0; p < 4; p++)
            EXPECT_EQ(cardSet(a.getRound(r).getDealtHand(p)), cardSet(b.getRound(r).getDealtHand(p)))
                << "round " << r << " seat " << p;
}

// Plays one parameter case through the controller, checks its totals, then simulates from the
// recorded seed and compares the deals.
TEST_P(ControllerGames, AutoplayRunsToItsEndWithHintsAndTheSameDeals) {
    const ControllerCase& c = GetParam();
    CommonGame game;
    // The factory and the rules have to be in place before the start, which already returns the
    // finished seat.
    game.setSeatFactory(makeSeat);
    c.rules(game);
    HumanSeat* seat = game.startInteractiveGame(c.gameType, 4711, 0);
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(game.mFirstPlayer, 0);
    // After seat 0 the turn to begin passes to seat 1, except in Differenzler, where the rules'
    // own `next` table decides.
    EXPECT_EQ(game.mNextFirstPlayer[c.gameType], c.gameType == gtDifferenzler
                                                     ? game.mDiffRules.next[0]
                                                     : 1);
    int steps = 0;
    // The step limit turns a game that no longer advances into a failure instead of an endless
    // loop.
    while (!game.mTableManager->isFinished() && steps < 100000) {
        game.processMessages();
        ++steps;
    }
    ASSERT_TRUE(game.mTableManager->isFinished()) << "stalled: an answer was refused";
    const Game& shown = seat->shownGame();
    expectRefereeTotals(game, shown);
    std::unique_ptr<Game> simulated = game.simulateGame(c.gameType, game.mStartSeed);
    expectSameDeals(shown, *simulated);
}

INSTANTIATE_TEST_SUITE_P(Types, ControllerGames, controllerCases(), controllerCaseName);

TEST(Controller, FirstPlayersAdvanceAndResetKeepsThem) {
    CommonGame game;
    game.setSeatFactory(makeSeat);
    game.startInteractiveGame(gtMolotow, 1, 0);
    // The first start leaves seat 1 as next to begin, so the second game begins with 1 and leaves
    // 2.
    game.startGame(2);
    EXPECT_EQ(game.mFirstPlayer, 1);
    EXPECT_EQ(game.mNextFirstPlayer[gtMolotow], 2);
    // Resetting drops the game type and the table, but the counters per game type survive.
    // Schieber was never started, so its counter is still 0.
    game.reset();
    EXPECT_EQ(game.mGameType, gtNone);
    EXPECT_EQ(game.mTableManager, nullptr);
    EXPECT_EQ(game.mNextFirstPlayer[gtMolotow], 2);
    EXPECT_EQ(game.mNextFirstPlayer[gtSchieber], 0);
}

TEST(Controller, SchieberSeatsReadTheSharedConventionsCoiffeurSeatsKeepTheirOwn) {
    CommonGame game;
    game.mGameType = gtSchieber;
    auto schieber = game.createPlayer();
    game.mGameType = gtCoiffeur;
    auto coiffeur = game.createPlayer();
    auto& s = dynamic_cast<SchieberJasserAdapter&>(*schieber).getJasser();
    auto& c = dynamic_cast<SchieberJasserAdapter&>(*coiffeur).getJasser();
    // Addresses are compared, not contents: equal values in a separate copy would not satisfy the
    // Schieber check, nor fail the Coiffeur one.
    EXPECT_EQ(&s.getConventions(), &game.mConventions);
    EXPECT_NE(&c.getConventions(), &game.mConventions);
}

TEST(Controller, RulesThatFailValidationAreRefused) {
    CommonGame game;
    MoRules mo;
    mo.numRounds = 0;
    EXPECT_FALSE(game.setMoRules(mo));
    // A refused setter must leave the stored rules as they were, here still the defaults.
    EXPECT_EQ(game.mMoRules.numRounds, MoRules().numRounds);
    jsRules coiffeur;
    coiffeur.initCoiffeur10();
    // The same rule set is refused for Schieber and accepted for Coiffeur, so validity depends on
    // the setter.
    EXPECT_FALSE(game.setSchieberRules(coiffeur));
    EXPECT_TRUE(game.setCoiffeurRules(coiffeur));
    diffRules diff;
    diff.numRounds = -3;
    EXPECT_FALSE(game.setDiffRules(diff));
}

TEST(Controller, NoGameSteppingAndLinksDoNothing) {
    CommonGame game;
    game.processMessages();
    // Starts as true so that the check below proves the call itself clears it.
    bool deleted = true;
    EXPECT_FALSE(game.exchangeNetMessages(deleted));
    EXPECT_FALSE(deleted);
    int t, v, c, k;
    EXPECT_EQ(game.getHint(t, v, c, k), 0);
    EXPECT_FALSE(game.saveGame());
}

} // namespace
