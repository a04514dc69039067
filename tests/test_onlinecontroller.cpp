// The controller's online games through the game server program: a hosting
// controller and three that joined, each user's seat played by a computer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CommonGame.h"
#include "DiffJasserAdapter.h"
#include "JassLocalNetTable.h"
#include "JassRemoteNetTable.h"
#include "MoComputerPlayer.h"
#include "MoGame.h"
#include "OnlineTable.h"
#include "SchieberJasserAdapter.h"
#include "ServerProcess.h"
#include "TempDir.h"
#include "diffGame.h"
#include "jsGame.h"

namespace {

// The user's seat under autoplay; it records the chat lines shown at seats.
template <class Computer> class NetSeat : public HumanSeat, public Computer {
public:
    Player& seatPlayer() override { return *this; }
    // The explicit this-> is needed because getGame comes from a base that depends on the template
    // parameter.
    const Game& shownGame() const override { return this->getGame(); }
    void setImmediate(bool) override {}
    void setController(CommonGame*) override {}
    void showPlayerText(int seat, const std::string& text) override { lines.emplace_back(seat, text); }
    // Kept in order of arrival, each with the seat number as this table sees it.
    std::vector<std::pair<int, std::string>> lines;
};

// The default case serves both Schieber and Coiffeur. linesOf must know every seat type made here.
std::unique_ptr<HumanSeat> makeSeat(int gameType, int*) {
    switch (gameType) {
    case gtDifferenzler:
        return std::make_unique<NetSeat<DiffJasserAdapter>>();
    case gtMolotow:
        return std::make_unique<NetSeat<MoComputerPlayer>>();
    default:
        return std::make_unique<NetSeat<SchieberJasserAdapter>>();
    }
}

// The reference points into the game's current seat and ends with it. The last cast is by
// reference, so an unknown seat type throws instead of giving null.
const std::vector<std::pair<int, std::string>>& linesOf(CommonGame& game) {
    if (auto* s = dynamic_cast<NetSeat<SchieberJasserAdapter>*>(game.mInterface.get())) return s->lines;
    if (auto* d = dynamic_cast<NetSeat<DiffJasserAdapter>*>(game.mInterface.get())) return d->lines;
    return dynamic_cast<NetSeat<MoComputerPlayer>&>(*game.mInterface).lines;
}

using Totals = std::array<long long, 4>;

// Per seat as the record's owner sees them.
Totals totals(const Game& game) {
    // The two team scores are spread over the seats, 0 and 2 sharing one and 1 and 3 the other, so
    // that all game types can be compared seat by seat.
    if (auto* s = dynamic_cast<const jsGame*>(&game))
        return {s->points[0], s->points[1], s->points[0], s->points[1]};
    if (auto* d = dynamic_cast<const diffGame*>(&game))
        return {d->totalDiff[0], d->totalDiff[1], d->totalDiff[2], d->totalDiff[3]};
    const auto& m = dynamic_cast<const MoGame&>(game);
    return {m.pointsTotal[0], m.pointsTotal[1], m.pointsTotal[2], m.pointsTotal[3]};
}

// Two rounds of each type.
void shortRules(CommonGame& game) {
    jsRules schieber = game.mSchieberRules;
    schieber.winPoints = 0;
    schieber.numRounds = 2;
    // A failed ASSERT leaves this function alone; the caller carries on, with the test marked as
    // failed.
    ASSERT_TRUE(game.setSchieberRules(schieber));
    jsRules coiffeur;
    coiffeur.initCoiffeur8();
    coiffeur.numRounds = 2;
    game.setCoiffeurRules(coiffeur);
    diffRules diff = game.mDiffRules;
    diff.numRounds = 2;
    ASSERT_TRUE(game.setDiffRules(diff));
    MoRules mo = game.mMoRules;
    mo.numRounds = 2;
    ASSERT_TRUE(game.setMoRules(mo));
}

// Members are destroyed in reverse order, so the games go before the table whose users and
// settings they point to. Keep table declared first.
struct ControllerTable {
    OnlineTable table;
    CommonGame host;
    // Entry 0 stays unused, since seat 0 is the host's.
    CommonGame guests[4]; // by table seat
    // Once set by tick, a flag stays set.
    bool deleted[4] = {false, false, false, false};
    TempDir saved{"online_controller"};
    int files = 0;

    // Must run before the game is started or joined. The game keeps a pointer to the user and the
    // lambda one to the settings, so the participant has to outlive it.
    void prepare(CommonGame& game, Participant& p) {
        game.setSeatFactory(makeSeat);
        CommSettings* settings = p.settings.get();
        game.setOnline(&p.user, [settings] { return LinkSetup::fromSettings(*settings); });
        shortRules(game);
    }

    // Seats everyone through the lobby, starts the host's game, then lets each guest join with the
    // table number and seat its own lobby reports. False means that hosting failed or a guest
    // ended up elsewhere.
    bool start(int port, int gameType) {
        table.seat(port, gameType, {3, 1, 2});
        if (!table.hosted) return false;
        // Guests asking at once were told of refused attempts; the game starts clean.
        table.host->user.notices.clear();
        for (auto& g : table.guests) g->user.notices.clear();
        const OnlineLobby& lobby = *table.host->lobby;
        prepare(host, *table.host);
        // Each call gives a new name, game1.jss, then game2.jss, whatever the argument.
        host.mMakeSavePath = [this](int) {
            return saved.path().string() + "/game" + std::to_string(++files) + ".jss";
        };
        // Entry 0 stays local and unnamed; the lobby fills in the other three.
        bool remote[4] = {false, false, false, false};
        std::string names[4];
        for (int s = 1; s < 4; ++s) {
            remote[s] = lobby.seat(s).remote;
            names[s] = lobby.seat(s).name;
        }
        host.startInteractiveGame(gameType, 4711, 4711, nullptr, remote, lobby.tableNr, names);
        for (auto& g : table.guests) {
            const int w = g->lobby->mySeat;
            // The range check also guards the index into guests below.
            if (g->lobby->tableNr != lobby.tableNr || w < 1 || w > 3) return false;
            prepare(guests[w], *g);
            guests[w].joinGame(g->lobby->gameType, g->lobby->tableNr, w);
        }
        return true;
    }

    // Compares the counters of both ends in both directions: 12 sent and 11 received means one
    // message is still under way. Seats that are no longer remote, or guests without a link, are
    // passed over. The host must have its net table.
    bool drained() {
        JassLocalNetTable* link = host.localNetTable();
        for (int w = 1; w < 4; ++w) {
            JassRemoteNetTable* guest = guests[w].remoteNetTable();
            if (!link->isRemote(w) || guest == nullptr) continue;
            if (link->sentCount(w) != guest->receivedCount() ||
                guest->sentCount() != link->receivedCount(w))
                return false;
        }
        return true;
    }

    // The main windows' ticks until the game is over and every stream drained.
    bool run(int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        // The steady clock keeps the limit independent of changes to the system time.
        while (std::chrono::steady_clock::now() < end) {
            tick();
            // A finished referee is not enough, as the guests may still lack the last messages.
            // The manager is tested first because it may be null.
            if (host.mTableManager && host.mTableManager->isFinished() && drained()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // One thread drives all four controllers: each one exchanges messages before it processes
    // them, the host first.
    void tick() {
        bool gone = false;
        host.exchangeNetMessages(gone);
        EXPECT_FALSE(gone);
        host.processMessages();
        for (int w = 1; w < 4; ++w) {
            bool d = false;
            guests[w].exchangeNetMessages(d);
            // d tells of this one exchange, so it is merged in rather than assigned.
            deleted[w] = deleted[w] || d;
            guests[w].processMessages();
        }
    }

    // A guest counts seats from itself, so its seat u is table seat (u + w) % 4. For w = 3, its
    // seat 2 is table seat 5 % 4 = 1.
    void expectGuestsAgree() {
        const Totals seen = totals(host.mInterface->shownGame());
        for (int w = 1; w < 4; ++w) {
            const Game& mine = guests[w].mInterface->shownGame();
            EXPECT_EQ(mine.getNumRounds(), host.mInterface->shownGame().getNumRounds()) << "seat " << w;
            const Totals t = totals(mine);
            for (int u = 0; u < 4; ++u) EXPECT_EQ(t[u], seen[(u + w) % 4]) << "seat " << w;
        }
    }
};

const char* typeName(int gameType) {
    static const char* const names[] = {"Schieber", "Differenzler", "Coiffeur", "Molotow"};
    // The names follow the numeric order of the game types, and the index must be 0 to 3.
    return names[gameType];
}

class OnlineControllers : public ::testing::TestWithParam<int> {
protected:
    // googletest builds a new fixture for each test, so every game type gets its own server
    // process.
    ServerProcess server;
};

TEST_P(OnlineControllers, HostAndGuestsPlayAGameChatAndTheHostsNextGame) {
    const int gameType = GetParam();
    ControllerTable t;
    ASSERT_TRUE(t.start(server.port(), gameType)) << server.log();
    EXPECT_TRUE(t.host.isHosting());
    for (int w = 1; w < 4; ++w) {
        EXPECT_TRUE(t.guests[w].isJoined());
        // The guests run no table manager; the host's referees the game.
        EXPECT_FALSE(t.guests[w].mTableManager);
        // The remote seats are the link's, not the referee's.
        EXPECT_TRUE(t.host.localNetTable()->isRemote(w));
    }
    // Comments go to the table as chat lines.
    t.host.setComment(0, 0, "from the host");
    t.guests[2].setComment(0, 0, "from seat 2");
    ASSERT_TRUE(t.run(40)) << server.log();
    t.expectGuestsAgree();
    for (int w = 1; w < 4; ++w) {
        // Lines are shown at the author's seat as each table sees it.
        std::vector<std::pair<int, std::string>> expected = {{(4 - w) % 4, "from the host"}};
        // The author does not get the line back. Seat 2 appears at (2 - 1 + 4) % 4 = 1 for guest 1
        // and at 3 for guest 3.
        if (w != 2) expected.emplace_back((2 - w + 4) % 4, "from seat 2");
        auto lines = linesOf(t.guests[w]);
        // The two authors' lines may arrive in either order, so both lists are sorted. lines is a
        // copy, which leaves the seat's record alone.
        std::sort(lines.begin(), lines.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(lines, expected) << "seat " << w;
        EXPECT_FALSE(t.guests[w].saveGame()) << "a joined game is never written";
    }
    for (auto& g : t.table.guests) EXPECT_TRUE(g->user.notices.empty()) << g->name;
    EXPECT_EQ(linesOf(t.host), (std::vector<std::pair<int, std::string>>{{2, "from seat 2"}}));
    ASSERT_TRUE(t.host.saveGame()) << t.host.mSaveError;
    EXPECT_TRUE(std::filesystem::exists(t.host.mSavePath));

    // The host's next game on the same table and seats.
    const int rounds = t.host.mInterface->shownGame().getNumRounds();
    // No new lobby round takes place: the seats must still be remote afterwards, and no guest may
    // be told that the table was deleted.
    t.host.startGame(815);
    EXPECT_TRUE(t.host.localNetTable()->isRemote(1));
    ASSERT_TRUE(t.run(40)) << server.log();
    t.expectGuestsAgree();
    for (int w = 1; w < 4; ++w) EXPECT_FALSE(t.deleted[w]);
    EXPECT_GT(t.host.mInterface->shownGame().getNumRounds(), 0);
    // The count may not exceed the first game's, as it could if the new rounds were added to the
    // old record.
    EXPECT_LE(t.host.mInterface->shownGame().getNumRounds(), rounds);
    EXPECT_TRUE(t.table.host->user.notices.empty());
}

// The lambda supplies the test name suffix, which googletest requires to be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Types, OnlineControllers,
                         ::testing::Values(gtSchieber, gtCoiffeur, gtDifferenzler, gtMolotow),
                         [](const auto& info) { return std::string(typeName(info.param)); });

TEST(OnlineController, TheHostLeavingSendsTheGuestsBackAndAnIdleGuestIsOffered) {
    // Declared before the table, so the server is still running when the controllers are
    // destroyed.
    ServerProcess server;
    ControllerTable t;
    // Has to be set before start() seats the host.
    t.table.hostPlayerTimeout_s = 1;
    ASSERT_TRUE(t.start(server.port(), gtSchieber)) << server.log();
    // Seat 3 stops taking part: after the player time-out the host is asked.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    JassLocalNetTable* link = t.host.localNetTable();
    // Seat 3 gets no exchange in this loop, while seats 1 and 2 keep exchanging. It ends when the
    // link gives up seat 3, or after 20 seconds.
    while (link->isRemote(3) && std::chrono::steady_clock::now() < end) {
        bool gone = false;
        t.host.exchangeNetMessages(gone);
        t.host.processMessages();
        for (int w = 1; w < 3; ++w) t.guests[w].exchangeNetMessages(t.deleted[w]);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // An ASSERT, because the next line reads element 0.
    ASSERT_FALSE(t.table.host->user.idleAsked.empty()) << server.log();
    EXPECT_EQ(t.table.host->user.idleAsked[0], t.table.host->lobby->seat(3).name);
    EXPECT_FALSE(link->isRemote(3));
    // The host leaves: the guests learn that the table is gone.
    t.host.reset();
    const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Both flags are needed, as the guests may learn of it in different passes.
    while (!(t.deleted[1] && t.deleted[2]) && std::chrono::steady_clock::now() < gone) {
        for (int w = 1; w < 3; ++w) {
            bool d = false;
            t.guests[w].exchangeNetMessages(d);
            t.deleted[w] = t.deleted[w] || d;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(t.deleted[1]);
    EXPECT_TRUE(t.deleted[2]);
    // Guest 3 was left out of both loops and is closed by hand.
    t.guests[3].reset();
}

} // namespace
