// Rounds per second of a Schieber game at the referee, single thread, with four
// light seats that answer with a seeded random legal choice. A round is the deal,
// the trump and 36 cards with their legality checks and all notifications.
#include "RandomGenerator.h"
#include "SchieberMessage.h"
#include "SchieberTableManager.h"
#include "jsRules.h"
#include "jsTrick.h"

#include <benchmark/benchmark.h>

namespace {

// Keeps only its hand, the trump and the current trick.
class BenchSeat : public SchieberMessageHandler {
public:
    void bind(TableManager* table, int seat, uint64_t seed) {
        mTable = table;
        mSeat = seat;
        mRandom.setSeed(seed);
    }

    void handleSchieberMessage(const SchieberMessage* msg, int) override {
        switch (msg->type) {
        case notifyCard:
            takeCard(static_cast<const SchieberMessageNotifyCard&>(*msg));
            break;
        case notifyEndTrick:
            clearTrick();
            break;
        case requestCard:
            playCard();
            break;
        case notifyDeal: {
            const auto& m = static_cast<const SchieberMessageNotifyDeal&>(*msg);
            if (m.player == mSeat) mHand = m.hand;
            clearTrick();
            mTrump = jsNoTrump;
            break;
        }
        case notifyTrump:
            mTrump = static_cast<const SchieberMessageNotifyTrump&>(*msg).trump;
            break;
        case requestTrump:
            chooseTrump();
            break;
        case requestSuits:
            showNoSuits();
            break;
        default:
            break;
        }
    }

private:
    void clearTrick() {
        mTrick.clear();
        mTrick.firstPlayer = jsNoPlayer;
    }

    void takeCard(const SchieberMessageNotifyCard& m) {
        if (mTrick.firstPlayer == jsNoPlayer) mTrick.firstPlayer = m.player;
        mTrick.cards[m.player] = m.card;
        if (m.player == mSeat) mHand.removeCard(m.card);
    }

    void chooseTrump() {
        const SchieberMessageNotifyTrump answer(mSeat, mRandom.random(6), -1, -1);
        mTable->handleSchieberMessage(&answer, mSeat);
    }

    void showNoSuits() {
        const SchieberMessageNotifySuits answer(mSeat, jsSuits());
        mTable->handleSchieberMessage(&answer, mSeat);
    }

    // The k-th legal card in slot order, k drawn at random.
    void playCard() {
        jsHand legal;
        getLegal(mHand, legal, mTrump, mTrick);
        int k = mRandom.random(legal.getNumCards());
        for (int c : legal.cards) {
            if (c == jsNoCard || k-- > 0) continue;
            const SchieberMessageNotifyCard answer(mSeat, c);
            mTable->handleSchieberMessage(&answer, mSeat);
            return;
        }
    }

    TableManager* mTable = nullptr;
    int mSeat = jsNoPlayer;
    RandomGenerator mRandom;
    jsHand mHand{};
    jsTrick mTrick{};
    jsTrump mTrump = jsNoTrump;
};

void BM_SchieberRounds(benchmark::State& state) {
    jsRules rules;
    rules.init();
    SchieberTableManager referee;
    BenchSeat seats[4];
    for (int s = 0; s < 4; ++s) {
        seats[s].bind(&referee, s, 100 + s);
        referee.setPlayer(s, &seats[s], false);
    }
    referee.setSeed(1);
    int64_t rounds = 0;
    for (auto _ : state) {
        referee.startGame(rules, 0);
        while (!referee.isFinished()) referee.processMessages();
        rounds += referee.getRound().numRound;
    }
    state.counters["rounds/s"] = benchmark::Counter(double(rounds), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SchieberRounds)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
