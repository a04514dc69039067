/*
 * Keeps one round's dealt hands, Weis, trump, tricks and trick winners consistent. The caller
 * passes in the trick index or count: playCard fills the open trick, endTrick stores its winner,
 * and startNewTrick needs that winner to name the next leader. Trump is not chosen but follows
 * from the first card that leaves the led colour, so truncate and fitsPlay both scan the cards
 * through firstOffColour. After read, the round is either consistent or empty.
 */
#include "MoRound.h"

#include "JassAssert.h"
#include "TextFileReader.h"
#include "TextFileWriter.h"

namespace {

// The colour of the first card in tricks 0..last that did not follow; -1 when
// every card so far followed. The scan stops at the first trick without a
// lead card and, within a trick, at its first empty place.
jsColor firstOffColour(const jsTrick* tricks, int last) {
    for (int t = 0; t <= last; t++) {
        const jsTrick& trick = tricks[t];
        if (!jsIsPlayer(trick.firstPlayer)) return jsNoColor;
        const jsCard lead = trick.cards[trick.firstPlayer];
        if (lead == jsNoCard) return jsNoColor;
        for (int k = 1; k < jsNumPlayers; k++) {
            // Places are numbered by seat, so play order starts at the leader and wraps round:
            // leader 2 gives 2, 3, 0, 1. With colours 1, 1, 3 in that order, the result is 3.
            const jsCard c = trick.cards[(trick.firstPlayer + k) % jsNumPlayers];
            if (c == jsNoCard) break;
            if (jsColorOf(c) != jsColorOf(lead)) return jsColorOf(c);
        }
    }
    return jsNoColor;
}

} // namespace

bool isLoneStoeckEntry(const jsSuits& suits) {
    // Length 2 tells the pair from a row, which needs at least three cards.
    return suits.numSuits == 1 && jsIsCard(suits.suits[0].from) && suits.suits[0].length == 2;
}

MoRound::MoRound() {
    init(jsNoPlayer);
}

void MoRound::init(jsPlayer firstPlayer) {
    for (int& v : suitValue) v = 0;
    clearHands(DealtHands);
    trump = jsNoTrump;
    for (jsSuits& s : Suits) s.clear();
    for (jsTrick& t : tricks) t.clear();
    for (int& w : trickWinner) w = jsNoPlayer;
    tricks[0].firstPlayer = firstPlayer;
}

void MoRound::setDealtHand(jsPlayer player, const jsHand& hand) {
    JASS_ASSERT(jsIsPlayer(player));
    DealtHands[player] = hand;
}

void MoRound::setSuits(jsPlayer player, const jsSuits& suits) {
    JASS_ASSERT(jsIsPlayer(player));
    // A seat has one stored list. The pair needs two cards of one seat and so comes in the second
    // trick at the earliest, where storing it would overwrite the Weis of the first.
    if (!isLoneStoeckEntry(suits)) Suits[player] = suits;
}

void MoRound::playCard(int trickNumber, jsPlayer player, jsCard card) {
    JASS_ASSERT(trickNumber >= 1 && trickNumber <= jsNumTricksPerRound);
    JASS_ASSERT(jsIsPlayer(player));
    jsTrick& trick = tricks[trickNumber - 1];
    JASS_ASSERT(trick.cards[player] == jsNoCard);
    trick.cards[player] = card;
}

MoTrickResult MoRound::endTrick(int index) {
    JASS_ASSERT(index >= 0 && index < jsNumTricksPerRound);
    const jsTrick& trick = tricks[index];
    JASS_ASSERT(trick.isComplete());
    MoTrickResult result;
    // Winner, points and table Weis are all worked out under the trump, so it must be set before
    // the trick is closed.
    result.winner = getWinner(trick, trump, index);
    trickWinner[index] = result.winner;
    result.points = trick.getPoints(trump);
    // Index 8 is the ninth and last trick, which earns 5 extra points.
    if (index == jsNumTricksPerRound - 1) result.points += 5;
    result.table = trickSuits(trick, trump, nullptr);
    return result;
}

bool MoRound::canStartNewTrick(int numTricks) const {
    // The count includes the open trick, so its winner stands at numTricks - 1; after nine tricks
    // there is no next one.
    return numTricks > 0 && numTricks < jsNumTricksPerRound &&
           jsIsPlayer(trickWinner[numTricks - 1]);
}

void MoRound::startNewTrick(int& numTricks) {
    JASS_ASSERT(numTricks > 0 && numTricks < jsNumTricksPerRound);
    const jsPlayer winner = trickWinner[numTricks - 1];
    JASS_ASSERT(winner != jsNoPlayer);
    jsTrick& next = tricks[numTricks];
    next.clear();
    next.firstPlayer = winner;
    trickWinner[numTricks] = jsNoPlayer;
    numTricks++;
}

int MoRound::truncate(int trick, int card) {
    JASS_ASSERT(trick >= 0 && trick < jsNumTricksPerRound);
    jsTrick& cut = tricks[trick];
    int left = 0;
    if (jsIsPlayer(cut.firstPlayer)) {
        // Keep the cards before the cut that are really there, in play order.
        for (int k = 0; k < jsNumPlayers; k++) {
            const jsPlayer seat = (cut.firstPlayer + k) % jsNumPlayers;
            // left == k fails from the first gap on, so what stays is an unbroken run from the
            // leader. With leader 2 and card 2, seats 2 and 3 keep their cards, seats 0 and 1 are
            // emptied and left is 2.
            if (k < card && cut.cards[seat] != jsNoCard && left == k)
                left++;
            else
                cut.cards[seat] = jsNoCard;
        }
    }
    if (left < jsNumPlayers) trickWinner[trick] = jsNoPlayer;
    for (int i = trick + 1; i < jsNumTricksPerRound; i++) {
        tricks[i].clear();
        trickWinner[i] = jsNoPlayer;
    }
    // If every card left follows its lead, nothing fixes a trump any more and it is open again;
    // otherwise it stands unchanged. Dealt hands and stored Weis are not touched by a cut.
    if (firstOffColour(tricks, trick) == jsNoColor) trump = jsNoTrump;
    return left;
}

int MoRound::getCurrentCard() const {
    int cards = 0;
    for (const jsTrick& trick : tricks) cards += trick.getNumCards();
    return cards;
}

jsTrick MoRound::getTrick(int i) const {
    JASS_ASSERT(i >= 0 && i < jsNumTricksPerRound);
    return tricks[i];
}

jsHand MoRound::getDealtHand(jsPlayer player) const {
    JASS_ASSERT(jsIsPlayer(player));
    return DealtHands[player];
}

jsSuits MoRound::getSuits(jsPlayer player) const {
    JASS_ASSERT(jsIsPlayer(player));
    return Suits[player];
}

void MoRound::write(TextFileWriter& writer, int indent, int numTricks) const {
    writer.beginBlock("Round", indent);
    const int in = indent + 1;
    writeHands(DealtHands, writer, "DealtHands", in);
    writer.writeIntEntry("trump", trump, in);
    // The Weis and trick blocks get no index here, so read assigns them by the order they come in.
    for (const jsSuits& s : Suits) s.write(writer, in);
    const int n =
        numTricks < 0 ? 0 : (numTricks > jsNumTricksPerRound ? jsNumTricksPerRound : numTricks);
    for (int i = 0; i < n; i++) tricks[i].write(writer, in);
    writer.writeIntListEntry("trickWinner", trickWinner, jsNumTricksPerRound, in);
    writer.endBlock(indent);
}

namespace {

// Values in range, dealt hands of 0 or 9 cards apart from each other, every
// card played once and from its seat's dealt hand when that is known.
bool isConsistent(const MoRound& round) {
    if (!inRange(round.trump, jsNoTrump, jsMaxColor)) return false;
    for (int w : round.trickWinner)
        if (!inRange(w, jsNoPlayer, jsMaxPlayer)) return false;
    for (const jsSuits& s : round.Suits) {
        if (s.numSuits > 4) return false;
        for (int i = 0; i < s.numSuits; i++)
            if (!isValidSuit(s.suits[i])) return false;
    }
    int owner[jsNumCards];
    for (int& o : owner) o = jsNoPlayer;
    for (jsPlayer p = 0; p < jsNumPlayers; p++) {
        // Zero cards stand for a hand that is not known; such a round can still be read.
        const int n = round.DealtHands[p].getNumCards();
        if (n != 0 && n != jsNumHandCards) return false;
        for (int c : round.DealtHands[p].cards) {
            if (c == jsNoCard) continue;
            if (!jsIsCard(c) || owner[c] != jsNoPlayer) return false;
            owner[c] = p;
        }
    }
    bool played[jsNumCards] = {};
    for (const jsTrick& t : round.tricks) {
        if (!t.isEmpty() && !jsIsPlayer(t.firstPlayer)) return false;
        for (jsPlayer p = 0; p < jsNumPlayers; p++) {
            const int c = t.cards[p];
            if (c == jsNoCard) continue;
            if (!jsIsCard(c) || played[c]) return false;
            played[c] = true;
            const bool known = round.DealtHands[p].getNumCards() > 0;
            // A known hand must hold the card itself. For an unknown hand it is enough that no
            // other seat was dealt the card.
            if (known ? owner[c] != p : owner[c] != jsNoPlayer) return false;
        }
    }
    return true;
}

} // namespace

bool MoRound::read(TextFileReader& reader) {
    init(jsNoPlayer);
    if (!reader.expectToken("{") || reader.eof()) return false;
    int numSuitBlocks = 0;
    int numTrickBlocks = 0;
    char token[TextFileReader::TOKEN_SIZE];
    bool ok = false;
    while (!reader.eof()) {
        reader.readToken(token);
        if (TextFileReader::tokenIs(token, "}")) {
            // Checked only at the closing brace, because the blocks may come in any order and the
            // tests compare hands with tricks.
            ok = isConsistent(*this);
            break;
        }
        bool good = true;
        if (TextFileReader::tokenIs(token, "DealtHands")) {
            good = readHands(DealtHands, reader);
        } else if (TextFileReader::tokenIs(token, "trump")) {
            good = reader.readInt(trump);
        } else if (TextFileReader::tokenIs(token, "Suits")) {
            // The count is tested before it serves as index, so a fifth block ends the reading
            // instead of writing past the array.
            good = numSuitBlocks < jsNumPlayers && Suits[numSuitBlocks].read(reader);
            numSuitBlocks++;
        } else if (TextFileReader::tokenIs(token, "Trick")) {
            good = numTrickBlocks < jsNumTricksPerRound && tricks[numTrickBlocks].read(reader);
            numTrickBlocks++;
        } else if (TextFileReader::tokenIs(token, "trickWinner")) {
            good = reader.readIntList(trickWinner, jsNumTricksPerRound);
        }
        if (!good) break;
    }
    if (!ok) {
        // Nothing half-read stays behind.
        init(jsNoPlayer);
        return false;
    }
    return true;
}

bool MoRound::fitsPlay(int numTricks, int numCards) const {
    if (!inRange(numTricks, 1, jsNumTricksPerRound) || !inRange(numCards, 0, jsNumCards))
        return false;
    const int current = numTricks - 1;
    // For 3 tricks and 10 cards, two tricks are full and the current one holds 10 - 8 = 2. For 13
    // cards it would be 5, which is refused.
    const int inCurrent = numCards - 4 * current;
    if (!inRange(inCurrent, 0, jsNumPlayers)) return false;
    for (int i = 0; i < jsNumTricksPerRound; i++) {
        const jsTrick& t = tricks[i];
        const int want = i < current ? jsNumPlayers : (i == current ? inCurrent : 0);
        if (t.getNumCards() != want) return false;
        if (want > 0) {
            if (!jsIsPlayer(t.firstPlayer)) return false;
            // Filled in play order from the leader.
            for (int k = 0; k < jsNumPlayers; k++)
                if ((t.cards[(t.firstPlayer + k) % jsNumPlayers] != jsNoCard) != (k < want))
                    return false;
        }
        // Earlier tricks must have a winner and incomplete ones must not. A full current trick may
        // be either, as it can still wait for endTrick.
        const bool closed = trickWinner[i] != jsNoPlayer;
        if (i < current && !closed) return false;
        if (want < jsNumPlayers && closed) return false;
    }
    const jsColor fixed = firstOffColour(tricks, current);
    if (fixed != jsNoColor) return trump == fixed;
    // The trump is set just before the card that fixes it is recorded.
    return trump == jsNoTrump || (inCurrent > 0 && inCurrent < jsNumPlayers);
}
