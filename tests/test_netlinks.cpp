// The table links on a fake transport and clock.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "JassLocalNetTable.h"
#include "JassRemoteNetTable.h"
#include "MessageText.h"
#include "OnlineBots.h"
#include "SchieberJasserAdapter.h"
#include "SchieberMessage.h"
#include "SchieberTableManager.h"

namespace {

// A transport without a network: startRequest just records, and fetchResponse hands out what the
// test has queued. The test so decides at which tick an answer arrives, and a tick without a
// queued answer is a server that stays silent.
struct FakeTransport : LinkTransport {
    std::vector<NetMessage> started;
    std::vector<NetMessage>* posted = nullptr; // outlives the link
    std::deque<NetMessage> answers;
    bool busy = false;
    bool failed = false;
    int retries = 0;

    bool isBusy() const override { return busy; }
    bool hasFailed() const override { return failed; }
    bool retry() override {
        if (!failed) return false;
        failed = false;
        ++retries;
        return true;
    }
    bool startRequest(const NetMessage& request) override {
        started.push_back(request);
        return true;
    }
    bool fetchResponse(NetMessage& answer) override {
        if (answers.empty()) return false;
        answer = answers.front();
        answers.pop_front();
        return true;
    }
    // The link posts while it is closing, and the fake goes with it, so the copy is kept in a
    // vector of the test. Without such a vector the request is dropped.
    void post(const NetMessage& request) override {
        if (posted) posted->push_back(request);
    }
};

// The link will own the transport, so the raw pointer in fake is good only while the link lives.
// The clock reads now by reference: the caller moves time by changing its variable, which must
// outlive the link.
LinkSetup fakeSetup(FakeTransport*& fake, std::int64_t& now) {
    LinkSetup setup;
    setup.playerTimeout_s = 60;
    setup.pollInterval_ms = 10;
    auto t = std::make_unique<FakeTransport>();
    fake = t.get();
    setup.transport = std::move(t);
    setup.clock = [&now] { return now; };
    return setup;
}

std::string cardLine(int player, int card, int seatOffset) {
    std::string line;
    toText(SchieberMessageNotifyCard(player, card), line, seatOffset);
    return line;
}

std::string chatLine(const std::string& text, int seat, int seatOffset) {
    std::string line;
    writeChatMessage(text, seat, line, seatOffset);
    return line;
}

// An answer with nothing new for a seat. The number -1 makes a list carry on at the link's count,
// so a test fills in just the seats it is about.
NetMessage tableAnswer() {
    NetMessage a;
    a.reset(NetMessageType::playerMessages);
    for (auto& l : a.playerMessages) l.firstMessageNr = -1;
    return a;
}

// Remote players at seats 1 and 3, computer players at seats 0 and 2.
struct Host {
    // Members are destroyed in reverse order, so the link goes first, while the clock value,
    // referee, seats, view and user it was given still exist. Keep link last.
    std::int64_t now = 0;
    FakeTransport* fake = nullptr;
    SchieberTableManager referee;
    SchieberJasserAdapter seats[4];
    RecordingView view;
    ScriptedUser user;
    std::unique_ptr<JassLocalNetTable> link;

    // The link must exist before the remote seats are added, and the four seats must be filled
    // before startGame, because the deals go out with the start and the first request has to carry
    // them.
    Host() {
        link = std::make_unique<JassLocalNetTable>(referee, 7, view, user, fakeSetup(fake, now));
        for (int s : {0, 2}) {
            referee.setPlayer(s, &seats[s], true);
            seats[s].setTable(&referee, s);
        }
        link->addRemoteSeat(1, seats[1], "Ruth");
        link->addRemoteSeat(3, seats[3], "Theo");
        jsRules rules;
        referee.startGame(rules, 0);
    }
    // One main tick after the poll interval.
    bool tick() {
        now += 11;
        // Incoming lines are taken before the referee runs, so it can work on a card received now
        // in the same tick. What the referee then sends waits for a later exchange.
        const bool taken = link->exchangeMessages();
        referee.processMessages();
        return taken;
    }
    const NetMessage& lastRequest() const { return fake->started.back(); }
    // The game messages of all requests so far for a seat, read back.
    std::vector<std::unique_ptr<SchieberMessage>> messagesTo(int seat) const {
        std::vector<std::unique_ptr<SchieberMessage>> out;
        for (const NetMessage& r : fake->started)
            for (const std::string& line : r.playerMessages[seat].messages)
                if (auto m = fromText(line, 0)) out.push_back(std::move(m));
        return out;
    }
    bool waiting(int seat) const { return link->isRemote(seat) && link->waitingForAnswer(seat); }
    // Ticks the referee until it asks seat 1 for a card.
    void untilSeatOneIsAsked() {
        for (int i = 0; i < 50 && !(referee.getState() == waitingForCard && waiting(1)); ++i) tick();
        ASSERT_TRUE(waiting(1));
    }
};

// The expected number -1 says that nothing has been received yet, while the link's own lists start
// at 0. A remote seat must see one deal, its own: another seat's cards in its list would give the
// hands away.
TEST(HostLink, FirstRequestCarriesOnlyTheRemoteSeatsOwnDeals) {
    Host h;
    h.tick();
    ASSERT_EQ(h.fake->started.size(), 1u);
    const NetMessage& r = h.lastRequest();
    EXPECT_EQ(r.messageType, NetMessageType::exchangeTableMessages);
    EXPECT_EQ(r.tableNr, 7);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(r.firstExpectedPlayerMessageNrs[s], -1);
        EXPECT_EQ(r.playerMessages[s].firstMessageNr, 0);
    }
    EXPECT_TRUE(r.playerMessages[0].messages.empty());
    EXPECT_TRUE(r.playerMessages[2].messages.empty());
    for (int s : {1, 3}) {
        int deals = 0;
        for (const auto& m : h.messagesTo(s)) {
            if (m->type != notifyDeal) continue;
            ++deals;
            EXPECT_EQ(as<SchieberMessageNotifyDeal>(*m).player, s);
        }
        EXPECT_EQ(deals, 1) << "seat " << s;
    }
}

// The mark is the list number -2. Before it comes, seat 1's list brings two lines that are no
// answer: both are counted, or the link would ask for them again, yet the seat stays waiting.
TEST(HostLink, TheServersLeaveMarkHandsTheSeatOverOnce) {
    Host h;
    h.untilSeatOneIsAsked();
    // A line naming another seat is not seat 1's answer; a damaged line is skipped.
    NetMessage a = tableAnswer();
    a.playerMessages[1] = {0, {cardLine(3, 0, 0), "damaged line"}};
    h.fake->answers.push_back(a);
    h.tick();
    EXPECT_EQ(h.link->receivedCount(1), 2);
    EXPECT_TRUE(h.waiting(1));
    a = tableAnswer();
    a.playerMessages[1].firstMessageNr = -2;
    // Queued twice: the second mark meets a seat already handed over and must not give a second
    // notice.
    h.fake->answers.push_back(a);
    h.fake->answers.push_back(a);
    h.tick();
    h.tick();
    EXPECT_FALSE(h.link->isRemote(1));
    ASSERT_EQ(h.user.notices.size(), 1u);
    EXPECT_EQ(h.user.notices[0],
              std::make_pair(std::string("PLAYER_DISCONNECTED"), std::string("Ruth")));
    // The computer's card for seat 1 was played: seat 3 hears of it.
    for (int i = 0; i < 3; ++i) h.tick();
    bool heard = false;
    for (const auto& m : h.messagesTo(3))
        heard |= m->type == notifyCard && as<SchieberMessageNotifyCard>(*m).player == 1;
    EXPECT_TRUE(heard);
}

// A timeout of 60 s must be exceeded, not just reached: 60000 ms after the question nothing is
// reported, at 60001 seat 1 is. That report starts the wait anew, so the next call gives -1 and
// the seat is due again at 60001 + 60001 = 120002.
TEST(HostLink, AWaitingSeatIsReportedEachPlayerTimeout) {
    Host h;
    h.untilSeatOneIsAsked();
    const std::int64_t asked = h.now;
    EXPECT_EQ(h.link->checkTimeouts(), -1);
    h.now = asked + 60000;
    EXPECT_EQ(h.link->checkTimeouts(), -1);
    h.now = asked + 60001;
    EXPECT_EQ(h.link->checkTimeouts(), 1);
    EXPECT_EQ(h.link->checkTimeouts(), -1);
    h.now = asked + 120002;
    EXPECT_EQ(h.link->checkTimeouts(), 1);
    // Yes: the computer's card goes to the referee, the seat is never asked about again.
    h.link->replaceByComputer(1);
    EXPECT_FALSE(h.waiting(1));
    h.now += 1000000;
    EXPECT_EQ(h.link->checkTimeouts(), -1);
    h.tick();
    h.tick();
    bool heard = false;
    for (const auto& m : h.messagesTo(3))
        heard |= m->type == notifyCard && as<SchieberMessageNotifyCard>(*m).player == 1;
    EXPECT_TRUE(heard);
}

// The author comes from the list a line arrives in, not from the line, so a guest can't speak for
// another seat. Seat 3's line goes to the host's view and to seat 1, not back to seat 3; the
// computer seats get no chat.
TEST(HostLink, ChatReachesTheViewAndTheOtherRemoteSeatsOnly) {
    Host h;
    h.tick();
    NetMessage a = tableAnswer();
    // The line names seat 0; the stream's seat is the author.
    a.playerMessages[3] = {0, {chatLine("hi all", 0, 0)}};
    h.fake->answers.push_back(a);
    h.link->sendChat("host here");
    h.tick();
    ASSERT_EQ(h.view.lines.size(), 1u);
    EXPECT_EQ(h.view.lines[0], std::make_pair(3, std::string("hi all")));
    h.tick();
    auto chatsTo = [&](int seat) {
        std::vector<std::pair<int, std::string>> out;
        for (const NetMessage& r : h.fake->started)
            for (const std::string& line : r.playerMessages[seat].messages) {
                std::string text;
                int author = -1;
                if (readChatMessage(line, text, author, 0)) out.emplace_back(author, text);
            }
        return out;
    };
    using Lines = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(chatsTo(1), (Lines{{0, "host here"}, {3, "hi all"}}));
    EXPECT_EQ(chatsTo(3), (Lines{{0, "host here"}}));
    EXPECT_TRUE(chatsTo(0).empty());
    EXPECT_TRUE(chatsTo(2).empty());
}

TEST(HostLink, RepeatedListsAreTakenOnceAndGapsDropped) {
    Host h;
    struct Case {
        int first;
        std::vector<std::string> texts;
        int countAfter;
        std::vector<std::string> shown; // the new lines
    };
    const Case cases[] = {
        {0, {"a", "b"}, 2, {"a", "b"}},
        {0, {"a", "b", "c"}, 3, {"c"}}, // a repeat of the head
        {5, {"x"}, 3, {}},              // past the count: a gap
        {-1, {"d"}, 4, {"d"}},
        {4, {}, 4, {}},
    };
    for (const Case& c : cases) {
        NetMessage a = tableAnswer();
        a.playerMessages[1].firstMessageNr = c.first;
        for (const auto& t : c.texts) a.playerMessages[1].messages.push_back(chatLine(t, 1, 0));
        h.fake->answers.push_back(a);
        h.view.lines.clear();
        h.tick();
        EXPECT_EQ(h.link->receivedCount(1), c.countAfter) << c.first;
        EXPECT_EQ(h.lastRequest().firstExpectedPlayerMessageNrs[1], c.countAfter);
        std::vector<std::string> shown;
        for (const auto& l : h.view.lines) shown.push_back(l.second);
        EXPECT_EQ(shown, c.shown) << c.first;
    }
}

// 1200 lines of 1000 characters for two remote seats come to more than 2.4 million bytes, so one
// request can't take them. The lower bound catches a link that keeps the limit by sending next to
// nothing.
TEST(HostLink, ARequestCarriesAtMostHalfAMebibyteOfLines) {
    Host h;
    const std::string text(1000, 'x');
    for (int i = 0; i < 1200; ++i) h.link->sendChat(text);
    h.tick();
    h.fake->answers.push_back(tableAnswer());
    h.tick();
    ASSERT_EQ(h.fake->started.size(), 2u);
    std::size_t bytes = 0;
    for (const auto& l : h.fake->started[0].playerMessages)
        for (const auto& m : l.messages) bytes += m.size();
    EXPECT_LE(bytes, maxRequestLineBytes);
    EXPECT_GT(bytes, maxRequestLineBytes / 2);
    // The second request goes on where the first stopped.
    for (int s : {1, 3}) {
        const MessageList& first = h.fake->started[0].playerMessages[s];
        const MessageList& second = h.fake->started[1].playerMessages[s];
        EXPECT_EQ(second.firstMessageNr, first.firstMessageNr + int(first.messages.size()));
    }
}

// 7000 ticks of 11 ms are 77 s of failing. The failure is set again before each tick because retry
// clears it. The user is told once, not per retry.
TEST(HostLink, AFailingServerIsReportedOnceWhileRetriesGoOn) {
    Host h;
    h.tick();
    for (int i = 0; i < 7000; ++i) {
        h.fake->failed = true;
        h.tick();
    }
    EXPECT_GT(h.fake->retries, 1000);
    EXPECT_EQ(h.user.count("NO_SERVER_RESPONSE"), 1);
    // A failed request goes out again unchanged: no new one was started.
    EXPECT_EQ(h.fake->started.size(), 1u);
}

TEST(HostLink, ALostTableHandsEverySeatToTheComputer) {
    Host h;
    h.untilSeatOneIsAsked();
    NetMessage gone;
    gone.setStatus(netStatusTableGone);
    h.fake->answers.push_back(gone);
    h.tick();
    EXPECT_TRUE(h.link->tableDeleted());
    EXPECT_FALSE(h.link->isRemote(1));
    EXPECT_FALSE(h.link->isRemote(3));
    EXPECT_EQ(h.user.notices.size(), 1u);
    EXPECT_EQ(h.user.count("TABLE_DELETED"), 1);
    // The link is no longer ticked: the game must reach its end with the referee and the computer
    // players alone. The bound keeps a stuck game from hanging the test.
    for (int i = 0; i < 100000 && !h.referee.isFinished(); ++i) h.referee.processMessages();
    EXPECT_TRUE(h.referee.isFinished());
}

TEST(HostLink, ClosingTellsTheServer) {
    std::vector<NetMessage> posted;
    {
        Host h;
        h.fake->posted = &posted;
        h.tick();
        h.link.reset();
    }
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].messageType, NetMessageType::deleteTable);
    EXPECT_EQ(posted[0].tableNr, 7);
}

// Records what reaches the guest's seat.
struct SeatRecorder : SchieberMessageHandler {
    std::vector<std::unique_ptr<SchieberMessage>> got;
    std::vector<int> players;
    void handleSchieberMessage(const SchieberMessage* msg, int player) override {
        // A clone, as the recorder keeps the message beyond this call and the pointer belongs to
        // the caller.
        got.push_back(msg->clone());
        players.push_back(player);
    }
};

struct Guest {
    std::int64_t now = 0;
    FakeTransport* fake = nullptr;
    SeatRecorder seat;
    RecordingView view;
    ScriptedUser user;
    std::unique_ptr<JassRemoteNetTable> link;
    explicit Guest(int playerNr) {
        link = std::make_unique<JassRemoteNetTable>(seat, 9, playerNr, view, user,
                                                    fakeSetup(fake, now));
    }
    bool tick() {
        now += 11;
        return link->exchangeMessages();
    }
    void answer(int first, std::vector<std::string> lines) {
        NetMessage a;
        a.reset(NetMessageType::messages);
        a.messages = {first, std::move(lines)};
        fake->answers.push_back(a);
    }
};

// The guest sees itself at seat 0, so incoming seats are shifted by (s - 2 + 4) % 4: card seat 3
// becomes 1 and the host's 0 becomes 2. Outgoing lines take the way back, 0 to 2.
TEST(GuestLink, SeatsAreShiftedByTheGuestsTableSeat) {
    Guest g(2);
    g.tick();
    ASSERT_EQ(g.fake->started.size(), 1u);
    EXPECT_EQ(g.fake->started[0].firstExpectedMessageNr, -1);
    EXPECT_EQ(g.fake->started[0].playerNr, 2);
    g.answer(0, {cardLine(3, 5, 0), chatLine("from host", 0, 0)});
    EXPECT_TRUE(g.tick());
    ASSERT_EQ(g.seat.got.size(), 1u);
    EXPECT_EQ(as<SchieberMessageNotifyCard>(*g.seat.got[0]).player, 1);
    EXPECT_EQ(g.seat.players[0], 0); // the seat's own number
    ASSERT_EQ(g.view.lines.size(), 1u);
    EXPECT_EQ(g.view.lines[0], std::make_pair(2, std::string("from host")));
    const SchieberMessageNotifyCard mine(0, 7);
    g.link->handleSchieberMessage(&mine, 0);
    g.link->sendChat("guest here");
    g.tick();
    const NetMessage& r = g.fake->started.back();
    // Card and chat share one numbering, so both lines count and number 2 is expected next. The
    // guest's own lines are numbered apart, from 0.
    EXPECT_EQ(r.firstExpectedMessageNr, 2);
    ASSERT_EQ(r.messages.messages.size(), 2u);
    EXPECT_EQ(r.messages.firstMessageNr, 0);
    auto out = fromText(r.messages.messages[0], 0);
    ASSERT_TRUE(out);
    EXPECT_EQ(as<SchieberMessageNotifyCard>(*out).player, 2);
    std::string text;
    int author = -1;
    ASSERT_TRUE(readChatMessage(r.messages.messages[1], text, author, 0));
    EXPECT_EQ(author, 2);
}

TEST(GuestLink, HostChatAtSeatThreeForAGuestAtSeatOne) {
    Guest g(1);
    g.tick();
    g.answer(0, {chatLine("hello", 0, 0)});
    g.tick();
    ASSERT_EQ(g.view.lines.size(), 1u);
    // (0 - 1 + 4) % 4 = 3: the shift wraps round and gives no negative seat.
    EXPECT_EQ(g.view.lines[0].first, 3);
}

TEST(GuestLink, CountsEveryLineAndMarksALostTable) {
    Guest g(1);
    g.tick();
    g.answer(0, {cardLine(0, 1, 0), cardLine(1, 2, 0), "junk", cardLine(2, 3, 0)});
    EXPECT_TRUE(g.tick());
    EXPECT_EQ(g.seat.got.size(), 3u);
    // The unreadable line counts too. Otherwise the guest's count would fall behind the sender's
    // numbering, and later lists would look like gaps.
    EXPECT_EQ(g.link->receivedCount(), 4);
    g.answer(4, {});
    EXPECT_TRUE(g.tick());
    EXPECT_EQ(g.link->receivedCount(), 4);
    g.answer(3, {cardLine(2, 3, 0), cardLine(3, 4, 0)}); // repeats one line
    g.tick();
    EXPECT_EQ(g.seat.got.size(), 4u);
    EXPECT_EQ(g.link->receivedCount(), 5);
    g.answer(9, {cardLine(3, 4, 0)}); // a gap
    EXPECT_FALSE(g.tick());
    EXPECT_EQ(g.link->receivedCount(), 5);
    NetMessage gone;
    gone.setStatus(netStatusTableGone);
    g.fake->answers.push_back(gone);
    g.tick();
    EXPECT_TRUE(g.link->tableDeleted());
}

TEST(GuestLink, ClosingSendsDeletePlayer) {
    std::vector<NetMessage> posted;
    {
        Guest g(3);
        g.fake->posted = &posted;
        g.tick();
    }
    // The end of the block closed the link, which posts deletePlayer with its seat, where the
    // host's link posts deleteTable.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].messageType, NetMessageType::deletePlayer);
    EXPECT_EQ(posted[0].tableNr, 9);
    EXPECT_EQ(posted[0].playerNr, 3);
}

} // namespace
