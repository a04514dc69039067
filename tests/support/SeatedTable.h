#pragma once

// A referee of any game with four seats and a recording listener, driven as the
// game controller drives it. Seats that take a seed get one each.

#include <cstdint>
#include <memory>
#include <type_traits>

#include "Game.h"
#include "RecordingListener.h"

template <class Referee, class Seat> struct SeatedTable {
    std::unique_ptr<Referee> referee = std::make_unique<Referee>();
    std::unique_ptr<Seat> seats[4];
    RecordingListener listener;

    explicit SeatedTable(uint64_t seatSeed, bool trusted = false) {
        referee->reset(true);
        for (int p = 0; p < 4; p++) {
            if constexpr (std::is_constructible_v<Seat, uint64_t>)
                seats[p] = std::make_unique<Seat>(seatSeed + 1000 * uint64_t(p));
            else
                seats[p] = std::make_unique<Seat>();
            referee->setPlayer(p, seats[p].get(), trusted);
            seats[p]->setTable(referee.get(), p);
        }
        referee->addListener(&listener);
    }

    // Ready for another game with the same seats.
    void clear() {
        referee->reset(false);
        listener.clear();
    }

    template <class Rules> void start(const Rules& rules, int firstPlayer, uint64_t seed) {
        referee->setSeed(seed);
        referee->startGame(rules, firstPlayer);
    }

    // Replays the record as the game controller does.
    bool replay(const Game& record, uint64_t seed) {
        referee->setSeed(seed);
        if (!referee->initReplayMode(record)) return false;
        for (int steps = 0; referee->inReplayMode() && steps < 100000; steps++)
            referee->processMessage();
        return true;
    }

    // Steps the referee until the game is over; false when it stalls.
    bool run(int maxSteps = 200000) {
        for (int steps = 0; !referee->isFinished() && steps < maxSteps; steps++)
            referee->processMessages();
        return referee->isFinished();
    }
};
