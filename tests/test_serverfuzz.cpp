// Seeded, bounded fuzz of request bodies and headers: the server never fails
// and every answer is a message the client can read.

#include "GameService.h"
#include "RawClient.h"
#include "ServerProcess.h"
#include "ServerRequests.h"

#include <gtest/gtest.h>

#include <random>

using namespace server_requests;
using namespace std::chrono_literals;

namespace {

// Valid requests of every type on the given tables, as the client writes them.
std::vector<std::string> corpus(int table, int otherTable) {
    std::vector<NetMessage> requests = {
        createTable(),
        askToJoin(table, user("Fuzz")),
        addRequester(table, 2),
        reject(table, "no"),
        complete(otherTable),
        withChat(tableInfo(table, 1, 0), "chat"),
        portrait(table, 4),
        playerInfo(table, 3, "Bot"),
        openTables(0),
        deletePlayer(table, 1),
        deletePlayer(otherTable, 4),
        hostPoll(table, 1, lines(0, {"{ type:requestCard }", "a b : { } [ ]"}), 0, 0, 0),
        guestPoll(table, 1, lines(0, {"{ type:card, card:3 }"}), 0),
        deleteTable(otherTable),
    };
    std::vector<std::string> texts;
    for (const NetMessage& m : requests) {
        texts.emplace_back();
        m.toJson(texts.back());
    }
    return texts;
}

// Applies zero, one or two random edits to a copy of the request. The text may become empty after
// one edit, so the second has to cope with length 0. All random choices come from the caller's
// generator, which keeps a run repeatable.
std::string mutate(std::string text, const std::vector<std::string>& corpus, std::mt19937& random) {
    static const std::string alphabet = "{}[]:,\" -0123456789x\r\n\t";
    // Picks an index from 0 to size - 1. Size 0 gives 0, because size - 1 would wrap to the
    // largest size_t and yield an index far outside the string.
    auto at = [&](std::size_t size) { return size == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, size - 1)(random); };
    const int edits = static_cast<int>(random() % 3); // none keeps a valid request, so the tables move on
    for (int e = 0; e < edits; ++e) {
        switch (random() % 8) {
        case 0: if (!text.empty()) text[at(text.size())] = static_cast<char>(random()); break;
        case 1: text.insert(at(text.size() + 1), 1, alphabet[at(alphabet.size())]); break;
        // The erased length runs from 1 to size - p, so it stays inside the text: with 10
        // characters and p = 7 it is 1, 2 or 3.
        case 2: if (!text.empty()) { const std::size_t p = at(text.size()); text.erase(p, at(text.size() - p) + 1); } break;
        case 3: text.resize(at(text.size() + 1)); break;
        // Repeats up to 63 characters in place. Empty text is fine here, as p is then 0 and substr
        // accepts a position equal to the length.
        case 4: { const std::size_t p = at(text.size()); text.insert(p, text.substr(p, at(64))); } break;
        // Joins a proper prefix of this text to a tail of some corpus text, so fields of two
        // request types can meet in one body.
        case 5: { const std::string& other = corpus[at(corpus.size())]; text = text.substr(0, at(text.size())) + other.substr(at(other.size())); } break;
        case 6: {
            // A number replaced by an extreme one.
            const std::size_t p = text.find_first_of("0123456789", at(text.size()));
            static const char* numbers[] = {"-1", "-2", "0", "4", "2147483647", "-2147483648", "99999999999", "0x7fffffff", "017"};
            // Only one digit is replaced, so neighbouring digits stay: 12 can become -12 or
            // 21474836472. Without a digit at or after the chosen position the text is left alone.
            if (p != std::string::npos) text.replace(p, 1, numbers[at(9)]);
        } break;
        default: text.insert(at(text.size() + 1), std::string(at(3000), 'Z')); break;
        }
    }
    return text;
}

TEST(ServerFuzz, BodiesNeverBreakTheService) {
    GameService service(ServiceOptions{}, makeMemoryTableStore());
    ServerTime now{};
    const std::string peers[] = {"10.0.0.1", "10.0.0.2", "10.0.0.3"};
    auto handle = [&](const NetMessage& m, const std::string& peer) { return service.handle(m, peer, now); };
    const int table = handle(createTable(), peers[0]).tableNr;
    const int otherTable = handle(createTable(), peers[0]).tableNr;
    handle(askToJoin(table, user("Fuzz")), peers[1]);
    handle(addRequester(table, 1), peers[0]);
    const std::vector<std::string> texts = corpus(table, otherTable);

    // The fixed seed makes a failure repeatable with the same standard library. The distributions
    // in mutate may draw differently in another one, so the bodies can differ there.
    std::mt19937 random(20240611);
    int readable = 0;
    for (int i = 0; i < 30000; ++i) {
        // The clock is simulated and moves 0 to 199 ms per request, about 50 minutes over the
        // whole loop, without any real waiting.
        now += std::chrono::milliseconds(random() % 200);
        const std::string body = mutate(texts[random() % texts.size()], texts, random);
        const std::string answer = service.handleText(body, peers[random() % 3], now);
        NetMessage read;
        ASSERT_TRUE(read.fromJson(answer)) << "request: " << body << "\nanswer: " << answer;
        ASSERT_NE(read.messageType, NetMessageType::none);
        ASSERT_LT(answer.size(), static_cast<std::size_t>(BUFFER_SIZE));
        if (!read.isStatus(serverStatusMalformed)) ++readable;
        if (read.messageType == NetMessageType::status) {
            ASSERT_NE(read.status, 2);
            ASSERT_TRUE(read.status == 1 || read.status == 3 || read.status == 4 || read.status == 5) << answer;
        }
    }
    std::printf("%d of 30000 mutated bodies were read as requests\n", readable);
    // About a third of the bodies, some 10000, get no edit at all. The bound lies a little below
    // that, so the test cannot pass on malformed answers alone.
    EXPECT_GT(readable, 9000) << "the mutations reach the service's logic";
}

TEST(ServerFuzz, HeadersNeverBreakTheServer) {
    ServerProcess server;
    std::mt19937 random(77);
    std::string body;
    openTables(0).toJson(body);
    // Each % is a place for a length. The heads differ in line ends (LF, CRLF, bare CR), and the
    // last one carries the length header twice in different case.
    const std::vector<std::string> heads = {
        "POST Trivano HTTP/1.0\nContent-Length: %\nContent-Type: text/json\n\n",
        "POST Trivano HTTP/1.0\r\nContent-Length: %\r\n\r\n",
        "POST Trivano HTTP/1.0\rContent-Length: %\r\r",
        "POST / HTTP/1.1\nHost: x\ncontent-length: %\nContent-Length: %\n\n",
    };
    const std::vector<std::string> lengths = {"", "0", "-1", "0x10", "010", "  42", "abc", "99999999999", "1048576",
                                              "1048577", "+5", "4294967296"};
    int answered = 0;
    for (int i = 0; i < 300; ++i) {
        std::string head = heads[random() % heads.size()];
        // Every % is filled by its own draw, so the two lengths of the last head can contradict
        // each other. The loop ends because no replacement contains a %.
        for (std::size_t p; (p = head.find('%')) != std::string::npos;)
            head.replace(p, 1, random() % 2 ? std::to_string(body.size()) : lengths[random() % lengths.size()]);
        std::string bytes = head + body;
        const int edits = static_cast<int>(random() % 4);
        // An erase can empty the request, and the check on empty() then prevents a modulo by zero
        // when the next position is drawn.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t p = random() % bytes.size();
            switch (random() % 4) {
            case 0: bytes[p] = static_cast<char>(random()); break;
            case 1: bytes.insert(p, 1, "\r\n:"[random() % 3]); break;
            case 2: bytes.erase(p, 1 + random() % 8); break;
            default: bytes.insert(p, std::string(random() % 200, 'h')); break;
            }
        }
        RawClient client(server.port());
        ASSERT_TRUE(client.connected()) << i;
        client.send(bytes);
        client.finishSending();
        bool closed = false;
        const std::string got = client.receive(3000ms, closed);
        ASSERT_TRUE(closed) << "request " << i << " left open";
        // Closing without an answer is allowed, but leaving the connection open is not. Only
        // answers that do arrive must be readable, and they are counted for the bound below.
        if (got.empty()) continue;
        HttpHeader header;
        NetMessage answer;
        ASSERT_TRUE(readAnswer(got, header, answer)) << "request " << i << ": " << got;
        ++answered;
    }
    EXPECT_GT(answered, 50);
    // After all the damaged requests the same process must still serve an intact one and then stop
    // with exit code 0.
    RawClient last(server.port());
    last.send(postText(body));
    HttpHeader header;
    NetMessage answer;
    EXPECT_TRUE(readAnswer(last.receive(), header, answer));
    EXPECT_EQ(answer.messageType, NetMessageType::tableList);
    EXPECT_EQ(server.stop(), 0);
}

} // namespace
