/*
 * Drives a MoTableManager through single tricks, whole games and replays, and checks both what it
 * sends and what it records. SilentTable has seats that do not answer, so a case hands in the
 * answers itself; ComputerTable seats four computer players and collects the traffic in one shared
 * log. A fixed deal reaches the referee by replaying a record that holds little more than the
 * deal. For whole games two independent checks follow along: checkOrder walks the log afterwards,
 * and Reckoner adds up the points from the messages while the game runs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CardNames.h"
#include "GamePosition.h"
#include "MoComputerPlayer.h"
#include "MoMessage.h"
#include "MoTableManager.h"
#include "RecordingListener.h"
#include "RefereeHarness.h"
#include "SeatedTable.h"
#include "jsGame.h"

using namespace cardnames;

namespace {

// Hands from the owner seat of each card ('0'..'3' for the cards 0..35, spaces
// between colours ignored), each in ascending card order.
std::vector<jsHand> handsOf(const char* owners) {
    std::vector<jsHand> hands(4);
    for (jsHand& h : hands) h.clear();
    // c counts the digits and is the card index, so the place in the string names the card. In
    // dealA the fourth digit is 2, which gives card 3, the E9, to seat 2. Running upwards also
    // leaves the hands in ascending order.
    int c = 0;
    for (const char* s = owners; *s != '\0'; s++) {
        if (*s == ' ') continue;
        // at() throws for a digit beyond the four seats, where plain indexing would write past the
        // vector.
        hands.at(*s - '0').addCard(c++);
    }
    EXPECT_EQ(c, 36);
    for (const jsHand& h : hands) EXPECT_EQ(h.getNumCards(), 9);
    return hands;
}

// Builds an answer entry by entry with no hand behind it, so a case can claim a Weis that the seat
// does not hold.
jsSuits suitsOf(std::initializer_list<jsSuit> entries) {
    jsSuits s;
    for (const jsSuit& e : entries) s.add(e);
    return s;
}

// The Weis are reckoned without a trump, the same way checkOrder works out which seat has to be
// asked.
jsSuits offeredBy(const jsHand& hand, const SuitRules& rules) {
    jsSuits s;
    getSuits(hand, s, jsNoTrump, rules);
    return s;
}

// notifySuits has two uses: the Stöck, sent as the second card of the pair falls, and the best
// Weis of the first trick. This tells them apart. The type is tested first because the cast fits
// that message type alone.
bool isLoneStoeck(const SchieberMessage* msg) {
    return msg->type == notifySuits &&
           isLoneStoeckEntry(as<SchieberMessageNotifySuits>(*msg).suits);
}

// A record that holds only the deal of its first round, with the first seat's
// Weis answer.
std::unique_ptr<MoGame> dealRecord(const char* owners, int first, const MoRules& rules,
                                   const jsSuits* firstSuits) {
    auto record = std::make_unique<MoGame>();
    record->newGame(rules, first);
    const std::vector<jsHand> hands = handsOf(owners);
    for (int p = 0; p < 4; p++) record->setHand(p, hands[p]);
    // The answer goes straight into the round without booking points, and the replay hands it over
    // as if the first seat had given it. A null pointer means everything the hand offers; to show
    // nothing, a caller passes an empty jsSuits.
    record->getRound().Suits[first] =
        firstSuits != nullptr ? *firstSuits : offeredBy(hands[first], rules);
    return record;
}

// A referee whose seats take every message and answer nothing.
struct SilentTable : SilentSeatedTable<MoTableManager> {
    const MoGame& game() const { return referee->getGame(); }

    // Starts a game on a given deal by replaying a record that holds only the
    // deal: the first seat's Weis answer comes from the record, all the rest
    // is live.
    void deal(const char* owners, int first, const MoRules& rules = MoRules(),
              const jsSuits* firstSuits = nullptr) {
        const auto record = dealRecord(owners, first, rules, firstSuits);
        // The cards come from the record. The fixed seed makes whatever is drawn later repeatable.
        referee->setSeed(1);
        // The record has no first card, so the replay runs out there. The loop below leaves the
        // referee live and waiting for a card from the first seat, its Weis answer already given.
        ASSERT_TRUE(referee->initReplayMode(*record));
        while (referee->inReplayMode()) referee->processMessage();
    }

    // Both helpers send in the seat's own name. The result tells whether the referee took the
    // answer, so a card that breaks the rules gives false.
    bool card(int seat, int card) { return answer(SchieberMessageNotifyCard(seat, card), seat); }
    bool suits(int seat, const jsSuits& s) {
        return answer(SchieberMessageNotifySuits(seat, s), seat);
    }

    // Answers the requests until the round ends (or `maxCards` cards): Weis
    // with everything offered, each card the first of the seat's preferences
    // that is legal, else its first legal card.
    void playOn(const std::vector<int> (&prefs)[4], int maxCards = 36) {
        // Counted from the call onwards, so a table that has finished rounds before still stops at
        // the end of the current one.
        const std::size_t rounds = listener.countOf(notifyMoEndRound);
        for (int played = 0; played < maxCards && listener.countOf(notifyMoEndRound) == rounds;) {
            const int p = referee->getActivePlayer();
            ASSERT_TRUE(jsIsPlayer(p));
            // A Weis answer is not a card. The loop goes round again for the same seat and leaves
            // the card count alone.
            if (referee->getState() == waitingForSuits) {
                ASSERT_TRUE(suits(p, offeredBy(game().hands[p], game().rules)));
                continue;
            }
            ASSERT_EQ(referee->getState(), waitingForCard);
            const jsHand legal = game().getLegalHand();
            // Two passes follow: the preferences in their order, then the hand from the left.
            // Testing choice against jsNoCard keeps the first hit. The legal hand can have empty
            // slots, which the second pass has to step over.
            int choice = jsNoCard;
            for (int c : prefs[p])
                if (choice == jsNoCard && legal.containsCard(c)) choice = c;
            for (int c : legal.cards)
                if (choice == jsNoCard && c != jsNoCard) choice = c;
            ASSERT_TRUE(card(p, choice));
            played++;
        }
    }

    // The listener's messages of one type as (player, value) pairs.
    std::vector<std::pair<int, int>> suitValues() const {
        std::vector<std::pair<int, int>> v;
        for (const auto& e : listener.received)
            if (e.msg->type == notifySuitValue) {
                const auto& m = as<SchieberMessageNotifySuitValue>(*e.msg);
                v.emplace_back(m.player, m.value);
            }
        return v;
    }
};

// ---------------------------------------------------------------------------
// A seat that logs what it receives into a log shared by the whole table and
// passes it on to the seat behind it.

struct TableLog {
    struct Entry {
        int receiver; // seat, or -1 for the listener
        // A copy owned by the log, so an entry can be read after the referee's own message is
        // gone.
        std::unique_ptr<SchieberMessage> msg;
    };
    std::vector<Entry> entries;
};

class Tap : public SchieberMessageHandler {
public:
    Tap(TableLog& log, int receiver, SchieberMessageHandler* next)
        : log(log), receiver(receiver), next(next) {}
    void handleSchieberMessage(const SchieberMessage* msg, int player) override {
        // Logged before it is passed on, so whatever the seat's reaction adds to the log stands
        // after its cause.
        log.entries.push_back({receiver, msg->clone()});
        if (next != nullptr) next->handleSchieberMessage(msg, player);
    }

private:
    TableLog& log;
    int receiver;
    SchieberMessageHandler* next;
};

// Four computer seats behind taps, and a listener on the same log.
struct ComputerTable {
    // The referee is given plain pointers to the taps and listeners below, and the taps refer to
    // log. The table therefore has to stay alive and in place while messages flow.
    std::unique_ptr<MoTableManager> referee = std::make_unique<MoTableManager>();
    std::unique_ptr<MoComputerPlayer> seats[4];
    std::unique_ptr<Tap> taps[4];
    TableLog log;
    Tap listenerTap{log, -1, nullptr};
    RecordingListener listener;

    // trusted decides how much of a deal a seat is sent: all four hands when true, its own hand
    // alone when false. checkOrder expects the matching number of deals.
    explicit ComputerTable(bool trusted = true) {
        for (int p = 0; p < 4; p++) {
            seats[p] = std::make_unique<MoComputerPlayer>();
            taps[p] = std::make_unique<Tap>(log, p, seats[p].get());
            // The referee speaks to the tap, and the tap to the seat. The seat is given the
            // referee itself as its table, so what it answers does not pass through a tap; the log
            // shows requests and notifications.
            referee->setPlayer(p, taps[p].get(), trusted);
            seats[p]->setTable(referee.get(), p);
        }
        referee->addListener(&listenerTap);
        referee->addListener(&listener);
    }

    void start(const MoRules& rules, int first, uint64_t seed) {
        referee->setSeed(seed);
        referee->startGame(rules, first);
    }

    // One call need not finish a game, so it is repeated. The bound turns a referee that gets
    // stuck into a false result instead of an endless loop.
    bool run(int maxSteps = 100000) {
        for (int i = 0; i < maxSteps && !referee->isFinished(); i++) referee->processMessages();
        return referee->isFinished();
    }

    // Replays a record as the game controller does.
    bool replay(const Game& record, uint64_t seed) {
        referee->setSeed(seed);
        if (!referee->initReplayMode(record)) return false;
        // Single messages are processed here, and the mode is looked at again after each. The loop
        // thus ends as soon as the record is used up, and live play is left to run().
        for (int i = 0; i < 100000 && referee->inReplayMode(); i++) referee->processMessage();
        return true;
    }
};

MoRules roundsRules(int numRounds) {
    MoRules r;
    r.numRounds = numRounds;
    return r;
}

// The listener's transcript without the Weis values announced: a replay
// announces only the Weis that were booked.
std::vector<std::string> bookedTranscript(const RecordingListener& l) {
    std::vector<std::string> lines;
    for (const auto& e : l.received)
        if (e.msg->type != notifySuitValue) lines.push_back(describe(e.msg.get()));
    return lines;
}

// ---------------------------------------------------------------------------
// Message order.

// Walks the log of a whole game (listener entries and the requests to the
// seats) through the message order; the empty text when it fits.
std::string checkOrder(const TableLog& log, const MoRules& rules, int firstPlayer, bool trusted) {
    // Keeps what the listener heard and adds the requests from the seats' entries. The seats'
    // copies of the notifications are left out, as they would appear beside the listener's.
    std::vector<const TableLog::Entry*> seq;
    // Counted per receiving seat. Over three rounds a trusted seat has to see 12 deals and an
    // untrusted one 3.
    int dealsSeen[4] = {};
    for (const TableLog::Entry& e : log.entries) {
        const SchieberMessageType t = e.msg->type;
        if (e.receiver == -1 || t == requestSuits || t == requestCard) seq.push_back(&e);
        if (e.receiver >= 0 && t == notifyDeal) {
            const int dealt = as<SchieberMessageNotifyDeal>(*e.msg).player;
            if (!trusted && dealt != e.receiver) return "a seat received another seat's deal";
            dealsSeen[e.receiver]++;
        }
    }
    for (int p = 0; p < 4; p++)
        if (dealsSeen[p] != rules.numRounds * (trusted ? 4 : 1)) return "deals per seat";

    std::size_t i = 0;
    // Past the end type() gives noMessage, so a log that stops short fails the next expectation
    // instead of being read out of range. at() reports i as it stands at that moment, which is one
    // past the culprit where the check has already advanced it.
    auto type = [&](std::size_t k) { return k < seq.size() ? seq[k]->msg->type : noMessage; };
    auto at = [&](const char* what) { return std::string(what) + " at " + std::to_string(i); };
    if (type(i++) != notifyMoNewGame) return at("no new game first");
    for (int r = 0; r < rules.numRounds; r++) {
        if (type(i++) != notifyNewRound) return at("new round expected");
        // The lead moves on one seat per round: a game begun by seat 3 has its second round led by
        // seat 0.
        const int first = (firstPlayer + r) % 4;
        jsHand hands[4];
        for (int d = 0; d < 4; d++, i++) {
            if (type(i) != notifyDeal) return at("deal expected");
            const auto& m = as<SchieberMessageNotifyDeal>(*seq[i]->msg);
            if (m.player != (first + d) % 4) return at("deals out of turn");
            // This is the function's own picture of the hands. Cards are taken out of it as they
            // fall, which makes it possible to work out below what a seat could show.
            hands[m.player] = m.hand;
        }
        bool trumpKnown = false;
        int best = 0;
        for (int cards = 0; cards < 36; cards++) {
            if (type(i) != requestSuits && type(i) != requestCard) return at("request expected");
            const int p = seq[i]->receiver;
            jsSuits offered;
            const bool hasWeis = getSuits(hands[p], offered, jsNoTrump, rules);
            // A seat is due a request in the first trick if it holds a Weis worth at least the
            // best one shown so far. Once 50 is on the table, a seat with 20 is passed over and
            // one with 50 is still asked. Its hand is complete at that point, since it has not
            // played yet.
            const bool asked = cards < 4 && hasWeis && maxSuitValue(offered, rules) >= best;
            if ((type(i) == requestSuits) != asked) return at("Weis request");
            if (asked) {
                i++;
                // The computer seat shows all it holds.
                if (type(i) != notifySuitValue) return at("Weis value expected");
                const auto& v = as<SchieberMessageNotifySuitValue>(*seq[i]->msg);
                if (v.player != p || v.value != maxSuitValue(offered, rules))
                    return at("Weis value");
                // This cannot lower best, because a seat was asked only if its Weis reaches it.
                best = v.value;
                i++;
                if (type(i) != requestCard || seq[i]->receiver != p)
                    return at("card request after the Weis");
            }
            i++;
            // Between the request and the card there is room for a trump, a Stöck and, before the
            // fourth card of the round, the booked Weis, in that order. A leader cannot make
            // trump, hence the test on cards % 4, and a second trump in the same round is an
            // error.
            if (type(i) == notifyTrump) {
                if (trumpKnown || cards % 4 == 0) return at("trump");
                if (as<SchieberMessageNotifyTrump>(*seq[i]->msg).player != p)
                    return at("trump of another seat");
                trumpKnown = true;
                i++;
            }
            if (type(i) == notifySuits && isLoneStoeck(seq[i]->msg.get())) {
                if (!trumpKnown || as<SchieberMessageNotifySuits>(*seq[i]->msg).player != p)
                    return at("Stöck");
                i++;
            }
            // Optional, because the four seats may have held nothing to show.
            if (cards == 3 && type(i) == notifySuits) i++;
            if (type(i) != notifyCard) return at("card expected");
            const auto& c = as<SchieberMessageNotifyCard>(*seq[i]->msg);
            if (c.player != p) return at("card of another seat");
            hands[p].removeCard(c.card);
            i++;
            // The index moves on only after a fourth card: for the other three the left side is
            // false and i++ is not evaluated.
            if (cards % 4 == 3 && type(i++) != notifyEndTrick) return at("end of trick expected");
        }
        if (!trumpKnown) return at("round without trump");
        if (type(i++) != notifyMoEndRound) return at("end of round expected");
    }
    if (type(i++) != notifyEndGame) return at("end of game expected");
    if (i != seq.size()) return at("messages after the end");
    return "";
}

TEST(MoReferee, WholeGamesKeepTheMessageOrder) {
    const MoRules rules = roundsRules(3);
    int stoeck = 0, weis = 0, firstTrickTrumps = 0;
    for (uint64_t seed = 1; seed <= 12; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Odd seeds seat untrusted players and even seeds trusted ones, so both ways of dealing
        // are walked.
        const bool trusted = seed % 2 == 0;
        ComputerTable t(trusted);
        const int first = int(seed % 4);
        t.start(rules, first, seed);
        ASSERT_TRUE(t.run());
        EXPECT_EQ(checkOrder(t.log, rules, first, trusted), "");
        for (std::size_t k = 0; k < t.listener.size(); k++) {
            const SchieberMessage* m = t.listener.message(k);
            if (m->type == notifySuits) (isLoneStoeck(m) ? stoeck : weis)++;
        }
        for (int r = 0; r < 3; r++) {
            const MoRound& round = t.referee->getGame().rounds[r];
            // cards is indexed by seat, so play order starts at firstPlayer and wraps around. A
            // card off the lead's colour means that trump was made in the first trick, while Weis
            // were still being asked for.
            const jsTrick& t0 = round.tricks[0];
            for (int k = 1; k < 4; k++)
                if (jsColorOf(t0.cards[(t0.firstPlayer + k) % 4]) !=
                    jsColorOf(t0.cards[t0.firstPlayer])) {
                    firstTrickTrumps++;
                    break;
                }
        }
    }
    // The seeds reach the rarer paths.
    EXPECT_GT(stoeck, 0);
    EXPECT_GT(weis, 0);
    EXPECT_GT(firstTrickTrumps, 0);
}

TEST(MoReferee, EndsAfterTheRulesNumberOfRounds) {
    // The shortest game, the default length and the longest one the round array can hold.
    for (int n : {1, 12, jsMaxRounds}) {
        ComputerTable t;
        t.start(roundsRules(n), 0, 5);
        ASSERT_TRUE(t.run());
        EXPECT_EQ(t.listener.countOf(notifyMoEndRound), std::size_t(n));
        EXPECT_EQ(t.listener.countOf(notifyEndGame), 1u);
        EXPECT_EQ(t.listener.received.back().msg->type, notifyEndGame);
        EXPECT_EQ(t.referee->getGame().numRounds, n);
        // Once over, nothing more happens.
        const std::size_t n0 = t.listener.size();
        t.referee->processMessages();
        EXPECT_EQ(t.listener.size(), n0);
    }
}

TEST(MoReferee, DealsFromTheSeededDeckFromTheFirstPlayer) {
    ComputerTable t;
    t.start(MoRules(), 2, 77);
    RandomGenerator g;
    // A second generator with the same seed has to yield the referee's deck, so the first shuffle
    // must be the first thing the referee draws.
    g.setSeed(77);
    int deck[36];
    g.Shuffle36(deck);
    const MoRound& round = t.referee->getGame().rounds[0];
    for (int p = 0; p < 4; p++) {
        // Packets of nine go out from the first player, seat 2, and lie in the hand back to front.
        // For p = 1, which is seat 3, slot 0 is deck[17] and slot 8 is deck[9].
        const int seat = (2 + p) % 4;
        for (int k = 0; k < 9; k++)
            EXPECT_EQ(round.DealtHands[seat].cards[k], deck[9 * p + 8 - k]) << seat << " " << k;
    }
}

// ---------------------------------------------------------------------------
// Weis.

// Rows: E8 (seat 0, 20) and R9 of four (seat 1, 50); seats 2, 3 none.
const char* const dealA = "000212323 111102323 010123233 010123230";
// Rows: R8 (seat 1) and E8 (seat 3), 20 each; seat 1 holds no Schälle.
const char* const dealCD = "333212010 111030312 131202021 232320030";
// Four Kings (seat 0) and the row S10 of five (seat 1), both 100.
const char* const dealE = "021323200 120323203 111112302 013033201";
// Rows E9 of four (seat 0), R9 of four and S8 of three (seat 1).
const char* const dealF = "000022323 111102323 111203233 010213230";

// By default four Kings equal a row of five at 100, and the row wins. Raising the Kings to 150
// shows that value is compared before the kind of Weis.
MoRules kingsWorth150() {
    MoRules r;
    r.valueOfSuitEquals[jsKing] = 150;
    return r;
}

TEST(MoReferee, BooksTheBestWeisOfTheFirstTrick) {
    struct Case {
        const char* name;
        const char* owners;
        int first;
        MoRules rules;
        const char* answers; // by seat: 'a' shows all it holds, 'l' its last Weis, 'n' none
        int trick[4];        // the first trick in play order
        std::vector<std::pair<int, int>> values;
        int winner;
        int booked;
    };
    // In dealCD both rows are worth 20 and seat 2 leads, so seat 3 comes before seat 1. If seat 1
    // closes the trick with S6, Schilte becomes trump and helps neither row. With R6 it makes Rose
    // trump, and its own Rose row wins. The booking therefore has to take in the trump made by the
    // fourth card.
    const Case cases[] = {
        {"a longer row wins",
         dealA,
         0,
         MoRules(),
         "aa--",
         {L6, L7, L10, LU},
         {{0, 20}, {1, 50}},
         1,
         50},
        {"a seat worth less than the best shown is not asked",
         dealA,
         1,
         MoRules(),
         "-a--",
         {L7, L10, LU, L6},
         {{1, 50}},
         1,
         50},
        {"a seat that shows nothing leaves the Weis to the others",
         dealA,
         0,
         MoRules(),
         "an--",
         {L6, L7, L10, LU},
         {{0, 20}},
         0,
         20},
        {"nobody shows a Weis", dealA, 0, MoRules(), "nn--", {L6, L7, L10, LU}, {}, -1, 0},
        {"a tie goes to the earlier seat from the first player",
         dealCD,
         2,
         MoRules(),
         "-a-a",
         {L6, L7, LU, S6},
         {{3, 20}, {1, 20}},
         3,
         20},
        {"the trump colour breaks the tie, also when the fourth card makes trump",
         dealCD,
         2,
         MoRules(),
         "-a-a",
         {L6, L7, LU, R6},
         {{3, 20}, {1, 20}},
         1,
         20},
        {"a row of five beats four Kings of the same value",
         dealE,
         0,
         MoRules(),
         "aa--",
         {E6, E8, E7, E9},
         {{0, 100}, {1, 100}},
         1,
         100},
        {"four Kings worth more beat the row",
         dealE,
         0,
         kingsWorth150(),
         "a---",
         {E6, E8, E7, E9},
         {{0, 150}},
         0,
         150},
        {"equal rows of four: the first player keeps the tie",
         dealF,
         0,
         MoRules(),
         "aa--",
         {L6, L7, L9, LU},
         {{0, 50}, {1, 50}},
         0,
         50},
        {"a Weis shown below the best is dropped",
         dealF,
         0,
         MoRules(),
         "al--",
         {L6, L7, L9, LU},
         {{0, 50}},
         0,
         50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SilentTable t;
        const std::vector<jsHand> hands = handsOf(c.owners);
        const jsSuits none;
        // The first seat's answer travels inside the record, because the replay in deal() runs
        // through that request. In the loop below this seat is already waiting for its card.
        const jsSuits firstAnswer =
            c.answers[c.first] == 'a' ? offeredBy(hands[c.first], c.rules) : none;
        t.deal(c.owners, c.first, c.rules, &firstAnswer);
        for (int k = 0; k < 4; k++) {
            const int p = (c.first + k) % 4;
            ASSERT_EQ(t.referee->getActivePlayer(), p);
            if (t.referee->getState() == waitingForSuits) {
                // A dash marks a seat that must not be asked, either for lack of a Weis or because
                // a better one has been shown.
                ASSERT_NE(c.answers[p], '-') << "seat " << p << " asked";
                jsSuits shown = c.answers[p] == 'n' ? none : offeredBy(hands[p], c.rules);
                // In dealF the last Weis of seat 1 is the row up to S8, worth 20 against the 50
                // already shown. The referee takes the answer but announces no value for it.
                if (c.answers[p] == 'l') shown = suitsOf({shown.suits[shown.numSuits - 1]});
                ASSERT_TRUE(t.suits(p, shown));
            }
            ASSERT_EQ(t.referee->getState(), waitingForCard);
            ASSERT_TRUE(t.card(p, c.trick[k]));
        }
        EXPECT_EQ(t.suitValues(), c.values);
        const auto* booked = t.listener.lastOf<SchieberMessageNotifySuits>(notifySuits);
        if (c.winner < 0) {
            EXPECT_EQ(booked, nullptr);
        } else {
            ASSERT_NE(booked, nullptr);
            EXPECT_EQ(booked->player, c.winner);
            // Booked before the fourth card.
            const auto& last = t.listener.received;
            // The trick closes with the booking, the card and the end of the trick, so the booking
            // is third from the end.
            ASSERT_GE(last.size(), 3u);
            EXPECT_EQ(last[last.size() - 3].msg->type, notifySuits);
            EXPECT_EQ(last[last.size() - 2].msg->type, notifyCard);
        }
        for (int p = 0; p < 4; p++) {
            // A Weis is a deduction for the seat that wins with it. The difference checked below
            // leaves just that part of the total.
            const int expected = p == c.winner ? -c.booked : 0;
            EXPECT_EQ(t.game().pointsSuited[p], expected) << p;
            EXPECT_EQ(t.game().pointsTotal[p] - t.game().pointsPlayed[p] -
                          t.game().pointsTableSuited[p],
                      expected);
        }
        // The round goes on to its end.
        const std::vector<int> any[4];
        // With empty preferences the seats play their first legal card.
        t.playOn(any);
        EXPECT_EQ(t.listener.countOf(notifyMoEndRound), 1u);
    }
}

// Stöck deals: seat 2 holds Rose Ober and King (dealSb), or seat 2 the King and
// seat 3 the Ober (dealSc); seat 1 holds no Eichle.
const char* const dealSb = "020203023 131303223 020132132 010121311";
const char* const dealSc = "020203023 131203323 020132132 010121311";

TEST(MoReferee, BooksTheStoeckOnlyWhenOneSeatPlaysBothAfterTrump) {
    struct Case {
        const char* name;
        const char* owners;
        std::vector<int> prefs[4];
        bool booked;
    };
    // In the first case R6 on the E6 lead makes Rose trump, and seat 2 then plays both cards. In
    // the second the Rose lead is followed all round and the Ober takes that trick; seat 2 leads
    // E7, and seat 1, which has no Eichle, makes Rose trump with R8 before the King falls. In the
    // third, seats 2 and 3 hold one card each.
    const Case cases[] = {
        {"both after trump is known", dealSb, {{E6}, {R6}, {RK, RO}, {}}, true},
        {"the Ober before trump is known", dealSb, {{R10}, {R6, R8}, {RO, E7, RK}, {}}, false},
        {"Ober and King of two seats", dealSc, {{E6}, {R6}, {RK}, {RO}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SilentTable t;
        t.deal(c.owners, 0);
        t.playOn(c.prefs);
        ASSERT_EQ(t.listener.countOf(notifyMoEndRound), 1u);
        const MoRound& round = t.game().rounds[0];
        EXPECT_EQ(round.trump, Rose);

        // Where the two cards fell, against the trump.
        std::size_t trumpAt = 0, oberAt = 0, kingAt = 0, stoeckAt = 0;
        // The positions above start at 0, which stands for not seen. The first message opens the
        // game, so none of the four searched for can really be at 0.
        int oberSeat = -1, kingSeat = -1;
        for (std::size_t k = 0; k < t.listener.size(); k++) {
            const SchieberMessage* m = t.listener.message(k);
            if (m->type == notifyTrump) trumpAt = k;
            if (isLoneStoeck(m)) stoeckAt = k;
            if (m->type == notifyCard) {
                const auto& n = as<SchieberMessageNotifyCard>(*m);
                if (n.card == RO) oberAt = k, oberSeat = n.player;
                if (n.card == RK) kingAt = k, kingSeat = n.player;
            }
        }
        ASSERT_GT(trumpAt, 0u);
        EXPECT_GT(kingAt, trumpAt);
        if (c.booked) {
            EXPECT_EQ(oberSeat, kingSeat);
            EXPECT_GT(oberAt, trumpAt);
            ASSERT_GT(stoeckAt, 0u);
            // Right before the second of the two cards.
            EXPECT_EQ(stoeckAt + 1, std::max(oberAt, kingAt));
            EXPECT_EQ(as<SchieberMessageNotifySuits>(*t.listener.message(stoeckAt)).player, 2);
            EXPECT_EQ(t.game().pointsSuited[2], -20);
            EXPECT_EQ(round.Suits[2].numSuits, 0) << "the Stöck is not stored";
        } else {
            EXPECT_EQ(stoeckAt, 0u);
            for (int p = 0; p < 4; p++) EXPECT_EQ(t.game().pointsSuited[p], 0);
            // Here one seat held both cards, so the missing booking has to come from the Ober
            // having fallen before trump was known.
            if (oberSeat == kingSeat) {
                EXPECT_LT(oberAt, trumpAt);
            }
        }
    }
}

TEST(MoReferee, TheFirstCardThatDoesNotFollowMakesTrump) {
    SilentTable t;
    t.deal(dealSb, 0);
    // Seat 1 holds no Eichle: its Rose six makes Rose trump.
    ASSERT_TRUE(t.card(0, E6));
    const std::size_t before = t.listener.size();
    ASSERT_TRUE(t.card(1, R6));
    // One card answer brings two messages, the trump ahead of the card, so a listener knows the
    // colour before it sees the card that made it.
    ASSERT_EQ(t.listener.size(), before + 2);
    const auto& trump = as<SchieberMessageNotifyTrump>(*t.listener.message(before));
    EXPECT_EQ(trump.player, 1);
    EXPECT_EQ(trump.trump, Rose);
    EXPECT_EQ(trump.variant, -1);
    EXPECT_EQ(t.listener.message(before + 1)->type, notifyCard);
    EXPECT_EQ(t.game().getRound().trump, Rose);
    // A later card that does not follow leaves the trump.
    ASSERT_TRUE(t.card(2, RK));
    ASSERT_TRUE(t.card(3, EU));
    EXPECT_EQ(t.listener.countOf(notifyTrump), 1u);
}

// ---------------------------------------------------------------------------
// The intake.

TEST(MoReferee, IgnoresMalformedCardAnswers) {
    struct Case {
        const char* name;
        std::unique_ptr<SchieberMessage> msg;
        int sender;
        const char* out; // on standard output
    };
    jsHand hand0 = handsOf(dealA)[0];
    // An answer that is wrongly addressed or of the wrong kind is dropped without a word on
    // standard output. A card named by the seat that was asked, but which it cannot play, brings a
    // line with the card's index: R6 is 9 and belongs to seat 1 in this deal.
    Case cases[] = {
        {"a card from a seat not asked", std::make_unique<SchieberMessageNotifyCard>(1, L7), 1, ""},
        {"a sender that is not the named seat", std::make_unique<SchieberMessageNotifyCard>(0, L6),
         1, ""},
        {"a sender out of range", std::make_unique<SchieberMessageNotifyCard>(0, L6), 4, ""},
        {"a card out of range", std::make_unique<SchieberMessageNotifyCard>(0, 36), 0,
         "Error: Player 0 plays illegal card 36\n"},
        {"no card", std::make_unique<SchieberMessageNotifyCard>(0, jsNoCard), 0,
         "Error: Player 0 plays illegal card -1\n"},
        {"a card of another hand", std::make_unique<SchieberMessageNotifyCard>(0, R6), 0,
         "Error: Player 0 plays illegal card 9\n"},
        {"a Weis while a card is awaited",
         std::make_unique<SchieberMessageNotifySuits>(0, offeredBy(hand0, MoRules())), 0, ""},
        {"a notification", std::make_unique<SchieberMessageNotifyNewRound>(), 0, ""},
        {"a deal", std::make_unique<SchieberMessageNotifyDeal>(0, hand0), 0, ""},
        {"a null message", nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SilentTable t;
        t.deal(dealA, 0);
        ASSERT_EQ(t.referee->getState(), waitingForCard);
        const std::size_t before = t.traffic();
        testing::internal::CaptureStdout();
        // Handed in directly and not through answer(), since the last case has no message object
        // to pass.
        t.referee->handleSchieberMessage(c.msg.get(), c.sender);
        t.referee->processMessages();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
        // An unchanged count means that nothing was sent, not even the request a second time.
        EXPECT_EQ(t.traffic(), before);
        EXPECT_EQ(t.referee->getState(), waitingForCard);
        EXPECT_EQ(t.referee->getActivePlayer(), 0);
        // The request stays open: a card relayed from online play is taken.
        EXPECT_TRUE(t.answer(SchieberMessageNotifyCard(0, L6), -1));
        EXPECT_EQ(t.game().getNumCardsPlayed(), 1);
    }
}

TEST(MoReferee, AnIllegalCardWritesALineAndKeepsTheRequestOpen) {
    SilentTable t;
    t.deal(dealA, 0);
    ASSERT_TRUE(t.card(0, L6));
    // The Weis request comes ahead of the card request, so it must be answered before a card can
    // be tried.
    ASSERT_TRUE(t.suits(1, offeredBy(handsOf(dealA)[1], MoRules())));
    // Seat 1 holds Schälle and must follow.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(t.card(1, R6));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: Player 1 plays illegal card 9\n");
    EXPECT_EQ(t.referee->getActivePlayer(), 1);
    EXPECT_TRUE(t.card(1, L7));
}

TEST(MoReferee, ABadWeisAnswerCountsAsNone) {
    const jsSuit row4 = {R9, 4, jsNoRank};
    jsSuits tooMany = suitsOf({row4, row4, row4, row4, row4});
    jsSuits negative;
    negative.numSuits = -1;
    // Like the negative count, this does not fit the entry array. The count has to be tested
    // before the entries are looked at, because a loop up to 9 would run past them.
    jsSuits nine;
    nine.numSuits = 9;
    struct Case {
        const char* name;
        jsSuits suits;
    };
    // In this deal seat 1 holds the row R6 to R9 and nothing else to show. One wrong entry spoils
    // the whole answer: named together with a row it does not hold, its true row is lost as well.
    const Case cases[] = {
        {"a row the seat does not hold", suitsOf({{E8, 3, jsNoRank}})},
        {"more than the seat holds", suitsOf({row4, {E8, 3, jsNoRank}})},
        {"the same Weis twice", suitsOf({row4, row4})},
        {"a part of a longer row", suitsOf({{R8, 3, jsNoRank}})},
        {"a row of two", suitsOf({{R9, 2, jsNoRank}})},
        {"a Stöck entry", suitsOf({{RK, 2, jsNoRank}})},
        {"five entries", tooMany},
        {"a negative count", negative},
        {"a count beyond the entries", nine},
        {"a card out of range", suitsOf({{40, 3, jsNoRank}})},
        {"a rank out of range", suitsOf({{jsNoCard, 0, 9}})},
        {"a length out of range", suitsOf({{R9, 10, jsNoRank}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SilentTable t;
        t.deal(dealA, 0);
        ASSERT_TRUE(t.card(0, L6));
        ASSERT_EQ(t.referee->getState(), waitingForSuits);
        ASSERT_EQ(t.referee->getActivePlayer(), 1);
        t.suits(1, c.suits);
        // Taken as no Weis: no value goes out and the card is asked next.
        EXPECT_EQ(t.suitValues(), (std::vector<std::pair<int, int>>{{0, 20}}));
        EXPECT_EQ(t.referee->getState(), waitingForCard);
        EXPECT_EQ(t.referee->getActivePlayer(), 1);
        ASSERT_TRUE(t.card(1, L7));
        ASSERT_TRUE(t.card(2, L10));
        ASSERT_TRUE(t.card(3, LU));
        // Seat 1 could have shown 50 against the 20 of seat 0. After the bad answer it counts as
        // having shown nothing, so the smaller Weis is the one booked.
        EXPECT_EQ(t.game().pointsSuited[0], -20);
        EXPECT_EQ(t.game().pointsSuited[1], 0);
    }
}

TEST(MoReferee, TakesAWeisOnlyFromTheSeatAsked) {
    const jsSuits offered1 = offeredBy(handsOf(dealA)[1], MoRules());
    struct Case {
        const char* name;
        int player;
        int sender;
        bool taken;
    };
    const Case cases[] = {
        {"another seat", 2, 2, false},
        {"another sender", 1, 2, false},
        {"a sender out of range", 1, 5, false},
        {"the seat asked", 1, 1, true},
        {"relayed from online play", 1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SilentTable t;
        t.deal(dealA, 0);
        ASSERT_TRUE(t.card(0, L6));
        t.answer(SchieberMessageNotifySuits(c.player, offered1), c.sender);
        EXPECT_EQ(t.referee->getState(), c.taken ? waitingForCard : waitingForSuits);
        // The value shown by seat 0 went out during the replay of the deal, so one entry is there
        // already and a second one means that the answer was taken.
        EXPECT_EQ(t.suitValues().size(), c.taken ? 2u : 1u);
    }
}

TEST(MoReferee, TakesNoAnswerWhileReplaying) {
    // A record cut after a few decisions: its cards are replayed while the
    // answers handed in are refused.
    ComputerTable source;
    source.start(MoRules(), 0, 3);
    for (int i = 0; i < 6; i++) source.referee->processMessages();
    const MoGame record = source.referee->getGame();
    ASSERT_GE(record.getNumCardsPlayed(), 2);

    SilentTable t;
    t.referee->setSeed(3);
    ASSERT_TRUE(t.referee->initReplayMode(record));
    while (t.referee->inReplayMode() && t.referee->getState() != waitingForCard)
        t.referee->processMessage();
    // A recorded card must still be to come at this point. Had the record run out, the referee
    // would be live and right to take the answers below.
    ASSERT_TRUE(t.referee->inReplayMode());
    const int p = t.referee->getActivePlayer();
    const jsHand legal = t.game().getLegalHand();
    // Offers whatever the seat could legally play, so a refusal cannot be put down to the card
    // itself. Empty slots are passed over.
    for (int c : legal.cards) {
        const SchieberMessageNotifyCard answer(p, c);
        if (c != jsNoCard) t.referee->handleSchieberMessage(&answer, p);
    }
    t.referee->processMessage();
    EXPECT_EQ(t.game().getRound().tricks[0].cards[p], record.getRound().tricks[0].cards[p]);
}

#ifndef NDEBUG
TEST(MoReferee, ReportsARefusedLocalAnswerInDebugBuilds) {
    SilentTable t;
    t.deal(dealA, 0);
    testing::internal::CaptureStderr();
    // The same card from a seat not asked is handed in twice, once by the local seat and once as
    // relayed. The sender alone differs, and it decides whether a line is written to standard
    // error.
    t.answer(SchieberMessageNotifyCard(1, L7), 1);
    const std::string local = testing::internal::GetCapturedStderr();
    EXPECT_NE(local.find("ignored"), std::string::npos) << local;
    testing::internal::CaptureStderr();
    t.answer(SchieberMessageNotifyCard(1, L7), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "relayed answers are not reported";
}
#endif

// ---------------------------------------------------------------------------
// Replay.

TEST(MoReferee, ReplayRepeatsTheGameAndTheSeed) {
    for (uint64_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ComputerTable live;
        live.start(MoRules(), 1, seed);
        ASSERT_TRUE(live.run());
        const auto record = live.referee->getGame().clone();

        ComputerTable again;
        ASSERT_TRUE(again.replay(*record, seed));
        // A complete record leaves nothing to play live, so replay() alone brings the game to its
        // end and run() is not needed.
        EXPECT_TRUE(again.referee->isFinished());
        EXPECT_FALSE(again.referee->inReplayMode());
        // Equal seeds at the end mean that the replay moved the generator on just as the live game
        // did. Replays of cut records need this, because their later rounds are dealt live.
        EXPECT_EQ(again.referee->getSeed(), live.referee->getSeed());
        EXPECT_EQ(bookedTranscript(again.listener), bookedTranscript(live.listener));
        const MoGame& a = again.referee->getGame();
        const MoGame& b = live.referee->getGame();
        for (int p = 0; p < 4; p++) {
            EXPECT_EQ(a.pointsTotal[p], b.pointsTotal[p]);
            EXPECT_EQ(a.pointsSuited[p], b.pointsSuited[p]);
        }
    }
}

TEST(MoReferee, ReplayOfACutRecordGoesOnLiveToTheSameGame) {
    ComputerTable live;
    live.start(roundsRules(3), 2, 21);
    ASSERT_TRUE(live.run());
    const MoGame& whole = live.referee->getGame();
    // Before the first card, inside the first trick, in the middle of the second round, and one
    // card short of the end: 2 * 36 + 35 = 107 of 108 cards.
    const GamePosition cuts[] = {{0, 0, 0}, {0, 0, 2}, {1, 4, 3}, {2, 8, 3}};
    for (const GamePosition& cut : cuts) {
        SCOPED_TRACE("cut " + std::to_string(cut.round) + " " + std::to_string(cut.trick) + " " +
                     std::to_string(cut.card));
        // The cut is made on a copy, so whole stays complete for the next position.
        auto record = whole.clone();
        record->truncate(cut);
        ComputerTable again;
        ASSERT_TRUE(again.replay(*record, 21));
        EXPECT_FALSE(again.referee->inReplayMode());
        ASSERT_TRUE(again.run());
        EXPECT_EQ(again.referee->getSeed(), live.referee->getSeed());
        // From the cut onwards the seats choose again. Equal transcripts therefore need the same
        // choice in the same position and the same deals in the rounds that follow.
        EXPECT_EQ(bookedTranscript(again.listener), bookedTranscript(live.listener));
    }
}

TEST(MoReferee, RefusesARecordItCannotReplay) {
    auto noRound = std::make_unique<MoGame>();
    noRound->numRounds = 0;
    auto noLeader = std::make_unique<MoGame>(); // the cleared record: no first player
    auto badRules = std::make_unique<MoGame>();
    badRules->newGame(MoRules(), 0);
    badRules->rules.numRounds = 0;
    auto tooMany = std::make_unique<MoGame>();
    tooMany->newGame(MoRules(), 0);
    tooMany->numRounds = jsMaxRounds + 1;
    jsGame schieber;
    schieber.newGame(0);
    struct Case {
        const char* name;
        const Game* game;
    };
    const Case cases[] = {
        {"no round", noRound.get()},
        {"a first trick without a leader", noLeader.get()},
        {"rules out of range", badRules.get()},
        {"too many rounds", tooMany.get()},
        {"another game", &schieber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SilentTable t;
        // The refusal has to come before anything is sent. The referee is still waiting for a
        // start afterwards, and neither seats nor listener have heard a message.
        EXPECT_FALSE(t.referee->initReplayMode(*c.game));
        EXPECT_FALSE(t.referee->inReplayMode());
        EXPECT_EQ(t.referee->getState(), waitingForStart);
        EXPECT_EQ(t.traffic(), 0u);
    }
}

// The independent reckoning of a game from its messages, checked against the
// referee's record at every end of round.
class Reckoner : public SchieberMessageHandler {
public:
    explicit Reckoner(const MoTableManager* referee) : referee(referee) {}

    void handleSchieberMessage(const SchieberMessage* msg, int) override {
        switch (msg->type) {
        case notifyMoNewGame:
            // A new game clears the game columns, while rounds and failures run on, so one
            // reckoner can follow many games in a row.
            rules = as<SchieberMessageNotifyMoNewGame>(*msg).rules;
            for (int p = 0; p < 4; p++) played[p] = suited[p] = table[p] = 0;
            break;
        case notifyNewRound:
            trump = jsNoTrump;
            numTricks = 0;
            trick.clear();
            // jsNoPlayer marks that the next card is a lead. The first notifyCard after it names
            // the leader of the trick.
            trick.firstPlayer = jsNoPlayer;
            for (int p = 0; p < 4; p++) roundSuited[p] = roundTable[p] = 0;
            break;
        case notifyTrump:
            trump = as<SchieberMessageNotifyTrump>(*msg).trump;
            break;
        case notifySuits: {
            const auto& m = as<SchieberMessageNotifySuits>(*msg);
            // Both kinds of notifySuits come through here, the best Weis and the Stöck, and both
            // are taken off the seat's points.
            roundSuited[m.player] -= sumSuitValues(m.suits, rules);
            break;
        }
        case notifyCard: {
            const auto& m = as<SchieberMessageNotifyCard>(*msg);
            if (trick.firstPlayer == jsNoPlayer) trick.firstPlayer = m.player;
            trick.cards[m.player] = m.card;
            break;
        }
        case notifyEndTrick:
            // The winner and the table value are settled under the trump known as the trick
            // closes, which may still be none. A trump made later does not change who took the
            // trick. Card points do change with it, so the trick is stored and its points wait for
            // checkRound.
            winners[numTricks] = getWinner(trick, trump, numTricks);
            roundTable[winners[numTricks]] += trickSuits(trick, trump, nullptr);
            tricks[numTricks++] = trick;
            trick.clear();
            trick.firstPlayer = jsNoPlayer;
            break;
        case notifyMoEndRound:
            checkRound();
            break;
        default:
            break;
        }
    }

    int rounds = 0;
    int failures = 0;

private:
    void fail(const char* what, int p, int got, int want) {
        // Writes out the first five differences but counts them all, so one early error does not
        // flood the output of a long run.
        if (failures++ < 5)
            ADD_FAILURE() << "round " << rounds << " seat " << p << ": " << what << " " << got
                          << " expected " << want;
    }

    void checkRound() {
        rounds++;
        // Without nine tricks and a trump the sums below would mean nothing, so the check stops
        // here. Seat -1 stands for the round as a whole.
        if (numTricks != 9 || trump == jsNoTrump) return fail("tricks or trump", -1, numTricks, 9);
        // Every trick counts under the round's trump once it is known.
        int roundPlayed[4] = {};
        for (int k = 0; k < 9; k++)
            roundPlayed[winners[k]] += tricks[k].getPoints(trump) + (k == 8 ? 5 : 0);
        // Read from inside the referee's own end-of-round message, so its round columns must still
        // hold the round just played when that message goes out.
        const MoGame& g = referee->getGame();
        int sum = 0;
        for (int p = 0; p < 4; p++) {
            sum += g.pointsPlayedRound[p];
            played[p] += roundPlayed[p];
            suited[p] += roundSuited[p];
            table[p] += roundTable[p];
            if (g.pointsPlayedRound[p] != roundPlayed[p])
                fail("played", p, g.pointsPlayedRound[p], roundPlayed[p]);
            if (g.pointsSuitedRound[p] != roundSuited[p])
                fail("suited", p, g.pointsSuitedRound[p], roundSuited[p]);
            if (g.pointsTableSuitedRound[p] != roundTable[p])
                fail("table", p, g.pointsTableSuitedRound[p], roundTable[p]);
            if (g.pointsPlayed[p] != played[p])
                fail("game played", p, g.pointsPlayed[p], played[p]);
            if (g.pointsSuited[p] != suited[p])
                fail("game suited", p, g.pointsSuited[p], suited[p]);
            if (g.pointsTableSuited[p] != table[p])
                fail("game table", p, g.pointsTableSuited[p], table[p]);
            const int total = played[p] + suited[p] + table[p];
            if (g.pointsTotal[p] != total) fail("total", p, g.pointsTotal[p], total);
        }
        if (sum != jsPointsPerRound) fail("round points", -1, sum, jsPointsPerRound);
    }

    const MoTableManager* referee;
    MoRules rules;
    jsTrump trump = jsNoTrump;
    jsTrick trick;
    jsTrick tricks[9];
    int winners[9] = {};
    int numTricks = 0;
    int played[4] = {}, suited[4] = {}, table[4] = {};
    int roundSuited[4] = {}, roundTable[4] = {};
};

TEST(MoReferee, ACorruptRecordEndsTheReplayAndPlayGoesOnLive) {
    ComputerTable live;
    live.start(MoRules(), 0, 31);
    ASSERT_TRUE(live.run());
    const MoGame& whole = live.referee->getGame();
    // A round whose best Weis was booked.
    int weisRound = -1, weisSeat = -1;
    // Stops at the first round that has a stored Weis. The last defect in the table needs one, as
    // it doubles that entry.
    for (int r = 0; r < whole.numRounds && weisRound < 0; r++)
        for (int p = 0; p < 4; p++)
            if (whole.rounds[r].Suits[p].numSuits > 0) weisRound = r, weisSeat = p;
    ASSERT_GE(weisRound, 0);

    struct Case {
        const char* name;
        void (*corrupt)(MoGame& g, int weisRound, int weisSeat);
    };
    // The defects sit in different rounds and tricks, so the replay gets some way before it meets
    // them. Swapping two cards within a trick has two seats each play a card they do not hold.
    // Repeating the booked entry claims the same Weis twice.
    const Case cases[] = {
        {"dealt hands that share a card",
         [](MoGame& g, int, int) {
             g.rounds[1].DealtHands[0].cards[0] = g.rounds[1].DealtHands[1].cards[0];
         }},
        {"a dealt hand short of a card",
         [](MoGame& g, int, int) { g.rounds[2].DealtHands[3].cards[4] = jsNoCard; }},
        {"a card out of range", [](MoGame& g, int, int) { g.rounds[1].tricks[3].cards[2] = 40; }},
        {"a card of another hand",
         [](MoGame& g, int, int) {
             jsTrick& t = g.rounds[0].tricks[5];
             std::swap(t.cards[0], t.cards[1]);
         }},
        {"a trick led by another seat",
         [](MoGame& g, int, int) {
             jsTrick& t = g.rounds[1].tricks[2];
             t.firstPlayer = (t.firstPlayer + 1) % 4;
         }},
        {"a card missing in the middle",
         [](MoGame& g, int, int) { g.rounds[2].tricks[6].cards[1] = jsNoCard; }},
        {"a Weis the seat does not hold",
         [](MoGame& g, int r, int p) {
             jsSuits& s = g.rounds[r].Suits[p];
             s.suits[s.numSuits] = s.suits[0];
             s.numSuits++;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = std::make_unique<MoGame>(whole);
        c.corrupt(*record, weisRound, weisSeat);
        ComputerTable again;
        // Joined before the replay begins, so the reckoning covers the replayed rounds as well as
        // the live ones.
        Reckoner reckoner(again.referee.get());
        again.referee->addListener(&reckoner);
        testing::internal::CaptureStderr();
        // The record is accepted at first. These defects come to light only when the replay
        // reaches them, and then it ends there while the game stays open.
        ASSERT_TRUE(again.replay(*record, 31));
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(again.referee->inReplayMode());
        EXPECT_FALSE(again.referee->isFinished()) << "the replay ends early";
#ifndef NDEBUG
        EXPECT_NE(report.find("replay ends"), std::string::npos) << report;
#endif
        ASSERT_TRUE(again.run());
        // The rounds replayed and those played live add up to one full game of twelve, and the
        // points agree in both parts.
        EXPECT_EQ(reckoner.rounds, 12);
        EXPECT_EQ(reckoner.failures, 0);
    }
}

// ---------------------------------------------------------------------------
// Soak.

TEST(MoReferee, SeededComputerGamesBookEveryRoundByTheReckoning) {
    ComputerTable t;
    Reckoner reckoner(t.referee.get());
    t.referee->addListener(&reckoner);
    const MoRules rules;
    for (uint64_t g = 0; g < 150; g++) {
        // The referee goes back to its start but keeps its seats and listeners, since the same
        // reckoner counts on through the games. The log and the listener are emptied so that they
        // hold one game at a time.
        t.referee->reset(false);
        t.log.entries.clear();
        t.listener.clear();
        // The first player goes round with g, and the seeds 1000 to 1149 give each game its own
        // deals.
        t.start(rules, int(g % 4), 1000 + g);
        ASSERT_TRUE(t.run()) << "game " << g;
        ASSERT_EQ(reckoner.failures, 0) << "game " << g;
    }
    EXPECT_EQ(reckoner.rounds, 150 * 12);
}

// ---------------------------------------------------------------------------
// Programming errors of the owner.

TEST(MoRefereeDeathTest, StartNeedsAFirstPlayerValidRulesAndNoRunningGame) {
    // The table is built inside the statement, so it exists in the child process that EXPECT_DEATH
    // starts and ends there with the assertion. The pattern is a regular expression, hence the
    // escaped parentheses.
    EXPECT_DEATH(
        {
            SilentTable t;
            t.referee->startGame(MoRules(), jsNoPlayer);
        },
        "jsIsPlayer\\(firstPlayer\\)");
    EXPECT_DEATH(
        {
            SilentTable t;
            t.referee->startGame(roundsRules(0), 0);
        },
        "valid");
    // No message is processed between the two calls, so the first startGame by itself has to take
    // the referee out of waitingForStart.
    EXPECT_DEATH(
        {
            SilentTable t;
            t.referee->startGame(MoRules(), 0);
            t.referee->startGame(MoRules(), 0);
        },
        "state == waitingForStart");
}

} // namespace
