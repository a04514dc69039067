// Whole online games through the game server program: a host and three guests,
// each with its own settings and loopback address, seated by the lobby's flows.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CommSettings.h"
#include "DiffJasserAdapter.h"
#include "DiffMessage.h"
#include "DiffTableManager.h"
#include "JassLocalNetTable.h"
#include "JassRemoteNetTable.h"
#include "MessageText.h"
#include "MoComputerPlayer.h"
#include "MoTableManager.h"
#include "OnlineBots.h"
#include "OnlineTable.h"
#include "OnlineLobby.h"
#include "SchieberJasserAdapter.h"
#include "SchieberMessage.h"
#include "SchieberTableManager.h"
#include "ServerProcess.h"
#include "diffGame.h"
#include "jsGame.h"

namespace {

using Totals = std::array<long long, 4>;

// A game type at the host: its referee and the computer seats of the host and the guests.
struct OnlineGame {
    // The parameterised tests own their game as a unique_ptr to this base, so deleting it must
    // reach the derived seats and referee.
    virtual ~OnlineGame() = default;
    virtual TableManager& referee() = 0;
    // The host's copy of table seat s. For a remote guest it is handed to the host's link, so it
    // keeps a second record of that guest's game to compare with the guest's own.
    virtual Player& hostSeat(int s) = 0;
    virtual Player& guestSeat(int s) = 0; // the guest at table seat s
    // Call it only after OnlinePlay has put all four seats at the referee; it starts the referee
    // with whatever the derived constructor left in the rules.
    virtual void start() = 0;
    // Per seat as the record's owner sees them.
    virtual Totals totals(Player& p) = 0;
    // Guests count from themselves as 0, host seats count as the table does. So entry u of the
    // guest at seat w belongs to entry (u + w) % 4 of the host's copy: for w = 3 and u = 2 that is
    // entry 1.
    virtual int rounds(Player& p) = 0;
    // OnlinePlay reads this once, when it builds the spies, so it has to be set in the game's
    // constructor.
    bool openCalls = true;
};

// Holds both sides of one game in a single object: the host's four seats around the referee and
// the guests' seats, which reach it through links. A derived struct adds only its rules and the
// way to read its records.
template <class Referee, class Seat, class Rules> struct GameOf : OnlineGame {
    Referee ref;
    Seat host[4];
    Seat guest[4];
    Rules rules;
    TableManager& referee() override { return ref; }
    Player& hostSeat(int s) override { return host[s]; }
    Player& guestSeat(int s) override { return guest[s]; }
    void start() override { ref.startGame(rules, 0); }
};

struct SchieberGame : GameOf<SchieberTableManager, SchieberJasserAdapter, jsRules> {
    // The initialiser is passed as a member pointer because Schieber and Coiffeur share referee,
    // adapter and record and differ only in their rules.
    explicit SchieberGame(void (jsRules::*init)()) {
        (rules.*init)();
        // These lines must follow the initialiser, whose values they replace, and come before the
        // validation, which has to see the final set. Two rounds keep the game short yet cross one
        // change of round.
        rules.winPoints = 0;
        rules.numRounds = 2;
        rules.validateAndNormalise();
    }
    Totals totals(Player& p) override {
        const jsGame& g = static_cast<SchieberJasserAdapter&>(p).getGame();
        // Two team scores are spread over four seats so that the rotation works here too. For the
        // guest at seat 1, its own entry 0 is points[0] and must equal entry 1 of the host's copy,
        // which is points[1] there.
        return {g.points[0], g.points[1], g.points[0], g.points[1]};
    }
    int rounds(Player& p) override {
        return static_cast<SchieberJasserAdapter&>(p).getGame().numRounds;
    }
};

struct DiffGame : GameOf<DiffTableManager, DiffJasserAdapter, diffRules> {
    explicit DiffGame(bool open) {
        rules.init();
        // The flag goes to two places: the rules steer the game, while the member of the base
        // tells the spies whether an early call counts as a leak.
        rules.openCalls = open;
        rules.numRounds = 2;
        rules.validateAndNormalise();
        openCalls = open;
    }
    Totals totals(Player& p) override {
        const diffGame& g = static_cast<DiffJasserAdapter&>(p).getGame();
        // Each seat scores for itself here, so the four entries are independent and a wrong
        // rotation would show.
        return {g.totalDiff[0], g.totalDiff[1], g.totalDiff[2], g.totalDiff[3]};
    }
    int rounds(Player& p) override {
        return static_cast<DiffJasserAdapter&>(p).getGame().numRounds;
    }
};

// The trailing underscore keeps the name apart from MoGame, the record that totals() and rounds()
// read.
struct MoGame_ : GameOf<MoTableManager, MoComputerPlayer, MoRules> {
    MoGame_() {
        rules.init();
        rules.numRounds = 2;
    }
    Totals totals(Player& p) override {
        const MoGame& g = static_cast<MoComputerPlayer&>(p).getGame();
        return {g.pointsTotal[0], g.pointsTotal[1], g.pointsTotal[2], g.pointsTotal[3]};
    }
    int rounds(Player& p) override { return static_cast<MoComputerPlayer&>(p).getGame().numRounds; }
};

// Watches what reaches a guest's seat before handing it on.
class SeatSpy : public SchieberMessageHandler {
public:
    // Only a reference is kept: the seat belongs to the game object, which must outlive the spy.
    explicit SeatSpy(SchieberMessageHandler& seat) : mSeat(seat) {}
    // A guest is player 0 in its own numbering, so a deal for any other player would show it a
    // hand that is not its own.
    int otherDeals = 0;
    int hiddenCallsSeen = 0;
    int messages = 0;
    bool hidden = false;
    // Differs from OnlinePlay::silent: a mute guest's link still polls, so the server goes on
    // hearing from it and just the answers to the game are lacking.
    bool mute = false; // takes messages, never answers
    int cardsOfRound = 0;
    void handleSchieberMessage(const SchieberMessage* msg, int player) override {
        // Counted before the mute check, so the count shows what arrived even when the seat gets
        // nothing.
        ++messages;
        if (mute) return;
        // The card count is brought up to date before the test for hidden calls below reads it. It
        // restarts at notifyDiffDeal alone, so it means cards of the round only in a Differenzler
        // game.
        if (msg->type == notifyDiffDeal) cardsOfRound = 0;
        if (msg->type == notifyCard) ++cardsOfRound;
        // The cast is reached only when the type matches, as && stops at the first false term.
        if (msg->type == notifyDeal && as<SchieberMessageNotifyDeal>(*msg).player != 0) ++otherDeals;
        if (msg->type == notifyDiffDeal && as<SchieberMessageNotifyDiffDeal>(*msg).player != 0)
            ++otherDeals;
        // Hidden calls of other seats come only once the round's cards are played.
        if (hidden && msg->type == notifyCall && as<SchieberMessageNotifyCall>(*msg).player != 0 &&
            cardsOfRound < jsNumCards)
            ++hiddenCallsSeen;
        // Handed on last, so the counters already include this message when the seat reacts to it.
        mSeat.handleSchieberMessage(msg, player);
    }

private:
    SchieberMessageHandler& mSeat;
};

LinkSetup linkSetup(CommSettings& settings) { return LinkSetup::fromSettings(settings); }

// The game of a seated table, played by links and computer seats.
struct OnlinePlay {
    // Table and game are borrowed; both must live longer than this object, whose links and spies
    // point into them.
    OnlineTable& table;
    OnlineGame& game;
    std::unique_ptr<JassLocalNetTable> hostLink;
    std::unique_ptr<SeatSpy> spies[4];
    // Declared after the spies and therefore destroyed before them, as each link is built on its
    // spy.
    std::unique_ptr<JassRemoteNetTable> guestLinks[4]; // by table seat
    // Plain pointers into table.guests, indexed by table seat because the guests' order in that
    // list need not be their seating order.
    Participant* guestAt[4] = {nullptr, nullptr, nullptr, nullptr};
    // run() skips the exchange of such a guest while its link object stays alive, as if its
    // program hung.
    bool silent[4] = {false, false, false, false}; // guests that stopped polling

    OnlinePlay(OnlineTable& t, OnlineGame& g) : table(t), game(g) {
        OnlineLobby& lobby = *t.host->lobby;
        hostLink = std::make_unique<JassLocalNetTable>(game.referee(), lobby.tableNr, t.host->view,
                                                       t.host->user, linkSetup(*t.host->settings));
        game.referee().setPlayer(0, &game.hostSeat(0), true);
        game.hostSeat(0).setTable(&game.referee(), 0);
        // Seats filled by a remote guest go to the link, which stands between referee and guest;
        // the others are computers wired straight to the referee, like seat 0.
        for (int s = 1; s < 4; ++s) {
            if (lobby.seat(s).remote) {
                hostLink->addRemoteSeat(s, game.hostSeat(s), lobby.seat(s).name);
            } else {
                game.referee().setPlayer(s, &game.hostSeat(s), true);
                game.hostSeat(s).setTable(&game.referee(), s);
            }
        }
        for (auto& g : t.guests) {
            // A guest that got no table or no seat leaves its entries null, which the tests check
            // before they use a link.
            if (g->lobby->tableNr < 0 || g->lobby->mySeat < 1) continue;
            const int w = g->lobby->mySeat;
            guestAt[w] = g.get();
            spies[w] = std::make_unique<SeatSpy>(game.guestSeat(w));
            spies[w]->hidden = !game.openCalls;
            guestLinks[w] = std::make_unique<JassRemoteNetTable>(
                *spies[w], g->lobby->tableNr, w, g->view, g->user, linkSetup(*g->settings));
            // The guest always sits at 0 of its own table, whatever seat w it has at the host.
            // This is the reason for the (u + w) % 4 in the comparisons.
            game.guestSeat(w).setTable(guestLinks[w].get(), 0);
        }
    }

    // Compares the counts in both directions for each seat still remote. A seat the computer took
    // over is left out, since its two counts need never meet again; with no remote seat left the
    // answer is true at once.
    bool drained() const {
        for (int w = 1; w < 4; ++w) {
            if (!guestLinks[w] || !hostLink->isRemote(w)) continue;
            if (hostLink->sentCount(w) != guestLinks[w]->receivedCount() ||
                guestLinks[w]->sentCount() != hostLink->receivedCount(w))
                return false;
        }
        return true;
    }

    // Consistent records of the guests still at the table.
    void expectGuestsAgree() {
        // Skips guests whose record may have stopped midway: link gone, no longer polling, mute,
        // or replaced at the host. Only the others can be expected to hold the host's totals.
        for (int w = 1; w < 4; ++w) {
            if (!guestLinks[w] || silent[w] || spies[w]->mute || !hostLink->isRemote(w)) continue;
            const Totals mine = game.totals(game.guestSeat(w));
            const Totals seen = game.totals(game.hostSeat(w));
            for (int u = 0; u < 4; ++u) EXPECT_EQ(mine[u], seen[(u + w) % 4]) << "seat " << w;
        }
    }
    int count(const std::string& key, const std::string& arg) const {
        int n = 0;
        for (const auto& x : table.host->user.notices) n += x.first == key && x.second == arg;
        return n;
    }

    // Ticks until the game is over and every stream drained; false at the deadline.
    bool run(int seconds, const std::function<void(int)>& eachTick = {}) {
        // The steady clock keeps the limit right even if the system time is changed during the
        // test.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (int tick = 0; std::chrono::steady_clock::now() < end; ++tick) {
            // Runs before any exchange of the tick, so a test may drop a link or set a flag here.
            // That is why the links are tested for null again below.
            if (eachTick) eachTick(tick);
            if (hostLink) {
                hostLink->exchangeMessages();
                // A negative result means that nobody is overdue; otherwise it is the seat, and
                // the computer takes it only if the host's user agrees.
                const int idle = hostLink->checkTimeouts();
                if (idle >= 0 && table.host->user.askIdle(hostLink->seatName(idle)))
                    hostLink->replaceByComputer(idle);
            }
            game.referee().processMessages();
            for (int w = 1; w < 4; ++w)
                if (guestLinks[w] && !silent[w]) guestLinks[w]->exchangeMessages();
            // A finished referee is not enough, as the last messages may still be on their way to
            // the guests and their totals would differ. Without a host link this never holds, and
            // the loop runs to its deadline.
            if (game.referee().isFinished() && hostLink && drained()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

class OnlineServer : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so every test gets a server of its
    // own with no tables left over.
    ServerProcess server;
};

TEST_F(OnlineServer, LobbySeatsThreeGuestsAfterARejection) {
    OnlineTable table;
    // Four answers for three guests: 0 turns the first request down, then seats 3, 1 and 2 are
    // given. One guest therefore has to ask twice.
    table.seat(server.port(), 0, {0, 3, 1, 2}, true);
    ASSERT_TRUE(table.hosted) << server.log();
    OnlineLobby& host = *table.host->lobby;
    EXPECT_EQ(host.mySeat, 0);
    EXPECT_TRUE(host.creating);
    int seats[4] = {0, 0, 0, 0};
    int rejected = 0;
    for (auto& g : table.guests) {
        ASSERT_TRUE(g->lobby->tableNr >= 0);
        EXPECT_EQ(g->lobby->tableNr, host.tableNr);
        EXPECT_FALSE(g->lobby->creating);
        EXPECT_EQ(g->lobby->gameType, 0);
        const int w = g->lobby->mySeat;
        // Ends the test on a bad seat, since w indexes the array below.
        ASSERT_TRUE(w >= 1 && w <= 3);
        ++seats[w];
        EXPECT_EQ(host.seat(w).name, g->name);
        EXPECT_TRUE(host.seat(w).remote);
        // The guest's seats in its own numbering: the host three seats on.
        EXPECT_EQ(g->lobby->seat((4 - w) % 4).name, "Host");
        for (int u = 1; u < 4; ++u) EXPECT_EQ(g->lobby->seat(u).portrait, testPortrait);
        for (const auto& n : g->user.notices)
            if (n.first == "REJECTED") {
                ++rejected;
                EXPECT_EQ(n.second, "later please");
            }
    }
    EXPECT_EQ(seats[1] + seats[2] + seats[3], 3);
    EXPECT_EQ(rejected, 1);
    // The placement offered only the free seats.
    ASSERT_EQ(table.host->user.requestsSeen.size(), 4u);
    EXPECT_TRUE(table.host->user.freeSeen[3][1]);
    EXPECT_FALSE(table.host->user.freeSeen[3][2]); // seat 3 and then 1 taken before the last
    EXPECT_FALSE(table.host->user.freeSeen[1][3]);
    // The host's lobby chat reached a guest under the host's name.
    bool heard = false;
    for (auto& g : table.guests)
        for (const auto& c : g->user.waitChat) heard |= c.first == "Host" && c.second == "hello lobby";
    EXPECT_TRUE(heard);
}

TEST(OnlineLobbyNoServer, SaysSo) {
    // A port nobody listens on: a server that was stopped.
    int port = 0;
    {
        ServerProcess gone;
        port = gone.port();
    }
    auto p = makeParticipant(port, 1, "Alone");
    EXPECT_FALSE(p->lobby->refreshTables());
    EXPECT_TRUE(p->lobby->serverMissing());
    EXPECT_TRUE(p->lobby->rows().empty());
    EXPECT_FALSE(p->lobby->createTable(0));
    // Both calls failed but there is one notice in total.
    EXPECT_EQ(p->user.count("NO_SERVER_RESPONSE"), 1);
    EXPECT_EQ(p->lobby->tableNr, -1);
}

TEST_F(OnlineServer, ListRowsAndPlayersText) {
    auto guest = makeParticipant(server.port(), 2, "Looker");
    // An empty list still has a state of its own: the four create rows.
    guest->lobby->refreshTables();
    const int before = static_cast<int>(guest->lobby->rows().size());
    EXPECT_TRUE(before == 0 || before == 4);
    // A hosted table shows up as a fifth row once the host waits.
    auto host = makeParticipant(server.port(), 1, "Host");
    host->user.pressInWait = 1;
    // Atomic because this thread sets it while the host's thread reads it.
    std::atomic<bool> listed{false};
    host->user.onEvents = [&] {
        if (listed) host->user.pressChoice = 0; // CANCEL
    };
    // createTable() stays in its waiting loop until the cancel, so it needs its own thread while
    // this one plays the looking guest.
    std::thread hostThread([&] { EXPECT_FALSE(host->lobby->createTable(3)); });
    for (int i = 0; i < 200 && !listed; ++i) {
        if (guest->lobby->refreshTables() && rowOf(*guest->lobby, "Host") >= 0) listed = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Joined before the ASSERT: a failing ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the whole process.
    hostThread.join();
    ASSERT_TRUE(listed);
    const auto& rows = guest->lobby->rows();
    ASSERT_EQ(rows.size(), 5u);
    // The create rows come first and in order of game type, so row t creates type t and hosted
    // tables start at row 4.
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(rows[t].gameType, t);
        EXPECT_EQ(rows[t].description, "rules of " + std::to_string(t));
    }
    EXPECT_EQ(rows[4].gameType, 3);
    EXPECT_EQ(guest->lobby->playersText(rows[4]), "Host < EMPTY > < EMPTY > < EMPTY > ");
    // The host's cancel deleted the table: the next list drops its row.
    for (int i = 0; i < 100 && guest->lobby->rows().size() != 4u; ++i) {
        guest->lobby->refreshTables();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(guest->lobby->rows().size(), 4u);
}

struct GameCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    int gameType;
    // A factory, not a finished game, so each test builds a fresh one after the table is seated.
    std::function<std::unique_ptr<OnlineGame>()> make;
};

class OnlineGames : public OnlineServer, public ::testing::WithParamInterface<GameCase> {};

TEST_P(OnlineGames, GuestsFollowTheHostsGame) {
    OnlineTable table;
    table.seat(server.port(), GetParam().gameType, {3, 1, 2});
    ASSERT_TRUE(table.hosted) << server.log();
    std::unique_ptr<OnlineGame> game = GetParam().make();
    OnlinePlay play(table, *game);
    for (int w = 1; w < 4; ++w) ASSERT_TRUE(play.guestLinks[w]) << "seat " << w;
    // Refused join attempts of guests asking at once are told; the game starts clean.
    table.host->user.notices.clear();
    for (auto& g : table.guests) g->user.notices.clear();
    game->start();
    // Sent before the first exchange; the lines travel once run() starts to poll.
    play.hostLink->sendChat("host line");
    for (int w = 1; w < 4; ++w) play.guestLinks[w]->sendChat("line of " + std::to_string(w));
    ASSERT_TRUE(play.run(40)) << server.log();
    for (int w = 1; w < 4; ++w) {
        Player& g = game->guestSeat(w);
        Player& h = game->hostSeat(w);
        EXPECT_EQ(game->rounds(g), game->rounds(h));
        const Totals mine = game->totals(g);
        const Totals seen = game->totals(h);
        for (int u = 0; u < 4; ++u) EXPECT_EQ(mine[u], seen[(u + w) % 4]) << "seat " << w;
        EXPECT_EQ(play.spies[w]->otherDeals, 0);
        EXPECT_EQ(play.spies[w]->hiddenCallsSeen, 0);
        // The two zero counts above would also hold for a guest that received nothing; this shows
        // that the game really passed through the spy.
        EXPECT_GT(play.spies[w]->messages, 36);
        // Chat: the host's line and the two other guests' lines, each once, from its author.
        auto& lines = play.guestAt[w]->view.lines;
        // Three and not four, because a sender does not get its own line back.
        ASSERT_EQ(lines.size(), 3u) << "seat " << w;
        for (const auto& [seat, text] : lines) {
            // Turns the guest's numbering into the table's: at w = 3 a line from seat 1 gives (1 +
            // 3) % 4 = 0, the host.
            const int author = (seat + w) % 4;
            EXPECT_EQ(text, author == 0 ? "host line" : "line of " + std::to_string(author));
        }
        EXPECT_TRUE(play.guestAt[w]->user.notices.empty());
    }
    ASSERT_EQ(table.host->view.lines.size(), 3u);
    for (const auto& [seat, text] : table.host->view.lines)
        EXPECT_EQ(text, "line of " + std::to_string(seat));
    EXPECT_TRUE(table.host->user.notices.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryType, OnlineGames,
    ::testing::Values(
        GameCase{"Schieber", 0, [] { return std::make_unique<SchieberGame>(&jsRules::init); }},
        GameCase{"Coiffeur", 2,
                 [] { return std::make_unique<SchieberGame>(&jsRules::initCoiffeur8); }},
        GameCase{"DifferenzlerOpen", 1, [] { return std::make_unique<DiffGame>(true); }},
        GameCase{"DifferenzlerHidden", 1, [] { return std::make_unique<DiffGame>(false); }},
        GameCase{"Molotow", 3, [] { return std::make_unique<MoGame_>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Seats a Schieber table whose guests all ask at once, and starts the game.
struct TakeOver {
    OnlineTable table;
    SchieberGame game{&jsRules::init};
    // Last member, so it is destroyed first, while the table and the game it refers to still
    // exist.
    std::unique_ptr<OnlinePlay> play;

    bool start(int port, int hostPlayerTimeout_s) {
        // Set before seat() so that it is in place when the host is made; OnlinePlay later builds
        // the host's link from that host's settings.
        table.hostPlayerTimeout_s = hostPlayerTimeout_s;
        table.seat(port, 0, {3, 1, 2});
        if (!table.hosted) return false;
        play = std::make_unique<OnlinePlay>(table, game);
        // After a true result every guest seat has its link, spy and participant, so the tests use
        // them unchecked.
        for (int w = 1; w < 4; ++w)
            if (!play->guestLinks[w]) return false;
        table.host->user.notices.clear();
        for (auto& g : table.guests) g->user.notices.clear();
        game.start();
        return true;
    }
    const std::string& name(int w) const { return play->guestAt[w]->name; }
};

TEST_F(OnlineServer, AGuestWhoLeavesMidRoundIsPlayedByTheComputer) {
    TakeOver t;
    ASSERT_TRUE(t.start(server.port(), 10));
    ASSERT_TRUE(t.play->run(30, [&](int) {
        // Destroying the link is how the guest leaves. Its spy stays and keeps its count, so the
        // condition must also ask whether the link is still there.
        if (t.play->guestLinks[2] && t.play->spies[2]->messages > 20) t.play->guestLinks[2].reset();
    })) << server.log();
    EXPECT_FALSE(t.play->hostLink->isRemote(2));
    EXPECT_EQ(t.play->count("PLAYER_DISCONNECTED", t.name(2)), 1);
    EXPECT_EQ(t.table.host->user.notices.size(), 1u);
    t.play->expectGuestsAgree();
}

TEST(OnlineServerIdle, AGuestWhoStopsPollingLosesTheSeat) {
    ServerProcess server({"--idle-player", "2"});
    TakeOver t;
    // The host's own limit of 30 s is as long as the whole run, so the server's 2 s limit is the
    // one that ends the seat.
    ASSERT_TRUE(t.start(server.port(), 30));
    ASSERT_TRUE(t.play->run(30, [&](int) {
        if (t.play->spies[3]->messages > 20) t.play->silent[3] = true;
    })) << server.log();
    EXPECT_EQ(t.play->count("PLAYER_DISCONNECTED", t.name(3)), 1);
    EXPECT_EQ(t.table.host->user.notices.size(), 1u);
    t.play->expectGuestsAgree();
}

TEST_F(OnlineServer, AGuestWhoNeverAnswersIsReplacedOnTheHostsYes) {
    TakeOver t;
    ASSERT_TRUE(t.start(server.port(), 1));
    // Set before the first exchange, so this seat never gets a message. Its link keeps polling, so
    // only the host's limit of 1 s can notice it.
    t.play->spies[1]->mute = true;
    ASSERT_TRUE(t.play->run(30)) << server.log();
    ASSERT_EQ(t.table.host->user.idleAsked.size(), 1u);
    EXPECT_EQ(t.table.host->user.idleAsked[0], t.name(1));
    EXPECT_FALSE(t.play->hostLink->isRemote(1));
    // The seat was given up by the host's answer and not by a lost connection, so there is no
    // notice.
    EXPECT_TRUE(t.table.host->user.notices.empty());
    t.play->expectGuestsAgree();
}

TEST_F(OnlineServer, GuestsSeeTheTableDeletedWhenTheHostLeaves) {
    TakeOver t;
    ASSERT_TRUE(t.start(server.port(), 10));
    // The result is ignored: once the host link is gone run() cannot succeed and just uses up its
    // second.
    t.play->run(1, [&](int) {
        if (t.play->hostLink && t.play->spies[1]->messages > 15) t.play->hostLink.reset();
    });
    ASSERT_FALSE(t.play->hostLink);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto allDeleted = [&] {
        for (int w = 1; w < 4; ++w)
            if (!t.play->guestLinks[w]->tableDeleted()) return false;
        return true;
    };
    while (!allDeleted() && std::chrono::steady_clock::now() < end) {
        // Only the guests poll here, so they must learn of the deletion from the server.
        for (int w = 1; w < 4; ++w) t.play->guestLinks[w]->exchangeMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(allDeleted());
}

TEST(OnlineServerRestart, TheHostPlaysOnWithComputersWhenTheServerLosesTheTable) {
    auto server = std::make_unique<ServerProcess>();
    const int port = server->port();
    TakeOver t;
    ASSERT_TRUE(t.start(port, 10));
    bool restarted = false;
    ASSERT_TRUE(t.play->run(30, [&](int) {
        if (!restarted && t.play->spies[1]->messages > 20) {
            restarted = true;
            // The old server has to end first to free the port; the new one must take the same
            // port, since the links keep calling it, and it knows nothing of the table.
            server.reset();
            server = std::make_unique<ServerProcess>(
                std::vector<std::string>{"--port", std::to_string(port)});
        }
    }));
    ASSERT_TRUE(restarted);
    EXPECT_TRUE(t.play->hostLink->tableDeleted());
    // One notice for the lost table, not one for each of the three guests who vanish with it.
    EXPECT_EQ(t.play->count("TABLE_DELETED", ""), 1);
    EXPECT_EQ(t.table.host->user.notices.size(), 1u);
    for (int w = 1; w < 4; ++w) EXPECT_FALSE(t.play->hostLink->isRemote(w));
    // Waits up to 500 times 5 ms, about 2.5 s, as the guests may notice the loss later than the
    // host.
    for (int i = 0; i < 500; ++i) {
        bool all = true;
        for (int w = 1; w < 4; ++w) {
            t.play->guestLinks[w]->exchangeMessages();
            all = all && t.play->guestLinks[w]->tableDeleted();
        }
        if (all) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int w = 1; w < 4; ++w) EXPECT_TRUE(t.play->guestLinks[w]->tableDeleted());
}

bool roundsAgree(TakeOver& t) {
    // Seat 2 is left out because the test below drives it with raw requests, so its record stops
    // early.
    for (int w : {1, 3})
        if (t.game.rounds(t.game.guestSeat(w)) != t.game.rounds(t.game.hostSeat(w))) return false;
    return true;
}

TEST_F(OnlineServer, AHostileGuestIsDroppedRefusedOrBounded) {
    TakeOver t;
    ASSERT_TRUE(t.start(server.port(), 1));
    const int w = 2;
    bool attacked = false;
    NetMessage readOther;
    ASSERT_TRUE(t.play->run(30, [&](int) {
        if (attacked || t.play->spies[w]->messages < 20) return;
        attacked = true;
        t.play->silent[w] = true; // from now on the raw client speaks for the seat
        // The guest's own settings carry its loopback address, so the server takes these requests
        // as coming from that seat.
        CommSettings& raw = *t.play->guestAt[w]->settings;
        NetMessage request;
        request.setExchangePlayerMessages(t.table.host->lobby->tableNr, w);
        // Numbering from 0 overlaps what the server already has. If it held 30 messages, the first
        // 30 lines would be skipped and the other 70 damaged ones would count as new, with the
        // cards and chat behind them intact.
        request.messages.firstMessageNr = 0;
        // Damaged lines first: whatever the server holds already is skipped.
        for (int i = 0; i < 100; ++i) request.messages.messages.push_back("{ damaged");
        std::string line;
        // Claims seat 1 inside the stream of seat 2.
        toText(SchieberMessageNotifyCard(1, 0), line, 0); // names another seat
        request.messages.messages.push_back(line);
        toText(SchieberMessageNotifyCard(w, 35), line, 0); // a card it may not hold
        request.messages.messages.push_back(line);
        for (int i = 0; i < 200; ++i) {
            writeChatMessage("flood " + std::to_string(i), 0, line, w);
            request.messages.messages.push_back(line);
        }
        NetMessage answer;
        syncCallServer(raw, request, answer);
        // Another seat's stream is not for this address.
        request.setExchangePlayerMessages(t.table.host->lobby->tableNr, 1);
        request.firstExpectedMessageNr = 0;
        // The answer is kept outside the lambda so that it can be checked after the game.
        syncCallServer(raw, request, readOther);
    })) << server.log();
    ASSERT_TRUE(attacked);
    EXPECT_NE(readOther.messageType, NetMessageType::messages);
    int flood = 0;
    for (const auto& [seat, text] : t.table.host->view.lines) flood += seat == w;
    // Shows that chat got through at all; without it the upper limit below would also hold for an
    // empty list.
    EXPECT_GT(flood, 0);
    EXPECT_LE(flood, JassLocalNetTable::maxChatLinesPerAnswer);
    // The seat fell silent for the game: the host was asked and the computer played it.
    EXPECT_FALSE(t.play->hostLink->isRemote(w));
    // Adds the number of rounds, which expectGuestsAgree() does not compare: it looks at totals
    // alone.
    EXPECT_TRUE(roundsAgree(t));
    t.play->expectGuestsAgree();
}

} // namespace
