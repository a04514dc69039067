// Writes the hand statistics tables (SchieberComputerPlayer/StoreTables*.cpp) from sample rounds
// played at the Schieber referee by four computer seats.
//
//   gen_store [--out DIR] [--seed S] [--deals N] [--shifted-deals N] [--discard-rounds N]
//             [--discard-passes P] [--threads T] [--hacker-out DIR [--hacker-rounds N]
//             [--hacker-passes P]]
//
// The key set of every table is the set of keys that some hand can produce, found by enumerating
// all hands up to a permutation of the colours through the program's own key builders.
//
// Sample rules: Schieber, one round, every trump factor 1 and winPoints 0, so that every kind,
// Slalom and Gusti included, may be named. Three passes, in this order:
//  1. Unshifted trump tables: the first player names the allowed kind whose entry has the fewest
//     samples (the Trumper's table-filling mode) and the round is played out.
//  2. Shifted trump tables: the first player decides with the new unshifted tables; when it
//     shifts, its partner names the kind with the fewest samples and the round is played out.
//     Deals where the first player keeps the choice are dropped.
//  A trump sample's value is the chooser's team's card points (with the last-trick bonus) minus
//  the other team's, before the trump factor and without Weis or Stöck; a match counts 257 to 0.
//  An entry takes at most 1000 samples; a deal whose entries are all full is not played.
//  3. Discard table: rounds in which every seat, the trump chooser included, plays as in a game.
//     A sample is one seat and one colour after the seat's card in trick t (1..8) of a trick the
//     seat does not take: the key is t and the colour's code from the seat's side (a leading 1,
//     then each card of the colour still out, highest first in trick t's order: 1 the seat holds
//     it, 0 another seat does; cards played after the seat in trick t are still out); the value
//     is the number of tricks after t that the seat takes with a card of that colour. The trump
//     colour of a colour-trump round is not sampled.
// The trump passes and the first discard pass discard with the closed-form discard estimate below;
// each further discard pass (--discard-passes, default 3) plays with the table of the pass before,
// and the written table merges the samples of the last two passes.
// A discard key without samples keeps that estimate, since the discard choice may look up any.
// The comparison also prints, for the discard rows, two other sample definitions over the same
// rounds: "every" samples after every trick of the seat, taken or not; "no trump" samples only
// rounds without a colour trump; "team" counts the later tricks that the seat's team takes with
// the seat's card of the colour in them (a card given to the partner counts).
// Besides, gen_store writes LeadTables.cpp (closed form) into the output directory and, with
// --hacker-out, the Differenzler tables (HackerTables.cpp) into that directory.
// Trump keys without samples keep count 0 (mean 200.0). Rounds that a team wins whatever the
// others play (certainMatch) are pinned to 257: the seats' play need not find the match. A trump
// mean below -122 is raised to -122 (raiseLowMeans).
//
// The generator binds its own live entries for the computer seats (bindStores), so they read the
// tables while these are being filled; the compiled-in tables stay as they are.
// Deals come from the referee's shuffler, seeded per deal from --seed and the deal's number; the
// work is cut into fixed chunks merged in order, so the output does not depend on --threads.
#include "CardList.h"
#include "JassAssert.h"
#include "SchieberJasser.h"
#include "SchieberJasserAdapter.h"
#include "SchieberTableManager.h"
#include "Store.h"
#include "StoreKeys.h"
#include "Trumper.h"
#include "gen_hacker.h"
#include "gen_leadtables.h"
#include "jsRules.h"
#include "jsTrick.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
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
    int size; // reachable keys
};

constexpr int kHonoursKeys = 206;
constexpr int kDistributionKeys = 1834;
constexpr int kRunKeys = 185;
constexpr int kTricksLookedUp = 8;
constexpr int kColourCodes = 1023;
constexpr int kColourCodeKeys = kTricksLookedUp * kColourCodes;

// The fifteen tables in the order of the program's arrays.
constexpr TableInfo kTables[] = {
    {"colour trump", kHonours, false, kHonoursKeys},
    {"colour trump shifted", kHonours, true, kHonoursKeys},
    {"top-down", kTopDown, false, kDistributionKeys},
    {"top-down shifted", kTopDown, true, kDistributionKeys},
    {"bottom-up", kBottomUp, false, kDistributionKeys},
    {"bottom-up shifted", kBottomUp, true, kDistributionKeys},
    {"slalom top", kRun, false, kRunKeys},
    {"slalom bottom", kRun, false, kRunKeys},
    {"gusti top", kRun, false, kRunKeys},
    {"gusti bottom", kRun, false, kRunKeys},
    {"slalom top shifted", kRun, true, kRunKeys},
    {"slalom bottom shifted", kRun, true, kRunKeys},
    {"gusti top shifted", kRun, true, kRunKeys},
    {"gusti bottom shifted", kRun, true, kRunKeys},
    {"discard", kColourCode, false, kColourCodeKeys},
};
constexpr int kNumTables = int(sizeof kTables / sizeof kTables[0]);
constexpr int kDiscardTable = kNumTables - 1;

constexpr int offsetOf(int table) {
    int offset = 0;
    for (int t = 0; t < table; ++t) offset += kTables[t].size;
    return offset;
}
constexpr int kTotalEntries = offsetOf(kNumTables);

// What the seats read while the tables are filled: the trump tables as sampled so far, the
// discard table as the bootstrap estimate.
StoreEntry liveEntries[kTotalEntries];

constexpr Store liveStore(int table) {
    return Store(liveEntries + offsetOf(table), kTables[table].size);
}

// The live tables, bound for the computer seats at the start.
constexpr Store liveColourTrump[2] = {liveStore(0), liveStore(1)};
constexpr Store liveTopDown[2] = {liveStore(2), liveStore(3)};
constexpr Store liveBottomUp[2] = {liveStore(4), liveStore(5)};
constexpr Store liveRun[8] = {liveStore(6),  liveStore(7),  liveStore(8),  liveStore(9),
                              liveStore(10), liveStore(11), liveStore(12), liveStore(13)};
constexpr Store liveDiscard = liveStore(kDiscardTable);

StoreEntry* liveTable(int table) {
    return liveEntries + offsetOf(table);
}

StoreEntry& liveEntry(const StoreEntry* e) {
    JASS_ASSERT(e >= liveEntries && e < liveEntries + kTotalEntries);
    return liveEntries[e - liveEntries];
}

// Sums of one discard key over a pass; counts may exceed what an entry holds until written.
struct Sums {
    int64_t count = 0;
    int64_t sum = 0;
    int64_t sumOfSquares = 0;

    void add(int v) {
        ++count;
        sum += v;
        sumOfSquares += int64_t(v) * v;
    }
    void merge(const Sums& o) {
        count += o.count;
        sum += o.sum;
        sumOfSquares += o.sumOfSquares;
    }
    double mean() const { return count == 0 ? 200.0 : double(sum) / count; }
    double standardError() const {
        if (count < 2) return -1.0;
        const double s = double(sum);
        const double var = (double(sumOfSquares) - s * s / count) / (count - 1);
        return std::sqrt(std::max(0.0, var) / count);
    }
};

int discardIndex(int trick, int code) {
    JASS_ASSERT(trick >= 1 && trick <= kTricksLookedUp);
    JASS_ASSERT(code >= 1 && code <= kColourCodes);
    return (trick - 1) * kColourCodes + code - 1;
}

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
    for (int trick = 1; trick <= kTricksLookedUp; ++trick)
        for (int code = 1; code <= kColourCodes; ++code) keys.insert(colourCodeKey(trick, code));
    return keys;
}

// ---------------------------------------------------------------- structure and estimates

constexpr int kMatchValue = 257;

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

constexpr int kEstimateWeight = 1000; // an estimate enters as this many samples (0.001 tricks)

StoreEntry discardEstimateEntry(int trick, int code) {
    return StoreEntry{colourCodeKey(trick, code), kEstimateWeight,
                      std::llround(discardEstimate(trick, code) * kEstimateWeight), 0};
}

// ---------------------------------------------------------------- sample rounds

constexpr int kMaxSamples = 1000;

jsRules sampleRules() {
    jsRules rules;
    rules.init();
    rules.winPoints = 0;
    rules.numRounds = 1;
    for (int& f : rules.trumpFactor) f = 1;
    const bool valid = rules.validateAndNormalise();
    JASS_ASSERT(valid);
    return rules;
}

// A computer seat that can name the trump in the Trumper's table-filling mode.
class SampleSeat : public SchieberJasserAdapter {
public:
    bool filling = false;

protected:
    void selectTrump() override {
        if (!filling) {
            SchieberJasserAdapter::selectTrump();
            return;
        }
        JASS_ASSERT(modelUsable());
        static const Trumper filler(true);
        const int kind =
            filler.selectTrump(getTracker(), getLocal().dealtHand, getJasser().getConventions(),
                               getLocal().suits, 0, false, nullptr);
        submitTrump(kind, -1, -1);
    }
};

// The referee's deal for a seed: hands by seat when `first` leads.
void predictDeal(uint64_t seed, jsPlayer first, CardList hands[jsNumPlayers]) {
    RandomGenerator random;
    random.setSeed(seed, 0);
    int deck[jsNumCards];
    random.Shuffle36(deck);
    for (int i = 0; i < jsNumPlayers; ++i) {
        CardList& h = hands[(first + i) % jsNumPlayers];
        h = CardList();
        for (int k = 0; k < jsNumHandCards; ++k) addCard(h, deck[jsNumHandCards * i + k]);
    }
}

bool sameCards(const CardList& list, const jsHand& hand) {
    if (hand.getNumCards() != list.num) return false;
    for (int i = 0; i < list.num; ++i)
        if (!hand.containsCard(list.cards[i])) return false;
    return true;
}

// The shuffler draws from the low 31 bits of its state: deal number n of a run gets a distinct
// state for every n below 2^31.
constexpr uint64_t kDealSpace = uint64_t(1) << 31;

uint64_t dealSeed(uint64_t seed, uint64_t deal) {
    const uint64_t offset = (seed * 0x9E3779B97F4A7C15ull) >> 33;
    return (offset + deal * 0x2545F491ull) & (kDealSpace - 1);
}

// A referee with four sample seats, one per worker.
struct SampleTable {
    jsRules rules = sampleRules();
    SchieberTableManager referee;
    SampleSeat seats[jsNumPlayers];

    SampleTable() {
        for (int s = 0; s < jsNumPlayers; ++s) {
            referee.setPlayer(s, &seats[s], true);
            seats[s].setTable(&referee, s);
        }
    }

    void start(uint64_t seed, jsPlayer first, jsPlayer filler) {
        for (int s = 0; s < jsNumPlayers; ++s) seats[s].filling = s == filler;
        referee.reset(false);
        referee.setSeed(seed);
        referee.startGame(rules, first);
    }

    void finish() {
        for (long steps = 0; !referee.isFinished(); ++steps) {
            JASS_ASSERT(steps < 1000);
            referee.processMessages();
        }
    }

    const jsRound& round() const { return seats[0].game().getRound(0); }
};

// Points of the trump chooser's team minus the other team's, unfactored, without Weis and Stöck.
int roundValue(const jsRound& r, const jsRules& rules, jsTeam team) {
    int points[jsNumTeams] = {0, 0};
    int tricks[jsNumTeams] = {0, 0};
    for (int t = 0; t < jsNumTricksPerRound; ++t) {
        const jsTeam winner = jsTeamOf(r.trickWinner[t]);
        points[winner] += r.tricks[t].getPoints(r.trump);
        if (t == jsNumTricksPerRound - 1) points[winner] += rules.lastTrickBonus;
        ++tricks[winner];
    }
    for (jsTeam t = 0; t < jsNumTeams; ++t)
        if (tricks[t] == jsNumTricksPerRound) points[t] += rules.matchBonus;
    const int value = points[team] - points[1 - team];
    JASS_ASSERT(value >= -kMatchValue && value <= kMatchValue);
    return value;
}

// The discard samples of a played round (see the head of the file).
enum DiscardVariant { kNotTaken, kEveryTrick, kNoColourTrump, kTeamTakes, kNumVariants };

void addDiscardSamples(const jsRound& r, Sums* sums, DiscardVariant variant = kNotTaken) {
    if (variant == kNoColourTrump && jsIsColorTrump(r.trump)) return;
    int trickOf[jsNumCards];
    int seatOf[jsNumCards];
    int orderOf[jsNumCards]; // position in its trick
    for (int t = 0; t < jsNumTricksPerRound; ++t) {
        const jsTrick& trick = r.tricks[t];
        for (int i = 0; i < jsNumPlayers; ++i) {
            const jsPlayer p = (trick.firstPlayer + i) % jsNumPlayers;
            const int c = trick.cards[p];
            JASS_ASSERT(jsIsCard(c));
            trickOf[c] = t;
            seatOf[c] = p;
            orderOf[c] = i;
        }
    }
    for (int t = 0; t < kTricksLookedUp; ++t) {
        const bool bottomUp = trickTrump(r.trump, t) == jsTrumpBottomUp;
        for (int i = 0; i < jsNumPlayers; ++i) {
            const jsPlayer seat = (r.tricks[t].firstPlayer + i) % jsNumPlayers;
            if (variant != kEveryTrick && r.trickWinner[t] == seat) continue;
            for (jsColor colour = 0; colour < jsNumColors; ++colour) {
                if (jsIsColorTrump(r.trump) && colour == r.trump) continue;
                int code = 1;
                for (int k = 0; k < jsNumRanks; ++k) {
                    const int c = jsCardOf(colour, bottomUp ? k : jsMaxRank - k);
                    if (trickOf[c] < t || (trickOf[c] == t && orderOf[c] <= i)) continue;
                    code = 2 * code + (seatOf[c] == seat ? 1 : 0);
                }
                int value = 0;
                for (int u = t + 1; u < jsNumTricksPerRound; ++u)
                    if ((variant == kTeamTakes ? jsTeamOf(r.trickWinner[u]) == jsTeamOf(seat)
                                               : r.trickWinner[u] == seat) &&
                        jsColorOf(r.tricks[u].cards[seat]) == colour)
                        ++value;
                sums[discardIndex(t + 1, code)].add(value);
            }
        }
    }
}

// ---------------------------------------------------------------- passes

constexpr int kChunkDeals = 4096;
constexpr int kMaxChunksPerBatch = 64;

struct TrumpSample {
    const StoreEntry* entry;
    int value;
};

struct ChunkResult {
    std::vector<TrumpSample> samples;
    int64_t played = 0;
    int64_t kept = 0; // pass 2: deals where the first player named the trump itself
};

struct PassStats {
    int64_t deals = 0;
    int64_t played = 0;
    int64_t kept = 0;
    int64_t taken = 0; // samples entered
    double seconds = 0;
};

int fewestSamples(const CardList& hand, bool shifted) {
    int fewest = kMaxSamples;
    for (int k = jsMinTrump; k <= jsMaxTrumpPlus; ++k)
        fewest = std::min(fewest, Trumper::getEntry(hand, k, shifted)->count);
    return fewest;
}

// One deal of a trump pass: the first player names the trump (unshifted pass) or shifts to
// a partner who does (shifted pass).
void trumpDeal(SampleTable& table, uint64_t seed, uint64_t deal, bool shifted, ChunkResult& out) {
    const uint64_t s = dealSeed(seed, deal);
    const jsPlayer first = jsPlayer(deal % jsNumPlayers);
    const jsPlayer chooser = shifted ? jsPartnerOf(first) : first;
    CardList hands[jsNumPlayers];
    predictDeal(s, first, hands);
    if (fewestSamples(hands[chooser], shifted) >= kMaxSamples) return;
    table.start(s, first, chooser);
    if (shifted) {
        table.referee.processMessages(); // the first player's decision
        if (!table.referee.getRound().shifted) {
            ++out.kept;
            return;
        }
    }
    table.finish();
    ++out.played;
    const jsRound& r = table.round();
    JASS_ASSERT(r.shifted == shifted && r.getTrumpPlayer() == chooser);
    JASS_ASSERT(sameCards(hands[chooser], r.DealtHands[chooser]));
    const StoreEntry* e = Trumper::getEntry(hands[chooser], r.trump, shifted);
    out.samples.push_back({e, roundValue(r, table.rules, jsTeamOf(chooser))});
}

// Runs job(worker, j) for j = 0..jobs-1 on `threads` workers.
void runParallel(int threads, int64_t jobs, const std::function<void(int, int64_t)>& job) {
    std::atomic<int64_t> next{0};
    std::vector<std::thread> workers;
    const int n = int(std::min<int64_t>(threads, jobs));
    for (int w = 0; w < n; ++w)
        workers.emplace_back([&, w] {
            for (int64_t j; (j = next.fetch_add(1)) < jobs;) job(w, j);
        });
    for (auto& t : workers) t.join();
}

PassStats trumpPass(bool shifted, uint64_t seed, uint64_t firstDeal, int64_t deals, int threads,
                    std::vector<std::unique_ptr<SampleTable>>& tables) {
    PassStats stats;
    stats.deals = deals;
    const auto start = std::chrono::steady_clock::now();
    const int64_t chunks = (deals + kChunkDeals - 1) / kChunkDeals;
    int64_t next = 0;
    // Early batches are small: while they run, the seats see the counts of the batch's start.
    for (int64_t batch = 0; next < chunks; ++batch) {
        const int64_t n = std::min<int64_t>(
            chunks - next,
            std::min<int64_t>(int64_t(1) << std::min<int64_t>(batch, 30), kMaxChunksPerBatch));
        std::vector<ChunkResult> results(n);
        runParallel(threads, n, [&](int worker, int64_t j) {
            const int64_t chunk = next + j;
            const int64_t end = std::min<int64_t>(deals, (chunk + 1) * kChunkDeals);
            for (int64_t d = chunk * kChunkDeals; d < end; ++d)
                trumpDeal(*tables[worker], seed, firstDeal + uint64_t(d), shifted, results[j]);
        });
        for (const ChunkResult& r : results) {
            stats.played += r.played;
            stats.kept += r.kept;
            for (const TrumpSample& s : r.samples) {
                StoreEntry& e = liveEntry(s.entry);
                if (e.count >= kMaxSamples) continue;
                e.addSample(s.value);
                ++stats.taken;
            }
        }
        next += n;
    }
    stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return stats;
}

PassStats discardPass(uint64_t seed, uint64_t firstDeal, int64_t rounds, int threads,
                      std::vector<std::unique_ptr<SampleTable>>& tables, std::vector<Sums>& discard,
                      std::vector<Sums>* variants) {
    PassStats stats;
    stats.deals = rounds;
    const auto start = std::chrono::steady_clock::now();
    const int64_t chunks = (rounds + kChunkDeals - 1) / kChunkDeals;
    std::vector<std::vector<Sums>> parts(threads,
                                         std::vector<Sums>(kColourCodeKeys * kNumVariants));
    runParallel(threads, chunks, [&](int worker, int64_t chunk) {
        SampleTable& table = *tables[worker];
        const int64_t end = std::min<int64_t>(rounds, (chunk + 1) * kChunkDeals);
        for (int64_t d = chunk * kChunkDeals; d < end; ++d) {
            const uint64_t deal = firstDeal + uint64_t(d);
            table.start(dealSeed(seed, deal), jsPlayer(deal % jsNumPlayers), jsNoPlayer);
            table.finish();
            for (int v = 0; v < kNumVariants; ++v)
                addDiscardSamples(table.round(), parts[worker].data() + v * kColourCodeKeys,
                                  DiscardVariant(v));
        }
    });
    discard.assign(kColourCodeKeys, Sums());
    for (int v = 1; v < kNumVariants; ++v) variants[v].assign(kColourCodeKeys, Sums());
    for (const auto& p : parts)
        for (int i = 0; i < kColourCodeKeys; ++i) {
            discard[i].merge(p[i]);
            for (int v = 1; v < kNumVariants; ++v) variants[v][i].merge(p[v * kColourCodeKeys + i]);
        }
    stats.played = rounds;
    stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return stats;
}

// Rounds the seats' play need not find: every sample counts as the match, and an entry without
// samples gets one.
int pinCertainMatches(bool shifted) {
    int pinned = 0;
    for (int t = 0; t < kDiscardTable; ++t) {
        if (kTables[t].shifted != shifted) continue;
        StoreEntry* e = liveTable(t);
        for (int i = 0; i < kTables[t].size; ++i) {
            if (!certainMatch(kTables[t], e[i].key)) continue;
            e[i].count = std::max(e[i].count, 1);
            e[i].sum = int64_t(kMatchValue) * e[i].count;
            e[i].sumOfSquares = int64_t(kMatchValue) * kMatchValue * e[i].count;
            ++pinned;
        }
    }
    return pinned;
}

// The tables promise means of at least kLowestMean. A few rare entries of a poor kind, filled only
// by the table-filling choice, come out lower; they are raised to it and listed.
constexpr int kLowestMean = -122;

void raiseLowMeans(bool shifted) {
    for (int t = 0; t < kDiscardTable; ++t) {
        if (kTables[t].shifted != shifted) continue;
        StoreEntry* e = liveTable(t);
        for (int i = 0; i < kTables[t].size; ++i) {
            if (e[i].count == 0 || e[i].mean() >= kLowestMean) continue;
            std::printf("raised to %d: %s %lld (count %d, mean %.2f)\n", kLowestMean,
                        kTables[t].name, (long long)e[i].key, e[i].count, e[i].mean());
            e[i].sum = int64_t(kLowestMean) * e[i].count;
            e[i].sumOfSquares = int64_t(kLowestMean) * kLowestMean * e[i].count;
        }
    }
}

void printPass(const char* name, const PassStats& s, int threads) {
    std::printf("%-8s %12lld deals %10lld played", name, (long long)s.deals, (long long)s.played);
    if (s.kept > 0) std::printf(" %10lld kept by the first player", (long long)s.kept);
    if (s.taken > 0) std::printf(" %10lld samples", (long long)s.taken);
    std::printf("  %.1f s (%.0f rounds/s per thread)\n", s.seconds,
                s.seconds > 0 ? s.played / s.seconds / threads : 0.0);
}

void printCoverage() {
    std::printf("%-22s %6s %8s %8s %8s\n", "table", "keys", "empty", "full", "min>0");
    for (int t = 0; t < kDiscardTable; ++t) {
        const StoreEntry* e = liveTable(t);
        int empty = 0, full = 0, least = kMaxSamples;
        for (int i = 0; i < kTables[t].size; ++i) {
            if (e[i].count == 0) ++empty;
            if (e[i].count >= kMaxSamples) ++full;
            if (e[i].count > 0) least = std::min(least, e[i].count);
        }
        std::printf("%-22s %6d %8d %8d %8d\n", kTables[t].name, kTables[t].size, empty, full,
                    least);
    }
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

// Our mean, count and standard error of a row, from the generator's own samples.
void printComparison(const std::vector<Sums>& discard, const std::vector<Sums>* variants) {
    std::printf("%-20s %9s %6s %9s %9s %9s %8s\n", "table", "key", "count", "reference", "ours",
                "count", "diff/se");
    for (const ReferenceRow& row : kReference) {
        Sums s;
        bool pinned = false;
        if (row.table == kDiscardTable) {
            s = discard[discardIndex(int(row.key / 10000), int(row.key % 10000))];
        } else {
            const StoreEntry* e = liveTable(row.table);
            const StoreEntry* end = e + kTables[row.table].size;
            const StoreEntry* it =
                std::find_if(e, end, [&](const StoreEntry& x) { return x.key == row.key; });
            JASS_ASSERT(it != end);
            s.count = it->count;
            s.sum = it->sum;
            s.sumOfSquares = it->sumOfSquares;
            pinned = certainMatch(kTables[row.table], row.key);
        }
        char count[16] = "-";
        if (row.count >= 0) std::snprintf(count, sizeof count, "%d", row.count);
        std::printf("%-20s %9lld %6s %9.3f %9.3f %9lld ", kTables[row.table].name,
                    (long long)row.key, count, row.mean, s.mean(), (long long)s.count);
        const double se = s.standardError();
        if (pinned)
            std::printf("%8s\n", "pinned");
        else if (s.count == 0)
            std::printf("%8s\n", "none");
        else if (se > 0)
            std::printf("%8.1f\n", (s.mean() - row.mean) / se);
        else
            std::printf("%8s\n", s.mean() == row.mean ? "exact" : "inf");
    }
    static const char* const names[kNumVariants] = {"", "every", "no trump", "team"};
    std::printf("\nother discard sample definitions (same rounds)\n%-9s", "key");
    for (int v = 1; v < kNumVariants; ++v)
        std::printf(" %9s %9s %8s", names[v], "count", "diff/se");
    std::printf("\n");
    for (const ReferenceRow& row : kReference) {
        if (row.table != kDiscardTable) continue;
        std::printf("%-9lld", (long long)row.key);
        for (int v = 1; v < kNumVariants; ++v) {
            const Sums& s = variants[v][discardIndex(int(row.key / 10000), int(row.key % 10000))];
            const double se = s.standardError();
            std::printf(" %9.3f %9lld ", s.mean(), (long long)s.count);
            if (se > 0)
                std::printf("%8.1f", (s.mean() - row.mean) / se);
            else
                std::printf("%8s", s.count == 0 ? "none" : s.mean() == row.mean ? "exact" : "inf");
        }
        std::printf("\n");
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

// The sums of squares serve the generator only; the program's tables carry 0.
bool writeOutput(const OutputFile& out, const std::vector<StoreEntry> tables[kNumTables],
                 const std::string& dir, const std::string& command) {
    const std::string path = dir + "/" + out.file;
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(f, "// Generated by: %s (do not edit)\n", command.c_str());
    std::fprintf(f, "// Hand statistics (sample rounds of the computer seats): %s.\n",
                 out.description);
    std::fprintf(f, "// Entries: key, count, sum, sum of squares.\n// clang-format off\n");
    std::fprintf(f, "#include \"Store.h\"\n\nnamespace {\n");
    for (int a = 0; a < out.numArrays; ++a)
        for (int i = 0; i < out.arrays[a].num; ++i) {
            const int t = out.arrays[a].first + i;
            std::fprintf(f, "\n// %s\nconstexpr StoreEntry table%d[] = {\n", kTables[t].name, t);
            for (const StoreEntry& e : tables[t])
                std::fprintf(f, "    {%lld, %d, %lld, 0},\n", (long long)e.key, e.count,
                             (long long)e.sum);
            std::fprintf(f, "};\n");
        }
    std::fprintf(f, "\n} // namespace\n");
    for (int a = 0; a < out.numArrays; ++a) {
        const OutputFile::Array& arr = out.arrays[a];
        if (std::strcmp(arr.symbol, "discardStore") == 0) {
            std::fprintf(f, "\nconstinit const Store %s(table%d, %d);\n", arr.symbol, arr.first,
                         int(tables[arr.first].size()));
            continue;
        }
        std::fprintf(f, "\nconstinit const Store %s[%d] = {\n", arr.symbol, arr.num);
        for (int i = 0; i < arr.num; ++i) {
            const int t = arr.first + i;
            std::fprintf(f, "    Store(table%d, %d),\n", t, int(tables[t].size()));
        }
        std::fprintf(f, "};\n");
    }
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

bool parseCount(const char* text, int64_t& value) {
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || *end || v < 0) return false;
    value = v;
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: gen_store [--out DIR] [--seed S] [--deals N] [--shifted-deals N] "
                         "[--discard-rounds N] [--discard-passes P] [--threads T]\n"
                         "                 [--hacker-out DIR [--hacker-rounds N] "
                         "[--hacker-passes P]]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string dir = "SchieberComputerPlayer";
    int64_t seed = 1;
    int64_t deals = 600000000;
    int64_t shiftedDeals = 600000000;
    int64_t discardRounds = 2000000;
    int64_t discardPasses = 3;
    std::string hackerDir;
    int64_t hackerRounds = 100000;
    int64_t hackerPasses = 3;
    int64_t threads = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        if (i + 1 >= argc) return usage();
        const char* option = argv[i];
        const char* value = argv[++i];
        bool ok = true;
        if (!std::strcmp(option, "--out"))
            dir = value;
        else if (!std::strcmp(option, "--seed"))
            ok = parseCount(value, seed);
        else if (!std::strcmp(option, "--deals"))
            ok = parseCount(value, deals);
        else if (!std::strcmp(option, "--shifted-deals"))
            ok = parseCount(value, shiftedDeals);
        else if (!std::strcmp(option, "--discard-rounds"))
            ok = parseCount(value, discardRounds);
        else if (!std::strcmp(option, "--discard-passes"))
            ok = parseCount(value, discardPasses) && discardPasses >= 1 && discardPasses <= 8;
        else if (!std::strcmp(option, "--hacker-out"))
            hackerDir = value;
        else if (!std::strcmp(option, "--hacker-rounds"))
            ok = parseCount(value, hackerRounds) && hackerRounds <= INT32_MAX;
        else if (!std::strcmp(option, "--hacker-passes"))
            ok = parseCount(value, hackerPasses) && hackerPasses <= 100;
        else if (!std::strcmp(option, "--threads"))
            ok = parseCount(value, threads) && threads >= 1 && threads <= 256;
        else
            ok = false;
        if (!ok) return usage();
    }
    if (uint64_t(deals) + uint64_t(shiftedDeals) + uint64_t(discardRounds) * discardPasses >
        kDealSpace) {
        std::fprintf(stderr, "gen_store: at most %llu deals in all\n",
                     (unsigned long long)kDealSpace);
        return 2;
    }
    bindStores({liveColourTrump, liveTopDown, liveBottomUp, liveRun, &liveDiscard});
    const int workers = int(threads);

    const HandKeys hands = enumerateHandKeys(workers);
    const std::set<int64_t> honours = enumerateHonoursKeys();
    const std::set<int64_t> codes = enumerateColourCodeKeys();
    for (int t = 0; t < kNumTables; ++t) {
        const std::set<int64_t>* keys = nullptr;
        switch (kTables[t].format) {
        case kHonours:
            keys = &honours;
            break;
        case kTopDown:
            keys = &hands.topDown;
            break;
        case kBottomUp:
            keys = &hands.bottomUp;
            break;
        case kRun:
            keys = &hands.run;
            break;
        case kColourCode:
            keys = &codes;
            break;
        }
        JASS_ASSERT(int(keys->size()) == kTables[t].size);
        StoreEntry* e = liveTable(t);
        for (int64_t key : *keys) *e++ = StoreEntry{key, 0, 0, 0};
    }
    // The seats discard with the estimate while every table is sampled.
    for (int trick = 1; trick <= kTricksLookedUp; ++trick)
        for (int code = 1; code <= kColourCodes; ++code)
            liveTable(kDiscardTable)[discardIndex(trick, code)] = discardEstimateEntry(trick, code);

    std::vector<std::unique_ptr<SampleTable>> tables;
    for (int w = 0; w < workers; ++w) tables.push_back(std::make_unique<SampleTable>());

    const uint64_t s = uint64_t(seed);
    const PassStats unshifted = trumpPass(false, s, 0, deals, workers, tables);
    const int pinnedUnshifted = pinCertainMatches(false);
    printPass("trump", unshifted, workers);
    raiseLowMeans(false);
    const PassStats shifted = trumpPass(true, s, uint64_t(deals), shiftedDeals, workers, tables);
    const int pinnedShifted = pinCertainMatches(true);
    printPass("shifted", shifted, workers);
    raiseLowMeans(true);
    std::vector<Sums> discard;
    std::vector<Sums> variants[kNumVariants];
    std::vector<Sums> previous;
    std::vector<Sums> previousVariants[kNumVariants];
    std::vector<StoreEntry> out[kNumTables];
    int estimated = 0;
    for (int64_t pass = 0; pass < discardPasses; ++pass) {
        const PassStats discarding =
            discardPass(s, uint64_t(deals + shiftedDeals + pass * discardRounds), discardRounds,
                        workers, tables, discard, variants);
        printPass("discard", discarding, workers);
        // A few codes swing between passes (the seats keep or give up their cards by the table's
        // value): the last table merges the last two passes.
        if (pass > 0 && pass == discardPasses - 1) {
            for (int i = 0; i < kColourCodeKeys; ++i) discard[i].merge(previous[i]);
            for (int v = 1; v < kNumVariants; ++v)
                for (int i = 0; i < kColourCodeKeys; ++i)
                    variants[v][i].merge(previousVariants[v][i]);
        }
        previous = discard;
        for (int v = 1; v < kNumVariants; ++v) previousVariants[v] = variants[v];
        out[kDiscardTable].clear();
        estimated = 0;
        for (int trick = 1; trick <= kTricksLookedUp; ++trick)
            for (int code = 1; code <= kColourCodes; ++code) {
                const Sums& d = discard[discardIndex(trick, code)];
                if (d.count == 0) {
                    out[kDiscardTable].push_back(discardEstimateEntry(trick, code));
                    ++estimated;
                    continue;
                }
                JASS_ASSERT(d.count <= INT32_MAX);
                out[kDiscardTable].push_back(
                    StoreEntry{colourCodeKey(trick, code), int32_t(d.count), d.sum, 0});
            }
        // The next pass discards with this pass's table.
        std::copy(out[kDiscardTable].begin(), out[kDiscardTable].end(), liveTable(kDiscardTable));
    }
    std::printf("certain matches pinned to %d: %d unshifted, %d shifted\n", kMatchValue,
                pinnedUnshifted, pinnedShifted);
    printCoverage();

    for (int t = 0; t < kDiscardTable; ++t)
        out[t].assign(liveTable(t), liveTable(t) + kTables[t].size);
    std::printf("discard keys without samples (estimated): %d of %d\n", estimated, kColourCodeKeys);
    if (discardPasses > 0) printComparison(discard, variants);

    const std::string command = "gen_store --out SchieberComputerPlayer --seed " +
                                std::to_string(seed) + " --deals " + std::to_string(deals) +
                                " --shifted-deals " + std::to_string(shiftedDeals) +
                                " --discard-rounds " + std::to_string(discardRounds) +
                                " --discard-passes " + std::to_string(discardPasses);
    bool ok = true;
    for (const OutputFile& o : kOutputs) ok = writeOutput(o, out, dir, command) && ok;
    // The lead tables are a closed form; their file names the generator's own command.
    ok = writeLeadTables(dir.c_str()) && ok;
    if (!hackerDir.empty()) {
        ok = writeHackerTables(hackerDir.c_str(), uint64_t(seed), int(hackerRounds),
                               int(hackerPasses)) &&
             ok;
    }
    return ok ? 0 : 1;
}
