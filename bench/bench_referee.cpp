// Rounds per second of a Schieber game at the referee, single thread, with four
// light seats that answer with a seeded random legal choice. A round is the deal,
// the trump and 36 cards with their legality checks and all notifications.
//
// With --games N the program plays N games outside the timing framework and prints
// the rounds, so that instructions a round can be counted:
//   valgrind --tool=callgrind --toggle-collect='*playGames*' bench_referee --games 200
// The instructions of the run divided by the rounds printed are the figure
// (Release build: about 31,200 a round, of which the seats take about 8,600).
#include "CardList.h"
#include "RandomGenerator.h"
#include "SchieberMessage.h"
#include "SchieberTableManager.h"
#include "jsRules.h"
#include "jsTrick.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Keeps only its hand as a card set with the dealt slot order, the trump and the
// cards of the current trick. It applies getLegal's rule on sets and plays the
// k-th legal card in slot order: the same draws and cards as a seat holding a jsHand.
class BenchSeat : public SchieberMessageHandler {
public:
    void bind(TableManager* table, int seat, uint64_t seed) {
        mTable = table;
        mSeat = seat;
        mRandom.setSeed(seed);
    }

    // Most messages are cards, ends of tricks and card requests: those take the short path.
    void handleSchieberMessage(const SchieberMessage* msg, int) override {
        if (msg->type == notifyCard) {
            const auto& m = static_cast<const SchieberMessageNotifyCard&>(*msg);
            mLead = mLead == jsNoColor ? jsColorOf(m.card) : mLead;
            mTrick |= cardBit(m.card);
            mHeld &= m.player == mSeat ? ~cardBit(m.card) : ~CardSet(0);
        } else if (msg->type == notifyEndTrick) {
            clearTrick();
        } else if (msg->type == requestCard) {
            playCard();
        } else {
            handleOther(msg);
        }
    }

private:
    [[gnu::noinline]] void handleOther(const SchieberMessage* msg) {
        switch (msg->type) {
        case notifyDeal: {
            const auto& m = static_cast<const SchieberMessageNotifyDeal&>(*msg);
            if (m.player == mSeat) takeHand(m.hand);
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

    void takeHand(const jsHand& hand) {
        mHeld = 0;
        int slot = 0;
        for (int c : hand.cards) {
            if (!jsIsCard(c)) continue;
            mHeld |= cardBit(c);
            mSlotOf[c] = slot;
            mSlots[slot++] = c;
        }
    }

    void clearTrick() {
        mLead = jsNoColor;
        mTrick = 0;
    }

    void chooseTrump() {
        const SchieberMessageNotifyTrump answer(mSeat, mRandom.random(6), -1, -1);
        mTable->handleSchieberMessage(&answer, mSeat);
    }

    void showNoSuits() {
        const SchieberMessageNotifySuits answer(mSeat, jsSuits());
        mTable->handleSchieberMessage(&answer, mSeat);
    }

    // The trumps at least as strong as the best trump in the trick.
    CardSet playableTrumps() const {
        // Strength of a trump by rank, the same for every colour.
        static const auto strength = [] {
            std::array<int, jsNumRanks> s{};
            for (jsRank r = jsMinRank; r <= jsMaxRank; ++r) s[r] = cardStrength(jsCardOf(0, r), 0, 0);
            return s;
        }();
        int best = 0;
        for (jsRank r = jsMinRank; r <= jsMaxRank; ++r)
            if (mTrick & cardBit(jsCardOf(mTrump, r))) best = std::max(best, strength[r]);
        CardSet playable = 0;
        for (jsRank r = jsMinRank; r <= jsMaxRank; ++r)
            if (strength[r] >= best) playable |= cardBit(jsCardOf(mTrump, r));
        return playable;
    }

    // The rules of getLegal on card sets.
    CardSet legalCards() const {
        if (mLead == jsNoColor) return mHeld;
        const bool colourTrump = jsIsColorTrump(mTrump);
        const CardSet trumps = colourTrump ? colourBits(mTrump) : 0;
        if (colourTrump && (mHeld & ~trumps) == 0) return mHeld;
        const CardSet lead = colourBits(mLead);
        const CardSet under = colourTrump ? cardBit(jsCardOf(mTrump, jsUnder)) : 0;
        const bool canFollow = (mHeld & lead & ~under) != 0;
        const CardSet playable = colourTrump && mLead != mTrump && (mTrick & trumps) != 0 ? playableTrumps() : trumps;
        return mHeld & (lead | playable | (canFollow ? 0 : ~trumps));
    }

    // The k-th legal card in slot order, k drawn at random.
    [[gnu::noinline]] void playCard() {
        const CardSet legal = legalCards();
        unsigned slots = 0;
        int numLegal = 0;
        for (CardSet rest = legal; rest != 0; rest &= rest - 1, ++numLegal)
            slots |= 1u << mSlotOf[std::countr_zero(rest)];
        int k = mRandom.random(numLegal);
        for (; k > 0; --k) slots &= slots - 1;
        const SchieberMessageNotifyCard answer(mSeat, mSlots[std::countr_zero(slots)]);
        mTable->handleSchieberMessage(&answer, mSeat);
    }

    TableManager* mTable = nullptr;
    int mSeat = jsNoPlayer;
    RandomGenerator mRandom;
    int mSlots[jsHandSlots]{};      // the cards dealt, in slot order without gaps
    int mSlotOf[jsNumCards]{};
    CardSet mHeld = 0;
    CardSet mTrick = 0;
    jsColor mLead = jsNoColor;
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
