// The Weis and the Stöck of the Schieber referee.

#include <cstdint>

#include "JassAssert.h"
#include "SchieberMessage.h"
#include "SchieberTableManager.h"

namespace {

bool isStoeckEntry(const jsSuit& suit) {
    return suit.length == 2 && suit.fourOf == jsNoRank;
}

bool sameSuit(const Suit& a, const Suit& b) {
    return a.code == b.code && a.fourOf == b.fourOf && a.from == b.from;
}

bool offers(const StrongSuits& list, const Suit& suit) {
    for (int i = 0; i < list.numSuits; i++)
        if (sameSuit(list.suits[i], suit)) return true;
    return false;
}

Suit makeFour(jsRank rank) {
    Suit s;
    s.code = 0;
    s.fourOf = rank;
    s.from = jsNoCard;
    return s;
}

Suit makeRow(jsCard top, int length) {
    Suit s;
    s.code = length;
    s.fourOf = jsNoRank;
    s.from = top;
    return s;
}

void addIfRoom(StrongSuits& list, const Suit& suit) {
    if (list.numSuits < StrongSuits::maxSuits) list.addSuit(suit);
}

} // namespace

// The Weis each seat could show, from the dealt hands in natural numbering.
void SchieberTableManager::findSuits() {
    if (!model.suitsAllowed()) return;
    jsPlayer owner[jsNumCards];
    for (const SeatRecord& s : seats)
        for (int i = 0; i < s.dealt.num; i++) owner[s.dealt.cards[i]] = s.seat;

    for (jsRank rank = jsMinRank; rank <= jsMaxRank; rank++) {
        if (rules.valueOfSuitEquals[rank] == 0) continue;
        const jsPlayer p = owner[jsCardOf(0, rank)];
        bool all = true;
        for (jsColor c = 1; c < jsNumColors; c++) all = all && owner[jsCardOf(c, rank)] == p;
        if (all) addIfRoom(seats[p].suits, makeFour(rank));
    }
    // Every maximal run of three or more in one hand, the higher run first.
    for (jsColor c = 0; c < jsNumColors; c++) {
        jsRank top = jsMaxRank;
        for (jsRank rank = jsMaxRank - 1; rank >= jsMinRank - 1; rank--) {
            if (rank >= jsMinRank && owner[jsCardOf(c, rank)] == owner[jsCardOf(c, top)]) continue;
            const int length = top - rank;
            if (length >= 3)
                addIfRoom(seats[owner[jsCardOf(c, top)]].suits, makeRow(jsCardOf(c, top), length));
            top = rank;
        }
    }
}

void SchieberTableManager::findStoeckPlayer() {
    stoeckPlayer = jsNoPlayer;
    stoeckTeam = jsNoTeam;
    if (!model.isTrumpRound() || rules.valueOfSuitStoeck <= 0) return;
    // Trump-relative: the Ober is 4, the King 5.
    for (const SeatRecord& s : seats) {
        if (containsCard(s.dealt, 4) && containsCard(s.dealt, 5)) {
            stoeckPlayer = s.seat;
            stoeckTeam = jsTeamOf(s.seat);
        }
    }
}

// From the third card of the first trick on, a seat whose Weis cannot beat the
// other team's announced best is not asked.
bool SchieberTableManager::mayShowSuits(jsPlayer seat) const {
    const StrongSuits& list = seats[seat].suits;
    if (list.numSuits <= 0) return false;
    if (model.fNumPlayed < 2) return true;
    const jsTeam team = jsTeamOf(seat);
    const int other = bestSuitValue[1 - team];
    return !(other > list.maxValue(rules) && other > bestSuitValue[team]);
}

bool SchieberTableManager::replaySuits(jsPlayer seat) {
    const jsRound* rec = replayRound();
    // The Weis are recorded at the fourth card of the first trick; before it a
    // seat that has played its first card has its announced value recorded.
    if (rec == nullptr || rec->numTricks <= 0 ||
        (rec->numTricks == 1 && !rec->tricks[0].isComplete() &&
         rec->tricks[0].cards[seat] == jsNoCard)) {
        stopReplay(nullptr);
        return false;
    }
    jsSuits shown = rec->Suits[seat];
    bool hasWeis = false;
    for (int i = 0; i < shown.numSuits; i++) hasWeis = hasWeis || !isStoeckEntry(shown.suits[i]);
    // Weis that were announced but not credited are not in the record; the
    // announced value tells which of the seat's Weis were shown.
    const int announced = rec->suitCalls[seat];
    if (!hasWeis && announced > 0) {
        shown.clear();
        const StrongSuits& offered = seats[seat].suits;
        for (int i = 0; i < offered.numSuits; i++) {
            const int v = offered.suits[i].value(rules);
            if (v > 0 && v <= announced) shown.add(jsSuit(offered.suits[i]));
        }
    }
    const char* why = nullptr;
    if (takeSuits(shown, why)) return true;
    stopReplay(why);
    return false;
}

bool SchieberTableManager::takeSuits(const jsSuits& suits, const char*& why) {
    if (suits.numSuits < 0 || suits.numSuits > jsMaxSuits) {
        why = "too many entries";
        return false;
    }
    const StrongSuits& offered = seats[activePlayer].suits;
    StrongSuits shown;
    for (int i = 0; i < suits.numSuits; i++) {
        const jsSuit& entry = suits.suits[i];
        if (!isValidSuit(entry)) {
            why = "malformed entry";
            return false;
        }
        for (int j = 0; j < i; j++) {
            if (suits.suits[j] == entry) {
                why = "entry shown twice";
                return false;
            }
        }
        // The referee decides the Stöck by its own rules.
        if (isStoeckEntry(entry)) continue;
        const Suit suit(entry);
        if (!offers(offered, suit)) {
            why = "Weis the seat cannot show";
            return false;
        }
        if (shown.numSuits >= StrongSuits::maxSuits) {
            why = "more than three Weis";
            return false;
        }
        shown.addSuit(suit);
    }
    if (shown.numSuits > 0 && shown.maxValue(rules) <= 0) {
        why = "Weis worth nothing";
        return false;
    }
    nextSuits = shown;
    return true;
}

void SchieberTableManager::processSuits() {
    const jsPlayer seat = activePlayer;
    JASS_ASSERT(jsIsPlayer(seat));
    seats[seat].suits = nextSuits;
    clearNextSuits();
    const StrongSuits& list = seats[seat].suits;
    if (list.numSuits > 0) {
        const int v = list.maxValue(rules);
        const jsTeam team = jsTeamOf(seat);
        const int other = bestSuitValue[1 - team];
        const bool outbid = model.fNumPlayed >= 2 && other > bestSuitValue[team] && other > v;
        if (!outbid) {
            if (v > bestSuitValue[team]) bestSuitValue[team] = v;
            notifyMessage(SchieberMessageNotifySuitValue(seat, v));
        }
    }
    requestCard();
}

// The holder's team still needs points and the Stöck covers them.
bool SchieberTableManager::stoeckCoversNeed() const {
    const int need = model.fPointsNeeded[stoeckTeam];
    return need > 0 && rules.trumpFactor[model.fTrump] * rules.valueOfSuitStoeck >= need;
}

// After a card is counted: the first card of the round, or a trick taken by
// the holder's team, may let the Stöck decide the game.
bool SchieberTableManager::stoeckWins() const {
    if (!jsIsPlayer(stoeckPlayer) || stoeckCredited) return false;
    const bool moment =
        model.fNumPlayed == 1 || (model.fInTrick == 0 && jsTeamOf(model.fTrickOwner) == stoeckTeam);
    return moment && stoeckCoversNeed();
}

void SchieberTableManager::announceStoeck() {
    model.addStoeck(stoeckTeam);
    jsSuits stoeck;
    stoeck.add(jsSuit{jsCardOf(model.fTrump, jsKing), 2, jsNoRank});
    notifyMessage(SchieberMessageNotifySuits(stoeckPlayer, stoeck));
    stoeckCredited = true;
}

// At the fourth card of the first trick: the team with the best Weis is
// credited with all Weis of both its seats and shows them.
void SchieberTableManager::doSuits() {
    const bool reversed = model.fTrump == jsTrumpBottomUp && !rules.isSchieberVariant();
    int64_t bestKey = -100000000;
    jsTeam bestTeam = jsNoTeam;
    for (int i = 0; i < jsNumPlayers; i++) {
        const jsPlayer seat = (model.fFirstPlayer + i) % jsNumPlayers;
        const StrongSuits& list = seats[seat].suits;
        for (int k = 0; k < list.numSuits; k++) {
            const Suit& s = list.suits[k];
            int64_t key;
            if (s.code == 0) {
                key = int64_t(rules.valueOfSuitEquals[s.fourOf]) * 1000000 + 400000 +
                      (reversed ? -s.fourOf : s.fourOf);
            } else {
                const int r = jsRankOf(s.from);
                key = int64_t(rules.valueOfSuitRow[s.code]) * 1000000 + s.code * 100000 +
                      (reversed ? -r : r) * 100;
                if (jsColorOf(s.from) == model.fTrump) key += 1;
            }
            // Ties go to the seat nearer to the first player.
            if (key > bestKey) {
                bestKey = key;
                bestTeam = jsTeamOf(seat);
            }
        }
    }
    if (bestTeam == jsNoTeam) return;

    for (jsPlayer seat = jsMaxPlayer; seat >= jsMinPlayer; seat--) {
        if (jsTeamOf(seat) != bestTeam || seats[seat].suits.numSuits == 0) continue;
        model.addSuits(seat, seats[seat].suits);
        mGame.suit(seat, jsSuits(seats[seat].suits));
    }
    const jsCard trumpKing = jsCardOf(model.fTrump, jsKing);
    const jsCard trumpAce = jsCardOf(model.fTrump, jsAce);
    for (jsPlayer seat = jsMaxPlayer; seat >= jsMinPlayer; seat--) {
        if (jsTeamOf(seat) != bestTeam) continue;
        StrongSuits& list = seats[seat].suits;
        if (seat == stoeckPlayer && !stoeckCredited && !rules.isSchieberVariant()) {
            // A shown row from the King, or from the Ace, holds Ober and King.
            bool inRow = false;
            for (int k = 0; k < list.numSuits; k++)
                inRow = inRow || (list.suits[k].code >= 3 && (list.suits[k].from == trumpKing ||
                                                              list.suits[k].from == trumpAce));
            if (inRow || stoeckCoversNeed()) {
                list.stoeckColor = model.fTrump;
                model.addStoeck(stoeckTeam);
                stoeckCredited = true;
            }
        }
        if (list.numSuits > 0 || list.stoeckColor != jsNoColor)
            notifyMessage(SchieberMessageNotifySuits(seat, jsSuits(list)));
    }
}
