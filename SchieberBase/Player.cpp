#include "Player.h"

#include "JassAssert.h"
#include "SchieberMessage.h"
#include "jsRules.h"

void Player::setTable(SchieberMessageHandler* table, int seat) {
    mTable = table;
    mPlayer = seat;
}

void Player::submitCard(int card) {
    send(SchieberMessageNotifyCard(mPlayer, card));
}

void Player::send(const SchieberMessage& msg) const {
    JASS_ASSERT(mTable != nullptr);
    mTable->handleSchieberMessage(&msg, mPlayer);
}

bool Player::isToMove(int toMove, int cardsHeld) const {
    return jsIsPlayer(mPlayer) && toMove == mPlayer && cardsHeld > 0;
}

void Player::unanswered(const char* request) {
    jassAssertFailed(request, __FILE__, __LINE__);
}

bool Player::isSuitValue(int player, int value) {
    return jsIsPlayer(player) && inRange(value, 0, jsRules::maxSuitValue);
}
