/*
 * Books a game into a fixed array of rounds, where the first numRounds entries count and the last
 * of them is the current one. The rules inside a round are left to diffRound; this class adds
 * hands, running totals and the steps between rounds. A deal comes before the first card, endTrick
 * closes a full trick before startNewTrick opens the next, and endRound books the penalties. The
 * round keeps each hand as dealt while hands loses the played cards, so undo and truncate can
 * rebuild hands from deal and tricks. redo and redoToPlayer0 move forward by copying from a record
 * that is further on.
 */
#include "diffGame.h"

#include "JassAssert.h"
#include "TextFileReader.h"
#include "TextFileWriter.h"

namespace {

// The answers of the read operations for a record without a round.
const diffRound& emptyRound() {
    static const diffRound round;
    return round;
}

// Built once on first use and cleared before it is shared, so getTrick can return a reference even
// when there is no trick.
const jsTrick& emptyTrick() {
    static const jsTrick trick = [] {
        jsTrick t;
        t.clear();
        return t;
    }();
    return trick;
}

// Orders two records of the same game by progress: round 2 with 5 cards gives 36 * 2 + 5 = 77. A
// full first round and an opened, still empty second round both give 72, so redo sees no step
// between them.
int recordPosition(const Game& game) {
    return jsNumCards * game.getNumRounds() + game.getNumCardsPlayed();
}

// The dealt hand without the cards the seat has played in the round.
jsHand handLeft(const diffRound& round, jsPlayer player) {
    jsHand hand = round.DealtHands[player];
    // An open trick counts too; its seats that have not played yet hold jsNoCard and are skipped.
    for (int i = 0; i < round.numTricks; i++)
        if (round.tricks[i].cards[player] != jsNoCard)
            hand.removeCard(round.tricks[i].cards[player]);
    return hand;
}

} // namespace

diffGame::diffGame() {
    reset();
}

// The round slots keep their old contents. With numRounds at 0 they no longer belong to the
// record, and a slot is filled by init or read before it is counted again.
void diffGame::reset() {
    rules = diffRules();
    numRounds = 0;
    for (int64_t& t : totalDiff) t = 0;
    clearHands(hands);
}

// Validation may rewrite the rules, so it runs on a copy and the caller's rules stay as they were.
bool diffGame::canInit(const diffRules& r, jsPlayer firstPlayer) const {
    diffRules copy = r;
    return jsIsPlayer(firstPlayer) && copy.validateAndNormalise();
}

void diffGame::init(jsPlayer firstPlayer) {
    init(diffRules(), firstPlayer);
}

void diffGame::init(const diffRules& r, jsPlayer firstPlayer) {
    JASS_ASSERT(r.numPlayers == jsNumPlayers);
    rules = r;
    // The seat order is always derived, never taken as given.
    rules.setNumPlayers(jsNumPlayers);
    clearHands(hands);
    numRounds = 1;
    rounds[0].init(firstPlayer);
    for (int64_t& t : totalDiff) t = 0;
}

diffRound& diffGame::getRound() {
    JASS_ASSERT(numRounds > 0 && numRounds <= jsMaxRounds);
    return rounds[numRounds - 1];
}

// Queries may run without a round and get the shared empty one, whereas the non-const overload
// asserts, because a write needs a real round to land in.
const diffRound& diffGame::getRound() const {
    if (numRounds <= 0 || numRounds > jsMaxRounds) return emptyRound();
    return rounds[numRounds - 1];
}

// The index is checked against the array and not against numRounds, so a caller that wants only
// rounds of the record must compare with getNumRounds first.
diffRound& diffGame::getRound(int i) {
    JASS_ASSERT(i >= 0 && i < jsMaxRounds);
    return rounds[i];
}

const diffRound& diffGame::getRound(int i) const {
    JASS_ASSERT(i >= 0 && i < jsMaxRounds);
    return rounds[i];
}

const jsTrick& diffGame::getTrick() const {
    const diffRound& round = getRound();
    if (!hasRound() || round.numTricks <= 0) return emptyTrick();
    return round.getTrick();
}

jsPlayer diffGame::getPlayer() const {
    const diffRound& round = getRound();
    if (!hasRound() || round.numTricks <= 0) return jsNoPlayer;
    return round.getCurrentPlayer();
}

bool diffGame::canStartNewRound() const {
    if (!hasRound()) return false;
    // Fewer than two tricks means the current round is taken as the next one, so the limits below
    // do not matter.
    if (getRound().numTricks < 2) return true;
    // No wrap: a game never runs past its last round.
    return numRounds < rules.numRounds && numRounds < jsMaxRounds;
}

bool diffGame::startNewRound() {
    if (!canStartNewRound()) return false;
    clearHands(hands);
    const diffRound& current = getRound();
    // An untouched round is kept and only the current hands are emptied. Otherwise slot numRounds,
    // one past the current round, is initialised before the count is raised to include it.
    if (current.numTricks >= 2) {
        const jsPlayer first = current.getFirstPlayer();
        // The lead moves one seat along the order in rules.next; an unknown first player stays
        // unknown in the new round.
        rounds[numRounds].init(jsIsPlayer(first) ? rules.next[first] : jsNoPlayer);
        numRounds++;
    }
    return true;
}

bool diffGame::canStartNewTrick() const {
    return hasRound() && getRound().canStartNewTrick();
}

void diffGame::startNewTrick() {
    getRound().startNewTrick();
}

bool diffGame::canDeal(jsPlayer player, const jsHand& hand, jsTrump trump) const {
    if (!hasRound() || !jsIsPlayer(player) || !jsIsColorTrump(trump)) return false;
    const diffRound& round = getRound();
    // The first deal of a round fixes the trump, and the deals for the other seats must then name
    // the same one.
    if (round.trump != jsNoTrump && round.trump != trump) return false;
    if (round.currentCard != 0 || round.numTricks != 1 || !round.tricks[0].isEmpty()) return false;
    // Marks the cards of the offered hand, which catches a duplicate within it and makes the
    // comparison with the other seats a simple lookup.
    bool mine[jsNumCards] = {};
    int n = 0;
    for (int c : hand.cards) {
        if (c == jsNoCard) continue;
        if (!jsIsCard(c) || mine[c]) return false;
        mine[c] = true;
        n++;
    }
    if (n != jsNumHandCards) return false;
    for (jsPlayer p = 0; p < jsNumPlayers; p++) {
        // The seat's own earlier deal is passed over, so a hand may be dealt to it again before
        // the first card.
        if (p == player) continue;
        for (int c : round.DealtHands[p].cards)
            if (c != jsNoCard && mine[c]) return false;
    }
    return true;
}

void diffGame::deal(jsPlayer player, const jsHand& hand, jsTrump trump) {
    setHand(player, hand);
    getRound().trump = trump;
}

// Both copies must be set together: handLeft rebuilds hands from DealtHands, so a hand missing
// there would be lost at the next undo or truncate.
void diffGame::setHand(jsPlayer player, const jsHand& hand) {
    JASS_ASSERT(jsIsPlayer(player));
    hands[player] = hand;
    getRound().DealtHands[player] = hand;
}

bool diffGame::canSetCall(jsPlayer player, int call) const {
    return hasRound() && getRound().canSetCall(player, call);
}

void diffGame::setCall(jsPlayer player, int call) {
    getRound().setCall(player, call);
}

bool diffGame::canPlayCard(jsPlayer player, jsCard card) const {
    if (!hasRound() || !getRound().canPlayCard(player, card)) return false;
    // A hand without cards counts as unknown to this record, and then the round's own check alone
    // decides.
    return hands[player].getNumCards() == 0 || hands[player].containsCard(card);
}

void diffGame::playCard(jsPlayer player, jsCard card) {
    getRound().playCard(player, card);
    hands[player].removeCard(card);
}

bool diffGame::canEndTrick() const {
    return hasRound() && getRound().canEndTrick();
}

void diffGame::endTrick() {
    getRound().endTrick(true);
}

bool diffGame::canEndRound(const int calls[jsNumPlayers], const int diffs[jsNumPlayers]) const {
    if (!hasRound() || !getRound().canEndRound(calls)) return false;
    for (int p = 0; p < jsNumPlayers; p++)
        if (diffs[p] < diffMinPenalty || diffs[p] > diffMaxPenalty) return false;
    return true;
}

void diffGame::endRound(const int calls[jsNumPlayers], const int diffs[jsNumPlayers]) {
    diffRound& round = getRound();
    // The totals are raised first, so the round stores the standing after itself. truncate later
    // reads that stored standing back.
    for (int p = 0; p < jsNumPlayers; p++) totalDiff[p] += diffs[p];
    round.endRound(calls, totalDiff);
}

int diffGame::getPenalty(int round, jsPlayer player) const {
    JASS_ASSERT(0 <= round && round < numRounds);
    return rounds[round].penaltyOf(player, rules);
}

void diffGame::getLegalHand(jsHand& legal) const {
    const jsPlayer p = getPlayer();
    JASS_ASSERT(jsIsPlayer(p));
    const jsTrick& trick = getTrick();
    const jsHand& hand = hands[p];
    if (trick.isEmpty()) {
        legal = hand;
        return;
    }
    JASS_ASSERT(!getTrick().isComplete());
    const jsColor lead = trick.getColor();
    const jsTrump trump = getRound().trump;
    // Holding only the trump Under never obliges a seat to follow trump.
    const jsCard under = jsIsColorTrump(trump) ? jsCardOf(trump, jsUnder) : jsNoCard;
    // Whether the seat must follow at all. With the trump Under as its only trump and trump led,
    // this stays false and the whole hand is legal; with a second trump it turns true and the
    // Under is legal as well.
    bool canFollow = false;
    for (int c : hand.cards)
        if (c != jsNoCard && c != under && jsColorOf(c) == lead) canFollow = true;
    if (!canFollow) {
        legal = hand;
        return;
    }
    legal.clear();
    for (int c : hand.cards) {
        if (c == jsNoCard) continue;
        const jsColor color = jsColorOf(c);
        // A seat that can follow may still trump in, but only with a trump that would win the
        // trick as it lies, so a trump below one already played is left out.
        if (color == lead || (color == trump && trick.wouldWin(c, trump))) legal.addCard(c);
    }
    JASS_ASSERT(legal.getNumCards() > 0);
}

std::unique_ptr<Game> diffGame::clone() const {
    return std::make_unique<diffGame>(*this);
}

void diffGame::truncate(const GamePosition& position) {
    if (position.round < 0 || position.round >= numRounds) return;
    diffRound& round = rounds[position.round];
    const int t = position.trick;
    if (t < 0 || t >= round.numTricks || t >= jsNumTricksPerRound) return;
    if (position.card < 0 || position.card > round.tricks[t].getNumCards()) return;

    // Must be taken before numRounds is cut, since afterwards the kept round is always the last
    // one.
    const bool wasLast = position.round == numRounds - 1;
    numRounds = position.round + 1;
    round.truncate(position);
    for (jsPlayer p = 0; p < jsNumPlayers; p++) hands[p] = handLeft(round, p);
    // The totals are those after the last round that stays complete.
    if (!round.isComplete()) {
        // Cutting into the third round brings back the totals stored in the second; cutting into
        // the first gives zeros. A round that stays complete and was already the last keeps the
        // present totals.
        for (jsPlayer p = 0; p < jsNumPlayers; p++)
            totalDiff[p] = position.round > 0 ? rounds[position.round - 1].totalDiff[p] : 0;
    } else if (!wasLast) {
        for (jsPlayer p = 0; p < jsNumPlayers; p++) totalDiff[p] = round.totalDiff[p];
    }
}

jsHand diffGame::getHand(jsPlayer player) const {
    if (!hasRound() || !jsIsPlayer(player)) {
        jsHand empty;
        empty.clear();
        return empty;
    }
    return hands[player];
}

// Counts the current round only; recordPosition adds the earlier rounds itself.
int diffGame::getNumCardsPlayed() const {
    return hasRound() ? getRound().currentCard : 0;
}

int diffGame::getNumTricks() const {
    return hasRound() ? getRound().numTricks : 0;
}

bool diffGame::undo() {
    if (!hasRound()) return false;
    diffRound* round = &getRound();
    if (round->currentCard <= 0) {
        // With no card left in the first round there is nothing to take back, so the calls are
        // cleared and false is returned. In a later round the empty round is dropped and the last
        // card of the one before is taken back.
        if (numRounds == 1) {
            for (int& c : round->call) c = diffNoCall;
            return false;
        }
        numRounds--;
        round = &getRound();
        JASS_ASSERT(getNumCardsPlayed() == 36);
    }
    // From 14 cards played, k becomes 13 and t becomes 3, so four tricks remain and the fourth
    // loses its second card. If that trick was led by seat 2, the card belongs to seat (2 + 13) %
    // 4 = 3; the full tricks before it add multiples of four and do not shift the seat.
    const int k = --round->currentCard;
    const int t = k / 4;
    round->numTricks = t + 1;
    jsTrick& trick = round->tricks[t];
    if (jsIsPlayer(trick.firstPlayer))
        trick.cards[(trick.firstPlayer + k) % jsNumPlayers] = jsNoCard;
    // The trick is open again.
    round->trickWinner[t] = jsNoPlayer;
    // A trick that was opened after the one now reopened must go as well, or it would hold a first
    // player before its turn.
    for (int i = t + 1; i < jsNumTricksPerRound; i++) {
        round->tricks[i].clear();
        round->trickWinner[i] = jsNoPlayer;
    }
    // The card goes back to the hand that played it.
    for (jsPlayer p = 0; p < jsNumPlayers; p++) hands[p] = handLeft(*round, p);
    return true;
}

// Opens the next round of the other record: its first player, trump, hands and calls.
bool diffGame::openRoundAlong(const diffGame& o) {
    if (numRounds >= jsMaxRounds || numRounds >= o.numRounds || numRounds >= rules.numRounds)
        return false;
    // Rounds count from zero, so index numRounds is the round after the current one in both
    // records.
    const diffRound& from = o.rounds[numRounds];
    if (from.numTricks <= 0) return false;
    rounds[numRounds].init(from.getFirstPlayer());
    numRounds++;
    diffRound& next = getRound();
    next.trump = from.trump;
    for (jsPlayer p = 0; p < jsNumPlayers; p++) {
        // setHand fills the current and the dealt hand, so later undo steps within this round can
        // rebuild it.
        setHand(p, from.DealtHands[p]);
        next.call[p] = from.call[p];
    }
    return true;
}

bool diffGame::redo(const Game& other) {
    const diffGame* o = dynamic_cast<const diffGame*>(&other);
    // Refuses another kind of game and any record that is not strictly further on than this one.
    if (!o || !hasRound() || recordPosition(*this) >= recordPosition(*o)) return false;
    if (numRounds > o->numRounds) return false;
    // A full round has no card left to copy, so the next round is opened first and the step
    // continues with its first card.
    if (getRound().currentCard >= jsNumCards && !openRoundAlong(*o)) return false;
    diffRound& round = getRound();
    if (round.currentCard >= jsNumCards || round.numTricks <= 0) return false;
    const diffRound& from = o->rounds[numRounds - 1];
    const int t = round.numTricks - 1;
    if (t >= from.numTricks) return false;
    // Both records must agree on who leads the trick; otherwise the seat worked out below would
    // not be the one to play here.
    const jsTrick& source = from.tricks[t];
    if (!jsIsPlayer(source.firstPlayer) || source.firstPlayer != round.tricks[t].firstPlayer)
        return false;
    const jsPlayer seat = (round.currentCard + source.firstPlayer) % jsNumPlayers;
    const jsCard card = source.cards[seat];
    if (card == jsNoCard || round.tricks[t].cards[seat] != jsNoCard) return false;
    playCard(seat, card);
    for (jsPlayer p = 0; p < jsNumPlayers; p++) round.call[p] = from.call[p];
    // A complete trick names its winner and opens the next, as undo leaves it; the points
    // stay as they are, as undo leaves them.
    if (round.tricks[t].isComplete()) {
        round.endTrick(false);
        if (round.canStartNewTrick()) round.startNewTrick();
    }
    return true;
}

void diffGame::redoToPlayer0(const Game& other) {
    const diffGame* o = dynamic_cast<const diffGame*>(&other);
    if (!o || !hasRound() || recordPosition(*this) >= recordPosition(*o)) return;
    if (getNumCardsPlayed() == jsNumCards && !openRoundAlong(*o)) return;
    diffRound& round = getRound();
    // Works only from the start of a trick, with a card count divisible by four.
    if (round.currentCard % 4 != 0 || round.numTricks <= 0 || numRounds > o->numRounds) return;
    const diffRound& from = o->rounds[numRounds - 1];
    const int t = round.numTricks - 1;
    if (t >= from.numTricks) return;
    const jsTrick& source = from.tricks[t];
    const jsTrick& trick = round.tricks[t];
    if (!trick.isEmpty() || !jsIsPlayer(source.firstPlayer) ||
        source.firstPlayer != trick.firstPlayer)
        return;
    // Plays the seats before seat 0 and stops there: a lead by seat 2 replays seats 2 and 3, a
    // lead by seat 0 replays nothing. At most three cards fall, so the trick never fills and needs
    // no closing.
    for (int k = 0; k < jsNumPlayers; k++) {
        const jsPlayer seat = (source.firstPlayer + k) % jsNumPlayers;
        if (seat == 0 || source.cards[seat] == jsNoCard) break;
        playCard(seat, source.cards[seat]);
    }
}

void diffGame::write(TextFileWriter& writer, int indent) const {
    writer.beginBlock("DiffGame", indent);
    const int in = indent + 1;
    rules.write(writer, in);
    for (int i = 0; i < numRounds && i < jsMaxRounds; i++) rounds[i].write(writer, in);
    int totals[jsNumPlayers];
    // The totals are kept in 64 bits but the list entry takes ints, so they are narrowed for
    // writing.
    for (int p = 0; p < jsNumPlayers; p++) totals[p] = int(totalDiff[p]);
    writer.writeIntListEntry("totalDiff", totals, jsNumPlayers, in);
    writeHands(hands, writer, "hands", in);
    writer.endBlock(indent);
}

bool diffGame::read(TextFileReader& reader) {
    reset();
    if (!reader.expectToken("{") || reader.eof()) return false;
    char token[TextFileReader::TOKEN_SIZE];
    bool ok = false;
    while (!reader.eof()) {
        reader.readToken(token);
        if (TextFileReader::tokenIs(token, "}")) {
            // The checks wait for the closing brace because they compare blocks with each other,
            // such as the number of rounds with the rules. Text that ends before the brace leaves
            // ok false and is refused.
            ok = isConsistent();
            break;
        }
        bool good = true;
        if (TextFileReader::tokenIs(token, "Rules")) {
            good = rules.read(reader);
        } else if (TextFileReader::tokenIs(token, "Round")) {
            // Rounds are appended in the order they appear, and one that fails to read is not
            // counted.
            good = numRounds < jsMaxRounds && rounds[numRounds].read(reader);
            if (good) numRounds++;
        } else if (TextFileReader::tokenIs(token, "totalDiff")) {
            int totals[jsNumPlayers];
            good = reader.readIntList(totals, jsNumPlayers);
            for (int p = 0; p < jsNumPlayers && good; p++) totalDiff[p] = totals[p];
        } else if (TextFileReader::tokenIs(token, "hands")) {
            good = readHands(hands, reader);
        }
        if (!good) break;
    }
    // A failed read leaves an empty record rather than a half-filled one.
    if (!ok) {
        reset();
        return false;
    }
    return true;
}

bool diffGame::isConsistent() const {
    if (rules.numPlayers != jsNumPlayers || numRounds > rules.numRounds) return false;
    for (int i = 0; i < numRounds; i++) {
        if (!rounds[i].isConsistent()) return false;
        // Only the current round may be unfinished.
        if (i + 1 < numRounds && !rounds[i].isComplete()) return false;
    }
    for (int64_t t : totalDiff)
        if (t < -diffMaxTotal || t > diffMaxTotal) return false;
    // The current hands are what the seats have left of the current deal.
    for (jsPlayer p = 0; p < jsNumPlayers; p++) {
        if (!hasRound()) {
            if (hands[p].getNumCards() > 0) return false;
            continue;
        }
        const jsHand left = handLeft(getRound(), p);
        // The current hand may hold fewer cards than the deal leaves, even none for an unknown
        // hand, but not a card that was played or never dealt to the seat.
        for (int c : hands[p].cards)
            if (c != jsNoCard && !left.containsCard(c)) return false;
    }
    return true;
}
