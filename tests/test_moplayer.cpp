/*
 * Drives a MoPlayer seat with scripted message streams and checks three things: the game record it
 * builds, the hooks it calls and the answers it sends to its table. A MoScript supplies the
 * messages and keeps its own game, which serves as the expected record. Each test seats the player
 * with setTable, replays the script through feed, then compares records, hook calls or recorded
 * answers. NotingSeat logs its hooks as short strings in call order, and RecordingListener stands
 * in for the table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BlockText.h"
#include "CardNames.h"
#include "DiffMessage.h"
#include "MoMessage.h"
#include "MoPlayer.h"
#include "MoScript.h"
#include "BadMoMessages.h"
#include "RecordingListener.h"

using namespace cardnames;

namespace {

using namespace mocases;

// A seat that notes every hook and request and answers a card request with
// its first legal card when asked to.
class NotingSeat : public MoPlayer {
public:
    NotingSeat() : MoPlayer(kindComputer) {}

    // One entry per hook call, in the order they ran, with the arguments after the name, such as
    // "trump 0 1". Tests match on these exact texts, so changing a wording means changing the
    // expectations too.
    std::vector<std::string> calls;
    jsSuits offered;
    // While false, a card request is still noted but no card is submitted.
    bool answerCards = false;
    int pointsAtTrump[4] = {};
    int tricksAtEndTrick = 0;

protected:
    void handleNewGame() override { note("newGame"); }
    void handleNewRound() override { note("newRound"); }
    void handleDeal(int player) override { note("deal " + std::to_string(player)); }
    // Copies the points while the hook runs, because later cards and tricks change them before a
    // test can look.
    void handleTrump(int player, int trump) override {
        for (int p = 0; p < 4; p++) pointsAtTrump[p] = mGame.pointsPlayed[p];
        note("trump " + std::to_string(player) + " " + std::to_string(trump));
    }
    void handleCard(int player, int card) override {
        note("card " + std::to_string(player) + " " + std::to_string(card));
    }
    void handleSuitValue(int player) override { note("suitValue " + std::to_string(player)); }
    void handleSuits(int player) override { note("suits " + std::to_string(player)); }
    void handleEndTrick() override {
        tricksAtEndTrick = mGame.getNumTricks();
        note("endTrick");
    }
    void handleEndRound() override { note("endRound"); }
    void handleEndGame() override { note("endGame"); }
    void selectSuits(const jsSuits& suits) override {
        offered = suits;
        note("selectSuits");
        submitSuits(suits);
    }
    // Empty slots of the legal hand hold jsNoCard, so the loop skips them and submits the first
    // real card, then returns so that one request gets one answer.
    void selectCard() override {
        note("selectCard");
        if (!answerCards) return;
        for (int c : mGame.getLegalHand().cards)
            if (c != jsNoCard) return submitCard(c);
    }

private:
    void note(const std::string& s) { calls.push_back(s); }
};

// Overrides neither select hook, so a request reaches the base class versions that the death test
// expects to abort.
class BareSeat : public MoPlayer {
public:
    BareSeat() : MoPlayer(kindComputer) {}
};

std::string textOf(const MoGame& game) {
    return writtenText([&](TextFileWriter& w) { game.write(w, 0); });
}

// Copies the raw object, so a change to any field shows without naming it. Compare only snapshots
// of the same object: padding bytes may differ between two games that are otherwise equal.
std::vector<unsigned char> bytesOf(const MoGame& game) {
    const auto* p = reinterpret_cast<const unsigned char*>(&game);
    return std::vector<unsigned char>(p, p + sizeof(MoGame));
}

// Matches at the start of the text only, so "card" counts "card 2 17" but not "selectCard".
size_t count(const std::vector<std::string>& calls, const std::string& prefix) {
    size_t n = 0;
    for (const std::string& c : calls)
        if (c.rfind(prefix, 0) == 0) n++;
    return n;
}

// Uses the seat's own mPlayer as the addressee, so call setTable first.
void feed(MoPlayer& seat, const MoScript& script, size_t from = 0) {
    for (size_t i = from; i < script.messages.size(); i++)
        seat.handleSchieberMessage(script.messages[i].get(), seat.mPlayer);
}

} // namespace

TEST(MoSeat, FollowsWholeGamesLikeTheReferee) {
    bool sawStoeck = false, sawWeis = false;
    for (uint64_t seed = 1; seed <= 12; seed++) {
        SCOPED_TRACE(seed);
        MoScript s;
        MoRules rules;
        rules.numRounds = 2;
        s.newGame(rules, static_cast<int>(seed % 4));
        for (int r = 0; r < 2; r++) {
            // Gives each round its own shuffle: seed 1 uses 10 and 11, seed 12 uses 120 and 121.
            s.newShuffledRound(seed * 10 + r);
            s.playOn();
            s.endRound();
        }
        s.emit(SchieberMessageNotifyEndGame());
        // Notes which kinds of Weis the seeds produced. The checks after the loop fail if no game
        // had a lone Stöck entry or none had another Weis, since the comparison would then not
        // cover that case.
        for (const auto& m : s.messages)
            if (m->type == notifySuits) {
                const auto& suits = static_cast<const SchieberMessageNotifySuits&>(*m).suits;
                (isLoneStoeckEntry(suits) ? sawStoeck : sawWeis) = true;
            }

        NotingSeat seat;
        RecordingListener table;
        seat.setTable(&table, 2);
        feed(seat, s);
        EXPECT_EQ(textOf(seat.getGame()), textOf(s.game));
        for (int p = 0; p < 4; p++)
            EXPECT_EQ(seat.getGame().getRound().suitValue[p], s.game.getRound().suitValue[p]);
        EXPECT_EQ(count(seat.calls, "newGame"), 1u);
        EXPECT_EQ(count(seat.calls, "newRound"), 2u);
        // Two rounds give 2 x 4 deals, 2 x 36 cards and 2 x 9 tricks, and the trump is announced
        // once in each round.
        EXPECT_EQ(count(seat.calls, "deal"), 8u);
        EXPECT_EQ(count(seat.calls, "trump"), 2u);
        EXPECT_EQ(count(seat.calls, "card"), 72u);
        EXPECT_EQ(count(seat.calls, "endTrick"), 18u);
        EXPECT_EQ(count(seat.calls, "endRound"), 2u);
        EXPECT_EQ(seat.calls.back(), "endGame");
        // The ninth trick's end opens no tenth.
        EXPECT_EQ(seat.tricksAtEndTrick, 9);
        EXPECT_EQ(seat.getGame().getNumTricks(), 9);
        // Following a game without requests must send nothing to the table.
        EXPECT_EQ(table.size(), 0u);

        // A seat that is dealt only its own hand books the same points.
        NotingSeat blind;
        blind.setTable(&table, 1);
        for (const auto& m : s.messages) {
            if (m->type == notifyDeal &&
                static_cast<const SchieberMessageNotifyDeal&>(*m).player != 1)
                continue;
            blind.handleSchieberMessage(m.get(), 1);
        }
        // Only points are compared here, because three of the four deals were withheld from this
        // seat.
        for (int p = 0; p < 4; p++) {
            EXPECT_EQ(blind.getGame().pointsTotal[p], s.game.pointsTotal[p]);
            EXPECT_EQ(blind.getGame().pointsSuited[p], s.game.pointsSuited[p]);
        }
    }
    EXPECT_TRUE(sawStoeck);
    EXPECT_TRUE(sawWeis);
}

TEST(MoSeat, TrumpHookSeesTheTricksRevalued) {
    MoScript s = scriptAt(opening);
    s.play(RU);
    NotingSeat seat;
    seat.setTable(nullptr, 3);
    feed(seat, s);
    EXPECT_EQ(count(seat.calls, "trump 0 1"), 1u);
    // Trick 3 (taken by seat 3) is worth 35 under Rose, before RU is recorded.
    EXPECT_EQ(seat.pointsAtTrump[3], 35);
    EXPECT_EQ(seat.pointsAtTrump[0], 20);
    // The hook must run directly before the card that made trump is noted, so the next entry has
    // to be that card.
    const auto trumpAt = std::find(seat.calls.begin(), seat.calls.end(), "trump 0 1");
    ASSERT_NE(trumpAt, seat.calls.end());
    EXPECT_EQ(*(trumpAt + 1), "card 0 " + std::to_string(RU));
}

TEST(MoSeat, RequestsGoToTheSelectHooksAndAnswersToTheTable) {
    struct Case {
        int seat;
        int cardsFirst; // cards of trick 1 played before the request
        int offered;    // Weis handed to selectSuits
    };
    // Seat 0 leads, so the number of cards played first equals the seat number and puts that seat
    // on turn. Seat 3, for example, sees kOpening[0] to kOpening[2] and must answer kOpening[3].
    // Seat 1 has no Weis to offer but still has to answer, with an empty list.
    const Case cases[] = {{0, 0, 1}, {1, 1, 0}, {3, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seat);
        MoScript s = scriptAt(dealt);
        for (int i = 0; i < c.cardsFirst; i++) s.play(kOpening[i]);
        NotingSeat seat;
        RecordingListener table;
        seat.setTable(&table, c.seat);
        seat.answerCards = true;
        feed(seat, s);
        const SchieberMessageRequestSuits askSuits;
        seat.handleSchieberMessage(&askSuits, c.seat);
        ASSERT_EQ(count(seat.calls, "selectSuits"), 1u);
        EXPECT_EQ(seat.offered.numSuits, c.offered);
        const SchieberMessageRequestCard askCard;
        seat.handleSchieberMessage(&askCard, c.seat);
        EXPECT_EQ(count(seat.calls, "selectCard"), 1u);

        ASSERT_EQ(table.size(), 2u);
        EXPECT_EQ(table.seat(0), c.seat);
        const auto* suits = table.lastOf<SchieberMessageNotifySuits>(notifySuits);
        ASSERT_NE(suits, nullptr);
        EXPECT_EQ(suits->player, c.seat);
        EXPECT_EQ(suits->suits.numSuits, c.offered);
        const auto* card = table.lastOf<SchieberMessageNotifyCard>(notifyCard);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->player, c.seat);
        EXPECT_EQ(card->card, kOpening[c.cardsFirst]);
        EXPECT_EQ(table.seat(1), c.seat);
    }
}

TEST(MoSeat, MalformedMessagesLeaveTheRecordAndCallNothing) {
    for (const BadCase& c : badCases()) {
        SCOPED_TRACE(c.name);
        const MoScript s = scriptAt(c.state);
        NotingSeat seat;
        RecordingListener table;
        seat.setTable(&table, c.seat);
        // Lets a wrongly accepted card request show up as an answer at the table.
        seat.answerCards = true;
        feed(seat, s);
        // Drops the calls made while reaching the state, so anything left afterwards comes from
        // the malformed message.
        seat.calls.clear();
        const std::vector<unsigned char> before = bytesOf(seat.getGame());
        const std::unique_ptr<SchieberMessage> msg = c.make();
        seat.handleSchieberMessage(msg.get(), c.seat);
        EXPECT_EQ(bytesOf(seat.getGame()), before);
        // The streamed front() is evaluated only when the check fails, and then the list is not
        // empty.
        EXPECT_TRUE(seat.calls.empty()) << seat.calls.front();
        EXPECT_EQ(table.size(), 0u);
    }
}

TEST(MoSeat, ANewGameStartsTheRecordAfresh) {
    MoScript s = scriptAt(trumpKnown);
    NotingSeat seat;
    seat.setTable(nullptr, 0);
    feed(seat, s);
    MoRules rules;
    rules.numRounds = 3;
    // Arrives in the middle of a round, with other rules and another first player, so leftovers of
    // the old game would show.
    const SchieberMessageNotifyMoNewGame again(2, rules);
    seat.handleSchieberMessage(&again, 0);
    const MoGame& g = seat.getGame();
    EXPECT_EQ(g.rules.numRounds, 3);
    EXPECT_EQ(g.getNumCardsPlayed(), 0);
    EXPECT_EQ(g.getRound().getFirstPlayer(), 2);
    EXPECT_EQ(g.pointsTotal[3], 0);
    EXPECT_EQ(seat.calls.back(), "newGame");
}

TEST(MoSeatDeathTest, TheBaseSelectHooksMustBeOverridden) {
    MoScript s = scriptAt(dealt);
    BareSeat seat;
    seat.setTable(nullptr, 0);
    feed(seat, s);
    const SchieberMessageRequestCard askCard;
    // The statement runs in a child process, so this seat survives the abort and can be used for
    // the second request.
    EXPECT_DEATH(seat.handleSchieberMessage(&askCard, 0), "selectCard must be overridden");
    const SchieberMessageRequestSuits askSuits;
    EXPECT_DEATH(seat.handleSchieberMessage(&askSuits, 0), "selectSuits must be overridden");
}
