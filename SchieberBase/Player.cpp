/*
 * Gives every seat its common message handling and its way to answer the table. An incoming
 * message is first checked against the record kept by the derived seat, and only if it fits does
 * the matching hook run. Answers travel back through the attached table, so setTable must come
 * before any of them.
 */
#include "Player.h"

#include "JassAssert.h"
#include "SchieberMessage.h"
#include "jsRules.h"

void Player::setTable(SchieberMessageHandler* table, int seat) {
    mTable = table;
    mPlayer = seat;
}

// True means the kind was recognised, not that the content was accepted: a card or deal that does
// not fit is dropped without a hook call.
bool Player::handleSharedMessage(const SchieberMessage& msg) {
    switch (msg.type) {
    case notifyDeal: {
        const auto& m = as<SchieberMessageNotifyDeal>(msg);
        if (dealIfFits(m.player, m.hand)) handleDeal(m.player);
        return true;
    }
    case requestCard:
        if (mayBeAskedForCard()) selectCard();
        return true;
    case notifyCard: {
        const auto& m = as<SchieberMessageNotifyCard>(msg);
        if (playCardIfFits(m.player, m.card)) handleCard(m.player, m.card);
        return true;
    }
    case notifySuitValue: {
        const auto& m = as<SchieberMessageNotifySuitValue>(msg);
        // The check comes first, so suitValueSlot is only asked about real seats.
        int* slot = isSuitValue(m.player, m.value) ? suitValueSlot(m.player) : nullptr;
        if (slot == nullptr) return true;
        *slot = m.value;
        handleSuitValue(m.player);
        return true;
    }
    case notifyEndGame:
        handleEndGame();
        return true;
    default:
        return false;
    }
}

void Player::selectCard() {
    unanswered("Player::selectCard must be overridden by a seat that is asked");
}

void Player::submitCard(int card) {
    send(SchieberMessageNotifyCard(mPlayer, card));
}

void Player::send(const SchieberMessage& msg) const {
    JASS_ASSERT(mTable != nullptr);
    mTable->handleSchieberMessage(&msg, mPlayer);
}

bool Player::isToMove(int toMove, int cardsHeld) const {
    // An unseated player holds -1, which would equal a toMove of -1, so the seat is checked before
    // the comparison.
    return jsIsPlayer(mPlayer) && toMove == mPlayer && cardsHeld > 0;
}

void Player::unanswered(const char* request) {
    jassAssertFailed(request, __FILE__, __LINE__);
}

bool Player::isSuitValue(int player, int value) {
    return jsIsPlayer(player) && inRange(value, 0, jsRules::maxSuitValue);
}
