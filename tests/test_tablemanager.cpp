/*
 * Drives the table manager base and the Schieber referee with recording listeners and checks who
 * receives which message, which answers are stored and what a reset keeps. Two small subclasses
 * stand in for a referee: one exposes the broadcast calls, the other asks a seat for a card and
 * plays it in a later step. An answer goes in through handleSchieberMessage, waits in nextCard and
 * is used up by processMessages, so intake and play are checked apart. Broadcasts need at least
 * one occupied seat, and the death tests pin the assertions that guard this and the seat
 * assignments.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RecordingListener.h"
#include "SchieberMessage.h"
#include "SchieberTableManager.h"
#include "TableManager.h"
#include "jsRules.h"

namespace {

// The base alone, with its broadcast operations opened up.
class BareTable : public TableManager {
public:
    void reset(bool clearPlayers) override { resetTable(clearPlayers); }
    TableManagerState awaitingState(int) const override { return waitingForStart; }
    void processMessage() override {}
    using TableManager::sendRequest;
};

// A referee of the base's intake alone: it asks one seat for a card, takes cards 0..35 and
// counts the steps that play them.
class CardTable : public TableManager {
public:
    // Rises once per stored card, so a step that runs without an answer shows up as an unchanged
    // count.
    int played = 0;

    // Puts the table into the asking state by hand. Clearing nextCard drops the answer of an
    // earlier case, so a card found afterwards was stored since this call.
    void ask(int seat) {
        state = waitingForCard;
        activePlayer = seat;
        nextCard = jsNoCard;
    }
    void startReplay(bool on) { replaying = on; }
    int storedCard() const { return nextCard; }

    void reset(bool clearPlayers) override { resetTable(clearPlayers); }
    // Uses up the stored card: with nextCard back at jsNoCard, the next step returns at once and
    // cannot play the same answer twice.
    void processMessage() override {
        if (nextCard == jsNoCard) return;
        played++;
        nextCard = jsNoCard;
    }

protected:
    // Any type but notifyCard maps to waitingForStart. That differs from the state set by ask(),
    // so a suits message is not taken as the answer to a card request.
    TableManagerState awaitingState(int type) const override {
        return type == notifyCard ? waitingForCard : waitingForStart;
    }
    // The cast relies on msg being a card message, which awaitingState ties to waitingForCard. A
    // refusal leaves nextCard untouched and points why at a literal, which outlives the call.
    bool takeAnswer(const SchieberMessage& msg, int, const char*& why, const char*&) override {
        const int card = as<SchieberMessageNotifyCard>(msg).card;
        if (!jsIsCard(card)) {
            why = "card out of range";
            return false;
        }
        nextCard = card;
        return true;
    }
};

// A listener that attaches another listener when it hears its first message.
class RecruitingListener : public RecordingListener {
public:
    RecruitingListener(TableManager& table, SchieberMessageHandler& recruit)
        : table(table), recruit(recruit) {}
    void handleSchieberMessage(const SchieberMessage* msg, int player) override {
        // The size is tested before the base class records the message. In the other order it
        // would be 1 here and the recruit would never be attached.
        if (size() == 0) table.addListener(&recruit);
        RecordingListener::handleSchieberMessage(msg, player);
    }

private:
    TableManager& table;
    SchieberMessageHandler& recruit;
};

TEST(TableManager, BroadcastReachesTheSeatsSetAndThenTheListeners) {
    BareTable table;
    RecordingListener seat0;
    table.setPlayer(0, &seat0, false);
    table.notifyMessage(SchieberMessageNotifyNewRound());
    ASSERT_EQ(seat0.size(), 1u);
    EXPECT_EQ(seat0.seat(0), 0);

    // Seats 1 and 3 stay empty through this second broadcast, so it also has to pass over gaps
    // between occupied seats.
    RecordingListener seat2, recruit;
    RecruitingListener listener(table, recruit);
    table.setPlayer(2, &seat2, false);
    table.addListener(&listener);
    table.notifyMessage(SchieberMessageNotifyEndTrick());
    EXPECT_EQ(seat2.seat(0), 2);
    EXPECT_EQ(listener.seat(0), -1);
    // Added during the broadcast and reached by it.
    ASSERT_EQ(recruit.size(), 1u);
    EXPECT_EQ(recruit.seat(0), -1);
}

// Seat 1 alone is set with the flag that shows it every hand. It counts 4 deals, the other seats
// count 1, their own, and the listener counts 4, addressed to -1 instead of a seat.
TEST(TableManager, DealsReachTheirSeatTheSeeAllSeatsAndTheListeners) {
    auto referee = std::make_unique<SchieberTableManager>();
    RecordingListener seats[4], listener;
    for (int p = 0; p < 4; p++) referee->setPlayer(p, &seats[p], p == 1);
    referee->addListener(&listener);
    referee->setSeed(4);
    jsRules rules;
    referee->startGame(rules, 3);
    for (int p = 0; p < 4; p++) {
        SCOPED_TRACE(p);
        const std::size_t deals = seats[p].countOf(notifyDeal);
        EXPECT_EQ(deals, p == 1 ? 4u : 1u);
        for (const auto& e : seats[p].received) {
            EXPECT_EQ(e.player, p);
            if (e.msg->type == notifyDeal && p != 1) {
                EXPECT_EQ(static_cast<const SchieberMessageNotifyDeal&>(*e.msg).player, p);
            }
        }
    }
    EXPECT_EQ(listener.countOf(notifyDeal), 4u);
    for (const auto& e : listener.received) EXPECT_EQ(e.player, -1);
}

// After reset(false) both recorders hear the round. After reset(true) the seat hears the next one
// because it is set again, reaching 2, while the dropped listener stays at 1. Setting seat 0 again
// would trip the assertion on occupied seats if the reset had kept it.
TEST(TableManager, ResetKeepsOrClearsTheSeats) {
    auto referee = std::make_unique<SchieberTableManager>();
    RecordingListener seat, listener;
    referee->setPlayer(0, &seat, false);
    referee->addListener(&listener);
    referee->reset(false);
    referee->notifyMessage(SchieberMessageNotifyNewRound());
    EXPECT_EQ(seat.size(), 1u);
    EXPECT_EQ(listener.size(), 1u);
    referee->reset(true);
    // The seat is free again.
    referee->setPlayer(0, &seat, true);
    referee->notifyMessage(SchieberMessageNotifyNewRound());
    EXPECT_EQ(seat.size(), 2u);
    EXPECT_EQ(listener.size(), 1u);
}

// Four occupied seats are not enough to begin: without startGame a step sends nothing and leaves
// the state alone.
TEST(TableManager, StepsNothingBeforeTheStart) {
    auto referee = std::make_unique<SchieberTableManager>();
    RecordingListener seats[4];
    for (int p = 0; p < 4; p++) referee->setPlayer(p, &seats[p], false);
    referee->reset(false);
    referee->processMessages();
    EXPECT_EQ(referee->getState(), waitingForStart);
    EXPECT_FALSE(referee->isFinished());
    for (const auto& s : seats) EXPECT_EQ(s.size(), 0u);
}

TEST(TableManager, IntakeStoresOnlyTheAwaitedAnswerOfTheSeatAsked) {
    CardTable table;
    RecordingListener seat;
    table.setPlayer(2, &seat, false);
    struct Case {
        const char* name;
        int player;
        // The seat the answer comes in from, or -1 when it was relayed. A sender other than -1 has
        // to equal the player named in the message.
        int sender;
        int card;
        bool stored;
    };
    const Case cases[] = {
        {"the seat asked", 2, 2, 7, true},
        {"relayed from another machine", 2, -1, 7, true},
        {"another seat", 1, 1, 7, false},
        {"a sender that is not the named seat", 2, 1, 7, false},
        {"a sender out of range", 2, 4, 7, false},
        {"an answer the referee refuses", 2, 2, 36, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asking anew per case empties nextCard, so a card stored by one case cannot make the next
        // one pass.
        table.ask(2);
        const SchieberMessageNotifyCard answer(c.player, c.card);
        table.handleSchieberMessage(&answer, c.sender);
        EXPECT_EQ(table.storedCard(), c.stored ? c.card : jsNoCard);
    }

    // Once stored, a second answer changes nothing; the step plays the first.
    table.ask(2);
    // The cards differ, 7 and 8, so an overwritten answer would be visible.
    const SchieberMessageNotifyCard first(2, 7), second(2, 8);
    table.handleSchieberMessage(&first, 2);
    table.handleSchieberMessage(&second, 2);
    EXPECT_EQ(table.storedCard(), 7);
    table.processMessages();
    EXPECT_EQ(table.played, 1);
    table.processMessages();
    EXPECT_EQ(table.played, 1) << "one step per stored answer";

    // Nothing is stored outside the state that awaits it, nor while a replay runs.
    const SchieberMessageNotifySuits weis(2, jsSuits());
    // Two refusals share one check: the suits message has the wrong type for this state, and the
    // card arrives while replaying is on. Either one being stored would change nextCard.
    table.ask(2);
    table.handleSchieberMessage(&weis, 2);
    table.startReplay(true);
    table.handleSchieberMessage(&first, 2);
    EXPECT_EQ(table.storedCard(), jsNoCard);
    table.startReplay(false);
    // Seat 2 stays occupied, so the refusal that follows comes from the state left by the reset
    // and not from a missing player.
    table.reset(false);
    table.handleSchieberMessage(&first, 2);
    EXPECT_EQ(table.storedCard(), jsNoCard);
    table.processMessages();
    EXPECT_EQ(table.played, 1);
}

TEST(TableManager, SeedIsTheGeneratorState) {
    BareTable table;
    table.setSeed(123456789);
    EXPECT_EQ(table.getSeed(), 123456789u);
    auto referee = std::make_unique<SchieberTableManager>();
    RecordingListener seats[4];
    for (int p = 0; p < 4; p++) referee->setPlayer(p, &seats[p], false);
    referee->setSeed(1);
    jsRules rules;
    referee->startGame(rules, 0);
    // One shuffle: 35 draws.
    RandomGenerator g;
    // Repeats the referee's single shuffle from the same seed. The deck itself is not compared:
    // equal end states show that dealing drew as many numbers as Shuffle36 and no more.
    g.setSeed(1);
    int deck[36];
    g.Shuffle36(deck);
    EXPECT_EQ(referee->getSeed(), g.state);
}

// Each block runs in a child process that must die, so the tables are built inside it. The last
// argument is a regular expression matched against the assertion text on stderr, hence the escaped
// brackets.
TEST(TableManagerDeathTest, ProgrammingErrorsOfTheOwner) {
    RecordingListener seat;
    EXPECT_DEATH(
        {
            BareTable table;
            table.notifyMessage(SchieberMessageNotifyNewRound());
        },
        "hasDmPlayer");
    EXPECT_DEATH(
        {
            BareTable table;
            table.setPlayer(1, &seat, false);
            table.setPlayer(1, &seat, false);
        },
        "dmPlayer\\[seat\\] == nullptr");
    EXPECT_DEATH(
        {
            BareTable table;
            table.setPlayer(1, &seat, false);
            table.sendRequest(SchieberMessageRequestCard(), 2);
        },
        "dmPlayer\\[seat\\] != nullptr");
}

} // namespace
