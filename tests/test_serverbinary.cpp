// The real server program on a free port: golden exchanges, the framing rules,
// bad and slow requests, many connections, and who may drive a table.

#include "CommSettings.h"
#include "NetworkFront.h"
#include "RawClient.h"
#include "ServerProcess.h"
#include "ServerRequests.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <regex>
#include <thread>

using namespace server_requests;
using namespace std::chrono_literals;

namespace {

// Runs the server program as a child process and talks to it over loopback, both with the client
// code the game uses and with raw bytes. Requests come from several source addresses, because the
// server ties a table's host and its seats to the address that made them. The ServerBinary tests
// share one process and so its tables, while the ServerOptions tests each start their own with the
// options or the load they need. Most checks come down to a message type, a status number or the
// exact text of an answer.
const std::string host = "127.0.0.1";
// The loopback network holds many addresses, so one machine can play several clients. The server
// sees these as different callers although they all run in this process.
const std::string intruder = "127.0.0.2";
const std::string guestOne = "127.0.0.3";

// Makes one complete call from the given source address. A failed call is reported with the
// request's type, and the test goes on with whatever the answer then holds.
NetMessage callServer(int port, const NetMessage& request, const std::string& from) {
    CommSettings settings("127.0.0.1", port, 5, 60, 100, from);
    NetMessage answer;
    EXPECT_TRUE(syncCallServer(settings, request, answer)) << netMessageTypeWord(request.messageType);
    return answer;
}

// An answer that is no status gives -1, so a check for a refusal also fails when the server hands
// out data instead.
int statusOf(const NetMessage& answer) { return answer.messageType == NetMessageType::status ? answer.status : -1; }

// Sends raw bytes in parts and returns what came back before the close.
std::string rawExchange(int port, const std::vector<std::string>& parts, bool& closed,
                        std::chrono::milliseconds pause = 0ms, std::chrono::milliseconds within = 5000ms) {
    RawClient client(port);
    EXPECT_TRUE(client.connected());
    for (const std::string& part : parts) {
        client.send(part);
        // The pause keeps the parts from reaching the server as one piece. It also follows the
        // last part, before reading begins.
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
    }
    return client.receive(within, closed);
}

// The server ends its header lines with a bare line feed, and the comparisons are exact, so a
// carriage return here would fail them.
const char* answerHead = "HTTP/1.0 200 OK\nContent-Length: ";

// Starts one server for the whole suite and stops it after the last test. Tables and the list
// state carry over from test to test, so a test has to work with the table numbers it is given and
// not expect an untouched server.
class ServerBinary : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<ServerProcess>(); }
    static void TearDownTestSuite() {
        EXPECT_EQ(server->stop(), 0) << "SIGTERM stops the server cleanly";
        server.reset();
    }

    NetMessage call(const NetMessage& request, const std::string& from = host) {
        return callServer(server->port(), request, from);
    }
    int status(const NetMessage& request, const std::string& from = host) { return statusOf(call(request, from)); }

    // The raw answer body of a request written by the program's writer; the
    // header must be exactly the server's.
    std::string golden(const NetMessage& request, const std::string& from = host) {
        std::string body;
        request.toJson(body);
        RawClient client(server->port(), from);
        client.send(postText(body));
        bool closed = false;
        const std::string bytes = client.receive(5000ms, closed);
        EXPECT_TRUE(closed) << "the server closes after its answer";
        const std::size_t end = bytes.find("\n\n");
        EXPECT_NE(end, std::string::npos);
        const std::string answer = bytes.substr(end + 2);
        // The announced length is compared with the number of bytes that really came after the
        // empty line, so a wrong Content-Length fails even when the text is right.
        EXPECT_EQ(bytes.substr(0, end + 2),
                  answerHead + std::to_string(answer.size()) + "\nContent-Type: text/json\n\n");
        return answer;
    }

    // Brings a joiner to a seat in the order the server needs: the host creates the table, the
    // joiner asks from its own address, and the host then seats whoever is asking. The table is
    // not complete yet; a test that wants to play calls complete itself.
    int seatedTable(const std::string& joiner, int seat) {
        const int table = call(createTable()).tableNr;
        EXPECT_EQ(status(askToJoin(table, user("Joiner")), joiner), 1);
        EXPECT_EQ(status(addRequester(table, seat)), 1);
        return table;
    }

    static std::unique_ptr<ServerProcess> server;
};

std::unique_ptr<ServerProcess> ServerBinary::server;

// The server picks the table number at run time, so the expected texts carry @T in its place.
std::string withTable(std::string text, int table) {
    return std::regex_replace(text, std::regex("@T"), std::to_string(table));
}

// Follows one table from its creation to its deletion. Each answer depends on the requests before
// it, so a step that is moved or left out changes the texts expected further down.
TEST_F(ServerBinary, GoldenExchangesOfEveryRequest) {
    const std::string U0 = R"({ "userName": "", "userKey": "", "instanceNr":0})";
    // The state is asked for first, because other tests may have raised it. Asking again with the
    // current number must give an empty list, and creating one table must raise the number by
    // exactly 1.
    int state = call(openTables(0)).listState;
    EXPECT_EQ(golden(openTables(state)),
              R"({ "messageType" : "tableList","listState":)" + std::to_string(state) + R"(,"tables" : []})");

    NetMessage create;
    create.setCreateTable(2, {"Hans", "hk", 11}, portraitHex(), "Coiffeur");
    const std::string created = golden(create);
    std::smatch match;
    // The whole answer has to match, not just a part of it, and the captured digits are the table
    // number for all that follows.
    ASSERT_TRUE(std::regex_match(created, match, std::regex(R"(\{ "messageType" : "tableCreated","tableNr":(\d+)\})")))
        << created;
    const int table = std::stoi(match[1]);
    auto expect = [&](const NetMessage& request, const std::string& text, const std::string& from = host) {
        EXPECT_EQ(golden(request, from), withTable(text, table)) << netMessageTypeWord(request.messageType);
    };

    // A stranger sees the host's name, but the key is blank and the instance number 0.
    expect(openTables(state),
           R"({ "messageType" : "tableList","listState":)" + std::to_string(state + 1) +
               R"(,"tables" : [{"tableNr":@T,"gameType":2,"description" : "Coiffeur","players" : [{ "userName": "Hans", "userKey": "", "instanceNr":0},)" +
               U0 + "," + U0 + "," + U0 + "]}]}",
           guestOne);
    NetMessage ask;
    ask.setTableStateRequest(table, {"Anna", "ak", 22}, portraitHex(), "Hello");
    expect(ask, R"({ "messageType" : "status","status":1})", guestOne);
    // The host gets its own key and instance number back, while those of the waiting Anna are
    // blanked.
    expect(withChat(tableInfo(table, 0, 0), "Welcome"),
           R"({ "messageType" : "tableInfo","tableInfo":{"tableNr":@T,"gameType":2,"state":"request","requester":{ "userName": "Anna", "userKey": "", "instanceNr":0},"players" : [{ "userName": "Hans", "userKey": "hk", "instanceNr":11},)" +
               U0 + "," + U0 + "," + U0 +
               R"(],"description": "Coiffeur","userMessage": "Hello","chatMessages" : [{"playerNr":0, "message" : "Welcome"}]}})");
    // Seats run from 0 to 3, so 4 lies beyond them; it is asked for while Anna's request is still
    // waiting.
    expect(portrait(table, 4), R"({ "messageType" : "portrait","portrait":")" + portraitHex() + "\"}");
    expect(addRequester(table, 1), R"({ "messageType" : "status","status":1})");
    // A second request is made and rejected after Anna is seated. The table info below must then
    // show an empty requester and an empty user message.
    expect(askToJoin(table, user("Otto")), R"({ "messageType" : "status","status":1})", intruder);
    expect(reject(table, "Full"), R"({ "messageType" : "status","status":1})");
    expect(playerInfo(table, 2, "Bot"), R"({ "messageType" : "status","status":1})");
    expect(complete(table), R"({ "messageType" : "status","status":1})");
    // The same table seen from Anna's address: now her key and instance number are there and the
    // host's are blank.
    expect(tableInfo(table, 1, 1),
           R"({ "messageType" : "tableInfo","tableInfo":{"tableNr":@T,"gameType":2,"state":"complete","requester":)" + U0 +
               R"(,"players" : [{ "userName": "Hans", "userKey": "", "instanceNr":0},{ "userName": "Anna", "userKey": "ak", "instanceNr":22},{ "userName": "Bot", "userKey": "", "instanceNr":0},)" +
               U0 + R"(],"description": "Coiffeur","userMessage": "","chatMessages" : []}})",
           guestOne);
    // The host posts two lines for seat 1, numbered from 0. The answer holds one stream for each
    // of the four seats, all still empty.
    expect(hostPoll(table, 1, lines(0, {"{ type:notifyNewGame }", "{ type:requestCard }"})),
           R"({ "messageType" : "playerMessages", "playerMessages" : [{"firstMessageNr":0,"messages" : []},{"firstMessageNr":0,"messages" : []},{"firstMessageNr":0,"messages" : []},{"firstMessageNr":0,"messages" : []}]})");
    // One poll works both ways: it delivers Anna's card and brings back the two lines the host
    // left for her. The host's next poll then finds the card in stream 1.
    expect(guestPoll(table, 1, lines(0, {"{ type:card, card:4 }"}), -1),
           R"({ "messageType" : "messages","messages" : {"firstMessageNr":0,"messages" : ["{ type:notifyNewGame }","{ type:requestCard }"]}})",
           guestOne);
    expect(hostPoll(table, -1, {}),
           R"({ "messageType" : "playerMessages", "playerMessages" : [{"firstMessageNr":0,"messages" : []},{"firstMessageNr":0,"messages" : ["{ type:card, card:4 }"]},{"firstMessageNr":0,"messages" : []},{"firstMessageNr":0,"messages" : []}]})");
    expect(deletePlayer(table, 1), R"({ "messageType" : "status","status":1})", guestOne);
    // A first number of -2 tells the host that the player of that seat has left; the other seats
    // keep 0.
    expect(hostPoll(table, -1, {}, 1),
           R"({ "messageType" : "playerMessages", "playerMessages" : [{"firstMessageNr":0,"messages" : []},{"firstMessageNr":-2,"messages" : []},{"firstMessageNr":0,"messages" : []},{"firstMessageNr":0,"messages" : []}]})");
    expect(deleteTable(table), R"({ "messageType" : "status","status":1})");
    // Status 4 answers a request for a table that is gone, unlike 5 below, which answers a body
    // that cannot be read as a message.
    expect(tableInfo(table), R"({ "messageType" : "status","status":4})");
    const std::string malformed = R"({ "messageType" : "status","status":5})";
    bool closed = false;
    const std::string bytes = rawExchange(server->port(), {postText("{ nonsense")}, closed);
    EXPECT_EQ(bytes, answerHead + std::to_string(malformed.size()) + "\nContent-Type: text/json\n\n" + malformed);
}

TEST_F(ServerBinary, LineEndsAndSplitWritesReadTheSame) {
    std::string body;
    openTables(0).toJson(body);
    struct Case {
        const char* name;
        std::vector<std::string> parts;
        std::chrono::milliseconds pause;
    };
    const std::string crlf = postText(body, "\r\n"), lf = postText(body), cr = postText(body, "\r");
    // The length of the header with its empty line, which is where the body begins.
    const std::size_t headEnd = lf.size() - body.size();
    // The split in the empty line is made one byte before the body, so the first write ends with a
    // carriage return and the second begins with its line feed. The server must not take that line
    // feed for the first byte of the body. The byte by byte case sends 60 single characters and
    // then the rest, so the request has to be at least 60 long.
    const Case cases[] = {
        {"LF", {lf}, 0ms},
        {"CR LF", {crlf}, 0ms},
        {"lone CR", {cr}, 0ms},
        {"header and body in two writes", {lf.substr(0, headEnd), body}, 150ms},
        {"CR LF split inside the empty line", {crlf.substr(0, crlf.size() - body.size() - 1), crlf.substr(crlf.size() - body.size() - 1)}, 150ms},
        {"byte by byte", [&] { std::vector<std::string> v; for (char c : lf.substr(0, 60)) v.push_back(std::string(1, c)); v.push_back(lf.substr(60)); return v; }(), 1ms},
        {"any path", {"POST /somewhere/else HTTP/1.0\nContent-Length: " + std::to_string(body.size()) + "\n\n" + body}, 0ms},
    };
    for (const Case& c : cases) {
        bool closed = false;
        HttpHeader header;
        NetMessage answer;
        ASSERT_TRUE(readAnswer(rawExchange(server->port(), c.parts, closed, c.pause), header, answer)) << c.name;
        EXPECT_TRUE(closed) << c.name;
        EXPECT_EQ(answer.messageType, NetMessageType::tableList) << c.name;
    }
    // A lone CR ending a request without body: nothing may follow, so it is complete.
    bool closed = false;
    HttpHeader header;
    NetMessage answer;
    ASSERT_TRUE(readAnswer(rawExchange(server->port(), {"POST x HTTP/1.0\rContent-Length: 0\r\r"}, closed), header, answer));
    // The framing was good but an empty body is no message, so the server answers with status 5
    // rather than closing silently.
    EXPECT_TRUE(answer.isStatus(5));
}

// These requests fail before there is a body to read as a message, so the server just closes,
// where a well framed but unreadable body gets status 5.
TEST_F(ServerBinary, BadRequestsAreClosedWithoutAnswer) {
    std::string body;
    openTables(0).toJson(body);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Two cases pass 8192 bytes of header in different ways: one field of 9000 characters, and 400
    // short fields of 25 to 27 bytes, about 10700 together. The second shows that the limit holds
    // for the header as a whole and not for a line. The length 1048577 is 1 MiB plus one byte.
    const Case cases[] = {
        {"GET", "GET / HTTP/1.0\n\n"},
        {"garbage", std::string("\x01\x02\xff garbage \x00 bytes\n\n", 24)},
        {"header above 8 KiB", "POST x HTTP/1.0\nX-Long: " + std::string(9000, 'a') + "\n\n"},
        {"many fields above 8 KiB", [] { std::string h = "POST x HTTP/1.0\n"; for (int i = 0; i < 400; ++i) h += "F" + std::to_string(i) + ": 12345678901234567890\n"; return h + "\n"; }()},
        {"body above 1 MiB", "POST x HTTP/1.0\nContent-Length: 1048577\n\n" + body},
        {"negative length", "POST x HTTP/1.0\nContent-Length: -5\n\n" + body},
        {"short body, then close", "POST x HTTP/1.0\nContent-Length: 500\n\n" + body},
    };
    for (const Case& c : cases) {
        RawClient client(server->port());
        client.send(c.bytes);
        // Ends the sending side but leaves the receiving side open. Without it the server would go
        // on waiting for the rest of the short body.
        client.finishSending();
        bool closed = false;
        // Nothing received and closed must both hold, since silence alone could also be a server
        // that is still waiting.
        EXPECT_EQ(client.receive(3000ms, closed), "") << c.name;
        EXPECT_TRUE(closed) << c.name;
        EXPECT_EQ(call(openTables(0)).messageType, NetMessageType::tableList) << "served after " << c.name;
    }
    EXPECT_EQ(call(openTables(0)).messageType, NetMessageType::tableList);
}

// Every client first sends 20 bytes and waits, so all hundred connections are open and unfinished
// together before the first one is completed. They use the same default source address, so the cap
// for one address has to leave room for them.
TEST_F(ServerBinary, HundredConnectionsAtOnce) {
    const int table = call(createTable()).tableNr;
    std::string body;
    tableInfo(table, 0, 0).toJson(body);
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 100; ++i) {
        clients.push_back(std::make_unique<RawClient>(server->port()));
        ASSERT_TRUE(clients.back()->connected());
        clients.back()->send(postText(body).substr(0, 20)); // every one half-way
    }
    for (auto& client : clients) client->send(postText(body).substr(20));
    int answered = 0;
    for (auto& client : clients) {
        HttpHeader header;
        NetMessage answer;
        if (readAnswer(client->receive(), header, answer) && answer.messageType == NetMessageType::tableInfo) ++answered;
    }
    EXPECT_EQ(answered, 100);
    // The server is shared, so the table is removed again.
    EXPECT_EQ(status(deleteTable(table)), 1);
}

TEST_F(ServerBinary, SecondAddressCannotDriveAnotherPlayersTable) {
    // Host at .1, a joiner at seat 1 from .3, the intruder at .2 seated at 2.
    const int table = seatedTable(guestOne, 1);
    ASSERT_EQ(status(askToJoin(table, user("Intruder")), intruder), 1);
    ASSERT_EQ(status(addRequester(table, 2)), 1);
    ASSERT_EQ(status(complete(table)), 1);
    ASSERT_EQ(call(guestPoll(table, 1, lines(0, {"one"}), -1), guestOne).messageType, NetMessageType::messages);
    call(hostPoll(table, 1, lines(0, {"for one"})));

    struct Case {
        const char* name;
        NetMessage request;
        int expected;
    };
    // What belongs to the host is refused with 3. Polling another player's seat gives 4, the same
    // number as for a table that does not exist.
    const Case cases[] = {
        {"exchangeTableMessages", hostPoll(table, 2, lines(0, {"x"}), 0, 0, 0), 3},
        {"addRequester", addRequester(table, 3), 3},
        {"setTableStateOpen", reject(table), 3},
        {"setTableStateComplete", complete(table), 3},
        {"setPlayerInfo", playerInfo(table, 3, "Fake"), 3},
        {"deleteTable", deleteTable(table), 3},
        {"deletePlayer of seat 1", deletePlayer(table, 1), 3},
        {"reading seat 1's stream", guestPoll(table, 1, lines(1, {}), 0), 4},
        {"writing into seat 1's stream", guestPoll(table, 1, lines(1, {"forged"}), -1), 4},
    };
    for (const Case& c : cases) EXPECT_EQ(status(c.request, intruder), c.expected) << c.name;

    // Nothing of that reached the table.
    const NetMessage hostView = call(hostPoll(table, -1, {}, 1));
    EXPECT_TRUE(hostView.playerMessages[1].messages.empty()) << "no forged line";
    EXPECT_EQ(hostView.playerMessages[1].firstMessageNr, 1) << "seat 1 is still there";
    const NetMessage seatOne = call(guestPoll(table, 1, {}, 0), guestOne);
    EXPECT_EQ(seatOne.messages, lines(0, {"for one"})) << "nothing of seat 1 was read or freed";

    // Keys go back only to their address; chat is filed under the sender's own seat.
    const NetMessage asIntruder = call(withChat(tableInfo(table, 1, 0), "as seat one"), intruder);
    ASSERT_EQ(asIntruder.messageType, NetMessageType::tableInfo);
    EXPECT_EQ(asIntruder.tableInfo.players[0].userKey, "");
    EXPECT_EQ(asIntruder.tableInfo.players[1].userKey, "");
    EXPECT_EQ(asIntruder.tableInfo.players[2], user("Intruder"));
    call(withChat(tableInfo(table, 2, 0), "as myself"), intruder);
    const NetMessage chat = call(tableInfo(table, 0, 0));
    ASSERT_EQ(chat.chatMessages.size(), 2u);
    // The intruder claimed seat 1 in this message. It is kept, but under -1, which is no seat; the
    // next one names the intruder's real seat 2 and is filed there.
    EXPECT_EQ(chat.chatMessages[0], (ChatMessage{-1, "as seat one"}));
    EXPECT_EQ(chat.chatMessages[1], (ChatMessage{2, "as myself"}));
    EXPECT_EQ(chat.tableInfo.players[0], user("Hans"));
    EXPECT_EQ(chat.tableInfo.players[1].userKey, "");

    // Outsiders get no portraits and their chat is dropped.
    const int other = call(createTable()).tableNr;
    EXPECT_EQ(status(portrait(other, 0), intruder), 3);
    call(withChat(tableInfo(other, 0, 0), "spam"), intruder);
    EXPECT_TRUE(call(tableInfo(other, 0, 0)).chatMessages.empty());
    EXPECT_EQ(call(portrait(other, 0)).portrait, portraitHex());
    EXPECT_EQ(status(deleteTable(other)), 1);
    EXPECT_EQ(status(deleteTable(table)), 1);
}

TEST_F(ServerBinary, BoundsFromASecondAddress) {
    // The sender really sits at seat 1, so its chat and polls would pass the seat check, and a
    // refusal must come from their size.
    const int table = seatedTable(intruder, 1);
    NetMessage longLine = guestPoll(table, 1, lines(0, {}));
    longLine.messages.messages.push_back(std::string(4097, 'l'));
    NetMessage manyLines = guestPoll(table, 1, lines(0, {}));
    manyLines.messages.messages.assign(2001, "l");
    NetMessage longDescription = createTable();
    longDescription.description.assign(1025, 'd');
    NetMessage bigChat = withChat(tableInfo(table, 1), std::string(1032, 'c'));
    const std::string bigPortrait = portraitHex(600, 600);
    // Each request breaks one bound and is otherwise in order. The sizes lie a little above round
    // numbers, such as 4097 characters in a line, 2001 lines in a poll or 129 characters in a
    // name.
    const NetMessage refusedRequests[] = {
        createTable(0, {std::string(129, 'n'), "k", 1}),
        createTable(0, {"n", std::string(129, 'k'), 1}),
        longDescription,
        bigChat,
        longLine,
        manyLines,
        [&] { NetMessage m = createTable(); m.portrait = bigPortrait; return m; }(),
        [&] { NetMessage m = createTable(); m.portrait = "not hex"; return m; }(),
    };
    for (const NetMessage& m : refusedRequests) EXPECT_EQ(status(m, intruder), 3) << netMessageTypeWord(m.messageType);
    // Eight creations succeed after five refused ones, so refusals do not use up the allowance.
    // The table from the start belongs to the host and does not count here either. These tables
    // stay, so a later test on this server could not create one from this address.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(call(createTable(), intruder).messageType, NetMessageType::tableCreated);
    EXPECT_EQ(status(createTable(), intruder), 3) << "eight tables an address";
    EXPECT_EQ(call(createTable(), guestOne).messageType, NetMessageType::tableCreated) << "others may still";
}

// Uses its own process because the option holds for the whole server. An address that neither made
// the table nor sits at it seats a player, completes the table, posts as host, reads seat 1 and
// deletes the table, each of which the bound server refuses.
TEST(ServerOptions, WithoutAddressBindingASecondAddressMayDriveTheTable) {
    ServerProcess server({"--no-address-binding"});
    const int port = server.port();
    const int table = callServer(port, createTable(), host).tableNr;
    EXPECT_EQ(statusOf(callServer(port, askToJoin(table, user("Anna")), guestOne)), 1);
    EXPECT_EQ(statusOf(callServer(port, addRequester(table, 1), intruder)), 1);
    EXPECT_EQ(statusOf(callServer(port, complete(table), intruder)), 1);
    EXPECT_EQ(callServer(port, hostPoll(table, 1, lines(0, {"from elsewhere"})), intruder).messageType,
              NetMessageType::playerMessages);
    EXPECT_EQ(callServer(port, guestPoll(table, 1, {}, -1), intruder).messages, lines(0, {"from elsewhere"}));
    EXPECT_EQ(statusOf(callServer(port, deleteTable(table), intruder)), 1);
    EXPECT_EQ(server.stop(SIGINT), 0) << "SIGINT stops the server cleanly";
}

TEST(ServerOptions, SlowRequestIsClosedAtTheDeadlineWhileOthersAreServed) {
    ServerProcess server({"--request-timeout", "1"});
    const auto start = std::chrono::steady_clock::now();
    RawClient slow(server.port());
    // Breaks off in the middle of a field name, so the request can never be complete and only the
    // deadline ends it.
    slow.send("POST Trivano HTTP/1.0\nContent-Le");
    std::atomic<int> served{0};
    // Five calls with pauses of 50 ms take about a quarter of a second, so they fall within the
    // second in which the slow request is still open. Until the join the checks must not be
    // ASSERTs: returning with a running thread would end the whole program.
    std::thread others([&] {
        for (int i = 0; i < 5; ++i) {
            if (callServer(server.port(), openTables(0), host).messageType == NetMessageType::tableList) ++served;
            std::this_thread::sleep_for(50ms);
        }
    });
    bool closed = false;
    EXPECT_EQ(slow.receive(5000ms, closed), "");
    EXPECT_TRUE(closed);
    const auto took = std::chrono::steady_clock::now() - start;
    // The deadline is one second; the lower bound allows for timer slack and the upper one for a
    // busy machine.
    EXPECT_GE(took, 900ms);
    EXPECT_LT(took, 3000ms);
    others.join();
    EXPECT_EQ(served, 5);
    EXPECT_EQ(server.stop(), 0);
    EXPECT_EQ(server.log().find("key-of"), std::string::npos);
}

TEST(ServerOptions, ConnectionsAreCappedPerAddress) {
    ServerProcess server;
    std::vector<std::unique_ptr<RawClient>> idle;
    // The cap is read from the defaults the server also starts with, so the test follows a changed
    // default.
    for (std::size_t i = 0; i < FrontOptions().maxConnectionsPerAddress; ++i) {
        idle.push_back(std::make_unique<RawClient>(server.port(), "127.0.0.5"));
        ASSERT_TRUE(idle.back()->connected());
    }
    // Give the server time to take them all before the one too many.
    std::this_thread::sleep_for(300ms);
    RawClient tooMany(server.port(), "127.0.0.5");
    // A complete request, which would get an answer if it were read. An empty reply therefore
    // shows that the connection itself was turned away.
    tooMany.send(postText("{}"));
    bool closed = false;
    EXPECT_EQ(tooMany.receive(2000ms, closed), "");
    EXPECT_TRUE(closed) << "the connection above the cap is closed at once";
    EXPECT_EQ(callServer(server.port(), openTables(0), host).messageType, NetMessageType::tableList)
        << "other addresses are served";
    idle.clear();
    // The server needs a moment to notice the closed connections and to free their places.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(callServer(server.port(), openTables(0), "127.0.0.5").messageType, NetMessageType::tableList)
        << "served again once the others closed";
}

TEST(ServerOptions, StopAnswersTheRequestUnderWayFirst) {
    ServerProcess server;
    std::string body;
    openTables(0).toJson(body);
    const std::string request = postText(body);
    RawClient client(server.port());
    client.send(request.substr(0, 30));
    // Lets the server read the first 30 bytes, so that the request has begun when the signal
    // arrives.
    std::this_thread::sleep_for(100ms);
    // The signal is sent directly because stop gives the exit code and so has to wait for the end,
    // while here the rest of the request must still be sent in between.
    kill(server.pid(), SIGTERM);
    std::this_thread::sleep_for(100ms);
    client.send(request.substr(30));
    HttpHeader header;
    NetMessage answer;
    EXPECT_TRUE(readAnswer(client.receive(), header, answer));
    EXPECT_EQ(answer.messageType, NetMessageType::tableList);
    EXPECT_EQ(server.stop(), 0);
    EXPECT_FALSE(RawClient(server.port()).connected()) << "no longer listening";
}

// A server that refuses its options never comes up, which the ServerProcess constructor reports by
// throwing. The first three options get a value that is no number, and the last is unknown.
TEST(ServerOptions, BadCommandLinesAreRefused) {
    for (const char* option : {"--port", "--threads", "--request-timeout", "--address", "--bogus"}) {
        EXPECT_THROW(ServerProcess({option, "nonsense"}), std::runtime_error) << option;
    }
}

} // namespace
