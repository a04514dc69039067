/*
 * Referees a table of four seats as a state machine: deal, choice of trump, Weis, cards, then the
 * next round or the end of the game. An answer is first checked and stored in a next... field, and
 * processMessage later acts on it if the state is waiting for that kind. The model reckons with
 * cards renumbered for the trump, while messages use the outer numbering, so cards are translated
 * on the way in and out. In a replay the recorded answers pass through the same checks as a
 * seat's; when one is missing or refused, the replay stops.
 */
#include "SchieberTableManager.h"

#include <cstdint>
#include <cstdio>

#include "JassAssert.h"
#include "SchieberMessage.h"

namespace {

// Must differ from -1, because jsNoTrump is a real answer: a shift, or a Sidi pass or double.
constexpr int noAnswer = -2;
constexpr int sidiRaise = 10; // a Sidi bid is at least this much above the contract
constexpr int sidiVoidPasses = 4;

// Does a Coiffeur variant admit the trump kind?
bool variantFits(int variant, jsTrump trump) {
    // The first variants are bound to the trump kind of the same number, 6 and 7 leave the kind
    // free, 8 and 9 take either start of Slalom or Gusti.
    if (inRange(variant, 0, jsTrumpBottomUp)) return trump == variant;
    if (variant == 6 || variant == 7) return inRange(trump, jsMinTrump, jsMaxTrumpPlus);
    if (variant == 8) return trump == jsTrumpSlalomTop || trump == jsTrumpSlalomBottom;
    if (variant == 9) return trump == jsTrumpGustiTop || trump == jsTrumpGustiBottom;
    return false;
}

jsHand toHand(const CardList& list) {
    jsHand hand;
    hand.clear();
    for (int i = 0; i < list.num; i++) hand.cards[i] = list.cards[i];
    return hand;
}

} // namespace

SchieberTableManager::SchieberTableManager() : TableManager("SchieberTableManager") {
    SchieberTableManager::reset(true);
}

void SchieberTableManager::reset(bool clearPlayers) {
    resetTable(clearPlayers);
    gameFirstPlayer = jsNoPlayer;
    nextTrump = noAnswer;
    nextVariant = nextPoints = -1;
    clearNextSuits();
    model = StrongRound();
    // Assigning a new StrongRound replaces the whole model, so this has to be set again
    // afterwards, here and in startGame.
    model.coiffeurPlayed = mGame.coiffeurPlayed;
    stoeckPlayer = jsNoPlayer;
    stoeckTeam = jsNoTeam;
    stoeckCardsPlayed = 0;
    stoeckCredited = false;
    bestSuitValue[0] = bestSuitValue[1] = 0;
    winNotified = false;
}

// Allowed just between games. The rules are normalised before mGame and the model receive them, so
// both work with the same values; newRound comes last because it already sends the first request.
void SchieberTableManager::startGame(const jsRules& gameRules, int firstPlayer) {
    JASS_ASSERT(state == waitingForStart || state == waitingForRevanche);
    JASS_ASSERT(jsIsPlayer(firstPlayer));
    gameFirstPlayer = firstPlayer;
    rules = gameRules;
    const bool valid = rules.validateAndNormalise();
    JASS_ASSERT(valid);
    nextTrump = noAnswer;
    nextVariant = nextPoints = nextCard = -1;
    clearNextSuits();
    mGame.newGame(firstPlayer);
    mGame.rules = rules;
    model = StrongRound(rules);
    model.coiffeurPlayed = mGame.coiffeurPlayed;
    doNewJass();
    newRound(firstPlayer);
}

void SchieberTableManager::doNewJass() {
    JASS_ASSERT(jsIsPlayer(gameFirstPlayer));
    model.newGame();
    winNotified = false;
    if (hasDmPlayer) notifyMessage(SchieberMessageNotifyNewGame(gameFirstPlayer, rules));
}

const jsRound* SchieberTableManager::replayRound() const {
    if (!replaying) return nullptr;
    // numRound counts from 1, the recorded rounds from 0. Once the game outruns the record the
    // result is null.
    const int r = model.numRound - 1;
    const jsGame& record = replayRecord<jsGame>();
    if (r < 0 || r >= record.numRounds) return nullptr;
    return &record.rounds[r];
}

// The four recorded hands, when they deal the whole deck nine cards each.
bool SchieberTableManager::dealFromReplay(CardList dealt[jsNumPlayers]) const {
    const jsRound* rec = replayRound();
    if (rec == nullptr) return false;
    bool seen[jsNumCards] = {};
    for (int p = 0; p < jsNumPlayers; p++) {
        CardList list;
        for (int c : rec->DealtHands[p].cards) {
            if (c == jsNoCard) continue;
            // Four hands of nine cards without a repeat must be the whole deck of 36, so no
            // further check is needed. The count test also keeps a tenth card from being written
            // past the list.
            if (!jsIsCard(c) || seen[c] || list.num == jsNumHandCards) return false;
            seen[c] = true;
            list.cards[list.num++] = c;
        }
        if (list.num != jsNumHandCards) return false;
        dealt[p] = list;
    }
    return true;
}

// Opens a round: shuffles, deals, tells each seat its own hand and asks for trump. The order
// matters: the stored hands and counters must be ready before requestTrump, which may already take
// an answer from the replay.
void SchieberTableManager::newRound(jsPlayer first) {
    // The referee's record keeps the current round only.
    notifyMessage(SchieberMessageNotifyNewRound());

    int deck[jsNumCards];
    // Shuffled even when recorded hands replace the deal, so mRandom moves on by the same amount
    // either way.
    mRandom.Shuffle36(deck);
    model.doDeal(first);
    mGame.getRound().init(model.roundStarter);

    CardList dealt[jsNumPlayers];
    for (int i = 0; i < jsNumPlayers; i++) {
        // With first 2, seat 2 gets deck places 0 to 8 and seat 0 gets 18 to 26.
        CardList& list = dealt[(first + i) % jsNumPlayers];
        for (int k = 0; k < jsNumHandCards; k++) list.cards[k] = deck[jsNumHandCards * i + k];
        list.num = jsNumHandCards;
    }
    if (replaying) {
        // dealFromReplay may fill some hands before it fails, so it writes to a separate array and
        // the shuffled deal stays whole.
        CardList recorded[jsNumPlayers];
        if (dealFromReplay(recorded))
            for (int p = 0; p < jsNumPlayers; p++) dealt[p] = recorded[p];
        else
            stopReplay(replayRound() != nullptr ? "the dealt hands do not share out the deck"
                                                : nullptr);
    }
    for (int p = 0; p < jsNumPlayers; p++) {
        SeatRecord& s = seats[p];
        s.seat = p;
        s.dealt = dealt[p];
        s.hand = toCardSet(dealt[p]);
        // An empty legal set makes takeCard refuse any card until requestCard has worked out the
        // real one.
        s.legal = 0;
        s.suits = StrongSuits();
    }
    findSuits();
    for (int i = 0; i < jsNumPlayers; i++) {
        const jsPlayer p = (model.fFirstPlayer + i) % jsNumPlayers;
        notifyPrivateMessage(SchieberMessageNotifyDeal(p, toHand(seats[p].dealt)), p);
    }

    stoeckPlayer = jsNoPlayer;
    stoeckTeam = jsNoTeam;
    stoeckCardsPlayed = 0;
    stoeckCredited = false;
    bestSuitValue[0] = bestSuitValue[1] = 0;
    state = waitingForTrump;
    activePlayer = jsNoPlayer;
    JASS_ASSERT(model.numRound >= 1 && model.numRound <= jsMaxRounds);
    // Both teams play each variant once: ten variants make at most 20 rounds.
    if (rules.isCoiffeur()) JASS_ASSERT(model.numRound <= 2 * model.coiffeurVariants());
    requestTrump();
}

void SchieberTableManager::requestTrump() {
    JASS_ASSERT(nextTrump == noAnswer);
    JASS_ASSERT(model.fTrump == jsNoTrump);
    // In Sidi and Coiffeur the first player is the one to choose; processTrump moves it on after a
    // Sidi call that leaves the auction open. In Schieber a shift hands the choice to the partner
    // while the first player stays the same.
    jsPlayer chooser = model.fFirstPlayer;
    if (rules.isSchieber()) {
        if (model.shifted) {
            chooser = jsPartnerOf(model.fFirstPlayer);
        } else if (rules.isSchieberVariant() && model.numRound == 1) {
            // The holder of the six of colour 3 chooses and leads.
            constexpr jsCard card27 = 27;
            for (jsPlayer p = 0; p < jsNumPlayers; p++)
                if (containsCard(seats[p].dealt, card27)) chooser = p;
            // The round starter is set too, because the next round begins with the seat after it.
            model.fFirstPlayer = model.roundStarter = chooser;
        }
    }
    JASS_ASSERT(jsIsPlayer(chooser));
    // Set before the replay is tried, since replayTrump and the checks behind it read
    // activePlayer.
    activePlayer = chooser;
    if (replaying && replayTrump()) return;
    sendRequest(SchieberMessageRequestTrump(), chooser);
}

// Looks up what the record says for the choice now due and stores it as an answer. held means the
// record has something to offer, so a failure is reported with its reason; without it the record
// has simply run out and the replay ends with no reason given.
bool SchieberTableManager::replayTrump() {
    const jsRound* rec = replayRound();
    const char* why = nullptr;
    bool held = false;
    bool taken = false;
    if (rec == nullptr) {
        // The record ends here.
    } else if (rules.isSidi()) {
        // The number of calls already booked is the index of the call now due.
        const int k = mGame.getRound().sidiNumCalls;
        // Only the first calls of an auction are recorded.
        if (k < rec->sidiNumCalls && k < jsMaxSidiCalls) {
            held = true;
            taken = takeTrump(rec->sidiCallTrumps[k], -1, rec->sidiCallPoints[k], why);
        }
    } else if (rules.isCoiffeur()) {
        // The leader of the first recorded trick stands for the seat that chose. If that is not
        // the active seat, the active one must have passed the choice on.
        const jsPlayer leader = rec->numTricks > 0 ? rec->tricks[0].firstPlayer : jsNoPlayer;
        // Once the choice is back at the opener, it is not passed on again.
        const bool shift =
            !model.barrel && ((jsIsPlayer(leader) && leader != activePlayer) || rec->barrel);
        if (shift) {
            held = true;
            taken = takeShift(why);
        } else if (rec->coiffeurVariant >= 0 && rec->trump >= 0) {
            held = true;
            taken = takeTrump(rec->trump, rec->coiffeurVariant, -1, why);
        }
    } else if (rec->shifted && !model.shifted) {
        held = true;
        taken = takeShift(why);
    } else if (rec->trump >= 0) {
        held = true;
        taken = takeTrump(rec->trump, -1, -1, why);
    }
    if (!taken) stopReplay(held ? why : nullptr);
    return taken;
}

// Brings the seats' cards into the model's numbering, so it must run after doTrump and once per
// trump: legal sets and card bits are compared in that numbering from here on.
void SchieberTableManager::translateHands() {
    for (SeatRecord& s : seats) {
        CardList::translate(s.dealt, model.fTrump);
        s.hand = translateSet(s.hand, model.fTrump);
    }
}

void SchieberTableManager::processTrump() {
    JASS_ASSERT(jsIsPlayer(activePlayer));
    const int trump = nextTrump;
    const int variant = nextVariant;
    const int points = nextPoints;
    // The stored answer is cleared before anything is asked again: requestTrump asserts that none
    // is left, and a replay may store the next one at once.
    nextTrump = noAnswer;
    nextVariant = nextPoints = -1;

    if (rules.isSidi()) {
        JASS_ASSERT(variant == -1);
        jsRound& round = mGame.getRound();
        const bool booked = round.notifySidiCall(activePlayer, points, trump);
        JASS_ASSERT(booked);
        notifyMessage(SchieberMessageNotifyTrump(activePlayer, trump, -1, points));
        // The round has no trump until the auction is closed, so the turn passes to the next seat.
        // Once it is closed, the contract player leads.
        if (round.trump == jsNoTrump) {
            model.fFirstPlayer = jsNextPlayer(model.fFirstPlayer);
        } else {
            model.doTrump(round.trump);
            translateHands();
            model.fFirstPlayer = round.sidiContractPlayer;
        }
    } else {
        if (rules.isCoiffeur()) {
            // A shift uses up no variant. The mark goes to the first player's team, the same one
            // takeTrump checks.
            if (trump != jsNoTrump)
                mGame.coiffeurPlayed[variant][jsTeamOf(model.fFirstPlayer)] = true;
            model.doTrump(trump, variant);
        } else {
            JASS_ASSERT(variant == -1);
            model.doTrump(trump);
        }
        if (trump != jsNoTrump) {
            translateHands();
            notifyMessage(SchieberMessageNotifyTrump(activePlayer, trump, variant, -1));
        } else {
            notifyMessage(SchieberMessageNotifyShift(activePlayer));
        }
    }

    // Without a trump the choice is still open, after a shift or a Sidi call, and the next seat is
    // asked; four passes end the Sidi round instead.
    if (model.fTrump == jsNoTrump) {
        if (rules.isSidi() && mGame.getRound().sidiPasses >= sidiVoidPasses)
            endVoidRound();
        else
            requestTrump();
        return;
    }
    // Must follow translateHands, because Ober and King of trump are cards 4 and 5 just in the
    // translated numbering.
    findStoeckPlayer();
    requestSuitOrCard();
}

// Four passes without a bid: nobody plays the round.
void SchieberTableManager::endVoidRound() {
    notifyMessage(SchieberMessageNotifyEndRound(jsNoTeam));
    activePlayer = jsNoPlayer;
    // Without a target score the number of rounds decides; otherwise the game goes on until the
    // record can hold no more rounds, and then the totals settle it.
    if (rules.winPoints == 0 && model.numRound == rules.numRounds) {
        endGame(false);
    } else if (model.numRound >= jsMaxRounds) {
        notifyWinIfDecided();
        endGame(false);
    } else {
        newRound(jsNextPlayer(model.roundStarter));
    }
}

void SchieberTableManager::requestSuitOrCard() {
    jsPlayer seat;
    // Inside a trick the seat after the last card's player is next; at its start the owner of the
    // last trick leads, and before any card the first player.
    if (model.fInTrick > 0)
        seat = jsNextPlayer(model.playerHistory(model.fNumPlayed - 1));
    else if (model.fNumPlayed > 0)
        seat = model.fTrickOwner;
    else
        seat = model.fFirstPlayer;
    JASS_ASSERT(jsIsPlayer(seat));
    activePlayer = seat;
    // Weis are asked for in the first trick, right before the seat's own card.
    if (model.fNumPlayed < jsNumPlayers && mayShowSuits(seat)) {
        state = waitingForSuits;
        clearNextSuits();
        if (replaying && replaySuits(seat)) return;
        sendRequest(SchieberMessageRequestSuits(), seat);
        return;
    }
    requestCard();
}

void SchieberTableManager::requestCard() {
    state = waitingForCard;
    SeatRecord& s = seats[activePlayer];
    // Worked out afresh for each request; takeCard and forceCard both check against this set.
    s.legal = model.legalSet(s.hand);
    JASS_ASSERT(s.legal != 0);
    nextCard = -1;
    if (replaying) {
        const jsRound* rec = replayRound();
        // With 13 cards played this is trick 3, where the recorded card is looked up by seat.
        const int t = model.fNumPlayed / jsNumPlayers;
        const bool recorded = rec != nullptr && t < rec->numTricks && t < jsNumTricksPerRound &&
                              rec->tricks[t].cards[activePlayer] != jsNoCard;
        if (replayAnswer(recorded, [&](const char*& why) {
                // The recorded card is in the outer numbering, so takeCard translates it like one
                // sent by a seat.
                return takeCard(rec->tricks[t].cards[activePlayer], why);
            }))
            return;
    }
    sendRequest(SchieberMessageRequestCard(), activePlayer);
}

// Decides what follows a card. The round end is announced before the game end, and the game may
// also be over after a trick in mid-round, so isGameOver is asked before the round tests.
void SchieberTableManager::processCard() {
    const int card = nextCard;
    nextCard = -1;
    forceCard(card);
    if (model.fInTrick != 0) {
        requestSuitOrCard();
        return;
    }
    activePlayer = jsNoPlayer;
    const bool roundDone = model.fNumPlayed == jsNumCards;
    if (roundDone) doCount();
    if (isGameOver()) {
        endGame(true);
    } else if (roundDone && model.numRound >= jsMaxRounds) {
        // The game record holds no more rounds: the totals decide.
        notifyWinIfDecided();
        endGame(true);
    } else if (roundDone) {
        newRound(jsNextPlayer(model.roundStarter));
    } else {
        requestSuitOrCard();
    }
}

void SchieberTableManager::forceCard(int card) {
    JASS_ASSERT(jsIsPlayer(activePlayer));
    JASS_ASSERT(jsIsCard(card));
    const jsPlayer seat = activePlayer;
    SeatRecord& s = seats[seat];
    // The card is already in the model's numbering here and must come from the legal set of the
    // last request.
    JASS_ASSERT((s.legal & cardBit(card)) != 0);
    s.hand &= ~cardBit(card);

    // Trump Ober (4) and King (5) of the holder: the Stöck by play.
    if (seat == stoeckPlayer && (card == 4 || card == 5)) {
        stoeckCardsPlayed++;
        // The Stöck count once: by play when the second card falls, unless they were credited
        // before.
        if (stoeckCardsPlayed == 2 && !stoeckCredited) announceStoeck();
    }
    // With velmora the Weis are settled while three cards are booked, before the fourth one
    // counts; without it they follow after the fourth.
    if (rules.velmora && model.fNumPlayed == jsNumPlayers - 1) doSuits();
    model.doCard(seat, card);
    // Sidi is settled when the last card is booked, as the contract is measured on the whole
    // round.
    if (rules.isSidi() && model.fNumPlayed == jsNumCards) {
        const jsRound& round = mGame.getRound();
        model.settleSidi(round.sidiContract, round.sidiContractPlayer, round.sidiFactor);
    }
    if (stoeckWins()) announceStoeck();
    if (!rules.velmora && model.fNumPlayed == jsNumPlayers) doSuits();

    // Has to come before the renumbering below: the card must be translated in the numbering it
    // was played in.
    notifyMessage(SchieberMessageNotifyCard(seat, model.translateOut(card)));
    if (model.fInTrick == 0) {
        notifyMessage(SchieberMessageNotifyEndTrick());
        if (model.winner != jsNoTeam) notifyWinIfDecided();
    }

    // Slalom turns after every trick, Gusti after the fifth.
    const int t = model.fTrump;
    // The limit of 32 cards leaves out the turn after the ninth trick, when no card is left.
    const bool slalom = (t == jsTrumpSlalomTop || t == jsTrumpSlalomBottom) &&
                        model.fInTrick == 0 && model.fNumPlayed <= jsNumCards - 4;
    const bool gusti =
        (t == jsTrumpGustiTop || t == jsTrumpGustiBottom) && model.fNumPlayed == 5 * jsNumPlayers;
    if (slalom || gusti) {
        // The model, the dealt lists and the remaining hands turn together; if one were left out,
        // the same number would mean different cards.
        model.renumberSlalom();
        for (SeatRecord& r : seats) {
            CardList::reverse(r.dealt);
            r.hand = reverseSet(r.hand);
        }
    }
    activePlayer = jsNoPlayer;
}

void SchieberTableManager::doCount() {
    int matchTeam = jsNoTeam;
    // A team without a single trick means that the other one made the match.
    if (!model.trickTaken[0])
        matchTeam = 1;
    else if (!model.trickTaken[1])
        matchTeam = 0;
    notifyMessage(SchieberMessageNotifyEndRound(matchTeam));
}

bool SchieberTableManager::isGameOver() const {
    if (state == waitingForRevanche) return true;
    const bool roundDone = model.fNumPlayed == jsNumCards;
    if (rules.isCoiffeur()) return roundDone && model.numRound == 2 * model.coiffeurVariants();
    if (rules.winPoints > 0) {
        // At the end of a round it is enough that either team has reached its target.
        if (roundDone) return model.fPointsNeeded[0] <= 0 || model.fPointsNeeded[1] <= 0;
        // Cut short inside a round only once a team has won.
        return rules.skipLastRound && model.winner != jsNoTeam;
    }
    return roundDone && model.numRound == rules.numRounds;
}

// notifyWin once per game; without a winner yet, the higher total wins (a game
// that ran out of rounds).
void SchieberTableManager::notifyWinIfDecided() {
    if (winNotified) return;
    if (model.winner == jsNoTeam) {
        const int total0 = model.pointsTotalGame(0);
        const int total1 = model.pointsTotalGame(1);
        // Level totals name no winner, and winNotified stays false.
        if (total0 == total1) return;
        model.winner = total0 > total1 ? 0 : 1;
        model.gamesWon[model.winner]++;
    }
    notifyMessage(SchieberMessageNotifyWin(model.winner));
    winNotified = true;
}

void SchieberTableManager::endGame(bool burnDraws) {
    notifyMessage(SchieberMessageNotifyEndGame());
    state = waitingForRevanche;
    activePlayer = jsNoPlayer;
    replaying = false;
    // The draws below apply just to a played end outside Coiffeur; a voided round passes false.
    if (!burnDraws || rules.isCoiffeur()) return;
    // The next game starts from a state that depends on the rounds this one took.
    const int64_t n = 2 * int64_t(rules.winPoints) / jsPointsPerRound - model.numRound + 1;
    for (int64_t i = 0; i < 35 * n; i++) mRandom.random(32);
}

// Every check comes before beginReplay, so a record that is refused leaves the table as it was. A
// record of another game fails the cast and is refused as well.
bool SchieberTableManager::initReplayMode(const Game& game) {
    const jsGame* record = dynamic_cast<const jsGame*>(&game);
    if (record == nullptr || !inRange(record->numRounds, 1, jsMaxRounds)) return false;
    const jsRound& first = record->rounds[0];
    if (first.numTricks <= 0 || !jsIsPlayer(first.coiffeurFirstPlayer)) return false;
    jsRules recordRules = record->rules;
    if (!recordRules.validateAndNormalise()) return false;

    // Must precede startGame, whose first deal and first trump request already look at the record.
    beginReplay(*record);
    nextPoints = -1;
    nextTrump = noAnswer;
    nextVariant = -1;
    clearNextSuits();
    startGame(recordRules, first.coiffeurFirstPlayer);
    return true;
}

// Acts on an answer in the state that waits for it; with nothing stored the call has no effect. A
// shift is stored as -1, which is why trump is tested against noAnswer and the card against 0.
void SchieberTableManager::processMessage() {
    switch (state) {
    case waitingForTrump:
        if (nextTrump != noAnswer) processTrump();
        return;
    case waitingForSuits:
        if (hasNextSuits()) processSuits();
        return;
    case waitingForCard:
        if (nextCard >= 0) processCard();
        return;
    default:
        return;
    }
}

TableManagerState SchieberTableManager::awaitingState(int type) const {
    switch (type) {
    case notifyTrump:
    case notifyShift:
        return waitingForTrump;
    case notifyCard:
        return waitingForCard;
    case notifySuits:
        return waitingForSuits;
    // Not an answer to any request; waitingForStart matches none of the three waiting states.
    default:
        return waitingForStart;
    }
}

bool SchieberTableManager::otherAnswerStored(int) const {
    // Trump and shift share nextTrump, so either one blocks the other. A stored card is not
    // reported here.
    if (state == waitingForTrump) return nextTrump != noAnswer;
    return state == waitingForSuits && hasNextSuits();
}

bool SchieberTableManager::takeAnswer(const SchieberMessage& msg, int, const char*& why,
                                      const char*&) {
    switch (msg.type) {
    case notifyCard:
        return takeCard(as<SchieberMessageNotifyCard>(msg).card, why);
    case notifyTrump: {
        const auto& m = as<SchieberMessageNotifyTrump>(msg);
        return takeTrump(m.trump, m.variant, m.points, why);
    }
    case notifyShift:
        return takeShift(why);
    default:
        // Whatever is not a card, trump or shift is read as Weis, so the caller must let through
        // just the four kinds awaitingState names.
        return takeSuits(as<SchieberMessageNotifySuits>(msg).suits, why);
    }
}

// Checks a choice against the rules and stores it, changing nothing in the game. The checks test
// why for null, so it must be null on entry.
bool SchieberTableManager::takeTrump(int trump, int variant, int points, const char*& why) {
    if (!inRange(trump, jsNoTrump, jsMaxTrumpPlus)) {
        why = "trump out of range";
        return false;
    }
    if (rules.isSidi()) {
        const jsRound& round = mGame.getRound();
        if (trump != jsNoTrump) {
            if (rules.trumpFactor[trump] <= 0)
                why = "bid for a trump kind that is not played";
            else if (points < round.sidiContract + sidiRaise || points > jsSidiMaxBid)
                why = "bid out of range";
            else if (round.sidiFactor != 1)
                why = "bid after a double";
        } else if (points == jsSidiDouble) {
            if (round.sidiContract <= 0 || round.sidiFactor != 1) why = "double not allowed";
        } else if (points != jsSidiPass) {
            why = "not a Sidi call";
        }
        if (why == nullptr && !round.isValidSidiCall(activePlayer, points, trump))
            why = "call out of turn";
        if (why != nullptr) return false;
        nextTrump = trump;
        nextPoints = points;
        nextVariant = -1;
        return true;
    }
    if (trump == jsNoTrump) return takeShift(why);
    if (rules.isCoiffeur()) {
        if (!inRange(variant, 0, model.coiffeurVariants() - 1))
            why = "variant out of range";
        else if (mGame.coiffeurPlayed[variant][jsTeamOf(model.fFirstPlayer)])
            why = "variant already played";
        else if (!variantFits(variant, trump))
            why = "trump does not fit the variant";
        if (why != nullptr) return false;
        nextTrump = trump;
        nextVariant = variant;
        nextPoints = -1;
        return true;
    }
    if (rules.trumpFactor[trump] == 0) {
        why = "trump kind that is not played";
        return false;
    }
    nextTrump = trump;
    nextVariant = -1;
    nextPoints = -1;
    return true;
}

bool SchieberTableManager::takeShift(const char*& why) {
    if (rules.isSidi())
        why = "no shift in Sidi";
    else if (rules.isCoiffeur() && model.barrel)
        why = "the choice is back at the opener";
    else if (!rules.isCoiffeur() && model.shifted)
        why = "already shifted";
    if (why != nullptr) return false;
    nextTrump = jsNoTrump;
    nextVariant = -1;
    nextPoints = -1;
    return true;
}

bool SchieberTableManager::takeCard(jsCard card, const char*& why) {
    if (!jsIsCard(card)) {
        why = "card out of range";
        return false;
    }
    const int number = model.translateIn(card);
    if ((seats[activePlayer].legal & cardBit(number)) == 0) {
        why = "card not legal";
        return false;
    }
    nextCard = number;
    return true;
}
