/*
 * Runs a Differenzler game as a state machine that advances one step per processMessage call.
 * startGame sets up the rules and deals through startRound; prepareCall and requestCard then ask
 * the seats. Answers come in through takeAnswer, which only checks and stores them, and the next
 * processMessage carries them out with doCall or doCard. Replayed decisions pass through the same
 * takeCall and takeCard as live ones. fGlobal holds the public state, fView what each seat knows
 * and fCall the calls of the round, hidden ones included.
 */
#include "DiffTableManager.h"

#include <utility>

#include <cstdio>

#include "DiffMessage.h"
#include "JassAssert.h"

DiffTableManager::DiffTableManager() : TableManager("DiffTableManager") {
    // A virtual call in a constructor does not reach a derived class; the qualified name makes
    // that plain.
    DiffTableManager::reset(true);
}

// Leaves no first player, so processMessage fails its assertion until startGame has set one.
void DiffTableManager::reset(bool clearPlayers) {
    resetTable(clearPlayers);
    fPendingCalls = 0;
    fGlobal.firstPlayer = jsNoPlayer;
    fCaller = jsNoPlayer;
    // A call stored before the reset belongs to the old game.
    for (int p = 0; p < krNumPlayers; p++) {
        hasUnprocessedCall[p] = false;
        fAsked[p] = false;
        fCall[p] = -1;
    }
}

const diffView& DiffTableManager::getView(int seat) const {
    JASS_ASSERT(seat >= 0 && seat < krNumPlayers);
    return fView[seat];
}

void DiffTableManager::startGame(const diffRules& rules, int firstPlayer) {
    JASS_ASSERT(state == waitingForStart || state == waitingForRevanche);
    JASS_ASSERT(jsIsPlayer(firstPlayer));
    // Works on a copy because normalising may change the rules; the game then runs on the
    // normalised ones.
    diffRules gameRules = rules;
    const bool valid = gameRules.validateAndNormalise();
    JASS_ASSERT(valid);
    state = waitingForStart;
    nextCard = -1;
    fPendingCalls = 0;
    activePlayer = fCaller = jsNoPlayer;
    for (int p = 0; p < krNumPlayers; p++) {
        hasUnprocessedCall[p] = false;
        fAsked[p] = false;
        fCall[p] = -1;
    }
    fGlobal.init(gameRules, firstPlayer);
    processMessage();
}

// Returns a pointer into the record, not a copy. Null stands for every case without a recorded
// round, so callers must test it.
const diffRound* DiffTableManager::replayRound(int index) const {
    if (!replaying) return nullptr;
    const diffGame& record = replayRecord<diffGame>();
    if (index < 0 || index >= record.numRounds || index >= jsMaxRounds) return nullptr;
    return &record.rounds[index];
}

// Deals in normalised card numbers, where 0 to diffTrumpUnder are the trumps whatever the colour.
// That is why startRound can draw the trump colour separately.
void DiffTableManager::shuffle() {
    for (int i = 0; i < jsNumCards; i++) fDeck[i] = i;
    // The last card of the deck is always a trump: the dealer's turned-up card.
    const int r = mRandom.random(diffTrumpUnder + 1);
    // Swaps the drawn trump with the card in the last place: for r = 4, place 35 gets card 4 and
    // place 4 gets card 35.
    fDeck[jsNumCards - 1] = r;
    fDeck[r] = jsNumCards - 1;
    // Shuffles places 0 to 34 only, so the trump stays last.
    for (int i = jsNumCards - 2; i >= 0; i--) {
        const int j = mRandom.random(i + 1);
        const int card = fDeck[i];
        fDeck[i] = fDeck[j];
        fDeck[j] = card;
    }
    // It goes to the dealer, the seat before the round's first player, as his ninth card, so
    // that it goes round with the deal; the seat dealt the last place gets the dealer's card.
    const int dealer = fGlobal.fRules.prev[fGlobal.firstPlayer];
    // Seat s is dealt places 9 * s to 9 * s + 8. For dealer 1, places 35 and 17 are swapped; for
    // dealer 3 both are 35 and nothing changes.
    if (jsIsPlayer(dealer)) std::swap(fDeck[jsNumCards - 1], fDeck[jsNumHandCards * dealer + 8]);
}

// The recorded hands, normalised, and trump of the round about to be dealt,
// when the hands share out the deck nine cards each and the trump is a colour.
bool DiffTableManager::dealFromReplay(CardList hands[krNumPlayers], int& trump) const {
    // Runs before fGlobal.newRound, so fRoundCount is still the index of the coming round. Once
    // the round has begun, the index is fRoundCount - 1.
    const diffRound* rec = replayRound(fGlobal.fRoundCount);
    if (rec == nullptr || !jsIsColorTrump(rec->trump)) return false;
    // Shared by all four hands, so a card held twice is refused even across seats. Nine different
    // cards in each hand then make up the whole deck.
    bool seen[jsNumCards] = {};
    for (int p = 0; p < krNumPlayers; p++) {
        int count = 0;
        for (int c : rec->DealtHands[p].cards) {
            if (c == jsNoCard) continue;
            if (!jsIsCard(c) || seen[c] || count == jsNumHandCards) return false;
            seen[c] = true;
            count++;
        }
        if (count != jsNumHandCards) return false;
    }
    // fGlobal does not have this round's trump yet, so a temporary state carries it for the
    // conversion.
    diffState recorded;
    recorded.fTrump = rec->trump;
    for (int p = 0; p < krNumPlayers; p++) hands[p] = toNormalised(recorded, rec->DealtHands[p]);
    trump = rec->trump;
    return true;
}

// Generates a deal in any case and, in replay, overwrites it with the recorded one if that is
// valid. Otherwise the replay stops and the generated deal stands.
void DiffTableManager::startRound() {
    shuffle();
    if (hasDmPlayer) notifyMessage(SchieberMessageNotifyNewRound());

    // Drawn in replay as well, so that the rounds after it get the deals of
    // the original game.
    int trump = mRandom.random(jsNumColors);
    CardList hands[krNumPlayers];
    for (int s = krNumPlayers - 1; s >= 0; s--) {
        CardList& hand = hands[s];
        hand = CardList();
        for (int k = 0; k < jsNumHandCards; k++) addCard(hand, fDeck[jsNumHandCards * s + k]);
    }
    if (replaying) {
        CardList recorded[krNumPlayers];
        int recordedTrump = jsNoTrump;
        if (dealFromReplay(recorded, recordedTrump)) {
            trump = recordedTrump;
            for (int s = 0; s < krNumPlayers; s++) hands[s] = recorded[s];
        } else {
            const diffRound* rec = replayRound(fGlobal.fRoundCount);
            // Tells a faulty deal from the end of the record: a round with a trump or any cards
            // stops the replay with a reason, an empty or absent one without.
            bool held = rec != nullptr && rec->trump != jsNoTrump;
            for (int s = 0; s < krNumPlayers && rec != nullptr; s++)
                held = held || rec->DealtHands[s].getNumCards() > 0;
            stopReplay(held ? "the recorded deal is not a deal" : nullptr);
        }
    }

    fGlobal.newRound(trump);
    for (int s = krNumPlayers - 1; s >= 0; s--) {
        fCall[s] = -1;
        fView[s].init(s, hands[s]);
    }
    if (hasDmPlayer) {
        for (int i = 0; i < krNumPlayers; i++) {
            // The deal is announced from the first player on: with first player 2, the order is 2,
            // 3, 0, 1.
            const int p = (fGlobal.firstPlayer + i) % krNumPlayers;
            notifyPrivateMessage(
                SchieberMessageNotifyDiffDeal(p, toAbsolute(fGlobal, fView[p].fHand), trump), p);
        }
    }

    activePlayer = jsNoPlayer;
    fPendingCalls = 0;
    // Must be finished before the first prepareCall, which in replay may store a call at once;
    // clearing later would lose it.
    for (int s = 0; s < krNumPlayers; s++) {
        fView[s].fLegal = fView[s].fHand;
        hasUnprocessedCall[s] = false;
        fAsked[s] = false;
    }
    fCaller = fGlobal.firstPlayer;
    // Open calls start with one request, and processMessage asks the next seat after each call.
    // Hidden calls are asked of all four seats at once.
    if (fGlobal.fRules.openCalls) {
        prepareCall(fGlobal.firstPlayer);
    } else {
        for (int s = 0; s < krNumPlayers; s++) prepareCall(s);
    }
}

void DiffTableManager::prepareCall(int seat) {
    JASS_ASSERT(seat >= 0 && seat < krNumPlayers);
    fView[seat].fLegal = fView[seat].fHand;
    // The count and the flag are set before the replay is tried, because takeCall refuses a seat
    // that was not asked.
    fPendingCalls += 1;
    fAsked[seat] = true;
    state = waitingForCall;
    if (replaying) {
        const diffRound* rec = replayRound(fGlobal.fRoundCount - 1);
        // False when there is no recorded round. The lambda below reads through rec, so it may run
        // only when this is true.
        const bool recorded = rec != nullptr && rec->call[seat] != diffNoCall;
        if (replayAnswer(recorded,
                         [&](const char*& why) { return takeCall(seat, rec->call[seat], why); }))
            return;
    }
    sendRequest(SchieberMessageRequestCall(), seat);
}

bool DiffTableManager::hasStoredCall() const {
    for (bool stored : hasUnprocessedCall)
        if (stored) return true;
    return false;
}

// Publishes a stored call. An open call enters every view, a hidden one only the caller's own
// until endRound. fCall keeps the value, which marks the seat as having called.
void DiffTableManager::doCall(int seat) {
    JASS_ASSERT(seat >= 0 && seat < krNumPlayers);
    JASS_ASSERT(hasUnprocessedCall[seat]);
    hasUnprocessedCall[seat] = false;
    const bool open = fGlobal.fRules.openCalls;
    for (int s = 0; s < krNumPlayers; s++)
        if (open || s == seat) fView[s].fCalls[seat] = fCall[seat];
    if (!hasDmPlayer) return;
    const SchieberMessageNotifyCall msg(seat, int(fCall[seat]));
    if (open)
        notifyMessage(msg);
    else
        notifyPrivateMessage(msg, seat);
}

void DiffTableManager::requestCard() {
    state = waitingForCard;
    nextCard = -1;
    // The first player leads the round, the winner of the last trick leads the next one, and
    // within a trick the seat after the last player follows.
    int seat;
    if (fGlobal.fNumPlayed == 0)
        seat = fGlobal.firstPlayer;
    else if (fGlobal.fTrickPos == 0)
        seat = fGlobal.fBestPlayer;
    else
        seat = (fGlobal.fLastPlayer + 1) % fGlobal.fRules.numPlayers;
    JASS_ASSERT(seat >= 0 && seat < krNumPlayers);
    activePlayer = fCaller = seat;
    // Must come before the replay attempt, since takeCard checks recorded cards against this list
    // too.
    computeLegal(fGlobal, fView[seat].fLegal, fView[seat].fHand);
    if (replaying) {
        const diffRound* rec = replayRound(fGlobal.fRoundCount - 1);
        // With 13 cards played, t is 3, the fourth trick. The record must hold more than 13 cards
        // for this one to count as recorded.
        const int t = fGlobal.fNumPlayed / krNumPlayers;
        const bool recorded = rec != nullptr && rec->currentCard > fGlobal.fNumPlayed &&
                              t < rec->numTricks && t < jsNumTricksPerRound &&
                              rec->tricks[t].cards[seat] != jsNoCard;
        if (replayAnswer(recorded, [&](const char*& why) {
                return takeCard(seat, rec->tricks[t].cards[seat], why);
            }))
            return;
    }
    sendRequest(SchieberMessageRequestCard(), seat);
}

void DiffTableManager::doCard() {
    // The seat and the card are copied before both fields are cleared, so the same card cannot be
    // played twice.
    const int p = activePlayer;
    JASS_ASSERT(p >= 0);
    const int c = nextCard;
    JASS_ASSERT(containsCard(fView[p].fLegal, c));
    activePlayer = jsNoPlayer;
    nextCard = -1;
    CardList::removeCard(fView[p].fHand, c);
    fGlobal.playCard(p, c);
    if (!hasDmPlayer) return;
    notifyMessage(SchieberMessageNotifyCard(p, toAbsolute(fGlobal, c)));
    // Position 0 after a card means that the card completed the trick.
    if (fGlobal.fTrickPos == 0) notifyMessage(SchieberMessageNotifyEndTrick());
}

void DiffTableManager::endRound() {
    if (!fGlobal.fRules.openCalls && hasDmPlayer) {
        // The seats that have not seen a hidden call get it now; the
        // listeners and see-all seats had it when it was made.
        for (int c = 0; c < krNumPlayers; c++) {
            const SchieberMessageNotifyCall msg(c, int(fCall[c]));
            for (int s = 0; s < krNumPlayers; s++)
                if (s != c && !trusted[s] && dmPlayer[s] != nullptr)
                    dmPlayer[s]->handleSchieberMessage(&msg, s);
        }
    }
    // The penalties are worked out from fCall, which has all four calls, and not from the views.
    // Each view gets the full set of calls here, hidden ones included.
    int calls[krNumPlayers];
    int penalties[krNumPlayers];
    for (int s = 0; s < krNumPlayers; s++) {
        for (int k = 0; k < krNumPlayers; k++) fView[s].fCalls[k] = fCall[k];
        fView[s].fPenalty = fGlobal.penaltyOf(s, fCall);
        calls[s] = int(fCall[s]);
        penalties[s] = int(fView[s].fPenalty);
    }
    if (hasDmPlayer) notifyMessage(SchieberMessageNotifyDiffEndRound(calls, penalties));
}

// All checks come before beginReplay, so a refused record leaves the table as it was. Only the
// first round's leader is read from the record; later ones follow from the seat order.
bool DiffTableManager::initReplayMode(const Game& game) {
    const diffGame* record = dynamic_cast<const diffGame*>(&game);
    if (record == nullptr || record->numRounds < 1 || record->numRounds > jsMaxRounds) return false;
    const diffRound& first = record->rounds[0];
    if (first.numTricks <= 0 || !jsIsPlayer(first.tricks[0].firstPlayer)) return false;
    diffRules rules = record->rules;
    if (!rules.validateAndNormalise()) return false;

    beginReplay(*record);
    fPendingCalls = 0;
    for (bool& stored : hasUnprocessedCall) stored = false;
    // Deals the first round at once, so the record must be in place before this.
    startGame(rules, first.tricks[0].firstPlayer);
    return true;
}

void DiffTableManager::processMessage() {
    JASS_ASSERT(fGlobal.firstPlayer != jsNoPlayer);
    switch (state) {
    case waitingForStart:
        for (int s = 0; s < krNumPlayers; s++) JASS_ASSERT(dmPlayer[s] != nullptr);
        if (hasDmPlayer)
            notifyMessage(SchieberMessageNotifyDiffNewGame(fGlobal.firstPlayer, fGlobal.fRules));
        startRound();
        return;
    case waitingForCall:
        // Nothing has been answered yet, so the request stays open.
        if (!hasStoredCall()) return;
        for (int s = 0; s < krNumPlayers; s++)
            if (hasUnprocessedCall[s]) doCall(s);
        if (fGlobal.fRules.openCalls) {
            // The turn goes round the table. When it is back at the first player, every seat has
            // called and play begins.
            fCaller = fGlobal.fRules.next[fCaller];
            if (fCaller != fGlobal.firstPlayer) {
                prepareCall(fCaller);
                return;
            }
        } else if (fPendingCalls != 0) {
            return; // the other calls are still to come
        }
        requestCard();
        return;
    case waitingForCard:
        if (nextCard < 0) return;
        doCard();
        if (fGlobal.fNumPlayed < jsNumCards) {
            requestCard();
            return;
        }
        endRound();
        if (fGlobal.fRoundCount == fGlobal.fRules.numRounds) {
            if (hasDmPlayer) notifyMessage(SchieberMessageNotifyEndGame());
            // From this state startGame may be called again.
            state = waitingForRevanche;
            fCaller = jsNoPlayer;
            replaying = false;
            return;
        }
        // Must change before startRound, because shuffle derives the dealer from it.
        fGlobal.firstPlayer = fGlobal.fRules.next[fGlobal.firstPlayer];
        startRound();
        return;
    default:
        return;
    }
}

TableManagerState DiffTableManager::awaitingState(int type) const {
    if (type == notifyCard) return waitingForCard;
    return type == notifyCall ? waitingForCall : waitingForStart;
}

int DiffTableManager::otherAnswerSeat(const SchieberMessage& msg) const {
    if (msg.type == notifyCall) return as<SchieberMessageNotifyCall>(msg).player;
    return TableManager::otherAnswerSeat(msg);
}

bool DiffTableManager::askedForCall(int player) const {
    return jsIsPlayer(player) && fPendingCalls > 0 && fAsked[player];
}

bool DiffTableManager::otherAnswerStored(int player) const {
    if (state != waitingForCall) return false;
    if (!jsIsPlayer(player)) return hasStoredCall();
    // The first test covers calls already carried out, since fCall stays set until the next deal.
    return fCall[player] >= 0 || hasUnprocessedCall[player];
}

bool DiffTableManager::takeAnswer(const SchieberMessage& msg, int player, const char*& why,
                                  const char*&) {
    if (msg.type == notifyCall)
        return takeCall(player, as<SchieberMessageNotifyCall>(msg).call, why);
    return takeCard(player, as<SchieberMessageNotifyCard>(msg).card, why);
}

// Expects why to be null on entry: it is tested afterwards, so a leftover reason would refuse a
// valid call. The player must be a valid seat, as it indexes the arrays. 0 is a possible call,
// hence -1 for none.
bool DiffTableManager::takeCall(int player, int call, const char*& why) {
    if (fPendingCalls <= 0 || !fAsked[player])
        why = "the seat was not asked";
    else if (fCall[player] >= 0 || hasUnprocessedCall[player])
        why = "the seat has called";
    else if (!isValidDiffCall(call))
        why = "call out of range";
    if (why != nullptr) return false;
    fCall[player] = call;
    fPendingCalls -= 1;
    hasUnprocessedCall[player] = true;
    return true;
}

bool DiffTableManager::takeCard(int player, jsCard card, const char*& why) {
    if (!jsIsCard(card)) {
        why = "card out of range";
        return false;
    }
    // The answer names an absolute card, while the legal list and nextCard use normalised numbers;
    // doCard converts back for the notification.
    const int n = toNormalised(fGlobal, card);
    if (!containsCard(fView[player].fLegal, n)) {
        why = "card not legal";
        return false;
    }
    nextCard = n;
    return true;
}
