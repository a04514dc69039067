#include "Player.h"

void Player::setTable(SchieberMessageHandler* table, int seat) {
    mTable = table;
    mPlayer = seat;
}
