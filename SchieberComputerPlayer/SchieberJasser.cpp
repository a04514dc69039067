/*
 * Plays one seat's cards from a running picture of the round. newRound clears the state and seeds
 * the generator from the hand, notifyTrump sets up the masks and counts once the trump is fixed,
 * and notifyCard narrows mayHaveCard, the seats that may hold each card, after every booked card.
 * requestCard reads that picture, hands the choice to the tactic for the seat's position in the
 * trick and falls back on a legal card picked by the seed. The calls must come in this order,
 * since each builds on the state left by the one before.
 */
#include "SchieberJasser.h"

#include "Conventions.h"
#include "JassAssert.h"
#include "StrongRound.h"
#include "jsGame.h"

#include <algorithm>

namespace {

constexpr uint64_t kSeedModulus = 100000001;
// Cards from this count on are neither learned from nor mixed into the seed.
constexpr int kLastLearnedCard = 32;

constexpr uint8_t bitOf(jsPlayer seat) {
    return uint8_t(1u << seat);
}

} // namespace

SchieberJasser::SchieberJasser(uint64_t seedBase, bool fillTables, bool explore)
    : conventions(&defaultConventions), seedBase(seedBase), explore(explore),
      trumper(fillTables) {}

SchieberJasser::~SchieberJasser() = default;

// Keeps the pointer, not a copy, so the record must outlive its use here; later trump choices read
// its current values.
void SchieberJasser::setConventions(const Conventions* c) {
    JASS_ASSERT(c != nullptr);
    conventions = c;
}

// ---------------------------------------------------------------------------------------------
// Random numbers

void SchieberJasser::step() {
    seed = (seed * 97 + 12345678) % kSeedModulus;
}

// Returns 0 to n - 1 and advances the seed, so the number of calls affects all later picks.
int SchieberJasser::random(int n) {
    JASS_ASSERT(n > 0);
    step();
    return int(seed % uint64_t(n));
}

// ---------------------------------------------------------------------------------------------
// The round

void SchieberJasser::newRound(const StrongRound* r, const SeatView* view) {
    JASS_ASSERT(r != nullptr && view != nullptr);
    JASS_ASSERT(jsIsPlayer(view->seat));
    round = r;
    local = view;
    // Resets only the JasserState part. round and local are set before this line and used after
    // it, so they must stay outside that part.
    static_cast<JasserState&>(*this) = JasserState();

    // The hand as dealt, natural numbering, in increasing card order.
    bool held[jsNumCards] = {};
    // Marking the cards first makes the seed depend on which cards are held, not on their order in
    // the list. The same seedBase and hand thus repeat the same seed.
    for (int i = 0; i < local->dealtHand.num; ++i) {
        const int c = local->dealtHand.cards[i];
        JASS_ASSERT(jsIsCard(c));
        held[c] = true;
    }
    seed = seedBase * 1000003 ^ 123456543;
    for (uint64_t c = 0; c < jsNumCards; ++c)
        if (held[c]) seed = ((seed ^ (c * c * c)) * 103 + 12345679) % kSeedModulus;
    handSeed = seed;

    me = local->seat;
    myPartner = jsPartnerOf(me);
    nextPlayer = jsNextPlayer(me);
    prevPlayer = (me + 3) % jsNumPlayers;
    mySet = bitOf(me);
    partnerSet = bitOf(myPartner);
    nextSet = bitOf(nextPlayer);
    prevSet = bitOf(prevPlayer);
    opponentsSet = nextSet | prevSet;
    othersSet = opponentsSet | partnerSet;
    ourGame = round->fFirstPlayer == me || round->fFirstPlayer == myPartner;
    // The seat counts as void everywhere until notifyTrump clears the colours it holds.
    for (jsColor c = 0; c < jsNumColors; ++c) isVoid[me][c] = 1;
}

void SchieberJasser::selectTrump(int& trump) {
    JASS_ASSERT(round != nullptr);
    trump = trumper.selectTrump(*round, local->dealtHand, *conventions, local->suits, seed, explore,
                                nullptr);
}

void SchieberJasser::selectCoiffeurTrump(int& trump, int& variant) {
    JASS_ASSERT(round != nullptr);
    trumper.selectCoiffeurTrump(trump, variant, *round, local->dealtHand, *conventions, seed,
                                jsTeamOf(me), nullptr);
}

// Makes the same choice as the two methods above but passes an answer record along to be filled;
// outside Coiffeur the variant is -1.
TrumpAnswer SchieberJasser::chooseTrump() {
    JASS_ASSERT(round != nullptr);
    TrumpAnswer answer;
    if (round->isCoiffeur()) {
        int trump = jsNoTrump;
        int variant = -1;
        trumper.selectCoiffeurTrump(trump, variant, *round, local->dealtHand, *conventions, seed,
                                    jsTeamOf(me), &answer);
        answer.trump = trump;
        answer.variant = variant;
        return answer;
    }
    answer.trump = trumper.selectTrump(*round, local->dealtHand, *conventions, local->suits, seed,
                                       explore, &answer);
    answer.variant = -1;
    return answer;
}

// Must run after the hand has been renumbered for the trump, because the masks and trump counts
// are indexed by that numbering. Cards not in the own hand start out possible for all three other
// seats.
void SchieberJasser::notifyTrump() {
    JASS_ASSERT(round != nullptr && round->fTrump != jsNoTrump);
    const bool colourTrump = round->isTrumpRound();
    numTrumpsMine = 0;
    std::fill(std::begin(numMine), std::end(numMine), 0);
    std::fill(std::begin(mayHaveCard), std::end(mayHaveCard), othersSet);
    for (int i = 0; i < local->hand.num; ++i) {
        const int c = local->hand.cards[i];
        JASS_ASSERT(jsIsCard(c));
        mayHaveCard[c] = mySet;
        numMine[jsColorOf(c)]++;
        isVoid[me][jsColorOf(c)] = 0;
        if (colourTrump && c <= kTrumpJack) numTrumpsMine++;
    }
    numTrumpsOut = colourTrump ? 9 : 0;
    // Counts the cards worth more than 9 points: four aces and four tens, plus the trump Under and
    // Nell when a colour is trump.
    numFatOut = colourTrump ? 10 : 8;

    trumpMaker = round->shifted ? jsPartnerOf(round->fFirstPlayer) : round->fFirstPlayer;

    const jsRules& rules = *round->rules;
    endgame = false;
    // Set when both teams are within 100 points, times the trump's factor, of their goal; a factor
    // of 2 makes the margin 200.
    if (rules.winPoints > 0 && round->winner == jsNoTeam) {
        const int margin = 100 * rules.trumpFactor[round->fTrump];
        endgame = round->fPointsNeeded[0] < margin && round->fPointsNeeded[1] < margin;
    }

    seed ^= uint64_t(round->fTrump) * 100001;

    // A maker with two trumps or fewer stops treating the round as its own side's, though its team
    // named the trump.
    if (colourTrump && !round->isSidi() && trumpMaker == me && numTrumpsMine <= 2) ourGame = false;
    inferAtTrump();
}

void SchieberJasser::getHandSuits(StrongSuits& suits) const {
    JASS_ASSERT(local != nullptr);
    suits = local->suits;
}

void SchieberJasser::notifySuits(jsPlayer seat, const StrongSuits& suits) {
    JASS_ASSERT(jsIsPlayer(seat));
    if (seat == me) return;
    inferFromSuits(seat, suits);
}

// Expects the tracker to have counted the card already: fNumPlayed is 1 for the first card, which
// gives position 0, the lead. The inference calls are placed around the updates on purpose, some
// seeing the state before the card and some after it.
void SchieberJasser::notifyCard(jsPlayer seat, int card) {
    JASS_ASSERT(round != nullptr);
    JASS_ASSERT(jsIsPlayer(seat) && jsIsCard(card));
    JASS_ASSERT(round->fNumPlayed >= 1);
    // After card 32 each seat has one card left and requestCard has no choice to make, so the
    // counts and masks may go stale from here on.
    if (round->fNumPlayed >= kLastLearnedCard) return;

    const int position = (round->fNumPlayed - 1) % jsNumPlayers;
    const bool led = position == 0;
    const jsColor trickColour = round->fTrickColor;
    const jsColor colour = jsColorOf(card);
    const bool colourTrump = round->isTrumpRound();

    inferFromRoundStart(seat, card);
    if (colourTrump)
        notifyCardTrump(seat, card);
    else if (round->fNumPlayed == 1)
        bockOpened = jsRankOf(card) == jsMaxRank;
    mayHaveCard[card] = 0;

    if (!led && colour != trickColour) {
        // A non-trump off the trick's colour proves the seat void. Trumping a side colour does
        // not, since that is allowed even with the colour in hand.
        if (!colourTrump || card > kTrumpJack) {
            // The seat cannot follow; with trump led it may still hold the lone Under.
            if (seat != me) {
                for (jsRank r = 0; r < jsNumRanks; ++r) {
                    const int c = jsCardOf(trickColour, r);
                    if (colourTrump && c == kTrumpJack) continue;
                    removeSeat(c, seat);
                }
            }
            // Keeps the first two different colours thrown away, -1 for none yet. discard reads
            // the partner's first one and the own one.
            if (firstDiscard[seat] == -1)
                firstDiscard[seat] = colour;
            else if (secondDiscard[seat] == -1 && colour != firstDiscard[seat])
                secondDiscard[seat] = colour;
            isVoid[seat][trickColour] = 1;
        } else if (seat != me && trickBestBefore >= 0 && trickBestBefore <= kTrumpJack &&
                   card < trickBestBefore) {
            // Under-trumped: the seat holds nothing but trumps.
            for (int c = 9; c < jsNumCards; ++c) removeSeat(c, seat);
            // Going under a higher trump on a side lead is allowed only with nothing but trumps in
            // hand, so every side colour is void.
            for (jsColor c = 1; c < jsNumColors; ++c) isVoid[seat][c] = 1;
        }
        inferFromDiscard(seat, card);
    }
    if (seat != me && !led) inferFromFollow(seat, card);
    if (seat == me) numMine[colour]--;
    if (led) inferFromLead(seat, card);
    if (position == jsNumPlayers - 1 && seat != me) inferFromTrickEnd(seat, card);
    if (points(card) > 9) numFatOut--;
    // fTrickCard already includes this card, so it is stored for the next one to compare against,
    // and cleared when the trick is full.
    trickBestBefore = position == jsNumPlayers - 1 ? jsNoCard : round->fTrickCard;
    seed ^= uint64_t(card) * 1000001;
}

// The first inference runs for every card and sees the counts before it; the second runs only for
// trumps, after the counts have moved.
void SchieberJasser::notifyCardTrump(jsPlayer seat, int card) {
    inferFromTrumpBefore(seat, card);
    if (card > kTrumpJack) return;
    numTrumpsOut--;
    if (seat == me) numTrumpsMine--;
    trumpsPlayed[seat]++;
    inferFromTrumpAfter(seat, card);
}

// Swaps each rank with its mirror, 0 with 8 up to 3 with 5, while rank 4 stays. Counts and voids
// are kept per colour and need no change.
void SchieberJasser::reverseRanks() {
    for (jsColor c = 0; c < jsNumColors; ++c)
        for (jsRank r = 0; r < jsNumRanks / 2; ++r)
            std::swap(mayHaveCard[jsCardOf(c, r)], mayHaveCard[jsCardOf(c, jsMaxRank - r)]);
}

// Positive when the own team scored more; without a round or a trump the old value stays.
void SchieberJasser::endRound() {
    if (round == nullptr || round->fTrump == jsNoTrump || !jsIsPlayer(me)) return;
    const jsTeam team = jsTeamOf(me);
    roundDifference = round->pointsRound(team) - round->pointsRound(1 - team);
}

const char* SchieberJasser::getReasonText() const {
    return ::getReasonText(reason);
}

const char* SchieberJasser::getDebugTag() const {
    return "SchieberJasser";
}

// Copies the JasserState part into a single slot, so a second save overwrites the first and nested
// saves are not possible.
void SchieberJasser::saveState() {
    saved = *this;
}

void SchieberJasser::restoreState() {
    static_cast<JasserState&>(*this) = saved;
}

// ---------------------------------------------------------------------------------------------
// The card choice

void SchieberJasser::choose(int card, Reason why) {
    cardToPlay = card;
    reason = why;
}

// Always leaves a legal card and a reason. A tactic may decline by leaving cardToPlay unset.
void SchieberJasser::requestCard(int& card) {
    JASS_ASSERT(round != nullptr && local != nullptr);
    const CardList& legal = local->fLegal;
    JASS_ASSERT(legal.num >= 1);
    cardToPlay = jsNoCard;
    reason = rsNoReason;

    if (legal.num == 1) {
        choose(legal.cards[0], rsNoChoice);
    } else {
        // Two neighbouring cards of one colour with equal points are interchangeable, so the
        // seed's parity decides and the tactics are skipped.
        const int a = std::min(legal.cards[0], legal.cards[1]);
        const int b = std::max(legal.cards[0], legal.cards[1]);
        if (legal.num == 2 && b == a + 1 && jsColorOf(a) == jsColorOf(b) &&
            points(a) == points(b)) {
            choose(seed % 2 == 0 ? a : b, rsEqual);
        } else if (tactics) {
            switch (round->fInTrick) {
            case 0:
                requestCard1();
                break;
            case 1:
                requestCard2();
                break;
            case 2:
                requestCard3();
                break;
            default:
                requestCard4();
                break;
            }
            if (cardToPlay != jsNoCard) {
                JASS_ASSERT(reason != rsNoReason);
                // A tactic may name a card the rules forbid now; it is dropped and the seeded pick
                // below takes over.
                if (!containsCard(legal, cardToPlay)) cardToPlay = jsNoCard;
            }
            if (cardToPlay == jsNoCard) choose(legal.cards[seed % uint64_t(legal.num)], rsRandom);
        } else {
            choose(legal.cards[seed % uint64_t(legal.num)], rsRandom);
        }
    }
    JASS_ASSERT(reason != rsNoReason);
    card = cardToPlay;
}

// ---------------------------------------------------------------------------------------------
// Helpers of the tactics

int SchieberJasser::points(int card) const {
    return round->cardPoints[card];
}

int SchieberJasser::sidiContract() const {
    if (local == nullptr || local->game == nullptr || !local->game->hasRound()) return 0;
    return local->game->getRound().sidiContract;
}

// Same coding as ColourView in the discard choice: two cards left with the lower one own give 1,
// 2, 5. Played cards add no bit.
int SchieberJasser::colourCode(jsColor colour) const {
    JASS_ASSERT(colour >= 0 && colour < jsNumColors);
    int code = 1;
    for (jsRank r = jsMaxRank; r >= 0; --r) {
        const int c = jsCardOf(colour, r);
        if (played(c)) continue;
        code = 2 * code + (mine(c) ? 1 : 0);
    }
    JASS_ASSERT(code >= 1 && code <= 1023);
    return code;
}

// Looks upward through own cards that no other seat's card separates and takes the one with the
// fewest points for a negative direction, otherwise the most. A point weighs 20 and the random
// part at most 9, so chance decides only between equal points: a card worth 4 scores 80 to 89, one
// worth 3 only 60 to 69.
int SchieberJasser::pickEquivalentUp(int card, int direction) {
    JASS_ASSERT(jsIsCard(card));
    step();
    int best = card;
    int bestScore = int(seed % 10) + 20 * points(card);
    const jsColor colour = jsColorOf(card);
    const bool trump = round->isTrumpRound() && colour == 0;
    // Stops at the Nell in trumps so that the Under is not offered as a substitute for a lower
    // trump.
    const int top = jsCardOf(colour, trump ? kTrumpNell : jsMaxRank);
    for (int c = card + 1; c <= top; ++c) {
        if (played(c)) continue;
        if (!mine(c)) break;
        step();
        const int score = int(seed % 10) + 20 * points(c);
        if (direction < 0 ? score < bestScore : score > bestScore) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

int SchieberJasser::pickEquivalent(int card, int direction) {
    JASS_ASSERT(jsIsCard(card));
    step();
    int best = card;
    int bestScore = int(seed % 10) + 20 * points(card);
    const jsColor colour = jsColorOf(card);
    const bool trump = round->isTrumpRound() && colour == 0;
    const int top = jsCardOf(colour, trump ? kTrumpNell : jsMaxRank);
    auto consider = [&](int c) {
        step();
        const int score = int(seed % 10) + 20 * points(c);
        if (direction < 0 ? score < bestScore : score > bestScore) {
            best = c;
            bestScore = score;
        }
    };
    for (int c = card + 1; c <= top; ++c) {
        if (played(c)) continue;
        if (!mine(c)) break;
        consider(c);
    }
    // Searching downward as well covers the whole unbroken run around the card; the first card
    // still out elsewhere ends it.
    for (int c = card - 1; c >= jsCardOf(colour, kBottomRank); --c) {
        if (played(c)) continue;
        if (!mine(c)) break;
        consider(c);
    }
    return best;
}

// Picks at random among own cards of the four lowest ranks; without one it returns jsNoCard and
// leaves the seed untouched.
int SchieberJasser::pickLowCard(jsColor colour) {
    JASS_ASSERT(colour >= 0 && colour < jsNumColors);
    int low[4];
    int n = 0;
    for (jsRank r = 0; r <= 3; ++r)
        if (mine(jsCardOf(colour, r))) low[n++] = jsCardOf(colour, r);
    if (n == 0) return jsNoCard;
    step();
    return low[seed % uint64_t(n)];
}

// An estimate over the side colours, from the run of own cards at the top of each.
int SchieberJasser::countSureTricks() const {
    int sure = 0;
    for (jsColor colour = round->isTrumpRound() ? 1 : 0; colour < jsNumColors; ++colour) {
        int l = 0;
        int k = 0;
        int n = 0;
        bool top = true; // no card of another seat met yet
        for (jsRank r = jsMaxRank; r >= 0; --r) {
            const int c = jsCardOf(colour, r);
            if (played(c)) continue;
            if (mine(c)) {
                n++;
                if (top) l++;
            } else {
                k++;
                top = false;
            }
        }
        // l is the top run, k the others' cards, n all own cards. A run at least as long as k can
        // draw them all, so the low cards count too: l = 2, k = 2, n = 3 gives 3, but k = 3 gives
        // 2.
        sure += l < k ? l : n;
    }
    return sure;
}

// Adapts the smear factor to the state of the round before handing over to reject, whose limits of
// -100 and 101 still apply after the changes.
void SchieberJasser::discard(Reason why, double smear) {
    JASS_ASSERT(round != nullptr);
    const jsTeam team = jsTeamOf(me);
    // Late in the round with no trick taken and a match bonus at stake, points matter less against
    // keeping strength.
    if (round->fNumPlayed > 20 && !round->trickTaken[team] && round->rules->matchBonus >= 100)
        smear *= 0.5;
    // At the highest Sidi bid, while the defenders have no trick, points become almost irrelevant
    // and holding strength decides.
    if (round->isSidi() && sidiContract() == jsSidiMaxBid && smear < 50) {
        const jsTeam defenders = ourGame ? 1 - team : team;
        if (!round->trickTaken[defenders]) smear /= 1000;
    }
    const bool noDiscardYet = firstDiscard[me] == -1 && !round->trickTaken[team];
    // Below 0.03, so a factor of 100 stays within reject's limit.
    const double jitter = double((seed / 8) % 8) / 256;
    // Elsewhere than in the third seat, the colour the partner threw away first is the one to hold
    // on to.
    const int keep = round->fInTrick == 2 ? -1 : firstDiscard[myPartner];
    // numTrumpsOut includes the own trumps, so equality means no other seat has one.
    const bool allTrumps = numTrumpsMine >= 1 && numTrumpsMine == numTrumpsOut;
    const int card =
        reject.reject(*round, mayHaveCard, me, noDiscardYet, seed, smear + jitter, keep, allTrumps);
    // With no card found nothing is chosen, and requestCard makes its seeded pick.
    if (card != jsNoCard) choose(card, why);
}
