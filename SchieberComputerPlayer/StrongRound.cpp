/*
 * Turns a sequence of events into trick owners, points and a winner. newGame comes first, then for
 * each round doDeal, doTrump, 36 calls of doCard and, in Sidi, settleSidi. doTrump loads the
 * numbering that lets doCard compare cards as plain integers and look up their points. Points then
 * pass through addPlayedPoints and addSuitValue, which keep the round's figure raw and the game's
 * figure multiplied by the trump factor.
 */
#include "StrongRound.h"

#include "JassAssert.h"
#include "jsTrick.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

namespace {

constexpr int kLastTrickFirstCard = jsNumCards - 4;

// The numbering tables and card points of one trump kind.
struct TrumpTables {
    int toNumber[jsNumCards];
    int toCard[jsNumCards];
    int cardPoints[jsNumCards];
};

// Worked out once for every trump kind.
const TrumpTables& trumpTables(jsTrump trump) {
    // Built on the first call and shared by all rounds; initialising a static local is
    // thread-safe.
    static const auto tables = [] {
        std::array<TrumpTables, jsNumTrumpKinds> all{};
        for (int t = 0; t < jsNumTrumpKinds; ++t) {
            for (int c = 0; c < jsNumCards; ++c) {
                const int n = toTrumpNumbering(c, t);
                all[t].toNumber[c] = n;
                all[t].toCard[n] = c;
                // Slalom and Gusti count the whole round by their first direction.
                all[t].cardPoints[n] = ::cardPoints(c, t);
            }
        }
        return all;
    }();
    return tables[trump];
}

bool isTeam(int team) {
    return team >= jsMinTeam && team <= jsMaxTeam;
}

// Does a Coiffeur variant admit the trump kind?
bool variantFits(int variant, jsTrump trump) {
    if (variant >= 0 && variant <= jsTrumpBottomUp) return trump == variant;
    if (variant == 6 || variant == 7) return true;
    if (variant == 8) return trump == jsTrumpSlalomTop || trump == jsTrumpSlalomBottom;
    if (variant == 9) return trump == jsTrumpGustiTop || trump == jsTrumpGustiBottom;
    return false;
}

} // namespace

StrongRound::StrongRound(const jsRules& r) : rules(&r) {}

// gamesWon carries over from game to game. The state of the single round is left to doDeal, which
// must follow before a card is played.
void StrongRound::newGame() {
    JASS_ASSERT(rules != nullptr);
    numRound = 0;
    for (int t = 0; t < jsNumTeams; ++t) {
        pointsPlayedGame[t] = 0;
        pointsSuitedGame[t] = 0;
        pointsSidiGame[t] = 0;
        fPointsNeeded[t] = rules->winPoints;
    }
    winner = jsNoTeam;
    for (auto& v : coiffeurPoints) v[0] = v[1] = 0;
    roundStarter = jsNoPlayer;
    fNumPlayed = -1;
}

void StrongRound::doDeal(jsPlayer first) {
    JASS_ASSERT(rules != nullptr);
    JASS_ASSERT(jsIsPlayer(first));
    fTrump = jsNoTrump;
    coiffeurVariant = -1;
    barrel = false;
    shifted = false;
    ++numRound;
    fNumPlayed = 0;
    fInTrick = 0;
    for (int t = 0; t < jsNumTeams; ++t) {
        fPointsPlayedRound[t] = 0;
        trickTaken[t] = false;
        pointsSuitedRound[t] = 0;
        // Suit values still pending from a team that took no trick lapse here.
        pointsSuitedPending[t] = 0;
        pointsSidiRound[t] = 0;
    }
    fTrickColor = jsNoColor;
    fTrickCard = jsNoCard;
    fTrickOwner = jsNoPlayer;
    fTrickPoints = 0;
    roundStarter = first;
    fFirstPlayer = first;
    // A team that has used all its variants cannot choose, so the next seat starts. roundStarter
    // moves along, because doTrump compares with it to see that a pass has come full circle.
    if (isCoiffeur() && coiffeurFinished(fFirstPlayer)) {
        fFirstPlayer = roundStarter = jsNextPlayer(fFirstPlayer);
        JASS_ASSERT(!coiffeurFinished(fFirstPlayer));
    }
}

void StrongRound::doTrump(jsTrump trump) {
    JASS_ASSERT(rules != nullptr);
    JASS_ASSERT(fNumPlayed == 0);
    // A shift leaves fTrump and fFirstPlayer alone: doTrump is called again with the partner's
    // choice, and the first player still leads.
    if (trump == jsNoTrump) {
        JASS_ASSERT(!shifted);
        shifted = true;
        return;
    }
    JASS_ASSERT(trump >= jsMinTrump && trump <= jsMaxTrumpPlus);
    JASS_ASSERT(isCoiffeur() || rules->trumpFactor[trump] > 0);
    fTrump = trump;
    trumpIsColour = jsIsColorTrump(trump) ? 1 : 0;
    setTables();
}

void StrongRound::doTrump(jsTrump trump, int variant) {
    JASS_ASSERT(isCoiffeur());
    JASS_ASSERT(jsIsPlayer(fFirstPlayer));
    if (trump == jsNoTrump) {
        JASS_ASSERT(!barrel);
        // The choice goes to the next seat whose team has a variant open, and that seat will also
        // lead. Once it is back at roundStarter, barrel forbids a further pass.
        for (int i = 0; i < jsNumPlayers; ++i) {
            fFirstPlayer = jsNextPlayer(fFirstPlayer);
            if (!coiffeurFinished(fFirstPlayer)) break;
        }
        JASS_ASSERT(!coiffeurFinished(fFirstPlayer));
        barrel = fFirstPlayer == roundStarter;
        return;
    }
    JASS_ASSERT(variant >= 0 && variant < coiffeurVariants());
    JASS_ASSERT(coiffeurPlayed != nullptr);
    // The owner must have set the mark for this variant before the call.
    JASS_ASSERT(coiffeurPlayed[variant][jsTeamOf(fFirstPlayer)]);
    JASS_ASSERT(variantFits(variant, trump));
    coiffeurVariant = variant;
    doTrump(trump);
}

// The round works on its own copy, because renumberSlalom rewrites the tables and the shared ones
// must stay as built.
void StrongRound::setTables() {
    const TrumpTables& t = trumpTables(fTrump);
    std::copy(std::begin(t.toNumber), std::end(t.toNumber), toNumber);
    std::copy(std::begin(t.toCard), std::end(t.toCard), toCard);
    std::copy(std::begin(t.cardPoints), std::end(t.cardPoints), cardPoints);
}

void StrongRound::doCard(jsPlayer seat, int card) {
    JASS_ASSERT(rules != nullptr);
    JASS_ASSERT(fTrump != jsNoTrump);
    JASS_ASSERT(jsIsPlayer(seat));
    JASS_ASSERT(jsIsCard(card));
    JASS_ASSERT(fNumPlayed >= 0 && fNumPlayed < jsNumCards);
    // position is the slot of this card, fInTrick the count after it: the fourth card has position
    // 3 and leaves fInTrick at 0.
    const int position = fNumPlayed % 4;
    if (fNumPlayed == 0)
        JASS_ASSERT(seat == fFirstPlayer);
    else if (position == 0)
        JASS_ASSERT(seat == fTrickOwner);
    else
        JASS_ASSERT(seat == jsNextPlayer(fPlayerHistory[fNumPlayed - 1]));

    fPlayerHistory[fNumPlayed] = seat;
    fCardHistory[fNumPlayed] = card;
    ++fNumPlayed;
    fInTrick = fNumPlayed % 4;

    if (position == 0) {
        fTrickColor = jsColorOf(card);
        fTrickCard = card;
        fTrickOwner = seat;
        // The trick's value so far: the last trick carries its bonus from its first card.
        fTrickPoints =
            cardPoints[card] + jsTrickBonus(*rules, fNumPlayed - 1 == kLastTrickFirstCard, false);
    } else {
        // The comparison is with the card winning so far, not with the colour led. Trump is colour
        // 0, numbers 0 to 8, so against 14 both 16 (same colour, higher) and trump 3 win, while a
        // discard such as 30 changes nothing.
        const bool higherSame = jsColorOf(card) == jsColorOf(fTrickCard) && card > fTrickCard;
        const bool trumps = trumpIsColour && fTrickCard >= 9 && card < 9;
        if (higherSame || trumps) {
            fTrickCard = card;
            fTrickOwner = seat;
        }
        fTrickPoints += cardPoints[card];
    }
    if (position != 3) return;

    const jsTeam team = jsTeamOf(fTrickOwner);
    addPlayedPoints(team, fTrickPoints);
    trickTaken[team] = true;
    // A team's first trick makes its suits count. The trick's own points are booked before them.
    if (pointsSuitedPending[team] != 0) {
        const int pending = pointsSuitedPending[team];
        pointsSuitedPending[team] = 0;
        addSuitValue(team, pending);
    }
    if (fNumPlayed != jsNumCards) return;

    fPlayerHistory[jsNumCards] = fTrickOwner;
    // The bonus for taking every trick is not part of this sum, so it may only be added
    // afterwards.
    JASS_ASSERT(fPointsPlayedRound[0] + fPointsPlayedRound[1] ==
                jsCardPointsPerRound + rules->lastTrickBonus);
    if (!trickTaken[1 - team]) addPlayedPoints(team, jsTrickBonus(*rules, false, true));
    if (!isCoiffeur()) return;

    const jsTeam chooser = jsTeamOf(fFirstPlayer);
    JASS_ASSERT(coiffeurPlayed != nullptr);
    JASS_ASSERT(coiffeurVariant >= 0 && coiffeurVariant < coiffeurVariants());
    JASS_ASSERT(coiffeurPlayed[coiffeurVariant][chooser]);
    // Only the choosing team's raw points are kept; coiffeurTotal applies the weight of the
    // variant.
    coiffeurPoints[coiffeurVariant][chooser] = fPointsPlayedRound[chooser];
    // Each team plays each variant once, so 10 variants end after round 20. Equal totals leave
    // winner unset.
    if (numRound != 2 * coiffeurVariants()) return;
    for (int v = 0; v < coiffeurVariants(); ++v)
        JASS_ASSERT(coiffeurPlayed[v][0] && coiffeurPlayed[v][1]);
    const int total0 = coiffeurTotal(0);
    const int total1 = coiffeurTotal(1);
    if (total0 == total1) return;
    JASS_ASSERT(winner == jsNoTeam);
    winner = total0 > total1 ? 0 : 1;
    ++gamesWon[winner];
}

int StrongRound::factor() const {
    JASS_ASSERT(rules != nullptr);
    JASS_ASSERT(fTrump >= jsMinTrump && fTrump <= jsMaxTrumpPlus);
    return rules->trumpFactor[fTrump];
}

// 30 points at factor 2 add 30 to the round and 60 to the game, and take 60 off fPointsNeeded.
// With winPoints 0 there is no target to test.
void StrongRound::addPlayedPoints(jsTeam team, int points) {
    JASS_ASSERT(isTeam(team));
    const int f = factor();
    fPointsPlayedRound[team] += points;
    pointsPlayedGame[team] += points * f;
    if (rules->winPoints != 0) {
        fPointsNeeded[team] -= points * f;
        testAndSetWinner(team);
    }
}

void StrongRound::addSuitValue(jsTeam team, int value) {
    JASS_ASSERT(isTeam(team));
    const int f = factor();
    pointsSuitedRound[team] += value;
    pointsSuitedGame[team] += value * f;
    if (rules->winPoints != 0) {
        fPointsNeeded[team] -= value * f;
        testAndSetWinner(team);
    }
}

// Differs from addSuitValue once the team has reached its target: the totals still grow, but
// fPointsNeeded stays put.
void StrongRound::addStoeck(jsTeam team) {
    JASS_ASSERT(isTeam(team));
    const int f = factor();
    const int value = rules->valueOfSuitStoeck;
    pointsSuitedRound[team] += value;
    pointsSuitedGame[team] += value * f;
    if (rules->winPoints != 0 && fPointsNeeded[team] > 0) {
        fPointsNeeded[team] -= value * f;
        testAndSetWinner(team);
    }
}

void StrongRound::addSuits(jsPlayer seat, const StrongSuits& suits) {
    JASS_ASSERT(rules != nullptr);
    JASS_ASSERT(jsIsPlayer(seat));
    JASS_ASSERT(suits.numSuits >= 0 && suits.numSuits <= StrongSuits::maxSuits);
    const jsTeam team = jsTeamOf(seat);
    for (int i = 0; i < suits.numSuits; ++i) {
        const int value = suits.suits[i].value(*rules);
        // A Schieber holds suits back until the team takes a trick. The other games book them at
        // once, so there the trump must already be set for factor().
        if (rules->isSchieberVariant())
            pointsSuitedPending[team] += value;
        else
            addSuitValue(team, value);
    }
}

void StrongRound::testAndSetWinner(jsTeam team) {
    JASS_ASSERT(rules != nullptr);
    JASS_ASSERT(rules->winPoints != 0);
    JASS_ASSERT(isTeam(team));
    // In Sidi the contract can still shift the totals after the last card, so settleSidi decides.
    if (isSidi()) return;
    if (fPointsNeeded[team] <= 0 && winner == jsNoTeam) setWinner(team);
}

void StrongRound::setWinner(jsTeam team) {
    JASS_ASSERT(isTeam(team));
    JASS_ASSERT(winner == jsNoTeam);
    JASS_ASSERT(fPointsNeeded[team] <= 0);
    winner = team;
    ++gamesWon[team];
}

void StrongRound::settleSidi(int contract, jsPlayer holder, int sidiFactor) {
    JASS_ASSERT(isSidi());
    JASS_ASSERT(jsIsPlayer(holder));
    JASS_ASSERT(fNumPlayed == jsNumCards);
    const jsTeam contractTeam = jsTeamOf(holder);
    // A contract of 100 at sidiFactor 2 gives 200 to the holder's team from 100 raw points up, and
    // to the opponents at 99.
    const jsTeam team =
        fPointsPlayedRound[contractTeam] >= contract ? contractTeam : 1 - contractTeam;
    const int points = contract * sidiFactor;
    pointsSidiRound[team] += points;
    pointsSidiGame[team] += points;
    if (rules->winPoints == 0) return;
    fPointsNeeded[team] -= points;
    const int total0 = pointsTotalGame(0);
    const int total1 = pointsTotalGame(1);
    // With both teams past the target the higher total wins; a tie leaves the game open.
    if (total0 < rules->winPoints && total1 < rules->winPoints) return;
    if (total0 == total1) return;
    JASS_ASSERT(winner == jsNoTeam);
    winner = total0 > total1 ? 0 : 1;
    ++gamesWon[winner];
}

// Reverses the ranks in the history and tables, with each card keeping its points. It must run
// between tricks, since fTrickCard is not converted and only the next lead overwrites it. Card
// numbers held outside the round, such as those of a hand, are not touched.
void StrongRound::renumberSlalom() {
    JASS_ASSERT(fTrump >= jsTrumpSlalomTop && fTrump <= jsTrumpGustiBottom);
    JASS_ASSERT(fNumPlayed >= 4 && fNumPlayed <= kLastTrickFirstCard && fNumPlayed % 4 == 0);
    for (int i = 0; i < fNumPlayed; ++i) fCardHistory[i] = reverseRank(fCardHistory[i]);
    // toNumber holds numbers as values, which are converted in place; the two tables below are
    // indexed by number, so their entries change places.
    for (int c = 0; c < jsNumCards; ++c) toNumber[c] = reverseRank(toNumber[c]);
    for (int n = 0; n < jsNumCards; ++n) {
        const int m = reverseRank(n);
        // Handles each pair once; a second exchange would undo the first.
        if (m <= n) continue;
        std::swap(cardPoints[n], cardPoints[m]);
        std::swap(toCard[n], toCard[m]);
    }
}

void StrongRound::legalCards(const CardList& hand, CardList& legal) const {
    JASS_ASSERT(fTrump != jsNoTrump);
    JASS_ASSERT(hand.num >= 0 && hand.num <= jsNumHandCards);
    const CardSet allowed = legalSet(toCardSet(hand));
    // Every card is written to the next free slot, which only a card allowed keeps.
    const int numHeld = hand.num;
    int num = 0;
    // num never passes i, so each card is read before its slot can be overwritten, and hand and
    // legal may be the same list.
    for (int i = 0; i < numHeld; ++i) {
        const int card = hand.cards[i];
        legal.cards[num] = card;
        num += (allowed & cardBit(card)) != 0;
    }
    // Also wipes a rejected card left in the slot after the last one kept.
    for (int i = num; i < jsNumHandCards; ++i) legal.cards[i] = jsNoCard;
    legal.num = num;
}

bool StrongRound::isCoiffeur() const {
    JASS_ASSERT(rules != nullptr);
    return rules->isCoiffeur();
}

bool StrongRound::isSidi() const {
    JASS_ASSERT(rules != nullptr);
    return rules->isSidi();
}

int StrongRound::coiffeurVariants() const {
    JASS_ASSERT(isCoiffeur());
    return rules->coiffeurVariants();
}

bool StrongRound::coiffeurFinished(jsPlayer seat) const {
    JASS_ASSERT(jsIsPlayer(seat));
    JASS_ASSERT(coiffeurPlayed != nullptr);
    const jsTeam team = jsTeamOf(seat);
    const int variants = coiffeurVariants();
    for (int v = 0; v < variants; ++v)
        if (!coiffeurPlayed[v][team]) return false;
    return true;
}

bool StrongRound::suitsAllowed() const {
    JASS_ASSERT(rules != nullptr);
    return rules->valueOfSuitEquals[jsKing] != 0;
}

int StrongRound::pointsTotalGame(jsTeam team) const {
    JASS_ASSERT(isTeam(team));
    if (isCoiffeur()) return coiffeurTotal(team);
    return pointsSuitedGame[team] + pointsPlayedGame[team] + pointsSidiGame[team];
}

int StrongRound::coiffeurTotal(jsTeam team) const {
    JASS_ASSERT(isTeam(team));
    int total = 0;
    // Variant index 2 counts three times, so 80 points give 240. Variants not in play add the 0
    // set by newGame.
    for (int v = 0; v < kMaxCoiffeurVariants; ++v) total += coiffeurPoints[v][team] * (v + 1);
    return total;
}

int StrongRound::pointsRound(jsTeam team) const {
    JASS_ASSERT(isTeam(team));
    // factor() asserts a trump, so the case without one has to leave first.
    if (fTrump == jsNoTrump) return 0;
    return (pointsSuitedRound[team] + fPointsPlayedRound[team] + pointsSidiRound[team]) * factor();
}
