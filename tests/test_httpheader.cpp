/*
 * Checks HttpHeader from both sides: building a request as exact bytes, and reading a header back
 * from a stream or a buffer. The write tests set a start line and fields, then compare toString()
 * or what reached a MemoryStream. The read tests feed a MemoryStream in chunks, so a line end may
 * be split between two of them. One case table drives both read() and parse(), which must agree on
 * success and on the stored result.
 */
#include <gtest/gtest.h>

#include <string>

#include "HttpHeader.h"
#include "MemoryStream.h"

namespace {

// makeRequest() has to come first, because it drops the fields set before it. Content-Type is its
// own field; the length sorts ahead of it.
std::string request(int length) {
    HttpHeader h;
    h.makeRequest();
    h.setIntField("Content-Length", length);
    return h.toString();
}

TEST(HttpRequest, GoldenBytes) {
    EXPECT_EQ(request(0), "POST Trivano HTTP/1.0\nContent-Length: 0\nContent-Type: text/json\n\n");
    EXPECT_EQ(request(12),
              "POST Trivano HTTP/1.0\nContent-Length: 12\nContent-Type: text/json\n\n");
}

// Zeta disappears with the second makeRequest(), and -7 takes the place of 5 instead of adding a
// second line. Writing does no range check, unlike bodyLength().
TEST(HttpRequest, ContentLengthIsReplacedAndRequestClearsFields) {
    HttpHeader h;
    h.makeRequest();
    h.setField("Zeta", "1");
    h.makeRequest();
    h.setIntField("Content-Length", 5);
    h.setIntField("Content-Length", -7);
    EXPECT_EQ(h.toString(),
              "POST Trivano HTTP/1.0\nContent-Length: -7\nContent-Type: text/json\n\n");
}

// 0xC3 is negative as a signed char and would then sort before "A"; compared as unsigned it comes
// last. A prefix goes first, so "A" precedes "Ab".
TEST(HttpRequest, FieldsInUnsignedByteOrder) {
    HttpHeader h;
    h.setStartLine("a", "b", "c");
    h.setField("\xC3x", "2");
    h.setField("Ab", "1");
    h.setField("A", "0");
    EXPECT_EQ(h.toString(), "a b c\nA: 0\nAb: 1\n\xC3x: 2\n\n");
}

TEST(HttpRequest, WriteIsOneWholeWrite) {
    HttpHeader h;
    h.makeRequest();
    h.setIntField("Content-Length", 3);
    MemoryStream s;
    EXPECT_TRUE(h.write(s));
    EXPECT_EQ(s.written, h.toString());
    MemoryStream shortStream;
    // Ten bytes are fewer than the header needs, so a partial write has to be reported as false.
    shortStream.setWriteLimit(10);
    EXPECT_FALSE(h.write(shortStream));
}

struct ReadCase {
    const char* name;
    std::deque<std::string> chunks;
    bool ok;
    // With ok false this value isn't compared. With ok true, -1 means the header parsed but its
    // length was refused.
    int bodyLength; // -1: the exchange fails
};

// Numbers follow C prefixes: 0x10 gives 16 and 010 gives 8. 4294967338 is 2^32 + 42, so cutting it
// to 32 bits would wrongly yield 42. An empty first line counts as the start line, not as the end
// of the header.
const ReadCase readCases[] = {
    {"lf", {"HTTP/1.0 200 OK\nContent-Length: 42\nX: y\n\n"}, true, 42},
    {"crlf", {"HTTP/1.0 200 OK\r\nContent-Length: 42\r\n\r\n"}, true, 42},
    {"lone cr", {"HTTP/1.0 200 OK\rContent-Length: 42\r\r"}, true, 42},
    {"cr and lf apart", {"HTTP/1.0 200 OK\r", "\nContent-Length: 42\r", "\n\r", "\n"}, true, 42},
    {"blanks before", {"H 1 2\nContent-Length:     42\n\n"}, true, 42},
    {"tab before", {"H 1 2\nContent-Length:\t42 \n\n"}, true, 42},
    {"hex", {"H 1 2\nContent-Length: 0x10\n\n"}, true, 16},
    {"octal", {"H 1 2\nContent-Length: 010\n\n"}, true, 8},
    {"lower-case name", {"H 1 2\ncontent-length: 42\n\n"}, true, 0},
    {"blank before colon", {"H 1 2\nContent-Length : 42\n\n"}, true, 0},
    {"twice, first wins", {"H 1 2\nContent-Length: 7\nContent-Length: 9\n\n"}, true, 7},
    {"missing", {"H 1 2\nX: y\n\n"}, true, 0},
    {"no number", {"H 1 2\nContent-Length: abc\n\n"}, true, 0},
    {"largest", {"H 1 2\nContent-Length: 1048576\n\n"}, true, 1048576},
    {"one too large", {"H 1 2\nContent-Length: 1048577\n\n"}, true, -1},
    {"negative", {"H 1 2\nContent-Length: -1\n\n"}, true, -1},
    {"overflow", {"H 1 2\nContent-Length: 4294967338\n\n"}, true, -1},
    {"status 404", {"HTTP/1.0 404 Not Found\nContent-Length: 5\n\n"}, true, 5},
    {"no start line words", {"\nContent-Length: 5\n\n"}, true, 5},
    {"close in mid-line", {"H 1 2\nContent-Length: 5"}, false, 0},
    {"close before empty line", {"H 1 2\nContent-Length: 5\n"}, false, 0},
    {"nothing", {}, false, 0},
    {"start line too long", {"H " + std::string(9000, 'x') + "\n\n"}, false, 0},
    {"field line too long", {"H 1 2\nX: " + std::string(9000, 'x') + "\n\n"}, false, 0},
};

TEST(HttpRead, Cases) {
    for (const ReadCase& c : readCases) {
        SCOPED_TRACE(c.name);
        MemoryStream s(c.chunks);
        HttpHeader h;
        EXPECT_EQ(h.read(s), c.ok);
        if (c.ok) {
            EXPECT_EQ(h.bodyLength(), c.bodyLength);
        }

        // The buffer form applies the same rules.
        std::string all;
        for (const std::string& chunk : c.chunks) all += chunk;
        HttpHeader b;
        std::size_t consumed = 0;
        // True says no more bytes will come, so a CR at the very end, as in "lone cr", closes its
        // line without waiting for an LF.
        const HttpHeader::Parse result = b.parse(all, true, consumed);
        EXPECT_EQ(result == HttpHeader::Parse::complete, c.ok);
        if (c.ok) {
            EXPECT_EQ(consumed, all.size());
            EXPECT_EQ(b.toString(), h.toString());
        }
    }
}

// Runs of blanks and tabs separate the start line's words. A field value loses its leading blanks
// but keeps the trailing ones.
TEST(HttpRead, FieldsAndWords) {
    MemoryStream s(
        {"HTTP/1.0  404\tNot Found\nName:  value with blanks  \nNoColon\n:empty name\n\n"});
    HttpHeader h;
    ASSERT_TRUE(h.read(s));
    EXPECT_EQ(h.word(0), "HTTP/1.0");
    EXPECT_EQ(h.word(1), "404");
    EXPECT_EQ(h.word(2), "Not");
    ASSERT_NE(h.findField("Name"), nullptr);
    EXPECT_EQ(*h.findField("Name"), "value with blanks  ");
    ASSERT_NE(h.findField("NoColon"), nullptr);
    EXPECT_EQ(*h.findField("NoColon"), "");
    ASSERT_NE(h.findField(""), nullptr);
    EXPECT_EQ(*h.findField(""), "empty name");
    EXPECT_EQ(h.getIntField("Missing"), 0);
}

// Only the byte after a CR tells whether an LF belongs to it. Here that byte is "b", which must
// not be lost.
TEST(HttpRead, ByteAfterLoneCrStaysForTheNextLine) {
    MemoryStream s({"a\rb\r\n\n"});
    std::string line;
    ASSERT_TRUE(HttpHeader::readLine(s, line));
    EXPECT_EQ(line, "a");
    ASSERT_TRUE(HttpHeader::readLine(s, line));
    EXPECT_EQ(line, "b");
    ASSERT_TRUE(HttpHeader::readLine(s, line));
    EXPECT_EQ(line, "");
    EXPECT_FALSE(HttpHeader::readLine(s, line));
}

TEST(HttpRead, TooManyFieldsFail) {
    std::string text = "H 1 2\n";
    for (int i = 0; i < 101; i++) text += "F" + std::to_string(i) + ": x\n";
    text += "\n";
    MemoryStream s({text});
    HttpHeader h;
    EXPECT_FALSE(h.read(s));
    // Repeated names are not new fields.
    std::string repeated = "H 1 2\n";
    for (int i = 0; i < 500; i++) repeated += "Same: x\n";
    MemoryStream r({repeated + "\n"});
    // The h whose read failed is used again, so fields left from that read must not count here.
    EXPECT_TRUE(h.read(r));
}

TEST(HttpParse, WaitsForMoreBytes) {
    struct Case {
        const char* text;
        HttpHeader::Parse expected;
    };
    const Case cases[] = {
        {"", HttpHeader::Parse::needMore},
        {"H 1 2\nContent-Len", HttpHeader::Parse::needMore},
        {"H 1 2\r", HttpHeader::Parse::needMore}, // the LF may still come
        {"H 1 2\n\r", HttpHeader::Parse::needMore},
        {"H 1 2\n\r\nbody", HttpHeader::Parse::complete},
        {"H 1 2\n\rbody", HttpHeader::Parse::complete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HttpHeader h;
        std::size_t consumed = 0;
        EXPECT_EQ(h.parse(c.text, false, consumed), c.expected);
        if (c.expected == HttpHeader::Parse::complete) {
            // For "\r\n" consumed includes the LF; for a lone CR it stops right after the CR. Both
            // leave "body".
            EXPECT_EQ(std::string(c.text).substr(consumed), "body");
        }
    }
    HttpHeader h;
    std::size_t consumed = 0;
    // An overlong line fails even without its line end, so a caller doesn't go on collecting bytes
    // for it.
    EXPECT_EQ(h.parse("H " + std::string(9000, 'x'), false, consumed), HttpHeader::Parse::failed);
}

} // namespace
