#include "TableManager.h"

#include "JassAssert.h"
#include "JassTypes.h"

TableManager::TableManager() = default;

bool TableManager::initReplayMode(const Game&) {
    return false;
}

bool TableManager::inReplayMode() const {
    return false;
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
    for (int p = 0; p < jsNumPlayers; p++)
        if (dmPlayer[p] != nullptr && (p == seat || trusted[p]))
            dmPlayer[p]->handleSchieberMessage(&msg, p);
    for (std::size_t i = 0; i < listeners.size(); i++)
        listeners[i]->handleSchieberMessage(&msg, -1);
}

void TableManager::sendRequest(const SchieberMessage& msg, int seat) {
    JASS_ASSERT(jsIsPlayer(seat));
    JASS_ASSERT(dmPlayer[seat] != nullptr);
    dmPlayer[seat]->handleSchieberMessage(&msg, seat);
}

void TableManager::addListener(SchieberMessageHandler* handler) {
    JASS_ASSERT(handler != nullptr);
    listeners.push_back(handler);
    hasDmPlayer = true;
}

void TableManager::setSeed(uint64_t seed) {
    mRandom.setSeed(seed, 0);
}

uint64_t TableManager::getSeed() const {
    return mRandom.getState();
}

void TableManager::resetTable(bool clearPlayers) {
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

const char* TableManager::senderProblem(int player, int sender) {
    if (sender != -1 && !jsIsPlayer(sender)) return "unknown sender";
    if (jsIsPlayer(sender) && player != sender)
        return "the answer names another seat than its sender";
    return nullptr;
}
