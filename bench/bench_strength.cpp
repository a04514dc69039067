// Strength of the Schieber computer player in duplicate matches: every deal is
// played twice with the teams' seats swapped, so both teams hold the same cards.
// Prints the mean points per round of each side and the rate of matches.
//
//   bench_strength [--games N] [--rounds R] [--seed S]
#include "RandomPlayer.h"
#include "SchieberJasser.h"
#include "SchieberJasserAdapter.h"
#include "SchieberTableManager.h"
#include "jsGame.h"
#include "jsRules.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

enum class Kind { computer, core, random };

const char* kindName(Kind k) {
    return k == Kind::computer ? "computer" : k == Kind::core ? "core only" : "random";
}

std::unique_ptr<SchieberPlayer> makeSeat(Kind k, uint64_t seed) {
    if (k == Kind::random) return std::make_unique<RandomPlayer>(seed);
    auto seat = std::make_unique<SchieberJasserAdapter>();
    if (k == Kind::core) seat->getJasser().setTactics(false);
    return seat;
}

struct Side {
    long points = 0;
    long rounds = 0;
    long matches = 0;
};

// One game of `rounds` rounds from `seed`, team 0 of kind a and team 1 of kind b;
// the result is booked on the sides of the two kinds.
void playGame(Kind a, Kind b, int rounds, uint64_t seed, Side& sideA, Side& sideB) {
    jsRules rules;
    rules.init();
    rules.winPoints = 0;
    rules.numRounds = rounds;
    SchieberTableManager referee;
    std::unique_ptr<SchieberPlayer> seats[4];
    for (int s = 0; s < 4; ++s) {
        seats[s] = makeSeat(s % 2 == 0 ? a : b, seed * 4 + s);
        referee.setPlayer(s, seats[s].get(), true);
        seats[s]->setTable(&referee, s);
    }
    referee.setSeed(seed);
    referee.startGame(rules, 0);
    for (long steps = 0; !referee.isFinished() && steps < 10000000; ++steps)
        referee.processMessages();
    const jsGame& game = seats[0]->getGame();
    Side* sides[2] = {&sideA, &sideB};
    for (int t = 0; t < 2; ++t) {
        sides[t]->points += game.points[t];
        sides[t]->rounds += game.numRounds;
        for (int r = 0; r < game.numRounds; ++r)
            if (game.getRound(r).numTricksOfTeam(t) == jsNumTricksPerRound) ++sides[t]->matches;
    }
}

void duplicate(Kind x, Kind y, long games, int rounds, uint64_t seed) {
    Side sx, sy;
    for (long g = 0; g < games; ++g) {
        playGame(x, y, rounds, seed + g, sx, sy);
        playGame(y, x, rounds, seed + g, sy, sx);
    }
    std::printf("%-9s vs %-9s  %ld deals x2  points/round %.1f : %.1f  (difference %+.1f)  "
                "matches %.2f%% : %.2f%%\n",
                kindName(x), kindName(y), sx.rounds / 2, double(sx.points) / sx.rounds,
                double(sy.points) / sy.rounds,
                double(sx.points) / sx.rounds - double(sy.points) / sy.rounds,
                100.0 * sx.matches / sx.rounds, 100.0 * sy.matches / sy.rounds);
}

} // namespace

int main(int argc, char** argv) {
    long games = 200;
    int rounds = 10;
    uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--games") == 0)
            games = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    if (games < 1 || rounds < 1 || rounds > jsMaxRounds) {
        std::fprintf(stderr, "usage: bench_strength [--games N] [--rounds 1..100] [--seed S]\n");
        return 2;
    }
    duplicate(Kind::computer, Kind::random, games, rounds, seed);
    duplicate(Kind::computer, Kind::core, games, rounds, seed);
    duplicate(Kind::core, Kind::random, games, rounds, seed);
    return 0;
}
