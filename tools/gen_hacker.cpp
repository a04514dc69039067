// Writes the compiled-in tables of the Differenzler computer player
// (DiffBase/HackerTables.cpp).
//
//   gen_hacker [--out DIR] [--seed S] [--rounds N] [--passes P]
//
// The lead scores and skips, the misère skips and the side scores are closed
// forms of the colour code. codeValue, codeLoss and expectedPoints start from a
// closed-form estimate; each pass then plays N rounds of four computer seats at
// the referee with the tables of the pass before and takes, per code, what the
// colour really brought the seat from each of its card decisions to the end of
// the round, blended with the estimate for codes seen rarely. Codes whose
// tricks follow from the cards alone keep their exact value. Deterministic from
// the seed.
#include "gen_hacker.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DiffJasserAdapter.h"
#include "DiffMessage.h"
#include "DiffTableManager.h"
#include "HackerFactory.h"
#include "HackerJasser.h"
#include "diffRules.h"
#include "diffState.h"

namespace {

constexpr int64_t M = 1000000;
constexpr int kCodes = hackerNumCodes;
constexpr int kTerns = hackerNumTerns;
constexpr int kBlend = 8; // weight of the estimate, in observations
constexpr int kRoundsPerGame = 12;

bool ownAt(int code, int j) {
    return ((code >> j) & 1) != 0;
}

// ---------------------------------------------------------------- closed forms

// Per out card j (0 the lowest): whether a higher card of another hand is left
// to take it, each other card taking the nearest own card below it.
void capturedCards(int code, bool captured[jsNumRanks]) {
    const HackerCodeParts p = hackerCodeParts(code);
    int pending = 0;
    for (int j = p.n - 1; j >= 0; j--) {
        captured[j] = false;
        if (!ownAt(code, j)) {
            pending++;
        } else if (pending > 0) {
            captured[j] = true;
            pending--;
        }
    }
}

// A trump code whose tricks follow from the cards: no other trump out, the
// own trumps the highest, or a single other trump.
bool exactTrumpCode(int code) {
    if (code < 2 || code >= hackerSideCode) return false;
    const HackerCodeParts p = hackerCodeParts(code);
    return p.others <= 1 || p.top + p.others == p.n;
}

double winChance(bool trump, bool captured) {
    if (trump) return captured ? 0.08 : 1.0;
    return captured ? 0.05 : 0.7;
}

int64_t estimateValue(int code) {
    const bool trump = code < hackerSideCode;
    const int low = code & (hackerSideCode - 1);
    if (low < 2) return 0;
    const HackerCodeParts p = hackerCodeParts(low);
    bool captured[jsNumRanks];
    capturedCards(low, captured);
    double v = 0;
    for (int j = 0; j < p.n; j++) {
        if (!ownAt(low, j)) continue;
        v += exactTrumpCode(code) ? (captured[j] ? 0.0 : 1.0) : winChance(trump, captured[j]);
    }
    return std::llround(v * M);
}

int64_t mineOf(int code) {
    return hackerCodeParts(code & (hackerSideCode - 1)).mine;
}

// The bit code of a base-3 code (side flag included) and the ranks of its out cards.
int codeOfTern(int tern, int ranks[jsNumRanks]) {
    const bool side = tern >= hackerSideTern;
    int digits = side ? tern - hackerSideTern : tern;
    int code = 0, n = 0;
    for (int r = 0; r < jsNumRanks; r++, digits /= 3) {
        const int d = digits % 3;
        if (d == 0) continue;
        if (d == 1) code |= 1 << n;
        ranks[n++] = r;
    }
    code |= 1 << n;
    return code + (side ? hackerSideCode : 0);
}

int64_t estimatePoints(int half, int tern) {
    int ranks[jsNumRanks];
    const int code = codeOfTern(tern, ranks);
    const bool trump = code < hackerSideCode;
    const int low = code & (hackerSideCode - 1);
    if (low < 2) return 0;
    const HackerCodeParts p = hackerCodeParts(low);
    bool captured[jsNumRanks];
    capturedCards(low, captured);
    // The three other cards of a trick and a share of the last-trick bonus.
    const double rest = half == 0 ? 13.0 : 13.5;
    double v = 0;
    for (int j = 0; j < p.n; j++) {
        if (!ownAt(low, j)) continue;
        const double own = double(diffCardPoints[(trump ? 0 : 9) + ranks[j]]);
        const double chance =
            exactTrumpCode(code) ? (captured[j] ? 0.0 : 1.0) : winChance(trump, captured[j]);
        v += chance * (own + rest);
    }
    return std::llround(std::min(v, double(jsPointsPerRound)) * M);
}

// The other cards above the lowest own card.
int othersAboveLowest(int low, const HackerCodeParts& p) {
    int k = 0;
    for (int j = p.low + 1; j < p.n; j++)
        if (!ownAt(low, j)) k++;
    return k;
}

struct Data {
    std::vector<int16_t> leadScoreA = std::vector<int16_t>(kCodes);
    std::vector<uint8_t> leadSkipA = std::vector<uint8_t>(kCodes);
    std::vector<int16_t> leadScoreB = std::vector<int16_t>(kCodes);
    std::vector<uint8_t> leadSkipB = std::vector<uint8_t>(kCodes);
    std::vector<uint8_t> misereSkip = std::vector<uint8_t>(kCodes);
    std::vector<int16_t> sideScore = std::vector<int16_t>(1024);
    std::vector<int64_t> codeValue = std::vector<int64_t>(kCodes);
    std::vector<int64_t> codeLoss = std::vector<int64_t>(kCodes);
    std::vector<int64_t> expectedPoints = std::vector<int64_t>(2 * kTerns);

    HackerData view() const {
        return {leadScoreA.data(), leadSkipA.data(),  leadScoreB.data(),
                leadSkipB.data(),  misereSkip.data(), sideScore.data(),
                codeValue.data(),  codeLoss.data(),   expectedPoints.data()};
    }
};

void closedForms(Data& d) {
    for (int code = 0; code < kCodes; code++) {
        const int low = code & (hackerSideCode - 1);
        const HackerCodeParts p = hackerCodeParts(low);
        d.codeValue[code] = estimateValue(code);
        d.codeLoss[code] = mineOf(code) * M - d.codeValue[code];
        if (low < 2 || p.mine == 0) continue;
        const int below = othersAboveLowest(low, p);
        const bool ownTop = p.top > 0;
        // Few points wanted: lead the lowest own card where others can go over it.
        d.leadScoreA[code] =
            static_cast<int16_t>(500 + 120 * std::min(below, 5) - 30 * p.mine - (ownTop ? 200 : 0));
        d.leadSkipA[code] = static_cast<uint8_t>(p.mine - 1);
        // Too many points expected: shed the highest own card that others beat.
        d.leadScoreB[code] = static_cast<int16_t>(500 + 150 * (p.mine - p.top) + 50 * p.others -
                                                  (p.top + p.others == p.n ? 400 : 0));
        d.leadSkipB[code] = static_cast<uint8_t>(p.top < p.mine ? p.top : p.mine - 1);
        // Two own cards below every other: keep the lowest as a later way out.
        d.misereSkip[code] = static_cast<uint8_t>(p.bottom >= 2 && p.others >= 2 ? 1 : 0);
        // A side colour whose highest card out is own wins its lead: less to lead from.
        if (code < 1024) {
            const int above = p.n - 1 - p.high;
            d.sideScore[code] =
                static_cast<int16_t>(ownTop ? 300 - 20 * p.top : 330 + 20 * std::min(above, 5));
        }
    }
    for (int half = 0; half < 2; half++)
        for (int tern = 0; tern < kTerns; tern++)
            d.expectedPoints[half * kTerns + tern] = estimatePoints(half, tern);
}

// ---------------------------------------------------------------- simulation

struct Stats {
    std::vector<int64_t> count = std::vector<int64_t>(kCodes);
    std::vector<int64_t> won = std::vector<int64_t>(kCodes);
    std::vector<int64_t> lost = std::vector<int64_t>(kCodes);
    std::vector<int64_t> ternCount = std::vector<int64_t>(2 * kTerns);
    std::vector<int64_t> ternPoints = std::vector<int64_t>(2 * kTerns);
    int64_t observations = 0;
    int64_t mismatches = 0;
};

struct Observation {
    int seat;
    int played;
    int code[jsNumColors];
    int tern[jsNumColors];
};

// Follows the round's cards as a listener and settles the observations of the
// seats' decisions when the round ends.
class Ledger : public SchieberMessageHandler {
public:
    explicit Ledger(Stats& stats) : stats(stats) {}

    void observe(int seat, const DiffJasserAdapter& adapter, const HackerJasser& brain) {
        if (!adapter.modelUsable() || numObs >= jsNumCards) return;
        Observation& o = obs[numObs++];
        o.seat = seat;
        o.played = adapter.getGlobal().fNumPlayed;
        for (int c = 0; c < jsNumColors; c++) {
            o.code[c] = static_cast<int>(brain.code(c));
            o.tern[c] = static_cast<int>(brain.tern(c));
        }
    }

    void handleSchieberMessage(const SchieberMessage* msg, int) override {
        switch (msg->type) {
        case notifyDiffDeal:
            state.fTrump = static_cast<const SchieberMessageNotifyDiffDeal&>(*msg).trump;
            numCards = 0;
            break;
        case notifyCard: {
            const auto& m = static_cast<const SchieberMessageNotifyCard&>(*msg);
            if (numCards < jsNumCards) {
                seats[numCards] = m.player;
                cards[numCards++] = toNormalised(state, m.card);
            }
            break;
        }
        case notifyDiffEndRound:
            settle();
            numObs = 0;
            numCards = 0;
            break;
        default:
            break;
        }
    }

private:
    void settle() {
        if (numCards != jsNumCards) return;
        int winner[jsNumTricksPerRound];
        int64_t trickPoints[jsNumTricksPerRound];
        int colorBy[jsNumTricksPerRound][jsNumPlayers];
        for (int t = 0; t < jsNumTricksPerRound; t++) {
            int best = cards[4 * t];
            winner[t] = seats[4 * t];
            trickPoints[t] = t == jsNumTricksPerRound - 1 ? 5 : 0;
            for (int k = 0; k < 4; k++) {
                const int c = cards[4 * t + k];
                const int s = seats[4 * t + k];
                colorBy[t][s] = colorOf(c);
                trickPoints[t] += diffCardPoints[c];
                const bool higher = colorOf(c) == colorOf(best) && c > best;
                if (k > 0 && (higher || (c <= diffTrumpUnder && best > diffTrumpUnder))) {
                    best = c;
                    winner[t] = s;
                }
            }
        }
        for (int i = 0; i < numObs; i++) {
            const Observation& o = obs[i];
            const int half = o.played > 15 ? 1 : 0;
            for (int c = 0; c < jsNumColors; c++) {
                int64_t won = 0, lost = 0, points = 0;
                for (int t = o.played / 4; t < jsNumTricksPerRound; t++) {
                    if (colorBy[t][o.seat] != c) continue;
                    if (winner[t] == o.seat) {
                        won++;
                        points += trickPoints[t];
                    } else {
                        lost++;
                    }
                }
                if (won + lost != mineOf(o.code[c])) stats.mismatches++;
                stats.count[o.code[c]]++;
                stats.won[o.code[c]] += won;
                stats.lost[o.code[c]] += lost;
                stats.ternCount[half * kTerns + o.tern[c]]++;
                stats.ternPoints[half * kTerns + o.tern[c]] += points;
                stats.observations++;
            }
        }
    }

    Stats& stats;
    diffState state;
    int seats[jsNumCards] = {};
    int cards[jsNumCards] = {};
    int numCards = 0;
    Observation obs[jsNumCards] = {};
    int numObs = 0;
};

// Hands every message to its seat; a card request is noted first.
class WatchedSeat : public SchieberMessageHandler {
public:
    WatchedSeat(int seat, const HackerTables& tables, Ledger& ledger) : seat(seat), ledger(ledger) {
        auto made = std::make_unique<HackerJasser>(tables);
        brain = made.get();
        adapter = std::make_unique<DiffJasserAdapter>(std::move(made));
    }

    void handleSchieberMessage(const SchieberMessage* msg, int player) override {
        if (msg->type == requestCard) ledger.observe(seat, *adapter, *brain);
        adapter->handleSchieberMessage(msg, player);
    }

    DiffJasserAdapter& getAdapter() { return *adapter; }

private:
    int seat;
    Ledger& ledger;
    const HackerJasser* brain = nullptr;
    std::unique_ptr<DiffJasserAdapter> adapter;
};

void simulate(const HackerTables& tables, uint64_t seed, int rounds, Stats& stats) {
    Ledger ledger(stats);
    std::unique_ptr<WatchedSeat> seats[jsNumPlayers];
    for (int p = 0; p < jsNumPlayers; p++)
        seats[p] = std::make_unique<WatchedSeat>(p, tables, ledger);
    const int games = (rounds + kRoundsPerGame - 1) / kRoundsPerGame;
    for (int g = 0; g < games; g++) {
        auto referee = std::make_unique<DiffTableManager>();
        for (int p = 0; p < jsNumPlayers; p++) {
            referee->setPlayer(p, seats[p].get(), false);
            seats[p]->getAdapter().setTable(referee.get(), p);
        }
        referee->addListener(&ledger);
        diffRules rules;
        rules.numRounds = kRoundsPerGame;
        rules.openCalls = g % 2 == 1;
        referee->setSeed(seed * 1000003u + uint64_t(g));
        referee->startGame(rules, g % jsNumPlayers);
        for (int steps = 0; !referee->isFinished() && steps < 100000; steps++)
            referee->processMessages();
    }
}

int64_t blend(int64_t sum, int64_t count, int64_t estimate) {
    const double v = (double(sum) * M + double(kBlend) * double(estimate)) / double(count + kBlend);
    return std::llround(v);
}

void refine(Data& d, const Data& estimate, const Stats& s) {
    for (int code = 0; code < kCodes; code++) {
        if (exactTrumpCode(code) || (code & (hackerSideCode - 1)) < 2) {
            d.codeValue[code] = estimate.codeValue[code];
        } else {
            d.codeValue[code] = blend(s.won[code], s.count[code], estimate.codeValue[code]);
        }
        d.codeLoss[code] = mineOf(code) * M - d.codeValue[code];
    }
    for (int i = 0; i < 2 * kTerns; i++)
        d.expectedPoints[i] = blend(s.ternPoints[i], s.ternCount[i], estimate.expectedPoints[i]);
}

// ---------------------------------------------------------------- output

template <class T>
void writeArray(std::FILE* f, const char* type, const char* name, const std::vector<T>& v,
                int perLine) {
    std::fprintf(f, "\nconst %s %s[%zu] = {", type, name, v.size());
    for (std::size_t i = 0; i < v.size(); i++) {
        if (i % perLine == 0) std::fprintf(f, "\n   ");
        std::fprintf(f, " %" PRId64 ",", static_cast<int64_t>(v[i]));
    }
    std::fprintf(f, "\n};\n");
}

bool writeFile(const std::string& path, const char* command, const Data& d, int rounds,
               int passes) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    std::fprintf(f, "// Generated by: %s (do not edit)\n", command);
    std::fprintf(f,
                 "// The Differenzler computer player's tables: lead scores and skips, misere\n"
                 "// skips and side scores in closed form; codeValue, codeLoss and\n"
                 "// expectedPoints from %d pass(es) of %d rounds of four computer seats.\n",
                 passes, rounds);
    std::fprintf(f, "#include \"HackerFactory.h\"\n\n// clang-format off\nnamespace {\n");
    writeArray(f, "int16_t", "kLeadScoreA", d.leadScoreA, 16);
    writeArray(f, "uint8_t", "kLeadSkipA", d.leadSkipA, 32);
    writeArray(f, "int16_t", "kLeadScoreB", d.leadScoreB, 16);
    writeArray(f, "uint8_t", "kLeadSkipB", d.leadSkipB, 32);
    writeArray(f, "uint8_t", "kMisereSkip", d.misereSkip, 32);
    writeArray(f, "int16_t", "kSideScore", d.sideScore, 16);
    writeArray(f, "int64_t", "kCodeValue", d.codeValue, 8);
    writeArray(f, "int64_t", "kCodeLoss", d.codeLoss, 8);
    writeArray(f, "int64_t", "kExpectedPoints", d.expectedPoints, 8);
    std::fprintf(f, "\n} // namespace\n// clang-format on\n\n"
                    "const HackerData hackerCompiledData = {\n"
                    "    kLeadScoreA, kLeadSkipA, kLeadScoreB, kLeadSkipB,    kMisereSkip,\n"
                    "    kSideScore,  kCodeValue, kCodeLoss,   kExpectedPoints,\n};\n");
    return std::fclose(f) == 0;
}

bool reportAnchors(const Data& d) {
    struct Exact {
        int code;
        int64_t value;
    };
    const Exact exact[] = {{3, 1000000}, {1023, 9000000}, {768, 1000000}, {767, 7000000}};
    bool ok = true;
    std::printf("structural anchors (codeValue):\n");
    for (const Exact& e : exact) {
        const bool same = d.codeValue[e.code] == e.value;
        ok = ok && same;
        std::printf("  %5d: %10" PRId64 " (must be %10" PRId64 ") %s\n", e.code,
                    d.codeValue[e.code], e.value, same ? "ok" : "OFF");
    }
    struct Stat {
        const char* table;
        int index;
        int64_t reference;
        int64_t ours;
    };
    const Stat stats[] = {
        {"codeValue", 513, 66158, d.codeValue[513]},
        {"codeLoss", 513, 73322, d.codeLoss[513]},
        {"codeValue", 1027, 124239, d.codeValue[1027]},
        {"codeLoss", 1027, 9133, d.codeLoss[1027]},
        {"expectedPoints early", 13121, 30906692, d.expectedPoints[13121]},
        {"expectedPoints late", 13121, 34354086, d.expectedPoints[kTerns + 13121]},
        {"expectedPoints early", 1, 9391816, d.expectedPoints[1]},
        {"expectedPoints late", 1, 9671609, d.expectedPoints[kTerns + 1]},
    };
    std::printf("statistical anchors (ours, reference, difference):\n");
    for (const Stat& s : stats)
        std::printf("  %-21s %5d: %10" PRId64 " %10" PRId64 " %+11" PRId64 "\n", s.table, s.index,
                    s.ours, s.reference, s.ours - s.reference);
    return ok;
}

} // namespace

bool writeHackerTables(const char* dir, uint64_t seed, int rounds, int passes) {
    const std::string command = "gen_hacker --out DiffBase --seed " + std::to_string(seed) +
                                " --rounds " + std::to_string(rounds) + " --passes " +
                                std::to_string(passes);
    Data estimate;
    closedForms(estimate);
    Data d = estimate;
    for (int pass = 0; pass < passes; pass++) {
        const auto tables = std::make_unique<HackerTables>(d.view());
        Stats stats;
        simulate(*tables, seed + uint64_t(pass), rounds, stats);
        std::printf("pass %d: %" PRId64 " observations", pass + 1, stats.observations);
        if (stats.mismatches > 0) std::printf(", %" PRId64 " not settled", stats.mismatches);
        std::printf("\n");
        refine(d, estimate, stats);
    }
    const bool ok = reportAnchors(d);
    const std::string path = std::string(dir) + "/HackerTables.cpp";
    if (!writeFile(path, command.c_str(), d, rounds, passes)) {
        std::fprintf(stderr, "gen_hacker: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return ok;
}

#ifdef JASS_GEN_HACKER_MAIN
int main(int argc, char** argv) {
    const char* dir = "DiffBase";
    uint64_t seed = 1;
    int rounds = 40000;
    int passes = 2;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--out") == 0 && more) {
            dir = argv[++i];
        } else if (std::strcmp(argv[i], "--seed") == 0 && more) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--rounds") == 0 && more) {
            rounds = std::max(0, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--passes") == 0 && more) {
            passes = std::max(0, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr,
                         "usage: gen_hacker [--out DIR] [--seed S] [--rounds N] [--passes P]\n");
            return 2;
        }
    }
    return writeHackerTables(dir, seed, rounds, passes) ? 0 : 1;
}
#endif
