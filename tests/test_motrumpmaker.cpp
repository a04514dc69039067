#include <gtest/gtest.h>

#include "MoComputerPlayer.h"
#include "MoTrumpMaker.h"
#include "MoTableManager.h"
#include "SchieberMessage.h"
#include "SeatedTable.h"

namespace {

// A round whose tricks are given as cards in play order from each leader.
struct RoundBuilder {
    MoRound round;

    RoundBuilder() { round.init(jsNoPlayer); }
    // Adds a trick led by `first` with the cards in play order.
    RoundBuilder& trick(int index, jsPlayer first, std::initializer_list<jsCard> cards) {
        jsTrick& t = round.tricks[index];
        t.clear();
        t.firstPlayer = first;
        int k = 0;
        for (jsCard c : cards) t.cards[(first + k++) % 4] = c;
        return *this;
    }
};

TEST(MoTrumpMaker, FindsTheFirstCardThatDoesNotFollow) {
    RoundBuilder b;
    // Trick 0 led by seat 1, all follow in colour 0; trick 1 led by seat 2,
    // seat 0 (third card) plays colour 2.
    b.trick(0, 1, {8, 0, 1, 2}).trick(1, 2, {9, 10, 20, 11});
    struct Case {
        int trick, card;
        MoTrumpMaker expected;
    };
    const Case cases[] = {
        {-1, 0, {jsNoColor, jsNoPlayer, 36}}, // nothing searched
        {0, 4, {jsNoColor, jsNoPlayer, 36}},  // all followed so far
        {1, 2, {jsNoColor, jsNoPlayer, 36}},  // the off card not reached
        {1, 3, {2, 0, 6}},                    // the third card of trick 1, index 6
        {1, 4, {2, 0, 6}},
        {8, 4, {2, 0, 6}},  // the search ends at the empty trick
        {12, 4, {2, 0, 6}}, // limits past the round
    };
    for (const Case& c : cases) {
        const MoTrumpMaker m = findTrumpMaker(b.round, c.trick, c.card);
        EXPECT_EQ(m.color, c.expected.color) << c.trick << "," << c.card;
        EXPECT_EQ(m.player, c.expected.player) << c.trick << "," << c.card;
        EXPECT_EQ(m.cardIndex, c.expected.cardIndex) << c.trick << "," << c.card;
    }
}

TEST(MoTrumpMaker, AllFollowedInEveryTrick) {
    RoundBuilder b;
    // Nine tricks, each of one colour: colours 0..3 hold 9 cards; the tricks use
    // the cards in blocks of four within a colour where possible.
    int next[4] = {0, 9, 18, 27};
    int colour = 0;
    for (int t = 0; t < 9; t++) {
        while (next[colour] + 4 > 9 * (colour + 1)) colour++;
        b.trick(t, 0, {next[colour], next[colour] + 1, next[colour] + 2, next[colour] + 3});
        next[colour] += 4;
    }
    const MoTrumpMaker m = findTrumpMaker(b.round, 8, 4);
    EXPECT_EQ(m.color, jsNoColor);
    EXPECT_EQ(m.player, jsNoPlayer);
    EXPECT_EQ(m.cardIndex, 36);
}

// Checks at every trick end that the figures up to the record's end equal
// what the record booked.
struct BookingCheck : SchieberMessageHandler {
    const MoTableManager* referee = nullptr;
    int checks = 0;
    int stoeck = 0;

    void handleSchieberMessage(const SchieberMessage* msg, int) override {
        const MoGame& g = referee->getGame();
        if (msg->type == notifySuits && g.numTricks >= 2) stoeck++;
        if (msg->type != notifyEndTrick) return;
        GamePosition p;
        p.setToEnd(&g);
        int total[4];
        totalsAt(g, p, total);
        for (int s = 0; s < 4; s++) ASSERT_EQ(total[s], g.pointsTotal[s]) << "seat " << s << " check " << checks;
        checks++;
    }
};

TEST(MoRoundFigures, EqualTheBookedPointsAtEveryTrickEnd) {
    for (int stoeckValue : {20, 35}) {
        for (uint64_t seed = 1; seed <= 6; seed++) {
            SeatedTable<MoTableManager, MoComputerPlayer> table(seed);
            BookingCheck check;
            check.referee = table.referee.get();
            table.referee->addListener(&check);
            MoRules rules;
            rules.numRounds = 4;
            rules.valueOfSuitStoeck = stoeckValue;
            table.start(rules, int(seed % 4), seed * 77);
            ASSERT_TRUE(table.run());
            EXPECT_EQ(check.checks, 4 * 9);
        }
    }
}

TEST(MoRoundFigures, StoeckOnlyWhenTrumpWasKnownAndTheRulesValue) {
    MoGame g;
    MoRules rules;
    rules.valueOfSuitStoeck = 30;
    g.newGame(rules, 0);
    MoRound& r = g.getRound();
    // Trick 0: seat 0 leads colour 1; seat 2 plays colour 0 (the Ober 6) and
    // fixes trump 0. Trick 1 (seat 2 wins with the trump Ober): seat 2 leads the King 7.
    jsTrick& t0 = r.tricks[0];
    t0.firstPlayer = 0;
    t0.cards[0] = 9 + 0;
    t0.cards[1] = 9 + 1;
    t0.cards[2] = 6;
    t0.cards[3] = 9 + 2;
    jsTrick& t1 = r.tricks[1];
    t1.firstPlayer = 2;
    t1.cards[2] = 7;
    t1.cards[3] = 0;
    t1.cards[0] = 1;
    t1.cards[1] = 2;
    g.numTricks = 2;
    GamePosition p{0, 1, 4};
    MoRoundFigures f = roundFigures(g, 0, p);
    EXPECT_EQ(f.own[2], 30);
    EXPECT_EQ(f.played[2], t0.getPoints(0) + t1.getPoints(0));
    // Up to the King's card only: still the Stöck.
    f = roundFigures(g, 0, GamePosition{0, 1, 1});
    EXPECT_EQ(f.own[2], 30);
    EXPECT_EQ(f.played[2], t0.getPoints(0));
    // Before the King: no Stöck.
    f = roundFigures(g, 0, GamePosition{0, 1, 0});
    EXPECT_EQ(f.own[2], 0);
    // The Ober led while every card followed, the King once trump was known: no Stöck.
    g.newGame(rules, 0);
    RoundBuilder b;
    b.trick(0, 0, {6, 1, 2, 3}).trick(1, 0, {9, 5, 10, 11}).trick(2, 1, {4, 12, 13, 7});
    g.getRound() = b.round;
    g.numTricks = 3;
    EXPECT_EQ(findTrumpMaker(g.getRound(), 2, 4).color, 0);
    EXPECT_EQ(findTrumpMaker(g.getRound(), 2, 4).cardIndex, 5);
    f = roundFigures(g, 0, GamePosition{0, 2, 4});
    for (int s = 0; s < 4; s++) EXPECT_EQ(f.own[s], 0) << s;
    // Trick 0 was taken without trump (by the Ober of the lead colour), valued under trump.
    EXPECT_EQ(f.played[0], b.round.tricks[0].getPoints(0) + b.round.tricks[2].getPoints(0));
    EXPECT_EQ(f.played[1], b.round.tricks[1].getPoints(0));
}

} // namespace
