/*
 * Keeps the record of one Differenzler round card by card and reckons the seats' penalties from
 * calls and points. Play is a cycle on the last started trick: playCard fills it, endTrick enters
 * its winner and may book the points, and startNewTrick opens the next with that winner leading.
 * The scoring sits in free functions over plain arrays, so that the round's methods and diffState
 * share one formula. Text input goes through read, which accepts a record only after isConsistent
 * has followed the tricks from card to card.
 */
#include "diffRound.h"

#include <cstdlib>

#include "JassAssert.h"
#include "TextFileReader.h"
#include "TextFileWriter.h"

namespace {

// An unknown call is -1, which would add one to the distance: a seat with 30 points would stand at
// 31 instead of 30.
int knownCall(int call) {
    return isValidDiffCall(call) ? call : 0;
}

int distance(int points, int call) {
    return std::abs(points - knownCall(call));
}

} // namespace

int diffCallBonus(const diffRules& rules, const int calls[jsNumPlayers], jsPlayer firstPlayer,
                  jsPlayer player) {
    if (!rules.openCalls || !rules.callBonus) return 0;
    // Must come before the prev lookup, since a round set up by init(jsNoPlayer) has -1 as its
    // first player, which would index outside the array.
    if (!jsIsPlayer(firstPlayer) || !jsIsPlayer(player)) return 0;
    // With four seats and seat 2 leading, prev gives seat 1, so the other three seats leave here
    // with 0.
    if (player != rules.prev[firstPlayer]) return 0;
    int sum = 0;
    for (int p = 0; p < jsNumPlayers; p++) {
        if (!isValidDiffCall(calls[p])) return 0;
        sum += calls[p];
    }
    // Integer division drops the remainder: calls of 40, 40, 40 and 60 sum to 180, which is 23
    // away from 157 and gives 4.
    return std::abs(sum - jsPointsPerRound) / 5;
}

int diffNullTrickBonus(const diffRules& rules, int call, bool wonTrick) {
    return call == 0 && !wonTrick ? rules.bonusNullTrick : 0;
}

int diffExactBonus(const diffRules& rules, int call, int points) {
    return isValidDiffCall(call) && call == points ? rules.bonus : 0;
}

// A call of 0 kept without a trick earns both closing bonuses, because its points are 0 as well:
// with bonus 10, bonusNullTrick 20 and no call bonus the result is 0 - 20 - 10 = -30. While
// complete is false, wonTrick has no influence.
int diffPenalty(const diffRules& rules, const int calls[jsNumPlayers], jsPlayer firstPlayer,
                jsPlayer player, int points, bool wonTrick, bool complete) {
    JASS_ASSERT(jsIsPlayer(player));
    const int call = calls[player];
    const int penalty = distance(points, call) - diffCallBonus(rules, calls, firstPlayer, player);
    if (!complete) return penalty;
    return penalty - diffNullTrickBonus(rules, call, wonTrick) -
           diffExactBonus(rules, call, points);
}

diffRound::diffRound() {
    init(jsNoPlayer);
}

void diffRound::init(jsPlayer firstPlayer) {
    JASS_ASSERT(firstPlayer == jsNoPlayer || jsIsPlayer(firstPlayer));
    clearHands(DealtHands);
    trump = jsNoTrump;
    // Starts at 1 so that tricks[numTricks - 1], the current trick throughout this class, is valid
    // at once.
    numTricks = 1;
    currentCard = 0;
    for (jsTrick& t : tricks) t.clear();
    tricks[0].firstPlayer = firstPlayer;
    for (int& w : trickWinner) w = jsNoPlayer;
    for (int p = 0; p < jsNumPlayers; p++) {
        points[p] = 0;
        call[p] = diffNoCall;
        totalDiff[p] = 0;
    }
}

jsPlayer diffRound::getFirstPlayer() const {
    JASS_ASSERT(numTricks > 0);
    return tricks[0].firstPlayer;
}

jsPlayer diffRound::getCurrentPlayer() const {
    JASS_ASSERT(numTricks > 0);
    const jsTrick& trick = tricks[numTricks - 1];
    if (!jsIsPlayer(trick.firstPlayer)) return jsNoPlayer;
    // Seats follow the leader upwards and wrap round: with leader 3 and cards down from seats 3
    // and 0, i = 2 gives seat 1.
    for (int i = 0; i < jsNumPlayers; i++) {
        const jsPlayer p = (trick.firstPlayer + i) % jsNumPlayers;
        if (trick.cards[p] == jsNoCard) return p;
    }
    return jsNoPlayer;
}

const jsTrick& diffRound::getTrick() const {
    JASS_ASSERT(numTricks > 0);
    return tricks[numTricks - 1];
}

// Whether the card follows the led colour is not examined here; computeLegal in diffState works
// that out.
bool diffRound::canPlayCard(jsPlayer player, jsCard card) const {
    if (!jsIsPlayer(player) || !jsIsCard(card) || !jsIsColorTrump(trump)) return false;
    if (numTricks <= 0 || numTricks > jsNumTricksPerRound || currentCard >= jsNumCards)
        return false;
    if (getCurrentPlayer() != player) return false;
    // playCard leaves DealtHands as dealt, so containsCard alone would accept a card a second
    // time; this scan of the started tricks catches the repeat.
    for (int i = 0; i < numTricks; i++)
        for (int c : tricks[i].cards)
            if (c == card) return false;
    if (DealtHands[player].getNumCards() > 0) return DealtHands[player].containsCard(card);
    // A hand this record does not know: the card must not be in a known one.
    for (jsPlayer p = 0; p < jsNumPlayers; p++)
        if (DealtHands[p].containsCard(card)) return false;
    return true;
}

void diffRound::playCard(jsPlayer player, jsCard card) {
    JASS_ASSERT(jsIsPlayer(player));
    JASS_ASSERT(numTricks > 0);
    JASS_ASSERT(currentCard < jsNumCards);
    jsTrick& trick = tricks[numTricks - 1];
    JASS_ASSERT(trick.cards[player] == jsNoCard);
    // Cards lie in the slot of their seat, not in order of play; the order is recovered by
    // counting from firstPlayer.
    trick.cards[player] = card;
    currentCard++;
}

bool diffRound::canEndTrick() const {
    if (numTricks <= 0 || numTricks > jsNumTricksPerRound || !jsIsColorTrump(trump)) return false;
    // The empty winner slot is what keeps a trick from being ended twice, which would book its
    // points twice.
    return tricks[numTricks - 1].isComplete() && trickWinner[numTricks - 1] == jsNoPlayer;
}

void diffRound::endTrick(bool addPoints) {
    JASS_ASSERT(numTricks > 0);
    const int index = numTricks - 1;
    const jsTrick& trick = tricks[index];
    JASS_ASSERT(trick.isComplete());
    const jsPlayer winner = getWinner(trick, trump, index);
    JASS_ASSERT(jsIsPlayer(winner));
    // Entered even when no points are booked, because startNewTrick takes the next leader from
    // here.
    trickWinner[index] = winner;
    if (addPoints)
        points[winner] +=
            trick.getPoints(trump) + (numTricks >= jsNumTricksPerRound ? jsLastTrickBonus : 0);
}

bool diffRound::canStartNewTrick() const {
    return numTricks > 0 && numTricks < jsNumTricksPerRound &&
           jsIsPlayer(trickWinner[numTricks - 1]);
}

void diffRound::startNewTrick() {
    JASS_ASSERT(numTricks > 0);
    const jsPlayer winner = trickWinner[numTricks - 1];
    JASS_ASSERT(winner != jsNoPlayer);
    // After the ninth trick numTricks would index past both arrays, so the round stays as it is
    // and isComplete still sees nine tricks.
    if (numTricks >= jsNumTricksPerRound) return;
    tricks[numTricks].clear();
    tricks[numTricks].firstPlayer = winner;
    trickWinner[numTricks] = jsNoPlayer;
    numTricks++;
}

// Examines the calls passed in, not the stored ones, because endRound replaces the stored ones
// with them.
bool diffRound::canEndRound(const int calls[jsNumPlayers]) const {
    if (currentCard != jsNumCards) return false;
    for (int p = 0; p < jsNumPlayers; p++)
        if (!isValidDiffCall(calls[p])) return false;
    return true;
}

void diffRound::endRound(const int calls[jsNumPlayers], const int64_t totals[jsNumPlayers]) {
    JASS_ASSERT(currentCard == jsNumCards);
    for (int p = 0; p < jsNumPlayers; p++) {
        call[p] = calls[p];
        totalDiff[p] = totals[p];
    }
}

int diffRound::getCall(jsPlayer player) const {
    JASS_ASSERT(0 <= player && player <= 3);
    return call[player];
}

bool diffRound::canSetCall(jsPlayer player, int value) const {
    if (!jsIsPlayer(player) || !isValidDiffCall(value)) return false;
    // The same call arriving again passes, a different one does not. setCall itself overwrites
    // whatever is there, and can also set the call back to unknown.
    return call[player] == diffNoCall || call[player] == value;
}

void diffRound::setCall(jsPlayer player, int value) {
    JASS_ASSERT(jsIsPlayer(player));
    JASS_ASSERT(value == diffNoCall || isValidDiffCall(value));
    call[player] = value;
}

void diffRound::truncate(const GamePosition& position) {
    const int t = position.trick;
    const int card = position.card;
    // A position outside the record leaves the round untouched; a cut can shorten a round but not
    // extend it.
    if (t < 0 || t >= numTricks || t >= jsNumTricksPerRound) return;
    // A card of 4 is allowed and keeps the whole trick together with its winner.
    if (card < 0 || card > jsNumPlayers || card > tricks[t].getNumCards()) return;
    if (t == 0 && card == 0) call[0] = diffNoCall;
    // Trick 3 and card 2, both counted from 0, leave 4 * 3 + 2 = 14 cards played.
    currentCard = 4 * t + card;
    numTricks = t + 1;
    jsTrick& trick = tricks[t];
    // Every card from the cut on goes, and the trick is open again.
    if (card < jsNumPlayers) {
        // With leader 3 and card 2 the cards of seats 3 and 0 stay, and those of seats 1 and 2 go.
        if (jsIsPlayer(trick.firstPlayer))
            for (int k = card; k < jsNumPlayers; k++)
                trick.cards[(trick.firstPlayer + k) % jsNumPlayers] = jsNoCard;
        trickWinner[t] = jsNoPlayer;
    }
    for (int i = t + 1; i < jsNumTricksPerRound; i++) {
        tricks[i].clear();
        trickWinner[i] = jsNoPlayer;
    }
    // The points are those of the tricks that remain booked.
    for (int& p : points) p = 0;
    // A full trick without an entered winner adds nothing here; endTrick can still book it
    // afterwards without counting it twice.
    for (int i = 0; i < numTricks; i++) {
        const jsPlayer w = trickWinner[i];
        if (!jsIsPlayer(w) || !tricks[i].isComplete()) continue;
        points[w] +=
            tricks[i].getPoints(trump) + (i == jsNumTricksPerRound - 1 ? jsLastTrickBonus : 0);
    }
}

bool diffRound::isComplete() const {
    if (numTricks != jsNumTricksPerRound) return false;
    for (const jsTrick& t : tricks)
        if (!t.isComplete()) return false;
    return true;
}

// Works from the cards instead of trickWinner, so a complete trick counts even before endTrick has
// entered its winner.
bool diffRound::wonTrick(jsPlayer player) const {
    const int n = numTricks < jsNumTricksPerRound ? numTricks : jsNumTricksPerRound;
    for (int i = 0; i < n; i++)
        if (tricks[i].isComplete() && getWinner(tricks[i], trump, i) == player) return true;
    return false;
}

int diffRound::callBonusOf(jsPlayer player, const diffRules& rules) const {
    if (numTricks <= 0) return 0;
    return diffCallBonus(rules, call, tricks[0].firstPlayer, player);
}

int diffRound::nullTrickBonusOf(jsPlayer player, const diffRules& rules) const {
    JASS_ASSERT(jsIsPlayer(player));
    if (!isComplete()) return 0;
    return diffNullTrickBonus(rules, call[player], wonTrick(player));
}

int diffRound::exactBonusOf(jsPlayer player, const diffRules& rules) const {
    JASS_ASSERT(jsIsPlayer(player));
    if (!isComplete()) return 0;
    return diffExactBonus(rules, call[player], points[player]);
}

int diffRound::penaltyOf(jsPlayer player, const diffRules& rules) const {
    JASS_ASSERT(jsIsPlayer(player));
    const jsPlayer first = numTricks > 0 ? tricks[0].firstPlayer : jsNoPlayer;
    // Computed once and used twice: the search for a won trick is skipped while the round is open,
    // when diffPenalty would ignore its answer.
    const bool complete = isComplete();
    return diffPenalty(rules, call, first, player, points[player], complete && wonTrick(player),
                       complete);
}

jsTrick diffRound::getTrick(int i) const {
    JASS_ASSERT(numTricks > 0);
    JASS_ASSERT(0 <= i && i < numTricks);
    return tricks[i];
}

jsHand diffRound::getDealtHand(jsPlayer player) const {
    JASS_ASSERT(jsIsPlayer(player));
    return DealtHands[player];
}

void diffRound::write(TextFileWriter& writer, int indent) const {
    writer.beginBlock("Round", indent);
    const int in = indent + 1;
    writeHands(DealtHands, writer, "DealtHands", in);
    writer.writeIntEntry("trump", trump, in);
    // numTricks has no entry of its own in the text; read gets it back by counting the Trick
    // blocks, so only started tricks may be written.
    for (int i = 0; i < numTricks && i < jsNumTricksPerRound; i++) tricks[i].write(writer, in);
    writer.writeIntListEntry("trickWinner", trickWinner, jsNumTricksPerRound, in);
    writer.writeIntListEntry("points", points, jsNumPlayers, in);
    int calls[jsNumPlayers];
    int totals[jsNumPlayers];
    for (int p = 0; p < jsNumPlayers; p++) {
        // Anything outside 0..157 goes out as -1, since isConsistent would refuse another value
        // when the text is read back.
        calls[p] = isValidDiffCall(call[p]) ? call[p] : diffNoCall;
        totals[p] = int(totalDiff[p]);
    }
    writer.writeIntListEntry("call", calls, jsNumPlayers, in);
    writer.writeIntListEntry("totalDiff", totals, jsNumPlayers, in);
    writer.writeIntEntry("currentCard", currentCard, in);
    writer.endBlock(indent);
}

bool diffRound::read(TextFileReader& reader) {
    init(jsNoPlayer);
    // Each Trick block fills tricks[numTricks] and then raises the count, so it must start at 0.
    // Text without such a block leaves 0, which isConsistent refuses.
    numTricks = 0;
    if (!reader.expectToken("{") || reader.eof()) {
        init(jsNoPlayer);
        return false;
    }
    char token[TextFileReader::TOKEN_SIZE];
    bool ok = false;
    // Entries may come in any order, and a token that matches no key is passed over. Only the
    // closing brace sets ok, so a bad entry or an early end of the text both finish in init.
    while (!reader.eof()) {
        reader.readToken(token);
        if (TextFileReader::tokenIs(token, "}")) {
            ok = true;
            break;
        }
        bool good = true;
        if (TextFileReader::tokenIs(token, "DealtHands")) {
            good = readHands(DealtHands, reader);
        } else if (TextFileReader::tokenIs(token, "trump")) {
            good = reader.readInt(trump);
        } else if (TextFileReader::tokenIs(token, "Trick")) {
            // The bound is tested before the read, so a tenth block fails instead of writing past
            // the array. The count rises even then, but the failure resets it.
            good = numTricks < jsNumTricksPerRound && tricks[numTricks].read(reader);
            numTricks++;
        } else if (TextFileReader::tokenIs(token, "trickWinner")) {
            good = reader.readIntList(trickWinner, jsNumTricksPerRound);
        } else if (TextFileReader::tokenIs(token, "points")) {
            good = reader.readIntList(points, jsNumPlayers);
        } else if (TextFileReader::tokenIs(token, "call")) {
            good = reader.readIntList(call, jsNumPlayers);
        } else if (TextFileReader::tokenIs(token, "totalDiff")) {
            int totals[jsNumPlayers];
            good = reader.readIntList(totals, jsNumPlayers);
            for (int p = 0; p < jsNumPlayers && good; p++) totalDiff[p] = totals[p];
        } else if (TextFileReader::tokenIs(token, "currentCard")) {
            good = reader.readInt(currentCard);
        }
        if (!good) break;
    }
    if (ok) {
        // A round stored before its first card is called again on replay.
        if (numTricks == 1 && tricks[0].isEmpty())
            for (int& c : call) c = diffNoCall;
        // Winners of tricks not opened carry no meaning.
        for (int i = numTricks; i < jsNumTricksPerRound; i++)
            if (inRange(trickWinner[i], jsNoPlayer, jsMaxPlayer)) trickWinner[i] = jsNoPlayer;
        ok = isConsistent();
    }
    if (!ok) {
        init(jsNoPlayer);
        return false;
    }
    return true;
}

bool diffRound::isConsistent() const {
    if (!inRange(trump, jsNoTrump, jsMaxColor)) return false;
    if (!inRange(numTricks, 1, jsNumTricksPerRound)) return false;
    if (!inRange(currentCard, 0, jsNumCards)) return false;
    int pointSum = 0;
    for (int p = 0; p < jsNumPlayers; p++) {
        if (!inRange(points[p], 0, jsPointsPerRound)) return false;
        pointSum += points[p];
        if (call[p] != diffNoCall && !isValidDiffCall(call[p])) return false;
        if (!inRange(totalDiff[p], -diffMaxTotal, diffMaxTotal)) return false;
    }
    // The limit holds for the four seats together: 100 and 57 pass, 100 and 58 do not, though each
    // is in range by itself.
    if (pointSum > jsPointsPerRound) return false;
    for (int i = 0; i < jsNumTricksPerRound; i++) {
        if (!inRange(trickWinner[i], jsNoPlayer, jsMaxPlayer)) return false;
        if (i >= numTricks && trickWinner[i] != jsNoPlayer) return false;
    }

    // Dealt hands: nine cards or none, no card twice.
    bool dealt[jsNumCards] = {};
    for (const jsHand& hand : DealtHands) {
        const int n = hand.getNumCards();
        if (n != 0 && n != jsNumHandCards) return false;
        for (int c : hand.cards) {
            if (c == jsNoCard) continue;
            // jsIsCard has to come first, as the value is then used as an index into dealt.
            if (!jsIsCard(c) || dealt[c]) return false;
            dealt[c] = true;
        }
    }

    // Tricks: every one before the last complete and led by the winner of the
    // one before; the last filled from its first player on without a gap.
    bool played[jsNumCards] = {};
    int numPlayed = 0;
    for (int i = 0; i < numTricks; i++) {
        const jsTrick& trick = tricks[i];
        const int n = trick.getNumCards();
        if (i + 1 < numTricks && n != jsNumPlayers) return false;
        if (!jsIsPlayer(trick.firstPlayer)) {
            // A trick may lack a leader only if it is the first and still empty, the state that
            // init(jsNoPlayer) produces.
            if (i > 0 || n > 0) return false;
            continue;
        }
        for (int k = 0; k < jsNumPlayers; k++) {
            const jsPlayer p = (trick.firstPlayer + k) % jsNumPlayers;
            const int c = trick.cards[p];
            // With leader 3 and n = 2, seats 3 and 0 must hold cards and seats 1 and 2 must not; a
            // different pattern means a gap in the order of play.
            if ((c != jsNoCard) != (k < n)) return false;
            if (c == jsNoCard) continue;
            if (!jsIsCard(c) || played[c]) return false;
            played[c] = true;
            // A seat with a known hand must have been dealt the card. For a seat with an unknown
            // hand it is enough that the card lies in no known hand.
            if (DealtHands[p].getNumCards() > 0 ? !DealtHands[p].containsCard(c) : dealt[c])
                return false;
        }
        numPlayed += n;
        if (n > 0 && !jsIsColorTrump(trump)) return false;
        if (n == jsNumPlayers) {
            const jsPlayer w = getWinner(trick, trump, i);
            // The last trick may be full and still wait for endTrick, so a missing winner passes
            // here; the next test demands one for the earlier tricks.
            if (trickWinner[i] != jsNoPlayer && trickWinner[i] != w) return false;
            if (i + 1 < numTricks && (trickWinner[i] != w || tricks[i + 1].firstPlayer != w))
                return false;
        } else if (trickWinner[i] != jsNoPlayer) {
            return false;
        }
    }
    // Ties the stored counter to the cards found: three full tricks and two more cards require
    // currentCard to be 14.
    return numPlayed == currentCard;
}
