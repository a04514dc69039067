/*
 * Tests the referee of Schieber, Coiffeur and Sidi games by what it sends and by which answers it
 * takes. The small rule functions feed two kinds of table: seeded computer seats that play whole
 * games, and silent seats for which a test gives the answers itself. A recording listener keeps
 * the messages, which are walked by checkOrder or compared as a transcript. The replay tests cut
 * or damage the record of a played game and hand it to a second table with the same seeds, which
 * has to arrive at the same transcript.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GamePosition.h"
#include "Hands.h"
#include "RefereeHarness.h"
#include "SchieberMessage.h"
#include "SchieberTableManager.h"
#include "ScriptedSeat.h"
#include "jsTrick.h"

namespace {

jsRules schieberRules() {
    jsRules r;
    r.init();
    return r;
}

// A factor of 0 rules a trump kind out, so setting all factors to 1 brings in kinds that the plain
// Schieber rules refuse, such as trump 6.
jsRules allKindsRules() {
    jsRules r;
    r.init();
    for (int& f : r.trumpFactor) f = 1;
    r.winPoints = 1500;
    return r;
}

jsRules dornettaRules() {
    jsRules r;
    r.init();
    r.velmora = false;
    return r;
}

// A winPoints of 0 means that there is no target: the game runs for numRounds rounds, whatever the
// totals are.
jsRules fixedRoundsRules() {
    jsRules r;
    r.init();
    r.winPoints = 0;
    r.numRounds = 4;
    return r;
}

// With skipLastRound the game stops after the trick that reaches 1000 points, in the middle of a
// round if need be.
jsRules skipRules() {
    jsRules r;
    r.init();
    r.winPoints = 1000;
    r.skipLastRound = true;
    return r;
}

jsRules coiffeur8Rules() {
    jsRules r;
    r.initCoiffeur8();
    return r;
}

jsRules coiffeur10Rules() {
    jsRules r;
    r.initCoiffeur10();
    return r;
}

jsRules sidiRules() {
    jsRules r;
    r.initSidi();
    return r;
}

jsRules variantRules() {
    jsRules r;
    r.initSchieberVariant();
    return r;
}

struct RulesCase {
    const char* name;
    jsRules (*make)();
};

const RulesCase rulesCases[] = {
    {"Schieber", schieberRules},        {"all trump kinds", allKindsRules},
    {"Dornetta order", dornettaRules},  {"fixed rounds", fixedRoundsRules},
    {"skip last round", skipRules},     {"Coiffeur 8", coiffeur8Rules},
    {"Coiffeur 10", coiffeur10Rules},   {"Sidi", sidiRules},
    {"Schieber variant", variantRules},
};

// The cast is unchecked, so the message must be a notifySuits. A Stöck is recognised by its length
// of 2; shown together with a Weis it is not alone in the list, and the answer is false.
bool isLoneStoeck(const SchieberMessage* msg) {
    const auto& m = static_cast<const SchieberMessageNotifySuits&>(*msg);
    return m.suits.numSuits == 1 && m.suits.suits[0].length == 2;
}

// Walks a listener's transcript through the message order of a game; the
// empty text when it fits.
std::string checkOrder(const RecordingListener& l, const jsRules& rules) {
    const std::size_t n = l.size();
    std::size_t i = 0;
    // Past the end this gives noMessage, which matches none of the expected types, so a missing
    // message fails a type check just as a wrong one does.
    auto type = [&](std::size_t k) { return k < n ? l.message(k)->type : noMessage; };
    auto where = [&](const char* what) { return std::string(what) + " at " + std::to_string(i); };
    if (type(i++) != notifyNewGame) return where("no newGame first");
    int wins = 0;
    for (;;) {
        if (type(i++) != notifyNewRound) return where("newRound expected");
        const int first = static_cast<const SchieberMessageNotifyDeal*>(l.message(i))->player;
        // The seat of the first deal sets the order for the others: starting from seat 2 it must
        // be 2, 3, 0, 1.
        for (int d = 0; d < 4; d++, i++) {
            if (type(i) != notifyDeal) return where("deal expected");
            if (static_cast<const SchieberMessageNotifyDeal*>(l.message(i))->player !=
                (first + d) % 4)
                return where("deals out of turn");
        }
        while (type(i) == notifyShift || type(i) == notifyTrump) i++;
        bool gameOver = false;
        if (type(i) == notifyEndRound) {
            // A void Sidi round.
            if (!rules.isSidi()) return where("round without cards");
            i++;
        } else {
            for (int cards = 0; cards < 36 && !gameOver;) {
                while (type(i) == notifySuitValue) {
                    // The count is 4 once the first trick is complete; from then on no value may
                    // be named.
                    if (cards > 3) return where("suitValue after the first trick");
                    i++;
                }
                while (type(i) == notifySuits) {
                    // The count is 3 just before the last card of the first trick, the one moment
                    // for showing Weis. A Stöck on its own may come before any card.
                    if (!isLoneStoeck(l.message(i)) && cards != 3)
                        return where("Weis shown away from the fourth card");
                    i++;
                }
                if (type(i++) != notifyCard) return where("card expected");
                cards++;
                if (cards % 4 != 0) continue;
                if (type(i++) != notifyEndTrick) return where("endTrick expected");
                // A trick can reach the target, so the win may come here, ahead of endRound or,
                // with skipLastRound, directly ahead of endGame.
                if (type(i) == notifyWin) {
                    wins++;
                    i++;
                }
                // Cut short inside the round.
                if (type(i) == notifyEndGame && cards < 36) {
                    if (!rules.skipLastRound) return where("game ends inside a round");
                    gameOver = true;
                }
            }
            // A round cut short has no endRound; one with all 36 cards needs it, even when the
            // game ends there.
            if (!gameOver && type(i++) != notifyEndRound) return where("endRound expected");
        }
        if (type(i) == notifyWin) {
            // Only a game that ran out of rounds is decided here.
            wins++;
            i++;
        }
        if (type(i) == notifyEndGame) break;
    }
    if (i != n - 1) return where("messages after endGame");
    // A win is accepted in two places above, after a trick and after a round. The count makes sure
    // that a game does not use both, or one of them twice.
    if (wins > 1) return "more than one notifyWin";
    return "";
}

TEST(SchieberReferee, WholeGamesKeepTheMessageOrderAndAgreeWithTheSeats) {
    for (const RulesCase& c : rulesCases) {
        for (uint64_t seed = 1; seed <= 4; seed++) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            const jsRules rules = c.make();
            RandomTable table(seed * 77);
            table.start(rules, int(seed % 4), seed);
            ASSERT_TRUE(table.run());
            EXPECT_EQ(checkOrder(table.listener, rules), "");

            // The referee's own model is the reference. The seats keep records of their own, so
            // the two counts check each other.
            const StrongRound& model = table.referee->getRound();
            for (int p = 0; p < 4; p++) {
                const jsGame& g = table.seats[p]->game();
                EXPECT_EQ(g.numRounds, model.numRound);
                for (int t = 0; t < 2; t++) {
                    if (rules.isCoiffeur()) {
                        int sum = 0;
                        // All ten variant slots are added up, under the eight-variant rules as
                        // well, so a value in an unused slot would show as a wrong sum.
                        for (int v = 0; v < 10; v++) sum += g.coiffeurPoints[v][t];
                        EXPECT_EQ(sum, model.coiffeurTotal(t));
                    } else {
                        EXPECT_EQ(g.points[t], model.pointsTotalGame(t)) << "seat " << p;
                    }
                }
            }
            if (rules.isCoiffeur()) {
                // Both teams play each variant once, which makes 16 rounds for eight variants and
                // 20 for ten.
                EXPECT_EQ(model.numRound, 2 * rules.coiffeurVariants());
            }
            if (rules.winPoints == 0 && !rules.isCoiffeur()) {
                EXPECT_EQ(model.numRound, rules.numRounds);
            }
            const auto* win = table.listener.lastOf<SchieberMessageNotifyWin>(notifyWin);
            if (rules.winPoints > 0) {
                ASSERT_NE(win, nullptr);
                EXPECT_EQ(win->team, model.winner);
                EXPECT_GE(model.pointsTotalGame(win->team), rules.isSidi() ? 0 : rules.winPoints);
            }
        }
    }
}

// Cards of the record before the position.
int cardsBefore(const jsGame& record, const GamePosition& pos) {
    int n = 0;
    // Earlier rounds are counted from their tricks, as a round may hold fewer than 36 cards.
    // Inside the current round four cards a trick are enough: after one full round, trick 2 and
    // card 3 give 36 + 8 + 3 = 47.
    for (int r = 0; r < pos.round; r++)
        for (int t = 0; t < record.rounds[r].numTricks; t++)
            n += record.rounds[r].tricks[t].getNumCards();
    return n + 4 * pos.trick + pos.card;
}

// A position of a played game: the record cut there and replayed by a
// fresh referee, then played on live by the same seats, gives the same
// messages and leaves the generator in the same state.
TEST(SchieberReferee, ReplayOfTheRecordCutAtEveryPositionRepeatsTheGame) {
    const RulesCase cases[] = {
        {"Schieber", schieberRules},
        {"all trump kinds", allKindsRules},
        {"skip last round", skipRules},
        {"Coiffeur 10", coiffeur10Rules},
        {"Sidi", sidiRules},
        {"Schieber variant", variantRules},
    };
    for (const RulesCase& c : cases) {
        const uint64_t seed = 11;
        SCOPED_TRACE(c.name);
        const jsRules rules = c.make();
        // Both tables get player seed 5, so their computer seats choose alike; without that the
        // transcripts could not be compared.
        RandomTable live(5, true);
        live.start(rules, 2, seed);
        ASSERT_TRUE(live.run());
        const std::vector<std::string> expected = transcript(live.listener);
        // The user's seat sees all hands; its record is what a saved game holds.
        const jsGame& record = live.seats[0]->game();

        GamePosition pos;
        pos.reset();
        GamePosition end;
        end.setToEnd(&record);
        RandomTable again(5, true);
        // A continue in this loop goes to its condition, so stepForward still runs for a position
        // that is passed over. With end.round at 10, rounds 3 to 8 are tried at their start alone.
        do {
            // Every card of the first three and the last two rounds, the start of the others.
            if (pos.round >= 3 && pos.round < end.round - 1 && (pos.trick != 0 || pos.card != 0))
                continue;
            SCOPED_TRACE("position " + std::to_string(pos.round) + " " + std::to_string(pos.trick) +
                         " " + std::to_string(pos.card));
            // The record belongs to the live seat and is needed whole for the next position, so a
            // clone is truncated.
            std::unique_ptr<Game> cut = record.clone();
            cut->truncate(pos);
            again.clear();
            ASSERT_TRUE(again.replay(*cut, seed));
            // The replay reaches the cut; inside a first trick the Weis are not
            // recorded yet, so it may end at the first Weis question.
            const int replayed = int(again.listener.countOf(notifyCard));
            if (replayed != cardsBefore(record, pos)) {
                EXPECT_TRUE(pos.trick == 0 && pos.card > 0);
                EXPECT_GE(replayed, cardsBefore(record, {pos.round, 0, 0}));
                EXPECT_EQ(again.referee->getState(), waitingForSuits);
            }
            // The end is judged by card counts and not by comparing positions, so a position with
            // all cards before it counts as the end however it is written.
            EXPECT_EQ(again.referee->isFinished(),
                      cardsBefore(record, pos) == cardsBefore(record, end));
            ASSERT_TRUE(again.run());
            ASSERT_EQ(transcript(again.listener), expected);
            // The generator is compared too, since an equal transcript would not show a draw too
            // many after the last deal.
            ASSERT_EQ(again.referee->getSeed(), live.referee->getSeed());
        } while (pos.stepForward(record));
    }
}

// Numbers the deck from 0 to 35: card(1, 5) is 1 * 9 + 5 = 14 and card(3, 8) is 35. In these tests
// rank 0 is the six, 5 the Under, 6 the Ober, 7 the King and 8 the Ace, and trumps 0 to 3 are the
// colours themselves.
constexpr int card(int color, int rank) {
    return color * 9 + rank;
}

// Rules without Weis in which every trump kind counts once.
jsRules plainRules() {
    jsRules r;
    r.init();
    // The call names the base class, so it sets the Weis part of the rules alone. It follows
    // init() so that it has the last word.
    r.SuitRules::init(false);
    for (int& f : r.trumpFactor) f = 1;
    return r;
}

// A first round with the trump set and the first cards of trick 0 played from
// seat 0 on; seat k = trick.size() holds `hand`, the others the rest of the deck.
std::unique_ptr<jsGame> firstTrickRecord(const jsRules& rules, int trump,
                                         const std::vector<int>& trick,
                                         const std::vector<int>& hand) {
    // One digit per card names its holder and '?' means not given yet; the 37th byte ends the
    // string.
    char owners[37] = {};
    for (int c = 0; c < 36; c++) owners[c] = '?';
    // The seat after the last card played gets the fixed hand. That hand must have nine cards and
    // share none with trick, so that exactly 27 cards remain for the other three seats, nine each.
    const int k = int(trick.size());
    for (int c : hand) owners[c] = char('0' + k);
    for (int p = 0; p < k; p++) owners[trick[p]] = char('0' + p);
    int count[4] = {0, 0, 0, 0};
    for (int c = 0; c < 36; c++)
        if (owners[c] != '?') count[owners[c] - '0']++;
    // The rest goes in card order to the lowest seat with room. Take trick {9} and a hand of 0, 1,
    // 2, 14, 18, 19, 20, 27 and 28 for seat 1: seat 0 already has card 9 and gets 3 to 8, 10 and
    // 11; then seat 2 is filled, and seat 3 after it.
    for (int c = 0, p = 0; c < 36; c++) {
        if (owners[c] != '?') continue;
        while (p == k || count[p] == 9) p++;
        owners[c] = char('0' + p);
        count[p]++;
    }
    auto record = recordOfDeal(rules, 0, owners, trump);
    for (int p = 0; p < k; p++) record->getRound().tricks[0].cards[p] = trick[p];
    return record;
}

struct LegalCase {
    const char* name;
    int trump;
    std::vector<int> trick; // from seat 0 on
    std::vector<int> hand;  // of the next seat
    int numLegal;
};

// The Under decides several cases. As the single trump it need not be played when trump is led, so
// all nine cards are allowed; with a second trump beside it, those two are and the other seven are
// not. In the over-trump case the trick holds the trump Ober, card(1, 6): the Under beats it and
// card(1, 2) does not, so together with the card that follows two are allowed. Each hand has nine
// cards, as firstTrickRecord needs.
const LegalCase legalCases[] = {
    {"trump led, only the Under as trump: all",
     1,
     {card(1, 0)},
     {card(1, 5), card(0, 0), card(0, 1), card(0, 2), card(2, 0), card(2, 1), card(2, 2),
      card(3, 0), card(3, 1)},
     9},
    {"trump led, Under and one more trump: both trumps",
     1,
     {card(1, 0)},
     {card(1, 5), card(1, 8), card(0, 0), card(0, 1), card(0, 2), card(2, 0), card(2, 1),
      card(2, 2), card(3, 0)},
     2},
    {"trump 0 led with its Ace, only the Under: all",
     0,
     {card(0, 8)},
     {card(0, 5), card(1, 0), card(1, 1), card(1, 2), card(2, 0), card(2, 1), card(2, 2),
      card(3, 0), card(3, 1)},
     9},
    {"cannot follow, lower trump than the trick's: no under-trumping",
     1,
     {card(0, 4), card(1, 7)},
     {card(1, 2), card(2, 0), card(2, 1), card(2, 2), card(2, 3), card(2, 4), card(3, 0),
      card(3, 1), card(3, 2)},
     8},
    {"cannot follow, nothing but trumps: all",
     1,
     {card(0, 4)},
     {card(1, 0), card(1, 1), card(1, 2), card(1, 3), card(1, 4), card(1, 5), card(1, 6),
      card(1, 7), card(1, 8)},
     9},
    {"can follow, may trump a trick without trump",
     1,
     {card(0, 4)},
     {card(0, 0), card(1, 3), card(2, 0), card(2, 1), card(2, 2), card(2, 3), card(2, 4),
      card(2, 5), card(2, 6)},
     2},
    {"can follow, may over-trump but not under-trump",
     1,
     {card(0, 4), card(1, 6)},
     {card(0, 0), card(1, 2), card(1, 5), card(2, 0), card(2, 1), card(2, 2), card(2, 3),
      card(2, 4), card(2, 5)},
     2},
    {"top-down: follow",
     4,
     {card(0, 4)},
     {card(0, 0), card(1, 0), card(1, 1), card(1, 2), card(1, 3), card(2, 0), card(2, 1),
      card(2, 2), card(2, 3)},
     1},
    {"bottom-up, cannot follow: all",
     5,
     {card(2, 8)},
     {card(0, 0), card(0, 1), card(0, 2), card(1, 0), card(1, 1), card(1, 2), card(3, 0),
      card(3, 1), card(3, 2)},
     9},
    {"Slalom: follow",
     6,
     {card(3, 3), card(3, 2)},
     {card(3, 1), card(0, 0), card(0, 1), card(1, 0), card(1, 1), card(2, 0), card(2, 1),
      card(2, 2), card(2, 3)},
     1},
    {"Gusti from the bottom, fourth seat: follow",
     9,
     {card(1, 3), card(1, 0), card(0, 0)},
     {card(1, 8), card(1, 7), card(0, 1), card(0, 2), card(2, 0), card(2, 1), card(2, 2),
      card(2, 3), card(3, 0)},
     2},
    {"leading: all",
     2,
     {},
     {card(0, 0), card(0, 8), card(1, 0), card(1, 8), card(2, 0), card(2, 8), card(3, 0),
      card(3, 5), card(3, 8)},
     9},
};

// The referee takes exactly the cards that getLegal allows.
TEST(SchieberReferee, TakesTheCardsThatGetLegalAllows) {
    const jsRules rules = plainRules();
    SilentTable table;
    for (const LegalCase& c : legalCases) {
        SCOPED_TRACE(c.name);
        const auto record = firstTrickRecord(rules, c.trump, c.trick, c.hand);
        const int seat = int(c.trick.size());
        const jsHand hand = handOf(c.hand);
        jsHand legal;
        getLegal(hand, legal, c.trump, record->getRound().tricks[0]);
        // Holds getLegal to a number of its own. Without it, a mistake that getLegal and the
        // referee share would pass the comparison below.
        EXPECT_EQ(legal.getNumCards(), c.numLegal);
        for (int x : c.hand) {
            SCOPED_TRACE("card " + std::to_string(x));
            // A card that is taken moves the game on, so the position is set up again for each
            // card.
            table.replay(*record);
            ASSERT_EQ(table.referee->getState(), waitingForCard);
            ASSERT_EQ(table.referee->getActivePlayer(), seat);
            EXPECT_EQ(table.answer(SchieberMessageNotifyCard(seat, x), seat),
                      legal.containsCard(x));
        }
    }
}

// The seed has to be set before startGame, which deals the first hands. Seat 0 is then the one
// asked for a trump.
void startSchieber(SilentTable& t) {
    t.referee->setSeed(3);
    t.referee->startGame(schieberRules(), 0);
}

void startSidi(SilentTable& t) {
    t.referee->setSeed(3);
    t.referee->startGame(sidiRules(), 0);
}

void startCoiffeur(SilentTable& t) {
    t.referee->setSeed(3);
    t.referee->startGame(coiffeur8Rules(), 0);
}

// Seat 0 leads under trump 0 and holds the Rose six to eight, the Schilte six
// to nine and the Eichle Ober and King (the Stöck).
std::unique_ptr<jsGame> weisRecord(const jsRules& rules) {
    // The cards are 9 to 11, 18 to 21, and 6 and 7 of trump. With an empty trick the fixed hand
    // goes to seat 0, which leads and is asked first.
    std::vector<int> hand = {card(1, 0), card(1, 1), card(1, 2), card(2, 0), card(2, 1),
                             card(2, 2), card(2, 3), card(0, 6), card(0, 7)};
    return firstTrickRecord(rules, 0, {}, hand);
}

// The record has a trump but no Weis and no card, so the replay stops where seat 0 is asked for
// its Weis.
void askWeis(SilentTable& t) {
    t.replay(*weisRecord(schieberRules()));
}

// The index is the length of a row. Rows of three are worth 0 here, which turns roseRow into an
// entry that the referee refuses.
void askWeisRowsOfThreeWorthNothing(SilentTable& t) {
    jsRules rules = schieberRules();
    rules.valueOfSuitRow[3] = 0;
    t.replay(*weisRecord(rules));
}

// Seat 1, with Rose and one trump, answers the Rose six under trump 0.
void askCard(SilentTable& t) {
    // Three answers are legal: the two Rose cards, 13 and 17, and the trump six, card 0.
    t.replay(*firstTrickRecord(plainRules(), 0, {card(1, 0)},
                               {card(1, 4), card(1, 8), card(2, 0), card(2, 1), card(2, 2),
                                card(3, 0), card(3, 1), card(3, 2), card(0, 0)}));
}

jsSuits suitsOf(std::initializer_list<jsSuit> entries) {
    jsSuits s;
    for (const jsSuit& e : entries) s.add(e);
    return s;
}

using MessagePtr = std::shared_ptr<SchieberMessage>;

// A trump of -1 stands for a shift or a pass; -1 for variant or points means that none is given. A
// Sidi bid puts its value in points, and a pass puts 997 there.
MessagePtr trumpMsg(int player, int trump, int variant = -1, int points = -1) {
    return std::make_shared<SchieberMessageNotifyTrump>(player, trump, variant, points);
}
MessagePtr shiftMsg(int player) {
    return std::make_shared<SchieberMessageNotifyShift>(player);
}
MessagePtr cardMsg(int player, int c) {
    return std::make_shared<SchieberMessageNotifyCard>(player, c);
}
MessagePtr suitsMsg(int player, const jsSuits& suits) {
    return std::make_shared<SchieberMessageNotifySuits>(player, suits);
}
// Sets the count without adding entries, so that a count which does not fit the list can be sent.
MessagePtr suitsCountMsg(int player, int numSuits) {
    auto m = std::make_shared<SchieberMessageNotifySuits>(player, jsSuits());
    m->suits.numSuits = numSuits;
    return m;
}

// A row is named by its highest card and its length: card(1, 2) with length 3 means 9, 10 and 11.
// The Stöck is the trump King with length 2. The last field is for four of a rank and stays at
// jsNoRank in rows.
const jsSuit roseRow{card(1, 2), 3, jsNoRank};
const jsSuit schilteRow{card(2, 3), 4, jsNoRank};
const jsSuit stoeck{card(0, 7), 2, jsNoRank};

// One answer to one question: setup brings the table to the question, and sender is the seat the
// answer comes from, or -1 when online play relays it.
struct AnswerCase {
    const char* name;
    void (*setup)(SilentTable&);
    MessagePtr msg;
    int sender;
};

// Many cases have an accepted partner further down. A Sidi bid runs from 10 to 257, so 5 and 300
// are refused, and 997 is a pass and may not name a trump. Coiffeur variant 3 goes with trump 3,
// so trump 2 fails, while variant 6 is free but still needs a trump in range. A Weis must be the
// whole row in the hand: 18 to 20 is refused because the row goes on to 21.
const AnswerCase ignoredAnswers[] = {
    {"another seat", startSchieber, trumpMsg(1, 0), 1},
    {"sender is not the seat named", startSchieber, trumpMsg(0, 0), 1},
    {"relayed for a seat not asked", startSchieber, trumpMsg(1, 0), -1},
    {"unknown sender", startSchieber, trumpMsg(0, 0), 7},
    {"trump above 9", startSchieber, trumpMsg(0, 10), 0},
    {"trump below -1", startSchieber, trumpMsg(0, -2), 0},
    {"trump kind with factor 0", startSchieber, trumpMsg(0, 6), 0},
    {"card while a trump is awaited", startSchieber, cardMsg(0, 5), 0},
    {"Weis while a trump is awaited", startSchieber, suitsMsg(0, jsSuits()), 0},
    {"Sidi bid below 10", startSidi, trumpMsg(0, 2, -1, 5), 0},
    {"Sidi bid above 257", startSidi, trumpMsg(0, 2, -1, 300), 0},
    {"Sidi bid as 997 with a trump", startSidi, trumpMsg(0, 2, -1, 997), 0},
    {"Sidi bid for a kind with factor 0", startSidi, trumpMsg(0, 6, -1, 50), 0},
    {"Sidi double without contract", startSidi, trumpMsg(0, -1, -1, 998), 0},
    {"Sidi call without trump and bid", startSidi, trumpMsg(0, -1, -1, 0), 0},
    {"Sidi shift", startSidi, shiftMsg(0), 0},
    {"Coiffeur variant beyond 8 variants", startCoiffeur, trumpMsg(0, 0, 8), 0},
    {"Coiffeur without variant", startCoiffeur, trumpMsg(0, 0, -1), 0},
    {"Coiffeur variant of another kind", startCoiffeur, trumpMsg(0, 2, 3), 0},
    {"Coiffeur free variant with trump 10", startCoiffeur, trumpMsg(0, 10, 6), 0},
    {"Weis: nine entries", askWeis, suitsCountMsg(0, 9), 0},
    {"Weis: negative count", askWeis, suitsCountMsg(0, -1), 0},
    {"Weis: row longer than its colour", askWeis, suitsMsg(0, suitsOf({{card(2, 3), 10, -1}})), 0},
    {"Weis: four of a rank beyond Ace", askWeis, suitsMsg(0, suitsOf({{-1, 0, 9}})), 0},
    {"Weis: four Aces not held", askWeis, suitsMsg(0, suitsOf({{-1, 0, 8}})), 0},
    {"Weis: row not held", askWeis, suitsMsg(0, suitsOf({{card(3, 2), 3, -1}})), 0},
    {"Weis: part of a longer row", askWeis, suitsMsg(0, suitsOf({{card(2, 2), 3, -1}})), 0},
    {"Weis: row shown twice", askWeis, suitsMsg(0, suitsOf({roseRow, roseRow})), 0},
    {"Weis: Stöck shown twice", askWeis, suitsMsg(0, suitsOf({stoeck, stoeck})), 0},
    {"Weis: Stöck entry on an Ober", askWeis, suitsMsg(0, suitsOf({{card(0, 6), 2, -1}})), 0},
    {"Weis: entry without anything", askWeis, suitsMsg(0, suitsOf({{-1, 0, -1}})), 0},
    {"Weis: from another seat", askWeis, suitsMsg(1, jsSuits()), 1},
    {"Weis: only rows worth nothing", askWeisRowsOfThreeWorthNothing,
     suitsMsg(0, suitsOf({roseRow})), 0},
    {"card 36", askCard, cardMsg(1, 36), 1},
    {"card -1", askCard, cardMsg(1, -1), 1},
    {"card on the table", askCard, cardMsg(1, card(1, 0)), 1},
    {"card of another hand", askCard, cardMsg(1, card(0, 1)), 1},
    {"not following", askCard, cardMsg(1, card(2, 0)), 1},
    {"card from the next seat", askCard, cardMsg(2, card(0, 1)), 2},
    {"card relayed for the next seat", askCard, cardMsg(2, card(0, 1)), -1},
    {"trump while a card is awaited", askCard, trumpMsg(1, 0), 1},
};

TEST(SchieberReferee, IgnoresMalformedAnswers) {
    SilentTable table;
    for (const AnswerCase& c : ignoredAnswers) {
        SCOPED_TRACE(c.name);
        // One table serves all cases, so referee and listener are cleared before each setup;
        // otherwise a case would begin in the state that the one before it left.
        table.referee->reset(false);
        table.listener.clear();
        c.setup(table);
        const TableManagerState state = table.referee->getState();
        const int active = table.referee->getActivePlayer();
        EXPECT_FALSE(table.answer(*c.msg, c.sender));
        // Refusing is not enough: the same question must still be open for the same seat, so that
        // the game can go on with a proper answer.
        EXPECT_EQ(table.referee->getState(), state);
        EXPECT_EQ(table.referee->getActivePlayer(), active);
    }
}

// A shift can come as its own message or as trump -1. The Sidi bids 10 and 257 are the two ends of
// the range. Sender -1 is accepted where the message names the seat that is asked.
const AnswerCase takenAnswers[] = {
    {"trump from the seat asked", startSchieber, trumpMsg(0, 3), 0},
    {"trump relayed by online play", startSchieber, trumpMsg(0, 3), -1},
    {"shift", startSchieber, shiftMsg(0), 0},
    {"shift as trump -1", startSchieber, trumpMsg(0, -1), 0},
    {"Sidi bid", startSidi, trumpMsg(0, 2, -1, 10), 0},
    {"Sidi highest bid", startSidi, trumpMsg(0, 5, -1, 257), 0},
    {"Sidi pass", startSidi, trumpMsg(0, -1, -1, 997), 0},
    {"Coiffeur choice", startCoiffeur, trumpMsg(0, 3, 3), 0},
    {"Coiffeur free variant", startCoiffeur, trumpMsg(0, 9, 7), 0},
    {"Coiffeur shift", startCoiffeur, shiftMsg(0), 0},
    {"Weis: nothing shown", askWeis, suitsMsg(0, jsSuits()), 0},
    {"Weis: only the Stöck", askWeis, suitsMsg(0, suitsOf({stoeck})), 0},
    {"Weis: all offered with the Stöck", askWeis,
     suitsMsg(0, suitsOf({schilteRow, roseRow, stoeck})), 0},
    {"Weis: one of two", askWeis, suitsMsg(0, suitsOf({roseRow})), 0},
    {"card that follows", askCard, cardMsg(1, card(1, 4)), 1},
    {"card that trumps", askCard, cardMsg(1, card(0, 0)), -1},
};

TEST(SchieberReferee, TakesWellFormedAnswers) {
    SilentTable table;
    for (const AnswerCase& c : takenAnswers) {
        SCOPED_TRACE(c.name);
        table.referee->reset(false);
        table.listener.clear();
        c.setup(table);
        EXPECT_TRUE(table.answer(*c.msg, c.sender));
    }
}

// The first seat and slot of a dealt hand holding a card.
int firstCardOf(const jsRound& round, int seat) {
    for (int c : round.DealtHands[seat].cards)
        if (c != jsNoCard) return c;
    return jsNoCard;
}

// Damages the second round, so the first is still replayed as recorded. Both hands keep their
// size; one card is in the deal twice and another is gone.
void duplicateDealtCard(jsGame& g) {
    jsHand& hand = g.rounds[1].DealtHands[0];
    hand.cards[hand.indexOf(firstCardOf(g.rounds[1], 0))] = firstCardOf(g.rounds[1], 1);
}
void tenCardHand(jsGame& g) {
    const int c = firstCardOf(g.rounds[1], 1);
    g.rounds[1].DealtHands[1].removeCard(c);
    g.rounds[1].DealtHands[0].addCard(c);
}
void cardOutOfRange(jsGame& g) {
    g.rounds[0].tricks[2].cards[1] = 40;
}
// The seat after the leader is given the leader's own card, which it cannot hold.
void cardOfAnotherSeat(jsGame& g) {
    jsTrick& t = g.rounds[0].tricks[1];
    t.cards[(t.firstPlayer + 1) % 4] = t.cards[t.firstPlayer];
}
void trumpWithFactorZero(jsGame& g) {
    g.rounds[1].trump = 6;
}
void trumpOutOfRange(jsGame& g) {
    g.rounds[1].trump = 12;
}
// Puts a row of nine, all of colour 3, in place of the first Weis shown. It needs a game in which
// some seat showed one; otherwise the record stays as it was.
void weisNotHeld(jsGame& g) {
    for (jsRound& r : g.rounds)
        for (jsSuits& s : r.Suits)
            if (s.numSuits > 0) {
                s = suitsOf({{card(3, 8), 9, -1}});
                return;
            }
}
void noFirstPlayer(jsGame& g) {
    g.rounds[0].coiffeurFirstPlayer = -1;
}
void noRounds(jsGame& g) {
    g.numRounds = 0;
}
void badRules(jsGame& g) {
    g.rules.gameType = 9;
}
void noTrick(jsGame& g) {
    g.rounds[0].numTricks = 0;
}
void variantOfAnotherKind(jsGame& g) {
    g.rounds[0].coiffeurVariant = 2;
    g.rounds[0].trump = 5;
}
// The eight variants are numbered 0 to 7, so 9 lies outside these rules.
void variantBeyondTheRules(jsGame& g) {
    g.rounds[0].coiffeurVariant = 9;
    g.rounds[0].trump = 8;
}
// A later round of the team that chose in the first round repeats its variant.
void variantPlayedTwice(jsGame& g) {
    const jsTeam team = jsTeamOf(g.rounds[0].tricks[0].firstPlayer);
    for (int r = 1; r < g.numRounds; r++)
        if (jsTeamOf(g.rounds[r].tricks[0].firstPlayer) == team) {
            g.rounds[r].coiffeurVariant = g.rounds[0].coiffeurVariant;
            g.rounds[r].trump = g.rounds[0].trump;
            return;
        }
    FAIL() << "no second round of the same team";
}
void sidiBidAbove257(jsGame& g) {
    g.rounds[0].sidiCallTrumps[0] = 2;
    g.rounds[0].sidiCallPoints[0] = 300;
}
void sidiBidWithFactorZero(jsGame& g) {
    g.rounds[0].sidiCallTrumps[0] = 7;
    g.rounds[0].sidiCallPoints[0] = 50;
}

struct CorruptCase {
    const char* name;
    jsRules (*rules)();
    void (*corrupt)(jsGame&);
    bool starts; // initReplayMode takes the record
};

// The last four are refused by the start itself, since they spoil the rules, the number of rounds
// or the opening of the first round. The others start and run up to the damaged decision.
const CorruptCase corruptCases[] = {
    {"dealt card twice", schieberRules, duplicateDealtCard, true},
    {"dealt hand of ten cards", schieberRules, tenCardHand, true},
    {"card out of range", schieberRules, cardOutOfRange, true},
    {"card of another seat", schieberRules, cardOfAnotherSeat, true},
    {"trump kind not played", schieberRules, trumpWithFactorZero, true},
    {"trump out of range", schieberRules, trumpOutOfRange, true},
    {"Weis not held", schieberRules, weisNotHeld, true},
    {"Coiffeur variant of another kind", coiffeur8Rules, variantOfAnotherKind, true},
    {"Coiffeur variant beyond the rules", coiffeur8Rules, variantBeyondTheRules, true},
    {"Coiffeur variant played twice", coiffeur8Rules, variantPlayedTwice, true},
    {"Sidi bid above 257", sidiRules, sidiBidAbove257, true},
    {"Sidi bid for a kind not played", sidiRules, sidiBidWithFactorZero, true},
    {"no first player", schieberRules, noFirstPlayer, false},
    {"no round", schieberRules, noRounds, false},
    {"rules out of range", schieberRules, badRules, false},
    {"first round without a trick", schieberRules, noTrick, false},
};

// A corrupt decision ends the replay there and the seat is asked: the same
// seats then play the same game.
TEST(SchieberReferee, CorruptRecordsEndTheReplayCleanly) {
    for (const CorruptCase& c : corruptCases) {
        SCOPED_TRACE(c.name);
        const uint64_t seed = 21;
        RandomTable live(9, true);
        live.start(c.rules(), 1, seed);
        ASSERT_TRUE(live.run());
        std::unique_ptr<Game> copy = live.seats[0]->game().clone();
        jsGame& record = static_cast<jsGame&>(*copy);
        c.corrupt(record);

        RandomTable again(9, true);
        ASSERT_EQ(again.replay(record, seed), c.starts);
        if (!c.starts) continue;
        // Replay mode has to be over with the game still open, which shows that the referee
        // stopped on the way and did not run through the whole record.
        EXPECT_FALSE(again.referee->inReplayMode());
        EXPECT_FALSE(again.referee->isFinished());
        ASSERT_TRUE(again.run());
        EXPECT_EQ(transcript(again.listener), transcript(live.listener));
    }
}

// Only the first 20 calls of an auction are recorded: replay takes those and
// then asks the seat whose call is missing.
TEST(SchieberReferee, SidiReplayStopsAtTheFirstCallNotRecorded) {
    // The string gives cards 0 to 8 to seat 0, 9 to 17 to seat 1 and so on. Seat 1 opens the
    // auction.
    auto record = recordOfDeal(sidiRules(), 1, "000000000111111111222222222333333333");
    jsRound& round = record->getRound();
    // The bids rise by ten from 10 to 200, so each goes above the one before, while seats 1, 2, 3
    // and 0 take turns.
    for (int k = 0; k < 20; k++) ASSERT_TRUE(round.notifySidiCall((1 + k) % 4, 10 * (k + 1), 0));
    // The count says 23 while 20 calls are stored, as in the record of a longer auction. Twenty
    // calls are five full circles, so seat 1 is the one to be asked next.
    round.sidiNumCalls = 23;
    SilentTable table;
    table.replay(*record);
    EXPECT_FALSE(table.referee->inReplayMode());
    EXPECT_EQ(table.referee->getState(), waitingForTrump);
    EXPECT_EQ(table.referee->getActivePlayer(), (1 + 20) % 4);
    EXPECT_EQ(table.listener.countOf(notifyTrump), 20u);
    EXPECT_EQ(table.listener.lastOf<SchieberMessageNotifyTrump>(notifyTrump)->points, 200);
    EXPECT_EQ(table.seats[1].lastOf<SchieberMessageRequestTrump>(requestTrump) != nullptr, true);
    // The auction goes on live.
    EXPECT_TRUE(table.answer(SchieberMessageNotifyTrump(1, 3, -1, 210), 1));
}

TEST(SchieberReferee, ShiftAsksThePartnerOnce) {
    SilentTable table;
    startSchieber(table);
    EXPECT_EQ(table.seats[0].countOf(requestTrump), 1u);
    ASSERT_TRUE(table.answer(SchieberMessageNotifyShift(0), 0));
    EXPECT_EQ(describe(table.listener.received.back().msg.get()), "shift 0");
    EXPECT_EQ(table.referee->getActivePlayer(), 2);
    EXPECT_EQ(table.seats[2].countOf(requestTrump), 1u);
    // The partner, two seats on, cannot pass the shift back, neither as its own message nor as
    // trump -1. The question stays open, so the real trump is still taken after both refusals.
    EXPECT_FALSE(table.answer(SchieberMessageNotifyShift(2), 2));
    EXPECT_FALSE(table.answer(SchieberMessageNotifyTrump(2, -1, -1, -1), 2));
    ASSERT_TRUE(table.answer(SchieberMessageNotifyTrump(2, 3, -1, -1), 2));
    EXPECT_EQ(table.listener.lastOf<SchieberMessageNotifyTrump>(notifyTrump)->player, 2);
    // The seat that shifted leads.
    EXPECT_EQ(table.referee->getActivePlayer(), 0);
}

TEST(SchieberReferee, VariantFirstTrumpIsChosenByTheHolderOfCard27) {
    for (uint64_t seed = 1; seed <= 4; seed++) {
        RandomTable table(seed);
        table.start(variantRules(), 0, seed);
        ASSERT_TRUE(table.run());
        const auto& l = table.listener;
        // Card 27 is the lowest of colour 3. The loop looks for its holder in the deals ahead of
        // the first card and leaves i at that card.
        int holder = -1;
        std::size_t i = 0;
        for (; l.message(i)->type != notifyCard; i++) {
            if (l.message(i)->type != notifyDeal) continue;
            const auto* d = static_cast<const SchieberMessageNotifyDeal*>(l.message(i));
            if (d->hand.containsCard(27)) holder = d->player;
        }
        const auto* first = static_cast<const SchieberMessageNotifyCard*>(l.message(i));
        EXPECT_EQ(first->player, holder);
        // The second round goes on from the holder.
        for (; l.message(i)->type != notifyNewRound; i++) {
        }
        EXPECT_EQ(static_cast<const SchieberMessageNotifyDeal*>(l.message(i + 1))->player,
                  (holder + 1) % 4);
    }
}

// The generator after a game: one shuffle per round, then 35 draws for each
// round short of the rounds the target would take.
TEST(SchieberReferee, BurnsDrawsAfterAGame) {
    const RulesCase cases[] = {{"Schieber", schieberRules},
                               {"Coiffeur", coiffeur8Rules},
                               {"fixed rounds", fixedRoundsRules},
                               {"Sidi", sidiRules}};
    for (const RulesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const jsRules rules = c.make();
        RandomTable table(3);
        table.start(rules, 0, 99);
        ASSERT_TRUE(table.run());
        const int rounds = table.referee->getRound().numRound;
        // A second generator repeats from seed 99 what the referee should have drawn; equal states
        // at the end mean that the draws agree.
        RandomGenerator g;
        g.setSeed(99);
        int deck[36];
        for (int r = 0; r < rounds; r++) g.Shuffle36(deck);
        // The division drops the rest: a target of 1000 gives 2000 / 157 = 12, and a game of 8
        // rounds leaves 12 - 8 + 1 = 5, that is 175 draws. For four fixed rounds the result is 0 -
        // 4 + 1 = -3, and the loop below draws nothing. The same holds when a game took more
        // rounds than the quotient.
        const int burnt = rules.isCoiffeur() ? 0 : 2 * rules.winPoints / 157 - rounds + 1;
        for (int k = 0; k < 35 * burnt; k++) g.random(32);
        EXPECT_EQ(table.referee->getSeed(), g.state);
    }
}

TEST(SchieberReferee, SkipLastRoundEndsInsideTheRoundOnlyWhenPlayingToPoints) {
    for (uint64_t seed = 1; seed <= 6; seed++) {
        RandomTable toPoints(seed);
        toPoints.start(skipRules(), 0, seed);
        ASSERT_TRUE(toPoints.run());
        const StrongRound& m = toPoints.referee->getRound();
        // The round of the winning trick counts as ended only if that trick was its last. With
        // fewer than 36 cards played its endRound is missing, and the count is one lower.
        ASSERT_NE(m.winner, jsNoTeam);
        // The game ends after the trick that reached the target.
        EXPECT_EQ(int(toPoints.listener.countOf(notifyEndRound)),
                  m.fNumPlayed == 36 ? m.numRound : m.numRound - 1);
        EXPECT_EQ(m.fNumPlayed % 4, 0);
        EXPECT_GT(m.pointsTotalGame(m.winner), 1000 - 1);

        // Without a target there is nothing to reach early, so skipLastRound has no effect and all
        // four rounds are played to their 36th card.
        jsRules rounds = fixedRoundsRules();
        rounds.skipLastRound = true;
        RandomTable fixed(seed);
        fixed.start(rounds, 0, seed);
        ASSERT_TRUE(fixed.run());
        EXPECT_EQ(fixed.listener.countOf(notifyCard), 4u * 36u);
        EXPECT_EQ(fixed.listener.countOf(notifyEndRound), 4u);
    }
}

// Passes in round 1 until bidding is the only way on; a seat that always passes otherwise.
class PassingSeat : public RandomPlayer {
public:
    explicit PassingSeat(bool bidInFirstRound) : bid(bidInFirstRound) {}

protected:
    // With bid set, the first call of the first round is a bid of 10, the lowest allowed, on trump
    // 0. All other calls are passes, so that one round is played and the following ones are void.
    void selectTrump() override {
        if (bid && mGame.numRounds == 1 && mGame.getRound().sidiNumCalls == 0)
            submitTrump(0, -1, 10);
        else
            submitTrump(-1, -1, jsSidiPass);
    }

private:
    bool bid;
};

TEST(SchieberReferee, FourSidiPassesVoidTheRound) {
    auto referee = std::make_unique<SchieberTableManager>();
    std::unique_ptr<PassingSeat> seats[4];
    RecordingListener listener;
    for (int p = 0; p < 4; p++) {
        // Referee and seats are connected by hand, in both directions, because these seats are of
        // a class of their own. It has to happen before startGame, which sends the first messages.
        seats[p] = std::make_unique<PassingSeat>(false);
        referee->setPlayer(p, seats[p].get(), false);
        seats[p]->setTable(referee.get(), p);
    }
    referee->addListener(&listener);
    jsRules rules = sidiRules();
    // No target and three rounds: a void round must count as one of them for the game to end.
    rules.winPoints = 0;
    rules.numRounds = 3;
    referee->setSeed(5);
    referee->startGame(rules, 2);
    for (int k = 0; k < 100 && !referee->isFinished(); k++) referee->processMessages();
    ASSERT_TRUE(referee->isFinished());
    const std::vector<std::string> t = transcript(listener);
    // newGame, then per round: newRound, 4 deals, 4 passes, endRound -1.
    ASSERT_EQ(t.size(), 1u + 3u * 10u + 1u);
    for (int r = 0; r < 3; r++) {
        // A round takes ten entries after the opening newGame, so the rounds start at 1, 11 and
        // 21. The first seat moves on by one each time: 2, 3, 0.
        const std::size_t at = 1 + 10 * r;
        EXPECT_EQ(t[at], "newRound");
        EXPECT_EQ(t[at + 1].substr(0, 6), "deal " + std::to_string((2 + r) % 4));
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(t[at + 5 + k], "trump " + std::to_string((2 + r + k) % 4) + " -1 -1 997");
        EXPECT_EQ(t[at + 9], "endRound -1");
    }
    EXPECT_EQ(t.back(), "endGame");
}

// Void Sidi rounds fill the record: the game ends after the 100th round, the
// totals decide the winner.
TEST(SchieberReferee, GameEndsWhenTheRecordIsFull) {
    auto referee = std::make_unique<SchieberTableManager>();
    std::unique_ptr<PassingSeat> seats[4];
    RecordingListener listener;
    for (int p = 0; p < 4; p++) {
        // The one bid in the first round gives the teams different totals, so there is a winner to
        // name once the void rounds have filled the record.
        seats[p] = std::make_unique<PassingSeat>(true);
        referee->setPlayer(p, seats[p].get(), false);
        seats[p]->setTable(referee.get(), p);
    }
    referee->addListener(&listener);
    referee->setSeed(5);
    referee->startGame(sidiRules(), 0);
    for (int k = 0; k < 100000 && !referee->isFinished(); k++) referee->processMessages();
    ASSERT_TRUE(referee->isFinished());
    const StrongRound& m = referee->getRound();
    EXPECT_EQ(m.numRound, jsMaxRounds);
    for (const auto& s : seats) EXPECT_EQ(s->game().numRounds, jsMaxRounds);
    ASSERT_EQ(listener.countOf(notifyWin), 1u);
    const int winner = listener.lastOf<SchieberMessageNotifyWin>(notifyWin)->team;
    EXPECT_GT(m.pointsTotalGame(winner), m.pointsTotalGame(1 - winner));
    const std::vector<std::string> t = transcript(listener);
    // The win follows the endRound of a void round, not a trick: this is the second place where
    // checkOrder accepts it.
    EXPECT_EQ(t[t.size() - 3], "endRound -1");
    EXPECT_EQ(t[t.size() - 2], "win " + std::to_string(winner));
    EXPECT_EQ(t.back(), "endGame");
}

TEST(SchieberReferee, CoiffeurPlaysItsVariantsWhateverTheTarget) {
    jsRules rules = coiffeur8Rules();
    // A target is set on purpose. The newGame message must show it as 0, since Coiffeur ends when
    // both teams have played their variants.
    rules.winPoints = 1000;
    RandomTable table(4);
    table.start(rules, 0, 4);
    const auto* newGame = table.listener.lastOf<SchieberMessageNotifyNewGame>(notifyNewGame);
    ASSERT_NE(newGame, nullptr);
    EXPECT_EQ(newGame->rules.winPoints, 0);
    ASSERT_TRUE(table.run());
    EXPECT_EQ(table.referee->getRound().numRound, 16);
}

// Plays the current round with the first legal card of each hand.
void playRoundWithFirstLegalCards(SilentTable& table) {
    for (int k = 0; k < 36; k++) {
        const int seat = table.referee->getActivePlayer();
        // The listener holds the deals of all rounds so far. The loop keeps the last one for this
        // seat, which is that of the current round.
        const SchieberMessageNotifyDeal* deal = nullptr;
        for (const auto& e : table.listener.received)
            if (e.msg->type == notifyDeal &&
                static_cast<const SchieberMessageNotifyDeal&>(*e.msg).player == seat)
                deal = static_cast<const SchieberMessageNotifyDeal*>(e.msg.get());
        ASSERT_NE(deal, nullptr);
        bool played = false;
        // Cards are offered in the order of the dealt hand, and the referee turns down those
        // already played or not allowed. The first one it takes is therefore the first legal card.
        for (int c : deal->hand.cards)
            if (!played && c != jsNoCard)
                played = table.answer(SchieberMessageNotifyCard(seat, c), seat);
        ASSERT_TRUE(played);
    }
}

TEST(SchieberReferee, CoiffeurVariantPlayedByTheTeamIsRefused) {
    SilentTable table;
    table.referee->setSeed(8);
    table.referee->startGame(coiffeur8Rules(), 0);
    ASSERT_TRUE(table.answer(SchieberMessageNotifyTrump(0, 0, 0, -1), 0));
    playRoundWithFirstLegalCards(table);
    ASSERT_EQ(table.referee->getActivePlayer(), 1);
    // Played variants are kept per team, so the other side may still take variant 0.
    ASSERT_TRUE(table.answer(SchieberMessageNotifyTrump(1, 0, 0, -1), 1));
    playRoundWithFirstLegalCards(table);
    // Seat 2 is of seat 0's team, which has played variant 0.
    ASSERT_EQ(table.referee->getActivePlayer(), 2);
    EXPECT_FALSE(table.answer(SchieberMessageNotifyTrump(2, 0, 0, -1), 2));
    EXPECT_TRUE(table.answer(SchieberMessageNotifyTrump(2, 1, 1, -1), 2));
}

TEST(SchieberRefereeDeathTest, StartWithInvalidRulesIsAProgrammingError) {
    jsRules rules = schieberRules();
    // A factor below 0 makes the rules invalid. EXPECT_DEATH runs the start in a child process and
    // looks for "valid" in its error output, so the table here stays unstarted.
    rules.trumpFactor[0] = -1;
    SilentTable table;
    EXPECT_DEATH(table.referee->startGame(rules, 0), "valid");
}

TEST(SchieberRefereeDeathTest, SecondStartWhileAGameRunsIsAProgrammingError) {
    SilentTable table;
    startSchieber(table);
    // The first start leaves the referee waiting for a trump, so the state it insists on no longer
    // holds. Its message has to name waitingForStart, which makes the wording of that check part
    // of the test.
    EXPECT_DEATH(table.referee->startGame(schieberRules(), 0), "waitingForStart");
}

} // namespace
