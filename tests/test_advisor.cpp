/*
 * Checks that an AdvisorManager keeps its own clone of the last message handed to it and frees
 * that clone when it is replaced, cleared or destroyed. The first group of tests counts live
 * message instances to see copies and frees. The second group seats a scripted advisor at the
 * manager and reads the advisor's answers back through getLastMessage, in the order clear,
 * request, read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AdvisorManager.h"
#include "SchieberMessage.h"
#include "ScriptedSeat.h"

namespace {

// A message that counts its live instances, to see what the manager frees.
struct CountedMessage : SchieberMessage {
    static int live;
    int id;

    explicit CountedMessage(int id) : SchieberMessage(notifyCard), id(id) { live++; }
    // The copy constructor has to count too, because clone goes through it; otherwise the
    // destructor would take live below the true number.
    CountedMessage(const CountedMessage& other) : SchieberMessage(other), id(other.id) { live++; }
    ~CountedMessage() override { live--; }
    std::unique_ptr<SchieberMessage> clone() const override {
        return std::make_unique<CountedMessage>(*this);
    }
};
int CountedMessage::live = 0;

// The cast is unchecked, so this is for tests that hand over nothing but CountedMessage objects.
// An empty manager gives -1, which no test uses as an id.
int keptId(const AdvisorManager& m) {
    const SchieberMessage* msg = m.getLastMessage();
    return msg == nullptr ? -1 : static_cast<const CountedMessage*>(msg)->id;
}

class AdvisorManagerTest : public ::testing::Test {
protected:
    // The counter is static and outlives a test, so each one starts again from zero.
    void SetUp() override { CountedMessage::live = 0; }
};

TEST_F(AdvisorManagerTest, KeepsNothingAtFirstAndFreesNothingWhenDestroyed) {
    {
        AdvisorManager m;
        EXPECT_EQ(m.getLastMessage(), nullptr);
        m.clearLastMessage();
        EXPECT_EQ(m.getLastMessage(), nullptr);
    }
    EXPECT_EQ(CountedMessage::live, 0);
}

TEST_F(AdvisorManagerTest, KeepsACloneOfOnlyTheLastMessage) {
    AdvisorManager m;
    {
        CountedMessage first(1);
        m.handleSchieberMessage(&first, 2);
        EXPECT_NE(m.getLastMessage(), &first);
        EXPECT_EQ(keptId(m), 1);
    }
    // The clone outlives the sender's message.
    EXPECT_EQ(CountedMessage::live, 1);
    EXPECT_EQ(keptId(m), 1);

    CountedMessage second(2);
    m.handleSchieberMessage(&second, -1); // the sender is not looked at
    EXPECT_EQ(keptId(m), 2);
    EXPECT_EQ(CountedMessage::live, 2); // second and its clone; the first clone is freed
}

TEST_F(AdvisorManagerTest, DestructorAndClearFreeTheKeptMessage) {
    CountedMessage msg(5);
    {
        AdvisorManager m;
        m.handleSchieberMessage(&msg, 0);
        // One is msg on the stack, the other the manager's clone; leaving the block must bring the
        // count back to 1.
        EXPECT_EQ(CountedMessage::live, 2);
    }
    EXPECT_EQ(CountedMessage::live, 1);

    AdvisorManager m;
    m.handleSchieberMessage(&msg, 0);
    m.clearLastMessage();
    EXPECT_EQ(m.getLastMessage(), nullptr);
    EXPECT_EQ(CountedMessage::live, 1);
}

TEST_F(AdvisorManagerTest, KeptMessageHandedBackStaysValid) {
    AdvisorManager m;
    CountedMessage msg(7);
    m.handleSchieberMessage(&msg, 0);
    // The argument is the very object the manager owns. It must be cloned before the old one is
    // freed, or the clone would read freed memory. Afterwards msg and one clone are alive, hence
    // 2.
    m.handleSchieberMessage(m.getLastMessage(), 0);
    EXPECT_EQ(keptId(m), 7);
    EXPECT_EQ(CountedMessage::live, 2);
}

TEST_F(AdvisorManagerTest, NullMessageIsIgnored) {
    AdvisorManager m;
    CountedMessage msg(3);
    m.handleSchieberMessage(&msg, 0);
    m.handleSchieberMessage(nullptr, 0);
    EXPECT_EQ(keptId(m), 3);
}

// The table view's use: the advisor sits at the manager with the human seat's
// number and sees every message the seat sees.
class AdvisorAtManagerTest : public ::testing::Test {
protected:
    AdvisorManager manager;
    ScriptedSeat advisor;

    // The advisor is told of a game, a hand with cards 0 to 8 and the trump before any request, so
    // the scripted answers 4 and 5 are cards it holds.
    void SetUp() override {
        advisor.setTable(&manager, 1);
        jsHand hand;
        hand.clear();
        for (int i = 0; i < 9; i++) hand.cards[i] = i;
        show(SchieberMessageNotifyNewGame(1, jsRules{}));
        show(SchieberMessageNotifyDeal(1, hand));
        show(SchieberMessageNotifyTrump(1, 2, -1, -1));
    }
    void show(const SchieberMessage& m) { advisor.handleSchieberMessage(&m, 1); }
    // Looks at the type before the cast, so a kept message of another kind reads as no answer
    // instead of being misread.
    const SchieberMessageNotifyCard* answer() const {
        const SchieberMessage* m = manager.getLastMessage();
        return m != nullptr && m->type == notifyCard
                   ? static_cast<const SchieberMessageNotifyCard*>(m)
                   : nullptr;
    }
};

TEST_F(AdvisorAtManagerTest, AnswerArrivesInsideTheRequestAndSurvivesNotifications) {
    advisor.answers = {ScriptedAnswer::cardOf(4)};
    // No message loop runs between the request and the check: the answer must have reached the
    // manager by the time this call returns.
    show(SchieberMessageRequestCard());
    ASSERT_NE(answer(), nullptr);
    EXPECT_EQ(answer()->player, 1);
    EXPECT_EQ(answer()->card, 4);

    // A notification the advisor does not answer leaves the answer in place.
    show(SchieberMessageNotifyCard(1, 4));
    ASSERT_NE(answer(), nullptr);
    EXPECT_EQ(answer()->card, 4);
}

TEST_F(AdvisorAtManagerTest, ClearedBeforeARequestNoStaleAnswer) {
    advisor.answers = {ScriptedAnswer::cardOf(4), ScriptedAnswer::silence()};
    show(SchieberMessageRequestCard());
    ASSERT_NE(answer(), nullptr);

    // The advisor has no answer to the next request: nothing is kept.
    manager.clearLastMessage();
    show(SchieberMessageRequestCard());
    EXPECT_EQ(manager.getLastMessage(), nullptr);
}

TEST_F(AdvisorAtManagerTest, SecondAnswerReplacesTheFirst) {
    advisor.answers = {ScriptedAnswer::cardOf(4), ScriptedAnswer::cardOf(5)};
    show(SchieberMessageRequestCard());
    show(SchieberMessageRequestCard());
    ASSERT_NE(answer(), nullptr);
    EXPECT_EQ(answer()->card, 5);
}

} // namespace
