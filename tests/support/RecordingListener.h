#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "SchieberMessage.h"
#include "SchieberMessageHandler.h"

// A listener (or a table) that keeps a clone of every message it receives,
// with the seat argument it came with.
class RecordingListener : public SchieberMessageHandler {
public:
    struct Entry {
        std::unique_ptr<SchieberMessage> msg; // none for a null message
        int player;
    };

    void handleSchieberMessage(const SchieberMessage* msg, int player) override {
        received.push_back({msg != nullptr ? msg->clone() : nullptr, player});
    }

    std::size_t size() const { return received.size(); }
    void clear() { received.clear(); }
    const SchieberMessage* message(std::size_t i) const { return received.at(i).msg.get(); }
    int seat(std::size_t i) const { return received.at(i).player; }

    std::size_t countOf(SchieberMessageType type) const {
        std::size_t n = 0;
        for (const Entry& e : received)
            if (e.msg && e.msg->type == type) n++;
        return n;
    }

    // The last message of the type as its class T, none if there is none.
    template <class T> const T* lastOf(SchieberMessageType type) const {
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (it->msg && it->msg->type == type) return static_cast<const T*>(it->msg.get());
        return nullptr;
    }

    std::vector<Entry> received;
};
