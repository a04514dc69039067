/*
 * Keeps the record of a whole game as an array of rounds with the teams' points, and both judges
 * and applies the moves made in it. Most moves come in pairs: a const test that changes nothing,
 * and a method that applies the move and at most asserts a few conditions, so callers ask first.
 * Moves act on the current round, the entry at numRounds - 1. Bookings keep a team's points equal
 * to pointsTotalGame of the current round, and startNewRound carries them over. Undo, redo and
 * truncate shift the end of the record, while write and read store and restore it.
 */
#include "jsGame.h"

#include "JassAssert.h"
#include "TextFileReader.h"
#include "TextFileWriter.h"

namespace {

// The six of colour 3: its holder opens the first round of the Schieber variant.
constexpr jsCard variantChooserCard = 27;

// True when the pair is the whole announcement. Such an announcement escapes the once-per-seat
// rule in canSuit and the waiting for a won trick in suit.
bool isLoneStoeck(const jsSuits& suits) {
    return suits.numSuits == 1 && jsIsCard(suits.suits[0].from) && suits.suits[0].length == 2;
}

// Also finds the pair when it is announced together with other Weis, so canSuit can refuse a
// second one in either form.
bool hasStoeckEntry(const jsSuits& suits) {
    for (int i = 0; i < suits.numSuits; i++)
        if (suits.suits[i].length == 2 && jsIsCard(suits.suits[i].from)) return true;
    return false;
}

// The answer of the read operations for a record without a round.
const jsRound& emptyRound() {
    // The callers get a reference, so the object must outlive the call. A static local is built
    // once, on first use.
    static const jsRound round;
    return round;
}

// A list that fails to convert is passed over.
void readIntsOrKeep(TextFileReader& reader, int* values, int n) {
    // The buffer sets the limit: n must not exceed jsMaxCoiffeurVariants. Reading goes into the
    // copy first, so a list that breaks off halfway leaves none of its numbers in values.
    int read[jsMaxCoiffeurVariants];
    for (int i = 0; i < n; i++) read[i] = values[i];
    if (reader.readIntList(read, n))
        for (int i = 0; i < n; i++) values[i] = read[i];
}

// Same scheme and same limit on n as readIntsOrKeep.
void readBoolsOrKeep(TextFileReader& reader, bool* values, int n) {
    bool read[jsMaxCoiffeurVariants];
    for (int i = 0; i < n; i++) read[i] = values[i];
    if (reader.readBoolList(read, n))
        for (int i = 0; i < n; i++) values[i] = read[i];
}

const jsTrick& emptyTrick() {
    static const jsTrick trick = [] {
        jsTrick t;
        t.clear();
        return t;
    }();
    return trick;
}

} // namespace

jsGame::jsGame() {
    clear();
}

// The round entries themselves are not wiped, only made unreachable by numRounds = 0. That is why
// newGame and startNewRound clear an entry before they use it.
void jsGame::clear() {
    rules.init();
    numRounds = 0;
    for (jsTeam t = 0; t < jsNumTeams; t++) {
        points[t] = 0;
        pendingPoints[t] = 0;
        for (int v = 0; v < jsMaxCoiffeurVariants; v++) {
            coiffeurPlayed[v][t] = false;
            coiffeurPoints[v][t] = 0;
        }
    }
}

void jsGame::newGame(jsPlayer firstPlayer) {
    JASS_ASSERT(jsIsPlayer(firstPlayer));
    clear();
    numRounds = 1;
    rounds[0].clear();
    rounds[0].pointsTotalGame[0] = rounds[0].pointsTotalGame[1] = 0;
    rounds[0].init(firstPlayer);
}

namespace {

// The current round has seen nothing but its deal and the trump choice.
bool isUntouched(const jsRound& round) {
    return round.numTricks <= 1 && round.sidiPasses == 0;
}

} // namespace

// An untouched round already counts as the new one, so the answer is true even when numRounds has
// reached jsMaxRounds. In Coiffeur two neighbouring seats are enough to test both teams: a round
// can follow as long as one of them has a variant left.
bool jsGame::canStartNewRound() const {
    if (!hasRound()) return false;
    const jsRound& round = getRound();
    if (isUntouched(round)) return true;
    if (numRounds >= jsMaxRounds || !jsIsPlayer(round.coiffeurFirstPlayer)) return false;
    if (rules.isCoiffeur()) {
        jsPlayer first = jsNextPlayer(round.coiffeurFirstPlayer);
        if (coiffeurFinished(first) && coiffeurFinished(jsNextPlayer(first))) return false;
    }
    return true;
}

// When the current round is untouched it is kept and no entry is added; only the pending Weis are
// dropped. Calling this twice in a row therefore opens one round, not two.
bool jsGame::startNewRound() {
    if (!hasRound()) return false;
    jsRound& current = getRound();
    if (!isUntouched(current)) {
        // A game never runs past jsMaxRounds: the referee ends it instead.
        if (numRounds >= jsMaxRounds || !jsIsPlayer(current.coiffeurFirstPlayer)) return false;
        // The turn is counted from coiffeurFirstPlayer and not from the first trick's leader,
        // because shifting in Coiffeur moves the leader but leaves coiffeurFirstPlayer alone. A
        // team that has used up its variants is skipped.
        jsPlayer first = jsNextPlayer(current.coiffeurFirstPlayer);
        if (rules.isCoiffeur() && coiffeurFinished(first)) {
            first = jsNextPlayer(first);
            JASS_ASSERT(!coiffeurFinished((jsPlayer)first));
        }
        jsRound& next = rounds[numRounds++];
        // The entry may hold an earlier game's data, so it is cleared before the totals are
        // carried over. The totals must start at points, or the assertion at the end of endTrick
        // fails in the new round.
        next.clear();
        next.pointsTotalGame[0] = points[0];
        next.pointsTotalGame[1] = points[1];
        next.init(first);
    }
    // Weis that wait for a won trick do not survive the round: a team that won no trick to release
    // them loses them here.
    pendingPoints[0] = pendingPoints[1] = 0;
    return true;
}

// Variants are recorded per team, so both partners get the same answer.
bool jsGame::coiffeurFinished(jsPlayer player) const {
    JASS_ASSERT(jsIsPlayer(player));
    const int variants = coiffeurVariants();
    const jsTeam team = jsTeamOf(player);
    for (int v = 0; v < variants; v++)
        if (!coiffeurPlayed[v][team]) return false;
    return true;
}

int jsGame::coiffeurVariants() const {
    return rules.coiffeurVariants();
}

// The writable form insists on an existing round, while the const form below answers with an empty
// one. Code that changes the record must check hasRound first.
jsRound& jsGame::getRound() {
    JASS_ASSERT(numRounds > 0 && numRounds <= jsMaxRounds);
    return rounds[numRounds - 1];
}

const jsRound& jsGame::getRound() const {
    if (numRounds <= 0 || numRounds > jsMaxRounds) return emptyRound();
    return rounds[numRounds - 1];
}

jsRound& jsGame::getRound(int i) {
    // The index is checked against the capacity, not against numRounds, so an entry past the
    // current round can be reached and may hold old data.
    JASS_ASSERT(i >= 0 && i < jsMaxRounds);
    return rounds[i];
}

const jsRound& jsGame::getRound(int i) const {
    JASS_ASSERT(i >= 0 && i < jsMaxRounds);
    return rounds[i];
}

const jsTrick& jsGame::getTrick() const {
    const jsRound& round = getRound();
    if (round.numTricks <= 0) return emptyTrick();
    return round.tricks[round.numTricks - 1];
}

jsPlayer jsGame::getPlayer() const {
    const jsRound& round = getRound();
    if (round.numTricks <= 0) return jsNoPlayer;
    return round.getCurrentPlayer();
}

bool jsGame::canStartNewTrick() const {
    return hasRound() && getRound().canStartNewTrick();
}

void jsGame::startNewTrick() {
    getRound().startNewTrick();
}

// A hand can be dealt only before the first card of the round. It must be full, without
// duplicates, and share no card with the other seats' dealt hands. The seat's own earlier hand is
// not compared, so dealing to the same seat again is allowed.
bool jsGame::canDeal(jsPlayer player, const jsHand& hand) const {
    if (!hasRound() || !jsIsPlayer(player)) return false;
    const jsRound& round = getRound();
    if (round.numPlayed != 0 || round.numTricks != 1 || !round.tricks[0].isEmpty()) return false;
    bool mine[jsNumCards] = {};
    int n = 0;
    for (int c : hand.cards) {
        // Empty slots are skipped here and show up as a wrong count below.
        if (c == jsNoCard) continue;
        if (!jsIsCard(c) || mine[c]) return false;
        mine[c] = true;
        n++;
    }
    if (n != jsNumHandCards) return false;
    for (jsPlayer p = 0; p < jsNumPlayers; p++) {
        if (p == player) continue;
        for (int c : round.DealtHands[p].cards)
            if (c != jsNoCard && mine[c]) return false;
    }
    return true;
}

void jsGame::deal(jsPlayer player, const jsHand& hand) {
    JASS_ASSERT(jsIsPlayer(player));
    jsRound& round = getRound();
    // DealtHands keeps the hand as dealt, while Hands loses each card in playCard. canPlayCard
    // needs both: the first tells whether the hand is known, the second what is left of it.
    round.DealtHands[player] = hand;
    round.Hands[player] = hand;
    // The holder of card 27 chooses the first round's trump and leads; later
    // rounds go round the table from that seat.
    if (rules.isSchieberVariant() && numRounds == 1 && !round.shifted &&
        hand.containsCard(variantChooserCard))
        round.coiffeurFirstPlayer = round.tricks[0].firstPlayer = player;
}

bool jsGame::canSetTrump(jsPlayer player, jsTrump trump, int variant, int points) const {
    if (!hasRound() || !jsIsPlayer(player)) return false;
    const jsRound& round = getRound();
    // Sidi is decided before the test for an existing trump, since there the choice is a call with
    // points that the round judges itself. The points argument matters in this branch alone.
    if (rules.isSidi()) return round.isValidSidiCall(player, points, trump);
    if (round.trump != jsNoTrump || round.numPlayed != 0 || round.numTricks != 1) return false;
    if (trump < jsMinTrump || trump > jsMaxTrumpPlus) return false;
    if (rules.isCoiffeur()) return variant >= 0 && variant < coiffeurVariants();
    return true;
}

void jsGame::setTrump(jsPlayer player, jsTrump trump, int variant, int points) {
    JASS_ASSERT(jsIsPlayer(player));
    jsRound& round = getRound();
    if (rules.isSidi()) {
        round.notifySidiCall(player, points, trump);
        return;
    }
    JASS_ASSERT(round.numTricks > 0);
    // Without a shift, whoever names trump also leads and becomes the seat from which the next
    // round's turn is counted. After a shift that seat is already fixed by shift, so the choice
    // must not move it.
    if (rules.isSchieberVariant() && !round.shifted)
        round.coiffeurFirstPlayer = round.tricks[0].firstPlayer = player;
    round.trump = trump;
    if (rules.isCoiffeur()) {
        JASS_ASSERT(variant >= 0 && variant < coiffeurVariants());
        round.coiffeurVariant = variant;
        // The variant is used up as soon as it is chosen, before any trick is won; its points
        // follow in endTrick.
        coiffeurPlayed[variant][jsTeamOf(player)] = true;
    }
}

namespace {

// The seat after `from` whose team has variants left; jsNoPlayer when none.
jsPlayer nextCoiffeurChooser(const jsGame& game, jsPlayer from) {
    // The search starts at the neighbour. If that seat's team has played all its variants, the
    // search goes on to the seat after it, so a shift can land on the partner.
    jsPlayer p = from;
    for (int i = 0; i < jsNumPlayers; i++) {
        p = jsNextPlayer(p);
        if (!game.coiffeurFinished(p)) return p;
    }
    return jsNoPlayer;
}

} // namespace

bool jsGame::canShift(jsPlayer player) const {
    if (!hasRound() || !jsIsPlayer(player)) return false;
    const jsRound& round = getRound();
    if (round.trump != jsNoTrump || round.numPlayed != 0 || round.numTricks != 1) return false;
    if (rules.isSidi()) return false;
    if (rules.isCoiffeur()) {
        // Only the seat now due to choose may shift. Once barrel is set, the choice has gone round
        // to the seat that began, and that seat must choose.
        if (player != round.tricks[0].firstPlayer || round.barrel) return false;
        const jsPlayer next = nextCoiffeurChooser(*this, player);
        return next != jsNoPlayer && next != player;
    }
    // Outside Coiffeur a round can be shifted once.
    return !round.shifted;
}

void jsGame::shift(jsPlayer player) {
    JASS_ASSERT(jsIsPlayer(player));
    jsRound& round = getRound();
    JASS_ASSERT(round.numTricks > 0);
    if (rules.isCoiffeur()) {
        // Only the first trick's leader moves on. coiffeurFirstPlayer stays as the mark of where
        // the choice began, so reaching it again sets barrel and ends the shifting.
        const jsPlayer next = nextCoiffeurChooser(*this, round.tricks[0].firstPlayer);
        JASS_ASSERT(next != jsNoPlayer);
        round.tricks[0].firstPlayer = next;
        round.barrel = next == round.coiffeurFirstPlayer;
        return;
    }
    round.shifted = true;
    // The seat that shifts keeps the lead, whoever names trump afterwards.
    if (rules.isSchieberVariant()) round.coiffeurFirstPlayer = round.tricks[0].firstPlayer = player;
}

// Tests that a trick is open, that trump stands, that the seat has not yet played to the trick and
// that the card can be its own. Turn order and following suit are not part of this test.
bool jsGame::canPlayCard(jsPlayer player, jsCard card) const {
    if (!hasRound() || !jsIsPlayer(player) || !jsIsCard(card)) return false;
    const jsRound& round = getRound();
    if (round.numTricks <= 0 || round.numPlayed >= jsNumCards || round.trump == jsNoTrump)
        return false;
    if (rules.isCoiffeur() && round.coiffeurVariant < 0) return false;
    const jsTrick& trick = round.tricks[round.numTricks - 1];
    if (!jsIsPlayer(trick.firstPlayer) || trick.cards[player] != jsNoCard) return false;
    // The dealt hand is asked first because Hands runs empty during play: an empty Hands entry
    // alone would not tell a played-out hand from an unknown one.
    if (round.DealtHands[player].getNumCards() > 0) return round.Hands[player].containsCard(card);
    // A hand this record does not know: the card must still be out.
    for (jsPlayer p = 0; p < jsNumPlayers; p++)
        if (round.Hands[p].containsCard(card) || round.DealtHands[p].containsCard(card))
            return false;
    for (int i = 0; i < round.numTricks; i++)
        for (int c : round.tricks[i].cards)
            if (c == card) return false;
    return true;
}

// Fills the seat's place in the open trick and counts the card. Naming the winner and opening the
// next trick are left to endTrick and startNewTrick.
void jsGame::playCard(jsPlayer player, jsCard card) {
    JASS_ASSERT(jsIsPlayer(player));
    jsRound& round = getRound();
    JASS_ASSERT(round.numTricks > 0);
    jsTrick& trick = round.tricks[round.numTricks - 1];
    JASS_ASSERT(trick.cards[player] == jsNoCard);
    trick.cards[player] = card;
    round.Hands[player].removeCard(card);
    round.numPlayed++;
}

bool jsGame::canSuit(jsPlayer player, const jsSuits& suits) const {
    if (!hasRound() || !jsIsPlayer(player)) return false;
    if (suits.numSuits < 1 || suits.numSuits > 4) return false;
    for (int i = 0; i < suits.numSuits; i++)
        if (!isValidSuit(suits.suits[i])) return false;
    const jsRound& round = getRound();
    if (round.trump == jsNoTrump || round.numTricks <= 0) return false;
    // Each seat shows its Weis once, and the Stöck is booked once a round.
    if (!isLoneStoeck(suits) && round.Suits[player].numSuits > 0) return false;
    // The Stöck counts as announced when stoeckPlayer is set or when it is among the Weis of some
    // seat, the asking one included.
    if (hasStoeckEntry(suits)) {
        if (round.stoeckPlayer != jsNoPlayer) return false;
        for (const jsSuits& s : round.Suits)
            if (hasStoeckEntry(s)) return false;
    }
    return true;
}

void jsGame::suit(jsPlayer player, const jsSuits& suits) {
    JASS_ASSERT(jsIsPlayer(player));
    JASS_ASSERT(0 <= suits.numSuits && suits.numSuits <= 4);
    for (int i = 0; i < suits.numSuits; i++) {
        const jsSuit& s = suits.suits[i];
        JASS_ASSERT(-1 <= s.from && s.from <= 35);
        JASS_ASSERT(0 <= s.length && s.length <= 9);
        JASS_ASSERT(-1 <= s.fourOf && s.fourOf <= 8);
    }
    jsRound& round = getRound();
    const int factor = round.trump == jsNoTrump ? 1 : rules.trumpFactor[round.trump];
    int value = sumSuitValues(suits, rules) * factor;
    const jsTeam team = jsTeamOf(player);
    // In the Schieber variant these Weis are held back until the team wins a trick, and the Stöck
    // alone is booked at once. For example, Weis worth 50 with factor 2 give 100: pendingPoints
    // grows by 100, value becomes 0 and points stays as it was.
    if (rules.isSchieberVariant() && !isLoneStoeck(suits)) {
        pendingPoints[team] += value;
        value = 0;
    }
    points[team] += value;
    round.addSuits(player, suits, value);
}

bool jsGame::canEndTrick() const {
    if (!hasRound()) return false;
    const jsRound& round = getRound();
    if (round.numTricks <= 0 || round.trump == jsNoTrump) return false;
    if (rules.isCoiffeur() && round.coiffeurVariant < 0) return false;
    // An entered winner means the trick was already ended, so it cannot be booked twice.
    return round.tricks[round.numTricks - 1].isComplete() &&
           round.trickWinner[round.numTricks - 1] == jsNoPlayer;
}

// Names the winner of the complete current trick and returns its value. With book false the winner
// is still stored but no points are added.
int jsGame::endTrick(bool book) {
    jsRound& round = getRound();
    JASS_ASSERT(round.numTricks > 0);
    const int index = round.numTricks - 1;
    const jsTrick& trick = round.tricks[index];
    JASS_ASSERT(trick.isComplete());
    const jsPlayer winner = getWinner(trick, round.trump, index);
    round.trickWinner[index] = winner;
    const jsTeam team = jsTeamOf(winner);

    int factor = 1;
    // In Coiffeur the factor comes from the variant's place, not from the trump: variant 0 counts
    // once, variant 7 eight times.
    if (rules.isCoiffeur())
        factor = round.coiffeurVariant + 1;
    else if (round.trump != jsNoTrump)
        factor = rules.trumpFactor[round.trump];

    const bool last = round.numTricks >= jsNumTricksPerRound;
    // A match can be known only at the last trick, when one team has won every trick of the round.
    const bool match = last && round.numTricksOfTeam(team) == jsNumTricksPerRound;
    const int result = jsTrickValue(rules, trick.getPoints(round.trump), last, match) * factor;
    if (!book) return result;

    const int variant = round.coiffeurVariant;
    // The table per variant is credited only when the first player's team wins the trick. The
    // opponents' tricks still count in the totals below.
    if (rules.isCoiffeur() && variant >= 0 && variant < jsMaxCoiffeurVariants &&
        team == jsTeamOf(round.getFirstPlayer()))
        coiffeurPoints[variant][team] += result;
    points[team] += result;
    round.pointsRound[team] += result;
    round.pointsTotalGame[team] += result;
    // The Sidi contract is a number of card points: the test undoes the factor.
    if (rules.isSidi() && round.numTricks >= jsNumTricksPerRound) round.settleSidi(points, factor);
    // Under the Dornetta order the Weis come after the first trick's points,
    // so the first trick does not yet carry them.
    const bool weisAfterTrick = !rules.velmora && round.numTricks == 1;
    // Only the winner of this trick gets its held Weis; the other team's stay pending. With 100
    // pending and weisAfterTrick true, winning the first trick books nothing extra, and the next
    // trick the team wins adds the 100.
    if (pendingPoints[team] > 0 && !weisAfterTrick) {
        points[team] += pendingPoints[team];
        round.pointsTotalGame[team] += pendingPoints[team];
        pendingPoints[team] = 0;
    }
    // Whatever changes points must change the round's total as well, or this fails at the team's
    // next won trick.
    JASS_ASSERT(round.pointsTotalGame[team] == points[team]);
    return result;
}

std::unique_ptr<Game> jsGame::clone() const {
    return std::make_unique<jsGame>(*this);
}

// Cuts the record so that it ends before the given card of the given trick. A card of jsNumPlayers
// keeps the whole trick. If the trick or card is out of range, the later rounds are still dropped
// but the round itself stays whole.
void jsGame::truncate(const GamePosition& position) {
    if (position.round < 0 || position.round >= numRounds) return;
    numRounds = position.round + 1;
    jsRound& round = rounds[position.round];
    const int t = position.trick;
    const int card = position.card;
    if (t < 0 || t >= round.numTricks || t >= jsNumTricksPerRound) return;
    if (card < 0 || card > jsNumPlayers) return;
    // A cut before the first card also takes back the trump choice and the shift.
    if (t == 0 && card == 0) {
        round.trump = jsNoTrump;
        round.shifted = false;
    }
    // Trick 2 and card 3 give 4 * 2 + 3 = 11 cards played and 3 tricks.
    round.numPlayed = 4 * t + card;
    round.numTricks = t + 1;
    // With firstPlayer 2 and card 1, seats 3, 0 and 1 are emptied and seat 2 keeps its card.
    jsTrick& trick = round.tricks[t];
    // Every card from the cut onwards goes, not only the one at the cut.
    if (jsIsPlayer(trick.firstPlayer))
        for (int k = card; k < jsNumPlayers; k++)
            trick.cards[(trick.firstPlayer + k) % jsNumPlayers] = jsNoCard;
    for (int i = t + 1; i < jsNumTricksPerRound; i++) round.tricks[i].clear();
}

jsHand jsGame::getHand(jsPlayer player) const {
    if (!hasRound() || !jsIsPlayer(player)) {
        jsHand empty;
        empty.clear();
        return empty;
    }
    return getRound().Hands[player];
}

int jsGame::getNumCardsPlayed() const {
    return getRound().numPlayed;
}

int jsGame::getNumTricks() const {
    return getRound().numTricks;
}

// Takes back one card. In a round without cards it clears the trump choice and goes on to the last
// card of the round before; in the first round it then returns false, although the trump choice is
// gone.
bool jsGame::undo() {
    if (numRounds <= 0) return false;
    jsRound* round = &rounds[numRounds - 1];
    if (round->numPlayed <= 0) {
        round->trump = jsNoTrump;
        round->shifted = false;
        if (numRounds == 1) return false;
        numRounds--;
        round = &rounds[numRounds - 1];
        // The earlier round is taken as full, so the step below removes its last card.
        round->numPlayed = jsNumCards;
    }
    // From 36 cards n becomes 35, which gives 9 tricks, index 8 and the fourth seat after the
    // lead. A next trick that was opened but is still empty falls away through numTricks.
    const int n = --round->numPlayed;
    round->numTricks = n / 4 + 1;
    jsTrick& trick = round->tricks[n / 4];
    if (jsIsPlayer(trick.firstPlayer))
        trick.cards[(trick.firstPlayer + n % 4) % jsNumPlayers] = jsNoCard;
    // Without a card the round stands before its trump choice, as a record cut there does.
    if (n == 0) {
        round->trump = jsNoTrump;
        round->shifted = false;
    }
    return true;
}

namespace {

// One number that orders two records by progress. With 36 cards a round, 5 cards into round 2 give
// 72 + 5 = 77. A full round 1 and an empty round 2 both give 72 and count as the same place.
int recordPosition(const Game& game) {
    return jsNumCards * game.getNumRounds() + game.getNumCardsPlayed();
}

} // namespace

// Copies the next card from a longer record of the same kind and returns false when there is none.
// The earlier cards of the two records are not compared, so the caller must pass a record that
// this one is a beginning of.
bool jsGame::redo(const Game& other) {
    const jsGame* o = dynamic_cast<const jsGame*>(&other);
    if (!o || !hasRound() || recordPosition(*this) >= recordPosition(*o)) return false;
    if (getRound().numPlayed >= jsNumCards) {
        if (numRounds >= o->numRounds || numRounds >= jsMaxRounds) return false;
        numRounds++;
        getRound().numPlayed = 0;
    }
    jsRound& round = getRound();
    const jsRound& from = o->rounds[numRounds - 1];
    const int n = round.numPlayed;
    const int t = n / 4;
    if (n < 0 || t >= from.numTricks) return false;
    const jsTrick& source = from.tricks[t];
    if (!jsIsPlayer(source.firstPlayer)) return false;
    const jsPlayer seat = (source.firstPlayer + n % 4) % jsNumPlayers;
    if (source.cards[seat] == jsNoCard) return false;

    // Undo clears trump and shift on reaching the start of a round, so they come back with the
    // first card.
    if (round.trump == jsNoTrump) {
        round.trump = from.trump;
        round.shifted = from.shifted;
    }
    // The Weis are taken over during the first four cards, those of the first trick.
    if (n <= 3)
        for (jsPlayer p = 0; p < jsNumPlayers; p++) round.Suits[p] = from.Suits[p];
    round.tricks[t].firstPlayer = source.firstPlayer;
    round.tricks[t].cards[seat] = source.cards[seat];
    round.numTricks = t + 1;
    round.numPlayed++;
    // A complete trick opens the next one, as in play and as undo leaves it.
    if (round.numPlayed % 4 == 0 && round.numTricks < jsNumTricksPerRound &&
        t + 1 < from.numTricks) {
        round.tricks[t + 1].firstPlayer = from.tricks[t + 1].firstPlayer;
        round.numTricks = t + 2;
    }
    // After the last card the record moves on to the next round if the other one has it.
    // recordPosition stays the same, as 36 + 36 equals 72 + 0.
    if (round.numPlayed == jsNumCards && o->numRounds > numRounds && numRounds < jsMaxRounds) {
        numRounds++;
        getRound().numPlayed = 0;
    }
    return true;
}

// Copies cards until it is seat 0's turn, but never past the end of the current trick. It may copy
// no card at all and still set the trump and the trick's leader.
void jsGame::redoToPlayer0(const Game& other) {
    const jsGame* o = dynamic_cast<const jsGame*>(&other);
    if (!o || !hasRound() || recordPosition(*this) >= recordPosition(*o)) return;
    if (getRound().numPlayed >= jsNumCards) {
        if (numRounds >= o->numRounds || numRounds >= jsMaxRounds) return;
        numRounds++;
        jsRound& next = getRound();
        next.numPlayed = 0;
        for (jsPlayer p = 0; p < jsNumPlayers; p++)
            next.DealtHands[p] = o->rounds[numRounds - 1].DealtHands[p];
    }
    jsRound& round = getRound();
    const jsRound& from = o->rounds[numRounds - 1];
    const int t = round.numPlayed / 4;
    if (round.numPlayed < 0 || t >= from.numTricks) return;
    const jsTrick& source = from.tricks[t];
    round.trump = from.trump;
    round.shifted = from.shifted;
    round.tricks[t].firstPlayer = source.firstPlayer;
    round.numTricks = t + 1;
    if (round.numPlayed <= 3)
        for (jsPlayer p = 0; p < jsNumPlayers; p++) round.Suits[p] = from.Suits[p];
    if (!jsIsPlayer(source.firstPlayer)) return;
    // With firstPlayer 2 and 4 cards played, seats 2 and 3 are copied and the loop stops at seat 0
    // with 6 played. If seat 0 has already played to this trick, the seats after it are copied up
    // to the trick's end.
    for (int k = round.numPlayed % 4; k < jsNumPlayers; k++) {
        const jsPlayer seat = (source.firstPlayer + k) % jsNumPlayers;
        if (seat == 0 || source.cards[seat] == jsNoCard) break;
        round.tricks[t].cards[seat] = source.cards[seat];
        round.numPlayed++;
    }
}

void jsGame::write(TextFileWriter& writer, int indent) const {
    writer.beginBlock("SchieberGame", indent);
    const int in = indent + 1;
    rules.write(writer, in);
    for (int i = 0; i < numRounds; i++) rounds[i].write(writer, in);
    writer.writeIntListEntry("points", points, jsNumTeams, in);
    // The members are indexed by variant and then team, but the text holds one list per team, so
    // the indices are swapped here and swapped back in read.
    bool played[jsNumTeams][jsMaxCoiffeurVariants];
    int made[jsNumTeams][jsMaxCoiffeurVariants];
    for (int v = 0; v < jsMaxCoiffeurVariants; v++)
        for (jsTeam t = 0; t < jsNumTeams; t++) {
            played[t][v] = coiffeurPlayed[v][t];
            made[t][v] = coiffeurPoints[v][t];
        }
    writer.writeBoolListEntry("coiffeurPlayed0", played[0], jsMaxCoiffeurVariants, in);
    writer.writeBoolListEntry("coiffeurPlayed1", played[1], jsMaxCoiffeurVariants, in);
    writer.writeIntListEntry("coiffeurPoints0", made[0], jsMaxCoiffeurVariants, in);
    writer.writeIntListEntry("coiffeurPoints1", made[1], jsMaxCoiffeurVariants, in);
    writer.endBlock(indent);
}

// Expects the reader just before the opening brace, with the block name already consumed. On
// failure the game is left cleared, not half filled.
bool jsGame::read(TextFileReader& reader) {
    clear();
    if (!reader.expectToken("{") || reader.eof()) return false;
    // Zeros stand for a list that is absent or does not convert.
    bool played[jsNumTeams][jsMaxCoiffeurVariants] = {};
    int made[jsNumTeams][jsMaxCoiffeurVariants] = {};
    char token[TextFileReader::TOKEN_SIZE];
    bool ok = false;
    while (!reader.eof()) {
        reader.readToken(token);
        if (TextFileReader::tokenIs(token, "}")) {
            // Only the closing brace makes the reading a success; a text that ends early leaves ok
            // false. Unknown tokens are passed over.
            ok = true;
            break;
        }
        if (TextFileReader::tokenIs(token, "Rules")) {
            if (!rules.read(reader) || !rules.validateAndNormalise()) break;
        } else if (TextFileReader::tokenIs(token, "Round")) {
            if (numRounds >= jsMaxRounds) break;
            jsRound& round = rounds[numRounds];
            round.pointsTotalGame[0] = round.pointsTotalGame[1] = 0;
            // The round is counted only after it was read in full, so numRounds never covers a
            // failed one.
            if (!round.read(reader)) break;
            numRounds++;
        } else if (TextFileReader::tokenIs(token, "points")) {
            readIntsOrKeep(reader, points, jsNumTeams);
        } else if (TextFileReader::tokenIs(token, "coiffeurPlayed0")) {
            readBoolsOrKeep(reader, played[0], jsMaxCoiffeurVariants);
        } else if (TextFileReader::tokenIs(token, "coiffeurPlayed1")) {
            readBoolsOrKeep(reader, played[1], jsMaxCoiffeurVariants);
        } else if (TextFileReader::tokenIs(token, "coiffeurPoints0")) {
            readIntsOrKeep(reader, made[0], jsMaxCoiffeurVariants);
        } else if (TextFileReader::tokenIs(token, "coiffeurPoints1")) {
            readIntsOrKeep(reader, made[1], jsMaxCoiffeurVariants);
        }
    }
    // The check needs the rules and rounds together, and the entries can come in any order, so it
    // waits until the block is complete.
    ok = ok && isConsistent();
    if (!ok) {
        clear();
        return false;
    }
    for (int v = 0; v < jsMaxCoiffeurVariants; v++)
        for (jsTeam t = 0; t < jsNumTeams; t++) {
            coiffeurPlayed[v][t] = played[t][v];
            coiffeurPoints[v][t] = made[t][v];
        }
    if (hasRound()) {
        // The current round carries the game's points, as after every booking.
        getRound().pointsTotalGame[0] = points[0];
        getRound().pointsTotalGame[1] = points[1];
    }
    return true;
}

bool jsGame::isConsistent() const {
    // Outside Coiffeur the limit is 0, so a round that names any variant is refused. A negative
    // variant, meaning none chosen, passes under all rules.
    const int variants = rules.isCoiffeur() ? coiffeurVariants() : 0;
    for (int i = 0; i < numRounds; i++) {
        const jsRound& round = rounds[i];
        // Only the last round may have been saved while dealing.
        if (i + 1 < numRounds)
            for (const jsHand& hand : round.DealtHands)
                if (hand.getNumCards() != jsNumHandCards) return false;
        if (round.coiffeurVariant >= variants) return false;
    }
    return true;
}
