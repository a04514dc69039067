#pragma once

#include <memory>

#include "SchieberMessageHandler.h"

// The table an advisor answers to: keeps a clone of the last message it was
// sent, the advisor's latest answer.
class AdvisorManager : public SchieberMessageHandler {
public:
    AdvisorManager();
    ~AdvisorManager() override;
    AdvisorManager(const AdvisorManager&) = delete;
    AdvisorManager& operator=(const AdvisorManager&) = delete;

    // Replaces the kept message by a clone of msg; the sender is not looked at.
    // A null message is ignored.
    void handleSchieberMessage(const SchieberMessage* msg, int sender) override;

    // The kept answer, none at first and after clearLastMessage().
    const SchieberMessage* getLastMessage() const { return lastMessage.get(); }
    // Forgets the kept answer; called before a request goes to the advisor so
    // that an old answer is never taken for the new one.
    void clearLastMessage();

private:
    std::unique_ptr<SchieberMessage> lastMessage;
};
