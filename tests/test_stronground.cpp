// The round-state model: whole random rounds checked against the trick rules, the credits and the
// winner, the Stöck, the Coiffeur table, the Schieber variant's delayed Weis and Sidi contracts.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "StrongRound.h"
#include "jsHand.h"
#include "jsRules.h"
#include "jsTrick.h"

namespace {

// Hands in natural numbering, colour times 9 plus rank. The model numbers cards in its own way,
// depending on the trump and the direction of play, so cards cross between the two through
// translateIn and translateOut.
struct Deal {
    jsHand natural[jsNumPlayers];
};

Deal randomDeal(std::mt19937& rng) {
    int deck[jsNumCards];
    for (int c = 0; c < jsNumCards; ++c) deck[c] = c;
    std::shuffle(deck, deck + jsNumCards, rng);
    Deal d;
    for (int s = 0; s < jsNumPlayers; ++s) {
        d.natural[s].clear();
        for (int i = 0; i < jsNumHandCards; ++i) d.natural[s].addCard(deck[s * 9 + i]);
    }
    return d;
}

// The slots of a hand may be empty, marked jsNoCard. Sorting makes the list comparable with the
// model's legal cards, whose order can differ after translation.
std::vector<int> cardsOf(const jsHand& hand) {
    std::vector<int> v;
    for (int c : hand.cards)
        if (c != jsNoCard) v.push_back(c);
    std::sort(v.begin(), v.end());
    return v;
}

// Tricks count from 0 here. A Slalom turns after each trick but the last, as nothing follows trick
// 8; a Gusti turns once, after the fifth trick, leaving five tricks in the first direction and
// four in the second.
bool changesDirectionAfter(jsTrump trump, int trick) {
    if (trump == jsTrumpSlalomTop || trump == jsTrumpSlalomBottom) return trick < 8;
    if (trump == jsTrumpGustiTop || trump == jsTrumpGustiBottom) return trick == 4;
    return false;
}

// The seat the model expects next.
jsPlayer nextSeat(const StrongRound& r) {
    // Must be asked first: fInTrick is 0 both before the first lead and between tricks, but before
    // the first lead there is no trick winner to go by.
    if (r.fNumPlayed == 0) return r.fFirstPlayer;
    if (r.fInTrick == 0) return r.fTrickOwner;
    return jsNextPlayer(r.playerHistory(r.fNumPlayed - 1));
}

// Translates at the moment of play, because a card's number changes when the round turns. The
// trump must be set by then, or translateIn ends the program.
void playNatural(StrongRound& r, jsCard card) {
    r.doCard(nextSeat(r), r.translateIn(card));
}

// Plays the cards in order, renumbering where a Slalom or Gusti round changes direction.
void playScript(StrongRound& r, const std::vector<int>& cards) {
    for (int card : cards) {
        playNatural(r, card);
        // After the twentieth card 20 / 4 - 1 = 4, the fifth trick, where a Gusti turns. The
        // position comes from the model and not from the list, so a script can be split over
        // several calls, even in the middle of a trick.
        if (r.fNumPlayed % 4 == 0 && changesDirectionAfter(r.fTrump, r.fNumPlayed / 4 - 1))
            r.renumberSlalom();
    }
}

// A round in which seat 0 leads every trick from colour 0 and the others play their own colour:
// under top-down or trump 0 seat 0 takes all nine tricks.
std::vector<int> seatZeroTakesAll() {
    // Entry 4 * k + s is rank k of colour s, so the list starts 0, 9, 18, 27, 1, 10. Tests cut it
    // by index: 32 is the Ace of colour 0, which opens the last trick.
    std::vector<int> cards;
    for (int k = 0; k < jsNumTricksPerRound; ++k)
        for (int s = 0; s < jsNumPlayers; ++s) cards.push_back(jsCardOf(s, k));
    return cards;
}

// Collected from the independent trick functions for comparison with the model. The points include
// the last trick's bonus but not the match bonus. playRandomRound adds to what it finds, so each
// round needs a fresh tally.
struct RoundTally {
    int points[jsNumTeams] = {0, 0};
    int tricks[jsNumTeams] = {0, 0};
};

using CardHook = std::function<void(int cardsPlayed)>;

// Plays a round of random legal cards from the deal on a model whose trump is set. After every
// card the model's legal cards, trick winner and trick points must agree with getLegal,
// getWinner and jsTrick::getPoints.
void playRandomRound(StrongRound& r, const Deal& deal, std::mt19937& rng, RoundTally& tally,
                     const CardHook& hook = {}) {
    const jsTrump trump = r.fTrump;
    // Two views of the same hands run side by side: natural feeds the reference functions, and
    // rel, in the model's numbering, feeds legalCards. Each card played must leave both, or the
    // next comparison of legal cards fails. The ASSERT macros leave only this function, so callers
    // ask HasFatalFailure before going on.
    jsHand natural[jsNumPlayers];
    CardList rel[jsNumPlayers];
    for (int s = 0; s < jsNumPlayers; ++s) {
        natural[s] = deal.natural[s];
        rel[s] = CardList::fromSlots(natural[s].cards);
        CardList::translate(rel[s], trump);
    }
    std::vector<int> played;
    jsPlayer leader = r.fFirstPlayer;
    for (int k = 0; k < jsNumTricksPerRound; ++k) {
        jsTrick trick;
        trick.clear();
        trick.firstPlayer = leader;
        for (int i = 0; i < jsNumPlayers; ++i) {
            const jsPlayer seat = (leader + i) % 4;
            ASSERT_EQ(nextSeat(r), seat);
            jsHand legalNatural;
            getLegal(natural[seat], legalNatural, trump, trick);
            CardList legalRel;
            r.legalCards(rel[seat], legalRel);
            std::vector<int> modelLegal;
            for (int j = 0; j < legalRel.num; ++j)
                modelLegal.push_back(r.translateOut(legalRel.cards[j]));
            std::sort(modelLegal.begin(), modelLegal.end());
            const std::vector<int> expected = cardsOf(legalNatural);
            ASSERT_EQ(modelLegal, expected) << "trick " << k << " seat " << seat;
            ASSERT_FALSE(expected.empty());

            const jsCard card = expected[rng() % expected.size()];
            const int number = r.translateIn(card);
            ASSERT_TRUE(containsCard(rel[seat], number));
            r.doCard(seat, number);
            natural[seat].removeCard(card);
            CardList::removeCard(rel[seat], number);
            trick.cards[seat] = card;
            played.push_back(card);

            const int bonus = k == 8 ? r.rules->lastTrickBonus : 0;
            // Checked after each card, not just after the fourth: the owner is whoever is winning
            // the trick so far, judged by getWinner on a trick that may still have empty slots.
            ASSERT_EQ(r.fTrickOwner, getWinner(trick, trump, k)) << "trick " << k;
            ASSERT_EQ(r.fTrickPoints, trick.getPoints(trump) + bonus) << "trick " << k;
            ASSERT_EQ(r.fInTrick, (i + 1) % 4);
            ASSERT_EQ(r.fNumPlayed, static_cast<int>(played.size()));
            ASSERT_EQ(r.translateOut(r.cardHistory(r.fNumPlayed - 1)), card);
            ASSERT_EQ(r.playerHistory(r.fNumPlayed - 1), seat);
            // Runs after the checks on the card, so a hook may itself credit points, as the random
            // games do with the Stöck.
            if (hook) hook(r.fNumPlayed);
        }
        leader = getWinner(trick, trump, k);
        tally.points[jsTeamOf(leader)] +=
            trick.getPoints(trump) + (k == 8 ? r.rules->lastTrickBonus : 0);
        ++tally.tricks[jsTeamOf(leader)];
        if (changesDirectionAfter(trump, k)) {
            r.renumberSlalom();
            // The model's numbers are mirrored within each colour, so the hands kept in them must
            // be turned too. The history turns as well: each past entry still has to translate
            // back to the card that was played.
            for (CardList& list : rel) CardList::reverse(list);
            for (int i = 0; i < r.fNumPlayed; ++i)
                ASSERT_EQ(r.translateOut(r.cardHistory(i)), played[i]);
        }
    }
    ASSERT_EQ(r.fNumPlayed, jsNumCards);
    EXPECT_EQ(r.playerHistory(jsNumCards), leader);
    for (int t = 0; t < jsNumTeams; ++t) {
        EXPECT_EQ(r.trickTaken[t], tally.tricks[t] > 0);
        const int match = tally.tricks[1 - t] == 0 ? r.rules->matchBonus : 0;
        EXPECT_EQ(r.fPointsPlayedRound[t], tally.points[t] + match);
    }
}

jsRules everyKindRules() {
    jsRules rules;
    rules.init();
    // The factors run 1, 2, 3, 1 and so on. None is 0, since doTrump refuses a kind with factor 0,
    // and their variation exposes a credit made with the wrong factor.
    for (int t = 0; t < jsNumTrumpKinds; ++t) rules.trumpFactor[t] = 1 + t % 3;
    // With a target of 0 nobody wins by points, so a test can play as many rounds as it likes in
    // one game.
    rules.winPoints = 0;
    rules.numRounds = 12;
    return rules;
}

} // namespace

TEST(StrongRound, RandomRoundsAgreeWithTheTrickRules) {
    const jsRules rules = everyKindRules();
    std::mt19937 rng(20240611);
    for (int trump = 0; trump < jsNumTrumpKinds; ++trump) {
        SCOPED_TRACE(testing::Message() << "trump " << trump);
        StrongRound r(rules);
        r.newGame();
        int expectedGame[jsNumTeams] = {0, 0};
        jsPlayer first = trump % 4;
        for (int round = 1; round <= 120; ++round) {
            const Deal deal = randomDeal(rng);
            r.doDeal(first);
            EXPECT_EQ(r.numRound, round);
            r.doTrump(trump);
            EXPECT_EQ(r.trumpIsColour, jsIsColorTrump(trump) ? 1 : 0);
            EXPECT_EQ(r.isTrumpRound(), jsIsColorTrump(trump));
            EXPECT_EQ(r.isNoTrumpRound(), !jsIsColorTrump(trump));
            RoundTally tally;
            playRandomRound(r, deal, rng, tally);
            if (HasFatalFailure()) return;
            for (int t = 0; t < jsNumTeams; ++t) {
                expectedGame[t] += r.fPointsPlayedRound[t] * rules.trumpFactor[trump];
                EXPECT_EQ(r.pointsPlayedGame[t], expectedGame[t]);
                EXPECT_EQ(r.pointsRound(t), r.fPointsPlayedRound[t] * rules.trumpFactor[trump]);
                EXPECT_EQ(r.fPointsNeeded[t], 0); // winPoints 0: nothing is counted down
            }
            EXPECT_EQ(r.winner, jsNoTeam);
            first = jsNextPlayer(r.roundStarter);
        }
    }
}

// Random games to 2500 with Weis and Stöck: the winner is the first team whose points needed
// reach 0, it never changes, and the round totals add up to the game totals.
TEST(StrongRound, RandomGamesFindTheFirstTeamToReachTheTarget) {
    jsRules rules;
    rules.init();
    std::mt19937 rng(77);
    for (int game = 0; game < 40; ++game) {
        SCOPED_TRACE(testing::Message() << "game " << game);
        StrongRound r(rules);
        r.newGame();
        const int winsBefore = r.gamesWon[0] + r.gamesWon[1];
        jsTeam seenWinner = jsNoTeam;
        int stoeckUncounted[jsNumTeams] = {0, 0};
        int roundSums[jsNumTeams] = {0, 0};
        // Must run after each single credit. When a winner appears, the other team must still need
        // points; with two credits between checks both teams could be at or below 0, and nothing
        // would tell who came first.
        auto check = [&] {
            if (seenWinner != jsNoTeam) {
                ASSERT_EQ(r.winner, seenWinner);
                return;
            }
            if (r.winner == jsNoTeam) {
                ASSERT_GT(r.fPointsNeeded[0], 0);
                ASSERT_GT(r.fPointsNeeded[1], 0);
                return;
            }
            seenWinner = r.winner;
            ASSERT_LE(r.fPointsNeeded[r.winner], 0);
            ASSERT_GT(r.fPointsNeeded[1 - r.winner], 0);
            ASSERT_EQ(r.gamesWon[0] + r.gamesWon[1], winsBefore + 1);
        };
        jsPlayer first = rng() % 4;
        while (r.winner == jsNoTeam) {
            ASSERT_LT(r.numRound, 40);
            const Deal deal = randomDeal(rng);
            r.doDeal(first);
            if (rng() % 3 == 0) r.doTrump(jsNoTrump);
            jsTrump trump;
            do trump = rng() % jsNumTrumpKinds;
            while (rules.trumpFactor[trump] == 0);
            r.doTrump(trump);
            const jsPlayer shower = rng() % 4;
            jsSuits found;
            getSuits(deal.natural[shower], found, jsTrumpTopDown, rules);
            r.addSuits(shower, StrongSuits(found));
            check();
            jsPlayer holder = jsNoPlayer;
            for (int s = 0; s < jsNumPlayers; ++s)
                if (deal.natural[s].hasStoeck(trump)) holder = s;
            const int stoeckAt = rng() % jsNumCards + 1;
            RoundTally tally;
            playRandomRound(r, deal, rng, tally, [&](int played) {
                check();
                if (played != stoeckAt || holder == jsNoPlayer) return;
                const jsTeam team = jsTeamOf(holder);
                // A team that has reached the target still books its Stöck but no longer counts it
                // down, so the total and the points needed drift apart. At a total of 2520 with
                // -20 needed, a Stöck worth 40 makes 2560 and leaves -20, which is 2500 - 2560 +
                // 40. The need must be read before addStoeck, which may itself carry the team past
                // the target.
                if (r.fPointsNeeded[team] <= 0)
                    stoeckUncounted[team] += rules.valueOfSuitStoeck * rules.trumpFactor[trump];
                r.addStoeck(team);
                check();
            });
            if (HasFatalFailure()) return;
            for (int t = 0; t < jsNumTeams; ++t) {
                roundSums[t] += r.pointsRound(t);
                EXPECT_EQ(r.pointsTotalGame(t), roundSums[t]);
                EXPECT_EQ(r.fPointsNeeded[t],
                          rules.winPoints - r.pointsTotalGame(t) + stoeckUncounted[t]);
            }
            first = jsNextPlayer(r.roundStarter);
        }
        EXPECT_EQ(r.winner, seenWinner);
    }
}

TEST(StrongRound, SingleTricks) {
    // The model is not given any hands, so the cards of a case need not come from a real deal. The
    // earlier tricks must end with seat 0 as winner, because it leads the trick under test.
    struct Case {
        const char* name;
        jsTrump trump;
        std::vector<int> before; // cards of earlier tricks
        std::vector<int> trick;  // led by seat 0
        jsPlayer winner;
        int points;
    };
    // The points can be added up by hand: in the second case the trump Under counts 20, the nine
    // 14, the Ace 11 and the six 0, together 45. Without a trump colour the eights count 8 each,
    // 32 for four.
    const Case cases[] = {
        {"a trump beats a higher card of the colour led",
         0,
         {},
         {jsCardOf(1, jsSeven), jsCardOf(0, jsEight), jsCardOf(1, jsAce), jsCardOf(1, jsSix)},
         1,
         11},
        {"Under over Nell over Ace",
         1,
         {},
         {jsCardOf(1, jsSix), jsCardOf(1, jsAce), jsCardOf(1, jsUnder), jsCardOf(1, jsNine)},
         2,
         45},
        {"a higher trump over a trump",
         3,
         {},
         {jsCardOf(0, jsAce), jsCardOf(3, jsSix), jsCardOf(3, jsAce), jsCardOf(0, jsKing)},
         2,
         26},
        {"a third colour never takes the trick",
         2,
         {},
         {jsCardOf(0, jsSix), jsCardOf(1, jsAce), jsCardOf(3, jsAce), jsCardOf(0, jsSeven)},
         3,
         22},
        {"top-down eights",
         jsTrumpTopDown,
         {},
         {jsCardOf(0, jsEight), jsCardOf(1, jsEight), jsCardOf(2, jsEight), jsCardOf(3, jsEight)},
         0,
         32},
        {"bottom-up: the six takes and counts 11",
         jsTrumpBottomUp,
         {},
         {jsCardOf(2, jsSeven), jsCardOf(2, jsAce), jsCardOf(2, jsSix), jsCardOf(0, jsAce)},
         2,
         11},
        {"Slalom from the top: the second trick goes to the lowest card, the Ace counts 11",
         jsTrumpSlalomTop,
         {jsCardOf(0, jsNine), jsCardOf(1, jsNine), jsCardOf(2, jsNine), jsCardOf(3, jsNine)},
         {jsCardOf(1, jsAce), jsCardOf(1, jsSeven), jsCardOf(1, jsSix), jsCardOf(3, jsKing)},
         2,
         15},
        {"Gusti from the bottom: the sixth trick is played top-down",
         jsTrumpGustiBottom,
         {0, 9, 18, 27, 1, 10, 19, 28, 2, 11, 20, 29, 3, 12, 21, 30, 4, 13, 22, 31},
         {jsCardOf(2, jsUnder), jsCardOf(2, jsAce), jsCardOf(1, jsAce), jsCardOf(2, jsOber)},
         1,
         5},
    };
    jsRules rules = everyKindRules();
    // In the Gusti case seat 0 takes five bottom-up tricks because nobody follows its colour, then
    // the turn makes the Ace of colour 2 the highest. Card values stay those of bottom-up, so both
    // Aces count 0, the Under 2 and the Ober 3: 5 points.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrongRound r(rules);
        r.newGame();
        r.doDeal(0);
        r.doTrump(c.trump);
        playScript(r, c.before);
        ASSERT_EQ(r.fInTrick, 0);
        ASSERT_EQ(nextSeat(r), 0);
        const jsTeam team = jsTeamOf(c.winner);
        const int pointsBefore = r.fPointsPlayedRound[team];
        playScript(r, c.trick);
        EXPECT_EQ(r.fTrickOwner, c.winner);
        EXPECT_EQ(r.fTrickPoints, c.points);
        EXPECT_EQ(r.fPointsPlayedRound[team] - pointsBefore, c.points);
        EXPECT_TRUE(r.trickTaken[team]);
    }
}

TEST(StrongRound, LastTrickAndMatch) {
    const jsRules rules = everyKindRules();
    for (jsTrump trump : {0, jsTrumpTopDown}) {
        SCOPED_TRACE(trump);
        StrongRound r(rules);
        r.newGame();
        r.doDeal(0);
        r.doTrump(trump);
        const std::vector<int> cards = seatZeroTakesAll();
        playScript(r, std::vector<int>(cards.begin(), cards.begin() + 33));
        // The ninth trick carries the bonus from its first card on.
        EXPECT_EQ(r.fTrickPoints, cardPoints(cards[32], trump) + rules.lastTrickBonus);
        playScript(r, std::vector<int>(cards.begin() + 33, cards.end()));
        // The cards alone make 152 and the last trick 5 more; the match bonus comes on top because
        // team 1 took nothing.
        EXPECT_EQ(r.fPointsPlayedRound[0], 157 + rules.matchBonus);
        EXPECT_EQ(r.fPointsPlayedRound[1], 0);
        EXPECT_FALSE(r.trickTaken[1]);
        EXPECT_EQ(r.pointsPlayedGame[0], (157 + rules.matchBonus) * rules.trumpFactor[trump]);
        EXPECT_EQ(r.playerHistory(jsNumCards), 0);
    }
}

TEST(StrongRound, TheTeamCreditedFirstWins) {
    jsRules rules;
    rules.init();
    rules.winPoints = 1000;
    StrongRound r(rules);
    r.newGame();
    // Set by hand after newGame, which writes the target into both. 30 is less than either credit
    // to come: the Weis of 50 leaves team 1 at -20, and the trick of 20 + 3 * 11 = 53 takes team 0
    // to -23, but too late.
    r.fPointsNeeded[0] = r.fPointsNeeded[1] = 30; // late in the game
    r.doDeal(0);
    r.doTrump(0);
    r.addSuitValue(1, 50);
    EXPECT_EQ(r.winner, 1);
    EXPECT_EQ(r.fPointsNeeded[1], -20);
    // Team 0 then takes a trick worth more than it needs.
    playScript(r,
               {jsCardOf(0, jsUnder), jsCardOf(1, jsAce), jsCardOf(2, jsAce), jsCardOf(3, jsAce)});
    EXPECT_EQ(r.fTrickOwner, 0);
    EXPECT_LT(r.fPointsNeeded[0], 0);
    EXPECT_EQ(r.winner, 1);
    EXPECT_EQ(r.gamesWon[0], 0);
    EXPECT_EQ(r.gamesWon[1], 1);

    // A new game keeps the games won and starts the totals afresh.
    r.newGame();
    EXPECT_EQ(r.gamesWon[1], 1);
    EXPECT_EQ(r.winner, jsNoTeam);
    EXPECT_EQ(r.numRound, 0);
    EXPECT_EQ(r.fNumPlayed, -1);
    EXPECT_EQ(r.fPointsNeeded[0], 1000);
    EXPECT_EQ(r.pointsPlayedGame[0], 0);
    EXPECT_EQ(r.pointsSuitedGame[1], 0);
    EXPECT_EQ(r.roundStarter, jsNoPlayer);
    // Binding afresh clears them.
    r = StrongRound(rules);
    EXPECT_EQ(r.gamesWon[1], 0);
}

TEST(StrongRound, Stoeck) {
    // The points are booked in each case, 20 times the factor, but the countdown moves only while
    // the team still needs points and a target exists. With factor 2, 30 - 40 = -10 wins; a team
    // at 0 or -5 stays there, and the Stöck does not declare it winner.
    struct Case {
        const char* name;
        int winPoints;
        jsTrump trump;
        int neededBefore;
        int neededAfter;
        jsTeam winner;
    };
    const Case cases[] = {
        {"counted down", 1000, 0, 30, 10, jsNoTeam},
        {"factored, wins", 1000, 2, 30, -10, 1},
        {"exactly reaches the target", 1000, 1, 20, 0, 1},
        {"target already reached", 1000, 0, 0, 0, jsNoTeam},
        {"target passed", 1000, 3, -5, -5, jsNoTeam},
        {"no target", 0, 2, 0, 0, jsNoTeam},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jsRules rules;
        rules.init();
        rules.winPoints = c.winPoints;
        rules.numRounds = 4;
        StrongRound r(rules);
        r.newGame();
        r.fPointsNeeded[1] = c.neededBefore;
        r.doDeal(1);
        r.doTrump(c.trump);
        r.addStoeck(1);
        EXPECT_EQ(r.pointsSuitedRound[1], 20);
        EXPECT_EQ(r.pointsSuitedGame[1], 20 * rules.trumpFactor[c.trump]);
        EXPECT_EQ(r.pointsRound(1), 20 * rules.trumpFactor[c.trump]);
        EXPECT_EQ(r.pointsSuitedRound[0], 0);
        EXPECT_EQ(r.fPointsNeeded[1], c.neededAfter);
        EXPECT_EQ(r.winner, c.winner);
        EXPECT_EQ(r.gamesWon[1], c.winner == 1 ? 1 : 0);
    }
}

TEST(StrongRound, WeisAreCreditedEntryByEntry) {
    jsRules rules;
    rules.init();
    StrongRound r(rules);
    r.newGame();
    r.doDeal(2);
    r.doTrump(3); // factor 2
    StrongSuits suits;
    // Three in sequence make 20 and four nines 150, together 170. Factor 2 doubles this in the
    // game total and the countdown, while the round total stays unfactored. With the Stöck
    // included the round would show 190.
    suits.addSuit(Suit(jsSuit{jsCardOf(0, jsAce), 3, jsNoRank}));
    suits.addSuit(Suit(jsSuit{jsNoCard, 0, jsNine}));
    suits.stoeckColor = 3; // the Stöck is credited apart
    r.addSuits(3, suits);
    EXPECT_EQ(r.pointsSuitedRound[1], 170);
    EXPECT_EQ(r.pointsSuitedGame[1], 340);
    EXPECT_EQ(r.fPointsNeeded[1], 2500 - 340);
    EXPECT_EQ(r.pointsSuitedPending[1], 0);
    r.addSuits(0, StrongSuits());
    EXPECT_EQ(r.pointsSuitedRound[0], 0);
}

TEST(StrongRound, SchieberVariantBooksWeisWithTheNextTrickTaken) {
    jsRules rules;
    rules.initSchieberVariant();
    StrongRound r(rules);
    r.newGame();
    r.doDeal(0);
    r.doTrump(jsTrumpTopDown);
    StrongSuits suits;
    suits.addSuit(Suit(jsSuit{jsCardOf(3, jsAce), 4, jsNoRank}));
    r.addSuits(1, suits);
    // Four in sequence are 50, held back as pending: the round total and the points needed must
    // not move until the team takes a trick.
    EXPECT_EQ(r.pointsSuitedPending[1], 50);
    EXPECT_EQ(r.pointsSuitedRound[1], 0);
    EXPECT_EQ(r.fPointsNeeded[1], 1000);
    // Team 0 takes the first trick: still pending.
    playScript(
        r, {jsCardOf(0, jsAce), jsCardOf(0, jsSix), jsCardOf(0, jsSeven), jsCardOf(0, jsEight)});
    EXPECT_EQ(r.pointsSuitedPending[1], 50);
    EXPECT_EQ(r.pointsSuitedRound[1], 0);
    // Team 1 takes the second: booked with it.
    playScript(
        r, {jsCardOf(1, jsSix), jsCardOf(1, jsAce), jsCardOf(1, jsSeven), jsCardOf(1, jsEight)});
    EXPECT_EQ(r.fTrickOwner, 1);
    EXPECT_EQ(r.pointsSuitedPending[1], 0);
    EXPECT_EQ(r.pointsSuitedRound[1], 50);
    // The trick brings 19: 11 for the Ace and 8 for the eight, which counts when there is no trump
    // colour.
    EXPECT_EQ(r.fPointsNeeded[1], 1000 - 50 - 19);

    // A team that takes no trick never gets its Weis; the next deal drops them.
    r.doDeal(1);
    // The script has seat 0 leading, so the lead is moved by hand after a deal that starts with
    // seat 1. This must happen before the first card.
    r.fFirstPlayer = 0;
    r.doTrump(jsTrumpTopDown);
    r.addSuits(3, suits);
    playScript(r, seatZeroTakesAll());
    EXPECT_EQ(r.pointsSuitedRound[1], 0);
    EXPECT_EQ(r.pointsSuitedPending[1], 50);
    r.doDeal(2);
    EXPECT_EQ(r.pointsSuitedPending[1], 0);
}

TEST(StrongRound, RenumberSlalomSwitchesTablesAndHistory) {
    const jsRules rules = everyKindRules();
    for (jsTrump trump :
         {jsTrumpSlalomTop, jsTrumpSlalomBottom, jsTrumpGustiTop, jsTrumpGustiBottom}) {
        SCOPED_TRACE(trump);
        StrongRound r(rules);
        r.newGame();
        r.doDeal(0);
        r.doTrump(trump);
        // Played one by one, because playScript would renumber a Slalom by itself after the fourth
        // card. Renumbering is refused until a full trick has been played.
        playNatural(r, 0);
        playNatural(r, 9);
        playNatural(r, 18);
        playNatural(r, 27);
        const StrongRound before = r;
        r.renumberSlalom();
        for (int c = 0; c < jsNumCards; ++c) {
            EXPECT_EQ(r.translateIn(c), reverseRank(before.translateIn(c)));
            EXPECT_EQ(r.translateOut(r.translateIn(c)), c);
            // A card keeps its value; only its number changes.
            EXPECT_EQ(r.cardPoints[r.translateIn(c)], cardPoints(c, trump));
        }
        for (int i = 0; i < 4; ++i) EXPECT_EQ(r.cardHistory(i), reverseRank(before.cardHistory(i)));
        r.renumberSlalom();
        for (int c = 0; c < jsNumCards; ++c) EXPECT_EQ(r.translateIn(c), before.translateIn(c));
    }
}

TEST(StrongRound, CoiffeurShiftsAndFinishedTeams) {
    jsRules rules;
    rules.initCoiffeur8();
    // The model keeps a pointer to this table and does not copy it: marks set further down take
    // effect at the next doDeal. The array must therefore live as long as the round uses it. Rows
    // are variants, columns teams.
    bool marks[kMaxCoiffeurVariants][jsNumTeams] = {};
    StrongRound r(rules);
    r.coiffeurPlayed = marks;
    r.newGame();
    r.doDeal(0);
    EXPECT_EQ(r.fFirstPlayer, 0);
    // Each pass, with -1 for no variant, hands the choice and the lead to the next seat. When it
    // comes back to the starter, barrel is set and a further pass ends the program.
    for (jsPlayer expected : {1, 2, 3}) {
        r.doTrump(jsNoTrump, -1);
        EXPECT_EQ(r.fFirstPlayer, expected);
        EXPECT_FALSE(r.barrel);
        EXPECT_FALSE(r.shifted);
    }
    r.doTrump(jsNoTrump, -1);
    EXPECT_EQ(r.fFirstPlayer, 0);
    EXPECT_TRUE(r.barrel);
    EXPECT_EQ(r.roundStarter, 0);
    EXPECT_DEATH(r.doTrump(jsNoTrump, -1), "!barrel");

    // Team 1 has played everything: its seats are passed over.
    for (auto& m : marks) m[1] = true;
    r.doDeal(1);
    EXPECT_EQ(r.roundStarter, 2);
    EXPECT_EQ(r.fFirstPlayer, 2);
    r.doTrump(jsNoTrump, -1);
    EXPECT_EQ(r.fFirstPlayer, 0);
    EXPECT_FALSE(r.barrel);
    r.doTrump(jsNoTrump, -1);
    EXPECT_EQ(r.fFirstPlayer, 2);
    EXPECT_TRUE(r.barrel);
    EXPECT_TRUE(r.coiffeurFinished(3));
    EXPECT_FALSE(r.coiffeurFinished(0));

    for (auto& m : marks) m[0] = true;
    EXPECT_DEATH(r.doDeal(0), "coiffeurFinished");
}

TEST(StrongRound, CoiffeurVariantsFitTheirTrumps) {
    jsRules rules;
    rules.initCoiffeur10();
    bool marks[kMaxCoiffeurVariants][jsNumTeams] = {};
    for (auto& m : marks) m[0] = m[1] = true;
    for (int v = 0; v < 10; ++v) {
        for (int t = 0; t < jsNumTrumpKinds; ++t) {
            SCOPED_TRACE(testing::Message() << "variant " << v << " trump " << t);
            // Variants 0 to 5 are tied to the trump of the same number, 6 and 7 take any kind, 8
            // either Slalom and 9 either Gusti. Of the 100 pairs 30 fit.
            const bool fits = v <= 5   ? t == v
                              : v <= 7 ? true
                              : v == 8 ? (t == 6 || t == 7)
                                       : (t == 8 || t == 9);
            StrongRound r(rules);
            r.coiffeurPlayed = marks;
            r.newGame();
            // Every mark set: the test only looks at the fit, so start the round by hand.
            r.fNumPlayed = 0;
            r.fFirstPlayer = r.roundStarter = v % 4;
            if (fits) {
                r.doTrump(t, v);
                EXPECT_EQ(r.fTrump, t);
                EXPECT_EQ(r.coiffeurVariant, v);
            } else {
                EXPECT_DEATH(r.doTrump(t, v), "variantFits");
            }
        }
    }
}

TEST(StrongRoundDeath, CoiffeurChoicesMustBeMarked) {
    jsRules rules;
    rules.initCoiffeur8();
    bool marks[kMaxCoiffeurVariants][jsNumTeams] = {};
    StrongRound r(rules);
    r.coiffeurPlayed = marks;
    r.newGame();
    r.doDeal(1);
    marks[3][0] = true; // the other team's mark
    // Seat 1 chooses and belongs to team 1, so a mark in column 0 does not help. In the pattern
    // the dot stands for the opening bracket, which would otherwise be read as the start of a
    // group.
    EXPECT_DEATH(r.doTrump(3, 3), "jsTeamOf.fFirstPlayer");
    EXPECT_DEATH(r.doTrump(8, 8), "variant < coiffeurVariants");
    EXPECT_DEATH(r.doTrump(0, -1), "variant >= 0");
    StrongRound unbound(rules);
    unbound.newGame();
    EXPECT_DEATH(unbound.doDeal(0), "coiffeurPlayed != nullptr");
    jsRules schieber;
    StrongRound s(schieber);
    s.newGame();
    s.doDeal(0);
    EXPECT_DEATH(s.doTrump(0, 0), "isCoiffeur");
    EXPECT_DEATH(s.coiffeurVariants(), "isCoiffeur");
}

// A whole Coiffeur game of random rounds: each round books the chooser's points for its variant,
// and after the last round the higher weighted total wins.
TEST(StrongRound, CoiffeurGames) {
    std::mt19937 rng(5);
    for (int game = 0; game < 8; ++game) {
        SCOPED_TRACE(testing::Message() << "game " << game);
        jsRules rules;
        if (game % 2)
            rules.initCoiffeur10();
        else
            rules.initCoiffeur8();
        const int variants = rules.coiffeurVariants();
        bool marks[kMaxCoiffeurVariants][jsNumTeams] = {};
        StrongRound r(rules);
        r.coiffeurPlayed = marks;
        r.newGame();
        int expected[kMaxCoiffeurVariants][jsNumTeams] = {};
        jsPlayer first = game % 4;
        // Each team plays each variant once, hence twice as many rounds as variants, 16 or 20.
        for (int round = 1; round <= 2 * variants; ++round) {
            r.doDeal(first);
            while (!r.barrel && rng() % 3 == 0) r.doTrump(jsNoTrump, -1);
            const jsTeam team = jsTeamOf(r.fFirstPlayer);
            std::vector<int> open;
            for (int v = 0; v < variants; ++v)
                if (!marks[v][team]) open.push_back(v);
            // Holds because the model passes over the seats of a finished team, both at the deal
            // and on a pass.
            ASSERT_FALSE(open.empty());
            const int v = open[rng() % open.size()];
            jsTrump trump = v;
            if (v == 6 || v == 7) trump = rng() % jsNumTrumpKinds;
            if (v == 8) trump = jsTrumpSlalomTop + rng() % 2;
            if (v == 9) trump = jsTrumpGustiTop + rng() % 2;
            // The mark comes before doTrump, which checks for it.
            marks[v][team] = true;
            r.doTrump(trump, v);
            RoundTally tally;
            // The model does not see the hands, so they can be dealt after the trump is chosen.
            playRandomRound(r, randomDeal(rng), rng, tally);
            if (HasFatalFailure()) return;
            expected[v][team] = r.fPointsPlayedRound[team];
            for (int w = 0; w < kMaxCoiffeurVariants; ++w)
                for (int t = 0; t < jsNumTeams; ++t)
                    EXPECT_EQ(r.coiffeurPoints[w][t], expected[w][t]);
            EXPECT_EQ(r.pointsPlayedGame[0] + r.pointsPlayedGame[1], 0); // no factors
            if (round < 2 * variants) {
                EXPECT_EQ(r.winner, jsNoTeam);
            }
            first = jsNextPlayer(r.roundStarter);
        }
        int total[jsNumTeams] = {0, 0};
        for (int v = 0; v < variants; ++v)
            for (int t = 0; t < jsNumTeams; ++t) total[t] += expected[v][t] * (v + 1);
        EXPECT_EQ(r.pointsTotalGame(0), total[0]);
        EXPECT_EQ(r.pointsTotalGame(1), total[1]);
        const jsTeam winner = total[0] == total[1] ? jsNoTeam : total[0] > total[1] ? 0 : 1;
        EXPECT_EQ(r.winner, winner);
    }
}

TEST(StrongRound, CoiffeurLastRoundDecidesByWeightedTotals) {
    struct Case {
        int team1Points; // booked on variant 0, weight 1
        jsTeam winner;
    };
    // Team 0 makes 157 with variant 7 (weight 8) in the last round: 1256.
    const Case cases[] = {{1256, jsNoTeam}, {1257, 1}, {1255, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team1Points);
        jsRules rules;
        rules.initCoiffeur8();
        bool marks[kMaxCoiffeurVariants][jsNumTeams] = {};
        for (int v = 0; v < 8; ++v) marks[v][0] = marks[v][1] = true;
        // Team 0 keeps one variant open so that doDeal accepts seat 0; the mark is set again
        // before doTrump, which requires it.
        marks[7][0] = false;
        StrongRound r(rules);
        r.coiffeurPlayed = marks;
        r.newGame();
        r.coiffeurPoints[0][1] = c.team1Points;
        // doDeal raises this to 16, twice the eight variants and so the last round, the point at
        // which the winner is decided.
        r.numRound = 15;
        r.doDeal(0);
        marks[7][0] = true;
        r.doTrump(jsTrumpTopDown, 7);
        playScript(r, seatZeroTakesAll());
        // 157 and no more, although seat 0 takes each trick: no match bonus is added under these
        // rules.
        EXPECT_EQ(r.coiffeurPoints[7][0], 157);
        EXPECT_EQ(r.coiffeurTotal(0), 1256);
        EXPECT_EQ(r.coiffeurTotal(1), c.team1Points);
        EXPECT_EQ(r.winner, c.winner);
        EXPECT_EQ(r.gamesWon[0] + r.gamesWon[1], c.winner == jsNoTeam ? 0 : 1);
    }
}

TEST(StrongRound, SidiContracts) {
    // A contract counts as made when the holder's team has at least that many trick points, so 257
    // is enough for 257; otherwise the other team is credited with it. In the seventh case team 1
    // makes 0 of 20, so team 0 has 1800 + 257 + 20 = 2077 against 2050 and wins. In the eighth
    // 1800 + 257 + 10 equals the 2067 of team 1, and nobody wins.
    struct Case {
        const char* name;
        int winPoints;
        jsPlayer holder;
        int contract;
        int factor;
        int prior[jsNumTeams]; // trick points of earlier rounds
        jsTeam credited;
        jsTeam winner;
    };
    // Team 0 takes every trick of the round: 157 and the match bonus, 257.
    const Case cases[] = {
        {"made", 2000, 0, 250, 1, {0, 0}, 0, jsNoTeam},
        {"made exactly, doubled", 2000, 2, 257, 2, {0, 0}, 0, jsNoTeam},
        {"failed by the other team", 2000, 1, 100, 1, {0, 0}, 0, jsNoTeam},
        {"failed", 2000, 0, 260, 1, {0, 0}, 1, jsNoTeam},
        {"made and won", 2000, 0, 250, 1, {1500, 0}, 0, 0},
        {"failed, the other team wins", 2000, 0, 300, 1, {0, 1990}, 1, 1},
        {"both past the target, the higher wins", 2000, 1, 20, 1, {1800, 2050}, 0, 0},
        {"equal totals past the target", 2000, 1, 10, 1, {1800, 2067}, 0, jsNoTeam},
        {"nobody reaches the target", 2000, 3, 200, 1, {0, 1900}, 0, jsNoTeam},
        {"no target", 0, 0, 250, 1, {5000, 0}, 0, jsNoTeam},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jsRules rules;
        rules.initSidi();
        rules.winPoints = c.winPoints;
        rules.numRounds = 10;
        StrongRound r(rules);
        r.newGame();
        for (int t = 0; t < jsNumTeams; ++t) {
            // The prior points are entered by hand, so the countdown must be set to match, or the
            // totals and the points needed would disagree from the start.
            r.pointsPlayedGame[t] = c.prior[t];
            r.fPointsNeeded[t] = c.winPoints == 0 ? 0 : c.winPoints - c.prior[t];
        }
        r.doDeal(3);
        r.fFirstPlayer = 0; // the contract holder leads in Sidi; here seat 0 leads
        r.doTrump(0);
        playScript(r, seatZeroTakesAll());
        EXPECT_EQ(r.winner, jsNoTeam); // Sidi decides only when the contract is settled
        r.settleSidi(c.contract, c.holder, c.factor);
        const int points = c.contract * c.factor;
        EXPECT_EQ(r.pointsSidiRound[c.credited], points);
        EXPECT_EQ(r.pointsSidiGame[c.credited], points);
        EXPECT_EQ(r.pointsSidiRound[1 - c.credited], 0);
        EXPECT_EQ(r.pointsRound(c.credited),
                  r.fPointsPlayedRound[c.credited] + r.pointsSuitedRound[c.credited] + points);
        const int played[jsNumTeams] = {257, 0};
        for (int t = 0; t < jsNumTeams; ++t) {
            const int total = c.prior[t] + played[t] + (t == c.credited ? points : 0);
            EXPECT_EQ(r.pointsTotalGame(t), total);
            EXPECT_EQ(r.fPointsNeeded[t], c.winPoints == 0 ? 0 : c.winPoints - total);
        }
        EXPECT_EQ(r.winner, c.winner);
        EXPECT_EQ(r.gamesWon[0] + r.gamesWon[1], c.winner == jsNoTeam ? 0 : 1);
    }
}

TEST(StrongRound, SuitsAllowedFollowsTheFourKings) {
    jsRules rules;
    rules.init();
    const StrongRound r(rules);
    EXPECT_TRUE(r.suitsAllowed());
    // The round refers to the caller's rules and does not copy them, so this change counts at
    // once. The rules must outlive the round.
    rules.valueOfSuitEquals[jsKing] = 0;
    EXPECT_FALSE(r.suitsAllowed());
    rules.initCoiffeur8();
    EXPECT_FALSE(r.suitsAllowed());
}

TEST(StrongRoundDeath, EventsOutOfOrder) {
    jsRules rules;
    rules.init();
    StrongRound r(rules);
    r.newGame();
    // Each EXPECT_DEATH runs its statement in a child process, so r stays as it was here and the
    // test can go on from the same state. The pattern is matched against the text of the failed
    // assertion.
    EXPECT_DEATH(r.doCard(0, 0), "fTrump != jsNoTrump");
    // newGame leaves fNumPlayed at -1 and the deal sets it to 0, which is why a trump before the
    // deal is refused.
    EXPECT_DEATH(r.doTrump(0), "fNumPlayed == 0");
    r.doDeal(1);
    EXPECT_DEATH(r.translateIn(0), "fTrump >= jsMinTrump");
    EXPECT_DEATH(r.translateOut(0), "fTrump >= jsMinTrump");
    EXPECT_EQ(r.pointsRound(0), 0);
    r.doTrump(jsNoTrump);
    // Under these rules the choice may be passed on only once in a round.
    EXPECT_DEATH(r.doTrump(jsNoTrump), "!shifted");
    EXPECT_DEATH(r.doTrump(10), "trump <= jsMaxTrumpPlus");
    EXPECT_DEATH(r.doTrump(-2), "trump >= jsMinTrump");
    EXPECT_DEATH(r.doTrump(jsTrumpSlalomTop), "trumpFactor");
    r.doTrump(1);
    EXPECT_DEATH(r.translateIn(36), "jsIsCard");
    // The pass did not move the lead: seat 1, the starter of the deal, still plays first, unlike
    // in Coiffeur.
    EXPECT_DEATH(r.doCard(0, 5), "seat == fFirstPlayer");
    EXPECT_DEATH(r.doCard(4, 5), "jsIsPlayer");
    EXPECT_DEATH(r.doCard(1, 36), "jsIsCard");
    EXPECT_DEATH(r.cardHistory(0), "i < fNumPlayed");
    r.doCard(1, 5);
    EXPECT_DEATH(r.doTrump(2), "fNumPlayed == 0");
    EXPECT_DEATH(r.doCard(3, 6), "seat == jsNextPlayer");
    EXPECT_DEATH(r.renumberSlalom(), "fTrump >= jsTrumpSlalomTop");
    EXPECT_DEATH(r.settleSidi(100, 0, 1), "isSidi");
    EXPECT_EQ(r.cardHistory(0), 5);
    EXPECT_EQ(r.playerHistory(0), 1);
    EXPECT_DEATH(r.cardHistory(1), "i < fNumPlayed");
    EXPECT_DEATH(r.cardHistory(-1), "i >= 0");
    EXPECT_DEATH(r.playerHistory(jsNumCards), "fNumPlayed == jsNumCards");
    r.doCard(2, 14);
    r.doCard(3, 23);
    r.doCard(0, 32);
    EXPECT_DEATH(r.doCard(0, 0), "seat == fTrickOwner");
    EXPECT_DEATH(r.addPlayedPoints(2, 10), "isTeam");
    EXPECT_DEATH(r.addStoeck(-1), "isTeam");
    EXPECT_DEATH(r.pointsTotalGame(2), "isTeam");
    EXPECT_DEATH(r.addSuits(4, StrongSuits()), "jsIsPlayer");

    StrongRound unbound;
    EXPECT_DEATH(unbound.newGame(), "rules != nullptr");
}

TEST(StrongRoundDeath, WinnerRules) {
    jsRules rules;
    rules.init();
    rules.winPoints = 0;
    rules.numRounds = 3;
    StrongRound r(rules);
    r.newGame();
    EXPECT_DEATH(r.testAndSetWinner(0), "winPoints != 0");
    rules.winPoints = 1000;
    r.newGame();
    EXPECT_DEATH(r.setWinner(0), "fPointsNeeded");
    // setWinner insists on both conditions, target reached and no winner yet, while
    // testAndSetWinner simply returns when a winner is already set.
    r.fPointsNeeded[0] = 0;
    r.setWinner(0);
    EXPECT_EQ(r.gamesWon[0], 1);
    EXPECT_DEATH(r.setWinner(0), "winner == jsNoTeam");
    r.testAndSetWinner(0); // a winner already set stays
    EXPECT_EQ(r.gamesWon[0], 1);
}

TEST(StrongRoundDeath, RenumberingOnlyBetweenTricks) {
    const jsRules rules = everyKindRules();
    StrongRound r(rules);
    r.newGame();
    r.doDeal(0);
    r.doTrump(jsTrumpSlalomTop);
    EXPECT_DEATH(r.renumberSlalom(), "fNumPlayed >= 4");
    const std::vector<int> cards = seatZeroTakesAll();
    // Six cards are one full trick, after which playScript has turned the numbering, and two cards
    // of the next.
    playScript(r, std::vector<int>(cards.begin(), cards.begin() + 6));
    EXPECT_DEATH(r.renumberSlalom(), "fNumPlayed % 4 == 0");
    playScript(r, std::vector<int>(cards.begin() + 6, cards.end()));
    EXPECT_DEATH(r.renumberSlalom(), "kLastTrickFirstCard");
}

TEST(StrongRoundDeath, RoundPointsMustAddUp) {
    const jsRules rules = everyKindRules();
    StrongRound r(rules);
    r.newGame();
    r.doDeal(0);
    r.doTrump(jsTrumpTopDown);
    std::vector<int> cards = seatZeroTakesAll();
    cards[16] = cards[0]; // the ten of colour 0 replaced by a six played before
    // The repeated six counts 0 where the ten counted 10, so the round ends 10 points short, which
    // is noticed only with the last card. The failing run happens in a child process, so r still
    // stands before the first card and can play the script again below.
    EXPECT_DEATH(playScript(r, cards), "jsCardPointsPerRound");
    playScript(r, std::vector<int>(cards.begin(), cards.begin() + 35));
    EXPECT_DEATH(r.settleSidi(0, 0, 1), "isSidi");
}

TEST(StrongRoundDeath, SidiSettlesOnlyAfterTheLastCard) {
    jsRules rules;
    rules.initSidi();
    StrongRound r(rules);
    r.newGame();
    r.doDeal(0);
    r.doTrump(2);
    EXPECT_DEATH(r.settleSidi(100, 0, 1), "fNumPlayed == jsNumCards");
    // With trump 2 each trick goes to whoever plays its third card, not to seat 0. nextSeat
    // follows the lead, so the script still runs through, and 36 different cards give the full
    // points of a round.
    playScript(r, seatZeroTakesAll());
    EXPECT_DEATH(r.settleSidi(100, 4, 1), "jsIsPlayer");
    EXPECT_DEATH(r.doCard(0, 0), "fNumPlayed < jsNumCards");
}
