// The game service with a fake clock: lobby, tables, streams, bounds and expiry.

#include "GameService.h"
#include "ServerRequests.h"

#include <gtest/gtest.h>

#include <set>

using namespace server_requests;
using namespace std::chrono_literals;

namespace {

const std::string hostAddress = "10.0.0.1";

std::string guestAddress(int seat) { return "10.0.0." + std::to_string(10 + seat); }

// Fixture around one service with an in-memory table store. Time is an argument of handle and
// expire, so nothing grows old until a test adds to now, and timeouts are tested without waiting.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override { start(ServiceOptions()); }

    void start(ServiceOptions options) {
        // The fixed seed replaces whatever the options carry and makes the random table numbers
        // repeat from run to run, so a failure can be reproduced.
        options.seed = 99;
        service = std::make_unique<GameService>(options, makeMemoryTableStore(),
                                                [this](const std::string& line) { logs.push_back(line); });
    }

    NetMessage call(const NetMessage& request, const std::string& peer = hostAddress) {
        return service->handle(request, peer, now);
    }
    // The status of a status answer, -1 for any other answer.
    int status(const NetMessage& request, const std::string& peer = hostAddress) {
        // The tests read 1 as carried out, 3 as refused, 4 as no such table or seat, and 5 as a
        // body that is no request. A successful createTable answers tableCreated and would
        // therefore show as -1 here.
        const NetMessage answer = call(request, peer);
        return answer.messageType == NetMessageType::status ? answer.status : -1;
    }

    // EXPECT rather than ASSERT, because a fatal gtest assertion can stand only in a function
    // returning void. After a failure the tableNr of the wrong answer is still returned.
    int openTable(const std::string& peer = hostAddress) {
        const NetMessage answer = call(createTable(), peer);
        EXPECT_EQ(answer.messageType, NetMessageType::tableCreated);
        return answer.tableNr;
    }
    // A table with joiners at seats 1..joiners, complete when asked.
    int tableWith(int joiners, bool completed = true) {
        const int table = openTable();
        // Each guest is accepted before the next one asks, since a table holds one request at a
        // time. Guest s asks from its own address and lands at seat s, which later polls rely on.
        for (int s = 1; s <= joiners; ++s) {
            EXPECT_EQ(status(askToJoin(table, guest(s)), guestAddress(s)), 1);
            EXPECT_EQ(status(addRequester(table, s)), 1);
        }
        if (completed) {
            EXPECT_EQ(status(complete(table)), 1);
        }
        return table;
    }
    static NetUser guest(int seat) { return user("Guest" + std::to_string(seat)); }

    // The asking address matters beyond the answer: it counts as a sign of life of that player, so
    // a test that wants someone silent must ask from another address.
    TableInfo info(int table, const std::string& peer = hostAddress) {
        const NetMessage answer = call(tableInfo(table), peer);
        EXPECT_EQ(answer.messageType, NetMessageType::tableInfo);
        return answer.tableInfo;
    }

    ServerTime now{};
    // Declared before service and therefore destroyed after it, so the log callback, which writes
    // here through this, still finds a live vector while the service is torn down.
    std::vector<std::string> logs;
    std::unique_ptr<GameService> service;
};

TEST_F(ServiceTest, TablesGetRandomUniqueNumbersAndKeepTheirHost) {
    std::set<int> numbers;
    for (int a = 0; a < 50; ++a)
        for (int t = 0; t < 4; ++t) {
            const int nr = openTable("10.1.0." + std::to_string(a));
            EXPECT_GE(nr, 1);
            numbers.insert(nr);
        }
    EXPECT_EQ(numbers.size(), 200u);
    EXPECT_GT(*numbers.rbegin(), 1 << 20) << "numbers are spread over the whole range";

    const int table = openTable();
    const TableInfo seen = info(table);
    EXPECT_EQ(seen.players[0], user("Hans"));
    EXPECT_EQ(seen.state, tableStateOpen);
    EXPECT_EQ(seen.gameType, 0);
    EXPECT_EQ(seen.description, "Schieber to 1000");
    EXPECT_EQ(call(portrait(table, 0)).portrait, portraitHex());
}

TEST_F(ServiceTest, GameTypeOutsideZeroToThreeIsRefused) {
    for (int type : {-1, 4, 5, 100}) EXPECT_EQ(status(createTable(type)), 3) << type;
    for (int type : {0, 1, 2, 3}) EXPECT_EQ(call(createTable(type)).messageType, NetMessageType::tableCreated);
}

TEST_F(ServiceTest, OpenListCountsFromOneAndGrowsWithEveryChange) {
    // Zero stands for a client that has no list yet. The service starts counting at 1, so 0 is
    // older than the first state and gets the full list.
    NetMessage list = call(openTables(0));
    ASSERT_EQ(list.messageType, NetMessageType::tableList);
    EXPECT_EQ(list.listState, 1);
    EXPECT_TRUE(list.tables.empty());

    int state = list.listState;
    // Asks with the last state seen and keeps the new one, so a second call without a change in
    // between gives false. The local now is an answer that hides the clock member; call still uses
    // the clock.
    auto changed = [&] {
        const NetMessage now = call(openTables(state));
        const bool raised = now.listState > state;
        state = now.listState;
        return raised;
    };
    const int table = openTable();
    EXPECT_TRUE(changed());
    EXPECT_FALSE(changed());
    EXPECT_TRUE(call(openTables(state)).tables.empty()) << "a current list state gets an empty list";
    EXPECT_EQ(status(askToJoin(table, guest(1)), guestAddress(1)), 1);
    EXPECT_EQ(status(addRequester(table, 1)), 1);
    EXPECT_TRUE(changed());

    list = call(openTables(0), guestAddress(3));
    ASSERT_EQ(list.tables.size(), 1u);
    EXPECT_EQ(list.tables[0].tableNr, table);
    EXPECT_EQ(list.tables[0].players[0].userName, "Hans");
    EXPECT_EQ(list.tables[0].players[1].userName, "Guest1");
    for (const NetUser& p : list.tables[0].players) {
        EXPECT_EQ(p.userKey, "") << "the list shows no keys";
        EXPECT_EQ(p.instanceNr, 0);
    }

    EXPECT_EQ(status(complete(table)), 1);
    EXPECT_TRUE(changed());
    EXPECT_TRUE(call(openTables(0)).tables.empty()) << "complete tables are not listed";
    const int second = openTable();
    EXPECT_TRUE(changed());
    EXPECT_EQ(status(deleteTable(second)), 1);
    EXPECT_TRUE(changed());
}

TEST_F(ServiceTest, JoinRequestsByTableState) {
    struct Case {
        const char* name;
        int joinersBefore;
        bool completed;
        bool otherAsking;
        bool withPortrait;
        int expected;
    };
    const Case cases[] = {
        {"open with free seats", 0, false, false, true, 1},
        {"two seats taken", 2, false, false, true, 1},
        {"without portrait", 0, false, false, false, 3},
        {"someone else asking", 0, false, true, true, 3},
        {"all seats taken", 3, false, false, true, 3},
        {"complete", 1, true, false, true, 3},
    };
    for (const Case& c : cases) {
        // Each case opens its own table from the host address and leaves it there. Six cases fit
        // under the eight tables one address may have; a ninth would make openTable fail.
        const int table = tableWith(c.joinersBefore, c.completed);
        if (c.otherAsking) {
            ASSERT_EQ(status(askToJoin(table, user("Other")), "10.9.9.9"), 1);
        }
        EXPECT_EQ(status(askToJoin(table, user("Asker"), c.withPortrait ? portraitHex() : ""), "10.8.8.8"),
                  c.expected)
            << c.name;
        if (c.expected == 1) {
            const TableInfo seen = info(table, "10.8.8.8");
            EXPECT_EQ(seen.state, tableStateRequest) << c.name;
            EXPECT_EQ(seen.requester, user("Asker")) << c.name;
            EXPECT_EQ(seen.userMessage, "may I join?") << c.name;
            // The same player asking again gets 1, not the refusal another player would get, so a
            // client may resend after a lost answer.
            EXPECT_EQ(status(askToJoin(table, user("Asker")), "10.8.8.8"), 1) << "a repeated ask: " << c.name;
        }
    }
    EXPECT_EQ(status(askToJoin(12345, user("Asker"))), 4);
}

TEST_F(ServiceTest, HostDecidesOnTheRequest) {
    const int table = openTable();
    EXPECT_EQ(status(addRequester(table, 1)), 3) << "nobody is asking";
    ASSERT_EQ(status(askToJoin(table, guest(2)), guestAddress(2)), 1);
    // Number 4 addresses the asking player, who has no seat yet. Portrait and deletePlayer accept
    // it, whereas addRequester takes it as a seat to fill and refuses it.
    EXPECT_EQ(call(portrait(table, 4)).portrait, portraitHex());
    EXPECT_EQ(status(addRequester(table, 0)), 3) << "seat 0 is the host's";
    EXPECT_EQ(status(addRequester(table, 4)), 3);
    // Rejecting clears the request together with its portrait, reopens the table and leaves the
    // reason in userMessage, where the rejected player can read it.
    EXPECT_EQ(status(reject(table, "table is private")), 1);
    TableInfo seen = info(table, guestAddress(2));
    EXPECT_EQ(seen.state, tableStateOpen);
    EXPECT_EQ(seen.userMessage, "table is private");
    EXPECT_EQ(seen.players[1].userName, "");
    EXPECT_EQ(status(portrait(table, 4)), 3) << "no request, no portrait";

    ASSERT_EQ(status(askToJoin(table, guest(2)), guestAddress(2)), 1);
    EXPECT_EQ(status(addRequester(table, 2)), 1);
    seen = info(table, guestAddress(2));
    EXPECT_EQ(seen.state, tableStateOpen);
    EXPECT_EQ(seen.players[2], guest(2)) << "the joiner finds itself by name, key and instance";
    EXPECT_EQ(call(portrait(table, 2), guestAddress(2)).portrait, portraitHex());

    ASSERT_EQ(status(askToJoin(table, guest(3)), guestAddress(3)), 1);
    EXPECT_EQ(status(addRequester(table, 2)), 3) << "seat 2 has a joiner";
    // The refusal for seat 2 left the request pending, so the same guest can still be placed at
    // seat 3. The extra state seats the guest and completes the table in one step.
    EXPECT_EQ(status(addRequester(table, 3, tableStateComplete)), 1);
    EXPECT_EQ(info(table).state, tableStateComplete);
    EXPECT_EQ(status(reject(table)), 3) << "a complete table cannot be opened again";
}

TEST_F(ServiceTest, PlayerInfoFillsFreeSeatsAndKeepsTheHostKey) {
    const int table = tableWith(1, false);
    // At seat 0 the name changes but the host keeps its key and instance 7. A free seat filled
    // this way gets an empty key and instance 0, which marks it as no joiner's.
    EXPECT_EQ(status(playerInfo(table, 0, "Hans Muster")), 1);
    EXPECT_EQ(status(playerInfo(table, 1, "Robot")), 3) << "a joiner sits at seat 1";
    EXPECT_EQ(status(playerInfo(table, 2, "Bot Two")), 1);
    EXPECT_EQ(status(playerInfo(table, 5, "Nobody")), 3);
    const TableInfo seen = info(table);
    EXPECT_EQ(seen.players[0], (NetUser{"Hans Muster", "key-of-Hans", 7}));
    EXPECT_EQ(seen.players[1].userName, "Guest1");
    EXPECT_EQ(seen.players[2], (NetUser{"Bot Two", "", 0}));
    EXPECT_EQ(call(portrait(table, 2), guestAddress(1)).portrait, portraitHex(32, 32));
    EXPECT_EQ(status(portrait(table, 3), guestAddress(1)), 3) << "no portrait stored";
}

TEST_F(ServiceTest, LobbyChatFromTheExpectedNumber) {
    const int table = openTable();
    ASSERT_EQ(status(askToJoin(table, guest(1)), guestAddress(1)), 1);
    NetMessage answer = call(withChat(tableInfo(table, 0), "hello"));
    ASSERT_EQ(answer.messageType, NetMessageType::tableInfo);
    ASSERT_EQ(answer.chatMessages.size(), 1u);
    EXPECT_EQ(answer.chatMessages[0], (ChatMessage{0, "hello"}));
    answer = call(withChat(tableInfo(table, -1, 0), "hi host"), guestAddress(1));
    ASSERT_EQ(answer.chatMessages.size(), 2u);
    EXPECT_EQ(answer.chatMessages[1], (ChatMessage{-1, "hi host"}));
    // Entries are numbered from 0: hello is 0 and hi host is 1. Expecting 1 gives the second
    // alone, and expecting 2 gives none.
    answer = call(tableInfo(table, 0, 1));
    ASSERT_EQ(answer.chatMessages.size(), 1u) << "entries from the first expected number";
    EXPECT_EQ(answer.chatMessages[0].message, "hi host");
    EXPECT_TRUE(call(tableInfo(table, 0, 2)).chatMessages.empty());

    answer = call(withChat(tableInfo(table, 0, 2), "unheard"), "10.7.7.7");
    EXPECT_EQ(answer.messageType, NetMessageType::tableInfo) << "anyone may look";
    EXPECT_TRUE(answer.chatMessages.empty()) << "texts from outside the table are dropped";

    for (int i = 0; i < 1200; ++i) call(withChat(tableInfo(table, 0, 0), "x"));
    std::size_t entries = 0;
    for (int first = 0;;) {
        const NetMessage part = call(tableInfo(table, 0, first));
        if (part.chatMessages.empty()) break;
        // One answer may hold just a part of the log, so the next request starts after the entries
        // received. Without this step the loop would fetch the same part for ever.
        first += static_cast<int>(part.chatMessages.size());
        entries += part.chatMessages.size();
    }
    EXPECT_EQ(entries, ServiceLimits::chatEntries);
}

TEST_F(ServiceTest, RequestsOfGoneTablesAndMalformedBodies) {
    const int table = tableWith(1);
    EXPECT_EQ(status(deleteTable(table)), 1);
    for (const NetMessage& m : {tableInfo(table), portrait(table, 0), deleteTable(table), complete(table),
                                guestPoll(table, 1, lines(0, {})), hostPoll(table, -1, {})})
        EXPECT_EQ(status(m), 4) << netMessageTypeWord(m.messageType);
    // handleText takes raw JSON and answers bad input in JSON too. An empty body, a well-formed
    // message that is an answer, and an object without its closing brace give the same status 5.
    EXPECT_EQ(service->handleText("", hostAddress, now), R"({ "messageType" : "status","status":5})");
    EXPECT_EQ(service->handleText(R"({ "messageType" : "status","status":1})", hostAddress, now),
              R"({ "messageType" : "status","status":5})")
        << "an answer is no request";
    EXPECT_EQ(service->handleText(R"({ "messageType" : "getPortrait","tableNr":1)", hostAddress, now),
              R"({ "messageType" : "status","status":5})");
}

TEST_F(ServiceTest, DeletePlayerLeavesTheSeatOrWithdrawsTheRequest) {
    const int table = tableWith(1, false);
    ASSERT_EQ(status(askToJoin(table, guest(2)), guestAddress(2)), 1);
    // Withdrawing is tied to the address that asked: guest 3 is refused and the request of guest 2
    // stays, as the next line shows.
    EXPECT_EQ(status(deletePlayer(table, 4), guestAddress(3)), 3) << "not the asking player";
    EXPECT_EQ(status(deletePlayer(table, 4), guestAddress(2)), 1);
    EXPECT_EQ(info(table).state, tableStateOpen);
    EXPECT_EQ(status(deletePlayer(table, 4), guestAddress(2)), 3) << "nothing left to withdraw";

    EXPECT_EQ(status(deletePlayer(table, 2), guestAddress(2)), 3) << "no joiner at seat 2";
    EXPECT_EQ(status(deletePlayer(table, 1), guestAddress(1)), 1);
    // A seat that was left is distinct from one that had no joiner: repeating the departure gives
    // 1 here, while seat 2 gave 3 above. A client may thus resend it.
    EXPECT_EQ(status(deletePlayer(table, 1), guestAddress(1)), 1) << "leaving twice";
    const NetMessage answer = call(hostPoll(table, -1, {}));
    // A first number of -2 tells the host that the joiner has gone; the guest itself gets status 4
    // when it polls on.
    EXPECT_EQ(answer.playerMessages[1].firstMessageNr, -2);
    EXPECT_EQ(status(guestPoll(table, 1, lines(0, {})), guestAddress(1)), 4);
}

// --- streams ---

class StreamTest : public ServiceTest {
protected:
    void SetUp() override {
        // The base creates the service, so it has to run before a table can be opened. Seats 1 and
        // 2 get joiners and seat 3 stays without one, on which the dropped-lines test depends.
        ServiceTest::SetUp();
        table = tableWith(2);
    }
    // The numbers e1 to e3 name the line the host expects next from seats 1 to 3. Naming one
    // confirms the lines before it, which are then freed; -1 confirms nothing. Seat -1 with an
    // empty list is a pure read.
    NetMessage host(int seat, const MessageList& out, int e1 = -1, int e2 = -1, int e3 = -1) {
        return call(hostPoll(table, seat, out, e1, e2, e3));
    }
    NetMessage guestSeat(int seat, const MessageList& out, int firstExpected) {
        return call(guestPoll(table, seat, out, firstExpected), guestAddress(seat));
    }
    int table = 0;
};

TEST_F(StreamTest, HostLinesReachTheirSeatInOrderWithRetriesDropped) {
    host(1, lines(0, {"a0", "a1"}));
    host(1, lines(2, {"a2"}));
    NetMessage got = guestSeat(1, {}, -1);
    ASSERT_EQ(got.messageType, NetMessageType::messages);
    EXPECT_EQ(got.messages, lines(0, {"a0", "a1", "a2"}));
    // Three lines are stored, numbered 0 to 2. Of the numbers 1 to 3 sent here the first two are
    // known already, and a3 is appended as number 3.
    host(1, lines(1, {"a1", "a2", "a3"})); // a repeated exchange: only a3 is new
    host(1, lines(0, {"a0"}));             // a lower number is dropped
    got = guestSeat(1, {}, 3);
    EXPECT_EQ(got.messages, lines(3, {"a3"}));
    got = guestSeat(1, {}, 3); // the answer was lost: the same lines again
    EXPECT_EQ(got.messages, lines(3, {"a3"}));
    got = guestSeat(1, {}, 4);
    EXPECT_EQ(got.messages, lines(4, {}));

    host(1, lines(9, {"a9"})); // a gap: not stored, logged
    EXPECT_EQ(guestSeat(1, {}, 4).messages, lines(4, {}));
    EXPECT_NE(logs.back().find("gap"), std::string::npos);
    // After the gap the stream still waits for number 4, so a sender recovers by going back to the
    // first missing line.
    host(1, lines(4, {"a4"}));
    EXPECT_EQ(guestSeat(1, {}, 4).messages, lines(4, {"a4"}));
    EXPECT_EQ(guestSeat(2, {}, -1).messages, lines(0, {})) << "seat 2 has its own stream";
}

TEST_F(StreamTest, GuestLinesReachTheHostWithTheirSeat) {
    guestSeat(1, lines(0, {"card 1", "card 2"}), -1);
    guestSeat(2, lines(0, {"two"}), -1);
    guestSeat(1, lines(1, {"card 2", "card 3"}), -1); // a retry after a lost answer
    NetMessage got = host(-1, {});
    ASSERT_EQ(got.messageType, NetMessageType::playerMessages);
    EXPECT_EQ(got.playerMessages[1], lines(0, {"card 1", "card 2", "card 3"}));
    EXPECT_EQ(got.playerMessages[2], lines(0, {"two"}));
    EXPECT_TRUE(got.playerMessages[0].messages.empty());
    EXPECT_TRUE(got.playerMessages[3].messages.empty());
    got = host(-1, {}); // the answer was lost
    EXPECT_EQ(got.playerMessages[1].messages.size(), 3u);
    got = host(-1, {}, 3, 1);
    EXPECT_EQ(got.playerMessages[1], lines(3, {}));
    EXPECT_EQ(got.playerMessages[2], lines(1, {}));
    got = host(-1, {}, 0, 0); // freed lines do not come back
    EXPECT_EQ(got.playerMessages[1], lines(3, {}));
}

TEST_F(StreamTest, LinesWithoutReaderAreDropped) {
    // Seat 0 is the host's own and seat 3 has no joiner.
    host(0, lines(0, {"to myself"}));
    // No guest would ever confirm lines for these seats, so storing them would only build up a
    // backlog.
    host(3, lines(0, {"to the computer"}));
    const NetMessage got = host(-1, {});
    EXPECT_TRUE(got.playerMessages[0].messages.empty());
    EXPECT_TRUE(got.playerMessages[3].messages.empty());
    EXPECT_EQ(status(guestPoll(table, 3, lines(0, {"x"})), guestAddress(3)), 4) << "no joiner at seat 3";
    EXPECT_EQ(status(guestPoll(table, 0, lines(0, {"x"})), hostAddress), 4);
}

TEST_F(StreamTest, LeftSeatIsReportedOnceItsLinesAreDelivered) {
    guestSeat(2, lines(0, {"last card"}), -1);
    ASSERT_EQ(status(deletePlayer(table, 2), guestAddress(2)), 1);
    // The guest left with a line undelivered, so this read still shows the line and not yet -2;
    // otherwise the host would miss the last card.
    NetMessage got = host(-1, {});
    EXPECT_EQ(got.playerMessages[2], lines(0, {"last card"}));
    // Expecting 1 from seat 2 confirms the last card, and from then on the seat reports -2. The
    // line sent to it in the same request has no reader, yet the poll is answered normally.
    got = host(2, lines(0, {"unread"}), -1, 1);
    EXPECT_EQ(got.playerMessages[2].firstMessageNr, -2);
    EXPECT_TRUE(got.playerMessages[2].messages.empty());
    EXPECT_EQ(got.playerMessages[1].firstMessageNr, 0);
}

TEST_F(StreamTest, LargeBacklogsComeInPartsOfAtMostHalfAMebibyte) {
    const std::string line(4000, 'x');
    for (int round = 0; round < 3; ++round) {
        MessageList out;
        out.firstMessageNr = round * 200;
        out.messages.assign(200, line);
        host(1, out);
    }
    int received = 0;
    int parts = 0;
    // The first read confirms nothing; each later one confirms what has been received, which moves
    // the stream on to the next part.
    for (int first = -1; received < 600; ++parts) {
        const NetMessage got = guestSeat(1, {}, first);
        ASSERT_EQ(got.messageType, NetMessageType::messages);
        std::size_t bytes = 0;
        for (const std::string& l : got.messages.messages) bytes += l.size();
        EXPECT_LE(bytes, ServiceLimits::answerLineBytes);
        // An empty part would leave received unchanged, so the test stops here instead of asking
        // for the same lines again.
        ASSERT_FALSE(got.messages.messages.empty());
        EXPECT_EQ(got.messages.firstMessageNr, received);
        received += static_cast<int>(got.messages.messages.size());
        first = received;
        ASSERT_LT(parts, 10);
    }
    // Half a mebibyte is 524,288 bytes and holds at most 131 lines of 4000. Four full parts bring
    // 524 lines and the fifth the last 76, so five is also the fewest possible.
    EXPECT_EQ(parts, 5);
}

TEST_F(StreamTest, ReaderFarBehindCountsAsGone) {
    MessageList out;
    out.messages.assign(ServiceLimits::linesPerList, "line");
    // The last n is at most the limit and its list reaches beyond it, so more lines than allowed
    // wait unconfirmed whatever the two constants are. Seat 1 does not poll in between, so nothing
    // is freed.
    for (int n = 0; n <= ServiceLimits::unconfirmedLines; n += static_cast<int>(ServiceLimits::linesPerList)) {
        out.firstMessageNr = n;
        host(1, out);
    }
    EXPECT_EQ(status(guestPoll(table, 1, {}, -1), guestAddress(1)), 4) << "seat 1 never read: it has left";

    for (int n = 0; n <= ServiceLimits::unconfirmedLines; n += static_cast<int>(ServiceLimits::linesPerList)) {
        out.firstMessageNr = n;
        // Now the other direction: seat 2 sends and the host confirms nothing. A lost guest costs
        // one seat, but a lost host ends the whole table.
        guestSeat(2, out, -1);
    }
    EXPECT_EQ(status(hostPoll(table, -1, {})), 4) << "the host never read: the table is gone";
    EXPECT_EQ(status(tableInfo(table)), 4);
}

// --- bounds ---

TEST_F(ServiceTest, BoundsAreRefused) {
    const int table = tableWith(1, false);
    // One character past the limits of 128 for names and keys and 1024 for texts; a user at
    // exactly 128 is accepted further down.
    const std::string longName(129, 'n'), longText(1025, 't');
    NetMessage longLine = hostPoll(table, 1, lines(0, {}));
    longLine.playerMessages[1].messages.push_back(std::string(4097, 'l'));
    NetMessage manyLines = guestPoll(table, 1, lines(0, {}));
    manyLines.messages.messages.assign(2001, "l");
    NetMessage bigChat = withChat(tableInfo(table), std::string(1032, 'c'));
    struct Case {
        const char* name;
        NetMessage request;
        std::string peer;
    };
    // Tables are created from an address of their own and the rest is sent by the rightful host or
    // guest, so that the content and not the sender causes the 3. The lambdas spoil one field of
    // an otherwise good request.
    const Case cases[] = {
        {"user name", createTable(0, {longName, "k", 1}), "10.3.0.1"},
        {"user key", createTable(0, {"n", longName, 1}), "10.3.0.1"},
        {"description", [&] { NetMessage m = createTable(); m.description = longText; return m; }(), "10.3.0.1"},
        {"join message", [&] { NetMessage m = askToJoin(table, guest(2)); m.userMessage = longText; return m; }(), guestAddress(2)},
        {"reason", reject(table, longText), hostAddress},
        {"chat", bigChat, hostAddress},
        {"line", longLine, hostAddress},
        {"lines", manyLines, guestAddress(1)},
        {"lower-case portrait", askToJoin(table, guest(2), "89504e47"), guestAddress(2)},
        {"odd portrait", askToJoin(table, guest(2), portraitHex() + "0"), guestAddress(2)},
        {"portrait not png", askToJoin(table, guest(2), std::string(64, 'A')), guestAddress(2)},
        {"portrait too wide", askToJoin(table, guest(2), portraitHex(513, 10)), guestAddress(2)},
        {"portrait too high", askToJoin(table, guest(2), portraitHex(10, 513)), guestAddress(2)},
        {"portrait too long", askToJoin(table, guest(2), portraitHex() + std::string(262144, 'A')), guestAddress(2)},
        {"player portrait", [&] { NetMessage m = playerInfo(table, 2, "b"); m.portrait = "XYZ"; return m; }(), hostAddress},
    };
    // One table serves the whole list because a refused request changes nothing, so the cases do
    // not depend on their order.
    for (const Case& c : cases) EXPECT_EQ(status(c.request, c.peer), 3) << c.name;
    // At the bounds themselves everything is taken.
    EXPECT_EQ(call(createTable(0, {std::string(128, 'n'), std::string(128, 'k'), 1}), "10.3.0.2").messageType,
              NetMessageType::tableCreated);
    EXPECT_EQ(status(askToJoin(table, guest(2), portraitHex(512, 512)), guestAddress(2)), 1);
    EXPECT_EQ(info(table).players[1].userName, "Guest1") << "nothing refused was kept";
}

TEST_F(ServiceTest, TablesPerAddressAndInAll) {
    for (int i = 0; i < 8; ++i) openTable();
    EXPECT_EQ(status(createTable()), 3);
    // Each address opens up to eight tables, and a supplies the last two parts of the address: 251
    // gives 10.2.1.1. Both loops check the count, so filling stops exactly at the limit. The
    // assertion must be fatal: after a refusal the count would stand still and the outer loop
    // would not end.
    for (int a = 0; service->tableCount() < ServiceLimits::tables; ++a)
        for (int i = 0; i < 8 && service->tableCount() < ServiceLimits::tables; ++i)
            ASSERT_EQ(call(createTable(), "10.2." + std::to_string(a / 250) + "." + std::to_string(a % 250))
                          .messageType,
                      NetMessageType::tableCreated);
    // This address has no table yet, so the refusal comes from the limit on the total.
    EXPECT_EQ(status(createTable(), "10.99.0.1"), 3);
    const NetMessage list = call(openTables(0));
    EXPECT_FALSE(list.tables.empty());
    std::string text;
    list.toJson(text);
    EXPECT_LT(text.size(), 1048576u) << "the list fits one answer";
}

// --- expiry ---

TEST_F(ServiceTest, SilentPlayersExpire) {
    const int table = tableWith(2, false);
    ASSERT_EQ(status(askToJoin(table, guest(3)), guestAddress(3)), 1);
    // Everyone polls for 29 s; then the requester falls silent.
    for (int t = 0; t < 29; ++t) {
        now += 1s;
        info(table);
        info(table, guestAddress(1));
        info(table, guestAddress(2));
        info(table, guestAddress(3));
    }
    // At 60 s the host and seat 1 speak again, while the requester has been silent for 31 s. Seat
    // 2 has been silent just as long but keeps its seat, since a joiner is given more time. No
    // expire call is needed for the withdrawal to show.
    now += 31s;
    info(table);
    info(table, guestAddress(1));
    EXPECT_EQ(info(table).state, tableStateOpen) << "the silent request is withdrawn";

    // Seat 2 falls silent too: after 180 s it has left.
    for (int t = 0; t < 18; ++t) {
        now += 10s;
        info(table);
        info(table, guestAddress(1));
    }
    // The clock now stands at 250 s and seat 2 was last heard at 29 s, which makes 221 s of
    // silence. Seat 1 spoke 10 s ago.
    now += 10s;
    service->expire(now);
    // These polls are also the host's last sign of life, so its silence counts from 250 s.
    EXPECT_EQ(call(hostPoll(table, -1, {})).playerMessages[2].firstMessageNr, -2);
    EXPECT_NE(call(hostPoll(table, -1, {})).playerMessages[1].firstMessageNr, -2);

    // The host falls silent in the lobby: after 120 s the table is gone.
    now += 119s;
    // Seat 1 asks and not the host, because a request from the host would restart the host's time.
    // It also keeps seat 1 itself from expiring.
    info(table, guestAddress(1));
    service->expire(now);
    EXPECT_EQ(call(tableInfo(table), guestAddress(1)).messageType, NetMessageType::tableInfo);
    now += 2s;
    service->expire(now);
    EXPECT_EQ(status(tableInfo(table), guestAddress(1)), 4);
}

TEST_F(ServiceTest, HostInPlayMaySleepLongerThanInTheLobby) {
    const int lobby = tableWith(1, false);
    const int play = tableWith(1, true);
    now += 121s;
    call(guestPoll(play, 1, lines(0, {}), -1), guestAddress(1));
    service->expire(now);
    EXPECT_EQ(status(tableInfo(lobby), guestAddress(1)), 4);
    EXPECT_EQ(call(tableInfo(play), guestAddress(1)).messageType, NetMessageType::tableInfo);
    // 47 steps of 10 s lead from 121 s to 591 s. The guest's polls keep seat 1 alive but do not
    // count for the host, which was last heard at 0 s.
    for (int t = 0; t < 47; ++t) {
        now += 10s;
        call(guestPoll(play, 1, lines(0, {}), -1), guestAddress(1));
    }
    service->expire(now);
    EXPECT_EQ(call(tableInfo(play), guestAddress(1)).messageType, NetMessageType::tableInfo) << "591 s";
    now += 10s;
    service->expire(now);
    EXPECT_EQ(status(tableInfo(play), guestAddress(1)), 4) << "601 s";
}

TEST_F(ServiceTest, LogsNameTablesAndAddressesButNoSecrets) {
    const int table = tableWith(1, false);
    call(withChat(tableInfo(table), "secret chat"));
    ASSERT_EQ(status(askToJoin(table, guest(2)), guestAddress(2)), 1);
    call(reject(table, "secret reason"));
    call(complete(table));
    call(hostPoll(table, 1, lines(0, {"secret line"})));
    call(deleteTable(table));
    ASSERT_GE(logs.size(), 5u);
    for (const std::string& line : logs) {
        for (const char* secret : {"key-of", "secret", "4E47", "Hans", "Guest"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        // Each line has to name the table, so a log line about anything else would fail here. The
        // prefix 10.0.0. fits host and guests alike.
        EXPECT_NE(line.find(std::to_string(table)), std::string::npos) << line;
        EXPECT_NE(line.find("10.0.0."), std::string::npos) << line;
    }
}

} // namespace
