/*
 * Checks GamePosition, a round, trick and card index into the record of a game, against one fixed
 * game. Card counts the cards already lying in the trick, so it runs from 0 to 4, and the end of
 * one trick and the start of the next are two different positions. The tests place a position,
 * move or clamp it, and compare both the result and the returned flag, which tells whether the
 * position changed. The last tests use games with no round, no tricks or a round cut short.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Game.h"
#include "GamePosition.h"
#include "jsGame.h"
#include "RoundPlan.h"

namespace {

// Two full rounds, then the third with two tricks opened and one card in the
// second. Round 0 is led by seat 1.
std::unique_ptr<jsGame> thirdRoundGame() {
    auto game = std::make_unique<jsGame>();
    game->newGame(1);
    const RoundPlan plan = plainPlan();
    for (int r = 0; r < 3; r++) {
        // Only the later rounds are started here; the first is dealt straight after newGame().
        if (r > 0) game->startNewRound();
        dealPlan(*game, plan);
        game->setTrump(game->getRound().getFirstPlayer(), 0, -1, 0);
        // 36 cards are nine full tricks. Five cards fill trick 0 and put one into trick 1, so the
        // record ends at (2, 1, 1).
        playPlan(*game, plan, r < 2 ? 36 : 5);
    }
    return game;
}

GamePosition pos(int round, int trick, int card) {
    return GamePosition{round, trick, card};
}

class PositionTest : public testing::Test {
protected:
    std::unique_ptr<jsGame> game = thirdRoundGame();
};

TEST_F(PositionTest, EndAndValidity) {
    GamePosition p;
    EXPECT_EQ(p, pos(-1, -1, -1));
    p.setToEnd(game.get());
    EXPECT_EQ(p, pos(2, 1, 1));
    struct Case {
        GamePosition position;
        bool valid;
    };
    // The limits come from the record: (2, 1, 2) is one card past the end, (2, 2, 0) a trick not
    // yet opened, (1, 9, 0) a tenth trick. (2, 0, 4) is valid because that trick is full.
    const Case cases[] = {
        {pos(2, 1, 1), true},   {pos(1, 8, 4), true},   {pos(0, 0, 0), true},
        {pos(2, 1, 2), false},  {pos(2, 2, 0), false},  {pos(3, 0, 0), false},
        {pos(-1, 0, 0), false}, {pos(0, -1, 0), false}, {pos(1, 9, 0), false},
        {pos(1, 3, 5), false},  {pos(2, 0, 4), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.position.round << "," << c.position.trick << "," << c.position.card);
        EXPECT_EQ(c.position.isValid(*game), c.valid);
    }
}

TEST_F(PositionTest, Clamp) {
    struct Case {
        GamePosition from, to;
        bool changed;
    };
    // An index that is too high pulls the lower ones to their last value as well: (2, 7, 0)
    // becomes (2, 1, 1), not (2, 1, 0). A negative round is only raised to 0 and keeps trick 3,
    // card 2.
    const Case cases[] = {
        {pos(5, 0, 0), pos(2, 1, 1), true},  {pos(-1, 3, 2), pos(0, 3, 2), true},
        {pos(2, 1, 4), pos(2, 1, 1), true},  {pos(2, 7, 0), pos(2, 1, 1), true},
        {pos(2, 0, 3), pos(2, 0, 3), false}, {pos(1, 12, 9), pos(1, 8, 4), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.round << "," << c.from.trick << "," << c.from.card);
        GamePosition p = c.from;
        EXPECT_EQ(p.clamp(*game), c.changed);
        EXPECT_EQ(p, c.to);
    }
}

TEST_F(PositionTest, Steps) {
    GamePosition p = pos(1, 0, 0);
    // Going back over a round border lands behind the last card of the round before.
    EXPECT_TRUE(p.stepBack());
    EXPECT_EQ(p, pos(0, 8, 4));
    EXPECT_TRUE(p.stepForward(*game));
    EXPECT_EQ(p, pos(1, 0, 0));
    p = pos(0, 3, 0);
    EXPECT_TRUE(p.stepBack());
    EXPECT_EQ(p, pos(0, 2, 4));
    p.reset();
    EXPECT_FALSE(p.stepBack());
    EXPECT_EQ(p, pos(0, 0, 0));
    p.setToEnd(game.get());
    EXPECT_FALSE(p.stepForward(*game));
    EXPECT_EQ(p, pos(2, 1, 1));
}

TEST_F(PositionTest, CardOf) {
    // Trick 0 of round 0 is led by seat 1.
    EXPECT_TRUE(pos(0, 0, 2).isCardOf(*game, 3));
    // The seat is the leader plus the card index, modulo 4: (1 + 2) % 4 = 3.
    EXPECT_FALSE(pos(0, 0, 2).isCardOf(*game, 2));
    // Card 4 is the place after the fourth card, so it belongs to no seat.
    for (jsPlayer p = 0; p < 4; p++) EXPECT_FALSE(pos(0, 0, 4).isCardOf(*game, p));
    EXPECT_FALSE(pos(2, 2, 0).isCardOf(*game, 0)); // not in the record
}

TEST_F(PositionTest, MovesToASeat) {
    // Seat 0 holds every trump and leads from the second trick on.
    GamePosition p = pos(0, 0, 0);
    // Seat 1 leads, so seat 0 plays last: (1 + 3) % 4 = 0 gives card 3.
    EXPECT_TRUE(p.forwardToPlayer(*game, 0));
    EXPECT_EQ(p, pos(0, 0, 3));
    EXPECT_TRUE(p.forwardToPlayer(*game, 0));
    EXPECT_EQ(p, pos(0, 0, 4)); // seat 0 comes again only in the next trick
    EXPECT_TRUE(p.forwardToPlayer(*game, 0));
    EXPECT_EQ(p, pos(0, 1, 0));

    EXPECT_TRUE(p.backToPlayer(*game, 0));
    EXPECT_EQ(p, pos(0, 0, 3));
    p = pos(0, 0, 1);
    // Seat 3 has card 2 here, so no card of that seat lies before card 1. The move still returns
    // true because the position changed; the next call cannot move and returns false.
    EXPECT_TRUE(p.backToPlayer(*game, 3));
    EXPECT_EQ(p, pos(0, 0, 0)); // the start stops it
    EXPECT_FALSE(p.backToPlayer(*game, 3));

    p.setToEnd(game.get());
    EXPECT_FALSE(p.forwardToPlayer(*game, 0));
    EXPECT_EQ(p, pos(2, 1, 1));
}

TEST_F(PositionTest, MovesToARoundStart) {
    GamePosition p = pos(1, 4, 2);
    EXPECT_TRUE(p.backToRoundStart(*game));
    EXPECT_EQ(p, pos(1, 0, 0));
    // Already at a round start, so it goes on to the start of the round before.
    EXPECT_TRUE(p.backToRoundStart(*game));
    EXPECT_EQ(p, pos(0, 0, 0));
    EXPECT_FALSE(p.backToRoundStart(*game));

    EXPECT_TRUE(p.forwardToRoundStart(*game));
    EXPECT_EQ(p, pos(1, 0, 0));
    EXPECT_TRUE(p.forwardToRoundStart(*game));
    EXPECT_EQ(p, pos(2, 0, 0));
    EXPECT_TRUE(p.forwardToRoundStart(*game));
    EXPECT_EQ(p, pos(2, 1, 1)); // the end of the record
    EXPECT_FALSE(p.forwardToRoundStart(*game));
}

TEST(PositionWithoutGame, NoRecordOrNoRound) {
    GamePosition p;
    p.setToEnd(nullptr);
    EXPECT_EQ(p, pos(0, 0, 0));

    jsGame empty;
    const Game& game = empty;
    p.setToEnd(&game);
    EXPECT_EQ(p, pos(0, 0, 0));
    // Even (0, 0, 0) is invalid without a round, although setToEnd() and clamp() fall back to it.
    EXPECT_FALSE(p.isValid(game));
    EXPECT_FALSE(p.isCardOf(game, 0));
    EXPECT_FALSE(p.stepForward(game));
    EXPECT_FALSE(p.forwardToPlayer(game, 0));
    EXPECT_FALSE(p.forwardToRoundStart(game));
    EXPECT_FALSE(p.backToPlayer(game, 0));
    p = pos(4, 2, 1);
    EXPECT_TRUE(p.clamp(game));
    EXPECT_EQ(p, pos(0, 0, 0));
    EXPECT_FALSE(p.backToRoundStart(game));
}

TEST(PositionWithoutGame, ARoundWithoutTricks) {
    jsGame game;
    ASSERT_TRUE(readBlock("SchieberGame {\n\tRound {\n\t}\n}\n", "SchieberGame",
                          [&](TextFileReader& r) { return game.read(r); }));
    ASSERT_EQ(game.getNumTricks(), 0);
    GamePosition p;
    p.setToEnd(&game);
    EXPECT_EQ(p, pos(0, 0, 0));
    // Round 0 exists here, which is enough to make its start valid.
    EXPECT_TRUE(p.isValid(game));
    EXPECT_FALSE(p.isCardOf(game, 0));
    EXPECT_FALSE(p.stepForward(game));
    EXPECT_EQ(p, pos(0, 0, 0));
}

// Earlier rounds that were cut short are still read safely.
TEST(PositionWithoutGame, AShortEarlierRound) {
    jsGame game;
    game.newGame(0);
    dealPlan(game, plainPlan());
    game.setTrump(0, 0, -1, 0);
    playPlan(game, plainPlan(), 4);
    game.startNewRound();
    // The fourth card completes trick 0 and opens trick 1, hence two tricks after only four cards.
    ASSERT_EQ(game.getRound(0).numTricks, 2);
    EXPECT_FALSE(pos(0, 5, 1).isCardOf(game, 1));
    // Trick 1 has a leader but no card yet; the answer depends on the leader alone.
    EXPECT_TRUE(pos(0, 1, 0).isCardOf(game, 0));
}

} // namespace
