// The controller's work behind a new game and a hint, for every game type:
// prints milliseconds per operation (targets: under 50 ms and under 10 ms).
#include <chrono>
#include <cstdio>
#include <memory>

#include "CommonGame.h"
#include "DiffJasserAdapter.h"
#include "MoComputerPlayer.h"
#include "SchieberJasserAdapter.h"

namespace {

// The user's seat played by a computer player, as under autoplay.
template <class Computer> class AutoSeat : public HumanSeat, public Computer {
public:
    Player& seatPlayer() override { return *this; }
    const Game& shownGame() const override { return this->getGame(); }
    void setImmediate(bool) override {}
    void setController(CommonGame*) override {}
};

std::unique_ptr<HumanSeat> makeSeat(int gameType, int*) {
    if (gameType == gtSchieber || gameType == gtCoiffeur)
        return std::make_unique<AutoSeat<SchieberJasserAdapter>>();
    if (gameType == gtDifferenzler) return std::make_unique<AutoSeat<DiffJasserAdapter>>();
    return std::make_unique<AutoSeat<MoComputerPlayer>>();
}

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

const char* const names[] = {"Schieber", "Differenzler", "Coiffeur", "Molotow"};

} // namespace

int main() {
    const int repeats = 5;
    for (int type = 0; type < numGameTypes; type++) {
        double start = 0, hint = 0;
        for (int r = 0; r < repeats; r++) {
            CommonGame game;
            game.setSeatFactory(makeSeat);
            game.mSchieberRules.winPoints = 0;
            game.mSchieberRules.numRounds = 12;
            game.mDiffRules.numRounds = 12;
            game.mMoRules.numRounds = 12;
            auto t = std::chrono::steady_clock::now();
            // The first Schieber game balances the first deal over six simulated games.
            if (type == gtSchieber)
                for (int s = 0; s < 6; s++) game.simulateGame(type, 100 + s + r);
            game.startInteractiveGame(type, 7 + r, 0);
            game.simulateGame(type, game.mStartSeed);
            start += msSince(t);
            // Play the 12 rounds to the last request of the user's seat.
            while (!game.mTableManager->isFinished()) game.processMessages();
            int trump, variant, call, card;
            GamePosition pos;
            pos.setToEnd(&game.mInterface->shownGame());
            pos.stepBack();
            t = std::chrono::steady_clock::now();
            game.computeHint(pos, trump, variant, call, card, true);
            hint += msSince(t);
        }
        std::printf("%-12s new game %7.2f ms (target < 50)   hint after 12 rounds %6.2f ms (target < 10)\n",
                    names[type], start / repeats, hint / repeats);
    }
    return 0;
}
