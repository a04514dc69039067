// The computer seat at the Schieber referee: whole games of four computer seats in every game of
// the Schieber family, the Gusti and Coiffeur cases, and streams no referee checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RecordingListener.h"
#include "RefereeHarness.h"
#include "SchieberJasser.h"
#include "SchieberJasserAdapter.h"
#include "SchieberMessage.h"
#include "SchieberTableManager.h"
#include "SeatedTable.h"
#include "jsGame.h"
#include "jsRules.h"
#include "jsTrick.h"

namespace {

// A computer seat that also checks, at every card request, that the brain's legal list is the
// record's legal list in the tracker's numbering.
class CheckedSeat : public SchieberJasserAdapter {
public:
    int cardRequests = 0;
    int legalMismatches = 0;
    int wrongChooser = 0; // trump requests whose tracker holds another seat as the chooser

protected:
    void selectTrump() override {
        SchieberJasserAdapter::selectTrump();
        const StrongRound& t = getTracker();
        const jsPlayer chooser = t.shifted ? jsPartnerOf(t.fFirstPlayer) : t.fFirstPlayer;
        if (game().rules.isSchieber() && chooser != mPlayer) ++wrongChooser;
    }
    void selectCard() override {
        SchieberJasserAdapter::selectCard();
        ++cardRequests;
        if (!modelUsable()) return;
        const jsRound& r = game().getRound();
        jsHand legal;
        getLegal(r.Hands[mPlayer], legal, r.trump, game().getTrick());
        int count = 0;
        for (int c : legal.cards)
            if (c != jsNoCard) ++count;
        const CardList& seen = getLocal().fLegal;
        bool same = seen.num == count;
        for (int i = 0; i < seen.num && same; ++i)
            same = legal.containsCard(getTracker().translateOut(seen.cards[i]));
        if (!same) ++legalMismatches;
    }
};

struct Snapshot {
    std::size_t messages;
    int state, active, played, round;
    bool operator==(const Snapshot&) const = default;
};

// A referee with four computer seats and a recording listener.
struct ComputerTable : SeatedTable<SchieberTableManager, CheckedSeat> {
    ComputerTable() : SeatedTable(0) {}

    Snapshot snapshot() const {
        return {listener.size(), int(referee->getState()), referee->getActivePlayer(),
                referee->getRound().fNumPlayed, referee->getRound().numRound};
    }

    // Plays the game to its end. Every step must execute an answer: a step that moves nothing
    // means the referee refused (or never got) the seat's answer. Every seat's model must follow
    // the whole game. check runs after every step.
    void play(const jsRules& rules, int first, uint64_t seed,
              const std::function<void()>& check = nullptr) {
        clear();
        start(rules, first, seed);
        for (int steps = 0; !referee->isFinished(); ++steps) {
            ASSERT_LT(steps, 100000) << "the game does not end";
            const Snapshot before = snapshot();
            referee->processMessages();
            ASSERT_FALSE(snapshot() == before)
                << "answer refused; last message: "
                << describe(listener.size() ? listener.message(listener.size() - 1) : nullptr);
            for (const auto& s : seats) ASSERT_TRUE(s->modelUsable()) << "a seat lost its model";
            if (check) check();
        }
        for (const auto& s : seats) EXPECT_EQ(s->legalMismatches, 0);
    }
};

struct RulesCase {
    const char* name;
    void (jsRules::*init)();
};

const RulesCase kRules[] = {
    {"Schieber", &jsRules::init},
    {"Coiffeur8", &jsRules::initCoiffeur8},
    {"Coiffeur10", &jsRules::initCoiffeur10},
    {"Sidi", &jsRules::initSidi},
    {"SchieberVariant", &jsRules::initSchieberVariant},
};

jsRules rulesOf(const RulesCase& c) {
    jsRules rules;
    (rules.*c.init)();
    return rules;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Whole games

TEST(ComputerSeatSoak, EveryGameTypeRunsWithoutARefusedAnswer) {
    for (const RulesCase& c : kRules) {
        SCOPED_TRACE(c.name);
        const jsRules rules = rulesOf(c);
        ComputerTable table;
        int shifts = 0;
        int cards = 0;
        for (uint64_t game = 0; game < 40; ++game) {
            SCOPED_TRACE(game);
            table.play(rules, int(game % 4), 1000 + game);
            if (HasFatalFailure()) return;
            shifts += int(table.listener.countOf(notifyShift));
            cards += int(table.listener.countOf(notifyCard));
        }
        int requests = 0;
        for (const auto& s : table.seats) requests += s->cardRequests;
        EXPECT_EQ(requests, cards); // every card came from a seat's request
        if (!rules.isSidi()) {
            EXPECT_GT(shifts, 0);
        }
    }
}

TEST(ComputerSeatSoak, SameSeedPlaysTheSameGame) {
    for (const RulesCase& c : kRules) {
        SCOPED_TRACE(c.name);
        const jsRules rules = rulesOf(c);
        ComputerTable a, b;
        a.play(rules, 1, 77);
        b.play(rules, 1, 77);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(transcript(a.listener), transcript(b.listener));
        // A seat object plays the next game as a fresh one would.
        a.play(rules, 1, 77);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(transcript(a.listener), transcript(b.listener));
    }
}

// The Schieber form: the holder of card 27 chooses the first trump, which the other seats learn
// only from the choice; the Weis count from the team's next trick, under the Dornetta order only
// from the second trick on. Every seat's record and tracker keep the referee's totals.
TEST(ComputerSeatSoak, SchieberFormSeatsFollowTheChooserAndTheCountingOrder) {
    for (const bool velmora : {true, false}) {
        SCOPED_TRACE(velmora ? "Velmora" : "Dornetta");
        jsRules rules;
        rules.initSchieberVariant();
        rules.velmora = velmora;
        ComputerTable table;
        int checked = 0;
        const auto sameTotals = [&] {
            const StrongRound& model = table.referee->getRound();
            if (model.fNumPlayed <= 0 || model.fInTrick != 0) return;
            ++checked;
            for (const auto& seat : table.seats)
                for (jsTeam t = 0; t < jsNumTeams; ++t) {
                    ASSERT_EQ(seat->game().points[t], model.pointsTotalGame(t));
                    ASSERT_EQ(seat->getTracker().pointsTotalGame(t), model.pointsTotalGame(t));
                }
        };
        for (uint64_t game = 0; game < 30; ++game) {
            SCOPED_TRACE(game);
            table.play(rules, int(game % 4), 500 + game, sameTotals);
            if (HasFatalFailure()) return;
        }
        EXPECT_GT(checked, 0);
        for (const auto& seat : table.seats) EXPECT_EQ(seat->wrongChooser, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// The seat's edge cases

TEST(ComputerSeat, GustiReversesHandLegalListAndKnowledgeOnceAfterTheFifthTrick) {
    jsRules rules;
    rules.init();
    for (int& f : rules.trumpFactor) f = 0;
    rules.trumpFactor[jsTrumpGustiTop] = 1; // every round is a Gusti starting top-down
    ASSERT_TRUE(rules.validateAndNormalise());
    ComputerTable table;
    int checked = 0;
    table.play(rules, 0, 5, [&] {
        for (const auto& seat : table.seats) {
            const StrongRound& tracker = seat->getTracker();
            if (tracker.fTrump != jsTrumpGustiTop || tracker.fNumPlayed >= 32) continue;
            const bool reversed = tracker.fNumPlayed >= 20;
            auto number = [&](jsCard natural) { return reversed ? reverseRank(natural) : natural; };
            const jsRound& r = seat->game().getRound();
            const SeatView& local = seat->getLocal();
            const JasserState& knows = seat->getJasser().state();
            // The hand in the expected numbering.
            std::vector<int> expected, held;
            for (int c : r.Hands[seat->mPlayer].cards)
                if (c != jsNoCard) expected.push_back(number(c));
            held.assign(local.hand.cards, local.hand.cards + local.hand.num);
            std::sort(expected.begin(), expected.end());
            std::sort(held.begin(), held.end());
            ASSERT_EQ(held, expected) << "after " << tracker.fNumPlayed << " cards";
            // Own cards and played cards in the same numbering.
            for (int c : expected) ASSERT_EQ(knows.mayHaveCard[c], knows.mySet);
            for (int i = 0; i < r.numTricks; ++i)
                for (int c : r.tricks[i].cards) {
                    if (c != jsNoCard) {
                        ASSERT_EQ(knows.mayHaveCard[number(c)], 0) << c;
                    }
                }
            ++checked;
        }
    });
    EXPECT_GT(checked, 100);
}

TEST(ComputerSeat, CoiffeurSeatNeverSetsShifted) {
    for (void (jsRules::*init)() : {&jsRules::initCoiffeur8, &jsRules::initCoiffeur10}) {
        jsRules rules;
        (rules.*init)();
        ComputerTable table;
        int shifts = 0;
        for (uint64_t game = 0; game < 3; ++game) {
            table.play(rules, int(game), 40 + game, [&] {
                for (const auto& seat : table.seats) ASSERT_FALSE(seat->getTracker().shifted);
            });
            ASSERT_FALSE(HasFatalFailure());
            shifts += int(table.listener.countOf(notifyShift));
        }
        EXPECT_GT(shifts, 0); // the choice was passed on, and still no seat took it as a shift
    }
}

// ---------------------------------------------------------------------------------------------
// Streams that no local referee checked

namespace {

// Where a seat sends its answers: checks each against the seat's own record at that moment.
class AnswerChecker : public SchieberMessageHandler {
public:
    const SchieberJasserAdapter* seat = nullptr;
    int answers = 0;
    std::vector<std::string> invalid;

    void handleSchieberMessage(const SchieberMessage* msg, int sender) override {
        ++answers;
        const jsGame& g = seat->game();
        const jsRound& r = g.getRound();
        bool ok = sender == seat->mPlayer;
        switch (msg->type) {
        case notifyCard: {
            const int card = static_cast<const SchieberMessageNotifyCard&>(*msg).card;
            jsHand legal;
            getLegal(r.Hands[sender], legal, r.trump, g.getTrick());
            ok = ok && card != jsNoCard && legal.containsCard(card);
            break;
        }
        case notifyTrump: {
            const auto& m = static_cast<const SchieberMessageNotifyTrump&>(*msg);
            ok = ok && validTrump(g, m, sender);
            break;
        }
        case notifyShift:
            ok = ok && g.canShift(sender);
            break;
        case notifySuits:
            break;
        default:
            ok = false;
        }
        if (!ok) invalid.push_back(describe(msg));
    }

private:
    static bool validTrump(const jsGame& g, const SchieberMessageNotifyTrump& m, int seat) {
        const jsRound& r = g.getRound();
        const jsRules& rules = g.rules;
        if (rules.isSidi()) {
            if (!r.isValidSidiCall(seat, m.points, m.trump)) return false;
            if (m.trump == jsNoTrump) return m.points == jsSidiPass || m.points == jsSidiDouble;
            return rules.trumpFactor[m.trump] > 0 && m.points >= r.sidiContract + 10 &&
                   m.points <= jsSidiMaxBid;
        }
        if (m.trump < 0 || m.trump > jsMaxTrumpPlus) return false;
        if (!rules.isCoiffeur()) return rules.trumpFactor[m.trump] > 0;
        const int v = m.variant;
        if (v < 0 || v >= rules.coiffeurVariants() || g.coiffeurPlayed[v][jsTeamOf(seat)])
            return false;
        if (v <= 5) return m.trump == v;
        if (v == 8) return m.trump == 6 || m.trump == 7;
        if (v == 9) return m.trump == 8 || m.trump == 9;
        return true;
    }
};

// The seat whose turn it is to bid in the seat's own Sidi record.
bool sidiTurn(const jsGame& g, int seat) {
    const jsRound& r = g.getRound();
    return jsIsPlayer(r.coiffeurFirstPlayer) &&
           (seat - r.coiffeurFirstPlayer + 4) % 4 == r.sidiNumCalls % 4;
}

// Feeds a stream to a fresh seat, asking it for trump, Weis and a card after every message (the
// seat's base drops the requests that do not fit its record).
void feed(const std::vector<std::unique_ptr<SchieberMessage>>& stream, int seat,
          AnswerChecker& checker) {
    SchieberJasserAdapter adapter;
    adapter.setTable(&checker, seat);
    checker.seat = &adapter;
    const SchieberMessageRequestTrump askTrump;
    const SchieberMessageRequestSuits askSuits;
    const SchieberMessageRequestCard askCard;
    for (const auto& msg : stream) {
        adapter.handleSchieberMessage(msg.get(), seat);
        const jsGame& g = adapter.game();
        if (!g.rules.isSidi() || (g.hasRound() && sidiTurn(g, seat)))
            adapter.handleSchieberMessage(&askTrump, seat);
        adapter.handleSchieberMessage(&askSuits, seat);
        adapter.handleSchieberMessage(&askCard, seat);
    }
}

// A game of four computer seats as the listener saw it.
std::vector<std::unique_ptr<SchieberMessage>> gameStream(const jsRules& rules, uint64_t seed) {
    ComputerTable table;
    table.play(rules, 0, seed);
    std::vector<std::unique_ptr<SchieberMessage>> stream;
    for (const auto& e : table.listener.received) stream.push_back(e.msg->clone());
    return stream;
}

// The stream with messages dropped, doubled, swapped, altered and inserted at random.
std::vector<std::unique_ptr<SchieberMessage>>
mutated(const std::vector<std::unique_ptr<SchieberMessage>>& stream, std::mt19937& rng) {
    std::vector<std::unique_ptr<SchieberMessage>> out;
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    for (std::size_t i = 0; i < stream.size(); ++i) {
        const int roll = pick(0, 99);
        if (roll < 3) continue; // dropped
        auto m = stream[i]->clone();
        if (roll < 6) {
            switch (m->type) {
            case notifyCard: {
                auto& c = static_cast<SchieberMessageNotifyCard&>(*m);
                if (pick(0, 1))
                    c.card = pick(-1, 36);
                else
                    c.player = pick(-1, 4);
                break;
            }
            case notifyTrump: {
                auto& t = static_cast<SchieberMessageNotifyTrump&>(*m);
                t.player = pick(0, 3);
                t.trump = pick(-1, 9);
                t.variant = pick(-1, 9);
                t.points = pick(0, 2) ? t.points : pick(0, 1000);
                break;
            }
            case notifyShift:
                static_cast<SchieberMessageNotifyShift&>(*m).player = pick(-1, 4);
                break;
            case notifyDeal:
                static_cast<SchieberMessageNotifyDeal&>(*m).player = pick(0, 3);
                break;
            case notifySuits:
                static_cast<SchieberMessageNotifySuits&>(*m).player = pick(0, 3);
                break;
            case notifyEndRound:
                static_cast<SchieberMessageNotifyEndRound&>(*m).matchTeam = pick(-1, 1);
                break;
            case notifyNewGame:
                static_cast<SchieberMessageNotifyNewGame&>(*m).firstPlayer = pick(0, 3);
                break;
            default:
                break;
            }
        }
        if (roll >= 6 && roll < 8) out.push_back(m->clone()); // doubled
        if (roll >= 8 && roll < 10 && i + 1 < stream.size()) {
            out.push_back(stream[i + 1]->clone()); // swapped with the next
            out.push_back(std::move(m));
            ++i;
            continue;
        }
        if (roll >= 10 && roll < 12) {
            switch (pick(0, 3)) {
            case 0:
                out.push_back(std::make_unique<SchieberMessageNotifyEndRound>(-1));
                break;
            case 1:
                out.push_back(std::make_unique<SchieberMessageNotifyEndTrick>());
                break;
            case 2:
                out.push_back(std::make_unique<SchieberMessageNotifyNewRound>());
                break;
            default:
                out.push_back(std::make_unique<SchieberMessageNotifyWin>(pick(0, 1)));
                break;
            }
        }
        out.push_back(std::move(m));
    }
    return out;
}

// Hands a seat's messages on and, once, puts a message of its own after a chosen one.
class Injector : public SchieberMessageHandler {
public:
    SchieberMessageHandler* seat = nullptr;
    std::function<bool(const SchieberMessage&)> after;
    std::unique_ptr<SchieberMessage> extra;
    bool injected = false;

    void handleSchieberMessage(const SchieberMessage* msg, int player) override {
        seat->handleSchieberMessage(msg, player);
        if (!injected && after(*msg)) {
            injected = true;
            seat->handleSchieberMessage(extra.get(), player);
        }
    }
};

} // namespace

TEST(ComputerSeatStream, MutatedStreamsGetOnlyLegalAnswers) {
    for (const RulesCase& c : kRules) {
        SCOPED_TRACE(c.name);
        const jsRules rules = rulesOf(c);
        const auto stream = gameStream(rules, 9);
        ASSERT_FALSE(HasFatalFailure());
        std::mt19937 rng(12345);
        int answers = 0;
        for (int run = 0; run < 40; ++run) {
            SCOPED_TRACE(run);
            AnswerChecker checker;
            feed(mutated(stream, rng), run % 4, checker);
            EXPECT_EQ(checker.invalid, std::vector<std::string>());
            answers += checker.answers;
        }
        EXPECT_GT(answers, 100);
    }
}

TEST(ComputerSeatStream, UnmutatedStreamKeepsTheModel) {
    for (const RulesCase& c : kRules) {
        SCOPED_TRACE(c.name);
        const auto stream = gameStream(rulesOf(c), 21);
        ASSERT_FALSE(HasFatalFailure());
        AnswerChecker checker;
        SchieberJasserAdapter adapter;
        adapter.setTable(&checker, 2);
        checker.seat = &adapter;
        bool dealt = false;
        int deals = 0;
        for (const auto& msg : stream) {
            adapter.handleSchieberMessage(msg.get(), 2);
            if (msg->type == notifyNewRound) dealt = false;
            if (msg->type == notifyDeal &&
                static_cast<const SchieberMessageNotifyDeal&>(*msg).player == 2) {
                dealt = true;
                ++deals;
            }
            // From each own deal to the next round, every message keeps the model.
            if (dealt) {
                ASSERT_TRUE(adapter.modelUsable()) << describe(msg.get());
            }
        }
        EXPECT_GT(deals, 1);
    }
}

TEST(ComputerSeatStream, BrokenStreamsDropTheModelAndGetLegalAnswers) {
    struct Case {
        const char* name;
        void (jsRules::*init)();
        // Builds the stream after the four deals (seat 0 chooses and leads).
        std::function<void(std::vector<std::unique_ptr<SchieberMessage>>&)> tail;
    };
    auto card = [](int p, int c) { return std::make_unique<SchieberMessageNotifyCard>(p, c); };
    const Case cases[] = {
        {"a trump kind the rules do not play", &jsRules::init,
         [&](auto& s) {
             s.push_back(std::make_unique<SchieberMessageNotifyTrump>(0, 7, -1, -1));
             s.push_back(card(0, 0));
         }},
        {"a Coiffeur choice by the other team", &jsRules::initCoiffeur8,
         [&](auto& s) {
             s.push_back(std::make_unique<SchieberMessageNotifyTrump>(1, 2, 2, -1));
             s.push_back(card(0, 0));
         }},
        {"a round end after the first card", &jsRules::init,
         [&](auto& s) {
             s.push_back(std::make_unique<SchieberMessageNotifyTrump>(0, 0, -1, -1));
             s.push_back(card(0, 0));
             s.push_back(std::make_unique<SchieberMessageNotifyEndRound>(-1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jsRules rules;
        (rules.*c.init)();
        // Seat p holds the cards 9p..9p+8, seat 0 leads.
        std::vector<std::unique_ptr<SchieberMessage>> stream;
        stream.push_back(std::make_unique<SchieberMessageNotifyNewGame>(0, rules));
        stream.push_back(std::make_unique<SchieberMessageNotifyNewRound>());
        for (int p = 0; p < 4; ++p) {
            jsHand hand;
            hand.clear();
            for (int i = 0; i < 9; ++i) hand.addCard(9 * p + i);
            stream.push_back(std::make_unique<SchieberMessageNotifyDeal>(p, hand));
        }
        c.tail(stream);
        AnswerChecker checker;
        SchieberJasserAdapter adapter;
        adapter.setTable(&checker, 1);
        checker.seat = &adapter;
        for (const auto& msg : stream) adapter.handleSchieberMessage(msg.get(), 1);
        EXPECT_FALSE(adapter.modelUsable());
        const SchieberMessageRequestCard ask;
        adapter.handleSchieberMessage(&ask, 1);
        EXPECT_EQ(checker.answers, 1);
        EXPECT_EQ(checker.invalid, std::vector<std::string>());
    }
}

TEST(ComputerSeatStream, ModelComesBackAtTheNextDeal) {
    // A round end in the middle of the first round reaches seat 1 only: it drops its model,
    // plays the round from its record, and follows the game again from the next deal.
    jsRules rules;
    rules.init();
    ComputerTable table;
    Injector injector;
    injector.seat = table.seats[1].get();
    int cards = 0;
    injector.after = [&](const SchieberMessage& m) { return m.type == notifyCard && ++cards == 5; };
    injector.extra = std::make_unique<SchieberMessageNotifyEndRound>(-1);
    SchieberTableManager& referee = *table.referee;
    referee.reset(true);
    for (int p = 0; p < 4; ++p) {
        referee.setPlayer(
            p, p == 1 ? static_cast<SchieberMessageHandler*>(&injector) : table.seats[p].get(),
            false);
        table.seats[p]->setTable(&referee, p);
    }
    referee.addListener(&table.listener);
    referee.setSeed(3);
    referee.startGame(rules, 0);
    bool dropped = false;
    bool back = false;
    for (int steps = 0; !referee.isFinished(); ++steps) {
        ASSERT_LT(steps, 100000);
        const Snapshot before = table.snapshot();
        referee.processMessages();
        ASSERT_FALSE(table.snapshot() == before) << "answer refused";
        const bool usable = table.seats[1]->modelUsable();
        if (referee.getRound().numRound == 1 && !usable) dropped = true;
        if (referee.getRound().numRound >= 2) {
            ASSERT_TRUE(usable);
            back = true;
        }
    }
    EXPECT_TRUE(injector.injected);
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(back);
}
