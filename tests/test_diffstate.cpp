/*
 * Checks a card numbering in which trumps take 0 to 8 and the plain colours fill the blocks of
 * nine after them, then the trick play that runs on those numbers. Hand-worked cases pin the
 * mapping, its lookup tables, the order of legal cards and the bookkeeping of two tricks. The last
 * test plays seeded random rounds through diffState and diffGame side by side and compares them
 * card by card. A diffState must go through init and newRound before cards are converted, because
 * the mapping depends on the trump of the round.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "CardNames.h"
#include "diffGame.h"
#include "diffState.h"

using namespace cardnames;

namespace {

// The round is already open on return, which is why TrickBookkeeping finds fRoundCount at 1 before
// its first card.
diffState stateWithTrump(int trump) {
    diffState s;
    s.init(diffRules(), 0);
    s.newRound(trump);
    return s;
}

// Keeps the list's order, so comparisons also check the order in which cards were produced.
// Entries past num are left out.
std::vector<int> cardsOf(const CardList& list) {
    return std::vector<int>(list.cards, list.cards + list.num);
}

// A hand can have gaps between its cards, so empty slots are skipped. Sorting makes two hands
// equal when they hold the same cards in different slots.
std::vector<int> sortedCards(const jsHand& hand) {
    std::vector<int> v;
    for (int c : hand.cards)
        if (c != jsNoCard) v.push_back(c);
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

// ---- numbering ----

TEST(DiffNumbering, NamedCardsUnderTrumpTwo) {
    const diffState s = stateWithTrump(Schilte);
    struct Case {
        jsCard absolute;
        int normalised;
    };
    // In trump the Under, nine and ace take 8, 7 and 6, and the others close up below them, so the
    // ten drops from rank 4 to 3. Plain colours are block start plus rank: RU is 27 + 5 = 32.
    const Case cases[] = {
        {SU, 8},  {S9, 7}, {SA, 6},  {S6, 0},  {S10, 3}, {LA, 17},
        {R6, 27}, {L6, 9}, {E6, 18}, {EA, 26}, {RU, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.absolute);
        EXPECT_EQ(toNormalised(s, c.absolute), c.normalised);
        EXPECT_EQ(toAbsolute(s, c.normalised), c.absolute);
    }
    EXPECT_EQ(toNormalised(s, jsNoCard), -1);
}

TEST(DiffNumbering, RoundTripEveryCardAndTrump) {
    for (int trump = 0; trump < jsNumColors; trump++) {
        const diffState s = stateWithTrump(trump);
        bool hit[jsNumCards] = {};
        for (jsCard c = 0; c < jsNumCards; c++) {
            SCOPED_TRACE(testing::Message() << "trump " << trump << " card " << c);
            const int n = toNormalised(s, c);
            // Must stop the test on failure, because n indexes hit on the next line.
            ASSERT_TRUE(n >= 0 && n < jsNumCards);
            // With 36 results in range and none repeated, the mapping is a permutation for this
            // trump.
            EXPECT_FALSE(hit[n]);
            hit[n] = true;
            EXPECT_EQ(toAbsolute(s, n), c);
            // Trumps are exactly 0..8, and a plain colour keeps its rank.
            EXPECT_EQ(n <= 8, jsColorOf(c) == trump);
            if (jsColorOf(c) != trump) {
                EXPECT_EQ(n % 9, jsRankOf(c));
            }
            // The points table needs no trump argument, since the normalised number already tells
            // whether the card is a trump.
            EXPECT_EQ(diffCardPoints[n], cardPoints(c, trump));
        }
    }
}

TEST(DiffNumbering, HigherNumberIsStrongerWithinAColour) {
    for (int trump = 0; trump < jsNumColors; trump++) {
        const diffState s = stateWithTrump(trump);
        for (jsCard a = 0; a < jsNumCards; a++)
            for (jsCard b = 0; b < jsNumCards; b++) {
                if (a == b || jsColorOf(a) != jsColorOf(b)) continue;
                const int color = jsColorOf(a);
                // Each card's own colour is passed as the colour led, so plain cards are ranked as
                // followers. This lets a trick compare two cards of one colour by number alone.
                EXPECT_EQ(toNormalised(s, a) > toNormalised(s, b),
                          cardStrength(a, color, trump) > cardStrength(b, color, trump))
                    << trump << " " << a << " " << b;
            }
    }
}

TEST(DiffNumbering, Tables) {
    int64_t total = 0;
    for (int c = 0; c < jsNumCards; c++) {
        EXPECT_EQ(diffColorOfCard[c], colorOf(c));
        EXPECT_EQ(cardOf(colorOf(c), c % 9), c);
        total += diffCardPoints[c];
        // The row is the colour led. The trump Under is exempt even in its own row:
        // mustFollow[0][8] is false, so a hand whose sole trump is the Under need not play it.
        for (int row = 0; row < jsNumColors; row++)
            EXPECT_EQ(mustFollow[row][c], colorOf(c) == row && c != diffTrumpUnder) << row << c;
    }
    EXPECT_EQ(total, 152);
    for (int r = 0; r < jsNumRanks; r++) {
        // Checked in both directions, so the two tables must be exact inverses.
        EXPECT_EQ(diffNormalisedToTrumpRank[diffTrumpRankToNormalised[r]], r);
        EXPECT_EQ(diffTrumpRankToNormalised[diffNormalisedToTrumpRank[r]], r);
    }
    EXPECT_EQ(diffTrumpRankToNormalised[jsUnder], diffTrumpUnder);
    EXPECT_EQ(diffTrumpRankToNormalised[jsNine], 7);
}

TEST(DiffNumbering, HandConversion) {
    const diffState s = stateWithTrump(Rose);
    jsHand hand;
    hand.clear();
    hand.cards[0] = RU;
    hand.cards[4] = E6;
    hand.cards[11] = LA;
    const CardList list = toNormalised(s, hand);
    // The gaps are closed but slot order is kept: slots 0, 4 and 11 become entries 0, 1 and 2,
    // unsorted.
    EXPECT_EQ(cardsOf(list), (std::vector<int>{8, 27, 26}));
    EXPECT_EQ(sortedCards(toAbsolute(s, list)), sortedCards(hand));
}

TEST(DiffNumberingDeath, OutOfRange) {
    // The second argument is matched against the text the dying process prints, so rewording the
    // asserted condition breaks these tests.
    EXPECT_DEATH(colorOf(36), "card < jsNumCards");
    EXPECT_DEATH(colorOf(-1), "0 <= card");
    EXPECT_DEATH(cardOf(4, 0), "color < jsNumColors");
    // Rank 9 of colour 0 would otherwise run into number 9, the first card of the next colour.
    EXPECT_DEATH(cardOf(0, 9), "rank < jsNumRanks");
    const diffState s = stateWithTrump(0);
    EXPECT_DEATH(toAbsolute(s, 36), "card < jsNumCards");
}

// ---- legality ----

TEST(DiffLegal, Cases) {
    struct Case {
        const char* name;
        std::vector<int> trick; // normalised cards already in the trick, seats 0.. in order
        std::vector<int> hand;
        std::vector<int> legal; // in computeLegal's order
    };
    // A free choice returns the hand in its own order. A restricted one lists followers in reverse
    // hand order, then the allowed trumps: after 10 and 5, the hand 2, 6, 12, 30 gives 12 and then
    // 6, because 2 is below the 5.
    const Case cases[] = {
        {"empty trick: the whole hand", {}, {3, 12, 30}, {3, 12, 30}},
        {"trump led, only the Under: anything", {2}, {8, 12, 30}, {8, 12, 30}},
        {"trump led, a trump besides the Under: trumps", {2}, {8, 1, 30}, {1, 8}},
        {"cannot follow, trump in the trick: anything, a lower trump too",
         {10, 5},
         {2, 20, 30},
         {2, 20, 30}},
        {"can follow: colour and higher trumps, no lower trump", {10, 5}, {2, 6, 12, 30}, {12, 6}},
        {"can follow, no trump in the trick: every trump", {10, 13}, {0, 11, 30}, {11, 0}},
        {"follows in reverse hand order", {19}, {18, 30, 26, 20}, {20, 26, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        diffState s = stateWithTrump(0);
        for (size_t i = 0; i < c.trick.size(); i++) s.playCard(int(i), c.trick[i]);
        CardList hand;
        for (int card : c.hand) addCard(hand, card);
        CardList legal;
        computeLegal(s, legal, hand);
        EXPECT_EQ(cardsOf(legal), c.legal);
        // This comparison is sensitive to order, so a new row that allows the whole hand in a
        // different order would count as restricted here.
        EXPECT_EQ(mayPlayAny(hand, s.fNumPlayed, 4, s.fLeadColor), c.legal == c.hand);
    }
}

TEST(DiffLegalDeath, EmptyResult) {
    const diffState s = stateWithTrump(0);
    CardList legal;
    EXPECT_DEATH(computeLegal(s, legal, CardList{}), "legal.num > 0");
}

// ---- the state ----

TEST(DiffState, TrickBookkeeping) {
    diffState s = stateWithTrump(0);
    EXPECT_EQ(s.fRoundCount, 1);
    // A trick of four cards without points still counts as taken.
    s.playCard(2, 9);
    s.playCard(3, 10);
    EXPECT_EQ(s.fTrickPos, 2);
    EXPECT_EQ(s.fBestPlayer, 3);
    s.playCard(0, 18);
    EXPECT_EQ(s.fBestPlayer, 3); // another colour never takes the lead
    s.playCard(1, 11);
    // The fourth card closes the trick and resets the position, while fBestPlayer still names the
    // winner until the next trick starts.
    EXPECT_EQ(s.fTrickPos, 0);
    EXPECT_EQ(s.fBestPlayer, 1);
    EXPECT_EQ(s.fPoints[1], 0);
    EXPECT_TRUE(s.fWonTrick[1]);
    EXPECT_FALSE(s.fWonTrick[3]);
    EXPECT_EQ(s.fLastPlayer, 1);
    // A trump takes a plain colour, and a higher trump takes the trump.
    s.playCard(1, 35);
    s.playCard(2, 0);
    s.playCard(3, 1);
    s.playCard(0, 34);
    EXPECT_EQ(s.fBestPlayer, 3);
    // The ace (35) brings 11 and the king (34) brings 4. The two low trumps add nothing.
    EXPECT_EQ(s.fPoints[3], 11 + 4);
    s.newRound(2);
    EXPECT_EQ(s.fRoundCount, 2);
    EXPECT_EQ(s.fNumPlayed, 0);
    EXPECT_FALSE(s.fWonTrick[1]);
    EXPECT_EQ(s.fPoints[3], 0);
    EXPECT_EQ(s.fTrump, 2);
}

TEST(DiffStateDeath, CardOutOfRange) {
    diffState s = stateWithTrump(0);
    EXPECT_DEATH(s.playCard(0, 36), "card < jsNumCards");
}

// Random legal rounds: the normalised account agrees with the absolute game
// record on legality, winners, points (157 a round) and penalties.
TEST(DiffState, AgreesWithTheGameRecord) {
    // The fixed seed makes a failure repeatable, though std::shuffle may deal differently under
    // another standard library.
    std::mt19937 rng(11);
    for (int game = 0; game < 20; game++) {
        diffRules rules;
        rules.openCalls = game % 2 == 0;
        rules.callBonus = true;
        rules.bonus = 10;
        rules.bonusNullTrick = 15;
        rules.numRounds = 3;
        diffGame record;
        record.init(rules, game % 4);
        diffState state;
        state.init(record.rules, game % 4);
        for (int r = 0; r < rules.numRounds; r++) {
            ASSERT_TRUE(record.startNewRound());
            const int trump = int(rng() % 4);
            int deck[jsNumCards];
            for (int i = 0; i < jsNumCards; i++) deck[i] = i;
            std::shuffle(deck, deck + jsNumCards, rng);
            // Has to come before the deal, since the hands are converted with this round's trump.
            state.newRound(trump);
            CardList hands[jsNumPlayers];
            for (int p = 0; p < jsNumPlayers; p++) {
                jsHand hand;
                hand.clear();
                for (int i = 0; i < jsNumHandCards; i++) hand.cards[i] = deck[9 * p + i];
                ASSERT_TRUE(record.canDeal(p, hand, trump));
                record.deal(p, hand, trump);
                hands[p] = toNormalised(state, hand);
            }
            int calls[jsNumPlayers];
            int64_t calls64[jsNumPlayers];
            for (int p = 0; p < jsNumPlayers; p++) {
                // Zero is drawn about a third of the time, far more often than an even draw from 0
                // to 79 would give.
                calls[p] = int(rng() % 3 == 0 ? 0 : rng() % 80);
                calls64[p] = calls[p];
                record.setCall(p, calls[p]);
            }
            for (int k = 0; k < jsNumCards; k++) {
                const jsPlayer p = record.getPlayer();
                ASSERT_TRUE(jsIsPlayer(p));
                jsHand legalAbs;
                record.getLegalHand(legalAbs);
                CardList legal;
                computeLegal(state, legal, hands[p]);
                // Compared as sets, because the two sides need not list the legal cards in the
                // same order.
                EXPECT_EQ(sortedCards(toAbsolute(state, legal)), sortedCards(legalAbs));
                // The modulo relies on computeLegal never returning an empty list.
                const int n = legal.cards[rng() % legal.num];
                const jsCard c = toAbsolute(state, n);
                ASSERT_TRUE(record.canPlayCard(p, c));
                record.playCard(p, c);
                CardList::removeCard(hands[p], n);
                state.playCard(p, n);
                // The state closes a trick by itself, but the record needs explicit calls. The
                // winner is compared between endTrick and startNewTrick, while numTricks - 1 is
                // the trick just finished and fBestPlayer is still its winner.
                if (state.fTrickPos == 0) {
                    ASSERT_TRUE(record.canEndTrick());
                    record.endTrick();
                    const diffRound& round = record.getRound();
                    EXPECT_EQ(round.trickWinner[round.numTricks - 1], state.fBestPlayer);
                    record.startNewTrick();
                }
            }
            const diffRound& round = record.getRound();
            int64_t sum = 0;
            int diffs[jsNumPlayers];
            for (int p = 0; p < jsNumPlayers; p++) {
                EXPECT_EQ(round.points[p], state.fPoints[p]);
                EXPECT_EQ(round.wonTrick(p), state.fWonTrick[p]);
                sum += state.fPoints[p];
                // Computed from the local calls, independently of those stored in the record.
                diffs[p] = int(state.penaltyOf(p, calls64));
            }
            // The cards themselves are worth 152, as the Tables test shows, so 5 points of a round
            // come from outside the card values.
            EXPECT_EQ(sum, 157);
            for (int p = 0; p < jsNumPlayers; p++) record.setCall(p, calls[p]);
            for (int p = 0; p < jsNumPlayers; p++)
                EXPECT_EQ(diffs[p], round.penaltyOf(p, record.rules));
            ASSERT_TRUE(record.canEndRound(calls, diffs));
            record.endRound(calls, diffs);
            // The loop moves the state's first player on by hand, using the record's seat order,
            // so that both sides enter the next round alike.
            state.firstPlayer = record.rules.next[state.firstPlayer];
        }
    }
}
