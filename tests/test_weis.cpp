/*
 * Plays prepared deals at a real referee and checks who shows Weis, who is credited and when a win
 * is declared. Most tests turn a few fixed cards into a full deal, wrap it in a game record,
 * replay that at a table of automatic seats and then read the listener's messages and the
 * referee's round. Two tests use other tables: one plays random games, one answers for a seat by
 * hand. Seeds are fixed throughout, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Hands.h"
#include "RandomGenerator.h"
#include "RefereeHarness.h"
#include "SchieberMessage.h"
#include "SchieberPlayer.h"
#include "SchieberTableManager.h"
#include "jsHand.h"
#include "jsSuit.h"
#include "jsTrick.h"

namespace {

// Cards run from 0 to 35, nine to a colour. Rank 0 is the six, 3 the nine, 5 the Under, 6 the
// Ober, 7 the King and 8 the Ace, so card(1, 4) is 13, the ten of colour 1.
constexpr int card(int color, int rank) {
    return color * 9 + rank;
}

// Shows every Weis offered, plays the first legal card, names trump 0.
class ShowAllSeat : public SchieberPlayer {
public:
    ShowAllSeat() : SchieberPlayer(Player::kindComputer) {}
    const jsGame& game() const { return mGame; }

protected:
    void selectTrump() override { submitTrump(0, -1, -1); }
    void selectSuits(const jsSuits& suits) override { submitSuits(suits); }
    void selectCard() override {
        const jsRound& round = mGame.getRound();
        jsHand legal;
        // Legality depends on the seat's hand, the trump and the cards already in the trick, so it
        // is worked out afresh for each request.
        getLegal(round.Hands[mPlayer], legal, round.trump, mGame.getTrick());
        for (int c : legal.cards)
            if (c != jsNoCard) {
                // Return at once: one request takes exactly one card.
                submitCard(c);
                return;
            }
    }
};

// A referee with four automatic seats and a recording listener. The referee is given the addresses
// of seats and listener inside this object, so a table must stay where it was built.
struct WeisTable {
    std::unique_ptr<SchieberTableManager> referee = std::make_unique<SchieberTableManager>();
    ShowAllSeat seats[4];
    RecordingListener listener;

    WeisTable() {
        for (int p = 0; p < 4; p++) {
            referee->setPlayer(p, &seats[p], true);
            seats[p].setTable(referee.get(), p);
        }
        referee->addListener(&listener);
    }

    // Replays the deal and its trump, then plays live until `cards` cards are in.
    void play(const jsGame& record, std::size_t cards) {
        referee->setSeed(1);
        ASSERT_TRUE(referee->initReplayMode(record));
        // Both loops are capped, so a game that gets stuck ends in a failed assertion instead of
        // hanging. The replay advances by single messages, which lets the loop stop as soon as
        // replay mode ends.
        for (int k = 0; k < 1000 && referee->inReplayMode(); k++) referee->processMessage();
        for (int k = 0; k < 1000 && listener.countOf(notifyCard) < cards; k++)
            referee->processMessages();
        // The count must match exactly, so running past the wanted card fails too. A failed ASSERT
        // leaves only this method; the calling test carries on.
        ASSERT_EQ(listener.countOf(notifyCard), cards);
    }

    // Seats whose Weis were shown (not a lone Stöck), in message order.
    std::vector<int> shown() const {
        std::vector<int> seatsShown;
        for (const auto& e : listener.received) {
            if (e.msg->type != notifySuits) continue;
            // The type check above is what makes this cast valid.
            const auto& m = static_cast<const SchieberMessageNotifySuits&>(*e.msg);
            // A lone Stöck is a message with a single entry of length 2. A Stöck shown together
            // with a row has two entries and therefore counts as a shown Weis.
            if (!(m.suits.numSuits == 1 && m.suits.suits[0].length == 2))
                seatsShown.push_back(m.player);
        }
        return seatsShown;
    }
};

// The given hands, the rest of the deck spread so that it adds no Weis and no
// Stöck of the trump.
std::string deal(const std::vector<std::vector<int>>& hands, int trump = -1) {
    // Fills the deck at random and tries again until no hand has gained a Weis or a Stöck. The
    // generator is seeded once, outside the loop, so attempts differ from each other while every
    // run finds the same deal. The caller must pass four hands, empty ones included, with at most
    // nine cards each and no card given twice.
    SuitRules standard;
    standard.init(true);
    RandomGenerator random;
    random.setSeed(7);
    for (int attempt = 0; attempt < 100000; attempt++) {
        // One character per card, '0' to '3' for the seat that holds it; '?' marks a card not
        // dealt yet.
        std::string owners(36, '?');
        int count[4] = {0, 0, 0, 0};
        for (int p = 0; p < 4; p++)
            for (int c : hands[p]) {
                owners[c] = char('0' + p);
                count[p]++;
            }
        for (int c = 0; c < 36; c++) {
            if (owners[c] != '?') continue;
            // A full seat passes the card on to the next one with room. With 36 cards for four
            // hands of nine there is always such a seat.
            int p = random.random(4);
            while (count[p] == 9) p = (p + 1) % 4;
            owners[c] = char('0' + p);
            count[p]++;
        }
        bool fits = true;
        for (int p = 0; p < 4 && fits; p++) {
            const jsHand given = handOf(hands[p]);
            jsHand full;
            full.clear();
            for (int c = 0; c < 36; c++)
                if (owners[c] == char('0' + p)) full.addCard(c);
            jsSuits a, b;
            // The given cards are compared with the full hand: the number of Weis must be equal.
            // The Stöck is compared separately, for the trump asked for.
            getSuits(given, a, -1, standard);
            getSuits(full, b, -1, standard);
            fits = a.numSuits == b.numSuits && full.hasStoeck(trump) == given.hasStoeck(trump);
        }
        if (fits) return owners;
    }
    // The test is marked as failed here, but the caller still gets a string of the full 36
    // characters to work with.
    ADD_FAILURE() << "no deal found";
    return std::string(36, '0');
}

jsRules standardRules() {
    jsRules r;
    r.init();
    return r;
}

jsRules variantRules() {
    jsRules r;
    r.initSchieberVariant();
    return r;
}

// The rules are held as a function, so each case builds its own fresh set when it runs. The shown
// list must not be empty, because its first seat also tells which team is best.
struct RankCase {
    const char* name;
    jsRules (*rules)();
    int trump;
    int firstPlayer;
    std::vector<std::vector<int>> hands;
    std::vector<int> shown; // seats of the best team that show, seat 3 down to 0
};

// Ties show the seat order at work. With first player 0 the order is 0, 1, 2, 3, so seat 0 beats
// seat 3 with an equal row; with first player 2 it is 2, 3, 0, 1, and the same hands make seat 3
// the winner. Another test picks the last entry by its index 10, so new cases inserted before it
// would shift that choice.
const RankCase rankCases[] = {
    {"equal rows: the trump colour wins",
     standardRules,
     2,
     0,
     {{card(1, 0), card(1, 1), card(1, 2)}, {card(2, 0), card(2, 1), card(2, 2)}, {}, {}},
     {1}},
    {"equal rows: the seat after the first player wins",
     standardRules,
     0,
     0,
     {{}, {card(1, 0), card(1, 1), card(1, 2)}, {card(2, 0), card(2, 1), card(2, 2)}, {}},
     {1}},
    {"equal rows: the first player's own row wins",
     standardRules,
     3,
     0,
     {{card(1, 4), card(1, 5), card(1, 6)}, {}, {}, {card(2, 4), card(2, 5), card(2, 6)}},
     {0}},
    {"equal rows: seat order from another first player",
     standardRules,
     3,
     2,
     {{card(1, 4), card(1, 5), card(1, 6)}, {}, {}, {card(2, 4), card(2, 5), card(2, 6)}},
     {3}},
    {"row of five beats four of a kind worth 100",
     standardRules,
     3,
     0,
     {{card(0, 1), card(1, 1), card(2, 1), card(3, 1)},
      {card(1, 4), card(1, 5), card(1, 6), card(1, 7), card(1, 8)},
      {},
      {}},
     {1}},
    {"four Unders beat a row of five",
     standardRules,
     3,
     0,
     {{card(0, 0), card(0, 1), card(0, 2), card(0, 3), card(0, 4)},
      {},
      {},
      {card(0, 5), card(1, 5), card(2, 5), card(3, 5)}},
     {3}},
    {"four Unders beat four nines",
     standardRules,
     3,
     0,
     {{card(0, 3), card(1, 3), card(2, 3), card(3, 3)},
      {card(0, 5), card(1, 5), card(2, 5), card(3, 5)},
      {},
      {}},
     {1}},
    {"bottom-up: the row up to the eight beats the row up to the Ace",
     standardRules,
     5,
     0,
     {{card(1, 6), card(1, 7), card(1, 8), card(3, 0)},
      {card(2, 0), card(2, 1), card(2, 2)},
      {},
      {}},
     {1}},
    {"bottom-up in the Schieber variant: the Ace row wins",
     variantRules,
     5,
     0,
     {{card(1, 6), card(1, 7), card(1, 8), card(3, 0)},
      {card(2, 0), card(2, 1), card(2, 2)},
      {},
      {}},
     {0}},
    {"six to nine is one row of four",
     standardRules,
     1,
     0,
     {{card(0, 0), card(0, 1), card(0, 2), card(0, 3)},
      {card(2, 4), card(2, 5), card(2, 6)},
      {},
      {}},
     {0}},
    {"the best team shows both seats' Weis",
     standardRules,
     3,
     0,
     {{card(0, 0), card(0, 1), card(0, 2), card(0, 3), card(0, 4)},
      {card(2, 0), card(2, 1), card(2, 2), card(2, 3)},
      {card(1, 0), card(1, 1), card(1, 2)},
      {}},
     {2, 0}},
};

TEST(SchieberWeis, BestWeisDecidesWhichTeamShows) {
    for (const RankCase& c : rankCases) {
        SCOPED_TRACE(c.name);
        const jsRules rules = c.rules();
        auto record = recordOfDeal(rules, c.firstPlayer, deal(c.hands, c.trump).c_str(), c.trump);
        WeisTable table;
        // Four cards complete the first trick.
        table.play(*record, 4);
        EXPECT_EQ(table.shown(), c.shown);
        // Only the best team is credited.
        const StrongRound& m = table.referee->getRound();
        // Partners sit opposite each other: seats 0 and 2 are team 0, seats 1 and 3 team 1, hence
        // seat modulo 2.
        const int best = c.shown.front() % 2;
        // Round and pending points are added up, so the check holds whether or not the credit has
        // been booked yet.
        EXPECT_GT(m.pointsSuitedRound[best] + m.pointsSuitedPending[best], 0);
        EXPECT_EQ(m.pointsSuitedRound[1 - best] + m.pointsSuitedPending[1 - best], 0);
    }
}

TEST(SchieberWeis, BestTeamIsCreditedWithEveryWeisOfBothSeats) {
    // The deal where both seats of team 0 hold a row: five cards worth 100 at seat 0, three worth
    // 20 at seat 2, against a row of four at seat 1.
    const RankCase& c = rankCases[10];
    auto record = recordOfDeal(standardRules(), 0, deal(c.hands, c.trump).c_str(), c.trump);
    WeisTable table;
    table.play(*record, 4);
    const StrongRound& m = table.referee->getRound();
    // 100 + 20 for team 0 (trump factor 2); the 50 of seat 1 is lost.
    EXPECT_EQ(m.pointsSuitedRound[0], 120);
    EXPECT_EQ(m.pointsSuitedGame[0], 240);
    EXPECT_EQ(m.pointsSuitedRound[1], 0);
    // The seats book what the referee credits.
    for (int p = 0; p < 4; p++) {
        // Each seat keeps its own game from the messages it gets; its totals must agree with the
        // referee's for both teams.
        EXPECT_EQ(table.seats[p].game().points[0], m.pointsTotalGame(0));
        EXPECT_EQ(table.seats[p].game().points[1], m.pointsTotalGame(1));
    }
}

TEST(SchieberWeis, StoeckInAShownRowIsShownWithTheWeisAndCreditedOnce) {
    // Seat 0 holds Under, Ober and King of trump 0.
    auto record = recordOfDeal(
        standardRules(), 0, deal({{card(0, 5), card(0, 6), card(0, 7)}, {}, {}, {}}, 0).c_str(), 0);
    WeisTable table;
    // The whole round is played, so a second Stöck message at the time the King or Ober falls
    // would be counted as well.
    table.play(*record, 36);
    int stoeckShown = 0;
    for (const auto& e : table.listener.received) {
        if (e.msg->type != notifySuits) continue;
        const auto& m = static_cast<const SchieberMessageNotifySuits&>(*e.msg);
        EXPECT_EQ(m.player, 0);
        // Asserted first because the next lines read both entries.
        ASSERT_EQ(m.suits.numSuits, 2);
        // An entry names its highest card and its length. Row and Stöck both end at the King, card
        // 7, and differ only in their lengths, 3 and 2.
        EXPECT_EQ(m.suits.suits[0], (jsSuit{card(0, 7), 3, jsNoRank}));
        EXPECT_EQ(m.suits.suits[1], (jsSuit{card(0, 7), 2, jsNoRank}));
        stoeckShown++;
    }
    EXPECT_EQ(stoeckShown, 1);
    // Row and Stöck, 20 each; nothing more when the two cards are played.
    EXPECT_EQ(table.referee->getRound().pointsSuitedGame[0], 40);
}

TEST(SchieberWeis, StoeckThatReachesTheTargetIsCreditedAtTheFirstCard) {
    jsRules rules = standardRules();
    // The Stöck is worth 20, so it reaches this target alone, before any trick has been counted.
    rules.winPoints = 20;
    // Seat 2 holds Ober and King of trump 0, without Under or Ace.
    auto record = recordOfDeal(
        rules, 0, deal({{card(0, 5), card(0, 8)}, {}, {card(0, 6), card(0, 7)}, {}}, 0).c_str(), 0);
    WeisTable table;
    table.play(*record, 4);
    const std::vector<std::string> t = transcript(table.listener);
    std::size_t firstCard = 0;
    while (t[firstCard].rfind("card", 0) != 0) firstCard++;
    // Credited once the card is counted, announced before it.
    EXPECT_EQ(t[firstCard - 1], "suits 2 [" + std::to_string(card(0, 7)) + ",2,-1]");
    // notifyWin follows the end of the first trick.
    std::size_t endTrick = firstCard;
    while (t[endTrick] != "endTrick") endTrick++;
    // The target is passed at the first card, yet the win must wait until the trick is complete.
    EXPECT_EQ(t[endTrick + 1], "win 0");
    EXPECT_EQ(table.listener.countOf(notifyWin), 1u);
}

// Team 0 shows a row of four (50); team 1 takes the first trick, worth 28.
// With the target at 25 the counting order decides who wins.
TEST(SchieberWeis, CountingOrderDecidesTheWinnerNearTheTarget) {
    struct Case {
        bool velmora;
        int winner;
    };
    // With velmora set, the 50 for the row count first and take team 0 past 25. Without it, the
    // trick's 28 count first and team 1 gets there before the row matters.
    const Case cases[] = {{true, 0}, {false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.velmora ? "Velmora" : "Dornetta");
        jsRules rules = standardRules();
        rules.winPoints = 25;
        rules.velmora = c.velmora;
        // Ten, Ace, King and Ober of a colour that is not trump: 10 + 11 + 4 + 3 = 28. The Ace
        // comes from seat 1, which gives the trick to team 1.
        const std::vector<int> trick = {card(1, 4), card(1, 8), card(1, 7), card(1, 6)};
        auto record = recordOfDeal(rules, 0,
                                   deal({{trick[0], card(3, 0), card(3, 1), card(3, 2), card(3, 3)},
                                         {trick[1]},
                                         {trick[2]},
                                         {trick[3]}},
                                        0)
                                       .c_str(),
                                   0);
        // recordOfDeal is handed only the rules, first player, deal and trump, so the first trick,
        // the row up to the nine of colour 3 and its 50 points are entered here, before the replay
        // starts.
        jsRound& round = record->getRound();
        for (int p = 0; p < 4; p++) round.tricks[0].cards[p] = trick[p];
        round.Suits[0].add(jsSuit{card(3, 3), 4, jsNoRank});
        round.suitCalls[0] = 50;
        WeisTable table;
        table.play(*record, 4);
        EXPECT_EQ(table.referee->getRound().winner, c.winner);
        const std::vector<std::string> t = transcript(table.listener);
        std::size_t endTrick = 0;
        while (t[endTrick] != "endTrick") endTrick++;
        // Whichever team wins, the announcement comes directly after the end of the trick.
        EXPECT_EQ(t[endTrick + 1], "win " + std::to_string(c.winner));
    }
}

TEST(SchieberWeis, NobodyIsAskedWhenFourKingsAreWorthNothing) {
    jsRules rules = standardRules();
    // This single zero is expected to switch off all Weis, rows included, and not just four Kings.
    rules.valueOfSuitEquals[jsKing] = 0;
    for (uint64_t seed = 1; seed <= 3; seed++) {
        RandomTable table(seed);
        table.start(rules, 0, seed);
        ASSERT_TRUE(table.run());
        // Over a full random game no Weis value may be announced. The loop below lets through only
        // messages with a lone Stöck, one entry of length 2.
        EXPECT_EQ(table.listener.countOf(notifySuitValue), 0u);
        for (const auto& e : table.listener.received) {
            if (e.msg->type != notifySuits) continue;
            const auto& m = static_cast<const SchieberMessageNotifySuits&>(*e.msg);
            EXPECT_EQ(m.suits.numSuits, 1);
            EXPECT_EQ(m.suits.suits[0].length, 2);
        }
    }
}

TEST(SchieberWeis, AnswerWithOnlyTheStoeckShowsNothing) {
    // Seat 0 leads with a row of three and the Stöck of trump 0.
    auto record = recordOfDeal(
        standardRules(), 0,
        deal({{card(1, 0), card(1, 1), card(1, 2), card(0, 6), card(0, 7)}, {}, {}, {}}, 0).c_str(),
        0);
    // The seats at this table do not answer for themselves, so the replay stops at the referee's
    // question and the test can send the reply.
    SilentTable table;
    table.replay(*record);
    ASSERT_EQ(table.referee->getState(), waitingForSuits);
    jsSuits stoeck;
    stoeck.add(jsSuit{card(0, 7), 2, jsNoRank});
    // The reply leaves out the row of three that seat 0 also holds. The referee must accept it, go
    // on to ask for a card and announce no value.
    ASSERT_TRUE(table.answer(SchieberMessageNotifySuits(0, stoeck), 0));
    EXPECT_EQ(table.referee->getState(), waitingForCard);
    EXPECT_EQ(table.listener.countOf(notifySuitValue), 0u);
}

} // namespace
