/*
 * Takes the answers of the seats, refuses those that do not fit the awaited decision, and passes
 * the referee's messages on to seats and listeners. An incoming answer is only checked and handed
 * to takeAnswer; processMessages later runs the game's processMessage, so a handler that answers
 * from within a broadcast does not start the next step itself. The game's own class plugs in
 * through the virtual methods and shares state, activePlayer and nextCard with this code.
 */
#include "TableManager.h"

#include <cstdio>

#include "JassAssert.h"
#include "SchieberMessage.h"

TableManager::TableManager(const char* name) : mName(name) {}

bool TableManager::initReplayMode(const Game&) {
    return false;
}

void TableManager::setPlayer(int seat, SchieberMessageHandler* handler, bool trust) {
    bindPlayer(seat, handler, trust);
}

void TableManager::processMessages() {
    if (state == waitingForStart || state == waitingForRevanche || !answerStored(jsNoPlayer))
        return;
    processMessage();
}

int TableManager::answerSeat(const SchieberMessage& msg) const {
    switch (msg.type) {
    case notifyTrump:
        return as<SchieberMessageNotifyTrump>(msg).player;
    case notifyShift:
        return as<SchieberMessageNotifyShift>(msg).player;
    case notifyCard:
        return as<SchieberMessageNotifyCard>(msg).player;
    case notifySuits:
        return as<SchieberMessageNotifySuits>(msg).player;
    default:
        return otherAnswerSeat(msg);
    }
}

// A game with further answer types must override this: no seat number equals jsNoPlayer, so
// senderProblem refuses such a message from every seat.
int TableManager::otherAnswerSeat(const SchieberMessage&) const {
    return jsNoPlayer;
}

bool TableManager::askedForCall(int) const {
    return false;
}

bool TableManager::otherAnswerStored(int) const {
    return false;
}

// True means the answer was accepted and nothing is reported. On false, why must hold the reason,
// and outcome may replace the word "ignored" in the report.
bool TableManager::takeAnswer(const SchieberMessage&, int, const char*& why, const char*&) {
    why = "not an answer";
    return false;
}

void TableManager::handleSchieberMessage(const SchieberMessage* msg, int sender) {
    if (msg == nullptr) return;
    const TableManagerState awaits = awaitingState(msg->type);
    // waitingForStart doubles as the mark of a type that answers nothing; such messages are
    // dropped without a report.
    if (awaits == waitingForStart) return; // not an answer
    const int player = answerSeat(*msg);

    const char* outcome = "ignored";
    if (const char* problem = senderProblem(player, sender)) {
        reportIgnored(sender, msg->type, outcome, problem);
        return;
    }
    const char* why = nullptr;
    if (replaying) {
        // The record decides during a replay. If the seats are asked all the same, their answers
        // are expected and dropped silently.
        if (asksWhileReplaying()) return;
        why = "a replay is running";
    } else if (state != awaits) {
        why = "no such answer is awaited";
    } else if (!asked(player)) {
        why = "the seat was not asked";
    } else if (answerStored(player)) {
        // The first accepted answer stands; a later one cannot replace it before it is executed.
        why = "an answer is already stored";
    } else if (takeAnswer(*msg, player, why, outcome)) {
        return;
    }
    reportIgnored(sender, msg->type, outcome, why);
}

void TableManager::reportIgnored([[maybe_unused]] int sender, [[maybe_unused]] int type,
                                 [[maybe_unused]] const char* outcome,
                                 [[maybe_unused]] const char* why) const {
#ifndef NDEBUG
    if (jsIsPlayer(sender))
        std::fprintf(stderr, "%s: answer (type %d) of seat %d %s: %s\n", mName, type, sender,
                     outcome, why);
#endif
}

void TableManager::beginReplay(const Game& record) {
    // Cloned, so the replay does not depend on the caller's object. The state set below keeps
    // processMessages idle until the game moves on.
    mReplay = record.clone();
    replaying = true;
    state = waitingForStart;
    activePlayer = jsNoPlayer;
    nextCard = jsNoCard;
}

// A null why ends the replay without a report, as when the record has run out.
void TableManager::stopReplay([[maybe_unused]] const char* why) {
#ifndef NDEBUG
    if (why != nullptr && replaying)
        std::fprintf(stderr, "%s: replay ends, recorded decision refused: %s\n", mName, why);
#endif
    replaying = false;
}

void TableManager::notifyMessage(const SchieberMessage& msg) {
    JASS_ASSERT(hasDmPlayer);
    for (int seat = 0; seat < jsNumPlayers; seat++)
        if (dmPlayer[seat] != nullptr) dmPlayer[seat]->handleSchieberMessage(&msg, seat);
    // A listener added during the broadcast is reached as well.
    for (std::size_t i = 0; i < listeners.size(); i++)
        listeners[i]->handleSchieberMessage(&msg, -1);
}

void TableManager::notifyPrivateMessage(const SchieberMessage& msg, int seat) {
    JASS_ASSERT(hasDmPlayer);
    JASS_ASSERT(jsIsPlayer(seat));
    // Trusted seats also get what is meant for others, under their own number p: a message for
    // seat 2 reaches a trusted seat 0 as seat 0. Listeners get every private message.
    for (int p = 0; p < jsNumPlayers; p++)
        if (dmPlayer[p] != nullptr && (p == seat || trusted[p]))
            dmPlayer[p]->handleSchieberMessage(&msg, p);
    for (std::size_t i = 0; i < listeners.size(); i++)
        listeners[i]->handleSchieberMessage(&msg, -1);
}

void TableManager::addListener(SchieberMessageHandler* handler) {
    JASS_ASSERT(handler != nullptr);
    listeners.push_back(handler);
    // A listener alone satisfies the assertion in the notify methods, so a table without bound
    // seats can broadcast.
    hasDmPlayer = true;
}

void TableManager::setSeed(uint64_t seed) {
    mRandom.setSeed(seed, 0);
}

uint64_t TableManager::getSeed() const {
    return mRandom.getState();
}

// The generator and the cloned record stay untouched. Without clearPlayers the handlers remain
// bound, and bindPlayer asserts that a seat is empty before it is bound again.
void TableManager::resetTable(bool clearPlayers) {
    state = waitingForStart;
    activePlayer = jsNoPlayer;
    nextCard = jsNoCard;
    replaying = false;
    if (!clearPlayers) return;
    for (int seat = 0; seat < jsNumPlayers; seat++) {
        dmPlayer[seat] = nullptr;
        trusted[seat] = false;
    }
    listeners.clear();
    hasDmPlayer = false;
}

void TableManager::bindPlayer(int seat, SchieberMessageHandler* handler, bool trust) {
    JASS_ASSERT(jsIsPlayer(seat));
    JASS_ASSERT(handler != nullptr);
    JASS_ASSERT(dmPlayer[seat] == nullptr);
    dmPlayer[seat] = handler;
    trusted[seat] = trust;
    hasDmPlayer = true;
}

// Sender -1 may answer for any seat; a seat only for itself, so sender 1 naming seat 2 is refused.
// Null means no objection.
const char* TableManager::senderProblem(int player, int sender) {
    if (sender != -1 && !jsIsPlayer(sender)) return "unknown sender";
    if (jsIsPlayer(sender) && player != sender)
        return "the answer names another seat than its sender";
    return nullptr;
}
