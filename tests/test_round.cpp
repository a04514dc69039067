/*
 * Checks a round from its first turn to its written form: turn order, the trump of a trick,
 * points, bidding and the text block. Play tests start from plainRound, which deals a fixed plan
 * and lays cards through playInRound, keeping hands, tricks and winners in step. Block tests write
 * a round with roundText, read it back with readRound and compare the two with expectSameRound, or
 * spoil one detail and expect the read to fail. Where a test needs just a few fields, it fills
 * them by hand after init().
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "jsRound.h"
#include "RoundPlan.h"

namespace {

constexpr jsCard C(jsColor color, jsRank rank) {
    return jsCardOf(color, rank);
}

jsSuits suitsOf(std::initializer_list<jsSuit> entries) {
    jsSuits suits;
    for (const jsSuit& s : entries) suits.add(s);
    return suits;
}

// A Stoeck is held as a run of two cards from the trump king down. jsNoRank sets it apart from an
// entry for four of a kind, which has a rank and no card.
const jsSuit stoeckOf(jsColor trump) {
    return jsSuit{C(trump, jsKing), 2, jsNoRank};
}

// Lays a card for whoever is next and does the referee's bookkeeping. The round needs an open
// trick: on a complete one there is no current player to index with.
void playInRound(jsRound& round, jsCard card) {
    jsTrick& trick = round.tricks[round.numTricks - 1];
    // Read before the card is laid, because the turn is derived from the cards in the trick and
    // moves on with it.
    const jsPlayer p = round.getCurrentPlayer();
    trick.cards[p] = card;
    round.Hands[p].removeCard(card);
    round.numPlayed++;
    if (trick.isComplete()) {
        // The winner has to be booked first, as startNewTrick() asserts that the last trick has
        // one. After the ninth trick none is started and numTricks stays 9.
        round.trickWinner[round.numTricks - 1] = getWinner(trick, round.trump, round.numTricks - 1);
        if (round.canStartNewTrick()) round.startNewTrick();
    }
}

// A round led by seat 1, dealt from the plain plan, `numCards` played.
jsRound plainRound(jsTrump trump, int numCards) {
    jsRound round;
    round.init(1);
    const RoundPlan plan = plainPlan();
    // Both start equal; playing takes cards from Hands while DealtHands stays whole.
    for (jsPlayer p = 0; p < jsNumPlayers; p++)
        round.DealtHands[p] = round.Hands[p] = plan.dealt(p);
    // Set before any card is played, since the winner of each trick depends on it.
    round.trump = trump;
    for (int i = 0; i < numCards; i++) {
        // Read again for each card because it grows as soon as a trick is complete: after 4 cards
        // numTricks is already 2. The plan is indexed by trick and seat, so it fits whoever leads.
        const int t = round.numTricks - 1;
        playInRound(round, plan.cards[t][round.getCurrentPlayer()]);
    }
    return round;
}

// Compares what the text block carries. Point sums, the count of played cards and the bidding
// fields are left out, as a read does not restore them all.
void expectSameRound(const jsRound& a, const jsRound& b) {
    for (jsPlayer p = 0; p < jsNumPlayers; p++) {
        for (int s = 0; s < jsHandSlots; s++) {
            EXPECT_EQ(a.DealtHands[p].cards[s], b.DealtHands[p].cards[s]);
            EXPECT_EQ(a.Hands[p].cards[s], b.Hands[p].cards[s]);
        }
        EXPECT_EQ(a.suitCalls[p], b.suitCalls[p]);
        // Must be fatal: the loop below indexes both lists by the count of the first.
        ASSERT_EQ(a.Suits[p].numSuits, b.Suits[p].numSuits);
        for (int i = 0; i < a.Suits[p].numSuits; i++)
            EXPECT_EQ(a.Suits[p].suits[i], b.Suits[p].suits[i]);
    }
    EXPECT_EQ(a.trump, b.trump);
    EXPECT_EQ(a.shifted, b.shifted);
    ASSERT_EQ(a.numTricks, b.numTricks);
    for (int t = 0; t < a.numTricks; t++) {
        EXPECT_EQ(a.tricks[t].firstPlayer, b.tricks[t].firstPlayer);
        for (int p = 0; p < jsNumPlayers; p++)
            EXPECT_EQ(a.tricks[t].cards[p], b.tricks[t].cards[p]);
    }
    for (int t = 0; t < jsNumTricksPerRound; t++) EXPECT_EQ(a.trickWinner[t], b.trickWinner[t]);
    EXPECT_EQ(a.stoeckTrick, b.stoeckTrick);
    EXPECT_EQ(a.stoeckPlayer, b.stoeckPlayer);
    EXPECT_EQ(a.coiffeurFirstPlayer, b.coiffeurFirstPlayer);
    EXPECT_EQ(a.barrel, b.barrel);
    EXPECT_EQ(a.coiffeurVariant, b.coiffeurVariant);
}

std::string roundText(const jsRound& round) {
    return writtenText([&](TextFileWriter& w) { round.write(w, 1); });
}

bool readRound(const std::string& text, jsRound& round) {
    return readBlock(text, "Round", [&](TextFileReader& r) { return round.read(r); });
}

// Inserts a line just before the block's closing brace.
std::string beforeClose(std::string text, const std::string& line) {
    // The last tab and brace in the text close the Round block itself. Inserting before the tab
    // leaves the closing line intact, so the new line brings its own indentation.
    const size_t close = text.rfind("\t}");
    text.insert(close, line);
    return text;
}

// ---- Turn order and trump of a trick ----

TEST(RoundTurns, InitAndCurrentPlayer) {
    jsRound round;
    round.init(2);
    EXPECT_EQ(round.numTricks, 1);
    EXPECT_EQ(round.getFirstPlayer(), 2);
    EXPECT_EQ(round.coiffeurFirstPlayer, 2);
    EXPECT_EQ(round.getCurrentPlayer(), 2);
    // The turn follows from the empty places, starting at the leader: with seats 2 and 3 filled it
    // wraps round to seat 0.
    round.tricks[0].cards[2] = 0;
    round.tricks[0].cards[3] = 9;
    EXPECT_EQ(round.getCurrentPlayer(), 0);
    round.tricks[0].cards[0] = 18;
    round.tricks[0].cards[1] = 27;
    EXPECT_EQ(round.getCurrentPlayer(), jsNoPlayer);
}

TEST(RoundTurns, TrumpPlayerAfterShift) {
    jsRound round;
    round.init(3);
    EXPECT_EQ(round.getTrumpPlayer(), 3);
    // Shifting passes the choice to the partner opposite: (3 + 2) % 4 = 1.
    round.shifted = true;
    EXPECT_EQ(round.getTrumpPlayer(), 1);
}

TEST(RoundTurns, SlalomBottomTurnsWhenTheTrickIsComplete) {
    jsRound round = plainRound(jsTrumpSlalomBottom, 3);
    EXPECT_EQ(round.getTrickTrump(), jsTrumpBottomUp);
    const jsTrick& trick = round.tricks[0];
    // Laid directly and not through playInRound, so no winner is booked and no second trick
    // starts. The complete trick alone must turn the direction.
    round.tricks[0].cards[(trick.firstPlayer + 3) % 4] = 35; // complete, not yet ended
    EXPECT_EQ(round.getTrickTrump(), jsTrumpTopDown);
}

TEST(RoundTurns, TrickTrumpAgreesWithTheWinnerTable) {
    // Counts through the kinds, which relies on their values being consecutive.
    for (jsTrump kind = jsTrumpSlalomTop; kind <= jsTrumpGustiBottom; kind++) {
        for (int t = 0; t < jsNumTricksPerRound; t++) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " trick " << t);
            // t full tricks and one card more, so that trick t is open: for t = 8 that is 33
            // cards. A complete trick would already report the direction of the next one.
            jsRound round = plainRound(kind, 4 * t + 1);
            EXPECT_EQ(round.numTricks, t + 1);
            EXPECT_EQ(round.getTrickTrump(), trickTrump(kind, t));
        }
    }
    // A plain trump colour stays the same from trick to trick; 6 cards reach into the second one.
    jsRound plain = plainRound(2, 6);
    EXPECT_EQ(plain.getTrickTrump(), 2);
}

TEST(RoundTurns, StartNewTrickIsLedByTheWinner) {
    jsRound round = plainRound(0, 4);
    EXPECT_EQ(round.numTricks, 2);
    EXPECT_EQ(round.tricks[1].firstPlayer, round.trickWinner[0]);
    // The new trick starts without a winner, which is also why another one cannot follow yet.
    EXPECT_EQ(round.trickWinner[1], jsNoPlayer);
    EXPECT_FALSE(round.canStartNewTrick());
    jsRound full = plainRound(0, 36);
    EXPECT_EQ(full.numTricks, 9);
    EXPECT_FALSE(full.canStartNewTrick());
}

TEST(RoundTurnsDeathTest, PreconditionsAssert) {
    jsRound cleared;
    EXPECT_DEATH(cleared.getFirstPlayer(), "numTricks > 0");
    // Two cards leave the first trick open: it has no winner, and index 1 is already past the last
    // trick.
    jsRound round = plainRound(0, 2);
    EXPECT_DEATH(round.startNewTrick(), "winner != jsNoPlayer");
    EXPECT_DEATH(round.getTrick(1), "num < numTricks");
    jsRound full = plainRound(0, 36);
    EXPECT_DEATH(full.startNewTrick(), "numTricks < jsNumTricksPerRound");
}

// ---- Points ----

TEST(RoundPoints, AllNineTricksToOneTeam) {
    // Seat 0 holds every trump and leads one each trick.
    jsRound round;
    round.init(0);
    round.trump = 0;
    for (int t = 0; t < jsNumTricksPerRound; t++) {
        // Seat p plays colour p throughout, so colour 0 being trump makes seat 0 the winner every
        // time. The winners are entered by hand, without playInRound.
        round.tricks[t].firstPlayer = 0;
        round.tricks[t].cards[0] = C(0, t);
        for (int p = 1; p < jsNumPlayers; p++) round.tricks[t].cards[p] = C(p, t);
        round.trickWinner[t] = 0;
    }
    round.numTricks = 9;
    jsRules rules;
    int suits[2], tricks[2], factor = 0;
    // A count of -1 means the whole round.
    round.getPoints(suits, tricks, factor, rules, -1);
    // 152 points in the cards, 5 for the last trick and 100 for taking all nine.
    EXPECT_EQ(tricks[0], 152 + 5 + 100);
    EXPECT_EQ(tricks[1], 0);
    EXPECT_EQ(factor, 1);
    // With 8 tricks counted, the ninth is missing and neither the 5 nor the 100 is due yet.
    round.getPoints(suits, tricks, factor, rules, 8);
    EXPECT_EQ(tricks[0], 152 - round.tricks[8].getPoints(0));
}

TEST(RoundPoints, StoeckCountsFromItsTrick) {
    // 12 cards complete three tricks and open the fourth, so a Stoeck announced now belongs to
    // trick 4.
    jsRound round = plainRound(1, 12);
    jsRules rules;
    round.addSuits(3, suitsOf({stoeckOf(1)}), 20);
    EXPECT_EQ(round.stoeckTrick, 4);
    // Moved back to trick 3 so that the counts below fall on both sides of it.
    round.stoeckTrick = 3;
    round.Suits[2] = suitsOf({jsSuit{C(2, jsAce), 3, jsNoRank}});
    struct Case {
        int count;
        int suits0, suits1;
    };
    // Seat 2 is in team 0 and seat 3 in team 1. The run of three gives its 20 as soon as any trick
    // is counted, the Stoeck not before the third: count 2 gives 20 and 0, count 3 gives 20 and
    // 20.
    const Case cases[] = {{0, 0, 0}, {2, 20, 0}, {3, 20, 20}, {-1, 20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        int suits[2], tricks[2], factor = 0;
        round.getPoints(suits, tricks, factor, rules, c.count);
        EXPECT_EQ(suits[0], c.suits0);
        EXPECT_EQ(suits[1], c.suits1);
        EXPECT_EQ(factor, rules.trumpFactor[1]);
        if (c.count == 0) {
            EXPECT_EQ(tricks[0] + tricks[1], 0);
        }
    }
    int suits[2], tricks[2], factor = 0;
    round.getPoints(suits, tricks, factor, rules, 2);
    // Adding up both teams makes the check independent of who won the two tricks, and no
    // last-trick bonus is due this early.
    int expected = 0;
    for (int t = 0; t < 2; t++) expected += round.tricks[t].getPoints(1);
    EXPECT_EQ(tricks[0] + tricks[1], expected);
}

TEST(RoundPoints, AddSuitsKeepsALoneStoeckApart) {
    jsRound round = plainRound(0, 2);
    round.pointsTotalGame[0] = round.pointsTotalGame[1] = 0;
    // A Stoeck on its own does not enter the seat's list; its seat and trick are noted instead,
    // while the 20 points go to team 1.
    round.addSuits(1, suitsOf({stoeckOf(0)}), 20);
    EXPECT_EQ(round.Suits[1].numSuits, 0);
    EXPECT_EQ(round.stoeckPlayer, 1);
    EXPECT_EQ(round.stoeckTrick, 1);
    EXPECT_EQ(round.pointsTotalGame[1], 20);

    // Together with a run the Stoeck stays in the list as an ordinary entry, and the separately
    // noted seat 1 must not be overwritten by seat 2.
    const jsSuits both = suitsOf({jsSuit{C(0, jsAce), 3, jsNoRank}, stoeckOf(0)});
    round.addSuits(2, both, 40);
    EXPECT_EQ(round.Suits[2].numSuits, 2);
    EXPECT_EQ(round.Suits[2].suits[1], stoeckOf(0));
    EXPECT_EQ(round.stoeckPlayer, 1);
    EXPECT_EQ(round.pointsTotalGame[0], 40);
}

// ---- Sidi bidding ----

TEST(RoundSidi, BidAndThreePassesSetTheContract) {
    jsRound round;
    round.init(1);
    EXPECT_FALSE(round.notifySidiCall(2, 100, 2)); // not seat 2's turn
    EXPECT_TRUE(round.notifySidiCall(1, 100, 2));
    EXPECT_EQ(round.tricks[0].firstPlayer, 1);
    EXPECT_FALSE(round.notifySidiCall(2, 100, 3)); // not above the contract
    EXPECT_TRUE(round.notifySidiCall(2, jsSidiPass, jsNoTrump));
    EXPECT_TRUE(round.notifySidiCall(3, jsSidiPass, jsNoTrump));
    // Two passes do not end the auction, so trump is still open; the third pass fixes it.
    EXPECT_EQ(round.trump, jsNoTrump);
    EXPECT_TRUE(round.notifySidiCall(0, jsSidiPass, jsNoTrump));
    EXPECT_EQ(round.trump, 2);
    EXPECT_EQ(round.sidiContract, 100);
    EXPECT_EQ(round.sidiContractPlayer, 1);
    EXPECT_EQ(round.getFirstPlayer(), 1);
    // One bid and three passes; the two refused calls above left no trace.
    EXPECT_EQ(round.sidiNumCalls, 4);
    EXPECT_EQ(round.sidiCallPoints[0], 100);
    EXPECT_EQ(round.sidiCallTrumps[0], 2);
    EXPECT_FALSE(round.notifySidiCall(1, 120, 2)); // the auction is over
}

TEST(RoundSidi, DoubleClosesTheAuction) {
    jsRound round;
    round.init(1);
    EXPECT_FALSE(round.notifySidiCall(1, jsSidiDouble, jsNoTrump)); // no contract yet
    EXPECT_TRUE(round.notifySidiCall(1, 100, 2));
    // No passes are needed after a double: the trump stands at once and the factor becomes 2.
    EXPECT_TRUE(round.notifySidiCall(2, jsSidiDouble, jsNoTrump));
    EXPECT_EQ(round.sidiFactor, 2);
    EXPECT_EQ(round.trump, 2);
}

TEST(RoundSidi, InvalidCallsAreNotBooked) {
    struct Case {
        const char* name;
        jsPlayer player;
        int points;
        jsTrump trump;
    };
    const Case cases[] = {
        {"seat out of range", 4, 100, 2},
        {"bid without trump", 1, 100, jsNoTrump},
        {"bid on trump 10", 1, 100, 10},
        {"bid of 0", 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jsRound round;
        round.init(1);
        // The check and the booking must agree, and a refused call must not count as one of the
        // calls.
        EXPECT_FALSE(round.isValidSidiCall(c.player, c.points, c.trump));
        EXPECT_FALSE(round.notifySidiCall(c.player, c.points, c.trump));
        EXPECT_EQ(round.sidiNumCalls, 0);
    }
    jsRound cleared;
    EXPECT_FALSE(cleared.notifySidiCall(0, 100, 2)); // no opener
}

TEST(RoundSidi, SettleGoesToWhoeverMadeIt) {
    struct Case {
        int madeByContract;
        bool doubled;
        int team0, team1;
    };
    // The contract is 100 by seat 1, so team 1 has to make it. 99 falls short and gives team 0 the
    // 100, or 200 when doubled; exactly 100 is enough.
    const Case cases[] = {{99, false, 100, 0}, {99, true, 200, 0}, {100, false, 0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.madeByContract);
        jsRound round;
        round.init(1);
        round.notifySidiCall(1, 100, 2);
        if (c.doubled) round.notifySidiCall(2, jsSidiDouble, jsNoTrump);
        round.pointsRound[1] = c.madeByContract;
        round.pointsTotalGame[0] = round.pointsTotalGame[1] = 0;
        // settleSidi() books the result in three places: this array, the round's own Sidi points
        // and the running total.
        int game[2] = {0, 0};
        round.settleSidi(game);
        EXPECT_EQ(game[0], c.team0);
        EXPECT_EQ(game[1], c.team1);
        EXPECT_EQ(round.sidiPoints[0], c.team0);
        EXPECT_EQ(round.pointsTotalGame[1], c.team1);
    }
}

// ---- The "Round {" block ----

TEST(RoundBlock, RoundTrip) {
    // 14 cards give three complete tricks and two cards of a fourth, so the trip covers finished
    // and open tricks.
    jsRound round = plainRound(3, 14);
    round.shifted = true;
    round.suitCalls[2] = 50;
    round.Suits[2] = suitsOf({jsSuit{C(2, jsAce), 4, jsNoRank}});
    // Seat 1 gets both forms of entry: four of a kind, told by its rank alone, and a run told by
    // its top card.
    round.Suits[1] = suitsOf({jsSuit{jsNoCard, 0, jsUnder}, stoeckOf(3)});
    round.stoeckPlayer = 0;
    round.stoeckTrick = 2;
    round.barrel = true;
    const std::string text = roundText(round);
    // Searching backwards from position 0 can match at the very start alone, so this tests how the
    // text begins.
    EXPECT_EQ(text.rfind("\n\tRound {\n\n\t\tDealtHands {\n", 0), 0u) << text;
    jsRound back;
    ASSERT_TRUE(readRound(text, back));
    expectSameRound(round, back);
    EXPECT_EQ(back.numPlayed, 0); // nothing is recomputed
    EXPECT_EQ(back.pointsRound[0], 0);
}

TEST(RoundBlock, RoundTripWhileDealing) {
    jsRound round;
    round.init(2);
    const RoundPlan plan = plainPlan();
    // Two of the four seats have cards. Empty hands are valid here because no card has been played
    // yet.
    round.DealtHands[2] = round.Hands[2] = plan.dealt(2);
    round.DealtHands[3] = round.Hands[3] = plan.dealt(3);
    jsRound back;
    ASSERT_TRUE(readRound(roundText(round), back));
    expectSameRound(round, back);
}

TEST(RoundBlock, MalformedRoundsFail) {
    struct Case {
        const char* name;
        // Spoils a round that was valid until then, so the failure can be traced to the named
        // detail.
        std::function<void(jsRound&)> spoil;
    };
    const Case cases[] = {
        {"trump 10", [](jsRound& r) { r.trump = 10; }},
        {"trump -2", [](jsRound& r) { r.trump = -2; }},
        {"variant 10", [](jsRound& r) { r.coiffeurVariant = 10; }},
        {"Stoeck seat 4", [](jsRound& r) { r.stoeckPlayer = 4; }},
        {"Stoeck trick 10", [](jsRound& r) { r.stoeckTrick = 10; }},
        {"opener -2", [](jsRound& r) { r.coiffeurFirstPlayer = -2; }},
        {"winner 4", [](jsRound& r) { r.trickWinner[0] = 4; }},
        {"negative call", [](jsRound& r) { r.suitCalls[2] = -1; }},
        {"five Weis",
         [](jsRound& r) {
             for (int i = 0; i < 5; i++) r.Suits[0].add(jsSuit{jsNoCard, 0, i});
         }},
        {"a card held by two seats", [](jsRound& r) { r.Hands[1].addCard(r.Hands[0].cards[8]); }},
        {"a card moved to another hand",
         [](jsRound& r) {
             // No card is lost or doubled, so counting the cards is not enough: each hand must
             // match what its seat was dealt.
             const jsCard c = r.Hands[1].cards[8];
             r.Hands[1].removeCard(c);
             r.Hands[0].addCard(c);
         }},
        {"a card lost", [](jsRound& r) { r.Hands[2].removeCard(r.Hands[2].cards[8]); }},
        {"a played card still held", [](jsRound& r) { r.Hands[1].addCard(r.tricks[0].cards[1]); }},
        {"a dealt hand of eight",
         [](jsRound& r) {
             // Taken from both hands so that they still agree with each other and the size of the
             // dealt hand is what is wrong.
             const jsCard c = r.DealtHands[3].cards[8];
             r.DealtHands[3].removeCard(c);
             r.Hands[3].removeCard(c);
         }},
        {"an undealt seat after play began",
         [](jsRound& r) {
             r.init(1);
             const RoundPlan plan = plainPlan();
             for (jsPlayer p = 0; p < 3; p++) r.DealtHands[p] = r.Hands[p] = plan.dealt(p);
             r.trump = 2;
             // One card on the table is what makes the empty fourth hand invalid. It is taken from
             // the hand below so that it is not also counted as still held.
             r.tricks[0].cards[1] = 9;
             r.Hands[1].removeCard(9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jsRound round = plainRound(2, 5);
        // Makes sure the round is readable before it is spoilt. The text is complete before
        // reading starts, so the same object can serve as source and target.
        ASSERT_TRUE(readRound(roundText(round), round));
        c.spoil(round);
        // The target starts with another round of two tricks, so that a failed read which leaves
        // old contents in place would be noticed.
        jsRound back = plainRound(1, 7);
        EXPECT_FALSE(readRound(roundText(round), back));
        EXPECT_EQ(back.numTricks, 0); // cleared, nothing half-read
    }
}

TEST(RoundBlock, BadEntriesFail) {
    const std::string good = roundText(plainRound(2, 5));
    jsRound back;
    ASSERT_TRUE(readRound(good, back));

    struct Case {
        const char* name;
        std::string text;
    };
    std::string badTrump = good;
    badTrump.replace(badTrump.find("trump 2"), 7, "trump x");
    // Needs all nine tricks written out, so that the block added below is the tenth. The Suits
    // case can use the shorter text, as that already has a block for each of the four seats.
    std::string fullRound = roundText(plainRound(2, 36));
    const Case cases[] = {
        {"fifth Suits block", beforeClose(good, "\t\tSuits {\n\t\t}\n")},
        {"tenth Trick block",
         beforeClose(fullRound,
                     "\t\tTrick {\n\t\t\tfirstPlayer 0\n\t\t\tcards <-1,-1,-1,-1>\n\t\t}\n")},
        {"trump not an integer", badTrump},
        {"short winner list", beforeClose(good, "\t\ttrickWinner <1,2>\n")},
        {"end of file", good.substr(0, good.rfind("\t}"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(readRound(c.text, back));
    }
    // An unknown key is skipped and does not fail the round, in contrast to a known key with a bad
    // value.
    EXPECT_TRUE(readRound(beforeClose(good, "\t\tunknownKey 5\n"), back));
}

} // namespace
