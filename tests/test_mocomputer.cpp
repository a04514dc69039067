#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "AdvisorManager.h"
#include "CardNames.h"
#include "Hands.h"
#include "MoComputerPlayer.h"
#include "MoMessage.h"
#include "MoTableManager.h"
#include "RandomGenerator.h"

using namespace cardnames;

namespace {

// A computer seat at an advisor's table, fed by the test; its answer is the
// table's last message.
struct Seat {
    AdvisorManager table;
    MoComputerPlayer cp;
    int seat;

    explicit Seat(int seat) : seat(seat) { cp.setTable(&table, seat); }

    const MoGame& game() const { return cp.getGame(); }
    void feed(const SchieberMessage& msg) { cp.handleSchieberMessage(&msg, seat); }

    void newRound(int first, const jsHand& hand) {
        feed(SchieberMessageNotifyMoNewGame(first, MoRules()));
        feed(SchieberMessageNotifyNewRound());
        feed(SchieberMessageNotifyDeal(seat, hand));
        ASSERT_EQ(game().hands[seat].getNumCards(), 9);
    }
    // A card of any seat; closes the trick after its fourth card.
    void card(int player, int card) {
        const int before = game().getNumCardsPlayed();
        feed(SchieberMessageNotifyCard(player, card));
        ASSERT_EQ(game().getNumCardsPlayed(), before + 1) << "card " << card << " refused";
        if (game().getNumCardsPlayed() % 4 == 0) feed(SchieberMessageNotifyEndTrick());
    }
    void trump(int player, int color) {
        feed(SchieberMessageNotifyTrump(player, color, -1, -1));
        ASSERT_EQ(game().getRound().trump, color);
    }
    static constexpr int noAnswer = -2;

    // The card it answers to a request.
    int ask() {
        table.clearLastMessage();
        feed(SchieberMessageRequestCard());
        const SchieberMessage* m = table.getLastMessage();
        if (m == nullptr) return noAnswer;
        EXPECT_EQ(m->type, notifyCard);
        const auto& c = static_cast<const SchieberMessageNotifyCard&>(*m);
        EXPECT_EQ(c.player, seat);
        return c.card;
    }
};

// ---------------------------------------------------------------------------
// Seeded numbers.

TEST(MoComputer, TheDealSeedsTheGeneratorFromTheOwnCardsInSlotOrder) {
    struct Case {
        const char* name;
        jsHand hand;
        uint64_t seed;
        int draws[5]; // random 50, 50, 50, 7, 1000
    };
    const Case cases[] = {
        {"one card of each colour first",
         handOf({0, 9, 18, 27, 35, 17, 8, 26, 4}),
         61689066,
         {21, 22, 21, 5, 185}},
        {"the same cards in another order",
         handOf({4, 0, 9, 18, 27, 35, 17, 8, 26}),
         990744,
         {45, 35, 43, 2, 820}},
        {"the nine Schälle",
         handOf({35, 34, 33, 32, 31, 30, 29, 28, 27}),
         26095212,
         {17, 35, 35, 3, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seat s(2);
        s.newRound(0, c.hand);
        EXPECT_EQ(s.cp.getSeed(), c.seed);
        const int n[5] = {50, 50, 50, 7, 1000};
        for (int i = 0; i < 5; i++) EXPECT_EQ(s.cp.random(n[i]), c.draws[i]) << i;
    }
}

TEST(MoComputer, TheSeedDependsOnlyOnTheOwnHandAndRestartsAtEveryDeal) {
    const jsHand own = handOf({0, 9, 18, 27, 35, 17, 8, 26, 4});
    // A see-all seat receives the other deals too, before and after its own.
    Seat s(1);
    s.feed(SchieberMessageNotifyMoNewGame(3, MoRules()));
    s.feed(SchieberMessageNotifyNewRound());
    int other[27];
    for (int c = 0, k = 0; c < 36; c++)
        if (!own.containsCard(c)) other[k++] = c;
    s.feed(SchieberMessageNotifyDeal(3, handOf({other[0], other[1], other[2], other[3], other[4],
                                                other[5], other[6], other[7], other[8]})));
    s.feed(
        SchieberMessageNotifyDeal(0, handOf({other[9], other[10], other[11], other[12], other[13],
                                             other[14], other[15], other[16], other[17]})));
    s.feed(SchieberMessageNotifyDeal(1, own));
    s.feed(
        SchieberMessageNotifyDeal(2, handOf({other[18], other[19], other[20], other[21], other[22],
                                             other[23], other[24], other[25], other[26]})));
    EXPECT_EQ(s.cp.getSeed(), 61689066u);
    s.cp.random(50);
    // The next game deals the same hand again: the same numbers.
    s.newRound(0, own);
    EXPECT_EQ(s.cp.getSeed(), 61689066u);
    EXPECT_EQ(s.cp.random(50), 21);
}

// Seat 0 cannot follow the Eichle lead after Rose was made trump: every card
// is a discard, and the Ace of Schilte and the Ace of Schälle score the same.
// The draw of each own card, in colour and rank order, decides.
TEST(MoComputer, TheDiscardTieIsBrokenByTheSeededDraws) {
    struct Case {
        const char* name;
        jsHand hand;
        int expected;
    };
    const Case cases[] = {
        {"dealt in rank order", handOf({S6, S7, SO, SK, SA, L6, L7, LK, LA}), SA},
        {"dealt the other way", handOf({LA, LK, L7, L6, SA, SK, SO, S7, S6}), SA},
        {"a deal whose draws favour Schälle", handOf({L6, L7, LK, SA, SK, S6, LA, S7, SO}), LA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seat s(0);
        s.newRound(1, c.hand);
        s.card(1, E6);
        s.card(2, E7);
        s.trump(3, Rose);
        s.card(3, R6);
        EXPECT_EQ(s.ask(), c.expected);
    }
}

// ---------------------------------------------------------------------------
// Card choices.

// Trick 0 from seat 1: Eichle six and seven, seat 3 makes Rose trump with its
// six, and seat 0 takes with the Rose Ace; seat 0 leads next.
TEST(MoComputer, LeadsTheLowestCardOfAShortColourOnceTrumpIsKnown) {
    struct Case {
        const char* name;
        jsHand hand;
        int expected;
    };
    const Case cases[] = {
        // S7 singleton 111, L6 of two 110, Aces 60.
        {"a singleton seven before a doubleton six", handOf({RA, S7, L6, L10, EA, EK, RU, R9, RO}),
         S7},
        // S10 singleton 108.
        {"a doubleton six before a singleton ten and the Aces",
         handOf({RA, S10, L6, L10, EA, EK, RU, R9, RO}), L6},
        // Kings 103 before a singleton Ace.
        {"any low card before an Ace", handOf({RA, SA, LK, LA, EA, EK, RU, R9, RK}), LK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seat s(0);
        s.newRound(1, c.hand);
        s.card(1, E6);
        s.card(2, E7);
        s.trump(3, Rose);
        s.card(3, R6);
        s.card(0, RA);
        ASSERT_EQ(s.game().getPlayer(), 0);
        EXPECT_EQ(s.ask(), c.expected);
    }
}

// Trick 0: seat 1 leads the Eichle Ace and takes. Trick 1: seat 1 leads the
// Schilte King, seat 2 follows, seat 3 makes Rose trump; seat 0 plays last,
// holding the Rose Under (the highest trump) and a Schilte eight that cannot
// take.
TEST(MoComputer, TakesACheapTrickLastWithTheHighestTrump) {
    struct Case {
        const char* name;
        int second; // seat 2's Schilte
        int expected;
    };
    const Case cases[] = {
        {"four points: the Under takes it", S6, RU},
        {"fourteen points: the eight goes under", S10, S8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seat s(0);
        s.newRound(1, handOf({E8, S8, RU, L6, L8, L10, EO, EK, LA}));
        s.card(1, EA);
        s.card(2, E6);
        s.card(3, E7);
        s.card(0, E8);
        s.card(1, SK);
        s.card(2, c.second);
        s.trump(3, Rose);
        s.card(3, R6);
        EXPECT_EQ(s.cp.determineMaxTrump(), RU);
        EXPECT_EQ(s.ask(), c.expected);
    }
}

TEST(MoComputer, MakesTrumpInAColourWithoutItsOwnUnderAndNine) {
    struct Case {
        const char* name;
        jsHand hand;
        int expected;
    };
    const Case cases[] = {
        // Rose holds the Under; Schilte and Schälle none: the highest card.
        {"a colour without honours", handOf({RU, R6, R7, S6, S8, S10, L6, L8, LA}), LA},
        // The Schälle nine costs that colour 10200.
        {"the nine keeps a colour back", handOf({RU, R6, R7, S6, S8, S10, L6, L8, L9}), S10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seat s(0);
        s.newRound(1, c.hand);
        s.card(1, E6);
        s.card(2, E7);
        s.card(3, E8);
        EXPECT_EQ(s.ask(), c.expected);
    }
}

TEST(MoComputer, FollowsHighWhenNobodyAfterCanFollow) {
    struct Case {
        const char* name;
        int lead; // seat 3's Eichle
        jsHand hand;
        int expected;
    };
    const Case cases[] = {
        // All other Eichle are seat 0's: a later seat makes trump and takes.
        {"nobody after can follow", EO, handOf({E6, E7, E8, E9, E10, EU, EK, EA, R6}), EA},
        // The others may follow: the highest card under the Ober, or the
        // equal ten with more points.
        {"the others may follow", EO, handOf({E6, E7, E8, E10, EU, EA, R6, R7, R8}), E10},
        {"the others may follow, the ten is not equal", EK,
         handOf({E6, E7, E10, EO, EA, R6, R7, R8, S6}), EO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seat s(0);
        s.newRound(3, c.hand);
        s.card(3, c.lead);
        EXPECT_EQ(s.ask(), c.expected);
    }
}

TEST(MoComputer, ShowsEveryWeisItHolds) {
    Seat s(0);
    const jsHand hand = handOf({E6, E7, E8, R6, R7, R8, R9, S6, L6});
    s.newRound(0, hand);
    s.table.clearLastMessage();
    s.feed(SchieberMessageRequestSuits());
    const SchieberMessage* m = s.table.getLastMessage();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->type, notifySuits);
    const auto& shown = static_cast<const SchieberMessageNotifySuits&>(*m);
    jsSuits offered;
    getSuits(hand, offered, jsNoTrump, MoRules());
    ASSERT_EQ(shown.suits.numSuits, offered.numSuits);
    for (int i = 0; i < offered.numSuits; i++) EXPECT_EQ(shown.suits.suits[i], offered.suits[i]);
}

// ---------------------------------------------------------------------------
// As an advisor.

// Keeps a clone of every message a seat receives and passes it on.
class StreamTap : public SchieberMessageHandler {
public:
    explicit StreamTap(SchieberMessageHandler* seat) : seat(seat) {}
    void handleSchieberMessage(const SchieberMessage* msg, int player) override {
        stream.push_back(msg->clone());
        seat->handleSchieberMessage(msg, player);
    }
    std::vector<std::unique_ptr<SchieberMessage>> stream;

private:
    SchieberMessageHandler* seat;
};

// Keeps the last answer a seat sends to its table and passes it on.
class AnswerTap : public SchieberMessageHandler {
public:
    explicit AnswerTap(SchieberMessageHandler* table) : table(table) {}
    void handleSchieberMessage(const SchieberMessage* msg, int player) override {
        last = msg->clone();
        table->handleSchieberMessage(msg, player);
    }
    std::unique_ptr<SchieberMessage> last;

private:
    SchieberMessageHandler* table;
};

std::string answerText(const SchieberMessage* m) {
    if (m == nullptr) return "none";
    if (m->type == notifyCard)
        return "card " + std::to_string(static_cast<const SchieberMessageNotifyCard&>(*m).card);
    if (m->type == notifySuits)
        return "suits " +
               std::to_string(static_cast<const SchieberMessageNotifySuits&>(*m).suits.numSuits);
    return "type " + std::to_string(int(m->type));
}

// The table view's way: each message goes first to the advisor, then to the
// seat; at a request both answers are compared.
class AdvisedSeat : public SchieberMessageHandler {
public:
    AdvisedSeat(MoComputerPlayer& advisor, AdvisorManager& advisorTable, MoComputerPlayer& seat,
                AnswerTap& answers)
        : advisor(advisor), advisorTable(advisorTable), seat(seat), answers(answers) {}
    void handleSchieberMessage(const SchieberMessage* msg, int player) override {
        advisorTable.clearLastMessage();
        answers.last.reset();
        advisor.handleSchieberMessage(msg, player);
        seat.handleSchieberMessage(msg, player);
        if (msg->type == requestCard || msg->type == requestSuits) {
            compared++;
            EXPECT_EQ(answerText(advisorTable.getLastMessage()), answerText(answers.last.get()));
        }
    }
    int compared = 0;

private:
    MoComputerPlayer& advisor;
    AdvisorManager& advisorTable;
    MoComputerPlayer& seat;
    AnswerTap& answers;
};

// A game of four computer seats; seat 0 is advised, seat 1's stream is kept.
struct AdvisedGame {
    MoTableManager referee;
    MoComputerPlayer seats[4];
    AdvisorManager advisorTable;
    MoComputerPlayer advisor;
    AnswerTap answers{&referee};
    AdvisedSeat seat0{advisor, advisorTable, seats[0], answers};
    StreamTap seat1{&seats[1]};

    explicit AdvisedGame(uint64_t seed) {
        referee.setPlayer(0, &seat0, true);
        seats[0].setTable(&answers, 0);
        advisor.setTable(&advisorTable, 0);
        referee.setPlayer(1, &seat1, false);
        for (int p = 1; p < 4; p++) {
            if (p > 1) referee.setPlayer(p, &seats[p], false);
            seats[p].setTable(&referee, p);
        }
        referee.setSeed(seed);
        MoRules rules;
        rules.numRounds = 4;
        referee.startGame(rules, int(seed % 4));
        for (int i = 0; i < 100000 && !referee.isFinished(); i++) referee.processMessages();
    }
};

TEST(MoComputer, AsAnAdvisorItAnswersWhatTheSeatItAdvisesAnswers) {
    for (uint64_t seed = 1; seed <= 4; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto g = std::make_unique<AdvisedGame>(seed);
        EXPECT_TRUE(g->referee.isFinished());
        EXPECT_GE(g->seat0.compared, 4 * 9);
    }
}

// The stream of a real game, with messages dropped, doubled, swapped and
// garbled, and requests where none belong.
std::vector<std::unique_ptr<SchieberMessage>>
garbled(const std::vector<std::unique_ptr<SchieberMessage>>& stream, uint64_t seed) {
    RandomGenerator rng;
    rng.setSeed(seed);
    std::vector<std::unique_ptr<SchieberMessage>> out;
    for (std::size_t i = 0; i < stream.size(); i++) {
        const int r = rng.random(100);
        if (r < 4) continue;
        out.push_back(stream[i]->clone());
        if (r < 8) {
            out.push_back(stream[i]->clone());
        } else if (r < 11 && i + 1 < stream.size()) {
            out.push_back(stream[++i]->clone());
            std::swap(out[out.size() - 1], out[out.size() - 2]);
        } else if (r < 15) {
            out.back() = std::make_unique<SchieberMessageNotifyCard>(rng.random(4), rng.random(36));
        } else if (r < 19) {
            out.push_back(std::make_unique<SchieberMessageRequestCard>());
        } else if (r < 20) {
            out.push_back(
                std::make_unique<SchieberMessageNotifyTrump>(rng.random(4), rng.random(4), -1, -1));
        }
    }
    return out;
}

TEST(MoComputer, AnInconsistentStreamNeverStopsItAndItAnswersOnlyLegalCards) {
    auto source = std::make_unique<AdvisedGame>(9);
    const auto& stream = source->seat1.stream;
    ASSERT_GT(stream.size(), 100u);
    int answered = 0;
    for (uint64_t seed = 1; seed <= 30; seed++) {
        SCOPED_TRACE("garbling " + std::to_string(seed));
        const auto messages = garbled(stream, seed);
        // Seated as the stream's seat, and as another seat.
        for (int seat : {1, 2}) {
            auto s = std::make_unique<Seat>(seat);
            for (const auto& m : messages) {
                if (m->type != requestCard) {
                    s->feed(*m);
                    continue;
                }
                const bool toPlay = s->game().getPlayer() == seat;
                const jsHand legal = s->game().getLegalHand();
                const int card = s->ask();
                if (card == Seat::noAnswer) continue;
                answered++;
                EXPECT_TRUE(toPlay);
                EXPECT_TRUE(legal.containsCard(card)) << "card " << card;
            }
        }
        // Unseated it has no table and must never answer.
        auto unseated = std::make_unique<MoComputerPlayer>();
        for (const auto& m : messages) unseated->handleSchieberMessage(m.get(), 1);
    }
    EXPECT_GT(answered, 100);
}

TEST(MoComputer, TheSecondConstructorSeatsThePlayer) {
    AdvisorManager table;
    MoComputerPlayer cp(&table, 3);
    EXPECT_EQ(cp.mPlayer, 3);
    EXPECT_EQ(cp.kind, Player::kindComputer);
    const SchieberMessageNotifyMoNewGame newGame(3, MoRules());
    const SchieberMessageNotifyNewRound newRound;
    cp.handleSchieberMessage(&newGame, 3);
    cp.handleSchieberMessage(&newRound, 3);
    const jsHand hand = handOf({0, 9, 18, 27, 35, 17, 8, 26, 4});
    const SchieberMessageNotifyDeal deal(3, hand);
    cp.handleSchieberMessage(&deal, 3);
    // Its own cards are marked as its own: bit 3.
    EXPECT_EQ(cp.mayHold(0), 8);
    EXPECT_EQ(cp.mayHold(1), 7);
    EXPECT_EQ(cp.getSeed(), 61689066u);
}

} // namespace
