/*
 * Tests the referee of a four-seat card game, the DiffTableManager, by driving it step by step and
 * comparing the messages it hands out with the expected order and contents. Seats answer in one of
 * two ways: random players answer by themselves, so whole games can be walked through and
 * replayed, or silent tables leave each answer to the test, so single calls and cards can be
 * offered. A listener hears the game beside the seats, and its transcript is the yardstick for
 * order, replay and determinism. Replay tests record a live game, change, cut or save the record,
 * and feed it to a second table built with the same seeds. That second table must then end with
 * the same transcript and generator state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BlockText.h"
#include "CardNames.h"
#include "DiffHarness.h"
#include "DiffMessage.h"
#include "DiffRandomPlayer.h"
#include "DiffTableManager.h"
#include "GamePosition.h"
#include "RecordingListener.h"
#include "diffGame.h"
#include "jsGame.h"
#include "jsTrick.h"

namespace {

using namespace cardnames;

// ---- a table whose seats note every message they get ---------------------------

// The kind of a message with its seat, without the cards and values.
std::string kindOf(const SchieberMessage* msg) {
    // The type tag decides the cast, so a tag may only be paired with the struct that carries it.
    // Only deals, calls and cards add a seat; for example a call by seat 2 gives "call 2".
    switch (msg->type) {
    case notifyDiffNewGame:
        return "newGame";
    case notifyNewRound:
        return "newRound";
    case notifyDiffDeal:
        return "deal " +
               std::to_string(static_cast<const SchieberMessageNotifyDiffDeal*>(msg)->player);
    case requestCall:
        return "requestCall";
    case notifyCall:
        return "call " + std::to_string(static_cast<const SchieberMessageNotifyCall*>(msg)->player);
    case requestCard:
        return "requestCard";
    case notifyCard:
        return "card " + std::to_string(static_cast<const SchieberMessageNotifyCard*>(msg)->player);
    case notifyEndTrick:
        return "endTrick";
    case notifyDiffEndRound:
        return "endRound";
    case notifyEndGame:
        return "endGame";
    // A message the tests do not expect still gets a text, so it shows up as a difference in the
    // compared logs and does not vanish.
    default:
        return "type " + std::to_string(int(msg->type));
    }
}

// Notes "<receiver>: <kind>" in a shared log ('L' for the listener), keeps
// what it got, then hands the message on.
class Tap : public RecordingListener {
public:
    Tap(std::vector<std::string>& log, std::string name, SchieberMessageHandler* inner)
        : log(log), name(std::move(name)), inner(inner) {}
    void handleSchieberMessage(const SchieberMessage* msg, int player) override {
        // The line is noted before the message is handed on, so whatever the inner handler sets
        // off is logged after its cause.
        log.push_back(name + ": " + kindOf(msg));
        RecordingListener::handleSchieberMessage(msg, player);
        // The listener's Tap has no inner handler; it only records.
        if (inner != nullptr) inner->handleSchieberMessage(msg, player);
    }

private:
    std::vector<std::string>& log;
    std::string name;
    // Not owned: the handler behind the Tap has to outlive every message delivered to it.
    SchieberMessageHandler* inner;
};

// Four random players behind Taps, plus a listening Tap, all writing to one log, so the order
// between receivers can be compared and not just the order within each.
struct TappedTable {
    std::unique_ptr<DiffTableManager> referee = std::make_unique<DiffTableManager>();
    std::unique_ptr<DiffRandomPlayer> players[4];
    std::unique_ptr<Tap> seats[4];
    std::vector<std::string> log;
    Tap listener{log, "L", nullptr};

    // Each flag is passed on to setPlayer and makes the seat a see-all one, which gets the deals
    // of all four seats. Without an argument every seat sees only its own deal.
    explicit TappedTable(const bool (&trusted)[4] = {false, false, false, false}) {
        for (int p = 0; p < 4; p++) {
            players[p] = std::make_unique<DiffRandomPlayer>(40 + p);
            seats[p] = std::make_unique<Tap>(log, std::to_string(p), players[p].get());
            referee->setPlayer(p, seats[p].get(), trusted[p]);
            // The player is tied to the referee itself and not to its Tap, so the log holds what
            // seats and listener receive, never the answers a player gives.
            players[p]->setTable(referee.get(), p);
        }
        referee->addListener(&listener);
    }

    // The log so far; the log starts afresh.
    std::vector<std::string> take() {
        // Clearing along with the copy lets a test compare one step at a time: the next call
        // returns only what came after this one.
        std::vector<std::string> out = log;
        log.clear();
        return out;
    }
};

// Every seat and then the listener.
void broadcast(std::vector<std::string>& out, const std::string& kind) {
    // The order is part of what is tested: seats 0 to 3 by number, whoever leads, then the
    // listener.
    for (int p = 0; p < 4; p++) out.push_back(std::to_string(p) + ": " + kind);
    out.push_back("L: " + kind);
}

// Expected lines for a table without see-all seats, where a deal goes to its own seat and the
// listener. Deals run from the first player on: with first = 1 they read "1: deal 1", "L: deal 1",
// then seats 2, 3 and 0.
std::vector<std::string> startOfRound(int first, bool withNewGame) {
    std::vector<std::string> out;
    if (withNewGame) broadcast(out, "newGame");
    broadcast(out, "newRound");
    for (int i = 0; i < 4; i++) {
        const std::string p = std::to_string((first + i) % 4);
        out.push_back(p + ": deal " + p);
        out.push_back("L: deal " + p);
    }
    return out;
}

// Steps until the listener has heard an end of round; the log of those steps.
std::vector<std::string> playToEndOfRound(TappedTable& t) {
    // The count at entry is the mark to pass, so the function also works when earlier rounds have
    // already ended.
    const std::size_t rounds = t.listener.countOf(notifyDiffEndRound);
    // The cap of 1000 steps turns a referee that no longer advances into a failed comparison
    // instead of an endless loop. The step that ends a round runs to its end, so the log may
    // already hold the start of the next round.
    for (int steps = 0; steps < 1000 && t.listener.countOf(notifyDiffEndRound) == rounds; steps++)
        t.referee->processMessages();
    return t.take();
}

TEST(DiffReferee, HiddenCallsAreAskedTogetherAndShownAtTheRoundsEnd) {
    TappedTable t;
    t.referee->setSeed(5);
    t.referee->startGame(diffRulesOf(2, false), 1);
    std::vector<std::string> expected = startOfRound(1, true);
    // Hidden calls are requested in seat order 0 to 3, although seat 1 leads and the deals began
    // there.
    for (int p = 0; p < 4; p++) expected.push_back(std::to_string(p) + ": requestCall");
    EXPECT_EQ(t.take(), expected);

    // One step books the four calls, each to its seat and the listener only.
    t.referee->processMessages();
    expected.clear();
    for (int p = 0; p < 4; p++) {
        expected.push_back(std::to_string(p) + ": call " + std::to_string(p));
        expected.push_back("L: call " + std::to_string(p));
    }
    expected.push_back("1: requestCard");
    EXPECT_EQ(t.take(), expected);

    // After the last trick the calls go to the seats that have not seen them;
    // the same step deals the next round, led by the next seat.
    std::vector<std::string> step = playToEndOfRound(t);
    std::vector<std::string> end = {"L: endTrick"};
    // Each seat has seen only its own call so far, so every call goes to the three others: twelve
    // lines. The listener heard all four when they were booked and gets no repeat.
    for (int c = 0; c < 4; c++)
        for (int s = 0; s < 4; s++)
            if (s != c) end.push_back(std::to_string(s) + ": call " + std::to_string(c));
    broadcast(end, "endRound");
    for (const std::string& line : startOfRound(2, false)) end.push_back(line);
    for (int p = 0; p < 4; p++) end.push_back(std::to_string(p) + ": requestCall");
    // The comparison below steps back end.size() lines from the end of the log, which is only
    // valid if the log is at least that long.
    ASSERT_GE(step.size(), end.size());
    EXPECT_EQ(std::vector<std::string>(step.end() - end.size(), step.end()), end);

    // The last round ends the game.
    t.referee->processMessages();
    step = playToEndOfRound(t);
    // back() must not be called on an empty log, hence the assertion before it.
    ASSERT_FALSE(step.empty());
    EXPECT_EQ(step.back(), "L: endGame");
    EXPECT_TRUE(t.referee->isFinished());
}

TEST(DiffReferee, OpenCallsAlternateWithTheirRequestsFromTheFirstPlayerOn) {
    TappedTable t;
    t.referee->setSeed(5);
    t.referee->startGame(diffRulesOf(1, true), 2);
    std::vector<std::string> expected = startOfRound(2, true);
    expected.push_back("2: requestCall");
    EXPECT_EQ(t.take(), expected);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        // With first player 2 the callers are 2, 3, 0 and 1.
        const int caller = (2 + i) % 4;
        EXPECT_EQ(t.referee->getState(), waitingForCall);
        t.referee->processMessages();
        expected.clear();
        broadcast(expected, "call " + std::to_string(caller));
        // The step that books a call also sends the next request. After caller 2 it asks seat 3,
        // and so on; after the fourth call, by seat 1, it asks the first player, seat 2, for a
        // card.
        expected.push_back(i < 3 ? std::to_string((caller + 1) % 4) + ": requestCall"
                                 : "2: requestCard");
        EXPECT_EQ(t.take(), expected);
    }
    // Nothing is repeated at the end of the round.
    std::vector<std::string> round = playToEndOfRound(t);
    // The tail leaves no room for a call line between the last endTrick and endRound, which is how
    // a repeated call would show.
    std::vector<std::string> tail;
    broadcast(tail, "endTrick");
    broadcast(tail, "endRound");
    broadcast(tail, "endGame");
    ASSERT_GE(round.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(round.end() - tail.size(), round.end()), tail);
    EXPECT_TRUE(t.referee->isFinished());
}

// Per round, a see-all seat gets every deal and every call once, any other seat
// its own deal and every call once; each with its own number as the seat.
TEST(DiffReferee, DealsAndCallsReachEachSeatOnce) {
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open calls" : "hidden calls");
        // Two seats of each kind at the same table, so a deal sent to the wrong kind of seat is
        // noticed either way.
        const bool trusted[4] = {true, false, true, false};
        TappedTable t(trusted);
        t.referee->setSeed(8);
        t.referee->startGame(diffRulesOf(3, open), 3);
        for (int steps = 0; steps < 10000 && !t.referee->isFinished(); steps++)
            t.referee->processMessages();
        ASSERT_TRUE(t.referee->isFinished());
        for (int p = 0; p < 4; p++) {
            SCOPED_TRACE("seat " + std::to_string(p));
            int deals[4] = {}, calls[4] = {};
            int rounds = 0;
            // Tests the counts of the round just finished and sets them back to zero for the next
            // one.
            auto check = [&] {
                for (int s = 0; s < 4; s++) {
                    // The conditional takes the whole "or" as its condition: 1 for a see-all seat
                    // or the seat's own deal, otherwise 0.
                    EXPECT_EQ(deals[s], trusted[p] || s == p ? 1 : 0) << "deal " << s;
                    EXPECT_EQ(calls[s], 1) << "call " << s;
                    deals[s] = calls[s] = 0;
                }
            };
            for (const auto& e : t.seats[p]->received) {
                EXPECT_EQ(e.player, p);
                // A new round closes the one before it, so the first newRound checks nothing.
                // Hidden calls shown at a round's end arrive before the next newRound and so count
                // for the right round.
                if (e.msg->type == notifyNewRound && rounds++ > 0) check();
                if (e.msg->type == notifyDiffDeal)
                    deals[static_cast<const SchieberMessageNotifyDiffDeal&>(*e.msg).player]++;
                if (e.msg->type == notifyCall)
                    calls[static_cast<const SchieberMessageNotifyCall&>(*e.msg).player]++;
            }
            // No newRound follows the last round, so its counts are checked here.
            check();
            EXPECT_EQ(rounds, 3);
        }
        // The listener holds no seat and is addressed as -1.
        for (const auto& e : t.listener.received) EXPECT_EQ(e.player, -1);
        // Three rounds of four deals; the listener gets each once, also with see-all seats at the
        // table. The same sum holds for the calls.
        EXPECT_EQ(t.listener.countOf(notifyDiffDeal), 12u);
        EXPECT_EQ(t.listener.countOf(notifyCall), 12u);
    }
}

// ---- whole games ----------------------------------------------------------------

// Walks a listener's transcript through the message order of a whole game with
// computer seats; the empty text when it fits.
std::string checkGame(const RecordingListener& l, const diffRules& rules, int firstPlayer) {
    // The index i is the one cursor through the transcript; each section leaves it on the first
    // message it has not consumed.
    const std::size_t n = l.size();
    std::size_t i = 0;
    // Past the end this yields noMessage, which matches no expected type, so a transcript that is
    // too short is reported before message() is asked for an entry that is not there.
    auto type = [&](std::size_t k) { return k < n ? l.message(k)->type : noMessage; };
    auto where = [&](const std::string& what) { return what + " at " + std::to_string(i); };
    if (type(i) != notifyDiffNewGame) return where("no newGame first");
    const auto* ng = static_cast<const SchieberMessageNotifyDiffNewGame*>(l.message(i++));
    if (ng->firstPlayer != firstPlayer || ng->rules.numRounds != rules.numRounds)
        return where("newGame fields");
    for (int r = 0; r < rules.numRounds; r++) {
        // The lead moves on one seat per round: with first player 3, round 1 is led by seat 0.
        const int first = (firstPlayer + r) % 4;
        if (type(i++) != notifyNewRound) return where("newRound expected");
        // Four hands of nine cards with no card seen twice make up the whole deck of 36, so no
        // separate test for missing cards is needed.
        bool dealt[36] = {};
        int trump = -1;
        for (int d = 0; d < 4; d++, i++) {
            if (type(i) != notifyDiffDeal) return where("deal expected");
            const auto* m = static_cast<const SchieberMessageNotifyDiffDeal*>(l.message(i));
            if (m->player != (first + d) % 4) return where("deal out of turn");
            // The first deal of the round sets the trump and the other three must name the same
            // one.
            if (d == 0) trump = m->trump;
            if (m->trump != trump || !jsIsColorTrump(trump)) return where("trump");
            if (m->hand.getNumCards() != 9) return where("hand size");
            // A hand's array can have empty slots, which are skipped. The count of nine was tested
            // above.
            for (int c : m->hand.cards)
                if (c != jsNoCard) {
                    // The range test comes first because the card is used as an index into dealt.
                    if (!jsIsCard(c) || dealt[c]) return where("card dealt twice");
                    dealt[c] = true;
                }
            // The dealer is the seat before the first player, three places after it. The test
            // relies on slot 8 holding the ninth card in dealing order.
            if (m->player == (first + 3) % 4 && jsColorOf(m->hand.cards[8]) != trump)
                return where("the dealer's ninth card is no trump");
        }
        int calls[4] = {-1, -1, -1, -1};
        for (int k = 0; k < 4; k++, i++) {
            if (type(i) != notifyCall) return where("call expected");
            const auto* m = static_cast<const SchieberMessageNotifyCall*>(l.message(i));
            // Open calls run from the first player on, hidden ones are booked by seat number. With
            // first = 2 the open order is 2, 3, 0, 1 and the hidden one 0, 1, 2, 3.
            const int seat = rules.openCalls ? (first + k) % 4 : k;
            if (m->player != seat) return where("call out of turn");
            if (!isValidDiffCall(m->call)) return where("call out of range");
            calls[seat] = m->call;
        }
        // The trick is rebuilt from the card messages to work out independently who must lead
        // next. The leader is set after clear(), here and after each trick.
        jsTrick trick;
        trick.clear();
        trick.firstPlayer = first;
        for (int c = 0; c < 36; c++, i++) {
            if (type(i) != notifyCard) return where("card expected");
            const auto* m = static_cast<const SchieberMessageNotifyCard*>(l.message(i));
            // Turns count from the leader of the current trick, not of the round. If seat 3 won
            // the last trick, the cards come from 3, 0, 1 and 2.
            if (m->player != (trick.firstPlayer + c % 4) % 4) return where("card out of turn");
            if (!jsIsCard(m->card)) return where("card out of range");
            trick.cards[m->player] = m->card;
            if (c % 4 != 3) continue;
            // Only the fourth card of a trick gets here. The ++i moves from that card to the
            // endTrick message and the loop's own i++ then moves past it. For c = 7 this closes
            // trick 7 / 4 = 1.
            if (type(++i) != notifyEndTrick) return where("endTrick expected");
            const int winner = getWinner(trick, trump, c / 4);
            trick.clear();
            trick.firstPlayer = winner;
        }
        if (type(i) != notifyDiffEndRound) return where("endRound expected");
        const auto* end = static_cast<const SchieberMessageNotifyDiffEndRound*>(l.message(i++));
        // The end of the round must repeat the calls as they were booked earlier in it.
        for (int s = 0; s < 4; s++)
            if (end->call[s] != calls[s]) return where("endRound calls");
    }
    if (type(i++) != notifyEndGame) return where("endGame expected");
    if (i != n) return where("messages after endGame");
    return "";
}

TEST(DiffReferee, WholeSeededGamesKeepTheOrderAndTheTotals) {
    for (bool open : {false, true}) {
        for (uint64_t seed = 1; seed <= 4; seed++) {
            SCOPED_TRACE(std::string(open ? "open" : "hidden") + " seed " + std::to_string(seed));
            // Seeds 1 to 4 give games of 3 to 6 rounds, and the first players below are 1, 2, 3
            // and 0, so every seat opens one game with open and one with hidden calls.
            const diffRules rules = diffRulesOf(int(2 + seed), open, 10, 20, true);
            const int first = int(seed % 4);
            DiffRandomTable table(seed * 31);
            table.start(rules, first, seed);
            ASSERT_TRUE(table.run());
            EXPECT_EQ(checkGame(table.listener, rules, first), "");

            // Plain pointers into the messages the listener keeps; they are valid as long as the
            // table and its transcript are left alone.
            std::vector<const SchieberMessageNotifyDiffEndRound*> ends;
            for (const auto& e : table.listener.received)
                if (e.msg->type == notifyDiffEndRound)
                    ends.push_back(
                        static_cast<const SchieberMessageNotifyDiffEndRound*>(e.msg.get()));
            // The rounds below index ends by round number, so there has to be exactly one message
            // per round.
            ASSERT_EQ(int(ends.size()), rules.numRounds);
            for (int p = 0; p < 4; p++) {
                SCOPED_TRACE("seat " + std::to_string(p));
                // Every seat keeps a record of its own from the messages it got, so all four
                // records are checked against the referee's figures.
                const diffGame& g = table.seats[p]->getGame();
                ASSERT_EQ(g.numRounds, rules.numRounds);
                int64_t totals[4] = {0, 0, 0, 0};
                for (int r = 0; r < g.numRounds; r++) {
                    const diffRound& round = g.rounds[r];
                    EXPECT_TRUE(round.isComplete());
                    EXPECT_EQ(round.getFirstPlayer(), (first + r) % 4);
                    int sum = 0;
                    for (int s = 0; s < 4; s++) {
                        sum += round.points[s];
                        EXPECT_EQ(round.call[s], ends[r]->call[s]);
                        // The referee reckons as the records do.
                        EXPECT_EQ(ends[r]->diff[s], round.penaltyOf(s, rules)) << "round " << r;
                        // The messages carry the penalty of one round; adding them up here checks
                        // the running total the record keeps after each round.
                        totals[s] += ends[r]->diff[s];
                        EXPECT_EQ(round.totalDiff[s], totals[s]);
                    }
                    // A round of this card game is worth 157 points: 152 in the cards and 5 for
                    // the last trick. The four seats share all of it.
                    EXPECT_EQ(sum, 157);
                }
                for (int s = 0; s < 4; s++) EXPECT_EQ(g.totalDiff[s], totals[s]);
            }
            // The referee's view shows the penalty of the last round alone, not the sum over the
            // game.
            for (int s = 0; s < 4; s++)
                EXPECT_EQ(table.referee->getView(s).fPenalty, ends.back()->diff[s]);
        }
    }
}

// The record of seat 0 of a game played with see-all seats.
std::unique_ptr<diffGame> playedRecord(const diffRules& rules, int first, uint64_t seed,
                                       DiffRandomTable& live) {
    // The table comes from the caller, who later compares its transcript and generator state with
    // those of the replay. See-all seats are needed because otherwise seat 0's record would hold
    // only its own hand.
    live.start(rules, first, seed);
    // An EXPECT, since gtest's fatal assertions can only be used in functions that return void.
    EXPECT_TRUE(live.run());
    auto copy = live.seats[0]->getGame().clone();
    // clone() returns a pointer to the base class. release() gives up ownership and the new
    // pointer takes it at once, so the copy has one owner throughout. The cast holds because the
    // cloned object is a diffGame.
    return std::unique_ptr<diffGame>(static_cast<diffGame*>(copy.release()));
}

TEST(DiffReferee, SavedGameReplaysToTheSameMessagesAndSeed) {
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open calls" : "hidden calls");
        const uint64_t seed = 17;
        DiffRandomTable live(3, true);
        const auto record = playedRecord(diffRulesOf(3, open, 5, 5, true), 1, seed, live);

        // The record goes through its text form first, so a field lost in writing or reading shows
        // up as a different replay.
        const std::string text = writtenText([&](TextFileWriter& w) { record->write(w, 0); });
        diffGame loaded;
        ASSERT_TRUE(readBlock(text, "DiffGame", [&](TextFileReader& r) { return loaded.read(r); }));

        // Built with the same arguments as the live table, so a difference in the results comes
        // from the record or the replay and not from the setup.
        DiffRandomTable again(3, true);
        ASSERT_TRUE(again.replay(loaded, seed));
        EXPECT_TRUE(again.referee->isFinished());
        EXPECT_EQ(diffTranscript(again.listener), diffTranscript(live.listener));
        // Equal messages alone would not show that the replay consumed the same random numbers;
        // the generator's state does.
        EXPECT_EQ(again.referee->getSeed(), live.referee->getSeed());
        const std::string replayed =
            writtenText([&](TextFileWriter& w) { again.seats[0]->getGame().write(w, 0); });
        // The record built up during the replay must give the same text as the one that was
        // loaded, which closes the circle.
        EXPECT_EQ(replayed, text);
    }
}

// The number of cards played before a position. With 36 cards in each earlier round, round 2,
// trick 3, card 1 gives 72 + 12 + 1 = 85.
int cardsBefore(const diffGame& record, const GamePosition& pos) {
    int n = 0;
    for (int r = 0; r < pos.round; r++) n += record.rounds[r].currentCard;
    return n + 4 * pos.trick + pos.card;
}

// The record cut at a position and replayed by a fresh referee, then played on
// live by the same seats, repeats the game and leaves the generator in the same
// state: a replayed round draws what a live one draws.
TEST(DiffReferee, ReplayOfTheRecordCutAtAPositionRepeatsTheGame) {
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open calls" : "hidden calls");
        const uint64_t seed = 23;
        DiffRandomTable live(6, true);
        const auto record = playedRecord(diffRulesOf(4, open), 2, seed, live);
        const std::vector<std::string> expected = diffTranscript(live.listener);

        GamePosition pos;
        pos.reset();
        DiffRandomTable again(6, true);
        do {
            // Every card of the first and the last round, the start of the others.
            if (pos.round >= 1 && pos.round < 3 && (pos.trick != 0 || pos.card != 0)) continue;
            SCOPED_TRACE("position " + std::to_string(pos.round) + " " + std::to_string(pos.trick) +
                         " " + std::to_string(pos.card));
            std::unique_ptr<Game> cut = record->clone();
            // truncate() changes the game, so each position works on a clone and the full record
            // stays intact.
            cut->truncate(pos);
            // One table serves all positions and has to forget the previous game before the next
            // replay.
            again.clear();
            ASSERT_TRUE(again.replay(*cut, seed));
            // Counted before run(): the replay must stop exactly at the cut, neither dropping a
            // recorded card nor playing one beyond it.
            EXPECT_EQ(int(again.listener.countOf(notifyCard)), cardsBefore(*record, pos));
            // From here on the seats decide for themselves, and the game has to continue as the
            // live one did.
            ASSERT_TRUE(again.run());
            ASSERT_EQ(diffTranscript(again.listener), expected);
            ASSERT_EQ(again.referee->getSeed(), live.referee->getSeed());
        } while (pos.stepForward(*record));
    }
}

void duplicateDealtCard(diffGame& g) {
    // Seat 0 gets a card that seat 1 also holds, while its own first card drops out of the deck.
    // Both hands still count nine cards, so the size alone does not give it away.
    g.rounds[1].DealtHands[0].cards[0] = g.rounds[1].DealtHands[1].cards[0];
}
void tenCardHand(diffGame& g) {
    // One card moves from seat 1 to the tenth slot of seat 0, leaving hands of ten and eight.
    // Every card is still dealt exactly once, so only the hand sizes are wrong.
    jsHand& from = g.rounds[1].DealtHands[1];
    g.rounds[1].DealtHands[0].cards[9] = from.cards[0];
    from.cards[0] = jsNoCard;
}
void dealtCardOutOfRange(diffGame& g) {
    // Cards run from 0 to 35.
    g.rounds[1].DealtHands[2].cards[3] = 40;
}
void trumpOutOfRange(diffGame& g) {
    g.rounds[1].trump = 4;
}
void noTrumpWithHands(diffGame& g) {
    // The hands stay in place, so the round has cards dealt but names no trump for them.
    g.rounds[1].trump = -1;
}
void cardOutOfRange(diffGame& g) {
    g.rounds[0].tricks[2].cards[1] = 40;
}
void cardOfAnotherSeat(diffGame& g) {
    jsTrick& t = g.rounds[0].tricks[1];
    // The seat after the leader is given the leader's card, a valid card number that was dealt to
    // someone else and already lies in the same trick.
    t.cards[(t.firstPlayer + 1) % 4] = t.cards[t.firstPlayer];
}
void callAbove157(diffGame& g) {
    g.rounds[1].call[2] = 200;
}
void callBelowMinusOne(diffGame& g) {
    // Below -1, which the views use for a call that is not shown.
    g.rounds[0].call[3] = -7;
}
void noRounds(diffGame& g) {
    g.numRounds = 0;
}
void tooManyRounds(diffGame& g) {
    g.numRounds = 101;
}
void firstRoundWithoutTrick(diffGame& g) {
    g.rounds[0].numTricks = 0;
}
void firstTrickWithoutLeader(diffGame& g) {
    g.rounds[0].tricks[0].firstPlayer = -1;
}
void noRoundsInTheRules(diffGame& g) {
    // The number of rounds stands both in the game and in its rules. The corruptions change one
    // and leave the other, so each has to be checked on its own.
    g.rules.numRounds = 0;
}
void roundsAbove100InTheRules(diffGame& g) {
    g.rules.numRounds = 101;
}
void threePlayers(diffGame& g) {
    g.rules.numPlayers = 3;
}

struct CorruptCase {
    const char* name;
    void (*corrupt)(diffGame&);
    bool starts; // initReplayMode takes the record
};

// Cases marked true have a flaw the replay meets only on its way, in round 0 or round 1; it gets
// as far as the last sound decision. Cases marked false are refused as a whole, before a single
// message goes out.
const CorruptCase corruptCases[] = {
    {"dealt card twice", duplicateDealtCard, true},
    {"dealt hand of ten cards", tenCardHand, true},
    {"dealt card out of range", dealtCardOutOfRange, true},
    {"trump out of range", trumpOutOfRange, true},
    {"no trump beside the hands", noTrumpWithHands, true},
    {"card out of range", cardOutOfRange, true},
    {"card of another seat", cardOfAnotherSeat, true},
    {"call above 157", callAbove157, true},
    {"call below -1", callBelowMinusOne, true},
    {"no round", noRounds, false},
    {"101 rounds", tooManyRounds, false},
    {"first round without a trick", firstRoundWithoutTrick, false},
    {"first trick without a leader", firstTrickWithoutLeader, false},
    {"rules of no round", noRoundsInTheRules, false},
    {"rules of 101 rounds", roundsAbove100InTheRules, false},
    {"rules of three players", threePlayers, false},
};

// A recorded decision that a live one could not be ends the replay there and
// the seat is asked: the same seats then play the same game.
TEST(DiffReferee, CorruptRecordsEndTheReplayCleanly) {
    const uint64_t seed = 29;
    DiffRandomTable live(9, true);
    const auto record = playedRecord(diffRulesOf(3, false), 1, seed, live);
    for (const CorruptCase& c : corruptCases) {
        SCOPED_TRACE(c.name);
        // Each case spoils a fresh copy, so the flaws do not add up and the record stays good.
        diffGame corrupt = *record;
        c.corrupt(corrupt);
        DiffRandomTable again(9, true);
        ASSERT_EQ(again.replay(corrupt, seed), c.starts);
        if (!c.starts) {
            // A refused record must leave the referee as it was: still waiting for a start and
            // with nothing sent.
            EXPECT_EQ(again.referee->getState(), waitingForStart);
            EXPECT_EQ(again.listener.size(), 0u);
            continue;
        }
        // The replay has already ended when replay() returns, but the game has not: the referee
        // waits for live answers, which run() lets the seats give.
        EXPECT_FALSE(again.referee->inReplayMode());
        EXPECT_FALSE(again.referee->isFinished());
        ASSERT_TRUE(again.run());
        EXPECT_EQ(diffTranscript(again.listener), diffTranscript(live.listener));
        EXPECT_EQ(again.referee->getSeed(), live.referee->getSeed());
    }
    DiffRandomTable again(9, true);
    // A record of another game type is refused too, although replay() accepts any Game.
    jsGame schieber;
    EXPECT_FALSE(again.replay(schieber, seed));
}

// The penalties of a replayed round whose calls are set against its points:
// the exact bonus for every seat, the call bonus only with open calls and only
// for the seat that calls last.
TEST(DiffReferee, PenaltiesFollowTheOneReckoning) {
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open calls" : "hidden calls");
        const diffRules rules = diffRulesOf(1, open, 15, 25, true);
        DiffRandomTable live(12, true);
        auto record = playedRecord(rules, 1, 31, live);
        diffRound& round = record->rounds[0];

        struct Case {
            const char* name;
            int offset; // call = points + offset
        };
        const Case cases[] = {{"exact calls", 0}, {"every call 10 above", 10}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            for (int s = 0; s < 4; s++) {
                // Only the calls change. The cards stay as recorded, so the replay reaches the
                // same points and the difference from each call is known in advance.
                round.call[s] = round.points[s] + c.offset;
                // An invalid call would end the replay before the round's end, so the raised calls
                // have to stay within 157.
                ASSERT_TRUE(isValidDiffCall(round.call[s]));
            }
            DiffRandomTable again(12, true);
            ASSERT_TRUE(again.replay(*record, 31));
            const auto* end =
                again.listener.lastOf<SchieberMessageNotifyDiffEndRound>(notifyDiffEndRound);
            // The pointer is used for every seat below, so a replay without an end of round has to
            // stop the test here.
            ASSERT_NE(end, nullptr);
            // Seat 0 calls last after first player 1; the calls add up to 157 + 4 * offset.
            const int callBonus = open ? 4 * c.offset / 5 : 0;
            // With every call 10 above, the calls add up to 197, which is 40 too many, and 40 / 5
            // gives a call bonus of 8. Seat 0 then has 10 - 8 = 2 with open calls and 10 with
            // hidden ones; the other seats have 10 in both.
            for (int s = 0; s < 4; s++) {
                SCOPED_TRACE(s);
                int expected = c.offset;
                if (c.offset == 0) expected -= rules.bonus;
                // Zero points are not enough for the null-trick bonus, since a trick can be won
                // that is worth nothing. It comes on top of the exact bonus.
                if (c.offset == 0 && round.points[s] == 0 && !round.wonTrick(s))
                    expected -= rules.bonusNullTrick;
                if (s == 0) expected -= callBonus;
                EXPECT_EQ(end->call[s], round.call[s]);
                EXPECT_EQ(end->diff[s], expected);
                EXPECT_EQ(end->diff[s], round.penaltyOf(s, rules));
            }
        }
    }
}

// The deck's last card, always a trump, is the dealer's ninth card (the dealer sits before the
// first player); a seed deals alike.
TEST(DiffReferee, DealersNinthCardIsATrumpAndASeedDealsAlike) {
    for (uint64_t seed = 1; seed <= 30; seed++) {
        SCOPED_TRACE(seed);
        const int first = int(seed % 4);
        // Two separate tables with the same seed show that a deal depends on the seed and the
        // first player and on nothing left over from another table.
        DiffSilentTable a, b;
        a.start(diffRulesOf(1, false), first, seed);
        b.start(diffRulesOf(1, false), first, seed);
        EXPECT_EQ(diffTranscript(a.listener), diffTranscript(b.listener));
        // Points into the transcript of table a and is found by seat, because the dealer's hand
        // goes out last and not at a fixed seat number.
        const SchieberMessageNotifyDiffDeal* deal = nullptr;
        for (const auto& e : a.listener.received)
            if (e.msg->type == notifyDiffDeal &&
                static_cast<const SchieberMessageNotifyDiffDeal&>(*e.msg).player == (first + 3) % 4)
                deal = static_cast<const SchieberMessageNotifyDiffDeal*>(e.msg.get());
        ASSERT_NE(deal, nullptr);
        EXPECT_EQ(jsColorOf(deal->hand.cards[8]), deal->trump);
    }
}

// Over many seeded deals with every seat dealing in turn, no seat holds more trumps than the
// others: 9 trumps a round, 2.25 a seat.
TEST(DiffReferee, EverySeatHoldsAsManyTrumpsOnAverage) {
    constexpr int kDeals = 2000;
    double trumps[4] = {};
    for (int k = 0; k < kDeals; k++) {
        DiffSilentTable table;
        // k % 4 lets each seat lead, and so each seat deal, 500 of the 2000 rounds. The dealer's
        // sure trump is thereby spread evenly; with a fixed first player it would favour one seat.
        table.start(diffRulesOf(1, false), k % 4, 1000 + k);
        for (const auto& e : table.listener.received) {
            if (e.msg->type != notifyDiffDeal) continue;
            const auto& deal = static_cast<const SchieberMessageNotifyDiffDeal&>(*e.msg);
            for (int c : deal.hand.cards)
                if (c != jsNoCard && jsColorOf(c) == deal.trump) trumps[deal.player] += 1;
        }
    }
    // One seat's count has a deviation near 1.2 a deal: 0.15 is about six standard errors.
    for (int p = 0; p < 4; p++) {
        SCOPED_TRACE(p);
        // In whole cards, each seat may hold 4500 trumps give or take 300. The standard error is
        // 1.2 / sqrt(2000), about 0.027 a deal. The seeds are fixed, so the result is the same on
        // every run.
        EXPECT_NEAR(trumps[p] / kDeals, 2.25, 0.15);
    }
}

// ---- the intake -----------------------------------------------------------------

// A first round with trump Schilte, every card c held by seat c % 4, calls of
// 40 and seat 0's lead of the Eichle six: seat 1, who holds Eichle, is asked
// for its card.
void askSeat1ForACard(DiffSilentTable& t) {
    diffGame g;
    g.init(diffRulesOf(2, false), 0);
    diffRound& round = g.getRound();
    round.trump = Schilte;
    // Gives nine cards to each seat, and neighbouring cards of a colour to neighbouring seats, so
    // that every seat can follow any lead.
    for (int c = 0; c < 36; c++) round.DealtHands[c % 4].addCard(c);
    for (int s = 0; s < 4; s++) {
        round.call[s] = 40;
        // The record holds the hands as dealt and the current hands, and both are filled.
        g.hands[s] = round.DealtHands[s];
    }
    round.tricks[0].cards[0] = E6;
    // Tells the record that one card has been played; the replay ends behind it and the next seat
    // is asked live.
    round.currentCard = 1;
    // The table is used for several cases in a row, so the game before has to be cleared away
    // before a new one can start.
    t.referee->reset(false);
    t.listener.clear();
    t.referee->setSeed(3);
    ASSERT_TRUE(t.referee->initReplayMode(g));
    // Single steps, so the loop stops as soon as the replay is over; the limit of 100 keeps a
    // stuck replay from hanging the test.
    for (int steps = 0; t.referee->inReplayMode() && steps < 100; steps++)
        t.referee->processMessage();
    ASSERT_EQ(t.referee->getState(), waitingForCard);
    ASSERT_EQ(t.referee->getActivePlayer(), 1);
}

void askHiddenCalls(DiffSilentTable& t) {
    t.start(diffRulesOf(2, false), 0);
}

// One call is already booked and three are open, so calls in general are still awaited while a
// second one from seat 0 is not.
void askHiddenCallsAfterSeat0(DiffSilentTable& t) {
    askHiddenCalls(t);
    ASSERT_TRUE(t.answer(SchieberMessageNotifyCall(0, 40), 0));
}

// Open calls led by seat 2: seat 2 is asked.
void askOpenCall(DiffSilentTable& t) {
    t.start(diffRulesOf(2, true), 2);
}

using MessagePtr = std::shared_ptr<SchieberMessage>;

// Calls and cards share one pointer type to the base message, so a single table of cases can hold
// both.
MessagePtr callMsg(int player, int call) {
    return std::make_shared<SchieberMessageNotifyCall>(player, call);
}
MessagePtr cardMsg(int player, int card) {
    return std::make_shared<SchieberMessageNotifyCard>(player, card);
}

struct AnswerCase {
    const char* name;
    void (*setup)(DiffSilentTable&);
    MessagePtr msg;
    // The seat the answer arrives from, given apart from the seat named in the message; the two
    // have to agree. -1 stands for a relayed answer, where only the seat in the message counts.
    int sender;
};

// The cases cover a wrong sender, a value out of range, a seat out of turn, the wrong kind of
// answer and an illegal card. Relayed answers appear among them because they skip only the
// comparison of sender and seat: range and turn still apply.
const AnswerCase ignoredAnswers[] = {
    {"call naming another seat than its sender", askHiddenCalls, callMsg(1, 50), 2},
    {"call from sender 4", askHiddenCalls, callMsg(0, 50), 4},
    {"call from sender -2", askHiddenCalls, callMsg(0, 50), -2},
    {"call 158", askHiddenCalls, callMsg(0, 158), 0},
    {"call -1", askHiddenCalls, callMsg(0, -1), 0},
    {"call -5 relayed", askHiddenCalls, callMsg(0, -5), -1},
    {"call of seat 4 relayed", askHiddenCalls, callMsg(4, 50), -1},
    {"second call of a seat", askHiddenCallsAfterSeat0, callMsg(0, 60), 0},
    {"open: call of a seat not yet asked", askOpenCall, callMsg(3, 50), 3},
    {"open: call relayed for a seat not asked", askOpenCall, callMsg(0, 50), -1},
    {"card while calls are awaited", askHiddenCalls, cardMsg(0, E6), 0},
    {"card that does not follow", askSeat1ForACard, cardMsg(1, L8), 1},
    {"card that neither follows nor is held", askSeat1ForACard, cardMsg(1, R7), 1},
    {"card on the table", askSeat1ForACard, cardMsg(1, E6), 1},
    {"card 36", askSeat1ForACard, cardMsg(1, 36), 1},
    {"card -1", askSeat1ForACard, cardMsg(1, -1), 1},
    {"card of the next seat", askSeat1ForACard, cardMsg(2, E8), 2},
    {"card relayed for the next seat", askSeat1ForACard, cardMsg(2, E8), -1},
    {"card naming another seat than its sender", askSeat1ForACard, cardMsg(1, E7), 2},
    {"card from sender 4", askSeat1ForACard, cardMsg(1, E7), 4},
    {"call while a card is awaited", askSeat1ForACard, callMsg(1, 50), 1},
};

TEST(DiffReferee, IgnoresMalformedAnswers) {
    DiffSilentTable table;
    for (const AnswerCase& c : ignoredAnswers) {
        SCOPED_TRACE(c.name);
        // Every setup starts the table afresh, so one case leaves nothing behind for the next.
        c.setup(table);
        // Taken after the setup: a refused answer must change neither what is awaited nor who is
        // asked.
        const TableManagerState state = table.referee->getState();
        const int asked = table.referee->getActivePlayer();
        EXPECT_FALSE(table.answer(*c.msg, c.sender));
        EXPECT_EQ(table.referee->getState(), state);
        EXPECT_EQ(table.referee->getActivePlayer(), asked);
    }
}

// The counterpart of the ignored answers, with both ends of the call range, 0 and 157. With hidden
// calls the seats may answer in any order, so seat 2 can be first.
const AnswerCase takenAnswers[] = {
    {"call 0", askHiddenCalls, callMsg(0, 0), 0},
    {"call 157", askHiddenCalls, callMsg(0, 157), 0},
    {"hidden: any seat asked", askHiddenCalls, callMsg(2, 10), 2},
    {"call relayed by online play", askHiddenCalls, callMsg(3, 80), -1},
    {"open: the seat asked", askOpenCall, callMsg(2, 50), 2},
    {"card that follows", askSeat1ForACard, cardMsg(1, E7), 1},
    {"card that trumps", askSeat1ForACard, cardMsg(1, S9), 1},
    {"card relayed by online play", askSeat1ForACard, cardMsg(1, EU), -1},
};

TEST(DiffReferee, TakesWellFormedAnswers) {
    DiffSilentTable table;
    for (const AnswerCase& c : takenAnswers) {
        SCOPED_TRACE(c.name);
        c.setup(table);
        EXPECT_TRUE(table.answer(*c.msg, c.sender));
        // None of these answers completes the four calls or a trick, and requests go to the seats
        // only, so the booked answer is the last thing the listener heard.
        const SchieberMessage* last = table.listener.message(table.listener.size() - 1);
        EXPECT_EQ(describeDiff(last), describeDiff(c.msg.get()));
    }
}

TEST(DiffReferee, AnIllegalCardLeavesTheRequestOpenAndTheFirstValidCardIsPlayed) {
    DiffSilentTable table;
    askSeat1ForACard(table);
    EXPECT_FALSE(table.answer(SchieberMessageNotifyCard(1, L8), 1));
    // The message is a temporary that is gone at the end of the statement, before processMessages
    // runs, so the referee cannot keep the pointer for later. It must hold on to the card itself.
    table.referee->handleSchieberMessage(std::make_unique<SchieberMessageNotifyCard>(1, E7).get(),
                                         1);
    // A second legal card arrives before the first is processed. It must not replace the Eichle
    // seven that is already stored.
    table.referee->handleSchieberMessage(std::make_unique<SchieberMessageNotifyCard>(1, EU).get(),
                                         1);
    table.referee->processMessages();
    const SchieberMessageNotifyCard first(1, E7);
    EXPECT_EQ(describeDiff(table.listener.lastOf<SchieberMessage>(notifyCard)),
              describeDiff(&first));
    // Exactly one card was played: the turn moved on from seat 1 to seat 2.
    EXPECT_EQ(table.referee->getActivePlayer(), 2);
}

TEST(DiffReferee, AnswersDuringReplayAreIgnored) {
    DiffSilentTable table;
    diffGame g;
    g.init(diffRulesOf(1, false), 0);
    // The round has a trump, hands and calls of 30 to 33 but no card, so the replay has exactly
    // the calls to give out and then ends.
    diffRound& round = g.getRound();
    round.trump = Rose;
    for (int c = 0; c < 36; c++) round.DealtHands[c % 4].addCard(c);
    for (int s = 0; s < 4; s++) round.call[s] = 30 + s;
    table.referee->setSeed(1);
    ASSERT_TRUE(table.referee->initReplayMode(g));
    ASSERT_TRUE(table.referee->inReplayMode());
    // The same answer is offered once as from the seat and once as relayed; neither may displace
    // the recorded call of 30.
    table.referee->handleSchieberMessage(std::make_unique<SchieberMessageNotifyCall>(0, 99).get(),
                                         0);
    table.referee->handleSchieberMessage(std::make_unique<SchieberMessageNotifyCall>(0, 99).get(),
                                         -1);
    table.referee->processMessage();
    EXPECT_FALSE(table.referee->inReplayMode()); // the record has no card
    EXPECT_EQ(table.listener.countOf(notifyCall), 4u);
    EXPECT_EQ(describeDiff(table.listener.lastOf<SchieberMessage>(notifyCall)), "call 3 33");
    // Seat 0 sees its own call as recorded, not the 99, while seat 2 does not see it yet.
    EXPECT_EQ(table.referee->getView(0).fCalls[0], 30);
    EXPECT_EQ(table.referee->getView(2).fCalls[0], -1); // hidden until the end
}

TEST(DiffReferee, ResetDropsAStoredCall) {
    DiffSilentTable table;
    askHiddenCalls(table);
    // The call is stored but not yet processed when the table is started again.
    table.referee->handleSchieberMessage(std::make_unique<SchieberMessageNotifyCall>(0, 40).get(),
                                         0);
    table.start(diffRulesOf(2, false), 0);
    const std::size_t before = table.traffic();
    table.referee->processMessages();
    // If the stored call had survived the new start, this step would book it and send messages.
    EXPECT_EQ(table.traffic(), before);
    // Taken because the seat has not called in the new game; a call left over from before would
    // make this its second and it would be refused.
    EXPECT_TRUE(table.answer(SchieberMessageNotifyCall(0, 70), 0));
    EXPECT_EQ(describeDiff(table.listener.lastOf<SchieberMessage>(notifyCall)), "call 0 70");
}

TEST(DiffReferee, NothingHappensBeforeTheStart) {
    DiffSilentTable table;
    // processMessages does nothing without a game, unlike the single processMessage, which may
    // only be called once a game has started.
    table.referee->processMessages();
    table.referee->handleSchieberMessage(std::make_unique<SchieberMessageNotifyCall>(0, 40).get(),
                                         0);
    table.referee->processMessages();
    // Neither a seat nor the listener got anything, so the early call was dropped and not kept for
    // later.
    EXPECT_EQ(table.traffic(), 0u);
    EXPECT_FALSE(table.referee->isFinished());
}

#ifndef NDEBUG
TEST(DiffReferee, ARefusedLocalAnswerIsReportedInDebugBuilds) {
    DiffSilentTable table;
    askSeat1ForACard(table);
    // gtest holds one capture of stderr at a time, so each has to be collected before the next one
    // begins.
    testing::internal::CaptureStderr();
    table.referee->handleSchieberMessage(std::make_unique<SchieberMessageNotifyCard>(1, L8).get(),
                                         1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("card not legal"), std::string::npos);
    testing::internal::CaptureStderr();
    // The same illegal card, now relayed, is refused without a report: only an answer from a seat
    // at this table counts as a programming error.
    table.referee->handleSchieberMessage(std::make_unique<SchieberMessageNotifyCard>(1, L8).get(),
                                         -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
#endif

// ---- programming errors of the owner --------------------------------------------

TEST(DiffRefereeDeathTest, ProgrammingErrorsOfTheOwner) {
    // In this style gtest runs the test binary again for each death statement instead of only
    // forking, which keeps threads already running from disturbing the result.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The last argument is a pattern searched in the error output of the dying process. It matches
    // the text of the failed check, so rewording a condition in the referee can break these tests.
    EXPECT_DEATH(
        {
            DiffSilentTable t;
            t.start(diffRulesOf(0, false), 0);
        },
        "valid");
    // A second start without a reset in between: the first one has already left the waiting state.
    EXPECT_DEATH(
        {
            DiffSilentTable t;
            t.referee->setSeed(1);
            t.referee->startGame(diffRulesOf(2, false), 0);
            t.referee->startGame(diffRulesOf(2, false), 0);
        },
        "state == waitingForStart");
    EXPECT_DEATH(
        {
            DiffSilentTable t;
            t.referee->processMessage();
        },
        "firstPlayer");
    // Only one of the four seats is filled, and a game cannot start with empty ones.
    EXPECT_DEATH(
        {
            DiffTableManager referee;
            RecordingListener seat;
            referee.setPlayer(0, &seat, false);
            referee.startGame(diffRulesOf(2, false), 0);
        },
        "dmPlayer");
    // The table has already filled its seats, and a taken seat cannot be given to another handler.
    EXPECT_DEATH(
        {
            DiffSilentTable t;
            RecordingListener other;
            t.referee->setPlayer(1, &other, false);
        },
        "dmPlayer");
}

} // namespace
