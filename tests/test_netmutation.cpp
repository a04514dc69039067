/*
 * Takes valid network texts, damages them with a seeded random generator and feeds them to the
 * readers. Corpus functions supply the starting texts, Mutator spoils a copy, and checkStable
 * compares what is written for an accepted text with what is written after reading that writing
 * again. The header test has its own loop because it also compares reading in pieces with parsing
 * the whole text. Each test seeds its own Mutator, so a run repeats its inputs, and one added or
 * dropped draw changes all the later ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "HttpHeader.h"
#include "MemoryStream.h"
#include "MessageText.h"
#include "NetMessage.h"
#include "SchieberMessage.h"

// Seeded mutations of valid network texts: every reader must survive them,
// and whatever a reader accepts must write a text that reads back the same.
namespace {

// Seeds are taken in turn by i % corpus.size(), so a corpus of eight texts gets 2500 rounds for
// each.
constexpr int rounds = 20000;

std::vector<std::string> jsonCorpus() {
    std::vector<NetMessage> messages(8);
    messages[0].setExchangeTableMessages(7);
    // Braces, commas and quotes inside the strings test that nested message text stays apart from
    // the JSON around it.
    messages[0].playerMessages[2] = {
        3, {"{ type:notifyCard, player:2, card:17 }", "{ type:chat, text:'hi', playerNr:0 }"}};
    messages[1].setCreateTable(1, {"Ueli", "K3Y", 2}, "89AB", "a table");
    messages[2].setAddRequester(4, 2, tableStateOpen);
    messages[3].setGetTableInfo(4);
    messages[3].chatMessages = {{0, "hello: [x]"}};
    messages[4].reset(NetMessageType::tableInfo);
    messages[4].tableInfo.players[1] = {"a", "b", 1};
    messages[4].chatMessages = {{1, "x"}, {2, "y"}};
    messages[5].reset(NetMessageType::tableList);
    messages[5].tables.resize(2);
    messages[6].setExchangePlayerMessages(3, 1);
    messages[6].messages = {0, {"{ type:requestCard }"}};
    messages[7].setPlayerInfo(1, 2, "Vreni", "00FF");
    std::vector<std::string> texts;
    for (const NetMessage& m : messages) {
        texts.emplace_back();
        m.toJson(texts.back());
    }
    return texts;
}

// Texts are written with offset 0, while checkStable reads them with offsets 0 to 3.
std::vector<std::string> messageCorpus() {
    jsHand hand;
    hand.clear();
    for (int c : {1, 9, 17, 25, 33}) hand.addCard(c);
    jsSuits suits;
    suits.add({17, 4, jsNoRank});
    const int calls[4] = {10, 20, 30, 40};
    const int diffs[4] = {1, -2, 3, 0};
    std::vector<std::unique_ptr<SchieberMessage>> messages;
    messages.push_back(std::make_unique<SchieberMessageNotifyNewGame>(1, jsRules()));
    messages.push_back(std::make_unique<SchieberMessageNotifyDeal>(2, hand));
    messages.push_back(std::make_unique<SchieberMessageNotifyTrump>(1, 4, 0, 0));
    messages.push_back(std::make_unique<SchieberMessageNotifyCard>(3, 35));
    messages.push_back(std::make_unique<SchieberMessageNotifySuits>(0, suits));
    messages.push_back(std::make_unique<SchieberMessageNotifyEndRound>(1));
    messages.push_back(std::make_unique<SchieberMessageNotifyDiffNewGame>(0, diffRules()));
    messages.push_back(std::make_unique<SchieberMessageNotifyDiffDeal>(1, hand, 2));
    messages.push_back(std::make_unique<SchieberMessageNotifyDiffEndRound>(calls, diffs));
    messages.push_back(std::make_unique<SchieberMessageNotifyMoNewGame>(2, MoRules()));
    messages.push_back(std::make_unique<SchieberMessageRequestCard>());
    std::vector<std::string> texts;
    for (const auto& m : messages) {
        texts.emplace_back();
        toText(*m, texts.back(), 0);
    }
    return texts;
}

// The quoted text holds separators and a two-byte letter, then nothing, then 990 letters. Four
// duplications of 40 bytes can stretch the last one by 160.
std::vector<std::string> chatCorpus() {
    return {"{ type:chat, text:'Grüezi: {alle}, [ok]', playerNr:2 }",
            "{ type:chat, text:'', playerNr:0 }",
            "{ type:chat, text:'" + std::string(990, 'a') + "', playerNr:3 }"};
}

// Covers the line ends \n, \r\n and a lone \r, lengths with hex and leading-zero spelling, padding
// around a value and a line without a colon.
std::vector<std::string> headerCorpus() {
    return {
        "HTTP/1.0 200 OK\nContent-Length: 42\nContent-Type: text/json\n\n",
        "HTTP/1.0 404 Not Found\r\nContent-Length: 0x10\r\nX:  y \r\n\r\n",
        "HTTP/1.0 200 OK\rContent-Length: 010\rNoColon\r\r",
    };
}

class Mutator {
public:
    explicit Mutator(unsigned seed) : mRandom(seed) {}

    // Works on its own copy, so the corpus stays intact. One to four steps follow each other, each
    // on the result of the last.
    std::string mutate(std::string text) {
        const int steps = 1 + pick(4);
        for (int i = 0; i < steps; i++) {
            // The position is below the size, or 0 for an empty text, where insert, erase and
            // substr still accept it.
            const std::size_t at = text.empty() ? 0 : pick(int(text.size()));
            switch (pick(6)) {
            case 0: // replace a byte
                if (!text.empty()) text[at] = byte();
                break;
            case 1: // insert a byte
                text.insert(text.begin() + at, byte());
                break;
            case 2: // delete a run
                // The count is clipped at the end: with 10 bytes and position 8, a run of 5
                // removes two.
                text.erase(at, 1 + pick(8));
                break;
            case 3: // duplicate a run
                // substr returns a separate string, so the insertion does not read from the text
                // it is changing.
                text.insert(at, text.substr(at, 1 + pick(40)));
                break;
            case 4: // cut the end
                // Position 0 leaves an empty text, which is why the replacing cases test for that
                // first.
                text.resize(at);
                break;
            default: // a digit or sign for a number
                // The literal has twelve characters, so pick(12) cannot reach its terminator.
                if (!text.empty()) text[at] = "0123456789-x"[pick(12)];
                break;
            }
        }
        return text;
    }
    // Gives 0 to n - 1 and needs n > 0. Taking the remainder directly avoids library
    // distributions, whose results may differ between implementations.
    int pick(int n) { return int(mRandom() % unsigned(n)); }

private:
    char byte() {
        static const char interesting[] = "{}[]:,\"' \t\n\r0-9x\xC3\xA4\x80";
        // One draw in four may be any byte value, the rest come from the list. The - 1 leaves out
        // the terminator, and the bytes of a UTF-8 letter are drawn singly, which can break a
        // sequence.
        return pick(4) == 0 ? char(pick(256)) : interesting[pick(int(sizeof interesting) - 1)];
    }
    std::mt19937 mRandom;
};

// Runs mutated corpus texts through a reader that answers the text its record
// writes, or none when it refuses the input; what it accepts must be stable.
template <class Reread>
int checkStable(Mutator& mutator, const std::vector<std::string>& corpus, Reread reread) {
    int accepted = 0;
    for (int i = 0; i < rounds; i++) {
        const std::string text = mutator.mutate(corpus[i % corpus.size()]);
        // One offset serves both readings of a round. It is drawn for the JSON reader too, which
        // ignores it.
        const int offset = mutator.pick(4);
        const std::optional<std::string> written = reread(text, offset);
        if (!written) continue;
        ++accepted;
        // The comparison starts from the first writing, not the mutated text, because a reader may
        // accept a spelling that its writer would not produce.
        const std::optional<std::string> rewritten = reread(*written, offset);
        EXPECT_TRUE(rewritten) << text;
        // Stops at the first unstable text. The test for a missing value comes first, so an empty
        // optional is not dereferenced.
        if (!rewritten || *rewritten != *written) {
            ADD_FAILURE() << "unstable: " << text;
            break;
        }
    }
    // A reader that refused everything would otherwise pass without a single comparison.
    EXPECT_GT(accepted, 0);
    return accepted;
}

TEST(NetMutation, JsonReader) {
    Mutator mutator(20261227);
    const int accepted = checkStable(mutator, jsonCorpus(), [](const std::string& text, int) {
        NetMessage m;
        std::optional<std::string> written;
        // emplace() creates the empty string that toJson fills; on refusal the optional stays
        // empty.
        if (m.fromJson(text)) m.toJson(written.emplace());
        return written;
    });
    RecordProperty("accepted", accepted);
}

TEST(NetMutation, MessageTextReader) {
    Mutator mutator(1031);
    const int accepted =
        checkStable(mutator, messageCorpus(), [](const std::string& text, int offset) {
            std::optional<std::string> written;
            // A null pointer means refusal here.
            if (std::unique_ptr<SchieberMessage> m = fromText(text, offset))
                toText(*m, written.emplace(), offset);
            return written;
        });
    RecordProperty("accepted", accepted);
}

TEST(NetMutation, ChatReader) {
    Mutator mutator(997);
    const int accepted =
        checkStable(mutator, chatCorpus(), [](const std::string& text, int offset) {
            std::optional<std::string> written;
            std::string chat;
            int seat = -1;
            if (readChatMessage(text, chat, seat, offset))
                writeChatMessage(chat, seat, written.emplace(), offset);
            return written;
        });
    RecordProperty("accepted", accepted);
}

TEST(NetMutation, HeaderReader) {
    Mutator mutator(8765);
    const std::vector<std::string> corpus = headerCorpus();
    int read = 0;
    for (int i = 0; i < rounds; i++) {
        const std::string text = mutator.mutate(corpus[i % corpus.size()]);
        // Arrival in random pieces.
        std::deque<std::string> chunks;
        // Pieces have 1 to 12 bytes. substr shortens the last one, and an empty text yields no
        // piece at all.
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t n = 1 + mutator.pick(12);
            chunks.push_back(text.substr(at, n));
            at += n;
        }
        MemoryStream stream(chunks);
        HttpHeader h;
        const bool ok = h.read(stream);
        HttpHeader b;
        std::size_t consumed = 0;
        // Any parse result other than complete counts as refusal, so both ways must agree on bad
        // input as well.
        ASSERT_EQ(b.parse(text, true, consumed) == HttpHeader::Parse::complete, ok) << text;
        if (!ok) continue;
        ++read;
        ASSERT_EQ(b.toString(), h.toString());
        const int length = h.bodyLength();
        // An accepted header may report -1, but no length above the buffer size.
        EXPECT_TRUE(length >= -1 && length <= BUFFER_SIZE);
        MemoryStream again({h.toString()});
        HttpHeader back;
        ASSERT_TRUE(back.read(again)) << text;
        ASSERT_EQ(back.toString(), h.toString()) << text;
    }
    EXPECT_GT(read, 0);
    RecordProperty("accepted", read);
}

} // namespace
