#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BlockText.h"
#include "CardNames.h"
#include "DiffMessage.h"
#include "MoMessage.h"
#include "MoPlayer.h"
#include "MoScript.h"
#include "RecordingListener.h"

using namespace cardnames;

namespace {

// The deal of the record tests: seat 0 has a Rose row of three, seat 1 no
// Weis but the Rose Ober and King; seat 0 makes Rose trump in trick 4.
const jsHand kDeal[4] = {
    handOf({EA, EK, R9, RU, E10, R7, R8, L6, L7}),
    handOf({E6, E9, R10, RO, RK, S7, S8, L8, L9}),
    handOf({E7, EO, R6, S9, S10, L10, LU, LO, LK}),
    handOf({E8, EU, RA, S6, SU, SO, SK, SA, LA}),
};
const int kOpening[] = {EA, E6, E7, E8, EK, E9, EO, EU, R9, R10, R6, RA, S6};

// A seat that notes every hook and request and answers a card request with
// its first legal card when asked to.
class NotingSeat : public MoPlayer {
public:
    NotingSeat() : MoPlayer(kindComputer) {}

    std::vector<std::string> calls;
    jsSuits offered;
    bool answerCards = false;
    int pointsAtTrump[4] = {};
    int tricksAtEndTrick = 0;

protected:
    void handleNewGame() override { note("newGame"); }
    void handleNewRound() override { note("newRound"); }
    void handleDeal(int player) override { note("deal " + std::to_string(player)); }
    void handleTrump(int player, int trump) override {
        for (int p = 0; p < 4; p++) pointsAtTrump[p] = mGame.pointsPlayed[p];
        note("trump " + std::to_string(player) + " " + std::to_string(trump));
    }
    void handleCard(int player, int card) override {
        note("card " + std::to_string(player) + " " + std::to_string(card));
    }
    void handleSuitValue(int player) override { note("suitValue " + std::to_string(player)); }
    void handleSuits(int player) override { note("suits " + std::to_string(player)); }
    void handleEndTrick() override {
        tricksAtEndTrick = mGame.getNumTricks();
        note("endTrick");
    }
    void handleEndRound() override { note("endRound"); }
    void handleEndGame() override { note("endGame"); }
    void selectSuits(const jsSuits& suits) override {
        offered = suits;
        note("selectSuits");
        submitSuits(suits);
    }
    void selectCard() override {
        note("selectCard");
        if (!answerCards) return;
        for (int c : mGame.getLegalHand().cards)
            if (c != jsNoCard) return submitCard(c);
    }

private:
    void note(const std::string& s) { calls.push_back(s); }
};

class BareSeat : public MoPlayer {
public:
    BareSeat() : MoPlayer(kindComputer) {}
};

struct StrayMessage : SchieberMessage {
    StrayMessage() : SchieberMessage(static_cast<SchieberMessageType>(99)) {}
    std::unique_ptr<SchieberMessage> clone() const override {
        return std::make_unique<StrayMessage>(*this);
    }
};

std::string textOf(const MoGame& game) {
    return writtenText([&](TextFileWriter& w) { game.write(w, 0); });
}

std::vector<unsigned char> bytesOf(const MoGame& game) {
    const auto* p = reinterpret_cast<const unsigned char*>(&game);
    return std::vector<unsigned char>(p, p + sizeof(MoGame));
}

size_t count(const std::vector<std::string>& calls, const std::string& prefix) {
    size_t n = 0;
    for (const std::string& c : calls)
        if (c.rfind(prefix, 0) == 0) n++;
    return n;
}

void feed(MoPlayer& seat, const MoScript& script, size_t from = 0) {
    for (size_t i = from; i < script.messages.size(); i++)
        seat.handleSchieberMessage(script.messages[i].get(), seat.mPlayer);
}

// The states the malformed messages meet.
enum State { dealt, opening, trumpKnown, roundOver };

MoScript scriptAt(State state) {
    MoScript s;
    s.newGame(MoRules(), 0);
    s.newRound(kDeal);
    if (state == dealt) return s;
    for (int c : kOpening) s.play(c);
    if (state == opening) return s;
    s.play(RU);
    if (state == trumpKnown) return s;
    s.playOn();
    s.endRound();
    return s;
}

} // namespace

TEST(MoSeat, FollowsWholeGamesLikeTheReferee) {
    bool sawStoeck = false, sawWeis = false;
    for (uint64_t seed = 1; seed <= 12; seed++) {
        SCOPED_TRACE(seed);
        MoScript s;
        MoRules rules;
        rules.numRounds = 2;
        s.newGame(rules, static_cast<int>(seed % 4));
        for (int r = 0; r < 2; r++) {
            s.newShuffledRound(seed * 10 + r);
            s.playOn();
            s.endRound();
        }
        s.emit(SchieberMessageNotifyEndGame());
        for (const auto& m : s.messages)
            if (m->type == notifySuits) {
                const auto& suits = static_cast<const SchieberMessageNotifySuits&>(*m).suits;
                (isLoneStoeckEntry(suits) ? sawStoeck : sawWeis) = true;
            }

        NotingSeat seat;
        RecordingListener table;
        seat.setTable(&table, 2);
        feed(seat, s);
        EXPECT_EQ(textOf(seat.getGame()), textOf(s.game));
        for (int p = 0; p < 4; p++)
            EXPECT_EQ(seat.getGame().getRound().suitValue[p], s.game.getRound().suitValue[p]);
        EXPECT_EQ(count(seat.calls, "newGame"), 1u);
        EXPECT_EQ(count(seat.calls, "newRound"), 2u);
        EXPECT_EQ(count(seat.calls, "deal"), 8u);
        EXPECT_EQ(count(seat.calls, "trump"), 2u);
        EXPECT_EQ(count(seat.calls, "card"), 72u);
        EXPECT_EQ(count(seat.calls, "endTrick"), 18u);
        EXPECT_EQ(count(seat.calls, "endRound"), 2u);
        EXPECT_EQ(seat.calls.back(), "endGame");
        // The ninth trick's end opens no tenth.
        EXPECT_EQ(seat.tricksAtEndTrick, 9);
        EXPECT_EQ(seat.getGame().getNumTricks(), 9);
        EXPECT_EQ(table.size(), 0u);

        // A seat that is dealt only its own hand books the same points.
        NotingSeat blind;
        blind.setTable(&table, 1);
        for (const auto& m : s.messages) {
            if (m->type == notifyDeal &&
                static_cast<const SchieberMessageNotifyDeal&>(*m).player != 1)
                continue;
            blind.handleSchieberMessage(m.get(), 1);
        }
        for (int p = 0; p < 4; p++) {
            EXPECT_EQ(blind.getGame().pointsTotal[p], s.game.pointsTotal[p]);
            EXPECT_EQ(blind.getGame().pointsSuited[p], s.game.pointsSuited[p]);
        }
    }
    EXPECT_TRUE(sawStoeck);
    EXPECT_TRUE(sawWeis);
}

TEST(MoSeat, TrumpHookSeesTheTricksRevalued) {
    MoScript s = scriptAt(opening);
    s.play(RU);
    NotingSeat seat;
    seat.setTable(nullptr, 3);
    feed(seat, s);
    EXPECT_EQ(count(seat.calls, "trump 0 1"), 1u);
    // Trick 3 (taken by seat 3) is worth 35 under Rose, before RU is recorded.
    EXPECT_EQ(seat.pointsAtTrump[3], 35);
    EXPECT_EQ(seat.pointsAtTrump[0], 20);
    const auto trumpAt = std::find(seat.calls.begin(), seat.calls.end(), "trump 0 1");
    ASSERT_NE(trumpAt, seat.calls.end());
    EXPECT_EQ(*(trumpAt + 1), "card 0 " + std::to_string(RU));
}

TEST(MoSeat, RequestsGoToTheSelectHooksAndAnswersToTheTable) {
    struct Case {
        int seat;
        int cardsFirst; // cards of trick 1 played before the request
        int offered;    // Weis handed to selectSuits
    };
    const Case cases[] = {{0, 0, 1}, {1, 1, 0}, {3, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seat);
        MoScript s = scriptAt(dealt);
        for (int i = 0; i < c.cardsFirst; i++) s.play(kOpening[i]);
        NotingSeat seat;
        RecordingListener table;
        seat.setTable(&table, c.seat);
        seat.answerCards = true;
        feed(seat, s);
        const SchieberMessageRequestSuits askSuits;
        seat.handleSchieberMessage(&askSuits, c.seat);
        ASSERT_EQ(count(seat.calls, "selectSuits"), 1u);
        EXPECT_EQ(seat.offered.numSuits, c.offered);
        const SchieberMessageRequestCard askCard;
        seat.handleSchieberMessage(&askCard, c.seat);
        EXPECT_EQ(count(seat.calls, "selectCard"), 1u);

        ASSERT_EQ(table.size(), 2u);
        EXPECT_EQ(table.seat(0), c.seat);
        const auto* suits = table.lastOf<SchieberMessageNotifySuits>(notifySuits);
        ASSERT_NE(suits, nullptr);
        EXPECT_EQ(suits->player, c.seat);
        EXPECT_EQ(suits->suits.numSuits, c.offered);
        const auto* card = table.lastOf<SchieberMessageNotifyCard>(notifyCard);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->player, c.seat);
        EXPECT_EQ(card->card, kOpening[c.cardsFirst]);
        EXPECT_EQ(table.seat(1), c.seat);
    }
}

TEST(MoSeat, MalformedMessagesLeaveTheRecordAndCallNothing) {
    using Make = std::function<std::unique_ptr<SchieberMessage>()>;
    auto rules = [](auto change) {
        MoRules r;
        change(r);
        return r;
    };
    jsSuits tooMany = suitsOf({{EA, 3, jsNoRank}});
    tooMany.numSuits = 5;
    jsSuits overflow = suitsOf({{EA, 3, jsNoRank}});
    overflow.numSuits = 9;
    struct Case {
        const char* name;
        State state;
        int seat;
        Make make;
    };
    const Case cases[] = {
        {"no message", opening, 1, [] { return std::unique_ptr<SchieberMessage>(); }},
        {"unknown type", opening, 1, [] { return std::make_unique<StrayMessage>(); }},
        {"Schieber new game", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyNewGame>(0, jsRules()); }},
        {"shift", opening, 1, [] { return std::make_unique<SchieberMessageNotifyShift>(0); }},
        {"trump request", opening, 0,
         [] { return std::make_unique<SchieberMessageRequestTrump>(); }},
        {"Schieber end of round", roundOver, 1,
         [] { return std::make_unique<SchieberMessageNotifyEndRound>(0); }},
        {"win", opening, 1, [] { return std::make_unique<SchieberMessageNotifyWin>(0); }},
        {"Differenzler new game", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyDiffNewGame>(0, diffRules()); }},
        {"Differenzler deal", dealt, 1,
         [] { return std::make_unique<SchieberMessageNotifyDiffDeal>(1, kDeal[1], 0); }},
        {"call request", opening, 0, [] { return std::make_unique<SchieberMessageRequestCall>(); }},
        {"call", opening, 1, [] { return std::make_unique<SchieberMessageNotifyCall>(1, 40); }},
        {"Differenzler end of round", roundOver, 1,
         [] { return std::make_unique<SchieberMessageNotifyDiffEndRound>(); }},
        {"new game without a leader", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyMoNewGame>(-1, MoRules()); }},
        {"new game led by seat 4", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyMoNewGame>(4, MoRules()); }},
        {"new game of no rounds", opening, 1,
         [=] {
             return std::make_unique<SchieberMessageNotifyMoNewGame>(
                 0, rules([](MoRules& r) { r.numRounds = 0; }));
         }},
        {"new game of 101 rounds", opening, 1,
         [=] {
             return std::make_unique<SchieberMessageNotifyMoNewGame>(
                 0, rules([](MoRules& r) { r.numRounds = 101; }));
         }},
        {"new game with a negative Weis value", opening, 1,
         [=] {
             return std::make_unique<SchieberMessageNotifyMoNewGame>(
                 0, rules([](MoRules& r) { r.valueOfSuitRow[4] = -50; }));
         }},
        {"new round in the middle of a round", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyNewRound>(); }},
        {"deal in the middle of a round", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyDeal>(1, kDeal[1]); }},
        {"deal to seat 4", dealt, 1,
         [] { return std::make_unique<SchieberMessageNotifyDeal>(4, kDeal[1]); }},
        {"deal of eight cards", dealt, 1,
         [] {
             return std::make_unique<SchieberMessageNotifyDeal>(
                 1, handOf({E6, E9, R10, RO, RK, S7, S8, L8}));
         }},
        {"deal of a card twice", dealt, 1,
         [] {
             return std::make_unique<SchieberMessageNotifyDeal>(
                 1, handOf({E6, E9, R10, RO, RK, S7, S8, L8, L8}));
         }},
        {"deal of another seat's card", dealt, 1,
         [] {
             return std::make_unique<SchieberMessageNotifyDeal>(
                 1, handOf({E6, E9, R10, RO, RK, S7, S8, L8, EA}));
         }},
        {"deal of card 36", dealt, 1,
         [] {
             return std::make_unique<SchieberMessageNotifyDeal>(
                 1, handOf({E6, E9, R10, RO, RK, S7, S8, L8, 36}));
         }},
        {"trump 4", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyTrump>(0, 4, -1, -1); }},
        {"trump -1", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyTrump>(0, -1, -1, -1); }},
        {"trump before any card", dealt, 1,
         [] { return std::make_unique<SchieberMessageNotifyTrump>(0, 1, -1, -1); }},
        {"a second trump", trumpKnown, 1,
         [] { return std::make_unique<SchieberMessageNotifyTrump>(1, 2, -1, -1); }},
        {"card of a seat not to play", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyCard>(1, RO); }},
        {"card not held", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyCard>(0, S7); }},
        {"card -1", opening, 1, [] { return std::make_unique<SchieberMessageNotifyCard>(0, -1); }},
        {"card 36", opening, 1, [] { return std::make_unique<SchieberMessageNotifyCard>(0, 36); }},
        {"card of seat -1", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyCard>(-1, R7); }},
        {"card of seat 7", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyCard>(7, R7); }},
        {"a side card when the seat can follow", trumpKnown, 1,
         [] { return std::make_unique<SchieberMessageNotifyCard>(1, L8); }},
        {"a trump that does not take", trumpKnown, 1,
         [] { return std::make_unique<SchieberMessageNotifyCard>(1, RO); }},
        {"card after the round", roundOver, 1,
         [] { return std::make_unique<SchieberMessageNotifyCard>(0, E6); }},
        {"Weis value of seat 4", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifySuitValue>(4, 20); }},
        {"negative Weis value", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifySuitValue>(0, -20); }},
        {"Weis value beyond any rules", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifySuitValue>(0, 10001); }},
        {"Weis without entries", dealt, 1,
         [] { return std::make_unique<SchieberMessageNotifySuits>(0, jsSuits()); }},
        {"five Weis entries", dealt, 1,
         [=] { return std::make_unique<SchieberMessageNotifySuits>(0, tooMany); }},
        {"nine Weis entries", dealt, 1,
         [=] { return std::make_unique<SchieberMessageNotifySuits>(0, overflow); }},
        {"a row of twelve", dealt, 1,
         [] {
             return std::make_unique<SchieberMessageNotifySuits>(0, suitsOf({{RU, 12, jsNoRank}}));
         }},
        {"four of rank 9", dealt, 1,
         [] {
             return std::make_unique<SchieberMessageNotifySuits>(0, suitsOf({{jsNoCard, 0, 9}}));
         }},
        {"a longer row than held", dealt, 1,
         [] {
             return std::make_unique<SchieberMessageNotifySuits>(0, suitsOf({{RU, 5, jsNoRank}}));
         }},
        {"another seat's row", dealt, 1,
         [] {
             return std::make_unique<SchieberMessageNotifySuits>(1, suitsOf({{R9, 3, jsNoRank}}));
         }},
        {"Weis after the first trick", opening, 1,
         [] {
             return std::make_unique<SchieberMessageNotifySuits>(0, suitsOf({{R9, 3, jsNoRank}}));
         }},
        {"Stöck before trump", opening, 1,
         [] {
             return std::make_unique<SchieberMessageNotifySuits>(1, suitsOf({{RK, 2, jsNoRank}}));
         }},
        {"Stöck with both cards still held", trumpKnown, 1,
         [] {
             return std::make_unique<SchieberMessageNotifySuits>(1, suitsOf({{RK, 2, jsNoRank}}));
         }},
        {"Stöck of a seat without the pair", trumpKnown, 1,
         [] {
             return std::make_unique<SchieberMessageNotifySuits>(2, suitsOf({{RK, 2, jsNoRank}}));
         }},
        {"Stöck of a colour that is not trump", trumpKnown, 1,
         [] {
             return std::make_unique<SchieberMessageNotifySuits>(1, suitsOf({{EK, 2, jsNoRank}}));
         }},
        {"end of an open trick", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyEndTrick>(); }},
        {"end of a closed trick", roundOver, 1,
         [] { return std::make_unique<SchieberMessageNotifyEndTrick>(); }},
        {"end of round before the last card", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyMoEndRound>(); }},
        {"card request out of turn", opening, 1,
         [] { return std::make_unique<SchieberMessageRequestCard>(); }},
        {"Weis request after the first trick", opening, 0,
         [] { return std::make_unique<SchieberMessageRequestSuits>(); }},
        {"Weis request out of turn", dealt, 1,
         [] { return std::make_unique<SchieberMessageRequestSuits>(); }},
        {"card request after the round", roundOver, 0,
         [] { return std::make_unique<SchieberMessageRequestCard>(); }},
        {"card request to an unseated seat", opening, -1,
         [] { return std::make_unique<SchieberMessageRequestCard>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoScript s = scriptAt(c.state);
        NotingSeat seat;
        RecordingListener table;
        seat.setTable(&table, c.seat);
        seat.answerCards = true;
        feed(seat, s);
        seat.calls.clear();
        const std::vector<unsigned char> before = bytesOf(seat.getGame());
        const std::unique_ptr<SchieberMessage> msg = c.make();
        seat.handleSchieberMessage(msg.get(), c.seat);
        EXPECT_EQ(bytesOf(seat.getGame()), before);
        EXPECT_TRUE(seat.calls.empty()) << seat.calls.front();
        EXPECT_EQ(table.size(), 0u);
    }
}

TEST(MoSeat, ANewGameStartsTheRecordAfresh) {
    MoScript s = scriptAt(trumpKnown);
    NotingSeat seat;
    seat.setTable(nullptr, 0);
    feed(seat, s);
    MoRules rules;
    rules.numRounds = 3;
    const SchieberMessageNotifyMoNewGame again(2, rules);
    seat.handleSchieberMessage(&again, 0);
    const MoGame& g = seat.getGame();
    EXPECT_EQ(g.rules.numRounds, 3);
    EXPECT_EQ(g.getNumCardsPlayed(), 0);
    EXPECT_EQ(g.getRound().getFirstPlayer(), 2);
    EXPECT_EQ(g.pointsTotal[3], 0);
    EXPECT_EQ(seat.calls.back(), "newGame");
}

TEST(MoSeatDeathTest, TheBaseSelectHooksMustBeOverridden) {
    MoScript s = scriptAt(dealt);
    BareSeat seat;
    seat.setTable(nullptr, 0);
    feed(seat, s);
    const SchieberMessageRequestCard askCard;
    EXPECT_DEATH(seat.handleSchieberMessage(&askCard, 0), "selectCard must be overridden");
    const SchieberMessageRequestSuits askSuits;
    EXPECT_DEATH(seat.handleSchieberMessage(&askSuits, 0), "selectSuits must be overridden");
}
