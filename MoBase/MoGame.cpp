/*
 * Keeps the record of a game and moves it forward: hands are dealt, cards go into the open trick,
 * endTrick closes it and books its points, and startNewTrick or startNewRound opens the next.
 * Hands, counts and point columns depend on each other, so the order of calls matters, and the
 * can... checks tell whether a step fits. Until the trump is known, trick points stay in the round
 * columns; setTrump values them again and carries them to the game columns. undo and truncate cut
 * the tricks and derive the hands from the deal, while redo copies steps from a longer record.
 */
#include "MoGame.h"

#include "JassAssert.h"
#include "TextFileReader.h"
#include "TextFileWriter.h"
#include "jsRules.h"

namespace {

// The answer of the read operations for a record without a round.
const MoRound& emptyRound() {
    // Static, because callers receive a reference that must outlive the call.
    static const MoRound round;
    return round;
}

const jsTrick& emptyTrick() {
    static const jsTrick trick = [] {
        jsTrick t;
        t.clear();
        return t;
    }();
    return trick;
}

jsHand emptyHand() {
    jsHand h;
    h.clear();
    return h;
}

void zero(int (&values)[jsNumPlayers]) {
    for (int& v : values) v = 0;
}

// An entry of length two that starts at a real card. suitPriority ranks rows only from three cards
// up, so such an entry never competes for the best Weis, and canSuit keeps it out of a normal
// announcement.
bool isStoeckEntry(const jsSuit& s) {
    return s.length == 2 && jsIsCard(s.from);
}

// Orders two records by progress. Round 2 with 5 cards gives 36 * 2 + 5 = 77. A finished round 1
// (36 + 36) and a freshly opened round 2 (72 + 0) are equal, so redo sees nothing to copy when the
// other record has only opened its next round.
int recordPosition(const Game& game) {
    return jsNumCards * game.getNumRounds() + game.getNumCardsPlayed();
}

} // namespace

MoGame::MoGame() {
    clear();
}

// Only slot 0 is initialised here; a later slot is initialised when startNewRound reaches it. The
// first round exists at once, so startNewRound has to tell this unused round from a played one.
void MoGame::newGame(const MoRules& r, jsPlayer firstPlayer) {
    rules = r;
    zero(pointsPlayed);
    zero(pointsSuited);
    zero(pointsTableSuited);
    zero(pointsTotal);
    zero(pointsPlayedRound);
    zero(pointsSuitedRound);
    zero(pointsTableSuitedRound);
    clearHands(hands);
    numRounds = 1;
    roundIndex = 0;
    numCardsPlayed = 0;
    numTricks = 1;
    rounds[0].init(firstPlayer);
}

// The cleared record still has one round, so hasRound() stays true afterwards.
void MoGame::clear() {
    newGame(MoRules(), jsNoPlayer);
}

// A new slot is needed only if the current round has got beyond its first trick. With numTricks
// below 2 the same slot is used again, which is why that case passes even in the last slot.
bool MoGame::canStartNewRound() const {
    if (!hasRound() || numRounds > jsMaxRounds) return false;
    if (numCardsPlayed != 0 && numCardsPlayed != jsNumCards) return false;
    // The round array never wraps: past the last slot the game must end.
    return numTricks < 2 || numRounds < jsMaxRounds;
}

bool MoGame::startNewRound() {
    if (!canStartNewRound()) return false;
    clearHands(hands);
    JASS_ASSERT(numRounds > 0);
    // Read before init runs, since the branch for an unused round initialises the very slot the
    // leader comes from.
    const jsPlayer leader = getRound().getFirstPlayer();
    if (numTricks >= 2) {
        numRounds++;
        roundIndex = numRounds - 1;
        rounds[roundIndex].init(jsNextPlayer(leader));
    } else {
        // The round made by newGame serves; a deal it may have seen is dropped
        // with the hands.
        rounds[roundIndex].init(leader);
    }
    numCardsPlayed = 0;
    numTricks = 1;
    // Only the round columns restart; the game columns run on over all rounds.
    zero(pointsPlayedRound);
    zero(pointsSuitedRound);
    zero(pointsTableSuitedRound);
    return true;
}

bool MoGame::canSetHand(jsPlayer player, const jsHand& hand) const {
    if (!hasRound() || !jsIsPlayer(player)) return false;
    const MoRound& round = getRound();
    if (numCardsPlayed != 0 || numTricks != 1 || !round.tricks[0].isEmpty()) return false;
    // Marks the cards of the new hand by card number. The same marks find a card that appears
    // twice and, below, a card already dealt to another seat.
    bool mine[jsNumCards] = {};
    int n = 0;
    for (int c : hand.cards) {
        if (c == jsNoCard) continue;
        // The range test has to come first, because the card is used as an index right after it.
        if (!jsIsCard(c) || mine[c]) return false;
        mine[c] = true;
        n++;
    }
    if (n != jsNumHandCards) return false;
    for (jsPlayer p = 0; p < jsNumPlayers; p++) {
        // The seat's own earlier deal is skipped, so a hand may be set again before the first
        // card.
        if (p == player) continue;
        for (int c : round.DealtHands[p].cards)
            if (c != jsNoCard && mine[c]) return false;
    }
    return true;
}

// Dealt and current hand must start out equal: rebuildHands and isConsistent both treat the
// current hand as the dealt one less the cards played.
void MoGame::setHand(jsPlayer player, const jsHand& hand) {
    JASS_ASSERT(jsIsPlayer(player));
    getRound().setDealtHand(player, hand);
    hands[player] = hand;
}

bool MoGame::canSetTrump(jsColor color) const {
    if (!hasRound() || !inRange(color, jsMinColor, jsMaxColor)) return false;
    if (getRound().trump != jsNoTrump) return false;
    const int inTrick = getTrick().getNumCards();
    // One to three cards: with none there is no lead to depart from, and with four the trick is
    // already over.
    return inTrick > 0 && inTrick < jsNumPlayers;
}

// Must run once per round and before the card that fixes the trump is played. If that card is the
// fourth of the trick, playing it first would leave four cards there and canSetTrump would refuse.
void MoGame::setTrump(jsColor color) {
    JASS_ASSERT(inRange(color, jsMinColor, jsMaxColor));
    MoRound& round = getRound();
    JASS_ASSERT(round.trump == jsNoTrump);
    round.trump = color;
    // The tricks taken so far went to the round columns only; value them now
    // under the trump (no last-trick bonus can be among them).
    zero(pointsPlayedRound);
    // The open trick is left out, as endTrick will book it under the new trump. With numTricks at
    // 3 the loop values tricks 0 and 1.
    for (int k = 0; k < numTricks - 1; k++) {
        const jsPlayer winner = round.trickWinner[k];
        if (jsIsPlayer(winner)) pointsPlayedRound[winner] += round.tricks[k].getPoints(color);
    }
    // The game columns have seen none of these tricks, because endTrick holds them back while
    // there is no trump. The seats' own Weis is missing here on purpose: suit books it in the game
    // columns straight away.
    for (jsPlayer p = 0; p < jsNumPlayers; p++) {
        pointsPlayed[p] += pointsPlayedRound[p];
        pointsTableSuited[p] += pointsTableSuitedRound[p];
        pointsTotal[p] += pointsPlayedRound[p] + pointsTableSuitedRound[p];
    }
}

// Compares each entry with what getSuits finds in the hand. An empty list passes, so a caller that
// needs at least one entry has to check that itself, as canSuit does.
bool handOffersSuits(const jsHand& hand, const jsSuits& suits, const SuitRules& rules) {
    if (suits.numSuits < 0 || suits.numSuits > 4) return false;
    jsSuits offered;
    getSuits(hand, offered, jsNoTrump, rules);
    for (int i = 0; i < suits.numSuits; i++) {
        const jsSuit& s = suits.suits[i];
        bool found = false;
        for (int j = 0; j < offered.numSuits && !found; j++) found = offered.suits[j] == s;
        if (!found) return false;
        // Comparing with the earlier entries is enough to find a repeated one, which would
        // otherwise be paid twice.
        for (int j = 0; j < i; j++)
            if (suits.suits[j] == s) return false;
    }
    return true;
}

bool MoGame::holdsSuits(jsPlayer player, const jsSuits& suits) const {
    if (!hasRound() || !jsIsPlayer(player)) return false;
    // The dealt hand is used, not the current one, because a seat may have played a card of its
    // Weis already in the first trick.
    const jsHand& dealt = getRound().DealtHands[player];
    if (dealt.getNumCards() != jsNumHandCards) return false;
    return handOffersSuits(dealt, suits, rules);
}

// Splits into two cases with different timing: the lone Stöck, which needs a colour trump, and
// other Weis, which belongs to the first trick. With an unknown hand only the form and the moment
// can be checked.
bool MoGame::canSuit(jsPlayer player, const jsSuits& suits) const {
    if (!hasRound() || !jsIsPlayer(player)) return false;
    if (suits.numSuits < 1 || suits.numSuits > 4) return false;
    for (int i = 0; i < suits.numSuits; i++)
        if (!isValidSuit(suits.suits[i])) return false;
    const MoRound& round = getRound();
    const bool known = round.DealtHands[player].getNumCards() == jsNumHandCards;

    if (isLoneStoeckEntry(suits)) {
        const jsTrump trump = round.trump;
        if (!jsIsColorTrump(trump) || suits.suits[0].from != jsCardOf(trump, jsKing)) return false;
        if (!known) return true;
        // Booked as the second of the pair is played: one still held, the
        // other played after the seat was dealt both.
        const jsCard ober = jsCardOf(trump, jsOber);
        const jsCard king = jsCardOf(trump, jsKing);
        const jsHand& dealt = round.DealtHands[player];
        if (!dealt.containsCard(ober) || !dealt.containsCard(king)) return false;
        // Exactly one of the two may still be held. With the Ober played and the King in hand this
        // is true; with both held or both gone it is false.
        return hands[player].containsCard(ober) != hands[player].containsCard(king);
    }

    // The best Weis is booked once, in the first trick.
    if (numTricks != 1 || numCardsPlayed > 3) return false;
    for (const jsSuits& s : round.Suits)
        if (s.numSuits > 0) return false;
    // A Stöck inside a longer list is refused, since it has its own moment and its own branch
    // above.
    for (int i = 0; i < suits.numSuits; i++)
        if (isStoeckEntry(suits.suits[i])) return false;
    return !known || holdsSuits(player, suits);
}

// Lowers the seat's figures, as Weis counts in its favour: entries worth 20 and 50 turn a total of
// 30 into -40. The game columns change at once, even before the trump is known, so setTrump must
// not add these values again. Each call books anew, and callers must guard against a repeat.
void MoGame::suit(jsPlayer player, const jsSuits& suits) {
    JASS_ASSERT(jsIsPlayer(player));
    JASS_ASSERT(0 <= suits.numSuits && suits.numSuits <= 4);
    for (int i = 0; i < suits.numSuits; i++) {
        JASS_ASSERT(jsNoCard <= suits.suits[i].from && suits.suits[i].from <= jsMaxCard);
        JASS_ASSERT(0 <= suits.suits[i].length && suits.suits[i].length <= 9);
        JASS_ASSERT(jsNoRank <= suits.suits[i].fourOf && suits.suits[i].fourOf <= jsMaxRank);
    }
    const int value = sumSuitValues(suits, rules);
    getRound().setSuits(player, suits);
    pointsSuitedRound[player] -= value;
    pointsSuited[player] -= value;
    pointsTotal[player] -= value;
}

// Packs the comparison into one number: value first, then length, then the rank of the row's first
// card, then trump. At equal value a row of five (500000) beats a four (400000), which beats a row
// of three (300000). Even a row of nine adds only 900000 for its length, less than one point of
// value.
long long suitPriority(const jsSuit& suit, const SuitRules& rules, jsTrump trump) {
    if (!isValidSuit(suit)) return -1;
    if (suit.fourOf != jsNoRank)
        return rules.valueOfSuitEquals[suit.fourOf] * 1000000LL + 400000 + suit.fourOf;
    if (suit.length < 3) return -1;
    return rules.valueOfSuitRow[suit.length] * 1000000LL + suit.length * 100000LL +
           jsRankOf(suit.from) * 100 + (jsColorOf(suit.from) == trump ? 1 : 0);
}

jsPlayer MoGame::getBestSuitsPlayer(const jsSuits announced[jsNumPlayers]) const {
    const MoRound& round = getRound();
    const jsPlayer leader = jsIsPlayer(round.getFirstPlayer()) ? round.getFirstPlayer() : 0;
    jsPlayer best = jsNoPlayer;
    // Starts at the priority of an entry that does not count, so a seat with only such entries is
    // never chosen.
    long long bestPriority = -1;
    // With seat 2 leading the order is 2, 3, 0, 1. A seat competes with its single best entry, not
    // with the sum of its entries.
    for (int k = 0; k < jsNumPlayers; k++) {
        const jsPlayer p = (leader + k) % jsNumPlayers;
        const int n = announced[p].numSuits > jsMaxSuits ? jsMaxSuits : announced[p].numSuits;
        for (int i = 0; i < n; i++) {
            // Only a strictly higher priority replaces: the earlier seat keeps a tie.
            const long long priority = suitPriority(announced[p].suits[i], rules, round.trump);
            if (priority > bestPriority) {
                bestPriority = priority;
                best = p;
            }
        }
    }
    return best;
}

jsPlayer MoGame::getPlayer() const {
    if (!hasRound() || numTricks <= 0) return jsNoPlayer;
    const jsPlayer first = getTrick().firstPlayer;
    if (!jsIsPlayer(first)) return jsNoPlayer;
    // Full tricks add multiples of four and drop out: leader 2 with 9 cards played gives 11 % 4 =
    // 3, the second seat of the third trick. Between a full trick and the next one this names the
    // old leader, so canPlayCard also tests for a complete trick.
    return (first + numCardsPlayed) % jsNumPlayers;
}

const jsTrick& MoGame::getTrick() const {
    if (!hasRound() || numTricks <= 0 || numTricks > jsNumTricksPerRound) return emptyTrick();
    return getRound().tricks[numTricks - 1];
}

// The leader may play anything, and so may a seat that cannot follow. Otherwise the cards of the
// lead colour stay, together with trumps that would win the trick. While there is no trump, only
// following counts.
jsHand MoGame::getLegalHand() const {
    const jsPlayer player = getPlayer();
    if (!jsIsPlayer(player)) return emptyHand();
    const jsHand& hand = hands[player];
    if (numCardsPlayed % jsNumPlayers == 0) return hand;
    const jsTrick& trick = getTrick();
    JASS_ASSERT(!getTrick().isComplete());
    const jsColor lead = trick.getColor();
    const jsTrump trump = getRound().trump;
    // The trump Under never forces its holder to follow. If it is the only trump in hand when
    // trump is led, the whole hand is legal; with another trump beside it, the seat must follow
    // and the Under is one of the choices.
    const jsCard trumpUnder = jsIsColorTrump(trump) ? jsCardOf(trump, jsUnder) : jsNoCard;
    bool canFollow = false;
    for (int c : hand.cards)
        if (c != jsNoCard && jsColorOf(c) == lead && c != trumpUnder) canFollow = true;
    if (!canFollow) return hand;
    jsHand legalHand = hand;
    for (int& c : legalHand.cards) {
        if (c == jsNoCard || jsColorOf(c) == lead) continue;
        // A trump that takes the trick may still be played.
        if (jsIsColorTrump(trump) && jsColorOf(c) == trump && trick.wouldWin(c, trump)) continue;
        // Clears the slot instead of closing the gap, so the remaining cards keep their places in
        // the hand.
        c = jsNoCard;
    }
    JASS_ASSERT(legalHand.getNumCards() > 0);
    return legalHand;
}

bool MoGame::canPlayCard(jsPlayer player, jsCard card) const {
    if (!hasRound() || !jsIsPlayer(player) || !jsIsCard(card)) return false;
    // After the last card getPlayer still names a seat, so the card count has to be tested as
    // well.
    if (numCardsPlayed >= jsNumCards || player != getPlayer()) return false;
    const jsTrick& trick = getTrick();
    if (trick.isComplete() || trick.cards[player] != jsNoCard) return false;
    const MoRound& round = getRound();
    // A dealt hand with any card in it counts as known, and both ownership and the rules of
    // following are then checked. For an unknown hand neither can be tested.
    if (round.DealtHands[player].getNumCards() > 0)
        return hands[player].containsCard(card) && getLegalHand().containsCard(card);
    // A hand this record does not know: the card must still be out.
    for (jsPlayer p = 0; p < jsNumPlayers; p++)
        if (round.DealtHands[p].containsCard(card)) return false;
    // The open trick is searched too, since its cards are no longer out.
    for (int i = 0; i < numTricks; i++)
        for (int c : round.tricks[i].cards)
            if (c == card) return false;
    return true;
}

// The count goes up last, because getPlayer derives the seat from it. A card that fixes the trump
// needs setTrump before this call; nothing here does it.
void MoGame::playCard(jsPlayer player, jsCard card) {
    JASS_ASSERT(player == getPlayer());
    getRound().playCard(numTricks, player, card);
    hands[player].removeCard(card);
    numCardsPlayed++;
}

bool MoGame::canEndTrick() const {
    if (!hasRound() || numTricks <= 0 || numTricks > jsNumTricksPerRound) return false;
    // Trick 3 needs exactly 12 cards. The winner still being unset keeps a trick from being booked
    // twice.
    return numCardsPlayed == jsNumPlayers * numTricks && getTrick().isComplete() &&
           getRound().trickWinner[numTricks - 1] == jsNoPlayer;
}

// Points and table Weis both go to the winner as positive figures, which count against that seat.
void MoGame::endTrick() {
    MoRound& round = getRound();
    const MoTrickResult r = round.endTrick(numTricks - 1);
    JASS_ASSERT(jsIsPlayer(r.winner));
    pointsPlayedRound[r.winner] += r.points;
    pointsTableSuitedRound[r.winner] += r.table;
    // Without a trump the trick waits in the round columns for setTrump.
    if (round.trump != jsNoTrump) {
        pointsPlayed[r.winner] += r.points;
        pointsTableSuited[r.winner] += r.table;
        pointsTotal[r.winner] += r.points + r.table;
    }
}

bool MoGame::canStartNewTrick() const {
    return hasRound() && getRound().canStartNewTrick(numTricks);
}

void MoGame::startNewTrick() {
    getRound().startNewTrick(numTricks);
}

// Besides the 36 cards the last trick must have its winner, so its points are booked before the
// round is left.
bool MoGame::canEndRound() const {
    return hasRound() && numCardsPlayed == jsNumCards &&
           getRound().trickWinner[jsNumTricksPerRound - 1] != jsNoPlayer;
}

// Books nothing: endTrick, setTrump and suit have already kept the columns up to date.
void MoGame::endRound() {
    JASS_ASSERT(numCardsPlayed == jsNumCards);
}

MoRound& MoGame::getRound() {
    JASS_ASSERT(numRounds > 0 && numRounds <= jsMaxRounds);
    return rounds[roundIndex];
}

// The reading form answers with an empty round where the writing form asserts, so const callers
// may ask a record without rounds.
const MoRound& MoGame::getRound() const {
    if (!hasRound() || !inRange(roundIndex, 0, jsMaxRounds - 1)) return emptyRound();
    return rounds[roundIndex];
}

// Checks only the array bounds, not numRounds, so a slot whose round has not begun can be
// returned.
MoRound& MoGame::getRound(int n) {
    JASS_ASSERT(0 <= n && n < jsMaxRounds);
    return rounds[n];
}

const MoRound& MoGame::getRound(int n) const {
    JASS_ASSERT(0 <= n && n < jsMaxRounds);
    return rounds[n];
}

std::unique_ptr<Game> MoGame::clone() const {
    return std::make_unique<MoGame>(*this);
}

// Works from the deal alone, whatever the hands held before. Cut the tricks and set numTricks
// first, since they decide which cards are taken off.
void MoGame::rebuildHands() {
    const MoRound& round = getRound();
    for (jsPlayer p = 0; p < jsNumPlayers; p++) {
        hands[p] = round.DealtHands[p];
        for (int i = 0; i < numTricks; i++) hands[p].removeCard(round.tricks[i].cards[p]);
    }
}

// Keeps the record up to the given round, trick and card. A round out of range changes nothing; a
// trick or card out of range leaves the chosen round at its length.
void MoGame::truncate(const GamePosition& position) {
    const int r = position.round;
    if (r < 0 || r >= numRounds) return;
    if (r < numRounds - 1) {
        // An earlier round is kept whole.
        numTricks = jsNumTricksPerRound;
        numCardsPlayed = jsNumCards;
    }
    numRounds = r + 1;
    roundIndex = r;
    const int t = position.trick;
    const int c = position.card;
    if (t >= 0 && t < numTricks && c >= 0 && c <= jsNumPlayers) {
        numTricks = t + 1;
        // Trick index 2 cut to 3 cards gives numTricks 3 and 8 + 3 = 11 cards.
        numCardsPlayed = jsNumPlayers * t + getRound().truncate(t, c);
    }
    // The cards cut go back to the hands that played them.
    rebuildHands();
}

jsHand MoGame::getHand(jsPlayer player) const {
    if (!hasRound() || !jsIsPlayer(player)) return emptyHand();
    return hands[player];
}

// Takes back one card, stepping into the previous round when the current one has no card yet. Only
// tricks, counts and hands change; the point columns stay as they are.
bool MoGame::undo() {
    if (numRounds <= 0) return false;
    if (numCardsPlayed <= 0) {
        if (numRounds == 1) return false;
        numRounds--;
        roundIndex = numRounds - 1;
        numCardsPlayed = jsNumCards;
    }
    const int n = numCardsPlayed - 1;
    numCardsPlayed = n;
    // Taking back the eighth card gives n = 7, so trick 7 / 4 + 1 = 2 is current again and its
    // index 1 is cut to 3 cards.
    numTricks = n / 4 + 1;
    // The cut reopens the trick and drops a trump that the card fixed; the card goes back to
    // the hand that played it.
    getRound().truncate(n / 4, n % 4);
    rebuildHands();
    return true;
}

// Copies the next card of a longer record, with the trump and Weis that go with it. It compares
// positions, not the earlier cards, so the other record should be a continuation of this one.
bool MoGame::redo(const Game& other) {
    const MoGame* o = dynamic_cast<const MoGame*>(&other);
    if (o == nullptr || !hasRound() || numRounds > o->numRounds) return false;
    if (recordPosition(*this) >= recordPosition(*o)) return false;
    // After the last card the next round opens with the other's deal.
    if (numCardsPlayed == jsNumCards && !openRoundAlong(*o)) return false;
    const MoRound& from = o->rounds[numRounds - 1];
    const int t = numCardsPlayed / 4;
    if (t >= jsNumTricksPerRound) return false;
    const jsTrick& source = from.tricks[t];
    if (!jsIsPlayer(source.firstPlayer)) return false;
    const jsPlayer seat = (source.firstPlayer + numCardsPlayed) % jsNumPlayers;
    const jsCard card = source.cards[seat];
    // The trick must be open here as well, and both records must agree on whose turn it is;
    // otherwise the card would land in the wrong place.
    if (card == jsNoCard || t != numTricks - 1 || seat != getPlayer() ||
        getTrick().cards[seat] != jsNoCard)
        return false;
    // The first card that does not follow fixes the trump just before it is recorded.
    const jsCard lead = getTrick().cards[source.firstPlayer];
    if (lead != jsNoCard && jsColorOf(card) != jsColorOf(lead) && canSetTrump(jsColorOf(card)))
        setTrump(jsColorOf(card));
    playCard(seat, card);
    // The Weis is copied once the first trick is full, for the four seats together.
    if (numCardsPlayed == jsNumPlayers)
        for (jsPlayer p = 0; p < jsNumPlayers; p++) suit(p, from.Suits[p]);
    // A complete trick names its winner and opens the next, as undo leaves it.
    if (getTrick().isComplete()) {
        getRound().trickWinner[t] = getWinner(getTrick(), getRound().trump, t);
        if (canStartNewTrick()) startNewTrick();
    }
    return true;
}

// Opens the next round as the other record has it: its leader and dealt hands.
bool MoGame::openRoundAlong(const MoGame& other) {
    if (numRounds >= other.numRounds || !startNewRound()) return false;
    // startNewRound has already raised numRounds, so this index names the round just opened. Its
    // leader comes from the usual rotation.
    const MoRound& next = other.rounds[numRounds - 1];
    for (jsPlayer p = 0; p < jsNumPlayers; p++) setHand(p, next.DealtHands[p]);
    return true;
}

// Plays on from the start of a trick until it is seat 0's turn: with seat 2 leading, seats 2 and 3
// play and the loop stops. It also stops at the first card the other record lacks.
void MoGame::redoToPlayer0(const Game& other) {
    const MoGame* o = dynamic_cast<const MoGame*>(&other);
    if (o == nullptr || !hasRound() || numRounds > o->numRounds) return;
    if (recordPosition(*this) >= recordPosition(*o)) return;
    if (numCardsPlayed == jsNumCards && !openRoundAlong(*o)) return;
    // Only from the start of an open trick.
    if (numCardsPlayed % 4 != 0 || numTricks != numCardsPlayed / 4 + 1) return;
    const MoRound& from = o->rounds[numRounds - 1];
    const jsTrick& source = from.tricks[numTricks - 1];
    if (!jsIsPlayer(source.firstPlayer) || source.firstPlayer != getTrick().firstPlayer) return;
    for (int k = 0; k < jsNumPlayers; k++) {
        const jsPlayer seat = (source.firstPlayer + k) % jsNumPlayers;
        // In the first trick the Weis comes before the seat's card, and seat 0 gets its own before
        // the stop. A seat that already has an entry is passed over, so it is not booked twice.
        if (numCardsPlayed <= 3 && getRound().Suits[seat].numSuits == 0 &&
            from.Suits[seat].numSuits > 0)
            suit(seat, from.Suits[seat]);
        if (seat == 0 || source.cards[seat] == jsNoCard) break;
        playCard(seat, source.cards[seat]);
    }
    // At most three cards are added to a trick, so the count ends at 35 at the latest.
    JASS_ASSERT(getNumCardsPlayed() < 36);
}

// The number of rounds is not written; read counts the round blocks instead. Earlier rounds go out
// with nine tricks, the last with those opened.
void MoGame::write(TextFileWriter& writer, int indent) const {
    writer.beginBlock("MolotowGame", indent);
    const int in = indent + 1;
    rules.write(writer, in);
    for (int i = 0; i < numRounds && i < jsMaxRounds; i++)
        rounds[i].write(writer, in, i == numRounds - 1 ? numTricks : jsNumTricksPerRound);
    writer.writeIntEntry("roundIndex", roundIndex, in);
    writeHands(hands, writer, "hands", in);
    writer.writeIntEntry("numCardsPlayed", numCardsPlayed, in);
    writer.writeIntEntry("numTricks", numTricks, in);
    writer.writeIntListEntry("pointsPlayedRound", pointsPlayedRound, jsNumPlayers, in);
    writer.writeIntListEntry("pointsSuitedRound", pointsSuitedRound, jsNumPlayers, in);
    writer.writeIntListEntry("pointsTableSuitedRound", pointsTableSuitedRound, jsNumPlayers, in);
    writer.writeIntListEntry("pointsPlayed", pointsPlayed, jsNumPlayers, in);
    writer.writeIntListEntry("pointsSuited", pointsSuited, jsNumPlayers, in);
    writer.writeIntListEntry("pointsTableSuited", pointsTableSuited, jsNumPlayers, in);
    writer.writeIntListEntry("pointsTotal", pointsTotal, jsNumPlayers, in);
    writer.endBlock(indent);
}

// Checks counts before it uses them as indexes. The upper limit for rounds comes from the rules,
// so these must be in place first.
bool MoGame::isConsistent() const {
    if (!inRange(numRounds, 0, rules.numRounds)) return false;
    if (numRounds == 0) {
        for (const jsHand& h : hands)
            if (h.getNumCards() > 0) return false;
        return roundIndex == 0 && numCardsPlayed == 0 && numTricks == 0;
    }
    if (roundIndex != numRounds - 1) return false;
    if (!inRange(numCardsPlayed, 0, jsNumCards) || !inRange(numTricks, 1, jsNumTricksPerRound))
        return false;
    // The current trick is the one after the full ones, or the last full one
    // before the next is opened.
    const bool open = numTricks == numCardsPlayed / 4 + 1;
    // With 8 cards either 3 tricks are open or 2 are full. With none only the open form fits, and
    // with 36 only the full one.
    const bool full =
        numCardsPlayed > 0 && numCardsPlayed % 4 == 0 && numTricks == numCardsPlayed / 4;
    if (!open && !full) return false;
    for (int i = 0; i < numRounds - 1; i++)
        if (!rounds[i].fitsPlay(jsNumTricksPerRound, jsNumCards)) return false;
    const MoRound& round = rounds[roundIndex];
    if (!round.fitsPlay(numTricks, numCardsPlayed)) return false;

    // Each current hand is its dealt hand less the cards the seat played.
    for (jsPlayer p = 0; p < jsNumPlayers; p++) {
        const jsHand& dealt = round.DealtHands[p];
        bool seen[jsNumCards] = {};
        int held = 0;
        for (int c : hands[p].cards) {
            if (c == jsNoCard) continue;
            if (!jsIsCard(c) || seen[c] || !dealt.containsCard(c)) return false;
            seen[c] = true;
            held++;
        }
        int played = 0;
        for (int i = 0; i < numTricks; i++) {
            const jsCard c = round.tricks[i].cards[p];
            if (c == jsNoCard) continue;
            // A card cannot be in the hand and in a trick at once.
            if (seen[c]) return false;
            played++;
        }
        // An unknown deal has no count to compare with; the containsCard test above then requires
        // the current hand to be empty.
        if (dealt.getNumCards() > 0 && held + played != dealt.getNumCards()) return false;
    }
    return true;
}

bool MoGame::read(TextFileReader& reader) {
    // Read into a fresh record so that a failure leaves this one as it was.
    auto game = std::make_unique<MoGame>();
    MoGame& g = *game;
    // The constructor starts with one round, while the round blocks count up from zero. A block
    // without rounds must also end with zero tricks to pass isConsistent.
    g.numRounds = 0;
    g.numTricks = 0;
    if (!reader.expectToken("{") || reader.eof()) return false;
    char token[TextFileReader::TOKEN_SIZE];
    bool ok = false;
    while (!reader.eof()) {
        reader.readToken(token);
        // Only the closing brace leads to the check; input that ends earlier leaves ok false.
        if (TextFileReader::tokenIs(token, "}")) {
            ok = g.isConsistent();
            break;
        }
        // Stays true for a name not listed below, so an unknown token is passed over.
        bool good = true;
        if (TextFileReader::tokenIs(token, "Rules")) {
            good = g.rules.read(reader);
        } else if (TextFileReader::tokenIs(token, "Round")) {
            // The bound is tested first, so a block beyond the last slot is not read into the
            // array.
            good = g.numRounds < jsMaxRounds && g.rounds[g.numRounds].read(reader);
            g.numRounds++;
        } else if (TextFileReader::tokenIs(token, "roundIndex")) {
            good = reader.readInt(g.roundIndex);
        } else if (TextFileReader::tokenIs(token, "hands")) {
            good = readHands(g.hands, reader);
        } else if (TextFileReader::tokenIs(token, "numCardsPlayed")) {
            good = reader.readInt(g.numCardsPlayed);
        } else if (TextFileReader::tokenIs(token, "numTricks")) {
            good = reader.readInt(g.numTricks);
        } else if (TextFileReader::tokenIs(token, "pointsPlayedRound")) {
            good = reader.readIntList(g.pointsPlayedRound, jsNumPlayers);
        } else if (TextFileReader::tokenIs(token, "pointsSuitedRound")) {
            good = reader.readIntList(g.pointsSuitedRound, jsNumPlayers);
        } else if (TextFileReader::tokenIs(token, "pointsTableSuitedRound")) {
            good = reader.readIntList(g.pointsTableSuitedRound, jsNumPlayers);
        } else if (TextFileReader::tokenIs(token, "pointsPlayed")) {
            good = reader.readIntList(g.pointsPlayed, jsNumPlayers);
        } else if (TextFileReader::tokenIs(token, "pointsSuited")) {
            good = reader.readIntList(g.pointsSuited, jsNumPlayers);
        } else if (TextFileReader::tokenIs(token, "pointsTableSuited")) {
            good = reader.readIntList(g.pointsTableSuited, jsNumPlayers);
        } else if (TextFileReader::tokenIs(token, "pointsTotal")) {
            good = reader.readIntList(g.pointsTotal, jsNumPlayers);
        }
        if (!good) break;
    }
    if (!ok) return false;
    *this = g;
    return true;
}
