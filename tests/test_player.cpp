/*
 * Drives one scripted seat through the message protocol of the card table and checks its answers,
 * its record of the game and the order of its hooks. A test sends messages with send(); the seat
 * updates its record, logs a hook and, on a request, takes the next scripted answer, which lands
 * in the recording table. An answer alone does not change the record: the test has to send the
 * matching notification back, as a referee would. A seat must be attached with seatAt() before it
 * can answer. The fixture is rebuilt for each test, so log, answers and table start empty.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "BadSchieberMessages.h"
#include "RecordingListener.h"
#include "SchieberMessage.h"
#include "ScriptedSeat.h"

namespace {

using namespace seatcases;

// The bytes of a record, to see that an ignored message changed nothing.
std::vector<unsigned char> bytesOf(const jsGame& game) {
    // The raw bytes include padding, so this compares one record with itself at two moments. Two
    // separate records with equal values could still differ here, and data behind a pointer would
    // not be seen.
    const auto* p = reinterpret_cast<const unsigned char*>(&game);
    return std::vector<unsigned char>(p, p + sizeof(jsGame));
}

// The test plays the referee: it talks to one scripted seat, which answers to
// a recording table.
class SeatTest : public ::testing::Test {
protected:
    ScriptedSeat seat;
    RecordingListener table;

    void seatAt(int s) { seat.setTable(&table, s); }
    // Callers mostly pass a temporary that dies at the end of the statement, so the seat has to
    // finish with the message during the call. The second argument says which seat is addressed;
    // here it is the seat's own number, while BadMessageTest may pass another.
    void send(const SchieberMessage& m) { seat.handleSchieberMessage(&m, seat.mPlayer); }
    const jsRound& round() const { return seat.game().getRound(); }

    // Members are initialised in declaration order, so seat and table must stay above scenes,
    // which is built from both. The lambda lets the scenes use the same send() path as the tests.
    SeatScenes<ScriptedSeat> scenes{seat, &table, [this](const SchieberMessage& m) { send(m); }};
    void startGame(int gameType, int first) { scenes.startGame(gameType, first); }
    void midTrick() { scenes.midTrick(); }
    void playRound() { scenes.playRound(); }
};

// ---- a whole exchange ----------------------------------------------------------

TEST_F(SeatTest, WholeRoundFromTheTable) {
    seatAt(1);
    // Seat 1 shifts, shows its Weis and plays whatever is legal.
    seat.answers = {ScriptedAnswer::shift(), ScriptedAnswer::offeredSuits()};
    // One answer for each of the nine cards in a hand. With the shift and the Weis that makes
    // eleven answers.
    for (int i = 0; i < 9; i++) seat.answers.push_back(ScriptedAnswer::legalCard());

    // The referee's own account, kept with the record operations.
    jsGame ref;
    // The referee's record gets the same steps as the seat, but by direct calls, so the two can be
    // compared at the end. Any message sent below needs its counterpart on ref.
    const jsRules rules = rulesOf(jsGameTypeSchieber);
    ref.newGame(1);
    ref.rules = rules;

    send(SchieberMessageNotifyNewGame(1, rules));
    send(SchieberMessageNotifyNewRound());
    ASSERT_TRUE(ref.startNewRound());
    for (int i = 0; i < 4; i++) {
        // Dealing begins with seat 1, the opener, and gives the order 1, 2, 3, 0, which the
        // expected hook log below repeats.
        const int p = (1 + i) % 4;
        send(SchieberMessageNotifyDeal(p, handOf(p)));
        ref.deal(p, handOf(p));
    }

    send(SchieberMessageRequestTrump());
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.message(0)->type, notifyShift);
    EXPECT_EQ(static_cast<const SchieberMessageNotifyShift*>(table.message(0))->player, 1);
    EXPECT_EQ(table.seat(0), 1);

    // The seat's shift so far exists only as an answer at the table. Echoing it applies it to the
    // record; the partner, seat 3, then chooses trump 2, while seat 1 still leads the first trick.
    send(SchieberMessageNotifyShift(1));
    ref.shift(1);
    send(SchieberMessageNotifyTrump(3, 2, -1, -1));
    ref.setTrump(3, 2, -1, -1);
    EXPECT_TRUE(round().shifted);
    EXPECT_EQ(round().trump, 2);
    EXPECT_EQ(round().getFirstPlayer(), 1);

    const jsSuits row = suitsWith({{2, 3, jsNoRank}});
    for (int n = 0; n < jsNumCards; n++) {
        const int p = ref.getPlayer();
        int card = jsNoCard;
        jsHand legal;
        // Legal cards come from the referee's record, not the seat's, so a seat whose record had
        // drifted would be caught playing a wrong card.
        getLegal(ref.getRound().Hands[p], legal, ref.getRound().trump, ref.getTrick());
        if (p == 1) {
            if (n == 0) {
                send(SchieberMessageRequestSuits());
                const auto* answer = table.lastOf<SchieberMessageNotifySuits>(notifySuits);
                ASSERT_NE(answer, nullptr);
                EXPECT_EQ(answer->player, 1);
                ASSERT_EQ(answer->suits.numSuits, 1);
                EXPECT_EQ(answer->suits.suits[0], row.suits[0]);
                // The value of the call is announced now, the row itself only before the fourth
                // card. suitCalls[1] keeps the 20.
                send(SchieberMessageNotifySuitValue(1, 20));
            }
            // The size before the request is also the index of the one message the request may
            // add, so the seat check below looks at the new answer.
            const std::size_t before = table.size();
            send(SchieberMessageRequestCard());
            ASSERT_EQ(table.size(), before + 1);
            const auto* answer = table.lastOf<SchieberMessageNotifyCard>(notifyCard);
            ASSERT_NE(answer, nullptr);
            EXPECT_EQ(answer->player, 1);
            EXPECT_EQ(table.seat(before), 1);
            card = answer->card;
            EXPECT_TRUE(legal.containsCard(card)) << card;
        } else {
            // The other three seats play the first legal card found; jsNoCard marks that none is
            // chosen yet.
            for (int c : legal.cards)
                if (c != jsNoCard && card == jsNoCard) card = c;
        }
        if (n == 3) { // the best Weis is shown before the fourth card
            send(SchieberMessageNotifySuits(1, row));
            ref.suit(1, row);
        }
        send(SchieberMessageNotifyCard(p, card));
        ref.playCard(p, card);
        if (ref.getTrick().isComplete()) {
            send(SchieberMessageNotifyEndTrick());
            ref.endTrick(true);
            // After the ninth trick no new one can start, so the referee's record stays at nine
            // tricks, as the seat's must.
            if (ref.canStartNewTrick()) ref.startNewTrick();
        }
    }
    // A team without a trick means the other one made the match: 0 tricks for team 0 gives 1. If
    // both took tricks the value is -1, and no bonus is added below.
    const int matchTeam = ref.getRound().numTricksOfTeam(0) == 0   ? 1
                          : ref.getRound().numTricksOfTeam(1) == 0 ? 0
                                                                   : -1;
    send(SchieberMessageNotifyEndRound(matchTeam));
    send(SchieberMessageNotifyEndGame());

    // The seat answered every request and nothing else.
    EXPECT_EQ(seat.unanswered(), 0);
    EXPECT_TRUE(seat.answers.empty());
    // One shift, one Weis and nine cards: 1 + 1 + 9 = 11.
    EXPECT_EQ(table.size(), 11u);
    EXPECT_EQ(table.countOf(notifyCard), 9u);

    // Its record followed the table.
    const jsGame& g = seat.game();
    EXPECT_EQ(round().numTricks, 9);
    EXPECT_EQ(round().numPlayed, 36);
    for (int p = 0; p < 4; p++) {
        // Playing empties Hands, while DealtHands keeps the nine cards as dealt.
        EXPECT_EQ(round().Hands[p].getNumCards(), 0);
        EXPECT_EQ(round().DealtHands[p].getNumCards(), 9);
    }
    for (int t = 0; t < 9; t++) EXPECT_EQ(round().trickWinner[t], ref.getRound().trickWinner[t]);
    EXPECT_EQ(round().suitCalls[1], 20);
    // Factor 2: the cards and the last trick twice, the row twice for team 1.
    const int match = matchTeam >= 0 ? 2 * rules.matchBonus : 0;
    // Without a match the teams share 2 * 157 + 2 * 20 = 354 points. The sum is checked apart from
    // the referee's points, so an error common to both records would still show.
    EXPECT_EQ(g.points[0] + g.points[1], 2 * 157 + 40 + match);
    EXPECT_EQ(g.points[0], ref.points[0]);
    EXPECT_EQ(g.points[1], ref.points[1]);

    // The hooks came in the table's order; the ninth trick opened no tenth.
    const std::vector<std::string> head = {"newGame", "newRound",      "deal 1",      "deal 2",
                                           "deal 3",  "deal 0",        "selectTrump", "shift",
                                           "trump 2", "selectSuits 1", "suitValue 1", "selectCard"};
    // Stops the test if the log is too short, because the loop indexes it by the length of head.
    ASSERT_GE(seat.log.size(), head.size());
    for (std::size_t i = 0; i < head.size(); i++) EXPECT_EQ(seat.log[i], head[i]) << i;
    std::vector<std::string> ends;
    for (const std::string& s : seat.log)
        if (s.rfind("endTrick", 0) == 0) ends.push_back(s);
    ASSERT_EQ(ends.size(), 9u);
    for (int t = 0; t < 9; t++) EXPECT_EQ(ends[t], "endTrick " + std::to_string(t + 1));
    EXPECT_EQ(seat.log[seat.log.size() - 2], "endRound " + std::to_string(matchTeam));
    EXPECT_EQ(seat.log.back(), "endGame");
}

TEST_F(SeatTest, NewGameStartsTheRecordAfresh) {
    seatAt(0);
    midTrick();
    jsRules coiffeur = rulesOf(jsGameTypeCoiffeur10);
    send(SchieberMessageNotifyNewGame(3, coiffeur));
    // The new game alone already gives one round; no NotifyNewRound is sent here. Rules and first
    // player come from the message, and the half-played trick is gone.
    EXPECT_EQ(seat.game().numRounds, 1);
    EXPECT_EQ(seat.game().rules.gameType, jsGameTypeCoiffeur10);
    EXPECT_EQ(round().getFirstPlayer(), 3);
    EXPECT_EQ(round().numPlayed, 0);
    EXPECT_EQ(seat.log.back(), "newGame");
}

TEST_F(SeatTest, DealOfAnotherSeatFillsItsHands) {
    seatAt(2);
    send(SchieberMessageNotifyNewGame(0, rulesOf(jsGameTypeSchieber)));
    send(SchieberMessageNotifyDeal(3, handOf(3)));
    EXPECT_EQ(seat.log.back(), "deal 3");
    for (int i = 0; i < 9; i++) {
        EXPECT_EQ(round().Hands[3].cards[i], kHands[3][i]);
        EXPECT_EQ(round().DealtHands[3].cards[i], kHands[3][i]);
    }
    // The seat's own hand stays empty, since only the named player receives the cards.
    EXPECT_EQ(round().Hands[2].getNumCards(), 0);
}

TEST_F(SeatTest, EndTrickHookRunsBeforeTheNextTrickOpens) {
    seatAt(2);
    midTrick();
    send(SchieberMessageNotifyCard(2, 14));
    send(SchieberMessageNotifyCard(3, 15));
    send(SchieberMessageNotifyEndTrick());
    // The log says 1 although the record already counts two tricks, which shows that the hook ran
    // first. The winner of the first trick, seat 3, leads the second.
    EXPECT_EQ(seat.log.back(), "endTrick 1");
    EXPECT_EQ(round().numTricks, 2);
    EXPECT_EQ(round().trickWinner[0], 3); // the Ober of colour 1
    EXPECT_EQ(round().tricks[1].firstPlayer, 3);
}

TEST_F(SeatTest, CoiffeurShiftSkipsAFinishedTeamAndComesBackAsBarrel) {
    seatAt(0);
    startGame(jsGameTypeCoiffeur8, 0);
    // Marks all eight variants as played for team 1, the team of seats 1 and 3, so that neither
    // seat has anything left to choose.
    for (int v = 0; v < 8; v++) seat.record().coiffeurPlayed[v][1] = true;

    send(SchieberMessageNotifyShift(0));
    EXPECT_EQ(round().getFirstPlayer(), 2); // past seat 1, whose team is done
    EXPECT_FALSE(round().barrel);
    send(SchieberMessageNotifyShift(2));
    // From seat 2 the shift would go to seat 3, also of the finished team, so it passes on to seat
    // 0, where it began. That return sets barrel.
    EXPECT_EQ(round().getFirstPlayer(), 0);
    EXPECT_TRUE(round().barrel);
    EXPECT_EQ(seat.log.back(), "shift");

    const auto before = bytesOf(seat.game());
    send(SchieberMessageNotifyShift(0)); // no further shift once barrel
    EXPECT_EQ(bytesOf(seat.game()), before);

    send(SchieberMessageNotifyTrump(0, 3, 3, -1));
    EXPECT_EQ(round().trump, 3);
    EXPECT_EQ(round().coiffeurVariant, 3);
    // The second index is the team: seat 0 used up variant 3 for team 0.
    EXPECT_TRUE(seat.game().coiffeurPlayed[3][0]);
}

TEST_F(SeatTest, SchieberVariantShiftKeepsTheFirstTrickWithTheShifter) {
    struct Case {
        const char* name;
        bool shift;
        int chooser;
        int leader;
    };
    const Case cases[] = {
        {"chosen at once", false, 3, 3},
        {"after a shift", true, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seatAt(1);
        send(SchieberMessageNotifyNewGame(0, rulesOf(jsGameTypeSchieberVariant)));
        if (c.shift) send(SchieberMessageNotifyShift(2));
        send(SchieberMessageNotifyTrump(c.chooser, 1, -1, -1));
        EXPECT_EQ(round().trump, 1);
        // The game opens with seat 0, yet the leader is 3 or 2: the chooser if nobody shifted,
        // otherwise the seat that shifted. In the second case seat 0 chooses and seat 2 leads.
        EXPECT_EQ(round().getFirstPlayer(), c.leader);
    }
}

TEST_F(SeatTest, SidiCallsFollowTheAuction) {
    seatAt(0);
    startGame(jsGameTypeSidi, 1);
    send(SchieberMessageNotifyTrump(1, 2, -1, 100));
    send(SchieberMessageNotifyTrump(2, -1, -1, jsSidiPass));
    send(SchieberMessageNotifyTrump(3, -1, -1, jsSidiPass));
    // Two passes after the bid of 100 do not settle the auction. The third one, the fourth call in
    // all, does, and the trump of the bid takes effect.
    EXPECT_EQ(round().trump, jsNoTrump);
    send(SchieberMessageNotifyTrump(0, -1, -1, jsSidiPass));
    EXPECT_EQ(round().trump, 2);
    EXPECT_EQ(round().sidiContract, 100);
    EXPECT_EQ(round().sidiContractPlayer, 1);
    EXPECT_EQ(round().getFirstPlayer(), 1);
    EXPECT_EQ(round().sidiNumCalls, 4);
}

TEST_F(SeatTest, SeatGoesOnAfterIgnoredMessages) {
    seatAt(2);
    midTrick();
    // Cards are numbered nine to a colour: 18 is in colour 2, 15 in colour 1 and 5 in colour 0.
    // Each of the three messages breaks a different rule, and none may use up the turn of seat 2.
    send(SchieberMessageNotifyCard(2, 18)); // must follow colour 1
    send(SchieberMessageNotifyCard(3, 15)); // not its turn
    send(SchieberMessageNotifyEndTrick());  // trick incomplete
    send(SchieberMessageNotifyCard(2, 5));  // the trump Under may take it
    EXPECT_EQ(round().tricks[0].cards[2], 5);
    EXPECT_EQ(seat.log.back(), "card 2 5");
    playRound();
    EXPECT_EQ(round().numPlayed, 36);
    const bool match = round().numTricksOfTeam(0) == 9 || round().numTricksOfTeam(1) == 9;
    // Here the points count once: 157 for the round, or 257 if one team took all nine tricks.
    EXPECT_EQ(seat.game().points[0] + seat.game().points[1], 157 + (match ? 100 : 0));
    send(SchieberMessageNotifyNewRound());
    EXPECT_EQ(seat.game().numRounds, 2);
    EXPECT_EQ(round().getFirstPlayer(), 1);
}

// ---- malformed and out-of-order messages -------------------------------------------

class BadMessageTest : public SeatTest, public ::testing::WithParamInterface<BadCase> {
protected:
    // Brings the seat to the point in the game at which the message of the case is wrong.
    void enter(Scene scene) { scenes.enter(scene); }
};

TEST_P(BadMessageTest, IsIgnored) {
    const BadCase& c = GetParam();
    SCOPED_TRACE(c.name);
    // Answers ready, in case a select hook were reached.
    for (int i = 0; i < 2; i++) seat.answers.push_back(ScriptedAnswer::legalCard());
    enter(c.scene);
    // The scene itself may leave messages and log entries, so the table is cleared and the
    // snapshots are taken only after it.
    table.clear();
    const auto before = bytesOf(seat.game());
    const std::size_t logged = seat.log.size();

    std::unique_ptr<SchieberMessage> m = c.make();
    // A seatArg of -2 addresses the message properly to this seat, so the fault lies in the
    // message or its timing; other values are passed on as the addressed seat.
    seat.handleSchieberMessage(m.get(), c.seatArg == -2 ? seat.mPlayer : c.seatArg);

    EXPECT_TRUE(bytesOf(seat.game()) == before);
    EXPECT_EQ(seat.log.size(), logged);
    if (seat.log.size() != logged) ADD_FAILURE() << "hook called: " << seat.log.back();
    EXPECT_EQ(table.size(), 0u);
}

// Each entry of badCases() runs as a test of its own, named by caseName, so the names must differ.
INSTANTIATE_TEST_SUITE_P(Messages, BadMessageTest, ::testing::ValuesIn(badCases()), caseName);

// ---- requests -----------------------------------------------------------------

TEST_F(SeatTest, RequestsReachTheSelectHooksInPlace) {
    seatAt(2);
    midTrick();
    seat.answers = {ScriptedAnswer::cardOf(14)};
    // The hook runs inside this call, so the answer is already at the table when send() returns.
    send(SchieberMessageRequestCard());
    EXPECT_EQ(seat.log.back(), "selectCard");
    const auto* answer = table.lastOf<SchieberMessageNotifyCard>(notifyCard);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->player, 2);
    EXPECT_EQ(answer->card, 14);
    EXPECT_EQ(table.seat(0), 2);
    // The answer is not applied until the table notifies it.
    EXPECT_EQ(round().tricks[0].cards[2], jsNoCard);
}

TEST_F(SeatTest, WeisRequestOffersTheHandsWeis) {
    seatAt(1);
    startGame(jsGameTypeSchieber, 1);
    send(SchieberMessageNotifyTrump(1, 0, -1, -1));
    send(SchieberMessageRequestSuits());
    // With no scripted answer the seat logs the request and sends nothing, but lastOffered keeps
    // the Weis it was given to choose from.
    EXPECT_EQ(seat.log.back(), "unanswered suits");
    ASSERT_EQ(seat.lastOffered.numSuits, 1);
    EXPECT_EQ(seat.lastOffered.suits[0], (jsSuit{2, 3, jsNoRank}));
    EXPECT_EQ(table.size(), 0u);
}

TEST_F(SeatTest, SubmitSendsWithTheOwnSeat) {
    seatAt(3);
    // No game has been opened: submitting needs only a table and a seat. The casts below depend on
    // the order of these four calls.
    seat.submitTrump(-1, -1, jsSidiDouble);
    seat.submitShift();
    seat.submitSuits(suitsWith({{8, 3, jsNoRank}}));
    seat.submitCard(17);
    ASSERT_EQ(table.size(), 4u);
    for (std::size_t i = 0; i < 4; i++) EXPECT_EQ(table.seat(i), 3);
    const auto& t = *static_cast<const SchieberMessageNotifyTrump*>(table.message(0));
    EXPECT_EQ(t.player, 3);
    EXPECT_EQ(t.trump, -1);
    EXPECT_EQ(t.points, jsSidiDouble);
    EXPECT_EQ(static_cast<const SchieberMessageNotifyShift*>(table.message(1))->player, 3);
    EXPECT_EQ(static_cast<const SchieberMessageNotifySuits*>(table.message(2))->suits.numSuits, 1);
    EXPECT_EQ(static_cast<const SchieberMessageNotifyCard*>(table.message(3))->card, 17);
}

// A seat that overrides no select hook.
class SilentSeat : public SchieberPlayer {
public:
    SilentSeat() : SchieberPlayer(Player::kindComputer) {}
};

TEST(SchieberPlayerDeath, ProgrammingErrorsOfTheSeat) {
    RecordingListener table;
    SilentSeat s;
    s.setTable(&table, 0);
    const SchieberMessageNotifyNewGame newGame(0, jsRules{});
    // The game is opened with seat 0 first, so that the trump request reaches the hook the seat
    // does not override.
    s.handleSchieberMessage(&newGame, 0);
    const SchieberMessageRequestTrump request;
    // EXPECT_DEATH runs the statement in a child process and matches its error output, so s is
    // unchanged for the checks that follow.
    EXPECT_DEATH(s.handleSchieberMessage(&request, 0), "selectTrump");
    // Trump -1 is accepted with jsSidiDouble in SubmitSendsWithTheOwnSeat, but not with -1 points.
    // Trump 10 is refused even with a bid of 100.
    EXPECT_DEATH(s.submitTrump(-1, -1, -1), "points > jsSidiMaxBid");
    EXPECT_DEATH(s.submitTrump(10, -1, 100), "points > jsSidiMaxBid");
    SilentSeat unseated;
    EXPECT_DEATH(unseated.submitCard(3), "mTable != nullptr");
}

} // namespace
