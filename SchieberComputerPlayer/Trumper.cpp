/*
 * Turns the statistics stored for a hand into a trump choice, or into a decision to leave the
 * choice to the partner. Both choosers fetch a store entry per kind through getEntry and work from
 * its mean. selectTrump adds Weis, Stöck and score terms in kindValue and names the kind that
 * beats shiftValue. selectCoiffeurTrump first settles the best kind, then weighs each open variant
 * as count times mean less a cost, and last compares the winner with the wish to pass on. The seed
 * only varies the outcome through arithmetic, so equal inputs and equal store contents give equal
 * answers.
 */
#include "Trumper.h"

#include "Conventions.h"
#include "JassAssert.h"
#include "Store.h"
#include "StoreKeys.h"
#include "StrongRound.h"
#include "jsRules.h"

#include <algorithm>
#include <cmath>

namespace {

// Bonus by the statistics index of the strongest Weis (Suit::index); 0 without Weis.
constexpr int kWeisBonus[22] = {-9, 3,  5,  8,   9,   11,  14,  16,  46,  46,  46,
                                49, 50, 51, 105, 109, 163, 163, 214, 209, 260, 310};

// Coiffeur: cost of a variant once the choice has come back to its first seat.
constexpr int kBarrelPenalty[kMaxCoiffeurVariants] = {-3, 3, 9, 9, 15, 15, 75, 75, 41, 49};

// Start value when shifting is not possible. It lies far below the 10000 that kindValue may
// deduct, so some kind still beats it and gets named.
constexpr double kNoShift = -100000.0;

// The index counts from jsTrumpSlalomTop. The run stores hold four unshifted tables followed by
// four shifted ones, so index 2 after a shift reads run[6].
const StoreEntry* getEntrySlagu(const CardList& hand, int index, bool shifted) {
    JASS_ASSERT(0 <= index && index <= 3);
    return boundStores().run[shifted ? index + 4 : index].get(runKey(hand));
}

bool holds(const CardList& hand, jsColor colour, jsRank rank) {
    return containsCard(hand, jsCardOf(colour, rank));
}

// The highest Weis bonus for one direction of play (trump 5 reads rows bottom-up).
int weisBonus(const StrongSuits& weis, jsTrump direction) {
    JASS_ASSERT(weis.numSuits >= 0 && weis.numSuits <= StrongSuits::maxSuits);
    // Starting at 0 means a hand without any Weis scores kWeisBonus[0], which is -9 and not zero.
    int index = 0;
    for (int i = 0; i < weis.numSuits; ++i) index = std::max(index, weis.suits[i].index(direction));
    return kWeisBonus[index];
}

// The kind that Coiffeur variant j is played with.
int variantKind(int j, int bestKind, int bestSlalom, int bestGusti) {
    // Variants 0 to 5 are tied to the kind of the same number; 6 and 7 both take the best kind of
    // all, and the last two choose only between a top and a bottom form.
    if (j <= 5) return j;
    if (j <= 7) return bestKind;
    return j == 8 ? bestSlalom : bestGusti;
}

// The value of naming Coiffeur variant j (0-based) with the kind's mean M in round r of a game
// of V variants: its count times the mean, less what the variant costs at this point of the game.
double coiffeurVariantValue(int j, double M, int r, int V, bool barrelNow, bool bothSlalomsOpen) {
    double x = (j + 1) * M;
    // Returns before the round-dependent terms: variant 4 with mean 100 gives 500 - 5 * 15 = 425
    // in any round.
    if (barrelNow) return x - (j + 1) * kBarrelPenalty[j];
    switch (j) {
    case 0:
        // The cost grows by one each round, from 94 in round 4 to 104 in round 14.
        x -= 100 + (r - 10);
        break;
    case 1:
        x -= 120;
        break;
    case 2:
        x -= 155 + (r - 10);
        break;
    case 3:
        x -= 225;
        break;
    case 4:
    case 5:
        // Gives a cost of 240 for variant 4 and 315 for variant 5.
        x -= 75 * j - 60;
        break;
    case 6:
    case 7:
        x -= 95 * j;
        if (V == 10) x -= 5 * j;
        if (bothSlalomsOpen) x -= 3;
        x -= r - 10;
        break;
    default:
        // Unlike the cases above, a later round raises the value here. The deductions for a weak
        // mean add up: a mean of 75 in round 3 loses 20 and then another 10.
        x += 4 * r - 75 * j - 40;
        if (M < 70)
            x -= 40;
        else if (M < 80 && r < 7)
            x -= 20;
        if (M < 85 && r < 7) x -= 10;
        break;
    }
    // Late rounds favour the high variants: variant 0 loses 10, variant 1 is unchanged and variant
    // 5 gains 40.
    if (r >= 16) x += 10 * j - 10;
    return x;
}

// How much the seat at `position` after the round's starter (0..3) wants to pass the Coiffeur
// choice on in round r; it passes when this reaches the value of its best variant.
int coiffeurPassWish(int position, int r, bool firstVariantPlayed) {
    // In round 5 the four positions give 15, 115, -55 (or -75) and 315. The last seat therefore
    // passes unless its variant is worth more than 315, while the third seat rarely does.
    switch (position) {
    case 0:
        return 30 - 3 * r;
    case 1:
        return 130 - 3 * r;
    case 2:
        return -7 * r - 20 - (firstVariantPlayed ? 20 : 0);
    default:
        return 330 - 3 * r;
    }
}

// The value of shifting the choice to the partner, against which each kind is weighed; entry
// holds the statistics of the n kinds played, F the sum of their factors.
double shiftValue(const StoreEntry* const entry[jsNumTrumpKinds], int n, int F, int bonus,
                  double shiftBias, bool explore, uint64_t seed) {
    double h;
    double w;
    // Each counted factor is at least 1, so this holds as soon as one kind counts more than once.
    // The scaling by F / n is integer arithmetic: bonus 5 with F 13 and n 6 gives 884 / 6 = 147.
    if (F > n) {
        h = (bonus + 63) * F / n;
        // Entries are null for kinds the rules do not play, hence the tests before each mean.
        if (entry[jsTrumpTopDown]) h += entry[jsTrumpTopDown]->mean() / 1.7;
        if (entry[jsTrumpBottomUp]) h += entry[jsTrumpBottomUp]->mean() * 0.5;
        w = 12;
    } else {
        h = (bonus + 58) * F / n;
        if (entry[jsTrumpTopDown]) h += entry[jsTrumpTopDown]->mean() / 3.0;
        w = 6;
    }
    double shift = w * shiftBias + h;
    if (explore) shift += double((seed / 4096) % 4);
    return shift;
}

// What a Schieber trump choice weighs each kind by.
struct KindValuation {
    // The references and the stoeck pointer refer to the caller's objects, so a valuation must not
    // outlive the selectTrump call that built it.
    const jsRules& rules;
    const Conventions& conventions;
    const CardList& hand;
    bool shifted;
    bool explore;
    uint64_t seed;
    int bonus;         // the Weis bonus of the kinds but bottom-up
    int bonusBottomUp; // and of bottom-up
    const bool* stoeck; // by colour: the hand holds the Stöck
    int needTeam;       // points the choosing team still needs
    int needOther;      // and the other team
    long long N;        // the two together, a large number when neither needs any
};

// The value of naming kind k whose statistics entry has mean m.
double kindValue(const KindValuation& c, int k, double m) {
    const jsRules& rules = c.rules;
    const int f = rules.trumpFactor[k];
    const double fk = f;
    double v = m * fk;
    if (k == jsTrumpTopDown || k == jsTrumpBottomUp) {
        if (c.shifted && c.conventions.shiftedStartWithBock) v -= 10 * fk;
        if (!c.shifted && c.conventions.unshiftedStartWithBock) v -= 5 * fk;
    }
    // Adding k before the remainder gives the ten kinds ten different values of t. Without explore
    // t adds at most 0.0009 and merely settles near ties; with explore it adds up to 4.5 more.
    const int t = int((k + c.seed / 128) % 10);
    if (c.explore) v += t * 0.5;
    v += t / 10000.0;
    v += (k == jsTrumpBottomUp ? c.bonusBottomUp : c.bonus) * fk;
    if (k <= jsMaxColor && c.stoeck[k]) v += rules.valueOfSuitStoeck * fk;

    // Near the end of the game the multiplied value is offset by the score and divided by the
    // factor again. With v 200 at factor 2, 50 points needed and 80 for the others, the result is
    // 230 / 2 = 115.
    if (c.shifted && c.N <= 159) {
        v = (v - c.needTeam + c.needOther) / fk;
    } else if (c.shifted && c.N >= 160 && c.N <= 350) {
        // The fourth root softens that division: a factor of 2 divides by about 1.19 only.
        v = (v - c.needTeam + c.needOther) / std::pow(fk, 0.25);
        if (f == 1) v -= 10;
    } else {
        if (f == 1 && c.N >= 201 && c.N <= 350) v -= 10;
        // Puts a single-count kind below any ordinary shift value, yet above kNoShift, so it can
        // still be named when shifting is ruled out.
        if (!c.shifted && f == 1 && c.needTeam >= 140 && c.needTeam <= 300) v -= 1000;
    }

    if (rules.winPoints > 0 && v > 60) {
        // Negative a means the estimate carries the choosing team past its target, positive b that
        // the others stay short of theirs. Mean 83 at factor 1 with 60 and 100 needed gives a =
        // -40 and b = 43, so v becomes 40 + 10000.
        const double a = c.needTeam - (m + 117) * fk / 2;
        if (a < 0) {
            const double b = c.needOther - (197 - m) * fk / 2;
            if (b > 0) v = std::min(b, -a) / fk + 10000;
        }
    }
    // Must follow the step above, because it has to cancel that 10000 for a colour lacking both
    // cards: 10040 falls back to 40.
    if (k <= jsMaxColor && !c.shifted && !holds(c.hand, k, jsUnder) && !holds(c.hand, k, jsNine))
        v -= 10000;
    // The Stöck alone reach the target, for example 20 points at factor 2 when 40 or fewer are
    // needed. The amount outweighs each earlier deduction.
    if (k <= jsMaxColor && rules.winPoints > 0 && c.stoeck[k] &&
        c.needTeam <= f * rules.valueOfSuitStoeck)
        v += 1000000;
    return v;
}

} // namespace

Trumper::Trumper(bool fillTables) : fillTables(fillTables) {}

Trumper::~Trumper() = default;

// Each group of kinds has its own key: colours depend on which colour is trump, top-down and
// bottom-up share one key function with opposite flags, and the remaining four use the run key.
const StoreEntry* Trumper::getEntry(const CardList& hand, int kind, bool shifted) {
    const int s = shifted ? 1 : 0;
    const StoreSet& stores = boundStores();
    if (jsIsColorTrump(kind)) return stores.colourTrump[s].get(honoursKey(hand, kind));
    if (kind == jsTrumpTopDown) return stores.topDown[s].get(distributionKey(hand, false));
    if (kind == jsTrumpBottomUp) return stores.bottomUp[s].get(distributionKey(hand, true));
    return getEntrySlagu(hand, kind - jsTrumpSlalomTop, shifted);
}

int Trumper::selectTrump(const StrongRound& round, const CardList& hand,
                         const Conventions& conventions, const StrongSuits& weis, uint64_t seed,
                         bool explore, TrumpAnswer* answer) const {
    JASS_ASSERT(round.rules != nullptr);
    JASS_ASSERT(jsIsPlayer(round.fFirstPlayer));
    const jsRules& rules = *round.rules;
    const int* f = rules.trumpFactor;
    const bool shifted = round.shifted;

    // A null entry marks a kind with no factor; the loops below skip kinds by this test alone.
    const StoreEntry* entry[jsNumTrumpKinds] = {};
    int n = 0;
    int F = 0;
    for (int k = 0; k < jsNumTrumpKinds; ++k) {
        if (f[k] <= 0) continue;
        entry[k] = getEntry(hand, k, shifted);
        ++n;
        F += f[k];
    }
    // shiftValue divides by n.
    JASS_ASSERT(n > 0);

    if (answer != nullptr) {
        answer->variant = -1;
        for (int k = 0; k < jsNumTrumpKinds; ++k)
            if (entry[k] != nullptr) answer->means[k] = int(entry[k]->mean());
    }

    if (fillTables) {
        // Ties go to the lowest kind. As at least one entry exists, this mode never shifts.
        int result = jsNoTrump;
        for (int k = 0; k < jsNumTrumpKinds; ++k)
            if (entry[k] != nullptr && (result < 0 || entry[k]->count < entry[result]->count))
                result = k;
        if (answer != nullptr) answer->trump = result;
        return result;
    }

    // Stays 0 when Weis do not count, which differs from the -9 of a hand that could have shown
    // some and has none.
    int bonus = 0;
    int bonusBottomUp = 0;
    if (round.suitsAllowed()) {
        bonus = weisBonus(weis, jsTrumpTopDown);
        bonusBottomUp = rules.isSchieberVariant() ? bonus : weisBonus(weis, jsTrumpBottomUp);
    }

    bool stoeck[jsNumColors] = {};
    if (rules.valueOfSuitStoeck > 0)
        for (int c = 0; c < jsNumColors; ++c)
            stoeck[c] = holds(hand, c, jsOber) && holds(hand, c, jsKing);

    double shift = kNoShift;
    if (!shifted && !(rules.isSchieberVariant() && round.numRound == 1))
        shift = shiftValue(entry, n, F, bonus, conventions.shiftBias, explore, seed);

    const jsTeam team = jsTeamOf(round.fFirstPlayer);
    KindValuation c{rules, conventions, hand, shifted, explore, seed, bonus, bonusBottomUp, stoeck,
                    round.fPointsNeeded[team], round.fPointsNeeded[1 - team], 0};
    // The large number keeps N out of the end-of-game ranges in kindValue; a plain sum of 0 would
    // fall into the first one.
    c.N = (c.needTeam == 0 && c.needOther == 0) ? 10000000LL
                                                : (long long)c.needTeam + c.needOther;

    double best = shift;
    int result = jsNoTrump;
    for (int k = 0; k < jsNumTrumpKinds; ++k) {
        if (entry[k] == nullptr) continue;
        const double v = kindValue(c, k, entry[k]->mean());
        // Strictly greater: a kind that only equals the shift value does not stop the shift.
        if (v > best) {
            best = v;
            result = k;
        }
    }
    JASS_ASSERT(result == jsNoTrump || f[result] > 0);
    if (answer != nullptr) answer->trump = result;
    return result;
}

void Trumper::selectCoiffeurTrump(int& outTrump, int& outVariant, const StrongRound& round,
                                  const CardList& hand, const Conventions& conventions,
                                  uint64_t /*seed*/, jsTeam team, TrumpAnswer* answer) const {
    JASS_ASSERT(round.rules != nullptr);
    JASS_ASSERT(round.coiffeurPlayed != nullptr);
    JASS_ASSERT(team == 0 || team == 1);
    const int V = round.coiffeurVariants();
    // With eight variants only kinds 0 to 5 are looked up, and variantKind then returns no other
    // kind.
    const int lastKind = V == 8 ? jsTrumpBottomUp : jsMaxTrumpPlus;
    const bool(*played)[jsNumTeams] = round.coiffeurPlayed;

    double mean[jsNumTrumpKinds] = {};
    double adjusted[jsNumTrumpKinds] = {};
    for (int k = 0; k <= lastKind; ++k) {
        mean[k] = getEntry(hand, k, round.shifted)->mean();
        // The adjusted mean only ranks the kinds against each other. The variants below are valued
        // from the plain mean.
        adjusted[k] = mean[k];
        if ((k == jsTrumpTopDown || k == jsTrumpBottomUp) && conventions.unshiftedStartWithBock)
            adjusted[k] -= 5;
        if (answer != nullptr) answer->means[k] = int(mean[k]);
    }
    int bestKind = lastKind;
    for (int k = lastKind - 1; k >= 0; --k)
        if (adjusted[k] > adjusted[bestKind]) bestKind = k;
    int bestSlalom = jsTrumpSlalomBottom;
    int bestGusti = jsTrumpGustiBottom;
    if (V == 10) {
        if (adjusted[jsTrumpSlalomTop] > adjusted[jsTrumpSlalomBottom])
            bestSlalom = jsTrumpSlalomTop;
        if (adjusted[jsTrumpGustiTop] > adjusted[jsTrumpGustiBottom]) bestGusti = jsTrumpGustiTop;
    }

    const jsTeam other = 1 - team;
    int own = 0;
    int rest = 0;
    for (int j = 0; j < V; ++j) {
        if (!played[j][team]) ++own;
        if (!played[j][other]) ++rest;
    }

    const int r = round.numRound;
    const bool barrelNow = own == 2 && round.barrel;
    double X = -10000000.0;
    int variant = -1;
    // Tests variants 6 and 7, the two played with the best kind; each costs 3 more while both are
    // open.
    const bool bothSlalomsOpen = !played[6][team] && !played[7][team];
    for (int j = 0; j < V; ++j) {
        if (played[j][team]) continue;
        const double M = mean[variantKind(j, bestKind, bestSlalom, bestGusti)];
        const double x = coiffeurVariantValue(j, M, r, V, barrelNow, bothSlalomsOpen);
        // The first open variant is taken whatever its value, so variant stays -1 only if the team
        // has played them all.
        if (variant < 0 || x > X) {
            X = x;
            variant = j;
        }
    }

    const int kind =
        variant < 0 ? jsNoTrump : variantKind(variant, bestKind, bestSlalom, bestGusti);
    outVariant = variant;
    outTrump = kind;
    if (!round.barrel) {
        // Adding 4 keeps the remainder from going negative: player 1 with starter 3 is at position
        // 2.
        const int p = (round.fFirstPlayer - round.roundStarter + 4) % 4;
        int u = coiffeurPassWish(p, r, played[0][team]);
        if (rest > own) u -= 5;
        if (rest == 0) u += 75;
        double c = X;
        // A team's last open variant gets a large bonus, so it is passed on less readily.
        if (own == 1)
            c = X + ((round.fFirstPlayer == round.roundStarter && variant < 6) ? 190 : 100);
        // A tie passes. With no open variant X is still its huge negative start value, so this
        // passes as well.
        if (u >= c) {
            outTrump = jsNoTrump;
            outVariant = -1;
        }
    }
    if (answer != nullptr) {
        answer->trump = outTrump;
        answer->variant = outVariant;
    }
}
