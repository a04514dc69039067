// A seat's Molotow figures for a round: fixed small rounds, then every card of
// seeded games against the record's own round columns.
#include <gtest/gtest.h>

#include "MoComputerPlayer.h"
#include "MoFigures.h"
#include "MoGame.h"
#include "MoTableManager.h"
#include "SchieberMessage.h"

namespace {

constexpr jsCard card(jsColor c, jsRank r) { return jsCardOf(c, r); }

// Plays tricks given as {leader's card, next, next, next} in seat order from
// the leader, closing each trick.
struct RoundBuilder {
    MoRound round;
    int numCards = 0;
    explicit RoundBuilder(jsPlayer first) { round.init(first); }
    void trick(jsPlayer leader, jsCard a, jsCard b, jsCard c, jsCard d, jsTrump trumpAfter) {
        const int t = numCards / 4;
        round.tricks[t].clear();
        round.tricks[t].firstPlayer = leader;
        const jsCard cards[4] = {a, b, c, d};
        for (int k = 0; k < 4; k++) round.tricks[t].cards[(leader + k) % 4] = cards[k];
        numCards += 4;
        round.trump = trumpAfter;
        round.trickWinner[t] = getWinner(round.tricks[t], trumpAfter, t);
    }
};

TEST(MoFigures, StoeckTakesTheRulesValueWhoeverTookTheTricks) {
    MoRules rules;
    rules.valueOfSuitStoeck = 30;
    RoundBuilder b(0);
    const jsColor c = 1; // the colour that becomes trump
    // Trick 0: seat 3 does not follow with a card of colour 1: trump 1 from then on.
    b.trick(0, card(0, jsAce), card(0, 0), card(0, 1), card(c, 0), c);
    // Seat 0 plays the trump Ober and, later, the King; seat 2 takes both tricks.
    b.trick(3, card(3, 0), card(c, jsOber), card(c, jsUnder), card(c, 1), c);
    b.trick(2, card(c, 3), card(c, 4), card(c, jsKing), card(c, jsAce), c);
    const MoSeatFigures f = moSeatFigures(b.round, rules, 0, b.numCards);
    EXPECT_EQ(f.stoeck, 30);
    EXPECT_EQ(f.played, 0); // the trumping seat 3 and seat 2 took the tricks
    EXPECT_EQ(f.total(), -30);
    // Only the Ober played so far: no Stöck yet.
    EXPECT_EQ(moSeatFigures(b.round, rules, 0, 8).stoeck, 0);
    // Another seat gets nothing of it.
    EXPECT_EQ(moSeatFigures(b.round, rules, 2, b.numCards).stoeck, 0);
}

TEST(MoFigures, OberAndKingBeforeTheTrumpIsKnownAreNoStoeck) {
    MoRules rules;
    RoundBuilder b(0);
    // Every card follows: no trump; seat 0 leads Ober then King of colour 3.
    b.trick(0, card(3, jsOber), card(3, 0), card(3, 1), card(3, 2), jsNoTrump);
    b.trick(0, card(3, jsKing), card(3, 3), card(3, 4), card(3, jsAce), jsNoTrump);
    const MoSeatFigures f = moSeatFigures(b.round, rules, 0, b.numCards);
    EXPECT_EQ(f.stoeck, 0);
    EXPECT_EQ(f.played, b.round.tricks[0].getPoints(jsNoTrump));
    EXPECT_EQ(moSeatFigures(b.round, rules, 3, b.numCards).played,
              b.round.tricks[1].getPoints(jsNoTrump));
}

// Seeded games: after every card and every Weis the figures equal the record's round columns.
class Watcher : public MoComputerPlayer {
public:
    int checks = 0;
    int stoecks = 0;

protected:
    void handleEndTrick() override {
        MoComputerPlayer::handleEndTrick();
        check();
    }

private:
    void check() {
        const MoGame& g = getGame();
        // At a trick's end the record has booked the trick, the Weis and the Stöck.
        for (jsPlayer p = 0; p < 4; p++) {
            const MoSeatFigures f = moSeatFigures(g.getRound(), g.rules, p, g.numCardsPlayed);
            EXPECT_EQ(f.played, g.pointsPlayedRound[p]) << "seat " << p;
            EXPECT_EQ(f.table, g.pointsTableSuitedRound[p]) << "seat " << p;
            EXPECT_EQ(-(f.suits + f.stoeck), g.pointsSuitedRound[p]) << "seat " << p;
            if (f.stoeck > 0) ++stoecks;
            ++checks;
        }
    }
};

TEST(MoFigures, FiguresFollowTheBookingThroughSeededGames) {
    int checks = 0, stoecks = 0;
    for (uint64_t seed = 1; seed <= 12; seed++) {
        MoTableManager referee;
        Watcher seats[4];
        for (int s = 0; s < 4; s++) {
            referee.setPlayer(s, &seats[s], true);
            seats[s].setTable(&referee, s);
        }
        referee.setSeed(seed);
        MoRules rules;
        rules.valueOfSuitStoeck = 25;
        referee.startGame(rules, static_cast<int>(seed % 4));
        while (!referee.isFinished()) referee.processMessages();
        checks += seats[0].checks;
        stoecks += seats[0].stoecks;
    }
    EXPECT_GT(checks, 1000);
    EXPECT_GT(stoecks, 0);
}

} // namespace
