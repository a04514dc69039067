// The Differenzler computer player at the referee, single thread. For tables of
// computer seats and seeded random seats (DiffRandomPlayer): the mean absolute
// difference between call and points per seat and round of each kind of seat,
// and the slowest single decision of the computer seats (call, card before the
// last two tricks, card of the endgame search), timed inside the seats.
// Prints the figures; the target (every decision under 5 ms) is not asserted.
#include "DiffJasserAdapter.h"
#include "DiffMessage.h"
#include "DiffRandomPlayer.h"
#include "DiffTableManager.h"
#include "diffRules.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 20000;
constexpr int kRoundsPerGame = 12;

struct Timing {
    int64_t slowestCall = 0, slowestCard = 0, slowestEndgame = 0; // nanoseconds
    int64_t decisions = 0, overFiveMs = 0;
    double totalNs = 0;

    void book(Clock::time_point start, int64_t& slowest) {
        const int64_t ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
        if (ns > slowest) slowest = ns;
        if (ns > 5000000) overFiveMs++;
        totalNs += double(ns);
        decisions++;
    }
};

// A computer seat that times each of its answers.
class TimedSeat : public DiffJasserAdapter {
public:
    explicit TimedSeat(Timing& timing) : timing(timing) {}

protected:
    void selectCall() override {
        const auto start = Clock::now();
        DiffJasserAdapter::selectCall();
        timing.book(start, timing.slowestCall);
    }
    void selectCard() override {
        const bool endgame = mGame.getRound().currentCard >= 28;
        const auto start = Clock::now();
        DiffJasserAdapter::selectCard();
        timing.book(start, endgame ? timing.slowestEndgame : timing.slowestCard);
    }

private:
    Timing& timing;
};

// Adds |points - call| of every seat at each round's end.
class Scorer : public SchieberMessageHandler {
public:
    explicit Scorer(const DiffTableManager& referee) : referee(referee) {}

    void handleSchieberMessage(const SchieberMessage* msg, int) override {
        if (msg->type != notifyDiffEndRound) return;
        const auto& m = static_cast<const SchieberMessageNotifyDiffEndRound&>(*msg);
        for (int p = 0; p < 4; p++) {
            distance[p] += std::llabs(referee.getGlobal().fPoints[p] - m.call[p]);
            rounds[p]++;
        }
    }

    const DiffTableManager& referee;
    int64_t distance[4] = {0, 0, 0, 0};
    int64_t rounds[4] = {0, 0, 0, 0};
};

void run(const char* name, int computers, Timing& timing) {
    std::unique_ptr<DiffPlayer> seats[4];
    for (int p = 0; p < 4; p++) {
        if (p < computers)
            seats[p] = std::make_unique<TimedSeat>(timing);
        else
            seats[p] = std::make_unique<DiffRandomPlayer>(7919u * uint64_t(p + 1));
    }
    int64_t distance[2] = {0, 0}, rounds[2] = {0, 0};
    const auto start = Clock::now();
    for (int g = 0; g < kRounds / kRoundsPerGame; g++) {
        DiffTableManager referee;
        Scorer scorer(referee);
        for (int p = 0; p < 4; p++) {
            referee.setPlayer(p, seats[p].get(), false);
            seats[p]->setTable(&referee, p);
        }
        referee.addListener(&scorer);
        diffRules rules;
        rules.numRounds = kRoundsPerGame;
        rules.openCalls = g % 2 == 1;
        referee.setSeed(1234567u + uint64_t(g));
        referee.startGame(rules, g % 4);
        for (int steps = 0; !referee.isFinished() && steps < 100000; steps++)
            referee.processMessages();
        for (int p = 0; p < 4; p++) {
            const int kind = p < computers ? 0 : 1;
            distance[kind] += scorer.distance[p];
            rounds[kind] += scorer.rounds[p];
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%-30s", name);
    if (rounds[0] > 0)
        std::printf("  computer %6.2f", double(distance[0]) / double(rounds[0]));
    else
        std::printf("  computer    -  ");
    if (rounds[1] > 0)
        std::printf("  random %6.2f", double(distance[1]) / double(rounds[1]));
    else
        std::printf("  random    -  ");
    std::printf("  (%d rounds, %.1f s)\n", kRounds, seconds);
}

} // namespace

int main() {
    std::printf("mean |points - call| per seat and round\n");
    Timing timing;
    run("4 computer seats", 4, timing);
    run("2 computer, 2 random seats", 2, timing);
    run("1 computer, 3 random seats", 1, timing);
    run("4 random seats", 0, timing);
    std::printf("slowest decision: call %.3f ms, card %.3f ms, endgame card %.3f ms\n",
                double(timing.slowestCall) / 1e6, double(timing.slowestCard) / 1e6,
                double(timing.slowestEndgame) / 1e6);
    std::printf("decisions %lld, mean %.2f us, over 5 ms: %lld (target: none)\n",
                static_cast<long long>(timing.decisions),
                timing.decisions > 0 ? timing.totalNs / double(timing.decisions) / 1e3 : 0.0,
                static_cast<long long>(timing.overFiveMs));
    return 0;
}
