#pragma once

// Hands, card lists and Weis lists for tests, from the cards given.

#include <initializer_list>
#include <vector>

#include "CardList.h"
#include "jsHand.h"
#include "jsSuit.h"

// The cards in the hand's slots in the order given, the other slots empty.
inline jsHand handOf(const std::vector<jsCard>& cards) {
    jsHand h;
    h.clear();
    int slot = 0;
    for (jsCard c : cards) h.cards[slot++] = c;
    return h;
}
inline jsHand handOf(std::initializer_list<jsCard> cards) {
    return handOf(std::vector<jsCard>(cards));
}

inline CardList cardListOf(std::initializer_list<jsCard> cards) {
    CardList list;
    for (jsCard c : cards) addCard(list, c);
    return list;
}

// The entries as given, unchecked, so that a test can build a list a record refuses.
inline jsSuits suitsOf(std::initializer_list<jsSuit> entries) {
    jsSuits s;
    for (const jsSuit& e : entries) s.suits[s.numSuits++] = e;
    return s;
}
