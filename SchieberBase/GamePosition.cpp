/*
 * Moves a cursor through a game record card by card and keeps it inside what has been played.
 * Single steps carry over between cards, tricks and rounds; the searches for a seat or a round
 * start repeat them until a stop condition holds. Forward steps and searches rely on clamping,
 * whose result tells whether the record's end was overrun. The game is only read, and the position
 * changes in place.
 */
#include "GamePosition.h"

#include "Game.h"

namespace {

constexpr int lastTrick = jsNumTricksPerRound - 1;

// Tricks opened in round r; the current round's count comes from the game, an
// earlier round's from the round itself. A round without a trick counts as one
// empty trick, so its start is a position.
int tricksOpened(const Game& game, int r) {
    // Callers take n - 1 as a trick index, so the result stays within 1 to 9 even for a round
    // without tricks.
    int n = r == game.getNumRounds() - 1 ? game.getNumTricks() : game.getRound(r).getNumTricks();
    if (n < 1) return 1;
    return n > jsNumTricksPerRound ? jsNumTricksPerRound : n;
}

// Cards in trick t of round r, 0 for a trick not opened.
int cardsIn(const Game& game, int r, int t) {
    const Round& round = game.getRound(r);
    // Uses the raw count, not tricksOpened, so that the empty trick assumed for a fresh round is
    // never fetched from the record.
    const int n = r == game.getNumRounds() - 1 ? game.getNumTricks() : round.getNumTricks();
    if (t < 0 || t >= n) return 0;
    return round.getTrick(t).getNumCards();
}

} // namespace

void GamePosition::invalidate() {
    round = trick = card = -1;
}

void GamePosition::reset() {
    round = trick = card = 0;
}

void GamePosition::setToEnd(const Game* game) {
    reset();
    if (!game || game->getNumRounds() <= 0) return;
    round = game->getNumRounds() - 1;
    trick = tricksOpened(*game, round) - 1;
    card = cardsIn(*game, round, trick);
}

bool GamePosition::clamp(const Game& game) {
    const GamePosition before = *this;
    if (round < 0) round = 0;
    if (trick < 0) trick = 0;
    if (card < 0) card = 0;
    const int numRounds = game.getNumRounds();
    if (numRounds <= 0) {
        reset();
        return !(before == *this);
    }
    if (round >= numRounds) {
        round = numRounds - 1;
        // One past the last trick, so the block below sees trick >= n and moves the cursor to the
        // end of the last round, whatever trick and card were before.
        trick = jsNumTricksPerRound;
    }
    if (round == numRounds - 1) {
        const int n = tricksOpened(game, round);
        const int c = cardsIn(game, round, n - 1);
        if (trick >= n) {
            trick = n - 1;
            card = c;
        } else if (trick == n - 1 && card > c) {
            card = c;
        }
    }
    // Every round holds at most nine tricks of four cards.
    if (trick > lastTrick) trick = lastTrick;
    if (card > jsNumPlayers) card = jsNumPlayers;
    return !(before == *this);
}

bool GamePosition::isValid(const Game& game) const {
    if (round < 0 || trick < 0 || card < 0) return false;
    if (trick > lastTrick || card > jsNumPlayers) return false;
    const int numRounds = game.getNumRounds();
    if (round >= numRounds) return false;
    // Earlier rounds are taken as fully played; their actual contents are not checked.
    if (round < numRounds - 1) return true;
    const int n = tricksOpened(game, round);
    if (trick >= n) return false;
    return trick < n - 1 || card <= cardsIn(game, round, trick);
}

bool GamePosition::isCardOf(const Game& game, jsPlayer player) const {
    if (!isValid(game) || card >= jsNumPlayers) return false;
    const Round& r = game.getRound(round);
    const int n = round == game.getNumRounds() - 1 ? game.getNumTricks() : r.getNumTricks();
    if (trick >= n) return false;
    const jsPlayer first = r.getTrick(trick).firstPlayer;
    if (!jsIsPlayer(first)) return false;
    // If seat 2 leads, the position after 3 cards belongs to seat (2 + 3) % 4 = 1.
    return (first + card) % jsNumPlayers == player;
}

// Going back from card 0 lands on card 4 of the trick before, so 1, 0, 0 becomes 0, 8, 4. A trick
// boundary thus has two positions, and crossing it takes a step of its own.
bool GamePosition::stepBack() {
    if (--card < 0) {
        card = jsNumPlayers;
        if (--trick < 0) {
            trick = lastTrick;
            if (--round < 0) {
                reset();
                return false;
            }
        }
    }
    return true;
}

bool GamePosition::stepForward(const Game& game) {
    if (++card > jsNumPlayers) {
        card = 0;
        if (++trick > lastTrick) {
            trick = 0;
            round++;
        }
    }
    // At the record's end the clamp undoes the step, so a false result leaves the cursor at the
    // end.
    return !clamp(game);
}

// Moves at least one step, even when the seat is already to play. True means only that the cursor
// moved: the search also ends at the start of the game, or where clamping pulled it back into the
// record.
bool GamePosition::backToPlayer(const Game& game, jsPlayer player) {
    if (!stepBack()) return false;
    for (;;) {
        if (clamp(game) || isCardOf(game, player)) return true;
        if (!stepBack()) return true;
    }
}

bool GamePosition::forwardToPlayer(const Game& game, jsPlayer player) {
    if (!stepForward(game)) return false;
    for (;;) {
        // Also stops at a completed trick and at a round start, so a search may end before the
        // seat's turn comes.
        if (isCardOf(game, player) || card == jsNumPlayers || (card == 0 && trick == 0))
            return true;
        if (!stepForward(game)) return true;
    }
}

// From 2, 3, 1 this reaches 2, 0, 0; from 2, 0, 0 it goes on to 1, 0, 0.
bool GamePosition::backToRoundStart(const Game& game) {
    if (!stepBack()) return false;
    for (;;) {
        if (clamp(game) || (card == 0 && trick == 0)) return true;
        if (!stepBack()) return true;
    }
}

// Without a later round the cursor runs to the end of the record and the result is still true,
// provided the first step succeeded.
bool GamePosition::forwardToRoundStart(const Game& game) {
    if (!stepForward(game)) return false;
    for (;;) {
        if (clamp(game) || (card == 0 && trick == 0)) return true;
        if (!stepForward(game)) return true;
    }
}
