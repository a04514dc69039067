/*
 * Feeds the view seat bad, corrupt or badly timed input and checks that nothing reaches the
 * recording renderer, the table or the log. One parameterized suite sends malformed messages in a
 * prepared scene; a fixture with a dealt hand then calls the scene operations directly with
 * numbers out of range. The last tests follow a request that arrives in immediate mode: the seat
 * keeps it instead of showing it, and asks it once the live end is laid out. Tests build their
 * state with immediate mode on, then switch it off and clear the recordings, so only the step
 * under test is measured.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "DiffMessage.h"
#include "MoMessage.h"
#include "BadSchieberMessages.h"
#include "SchieberJasserAdapter.h"
#include "SchieberTableManager.h"
#include "ViewFixture.h"

namespace {

using namespace seatcases;

// Copies the raw object bytes, padding included, so two snapshots of the same game reveal a change
// in any member without a comparison operator.
std::vector<unsigned char> bytesOf(const jsGame& game) {
    const auto* p = reinterpret_cast<const unsigned char*>(&game);
    return std::vector<unsigned char>(p, p + sizeof(jsGame));
}

class ViewSeatBadMessageTest : public ViewTest, public ::testing::WithParamInterface<BadCase> {};

// The seat base's table of malformed and out-of-order messages through the view: nothing is
// shown, nothing answered, and the renderer never gets a number out of its ranges.
TEST_P(ViewSeatBadMessageTest, ShowsNothing) {
    const BadCase& c = GetParam();
    makeSeat(0, true);
    // With pauses on, output may wait behind one, which is why the loop further down releases
    // them.
    seat->mNoPause = false;
    SeatScenes<ViewSeat> scenes{*seat, &table, [this](const SchieberMessage& m) {
                                    seat->handleSchieberMessage(&m, seat->mPlayer);
                                }};
    seat->setImmediate(true);
    // The seat has to leave the table before the scene is entered, so the scene's own messages
    // already meet a seat without one.
    if (c.scene == Scene::Unseated) seat->setTable(nullptr, -1);
    scenes.enter(c.scene);
    seat->setImmediate(false);
    // Whatever the setup left queued must run out before the recordings are cleared, or it would
    // be counted against the bad message.
    ASSERT_TRUE(drain());
    renderer.forgetCalls();
    table.clear();
    const auto before = bytesOf(seat->game());
    const size_t lines = logger.lines.size();

    std::unique_ptr<SchieberMessage> m = c.make();
    // A seatArg of -2 stands for the seat's own number; other values are passed on unchanged, so a
    // case can name a wrong seat.
    seat->handleSchieberMessage(m.get(), c.seatArg == -2 ? seat->mPlayer : c.seatArg);
    // Draining and releasing in turn brings out anything held behind a pause; without it the empty
    // recordings below could just mean that output was still waiting.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(drain());
        seat->releasePause();
    }
    ASSERT_TRUE(drain());

    EXPECT_TRUE(bytesOf(seat->game()) == before);
    EXPECT_EQ(logger.lines.size(), lines);
    EXPECT_TRUE(renderer.moves.empty());
    EXPECT_TRUE(renderer.bubbles.empty());
    EXPECT_TRUE(renderer.stateCalls.empty());
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(seat->requestsShown, 0);
}

INSTANTIATE_TEST_SUITE_P(Messages, ViewSeatBadMessageTest, ::testing::ValuesIn(badCases()), caseName);

// ---- numbers out of range at the scene operations ----------------------------------

class SceneInputTest : public ViewTest {
protected:
    // Leaves seat 0 with a dealt hand and no trump announced, which the case "trump before any is
    // known" depends on.
    void SetUp() override {
        ViewTest::SetUp();
        makeSeat(0, false);
        seat->setImmediate(true);
        seat->handleSchieberMessage(ptr(SchieberMessageNotifyNewGame(0, jsRules())), 0);
        seat->handleSchieberMessage(ptr(SchieberMessageNotifyNewRound()), 0);
        seat->handleSchieberMessage(ptr(SchieberMessageNotifyDeal(0, viewHand(0))), 0);
        seat->setImmediate(false);
        renderer.forgetCalls();
    }
    // Returns a pointer owned by a static slot, one slot per message type. It stays valid until
    // the next call with the same type, which replaces the clone; callers must not delete it.
    template <class T> static const SchieberMessage* ptr(const T& m) {
        static std::unique_ptr<SchieberMessage> keep;
        keep = m.clone();
        return keep.get();
    }
};

TEST_F(SceneInputTest, BadNumbersShowNothing) {
    jsTrick badTrick;
    badTrick.clear();
    badTrick.cards[0] = 50;
    badTrick.cards[1] = -7;
    jsSuits badWeis;
    badWeis.suits[badWeis.numSuits++] = jsSuit{40, 3, jsNoRank};
    badWeis.suits[badWeis.numSuits++] = jsSuit{jsNoCard, 0, 9};
    badWeis.suits[badWeis.numSuits++] = jsSuit{2, 5, jsNoRank};  // runs below the six
    jsSuits tooMany = badWeis;
    // A copy whose count runs far past the three entries filled in, while badWeis keeps its
    // correct count of 3.
    tooMany.numSuits = 40;
    jsHand badLegal;
    badLegal.clear();
    badLegal.cards[0] = 77;
    badLegal.cards[1] = -3;
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // Several values sit just outside the valid ranges: seats run from 0 to 3 and cards from 0 to
    // 35, so 4, -1 and 36 are the nearest misses.
    const Case cases[] = {
        {"trump before any is known", [&] { seat->onTrump(0, -1, -1); }},
        {"trump kind 12", [&] { seat->onTrump(0, 12, -1); }},
        {"trump of seat 5", [&] { seat->onTrump(5, 1, -1); }},
        {"bubble at seat 4", [&] { seat->showText("x", 4, nullptr, 0, -1, nullptr, false); }},
        {"bubble at seat -2", [&] { seat->showPlayerText(-2, "x"); }},
        {"card 36 played", [&] { seat->onCardPlayed(0, 0, 36); }},
        {"card -1 played", [&] { seat->onCardPlayed(0, 0, -1); }},
        {"card of seat 4", [&] { seat->onCardPlayed(4, 0, 3); }},
        {"card in trick place 7", [&] { seat->onCardPlayed(0, 7, 3); }},
        {"deal to seat 4", [&] { seat->dealHand(4); }},
        {"deal to seat -1", [&] { seat->dealHand(-1); }},
        {"hand of seat 9", [&] { seat->showHand(9, true, jsNoCard); }},
        {"shift to seat 5", [&] { seat->onShift(0, 5); }},
        {"shift of seat -1", [&] { seat->onShift(-1, 1); }},
        {"call of seat 7", [&] { seat->onCalls(7, 20); }},
        {"Weis of seat -3", [&] { seat->onSuits(-3, &badWeis, 0, false); }},
        {"trick to seat 4", [&] { seat->onTrickWon(4, badTrick); }},
        {"winners team 2", [&] { seat->onWinners(2); }},
        {"winners team -1", [&] { seat->onWinners(-1); }},
        {"bonus of seat 9", [&] { seat->onBonus(9, 40, 10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer.forgetCalls();
        c.call();
        EXPECT_TRUE(renderer.moves.empty());
        EXPECT_TRUE(renderer.bubbles.empty());
        EXPECT_TRUE(renderer.stateCalls.empty());
    }
    // Checked once after the loop, so it covers both onWinners calls with a bad team: neither may
    // leave the end of the game pending.
    EXPECT_FALSE(seat->mGameOverPending);

    // Partly bad input shows only what is in range (the renderer checks every number).
    seat->onTrickWon(1, badTrick);
    EXPECT_TRUE(renderer.moves.empty());
    seat->onSuits(2, &badWeis, 0, false);
    ASSERT_EQ(renderer.bubbles.size(), 1u);
    // The first two entries give no cards. The third, five cards down from card 2, would be 2, 1,
    // 0, -1, -2, and only the three in range remain.
    EXPECT_EQ(renderer.bubbles[0].cards, (std::vector<int>{0, 1, 2}));
    // These three calls have no expectation of their own; they rely on the range checks inside the
    // renderer.
    seat->onSuits(2, &tooMany, 0, false);
    seat->askSuits(tooMany);
    seat->askCard(badLegal);
    const int trickCards[3] = {60, 3, -9};
    seat->showText("cards", 1, trickCards, 3, 99, nullptr, false);
    // Of 60, 3 and -9 only card 3 survives, and trump 99 turns into -1, no symbol. The last bubble
    // is read because the calls before may have added others.
    EXPECT_EQ(renderer.bubbles.back().cards, (std::vector<int>{3}));
    EXPECT_EQ(renderer.bubbles.back().trumpSymbol, -1);
}

TEST_F(SceneInputTest, CorruptHandInTheRecordIsNotLaidOut) {
    // Both the current and the dealt hand get the bad card, so the test holds whichever of them an
    // operation reads. Unlike a partly bad Weis, one bad card here keeps the whole hand from being
    // laid out.
    seat->record().getRound().Hands[0].cards[2] = 44;
    seat->record().getRound().DealtHands[0].cards[2] = 44;
    seat->showHand(0, true, jsNoCard);
    seat->dealHand(0);
    EXPECT_TRUE(renderer.moves.empty());
    seat->showGamePositionCommon(&seat->record(), GamePosition{0, 0, 0}, 0, true, "", 0);
}

// ---- requests handed on in immediate mode -----------------------------------------

TEST_F(SceneInputTest, KeptRequestLastsUntilLiveMessagesOrTheNextReplay) {
    seat->setImmediate(true);
    seat->handleSchieberMessage(ptr(SchieberMessageRequestCard()), 0);
    ASSERT_NE(seat->keptRequest(), nullptr);
    EXPECT_EQ(seat->keptRequest()->type, requestCard);
    EXPECT_FALSE(seat->askKeptRequest());  // not while immediate
    seat->handleSchieberMessage(ptr(SchieberMessageNotifyEndTrick()), 0);
    EXPECT_NE(seat->keptRequest(), nullptr);  // the seat decides whether it still waits
    // Switching immediate mode on again, even though it is already on, counts as the start of a
    // new replay and drops the kept request.
    seat->setImmediate(true);
    EXPECT_EQ(seat->keptRequest(), nullptr);
    seat->handleSchieberMessage(ptr(SchieberMessageRequestSuits()), 0);
    seat->setImmediate(false);
    // The first message handled outside immediate mode drops the request.
    seat->handleSchieberMessage(ptr(SchieberMessageNotifyCard(0, 5)), 0);
    EXPECT_EQ(seat->keptRequest(), nullptr);
}

class ResumeTest : public ViewTest {
protected:
    SchieberTableManager referee;
    SchieberJasserAdapter others[3];

    // Links each seat in both directions, referee to player and player to referee. The view takes
    // seat 0 and others[p - 1] takes seat p. The reset comes first because the referee is reused
    // for both passes of the test.
    void seatAll() {
        referee.reset(true);
        referee.setPlayer(0, seat.get(), false);
        seat->setTable(&referee, 0);
        for (int p = 1; p < 4; ++p) {
            referee.setPlayer(p, &others[p - 1], false);
            others[p - 1].setTable(&referee, p);
        }
    }
    int played() const { return seat->game().getRound().numPlayed; }
};

// After a replay the referee waits for the answer to a request the hooks did not show: laying out
// the live end asks it.
TEST_F(ResumeTest, LiveEndAsksTheRequestTheReplayHid) {
    for (const bool autoplay : {true, false}) {
        SCOPED_TRACE(autoplay);
        makeSeat(0, true);
        seatAll();
        seat->setImmediate(true);
        referee.setSeed(5);
        referee.startGame(jsRules(), 1);
        // The other three seats play on until the referee needs an answer from seat 0, which only
        // keeps the request while immediate.
        for (int i = 0; i < 300; ++i) referee.processMessages();
        ASSERT_NE(seat->keptRequest(), nullptr);
        const int stalled = played();
        const int request = seat->keptRequest()->type;
        EXPECT_TRUE(request == requestCard || request == requestSuits) << request;
        // More rounds without progress prove a real stall, not a loop that ended too early.
        for (int i = 0; i < 50; ++i) referee.processMessages();
        EXPECT_EQ(played(), stalled);  // nobody answers

        seat->setImmediate(false);
        seat->mNoPause = autoplay;
        GamePosition end;
        end.setToEnd(&seat->game());
        seat->setReviewMode(true);
        // The same call is made twice with only the review mode changed, so that mode alone
        // decides whether the request is asked.
        seat->showGamePosition(false, &seat->record(), end, "");
        EXPECT_NE(seat->keptRequest(), nullptr);  // a review asks nothing
        seat->setReviewMode(false);
        seat->showGamePosition(false, &seat->record(), end, "");
        EXPECT_EQ(seat->keptRequest(), nullptr);
        if (!autoplay) {
            // The user is asked: a Weis question or the legal cards lit.
            if (request == requestSuits)
                EXPECT_EQ(seat->mDialogState, weisQuestion);
            else
                EXPECT_EQ(seat->requestsShown, 1);
            continue;
        }
        // The referee and the view both have to advance for play to go on. The limit makes a seat
        // that stops answering fail the check below instead of hanging the test.
        for (int i = 0; i < 4000 && played() < 8; ++i) {
            referee.processMessages();
            frame();
        }
        EXPECT_GE(played(), 8);
    }
}

}  // namespace
