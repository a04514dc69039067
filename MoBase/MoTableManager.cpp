/*
 * Referees a Molotow game as a state machine. startGame opens the first round, and each turn puts
 * the table into waitingForSuits or waitingForCard. takeAnswer checks a reply and only stores it,
 * in announced or nextCard; processMessage then carries it out and moves to the next turn, until
 * the last round ends in waitingForRevanche. In a replay the same fields are filled from the
 * record, and when it runs out or does not fit, the replay stops and the seats are asked.
 */
#include "MoTableManager.h"

#include <cstdio>

#include "JassAssert.h"
#include "MoMessage.h"

namespace {

constexpr int maxShownSuits = 4;

jsSuits awaitedSuits() {
    jsSuits s;
    // -1 marks a Weis that is asked for and not answered, as 0 already means an answer without
    // Weis.
    s.numSuits = -1;
    return s;
}

} // namespace

MoTableManager::MoTableManager() : TableManager("MoTableManager") {
    MoTableManager::reset(true);
}

void MoTableManager::reset(bool clearPlayers) {
    resetTable(clearPlayers);
    for (jsSuits& s : announced) s.clear();
    bestSuitValue = 0;
    stoeckPlayer = jsNoPlayer;
}

void MoTableManager::startGame(const MoRules& rules, int firstPlayer) {
    JASS_ASSERT(state == waitingForStart || state == waitingForRevanche);
    JASS_ASSERT(jsIsPlayer(firstPlayer));
    const bool valid = rules.validate();
    JASS_ASSERT(valid);
    activePlayer = jsNoPlayer;
    nextCard = jsNoCard;
    mGame.newGame(rules, firstPlayer);
    notifyMessage(SchieberMessageNotifyMoNewGame(firstPlayer, rules));
    startNewRound();
}

const MoRound* MoTableManager::replayRound() const {
    if (!replaying) return nullptr;
    const MoGame& record = replayRecord<MoGame>();
    // numRounds counts the current round, which therefore stands at index n - 1. A record with
    // fewer rounds gives null.
    const int n = mGame.numRounds;
    if (n < 1 || n > record.numRounds || n > jsMaxRounds) return nullptr;
    return &record.rounds[n - 1];
}

bool MoTableManager::replayAhead() const {
    if (replayRound() == nullptr) return false;
    const MoGame& record = replayRecord<MoGame>();
    // The card counts decide only in the record's last round: with both in round 2 and both at 10
    // cards, nothing is ahead.
    return mGame.numRounds < record.numRounds || record.numCardsPlayed > mGame.numCardsPlayed;
}

// The four recorded hands, when they share out the deck nine cards each.
bool MoTableManager::dealFromReplay(jsHand dealt[jsNumPlayers]) const {
    const MoRound* rec = replayRound();
    if (rec == nullptr) return false;
    bool seen[jsNumCards] = {};
    for (jsPlayer p = 0; p < jsNumPlayers; p++) {
        jsHand hand;
        hand.clear();
        int n = 0;
        for (int c : rec->DealtHands[p].cards) {
            if (c == jsNoCard) continue;
            // A repeated card or a tenth one fails the whole deal. Hands already copied to dealt
            // do no harm, as startNewRound then clears and fills all four.
            if (!jsIsCard(c) || seen[c] || n == jsNumHandCards) return false;
            seen[c] = true;
            hand.cards[n++] = c; // in the recorded order, without gaps
        }
        if (n != jsNumHandCards) return false;
        dealt[p] = hand;
    }
    return true;
}

void MoTableManager::startNewRound() {
    notifyMessage(SchieberMessageNotifyNewRound());
    const bool started = mGame.startNewRound();
    JASS_ASSERT(started);
    stoeckPlayer = jsNoPlayer;

    int deck[jsNumCards];
    mRandom.Shuffle36(deck);
    jsHand dealt[jsNumPlayers];
    bool recorded = false;
    if (replaying) {
        recorded = dealFromReplay(dealt);
        if (!recorded)
            stopReplay(replayRound() != nullptr ? "the recorded hands do not share out the deck"
                                                : nullptr);
    }
    const jsPlayer first = mGame.getRound().getFirstPlayer();
    JASS_ASSERT(jsIsPlayer(first));
    for (int p = jsNumPlayers - 1; p >= 0; p--) {
        announced[p].clear();
        jsPlayer seat = p;
        if (!recorded) {
            // With first 2, p 1 gives seat 3 the cards deck[9] to deck[17]. Recorded hands are
            // stored by seat, so there p is the seat itself.
            seat = (first + p) % jsNumPlayers;
            dealt[seat].clear();
            for (int k = jsNumHandCards - 1; k >= 0; k--)
                dealt[seat].addCard(deck[jsNumHandCards * p + k]);
        }
        mGame.setHand(seat, dealt[seat]);
    }
    for (int i = 0; i < jsNumPlayers; i++) {
        const jsPlayer seat = (first + i) % jsNumPlayers;
        notifyPrivateMessage(SchieberMessageNotifyDeal(seat, dealt[seat]), seat);
    }
    bestSuitValue = 0;
    requestSuitOrCard();
}

void MoTableManager::requestSuitOrCard() {
    activePlayer = mGame.getPlayer();
    JASS_ASSERT(activePlayer >= 0);
    // Weis belongs to the first trick. A seat is asked if its best Weis at least equals the
    // highest value so far: against 50, a hand worth 20 goes straight to its card and one worth 50
    // is asked.
    if (mGame.numCardsPlayed <= 3) {
        jsSuits offered;
        if (getSuits(mGame.hands[activePlayer], offered, jsNoTrump, mGame.rules) &&
            maxSuitValue(offered, mGame.rules) >= bestSuitValue) {
            state = waitingForSuits;
            if (replaying) {
                const MoRound* rec = replayRound();
                const char* why = nullptr;
                // No request is sent for a recorded Weis, because processMessage finds the answer
                // already in place. If the record does not fit, the seat is asked below.
                if (rec != nullptr && checkSuits(rec->Suits[activePlayer], why)) {
                    announced[activePlayer] = rec->Suits[activePlayer];
                    return;
                }
                stopReplay(rec != nullptr ? why : nullptr);
            }
            announced[activePlayer] = awaitedSuits();
            sendRequest(SchieberMessageRequestSuits(), activePlayer);
            return;
        }
    }
    requestCard();
}

void MoTableManager::requestCard() {
    JASS_ASSERT(activePlayer >= 0);
    state = waitingForCard;
    nextCard = jsNoCard;
    if (replaying) {
        const char* why = nullptr;
        if (replayAhead()) {
            const int n = mGame.numCardsPlayed;
            // Card n belongs to trick n / 4, and adding all of n gives the same seat as adding its
            // remainder: with n 10 and leader 1, trick index 2 is meant and (1 + 10) % 4 makes
            // seat 3 due.
            const jsTrick& t = replayRound()->tricks[n / jsNumPlayers];
            if (!jsIsPlayer(t.firstPlayer) || (t.firstPlayer + n) % jsNumPlayers != activePlayer)
                why = "the recorded trick has another leader";
            else if (t.cards[activePlayer] == jsNoCard)
                why = "the record holds no card here";
            else if (checkCard(t.cards[activePlayer], why))
                nextCard = t.cards[activePlayer];
        }
        if (nextCard == jsNoCard) stopReplay(why);
    }
    // Also while replaying: a seat follows the game through its requests.
    sendRequest(SchieberMessageRequestCard(), activePlayer);
}

void MoTableManager::processMessage() {
    switch (state) {
    case waitingForSuits:
        if (awaitsSuits()) return;
        processSuits();
        // The Weis does not use up the turn: the same seat is now asked for its card.
        requestCard();
        return;
    case waitingForCard:
        if (nextCard == jsNoCard) return;
        forceCard();
        if (mGame.numCardsPlayed == jsNumCards)
            endRound();
        else
            requestSuitOrCard();
        return;
    default:
        return;
    }
}

void MoTableManager::endRound() {
    mGame.endRound();
    notifyMessage(SchieberMessageNotifyMoEndRound());
    // numRounds includes the round just closed, so with 12 rounds in the rules the game ends after
    // the twelfth.
    if (mGame.numRounds < mGame.rules.numRounds) {
        startNewRound();
        return;
    }
    notifyMessage(SchieberMessageNotifyEndGame());
    replaying = false;
    activePlayer = jsNoPlayer;
    state = waitingForRevanche;
}

void MoTableManager::processSuits() {
    const jsSuits& suits = announced[activePlayer];
    if (suits.numSuits <= 0) return;
    const int v = maxSuitValue(suits, mGame.rules);
    // A smaller value cannot win any more and is dropped silently.
    if (v < bestSuitValue) return;
    mGame.getRound().suitValue[activePlayer] = v;
    bestSuitValue = v;
    notifyMessage(SchieberMessageNotifySuitValue(activePlayer, v));
}

void MoTableManager::forceCard() {
    JASS_ASSERT(activePlayer >= 0);
    JASS_ASSERT(nextCard != jsNoCard);
    const jsPlayer seat = activePlayer;
    const jsCard card = nextCard;
    MoRound& round = mGame.getRound();

    // The first card that does not follow fixes the trump.
    if (round.trump == jsNoTrump && mGame.numCardsPlayed % jsNumPlayers != 0) {
        // A led card sets the colour, so only the second to fourth card of a trick gets here. A
        // lead in colour 1 answered with colour 3 makes 3 trump.
        const jsColor color = jsColorOf(card);
        if (color != mGame.getTrick().getColor()) {
            mGame.setTrump(color);
            notifyMessage(SchieberMessageNotifyTrump(seat, color, -1, -1));
        }
    }
    // The Stöck: both trump Ober and King played by one seat once trump is known.
    const jsTrump trump = round.trump;
    if (trump != jsNoTrump &&
        (card == jsCardOf(trump, jsOber) || card == jsCardOf(trump, jsKing))) {
        // A King or Ober played while trump was unknown is not remembered, so its partner alone
        // books nothing. Nor does a pair split between two seats.
        if (stoeckPlayer == jsNoPlayer) {
            stoeckPlayer = seat;
        } else if (stoeckPlayer == seat) {
            jsSuits stoeck;
            stoeck.add({jsCardOf(trump, jsKing), 2, jsNoRank});
            mGame.suit(seat, stoeck);
            notifyMessage(SchieberMessageNotifySuits(stoeckPlayer, stoeck));
        }
    }
    // Before the fourth card all seats have had their turn to announce. The Weis must go out
    // before this trick is closed, since seats show the stored list only during the first trick.
    if (mGame.numCardsPlayed == jsNumPlayers - 1) doSuits();

    mGame.playCard(seat, card);
    notifyMessage(SchieberMessageNotifyCard(seat, card));
    // The next trick is opened after the seats have heard of the end; after card 36 none is left
    // to open.
    if (mGame.numCardsPlayed % jsNumPlayers == 0) {
        mGame.endTrick();
        notifyMessage(SchieberMessageNotifyEndTrick());
        if (mGame.numCardsPlayed < jsNumCards) mGame.startNewTrick();
    }
    nextCard = jsNoCard;
    activePlayer = jsNoPlayer;
}

// Only the best Weis of the first trick counts; a round without one books nothing.
void MoTableManager::doSuits() {
    const jsPlayer best = mGame.getBestSuitsPlayer(announced);
    if (best == jsNoPlayer) return;
    JASS_ASSERT(announced[best].numSuits > 0);
    mGame.suit(best, announced[best]);
    notifyMessage(SchieberMessageNotifySuits(best, announced[best]));
}

bool MoTableManager::initReplayMode(const Game& game) {
    const MoGame* record = dynamic_cast<const MoGame*>(&game);
    if (record == nullptr || record->numRounds < 1 || record->numRounds > jsMaxRounds) return false;
    const jsPlayer first = record->rounds[0].getFirstPlayer();
    if (!jsIsPlayer(first) || !record->rules.validate()) return false;

    // The tests stand before this call, so a refused record starts nothing. The replay must be set
    // up before startGame, which deals the first round at once.
    beginReplay(*record);
    startGame(record->rules, first);
    return true;
}

bool MoTableManager::checkCard(jsCard card, const char*& why) const {
    if (!jsIsCard(card)) {
        why = "card out of range";
        return false;
    }
    if (!mGame.getLegalHand().containsCard(card)) {
        why = "card not legal";
        return false;
    }
    return true;
}

bool MoTableManager::checkSuits(const jsSuits& suits, const char*& why) const {
    if (suits.numSuits < 0 || suits.numSuits > maxShownSuits) {
        why = "number of Weis out of range";
        return false;
    }
    for (int i = 0; i < suits.numSuits; i++) {
        const jsSuit& s = suits.suits[i];
        if (!isValidSuit(s) || (s.fourOf == jsNoRank && s.length < 3)) {
            why = "malformed Weis";
            return false;
        }
    }
    if (!handOffersSuits(mGame.hands[activePlayer], suits, mGame.rules)) {
        why = "Weis the seat does not hold";
        return false;
    }
    // The rules may give a Weis the value 0, so one that is really held can still be refused.
    if (suits.numSuits > 0 && maxSuitValue(suits, mGame.rules) <= 0) {
        why = "Weis worth nothing";
        return false;
    }
    return true;
}

TableManagerState MoTableManager::awaitingState(int type) const {
    if (type == notifyCard) return waitingForCard;
    return type == notifySuits ? waitingForSuits : waitingForStart;
}

bool MoTableManager::otherAnswerStored(int) const {
    return state == waitingForSuits && !awaitsSuits();
}

bool MoTableManager::takeAnswer(const SchieberMessage& msg, int player, const char*& why,
                                const char*& outcome) {
    if (msg.type == notifyCard) {
        const jsCard card = as<SchieberMessageNotifyCard>(msg).card;
        if (checkCard(card, why)) {
            nextCard = card;
            return true;
        }
        std::printf("Error: Player %d plays illegal card %d\n", player, card);
        // nextCard keeps its value, so the table goes on waiting for a legal card.
        return false;
    }
    const jsSuits& suits = as<SchieberMessageNotifySuits>(msg).suits;
    if (checkSuits(suits, why)) {
        announced[activePlayer] = suits;
        return true;
    }
    // Clearing removes the awaited mark, so the round goes on as if the seat had announced none,
    // though the answer itself is reported as refused.
    announced[activePlayer].clear();
    outcome = "counted as no Weis";
    return false;
}
