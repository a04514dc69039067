#include "HackerEndgame.h"

#include <cstdlib>

#include "JassAssert.h"

namespace {

constexpr int kMinPlayed = 28;
constexpr double kNoValue = 10000.0;

bool isTrumpCard(int c) {
    return c <= diffTrumpUnder;
}

// The one search record: the hands of the distribution being searched and the
// round state the search plays on, both changed and restored in place.
struct Endgame {
    int player = 0;
    int next[jsNumPlayers] = {};
    int numPlayers = jsNumPlayers;
    int64_t call = 0;
    uint8_t mayHave[jsNumCards] = {};
    int fSize[jsNumPlayers] = {};
    CardList hand[jsNumPlayers];
    int fOpen[jsNumCards] = {};
    int numOpen = 0;
    diffState state;
    bool legal[jsNumHandCards] = {};
    double fResult[jsNumHandCards] = {};
};

// The cards of h that may be played now: the follow rule of computeLegal,
// kept as flags by slot.
int candidates(const Endgame& e, const CardList& h, bool flags[jsNumHandCards]) {
    const diffState& s = e.state;
    int count = 0;
    const bool any = mayPlayAny(h, s.fNumPlayed, e.numPlayers, s.fLeadColor);
    const bool bestIsTrump = isTrumpCard(s.fBestCard);
    for (int i = 0; i < h.num; i++) {
        const int c = h.cards[i];
        flags[i] = any || colorOf(c) == s.fLeadColor ||
                   (isTrumpCard(c) && (!bestIsTrump || c > s.fBestCard));
        if (flags[i]) count++;
    }
    return count;
}

double finalValue(const Endgame& e, int64_t won) {
    return static_cast<double>(std::llabs(e.state.fPoints[e.player] + won - e.call));
}

// Only the ninth trick is left, every seat holds one card and q leads.
double ninthTrick(const Endgame& e, int q) {
    const int o = e.hand[e.player].cards[0];
    const int lead = e.hand[q].cards[0];
    bool wins = q == e.player || (colorOf(o) == colorOf(lead) && o > lead) ||
                (isTrumpCard(o) && !isTrumpCard(lead));
    int64_t points = diffCardPoints[o] + jsLastTrickBonus;
    for (int s = 0; s < e.numPlayers; s++) {
        if (s == e.player) continue;
        const int c = e.hand[s].cards[0];
        if ((colorOf(c) == colorOf(o) && c > o) || (isTrumpCard(c) && !isTrumpCard(o)))
            wins = false;
        points += diffCardPoints[c];
    }
    return finalValue(e, wins ? points : 0);
}

// Seat p plays the card in slot i of its hand; the value of the rest of the
// round for the searching seat.
double h_endgame_search(Endgame& e, int p, int i) {
    diffState& s = e.state;
    CardList& h = e.hand[p];
    const int c = h.cards[i];
    const diffState saved = s;

    h.cards[i] = h.cards[h.num - 1];
    h.cards[h.num - 1] = jsNoCard;
    h.num--;

    const int pos = s.fTrickPos;
    s.fNumPlayed++;
    s.fTrickPos = (pos + 1) % e.numPlayers;
    if (pos == 0) {
        s.fLeadColor = colorOf(c);
        s.fBestCard = c;
        s.fBestPlayer = p;
        // The lead of the ninth trick carries the last-trick bonus (the
        // shortcut below normally settles that trick first).
        s.fTrickPoints = diffCardPoints[c] + (s.fNumPlayed > 32 ? jsLastTrickBonus : 0);
    } else {
        const bool higher = colorOf(c) == colorOf(s.fBestCard) && c > s.fBestCard;
        if (higher || (isTrumpCard(c) && !isTrumpCard(s.fBestCard))) {
            s.fBestCard = c;
            s.fBestPlayer = p;
        }
        s.fTrickPoints += diffCardPoints[c];
        if (s.fTrickPos == 0 && s.fBestPlayer == e.player) s.fPoints[e.player] += s.fTrickPoints;
    }
    const int q = s.fTrickPos == 0 ? s.fBestPlayer : e.next[p];

    double value;
    if (s.fNumPlayed == jsNumCards - e.numPlayers && e.numPlayers == jsNumPlayers) {
        value = ninthTrick(e, q);
    } else if (s.fNumPlayed == jsNumCards || e.hand[q].num == 0) {
        value = finalValue(e, 0);
    } else {
        bool flags[jsNumHandCards];
        const int count = candidates(e, e.hand[q], flags);
        if (q == e.player) {
            value = kNoValue;
            for (int j = 0; j < e.hand[q].num; j++) {
                if (!flags[j]) continue;
                const double v = h_endgame_search(e, q, j);
                if (v < value) value = v;
            }
        } else {
            double sum = 0.0;
            for (int j = 0; j < e.hand[q].num; j++)
                if (flags[j]) sum += h_endgame_search(e, q, j);
            value = count > 0 ? sum / count : 0.0;
        }
    }

    s = saved;
    h.num++;
    h.cards[h.num - 1] = h.cards[i];
    h.cards[i] = c;
    return value;
}

// Gives seat s (and the seats after it) the open cards it may hold, from the
// first k entries of fOpen; a complete distribution is searched.
void h_endgame_distribute(Endgame& e, int s, int k) {
    while (e.hand[s].num >= e.fSize[s]) {
        s = e.next[s];
        k = e.numOpen;
        if (s == e.player) {
            for (int t = 0; t < e.numPlayers; t++)
                if (e.hand[t].num != e.fSize[t]) return;
            const CardList& own = e.hand[e.player];
            for (int i = 0; i < own.num; i++)
                if (e.legal[i]) e.fResult[i] += h_endgame_search(e, e.player, i);
            return;
        }
    }
    const uint8_t bit = static_cast<uint8_t>(1u << s);
    for (int j = k - 1; j >= 0; j--) {
        const int c = e.fOpen[j];
        if (!(e.mayHave[c] & bit)) continue;
        const uint8_t bits = e.mayHave[c];
        e.mayHave[c] = 0;
        addCard(e.hand[s], c);
        h_endgame_distribute(e, s, j);
        CardList::removeCard(e.hand[s], c);
        e.mayHave[c] = bits;
    }
}

} // namespace

void h_endgame_sizes(const diffState& state, int player, const int next[jsNumPlayers],
                     int size[jsNumPlayers]) {
    const int n = state.fRules.numPlayers;
    JASS_ASSERT(n > 0 && n <= jsNumPlayers);
    JASS_ASSERT(0 <= player && player < n);
    for (int s = 0; s < n; s++) JASS_ASSERT(0 <= next[s] && next[s] < n);
    JASS_ASSERT(0 <= state.fNumPlayed && state.fNumPlayed <= jsNumCards);
    const int left = jsNumCards - state.fNumPlayed;
    for (int s = 0; s < jsNumPlayers; s++) size[s] = s < n ? left / n : 0;
    int p = player;
    for (int r = left % n; r > 0; r--) {
        size[p]++;
        p = next[p];
    }
}

int h_endgame(int player, const int next[jsNumPlayers], const uint8_t mayHave[jsNumCards],
              const int size[jsNumPlayers], const CardList& hand, const diffState& state,
              int64_t call, double* totals) {
    Endgame e;
    e.numPlayers = state.fRules.numPlayers;
    JASS_ASSERT(e.numPlayers > 0 && e.numPlayers <= jsNumPlayers);
    JASS_ASSERT(0 <= player && player < e.numPlayers);
    JASS_ASSERT(kMinPlayed <= state.fNumPlayed && state.fNumPlayed < jsNumCards);
    JASS_ASSERT(hand.num > 0);
    e.player = player;
    e.call = call;
    e.state = state;

    // A seat order that leaves the seats, or a size out of range, fits no
    // distribution; the search then merely picks a legal card.
    bool fits = true;
    int total = 0;
    for (int s = 0; s < jsNumPlayers; s++) {
        e.next[s] = next[s];
        if (s >= e.numPlayers) continue;
        e.fSize[s] = size[s];
        if (next[s] < 0 || next[s] >= e.numPlayers || size[s] < 0 || size[s] > jsNumHandCards)
            fits = false;
        total += size[s];
    }

    const uint8_t seats = static_cast<uint8_t>((1u << e.numPlayers) - 1);
    int unplayed = 0;
    for (int c = jsNumCards - 1; c >= 0; c--) {
        const uint8_t bits = mayHave[c];
        if (bits == 0) continue;
        unplayed++;
        if (bits & ~seats) {
            fits = false;
            continue;
        }
        if ((bits & (bits - 1)) == 0) {
            int s = 0;
            while (!(bits & (1u << s))) s++;
            if (e.hand[s].num < jsNumHandCards)
                addCard(e.hand[s], c);
            else
                fits = false;
        } else {
            e.mayHave[c] = bits;
            e.fOpen[e.numOpen++] = c;
        }
    }
    if (unplayed != total) fits = false;
    for (int s = 0; fits && s < e.numPlayers; s++)
        if (e.hand[s].num > e.fSize[s]) fits = false;

    const CardList& own = e.hand[player];
    JASS_ASSERT(own.num == hand.num);
    candidates(e, own, e.legal);

    if (fits) h_endgame_distribute(e, e.next[player], e.numOpen);

    // The own hand runs from the highest card down, so scanning it from the
    // end and replacing only on a strictly smaller total keeps the lowest card.
    int mini = 100;
    for (int i = own.num - 1; i >= 0; i--)
        if (e.legal[i] && (mini == 100 || e.fResult[i] < e.fResult[mini])) mini = i;
    JASS_ASSERT(mini < 100);
    const int card = own.cards[mini];
    JASS_ASSERT(containsCard(hand, card));

    if (totals) {
        for (int c = 0; c < jsNumCards; c++) totals[c] = 0.0;
        for (int i = 0; i < own.num; i++)
            if (e.legal[i]) totals[own.cards[i]] = e.fResult[i];
    }
    return card;
}
