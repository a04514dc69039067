#pragma once

// Referees of any game at four seats with a recording listener, driven as the
// game controller drives them: with playing seats (SeatedTable) or with seats
// that only record what they receive (SilentSeatedTable).

#include <cstdint>
#include <memory>
#include <type_traits>

#include "Game.h"
#include "RecordingListener.h"
#include "SchieberMessage.h"

// Replays the record as the game controller does; false when replay does not start.
template <class Referee> bool replayAt(Referee& referee, const Game& record, uint64_t seed) {
    referee.setSeed(seed);
    if (!referee.initReplayMode(record)) return false;
    for (int steps = 0; referee.inReplayMode() && steps < 100000; steps++)
        referee.processMessage();
    return true;
}

// Seats that take a seed get one each.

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

    bool replay(const Game& record, uint64_t seed) { return replayAt(*referee, record, seed); }

    // Steps the referee until the game is over; false when it stalls.
    bool run(int maxSteps = 200000) {
        for (int steps = 0; !referee->isFinished() && steps < maxSteps; steps++)
            referee->processMessages();
        return referee->isFinished();
    }
};

// A referee whose seats take every message and answer nothing: a test hands
// the answers to the referee itself.
template <class Referee> struct SilentSeatedTable {
    std::unique_ptr<Referee> referee = std::make_unique<Referee>();
    RecordingListener seats[4];
    RecordingListener listener;

    explicit SilentSeatedTable(bool trusted = true) {
        for (int p = 0; p < 4; p++) referee->setPlayer(p, &seats[p], trusted);
        referee->addListener(&listener);
    }

    // Messages the seats and the listener have received.
    std::size_t traffic() const {
        std::size_t n = listener.size();
        for (const RecordingListener& s : seats) n += s.size();
        return n;
    }

    // Hands an answer to the referee and takes one step; true when the game
    // moved on (a notification or the next request went out).
    bool answer(const SchieberMessage& msg, int sender) {
        const std::size_t before = traffic();
        referee->handleSchieberMessage(&msg, sender);
        referee->processMessages();
        return traffic() != before;
    }
};
