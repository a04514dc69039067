/*
 * Chooses the card to give up by scoring each candidate: the change in the colour's mean discard
 * statistic once the card is gone, scaled by 30 to 32, plus its points times the smear factor. A
 * reject call binds its arguments to members, and tryColor and tryOnlyBocks then write bestCard
 * and bestValue, which stay readable until the next call. Cards of the trick's colour come first,
 * then a hand made up of winners, then the side colours, and trumps last.
 */
#include "Reject.h"

#include "CardList.h"
#include "JassAssert.h"
#include "Store.h"
#include "StoreKeys.h"
#include "StrongRound.h"

namespace {

constexpr double kNothing = -1000000.0;

bool isSlalom(jsTrump t) {
    return t == jsTrumpSlalomTop || t == jsTrumpSlalomBottom;
}

bool isGusti(jsTrump t) {
    return t == jsTrumpGustiTop || t == jsTrumpGustiBottom;
}

double discardMean(int trick, int code) {
    return boundStores().discard->get(colourCodeKey(trick, code))->mean();
}

// One colour seen from the seat: the cards still out from the highest down, which are the
// seat's, and the colour code (a leading 1, then one bit per card out, 1 for the seat's).
struct ColourView {
    int out[jsNumRanks];
    bool mine[jsNumRanks];
    int numOut = 0;
    int numMine = 0;
    int above = 0; // other seats' cards above the seat's highest
    int below = 0; // other seats' cards below it
    int code = 1;

    // Walks from the top rank down; a played card (mask 0) leaves no bit, so its neighbours close
    // up. With the top card the seat's, the next another's and the third the seat's, code runs 1,
    // 3, 6, 13. A card counts as the seat's only when its mask names no other seat.
    ColourView(const uint8_t* mayHave, jsPlayer seat, int colour) {
        const unsigned mySet = 1u << seat;
        for (int r = jsMaxRank; r >= 0; --r) {
            const int card = jsCardOf(colour, r);
            const unsigned m = mayHave[card];
            if (m == 0) continue;
            const bool own = m == mySet;
            out[numOut] = card;
            mine[numOut] = own;
            ++numOut;
            code = 2 * code + (own ? 1 : 0);
            if (own)
                ++numMine;
            else if (numMine == 0)
                ++above;
            else
                ++below;
        }
        // Nine cards out, all of them the seat's, give 1023, the largest code.
        JASS_ASSERT(code >= 1 && code <= 1023);
        JASS_ASSERT(numMine + above + below == numOut);
    }
    // The first own card came right after exactly one other seat's card.
    bool secondTop() const { return numMine > 0 && above == 1; }
    bool lowestMine() const { return numOut > 0 && mine[numOut - 1]; }
};

// Reluctance rule of a colour: big for a colour whose top card is the seat's, huge for the
// low card in Slalom, small for a second top card.
double reluctance(const ColourView& v, bool runLow, double top, double slalom, double second,
                  double third) {
    const double x = v.above == 0 ? top : 0.0;
    if (runLow && v.lowestMine()) return x + slalom;
    if (v.numMine >= 2 && v.above == 1) return second;
    if (v.above == 2 && v.numMine > 2) return third;
    return x;
}

} // namespace

int Reject::reject(const StrongRound& r, const uint8_t mayHaveCard[jsNumCards], jsPlayer s,
                   bool noDiscardYet, uint64_t seed, double smear, int keepColour, bool allTrumps) {
    JASS_ASSERT(smear >= -100);
    JASS_ASSERT(smear <= 101);
    JASS_ASSERT(mayHaveCard != nullptr);
    JASS_ASSERT(jsIsPlayer(s));
    round = &r;
    mayHave = mayHaveCard;
    seat = s;
    bestCard = jsNoCard;
    bestValue = kNothing;

    const int trickColour = r.fTrickColor;
    if (trickColour >= 0 && trickColour < jsNumColors) {
        tryColor(trickColour, false, smear, seed, -1, allTrumps);
        // A card of the trick's colour ends the choice. None is found when the seat is void or its
        // only trump is the Under; then the other colours are tried.
        if (bestCard != jsNoCard) return bestCard;
    }
    tryOnlyBocks(seed, keepColour, smear);
    if (bestCard != jsNoCard) return bestCard;
    for (int i = r.isTrumpRound() ? 1 : 0; i < jsNumColors; ++i)
        if (i != trickColour) tryColor(i, noDiscardYet, smear, seed, keepColour, allTrumps);
    // In a trump round the loop above skips colour 0, so trumps are the last resort, with points
    // weighing a hundredth of the usual.
    if (bestCard == jsNoCard) tryColor(0, false, smear / 100, seed, -1, allTrumps);
    return bestCard;
}

void Reject::tryColor(int colour, bool flag, double smear, uint64_t seed, int keep,
                      bool allTrumps) {
    const ColourView v(mayHave, seat, colour);
    if (v.numMine == 0) return;

    const StrongRound& r = *round;
    const jsTrump trump = r.fTrump;
    const bool runLow = isSlalom(trump) || (isGusti(trump) && r.fNumPlayed <= 19);
    const bool colourTrump = r.isTrumpRound() && colour == 0;
    double rel = 0.0;
    if (r.fNumPlayed <= 27 && r.fInTrick == 2) {
        rel = reluctance(v, runLow, 3000, 1000, 0.3, 0.2);
    } else if (r.fNumPlayed <= 27 && flag) {
        rel = reluctance(v, runLow, 3, 1, 2, 1) * (seed % 2 == 0 ? 0.1 : 0.15);
    }
    // The seat has exactly one card more than there are higher ones outside, say two cards with
    // one above, so losing one would bare its best card.
    if (colour == keep && v.numMine == v.above + 1 && v.below > 0 && v.numMine < 5) rel += 5;

    // The lone trump Under is never given away.
    if (colourTrump && v.numMine == 1 && mayHave[kTrumpJack] == (1u << seat)) return;

    const int trick = r.fNumPlayed / 4 + 1;
    double T = rel;
    // The current strength counts only while the seat also holds another colour. It shifts the
    // whole colour alike, as rel does, so it affects the choice between colours and not the card
    // within one.
    if (trick + v.numMine <= jsNumTricksPerRound) T += discardMean(trick, v.code);
    const int k = 30 + int((seed / 512) % 3);

    int choice = jsNoCard;
    double choiceValue = kNothing;
    for (int i = v.numOut - 1; i >= 0; --i) {
        if (!v.mine[i]) continue;
        const int card = v.out[i];
        if (colourTrump && card == kTrumpJack) continue;
        const int pos = v.numOut - 1 - i; // the card's bit in the code
        const int C = 1 << pos;
        // Cuts the card's bit out of the code and closes the gap: from 13 (binary 1101), giving
        // the lowest card leaves 6 (110), giving the top one leaves 5 (101).
        const int D = ((v.code >> (pos + 1)) << pos) | (v.code & (C - 1));
        double G = (discardMean(trick, D) - T) * k + r.cardPoints[card] * smear;
        // The colour's top card with another seat's card right behind it: giving it away hands the
        // lead in the colour over. With an own card next in line, that one takes its place.
        if (i == 0 && i != v.numOut - 1 && !v.mine[i + 1]) G -= 10000;
        // Holding every trump left, the seat can expect to run its winners, so up to three cards
        // in line from the top are held back, and a colour nobody else has even more.
        if (allTrumps) {
            if (i == 0 || (i == 1 && v.mine[0]) || (i == 2 && v.mine[0] && v.mine[1])) G -= 9000;
            if (v.numMine == v.numOut) G -= 9000;
        }
        // D is even when the lowest card left would be another seat's, so this guards the low
        // winner. A lone last card gives D = 1 and is exempt.
        if (runLow && v.lowestMine() && (D & 1) == 0) G -= r.fNumPlayed <= 7 ? 40 : 100000;
        // The loop climbs from the lowest card. Outside Slalom and early Gusti a higher card
        // replaces a lower one only if its weighted points are also better, so among equal points
        // the lower card goes.
        if (G > choiceValue && (choice == jsNoCard || isSlalom(trump) ||
                                r.cardPoints[card] * smear > r.cardPoints[choice] * smear ||
                                (isGusti(trump) && r.fNumPlayed <= 19))) {
            choice = card;
            choiceValue = G;
        }
    }
    if (choice == jsNoCard) return;

    double value = choiceValue;
    // Five or more cards are out and the seat has the second highest with a single guard; giving
    // either up would break that pair.
    if (!flag && v.code > 31 && v.secondTop() && v.numMine == 2) value -= 1000;
    // At most 0.003, to settle ties between colours.
    value += double(((seed / 512) + colour) % 4) / 1000;
    if (value > bestValue) {
        bestValue = value;
        bestCard = choice;
    }
}

// Leaves bestCard unset, and so the choice to tryColor, unless all own cards outside the trick's
// colour are winners from the top down.
void Reject::tryOnlyBocks(uint64_t seed, int keep, double smear) {
    const StrongRound& r = *round;
    if (!r.isNoTrumpRound()) return;
    const unsigned mySet = 1u << seat;
    int mine[jsNumColors] = {};
    int others[jsNumColors] = {};
    int lowest[jsNumColors] = {jsNoCard, jsNoCard, jsNoCard, jsNoCard};
    for (int c = 0; c < jsNumColors; ++c) {
        if (c == r.fTrickColor) continue;
        for (int rank = jsMaxRank; rank >= 0; --rank) {
            const int card = jsCardOf(c, rank);
            const unsigned m = mayHave[card];
            if (m == 0) continue;
            if (m == mySet) {
                if (others[c] > 0) return; // not a hand of winners
                ++mine[c];
                lowest[c] = card;
            } else {
                ++others[c];
            }
        }
    }

    bool anyEligible = false;
    bool eligible[jsNumColors] = {};
    for (int c = 0; c < jsNumColors; ++c) {
        // A colour can spare a card if another winner stays behind or if nobody else holds the
        // colour.
        eligible[c] = mine[c] >= 2 || (mine[c] == 1 && others[c] == 0);
        anyEligible = anyEligible || eligible[c];
    }

    int choice = jsNoCard;
    double choiceValue = 0.0;
    for (int c = 0; c < jsNumColors; ++c) {
        if (anyEligible) {
            if (!eligible[c]) continue;
            for (int rank = 0; rank <= jsMaxRank; ++rank) {
                const int card = jsCardOf(c, rank);
                if (mayHave[card] != mySet) continue;
                const double g = r.cardPoints[card] * smear + double((seed + card) % 36) / 1000;
                if (choice == jsNoCard || g > choiceValue) {
                    choice = card;
                    choiceValue = g;
                }
            }
        } else if (mine[c] > 0) {
            const int card = lowest[c];
            // Here each colour has one winner with others' cards below it. The fewest such cards
            // cost least, and the kept colour's penalty equals ten of them, more than a colour can
            // have.
            double g =
                r.cardPoints[card] * smear - 100000.0 * others[c] + double((seed + c) % 4) / 100;
            if (c == keep) g -= 1000000;
            if (choice == jsNoCard || g > choiceValue) {
                choice = card;
                choiceValue = g;
            }
        }
    }
    if (choice == jsNoCard) return;
    bestCard = choice;
    bestValue = choiceValue;
}
