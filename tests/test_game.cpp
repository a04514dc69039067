/*
 * Checks the game record: scoring, the opening of rounds, the yes/no checks on moves, cutting
 * back, undo and redo, and the text form. Hand-built plans fix which seat holds and plays which
 * card, so expected points can be worked out by hand. A test usually makes a game with a rule
 * preset, deals a plan, sets the trump and plays some or all of the 36 cards, then reads points,
 * pending points and round data from the record. The order matters: the deal and the trump come
 * before the cards, and a trick is booked before the next one starts. Illegal moves are tried
 * through the can... checks, since the operations themselves assert.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GamePosition.h"
#include "jsGame.h"
#include "RoundPlan.h"

namespace {

// Cards are numbered colour by colour with nine ranks each, the six lowest and the Ace highest, so
// C(3, jsSix) is card 27 and C(3, jsAce) card 35.
constexpr jsCard C(jsColor color, jsRank rank) {
    return jsCardOf(color, rank);
}

// Trick t is taken by seat t % 4 with the trump card of rank t; the other seats
// play the side cards in order. Team 0 makes 77 of the 157, team 1 80.
RoundPlan rotatingPlan(jsColor trump) {
    // With one trump in each trick its rank does not matter for the winner. For trump 3 the tricks
    // are worth 0, 12, 18, 14, 22, 38, 3, 16 and 29, plus 5 for the last: team 0 takes tricks 0,
    // 2, 4, 6 and 8 for 0 + 18 + 22 + 3 + 34 = 77, team 1 the others for 80.
    RoundPlan plan;
    int side = 0;
    for (int t = 0; t < jsNumTricksPerRound; t++)
        for (int p = 0; p < jsNumPlayers; p++) {
            if (p == t % 4) {
                plan.cards[t][p] = C(trump, t);
                continue;
            }
            // Jumps over the whole trump colour once the running number reaches it, so no trump is
            // dealt twice. With trump 2 the side cards go from 17 straight to 27; with trump 3
            // they end at 26 and the jump is not needed.
            if (jsColorOf(side) == trump) side += jsNumRanks;
            plan.cards[t][p] = side++;
        }
    return plan;
}

// Trump colour 3. Seat 0 takes every trick but the first when `loseFirst`
// (seat 1 trumps seat 0's six of colour 0). The last trick holds seat 0's low
// trump, the ten of colour 0, the Ace of colour 1 and the six of colour 2: 21.
RoundPlan lastTrickPlan(bool loseFirst) {
    RoundPlan plan;
    // The last trick is fixed first and its cards marked as used, so the filling loop below cannot
    // hand them out earlier. Seat 0 keeps its lowest trump for it: the six, or the seven when seat
    // 1 needs the six to win the first trick.
    const int last[4] = {loseFirst ? C(3, jsSeven) : C(3, jsSix), C(0, jsTen), C(1, jsAce),
                         C(2, jsSix)};
    bool used[jsNumCards] = {};
    for (int p = 0; p < 4; p++) {
        plan.cards[8][p] = last[p];
        used[last[p]] = true;
    }
    if (loseFirst) {
        // Seat 1's trick must be worth nothing, so that team 0 still makes all 157 points and only
        // the match is lost. The six of colour 0 and the trump six count 0, and the loop adds the
        // seven and eight of colour 0 for seats 2 and 3, also 0.
        plan.cards[0][0] = C(0, jsSix);
        plan.cards[0][1] = C(3, jsSix);
        used[C(0, jsSix)] = used[C(3, jsSix)] = true;
    }
    // Seat 0's trumps go down from the Ace. Without a lost trick it plays 35 to 28 and keeps 27;
    // with one it starts in the second trick, plays 35 to 29 and keeps 28.
    int trump = C(3, jsAce);
    for (int t = 0; t < 8; t++) {
        for (int p = 0; p < 4; p++) {
            // These two cards were set above. Skipping them also keeps the trump counter from
            // moving, without which seat 0 would run down to the seven it already holds for the
            // last trick.
            if (loseFirst && t == 0 && p < 2) continue;
            if (p == 0) {
                plan.cards[t][0] = trump--;
                continue;
            }
            // Takes the lowest side card still free. The search cannot run past the deck: the 27
            // side cards are exactly as many as the places to fill outside the trumps, counting
            // those fixed beforehand.
            int c = 0;
            while (used[c] || jsColorOf(c) == 3) c++;
            used[c] = true;
            plan.cards[t][p] = c;
        }
    }
    return plan;
}

// The caller owns the returned game and should put it in a unique_ptr. The preset runs after
// newGame(), so its rules are the ones in force when the test goes on. The first round is already
// open on return; tests deal straight away without startNewRound().
jsGame* newGame(jsPlayer first, void (jsRules::*preset)() = &jsRules::init) {
    jsGame* game = new jsGame;
    game->newGame(first);
    (game->rules.*preset)();
    return game;
}

// Gives the block at indent 0, so two games can be compared as plain strings.
std::string gameText(const jsGame& game) {
    return writtenText([&](TextFileWriter& w) { game.write(w, 0); });
}

// The reader gets the text from the block's name on; the result is the game's own verdict on its
// content. A failed read still changes the target, as the malformed cases below rely on.
bool readGame(const std::string& text, jsGame& game) {
    return readBlock(text, "SchieberGame", [&](TextFileReader& r) { return game.read(r); });
}

jsSuits suitsOf(std::initializer_list<jsSuit> entries) {
    jsSuits suits;
    for (const jsSuit& s : entries) suits.add(s);
    return suits;
}

// Plays one trick of the plan and opens the next round, so every round counts.
void playOneTrickRounds(jsGame& game, int rounds) {
    const RoundPlan plan = plainPlan();
    // The first pass skips startNewRound() because newGame() has opened that round. Four cards are
    // enough to make the round count as played, which keeps a run up to the round limit short. A
    // failed ASSERT leaves just this helper, not the calling test, so callers check numRounds
    // themselves.
    for (int r = 0; r < rounds; r++) {
        if (r > 0) {
            ASSERT_TRUE(game.startNewRound());
        }
        dealPlan(game, plan);
        game.setTrump(game.getRound().getFirstPlayer(), 0, -1, 0);
        playPlan(game, plan, 4);
    }
}

// ---- Scoring ----

TEST(GameScoring, LastTrickAndMatchBonusTimesTheFactor) {
    // The two plans differ in a single worthless trick. With it lost, team 0 still has all 157
    // card points, 157 * 2 = 314, but no match bonus; the bonus is part of the last trick's
    // result, 252 against 52.
    struct Case {
        bool loseFirst;
        int lastTrick;
        int team0, team1;
    };
    // Factor 2 for colour 3: (21 + 5) * 2, (21 + 5 + 100) * 2, the match 257 * 2.
    const Case cases[] = {{true, 52, 314, 0}, {false, 252, 514, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loseFirst);
        std::unique_ptr<jsGame> game(newGame(0));
        const std::vector<int> results = playRound(*game, lastTrickPlan(c.loseFirst), 3);
        ASSERT_EQ(results.size(), 9u);
        EXPECT_EQ(results[8], c.lastTrick);
        EXPECT_EQ(game->points[0], c.team0);
        EXPECT_EQ(game->points[1], c.team1);
        EXPECT_EQ(game->getRound().numTricksOfTeam(1), c.loseFirst ? 1 : 0);
    }
}

// Colour 3 counts double under the default preset, so 77 and 80 card points become 154 and 160.
// The new round must carry the game total over while its own round points start at 0.
TEST(GameScoring, PointsOfAWholeRound) {
    std::unique_ptr<jsGame> game(newGame(0));
    playRound(*game, rotatingPlan(3), 3);
    const jsRound& round = game->getRound();
    EXPECT_EQ(game->points[0], 154);
    EXPECT_EQ(game->points[1], 160);
    EXPECT_EQ(round.pointsRound[0], 154);
    EXPECT_EQ(round.pointsTotalGame[1], 160);
    for (int t = 0; t < 9; t++) EXPECT_EQ(round.trickWinner[t], t % 4);

    ASSERT_TRUE(game->startNewRound());
    EXPECT_EQ(game->numRounds, 2);
    EXPECT_EQ(game->getRound().getFirstPlayer(), 1);
    EXPECT_EQ(game->getRound().pointsTotalGame[0], 154);
    EXPECT_EQ(game->getRound().pointsRound[0], 0);
}

TEST(GameScoring, EndTrickWithoutBookingOnlyNotesTheWinner) {
    std::unique_ptr<jsGame> game(newGame(0));
    const RoundPlan plan = lastTrickPlan(false);
    dealPlan(*game, plan);
    game->setTrump(0, 3, -1, 0);
    // The cards are played one at a time here so that the test itself makes the call to endTrick()
    // and can pass false.
    for (int i = 0; i < 4; i++) {
        const jsPlayer p = game->getPlayer();
        game->playCard(p, plan.cards[0][p]);
    }
    // The Ace counts 11 and the six, seven and eight of colour 0 nothing, so the result is 11 * 2
    // = 22. The value is returned and the winner noted, yet the three point counters below stay at
    // 0.
    EXPECT_EQ(game->endTrick(false), 22); // the trump Ace, factor 2
    EXPECT_EQ(game->getRound().trickWinner[0], 0);
    EXPECT_EQ(game->points[0], 0);
    EXPECT_EQ(game->getRound().pointsRound[0], 0);
    EXPECT_EQ(game->getRound().pointsTotalGame[0], 0);
}

TEST(GameScoring, CoiffeurBooksTheChoosingTeamsVariant) {
    std::unique_ptr<jsGame> game(newGame(1, &jsRules::initCoiffeur8));
    // Seat 1 opens and names the trump, so the round belongs to team 1. Both teams' card points
    // are multiplied by the variant's 4 and go into points, 308 and 320, but the variant's own
    // entry is filled for the choosing team alone.
    playRound(*game, rotatingPlan(3), 3, 3);
    // Variant 3 counts four times; team 1 chose it.
    EXPECT_TRUE(game->coiffeurPlayed[3][1]);
    EXPECT_FALSE(game->coiffeurPlayed[3][0]);
    EXPECT_EQ(game->coiffeurPoints[3][1], 80 * 4);
    EXPECT_EQ(game->coiffeurPoints[3][0], 0);
    EXPECT_EQ(game->points[0], 77 * 4);
    EXPECT_EQ(game->points[1], 80 * 4);
}

// Seat 1 bids 100 on colour 2, and the trump stands once the three other seats have passed in
// turn, 2, 3, 0. The contract is settled on top of the card points: team 1 keeps its 80, and team
// 0 gets 77 + 100 = 177.
TEST(GameScoring, SidiContractIsSettledAfterTheLastTrick) {
    std::unique_ptr<jsGame> game(newGame(1, &jsRules::initSidi));
    const RoundPlan plan = rotatingPlan(2);
    dealPlan(*game, plan);
    EXPECT_FALSE(game->canSetTrump(2, 2, -1, 100)); // seat 1 calls first
    game->setTrump(1, 2, -1, 100);
    for (jsPlayer p : {2, 3, 0}) {
        ASSERT_TRUE(game->canSetTrump(p, jsNoTrump, -1, jsSidiPass));
        game->setTrump(p, jsNoTrump, -1, jsSidiPass);
    }
    EXPECT_EQ(game->getRound().trump, 2);
    playPlan(*game, plan);
    // Team 1 made 80 of its 100: team 0 gets the contract.
    EXPECT_EQ(game->points[0], 77 + 100);
    EXPECT_EQ(game->points[1], 80);
    EXPECT_EQ(game->getRound().sidiPoints[0], 100);
    EXPECT_EQ(game->getRound().pointsTotalGame[0], 177);
}

TEST(GameScoring, WeisWaitsForTheTeamsTrickInTheSchieberForm) {
    std::unique_ptr<jsGame> game(newGame(0, &jsRules::initSchieberVariant));
    const RoundPlan plan = rotatingPlan(3);
    dealPlan(*game, plan);
    game->setTrump(0, 3, -1, 0);
    // A row is named by its highest card and its length, here four cards up to the Ace of colour
    // 1, worth 50. The third field is for four of a kind and stays jsNoRank in a row.
    const jsSuits row4 = suitsOf({jsSuit{C(1, jsAce), 4, jsNoRank}});
    // Stops in the middle of trick 0, so the Weis is shown before its team has taken any trick and
    // has to wait in pendingPoints.
    playPlan(*game, plan, 2);
    ASSERT_TRUE(game->canSuit(2, row4));
    game->suit(2, row4);
    EXPECT_EQ(game->pendingPoints[0], 50);
    EXPECT_EQ(game->points[0], 0);
    // The Stöck counts at once.
    game->suit(1, suitsOf({jsSuit{C(3, jsKing), 2, jsNoRank}}));
    EXPECT_EQ(game->points[1], 20);
    EXPECT_EQ(game->getRound().stoeckPlayer, 1);
    playPlan(*game, plan, 2); // team 0 takes trick 0, worth nothing
    EXPECT_EQ(game->points[0], 50);
    EXPECT_EQ(game->pendingPoints[0], 0);
    EXPECT_EQ(game->getRound().pointsTotalGame[0], 50);

    // Team 1 shows after its last trick and takes no further one: lost.
    playPlan(*game, plan, 28);
    game->suit(3, suitsOf({jsSuit{C(0, jsAce), 3, jsNoRank}}));
    const int before = game->points[1];
    playPlan(*game, plan, 4);
    EXPECT_EQ(game->points[1], before);
    // Pending points do not pass into the next round: the new round clears them without adding
    // them to the score.
    ASSERT_TRUE(game->startNewRound());
    EXPECT_EQ(game->pendingPoints[1], 0);
    EXPECT_EQ(game->points[1], before);
}

// The Weis of the Schieber form are shown at the first trick's fourth card; the Velmora order
// counts them before that trick's points, the Dornetta order after, so that trick does not carry
// them and the team's next trick does.
TEST(GameScoring, CountingOrderDecidesWhichTrickCarriesTheSchieberFormsWeis) {
    const struct {
        bool velmora;
        int afterFirstTrick;
        int afterThirdTrick;
    } cases[] = {{true, 50, 50}, {false, 0, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.velmora ? "Velmora" : "Dornetta");
        std::unique_ptr<jsGame> game(newGame(0, &jsRules::initSchieberVariant));
        game->rules.velmora = c.velmora;
        const RoundPlan plan = rotatingPlan(3);
        dealPlan(*game, plan);
        game->setTrump(0, 3, -1, 0);
        // Three cards leave trick 0 one short, so the Weis is in the record when the fourth card
        // completes the trick and the counting order decides.
        playPlan(*game, plan, 3);
        game->suit(2, suitsOf({jsSuit{C(1, jsAce), 4, jsNoRank}}));
        const int first = playPlan(*game, plan, 1)[0]; // team 0 takes trick 0
        // Trick results do not include the Weis. Taking them off the score leaves just what the
        // Weis has added so far: 50 in the first order, 0 in the second, with the remainder still
        // pending.
        EXPECT_EQ(game->points[0] - first, c.afterFirstTrick);
        EXPECT_EQ(game->pendingPoints[0], 50 - c.afterFirstTrick);
        const std::vector<int> next = playPlan(*game, plan, 8); // team 1, then team 0
        EXPECT_EQ(game->points[1], next[0]);
        EXPECT_EQ(game->points[0] - first - next[1], c.afterThirdTrick);
        EXPECT_EQ(game->pendingPoints[0], 0);
        EXPECT_EQ(game->getRound().pointsTotalGame[0], game->points[0]);
    }
}

// The contract counts card points: a trump factor of 2 doubles the round's points, not what the
// contract is measured against.
TEST(GameScoring, SidiContractIsTestedOnUnfactoredPoints) {
    // The first contract tests the limit: exactly 80 card points fulfil a contract of 80. The
    // second separates the two ways of counting: 160 factored points would reach 90, but 80 do
    // not, so team 0 gets the contract and ends with 154 + 90 = 244.
    const struct {
        int contract;
        jsTeam settledTo;
    } cases[] = {{80, 1}, {90, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contract);
        std::unique_ptr<jsGame> game(newGame(1, &jsRules::initSidi));
        game->rules.trumpFactor[2] = 2;
        const RoundPlan plan = rotatingPlan(2);
        dealPlan(*game, plan);
        game->setTrump(1, 2, -1, c.contract);
        // The three passes close the bidding and make colour 2 the trump; the cards are played
        // after that.
        for (jsPlayer p : {2, 3, 0}) game->setTrump(p, jsNoTrump, -1, jsSidiPass);
        playPlan(*game, plan);
        // Team 1 makes 80 card points, 160 with the factor.
        EXPECT_EQ(game->getRound().pointsRound[1], 160);
        EXPECT_EQ(game->getRound().sidiPoints[c.settledTo], c.contract);
        EXPECT_EQ(game->getRound().sidiPoints[1 - c.settledTo], 0);
        EXPECT_EQ(game->points[0], 77 * 2 + (c.settledTo == 0 ? c.contract : 0));
    }
}

// Under the default preset no trick is needed first: the row of 50 is doubled by colour 3 and
// stands in the score as 100 before a card is played.
TEST(GameScoring, WeisIsFactoredAndBookedAtOnceInSchieber) {
    std::unique_ptr<jsGame> game(newGame(0));
    dealPlan(*game, rotatingPlan(3));
    game->setTrump(0, 3, -1, 0);
    game->suit(2, suitsOf({jsSuit{C(1, jsAce), 4, jsNoRank}}));
    EXPECT_EQ(game->points[0], 100);
    EXPECT_EQ(game->getRound().pointsTotalGame[0], 100);
    EXPECT_EQ(game->getRound().Suits[2].numSuits, 1);
}

// ---- Rounds ----

TEST(GameRounds, NewGameServesAsTheFirstRound) {
    jsGame game;
    EXPECT_EQ(game.numRounds, 0);
    game.newGame(2);
    EXPECT_TRUE(game.startNewRound());
    EXPECT_EQ(game.numRounds, 1);
    EXPECT_EQ(game.getRound().getFirstPlayer(), 2);
}

// In the Schieber form the holder of card 27 opens the first round, whoever the game's first
// player; later rounds go round the table from that seat.
TEST(GameRounds, SchieberFormOpensFromTheHolderOfCard27) {
    const struct {
        void (jsRules::*preset)();
        jsPlayer firstRound;
    } cases[] = {{&jsRules::init, 2}, {&jsRules::initSchieberVariant, 0}};
    // Both games name seat 2 as first player. The default preset keeps it, and seat 3 opens the
    // second round; in the other form the deal moves the opening to seat 0, and seat 1 follows.
    for (const auto& c : cases) {
        std::unique_ptr<jsGame> game(newGame(2, c.preset));
        const RoundPlan plan = rotatingPlan(3); // seat 0 holds card 27
        ASSERT_TRUE(plan.dealt(0).containsCard(27));
        dealPlan(*game, plan);
        EXPECT_EQ(game->getRound().getFirstPlayer(), c.firstRound);
        EXPECT_EQ(game->getRound().coiffeurFirstPlayer, c.firstRound);
        game->setTrump(c.firstRound, 3, -1, 0);
        playPlan(*game, plan);
        ASSERT_TRUE(game->startNewRound());
        EXPECT_EQ(game->getRound().getFirstPlayer(), jsNextPlayer(c.firstRound));
        // The second round's deal does not move the opener.
        dealPlan(*game, plan);
        EXPECT_EQ(game->getRound().getFirstPlayer(), jsNextPlayer(c.firstRound));
    }
    // A seat that learns the chooser only from the trump or the shift.
    std::unique_ptr<jsGame> game(newGame(2, &jsRules::initSchieberVariant));
    ASSERT_TRUE(game->canShift(1));
    // Nothing is dealt, so the holder of card 27 is unknown and the shift itself tells that seat 1
    // was the chooser. The trump then comes from the partner, seat 3, and must not move the opener
    // again.
    game->shift(1);
    EXPECT_EQ(game->getRound().coiffeurFirstPlayer, 1);
    game->setTrump(3, 0, -1, 0);
    EXPECT_EQ(game->getRound().getFirstPlayer(), 1);
    EXPECT_EQ(game->getRound().coiffeurFirstPlayer, 1);
}

TEST(GameRounds, TheHundredAndFirstRoundIsRefused) {
    std::unique_ptr<jsGame> game(newGame(0));
    // Fills the record up to its limit. A refused round must return false and leave the current
    // round's count of cards as it was, not overwrite or reset the last round.
    playOneTrickRounds(*game, jsMaxRounds);
    EXPECT_EQ(game->numRounds, jsMaxRounds);
    EXPECT_FALSE(game->canStartNewRound());
    const int before = game->getRound().numPlayed;
    EXPECT_FALSE(game->startNewRound());
    EXPECT_EQ(game->numRounds, jsMaxRounds);
    EXPECT_EQ(game->getRound().numPlayed, before);
    EXPECT_EQ(game->getRound(0).numPlayed, 4); // the first round is kept
}

TEST(GameRounds, CoiffeurPassesOverAFinishedTeam) {
    std::unique_ptr<jsGame> game(newGame(0, &jsRules::initCoiffeur8));
    // Marks all eight variants as played for team 1. coiffeurFinished() takes a seat, not a team:
    // seat 3 belongs to the finished team, seat 2 does not. Seat 1 would open next after seat 0,
    // so the opening passes on to seat 2.
    for (int v = 0; v < 8; v++) game->coiffeurPlayed[v][1] = true;
    EXPECT_TRUE(game->coiffeurFinished(3));
    EXPECT_FALSE(game->coiffeurFinished(2));
    dealPlan(*game, plainPlan());
    game->setTrump(0, 0, 0, 0);
    playPlan(*game, plainPlan(), 4);
    ASSERT_TRUE(game->startNewRound());
    EXPECT_EQ(game->getRound().getFirstPlayer(), 2);
    EXPECT_EQ(game->getRound().coiffeurFirstPlayer, 2);

    // Both teams done: no opener is left.
    dealPlan(*game, plainPlan());
    game->setTrump(2, 1, 1, 0);
    playPlan(*game, plainPlan(), 4);
    for (int v = 0; v < 8; v++) game->coiffeurPlayed[v][0] = true;
    EXPECT_FALSE(game->canStartNewRound());
    // Unlike the round limit, where startNewRound() just returns false, having no opener left
    // breaks a precondition and ends the process. Callers must ask canStartNewRound() first.
    EXPECT_DEATH(game->startNewRound(), "coiffeurFinished");
}

// ---- Checks for messages from outside ----

TEST(GameChecks, PlayCard) {
    std::unique_ptr<jsGame> game(newGame(0));
    const RoundPlan plan = plainPlan();
    EXPECT_FALSE(game->canPlayCard(0, 0)); // no trump yet
    dealPlan(*game, plan);
    game->setTrump(0, 0, -1, 0);
    struct Case {
        const char* name;
        jsPlayer player;
        jsCard card;
        bool ok;
    };
    // Apart from the first, each row breaks one condition. Seats 4 and -1 and card 36 lie just
    // outside the valid ranges of 0 to 3 and 0 to 35.
    const Case cases[] = {
        {"own card", 0, 5, true},  {"card of another seat", 0, 9, false},
        {"seat 4", 4, 5, false},   {"seat -1", -1, 5, false},
        {"card 36", 0, 36, false}, {"no card", 0, jsNoCard, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(game->canPlayCard(c.player, c.card), c.ok);
    }
    game->playCard(0, 5);
    EXPECT_FALSE(game->canPlayCard(0, 6)); // seat 0 has played in this trick
    EXPECT_FALSE(game->canPlayCard(1, 5));

    // A record that knows only its own hand: the card must still be out.
    std::unique_ptr<jsGame> seat(newGame(0));
    // With just seat 2's hand known, card 18 is refused for seat 0 because its holder is known,
    // while card 3 passes because it could be anywhere. Once card 3 is played it is refused for
    // the other seats as well.
    seat->deal(2, plan.dealt(2));
    seat->setTrump(0, 0, -1, 0);
    EXPECT_FALSE(seat->canPlayCard(0, 18)); // held by seat 2
    EXPECT_TRUE(seat->canPlayCard(0, 3));
    seat->playCard(0, 3);
    EXPECT_FALSE(seat->canPlayCard(1, 3));
    EXPECT_TRUE(seat->canPlayCard(1, 12));
}

// The steps of a trick follow a fixed order: four cards, endTrick(true), startNewTrick(). Each
// check is true at its own step alone, so a trick can be neither booked twice nor left unbooked
// when the next begins. After the ninth trick all of them stay false.
TEST(GameChecks, TrickOrder) {
    std::unique_ptr<jsGame> game(newGame(0));
    const RoundPlan plan = plainPlan();
    dealPlan(*game, plan);
    game->setTrump(0, 0, -1, 0);
    EXPECT_FALSE(game->canEndTrick());
    EXPECT_FALSE(game->canStartNewTrick());
    for (int p = 0; p < 4; p++) game->playCard(p, plan.cards[0][p]);
    EXPECT_FALSE(game->canStartNewTrick());
    EXPECT_TRUE(game->canEndTrick());
    game->endTrick(true);
    EXPECT_FALSE(game->canEndTrick()); // booked once
    EXPECT_TRUE(game->canStartNewTrick());
    game->startNewTrick();
    playPlan(*game, plan, 32);
    EXPECT_EQ(game->getRound().numTricks, 9);
    EXPECT_FALSE(game->canStartNewTrick());
    EXPECT_FALSE(game->canEndTrick());
    EXPECT_FALSE(game->canPlayCard(0, 0));
}

TEST(GameChecks, DealAndTrump) {
    std::unique_ptr<jsGame> game(newGame(0, &jsRules::initCoiffeur8));
    const RoundPlan plan = plainPlan();
    EXPECT_TRUE(game->canDeal(1, plan.dealt(1)));
    game->deal(1, plan.dealt(1));
    EXPECT_FALSE(game->canDeal(2, plan.dealt(1))); // dealt to seat 1 already
    // Dealing the same hand to the same seat again is accepted, since its cards count as taken for
    // other seats but not for seat 1 itself.
    EXPECT_TRUE(game->canDeal(1, plan.dealt(1)));
    jsHand twice = plan.dealt(2);
    twice.cards[9] = twice.cards[0];
    EXPECT_FALSE(game->canDeal(2, twice));
    jsHand bad = plan.dealt(2);
    // Card numbers end at 35, so one card out of range is enough to refuse the hand.
    bad.cards[0] = 40;
    EXPECT_FALSE(game->canDeal(2, bad));
    EXPECT_FALSE(game->canDeal(5, plan.dealt(2)));
    jsHand eight = plan.dealt(2);
    // A deal needs nine cards; a hand of eight is refused although each of its cards is valid and
    // free.
    eight.removeCard(eight.cards[0]);
    EXPECT_FALSE(game->canDeal(2, eight));

    struct Case {
        jsTrump trump;
        int variant;
        bool ok;
    };
    // With eight variants the valid numbers are 0 to 7, so 8 is the first one refused, and -1,
    // which stands for no variant in the other forms, is not accepted here. canSetTrump() changes
    // nothing, so the rows can share one game.
    const Case cases[] = {{3, 3, true},  {3, -1, false}, {3, 8, false},
                          {3, 9, false}, {10, 3, false}, {jsNoTrump, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.trump << "/" << c.variant);
        EXPECT_EQ(game->canSetTrump(0, c.trump, c.variant, 0), c.ok);
    }
    // Ten variants make number 9 valid. setTrump() marks the variant as used by team 0 at once,
    // before a card is played.
    game->rules.initCoiffeur10();
    EXPECT_TRUE(game->canSetTrump(0, 9, 9, 0));
    game->setTrump(0, 9, 9, 0);
    EXPECT_TRUE(game->coiffeurPlayed[9][0]);
    EXPECT_FALSE(game->canSetTrump(0, 3, 3, 0)); // named already
}

TEST(GameChecks, CoiffeurShiftSkipsFinishedTeamsAndEnds) {
    std::unique_ptr<jsGame> game(newGame(0, &jsRules::initCoiffeur8));
    // With team 1 finished, a shift goes from seat 0 to seat 2 and from there back to seat 0. The
    // return to the opener sets barrel, and from then on no further shift is allowed.
    for (int v = 0; v < 8; v++) game->coiffeurPlayed[v][1] = true;
    EXPECT_FALSE(game->canShift(1)); // not the chooser
    ASSERT_TRUE(game->canShift(0));
    game->shift(0);
    EXPECT_EQ(game->getRound().getFirstPlayer(), 2);
    EXPECT_FALSE(game->getRound().barrel);
    ASSERT_TRUE(game->canShift(2));
    game->shift(2);
    EXPECT_EQ(game->getRound().getFirstPlayer(), 0);
    EXPECT_TRUE(game->getRound().barrel);
    EXPECT_FALSE(game->canShift(0));

    // No seat with variants left: the shift has nowhere to go.
    std::unique_ptr<jsGame> done(newGame(0, &jsRules::initCoiffeur8));
    for (int v = 0; v < 8; v++) done->coiffeurPlayed[v][0] = done->coiffeurPlayed[v][1] = true;
    EXPECT_FALSE(done->canShift(0));
}

TEST(GameChecks, SchieberShift) {
    struct Case {
        void (jsRules::*preset)();
        jsPlayer leader;
    };
    // Seat 3 shifts in both forms, though the game was made with seat 0 as first player. The
    // default preset keeps the lead with seat 0; the other form takes the shifter for the opener.
    // The partner, seat 1, then names the trump without changing either.
    const Case cases[] = {{&jsRules::init, 0}, {&jsRules::initSchieberVariant, 3}};
    for (const Case& c : cases) {
        std::unique_ptr<jsGame> game(newGame(0, c.preset));
        ASSERT_TRUE(game->canShift(3));
        game->shift(3);
        EXPECT_TRUE(game->getRound().shifted);
        EXPECT_EQ(game->getRound().getFirstPlayer(), c.leader);
        EXPECT_FALSE(game->canShift(3));
        game->setTrump(1, 2, -1, 0);
        EXPECT_EQ(game->getRound().getFirstPlayer(), c.leader); // stays with the shifter
    }
    std::unique_ptr<jsGame> sidi(newGame(0, &jsRules::initSidi));
    EXPECT_FALSE(sidi->canShift(0));
}

TEST(GameChecks, Suits) {
    // No hands are dealt, so the answers depend on the announcement and on the state of the round,
    // not on the cards a seat holds.
    std::unique_ptr<jsGame> game(newGame(0));
    const jsSuits row = suitsOf({jsSuit{C(1, jsAce), 4, jsNoRank}});
    EXPECT_FALSE(game->canSuit(2, row)); // before the trump
    game->setTrump(0, 3, -1, 0);
    EXPECT_TRUE(game->canSuit(2, row));
    EXPECT_FALSE(game->canSuit(2, jsSuits{}));
    // A row runs down from the named card, and four cards cannot end at the six, the lowest rank.
    EXPECT_FALSE(game->canSuit(2, suitsOf({jsSuit{C(1, jsSix), 4, jsNoRank}})));
    // Ranks go from 0 to 8, so four of a kind of rank 9 does not exist.
    EXPECT_FALSE(game->canSuit(2, suitsOf({jsSuit{jsNoCard, 0, 9}})));
    jsSuits five = suitsOf({jsSuit{jsNoCard, 0, 0}, jsSuit{jsNoCard, 0, 1}, jsSuit{jsNoCard, 0, 2},
                            jsSuit{jsNoCard, 0, 3}, jsSuit{jsNoCard, 0, 4}});
    EXPECT_FALSE(game->canSuit(2, five));
    game->suit(2, row);
    EXPECT_FALSE(game->canSuit(2, row)); // shown once
    // The Stöck is entered as a row of two with the trump King on top. It is checked apart from
    // the Weis, with its own once-a-round limit.
    const jsSuits stoeck = suitsOf({jsSuit{C(3, jsKing), 2, jsNoRank}});
    EXPECT_TRUE(game->canSuit(1, stoeck));
    game->suit(1, stoeck);
    EXPECT_FALSE(game->canSuit(1, stoeck)); // booked once a round
}

TEST(GameChecksDeathTest, RecordOperationsAssert) {
    std::unique_ptr<jsGame> game(newGame(0));
    dealPlan(*game, plainPlan());
    game->setTrump(0, 0, -1, 0);
    game->playCard(0, 0);
    // The second argument is a regular expression matched against what the dying process prints,
    // hence the escaped brackets. Rewording an asserted condition in the game code breaks these
    // tests. The statements run in a child process, so the game here stays unchanged.
    EXPECT_DEATH(game->playCard(0, 1), "trick.cards\\[player\\] == jsNoCard");
    EXPECT_DEATH(game->endTrick(true), "trick.isComplete");
    jsGame empty;
    EXPECT_DEATH(empty.getRound(), "numRounds > 0");
    EXPECT_DEATH(empty.suit(0, jsSuits{}), "numRounds > 0");
}

// ---- Cutting back, undo and redo ----

// Two full rounds and five cards of the third.
std::unique_ptr<jsGame> threeRounds() {
    // Rounds 0, 1 and 2 have the trumps 0, 2 and 1 and are opened by seats 0, 1 and 2. The five
    // cards of the last round make one full trick and one card of the second. The result is the
    // same on each call, so tests can compare against a fresh copy.
    std::unique_ptr<jsGame> game(newGame(0));
    playRound(*game, plainPlan(), 0);
    game->startNewRound();
    playRound(*game, rotatingPlan(2), 2);
    game->startNewRound();
    dealPlan(*game, plainPlan());
    game->setTrump(2, 1, -1, 0);
    playPlan(*game, plainPlan(), 5);
    return game;
}

TEST(GameTruncate, ToTheStartOfTheGame) {
    std::unique_ptr<jsGame> game = threeRounds();
    // Set by hand, as no shift took place in round 0, to show that cutting back to the start
    // clears this flag along with the trump.
    game->getRound(0).shifted = true;
    game->truncate(GamePosition{0, 0, 0});
    const jsRound& round = game->getRound();
    EXPECT_EQ(game->numRounds, 1);
    EXPECT_EQ(round.trump, jsNoTrump);
    EXPECT_FALSE(round.shifted);
    EXPECT_EQ(round.numPlayed, 0);
    // A round without cards still has one trick open, empty and with its first player set, ready
    // for the next card.
    EXPECT_EQ(round.numTricks, 1);
    EXPECT_TRUE(round.tricks[0].isEmpty()); // every card, not only the first
    EXPECT_EQ(round.tricks[0].firstPlayer, 0);
    for (int t = 1; t < 9; t++) EXPECT_TRUE(round.tricks[t].isEmpty());
}

TEST(GameTruncate, InsideATrick) {
    std::unique_ptr<jsGame> game = threeRounds();
    // A copy, not a reference, because truncate() changes this very trick.
    const jsTrick before = game->getRound(1).tricks[2];
    // Positions count from 0 as round, trick, card: two full tricks of the second round stay and
    // one card of the third, 2 * 4 + 1 = 9 cards. The trump stays, since cards remain. setToEnd()
    // must give the same position back.
    game->truncate(GamePosition{1, 2, 1});
    const jsRound& round = game->getRound();
    EXPECT_EQ(game->numRounds, 2);
    EXPECT_EQ(round.trump, 2);
    EXPECT_EQ(round.numPlayed, 9);
    EXPECT_EQ(round.numTricks, 3);
    const jsPlayer first = before.firstPlayer;
    EXPECT_EQ(round.tricks[2].cards[first], before.cards[first]);
    EXPECT_EQ(round.tricks[2].getNumCards(), 1);
    EXPECT_TRUE(round.tricks[3].isEmpty());
    GamePosition end;
    end.setToEnd(game.get());
    EXPECT_EQ(end, (GamePosition{1, 2, 1}));
}

TEST(GameTruncate, PositionsOutsideTheRecord) {
    struct Case {
        GamePosition position;
        int numRounds;
    };
    // A round or trick that the record does not have leaves it untouched. In the last row the
    // round exists but a trick has no card 7: the third round is dropped, and the second stays
    // whole.
    const Case cases[] = {{{3, 0, 0}, 3}, {{-1, 0, 0}, 3}, {{2, 5, 0}, 3}, {{1, 0, 7}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.position.round << "," << c.position.trick << "," << c.position.card);
        std::unique_ptr<jsGame> game = threeRounds();
        const int tricks = game->getRound(c.numRounds - 1).numTricks;
        game->truncate(c.position);
        EXPECT_EQ(game->numRounds, c.numRounds);
        EXPECT_EQ(game->getRound().numTricks, tricks);
    }
}

TEST(GameUndo, UndoAndRedoAcrossARound) {
    std::unique_ptr<jsGame> game = threeRounds();
    std::unique_ptr<Game> reference = game->clone();
    // Each step takes back one card. Five steps empty the third round and the next goes straight
    // to the last card of the second, so ten steps leave 36 - 5 = 31 cards: seven full tricks and
    // three cards of the eighth.
    for (int i = 0; i < 10; i++) ASSERT_TRUE(game->undo());
    EXPECT_EQ(game->numRounds, 2);
    EXPECT_EQ(game->getNumCardsPlayed(), 31);
    EXPECT_EQ(game->getNumTricks(), 8);
    EXPECT_EQ(game->getRound(2).trump, jsNoTrump);
    // redo() copies the next card from the reference, and with it the trump and the new round when
    // the boundary is crossed. The eleventh call returns false because the game has caught up.
    for (int i = 0; i < 10; i++) ASSERT_TRUE(game->redo(*reference)) << i;
    EXPECT_FALSE(game->redo(*reference));
    const jsGame& ref = static_cast<const jsGame&>(*reference);
    EXPECT_EQ(game->numRounds, 3);
    EXPECT_EQ(game->getNumCardsPlayed(), 5);
    EXPECT_EQ(game->getRound().trump, 1);
    for (int r = 1; r < 3; r++)
        for (int t = 0; t < ref.rounds[r].numTricks; t++)
            for (int p = 0; p < 4; p++)
                EXPECT_EQ(game->rounds[r].tricks[t].cards[p], ref.rounds[r].tricks[t].cards[p]);
}

TEST(GameUndo, UndoStopsAtTheStart) {
    std::unique_ptr<jsGame> game(newGame(0));
    dealPlan(*game, plainPlan());
    game->setTrump(0, 2, -1, 0);
    game->getRound().shifted = true;
    playPlan(*game, plainPlan(), 1);
    // Taking back the only card also clears the trump and the shift, so nothing is left for a
    // second undo.
    EXPECT_TRUE(game->undo());
    EXPECT_FALSE(game->undo());
    EXPECT_EQ(game->getRound().trump, jsNoTrump);
    EXPECT_FALSE(game->getRound().shifted);
}

TEST(GameUndo, RedoToPlayer0StopsBeforeSeat0) {
    std::unique_ptr<jsGame> game(newGame(1));
    dealPlan(*game, plainPlan());
    game->setTrump(1, 3, -1, 0);
    playPlan(*game, plainPlan(), 8);
    // clone() returns the base type. The object is known to be a jsGame, so the cast is valid, and
    // release() hands the ownership to the new pointer.
    std::unique_ptr<jsGame> reference(static_cast<jsGame*>(game->clone().release()));
    playPlan(*reference, plainPlan(), 4);
    game->redoToPlayer0(*reference);
    const jsTrick& trick = game->getRound().tricks[2];
    // The number of seats that play before seat 0, which depends on who leads the trick: a lead by
    // seat 1 gives 3, by seat 3 gives 1, and by seat 0 itself 0, thanks to the remainder.
    const int before = (4 - trick.firstPlayer) % 4;
    EXPECT_EQ(game->getNumCardsPlayed(), 8 + before);
    EXPECT_EQ(trick.getNumCards(), before);
    EXPECT_EQ(trick.cards[0], jsNoCard);

    // At the end of a round the next round comes with its dealt hands.
    std::unique_ptr<jsGame> full(newGame(1));
    playRound(*full, plainPlan(), 3);
    std::unique_ptr<jsGame> next(static_cast<jsGame*>(full->clone().release()));
    // Seat 1 opened the first round, so seat 2 opens this one. The redo has to bring in the round,
    // its hands and its trump before it plays the cards of seats 2 and 3.
    next->startNewRound();
    playRound(*next, rotatingPlan(1), 1);
    full->redoToPlayer0(*next);
    EXPECT_EQ(full->numRounds, 2);
    EXPECT_EQ(full->getRound().trump, 1);
    EXPECT_EQ(full->getRound().DealtHands[3].cards[0], next->getRound().DealtHands[3].cards[0]);
    EXPECT_EQ(full->getNumCardsPlayed(), 2); // seats 2 and 3 before seat 0
}

// ---- A record without rounds ----

TEST(GameWithoutRounds, EveryReadCopes) {
    jsGame game;
    ASSERT_TRUE(readGame("SchieberGame {\n}\n", game));
    EXPECT_EQ(game.getNumRounds(), 0);
    EXPECT_EQ(game.rules.gameType, jsGameTypeSchieber);
    // Reads through the const base, where getRound() copes with a game without rounds and shows no
    // trump. The same call on a non-const jsGame asserts, as the death test above checks.
    const Game& g = game;
    EXPECT_EQ(g.getRound().getTrump(), jsNoTrump);
    EXPECT_EQ(g.getHand(0).getNumCards(), 0);
    EXPECT_EQ(g.getNumCardsPlayed(), 0);
    EXPECT_EQ(g.getNumTricks(), 0);
    EXPECT_EQ(game.getPlayer(), jsNoPlayer);
    EXPECT_TRUE(game.getTrick().isEmpty());
    EXPECT_FALSE(game.undo());
    // Must do nothing: position 0, 0, 0 needs a first round, and none may be created by cutting
    // back or by the redo calls below.
    game.truncate(GamePosition{0, 0, 0});
    std::unique_ptr<jsGame> other = threeRounds();
    EXPECT_FALSE(game.redo(*other));
    game.redoToPlayer0(*other);
    EXPECT_EQ(game.getNumRounds(), 0);
    EXPECT_FALSE(game.canStartNewRound());
    EXPECT_FALSE(game.startNewRound());
    EXPECT_FALSE(game.canPlayCard(0, 0));
    EXPECT_FALSE(game.canEndTrick());
    EXPECT_FALSE(game.canStartNewTrick());
    EXPECT_FALSE(game.canSuit(0, suitsOf({jsSuit{C(1, jsAce), 3, jsNoRank}})));
    EXPECT_FALSE(game.canSetTrump(0, 1, -1, 0));
    EXPECT_FALSE(game.canShift(0));
    EXPECT_FALSE(game.canDeal(0, plainPlan().dealt(0)));
    // Rules, points and the Coiffeur tables are written even without rounds; just the round blocks
    // are absent.
    EXPECT_EQ(gameText(game), "\nSchieberGame {\n" +
                                  writtenText([&](TextFileWriter& w) { game.rules.write(w, 1); }) +
                                  "\tpoints <0,0>\n"
                                  "\tcoiffeurPlayed0 <false,false,false,false,false,false,false,"
                                  "false,false,false>\n"
                                  "\tcoiffeurPlayed1 <false,false,false,false,false,false,false,"
                                  "false,false,false>\n"
                                  "\tcoiffeurPoints0 <0,0,0,0,0,0,0,0,0,0>\n"
                                  "\tcoiffeurPoints1 <0,0,0,0,0,0,0,0,0,0>\n}\n");
}

// ---- The "SchieberGame {" block ----

TEST(GameBlock, RoundTrip) {
    std::unique_ptr<jsGame> game(newGame(1, &jsRules::initCoiffeur10));
    playRound(*game, rotatingPlan(3), 3, 3);
    game->startNewRound();
    dealPlan(*game, plainPlan());
    // Seat 2 opens the second round, so variant 7 is booked for team 0. Six cards leave the round
    // in the middle of its second trick, so the round trip covers an unfinished trick too.
    game->setTrump(game->getRound().getFirstPlayer(), 6, 7, 0);
    playPlan(*game, plainPlan(), 6);
    const std::string text = gameText(*game);
    jsGame back;
    ASSERT_TRUE(readGame(text, back));
    EXPECT_EQ(back.numRounds, 2);
    EXPECT_EQ(back.rules.gameType, jsGameTypeCoiffeur10);
    EXPECT_EQ(back.points[0], game->points[0]);
    EXPECT_EQ(back.points[1], game->points[1]);
    EXPECT_EQ(back.coiffeurPoints[3][1], 320);
    EXPECT_TRUE(back.coiffeurPlayed[7][0]);
    EXPECT_EQ(back.getRound().coiffeurVariant, 7);
    EXPECT_EQ(back.getRound().pointsTotalGame[0], back.points[0]);
    // Comparing the complete text also covers the fields not checked one by one above.
    EXPECT_EQ(gameText(back), text);
}

TEST(GameBlock, MalformedGamesFail) {
    std::unique_ptr<jsGame> game = threeRounds();
    const std::string good = gameText(*game);
    jsGame back;
    ASSERT_TRUE(readGame(good, back));

    const std::string roundBlock =
        writtenText([&](TextFileWriter& w) { game->rounds[0].write(w, 1); });
    std::string tooMany = "SchieberGame {\n";
    // The loop runs once more than the limit, giving one round too many although each block is
    // valid in itself.
    for (int i = 0; i <= jsMaxRounds; i++) tooMany += roundBlock;
    tooMany += "}\n";

    jsRound dealing;
    dealing.init(0);
    const std::string dealingBlock = writtenText([&](TextFileWriter& w) { dealing.write(w, 1); });
    std::string variant = good;
    // Turns the valid text into a form with fewer variants than the number 9 it names. If the
    // writer's wording changed, find() would return npos and replace() would throw, so this case
    // cannot pass unnoticed with unchanged text.
    variant.replace(variant.find("gameType 0"), 10, "gameType 1");
    variant.replace(variant.find("coiffeurVariant -1"), 18, "coiffeurVariant 9");

    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"101 rounds", tooMany},
        {"an undealt round before the last",
         "SchieberGame {\n" + dealingBlock + roundBlock + "}\n"},
        {"a broken round", "SchieberGame {\n\tRound {\n\t\ttrump x\n\t}\n}\n"},
        {"unplayable rules", "SchieberGame {\n\tRules {\n\t\tgameType 9\n\t}\n}\n"},
        {"a variant beyond the rules'", variant},
        {"end of file", good.substr(0, good.rfind("}"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(readGame(c.text, back));
        // The target still held three rounds from the good read, so 0 shows that a failed read
        // leaves no old or half-read rounds behind.
        EXPECT_EQ(back.numRounds, 0);
    }
    // The last round may be read while dealing; a bad list is passed over.
    EXPECT_TRUE(readGame("SchieberGame {\n" + roundBlock + dealingBlock + "}\n", back));
    EXPECT_EQ(back.numRounds, 2);
    EXPECT_TRUE(readGame("SchieberGame {\n\tpoints <1,x>\n\tpoints <3,4>\n}\n", back));
    EXPECT_EQ(back.points[1], 4);
    // The target had the points 3 and 4 from the read before. After a list that breaks at its
    // second entry, points[0] is neither the old 3 nor the half-read 1.
    EXPECT_TRUE(readGame("SchieberGame {\n\tpoints <1,x>\n}\n", back));
    EXPECT_EQ(back.points[0], 0);
}

TEST(GameBlock, CloneIsAFullCopy) {
    std::unique_ptr<jsGame> game = threeRounds();
    std::unique_ptr<Game> copy = game->clone();
    // Cutting the original back must not reach the copy. The original can no longer serve for the
    // comparison, so the text is checked against a freshly built game.
    game->truncate(GamePosition{0, 0, 0});
    EXPECT_EQ(copy->getNumRounds(), 3);
    EXPECT_EQ(copy->getNumCardsPlayed(), 5);
    EXPECT_EQ(gameText(static_cast<const jsGame&>(*copy)), gameText(*threeRounds()));
}

} // namespace
