// Headless self-play: N games of one game type at its referee, with a summary and consistency
// checks. Schieber and Differenzler play with four computer seats (or seeded random-legal seats
// with --seats random), Molotow with four computer seats.
#include "DiffJasserAdapter.h"
#include "DiffRandomPlayer.h"
#include "DiffTableManager.h"
#include "MoComputerPlayer.h"
#include "MoTableManager.h"
#include "RandomPlayer.h"
#include "SchieberJasserAdapter.h"
#include "SchieberMessage.h"
#include "SchieberTableManager.h"
#include "diffGame.h"
#include "jsGame.h"
#include "jsRules.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Declared ahead because the function type below names both, and GameKind in turn holds such a
// function.
struct Totals;
struct GameKind;
using PlayGames = void (*)(const GameKind& kind, long numGames, uint64_t seed, bool computer,
                           Totals& totals);

// One line of the run: which function plays it and with what settings. A null init marks a game
// outside the Schieber family; playSchieberGames calls init without a test, so its kinds must set
// it. The name and rules pointers are not owned and must outlive the run.
struct GameKind {
    const char* name;
    PlayGames play;
    void (jsRules::*init)();        // Schieber family
    bool openCalls = false;         // Differenzler
    const jsRules* rules = nullptr; // a rule set of the table instead of the preset
};

// The seat that chooses next in the record: a Sidi bidder, a Coiffeur chooser, the Schieber
// chooser or its partner after a shift.
jsPlayer recordChooser(const jsGame& game) {
    const jsRound& r = game.getRound();
    // In the Sidi auction the turn moves on one seat with each call: starting at seat 3, after two
    // calls it is seat (3 + 2) % 4 = 1.
    if (game.rules.isSidi()) return (r.coiffeurFirstPlayer + r.sidiNumCalls) % jsNumPlayers;
    const jsPlayer first = r.getFirstPlayer();
    // Only in Schieber does a shift pass the choice to the partner; in Coiffeur the first player
    // is returned even if shifted is set.
    return game.rules.isSchieber() && r.shifted ? jsPartnerOf(first) : first;
}

// A computer seat that counts the rounds whose end it did not follow with its own model, and the
// trump choices it made taking another seat for the chooser.
class SoakSeat : public SchieberJasserAdapter {
public:
    // Both counters grow over all games of a run and are not reset, so playSchieberGames compares
    // them with the values it saw last.
    long lostRounds = 0;
    long wrongChooser = 0;

protected:
    void handleEndRound(int matchTeam) override {
        // The base class must handle the end of the round first, because the question is whether
        // the model is usable after that.
        SchieberJasserAdapter::handleEndRound(matchTeam);
        if (!modelUsable()) ++lostRounds;
    }
    void selectTrump() override {
        SchieberJasserAdapter::selectTrump();
        // Two sources are compared with the seat that is choosing: the record in all games, the
        // tracker only in Schieber and only while the model is usable, since a lost model has
        // nothing reliable to say about the first player.
        const StrongRound& t = getTracker();
        const bool schieber = game().rules.isSchieber();
        const jsPlayer tracked = t.shifted ? jsPartnerOf(t.fFirstPlayer) : t.fFirstPlayer;
        if (recordChooser(game()) != mPlayer || (schieber && modelUsable() && tracked != mPlayer))
            ++wrongChooser;
    }
};

// The seats of a Schieber-family game: computer seats, or random ones seeded from the run's seed.
struct SchieberSeats {
    // For a seat number exactly one of the two arrays is filled, and the accessors below decide by
    // testing the computer one.
    std::unique_ptr<RandomPlayer> random[4];
    std::unique_ptr<SoakSeat> computer[4];

    SchieberSeats(bool useComputer, uint64_t seed) {
        for (int s = 0; s < 4; ++s) {
            // Random seats get four neighbouring seeds that do not overlap between runs: seed 1
            // gives 4 to 7, seed 2 gives 8 to 11. The same run seed therefore repeats the same
            // players.
            if (useComputer)
                computer[s] = std::make_unique<SoakSeat>();
            else
                random[s] = std::make_unique<RandomPlayer>(seed * 4 + s);
        }
    }
    SchieberPlayer& seat(int s) {
        if (computer[s]) return *computer[s];
        return *random[s];
    }
    const jsGame& game(int s) const {
        return computer[s] ? computer[s]->game() : random[s]->game();
    }
    // Rounds in which a computer seat lost track and answered from its record only.
    long lostRounds(int s) const { return computer[s] ? computer[s]->lostRounds : 0; }
    long wrongChooser(int s) const { return computer[s] ? computer[s]->wrongChooser : 0; }
    // Null for random seats, which have no tracker; the caller must test it before comparing one.
    const SoakSeat* computerSeat(int s) const { return computer[s].get(); }
};

// Listens at the referee: at every trick's and round's end the referee's model, every seat's
// record and every computer seat's tracker show the same totals; once the trump is set, every
// record opens the round from the referee's seats.
class AgreementCheck : public SchieberMessageHandler {
public:
    // Keeps references only, so referee and seats must outlive the check.
    AgreementCheck(const SchieberTableManager& referee, const SchieberSeats& seats)
        : referee(referee), seats(seats) {}
    // Counts failed comparisons over all games. The text beside it is that of the latest failure,
    // so earlier reasons are overwritten.
    long disagreements = 0;
    const char* what = nullptr;

    // Compares at the moment of the message, which works only if the seats have already taken in
    // the same message when the listener hears of it.
    void handleSchieberMessage(const SchieberMessage* msg, int) override {
        const StrongRound& model = referee.getRound();
        const jsRules& rules = *model.rules;
        // A shift counts here as well, because it can change who opens the round; the records must
        // follow at once and not just when the trump is named.
        if (msg->type == notifyTrump || msg->type == notifyShift) {
            if (msg->type == notifyTrump && model.fTrump == jsNoTrump) return; // Sidi auction
            for (int s = 0; s < 4; ++s) {
                const jsRound& r = seats.game(s).getRound();
                if (r.coiffeurFirstPlayer != model.roundStarter ||
                    r.getFirstPlayer() != model.fFirstPlayer)
                    fail("a record opens the round from another seat");
            }
        } else if (msg->type == notifyEndTrick && !rules.isCoiffeur()) {
            // Compared after each trick, so a difference shows up where it arises and cannot
            // cancel out by the end of the round. Coiffeur is left out because it keeps its points
            // by variant and is compared in the next branch.
            for (int s = 0; s < 4; ++s) {
                for (jsTeam t = 0; t < 2; ++t) {
                    const int total = model.pointsTotalGame(t);
                    if (seats.game(s).points[t] != total)
                        fail("a record's totals differ from the referee's");
                    const SoakSeat* seat = seats.computerSeat(s);
                    // A seat that has lost its model plays on from its record, so its tracker is
                    // not held against the referee. Such rounds are reported through lostRounds
                    // instead.
                    if (seat && seat->modelUsable() &&
                        seat->getTracker().pointsTotalGame(t) != total)
                        fail("a tracker's totals differ from the referee's");
                }
                // The winner is one value for the game and not one for a team, so it is compared
                // once a seat, after the loop over the teams.
                const SoakSeat* seat = seats.computerSeat(s);
                if (seat && seat->modelUsable() && seat->getTracker().winner != model.winner)
                    fail("a tracker's winner differs from the referee's");
            }
        } else if (msg->type == notifyEndRound && rules.isCoiffeur()) {
            for (int s = 0; s < 4; ++s) {
                const SoakSeat* seat = seats.computerSeat(s);
                for (int v = 0; v < jsMaxCoiffeurVariants; ++v)
                    for (jsTeam t = 0; t < 2; ++t) {
                        // Referee and tracker keep plain points, the record keeps them multiplied.
                        // Variant index 2 with 100 plain points must stand as 300 in the record,
                        // so both other sides are scaled by v + 1 before comparing.
                        const int made = model.coiffeurPoints[v][t] * (v + 1);
                        if (seats.game(s).coiffeurPoints[v][t] != made)
                            fail("a record's Coiffeur table differs from the referee's");
                        if (seat && seat->modelUsable() &&
                            seat->getTracker().coiffeurPoints[v][t] * (v + 1) != made)
                            fail("a tracker's Coiffeur table differs from the referee's");
                    }
            }
        }
    }

private:
    // Notes the failure and lets the game go on; playSchieberGames reports it once the game is
    // over.
    void fail(const char* why) {
        ++disagreements;
        what = why;
    }
    const SchieberTableManager& referee;
    const SchieberSeats& seats;
};

// Sums for one game kind; main starts a new one for each kind. Rounds and voidRounds do not
// overlap: a round counted as void is not in rounds.
struct Totals {
    long games = 0;
    long rounds = 0;
    long voidRounds = 0;
    long matches = 0;
    long points[4] = {0, 0, 0, 0}; // per team, or per seat in Differenzler
    long wins[4] = {0, 0, 0, 0};
    long ties = 0; // games whose best total is shared
    long errors = 0;

    // Prints the first ten errors of a kind and counts the rest silently, so a fault that repeats
    // in each round does not flood the output.
    void error(const char* kind, long game, const char* what) {
        if (errors < 10) std::fprintf(stderr, "%s game %ld: %s\n", kind, game, what);
        ++errors;
    }
};

// Every complete round's card points, unfactored and without the match bonus,
// come to 152 plus the last-trick bonus; booked, they are the round's points.
bool roundIsConsistent(const jsRound& round, const jsRules& rules) {
    int cards = 0;
    for (int t = 0; t < jsNumTricksPerRound; ++t) cards += round.tricks[t].getPoints(round.trump);
    // Tested before any bonus or factor, so a miscounted card cannot be hidden by a wrong bonus.
    if (cards != jsCardPointsPerRound || !round.isConsistent()) return false;
    if (rules.isSidi()) return true; // the contract settles Sidi points
    const bool match = round.numTricksOfTeam(0) == 9 || round.numTricksOfTeam(1) == 9;
    // The Coiffeur index starts at 0 and the factor at 1, hence the added one. Other games look
    // the factor up by the round's trump.
    const int factor =
        rules.isCoiffeur() ? round.coiffeurVariant + 1 : rules.trumpFactor[round.trump];
    // With factor 2, 152 card points and a bonus of 5 for the last trick, both teams together must
    // have 2 * 157 = 314. If one team took all nine tricks and the match bonus is 100, it is 2 *
    // 257 = 514.
    const int expected = factor * (cards + rules.lastTrickBonus + (match ? rules.matchBonus : 0));
    return round.pointsRound[0] + round.pointsRound[1] == expected;
}

// The lowest total wins; a shared lowest total is a tie.
template <class T> void countLowestWins(const T (&total)[4], Totals& totals) {
    // Seat 0 starts as the best, shared by one. For totals 40, 30, 30, 50 seat 1 becomes the best
    // and resets the count, seat 2 raises it to 2, and seat 3 changes nothing: a tie. Without the
    // reset, an earlier tie at a higher total would spoil a clear win.
    int best = 0;
    int shared = 1;
    for (int p = 1; p < 4; ++p) {
        if (total[p] < total[best]) {
            best = p;
            shared = 1;
        } else if (total[p] == total[best]) {
            ++shared;
        }
    }
    if (shared > 1)
        ++totals.ties;
    else
        ++totals.wins[best];
}

// Runs the referee until the game ends; false when it stalls.
bool runGame(TableManager& referee) {
    // The limit on processMessages calls turns a referee that waits forever into a reported error
    // instead of a hanging run.
    for (long steps = 0; !referee.isFinished(); ++steps) {
        if (steps > 1000000) return false;
        referee.processMessages();
    }
    return true;
}

void playSchieberGames(const GameKind& kind, long numGames, uint64_t seed, bool computer,
                       Totals& totals) {
    // Plays all games with one referee and one set of seats, so state left over from one game
    // would show in the next.
    jsRules rules;
    (rules.*kind.init)();
    // The rule set replaces the preset entirely; init matters then just for telling main which
    // game type it is.
    if (kind.rules) rules = *kind.rules;
    SchieberTableManager referee;
    SchieberSeats seats(computer, seed);
    // Both directions are needed: the referee sends to the player, and the player answers to its
    // table under this seat number.
    for (int s = 0; s < 4; ++s) {
        referee.setPlayer(s, &seats.seat(s), true);
        seats.seat(s).setTable(&referee, s);
    }
    AgreementCheck agreement(referee, seats);
    referee.addListener(&agreement);
    // Seeded once and before the first game: the games differ from one another, yet the whole run
    // can be repeated from its seed.
    referee.setSeed(seed);
    // Last seen values of the seats' running counters. Comparing with them reports a seat at most
    // once a game, even if it lost track in several rounds of it.
    long lost[4] = {0, 0, 0, 0};
    long wrongChooser[4] = {0, 0, 0, 0};
    long disagreements = 0;
    for (long g = 0; g < numGames; ++g) {
        // The second argument rotates through 0 to 3, so game 5 gets 1 and no seat is favoured
        // over a long run.
        referee.startGame(rules, int(g % 4));
        // A stalled game leaves the referee in mid-game, so the remaining games of this kind are
        // given up. The stalled one is not added to the number of games.
        if (!runGame(referee)) {
            totals.error(kind.name, g, "stalled");
            return;
        }
        // Seat 0's record serves as the reference for statistics and checks; the other three are
        // compared with it further down.
        const jsGame& game = seats.game(0);
        ++totals.games;
        for (int r = 0; r < game.numRounds; ++r) {
            const jsRound& round = game.getRound(r);
            // With fewer cards played the sum of card points cannot come out, so such a round is
            // skipped before the consistency test.
            if (round.numPlayed < jsNumCards) {
                // A void Sidi round, or a last round cut short by skipLastRound.
                ++totals.voidRounds;
                continue;
            }
            ++totals.rounds;
            if (round.numTricksOfTeam(0) == 9 || round.numTricksOfTeam(1) == 9) ++totals.matches;
            if (!roundIsConsistent(round, rules)) totals.error(kind.name, g, "inconsistent round");
        }
        for (int s = 1; s < 4; ++s)
            if (seats.game(s).points[0] != game.points[0] ||
                seats.game(s).points[1] != game.points[1])
                totals.error(kind.name, g, "seats disagree on the totals");
        for (int s = 0; s < 4; ++s) {
            if (seats.lostRounds(s) != lost[s]) {
                lost[s] = seats.lostRounds(s);
                totals.error(kind.name, g, "a computer seat lost track of a round");
            }
            if (seats.wrongChooser(s) != wrongChooser[s]) {
                wrongChooser[s] = seats.wrongChooser(s);
                totals.error(kind.name, g, "a computer seat took another seat for the chooser");
            }
        }
        // However many comparisons failed in this game, they become one error, with the text of
        // the last of them.
        if (agreement.disagreements != disagreements) {
            disagreements = agreement.disagreements;
            totals.error(kind.name, g, agreement.what);
        }
        for (int t = 0; t < 2; ++t) totals.points[t] += game.points[t];
        // The referee's winner comes first, as it can be settled by something other than the
        // higher total, such as who reached the target earlier. Only when it is negative do the
        // final points decide, and equal points are a tie.
        const jsTeam winner = referee.getRound().winner;
        if (winner >= 0)
            ++totals.wins[winner];
        else if (game.points[0] == game.points[1])
            ++totals.ties;
        else
            ++totals.wins[game.points[1] > game.points[0] ? 1 : 0];
    }
}

// Same course as for the Schieber family, but results are kept by seat, and there is no listener:
// the records are compared once a game.
void playDiffGames(const GameKind& kind, long numGames, uint64_t seed, bool computer,
                   Totals& totals) {
    diffRules rules;
    rules.openCalls = kind.openCalls;
    DiffTableManager referee;
    std::unique_ptr<DiffPlayer> seats[4];
    for (int s = 0; s < 4; ++s) {
        if (computer) {
            seats[s] = std::make_unique<DiffJasserAdapter>();
        } else {
            // Built under its own type because setSeed is called on it before it becomes a plain
            // DiffPlayer. The seeds follow the same scheme as in SchieberSeats.
            auto random = std::make_unique<DiffRandomPlayer>();
            random->setSeed(seed * 4 + s);
            seats[s] = std::move(random);
        }
        referee.setPlayer(s, seats[s].get(), true);
        seats[s]->setTable(&referee, s);
    }
    referee.setSeed(seed);
    for (long g = 0; g < numGames; ++g) {
        referee.startGame(rules, int(g % 4));
        if (!runGame(referee)) {
            totals.error(kind.name, g, "stalled");
            return;
        }
        const diffGame& game = seats[0]->getGame();
        ++totals.games;
        for (int r = 0; r < game.numRounds; ++r) {
            const diffRound& round = game.getRound(r);
            // Counted without a test for short rounds: here an incomplete round is an error, not a
            // void one.
            ++totals.rounds;
            int points = 0;
            for (int p = 0; p < 4; ++p) points += round.points[p];
            // The points of the four seats must use up the whole round, whatever they called. A
            // wrong sum and a missing card both end in the same error.
            if (points != jsPointsPerRound || !round.isComplete())
                totals.error(kind.name, g, "inconsistent round");
        }
        // Sums the differences from the calls, not the points made, so a low figure is good;
        // countLowestWins below relies on this.
        for (int p = 0; p < 4; ++p) {
            for (int s = 1; s < 4; ++s)
                if (seats[s]->getGame().totalDiff[p] != game.totalDiff[p])
                    totals.error(kind.name, g, "seats disagree on the totals");
            totals.points[p] += game.totalDiff[p];
        }
        countLowestWins(game.totalDiff, totals);
    }
}

// Molotow is played by computer seats; the fewest points win.
void playMoGames(const GameKind& kind, long numGames, uint64_t seed, bool, Totals& totals) {
    // The flag for computer seats has no name here because it is ignored; main prints "computer"
    // for this kind whatever --seats says.
    MoRules rules;
    MoTableManager referee;
    MoComputerPlayer seats[4];
    for (int s = 0; s < 4; ++s) {
        referee.setPlayer(s, &seats[s], true);
        seats[s].setTable(&referee, s);
    }
    referee.setSeed(seed);
    for (long g = 0; g < numGames; ++g) {
        referee.startGame(rules, int(g % 4));
        if (!runGame(referee)) {
            totals.error(kind.name, g, "stalled");
            return;
        }
        const MoGame& game = seats[0].getGame();
        ++totals.games;
        totals.rounds += game.numRounds;
        // Every round's card points and last-trick bonus come to 157.
        int played = 0;
        // pointsPlayed runs over the whole game, so the check is made once at its end: ten rounds
        // must give 1570.
        for (int p = 0; p < 4; ++p) played += game.pointsPlayed[p];
        if (played != jsPointsPerRound * game.numRounds)
            totals.error(kind.name, g, "points played do not add up");
        // The standings are compared apart from the points played, since it is pointsTotal that
        // decides the game.
        for (int p = 0; p < 4; ++p) {
            for (int s = 1; s < 4; ++s)
                if (seats[s].getGame().pointsTotal[p] != game.pointsTotal[p])
                    totals.error(kind.name, g, "seats disagree on the totals");
            totals.points[p] += game.pointsTotal[p];
        }
        countLowestWins(game.pointsTotal, totals);
    }
}

int usage() {
    std::fprintf(stderr, "usage: jass [--type schieber|coiffeur8|coiffeur10|sidi|variant|"
                         "diff-open|diff-hidden|molotow|all]"
                         " [--games N] [--seed S] [--seats computer|random]"
                         " [--rules presets|table|extreme]\n");
    return 2;
}

// Rule sets beyond the presets, as saved games and online tables may carry them.
struct RuleSet {
    // Owned here because a GameKind just points to its name. The extreme flag is what --rules
    // extreme selects by.
    std::string name;
    jsRules rules;
    void (jsRules::*init)();
    bool extreme;
};

// Taking the array by reference fixes its length at compile time, so a list too long for the trump
// kinds does not compile.
void setFactors(jsRules& r, const int (&f)[jsNumTrumpKinds]) {
    for (int k = 0; k < jsNumTrumpKinds; ++k) r.trumpFactor[k] = f[k];
}

// Every bound at its limit: the arithmetic on validated rules must not overflow.
void setExtreme(jsRules& r) {
    // Leaves the end of the game alone: winPoints and numRounds are set by the caller, which
    // builds one set for each way of ending.
    for (int& f : r.trumpFactor) f = jsRules::maxTrumpFactor;
    r.valueOfSuitStoeck = jsRules::maxSuitValue;
    for (int& v : r.valueOfSuitRow) v = jsRules::maxSuitValue;
    for (int& v : r.valueOfSuitEquals) v = jsRules::maxSuitValue;
    r.lastTrickBonus = r.matchBonus = jsRules::maxBonus;
}

std::vector<RuleSet> ruleSetTable() {
    static constexpr int ones[jsNumTrumpKinds] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    static constexpr int mixed[jsNumTrumpKinds] = {2, 3, 4, 5, 2, 3, 4, 5, 2, 3};
    // The init pointers are the same as in gameKinds; main finds the game type of a rule set
    // through them, not through these names.
    const struct {
        const char* name;
        void (jsRules::*init)();
    } types[] = {{"schieber", &jsRules::init},
                 {"coiffeur8", &jsRules::initCoiffeur8},
                 {"coiffeur10", &jsRules::initCoiffeur10},
                 {"sidi", &jsRules::initSidi},
                 {"variant", &jsRules::initSchieberVariant}};
    std::vector<RuleSet> table;
    // Takes the rules by value, because validating may change them and the caller goes on using
    // its own copy. The normalised form is what gets stored. A set that is refused ends the
    // program with 2, and since main builds the table in any case, this happens before the first
    // game.
    auto add = [&](std::string name, jsRules rules, void (jsRules::*init)(), bool extreme) {
        if (!rules.validateAndNormalise()) {
            std::fprintf(stderr, "rule set %s does not validate\n", name.c_str());
            std::exit(2);
        }
        table.push_back({std::move(name), rules, init, extreme});
    };
    for (const auto& type : types) {
        // Gives each type both settings of the flag, so that neither is left to the preset's
        // default.
        for (const bool velmora : {true, false}) {
            const std::string order = velmora ? "-velmora" : "-dornetta";
            jsRules base;
            (base.*type.init)();
            base.velmora = velmora;
            if (base.isCoiffeur()) {
                // Coiffeur counts by its variants; with Weis the counting order matters.
                add(type.name + order, base, type.init, false);
                jsRules weis = base;
                // The qualified name calls the init of the SuitRules base and not the one of
                // jsRules, which would reset the whole rule set.
                weis.SuitRules::init(true);
                setFactors(weis, mixed);
                add(type.name + order + "-weis", weis, type.init, false);
                continue;
            }
            for (const char* factors : {"-f1", "-preset", "-mixed"}) {
                jsRules r = base;
                if (factors[1] == '1') setFactors(r, ones);
                if (factors[1] == 'm') setFactors(r, mixed);
                // Type, order and factor label are joined here and the way of ending is added
                // below, so an error line names the exact combination.
                const std::string name = type.name + order + factors;
                add(name + "-win", r, type.init, false);
                // Each variation starts from its own copy of r, so skipLastRound does not leak
                // into the set with a fixed number of rounds.
                jsRules skip = r;
                skip.skipLastRound = true;
                add(name + "-skip", skip, type.init, false);
                jsRules rounds = r;
                // No target, so exactly the number of rounds ends the game; four keep such a game
                // short.
                rounds.winPoints = 0;
                rounds.numRounds = 4;
                add(name + "-rounds", rounds, type.init, false);
            }
        }
        jsRules extreme;
        (extreme.*type.init)();
        setExtreme(extreme);
        extreme.velmora = false;
        // Asked after setExtreme, on rules that already stand at their limits, and before
        // validation, which must accept this value.
        extreme.winPoints = extreme.maxWinPoints();
        add(std::string(type.name) + "-extreme", extreme, type.init, true);
        // The second extreme set swaps the highest target for the highest number of rounds, so the
        // totals grow as long as the rules allow. Coiffeur has no such set.
        if (!extreme.isCoiffeur()) {
            extreme.winPoints = 0;
            extreme.numRounds = jsMaxRounds;
            add(std::string(type.name) + "-extreme-rounds", extreme, type.init, true);
        }
    }
    return table;
}

const GameKind gameKinds[] = {
    {"schieber", playSchieberGames, &jsRules::init},
    {"coiffeur8", playSchieberGames, &jsRules::initCoiffeur8},
    {"coiffeur10", playSchieberGames, &jsRules::initCoiffeur10},
    {"sidi", playSchieberGames, &jsRules::initSidi},
    {"variant", playSchieberGames, &jsRules::initSchieberVariant},
    {"diff-open", playDiffGames, nullptr, true},
    {"diff-hidden", playDiffGames, nullptr, false},
    {"molotow", playMoGames, nullptr, false},
};

} // namespace

// Exit status: 0 without errors, 1 if a check failed, 2 for a wrong command line or a rule set
// that is refused.
int main(int argc, char** argv) {
    std::string type = "all";
    long numGames = 100;
    uint64_t seed = 1;
    bool computer = true;
    std::string ruleSets = "presets";
    for (int i = 1; i < argc; ++i) {
        // Every option takes a value, so a last word standing alone is an error. From here on i
        // points to the value and i - 1 to the option.
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        char* end = nullptr;
        if (std::strcmp(argv[i - 1], "--type") == 0) {
            type = value;
        } else if (std::strcmp(argv[i - 1], "--games") == 0) {
            numGames = std::strtol(value, &end, 10);
            // end must be at the end of the text: "12x" stops at the x and is refused. An empty
            // value reads as 0 and fails the lower limit.
            if (*end || numGames < 1) return usage();
        } else if (std::strcmp(argv[i - 1], "--seed") == 0) {
            seed = std::strtoull(value, &end, 10);
            if (*end) return usage();
        } else if (std::strcmp(argv[i - 1], "--rules") == 0) {
            ruleSets = value;
            if (ruleSets != "presets" && ruleSets != "table" && ruleSets != "extreme")
                return usage();
        } else if (std::strcmp(argv[i - 1], "--seats") == 0) {
            if (std::strcmp(value, "computer") == 0)
                computer = true;
            else if (std::strcmp(value, "random") == 0)
                computer = false;
            else
                return usage();
        } else {
            return usage();
        }
    }
    // Set by the first kind that matches --type. If it is still false after the loop, nothing was
    // played and the usage is shown.
    bool known = type == "all";
    long errors = 0;
    // With a rule-set table: the Schieber-family kinds under every rule set of the table.
    const std::vector<RuleSet> table = ruleSetTable();
    std::vector<GameKind> kinds;
    if (ruleSets == "presets") {
        kinds.assign(std::begin(gameKinds), std::end(gameKinds));
    } else {
        for (const RuleSet& set : table) {
            // "table" plays the extreme sets too, "extreme" plays nothing else. Neither list holds
            // Differenzler or Molotow, so asking for those types with one of them ends in the
            // usage.
            if (ruleSets == "extreme" && !set.extreme) continue;
            kinds.push_back({set.name.c_str(), playSchieberGames, set.init, false, &set.rules});
        }
    }
    for (const GameKind& kind : kinds) {
        if (kind.rules) {
            // --type names a game type: every rule set of it.
            const GameKind* presetKind = nullptr;
            // A set is called something like "sidi-extreme", which --type does not name. The
            // shared init function leads back to the preset, and its name is compared. Kinds with
            // a null init cannot match, as rule sets have one.
            for (const GameKind& k : gameKinds)
                if (k.init == kind.init) presetKind = &k;
            if (type != "all" && (presetKind == nullptr || type != presetKind->name)) continue;
            known = true;
        }
        // Preset kinds carry their type's name themselves, so a direct comparison is enough.
        if (!kind.rules && type != "all" && type != kind.name) continue;
        known = true;
        Totals totals;
        const auto start = std::chrono::steady_clock::now();
        kind.play(kind, numGames, seed, computer, totals);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // If the very first game stalls no game is counted; dividing by 1 then prints zeros
        // instead of failing.
        const double games = totals.games ? double(totals.games) : 1.0;
        std::printf("%-11s %-8s games %ld  rounds %ld", kind.name,
                    computer || kind.play == playMoGames ? "computer" : "random", totals.games,
                    totals.rounds);
        // A set init means two teams, so two figures are printed; otherwise the four seats are
        // listed. The points are averages for a game, the wins are counts.
        if (kind.init) {
            std::printf(" (+%ld void or cut)  matches %ld  points %.1f : %.1f  wins %ld : %ld",
                        totals.voidRounds, totals.matches, totals.points[0] / games,
                        totals.points[1] / games, totals.wins[0], totals.wins[1]);
            if (totals.ties) std::printf("  ties %ld", totals.ties);
        } else {
            std::printf("  %s %.1f %.1f %.1f %.1f  wins %ld %ld %ld %ld",
                        kind.play == playMoGames ? "points" : "penalties", totals.points[0] / games,
                        totals.points[1] / games, totals.points[2] / games,
                        totals.points[3] / games, totals.wins[0], totals.wins[1], totals.wins[2],
                        totals.wins[3]);
            if (totals.ties) std::printf("  ties %ld", totals.ties);
        }
        // A run too short for the clock to measure prints a rate of 0 instead of dividing by zero.
        std::printf("  %.3f s  %.0f rounds/s  errors %ld\n", seconds,
                    seconds > 0 ? totals.rounds / seconds : 0.0, totals.errors);
        errors += totals.errors;
    }
    if (!known) return usage();
    return errors == 0 ? 0 : 1;
}
