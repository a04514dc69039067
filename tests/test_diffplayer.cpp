/*
 * Drives computer seats with the messages a referee would send and checks what they record, which
 * hooks they run and what they answer. Messages go in through handleSchieberMessage; accepted ones
 * change the seat's own game record and then reach a hook, which the scripted seat logs. Requests
 * reach the select hooks, whose answers land in a RecordingListener and change the record only
 * when the table sends them back. Malformed messages must leave record, log and table as they
 * were. A round has to run in order: new game, new round, deals, calls, cards with trick ends,
 * then the end of the round.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BlockText.h"
#include "CardNames.h"
#include "DiffMessage.h"
#include "DiffPlayer.h"
#include "DiffRandomPlayer.h"
#include "Hands.h"
#include "MoMessage.h"
#include "RecordingListener.h"
#include "BadDiffMessages.h"
#include "diffGame.h"

namespace {

using namespace cardnames;
using namespace diffcases;

// A seat that answers from its lists and notes every hook call.
class ScriptedDiffSeat : public DiffPlayer {
public:
    ScriptedDiffSeat() : DiffPlayer(Player::kindComputer) {}

    // Answers are taken from the front, one per request. With an empty list the request is logged
    // but nothing is sent.
    std::deque<int> calls;
    std::deque<int> cards; // -1: the first legal card
    std::vector<std::string> log;

protected:
    void handleNewGame() override { note("newGame"); }
    void handleNewRound() override { note("newRound " + std::to_string(mGame.numRounds)); }
    void handleDeal(int seat) override { note("deal " + std::to_string(seat)); }
    void handleCall(int seat) override {
        // Reads the call back from the record, so the log also shows that the record was updated
        // before the hook ran.
        note("call " + std::to_string(seat) + " " + std::to_string(mGame.getRound().call[seat]));
    }
    void handleCard(int seat, int card) override {
        note("card " + std::to_string(seat) + " " + std::to_string(card));
    }
    // The trick just finished is still the current one.
    void handleEndTrick() override {
        const diffRound& r = mGame.getRound();
        // numTricks counts the trick just finished, so its winner is at numTricks - 1: after the
        // first trick that is trickWinner[0].
        note("endTrick " + std::to_string(r.numTricks) + " won by " +
             std::to_string(r.trickWinner[r.numTricks - 1]));
    }
    // The total logged here already includes the round's penalty, because it is booked before the
    // hook is called.
    void handleEndRound() override { note("endRound " + std::to_string(mGame.totalDiff[mPlayer])); }
    void handleEndGame() override { note("endGame"); }
    void selectCall() override {
        note("selectCall");
        if (calls.empty()) return;
        const int c = calls.front();
        calls.pop_front();
        submitCall(c);
    }
    void selectCard() override {
        note("selectCard");
        if (cards.empty()) return;
        int c = cards.front();
        cards.pop_front();
        if (c == -1) {
            jsHand legal;
            mGame.getLegalHand(legal);
            // The test on c keeps the first card found; without it each later legal card would
            // overwrite the choice.
            for (int x : legal.cards)
                if (x != jsNoCard && c == -1) c = x;
        }
        submitCard(c);
    }

private:
    void note(const std::string& s) { log.push_back(s); }
};

// The test plays the referee: it talks to one scripted seat, which answers to a
// recording table.
class DiffSeatTest : public ::testing::Test {
protected:
    ScriptedDiffSeat seat;
    RecordingListener table;

    // Seat 0 is the default. A test for another seat calls setTable again before it sends its
    // first message.
    void SetUp() override { seat.setTable(&table, 0); }
    // Uses the seat's current number as the addressee, so send keeps working after a test has
    // moved the seat.
    void send(const SchieberMessage& m) { seat.handleSchieberMessage(&m, seat.mPlayer); }
    const diffGame& game() const { return seat.getGame(); }
    const diffRound& round() const { return game().getRound(); }

    SendFn sender() {
        return [this](const SchieberMessage& m) { send(m); };
    }
    GameFn reader() const {
        // The explicit return type matters: without it the lambda would return a copy of the game,
        // not the live record that the play helpers have to follow.
        return [this]() -> const diffGame& { return game(); };
    }
    // New game and round, the deals from the first player on (all four hands,
    // as a see-all seat gets them).
    void startGame(int first, const diffRules& rules = rulesOf(2, false)) { diffcases::startGame(sender(), first, rules); }
    // The namespace must be spelled out in these wrappers, since the member of the same name hides
    // the helper.
    void callAll(int call) { diffcases::callAll(sender(), call); }
    void playTo(int n) { diffcases::playTo(sender(), reader(), n); }
    void playRound() { diffcases::playRound(sender(), reader()); }
};

// ---- a whole exchange -----------------------------------------------------------

TEST_F(DiffSeatTest, WholeRoundFromTheTable) {
    seat.setTable(&table, 2);
    startGame(1);
    EXPECT_EQ(seat.log, (std::vector<std::string>{"newGame", "newRound 1", "deal 1", "deal 2",
                                                  "deal 3", "deal 0"}));
    EXPECT_EQ(game().numRounds, 1);
    EXPECT_EQ(round().trump, kTrump);
    EXPECT_EQ(round().getFirstPlayer(), 1);

    // The request makes selectCall take 50 from the list and send it. Only the table hears of it
    // at first.
    seat.calls = {50};
    send(SchieberMessageRequestCall());
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.seat(0), 2);
    const auto* answer = table.lastOf<SchieberMessageNotifyCall>(notifyCall);
    EXPECT_EQ(answer->player, 2);
    EXPECT_EQ(answer->call, 50);
    // The call counts once the table confirms it; the others come at the end.
    EXPECT_EQ(round().call[2], -1);
    send(SchieberMessageNotifyCall(2, 50));
    EXPECT_EQ(round().call[2], 50);

    seat.log.clear();
    playRound();
    // One entry for each of the 36 cards and one for each of the nine trick ends, so the entry
    // after the first four cards, log[4], is the first trick's end.
    EXPECT_EQ(seat.log.size(), 36u + 9u);
    EXPECT_EQ(seat.log[0], "card 1 1");
    // rfind with position 0 can only match at the start, so this tests the prefix and leaves the
    // winner open.
    EXPECT_EQ(seat.log[4].rfind("endTrick 1 won by", 0), 0u);
    EXPECT_EQ(seat.log.back().rfind("endTrick 9 won by", 0), 0u);
    EXPECT_EQ(round().numTricks, 9);
    EXPECT_EQ(round().currentCard, 36);
    int points = 0;
    for (int p = 0; p < 4; p++) {
        points += round().points[p];
        EXPECT_EQ(game().hands[p].getNumCards(), 0);
    }
    EXPECT_EQ(points, 157);

    EXPECT_EQ(round().call[0], -1);
    send(SchieberMessageNotifyCall(0, 10));
    send(SchieberMessageNotifyCall(1, 20));
    send(SchieberMessageNotifyCall(3, 30));
    EXPECT_EQ(round().call[0], 10);
    const int calls[4] = {10, 20, 50, 30};
    const int diffs[4] = {4, -3, 7, 0};
    // The seat books the penalties as sent and does not reckon its own, so seat 2 logs a total of
    // 7 whatever its cards brought.
    send(SchieberMessageNotifyDiffEndRound(calls, diffs));
    EXPECT_EQ(seat.log.back(), "endRound 7");
    for (int p = 0; p < 4; p++) {
        EXPECT_EQ(game().totalDiff[p], diffs[p]);
        EXPECT_EQ(round().totalDiff[p], diffs[p]);
    }

    send(SchieberMessageNotifyNewRound());
    EXPECT_EQ(seat.log.back(), "newRound 2");
    // The lead of the round moves on by one seat, from seat 1 to seat 2.
    EXPECT_EQ(round().getFirstPlayer(), 2);
    send(SchieberMessageNotifyEndGame());
    EXPECT_EQ(seat.log.back(), "endGame");
}

TEST_F(DiffSeatTest, RequestsReachTheSelectHooksInPlace) {
    startGame(0);
    seat.calls = {157};
    send(SchieberMessageRequestCall());
    send(SchieberMessageNotifyCall(0, 157));
    // The card is picked from the legal hand at the time of the request, so the game has to be at
    // this seat's turn.
    seat.cards = {-1};
    send(SchieberMessageRequestCard());
    ASSERT_EQ(table.size(), 2u);
    const auto* card = table.lastOf<SchieberMessageNotifyCard>(notifyCard);
    EXPECT_EQ(card->player, 0);
    EXPECT_TRUE(dealtHand(0).containsCard(card->card));
    EXPECT_EQ(table.seat(1), 0);
}

TEST_F(DiffSeatTest, EndTrickHookSeesTheTrickBeforeTheNextOneOpens) {
    startGame(0);
    playTo(4);
    send(SchieberMessageNotifyEndTrick());
    // E6 led, followed by E7, E8 and E9: the nine of Eichle wins.
    EXPECT_EQ(seat.log.back(), "endTrick 1 won by 3");
    // The hook logged trick 1, yet once send returns the second trick is open and led by the
    // winner.
    EXPECT_EQ(round().numTricks, 2);
    EXPECT_EQ(round().getTrick().firstPlayer, 3);
    playRound();
    EXPECT_EQ(round().numTricks, 9);
}

// ---- malformed messages ---------------------------------------------------------

class DiffBadMessageTest : public DiffSeatTest, public ::testing::WithParamInterface<BadCase> {
protected:
    void reach(Stage stage) {
        reachStage(stage, sender(), reader());
    }
    // What the record holds, the calls included.
    std::string snapshot() const {
        // The written text alone is not enough: a round before its first card does not get its
        // calls back from the text. The round count and the calls are therefore added from the
        // record itself.
        std::string s = writtenText([&](TextFileWriter& w) { game().write(w, 0); });
        s += " rounds " + std::to_string(game().numRounds);
        for (int c : round().call) s += " " + std::to_string(c);
        return s;
    }
};

TEST_P(DiffBadMessageTest, IsIgnored) {
    const BadCase& c = GetParam();
    reach(c.stage);
    const std::string before = snapshot();
    const std::vector<std::string> log = seat.log;
    // Answers are laid ready so that a request wrongly let through would produce a message; with
    // empty lists the table would stay silent in either case.
    seat.calls = {10};
    seat.cards = {-1};
    send(*c.msg);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(seat.log, log);
    EXPECT_EQ(table.size(), 0u);
}

std::string caseName(const ::testing::TestParamInfo<BadCase>& info) {
    std::string s;
    // GoogleTest accepts only letters, digits and underscores in these names, and they must differ
    // within the suite. The cast is needed because isalnum is undefined for negative char values.
    for (const char* p = info.param.name; *p; p++)
        s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Messages, DiffBadMessageTest, ::testing::ValuesIn(badCases()), caseName);

TEST_F(DiffSeatTest, SeatGoesOnAfterIgnoredMessages) {
    startGame(0);
    // 400 is above the highest call, and seat 2 plays while seat 0 is to lead. Neither may disturb
    // the full round that follows.
    send(SchieberMessageNotifyCall(0, 400));
    send(SchieberMessageNotifyCard(2, E8));
    callAll(40);
    playRound();
    const int calls[4] = {40, 40, 40, 40};
    const int diffs[4] = {1, 2, 3, 4};
    send(SchieberMessageNotifyDiffEndRound(calls, diffs));
    EXPECT_EQ(game().totalDiff[3], 4);
    EXPECT_EQ(seat.log.back(), "endRound 1");
}

// A seat sees another seat's hidden call at the end of the round: from then on
// its record holds it.
TEST_F(DiffSeatTest, HiddenCallOfAnotherSeatCountsFromItsMessage) {
    seat.setTable(&table, 1);
    send(SchieberMessageNotifyDiffNewGame(0, rulesOf(2, false)));
    send(SchieberMessageNotifyNewRound());
    // Only seat 1's own hand is dealt, so the record cannot compare the other seats' cards with a
    // hand.
    send(SchieberMessageNotifyDiffDeal(1, dealtHand(1), kTrump));
    send(SchieberMessageNotifyCall(1, 33));
    // Unknown hands: the cards of the others are taken as they come.
    for (int n = 0; n < 36; n++) {
        const int p = game().getPlayer();
        int card = jsNoCard;
        if (p == 1) {
            jsHand legal;
            game().getLegalHand(legal);
            for (int c : legal.cards)
                if (c != jsNoCard && card == jsNoCard) card = c;
        } else {
            // The lowest card of the seat's share that is not yet played.
            for (int c = p; c < 36 && card == jsNoCard; c += 4) {
                bool played = false;
                for (int t = 0; t < round().numTricks; t++)
                    for (int x : round().tricks[t].cards) played = played || x == c;
                if (!played) card = c;
            }
        }
        send(SchieberMessageNotifyCard(p, card));
        // The trick has to be ended before the next card is sent, since a full trick has no seat
        // to play.
        if (game().getTrick().isComplete()) send(SchieberMessageNotifyEndTrick());
    }
    EXPECT_EQ(round().currentCard, 36);
    EXPECT_EQ(round().call[3], -1);
    send(SchieberMessageNotifyCall(3, 90));
    EXPECT_EQ(round().call[3], 90);
    EXPECT_EQ(seat.log.back(), "call 3 90");
}

TEST_F(DiffSeatTest, NewRoundAtTheStartKeepsOneRound) {
    send(SchieberMessageNotifyDiffNewGame(3, rulesOf(2, true)));
    send(SchieberMessageNotifyNewRound());
    // The new game already holds a first round, and this message takes that one into use; adding
    // another would make the count 2.
    EXPECT_EQ(game().numRounds, 1);
    send(SchieberMessageNotifyDiffDeal(0, dealtHand(0), kTrump));
    EXPECT_EQ(game().rounds[0].DealtHands[0].getNumCards(), 9);
    EXPECT_EQ(game().hands[0].getNumCards(), 9);
    EXPECT_TRUE(game().rules.openCalls);
}

TEST_F(DiffSeatTest, SubmitSendsWithTheOwnSeat) {
    seat.setTable(&table, 3);
    // No game has been started: submitting only sends a message and does not look at the record. 0
    // is the lowest valid call.
    seat.submitCall(0);
    seat.submitCard(LA);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.seat(0), 3);
    EXPECT_EQ(table.seat(1), 3);
    const auto* call = table.lastOf<SchieberMessageNotifyCall>(notifyCall);
    const auto* card = table.lastOf<SchieberMessageNotifyCard>(notifyCard);
    EXPECT_EQ(call->player, 3);
    EXPECT_EQ(call->call, 0);
    EXPECT_EQ(card->player, 3);
    EXPECT_EQ(card->card, LA);
}

// ---- the random seat ------------------------------------------------------------

TEST(DiffRandomPlayer, APositionAlwaysGetsTheSameLegalAnswer) {
    RecordingListener tables[2];
    // Both seats are built with the same argument and hear the same messages, so their records
    // agree at each step.
    DiffRandomPlayer a(5), b(5);
    DiffRandomPlayer* seats[2] = {&a, &b};
    auto both = [&](const SchieberMessage& m) {
        for (DiffRandomPlayer* s : seats) s->handleSchieberMessage(&m, 2);
    };
    for (int i = 0; i < 2; i++) seats[i]->setTable(&tables[i], 2);
    both(SchieberMessageNotifyDiffNewGame(2, rulesOf(1, false)));
    both(SchieberMessageNotifyNewRound());
    for (int p = 0; p < 4; p++) both(SchieberMessageNotifyDiffDeal(p, dealtHand(p), kTrump));
    // Asked twice in the same position, each seat answers the same.
    both(SchieberMessageRequestCall());
    both(SchieberMessageRequestCall());
    both(SchieberMessageRequestCard());
    both(SchieberMessageRequestCard());
    ASSERT_EQ(tables[0].size(), 4u);
    ASSERT_EQ(tables[1].size(), 4u);
    for (std::size_t k = 0; k < 4; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(tables[0].message(k)->type, tables[1].message(k)->type);
        EXPECT_EQ(tables[0].seat(k), 2);
    }
    // First answer of one seat against second answer of the other: one comparison covers both
    // repetition and agreement between the seats. Messages 0 and 1 are calls, 2 and 3 cards.
    const auto* c0 = static_cast<const SchieberMessageNotifyCall*>(tables[0].message(0));
    const auto* c1 = static_cast<const SchieberMessageNotifyCall*>(tables[1].message(1));
    EXPECT_TRUE(isValidDiffCall(c0->call));
    EXPECT_EQ(c0->call, c1->call);
    const auto* d0 = static_cast<const SchieberMessageNotifyCard*>(tables[0].message(2));
    const auto* d1 = static_cast<const SchieberMessageNotifyCard*>(tables[1].message(3));
    EXPECT_TRUE(dealtHand(2).containsCard(d0->card));
    EXPECT_EQ(d0->card, d1->card);
}

// ---- programming errors of the seat ---------------------------------------------

class BareDiffSeat : public DiffPlayer {
public:
    // Overrides neither select hook, so a request runs into the base class versions, which end the
    // program.
    BareDiffSeat() : DiffPlayer(Player::kindHuman) {}
};

TEST(DiffPlayerDeathTest, ProgrammingErrorsOfTheSeat) {
    // In this style the child process runs the test again from its start up to the death
    // statement, so the setup before each one must be repeatable.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RecordingListener table;
    ScriptedDiffSeat seat;
    seat.setTable(&table, 0);
    // The limits are 0 and 157, so both values lie one step outside. The text is matched as a
    // regular expression against the error output.
    EXPECT_DEATH(seat.submitCall(158), "0 <= call && call <= jsPointsPerRound");
    EXPECT_DEATH(seat.submitCall(-1), "0 <= call && call <= jsPointsPerRound");

    BareDiffSeat bare;
    bare.setTable(&table, 0);
    const SchieberMessageNotifyDiffNewGame start(0, rulesOf(1, false));
    const SchieberMessageNotifyNewRound round;
    const SchieberMessageNotifyDiffDeal deal(0, dealtHand(0), kTrump);
    // Malformed or untimely messages are ignored, so the seat must first be brought to a point
    // where both requests are valid: seat 0 leads and has its hand.
    bare.handleSchieberMessage(&start, 0);
    bare.handleSchieberMessage(&round, 0);
    bare.handleSchieberMessage(&deal, 0);
    const SchieberMessageRequestCall askCall;
    const SchieberMessageRequestCard askCard;
    EXPECT_DEATH(bare.handleSchieberMessage(&askCall, 0), "selectCall");
    EXPECT_DEATH(bare.handleSchieberMessage(&askCard, 0), "selectCard");
}

} // namespace
