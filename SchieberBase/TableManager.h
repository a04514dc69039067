#pragma once

#include <cstdint>
#include <vector>

#include "RandomGenerator.h"
#include "SchieberMessageHandler.h"

class Game;
struct SchieberMessage;

// The states that every referee shares; 5 is no state.
enum TableManagerState : int {
    waitingForStart = 0,
    waitingForCall = 1,
    waitingForTrump = 2,
    waitingForSuits = 3,
    waitingForCard = 4,
    waitingForRevanche = 6,
};

// Base of the referees: four seats with their see-all flags, the listeners and
// the seeded generator of the deals. Seats and listeners are not owned.
class TableManager : public SchieberMessageHandler {
public:
    TableManager();
    ~TableManager() override = default;
    TableManager(const TableManager&) = delete;
    TableManager& operator=(const TableManager&) = delete;

    virtual bool isFinished() const = 0;
    // Starts replaying a stored game of the referee's own kind; false when it
    // cannot (the base replays nothing).
    virtual bool initReplayMode(const Game& game);
    virtual bool inReplayMode() const;
    virtual void reset(bool clearPlayers) = 0;
    // The seat must be empty.
    virtual void setPlayer(int seat, SchieberMessageHandler* handler, bool trusted) = 0;
    // One step with the stored answer.
    virtual void processMessage() = 0;
    // One step when the awaited answer is stored.
    virtual void processMessages() = 0;

    // To every seat (with its own number), then to every listener (with -1).
    void notifyMessage(const SchieberMessage& msg);
    // A seat's own message: to that seat, to the see-all seats and to the listeners.
    void notifyPrivateMessage(const SchieberMessage& msg, int seat);
    void addListener(SchieberMessageHandler* handler);
    void setSeed(uint64_t seed);
    uint64_t getSeed() const;

protected:
    // Why an answer whose player field names `player` is refused from `sender`, or null. A local
    // seat passes its own number; online play relays with -1 and the player field alone names
    // the seat.
    static const char* senderProblem(int player, int sender);
    // A request to one seat, which must be set.
    void sendRequest(const SchieberMessage& msg, int seat);
    // The base's part of reset: with clearPlayers the seats and listeners go.
    void resetTable(bool clearPlayers);
    // The base's part of setPlayer.
    void bindPlayer(int seat, SchieberMessageHandler* handler, bool trusted);

    SchieberMessageHandler* dmPlayer[4] = {nullptr, nullptr, nullptr, nullptr};
    bool trusted[4] = {false, false, false, false};
    bool hasDmPlayer = false;
    std::vector<SchieberMessageHandler*> listeners;
    RandomGenerator mRandom;
};
