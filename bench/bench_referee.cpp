// Rounds per second of a Schieber game at the referee, single thread, with four
// light seats that answer with a seeded random legal choice. A round is the deal,
// the trump and 36 cards with their legality checks and all notifications.
//
// With --games N the program plays N games outside the timing framework and prints
// the rounds, so that instructions a round can be counted:
//   valgrind --tool=callgrind --toggle-collect='*playGames*' bench_referee --games 200
// The instructions of the run divided by the rounds printed are the figure.
#include "RandomGenerator.h"
#include "SchieberMessage.h"
#include "SchieberTableManager.h"
#include "jsRules.h"
#include "jsTrick.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// A referee with its four seats, seeded.
struct BenchTable {
    jsRules rules;
    SchieberTableManager referee;
    BenchSeat seats[4];

    BenchTable() {
        rules.init();
        for (int s = 0; s < 4; ++s) {
            seats[s].bind(&referee, s, 100 + s);
            referee.setPlayer(s, &seats[s], false);
        }
        referee.setSeed(1);
    }
};

// Plays whole games; returns the rounds played.
[[gnu::noinline]] int64_t playGames(BenchTable& table, int64_t games) {
    int64_t rounds = 0;
    for (int64_t g = 0; g < games; ++g) {
        table.referee.startGame(table.rules, 0);
        while (!table.referee.isFinished()) table.referee.processMessages();
        rounds += table.referee.getRound().numRound;
    }
    return rounds;
}

void BM_SchieberRounds(benchmark::State& state) {
    BenchTable table;
    int64_t rounds = 0;
    for (auto _ : state) rounds += playGames(table, 1);
    state.counters["rounds/s"] = benchmark::Counter(double(rounds), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SchieberRounds)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--games") == 0) {
        const int64_t games = std::atoll(argv[2]);
        if (games <= 0) {
            std::fprintf(stderr, "usage: bench_referee [--games N | benchmark options]\n");
            return EXIT_FAILURE;
        }
        BenchTable table;
        std::printf("games %lld  rounds %lld\n", static_cast<long long>(games),
                    static_cast<long long>(playGames(table, games)));
        return EXIT_SUCCESS;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
