// Headless self-play: N games of one game type at the Schieber referee with
// four seeded random-legal seats, with a summary and consistency checks.
#include "RandomPlayer.h"
#include "SchieberTableManager.h"
#include "jsGame.h"
#include "jsRules.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct GameKind {
    const char* name;
    void (jsRules::*init)();
};

const GameKind gameKinds[] = {
    {"schieber", &jsRules::init},          {"coiffeur8", &jsRules::initCoiffeur8},
    {"coiffeur10", &jsRules::initCoiffeur10}, {"sidi", &jsRules::initSidi},
    {"variant", &jsRules::initSchieberVariant},
};

struct Totals {
    long games = 0;
    long rounds = 0;
    long voidRounds = 0;
    long matches = 0;
    long points[2] = {0, 0};
    long wins[2] = {0, 0};
    long errors = 0;
};

// Every complete round's card points, unfactored and without the match bonus,
// come to 152 plus the last-trick bonus; booked, they are the round's points.
bool roundIsConsistent(const jsRound& round, const jsRules& rules) {
    int cards = 0;
    for (int t = 0; t < jsNumTricksPerRound; ++t) cards += round.tricks[t].getPoints(round.trump);
    if (cards != 152 || !round.isConsistent()) return false;
    if (rules.isSidi()) return true; // the contract settles Sidi points
    const bool match = round.numTricksOfTeam(0) == 9 || round.numTricksOfTeam(1) == 9;
    const int factor =
        rules.isCoiffeur() ? round.coiffeurVariant + 1 : rules.trumpFactor[round.trump];
    const int expected = factor * (cards + rules.lastTrickBonus + (match ? rules.matchBonus : 0));
    return round.pointsRound[0] + round.pointsRound[1] == expected;
}

void playGames(const GameKind& kind, long numGames, uint64_t seed, Totals& totals) {
    jsRules rules;
    (rules.*kind.init)();
    SchieberTableManager referee;
    RandomPlayer seats[4];
    for (int s = 0; s < 4; ++s) {
        seats[s].setSeed(seed * 4 + s);
        referee.setPlayer(s, &seats[s], true);
        seats[s].setTable(&referee, s);
    }
    referee.setSeed(seed);
    for (long g = 0; g < numGames; ++g) {
        referee.startGame(rules, int(g % 4));
        long steps = 0;
        while (!referee.isFinished()) {
            referee.processMessages();
            if (++steps > 1000000) {
                std::fprintf(stderr, "%s game %ld: stalled\n", kind.name, g);
                ++totals.errors;
                return;
            }
        }
        const jsGame& game = seats[0].game();
        ++totals.games;
        for (int r = 0; r < game.numRounds; ++r) {
            const jsRound& round = game.getRound(r);
            if (round.numPlayed < jsNumCards) {
                // A void Sidi round, or a last round cut short by skipLastRound.
                ++totals.voidRounds;
                continue;
            }
            ++totals.rounds;
            if (round.numTricksOfTeam(0) == 9 || round.numTricksOfTeam(1) == 9) ++totals.matches;
            if (!roundIsConsistent(round, rules)) {
                if (totals.errors < 10)
                    std::fprintf(stderr, "%s game %ld round %d: inconsistent points\n", kind.name,
                                 g, r + 1);
                ++totals.errors;
            }
        }
        for (int s = 1; s < 4; ++s)
            if (seats[s].game().points[0] != game.points[0] ||
                seats[s].game().points[1] != game.points[1]) {
                if (totals.errors < 10)
                    std::fprintf(stderr, "%s game %ld: seats disagree on the totals\n", kind.name,
                                 g);
                ++totals.errors;
            }
        for (int t = 0; t < 2; ++t) totals.points[t] += game.points[t];
        const jsTeam winner = referee.getRound().winner;
        if (winner >= 0) ++totals.wins[winner];
        else ++totals.wins[game.points[1] > game.points[0] ? 1 : 0];
    }
}

int usage() {
    std::fprintf(stderr, "usage: jass [--type schieber|coiffeur8|coiffeur10|sidi|variant|all]"
                         " [--games N] [--seed S]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string type = "all";
    long numGames = 100;
    uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        char* end = nullptr;
        if (std::strcmp(argv[i - 1], "--type") == 0) {
            type = value;
        } else if (std::strcmp(argv[i - 1], "--games") == 0) {
            numGames = std::strtol(value, &end, 10);
            if (*end || numGames < 1) return usage();
        } else if (std::strcmp(argv[i - 1], "--seed") == 0) {
            seed = std::strtoull(value, &end, 10);
            if (*end) return usage();
        } else {
            return usage();
        }
    }
    bool known = type == "all";
    long errors = 0;
    for (const GameKind& kind : gameKinds) {
        if (type != "all" && type != kind.name) continue;
        known = true;
        Totals totals;
        const auto start = std::chrono::steady_clock::now();
        playGames(kind, numGames, seed, totals);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-10s games %ld  rounds %ld (+%ld void or cut)  matches %ld  "
                    "points %.1f : %.1f  wins %ld : %ld  %.3f s  %.0f rounds/s  errors %ld\n",
                    kind.name, totals.games, totals.rounds, totals.voidRounds, totals.matches,
                    totals.games ? double(totals.points[0]) / totals.games : 0.0,
                    totals.games ? double(totals.points[1]) / totals.games : 0.0, totals.wins[0],
                    totals.wins[1], seconds, seconds > 0 ? totals.rounds / seconds : 0.0,
                    totals.errors);
        errors += totals.errors;
    }
    if (!known) return usage();
    return errors == 0 ? 0 : 1;
}
