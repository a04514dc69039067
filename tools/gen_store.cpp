// Writes the hand statistics tables (SchieberComputerPlayer/StoreTables*.cpp).
//
//   gen_store [--out DIR] [--seed S] [--budget N] [--threads T]
//
// The key set of every table is the set of keys that some hand can produce: the generator finds
// it by enumerating all hands up to a permutation of the colours through the program's own key
// builders, so keys no hand produces are left out. The values come from a sample source that
// adds samples per key on every core. This version's source is a closed-form estimate of each
// key's value; a source that plays rounds with the computer players at the referee takes its
// place through the same interface (seed and budget are recorded in the written files).
#include "CardList.h"
#include "Store.h"
#include "StoreKeys.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// ---------------------------------------------------------------- tables

enum KeyFormat { kHonours, kTopDown, kBottomUp, kRun, kColourCode };

struct TableInfo {
    const char* name; // for the comparison print
    KeyFormat format;
    bool shifted;
    int kind; // trump kind (run tables: 6..9), -1 for the discard table
};

// The fifteen tables in the order of the program's arrays.
const TableInfo kTables[] = {
    {"colour trump", kHonours, false, 0},  {"colour trump shifted", kHonours, true, 0},
    {"top-down", kTopDown, false, 4},      {"top-down shifted", kTopDown, true, 4},
    {"bottom-up", kBottomUp, false, 5},    {"bottom-up shifted", kBottomUp, true, 5},
    {"slalom top", kRun, false, 6},        {"slalom bottom", kRun, false, 7},
    {"gusti top", kRun, false, 8},         {"gusti bottom", kRun, false, 9},
    {"slalom top shifted", kRun, true, 6}, {"slalom bottom shifted", kRun, true, 7},
    {"gusti top shifted", kRun, true, 8},  {"gusti bottom shifted", kRun, true, 9},
    {"discard", kColourCode, false, -1},
};
constexpr int kNumTables = int(sizeof kTables / sizeof kTables[0]);
constexpr int kDiscardTable = kNumTables - 1;

struct Sums {
    int64_t count = 0;
    int64_t sum = 0;
    int64_t sumOfSquares = 0;

    double mean() const { return count == 0 ? 200.0 : double(sum) / count; }
};

// One accumulator per table over its fixed key set.
struct Tables {
    std::map<int64_t, Sums> table[kNumTables];

    void merge(const Tables& other) {
        for (int t = 0; t < kNumTables; ++t)
            for (const auto& [key, s] : other.table[t]) {
                Sums& d = table[t][key];
                d.count += s.count;
                d.sum += s.sum;
                d.sumOfSquares += s.sumOfSquares;
            }
    }
};

// ---------------------------------------------------------------- reachable keys

CardList handOf(const unsigned masks[jsNumColors]) {
    CardList hand;
    for (int c = 0; c < jsNumColors; ++c)
        for (int r = 0; r < jsNumRanks; ++r)
            if ((masks[c] >> r) & 1u) addCard(hand, jsCardOf(c, r));
    return hand;
}

struct HandKeys {
    std::set<int64_t> topDown, bottomUp, run;
};

// Every hand up to a permutation of the colours (the distribution and run keys do not depend on
// the order of the colours): colour masks m0 <= m1 <= m2 <= m3 with nine cards. The first mask
// is split over the workers.
HandKeys enumerateHandKeys(int threads) {
    std::vector<unsigned> bySize[jsNumRanks + 1];
    for (unsigned m = 0; m < 512; ++m) bySize[std::popcount(m)].push_back(m);
    std::vector<HandKeys> parts(threads);
    std::vector<std::thread> workers;
    for (int w = 0; w < threads; ++w)
        workers.emplace_back([&, w] {
            HandKeys& out = parts[w];
            for (unsigned m0 = w; m0 < 512; m0 += threads) {
                const int n0 = std::popcount(m0);
                for (unsigned m1 = m0; m1 < 512; ++m1) {
                    const int n1 = n0 + std::popcount(m1);
                    if (n1 > jsNumHandCards) continue;
                    for (unsigned m2 = m1; m2 < 512; ++m2) {
                        const int n2 = n1 + std::popcount(m2);
                        if (n2 > jsNumHandCards) continue;
                        for (unsigned m3 : bySize[jsNumHandCards - n2]) {
                            if (m3 < m2) continue;
                            const unsigned masks[jsNumColors] = {m0, m1, m2, m3};
                            const CardList hand = handOf(masks);
                            out.topDown.insert(distributionKey(hand, false));
                            out.bottomUp.insert(distributionKey(hand, true));
                            out.run.insert(runKey(hand));
                        }
                    }
                }
            }
        });
    for (auto& t : workers) t.join();
    HandKeys all;
    for (const HandKeys& p : parts) {
        all.topDown.insert(p.topDown.begin(), p.topDown.end());
        all.bottomUp.insert(p.bottomUp.begin(), p.bottomUp.end());
        all.run.insert(p.run.begin(), p.run.end());
    }
    return all;
}

// The honours key depends on the trump colour's cards and the number of side Aces only: every
// trump subset with every possible number of side Aces, the rest low side cards.
std::set<int64_t> enumerateHonoursKeys() {
    std::set<int64_t> keys;
    for (unsigned trumps = 0; trumps < 512; ++trumps) {
        const int n = std::popcount(trumps);
        const int side = jsNumHandCards - n;
        for (int aces = 0; aces <= std::min(side, 3); ++aces) {
            unsigned masks[jsNumColors] = {trumps, 0, 0, 0};
            for (int a = 0; a < aces; ++a) masks[1 + a] |= 1u << jsAce;
            // The other side cards from six upwards, colour by colour.
            int rest = side - aces;
            for (int c = 1; c < jsNumColors && rest > 0; ++c)
                for (int r = 0; r < jsAce && rest > 0; ++r, --rest) masks[c] |= 1u << r;
            keys.insert(honoursKey(handOf(masks), 0));
        }
    }
    return keys;
}

std::set<int64_t> enumerateColourCodeKeys() {
    std::set<int64_t> keys;
    for (int trick = 1; trick <= 8; ++trick)
        for (int code = 1; code <= 1023; ++code) keys.insert(colourCodeKey(trick, code));
    return keys;
}

// ---------------------------------------------------------------- estimates

// Rounds of a key whose team takes every trick whatever the others play.
bool certainMatch(const TableInfo& info, int64_t key) {
    switch (info.format) {
    case kHonours:
        // Eight trumps with Under, nine and Ace and a side Ace, or all nine trumps: the chooser
        // takes the first trick with the Under even when the partner leads.
        return key == 781 || key == 790;
    case kTopDown:
    case kBottomUp:
        // The chooser leads: a full colour, or eight cards with the top one (the missing card
        // falls at once) and the top card of another colour.
        if (info.shifted) return false;
        return key == 97000000 || (key % 10000 == 0 && key / 10000 % 100 == 11 &&
                                   key / 1000000 >= 84 && key / 1000000 <= 87);
    case kRun:
        return !info.shifted && key == 549; // a full colour, the chooser leading
    case kColourCode:
        return false;
    }
    return false;
}

// After a shift the partner chooses from a hand it did not pick the moment for: weak hands lose
// about 27 points, strong ones about 2.
double shiftedPenalty(double v) {
    if (v < 67.8) return 2.0 + 24.6 * std::min(1.0, (67.8 - v) / 120.28);
    return std::max(0.0, 2.0 * (257.0 - v) / 189.2);
}

double honoursEstimate(int64_t key) {
    const int honours = int(key / 100);
    const int n = int(key / 10 % 10);
    const int aces = int(key % 10);
    return -52.48 + 5.604 * n + 2.283 * n * n + 39.4 * ((honours >> 2) & 1) +
           21.7 * ((honours >> 1) & 1) + 21.7 * (honours & 1) + 15.0 * aces;
}

// Expected tricks of one colour in a round without trump from its code count * 10 + weight.
double colourTricks(int code) {
    const int n = code / 10;
    const int w = code % 10;
    if (n == 0) return 0.0;
    if (n == 1) return w;
    if (n == 2) {
        const double doubleton[] = {0.1, 0.5, 1.0, 2.0};
        return doubleton[w];
    }
    const bool a = w & 4, k = w & 2, o = w & 1;
    double t = (a ? 1.0 : 0.0) + (k ? (a ? 1.0 : 0.5) : 0.0) +
               (o ? (a && k     ? 1.0
                     : (a || k) ? 0.4
                                : 0.15)
                  : 0.0);
    const double control = a && k && o ? 0.9 : a && k ? 0.6 : a ? 0.35 : 0.15;
    return t + (n - 3) * control;
}

double distributionEstimate(int64_t key) {
    double tricks = 0.0;
    for (int i = 0; i < jsNumColors; ++i, key /= 100) tricks += colourTricks(int(key % 100));
    return -61.1 + 28.44 * tricks;
}

double runEstimate(int kind, int64_t key) {
    const int top = int(key / 100);
    const int bottom = int(key / 10 % 10);
    const int length = int(key % 10);
    // The direction of the first trick weighs most.
    double wTop = 28.28, wBottom = 12.0;
    if (kind == 7) std::swap(wTop, wBottom);
    if (kind == 8) wTop = 24.0, wBottom = 16.0;
    if (kind == 9) wTop = 16.0, wBottom = 24.0;
    return -42.24 + wTop * top + wBottom * bottom + 2.1 * length;
}

// Point difference of the chooser's team before the trump factor.
double trumpEstimate(const TableInfo& info, int64_t key) {
    if (certainMatch(info, key)) return 257.0;
    double v = 0.0;
    switch (info.format) {
    case kHonours:
        v = honoursEstimate(key);
        break;
    case kTopDown:
        v = distributionEstimate(key);
        break;
    case kBottomUp:
        v = distributionEstimate(key) - 1.8;
        break; // a little weaker
    case kRun:
        v = runEstimate(info.kind, key);
        break;
    case kColourCode:
        break;
    }
    if (info.shifted) v -= shiftedPenalty(v);
    return std::clamp(v, -122.0, 250.0);
}

// Tricks that the holder's cards of a colour take from the given trick on. A top card is worth
// about one trick while the others still follow and less in a colour only the holder has left;
// a card below another seat's card is worth little; everything fades until the holder's last
// other cards are gone.
double discardEstimate(int trick, int code) {
    const double live[jsNumRanks] = {0.98, 0.89, 0.49, 0.09, 0.05, 0.03, 0.02, 0.01, 0.01};
    const double alone[jsNumRanks] = {0.773, 0.603, 0.45, 0.33, 0.24, 0.17, 0.12, 0.08, 0.05};
    const int out = std::bit_width(unsigned(code)) - 1;
    const int own = std::popcount(unsigned(code)) - 1;
    const int others = out - own;
    const int spare = jsNumTricksPerRound - trick - own; // own cards of other colours, less one
    if (own == 0 || (spare <= 0 && trick > 1)) return 0.0;
    const double blend = std::min(1.0, others / 5.0);
    double value = 0.0;
    int ownAbove = 0;
    int othersAbove = 0;
    for (int bit = out - 1; bit >= 0; --bit) {
        if (!((code >> bit) & 1)) {
            ++othersAbove;
            continue;
        }
        if (othersAbove == 0)
            value += live[ownAbove] * blend + alone[ownAbove] * (1.0 - blend);
        else
            value += std::min(0.5, 0.155 * std::pow(0.4, othersAbove - 1) * (1.0 + 0.5 * ownAbove));
        ++ownAbove;
    }
    // The first trick's rows are the whole round.
    return trick == 1 ? value : value * std::pow(double(spare) / (8 - own), 1.43);
}

// ---------------------------------------------------------------- sample sources

// Adds samples per key to the tables of one worker.
class SampleSource {
public:
    virtual ~SampleSource() = default;
    // Worker w of n; seed and budget as given on the command line.
    virtual void addSamples(int w, int n, uint64_t seed, int64_t budget, Tables& out) const = 0;
    // Said in the written files.
    virtual const char* name() const = 0;
};

// The closed-form estimates, entered as a block of samples with the estimate as mean.
class EstimateSource : public SampleSource {
public:
    static constexpr int kTrumpWeight = 100;    // the mean to 0.01 points
    static constexpr int kDiscardWeight = 1000; // the mean to 0.001 tricks

    void addSamples(int w, int n, uint64_t, int64_t, Tables& out) const override {
        for (int t = 0; t < kNumTables; ++t) {
            int i = 0;
            for (auto& [key, s] : out.table[t]) {
                if (i++ % n != w) continue;
                add(t, key, s);
            }
        }
    }

    const char* name() const override { return "closed-form estimates"; }

    static void add(int t, int64_t key, Sums& s) {
        const TableInfo& info = kTables[t];
        const bool discard = info.format == kColourCode;
        const int weight = discard ? kDiscardWeight : kTrumpWeight;
        const double mean = discard ? discardEstimate(int(key / 10000), int(key % 10000))
                                    : trumpEstimate(info, key);
        s.count += weight;
        s.sum += std::llround(mean * weight);
    }
};

Tables emptyTables(const std::set<int64_t>* keys[kNumTables]) {
    Tables t;
    for (int i = 0; i < kNumTables; ++i)
        for (int64_t k : *keys[i]) t.table[i][k] = Sums{};
    return t;
}

Tables sampleAll(const SampleSource& source, const Tables& empty, int threads, uint64_t seed,
                 int64_t budget) {
    std::vector<Tables> parts(threads, empty);
    std::vector<std::thread> workers;
    for (int w = 0; w < threads; ++w)
        workers.emplace_back([&, w] { source.addSamples(w, threads, seed, budget, parts[w]); });
    for (auto& t : workers) t.join();
    Tables all = empty;
    for (const Tables& p : parts) all.merge(p);
    return all;
}

// The discard choice reads every key: a key without samples gets the estimate. The trump tables
// keep such keys empty (mean 200.0).
void fillDiscardGaps(Tables& tables) {
    for (auto& [key, s] : tables.table[kDiscardTable])
        if (s.count == 0) EstimateSource::add(kDiscardTable, key, s);
}

// ---------------------------------------------------------------- comparison

struct ReferenceRow {
    int table;
    int64_t key;
    int count; // -1 where none is given
    double mean;
};

const ReferenceRow kReference[] = {
    {0, 0, 1000, -52.48},        {0, 30, 1000, -15.12},   {0, 430, 1000, 24.31},
    {0, 730, 1000, 67.80},       {0, 760, 1000, 146.25},  {0, 781, 90, 257.0},
    {1, 0, 1000, -79.10},        {1, 730, 1000, 65.79},   {2, 57221010, 1000, 103.83},
    {2, 32312010, 1000, -39.80}, {2, 97000000, 4, 257.0}, {4, 57221010, 1000, 102.01},
    {6, 0, 1000, -42.24},        {6, 300, 1000, 42.60},   {6, 526, 212, 135.81},
    {14, 10512, -1, 0.0},        {14, 10768, -1, 0.98},   {14, 10896, -1, 1.87},
    {14, 10960, -1, 2.36},       {14, 10992, -1, 2.45},   {14, 10640, -1, 0.155},
    {14, 20003, -1, 0.62},       {14, 50003, -1, 0.23},   {14, 80003, -1, 0.0},
    {14, 20007, -1, 1.06},       {14, 70007, -1, 0.0},
};

void printComparison(const Tables& tables) {
    std::printf("%-22s %10s %9s %9s %9s %9s\n", "table", "key", "reference", "ours", "count",
                "reference");
    for (const ReferenceRow& row : kReference) {
        const auto& t = tables.table[row.table];
        const auto it = t.find(row.key);
        if (it == t.end()) {
            std::printf("%-22s %10lld  MISSING\n", kTables[row.table].name, (long long)row.key);
            continue;
        }
        std::printf("%-22s %10lld %9.3f %9.3f %9lld %9d\n", kTables[row.table].name,
                    (long long)row.key, row.mean, it->second.mean(), (long long)it->second.count,
                    row.count);
    }
}

// ---------------------------------------------------------------- output

struct OutputFile {
    const char* file;
    const char* description;
    struct Array {
        const char* symbol;
        int first, num;
    } arrays[3];
    int numArrays;
};

const OutputFile kOutputs[] = {
    {"StoreTablesColour.cpp", "colour trump, by honours key", {{"colourTrumpStores", 0, 2}}, 1},
    {"StoreTablesDistribution.cpp",
     "top-down and bottom-up, by distribution key",
     {{"topDownStores", 2, 2}, {"bottomUpStores", 4, 2}},
     2},
    {"StoreTablesRun.cpp", "Slalom and Gusti, by run key", {{"runStores", 6, 8}}, 1},
    {"StoreTablesDiscard.cpp", "discard choice, by colour-code key", {{"discardStore", 14, 1}}, 1},
};

bool writeOutput(const OutputFile& out, const Tables& tables, const std::string& dir,
                 const std::string& command, const char* source) {
    const std::string path = dir + "/" + out.file;
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(f, "// Generated by: %s (do not edit)\n", command.c_str());
    std::fprintf(f, "// Hand statistics (%s): %s.\n", source, out.description);
    std::fprintf(f, "// Entries: key, count, sum, sum of squares.\n// clang-format off\n");
    std::fprintf(f, "#include \"Store.h\"\n\nnamespace {\n");
    for (int a = 0; a < out.numArrays; ++a)
        for (int i = 0; i < out.arrays[a].num; ++i) {
            const int t = out.arrays[a].first + i;
            std::fprintf(f, "\n// %s\nconstexpr StoreEntry table%d[] = {\n", kTables[t].name, t);
            for (const auto& [key, s] : tables.table[t])
                std::fprintf(f, "    {%lld, %lld, %lld, %lld},\n", (long long)key,
                             (long long)s.count, (long long)s.sum, (long long)s.sumOfSquares);
            std::fprintf(f, "};\n");
        }
    std::fprintf(f, "\n} // namespace\n");
    for (int a = 0; a < out.numArrays; ++a) {
        const OutputFile::Array& arr = out.arrays[a];
        if (std::strcmp(arr.symbol, "discardStore") == 0) {
            std::fprintf(f, "\nconstinit const Store %s(table%d, %d);\n", arr.symbol, arr.first,
                         int(tables.table[arr.first].size()));
            continue;
        }
        std::fprintf(f, "\nconstinit const Store %s[%d] = {\n", arr.symbol, arr.num);
        for (int i = 0; i < arr.num; ++i) {
            const int t = arr.first + i;
            std::fprintf(f, "    Store(table%d, %d),\n", t, int(tables.table[t].size()));
        }
        std::fprintf(f, "};\n");
    }
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    std::string dir = "SchieberComputerPlayer";
    uint64_t seed = 1;
    int64_t budget = 0; // rounds per key for a sampling source; the estimate needs none
    int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--out") && hasValue)
            dir = argv[++i];
        else if (!std::strcmp(argv[i], "--seed") && hasValue)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--budget") && hasValue)
            budget = std::strtoll(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--threads") && hasValue)
            threads = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: gen_store [--out DIR] [--seed S] [--budget N] "
                                 "[--threads T]\n");
            return 2;
        }
    }

    const HandKeys hands = enumerateHandKeys(threads);
    const std::set<int64_t> honours = enumerateHonoursKeys();
    const std::set<int64_t> codes = enumerateColourCodeKeys();
    const std::set<int64_t>* keys[kNumTables];
    for (int t = 0; t < kNumTables; ++t) {
        switch (kTables[t].format) {
        case kHonours:
            keys[t] = &honours;
            break;
        case kTopDown:
            keys[t] = &hands.topDown;
            break;
        case kBottomUp:
            keys[t] = &hands.bottomUp;
            break;
        case kRun:
            keys[t] = &hands.run;
            break;
        case kColourCode:
            keys[t] = &codes;
            break;
        }
    }
    std::printf("reachable keys: honours %zu, top-down %zu, bottom-up %zu, run %zu, "
                "colour code %zu\n",
                honours.size(), hands.topDown.size(), hands.bottomUp.size(), hands.run.size(),
                codes.size());

    const EstimateSource estimate;
    Tables tables = sampleAll(estimate, emptyTables(keys), threads, seed, budget);
    fillDiscardGaps(tables);
    printComparison(tables);

    const std::string command = "gen_store --out SchieberComputerPlayer --seed " +
                                std::to_string(seed) + " --budget " + std::to_string(budget);
    bool ok = true;
    for (const OutputFile& out : kOutputs)
        ok = writeOutput(out, tables, dir, command, estimate.name()) && ok;
    return ok ? 0 : 1;
}
