/*
 * Exercises the client side of the message exchange over real loopback sockets, then the settings
 * that supply its address and time-outs. Network tests script a peer, send to its port and compare
 * what it recorded with bytes built independently here. The blocking call returns its outcome
 * directly. The worker hands its outcome over through a ticket: take one, start a request, wait
 * until the worker is idle, then ask for failure, answer or retry. Taking a newer ticket
 * invalidates the older one, so the order of these calls is part of what is tested.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "CommSettings.h"
#include "CommThread.h"
#include "HttpHeader.h"
#include "NetMessage.h"
#include "ScriptedPeer.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string json(const NetMessage& m) {
    std::string t;
    m.toJson(t);
    return t;
}

NetMessage status(int n) {
    NetMessage m;
    m.setStatus(n);
    return m;
}

// Fixed arguments make every call produce the same message, so a test can send one copy and build
// the expected bytes from another.
NetMessage portraitRequest() {
    NetMessage m;
    m.setGetPortrait(12, 4);
    return m;
}

// Spells out the request text by hand, so a change in the header fails the tests. Line ends are a
// bare \n, and Content-Length counts the bytes of the JSON body alone.
std::string requestBytes(const NetMessage& m) {
    const std::string body = json(m);
    return "POST Trivano HTTP/1.0\nContent-Length: " + std::to_string(body.size()) +
           "\nContent-Type: text/json\n\n" + body;
}

// The one-second default keeps tests with silent peers short. Tests whose peer pauses or sends a
// large body pass 5 instead.
ServerAddress local(int port, int timeout_s = 1) {
    return ServerAddress{"127.0.0.1", port, timeout_s, ""};
}

// Waits until the worker has published the outcome of its exchange.
void waitIdle(const CommThread& thread) {
    // The ten-second cap turns a stuck worker into a test failure instead of an endless loop.
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (thread.isBusy() && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A failed ASSERT leaves only this helper, so the calling test carries on with its next line.
    ASSERT_FALSE(thread.isBusy());
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---- blocking call ------------------------------------------------------------

TEST(SyncCall, SendsExactBytesAndReadsTheAnswer) {
    ScriptedPeer peer({answerScript(json(status(1)))});
    CommSettings settings("127.0.0.1", peer.port(), 2, 60, 250);
    NetMessage answer;
    ASSERT_TRUE(syncCallServer(settings, portraitRequest(), answer));
    EXPECT_TRUE(answer.isStatus(1));
    // Stops the test before the index below could run past an empty list.
    ASSERT_EQ(peer.requests().size(), 1u);
    EXPECT_EQ(peer.requests()[0], requestBytes(portraitRequest()));
}

TEST(SyncCall, ReadsAHeaderWhoseLineEndsArriveInPieces) {
    const std::string body = json(status(1));
    // Each \r is parted from its \n by a 150 ms pause, and the body is cut after 5 bytes. A reader
    // that expects a whole line end, or the whole header, in one read fails here. The four pauses
    // add up to 600 ms, well inside the time-out.
    ScriptedPeer peer({{{{"HTTP/1.0 200 OK\r", 150},
                         {"\nContent-Length: " + std::to_string(body.size()) + "\r", 150},
                         {"\n\r", 150},
                         {"\n" + body.substr(0, 5), 150},
                         {body.substr(5)}}}});
    CommSettings settings("127.0.0.1", peer.port(), 5, 60, 250);
    NetMessage answer;
    ASSERT_TRUE(syncCallServer(settings, portraitRequest(), answer));
    EXPECT_TRUE(answer.isStatus(1));
}

TEST(SyncCall, FailuresLeaveStatusTwoAndCallTheHook) {
    // No steps, and the flag keeps the connection open, so the client sees neither data nor a
    // close. A plain PeerScript{} closes at once instead.
    ScriptedPeer silent({PeerScript{{}, true}});
    // One byte every 100 ms: never a complete header within the deadline.
    PeerScript trickle;
    // 60 steps of 100 ms last about 6 s. A time-out that started afresh with every byte would
    // therefore break the 4-second bound below; only a deadline for the whole exchange passes.
    for (int i = 0; i < 60; i++) trickle.steps.push_back({"X", 100});
    ScriptedPeer trickling({trickle});
    ScriptedPeer unreadable({answerScript("{ \"messageType\" : \"nothing\" }")});
    // Announces 50 bytes but delivers 15 and then closes, so the call must notice the missing
    // rest.
    ScriptedPeer shortBody({{{{"HTTP/1.0 200 OK\nContent-Length: 50\n\n{ \"messageType\""}}}});
    struct Case {
        const char* name;
        int port;
        bool waits; // runs into the deadline
    };
    const Case cases[] = {
        {"closed port", closedPort(), false},       {"silent peer", silent.port(), true},
        {"trickling peer", trickling.port(), true}, {"unreadable answer", unreadable.port(), false},
        {"short body", shortBody.port(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommSettings settings("127.0.0.1", c.port, 1, 60, 250);
        NetMessage answer;
        // Fills the answer with a different message first, so the status 2 found afterwards must
        // have been written by the failing call.
        answer.setDeleteTable(3);
        int hookCalls = 0;
        const auto start = Clock::now();
        EXPECT_FALSE(syncCallServer(settings, portraitRequest(), answer, [&] { ++hookCalls; }));
        const double elapsed = secondsSince(start);
        EXPECT_TRUE(answer.isStatus(2));
        EXPECT_LT(elapsed, 4.0); // bounded by the deadline, never hanging
        if (c.waits) {
            // Checked only for peers that use up the one-second deadline, since the other cases
            // may end before the hook is due. Five calls in that second mean one at least every
            // 200 ms on average.
            EXPECT_GE(hookCalls, 5);
        }
    }
}

// ---- worker -----------------------------------------------------------------------

TEST(CommThread, SendsExactBytesInOneWriteAndHandsTheAnswerOver) {
    ScriptedPeer peer({answerScript(json(status(1)))});
    CommThread thread(local(peer.port()));
    const int ticket = thread.newTicket();
    NetMessage answer;
    EXPECT_FALSE(thread.fetchResponse(ticket, answer)); // nothing waits yet
    ASSERT_TRUE(thread.startRequest(ticket, portraitRequest()));
    EXPECT_FALSE(thread.startRequest(ticket, portraitRequest())); // busy or answered
    waitIdle(thread);
    EXPECT_FALSE(thread.hasFailed(ticket));
    EXPECT_FALSE(thread.retry(ticket)); // the exchange did not fail
    // While the answer waits no new request starts, and the answer stays.
    EXPECT_FALSE(thread.startRequest(ticket, status(3)));
    // Fetching hands the answer over once: the second fetch gets nothing, and only now does the
    // worker accept a new request.
    ASSERT_TRUE(thread.fetchResponse(ticket, answer));
    EXPECT_TRUE(answer.isStatus(1));
    EXPECT_FALSE(thread.fetchResponse(ticket, answer));
    EXPECT_TRUE(thread.startRequest(ticket, portraitRequest()));
    waitIdle(thread);
    ASSERT_TRUE(peer.waitForRequests(2));
    EXPECT_EQ(peer.requests()[0], requestBytes(portraitRequest()));
}

TEST(CommThread, FailedExchangeIsRetriedWithTheSameText) {
    // The first connection closes without an answer; the second answers.
    ScriptedPeer peer({PeerScript{}, answerScript(json(status(1)))});
    CommThread thread(local(peer.port()));
    const int ticket = thread.newTicket();
    NetMessage request;
    request.setTableStateOpen(5, "no room");
    ASSERT_TRUE(thread.startRequest(ticket, request));
    waitIdle(thread);
    EXPECT_TRUE(thread.hasFailed(ticket));
    NetMessage answer;
    // An unsuccessful fetch must not clear the failure, because the retry below still depends on
    // it.
    EXPECT_FALSE(thread.fetchResponse(ticket, answer));
    // Takes no message: the worker has to keep the text of the failed request, which the
    // comparison of both recorded requests confirms.
    ASSERT_TRUE(thread.retry(ticket));
    waitIdle(thread);
    EXPECT_FALSE(thread.hasFailed(ticket));
    ASSERT_TRUE(thread.fetchResponse(ticket, answer));
    const auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], requests[1]);
    EXPECT_EQ(requests[1], requestBytes(request));
}

TEST(CommThread, BodyLimitsAndUnreadableAnswers) {
    // Padding after the message is not read.
    const std::string big =
        json(status(1)) + std::string(BUFFER_SIZE - json(status(1)).size(), ' ');
    // The two flags are independent. Without a Content-Length the exchange counts as completed,
    // yet no message can be read, so both are false. A 404 with a readable body is still
    // delivered, and a body of exactly BUFFER_SIZE bytes is the largest accepted.
    struct Case {
        const char* name;
        PeerScript script;
        bool failed;
        bool fetched;
    };
    const Case cases[] = {
        {"largest body", answerScript(big), false, true},
        {"one byte too many", answerScript(big + " "), true, false},
        {"no Content-Length", {{{"HTTP/1.0 200 OK\n\n" + json(status(1))}}}, false, false},
        {"status 404 with a body",
         {{{"HTTP/1.0 404 Not Found\nContent-Length: " + std::to_string(json(status(1)).size()) +
            "\n\n" + json(status(1))}}},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer({c.script});
        CommThread thread(local(peer.port(), 5));
        const int ticket = thread.newTicket();
        ASSERT_TRUE(thread.startRequest(ticket, portraitRequest()));
        waitIdle(thread);
        EXPECT_EQ(thread.hasFailed(ticket), c.failed);
        NetMessage answer;
        EXPECT_EQ(thread.fetchResponse(ticket, answer), c.fetched);
        // Used up either way: the worker is free for the next request.
        EXPECT_FALSE(thread.fetchResponse(ticket, answer));
        // Holds after a failure too: a new request may replace the failed one without a retry.
        EXPECT_TRUE(thread.startRequest(ticket, portraitRequest()));
        waitIdle(thread);
    }
}

TEST(CommThread, AnswersBelongToTheirTicket) {
    // The 300 ms pause keeps the exchange under way long enough for the third ticket to be taken
    // while the worker is still busy.
    ScriptedPeer peer({{{{"", 300},
                         {"HTTP/1.0 200 OK\nContent-Length: " +
                          std::to_string(json(status(1)).size()) + "\n\n" + json(status(1))}}}});
    CommThread thread(local(peer.port(), 5));
    NetMessage answer;

    // An answer that waits when a new link takes a ticket is dropped.
    const int first = thread.newTicket();
    ASSERT_TRUE(thread.startRequest(first, portraitRequest()));
    waitIdle(thread);
    const int second = thread.newTicket();
    EXPECT_FALSE(thread.fetchResponse(first, answer));
    EXPECT_FALSE(thread.fetchResponse(second, answer));
    EXPECT_FALSE(thread.startRequest(first, portraitRequest())); // an earlier holder

    // So is the outcome of a request still under way.
    ASSERT_TRUE(thread.startRequest(second, portraitRequest()));
    // Taking a ticket does not cut the running exchange short. The worker stays busy until it
    // ends, and then its outcome is discarded: neither ticket sees an answer or a failure.
    const int third = thread.newTicket();
    EXPECT_FALSE(thread.startRequest(third, portraitRequest())); // the worker is busy
    waitIdle(thread);
    EXPECT_FALSE(thread.fetchResponse(second, answer));
    EXPECT_FALSE(thread.fetchResponse(third, answer));
    EXPECT_FALSE(thread.hasFailed(third));
    EXPECT_FALSE(thread.retry(second));
    ASSERT_TRUE(thread.startRequest(third, portraitRequest()));
    waitIdle(thread);
    EXPECT_TRUE(thread.fetchResponse(third, answer));
    EXPECT_TRUE(answer.isStatus(1));
}

TEST(CommThread, FailuresOfAnEarlierTicketAreDropped) {
    CommThread thread(local(closedPort()));
    const int first = thread.newTicket();
    ASSERT_TRUE(thread.startRequest(first, portraitRequest()));
    waitIdle(thread);
    EXPECT_TRUE(thread.hasFailed(first));
    const int second = thread.newTicket();
    // The new ticket wipes the failure for both holders, so neither can resend the old request.
    EXPECT_FALSE(thread.hasFailed(first));
    EXPECT_FALSE(thread.hasFailed(second));
    EXPECT_FALSE(thread.retry(first));
    EXPECT_FALSE(thread.retry(second));
}

TEST(CommThread, PostsGoOutAndEndWithinTheDeadline) {
    ScriptedPeer peer({answerScript(json(status(1)))});
    NetMessage close;
    close.setDeleteTable(9);
    {
        CommThread thread(local(peer.port()));
        thread.post(close);
        thread.post(close);
    }
    // Read without waiting for the peer: leaving the block destroys the worker, which must have
    // sent both posts by then.
    ASSERT_EQ(peer.requests().size(), 2u);
    EXPECT_EQ(peer.requests()[1], requestBytes(close));

    // A silent server holds the end of the program for at most the time-out.
    ScriptedPeer silent({PeerScript{{}, true}});
    const auto start = Clock::now();
    {
        CommThread thread(local(silent.port()));
        // Five posts waiting one second each would take 5 s. The 3-second bound holds only if the
        // posts still queued at destruction share one deadline.
        for (int i = 0; i < 5; i++) thread.post(close);
    }
    EXPECT_LT(secondsSince(start), 3.0);
}

// ---- settings ----------------------------------------------------------------------

TEST(CommSettings, DefaultsAndFileLines) {
    CommSettings d;
    EXPECT_EQ(d.serverName, "127.0.0.1");
    EXPECT_EQ(d.serverPort, 80);
    EXPECT_EQ(d.socketTimeout_s, 10);
    EXPECT_EQ(d.playerTimeout_s, 60);
    EXPECT_EQ(d.pollInterval_ms, 1000);
    EXPECT_FALSE(d.readFile("/nonexistent/commSettings.txt"));
    // A failed read leaves the earlier values in place.
    EXPECT_EQ(d.serverPort, 80);

    struct Case {
        const char* text;
        int port;
        int socketTimeout;
        int playerTimeout;
        int poll;
    };
    // Numbers follow C prefixes: 0x1F90 is 8080 and 010 is octal 8. Parsing stops at the first
    // foreign character, so 8080x gives 8080. Keys are case-sensitive and the last valid line
    // wins. Values out of range are ignored rather than clamped: port 65536 leaves 80, while the
    // limits 65535, 300 and 3600 are accepted, as is a poll interval of 0.
    const Case cases[] = {
        {"serverPort 0x1F90", 8080, 10, 60, 1000},
        {"pollInterval_ms 010", 80, 10, 60, 8},
        {"serverPort abc", 80, 10, 60, 1000},
        {"ServerPort 8080", 80, 10, 60, 1000},
        {"serverPort", 80, 10, 60, 1000},
        {"serverPort 8080x trailing words", 8080, 10, 60, 1000},
        {"serverPort 1\nserverPort 2", 2, 10, 60, 1000},
        {"serverPort 0", 80, 10, 60, 1000},
        {"serverPort 65536", 80, 10, 60, 1000},
        {"serverPort 65535", 65535, 10, 60, 1000},
        {"serverPort 99999999999", 80, 10, 60, 1000},
        {"socketTimeout_s 0\nplayerTimeout_s 3601\npollInterval_ms -1", 80, 10, 60, 1000},
        {"socketTimeout_s 300\nplayerTimeout_s 3600\npollInterval_ms 0", 80, 300, 3600, 0},
        {"  socketTimeout_s\t\t5\r\nplayerTimeout_s 1\r\n", 80, 5, 1, 1000},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so an ignored line shows up as the default.
        CommSettings s;
        s.readText(c.text);
        EXPECT_EQ(s.serverPort, c.port) << c.text;
        EXPECT_EQ(s.socketTimeout_s, c.socketTimeout) << c.text;
        EXPECT_EQ(s.playerTimeout_s, c.playerTimeout) << c.text;
        EXPECT_EQ(s.pollInterval_ms, c.poll) << c.text;
    }

    CommSettings names;
    // 300 characters show that the name is not cut to a short buffer. The misspelt key in the
    // second line must not replace it.
    const std::string longName(300, 'h');
    names.readText("serverName " + longName + " 1\nservername other");
    EXPECT_EQ(names.serverName, longName);
}

TEST(CommSettings, ShippedFile) {
    CommSettings s;
    // Ties the test to the shipped values; editing that file means updating these numbers and
    // those in the next test.
    ASSERT_TRUE(s.readFile(JASS_SOURCE_DIR "/resources/rsrc/commSettings.txt"));
    EXPECT_EQ(s.serverName, "127.0.0.1");
    EXPECT_EQ(s.serverPort, 8765);
    EXPECT_EQ(s.socketTimeout_s, 10);
    EXPECT_EQ(s.playerTimeout_s, 60);
    EXPECT_EQ(s.pollInterval_ms, 250);
}

TEST(CommSettings, ProgramInstanceReadsTheResourceFolder) {
    // The folder is set before get() is called, since the shared instance is expected to hold the
    // values of the file found there.
    CommSettings::setResourceFolder(JASS_SOURCE_DIR "/resources/rsrc");
    CommSettings& settings = CommSettings::get();
    EXPECT_EQ(&settings, &CommSettings::get());
    EXPECT_EQ(settings.serverPort, 8765);
    EXPECT_EQ(settings.pollInterval_ms, 250);
}

TEST(CommSettings, ThreadUsesTheSettings) {
    ScriptedPeer peer({answerScript(json(status(1)))});
    CommSettings settings("127.0.0.1", peer.port(), 2, 60, 250, "127.0.0.1");
    CommThread& thread = settings.thread();
    // Repeated calls return the same worker, so a ticket stays meaningful whichever reference is
    // used.
    EXPECT_EQ(&thread, &settings.thread());
    const int ticket = thread.newTicket();
    ASSERT_TRUE(thread.startRequest(ticket, portraitRequest()));
    waitIdle(thread);
    NetMessage answer;
    EXPECT_TRUE(thread.fetchResponse(ticket, answer));
}

} // namespace
