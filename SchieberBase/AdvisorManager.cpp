#include "AdvisorManager.h"

#include "SchieberMessage.h"

AdvisorManager::AdvisorManager() = default;

AdvisorManager::~AdvisorManager() = default;

void AdvisorManager::handleSchieberMessage(const SchieberMessage* msg, int /*sender*/) {
    if (msg == nullptr) return;
    // Clone before the old message goes: msg may be the kept message itself.
    std::unique_ptr<SchieberMessage> copy = msg->clone();
    lastMessage = std::move(copy);
}

void AdvisorManager::clearLastMessage() {
    lastMessage.reset();
}
