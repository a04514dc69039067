/*
 * Checks how the conventions are written to a saved game and read back, including the defaults and
 * the treatment of bad values. Text goes through real writer and reader objects: `writtenBlock`
 * turns conventions into text by way of a temporary file, and `readAsSavedGame` consumes the key
 * before handing over to the block reader. `sample` builds the values and `sameWrittenFields`
 * compares just the fields that reach the file. The reading tests begin from values that differ
 * from the expected ones where it matters, so a field that was wrongly kept or wrongly changed
 * shows up.
 */
#include "Conventions.h"
#include "TextFileReader.h"
#include "TextFileWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

std::string writtenBlock(const Conventions& c, int indent) {
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's file.
    const std::string path =
        testing::TempDir() + "conventions_" + std::to_string(getpid()) + ".txt";
    TextFileWriter writer;
    EXPECT_TRUE(writer.open(path.c_str()));
    c.write(writer, indent);
    // Closing comes before reading, so that nothing the writer may still hold back is absent from
    // the text.
    EXPECT_TRUE(writer.close());
    std::string text;
    // Binary mode keeps the line ends exactly as written. If the file cannot be opened, the result
    // is an empty string and the caller's comparison fails.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        // `ch` is an int so that EOF stays distinct from a byte of value 255.
        for (int ch; (ch = std::getc(f)) != EOF;) text += char(ch);
        std::fclose(f);
    }
    std::remove(path.c_str());
    return text;
}

// Reads the text as the saved game does: the key "Conventions", then the block reader; `after`
// receives the token that follows the block.
bool readAsSavedGame(const std::string& text, Conventions& c, std::string* after = nullptr) {
    TextFileReader reader;
    EXPECT_TRUE(reader.openText(text.c_str()));
    // Consumes the key, so `read` starts at whatever follows it, normally the opening brace.
    EXPECT_TRUE(reader.expectToken("Conventions"));
    const bool ok = c.read(reader);
    if (after) {
        char token[TextFileReader::TOKEN_SIZE];
        reader.readToken(token);
        *after = token;
    }
    return ok;
}

// Leaves out `unshiftedStartWithBock`, which is not part of the written block. The bias is
// compared exactly, which works because the values used here, such as 0.25 and 0.5, survive six
// decimals and binary storage unchanged.
bool sameWrittenFields(const Conventions& a, const Conventions& b) {
    return a.openingShiftedTrump == b.openingShiftedTrump &&
           a.shiftedStartWithBock == b.shiftedStartWithBock &&
           a.mayStartWithWeakColor == b.mayStartWithWeakColor && a.shiftBias == b.shiftBias;
}

Conventions sample(int opening, bool shiftedBock, bool weak, double bias) {
    Conventions c;
    c.openingShiftedTrump = opening;
    c.shiftedStartWithBock = shiftedBock;
    c.mayStartWithWeakColor = weak;
    c.shiftBias = bias;
    return c;
}

TEST(Conventions, DefaultsAndTheDefaultInstance) {
    const Conventions c;
    EXPECT_EQ(c.openingShiftedTrump, 1);
    EXPECT_FALSE(c.unshiftedStartWithBock);
    EXPECT_FALSE(c.shiftedStartWithBock);
    EXPECT_FALSE(c.mayStartWithWeakColor);
    EXPECT_EQ(c.shiftBias, 0.0);
    EXPECT_TRUE(sameWrittenFields(defaultConventions, c));
    EXPECT_FALSE(defaultConventions.unshiftedStartWithBock);
}

TEST(Conventions, OpeningRuleTreatsOtherValuesAsOne) {
    // Only 0, 1 and 2 are played as stored. Anything below or above, such as -1, 3 or 100, is
    // played as 1.
    const struct {
        int stored, played;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {-1, 1}, {100, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.stored);
        Conventions c;
        c.openingShiftedTrump = k.stored;
        EXPECT_EQ(c.openingRule(), k.played);
    }
}

TEST(Conventions, WritesTheDefaultsAtIndentTwo) {
    // The indent counts tabs for the key line and the closing brace, and the fields get one more.
    // The block begins with a line break, and the bias is written with six decimals.
    EXPECT_EQ(writtenBlock(Conventions{}, 2), "\n\t\tConventions {\n"
                                              "\t\t\topeningShiftedTrump 1\n"
                                              "\t\t\tshiftedStartWithBock false\n"
                                              "\t\t\tmayStartWithWeakColor false\n"
                                              "\t\t\tshiftBias 0.000000\n"
                                              "\t\t}\n");
}

TEST(Conventions, UnshiftedBockIsNeitherWrittenNorRead) {
    Conventions written;
    written.unshiftedStartWithBock = true;
    const std::string text = writtenBlock(written, 0);
    EXPECT_EQ(text.find("unshifted"), std::string::npos);
    // Both starting values are needed: with false alone, a reader that always resets the field to
    // false would pass.
    for (bool before : {false, true}) {
        Conventions c;
        c.unshiftedStartWithBock = before;
        EXPECT_TRUE(readAsSavedGame(text, c));
        EXPECT_EQ(c.unshiftedStartWithBock, before);
    }
}

// Both forms: the block alone, and the saved game's own "Conventions {" line around it.
TEST(Conventions, RoundTripsInBothForms) {
    const Conventions cases[] = {sample(0, true, false, -1.0), sample(2, false, true, 1.0),
                                 sample(1, true, true, 0.0), sample(1, false, false, 0.5)};
    for (const Conventions& original : cases) {
        SCOPED_TRACE(original.openingShiftedTrump);
        const std::string block = writtenBlock(original, 2);

        // The bias 0.25 occurs in none of the originals, so a bias that was not read cannot go
        // unnoticed.
        Conventions plain = sample(2, false, false, 0.25);
        std::string after;
        // The word placed behind the block shows that the reader stops right after the closing
        // brace and consumes nothing further.
        EXPECT_TRUE(readAsSavedGame(block + "next", plain, &after));
        EXPECT_TRUE(sameWrittenFields(plain, original));
        EXPECT_EQ(after, "next");

        Conventions nested = sample(2, false, false, 0.25);
        // The block brings its own key, so the reader meets a brace, the key again and a second
        // brace before the first field.
        EXPECT_TRUE(readAsSavedGame("\tConventions {" + block + "\t}\nnext", nested, &after));
        EXPECT_TRUE(sameWrittenFields(nested, original));
        // The reader ends at the inner "}"; the saved game's own brace follows.
        EXPECT_EQ(after, "}");
    }
}

TEST(Conventions, ReadsOnlyWhatTheBlockHolds) {
    // Each field starts away from its default, so a reader that reset missing keys to the defaults
    // would be caught.
    Conventions c = sample(2, true, true, 0.0);
    EXPECT_TRUE(readAsSavedGame("Conventions {\n\tshiftBias -1.000000\n}\n", c));
    EXPECT_EQ(c.shiftBias, -1.0);
    EXPECT_EQ(c.openingShiftedTrump, 2);
    EXPECT_TRUE(c.shiftedStartWithBock);
    EXPECT_TRUE(c.mayStartWithWeakColor);
}

// The starting opening of 2 separates two outcomes: an opening that does not parse leaves 2, while
// a number outside the range becomes 1.
struct ReadCase {
    const char* name;
    const char* text; // after the key "Conventions"
    bool result;
    Conventions expected; // read into sample(2, false, false, 0.5)
};

// The result is false only where the opening brace is absent or the text ends before the closing
// one. A bad value does not fail the read: its field keeps the old value and the following keys
// still count, so `two` is dropped and the bias after it becomes 1.0.
const ReadCase readCases[] = {
    {"keys ignore case", "{ OPENINGSHIFTEDTRUMP 0 SHIFTBIAS -1.0 mayStartWithWEAKColor TRUE }",
     true, sample(0, false, true, -1.0)},
    {"unknown tokens are skipped", "{ foo 7 < 1 > shiftedStartWithBock true }", true,
     sample(2, true, false, 0.5)},
    {"opening above the range plays as 1", "{ openingShiftedTrump 5 }", true,
     sample(1, false, false, 0.5)},
    {"negative opening plays as 1", "{ openingShiftedTrump -3 }", true,
     sample(1, false, false, 0.5)},
    {"opening that does not parse", "{ openingShiftedTrump two shiftBias 1.0 }", true,
     sample(2, false, false, 1.0)},
    {"integer overflow", "{ openingShiftedTrump 99999999999 }", true, sample(2, false, false, 0.5)},
    {"bool that does not parse", "{ shiftedStartWithBock yes mayStartWithWeakColor true }", true,
     sample(2, false, true, 0.5)},
    {"bias that does not parse", "{ shiftBias 1.5x }", true, sample(2, false, false, 0.5)},
    {"infinite bias", "{ shiftBias infinity }", true, sample(2, false, false, 0.5)},
    {"bias too large", "{ shiftBias 2.5 }", true, sample(2, false, false, 0.5)},
    {"bias that overflows a float", "{ shiftBias -1e99 }", true, sample(2, false, false, 0.5)},
    {"no opening brace", "openingShiftedTrump 0 }", false, sample(2, false, false, 0.5)},
    {"end of file after the brace", "{", false, sample(2, false, false, 0.5)},
    {"no closing brace keeps what was read", "{ openingShiftedTrump 0\n", false,
     sample(0, false, false, 0.5)},
    {"bias without digits", "{ shiftBias . openingShiftedTrump + }", true,
     sample(2, false, false, 0.5)},
    {"value missing at the end", "{ shiftBias", false, sample(2, false, false, 0.5)},
};

TEST(Conventions, ReadValidatesEveryValue) {
    for (const ReadCase& k : readCases) {
        SCOPED_TRACE(k.name);
        Conventions c = sample(2, false, false, 0.5);
        EXPECT_EQ(readAsSavedGame(std::string("Conventions ") + k.text, c), k.result);
        EXPECT_TRUE(sameWrittenFields(c, k.expected))
            << c.openingShiftedTrump << " " << c.shiftedStartWithBock << " "
            << c.mayStartWithWeakColor << " " << c.shiftBias;
        // The ranges have to hold after a failed read as well, since the fields read up to that
        // point are kept.
        EXPECT_TRUE(c.openingShiftedTrump >= 0 && c.openingShiftedTrump <= 2);
        EXPECT_TRUE(c.shiftBias >= -1.0 && c.shiftBias <= 1.0);
    }
}

TEST(Conventions, WritesTheOpeningAsItIsPlayed) {
    const std::string text = writtenBlock(sample(7, false, false, 0.0), 0);
    // The stored 7 is written as the 1 it is played as. The line break in the search text rules
    // out a longer number that merely begins with 1.
    EXPECT_NE(text.find("openingShiftedTrump 1\n"), std::string::npos);
}

} // namespace
