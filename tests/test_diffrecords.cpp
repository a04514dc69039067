/*
 * Tests the Differenzler record from its rules and rounds up to whole games: play, penalties,
 * writing and reading, cutting back, undo and redo. Dealer plays games with a seeded generator,
 * asking the record's can... checks before most changes, and playedGame returns such a game at a
 * chosen point. Many tests then copy it, change one thing and see whether it is refused, using the
 * written text to compare whole records. A round must be started, dealt, called, played and ended
 * in that order. Positions are given as round, trick and number of cards in that trick, with
 * rounds and tricks counted from 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "BlockText.h"
#include "CardNames.h"
#include "GamePosition.h"
#include "Hands.h"
#include "diffGame.h"

using namespace cardnames;

namespace {

// Plays records the way the referee's messages drive a seat: deals, calls,
// random legal cards, trick ends and the end of each round with the penalties
// of the one reckoning.
struct Dealer {
    // One generator serves trump, cards, calls and play, so an added or dropped draw changes all
    // that follows for the same seed.
    std::mt19937 rng;
    explicit Dealer(unsigned seed) : rng(seed) {}

    void deal(diffGame& g) {
        // Drawn once for all four hands, because canDeal refuses a hand whose trump differs from
        // the one already dealt.
        const int trump = int(rng() % 4);
        int deck[jsNumCards];
        for (int i = 0; i < jsNumCards; i++) deck[i] = i;
        std::shuffle(deck, deck + jsNumCards, rng);
        for (jsPlayer p = 0; p < jsNumPlayers; p++) {
            jsHand hand;
            hand.clear();
            // Seat p gets the nine cards from deck[9 * p] on, seat 2 for example deck[18] to
            // deck[26], so the hands cannot overlap.
            for (int i = 0; i < jsNumHandCards; i++) hand.cards[i] = deck[9 * p + i];
            ASSERT_TRUE(g.canDeal(p, hand, trump));
            g.deal(p, hand, trump);
        }
    }
    void call(diffGame& g) {
        // About a third of the calls are forced to 0 and the others lie between 0 and 99, within
        // the allowed 0 to 157.
        for (jsPlayer p = 0; p < jsNumPlayers; p++)
            g.setCall(p, rng() % 3 == 0 ? 0 : int(rng() % 100));
    }
    // Plays n cards in turn. A trick filled by the last of them is also ended and the next one
    // opened: after 4 cards the game stands in an empty second trick.
    void play(diffGame& g, int n) {
        for (int i = 0; i < n; i++) {
            const jsPlayer p = g.getPlayer();
            ASSERT_TRUE(jsIsPlayer(p));
            jsHand legal;
            g.getLegalHand(legal);
            std::vector<int> cards;
            for (int c : legal.cards)
                if (c != jsNoCard) cards.push_back(c);
            // Needs at least one legal card, as the remainder by an empty list's size would be a
            // division by zero.
            const jsCard c = cards[rng() % cards.size()];
            ASSERT_TRUE(g.canPlayCard(p, c));
            g.playCard(p, c);
            if (g.getTrick().isComplete()) {
                ASSERT_TRUE(g.canEndTrick());
                g.endTrick();
                // After the ninth trick this does nothing, so the loop can run through all 36
                // cards without a special case.
                g.startNewTrick();
            }
        }
    }
    static void end(diffGame& g) {
        int diffs[jsNumPlayers];
        // The penalties come from the round's own reckoning, so they fit its points and calls.
        // Tests of unusual values call endRound themselves.
        for (jsPlayer p = 0; p < jsNumPlayers; p++) diffs[p] = g.getRound().penaltyOf(p, g.rules);
        int calls[jsNumPlayers];
        for (jsPlayer p = 0; p < jsNumPlayers; p++) calls[p] = g.getRound().call[p];
        ASSERT_TRUE(g.canEndRound(calls, diffs));
        g.endRound(calls, diffs);
    }
    void round(diffGame& g) {
        // A failed ASSERT leaves only the function it stands in, so round goes on even if deal or
        // play gave up early.
        ASSERT_TRUE(g.startNewRound());
        deal(g);
        call(g);
        play(g, jsNumCards);
        end(g);
    }
};

diffRules testRules(int numRounds = 12) {
    diffRules r;
    // The default of 12 is tied to BadTextFails, which searches the written text for "numRounds
    // 12".
    r.numRounds = numRounds;
    r.bonus = 10;
    r.bonusNullTrick = 20;
    r.openCalls = true;
    r.callBonus = true;
    return r;
}

// `full` complete rounds, then (when extra >= 0) a round with `extra` cards.
std::unique_ptr<diffGame> playedGame(int full, int extra, unsigned seed = 5,
                                     const diffRules& rules = testRules()) {
    auto g = std::make_unique<diffGame>();
    // Seat 1 leads round 0, and the lead moves on one seat per round, so seat 3 leads round 2.
    g->init(rules, 1);
    Dealer d(seed);
    for (int r = 0; r < full; r++) d.round(*g);
    // extra = 0 gives a dealt and called round without a card, while -1 opens no further round.
    // The extra round is not ended, even with 36 cards.
    if (extra >= 0) {
        g->startNewRound();
        d.deal(*g);
        d.call(*g);
        d.play(*g, extra);
    }
    return g;
}

std::string gameText(const diffGame& g) {
    // Two records with the same text count as equal in these tests. Values that are not written
    // need a check of their own.
    return writtenText([&](TextFileWriter& w) { g.write(w, 0); });
}

bool readGame(const std::string& text, diffGame& g) {
    return readBlock(text, "DiffGame", [&](TextFileReader& r) { return g.read(r); });
}

bool readRound(const std::string& text, diffRound& round) {
    return readBlock(text, "Round", [&](TextFileReader& r) { return round.read(r); });
}

// The text with the first `from` after `after` replaced.
std::string replaced(std::string text, const std::string& from, const std::string& to,
                     size_t after = 0) {
    // If the text is not found, the test is marked as failed and the string comes back unchanged,
    // so the caller still runs on.
    const size_t at = text.find(from, after);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

jsCard firstCard(const jsHand& hand) {
    for (int c : hand.cards)
        if (c != jsNoCard) return c;
    return jsNoCard;
}

} // namespace

// ---- rules block ----

TEST(DiffRulesBlock, RoundTripAndDerivedOrder) {
    diffRules r = testRules(7);
    const std::string text = writtenText([&](TextFileWriter& w) { r.write(w, 1); });
    diffRules back;
    ASSERT_TRUE(readBlock(text, "Rules", [&](TextFileReader& rd) { return back.read(rd); }));
    EXPECT_EQ(back.numRounds, 7);
    EXPECT_EQ(back.bonus, 10);
    EXPECT_EQ(back.bonusNullTrick, 20);
    EXPECT_TRUE(back.openCalls);
    EXPECT_TRUE(back.callBonus);
    for (int p = 0; p < 4; p++) {
        // The seat order follows from the number of players: next of seat 3 is seat 0, and prev is
        // its inverse.
        EXPECT_EQ(back.next[p], (p + 1) % 4);
        EXPECT_EQ(back.prev[(p + 1) % 4], p);
    }
}

TEST(DiffRulesBlock, RejectedValues) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The number of rounds must lie in 1 to 100, there must be four players, and bonuses may not
    // be negative. A block may leave fields out, as the first case does.
    const Case cases[] = {
        {"Rules { numPlayers 4 numRounds 100 }\n", true},
        {"Rules { numPlayers 3 }\n", false},
        {"Rules { numPlayers 5 }\n", false},
        {"Rules { numPlayers 0 }\n", false},
        {"Rules { numRounds 0 }\n", false},
        {"Rules { numRounds 101 }\n", false},
        {"Rules { numRounds -4 }\n", false},
        {"Rules { bonus -1 }\n", false},
        {"Rules { numRounds 3\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        diffRules r;
        // Set beforehand to show that a refused block leaves the rules as they were.
        r.bonus = 3;
        EXPECT_EQ(readBlock(c.text, "Rules", [&](TextFileReader& rd) { return r.read(rd); }), c.ok);
        if (!c.ok) {
            EXPECT_EQ(r.bonus, 3);
        }
    }
}

// ---- round ----

TEST(DiffRound, TurnOrderAndTrickPoints) {
    diffRound round;
    round.init(2);
    round.trump = Eichle;
    EXPECT_EQ(round.getFirstPlayer(), 2);
    EXPECT_EQ(round.getCurrentPlayer(), 2);
    // Seat 2 leads a Rosen six. Seat 0's six of trump beats the ace and the ten, and the trick
    // brings 11 + 10 = 21 points.
    round.playCard(2, R6);
    round.playCard(3, RA);
    EXPECT_EQ(round.getCurrentPlayer(), 0);
    round.playCard(0, E6);
    round.playCard(1, R10);
    EXPECT_EQ(round.getCurrentPlayer(), jsNoPlayer);
    // A full trick must be ended before a new one can start, and it can be ended only once; its
    // noted winner then leads the next.
    EXPECT_FALSE(round.canStartNewTrick());
    ASSERT_TRUE(round.canEndTrick());
    round.endTrick(true);
    EXPECT_EQ(round.trickWinner[0], 0); // the trump six takes it
    EXPECT_EQ(round.points[0], 21);
    EXPECT_FALSE(round.canEndTrick());
    round.startNewTrick();
    EXPECT_EQ(round.numTricks, 2);
    EXPECT_EQ(round.getCurrentPlayer(), 0);
}

TEST(DiffRound, NinthTrickAddsFiveAndNoTenthTrick) {
    auto g = playedGame(1, -1);
    const diffRound& round = g->getRound();
    EXPECT_EQ(round.numTricks, 9);
    EXPECT_TRUE(round.isComplete());
    int sum = 0;
    for (int p : round.points) sum += p;
    EXPECT_EQ(sum, 157);
    // The ninth trick's winner holds its card points plus 5.
    diffRound copy = round;
    const jsPlayer w = copy.trickWinner[8];
    const int before = copy.points[w];
    // Taking the winner away lets the trick be ended a second time. Its points are added on top of
    // those already booked, so the difference is exactly what one ending adds.
    copy.trickWinner[8] = jsNoPlayer;
    copy.endTrick(true);
    EXPECT_EQ(copy.points[w] - before, copy.tricks[8].getPoints(copy.trump) + 5);
    // With nine tricks there is no room for another, and the count stays at 9.
    copy.startNewTrick();
    EXPECT_EQ(copy.numTricks, 9);
}

TEST(DiffRoundDeath, Preconditions) {
    diffRound round;
    round.init(0);
    round.trump = 0;
    round.playCard(0, E6);
    // The expected text is a regular expression, so the square brackets are escaped; unescaped
    // they would form a character set.
    EXPECT_DEATH(round.playCard(0, E7), "trick.cards\\[player\\] == jsNoCard");
    EXPECT_DEATH(round.endTrick(true), "trick.isComplete");
    // The trick has one card and no winner, so nobody could lead the next one.
    EXPECT_DEATH(round.startNewTrick(), "winner != jsNoPlayer");
    const int calls[4] = {0, 0, 0, 0};
    const int64_t totals[4] = {0, 0, 0, 0};
    EXPECT_DEATH(round.endRound(calls, totals), "currentCard == jsNumCards");
    EXPECT_DEATH(round.getCall(4), "0 <= player && player <= 3");
}

// ---- game lifecycle ----

TEST(DiffGame, NewRoundsAndTheLastRound) {
    diffGame g;
    // With seat 3 leading the first round, the second starts at (3 + 1) % 4 = 0, which the check
    // further down expects.
    g.init(testRules(2), 3);
    ASSERT_TRUE(g.startNewRound());
    EXPECT_EQ(g.numRounds, 1); // the round made by init serves as the first
    Dealer d(3);
    d.deal(g);
    d.call(g);
    d.play(g, jsNumCards);
    Dealer::end(g);
    ASSERT_TRUE(g.startNewRound());
    EXPECT_EQ(g.numRounds, 2);
    EXPECT_EQ(g.getRound().getFirstPlayer(), 0);
    // Opening a round empties the hands; they fill again with the deal.
    EXPECT_EQ(g.getHand(0).getNumCards(), 0);
    d.deal(g);
    d.call(g);
    d.play(g, jsNumCards);
    Dealer::end(g);
    // A round past the game's last is refused and nothing changes.
    const std::string before = gameText(g);
    EXPECT_FALSE(g.canStartNewRound());
    EXPECT_FALSE(g.startNewRound());
    EXPECT_EQ(gameText(g), before);
}

TEST(DiffGame, NoWrapAfterTheHundredthRound) {
    auto g = playedGame(100, -1, 9, testRules(100));
    // 100 is the largest number of rounds the rules accept, so a further round must be refused
    // without moving the count.
    EXPECT_EQ(g->numRounds, 100);
    EXPECT_FALSE(g->startNewRound());
    EXPECT_EQ(g->numRounds, 100);
    g->redoToPlayer0(*g); // not behind itself: nothing
    EXPECT_EQ(g->numRounds, 100);
}

TEST(DiffGame, EndRoundBooksTotals) {
    auto g = playedGame(1, -1);
    const diffRound& first = g->rounds[0];
    // A round's totalDiff holds the running total of the game after that round, not the round's
    // penalty alone.
    for (jsPlayer p = 0; p < 4; p++) EXPECT_EQ(g->totalDiff[p], first.totalDiff[p]);
    Dealer d(8);
    ASSERT_TRUE(g->startNewRound());
    d.deal(*g);
    d.call(*g);
    d.play(*g, jsNumCards);
    // Made-up values, independent of the cards played. endRound stores these calls over those set
    // during the round and adds the penalties as given.
    const int calls[4] = {1, 2, 3, 4};
    const int diffs[4] = {-12, 0, 157, diffMinPenalty};
    ASSERT_TRUE(g->canEndRound(calls, diffs));
    // Copied first because endRound changes the totals in place.
    const int64_t before[4] = {g->totalDiff[0], g->totalDiff[1], g->totalDiff[2], g->totalDiff[3]};
    g->endRound(calls, diffs);
    for (jsPlayer p = 0; p < 4; p++) {
        EXPECT_EQ(g->totalDiff[p], before[p] + diffs[p]);
        EXPECT_EQ(g->getRound().totalDiff[p], g->totalDiff[p]);
        EXPECT_EQ(g->getRound().call[p], calls[p]);
    }
}

TEST(DiffGameDeath, NoRound) {
    diffGame g;
    // A record that was never initialised has numRounds 0. getRound insists on a round, while the
    // calls through Game return 0 or an empty hand.
    EXPECT_DEATH(g.getRound(), "numRounds > 0 && numRounds <= jsMaxRounds");
    // The read operations of the Game interface cope.
    const Game& game = g;
    EXPECT_EQ(game.getNumCardsPlayed(), 0);
    EXPECT_EQ(game.getNumTricks(), 0);
    EXPECT_EQ(game.getHand(0).getNumCards(), 0);
    EXPECT_EQ(g.getPlayer(), jsNoPlayer);
}

// ---- checks for messages from outside ----

TEST(DiffGame, MessageChecks) {
    auto g = playedGame(0, 2); // round 0, two cards in the first trick
    const diffRound& round = g->getRound();
    // Seat 1 led and seat 2 followed, so it is seat 3's turn and other is seat 0.
    const jsPlayer p = g->getPlayer();
    const jsPlayer other = (p + 1) % 4;
    jsHand legal;
    g->getLegalHand(legal);
    const jsCard good = legal.cards[0];
    const jsCard played = round.getTrick().cards[round.getFirstPlayer()];
    // Picks a card that differs from the one already led, so a refusal comes from the wrong seat
    // or turn and not from a card that is gone.
    const jsCard othersCard = round.DealtHands[other].cards[0] == played
                                  ? round.DealtHands[other].cards[1]
                                  : round.DealtHands[other].cards[0];
    // A valid hand of nine, so dealing it again fails only because cards have been played.
    const jsHand fresh = round.DealtHands[0];
    const int calls[4] = {10, 20, 30, 40};
    const int diffs[4] = {0, 0, 0, 0};

    struct Case {
        const char* name;
        std::function<bool()> check;
        bool ok;
    };
    // A call may be repeated but not changed. Since the dealt calls stay below 100, adding 1 gives
    // another value within the range, and only the change itself can be refused.
    const Case cases[] = {
        {"the seat's card", [&] { return g->canPlayCard(p, good); }, true},
        {"a card already played", [&] { return g->canPlayCard(p, played); }, false},
        {"another seat's card", [&] { return g->canPlayCard(p, othersCard); }, false},
        {"out of turn", [&] { return g->canPlayCard(other, othersCard); }, false},
        {"no card", [&] { return g->canPlayCard(p, 36); }, false},
        {"no seat", [&] { return g->canPlayCard(4, good); }, false},
        {"trick incomplete", [&] { return g->canEndTrick(); }, false},
        {"deal after the first card", [&] { return g->canDeal(0, fresh, round.trump); }, false},
        {"call -1", [&] { return g->canSetCall(0, -1); }, false},
        {"call 158", [&] { return g->canSetCall(0, 158); }, false},
        {"call changed", [&] { return g->canSetCall(0, (round.call[0] + 1) % 150); }, false},
        {"call repeated", [&] { return g->canSetCall(0, round.call[0]); }, true},
        {"end round before the last card", [&] { return g->canEndRound(calls, diffs); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.check(), c.ok);
    }
}

TEST(DiffGame, DealChecks) {
    diffGame g;
    g.init(testRules(), 0);
    // All nine cards of one suit. Each refused case below differs from the first in one point: the
    // trump, the number of cards, a double or a card number outside 0 to 35.
    const jsHand hand = handOf({E6, E7, E8, E9, E10, EU, EO, EK, EA});
    struct Case {
        const char* name;
        jsHand hand;
        int trump;
        bool ok;
    };
    const Case cases[] = {
        {"nine cards", hand, 2, true},
        {"trump 4", hand, 4, false},
        {"trump -1", hand, -1, false},
        {"eight cards", handOf({E6, E7, E8, E9, E10, EU, EO, EK}), 2, false},
        {"a card twice", handOf({E6, E6, E8, E9, E10, EU, EO, EK, EA}), 2, false},
        {"card 36", handOf({E6, E7, E8, E9, E10, EU, EO, EK, 36}), 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g.canDeal(1, c.hand, c.trump), c.ok);
    }
    // This fixes trump 2 for the round and gives EA to seat 1. Seat 2 may then not hold EA, but
    // seat 1 may, because its old hand is replaced.
    g.deal(1, hand, 2);
    EXPECT_FALSE(g.canDeal(2, handOf({R6, R7, R8, R9, R10, RU, RO, RK, RA}), 3)); // other trump
    EXPECT_FALSE(g.canDeal(2, handOf({EA, R7, R8, R9, R10, RU, RO, RK, RA}), 2)); // overlap
    EXPECT_TRUE(g.canDeal(1, handOf({EA, R7, R8, R9, R10, RU, RO, RK, RA}), 2));  // redeal
    // No card before the deal's trump: a fresh round has none.
    diffGame bare;
    bare.init(0);
    EXPECT_FALSE(bare.canPlayCard(0, E6));

    // A copy with one wrong value at a time: a first seat outside 0 to 3, three players, then no
    // rounds.
    diffRules bad = testRules();
    EXPECT_TRUE(g.canInit(bad, 0));
    EXPECT_FALSE(g.canInit(bad, 4));
    bad.numPlayers = 3;
    EXPECT_FALSE(g.canInit(bad, 0));
    bad = testRules(0);
    EXPECT_FALSE(g.canInit(bad, 0));
}

TEST(DiffGame, EndChecks) {
    // All 36 cards are played but the round is not ended, the only point at which canEndRound can
    // say yes.
    auto g = playedGame(0, 36);
    struct Case {
        const char* name;
        int calls[4];
        int diffs[4];
        bool ok;
    };
    // The bounds themselves are allowed. 157 is accepted as a penalty in EndRoundBooksTotals, and
    // 158 is refused here.
    const Case cases[] = {
        {"in range", {0, 157, 3, 4}, {diffMinPenalty, diffMaxPenalty, 0, -5}, true},
        {"call 158", {158, 1, 2, 3}, {0, 0, 0, 0}, false},
        {"call -1", {-1, 1, 2, 3}, {0, 0, 0, 0}, false},
        {"penalty 158", {0, 1, 2, 3}, {158, 0, 0, 0}, false},
        {"penalty below the bound", {0, 1, 2, 3}, {diffMinPenalty - 1, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g->canEndRound(c.calls, c.diffs), c.ok);
    }
}

// ---- the one reckoning ----

TEST(DiffPenalty, Table) {
    struct Case {
        const char* name;
        // A bonus of 0 means that it is not given; both are taken off the penalty, so more bonus
        // is better for the seat.
        int bonus, nullTrick;
        bool open, callBonus;
        int calls[4];
        int first, seat, points;
        bool won;
        int callBonusExpected, penalty;
    };
    // The base is the distance between call and points: 60 called and 40 made give 20. An exact
    // call takes off bonus, and a call of 0 without any trick also nullTrick: 0 - 10 - 20 = -30. A
    // trick worth 0 points loses only the second one. An unknown call counts as 0, so 12 points
    // cost 12.
    const Case cases[] = {
        {"distance", 10, 20, true, false, {60, 0, 0, 0}, 0, 0, 40, true, 0, 20},
        {"exact call", 10, 20, true, false, {50, 0, 0, 0}, 0, 0, 50, true, 0, -10},
        {"exact, no bonus set", 0, 20, true, false, {50, 0, 0, 0}, 0, 0, 50, true, 0, 0},
        {"0 called, no trick: both bonuses",
         10,
         20,
         false,
         false,
         {0, 0, 0, 0},
         0,
         0,
         0,
         false,
         0,
         -30},
        {"0 called, a trick of 0 points: exact only",
         10,
         20,
         false,
         false,
         {0, 0, 0, 0},
         0,
         0,
         0,
         true,
         0,
         -10},
        {"0 called, points taken", 10, 20, false, false, {0, 0, 0, 0}, 0, 0, 12, true, 0, 12},
        {"call unknown counts 0", 10, 20, false, false, {-1, 0, 0, 0}, 0, 0, 12, true, 0, 12},
        {"call bonus to the last caller", 0, 0, true, true, {50, 50, 50, 50}, 1, 0, 40, true, 8, 2},
        {"first player 0: seat 3 calls last",
         0,
         0,
         true,
         true,
         {50, 50, 50, 50},
         0,
         3,
         50,
         true,
         8,
         -8},
        {"not the last caller", 0, 0, true, true, {50, 50, 50, 50}, 1, 3, 40, true, 0, 10},
        {"sum below 157", 0, 0, true, true, {25, 25, 25, 25}, 2, 1, 25, true, 11, -11},
        {"sum 160 rounds down to 0", 0, 0, true, true, {40, 40, 40, 40}, 0, 3, 30, true, 0, 10},
        {"hidden calls: no call bonus", 0, 0, false, true, {50, 50, 50, 50}, 0, 3, 40, true, 0, 10},
        {"callBonus off", 0, 0, true, false, {50, 50, 50, 50}, 0, 3, 40, true, 0, 10},
        {"a call unknown: no call bonus",
         0,
         0,
         true,
         true,
         {50, -1, 50, 50},
         0,
         3,
         40,
         true,
         0,
         10},
        {"no first player", 0, 0, true, true, {50, 50, 50, 50}, -1, 3, 40, true, 0, 10},
        {"all three", 10, 20, true, true, {0, 0, 0, 0}, 1, 0, 0, false, 31, -61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        diffRules r;
        r.bonus = c.bonus;
        r.bonusNullTrick = c.nullTrick;
        r.openCalls = c.open;
        r.callBonus = c.callBonus;
        // The bonus is the distance of all four calls from 157, divided by 5 and rounded down:
        // calls of 50 each give 43 / 5 = 8, and 160 together gives 3 / 5 = 0. It goes only to the
        // last caller, seat (first + 3) % 4, and only with open calls, all of them known.
        EXPECT_EQ(diffCallBonus(r, c.calls, c.first, c.seat), c.callBonusExpected);
        // With all three parts the penalty is 0 - 10 - 20 - 31 = -61, the 31 coming from 157 / 5
        // when nobody calls any points.
        EXPECT_EQ(diffPenalty(r, c.calls, c.first, c.seat, c.points, c.won), c.penalty);
    }
}

TEST(DiffPenalty, RoundReckoningNeedsTheNineTricks) {
    // Seat 2 takes no trick in this round and calls 0.
    for (unsigned seed = 1; seed < 200; seed++) {
        // Tries one seed after another until a game has a seat without a trick. The test ends at
        // the first one and fails only if none of the seeds gives such a seat.
        auto g = playedGame(1, -1, seed);
        diffRound round = g->rounds[0];
        jsPlayer idle = jsNoPlayer;
        for (jsPlayer p = 0; p < 4; p++)
            if (!round.wonTrick(p)) idle = p;
        if (idle == jsNoPlayer) continue;
        // Replaces the random call, so that the distance is 0 and both fixed bonuses apply.
        round.call[idle] = 0;
        const diffRules r = testRules();
        EXPECT_EQ(round.nullTrickBonusOf(idle, r), 20);
        EXPECT_EQ(round.exactBonusOf(idle, r), 10);
        // Whether the call bonus applies depends on which seat was idle, so it is subtracted here
        // instead of being assumed to be 0.
        EXPECT_EQ(round.penaltyOf(idle, r), -30 - round.callBonusOf(idle, r));
        // The same round before its last card: no such bonus yet.
        round.truncate({0, 8, 3});
        EXPECT_EQ(round.nullTrickBonusOf(idle, r), 0);
        EXPECT_EQ(round.exactBonusOf(idle, r), 0);
        return;
    }
    FAIL() << "no seat without a trick";
}

// ---- blocks ----

TEST(DiffBlocks, GameRoundTrip) {
    auto g = playedGame(2, 9);
    // A negative total must survive the text; bonuses can take a seat below zero.
    g->totalDiff[1] = -12;
    const std::string text = gameText(*g);
    diffGame back;
    ASSERT_TRUE(readGame(text, back));
    EXPECT_EQ(gameText(back), text);
    EXPECT_EQ(back.numRounds, 3);
    // Checked apart from the text, because a value that is neither written nor read would leave
    // both texts equal.
    EXPECT_EQ(back.totalDiff[1], -12);
    EXPECT_EQ(back.getNumCardsPlayed(), 9);
    for (jsPlayer p = 0; p < 4; p++)
        EXPECT_EQ(back.getHand(p).getNumCards(), g->getHand(p).getNumCards());
    EXPECT_EQ(back.rules.numRounds, 12);
    EXPECT_TRUE(back.rules.callBonus);
}

TEST(DiffBlocks, CallsAndTotalsAsWritten) {
    auto g = playedGame(1, -1);
    diffRound round = g->rounds[0];
    // Calls outside 0 to 157 are written as -1, the mark for no call, while 157 itself is kept.
    // Seat 3's random call is left out of the comparison.
    round.call[0] = 200;
    round.call[1] = -5;
    round.call[2] = 157;
    round.totalDiff[3] = -12;
    const std::string text = writtenText([&](TextFileWriter& w) { round.write(w, 0); });
    EXPECT_NE(text.find("call <-1,-1,157,"), std::string::npos) << text;
    diffRound back;
    ASSERT_TRUE(readRound(text, back));
    EXPECT_EQ(back.call[0], -1);
    EXPECT_EQ(back.call[2], 157);
    EXPECT_EQ(back.totalDiff[3], -12);
}

TEST(DiffBlocks, RoundBeforeItsFirstCardIsCalledAgain) {
    auto g = playedGame(1, 0);
    // Makes sure there is a call to lose; otherwise the -1 expected after reading would prove
    // nothing.
    ASSERT_NE(g->getRound().call[0], -1);
    diffGame back;
    ASSERT_TRUE(readGame(gameText(*g), back));
    for (jsPlayer p = 0; p < 4; p++) {
        // Before the first card of a round its calls are open again after reading, whereas those
        // of the finished round are kept.
        EXPECT_EQ(back.getRound().call[p], -1);
        EXPECT_EQ(back.rounds[0].call[p], g->rounds[0].call[p]);
    }
}

TEST(DiffBlocks, BadRecordsFail) {
    struct Case {
        const char* name;
        std::function<void(diffGame&)> spoil;
    };
    // Each entry breaks one rule of a record with two full rounds and nine cards in round 2:
    // there, tricks 0 and 1 are complete and trick 2 holds only the card led. Adding 1 to seat 0's
    // points, for example, lifts the sum from 157 to 158.
    const Case cases[] = {
        {"trump 4", [](diffGame& g) { g.rounds[0].trump = 4; }},
        {"no trump with cards played", [](diffGame& g) { g.rounds[0].trump = -1; }},
        {"dealt hands overlap",
         [](diffGame& g) {
             g.rounds[0].DealtHands[1].cards[0] = g.rounds[0].DealtHands[0].cards[0];
         }},
        {"cards played not in the dealt hands",
         [](diffGame& g) { std::swap(g.rounds[0].DealtHands[0], g.rounds[0].DealtHands[1]); }},
        {"a card played twice",
         [](diffGame& g) { g.rounds[0].tricks[1].cards[2] = g.rounds[0].tricks[0].cards[2]; }},
        {"eight dealt cards", [](diffGame& g) { g.rounds[2].DealtHands[3].cards[0] = -1; }},
        {"points 158", [](diffGame& g) { g.rounds[0].points[0] = 158; }},
        {"points above 157 together", [](diffGame& g) { g.rounds[0].points[0] += 1; }},
        {"points negative", [](diffGame& g) { g.rounds[1].points[2] = -1; }},
        {"total out of range", [](diffGame& g) { g.totalDiff[0] = diffMaxTotal + 1; }},
        {"round total out of range",
         [](diffGame& g) { g.rounds[0].totalDiff[3] = -diffMaxTotal - 1; }},
        {"card count", [](diffGame& g) { g.rounds[2].currentCard++; }},
        {"wrong trick winner",
         [](diffGame& g) { g.rounds[0].trickWinner[0] = (g.rounds[0].trickWinner[0] + 1) % 4; }},
        {"winner of an open trick", [](diffGame& g) { g.rounds[2].trickWinner[2] = 0; }},
        {"winner out of range", [](diffGame& g) { g.rounds[0].trickWinner[8] = 4; }},
        {"trick led by another seat",
         [](diffGame& g) {
             g.rounds[1].tricks[3].firstPlayer = (g.rounds[1].tricks[3].firstPlayer + 1) % 4;
         }},
        {"gap in the open trick",
         [](diffGame& g) {
             // Moves the single card of the open trick to the seat after the leader, as if that
             // seat had played first.
             jsTrick& t = g.rounds[2].tricks[2];
             const int second = (t.firstPlayer + 1) % 4;
             t.cards[second] = t.cards[t.firstPlayer];
             t.cards[t.firstPlayer] = -1;
         }},
        {"earlier round unfinished",
         [](diffGame& g) {
             // Leaves round 1 with 8 * 4 + 2 = 34 cards although round 2 follows it.
             g.rounds[1].truncate({1, 8, 2});
         }},
        {"more rounds than the rules play", [](diffGame& g) { g.rules.numRounds = 2; }},
        {"current hand holds another seat's card",
         [](diffGame& g) {
             // Seat 0 has already played, so its hand has a free slot; the extra card goes there
             // without pushing out another.
             g.hands[0].cards[g.hands[0].indexOf(jsNoCard)] = firstCard(g.hands[1]);
         }},
        {"current hand holds a played card",
         [](diffGame& g) {
             const jsTrick& t = g.rounds[2].tricks[0];
             g.hands[0].cards[g.hands[0].indexOf(jsNoCard)] = t.cards[0];
         }},
    };
    const auto g = playedGame(2, 9);
    {
        // The record must read back before it is spoilt, or the failures below would say nothing
        // about the change made.
        diffGame control;
        ASSERT_TRUE(readGame(gameText(*g), control));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        diffGame spoilt = *g;
        c.spoil(spoilt);
        diffGame back;
        // Starts from a record with a round in it, so the 0 expected afterwards shows that the
        // failed read reset it. The rules block, by contrast, keeps its old values.
        back.init(testRules(), 2);
        EXPECT_FALSE(readGame(gameText(spoilt), back));
        EXPECT_EQ(back.numRounds, 0); // a failed read leaves a reset record
    }
}

TEST(DiffBlocks, BadTextFails) {
    const auto g = playedGame(1, 5);
    const std::string text = gameText(*g);
    // The second search starts one character after the first hit and so finds the heading of the
    // game's second round.
    const size_t round1 = text.find("Round {", text.find("Round {") + 1);
    // A well-formed empty trick. Put before the first trickWinner it lands in round 0, which
    // already has its nine.
    const std::string extraTrick = "\tTrick {\n firstPlayer 0\n cards <-1,-1,-1,-1>\n }\n";
    struct Case {
        const char* name;
        std::string text;
    };
    // Some cases put a bad value before the old one and rename the old key, as in "callx", so the
    // original list does not stand under the key twice.
    const Case cases[] = {
        {"four players", replaced(text, "numPlayers 4", "numPlayers 3")},
        {"no rounds in the rules", replaced(text, "numRounds 12", "numRounds 0")},
        {"101 rounds in the rules", replaced(text, "numRounds 12", "numRounds 101")},
        {"call 158", replaced(text, "call <", "call <158,0,0,0> callx <", round1)},
        {"call -2", replaced(text, "call <", "call <-2,0,0,0> callx <", round1)},
        {"trump not a number", replaced(text, "trump ", "trump x ")},
        {"trump -2", replaced(text, "trump ", "trump -2 trumpx ")},
        {"short call list", replaced(text, "call <", "call <1,2,3> callx <")},
        {"a tenth trick", replaced(text, "trickWinner", extraTrick + "trickWinner")},
        {"no closing brace", text.substr(0, text.rfind('}'))},
        {"no opening brace", replaced(text, "DiffGame {", "DiffGame ")},
        {"bad hands block",
         replaced(text, "hands {", "hands { Hand <1,1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        diffGame back;
        EXPECT_FALSE(readGame(c.text, back));
    }
    // A round exists with at least one trick.
    diffRound round;
    // The first seat of a round is taken from its first trick, so an empty trick is enough but no
    // trick at all is refused.
    EXPECT_FALSE(readRound("Round { trump 1 currentCard 0 }\n", round));
    EXPECT_TRUE(
        readRound("Round { trump 1 Trick { firstPlayer 2 cards <-1,-1,-1,-1> } }\n", round));
    EXPECT_EQ(round.getFirstPlayer(), 2);
}

TEST(DiffBlocks, AHundredRoundsReadAndOneMoreFails) {
    const auto g = playedGame(100, -1, 4, testRules(100));
    const std::string text = gameText(*g);
    diffGame back;
    ASSERT_TRUE(readGame(text, back));
    EXPECT_EQ(back.numRounds, 100);
    const size_t last = text.rfind("\n\tRound {");
    // The closing line "\n\t}\n" has four characters, so end lies just past it and [last, end) is
    // the whole last Round block.
    const size_t end = text.find("\n\t}\n", last) + 4;
    // Writes that block twice, which makes 101 rounds.
    const std::string more = text.substr(0, end) + text.substr(last, end - last) + text.substr(end);
    EXPECT_FALSE(readGame(more, back));
}

// ---- truncate ----

TEST(DiffTruncate, Positions) {
    const auto original = playedGame(2, 9);
    struct Case {
        GamePosition at;
        int numRounds, currentCard, numTricks, cardsInLast;
    };
    // currentCard is trick * 4 + card, so {1, 3, 2} gives 14 cards and four tricks. {2, 1, 4}
    // keeps a full second trick without opening the third, which is a different position from {2,
    // 2, 0} with the same 8 cards.
    const Case cases[] = {
        {{0, 0, 0}, 1, 0, 1, 0}, {{1, 3, 2}, 2, 14, 4, 2}, {{1, 8, 4}, 2, 36, 9, 4},
        {{2, 2, 1}, 3, 9, 3, 1}, {{2, 1, 4}, 3, 8, 2, 4},  {{2, 1, 0}, 3, 4, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.round << "," << c.at.trick << "," << c.at.card);
        diffGame g = *original;
        g.truncate(c.at);
        const diffRound& round = g.getRound();
        EXPECT_EQ(g.numRounds, c.numRounds);
        EXPECT_EQ(round.currentCard, c.currentCard);
        EXPECT_EQ(round.numTricks, c.numTricks);
        EXPECT_EQ(round.getTrick().getNumCards(), c.cardsInLast);
        // Tricks behind the cut must be emptied, not just left out of the count.
        for (int i = round.numTricks; i < 9; i++) EXPECT_TRUE(round.tricks[i].isEmpty());
        // The cut record is whole: hands are what is left, points those of
        // the booked tricks, totals those after the last complete round.
        int cardsHeld = 0;
        for (jsPlayer p = 0; p < 4; p++) cardsHeld += g.getHand(p).getNumCards();
        // Cards taken back return to the hands, so hands and tricks together still make 36.
        EXPECT_EQ(cardsHeld, 36 - c.currentCard);
        // A complete round counts with its own totals. A cut inside a round falls back to those of
        // the round before, and in round 0 to zero.
        const int64_t* totals = round.isComplete() ? round.totalDiff
                                : c.at.round > 0   ? g.rounds[c.at.round - 1].totalDiff
                                                   : nullptr;
        for (jsPlayer p = 0; p < 4; p++) EXPECT_EQ(g.totalDiff[p], totals ? totals[p] : 0);
        diffGame back;
        EXPECT_TRUE(readGame(gameText(g), back));
        GamePosition end;
        end.setToEnd(&g);
        EXPECT_EQ(end, c.at);
    }
    // At the round's start the user's call goes, the others stay.
    diffGame g = *original;
    g.truncate({1, 0, 0});
    // Seat 0 is the user's seat and may call anew, so only its call is cleared.
    EXPECT_EQ(g.getRound().call[0], -1);
    EXPECT_EQ(g.getRound().call[2], original->rounds[1].call[2]);
    for (int p : g.getRound().points) EXPECT_EQ(p, 0);
}

TEST(DiffTruncate, InvalidPositionsChangeNothing) {
    const auto original = playedGame(2, 9);
    const std::string before = gameText(*original);
    // The record ends at {2, 2, 1}, so a third round-2 trick with two cards, or a fourth trick, is
    // past the end. The others have a tenth trick, a fifth card or a negative number.
    const GamePosition cases[] = {
        {3, 0, 0}, {-1, 0, 0}, {2, 3, 0}, {2, 2, 2}, {0, 9, 0}, {0, 0, 5}, {0, 0, -1}, {1, -1, 0},
    };
    for (const GamePosition& at : cases) {
        SCOPED_TRACE(testing::Message() << at.round << "," << at.trick << "," << at.card);
        diffGame g = *original;
        g.truncate(at);
        // The whole text is compared, so a partly done cut would show even if the round count
        // stayed right.
        EXPECT_EQ(gameText(g), before);
    }
}

TEST(DiffPositions, CursorOverARecord) {
    const auto g = playedGame(2, 9); // round 2: two tricks and one card
    GamePosition end;
    end.setToEnd(g.get());
    EXPECT_EQ(end, (GamePosition{2, 2, 1}));
    struct Case {
        GamePosition at;
        bool valid;
    };
    const Case cases[] = {
        {{2, 2, 1}, true},  {{1, 8, 4}, true},  {{2, 2, 2}, false},
        {{2, 3, 0}, false}, {{3, 0, 0}, false}, {{0, 9, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.at.isValid(*g), c.valid);
    const jsPlayer lead = g->rounds[1].tricks[4].firstPlayer;
    // The question is whose card comes next at a position: with n cards in the trick it is seat
    // (lead + n) % 4.
    EXPECT_TRUE((GamePosition{1, 4, 0}).isCardOf(*g, lead));
    EXPECT_TRUE((GamePosition{1, 4, 3}).isCardOf(*g, (lead + 3) % 4));
    GamePosition p{0, 8, 4};
    // From the last card of a round the step goes straight to the start of the next, not to a
    // tenth trick.
    EXPECT_TRUE(p.stepForward(*g));
    EXPECT_EQ(p, (GamePosition{1, 0, 0}));
    GamePosition q = end;
    EXPECT_FALSE(q.stepForward(*g));
    // A refused step must leave the cursor where it was.
    EXPECT_EQ(q, end);
}

// ---- undo and redo ----

TEST(DiffUndo, StepsBackIntoThePreviousRound) {
    auto g = playedGame(1, 0); // round 1 dealt, no card
    // A copy, because undo takes the fourth card out of this trick.
    const jsTrick last = g->rounds[0].tricks[8];
    ASSERT_TRUE(g->undo());
    EXPECT_EQ(g->numRounds, 1);
    // With no card in round 1, undo drops that round and takes back the last card of round 0: 36 -
    // 1 = 35.
    EXPECT_EQ(g->getNumCardsPlayed(), 35);
    EXPECT_EQ(g->getNumTricks(), 9);
    EXPECT_EQ(g->getTrick().getNumCards(), 3);
    // The trick is open again, so its winner is cleared and the seat that played fourth,
    // (firstPlayer + 3) % 4, is to play.
    EXPECT_EQ(g->getRound().trickWinner[8], jsNoPlayer);
    EXPECT_EQ(g->getPlayer(), (last.firstPlayer + 3) % 4);

    diffGame fresh;
    fresh.init(0);
    // Without a card undo reports false, yet it does clear the call that was set.
    fresh.setCall(2, 40);
    EXPECT_FALSE(fresh.undo());
    EXPECT_EQ(fresh.getRound().call[2], -1);
}

TEST(DiffRedo, AlongTheOtherRecord) {
    const auto original = playedGame(2, 9);
    diffGame g = *original;
    // Cuts off only the ninth card of round 2, so a single redo reaches the end of the original.
    g.truncate({2, 2, 0});
    EXPECT_TRUE(g.redo(*original));
    EXPECT_EQ(g.getNumCardsPlayed(), 9);
    EXPECT_EQ(g.getTrick().cards[g.getTrick().firstPlayer],
              original->getTrick().cards[original->getTrick().firstPlayer]);
    for (jsPlayer p = 0; p < 4; p++) EXPECT_EQ(g.getRound().call[p], original->getRound().call[p]);
    EXPECT_FALSE(g.redo(*original)); // not behind any more

    // From the end of a round: the next round is opened and played up to seat 0.
    diffGame h = *original;
    // Round 1 is complete here. redoToPlayer0 must open round 2 itself, taking over the deal,
    // trump and calls.
    h.truncate({1, 8, 4});
    h.redoToPlayer0(*original);
    EXPECT_EQ(h.numRounds, 3);
    const diffRound& from = original->rounds[2];
    const diffRound& round = h.getRound();
    EXPECT_EQ(round.getFirstPlayer(), from.getFirstPlayer());
    EXPECT_EQ(round.trump, from.trump);
    // Seats before seat 0 in turn order have played: with seat 3 leading that is (4 - 3) % 4 = 1
    // card, and 0 cards if seat 0 led.
    EXPECT_EQ(round.currentCard, (4 - from.getFirstPlayer()) % 4);
    for (jsPlayer p = 0; p < 4; p++) {
        EXPECT_EQ(round.call[p], from.call[p]);
        // The seats before seat 0 have played, seat 0 and those after it not.
        const int place = (p - from.getFirstPlayer() + 4) % 4;
        EXPECT_EQ(round.tricks[0].cards[p],
                  place < round.currentCard ? from.tricks[0].cards[p] : jsNoCard);
    }
    EXPECT_EQ(h.getHand(1).getNumCards() + h.getHand(2).getNumCards() + h.getHand(3).getNumCards() +
                  h.getHand(0).getNumCards(),
              36 - round.currentCard);
    diffGame other;
    // Here seat 0 leads round 0, while in the original seat 1 does, so the two records do not
    // share a beginning.
    other.init(0);
    EXPECT_FALSE(other.redo(*original)); // not behind in a way it can follow
}
