/*
 * Keeps the computer seat's card memory in step with the table's messages and picks a card from it
 * when asked. A deal resets the memory from the own hand, and each played card first updates the
 * trick's winner and then leaves the counts. When the seat is to play, selectCard hands the choice
 * to a scoring method for the situation, which tries the candidates and keeps the highest score.
 * Turn, hand and legality come from the record in mGame, not from the memory, so a stale memory
 * can cost a good choice but not a legal one.
 */
#include "MoComputerPlayer.h"

#include "JassAssert.h"
#include "jsHand.h"
#include "jsSuit.h"
#include "jsTrick.h"

namespace {

// Trump order of the ranks six .. Ace: the Under highest, then the nine.
constexpr int trumpOrder[jsNumRanks] = {0, 1, 2, 7, 3, 8, 4, 5, 6};
// Points of a side card by rank.
constexpr int sidePoints[jsNumRanks] = {0, 0, 0, 0, 10, 2, 3, 4, 11};

// Where the searches for the best score start; a candidate must exceed it to be chosen.
constexpr int noScore = -10000;
constexpr uint64_t dealSeed = 123456543;
constexpr uint64_t seedModulus = 100000001;

jsCard firstCard(const jsHand& hand) {
    for (int c : hand.cards)
        if (jsIsCard(c)) return c;
    return jsNoCard;
}

} // namespace

MoComputerPlayer::MoComputerPlayer() : MoPlayer(Player::kindComputer) {}

MoComputerPlayer::MoComputerPlayer(SchieberMessageHandler* table, int seat) : MoComputerPlayer() {
    // Named with its class because a virtual call in a constructor does not reach an override in a
    // derived class.
    MoComputerPlayer::setTable(table, seat);
}

void MoComputerPlayer::setTable(SchieberMessageHandler* table, int seat) {
    Player::setTable(table, seat);
    // One bit for each seat: seat 2 gives mySet 4 and othersSet 11. Without a valid seat mySet is
    // 0 and othersSet is 15.
    mySet = jsIsPlayer(seat) ? static_cast<unsigned char>(1 << seat) : 0;
    othersSet = static_cast<unsigned char>(15 - mySet);
}

int MoComputerPlayer::random(int n) {
    JASS_ASSERT(n >= 1);
    // The seed stays below the modulus, so the product cannot overflow 64 bits.
    seed = (seed * 97 + 12345678) % seedModulus;
    return int(seed % uint64_t(n));
}

// Asks the record's hand, not mayHaveCard, so it stays right when the memory has missed a message.
bool MoComputerPlayer::own(jsCard card) const {
    return jsIsPlayer(mPlayer) && mGame.hands[mPlayer].containsCard(card);
}

int MoComputerPlayer::cardsInTrick() const {
    return mGame.getNumCardsPlayed() % jsNumPlayers;
}

// Every deal message rebuilds the memory; the one after the own hand has
// arrived is the one that counts.
void MoComputerPlayer::handleDeal(int /*player*/) {
    for (jsColor k = 0; k < jsNumColors; k++) {
        // numOut counts the cards not yet played, own ones included; numMine counts the own ones
        // among them. Their difference is therefore what the other seats hold in the colour.
        numOut[k] = jsNumRanks;
        numMine[k] = 0;
    }
    seed = dealSeed;
    for (unsigned char& m : mayHaveCard) m = othersSet;
    const jsHand hand = mGame.getHand(mPlayer);
    for (int i = 0; i < jsNumHandCards; i++) {
        const uint64_t c = uint64_t(hand.cards[i]);
        if (!jsIsCard(hand.cards[i])) continue;
        mayHaveCard[c] = mySet;
        numMine[jsColorOf(int(c))]++;
        // Each own card is mixed in, in hand order, so the same hand in the same order gives the
        // same random numbers.
        seed = (((c * c * c) ^ seed) * 103 + 12345679) % seedModulus;
    }
    trump = jsNoColor;
    trickColor = jsNoColor;
    trickBest = jsNoCard;
}

void MoComputerPlayer::handleTrump(int /*player*/, int color) {
    trump = color;
}

void MoComputerPlayer::handleCard(int player, int card) {
    const jsColor color = jsColorOf(card);
    // The record already includes this card: 1 means it was the lead, and 0 means it completed the
    // trick.
    const int inTrick = cardsInTrick();
    if (inTrick == 1) {
        trickColor = color;
        trickBest = card;
    } else {
        if (trickColor == jsNoColor) {
            // The lead was missed: take it from the record.
            const jsTrick& t = mGame.getTrick();
            trickColor = t.getColor();
            trickBest = jsIsPlayer(t.firstPlayer) ? t.cards[t.firstPlayer] : jsNoCard;
        }
        // Must come before the reset below and before the card becomes the best one, since takes
        // compares it with the winner so far.
        if (takes(card)) trickBest = card;
        if (inTrick == 0) {
            trickColor = jsNoColor;
            trickBest = jsNoCard;
        }
    }
    // A card the memory thought played already leaves the counts alone.
    if (mayHaveCard[card] != 0) {
        if (numOut[color] > 0) numOut[color]--;
        if (player == mPlayer && numMine[color] > 0) numMine[color]--;
    }
    mayHaveCard[card] = 0;
}

void MoComputerPlayer::selectSuits(const jsSuits& suits) {
    submitSuits(suits);
}

// A card off the lead colour that is not trump cannot win. Between two trumps trumpOrder decides:
// the nine (7) beats the Ace (6) but loses to the Under (8).
bool MoComputerPlayer::takes(jsCard card) const {
    if (trickColor == jsNoColor || !jsIsCard(card)) return false;
    const jsColor color = jsColorOf(card);
    const bool isTrump = trump != jsNoColor && color == trump;
    if (color != trickColor && !isTrump) return false;
    if (!jsIsCard(trickBest)) return true;
    const bool bestIsTrump = trump != jsNoColor && jsColorOf(trickBest) == trump;
    if (!bestIsTrump)
        return isTrump || (jsColorOf(trickBest) == color && jsRankOf(card) > jsRankOf(trickBest));
    return isTrump && trumpOrder[jsRankOf(card)] > trumpOrder[jsRankOf(trickBest)];
}

jsCard MoComputerPlayer::determineMaxTrump() const {
    if (trump == jsNoColor || numOut[trump] == 0) return jsNoCard;
    const jsCard under = jsCardOf(trump, jsUnder);
    if (mayHaveCard[under] != 0) return under;
    const jsCard nine = jsCardOf(trump, jsNine);
    if (mayHaveCard[nine] != 0) return nine;
    // The loop passes the Under and the nine again, but both are known to be played by then.
    for (jsRank r = jsAce; r >= jsSix; r--)
        if (mayHaveCard[jsCardOf(trump, r)] != 0) return jsCardOf(trump, r);
    return jsNoCard;
}

void MoComputerPlayer::selectCard() {
    if (!jsIsPlayer(mPlayer) || mGame.getPlayer() != mPlayer) return;
    const jsHand legal = mGame.getLegalHand();
    if (legal.getNumCards() == 0) return;

    jsCard card = jsNoCard;
    if (cardsInTrick() == 0) {
        card = trump == jsNoColor ? selectCard1NoTrump() : selectCard1Trump();
    } else if (trickColor != jsNoColor) {
        if (trump == jsNoColor) {
            // Without trump, the first card off the lead colour fixes it, so a seat that cannot
            // follow is choosing the trump colour as well as a card.
            card = numMine[trickColor] == 0 ? selectTrumpColor(legal) : selectCard234(legal);
        } else {
            // A lone trump Under is not treated as having to follow a trump lead, so the choice is
            // made over the whole hand, as when the seat is void.
            const bool onlyUnder =
                trickColor == trump && numMine[trump] == 1 && own(jsCardOf(trump, jsUnder));
            card = numMine[trickColor] == 0 || onlyUnder ? reject(legal) : selectCard234(legal);
        }
    }
    // A memory out of step with the record still gives a legal card.
    if (!legal.containsCard(card)) card = firstCard(legal);
    // Reached with a legal card whatever the scoring returned, including jsNoCard.
    submitCard(card);
}

jsCard MoComputerPlayer::selectCard1NoTrump() const {
    if (trump != jsNoColor) return jsNoCard;
    jsCard best = jsNoCard;
    int bestVal = noScore;
    for (jsColor k = 0; k < jsNumColors; k++) {
        // The number of own cards in the colour dominates, with the Under and the nine weighing as
        // much as a further card each.
        int d = 10000 * numMine[k];
        if (own(jsCardOf(k, jsUnder))) d += 10000;
        if (own(jsCardOf(k, jsNine))) d += 10000;
        if (numOut[k] < 6) d += 1000;
        // j: other seats' cards below; g: those since the last own or played card.
        int j = 0;
        int g = 0;
        for (jsRank r = jsSix; r <= jsAce; r++) {
            const jsCard c = jsCardOf(k, r);
            if (own(c)) {
                // With at most two lower cards elsewhere, each of them raises the score; with
                // more, a higher rank lowers it. Holding six and eight of a full colour, with the
                // seven elsewhere, d is 20000: the six scores 20000 and the eight 20000 + 2 + 100
                // = 20102, so the eight is led.
                int v = j <= 2 ? d + r + 100 * j : d - 10 * r;
                if (g >= 2) v -= 20 * g;
                g = 0;
                if (v > bestVal) {
                    bestVal = v;
                    best = c;
                }
            } else if (othersMayHold(c)) {
                j++;
                g++;
            } else {
                g = 0;
            }
        }
    }
    return best;
}

jsCard MoComputerPlayer::selectCard1Trump() const {
    const jsHand hand = mGame.getHand(mPlayer);
    jsCard best = jsNoCard;
    int bestVal = noScore;
    for (int c : hand.cards) {
        if (!jsIsCard(c)) continue;
        const jsColor k = jsColorOf(c);
        const jsRank r = jsRankOf(c);
        int v;
        if (k == trump) {
            // Low cards score highest, and 70 marks a colour nobody else holds. The tests below
            // override this for the strong trumps, so the Under, at 0, is led last.
            v = numOut[k] == numMine[k] ? 70 : 110 - r;
            if (r == jsAce && !othersMayHold(jsCardOf(trump, jsNine))) v = 20;
            if (r == jsNine) v = 10;
            if (r == jsUnder) v = 0;
        } else {
            if (numOut[k] == numMine[k])
                v = 70;
            else
                v = numMine[k] == 1 ? 112 - r : 110 - r;
            if (r == jsAce) v = 60;
        }
        if (v > bestVal) {
            bestVal = v;
            best = c;
        }
    }
    return best;
}

jsCard MoComputerPlayer::selectTrumpColor(const jsHand& legal) const {
    jsCard best = jsNoCard;
    int bestVal = noScore;
    for (int c : legal.cards) {
        if (!jsIsCard(c)) continue;
        const jsColor k = jsColorOf(c);
        const jsRank r = jsRankOf(c);
        // Favours a colour with few own cards and many still out. With nine out and neither Under
        // nor nine held, one own card gives 89800 plus its rank and two give 79800.
        int v = 1000 * numOut[k] + 10000 * (jsNumRanks - numMine[k]);
        v += own(jsCardOf(k, jsUnder)) ? -9700 : 800;
        if (own(jsCardOf(k, jsNine))) v -= 10200;
        // Within a colour this follows the trump order: Under 10, nine 9, then Ace 8 downwards.
        v += r == jsUnder ? 10 : r == jsNine ? 9 : r;
        if (v > bestVal) {
            bestVal = v;
            best = c;
        }
    }
    return best;
}

jsCard MoComputerPlayer::selectCard234(const jsHand& legal) const {
    if (numMine[trickColor] <= 0) return jsNoCard;
    const jsCard maxTrump = determineMaxTrump();
    const int inTrick = cardsInTrick();
    // Nobody after this seat can follow: a later seat makes trump and takes.
    const bool voidAhead =
        trump == jsNoColor && inTrick + numOut[trickColor] - numMine[trickColor] < 3;
    const bool last = inTrick == jsNumPlayers - 1;
    const int points = mGame.getTrick().getPoints(trump);
    jsCard best = jsNoCard;
    int bestVal = noScore;
    for (int c : legal.cards) {
        if (!jsIsCard(c)) continue;
        const jsColor k = jsColorOf(c);
        const jsRank r = jsRankOf(c);
        int v;
        if (!takes(c) || voidAhead) {
            if (k != trickColor) return jsNoCard;
            // Well above the ranks used for taking cards, so a card that loses is preferred, and
            // the highest such card goes first.
            v = 5000 + r;
        } else {
            if (k == trump)
                v = r == jsNine ? 19 : r == jsUnder ? 20 : r + 10;
            else
                v = r;
            // The exception to avoiding tricks: as last player, the highest trump takes a trick of
            // fewer than 5 points.
            if (c == maxTrump && last && points < 5) v = 15000;
        }
        if (v > bestVal) {
            bestVal = v;
            best = c;
        }
    }
    // A score of 100 or more excludes the ordinary taking cards, which reach 20 at most. A six has
    // nothing below it to swap for.
    if (best != jsNoCard && bestVal >= 100 && jsColorOf(best) != trump && jsRankOf(best) != jsSix)
        best = equivalentLowerCard(best);
    return best;
}

jsCard MoComputerPlayer::reject(const jsHand& legal) {
    if (trump == jsNoColor || numMine[trickColor] > 1) return jsNoCard;
    const jsCard maxTrump = determineMaxTrump();
    const int inTrick = cardsInTrick();
    const jsTrick& trick = mGame.getTrick();
    const int points = trick.getPoints(trump);

    // By colour: own cards among the lower half of the cards still out.
    int low[jsNumColors] = {};
    for (jsColor k = 0; k < jsNumColors; k++) {
        int p = 0;
        for (jsRank r = jsSix; r <= jsAce; r++) {
            const jsCard c = jsCardOf(k, r);
            if (!own(c) && mayHaveCard[c] == 0) continue;
            // p is the card's position among those still out. With six out, own cards at positions
            // 0 and 4 give low 1, since only the first is within 6 / 2.
            if (own(c) && p <= numOut[k] / 2) low[k]++;
            p++;
        }
    }

    jsCard best = jsNoCard;
    int bestVal = noScore;
    for (jsCard c = jsMinCard; c <= jsMaxCard; c++) {
        if (!own(c)) continue;
        const jsColor k = jsColorOf(c);
        const jsRank r = jsRankOf(c);
        int b;
        if (takes(c)) {
            if (k != trump) return jsNoCard;
            b = 0;
            if (c == maxTrump) {
                if (inTrick == 1) {
                    b = 20;
                } else if (inTrick == 2) {
                    b = points < 3 ? 15000 : 20;
                } else {
                    // As last player the trick's points must stay below 5 when no other seat has
                    // trump, or 11 otherwise; suits in the trick lower that limit further.
                    const int x = (numOut[trump] == numMine[trump] ? 5 : 11) -
                                  trickSuits(trick, trump, nullptr);
                    b = points < x ? 15000 : 20;
                }
            }
        } else if (k == trump) {
            // The order of preference is a losing trump, a colour with no low own card, a cheap
            // trick for the highest trump, other colours, and last a colour nobody else holds. A
            // King with two low cards in its colour gets 10000 - 200 + 7 = 9807.
            b = 20000 + r;
        } else if (numOut[k] == numMine[k]) {
            b = 5000 + r;
        } else if (low[k] == 0) {
            b = 16000 + r;
        } else {
            b = 10000 - 100 * low[k] + r;
        }
        // The factor exceeds the random range, so chance decides only between equal b. A number is
        // drawn for each own card, legal or not, so legality does not change the sequence.
        const int v = 100 * b + random(50);
        if (legal.containsCard(c) && v > bestVal) {
            bestVal = v;
            best = c;
        }
    }
    if (best == jsNoCard || bestVal < -100) return jsNoCard;
    if (jsColorOf(best) != trump && jsRankOf(best) != jsSix) best = equivalentLowerCard(best);
    return best;
}

jsCard MoComputerPlayer::equivalentLowerCard(jsCard card) const {
    if (!jsIsCard(card)) return card;
    const jsColor k = jsColorOf(card);
    jsCard best = card;
    int bestPoints = sidePoints[jsRankOf(card)];
    for (jsRank r = jsRankOf(card) - 1; r >= jsSix; r--) {
        const jsCard c = jsCardOf(k, r);
        if (own(c)) {
            if (sidePoints[r] > bestPoints) {
                bestPoints = sidePoints[r];
                best = c;
            }
        } else if (othersMayHold(c)) {
            // A card another seat may hold ends the run, because cards below it are no longer
            // equal in strength. With the Under played, an Ober (3 points) gives way to an own ten
            // (10 points).
            break;
        }
    }
    return best;
}
