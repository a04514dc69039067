// Every record kind steps back to the start one card at a time and forward again along the
// full record; at every position it shows what the full record cut there shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DiffJasserAdapter.h"
#include "DiffTableManager.h"
#include "MoComputerPlayer.h"
#include "MoTableManager.h"
#include "SchieberJasserAdapter.h"
#include "SchieberTableManager.h"
#include "diffGame.h"
#include "jsGame.h"

namespace {

// The step limit turns a game that never finishes into a failure instead of a hang.
void runToEnd(TableManager& referee) {
    for (long steps = 0; !referee.isFinished() && steps < 1000000; ++steps)
        referee.processMessages();
    ASSERT_TRUE(referee.isFinished());
}

// Seat 0's record of a seeded game of four computer seats.
template <class Referee, class Seat, class Rules, class Record>
std::unique_ptr<Game> playedRecord(const Rules& rules, Record record) {
    // The referee is declared before the seats, so it is destroyed after them, and they never
    // outlive the table they point to. The record argument is a callable because the seat classes
    // name their accessor differently, game() or getGame().
    Referee referee;
    Seat seats[4];
    for (int s = 0; s < 4; ++s) {
        referee.setPlayer(s, &seats[s], false);
        seats[s].setTable(&referee, s);
    }
    // A fixed seed, set before the start, so that each run walks the same deal.
    referee.setSeed(5);
    referee.startGame(rules, 1);
    runToEnd(referee);
    // Cloned because the seat and its record are gone on return.
    return record(seats[0]).clone();
}

std::unique_ptr<Game> schieberRecord(void (jsRules::*preset)(), int rounds) {
    jsRules rules;
    (rules.*preset)();
    // Coiffeur keeps the length its preset gives, so the rounds argument is not used for it; its
    // caller passes 0.
    if (!rules.isCoiffeur()) {
        rules.winPoints = 0;
        rules.numRounds = rounds;
    }
    return playedRecord<SchieberTableManager, SchieberJasserAdapter>(
        rules, [](const SchieberJasserAdapter& seat) -> const Game& { return seat.game(); });
}

std::unique_ptr<Game> diffRecord() {
    diffRules rules;
    // Two rounds, so that the walk has to cross a round boundary.
    rules.numRounds = 2;
    return playedRecord<DiffTableManager, DiffJasserAdapter>(
        rules, [](const DiffJasserAdapter& seat) -> const Game& { return seat.getGame(); });
}

std::unique_ptr<Game> moRecord() {
    MoRules rules;
    rules.numRounds = 2;
    return playedRecord<MoTableManager, MoComputerPlayer>(
        rules, [](const MoComputerPlayer& seat) -> const Game& { return seat.getGame(); });
}

GamePosition positionOf(const Game& game) {
    const int n = game.getNumCardsPlayed();
    // A full round is named as its last trick with 4 cards, since n / 4 would give a trick past
    // the end. Otherwise 14 cards mean trick 3 with 2 cards.
    if (n >= jsNumCards) return GamePosition{game.getNumRounds() - 1, jsNumTricksPerRound - 1, 4};
    return GamePosition{game.getNumRounds() - 1, n / 4, n % 4};
}

// What the views read of a record: rounds, trumps, tricks, cards played, Weis and the hands.
std::string played(const Game& game) {
    std::string s = std::to_string(game.getNumRounds()) + " rounds, " +
                    std::to_string(game.getNumCardsPlayed()) + " cards, " +
                    std::to_string(game.getNumTricks()) + " tricks, hands";
    for (jsPlayer p = 0; p < jsNumPlayers; ++p) {
        const jsHand hand = game.getHand(p);
        s += " " + std::to_string(hand.getNumCards()) + ":";
        for (int c = 0; c < jsNumCards; ++c)
            if (hand.containsCard(c)) s += std::to_string(c) + ",";
    }
    s += "\n";
    for (int i = 0; i < game.getNumRounds(); ++i) {
        const Round& r = game.getRound(i);
        const bool current = i == game.getNumRounds() - 1;
        // The game counts the cards of the current round; earlier rounds carry their own count and
        // are taken as complete, with all their tricks.
        const int cards = current ? game.getNumCardsPlayed() : r.getCurrentCard();
        s += "round " + std::to_string(i) + " trump " + std::to_string(r.getTrump()) + " cards " +
             std::to_string(cards) + ":";
        const int tricks = current ? game.getNumTricks() : jsNumTricksPerRound;
        for (int t = 0; t < tricks; ++t) {
            const jsTrick trick = r.getTrick(t);
            s += " " + std::to_string(trick.firstPlayer) + "/";
            // Goes through every slot of the trick, so a card that undo left behind in an unplayed
            // slot shows up as well.
            for (int c : trick.cards) s += std::to_string(c) + ",";
        }
        for (jsPlayer p = 0; p < jsNumPlayers; ++p)
            s += " weis" + std::to_string(r.getSuits(p).numSuits);
        s += "\n";
    }
    return s;
}

// Works on a copy, since the full record is needed uncut for later positions and for redo. Cutting
// gives an answer that does not come from undo or redo.
std::string cutAt(const Game& full, const GamePosition& at) {
    std::unique_ptr<Game> cut = full.clone();
    cut->truncate(at);
    return played(*cut);
}

TEST(RecordWalk, EveryKindStepsBackToTheStartAndForwardToTheEnd) {
    // Functions and not finished records, so each game is played only when its turn comes, inside
    // its own trace.
    const struct {
        const char* name;
        std::unique_ptr<Game> (*make)();
    } kinds[] = {
        {"Schieber", [] { return schieberRecord(&jsRules::init, 2); }},
        {"Schieber form", [] { return schieberRecord(&jsRules::initSchieberVariant, 2); }},
        {"Coiffeur", [] { return schieberRecord(&jsRules::initCoiffeur8, 0); }},
        {"Sidi", [] { return schieberRecord(&jsRules::initSidi, 2); }},
        {"Differenzler", diffRecord},
        {"Molotow", moRecord},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<Game> full = kind.make();
        ASSERT_GE(full->getNumRounds(), 2);
        // The step count below relies on complete rounds: two rounds make 72 cards and so 72
        // steps, with no extra step for crossing into another round.
        ASSERT_EQ(full->getNumCardsPlayed(), jsNumCards);
        const int cards = jsNumCards * full->getNumRounds();
        std::unique_ptr<Game> walker = full->clone();
        int steps = 0;
        while (walker->undo()) {
            ++steps;
            ASSERT_LE(steps, cards);
            // The expected text is cut at the walker's own position, so an undo that skipped a
            // card would still match here. The total of the steps catches that.
            ASSERT_EQ(played(*walker), cutAt(*full, positionOf(*walker))) << "back, step " << steps;
        }
        EXPECT_EQ(steps, cards);
        // The start is the first round with no card played, not a record without rounds.
        EXPECT_EQ(walker->getNumRounds(), 1);
        EXPECT_EQ(walker->getNumCardsPlayed(), 0);
        int forward = 0;
        // The walker has given up its cards by now, so redo is handed the full record to follow.
        while (walker->redo(*full)) {
            ++forward;
            ASSERT_LE(forward, cards);
            ASSERT_EQ(played(*walker), cutAt(*full, positionOf(*walker)))
                << "forward, step " << forward;
        }
        EXPECT_EQ(forward, cards);
        // Compared with the record itself and not with a cut copy, so a fault in truncate cannot
        // hide a wrong end.
        EXPECT_EQ(played(*walker), played(*full));
    }
}

} // namespace
