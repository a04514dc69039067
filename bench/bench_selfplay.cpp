// Schieber self-play at the referee with four computer seats, single thread: rounds per second,
// and the slowest single decision (trump or card) over 100,000 rounds, timed inside the seats.
// The timed games are played twice, identically; a decision's time is the lesser of its two
// runs, so that a pre-emption of the thread does not pass for a slow decision.
// Prints the figures; the targets (20,000 rounds/s, every decision under 1 ms) are not asserted.
//
// With --rounds N it only plays at least N rounds with four computer seats and prints them, so
// that instructions a round can be counted:
//   valgrind --tool=callgrind --toggle-collect='*playRounds*' bench_selfplay --rounds 2000
#include "SchieberJasserAdapter.h"
#include "SchieberTableManager.h"
#include "jsRules.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t kRounds = 100000;

// A computer seat that times each of its answers, in nanoseconds, in the order asked.
class TimedSeat : public SchieberJasserAdapter {
public:
    std::vector<int64_t> trumpTimes;
    std::vector<int64_t> cardTimes;

protected:
    void selectTrump() override {
        const auto start = Clock::now();
        SchieberJasserAdapter::selectTrump();
        trumpTimes.push_back(elapsed(start));
    }
    void selectCard() override {
        const auto start = Clock::now();
        SchieberJasserAdapter::selectCard();
        cardTimes.push_back(elapsed(start));
    }

private:
    static int64_t elapsed(Clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    }
};

// Plays whole games until at least `wanted` rounds are done; returns the rounds and the seconds.
template <class Seat>
[[gnu::noinline]] int64_t playRounds(Seat seats[4], double& seconds, int64_t wanted = kRounds) {
    jsRules rules;
    rules.init();
    SchieberTableManager referee;
    for (int s = 0; s < 4; ++s) {
        referee.setPlayer(s, &seats[s], true);
        seats[s].setTable(&referee, s);
    }
    referee.setSeed(1);
    int64_t rounds = 0;
    const auto start = Clock::now();
    for (int game = 0; rounds < wanted; ++game) {
        referee.startGame(rules, game % 4);
        while (!referee.isFinished()) referee.processMessages();
        rounds += referee.getRound().numRound;
    }
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return rounds;
}

struct Slowest {
    int64_t lesser = 0; // the slowest decision, the lesser time of its two runs
    int64_t raw = 0;    // the slowest time seen in either run
    int64_t count = 0;
    int64_t overOneMs = 0;

    void add(const std::vector<int64_t>& a, const std::vector<int64_t>& b) {
        if (a.size() != b.size()) {
            std::fprintf(stderr, "bench_selfplay: the two timed runs differ\n");
            std::exit(EXIT_FAILURE);
        }
        for (size_t i = 0; i < a.size(); ++i) {
            const int64_t t = std::min(a[i], b[i]);
            lesser = std::max(lesser, t);
            raw = std::max({raw, a[i], b[i]});
            if (t >= 1000000) ++overOneMs;
        }
        count += int64_t(a.size());
    }
};

} // namespace

int main(int argc, char** argv) {
    double seconds = 0;
    const auto plain = std::make_unique<SchieberJasserAdapter[]>(4);
    if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0 && std::atoll(argv[2]) > 0) {
        const int64_t rounds = playRounds(plain.get(), seconds, std::atoll(argv[2]));
        std::printf("computer self-play: %lld rounds\n", (long long)rounds);
        return EXIT_SUCCESS;
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: bench_selfplay [--rounds N]\n");
        return EXIT_FAILURE;
    }
    const int64_t rounds = playRounds(plain.get(), seconds);
    std::printf("computer self-play: %lld rounds in %.2f s, %.0f rounds/s (single thread)\n",
                (long long)rounds, seconds, rounds / seconds);

    const auto first = std::make_unique<TimedSeat[]>(4);
    const auto second = std::make_unique<TimedSeat[]>(4);
    const int64_t timedRounds = playRounds(first.get(), seconds);
    playRounds(second.get(), seconds);
    Slowest trump, card;
    for (int s = 0; s < 4; ++s) {
        trump.add(first[s].trumpTimes, second[s].trumpTimes);
        card.add(first[s].cardTimes, second[s].cardTimes);
    }
    std::printf("slowest decision over %lld rounds: trump %.1f us (of %lld), card %.1f us (of "
                "%lld); %lld at 1 ms or more\n",
                (long long)timedRounds, trump.lesser / 1000.0, (long long)trump.count,
                card.lesser / 1000.0, (long long)card.count,
                (long long)(trump.overOneMs + card.overOneMs));
    std::printf("slowest single timing, pre-emptions included: trump %.1f us, card %.1f us\n",
                trump.raw / 1000.0, card.raw / 1000.0);
    return EXIT_SUCCESS;
}
