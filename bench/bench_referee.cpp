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
        case notifyDeal: {
            const auto* m = static_cast<const SchieberMessageNotifyDeal*>(msg);
            if (m->player == mSeat) mHand = m->hand;
            mTrick.clear();
            mTrick.firstPlayer = jsNoPlayer;
            mTrump = jsNoTrump;
            break;
        }
        case requestTrump: {
            const SchieberMessageNotifyTrump answer(mSeat, mRandom.random(6), -1, -1);
            mTable->handleSchieberMessage(&answer, mSeat);
            break;
        }
        case notifyTrump:
            mTrump = static_cast<const SchieberMessageNotifyTrump*>(msg)->trump;
            break;
        case requestSuits: {
            const SchieberMessageNotifySuits answer(mSeat, jsSuits());
            mTable->handleSchieberMessage(&answer, mSeat);
            break;
        }
        case requestCard: {
            jsHand legal;
            getLegal(mHand, legal, mTrump, mTrick);
            jsCard cards[jsHandSlots];
            int n = 0;
            for (int c : legal.cards)
                if (c != jsNoCard) cards[n++] = c;
            const SchieberMessageNotifyCard answer(mSeat, cards[mRandom.random(n)]);
            mTable->handleSchieberMessage(&answer, mSeat);
            break;
        }
        case notifyCard: {
            const auto* m = static_cast<const SchieberMessageNotifyCard*>(msg);
            if (mTrick.isComplete() || mTrick.firstPlayer == jsNoPlayer) {
                mTrick.clear();
                mTrick.firstPlayer = m->player;
            }
            mTrick.cards[m->player] = m->card;
            if (m->player == mSeat) mHand.removeCard(m->card);
            break;
        }
        default:
            break;
        }
    }

private:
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
