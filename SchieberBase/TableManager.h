#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Game.h"
#include "JassAssert.h"
#include "JassTypes.h"
#include "RandomGenerator.h"
#include "SchieberMessageHandler.h"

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

// Base of the referees: four seats with their see-all flags, the listeners,
// the seeded generator of the deals, the state with the seat asked, the replay
// record and the intake of answers. A referee supplies which state awaits
// which answer and how to take it. Seats and listeners are not owned.
class TableManager : public SchieberMessageHandler {
public:
    // name: the referee's name in its debug reports.
    explicit TableManager(const char* name = "TableManager");
    ~TableManager() override = default;
    TableManager(const TableManager&) = delete;
    TableManager& operator=(const TableManager&) = delete;

    // The intake of answers: an answer is stored only when it comes from the
    // seat asked, in the state that awaits it, outside replay, and is legal;
    // nothing is executed here.
    void handleSchieberMessage(const SchieberMessage* msg, int sender) final;
    virtual bool isFinished() const { return state == waitingForRevanche; }
    // Starts replaying a stored game of the referee's own kind; false when it
    // cannot (the base replays nothing).
    virtual bool initReplayMode(const Game& game);
    virtual bool inReplayMode() const { return replaying; }
    virtual void reset(bool clearPlayers) = 0;
    // The seat must be empty.
    virtual void setPlayer(int seat, SchieberMessageHandler* handler, bool trusted);
    // One step with the stored answer.
    virtual void processMessage() = 0;
    // One step when the awaited answer is stored.
    void processMessages();

    TableManagerState getState() const { return state; }
    // The seat asked for the awaited decision, -1 none.
    jsPlayer getActivePlayer() const { return activePlayer; }

    // To every seat (with its own number), then to every listener (with -1).
    void notifyMessage(const SchieberMessage& msg);
    // A seat's own message: to that seat, to the see-all seats and to the listeners.
    void notifyPrivateMessage(const SchieberMessage& msg, int seat);
    void addListener(SchieberMessageHandler* handler);
    void setSeed(uint64_t seed);
    uint64_t getSeed() const;

protected:
    // The state that awaits answers of this kind; waitingForStart: no answer here.
    virtual TableManagerState awaitingState(int type) const = 0;
    // The seat an answer's player field names: the base reads trump, shift, card
    // and Weis answers and asks otherAnswerSeat for the rest.
    int answerSeat(const SchieberMessage& msg) const;
    virtual int otherAnswerSeat(const SchieberMessage& msg) const;
    // Is `player` a seat asked for the awaited answer? The active seat, and
    // while calls are awaited what askedForCall says.
    bool asked(int player) const {
        if (state == waitingForCall) return askedForCall(player);
        return jsIsPlayer(activePlayer) && player == activePlayer;
    }
    virtual bool askedForCall(int player) const;
    // Is the awaited answer stored (of `player`, for answers awaited from
    // several seats; -1 any)? The stored card, otherwise what otherAnswerStored says.
    bool answerStored(int player) const {
        if (state == waitingForCard) return nextCard != jsNoCard;
        return otherAnswerStored(player);
    }
    virtual bool otherAnswerStored(int player) const;
    // Checks an answer of the awaited kind from a seat asked and stores it
    // when valid; otherwise tells why and how it was counted.
    virtual bool takeAnswer(const SchieberMessage& msg, int player, const char*& why,
                            const char*& outcome);
    // Seats are asked while a replay runs too, so their answers then are no fault.
    virtual bool asksWhileReplaying() const { return false; }

    // Why an answer whose player field names `player` is refused from `sender`, or null. A local
    // seat passes its own number; online play relays with -1 and the player field alone names
    // the seat.
    static const char* senderProblem(int player, int sender);
    // A request to one seat, which must be set.
    void sendRequest(const SchieberMessage& msg, int seat) {
        JASS_ASSERT(jsIsPlayer(seat));
        JASS_ASSERT(dmPlayer[seat] != nullptr);
        dmPlayer[seat]->handleSchieberMessage(&msg, seat);
    }
    // The base's part of reset: no game, no seat asked, no stored card, no
    // replay; with clearPlayers the seats and listeners go.
    void resetTable(bool clearPlayers);
    // The base's part of setPlayer.
    void bindPlayer(int seat, SchieberMessageHandler* handler, bool trusted);

    // Keeps a copy of the record to replay and starts replay.
    void beginReplay(const Game& record);
    // The record being replayed, of the referee's own kind.
    template <class G> const G& replayRecord() const { return static_cast<const G&>(*mReplay); }
    // Ends the replay; why: the recorded decision refused, null when the record ran out.
    void stopReplay(const char* why);
    // Takes the recorded answer when the record holds one (take(why) stores it or says why
    // not); the replay ends when the record holds none or refuses. True when taken.
    template <class Take> bool replayAnswer(bool recorded, Take take) {
        const char* why = nullptr;
        if (recorded && take(why)) return true;
        stopReplay(recorded ? why : nullptr);
        return false;
    }
    // A line about a dropped answer while debugging: a game that waits for ever is never silent.
    void reportIgnored(int sender, int type, const char* outcome, const char* why) const;

    SchieberMessageHandler* dmPlayer[4] = {nullptr, nullptr, nullptr, nullptr};
    bool trusted[4] = {false, false, false, false};
    bool hasDmPlayer = false;
    std::vector<SchieberMessageHandler*> listeners;
    RandomGenerator mRandom;

    TableManagerState state = waitingForStart;
    jsPlayer activePlayer = jsNoPlayer;
    // The stored card, in the referee's own numbering; jsNoCard none.
    int nextCard = jsNoCard;
    bool replaying = false;

private:
    const char* mName;
    std::unique_ptr<Game> mReplay;
};
