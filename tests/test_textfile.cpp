/*
 * Pins the text format of the records from both sides: how TextFileReader splits text into tokens
 * and turns them into values, and which bytes TextFileWriter puts out for the same kinds of
 * values. Most tests run a table of cases through a fresh reader or writer, comparing results,
 * line numbers and exact error texts. Round trips then write a file, close it and read it back.
 * The number functions are also checked directly, against printf and under a locale with a decimal
 * comma. Targets are preset with marker values, so a read that leaves its target alone can be told
 * from one that stores something.
 */
#include "NumberText.h"
#include "TextFileReader.h"
#include "TextFileWriter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Tokens = std::vector<std::string>;

// The process id keeps test processes that run side by side from overwriting each other's files.
std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + "jass_" + std::to_string(getpid()) + "_" + name;
}

// Returns void because the ASSERT macros leave the function with a plain return. They end this
// helper but not the calling test.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    ASSERT_EQ(std::fclose(f), 0);
}

// A file that cannot be opened yields a marker text, so a comparison tells it from an empty file.
std::string readBytes(const std::string& path) {
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "<missing>";
    // c is an int so that a byte 0xFF stays distinct from EOF.
    for (int c; (c = std::getc(f)) != EOF;) bytes += char(c);
    std::fclose(f);
    return bytes;
}

// Every token up to the end; a quoted empty string still counts.
Tokens allTokens(TextFileReader& r) {
    Tokens tokens;
    char token[TextFileReader::TOKEN_SIZE];
    // The bound ends the loop even if a reader never reports its end, turning a hang into a failed
    // comparison.
    for (int guard = 0; guard < 10000; ++guard) {
        r.readToken(token);
        // An empty token alone is no end: in "\"\" x" the first token is empty while eof() is
        // still false. Both conditions have to hold.
        if (!token[0] && r.eof()) break;
        tokens.push_back(token);
    }
    return tokens;
}

// ---------------------------------------------------------------- tokens

struct TokenCase {
    const char* name;
    // A std::string because some cases hold a NUL byte, which would cut a C string short.
    std::string text;
    Tokens tokens;
};

// Brackets and braces are tokens of their own, while blanks, commas, semicolons and control bytes
// below 0x20 merely separate. Quotes and comment marks count at the start of a token and are plain
// characters inside a word, so "a//b c" gives "a//b" and "c", but "x // y z" gives just "x". A
// quote left open ends with its line, whereas an open block comment swallows the rest of the text.
const TokenCase tokenCases[] = {
    {"brace runs into word", "Rules{\n", {"Rules", "{"}},
    {"brace after blank", "rules {\n", {"rules", "{"}},
    {"all single characters",
     "a(b)c[d]e<f>g{h}\n",
     {"a", "(", "b", ")", "c", "[", "d", "]", "e", "<", "f", ">", "g", "{", "h", "}"}},
    {"list with commas", "<1,2,3>\n", {"<", "1", "2", "3", ">"}},
    {"list with blanks", "< 1 2 3 >\n", {"<", "1", "2", "3", ">"}},
    {"list with semicolons", "<1;2;3>\n", {"<", "1", "2", "3", ">"}},
    {"double comma", "<1,,2,3>\n", {"<", "1", "2", "3", ">"}},
    {"control bytes separate",
     "a\tb\rc\x01"
     "d\x1f"
     "e\x7f\n",
     {"a", "b", "c", "d", "e\x7f"}},
    {"high bytes are word bytes", "K\xc3\xb6nig \xff\xfe\n", {"K\xc3\xb6nig", "\xff\xfe"}},
    {"quoted words are one token", "\"two words\" x\n", {"two words", "x"}},
    {"quoted brace", "\"}\"\n", {"}"}},
    {"quoted marks are plain", "\"a // b /* c < , ;\"\n", {"a // b /* c < , ;"}},
    {"quoted empty", "\"\" x\n", {"", "x"}},
    {"unterminated quote ends at line end", "\"open end\nnext\n", {"open end", "next"}},
    {"quote inside word", "a\"b\" c\n", {"a\"b\"", "c"}},
    {"closing quote ends the token", "\"a\"b\n", {"a", "b"}},
    {"slashes inside word", "a//b c\n", {"a//b", "c"}},
    {"lone slash", "/ x /y a/b\n", {"/", "x", "/y", "a/b"}},
    {"slash before brace", "/{\n", {"/", "{"}},
    {"line comment", "x // y z\nw\n", {"x", "w"}},
    {"line comment after brace", "{// y\n}\n", {"{", "}"}},
    {"block comment over lines", "x /* one\ntwo\nthree */ y\n", {"x", "y"}},
    {"block comment within line", "a/**/b /* c */d\n", {"a/**/b", "d"}},
    {"block comment needs its own star", "/*/ still */ z\n", {"z"}},
    {"block comment with stars", "/*** x ***/ z\n", {"z"}},
    {"unclosed block comment", "x /* never closed\ny\n", {"x"}},
    {"empty text", "", {}},
    {"only separators", " \t,;\n\n", {}},
    {"CRLF lines", "a 1\r\nb 2\r\n", {"a", "1", "b", "2"}},
    {"last line without newline", "a\nb c", {"a", "b", "c"}},
    {"last brace without newline", "x {\n}", {"x", "{", "}"}},
    {"NUL byte is a separator", std::string("a\0b 1\n", 6), {"a", "b", "1"}},
    {"NUL byte in a quoted string", std::string("\"x\0y\" z\n", 8), {"x y", "z"}},
};

TEST(TextFileReaderTest, Tokens) {
    for (const TokenCase& c : tokenCases) {
        SCOPED_TRACE(c.name);
        // openText takes a C string and would stop at the NUL, so these cases go through a file
        // only. The others must give the same tokens both ways.
        const bool hasNul = c.text.find('\0') != std::string::npos;
        if (!hasNul) {
            TextFileReader r;
            ASSERT_TRUE(r.openText(c.text.c_str()));
            EXPECT_EQ(allTokens(r), c.tokens) << "from memory";
        }
        const std::string path = tempPath("tokens.txt");
        writeBytes(path, c.text);
        TextFileReader r;
        ASSERT_TRUE(r.open(path.c_str()));
        EXPECT_EQ(allTokens(r), c.tokens) << "from file";
    }
}

// Lines of 255 bytes and more are read in pieces that join seamlessly.
TEST(TextFileReaderTest, LongLinesContinue) {
    const std::string word600(600, 'w');
    const std::string word1023(1023, 'k');
    // The letter changes exactly at the longest token length. A cut token is then all 'a', and any
    // 'b' showing up would mean the surplus was kept or passed on as another token.
    const std::string word1500 = std::string(1023, 'a') + std::string(477, 'b');
    const std::string quoted2000(2000, 'q');
    struct Case {
        const char* name;
        std::string text;
        Tokens tokens;
        // The line number after the last token. Continuation pieces must not count as lines, and
        // neither does the newline that ends the text.
        int lastLine;
    };
    const Case cases[] = {
        {"word across pieces", "a " + word600 + " b\nc\n", {"a", word600, "b", "c"}, 2},
        {"longest token", word1023 + "\n", {word1023}, 1},
        {"longer token is cut", word1500 + " next\n", {std::string(1023, 'a'), "next"}, 1},
        {"quoted string is cut", "\"" + quoted2000 + "\" z\n", {std::string(1023, 'q'), "z"}, 1},
        {"comment over a long line", "x // " + std::string(700, 'c') + " {\nz\n", {"x", "z"}, 2},
        {"line comment across pieces", std::string(254, ' ') + "// hidden {\nz\n", {"z"}, 2},
        {"block comment across pieces", std::string(254, ' ') + "/* hidden { */z\n", {"z"}, 1},
        {"comment end across pieces", "/*" + std::string(252, ' ') + "*/z\n", {"z"}, 1},
        {"quote across pieces", std::string(254, ' ') + "\"a b\"\n", {"a b"}, 1},
        {"brace after long blanks", std::string(600, ' ') + "}\n", {"}"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFileReader r;
        ASSERT_TRUE(r.openText(c.text.c_str()));
        EXPECT_EQ(allTokens(r), c.tokens);
        EXPECT_EQ(r.getLineNr(), c.lastLine);
    }
}

TEST(TextFileReaderTest, LineNumbers) {
    struct Case {
        const char* name;
        const char* text;
        int tokens; // tokens read before the check
        const char* last;
        int lineNr;
    };
    const Case cases[] = {
        {"opened", "a\n", 0, "", 1},
        {"same line", "a b\n", 2, "b", 1},
        {"next line", "a\nb\n", 2, "b", 2},
        {"empty lines count", "a\n\n\nb\n", 2, "b", 4},
        {"line comment counts", "a 1\n// note\nb 2\n", 3, "b", 3},
        {"block comment counts", "a\n/* one\ntwo\nthree */\nb\n", 2, "b", 5},
        {"unterminated quote", "\"a\nb\n", 2, "b", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFileReader r;
        ASSERT_TRUE(r.openText(c.text));
        // Preset to empty for the case that reads no token, where the comparison would otherwise
        // see an uninitialized array.
        char token[TextFileReader::TOKEN_SIZE] = "";
        for (int i = 0; i < c.tokens; ++i) r.readToken(token);
        EXPECT_STREQ(token, c.last);
        EXPECT_EQ(r.getLineNr(), c.lineNr);
    }
}

// Without an open text the line number is 0, against 1 right after opening, and eof() already
// holds. Reading is allowed and overwrites the token with an empty one.
TEST(TextFileReaderTest, NewReaderState) {
    TextFileReader r;
    EXPECT_STREQ(r.getErrorText(), "");
    EXPECT_EQ(r.getLineNr(), 0);
    EXPECT_TRUE(r.eof());
    char token[TextFileReader::TOKEN_SIZE] = "x";
    r.readToken(token);
    EXPECT_STREQ(token, "");
}

TEST(TextFileReaderTest, TokenIsIgnoresCase) {
    EXPECT_TRUE(TextFileReader::tokenIs("Rules", "rules"));
    EXPECT_TRUE(TextFileReader::tokenIs("RULES", "Rules"));
    EXPECT_TRUE(TextFileReader::tokenIs("", ""));
    EXPECT_FALSE(TextFileReader::tokenIs("Rule", "Rules"));
    EXPECT_FALSE(TextFileReader::tokenIs("Rules", "Rule"));
    // Only ASCII letters fold.
    EXPECT_FALSE(TextFileReader::tokenIs("\xc3\x96", "\xc3\xb6"));
}

// With no newline after "b" the reader knows at once that nothing follows. A loop that tests eof()
// must therefore handle the token it has just read first.
TEST(TextFileReaderTest, EofOnlyAfterTheLastTokenOfAnUnendedLine) {
    TextFileReader r;
    ASSERT_TRUE(r.openText("a b"));
    char token[TextFileReader::TOKEN_SIZE];
    r.readToken(token);
    EXPECT_FALSE(r.eof());
    r.readToken(token);
    EXPECT_STREQ(token, "b");
    EXPECT_TRUE(r.eof());
}

// After "7\n" the line end is still unread, so eof() turns true only with the next attempt. That
// attempt succeeds and leaves value at 42: a missing number is no error, and a caller has to find
// out through eof().
TEST(TextFileReaderTest, EofAfterLastToken) {
    TextFileReader r;
    ASSERT_TRUE(r.openText("7\n"));
    int value = 0;
    EXPECT_TRUE(r.readInt(value));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(r.eof());
    value = 42;
    EXPECT_TRUE(r.readInt(value));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(r.eof());
    EXPECT_TRUE(r.readInt(value));
    EXPECT_EQ(value, 42);
}

// ---------------------------------------------------------------- values

struct IntCase {
    const char* text;
    bool ok;
    int value; // 77 when the target stays unchanged
};

// A leading zero means octal, so "010" is 8, and "08" is 0 because the scan stops at the 8. A lone
// sign or an empty text succeeds without storing. Values beyond int are refused, not clamped:
// octal 020000000000 is 2^31, one too many, but its negative is exactly INT_MIN. Letters and dots
// refuse the whole token, while a later sign merely ends the number, as in "1-2".
const IntCase intCases[] = {
    {"0", true, 0},
    {"42", true, 42},
    {"-7", true, -7},
    {"+7", true, 7},
    {"010", true, 8},
    {"-010", true, -8},
    {"08", true, 0},
    {"1-2", true, 1},
    {"+", true, 77},
    {"-", true, 77},
    {"+-1", true, 77},
    {"", true, 77},
    {"2147483647", true, INT_MAX},
    {"-2147483648", true, INT_MIN},
    {"017777777777", true, INT_MAX},
    {"-020000000000", true, INT_MIN},
    {"2147483648", false, 77},
    {"-2147483649", false, 77},
    {"020000000000", false, 77},
    {"99999999999999999999999", false, 77},
    {"0x10", false, 77},
    {"1.5", false, 77},
    {"12a", false, 77},
    {"true", false, 77},
};

TEST(TextFileReaderTest, ReadInt) {
    for (const IntCase& c : intCases) {
        SCOPED_TRACE(c.text);
        TextFileReader r;
        ASSERT_TRUE(r.openText(c.text));
        // No case evaluates to 77, so finding it afterwards proves that nothing was stored.
        int value = 77;
        EXPECT_EQ(r.readInt(value), c.ok);
        EXPECT_EQ(value, c.value);
        if (!c.ok) {
            // The position is the end of the refused token, which here equals the text length:
            // "0x10" is reported at position 4.
            const std::string expected = "parse error line 1, position " +
                                         std::to_string(std::strlen(c.text)) + ": integer expected";
            EXPECT_EQ(r.getErrorText(), expected);
        }
    }
}

struct FloatCase {
    const char* text;
    bool ok;
    float value; // 7 when the target stays unchanged
};

// Only a small "e" introduces an exponent, so "1e5" is read and "1E5" refused, and an "e" without
// digits is dropped, giving 1 for "1e". The word "infinity" is accepted in either case, with an
// optional minus, and becomes the largest finite float. Texts without a digit such as "." or "e5"
// succeed and store nothing.
const FloatCase floatCases[] = {
    {"0.5", true, 0.5f},
    {"-1.25", true, -1.25f},
    {"+2", true, 2.0f},
    {"0.100000", true, 0.1f},
    {"1e5", true, 100000.0f},
    {"1e-2", true, 0.01f},
    {"2.5e+1", true, 25.0f},
    {".25", true, 0.25f},
    {"5.", true, 5.0f},
    {"1e", true, 1.0f},
    {"1.2.3", true, 1.2f},
    {"1-2", true, 1.0f},
    {"infinity", true, FLT_MAX},
    {"INFINITY", true, FLT_MAX},
    {"-Infinity", true, -FLT_MAX},
    {"340282346638528859811704183484516925440.000000", true, FLT_MAX},
    {"1e-50", true, 0.0f},
    {"", true, 7.0f},
    {".", true, 7.0f},
    {"-", true, 7.0f},
    {"e5", true, 7.0f},
    {"1E5", false, 7.0f},
    {"inf", false, 7.0f},
    {"nan", false, 7.0f},
    {"+infinity", false, 7.0f},
    {"0x1p3", false, 7.0f},
    {"1.5f", false, 7.0f},
};

TEST(TextFileReaderTest, ReadFloat) {
    for (const FloatCase& c : floatCases) {
        SCOPED_TRACE(c.text);
        TextFileReader r;
        ASSERT_TRUE(r.openText(c.text));
        float value = 7.0f;
        EXPECT_EQ(r.readFloat(value), c.ok);
        // Compared exactly and not within a tolerance: the reader must reach the same float as the
        // compiler does for the literal.
        EXPECT_EQ(value, c.value);
        if (!c.ok) {
            const std::string expected = "parse error line 1, position " +
                                         std::to_string(std::strlen(c.text)) + ": float expected";
            EXPECT_EQ(r.getErrorText(), expected);
        }
    }
}

// Out-of-range values saturate like "infinity", so whatever is read can be written back.
TEST(TextFileReaderTest, ReadFloatOverflowSaturates) {
    TextFileReader r;
    ASSERT_TRUE(r.openText("1e50 -1e50"));
    float value = 0;
    EXPECT_TRUE(r.readFloat(value));
    EXPECT_EQ(value, FLT_MAX);
    EXPECT_TRUE(r.readFloat(value));
    EXPECT_EQ(value, -FLT_MAX);
}

// The reader refuses "inf" and "nan", so these values need a text it can take back. Infinities are
// written as the largest float of their sign and NaN as zero.
TEST(NumberTextTest, NonFiniteFloatsWriteReadableText) {
    EXPECT_EQ(floatText(std::numeric_limits<float>::infinity()), floatText(FLT_MAX));
    EXPECT_EQ(floatText(-std::numeric_limits<float>::infinity()), floatText(-FLT_MAX));
    EXPECT_EQ(floatText(std::numeric_limits<float>::quiet_NaN()), "0.000000");
}

// Unlike the number readers, a missing value is an error here. The target starts as true, so the
// refused cases expect true as the unchanged value, and the two spellings of false show that a
// store takes place.
TEST(TextFileReaderTest, ReadBool) {
    struct Case {
        const char* text;
        bool ok;
        bool value;
    };
    const Case cases[] = {
        {"true", true, true}, {"TRUE", true, true}, {"False", true, false}, {"false", true, false},
        {"yes", false, true}, {"1", false, true},   {"", false, true},      {"truex", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextFileReader r;
        ASSERT_TRUE(r.openText(c.text));
        bool value = true;
        EXPECT_EQ(r.readBool(value), c.ok);
        EXPECT_EQ(value, c.value);
        if (!c.ok) {
            const std::string expected = "parse error line 1, position " +
                                         std::to_string(std::strlen(c.text)) +
                                         ": true or false expected";
            EXPECT_EQ(r.getErrorText(), expected);
        }
    }
}

TEST(TextFileReaderTest, ReadString) {
    struct Case {
        const char* text;
        // Counts the terminating NUL: size 4 keeps "abc" of "abcdef", 7 is just enough for the
        // whole word, and 1 leaves room for nothing but the terminator. Cutting is not reported as
        // an error.
        int size;
        const char* value;
    };
    const Case cases[] = {
        {"\"Hans Muster\"", 64, "Hans Muster"},
        {"word rest", 64, "word"},
        {"\"abcdef\"", 4, "abc"},
        {"abcdef", 7, "abcdef"},
        {"abcdef", 1, ""},
        {"", 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextFileReader r;
        ASSERT_TRUE(r.openText(c.text));
        char buffer[64];
        // Filled with a non-zero byte, so a string can end only where the reader itself has put a
        // terminator.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_TRUE(r.readString(buffer, c.size));
        EXPECT_STREQ(buffer, c.value);
    }
}

// ---------------------------------------------------------------- errors

struct ErrorCase {
    const char* name;
    const char* text;
    // The call expected to fail. It runs on a reader freshly opened on text.
    std::function<bool(TextFileReader&)> read;
    const char* errorText;
};

const ErrorCase errorCases[] = {
    {"expect word", "Rules", [](TextFileReader& r) { return r.expectToken("{"); },
     "Parse error line 1, position 5: { expected, Rules read\n"},
    {"expect at later line", "\n\n  foo bar", [](TextFileReader& r) { return r.expectToken("x"); },
     "Parse error line 3, position 5: x expected, foo read\n"},
    {"expect at end", "", [](TextFileReader& r) { return r.expectToken("}"); },
     "Parse error line 1, position 0: } expected,  read\n"},
    {"int list too short", "<1,2>",
     [](TextFileReader& r) {
         int v[3];
         return r.readIntList(v, 3);
     },
     "parse error line 1, position 5: integer expected"},
    {"int list too long", "<1,2,3,4>",
     [](TextFileReader& r) {
         int v[3];
         return r.readIntList(v, 3);
     },
     "Parse error line 1, position 8: > expected, 4 read\n"},
    {"list without bracket", "1,2",
     [](TextFileReader& r) {
         int v[2];
         return r.readIntList(v, 2);
     },
     "Parse error line 1, position 1: < expected, 1 read\n"},
    {"empty list with value", "<1>", [](TextFileReader& r) { return r.readIntList(nullptr, 0); },
     "Parse error line 1, position 2: > expected, 1 read\n"},
    {"bool list bad value", "<true,maybe>",
     [](TextFileReader& r) {
         bool v[2];
         return r.readBoolList(v, 2);
     },
     "parse error line 1, position 11: true or false expected"},
    {"float list bad value", "<1.5 2,5E1>",
     [](TextFileReader& r) {
         float v[3];
         return r.readFloatList(v, 3);
     },
     "parse error line 1, position 10: float expected"},
};

TEST(TextFileReaderTest, ErrorTexts) {
    for (const ErrorCase& c : errorCases) {
        SCOPED_TRACE(c.name);
        TextFileReader r;
        ASSERT_TRUE(r.openText(c.text));
        EXPECT_FALSE(c.read(r));
        EXPECT_STREQ(r.getErrorText(), c.errorText);
    }
}

// The token alone is longer than the message may be, so the text stops at 255 characters and loses
// its end, including the newline. The start with line and position has to survive.
TEST(TextFileReaderTest, ErrorTextIsCut) {
    const std::string word(1000, 'z');
    TextFileReader r;
    ASSERT_TRUE(r.openText(word.c_str()));
    EXPECT_FALSE(r.expectToken("{"));
    const std::string text = r.getErrorText();
    EXPECT_EQ(text.size(), 255u);
    // Searching backwards from index 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("Parse error line 1, position ", 0), 0u);
}

// A mismatch uses up its token as well. The failed check for "{" takes "b", which is why the same
// check succeeds on the next call. A caller cannot try alternatives by repeating expectToken.
TEST(TextFileReaderTest, ExpectConsumesTheToken) {
    TextFileReader r;
    ASSERT_TRUE(r.openText("a b {"));
    EXPECT_TRUE(r.expectToken("A"));
    EXPECT_FALSE(r.expectToken("{"));
    EXPECT_TRUE(r.expectToken("{"));
}

// A null text fails in the same way as a path that cannot be opened.
TEST(TextFileReaderTest, OpenFailure) {
    TextFileReader r;
    EXPECT_FALSE(r.open(tempPath("no/such/dir/file.txt").c_str()));
    EXPECT_STREQ(r.getErrorText(), "file open error");
    EXPECT_TRUE(r.eof());
    EXPECT_FALSE(r.openText(nullptr));
    EXPECT_STREQ(r.getErrorText(), "file open error");
}

// ---------------------------------------------------------------- lists

TEST(TextFileReaderTest, IntListForms) {
    // Separators are interchangeable and may repeat, and a list may span lines with comments in
    // between. The number of values comes from the caller, not from the text.
    const char* texts[] = {"<1,2,3>", "< 1 2 3 >", "<1;2;3>", "<1,,2,3>", "<\n1\n2 // c\n3\n>"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TextFileReader r;
        ASSERT_TRUE(r.openText(text));
        int v[3] = {};
        EXPECT_TRUE(r.readIntList(v, 3));
        EXPECT_EQ(v[0], 1);
        EXPECT_EQ(v[1], 2);
        EXPECT_EQ(v[2], 3);
    }
}

// Values go straight into the caller's array as they are read. The failure at ">" leaves 1 and 2
// in place and the third element at 9, so after a false result the array may be half filled.
TEST(TextFileReaderTest, ListKeepsValuesReadBeforeFailure) {
    TextFileReader r;
    ASSERT_TRUE(r.openText("<1,2>"));
    int v[3] = {9, 9, 9};
    EXPECT_FALSE(r.readIntList(v, 3));
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 9);
}

TEST(TextFileReaderTest, EmptyLists) {
    const char* texts[] = {"<>", "< >", "<\n>"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TextFileReader r;
        ASSERT_TRUE(r.openText(text));
        // A count of 0 touches no element, which is what makes the null pointer acceptable. Both
        // brackets are still required.
        EXPECT_TRUE(r.readIntList(nullptr, 0));
    }
}

// ---------------------------------------------------------------- blocks

// The shape of every record reader: "{", known keys with values, "}".
struct Record {
    int a = -1;
    int b[2] = {-1, -1};
    // Expects the name in front of the brace to have been read already. Entries may come in any
    // order or be missing, in which case the field keeps its -1.
    bool read(TextFileReader& r) {
        if (!r.expectToken("{")) return false;
        char token[TextFileReader::TOKEN_SIZE];
        // The end is tested before a read and not after it. In "a 13 }" without a newline eof() is
        // already true once "}" is read, and testing it first would reject a complete block.
        while (!r.eof()) {
            r.readToken(token);
            // A token matching none of the keys falls through and is skipped by itself, so for "zz
            // 5" the loop passes over "zz" and then "5".
            if (TextFileReader::tokenIs(token, "}")) return true;
            if (TextFileReader::tokenIs(token, "a")) {
                if (!r.readInt(a)) return false;
            } else if (TextFileReader::tokenIs(token, "b")) {
                if (!r.readIntList(b, 2)) return false;
            }
        }
        // Reached when the text ends before a closing brace. Fields read until then keep their new
        // values.
        return false;
    }
};

TEST(TextFileReaderTest, BlockGrammar) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        int a;
    };
    // Skipping goes token by token and knows no nesting: the "}" of an unknown inner block ends
    // the outer one, and "a 7" after it is never seen. A quoted brace ends the block too, since
    // the token no longer shows its quotes. In the case that ends inside the block a is 12
    // although the read fails.
    const Case cases[] = {
        {"plain", "Rules {\n\ta 1\n}\n", true, 1},
        {"brace runs into name", "rules{ a 2 }\n", true, 2},
        {"key case", "RULES {\n\tA 3\n\tB <4,5>\n}\n", true, 3},
        {"missing entry", "Rules {\n}\n", true, -1},
        {"unknown entry skipped", "Rules {\n\tzz 5\n\ta 6\n}\n", true, 6},
        {"unknown inner block ends the block", "Rules {\n\tInner {\n\t\tq 9\n\t}\n\ta 7\n}\n", true,
         -1},
        {"quoted brace ends the block", "Rules {\n\t\"}\"\n\ta 8\n}\n", true, -1},
        {"comments between entries", "Rules {\n// x\n\ta 9 /* a 10\n*/\n}\n", true, 9},
        {"last brace without newline", "Rules {\n\ta 11\n}", true, 11},
        {"last line without newline", "Rules {\n\ta 13 }", true, 13},
        {"one line without newline", "rules{a 14}", true, 14},
        {"end inside the block", "Rules {\n\ta 12\n", false, 12},
        {"bad value", "Rules {\n\ta x\n}\n", false, -1},
        {"no opening brace", "Rules a 1\n", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFileReader r;
        ASSERT_TRUE(r.openText(c.text));
        char name[TextFileReader::TOKEN_SIZE];
        r.readToken(name);
        EXPECT_TRUE(TextFileReader::tokenIs(name, "rules"));
        Record record;
        EXPECT_EQ(record.read(r), c.ok);
        EXPECT_EQ(record.a, c.a);
    }
}

// The readers are used in alternation on different lines, so any state shared between them would
// mix up a value, a line number or an error text.
TEST(TextFileReaderTest, ReadersKeepTheirOwnState) {
    TextFileReader first, second;
    ASSERT_TRUE(first.openText("alpha 1\n"));
    ASSERT_TRUE(second.openText("\nbeta 2\n"));
    EXPECT_FALSE(first.expectToken("x"));
    EXPECT_FALSE(second.expectToken("y"));
    int v1 = 0, v2 = 0;
    EXPECT_TRUE(first.readInt(v1));
    EXPECT_TRUE(second.readInt(v2));
    EXPECT_EQ(v1, 1);
    EXPECT_EQ(v2, 2);
    // The successful reads in between have not cleared the message, so a non-empty error text does
    // not mean that the latest call failed.
    EXPECT_STREQ(first.getErrorText(), "Parse error line 1, position 5: x expected, alpha read\n");
    EXPECT_STREQ(second.getErrorText(), "Parse error line 2, position 4: y expected, beta read\n");
}

TEST(TextFileReaderTest, OpenTextCopiesTheText) {
    std::string text = "first 1\n";
    TextFileReader r;
    ASSERT_TRUE(r.openText(text.c_str()));
    // Overwrites the caller's string before the first token is read. A reader that had merely kept
    // the pointer would no longer find "first 1".
    text.assign(100, 'x');
    text = "gone";
    EXPECT_EQ(allTokens(r), (Tokens{"first", "1"}));
}

// A reader that has reached its end can be opened again: line number and end mark start afresh.
// Closing it brings the end mark back.
TEST(TextFileReaderTest, ReopenStartsOver) {
    TextFileReader r;
    ASSERT_TRUE(r.openText("a\nb\nc\n"));
    EXPECT_EQ(allTokens(r).size(), 3u);
    ASSERT_TRUE(r.openText("x y\n"));
    EXPECT_EQ(r.getLineNr(), 1);
    EXPECT_FALSE(r.eof());
    EXPECT_EQ(allTokens(r), (Tokens{"x", "y"}));
    r.close();
    EXPECT_TRUE(r.eof());
}

// ---------------------------------------------------------------- writer

class TextFileWriterTest : public ::testing::Test {
protected:
    std::string path = tempPath("writer.txt");

    // Writes with the given calls and answers the bytes of the file.
    std::string written(const std::function<void(TextFileWriter&)>& write) {
        TextFileWriter w;
        EXPECT_TRUE(w.open(path.c_str()));
        write(w);
        // Closing comes before reading, since buffered bytes may not have reached the file until
        // then.
        EXPECT_TRUE(w.close());
        return readBytes(path);
    }
};

TEST_F(TextFileWriterTest, SingleWrites) {
    struct Case {
        const char* name;
        std::function<void(TextFileWriter&)> write;
        const char* bytes;
    };
    const bool bools[] = {true, false, true};
    const int ints[] = {3, -1, -1, -1};
    const float floats[] = {1.5f, -2.0f};
    // An entry is its tabs, the key, a blank, the value and a newline, with the last argument
    // giving the number of tabs. beginBlock first puts out a newline of its own, so a blank line
    // precedes a block that follows an entry. A tab count below zero writes nothing.
    const Case cases[] = {
        {"newline", [](TextFileWriter& w) { w.newLine(); }, "\n"},
        {"text", [](TextFileWriter& w) { w.writeText("Rules {"); }, "Rules {"},
        {"comma", [](TextFileWriter& w) { w.writeComma(); }, ","},
        {"tabs", [](TextFileWriter& w) { w.writeTabs(3); }, "\t\t\t"},
        {"no tabs",
         [](TextFileWriter& w) {
             w.writeTabs(0);
             w.writeTabs(-2);
         },
         ""},
        {"quoted", [](TextFileWriter& w) { w.writeQuoted("a b"); }, "\"a b\""},
        {"bools",
         [](TextFileWriter& w) {
             w.writeBool(true);
             w.writeBool(false);
         },
         "truefalse"},
        {"int", [](TextFileWriter& w) { w.writeInt(INT_MIN); }, "-2147483648"},
        {"float", [](TextFileWriter& w) { w.writeFloat(0.1f); }, "0.100000"},
        {"big float", [](TextFileWriter& w) { w.writeFloat(1e10f); }, "10000000000.000000"},
        {"bool list", [&](TextFileWriter& w) { w.writeBoolList(bools, 3); }, "<true,false,true>"},
        {"int list", [&](TextFileWriter& w) { w.writeIntList(ints, 4); }, "<3,-1,-1,-1>"},
        {"empty int list", [&](TextFileWriter& w) { w.writeIntList(ints, 0); }, "<>"},
        {"float list", [&](TextFileWriter& w) { w.writeFloatList(floats, 2); },
         "<1.500000,-2.000000>"},
        {"string entry", [](TextFileWriter& w) { w.writeStringEntry("name", "Hans", 1); },
         "\tname \"Hans\"\n"},
        {"bool entry", [](TextFileWriter& w) { w.writeBoolEntry("open", false, 0); },
         "open false\n"},
        {"int entry", [](TextFileWriter& w) { w.writeIntEntry("firstPlayer", 1, 3); },
         "\t\t\tfirstPlayer 1\n"},
        {"float entry", [](TextFileWriter& w) { w.writeFloatEntry("x", -0.25f, 1); },
         "\tx -0.250000\n"},
        {"bool list entry", [&](TextFileWriter& w) { w.writeBoolListEntry("b", bools, 2, 1); },
         "\tb <true,false>\n"},
        {"int list entry", [&](TextFileWriter& w) { w.writeIntListEntry("cards", ints, 4, 2); },
         "\t\tcards <3,-1,-1,-1>\n"},
        {"float list entry", [&](TextFileWriter& w) { w.writeFloatListEntry("f", floats, 1, 0); },
         "f <1.500000>\n"},
        {"block",
         [](TextFileWriter& w) {
             w.beginBlock("Rules", 1);
             w.endBlock(1);
         },
         "\n\tRules {\n\t}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(written(c.write), c.bytes);
    }
}

// Blocks are given their own depth and entries one more: Trick at 2, its entries at 3, and the
// closing brace at 2 again.
TEST_F(TextFileWriterTest, TrickBlockLayout) {
    const int cards[] = {3, -1, -1, -1};
    const std::string bytes = written([&](TextFileWriter& w) {
        w.beginBlock("Trick", 2);
        w.writeIntEntry("firstPlayer", 1, 3);
        w.writeIntListEntry("cards", cards, 4, 3);
        w.endBlock(2);
    });
    EXPECT_EQ(bytes, "\n\t\tTrick {\n\t\t\tfirstPlayer 1\n\t\t\tcards <3,-1,-1,-1>\n\t\t}\n");
}

// No user text can change the structure of a file.
TEST_F(TextFileWriterTest, QuotedTextLosesControlBytes) {
    struct Case {
        const char* text;
        const char* bytes;
    };
    // A quote or a byte below 0x20 becomes one blank, byte for byte, so "\r\n" turns into two.
    // Bytes from 0x7f upwards stay, which preserves UTF-8 names. The replacement is final: reading
    // the file back gives blanks, not the original text.
    const Case cases[] = {
        {"say \"hi\"", "\"say  hi \""},
        {"a\nb\r\nc", "\"a b  c\""},
        {"tab\there\x01\x1f", "\"tab here  \""},
        {"K\xc3\xb6nig \x7f", "\"K\xc3\xb6nig \x7f\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(written([&](TextFileWriter& w) { w.writeQuoted(c.text); }), c.bytes);
    }

    // Tries to close its quotes, end the block and begin a new one. The long tail makes the line
    // exceed one read piece as well.
    const std::string evil = "x\"\n}\n\"Rules {\n" + std::string(600, 'y');
    written([&](TextFileWriter& w) {
        w.writeStringEntry("comment", evil.c_str(), 1);
        w.writeIntEntry("after", 5, 1);
    });
    TextFileReader r;
    ASSERT_TRUE(r.open(path.c_str()));
    EXPECT_TRUE(r.expectToken("comment"));
    char buffer[2048];
    EXPECT_TRUE(r.readString(buffer, sizeof buffer));
    // The quote and newline after "x" become two blanks, as do the newline and quote after the
    // brace, and the last newline becomes one. What remains is a single string.
    EXPECT_EQ(std::string(buffer), "x  }  Rules { " + std::string(600, 'y'));
    EXPECT_TRUE(r.expectToken("after"));
    int after = 0;
    EXPECT_TRUE(r.readInt(after));
    EXPECT_EQ(after, 5);
}

TEST_F(TextFileWriterTest, RoundTripOfEveryKind) {
    const bool bools[] = {true, false, false};
    const int ints[] = {0, -1, 35, INT_MAX, INT_MIN};
    // Chosen to survive six decimals: 0.1f is written as 0.100000 and read back as the same float.
    // A value such as 1e-7f would come back as zero.
    const float floats[] = {0.1f, -3.75f, 100000.0f, FLT_MAX, -FLT_MAX, 0.0f};
    // The longest string a token can hold. One character more would be cut on reading.
    const std::string comment(1023, 'c');
    written([&](TextFileWriter& w) {
        w.writeText("Game {");
        w.newLine();
        w.writeStringEntry("name", "Hans Muster", 1);
        w.writeStringEntry("comment", comment.c_str(), 1);
        w.writeBoolEntry("flag", true, 1);
        w.writeIntEntry("count", -12, 1);
        w.writeFloatEntry("ratio", 0.25f, 1);
        w.writeBoolListEntry("bools", bools, 3, 1);
        w.writeIntListEntry("ints", ints, 5, 1);
        w.writeIntListEntry("none", ints, 0, 1);
        w.writeFloatListEntry("floats", floats, 6, 1);
        w.beginBlock("Inner", 1);
        w.endBlock(1);
        w.writeText("}");
        w.newLine();
    });

    TextFileReader r;
    ASSERT_TRUE(r.open(path.c_str()));
    char text[TextFileReader::TOKEN_SIZE];
    EXPECT_TRUE(r.expectToken("Game"));
    EXPECT_TRUE(r.expectToken("{"));
    EXPECT_TRUE(r.expectToken("name"));
    EXPECT_TRUE(r.readString(text, sizeof text));
    EXPECT_STREQ(text, "Hans Muster");
    EXPECT_TRUE(r.expectToken("comment"));
    EXPECT_TRUE(r.readString(text, sizeof text));
    EXPECT_EQ(std::string(text), comment);
    bool flag = false;
    // The key and its value are read in one condition, so a wrong key skips the value read and its
    // target keeps the preset.
    EXPECT_TRUE(r.expectToken("flag") && r.readBool(flag));
    EXPECT_TRUE(flag);
    int count = 0;
    EXPECT_TRUE(r.expectToken("count") && r.readInt(count));
    EXPECT_EQ(count, -12);
    float ratio = 0;
    EXPECT_TRUE(r.expectToken("ratio") && r.readFloat(ratio));
    EXPECT_EQ(ratio, 0.25f);
    bool b[3] = {};
    EXPECT_TRUE(r.expectToken("bools") && r.readBoolList(b, 3));
    EXPECT_TRUE(std::equal(b, b + 3, bools));
    int i[5] = {};
    EXPECT_TRUE(r.expectToken("ints") && r.readIntList(i, 5));
    EXPECT_TRUE(std::equal(i, i + 5, ints));
    EXPECT_TRUE(r.expectToken("none") && r.readIntList(i, 0));
    float f[6] = {};
    EXPECT_TRUE(r.expectToken("floats") && r.readFloatList(f, 6));
    EXPECT_TRUE(std::equal(f, f + 6, floats));
    EXPECT_TRUE(r.expectToken("Inner") && r.expectToken("{") && r.expectToken("}"));
    EXPECT_TRUE(r.expectToken("}"));
    EXPECT_EQ(r.getLineNr(), 14);
    EXPECT_TRUE(allTokens(r).empty());
    EXPECT_TRUE(r.eof());
}

// On Linux /dev/full can be opened, but writing to it fails for lack of space. The failure must
// outlast later writes and the close, so a caller can write a whole record and check once at the
// end.
TEST_F(TextFileWriterTest, WriteErrorsAreSticky) {
    TextFileWriter w;
    ASSERT_TRUE(w.open("/dev/full"));
    w.writeIntEntry("a", 1, 0);
    // The buffer is flushed when it fills up or at the close.
    const std::string line(1000, 'x');
    // 200000 bytes are more than the stream buffer holds, so the failure shows before the close.
    for (int n = 0; n < 200; ++n) w.writeText(line.c_str());
    EXPECT_TRUE(w.failed());
    w.writeText("more");
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.failed());
    EXPECT_FALSE(w.isOpen());
}

// Five bytes stay in the buffer until the close, so its result is the only sign that they were
// lost. Ignoring that result would miss the error.
TEST_F(TextFileWriterTest, FailedFlushAtClose) {
    TextFileWriter w;
    ASSERT_TRUE(w.open("/dev/full"));
    w.writeText("small");
    EXPECT_FALSE(w.close());
}

// Closing reports false whenever no file is open, including a second close. After a failed open,
// writes are dropped without harm, and the next successful open begins without the old failure.
TEST_F(TextFileWriterTest, CloseWithoutFile) {
    TextFileWriter w;
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.open(tempPath("no/such/dir/out.txt").c_str()));
    EXPECT_FALSE(w.isOpen());
    w.writeText("lost");
    EXPECT_FALSE(w.close());
    ASSERT_TRUE(w.open(path.c_str()));
    EXPECT_FALSE(w.failed());
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.close());
}

TEST_F(TextFileWriterTest, OpenClosesTheOpenFile) {
    const std::string other = tempPath("writer2.txt");
    TextFileWriter w;
    ASSERT_TRUE(w.open(path.c_str()));
    w.writeText("first");
    ASSERT_TRUE(w.open(other.c_str()));
    w.writeText("second");
    // Read while the second file is still open: opening it must have flushed and closed the first
    // one.
    EXPECT_EQ(readBytes(path), "first");
    EXPECT_TRUE(w.close());
    EXPECT_EQ(readBytes(other), "second");
}

TEST_F(TextFileWriterTest, DestructorCloses) {
    {
        TextFileWriter w;
        ASSERT_TRUE(w.open(path.c_str()));
        w.writeText("kept");
    }
    EXPECT_EQ(readBytes(path), "kept");
}

// ---------------------------------------------------------------- number text

TEST(NumberTextTest, FloatTextMatchesPrintf) {
    // Includes halves at the sixth decimal such as 5e-7f, negative zero, which prints its sign,
    // and 999999.9999f, where rounding can carry through all the digits.
    std::vector<float> values = {0.0f,     -0.0f,   0.5f,        0.1f,        -1.25f,      1e-7f,
                                 5e-7f,    1.5e-6f, 2.5e-6f,     123456.789f, 1e10f,       FLT_MAX,
                                 -FLT_MAX, FLT_MIN, 16777217.0f, 0.0000005f,  999999.9999f};
    // A spread of bit patterns over every exponent.
    for (uint32_t bits = 0; bits < 0x7F800000u; bits += 0x00123457u) {
        float x;
        std::memcpy(&x, &bits, sizeof x);
        values.push_back(x);
        values.push_back(-x);
    }
    for (float x : values) {
        // The longest text is that of -FLT_MAX: a sign, 39 digits, the point and six decimals, 47
        // characters and the NUL.
        char expected[64];
        std::snprintf(expected, sizeof expected, "%f", double(x));
        EXPECT_EQ(floatText(x), expected) << x;
    }
}

TEST(NumberTextTest, IntText) {
    // INT_MIN is included because its magnitude does not fit an int, so simply negating it would
    // overflow.
    const int values[] = {0, 1, -1, 42, INT_MAX, INT_MIN};
    for (int v : values) EXPECT_EQ(intText(v), std::to_string(v));
}

TEST(NumberTextTest, ScanInt) {
    struct Case {
        const char* text;
        bool ok;
        bool overflow;
        int value; // 5 when unchanged
    };
    // Unlike readInt, this takes hexadecimal, leading blanks and trailing text: "12abc" is 12,
    // "0777" is 7*64 + 7*8 + 7 = 511, and "0x" is the 0 before the x. An overflow still returns
    // true and is told by the flag alone, with value unchanged. 0x80000000 is 2^31 and overflows,
    // but with a minus it fits as INT_MIN.
    const Case cases[] = {
        {"12", true, false, 12},       {" \t-12", true, false, -12},
        {"0x1A", true, false, 26},     {"-0X10", true, false, -16},
        {"0x", true, false, 0},        {"0xg", true, false, 0},
        {"0777", true, false, 511},    {"12abc", true, false, 12},
        {"", false, false, 5},         {"-", false, false, 5},
        {"x1", false, false, 5},       {"--1", false, false, 5},
        {"0x80000000", true, true, 5}, {"-0x80000000", true, false, INT_MIN},
        {"4294967296", true, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int value = 5;
        // Starts as the opposite of the expected flag, so scanInt has to write it in either
        // direction, even when it finds no number.
        bool overflow = !c.overflow;
        EXPECT_EQ(scanInt(c.text, value, overflow), c.ok);
        EXPECT_EQ(overflow, c.overflow);
        EXPECT_EQ(value, c.value);
    }
}

TEST(NumberTextTest, ScanFloat) {
    struct Case {
        const char* text;
        bool ok;
        float value; // 5 when unchanged
    };
    // More lenient than readFloat: a capital "E" and trailing text are accepted, and a text
    // without a number is reported as false. Too large a value saturates whether it comes from the
    // exponent or from a long row of digits, and too small a value becomes zero with its sign
    // kept.
    const Case cases[] = {
        {"2.5", true, 2.5f},
        {"  -2.5x", true, -2.5f},
        {"+.5", true, 0.5f},
        {"1E2", true, 100.0f},
        {"1e-50", true, 0.0f},
        {"-1e-50", true, -0.0f},
        {"1e500", true, FLT_MAX},
        {"0.000000000000000000000000000000000000000000000000001e2", true, 0.0f},
        {"100000000000000000000000000000000000000000000", true, FLT_MAX},
        {"", false, 5.0f},
        {"+-1", false, 5.0f},
        {"--1", false, 5.0f},
        {".", false, 5.0f},
        {"e3", false, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        float value = 5.0f;
        EXPECT_EQ(scanFloat(c.text, value), c.ok);
        EXPECT_EQ(value, c.value);
        if (c.ok) {
            // Negative and positive zero compare equal, so the sign of "-1e-50" needs its own
            // check.
            EXPECT_EQ(std::signbit(value), std::signbit(c.value));
        }
    }
}

// ---------------------------------------------------------------- locale

// A GUI may switch LC_NUMERIC to a locale with a decimal comma; the records
// must keep their bytes.
TEST(NumberTextTest, IndependentOfTheLocale) {
    // The names of installed locales differ between systems. The first one that setlocale accepts
    // is in force from then on.
    const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "de_CH.UTF-8"};
    const char* chosen = nullptr;
    for (const char* name : locales)
        if (std::setlocale(LC_NUMERIC, name)) {
            chosen = name;
            break;
        }
    // Nothing has been switched at this point, so the test can leave without restoring the locale.
    if (!chosen) GTEST_SKIP() << "no German locale installed";
    char probe[32];
    // Shows what printf makes of 0.5 under the chosen locale. Without a decimal comma here, the
    // remaining checks would prove nothing.
    std::snprintf(probe, sizeof probe, "%f", 0.5);
    const std::string printed = probe;

    const std::string path = tempPath("locale.txt");
    TextFileWriter w;
    // Results are gathered in variables and checked further down, so no failing check can leave
    // the test with the foreign locale still set.
    const bool opened = w.open(path.c_str());
    w.writeFloatEntry("x", 0.5f, 0);
    const bool closed = w.close();
    TextFileReader r;
    const bool reopened = r.open(path.c_str());
    float x = 0;
    const bool read = r.expectToken("x") && r.readFloat(x);
    const std::string text = floatText(1234.5f);
    float scanned = 0;
    const bool scannedOk = scanFloat("0.75", scanned);
    // The setting is global to the process. Later tests that compare with printf need the decimal
    // point back.
    std::setlocale(LC_NUMERIC, "C");

    EXPECT_EQ(printed, "0,500000") << chosen << " does not use a decimal comma";
    EXPECT_TRUE(opened && closed && reopened);
    // The point in the file is the proof: a writer relying on printf would have put a comma here,
    // which the reader treats as a separator.
    EXPECT_EQ(readBytes(path), "x 0.500000\n");
    EXPECT_TRUE(read);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(text, "1234.500000");
    EXPECT_TRUE(scannedOk);
    EXPECT_EQ(scanned, 0.75f);
}

} // namespace
