/*
 * Calls the table view's scene methods against a recording renderer, logger and sound, and checks
 * the moves, states, bubbles and log lines they leave. Many tests first fill the seat's game
 * record in immediate mode, switch that mode off, forget the recorded calls and only then start
 * the scene under test. Forgetting calls empties the lists of moves and bubbles, while each
 * object's place and state stay, so a later step builds on the earlier layout. Cards are numbered
 * from 0 to 35, nine to a colour, which puts the four Unders at 5, 14, 23 and 32. Some tests send
 * messages through the timed queue instead, and the last one lets a referee play a whole round.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "DiffMessage.h"
#include "MoMessage.h"
#include "SchieberJasserAdapter.h"
#include "SchieberTableManager.h"
#include "ViewFixture.h"

namespace {

// Every test starts with a new seat for player 0 and no deal; tests that need a record call dealt
// or queue their own messages.
class SceneTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        makeSeat(0, false);
    }
    // The record after a new game led by first and the four deals, built without scenes.
    void dealt(int first, bool trump = false, int trumpKind = 1) {
        // In immediate mode the messages reach the record without a drain and without waiting for
        // their turn in the queue.
        seat->setImmediate(true);
        queue(SchieberMessageNotifyNewGame(first, jsRules()));
        queue(SchieberMessageNotifyNewRound());
        for (int i = 0; i < 4; ++i) {
            // Deals start at the first player and go round: first 1 gives 1, 2, 3, 0.
            const int p = (first + i) % 4;
            queue(SchieberMessageNotifyDeal(p, viewHand(p)));
        }
        if (trump) queue(SchieberMessageNotifyTrump(first, trumpKind, -1, -1));
        seat->setImmediate(false);
        // Forgotten last, so that a test counts only the moves of its own scene.
        renderer.forgetCalls();
    }
    RenderObject card(int c) const { return {jrCard, c}; }
    int state(RenderObject o) const { return renderer.state(o); }
};

// ---- the deal ---------------------------------------------------------------------

TEST_F(SceneTest, DealOfTheExampleDealerThreeSeatZero) {
    dealt(0);  // first player 0: the dealer is seat 3
    ASSERT_EQ(seat->dealer(), 3);
    seat->dealHand(0);
    // The expected order comes from the seat's own sort settings, so the test holds for whatever
    // colour order is set.
    jsHand sorted = viewHand(0);
    sorted.sort(seat->mColorOrder, seat->mRanksAscending);
    ASSERT_EQ(renderer.moves.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        const RecordingRenderer::Move& m = renderer.moves[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(m.object, card(sorted.cards[i]));
        // The packet of three that slot i belongs to. Slot 7 is in packet 2 and comes from place
        // 11 + 1 + 24 = 36 with delay 0; slot 0 comes from place 11 with delay 8. The step is 12
        // because four seats take three cards each per packet round.
        const int g = i / 3;
        EXPECT_EQ(m.from, (RenderPosition{jrPosWonTricks, 3, 11 + i % 3 + 12 * g, 0, 0, true}));
        EXPECT_EQ(m.delay, float(8 - 4 * g));
        EXPECT_EQ(m.duration, 2.0f);
        EXPECT_EQ(m.to, (RenderPosition{jrPosHand, 0, i, 9, 0, false}));
        EXPECT_EQ(state(m.object), jrShown);
    }
    // Slots 6..8 leave first, from 35..37.
    EXPECT_EQ(renderer.moves[6].from.index, 35);
    EXPECT_EQ(renderer.moves[6].delay, 0.0f);
}

TEST_F(SceneTest, DealGoesRoundTheTableForEveryDealer) {
    for (int first = 0; first < 4; ++first) {
        // The dealer sits just before the first player; adding 3 instead of subtracting 1 keeps
        // the remainder from going negative.
        const int dealer = (first + 3) % 4;
        SCOPED_TRACE(dealer);
        makeSeat(0, false);
        dealt(first);
        // Collects the pile places of all four hands; a place used twice would leave fewer than 36
        // entries.
        std::set<int> indexes;
        for (int s = 0; s < 4; ++s) {
            renderer.forgetCalls();
            seat->dealHand(s);
            ASSERT_EQ(renderer.moves.size(), 9u);
            // How many seats are served before s: 0 for the seat after the dealer, 3 for the
            // dealer. The sum is at least 0 even for s 0 and dealer 3.
            const int turn = (s - dealer + 3) % 4;
            for (const auto& m : renderer.moves) {
                EXPECT_EQ(m.from.type, jrPosWonTricks);
                EXPECT_EQ(m.from.player, dealer);
                EXPECT_EQ(m.to.faceDown, s != 0);
                indexes.insert(m.from.index);
            }
            // The seat after the dealer takes the top three of each packet round.
            if (turn == 0) {
                EXPECT_EQ(renderer.moves[8].from.index, 37);
            }
            // Each seat starts three places below the one served before it, so the dealer's first
            // slot comes from place 2.
            EXPECT_EQ(renderer.moves[0].from.index, 11 - 3 * turn);
        }
        // Every card comes from its own pile place 2..37.
        EXPECT_EQ(indexes.size(), 36u);
        EXPECT_EQ(*indexes.begin(), 2);
        // With 36 different places, a lowest of 2 and a highest of 37 leave no gap.
        EXPECT_EQ(*indexes.rbegin(), 37);
    }
}

TEST_F(SceneTest, WithoutDealerCardsGatherToAndDealFromTheDeck) {
    dealt(0);
    // The dealer is worked out from the first trick's leader, so removing that leader leaves the
    // record without a dealer.
    seat->record().rounds[0].tricks[0].firstPlayer = jsNoPlayer;
    ASSERT_EQ(seat->dealer(), -1);
    seat->onNewRound();
    for (const auto& m : renderer.moves) {
        // Other objects may move at a new round as well; only the cards must end on the deck.
        if (m.object.type == jrCard) {
            EXPECT_EQ(m.to.type, jrPosDeck);
        }
    }
    renderer.forgetCalls();
    for (int s = 0; s < 4; ++s) seat->dealHand(s);
    ASSERT_EQ(renderer.moves.size(), 36u);
    for (const auto& m : renderer.moves) {
        // With no dealer there is no pile to deal from, so all four hands start at the deck
        // instead of a player's won tricks.
        EXPECT_EQ(m.from.type, jrPosDeck);
        EXPECT_EQ(m.from.player, 0);
        EXPECT_EQ(m.to.type, jrPosHand);
    }
}

TEST_F(SceneTest, SeriousPlayLeavesOtherHandsUnsorted) {
    // Seat 1's cards in a dealt order that sorting would change.
    seat->setImmediate(true);
    queue(SchieberMessageNotifyNewGame(0, jsRules()));
    queue(SchieberMessageNotifyNewRound());
    jsHand shuffled = viewHand(1);
    // Reversing the nine cards gives an order that shows whether the scene sorted them.
    std::reverse(shuffled.cards, shuffled.cards + 9);
    queue(SchieberMessageNotifyDeal(1, shuffled));
    seat->setImmediate(false);
    // Both passes deal the same recorded hand, so the difference comes from the setting alone.
    for (const bool serious : {true, false}) {
        SCOPED_TRACE(serious);
        seat->mSeriousPlay = serious;
        renderer.forgetCalls();
        seat->dealHand(1);
        jsHand expected = shuffled;
        if (!serious) expected.sort(seat->mColorOrder, seat->mRanksAscending);
        ASSERT_EQ(renderer.moves.size(), 9u);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(renderer.moves[i].object, card(expected.cards[i]));
    }
}

// ---- trump, Weis, cards -----------------------------------------------------------

TEST_F(SceneTest, TrumpSymbolOfTheLastRoundGoesAtANewRound) {
    dealt(0, true, 2);
    seat->onTrump(0, 2, -1);
    EXPECT_EQ(state({jrTrumpSymbol, 2}), jrShown);
    const auto flights = renderer.movesOf({jrTrumpSymbol, 2});
    ASSERT_EQ(flights.size(), 1u);
    // Slot 4 is the middle of the nine slots 0 to 8, so the symbol rises from the centre of the
    // maker's hand.
    EXPECT_EQ(flights[0].from, (RenderPosition{jrPosHand, 0, 4, 9, 4, false}));
    EXPECT_EQ(flights[0].to, (RenderPosition{jrPosTrumpMarker, 0}));
    EXPECT_EQ(flights[0].duration, 3.0f);
    // A shift has a symbol object of its own, 14, shown beside the trump symbol that is already
    // up.
    seat->onShift(0, 2);
    EXPECT_EQ(state({jrTrumpSymbol, 14}), jrShown);
    seat->onNewRound();
    // The loop covers every symbol, so both the trump and the shift symbol must be hidden and also
    // taken off the table.
    for (int t = 0; t < jrNumTrumpSymbols; ++t) {
        EXPECT_EQ(state({jrTrumpSymbol, t}), jrHidden) << t;
        EXPECT_EQ(renderer.place({jrTrumpSymbol, t}).type, jrPosOffScreen);
    }
}

TEST_F(SceneTest, TrumpTextsByKind) {
    dealt(1, true, 3);
    struct Case {
        int player, trump, variant;
        const char* log;
        const char* bubble;
        int bubbleSeat;
    };
    // Player -1 stands for the middle: the log then names no maker and the bubble belongs to seat
    // -1. A variant of 2 is written x2 in the log but x 3 in the bubble, and -1 adds nothing. A
    // trump of -1 falls back to the one in the record, here 3.
    const Case cases[] = {
        {-1, 0, -1, "Trump Acorns", "Acorns", -1},
        {2, 4, -1, "Across makes Top", "Top", 2},
        {3, 1, 2, "Left makes Roses x2", "Roses (x 3)", 3},
        {1, -1, -1, "Right makes Shields", "Shields", 1},  // the round's trump
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // Cleared for each case, because exactly one log line and one bubble are expected from a
        // single call.
        logger.lines.clear();
        renderer.forgetCalls();
        seat->onTrump(c.player, c.trump, c.variant);
        ASSERT_EQ(logger.lines.size(), 1u);
        EXPECT_EQ(logger.lines[0].text, c.log);
        ASSERT_EQ(renderer.bubbles.size(), 1u);
        EXPECT_EQ(renderer.bubbles[0].text, c.bubble);
        EXPECT_EQ(renderer.bubbles[0].seat, c.bubbleSeat);
    }
    // The middle's trump flies from the centre point.
    seat->onTrump(-1, 5, -1);
    // The list still holds flights from before, so the newest one is taken.
    EXPECT_EQ(renderer.movesOf({jrTrumpSymbol, 5}).back().from, (RenderPosition{jrPosCentrePoint}));
}

TEST_F(SceneTest, WeisQuestionRaisesFourUndersButNotStoeck) {
    dealt(0, true, 1);
    // The hand must lie in place first, because the lifts and states below are changes to that
    // layout.
    seat->showHand(0, true, jsNoCard);
    jsSuits offered;
    // Four of a kind is given by a rank and no card. Stoeck, added next, has neither card nor rank
    // and a length of 2. The post-increment fills a slot and counts it in one step.
    offered.suits[offered.numSuits++] = jsSuit{jsNoCard, 0, jsUnder};
    offered.suits[offered.numSuits++] = jsSuit{jsNoCard, 2, jsNoRank};
    renderer.forgetCalls();
    seat->askSuits(offered);
    EXPECT_EQ(seat->mDialogState, weisQuestion);
    EXPECT_EQ(seat->mPendingSuits.numSuits, 2);
    ASSERT_EQ(renderer.dialogs.size(), 1u);
    EXPECT_EQ(renderer.dialogs[0], (std::vector<int>{2, 3}));
    EXPECT_EQ(renderer.dialogTexts[0], "Show Weis?");
    EXPECT_EQ(renderer.movesOf({jrDialog, 0}).at(0).from, (RenderPosition{jrPosCentrePoint}));
    const std::set<int> unders{5, 14, 23, 32};
    for (int c : viewHands[0]) {
        SCOPED_TRACE(c);
        // Only the cards of the four Unders rise; the rest stay put and are darkened, which is a
        // state change and no move.
        if (unders.count(c)) {
            EXPECT_EQ(state(card(c)), jrShown);
            EXPECT_EQ(renderer.place(card(c)).lift, 3);
        } else {
            EXPECT_EQ(state(card(c)), jrDarkened);
            EXPECT_EQ(renderer.place(card(c)).lift, 0);
        }
    }
    EXPECT_EQ(renderer.moves.size(), 4u + 1u);  // four cards and the dialog

    jsSuits stoeck;
    stoeck.suits[stoeck.numSuits++] = jsSuit{jsNoCard, 2, jsNoRank};
    renderer.forgetCalls();
    // Stoeck alone names no cards to raise, so nothing in the hand moves.
    seat->askSuits(stoeck);
    EXPECT_EQ(renderer.moves.size(), 1u);  // the dialog only
    // Autoplay answers at once with the offered Weis.
    seat->mNoPause = true;
    renderer.forgetCalls();
    seat->askSuits(offered);
    // The whole offer, Stoeck included, goes back as the answer, and no dialog is opened.
    ASSERT_EQ(seat->selected.size(), 1u);
    EXPECT_EQ(seat->selected[0].numSuits, 2);
    EXPECT_TRUE(renderer.dialogs.empty());
}

TEST_F(SceneTest, ShownWeisInLogAndBubble) {
    dealt(0, true, 1);
    jsSuits shown;
    shown.suits[shown.numSuits++] = jsSuit{4, 3, jsNoRank};  // 4, 3, 2 of colour 0
    shown.suits[shown.numSuits++] = jsSuit{jsNoCard, 0, jsUnder};
    logger.lines.clear();
    // The log gets a heading and one line per Weis, while the bubble joins them into one sentence.
    seat->onSuits(0, &shown, 1, true);
    EXPECT_EQ(logger.texts(), (std::vector<wxString>{"Me shows", "  3 to Acorns Ten", "  four Unders"}));
    ASSERT_EQ(renderer.bubbles.size(), 1u);
    EXPECT_EQ(renderer.bubbles[0].text, "3 to Acorns Ten and four Unders");
    // The run's cards come first, in rising order, then the four Unders, one from each colour.
    EXPECT_EQ(renderer.bubbles[0].cards, (std::vector<int>{2, 3, 4, 5, 14, 23, 32}));
    EXPECT_TRUE(renderer.bubbles[0].alert);
    const jsSuits none;
    // An empty list and a null pointer both mean nothing to show, so the bubble count stays at 1.
    seat->onSuits(0, &none, 1, false);
    seat->onSuits(0, nullptr, 1, false);
    EXPECT_EQ(renderer.bubbles.size(), 1u);
}

TEST_F(SceneTest, CardPlayedFliesToTheTrickAndTheHandCloses) {
    dealt(0, true, 1);
    seat->showHand(0, true, jsNoCard);
    queue(SchieberMessageNotifyCard(0, 3));
    ASSERT_TRUE(drain());
    const auto flight = renderer.movesOf(card(3));
    ASSERT_FALSE(flight.empty());
    // Only the last move has to end in the trick; earlier moves of the same card are not
    // restricted.
    EXPECT_EQ(flight.back().to, (RenderPosition{jrPosTrick, 0, 0}));
    // The flight lasts 1.0, and the clock has already gone one step past its start when drain
    // returns, so that step is taken off.
    EXPECT_NEAR(seat->mCardLandTime, renderer.clock + 1.0f - renderer.step, 1e-4);
    for (int c : viewHands[0]) {
        if (c != 3) {
            // The eight cards left must be laid out for a count of 8, or a gap would stay where
            // card 3 was.
            EXPECT_EQ(renderer.place(card(c)).count, 8) << c;
        }
    }
    EXPECT_EQ(sound.count("effect CARD quiet"), 1);
    // Online without autoplay the own card was moved by the click.
    seat->mOnlineRole = roleHost;
    renderer.forgetCalls();
    seat->onCardPlayed(0, 1, 14);
    for (const auto& m : renderer.movesOf(card(14))) EXPECT_NE(m.to.type, jrPosTrick);
    seat->onCardPlayed(1, 1, 6);
    // Another seat's card still flies by itself. Index 1 makes it the second card of the trick,
    // and at(0) throws if there was no flight.
    EXPECT_EQ(renderer.movesOf(card(6)).at(0).to, (RenderPosition{jrPosTrick, 1, 1}));
}

TEST_F(SceneTest, CardRequestMarksLegalCardsAndAutoplayPlaysTheAdvice) {
    dealt(0, true, 1);
    jsHand legal;
    legal.clear();
    legal.cards[0] = 14;
    legal.cards[1] = 5;
    // The second pass must also undo the first: card 0 was darkened and has to go back to plainly
    // shown.
    for (const bool darken : {true, false}) {
        seat->mDarkenIllegal = darken;
        seat->askCard(legal);
        EXPECT_EQ(state(card(14)), jrActive);
        EXPECT_EQ(state(card(5)), jrActive);
        EXPECT_EQ(state(card(0)), darken ? jrDarkened : jrShown);
    }
    EXPECT_EQ(state({jrHelperHand, 0}), jrHidden);  // serious play
    seat->mSeriousPlay = false;
    seat->askCard(legal);
    EXPECT_EQ(state({jrHelperHand, 0}), jrActive);
    EXPECT_TRUE(seat->clicked.empty());

    struct Case {
        const char* name;
        const SchieberMessage* answer;
        int played;
    };
    // The cases keep pointers to these messages, so the messages have to live as long as the table
    // of cases.
    const SchieberMessageNotifyCard good(0, 5);
    const SchieberMessageNotifyCard illegal(0, 0);
    const SchieberMessageNotifyCard broken(0, 40);
    const SchieberMessageNotifyShift otherType(0);
    // Only advice that is a card message with a card from the legal list is played. Card 0 is in
    // the own hand but not in that list, and 40 lies beyond the highest card, 35.
    const Case cases[] = {{"legal advice", &good, 5},
                          {"no advice", nullptr, -1},
                          {"advice of another type", &otherType, -1},
                          {"card not legal", &illegal, -1},
                          {"no card", &broken, -1}};
    seat->mNoPause = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seat->clicked.clear();
        // Without this the advice of the case before would still be there, and the case with no
        // advice would not test its absence.
        seat->mAdvisorManager.clearLastMessage();
        if (c.answer != nullptr) seat->mAdvisorManager.handleSchieberMessage(c.answer, 0);
        seat->askCard(legal);
        if (c.played < 0) {
            EXPECT_TRUE(seat->clicked.empty());
            // Unusable advice does not stall autoplay: the legal cards stay active and the choice
            // is left to a click.
            EXPECT_EQ(state(card(14)), jrActive);  // the user is asked
        } else {
            EXPECT_EQ(seat->clicked, (std::vector<int>{c.played}));
            // Once the advised card is played the other legal card is darkened, so it no longer
            // looks playable.
            EXPECT_EQ(state(card(14)), jrDarkened);
        }
    }
}

TEST_F(SceneTest, TrickWonGoesToThePile) {
    jsTrick trick;
    trick.clear();
    trick.firstPlayer = 1;
    const int cards[4] = {3, 6, 16, 26};
    std::copy(cards, cards + 4, trick.cards);
    seat->onTrickWon(2, trick);
    // The same trick won twice checks that the pile goes on counting: the first four cards take
    // places 0 to 3, the next four places 4 to 7.
    seat->onTrickWon(2, trick);
    ASSERT_EQ(renderer.moves.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(renderer.moves[i].object, card(cards[i % 4]));
        EXPECT_EQ(renderer.moves[i].to, (RenderPosition{jrPosWonTricks, 2, i, 0, 0, true}));
    }
    EXPECT_EQ(logger.texts().back(), "Trick to Across");
    EXPECT_EQ(sound.count("effect TRICK quiet"), 2);
}

// ---- bubbles, winners, the end ----------------------------------------------------

TEST_F(SceneTest, BubbleLivesByTheDurationSetting) {
    struct Case {
        int duration;
        float life;
    };
    // The life is 5 seconds times the setting plus one, so 0 gives 5, 1 gives 10 and 2 gives 15.
    for (const Case& c : {Case{0, 5.0f}, Case{1, 10.0f}, Case{2, 15.0f}}) {
        SCOPED_TRACE(c.duration);
        res().mBubbleDuration = c.duration;
        renderer.forgetCalls();
        // Moves the clock on, so each case starts from its own time and the end must be reckoned
        // from now rather than from zero.
        renderer.setClock(renderer.clock + 1.0f);
        const float end = seat->showText("hi", 2, nullptr, 0, -1, nullptr, false);
        EXPECT_FLOAT_EQ(end, renderer.clock + c.life);
        EXPECT_FLOAT_EQ(seat->mBubbleEndTime, end);
        const auto fade = renderer.movesOf({jrBubble, 2});
        ASSERT_EQ(fade.size(), 1u);
        EXPECT_EQ(fade[0].from, (RenderPosition{jrPosBubble, 2, 0}));
        EXPECT_EQ(fade[0].to, (RenderPosition{jrPosBubble, 2, 1}));
        // Fading in takes a tenth of the life, for example 0.5 of 5 seconds.
        EXPECT_FLOAT_EQ(fade[0].duration, 0.1f * c.life);
        EXPECT_EQ(state({jrBubble, 2}), jrActive);
        // The hiding is booked in advance with the renderer as a state change at the end time, so
        // moving the clock past that time is enough to trigger it.
        const auto hide = renderer.pendingOf({jrBubble, 2});
        ASSERT_EQ(hide.size(), 1u);
        EXPECT_EQ(hide[0].state, jrHidden);
        EXPECT_FLOAT_EQ(hide[0].at, end);
        renderer.setClock(end + 0.01f);
        EXPECT_EQ(state({jrBubble, 2}), jrHidden);
    }
}

TEST_F(SceneTest, OutsideTextIsCutAndCleaned) {
    // The text has 704 characters, so it must be cut. The tab and the control character each turn
    // into a space rather than vanish, which gives the start "a b x".
    const wxString chat = "a\tb\x01" + wxString('x', 700);
    seat->showPlayerText(3, chat);
    ASSERT_EQ(renderer.bubbles.size(), 1u);
    const wxString shown = renderer.bubbles[0].text;
    EXPECT_EQ(shown.length(), JassInterface::outsideTextLimit);
    EXPECT_TRUE(shown.StartsWith("a b x"));
    // Seats the table does not have show nothing.
    seat->showPlayerText(4, "hello");
    // Seat -1 is the middle and would be valid; -2 and 4 are the first values outside the range on
    // either side.
    seat->showPlayerText(-2, "hello");
    EXPECT_EQ(renderer.bubbles.size(), 1u);
}

TEST_F(SceneTest, WinnersZoomTheBoardWhenTheBubbleEnds) {
    seat->onWinners(1);
    EXPECT_TRUE(seat->mGameOverPending);
    EXPECT_EQ(seat->mPendingWinner, 1);
    EXPECT_EQ(logger.lines.back().text, "Right and Left win");
    EXPECT_EQ(logger.lines.back().background, wxColour(255, 200, 200));
    ASSERT_EQ(renderer.bubbles.size(), 1u);
    EXPECT_EQ(renderer.bubbles[0].seat, -1);
    // Team 1 is made up of seats 1 and 3, and the flags mark exactly those two.
    EXPECT_EQ(renderer.bubbles[0].seatFlags, (std::vector<bool>{false, true, false, true}));
    const auto zoom = renderer.movesOf({jrBoard, 0});
    ASSERT_EQ(zoom.size(), 1u);
    EXPECT_EQ(zoom[0].to, (RenderPosition{jrPosBoardZoomed}));
    // The zoom waits as long as a bubble lives at duration setting 1, but the flag checked below
    // is set at once.
    EXPECT_EQ(zoom[0].delay, 10.0f);
    EXPECT_TRUE(seat->mBoardZoomed);
}

TEST_F(SceneTest, AutoplayEndsTheGameWithoutWinner) {
    RecordingHost host;
    seat->mMainFrame = &host;
    seat->mNoPause = true;
    // Under autoplay the winners alone neither end the game nor raise a bubble; that is left to
    // onEndOfGame.
    seat->onWinners(0);
    EXPECT_FALSE(seat->mGameOverPending);
    EXPECT_TRUE(renderer.bubbles.empty());
    seat->onEndOfGame();
    EXPECT_TRUE(seat->mGameOverPending);
    EXPECT_EQ(state({jrHelperHand, 0}), jrHidden);
    // Leaves a message waiting, to show that starting the next game also empties the queue.
    queue(SchieberMessageRequestCard());
    frame();
    // The next game starts from the frame, not from onEndOfGame itself, and -1 says that no winner
    // is passed on.
    EXPECT_EQ(host.nextGames, (std::vector<int>{-1}));
    EXPECT_TRUE(seat->queue().empty());
    EXPECT_FALSE(seat->mGameOverPending);
    // A guest never starts the next game; without a main window nobody is called.
    seat->mOnlineRole = roleGuest;
    seat->onEndOfGame();
    frame();
    seat->mOnlineRole = roleLocal;
    seat->mMainFrame = nullptr;
    seat->onEndOfGame();
    frame();
    // Still one call, so neither the guest's end nor the one without a main window reached the
    // host.
    EXPECT_EQ(host.nextGames.size(), 1u);
}

TEST_F(SceneTest, NewGameSetsUpTheTableAndMenu) {
    RecordingHost host;
    struct Case {
        OnlineRole role;
        bool viewer;
        bool serious;
        int computer, computerActive, serious8, cheat7, hand;
    };
    // The last five columns are expected states. An online role hides all of these entries
    // whatever the other settings are; locally the shown viewer and serious play each choose one
    // symbol of a pair.
    const Case cases[] = {
        {roleLocal, false, true, jrActive, jrHidden, jrActive, jrHidden, jrHidden},
        {roleLocal, true, false, jrHidden, jrActive, jrHidden, jrActive, jrActive},
        {roleHost, true, true, jrHidden, jrHidden, jrHidden, jrHidden, jrHidden},
    };
    for (const Case& c : cases) {
        makeSeat(2, false);
        seat->mMainFrame = &host;
        host.viewerShown = c.viewer;
        seat->mOnlineRole = c.role;
        seat->mSeriousPlay = c.serious;
        res().mShowCarpet = c.viewer;
        // A leftover title shows that onNewGame clears it.
        seat->mTitle = "old";
        seat->onNewGame();
        EXPECT_TRUE(seat->mTitle.empty());
        EXPECT_EQ(renderer.myPlayer, 2);
        EXPECT_EQ(state({jrTable, 0}), jrShown);
        EXPECT_EQ(state({jrBoard, 0}), jrActive);
        EXPECT_EQ(renderer.place({jrBoard, 0}), (RenderPosition{jrPosBoard}));
        EXPECT_EQ(state({jrCarpet, 0}), c.viewer ? jrShown : 0);
        for (int n : {0, 2, 4, 5, 6}) EXPECT_EQ(state({jrSymbol, n}), jrActive) << n;
        for (int n : {1, 3, 9, 12}) EXPECT_EQ(state({jrSymbol, n}), jrHidden) << n;
        EXPECT_EQ(renderer.place({jrSymbol, 7}), (RenderPosition{jrPosMenu, 0, 7}));
        EXPECT_EQ(state({jrSymbol, 10}), c.computer);
        EXPECT_EQ(state({jrSymbol, 11}), c.computerActive);
        EXPECT_EQ(state({jrSymbol, 8}), c.serious8);
        EXPECT_EQ(state({jrSymbol, 7}), c.cheat7);
        EXPECT_EQ(state({jrHelperHand, 0}), c.hand);
        // The wind buttons follow the helper hand, so the same column serves for both.
        for (int b = 0; b < 6; ++b) EXPECT_EQ(state({jrWindButton, b}), c.hand);
        EXPECT_EQ(logger.lines.back().text, "New game");
    }
}

TEST_F(SceneTest, InitSceneEmptiesTheTable) {
    // Set to values initScene must undo; with the defaults the checks at the end would prove
    // nothing.
    seat->mImmediate = true;
    seat->mReviewMode = true;
    seat->mDialogState = weisQuestion;
    seat->initScene();
    EXPECT_EQ(renderer.stops, 1);
    EXPECT_EQ(renderer.clearBoards, 1);
    // Each card lies at the deck index equal to its own number.
    for (int c = 0; c < jrNumCards; ++c) EXPECT_EQ(renderer.place(card(c)), (RenderPosition{jrPosDeck, 0, c}));
    for (int s = -1; s < 4; ++s) EXPECT_EQ(state({jrBubble, s}), jrHidden);
    for (int n = 0; n < jrNumSymbols; ++n) EXPECT_EQ(state({jrSymbol, n}), jrHidden);
    EXPECT_EQ(seat->mDialogState, noDialog);
    EXPECT_FALSE(seat->mImmediate);
    EXPECT_FALSE(seat->mReviewMode);
}

TEST_F(SceneTest, OpenCardsTurnOtherHands) {
    dealt(0);
    for (int s = 0; s < 4; ++s) seat->showHand(s, true, jsNoCard);
    seat->setOpenCards(true);
    for (int s = 0; s < 4; ++s)
        for (int c : viewHands[s]) EXPECT_FALSE(renderer.place(card(c)).faceDown) << c;
    renderer.forgetCalls();
    // Asking for the setting already in force must not move anything.
    seat->setOpenCards(true);
    EXPECT_TRUE(renderer.moves.empty());
    seat->setOpenCards(false);
    // Three other hands of nine cards turn over; the own hand is face up either way and does not
    // move.
    EXPECT_EQ(renderer.moves.size(), 27u);
    for (int c : viewHands[1]) EXPECT_TRUE(renderer.place(card(c)).faceDown);
    // Laying out again moves nothing whose place stays.
    renderer.forgetCalls();
    for (int s = 0; s < 4; ++s) seat->showHand(s, false, jsNoCard);
    EXPECT_TRUE(renderer.moves.empty());
    // The last argument names a card to leave out. Without card 5 the eight others close up, and
    // each changes place because the count goes from 9 to 8.
    seat->showHand(0, false, 5);
    EXPECT_EQ(renderer.moves.size(), 8u);
    for (const auto& m : renderer.moves) EXPECT_EQ(m.to.count, 8);
}

TEST_F(SceneTest, StraightHandAndDialogGoing) {
    dealt(0);
    seat->showHand(0, true, jsNoCard);
    renderer.forgetCalls();
    seat->setHandCurved(false);
    EXPECT_FALSE(renderer.handCurved);
    EXPECT_EQ(renderer.moves.size(), 9u);  // laid out again, places unchanged
    // The first two flags stand for buttons 0 and 1, and the last argument is the place the dialog
    // comes from and later returns to.
    seat->showDialog("Sure?", true, true, false, false, {jrPosCentrePoint});
    EXPECT_EQ(renderer.dialogs.back(), (std::vector<int>{0, 1}));
    // Set by hand, because showDialog was called directly; hideDialog has to reset it.
    seat->mDialogState = restartQuestion;
    renderer.forgetCalls();
    seat->hideDialog();
    EXPECT_EQ(seat->mDialogState, noDialog);
    ASSERT_EQ(renderer.moves.size(), 1u);
    EXPECT_EQ(renderer.moves[0].to, (RenderPosition{jrPosCentrePoint}));
    EXPECT_EQ(renderer.moves[0].state, jrHidden);
    EXPECT_EQ(renderer.moves[0].duration, 2.0f);
}

// ---- positions --------------------------------------------------------------------

TEST_F(SceneTest, PositionAtRoundStartShowsNoTrumpAndNoLegalCards) {
    dealt(0, true, 1);
    // Cleared so that the check below shows the call itself records which game is on view.
    seat->mShownGame = nullptr;
    // A position counts round, trick and cards in the trick, so all zeros is the round before its
    // first card.
    seat->showGamePositionCommon(&seat->record(), GamePosition{0, 0, 0}, 0, true, "", 0);
    EXPECT_EQ(seat->mShownGame, &seat->record());
    for (int t = 0; t < jrNumTrumpSymbols; ++t) EXPECT_EQ(state({jrTrumpSymbol, t}), jrHidden);
    for (int s = 0; s < 4; ++s)
        for (int c : viewHands[s]) {
            EXPECT_NE(state(card(c)), jrActive) << c;
            EXPECT_EQ(renderer.place(card(c)).type, jrPosHand);
            EXPECT_EQ(renderer.place(card(c)).count, 9);
        }
    // The own cards are darkened at the start of a round, since none is up for choice yet.
    for (int c : viewHands[0]) EXPECT_EQ(state(card(c)), jrDarkened);
}

TEST_F(SceneTest, PositionInsideATrickCountsTheCardsHeld) {
    // Seat 1 leads the Ober of Acorns, seat 2 trumps with the King of Roses, seat 3 discards.
    dealt(1, true, 1);
    // The three cards only go into the record here; laying them on the table is left to the
    // position call.
    seat->setImmediate(true);
    for (auto [p, c] : {std::pair{1, 6}, std::pair{2, 16}, std::pair{3, 26}}) queue(SchieberMessageNotifyCard(p, c));
    seat->setImmediate(false);
    // A waiting request, which showing a position must throw away so it cannot act on the older
    // view.
    queue(SchieberMessageRequestCard());
    seat->showGamePositionCommon(&seat->record(), GamePosition{0, 0, 3}, 0, true, "look here", 0);
    EXPECT_TRUE(seat->queue().empty());
    EXPECT_EQ(seat->mShownPosition, (GamePosition{0, 0, 3}));
    EXPECT_EQ(renderer.place(card(6)), (RenderPosition{jrPosTrick, 1, 0}));
    EXPECT_EQ(renderer.place(card(16)), (RenderPosition{jrPosTrick, 2, 1}));
    EXPECT_EQ(renderer.place(card(26)), (RenderPosition{jrPosTrick, 3, 2}));
    // Seats 1 to 3 have each played one card of the open trick, so their fans are laid for 8 while
    // seat 0 keeps 9.
    const int held[4] = {9, 8, 8, 8};
    for (int s = 0; s < 4; ++s)
        for (int c : viewHands[s])
            if (c != 6 && c != 16 && c != 26) {
                EXPECT_EQ(renderer.place(card(c)).count, held[s]) << c;
                EXPECT_EQ(renderer.place(card(c)).faceDown, s != 0) << c;
            }
    // Seat 0 must follow Acorns or trump: its Acorns and the Bauer of Roses.
    const std::set<int> legal{0, 1, 2, 3, 4, 5, 14};
    // Of the own nine cards that leaves 23 and 32 darkened.
    for (int c : viewHands[0]) EXPECT_EQ(state(card(c)), legal.count(c) ? jrActive : jrDarkened) << c;
    ASSERT_FALSE(renderer.bubbles.empty());
    EXPECT_EQ(renderer.bubbles.back().text, "look here");
    EXPECT_EQ(renderer.bubbles.back().seat, -1);
}

TEST_F(SceneTest, PositionAfterTricksPutsThemOnTheWinnersPiles) {
    dealt(0, true, 0);
    seat->setImmediate(true);
    // Acorns trump: seat 0 leads the Bauer and takes the trick.
    for (auto [p, c] : {std::pair{0, 5}, std::pair{1, 6}, std::pair{2, 16}, std::pair{3, 26}})
        queue(SchieberMessageNotifyCard(p, c));
    // Closes the trick in the record, so that trick 1 with no cards, used below, is a position
    // that exists.
    queue(SchieberMessageNotifyEndTrick());
    seat->setImmediate(false);
    seat->showGamePositionCommon(&seat->record(), GamePosition{0, 1, 0}, 0, true, "", 0);
    for (int c : {5, 6, 16, 26}) {
        EXPECT_EQ(renderer.place(card(c)).type, jrPosWonTricks) << c;
        EXPECT_EQ(renderer.place(card(c)).player, 0) << c;
        EXPECT_TRUE(renderer.place(card(c)).faceDown);
    }
    // Outside the record nothing changes.
    renderer.forgetCalls();
    // Round 3 is not in the record, and the next call passes no game at all; both must leave
    // states as well as places alone.
    seat->showGamePositionCommon(&seat->record(), GamePosition{3, 0, 0}, 0, true, "", 0);
    seat->showGamePositionCommon(nullptr, GamePosition{0, 0, 0}, 0, true, "", 0);
    EXPECT_TRUE(renderer.moves.empty());
    EXPECT_TRUE(renderer.stateCalls.empty());
}

// ---- a guest's table --------------------------------------------------------------

// A guest's record holds only its own deal; seat 1 leads, colour 1 is trump.
TEST_F(SceneTest, AGuestSeesTheOtherHandsAsBacksOneFewerPerCard) {
    // The role comes before the messages, so that the whole round is taken in as a guest's.
    seat->mOnlineRole = roleGuest;
    seat->setImmediate(true);
    queue(SchieberMessageNotifyNewGame(1, jsRules()));
    queue(SchieberMessageNotifyNewRound());
    queue(SchieberMessageNotifyDeal(0, viewHand(0)));
    queue(SchieberMessageNotifyTrump(1, 1, -1, -1));
    seat->setImmediate(false);
    seat->onNewRound();
    renderer.forgetCalls();
    // One call lays out all four tables' hands here, since no deal message for the other seats
    // will follow.
    seat->dealHand(0);

    // The lambda below captures this by reference, so raising a count changes what its next call
    // expects.
    int played[4] = {};
    // Every seat shows as many cards as it holds, the own face up, the others as backs.
    const auto expectHands = [&] {
        for (int s = 0; s < 4; ++s) {
            SCOPED_TRACE(s);
            const std::vector<int> objects = renderer.handCards(s);
            const int held = 9 - played[s];
            ASSERT_EQ(int(objects.size()), held);
            for (int i = 0; i < held; ++i) {
                EXPECT_EQ(renderer.place(card(objects[i])), (RenderPosition{jrPosHand, s, i, held, 0, s != 0}));
                // Objects at the own seat must be cards really held, and the own cards must never
                // serve as someone else's backs.
                EXPECT_EQ(s == 0, seat->game().getRound().Hands[0].containsCard(objects[i])) << objects[i];
            }
        }
    };
    expectHands();
    // The backs are dealt from the dealer's pile with the own hand.
    EXPECT_EQ(renderer.moves.size(), 36u);
    // The index is compared with itself, so only the pile, the dealer's seat 0 and the face-down
    // side are checked.
    for (const auto& m : renderer.moves) EXPECT_EQ(m.from, (RenderPosition{jrPosWonTricks, 0, m.from.index, 0, 0, true}));
    // The trump symbol leaves from the middle of the maker's backs.
    seat->onTrump(1, 1, -1);
    EXPECT_EQ(renderer.movesOf({jrTrumpSymbol, 1}).back().from, (RenderPosition{jrPosHand, 1, 4, 9, 4, true}));

    // Each seat plays the card of an object drawn at some hand.
    struct Play {
        int seat;
        int drawnAt;
    };
    // In the first and third play the card's object lies as a back in another seat's hand, so the
    // view has to exchange objects before the flight. In the second it already lies with the
    // player.
    const Play plays[] = {{1, 2}, {2, 2}, {3, 1}};
    for (int k = 0; k < 3; ++k) {
        const Play& p = plays[k];
        SCOPED_TRACE(k);
        const std::vector<int> drawn = renderer.handCards(p.drawnAt);
        const int c = drawn[drawn.size() / 2];
        std::vector<RenderPosition> others[4];
        // Taken before the play, so that places in the other hands can be compared afterwards
        // whatever objects fill them.
        for (int s = 0; s < 4; ++s)
            for (int o : renderer.handCards(s)) others[s].push_back(renderer.place(card(o)));
        renderer.forgetCalls();
        queue(SchieberMessageNotifyCard(p.seat, c));
        ASSERT_TRUE(drain());
        played[p.seat]++;
        EXPECT_EQ(renderer.place(card(c)), (RenderPosition{jrPosTrick, p.seat, k}));
        // The card leaves the player's hand; the other hands stay as they were.
        const auto flight = renderer.movesOf(card(c));
        // A single flight from the player's own seat means that the exchange itself leaves no
        // visible move.
        ASSERT_EQ(flight.size(), 1u);
        EXPECT_EQ(flight[0].from.type, jrPosHand);
        EXPECT_EQ(flight[0].from.player, p.seat);
        for (const auto& m : renderer.moves) {
            if (m.to.type == jrPosHand) {
                EXPECT_EQ(m.to.player, p.seat);
            }
        }
        for (int s = 0; s < 4; ++s) {
            if (s == p.seat) continue;
            std::vector<RenderPosition> now;
            for (int o : renderer.handCards(s)) now.push_back(renderer.place(card(o)));
            EXPECT_EQ(now, others[s]) << s;
        }
        expectHands();
    }

    // Laying out the shown position and opening the cards change nothing.
    renderer.forgetCalls();
    seat->showGamePosition(false, &seat->record(), GamePosition{0, 0, 3}, "");
    seat->mSeriousPlay = false;
    seat->setOpenCards(true);
    expectHands();
    EXPECT_TRUE(renderer.moves.empty());
    // A trick's cards are indexed by seat, so this finds each played card again.
    for (const Play& p : plays) EXPECT_EQ(renderer.place(card(seat->game().getTrick().cards[p.seat])).type, jrPosTrick);

    // The one deal message a guest gets holds the queue as long as a table's four.
    seat->clearMessageQueue();
    queue(SchieberMessageNotifyDeal(0, viewHand(0)));
    queue(SchieberMessageRequestCard());
    ASSERT_EQ(seat->queue().size(), 2u);
    EXPECT_FLOAT_EQ(seat->queue()[1].time - seat->queue()[0].time, 12.0f);
}

TEST_F(SceneTest, HostAndLocalViewsShowTheDealtCards) {
    for (const OnlineRole role : {roleLocal, roleHost}) {
        SCOPED_TRACE(role);
        makeSeat(0, false);
        seat->mOnlineRole = role;
        dealt(1, true);
        seat->onNewRound();
        renderer.forgetCalls();
        seat->dealHand(0);
        // Only the own hand moves, unlike a guest's 36, because each other seat gets its own deal.
        EXPECT_EQ(renderer.moves.size(), 9u);
        for (int s = 1; s < 4; ++s) seat->dealHand(s);
        for (int s = 0; s < 4; ++s) {
            std::vector<int> objects = renderer.handCards(s);
            std::vector<int> dealtCards(viewHands[s], viewHands[s] + 9);
            // Hands may be laid out in a sorted order of their own, so both lists are sorted and
            // only their contents compared.
            std::sort(dealtCards.begin(), dealtCards.end());
            std::sort(objects.begin(), objects.end());
            EXPECT_EQ(objects, dealtCards) << s;
        }
        const RenderPosition home = renderer.place(card(6));
        renderer.forgetCalls();
        queue(SchieberMessageNotifyCard(1, 6));
        ASSERT_TRUE(drain());
        ASSERT_EQ(renderer.movesOf(card(6)).size(), 1u);
        // The flight starts where this very card lay, so no object was exchanged as at a guest's
        // table.
        EXPECT_EQ(renderer.movesOf(card(6))[0].from, home);
    }
}

// ---- one round through the referee ------------------------------------------------

TEST_F(SceneTest, OneRoundOfLogLinesAndColours) {
    makeSeat(0, true);
    logger.lines.clear();
    seat->setLogger(&logger);
    // With autoplay on, the seat answers its own requests and the loop needs no clicks.
    seat->mNoPause = true;
    SchieberTableManager referee;
    referee.reset(true);
    SchieberJasserAdapter others[3];
    referee.setPlayer(0, seat.get(), false);
    for (int p = 1; p < 4; ++p) {
        referee.setPlayer(p, &others[p - 1], false);
        others[p - 1].setTable(&referee, p);
    }
    seat->setTable(&referee, 0);
    RecordingListener events;
    referee.addListener(&events);
    // A fixed seed gives the same round on each run.
    referee.setSeed(11);
    jsRules rules;
    referee.startGame(rules, 1);
    // Runs until round two begins, so the first round's last trick is cleared away; the cap stops
    // a game that hangs.
    for (int i = 0; i < 20000 && seat->game().getNumRounds() < 2; ++i) {
        referee.processMessages();
        frame();
    }
    // The loop may also end at its cap, so the end of the round is checked before anything is
    // counted.
    ASSERT_GE(events.countOf(notifyEndRound), 1u);
    const wxColour white(255, 255, 255);
    int tricks = 0;
    int requests = 0;
    bool trump = false;
    ASSERT_GE(logger.lines.size(), 3u);
    EXPECT_EQ(logger.lines[0].text, "Welcome to Velmora");
    EXPECT_EQ(logger.lines[0].background, wxColour(200, 200, 255));
    EXPECT_EQ(logger.lines[1].text, "New game");
    EXPECT_EQ(logger.lines[1].background, wxColour(255, 200, 200));
    EXPECT_EQ(logger.lines[2].text, "Round 1");
    EXPECT_EQ(logger.lines[2].background, wxColour(200, 255, 200));
    for (const LogEntry& line : logger.lines) {
        EXPECT_EQ(line.foreground, *wxBLACK);
        if (line.text.StartsWith("Trick to")) {
            tricks++;
            EXPECT_EQ(line.background, white);
        }
        // One request per trick, so nine; the other seats' turns must not log this line.
        if (line.text == "Your card") requests++;
        if (line.text.Contains(" makes ")) trump = true;
    }
    EXPECT_EQ(tricks, 9);
    EXPECT_EQ(requests, 9);
    EXPECT_TRUE(trump);
    EXPECT_EQ(seat->clicked.size(), 9u);
    // Four seats times nine cards, each heard once.
    EXPECT_EQ(sound.count("effect CARD quiet"), 36);
    EXPECT_EQ(sound.count("effect TRICK quiet"), 9);
    // Every card went to a pile; none is left in a hand or a trick.
    for (int c = 0; c < jrNumCards; ++c) EXPECT_EQ(renderer.place(card(c)).type, jrPosWonTricks) << c;
}

}  // namespace
