/*
 * Carries one round from the opening seat through trump choice or Sidi auction, Weis and up to
 * nine tricks, and stores or restores it as a text block. init() must come first, since it opens
 * the first trick and most queries assert that one exists. Each later trick is led by the winner
 * entered for the one before. Points are recomputed from the tricks and the booked Weis, while
 * addSuits and settleSidi add straight to the game's running total. A round read from text is kept
 * only if isConsistent accepts it as a whole.
 */
#include "jsRound.h"

#include "JassAssert.h"
#include "TextFileReader.h"
#include "TextFileWriter.h"

namespace {

// A single entry of length 2 that starts on a real card is taken as Stöck, which addSuits books
// apart from other Weis.
bool isLoneStoeck(const jsSuits& suits) {
    return suits.numSuits == 1 && jsIsCard(suits.suits[0].from) && suits.suits[0].length == 2;
}

int handCards(const jsHand& hand) {
    return hand.getNumCards();
}

} // namespace

// Sets the three arrays that clear() leaves alone, so that a new object has no undefined values.
// After a later clear(), call entries from sidiNumCalls on may be left over from an earlier
// auction.
jsRound::jsRound() {
    for (int& p : pointsTotalGame) p = 0;
    for (int& t : sidiCallTrumps) t = jsNoTrump;
    for (int& p : sidiCallPoints) p = 0;
    clear();
}

void jsRound::clear() {
    clearHands(DealtHands);
    clearHands(Hands);
    trump = jsNoTrump;
    coiffeurVariant = -1;
    shifted = false;
    barrel = false;
    for (int& c : suitCalls) c = 0;
    for (jsSuits& s : Suits) s.clear();
    numTricks = 0;
    numPlayed = 0;
    for (jsTrick& t : tricks) t.clear();
    for (int& w : trickWinner) w = jsNoPlayer;
    for (int t = 0; t < jsNumTeams; t++) {
        pointsRound[t] = 0;
        sidiPoints[t] = 0;
    }
    coiffeurFirstPlayer = jsNoPlayer;
    sidiNumCalls = 0;
    sidiContract = 0;
    sidiContractPlayer = jsNoPlayer;
    sidiTrump = jsNoTrump;
    sidiFactor = 1;
    sidiPasses = 0;
    stoeckPlayer = jsNoPlayer;
    stoeckTrick = -1;
}

// The opening seat is kept twice because a Sidi bid moves the lead of the first trick, while the
// order of calls still counts from coiffeurFirstPlayer.
void jsRound::init(jsPlayer firstPlayer) {
    clear();
    numTricks = 1;
    tricks[0].firstPlayer = firstPlayer;
    coiffeurFirstPlayer = firstPlayer;
    trickWinner[0] = jsNoPlayer;
}

jsPlayer jsRound::getFirstPlayer() const {
    JASS_ASSERT(numTricks > 0);
    return tricks[0].firstPlayer;
}

jsPlayer jsRound::getTrumpPlayer() const {
    JASS_ASSERT(numTricks > 0);
    jsPlayer first = tricks[0].firstPlayer;
    return shifted ? jsPartnerOf(first) : first;
}

// Cards are stored by seat, not by order of play, so the search walks round the table from the
// leader. With firstPlayer 2 it tries seats 2, 3, 0 and 1 and returns the first without a card.
jsPlayer jsRound::getCurrentPlayer() const {
    JASS_ASSERT(numTricks > 0);
    const jsTrick& trick = tricks[numTricks - 1];
    if (!jsIsPlayer(trick.firstPlayer)) return jsNoPlayer;
    for (int i = 0; i < jsNumPlayers; i++) {
        jsPlayer p = (trick.firstPlayer + i) % jsNumPlayers;
        if (trick.cards[p] == jsNoCard) return p;
    }
    return jsNoPlayer;
}

int jsRound::numTricksOfTeam(jsTeam team) const {
    int n = 0;
    for (int w : trickWinner) {
        // Winners are entered from the front, so the first gap ends the count.
        if (w == jsNoPlayer) break;
        if (jsTeamOf(w) == team) n++;
    }
    return n;
}

// The test for numTricks > 0 must stay first, as it guards the index numTricks - 1.
bool jsRound::canStartNewTrick() const {
    return numTricks > 0 && numTricks < jsNumTricksPerRound &&
           jsIsPlayer(trickWinner[numTricks - 1]);
}

void jsRound::startNewTrick() {
    JASS_ASSERT(numTricks > 0);
    jsPlayer winner = trickWinner[numTricks - 1];
    JASS_ASSERT(winner != jsNoPlayer);
    JASS_ASSERT(numTricks < jsNumTricksPerRound);
    tricks[numTricks].clear();
    tricks[numTricks].firstPlayer = winner;
    trickWinner[numTricks] = jsNoPlayer;
    numTricks++;
}

jsTrump jsRound::getTrickTrump() const {
    JASS_ASSERT(numTricks > 0);
    // Relies on the alternating kinds being numbered from jsTrumpSlalomTop upwards. Lower kinds,
    // and jsNoTrump, hold for the whole round and are returned as they are.
    if (trump < jsTrumpSlalomTop) return trump;
    int n = numTricks;
    // A complete trick means the next one is asked about. With Slalom top, trick 3 is top-down
    // while cards are missing and gives bottom-up (n = 4) once complete. The limit of 8 keeps n at
    // 9 after the last trick.
    if (n <= 8 && tricks[n - 1].isComplete()) n++;
    const bool odd = n % 2 == 1;
    switch (trump) {
    case jsTrumpSlalomTop:
        return odd ? jsTrumpTopDown : jsTrumpBottomUp;
    case jsTrumpSlalomBottom:
        return odd ? jsTrumpBottomUp : jsTrumpTopDown;
    // The Gusti kinds change direction once: tricks 1 to 5 go one way, 6 to 9 the other. A
    // complete fifth trick already gives n = 6 and so the second direction.
    case jsTrumpGustiTop:
        return n <= 5 ? jsTrumpTopDown : jsTrumpBottomUp;
    default:
        return n <= 5 ? jsTrumpBottomUp : jsTrumpTopDown;
    }
}

// A count of 0 yields no points at all. From 1 on, the Weis of both partners, seats t and t + 2,
// count in full whatever the count, but Stöck only if it was booked by that trick: with
// stoeckTrick 4, a count of 3 leaves it out and 4 includes it.
void jsRound::getPoints(int suitPoints[2], int trickPoints[2], int& factor, const jsRules& rules,
                        int count) const {
    for (jsTeam t = 0; t < jsNumTeams; t++) {
        trickPoints[t] = 0;
        suitPoints[t] = 0;
        if (count == 0) continue;
        suitPoints[t] = sumSuitValues(Suits[t], rules) + sumSuitValues(Suits[t + 2], rules);
        if (jsTeamOf(stoeckPlayer) == t && (count < 0 || stoeckTrick <= count))
            suitPoints[t] += rules.valueOfSuitStoeck;
    }
    const int counted = count < 0 || count >= numTricks ? numTricks : count;
    int taken[jsNumTeams] = {0, 0};
    for (int i = 0; i < counted; i++) {
        if (!tricks[i].isComplete()) continue;
        jsPlayer winner = getWinner(tricks[i], trump, i);
        JASS_ASSERT(jsMinPlayer <= winner && winner <= jsMaxPlayer);
        jsTeam team = jsTeamOf(winner);
        // The tally reaches nine only if one team won every trick, so the match bonus falls on the
        // ninth trick together with the last-trick bonus.
        const bool match = ++taken[team] == jsNumTricksPerRound;
        trickPoints[team] +=
            jsTrickValue(rules, tricks[i].getPoints(trump), i == jsNumTricksPerRound - 1, match);
    }
    // Without a trump the index would be -1, so the factor is 1. The sums are returned
    // unmultiplied, and applying the factor is left to the caller.
    factor = trump == jsNoTrump ? 1 : rules.trumpFactor[trump];
}

// The points are added as given, not derived from the suits. A lone Stöck is recorded by seat and
// trick so that it does not overwrite the Weis in Suits[player]; any other call replaces that
// seat's earlier entry.
void jsRound::addSuits(jsPlayer player, const jsSuits& suits, int points) {
    JASS_ASSERT(jsIsPlayer(player));
    pointsTotalGame[jsTeamOf(player)] += points;
    if (isLoneStoeck(suits)) {
        stoeckPlayer = player;
        stoeckTrick = numTricks;
    } else {
        Suits[player] = suits;
    }
}

bool jsRound::isValidSidiCall(jsPlayer player, int points, jsTrump trump) const {
    if (!jsIsPlayer(player) || !jsIsPlayer(coiffeurFirstPlayer) || numTricks <= 0) return false;
    // A trump that is set means the auction is closed.
    if (this->trump != jsNoTrump) return false;
    // Calls go round from the opener. With opener 2 and five calls made, 5 % 4 = 1, so it is seat
    // 3's turn: (3 - 2 + 4) % 4 = 1.
    if ((player - coiffeurFirstPlayer + jsNumPlayers) % jsNumPlayers != sidiNumCalls % jsNumPlayers)
        return false;
    if (!inRange(trump, jsNoTrump, jsMaxTrumpPlus)) return false;
    // A bid must name a trump and exceed the standing contract. As the contract starts at 0, the
    // lowest bid is 1.
    if (inRange(points, 0, jsSidiMaxBid))
        return trump != jsNoTrump && points > sidiContract && sidiFactor == 1;
    if (points == jsSidiDouble) return sidiContract > 0 && sidiFactor == 1;
    return true;
}

bool jsRound::notifySidiCall(jsPlayer player, int points, jsTrump trump) {
    if (!isValidSidiCall(player, points, trump)) return false;
    // Calls beyond the list's size are no longer recorded but still take effect and are counted,
    // because the turn order depends on sidiNumCalls.
    if (sidiNumCalls < jsMaxSidiCalls) {
        sidiCallTrumps[sidiNumCalls] = trump;
        sidiCallPoints[sidiNumCalls] = points;
    }
    if (inRange(points, 0, jsSidiMaxBid)) {
        sidiContract = points;
        sidiTrump = trump;
        sidiPasses = 0;
        sidiContractPlayer = player;
        // The highest bidder so far leads the first trick, so each new bid moves the lead.
        tricks[0].firstPlayer = player;
    } else if (points == jsSidiDouble) {
        sidiFactor = 2;
        sidiPasses = 0;
        // Setting the trump closes the auction, so a double ends it at once.
        this->trump = sidiTrump;
    } else if (points == jsSidiPass) {
        sidiPasses++;
        // Three passes in a row after a bid close the auction: seat 0 bids 100, seats 1, 2 and 3
        // pass, and seat 0's trump holds. Passes before any bid never set a trump, and the first
        // bid resets their count.
        if (sidiPasses == 3 && sidiContract > 0) this->trump = sidiTrump;
    }
    sidiNumCalls++;
    return true;
}

// Needs pointsRound to be complete for the round, and must run once per round because it adds to
// the totals. Without a contract nothing is booked. A contract of 100 at factor 1 is made with
// exactly 100; with 95 the other team gets the 100, or 200 after a double.
void jsRound::settleSidi(int gamePoints[2], int trumpFactor) {
    if (!jsIsPlayer(sidiContractPlayer)) return;
    jsTeam team = jsTeamOf(sidiContractPlayer);
    // pointsRound carries the trump factor; the contract counts card points.
    if (pointsRound[team] < sidiContract * trumpFactor) team = 1 - team;
    const int amount = sidiFactor * sidiContract;
    gamePoints[team] += amount;
    sidiPoints[team] += amount;
    pointsTotalGame[team] += amount;
}

jsTrick jsRound::getTrick(int num) const {
    JASS_ASSERT(numTricks > 0);
    JASS_ASSERT(num >= 0);
    JASS_ASSERT(num < numTricks);
    return tricks[num];
}

jsHand jsRound::getDealtHand(jsPlayer player) const {
    JASS_ASSERT(jsIsPlayer(player));
    return DealtHands[player];
}

jsSuits jsRound::getSuits(jsPlayer player) const {
    JASS_ASSERT(jsIsPlayer(player));
    return Suits[player];
}

void jsRound::write(TextFileWriter& writer, int indent) const {
    writer.beginBlock("Round", indent);
    const int in = indent + 1;
    writeHands(DealtHands, writer, "DealtHands", in);
    writeHands(Hands, writer, "Hands", in);
    writer.writeIntEntry("trump", trump, in);
    writer.writeBoolEntry("shifted", shifted, in);
    writer.writeIntListEntry("suitCalls", suitCalls, jsNumPlayers, in);
    // Neither the Suits nor the Trick blocks carry a number. read() assigns them by position, so
    // all four seats are written, even empty ones, and the tricks in order of play.
    for (const jsSuits& s : Suits) s.write(writer, in);
    for (int i = 0; i < numTricks; i++) tricks[i].write(writer, in);
    writer.writeIntListEntry("trickWinner", trickWinner, jsNumTricksPerRound, in);
    writer.writeIntEntry("stoeckTrick", stoeckTrick, in);
    writer.writeIntEntry("stoeckPlayer", stoeckPlayer, in);
    writer.writeIntEntry("coiffeurFirstPlayer", coiffeurFirstPlayer, in);
    writer.writeBoolEntry("barrel", barrel, in);
    writer.writeIntEntry("coiffeurVariant", coiffeurVariant, in);
    writer.endBlock(indent);
}

bool jsRound::isConsistent() const {
    if (!inRange(trump, jsNoTrump, jsMaxTrumpPlus) ||
        !inRange(coiffeurVariant, -1, jsMaxCoiffeurVariants - 1) ||
        !inRange(stoeckPlayer, jsNoPlayer, jsMaxPlayer) ||
        !inRange(stoeckTrick, -1, jsNumTricksPerRound) ||
        !inRange(coiffeurFirstPlayer, jsNoPlayer, jsMaxPlayer))
        return false;
    for (int w : trickWinner)
        if (!inRange(w, jsNoPlayer, jsMaxPlayer)) return false;
    for (int c : suitCalls)
        if (!inRange(c, 0, jsRules::maxSuitValue)) return false;
    for (const jsSuits& s : Suits) {
        // The count comes from the file, so it is limited before it is used to index the suits.
        if (s.numSuits > 4) return false;
        for (int i = 0; i < s.numSuits; i++)
            if (!isValidSuit(s.suits[i])) return false;
    }

    // Every seat's unplayed cards and played cards together make its dealt
    // hand; dealt hands do not overlap.
    bool dealt[jsNumCards] = {};
    // Shared by unplayed and played cards, so a card that is both in a hand and in a trick, or
    // played twice, is refused.
    bool seen[jsNumCards] = {};
    int cardsPlayed = 0;
    bool allDealt = true;
    for (jsPlayer p = 0; p < jsNumPlayers; p++) {
        const int numDealt = handCards(DealtHands[p]);
        // A seat has either no cards or a full deal. The dealt hand never shrinks during play.
        if (numDealt != 0 && numDealt != jsNumHandCards) return false;
        if (numDealt == 0) allDealt = false;
        bool mine[jsNumCards] = {};
        for (int c : DealtHands[p].cards) {
            if (c == jsNoCard) continue;
            if (!jsIsCard(c) || dealt[c]) return false;
            dealt[c] = mine[c] = true;
        }
        int held = 0;
        for (int c : Hands[p].cards) {
            if (c == jsNoCard) continue;
            if (!jsIsCard(c) || !mine[c] || seen[c]) return false;
            seen[c] = true;
            held++;
        }
        int played = 0;
        for (int i = 0; i < numTricks; i++) {
            const int c = tricks[i].cards[p];
            if (c == jsNoCard) continue;
            if (!jsIsCard(c) || !mine[c] || seen[c]) return false;
            seen[c] = true;
            played++;
        }
        // Duplicates and foreign cards are already ruled out, so equal counts mean equal sets:
        // after three tricks, 6 held and 3 played make up the 9 dealt.
        if (held + played != numDealt) return false;
        cardsPlayed += played;
    }
    // Play requires all four seats to be dealt; before that, a partly dealt round is valid.
    if (cardsPlayed > 0 && !allDealt) return false;
    for (int i = 0; i < numTricks; i++)
        if (!tricks[i].isEmpty() && !jsIsPlayer(tricks[i].firstPlayer)) return false;
    return true;
}

bool jsRound::read(TextFileReader& reader) {
    clear();
    if (!reader.expectToken("{") || reader.eof()) return false;
    int numSuitBlocks = 0;
    char token[TextFileReader::TOKEN_SIZE];
    bool ok = false;
    while (!reader.eof()) {
        reader.readToken(token);
        if (TextFileReader::tokenIs(token, "}")) {
            // Checked only at the closing brace because the entries may come in any order.
            // Reaching the end of the file first leaves ok false.
            ok = isConsistent();
            break;
        }
        bool good = true;
        if (TextFileReader::tokenIs(token, "DealtHands")) {
            good = readHands(DealtHands, reader);
        } else if (TextFileReader::tokenIs(token, "Hands")) {
            good = readHands(Hands, reader);
        } else if (TextFileReader::tokenIs(token, "trump")) {
            good = reader.readInt(trump);
        } else if (TextFileReader::tokenIs(token, "shifted")) {
            good = reader.readBool(shifted);
        } else if (TextFileReader::tokenIs(token, "suitCalls")) {
            good = reader.readIntList(suitCalls, jsNumPlayers);
        } else if (TextFileReader::tokenIs(token, "Suits")) {
            // The limit is tested before the index is used, so a fifth block fails without
            // touching the array.
            good = numSuitBlocks < jsNumPlayers && Suits[numSuitBlocks].read(reader);
            numSuitBlocks++;
        } else if (TextFileReader::tokenIs(token, "Trick")) {
            // The number of tricks is not stored as an entry; it results from counting the blocks,
            // and serves as the next index meanwhile.
            good = numTricks < jsNumTricksPerRound && tricks[numTricks].read(reader);
            numTricks++;
        } else if (TextFileReader::tokenIs(token, "trickWinner")) {
            good = reader.readIntList(trickWinner, jsNumTricksPerRound);
        } else if (TextFileReader::tokenIs(token, "stoeckTrick")) {
            good = reader.readInt(stoeckTrick);
        } else if (TextFileReader::tokenIs(token, "stoeckPlayer")) {
            good = reader.readInt(stoeckPlayer);
        } else if (TextFileReader::tokenIs(token, "coiffeurFirstPlayer")) {
            good = reader.readInt(coiffeurFirstPlayer);
        } else if (TextFileReader::tokenIs(token, "barrel")) {
            good = reader.readBool(barrel);
        } else if (TextFileReader::tokenIs(token, "coiffeurVariant")) {
            good = reader.readInt(coiffeurVariant);
        }
        if (!good) break;
    }
    if (!ok) {
        // Nothing half-read stays behind.
        clear();
        return false;
    }
    return true;
}
