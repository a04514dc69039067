// Saved-game files: round trips of every game kind, the exact bytes of a small
// game, refused files, the comments of a game, "comments.txt", atomic writes
// and unique names.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "BlockText.h"
#include "DiffRandomPlayer.h"
#include "DiffTableManager.h"
#include "MoComputerPlayer.h"
#include "MoTableManager.h"
#include "RandomPlayer.h"
#include "SavedGame.h"
#include "SchieberTableManager.h"
#include "SeatedTable.h"
#include "TempDir.h"
#include "diffGame.h"
#include "jsGame.h"
#include "MoGame.h"

using namespace savedgame;

namespace {

// A failed read is not reported here: the result of readWholeFile and its error text are both
// dropped. A test that depends on a stored file has to check the returned text itself, as the
// golden test does with empty().
std::string fileText(const std::string& path) {
    std::string bytes, error;
    readWholeFile(path, bytes, error);
    return bytes;
}

// Binary mode writes CR, LF and zero bytes as given, and opening truncates an older file of that
// name. The stream closes on return, so a loader called next sees all the bytes.
void putFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string recordText(const Game& game) {
    return writtenText([&](TextFileWriter& w) { game.write(w, 1); });
}

// Steps a referee; a referee may look finished before its first step.
void runFor(TableManager& referee, int steps) {
    // steps is an upper bound: the loop ends earlier once the referee is finished, and 0 processes
    // nothing at all.
    for (int i = 0; i < steps && (i == 0 || !referee.isFinished()); i++) referee.processMessages();
}

// The record of seat 0 after steps referee steps (the whole game by default)
// of four seeded computer seats.
std::unique_ptr<Game> playedGame(int kind, uint64_t seed, int steps = 200000) {
    // Kinds 0 to 2 share one table class and differ in their rules, 3 and 4 differ in open or
    // hidden calls, and any other value plays Molotow. The seed goes to both the table and the
    // start of the game.
    switch (kind) {
    case 0:
    case 1:
    case 2: {
        SeatedTable<SchieberTableManager, RandomPlayer> table(seed, true);
        jsRules rules;
        if (kind == 0) rules.init();
        if (kind == 1) rules.initCoiffeur8();
        if (kind == 2) rules.initCoiffeur10();
        table.start(rules, 1, seed);
        runFor(*table.referee, steps);
        // The table and its seats end with this block, so the record has to leave as a clone.
        return table.seats[0]->getGame().clone();
    }
    case 3:
    case 4: {
        SeatedTable<DiffTableManager, DiffRandomPlayer> table(seed, true);
        diffRules rules;
        rules.openCalls = kind == 3;
        table.start(rules, 2, seed);
        runFor(*table.referee, steps);
        return table.seats[0]->getGame().clone();
    }
    default: {
        SeatedTable<MoTableManager, MoComputerPlayer> table(seed, true);
        MoRules rules;
        table.start(rules, 3, seed);
        runFor(*table.referee, steps);
        return table.seats[0]->getGame().clone();
    }
    }
}

struct KindCase {
    const char* name;
    int kind;
    int type;
};
// Both Coiffeur kinds share one type and so do both Differenzler kinds. The type cannot show a
// mix-up inside such a pair; that is left to the comparison of the record text.
const KindCase kKinds[] = {
    {"Schieber", 0, typeSchieber},         {"Coiffeur8", 1, typeCoiffeur},
    {"Coiffeur10", 2, typeCoiffeur},       {"DiffOpen", 3, typeDifferenzler},
    {"DiffHidden", 4, typeDifferenzler},   {"Molotow", 5, typeMolotow},
};

// Takes over the record and fills the other fields with fixed values that the tests below compare.
// The strike counts differ, so swapped teams would show, and the negative currentSeed covers the
// sign. The golden file is compared with these values too, so a change here makes it differ.
SavedGameData sampleData(std::unique_ptr<Game> game, int type) {
    SavedGameData data;
    data.startSeed = 12345;
    data.currentSeed = -987654321;
    data.firstPlayer = 2;
    data.strikes[0] = 3;
    data.strikes[1] = 7;
    data.conventions.openingShiftedTrump = 2;
    data.conventions.shiftedStartWithBock = true;
    data.conventions.mayStartWithWeakColor = true;
    data.conventions.shiftBias = 0.5;
    data.gameType = type;
    data.game = std::move(game);
    data.comments.set(0, 0, "Erster Stich: gut");
    data.comments.set(1, 4, "Er sagte \"Trumpf\"\nund dann");
    // Position (1, 4) is set a second time and the new text replaces the first, so four calls
    // leave three comments. The empty text set next still counts as one of them.
    data.comments.set(1, 4, "ersetzt");
    data.comments.set(2, 8, "");
    return data;
}

} // namespace

// Every kind, cut at several positions, comes back whole.
TEST(SavedGameFile, RoundTripsEveryKindAtSeveralCuts) {
    TempDir dir("savedgame");
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        // Cuts before the first deal, in play, later, and at the end (a Differenzler round
        // stored while calling is called again, so no cut falls there).
        for (int steps : {0, 300, 900, 200000}) {
            std::unique_ptr<Game> record = playedGame(c.kind, 4711 + c.kind, steps);
            if (steps > 40) {
                EXPECT_GT(record->getNumRounds(), 1);
            }
            // Taken before the save, because sampleData is handed the record itself and leaves
            // this pointer empty.
            const std::string expected = recordText(*record);
            // All kinds and cuts write to the same path, so after the first pass a save also
            // replaces an existing file.
            const std::string path = dir.str() + "/g.jss";
            std::string error;
            ASSERT_TRUE(saveGameFile(path, sampleData(std::move(record), c.type), error)) << error;
            EXPECT_EQ(peekSavedGameType(path), c.type);

            SavedGameData back;
            ASSERT_TRUE(loadGameFile(path, back, error)) << error;
            EXPECT_EQ(back.gameType, c.type);
            EXPECT_EQ(back.startSeed, 12345);
            EXPECT_EQ(back.currentSeed, -987654321);
            EXPECT_EQ(back.firstPlayer, 2);
            EXPECT_EQ(back.strikes[0], 3);
            EXPECT_EQ(back.strikes[1], 7);
            EXPECT_EQ(back.conventions.openingShiftedTrump, 2);
            EXPECT_TRUE(back.conventions.shiftedStartWithBock);
            EXPECT_TRUE(back.conventions.mayStartWithWeakColor);
            EXPECT_DOUBLE_EQ(back.conventions.shiftBias, 0.5);
            ASSERT_TRUE(back.game);
            EXPECT_EQ(recordText(*back.game), expected);
            std::string text;
            ASSERT_TRUE(back.comments.get(0, 0, text));
            EXPECT_EQ(text, "Erster Stich: gut");
            ASSERT_TRUE(back.comments.get(1, 4, text));
            EXPECT_EQ(text, "ersetzt");
            ASSERT_TRUE(back.comments.get(2, 8, text));
            EXPECT_EQ(text, "");
            EXPECT_EQ(back.comments.all().size(), 3u);
        }
    }
}

// Quotes and line breaks come back as blanks; long umlaut text is cut on a
// character boundary at 1023 bytes.
TEST(SavedGameFile, CommentTextsSurviveTheFile) {
    TempDir dir("savedgame");
    std::string umlauts;
    while (umlauts.size() < 2000) umlauts += "\xC3\xA4\xC3\xB6\xC3\xBC"; // äöü
    SavedGameData data = sampleData(playedGame(0, 3), typeSchieber);
    data.comments.clear();
    // The quote, the line feed, the carriage return and the tab become one blank each.
    data.comments.set(0, 1, "a\"b\nc\rd\te");
    // An umlaut takes two bytes. Byte 1023 would be the first half of the 512th character, so the
    // cut falls back to 511 characters, 1022 bytes.
    data.comments.set(0, 2, umlauts);
    // One leading byte shifts the pairs: 1 + 2 * 511 is 1023, so here the limit is met exactly.
    data.comments.set(0, 3, "x" + umlauts);
    const std::string path = dir.str() + "/c.jss";
    std::string error;
    ASSERT_TRUE(saveGameFile(path, data, error)) << error;
    SavedGameData back;
    ASSERT_TRUE(loadGameFile(path, back, error)) << error;
    std::string text;
    ASSERT_TRUE(back.comments.get(0, 1, text));
    EXPECT_EQ(text, "a b c d e");
    ASSERT_TRUE(back.comments.get(0, 2, text));
    EXPECT_EQ(text.size(), 1022u);
    EXPECT_EQ(text, umlauts.substr(0, 1022));
    ASSERT_TRUE(back.comments.get(0, 3, text));
    EXPECT_EQ(text.size(), 1023u);
    EXPECT_EQ(text, ("x" + umlauts).substr(0, 1023));
}

// A small game byte for byte against the golden file.
TEST(SavedGameFile, SmallGameMatchesGoldenFile) {
    TempDir dir("savedgame");
    // Twelve steps keep the file small. Its bytes depend on seed 99, on the order of the random
    // draws in referee and seats, and on the values of sampleData.
    std::unique_ptr<Game> record = playedGame(0, 99, 12);
    SavedGameData data = sampleData(std::move(record), typeSchieber);
    const std::string path = dir.str() + "/golden.jss";
    std::string error;
    ASSERT_TRUE(saveGameFile(path, data, error)) << error;
    const std::string golden = fileText(JASS_SOURCE_DIR "/tests/data/savedgame_small.jss");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(fileText(path), golden);
}

// The extra conventions line of stored files, unknown tokens and unknown
// blocks are passed over.
TEST(SavedGameFile, ReadsStoredVariants) {
    const std::string golden = fileText(JASS_SOURCE_DIR "/tests/data/savedgame_small.jss");
    std::string extra = golden;
    const std::string conv = "\n\tConventions {\n";
    const std::size_t at = extra.find(conv);
    ASSERT_NE(at, std::string::npos);
    // The header line appears twice while the block keeps its one closing brace. A reader that
    // took the second header for a nested block would run out of braces.
    std::string inner = "\n\tConventions {\n\t\tConventions {\n";
    extra.replace(at, conv.size(), inner);
    // An unknown key with a value and an unknown block with contents stand ahead of startSeed, so
    // the fields checked below show that the reader found its place again.
    extra.insert(extra.find("\tstartSeed"), "\tfutureKey 17\n\tFuture {\n\t\tinner 1\n\t}\n");

    TempDir dir("savedgame");
    for (const std::string& text : {golden, extra}) {
        const std::string path = dir.str() + "/v.jss";
        putFile(path, text);
        SavedGameData back;
        std::string error;
        ASSERT_TRUE(loadGameFile(path, back, error)) << error;
        EXPECT_EQ(back.gameType, typeSchieber);
        EXPECT_EQ(back.conventions.openingShiftedTrump, 2);
        EXPECT_EQ(back.strikes[1], 7);
        std::string comment;
        EXPECT_TRUE(back.comments.get(0, 0, comment));
    }
}

// Refused files: the reason is given and the file stays as it was.
TEST(SavedGameFile, RefusesBadFilesAndLeavesThemAlone) {
    const std::string golden = fileText(JASS_SOURCE_DIR "/tests/data/savedgame_small.jss");
    // Changes the first match only. A lambda that returns a string cannot use ASSERT, so a text
    // that is not found marks the test as failed and the golden text goes on unchanged.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = golden;
        const std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    std::string sidi;
    {
        SeatedTable<SchieberTableManager, RandomPlayer> table(5, true);
        jsRules rules;
        rules.initSidi();
        table.start(rules, 0, 5);
        table.run();
        // The text comes straight from the writer, so it is complete and well-formed. Loading it
        // must still fail, and the reason cannot be its syntax.
        SavedGameData data = sampleData(table.seats[0]->getGame().clone(), typeSchieber);
        sidi = writtenText([&](TextFileWriter& w) { writeSavedGame(w, data); });
    }
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"other", "Hello {\n}\n"},
        {"no game block", "Jass {\n\tstartSeed 1\n\tfirstPlayer 0\n}\n"},
        {"first player 7", replaced("firstPlayer 2", "firstPlayer 7")},
        {"negative strikes", replaced("strikesTeam0 3", "strikesTeam0 -1")},
        {"bad seed", replaced("startSeed 12345", "startSeed abc")},
        {"broken game block", replaced("SchieberGame {", "SchieberGame [")},
        {"cut off", golden.substr(0, golden.size() / 2)},
        {"bad comment", replaced("roundNr 0", "roundNr x")},
        {"sidi", sidi},
    };
    TempDir dir("savedgame");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.str() + "/bad.jss";
        putFile(path, c.text);
        SavedGameData back;
        std::string error;
        EXPECT_FALSE(loadGameFile(path, back, error));
        EXPECT_FALSE(error.empty());
        // A refused file must leave no half-read game behind for the caller to pick up.
        EXPECT_FALSE(back.game);
        EXPECT_EQ(fileText(path), c.text);
        // The four names left out have their fault in a seat, a strike count, a seed or a comment;
        // what the peek returns for them is not fixed here. The match goes by name, so a renamed
        // case changes what is checked.
        if (std::string(c.name) != "first player 7" && std::string(c.name) != "negative strikes" &&
            std::string(c.name) != "bad seed" && std::string(c.name) != "bad comment") {
            EXPECT_EQ(peekSavedGameType(path), typeNone);
        }
    }
    SavedGameData back;
    std::string error;
    EXPECT_FALSE(loadGameFile(dir.str() + "/missing.jss", back, error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_EQ(peekSavedGameType(dir.str() + "/missing.jss"), typeNone);
}

// The peek finds the type at the first game block, reading only a Schieber block.
TEST(SavedGameFile, PeekStopsAtTheFirstGameBlock) {
    TempDir dir("savedgame");
    const std::string path = dir.str() + "/p.jss";
    // The block holds junk and has no closing brace, yet the type is found: for this kind the
    // header is enough.
    putFile(path, "Jass {\n\tDiffGame { this is not read\n");
    EXPECT_EQ(peekSavedGameType(path), typeDifferenzler);
    putFile(path, "Jass {\n\tMolotowGame {\n");
    EXPECT_EQ(peekSavedGameType(path), typeMolotow);
    // Here the header is not enough: a Schieber block that does not parse gives typeNone.
    putFile(path, "Jass {\n\tSchieberGame { broken\n");
    EXPECT_EQ(peekSavedGameType(path), typeNone);
    putFile(path, "NotJass {\n\tDiffGame {\n");
    EXPECT_EQ(peekSavedGameType(path), typeNone);
}

// The comments of a game: one per position; of several read from a file the first counts.
TEST(CommentList, OnePerPositionFirstCounts) {
    CommentList list;
    std::string out = "unchanged";
    EXPECT_FALSE(list.get(0, 0, out));
    EXPECT_EQ(out, "unchanged");
    list.set(0, 0, "a");
    list.set(0, 1, "b");
    list.set(0, 0, "c");
    ASSERT_EQ(list.all().size(), 2u);
    EXPECT_TRUE(list.get(0, 0, out));
    EXPECT_EQ(out, "c");

    const std::string text =
        "Comments {\n\tComment {\n\t\troundNr 3\n\t\ttrickNr 1\n\t\ttext \"first\"\n\t}\n"
        "\tComment {\n\t\troundNr 3\n\t\ttrickNr 1\n\t\ttext \"second\"\n\t}\n"
        "\tstray 5\n\tComment {\n\t\troundNr 4\n\t}\n}\n";
    CommentList read;
    EXPECT_TRUE(readBlock(text, "Comments", [&](TextFileReader& r) { return read.read(r); }));
    // Reading keeps both entries of the same position, so three are counted; it is get() that
    // settles on the first one. The stray key adds nothing.
    EXPECT_EQ(read.all().size(), 3u);
    EXPECT_TRUE(read.get(3, 1, out));
    EXPECT_EQ(out, "first");
    // A block cut short keeps what was read.
    CommentList cut;
    // The missing end is reported, but the comment begun is kept: roundNr is 2 from the text, and
    // trickNr, which was not reached, is -1.
    EXPECT_FALSE(readBlock("Comments {\n\tComment {\n\t\troundNr 2\n", "Comments",
                           [&](TextFileReader& r) { return cut.read(r); }));
    ASSERT_EQ(cut.all().size(), 1u);
    EXPECT_EQ(cut.all()[0].roundNr, 2);
    EXPECT_EQ(cut.all()[0].trickNr, -1);
}

// The limit counts bytes, and a character that would cross it is dropped whole. The euro sign has
// three bytes, so of two of them a limit of 5 keeps one. The four-byte character before z fits a
// limit of 4 exactly.
TEST(Utf8Cut, NeverSplitsACharacter) {
    EXPECT_EQ(cutUtf8("abc", 3), "abc");
    EXPECT_EQ(cutUtf8("abcd", 3), "abc");
    EXPECT_EQ(cutUtf8("a\xC3\xA4", 2), "a");
    EXPECT_EQ(cutUtf8("\xE2\x82\xAC\xE2\x82\xAC", 5), "\xE2\x82\xAC");
    EXPECT_EQ(cutUtf8("\xF0\x9F\x82\xA1z", 4), "\xF0\x9F\x82\xA1");
}

// "comments.txt" lines as a table of cases.
TEST(BrowserComments, ParsesLinesAsTheFileDefines) {
    using Map = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        std::string bytes;
        Map expected;
    };
    // A line is split at its first colon, so "12:30 Uhr: gut" keeps its own colons. The UTF-16
    // text contains zero bytes and therefore needs its length of 10 given. The literals are broken
    // after the byte marks because the letter a would otherwise be read as one more hex digit.
    const Case cases[] = {
        {"plain", "a.jss:one\nb.jss:two\n", {{"a.jss", "one"}, {"b.jss", "two"}}},
        {"trimmed", "  a.jss  :  spaced out \t\n", {{"a.jss", "spaced out"}}},
        {"no colon ignored", "nothing here\na.jss:x\n", {{"a.jss", "x"}}},
        {"first counts", "a.jss:first\na.jss:second\n", {{"a.jss", "first"}}},
        {"colon in comment", "a.jss:12:30 Uhr: gut\n", {{"a.jss", "12:30 Uhr: gut"}}},
        {"CR LF and CR", "a.jss:x\r\nb.jss:y\rc.jss:z", {{"a.jss", "x"}, {"b.jss", "y"}, {"c.jss", "z"}}},
        {"blank lines", "\n\na.jss:x\n\n", {{"a.jss", "x"}}},
        {"UTF-8 mark", "\xEF\xBB\xBF" "a.jss:\xC3\xA4", {{"a.jss", "\xC3\xA4"}}},
        {"UTF-16 LE mark", std::string("\xFF\xFE" "a\0:\0\xE4\0\n\0", 10), {{"a", "\xC3\xA4"}}},
        {"case kept", "A.jss:x\na.jss:y\n", {{"A.jss", "x"}, {"a.jss", "y"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Map out;
        browsercomments::parse(c.bytes, out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(BrowserComments, FormatWritesOneLinePerComment) {
    // An empty comment gets no line at all. Line feed, carriage return and the control byte become
    // one blank each, so the third text ends in two.
    const std::string text = browsercomments::format(
        {{"a.jss", "eins: zwei"}, {"b.jss", ""}, {"c.jss", "line\nbreak\r\x01"}});
    EXPECT_EQ(text, "a.jss:eins: zwei\nc.jss:line break  \n");
    std::vector<std::pair<std::string, std::string>> back;
    browsercomments::parse(text, back);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].second, "eins: zwei");
    // The two trailing blanks are gone because parse() trims the comment.
    EXPECT_EQ(back[1].second, "line break");
}

// A failing write keeps the old file and reports why; no temporary file is left.
TEST(AtomicWrite, FailureKeepsTheOldFile) {
    TempDir dir("atomic");
    const std::string path = dir.str() + "/x.jss";
    putFile(path, "old");
    std::string error;
    // The callback leaves a half-written temporary file and then reports failure. Its reason has
    // to reach the caller's error text, and the temporary file has to be removed, which the count
    // of one file below shows.
    EXPECT_FALSE(writeFileAtomic(
        path,
        [](const std::string& temp, std::string& why) {
            putFile(temp, "half");
            why = "injected";
            return false;
        },
        error));
    EXPECT_NE(error.find("injected"), std::string::npos);
    EXPECT_EQ(fileText(path), "old");
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++files;
    EXPECT_EQ(files, 1);

    EXPECT_TRUE(copyFileAtomic(path, dir.str() + "/copy.jss", error)) << error;
    EXPECT_EQ(fileText(dir.str() + "/copy.jss"), "old");
    EXPECT_FALSE(copyFileAtomic(dir.str() + "/missing", path, error));
    EXPECT_EQ(fileText(path), "old");

    // A folder in the way of the rename: the write fails, the folder stays.
    std::filesystem::create_directories(dir.path() / "busy.jss" / "inner");
    // A file cannot be renamed over a directory; inner shows that the folder keeps its contents.
    EXPECT_FALSE(saveGameFile(dir.str() + "/busy.jss", sampleData(playedGame(0, 1), typeSchieber), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "busy.jss" / "inner"));
    EXPECT_FALSE(saveGameFile(dir.str() + "/gone/x.jss", sampleData(playedGame(0, 1), typeSchieber), error));

    // Permission bits do not stop root, so this part runs for other users only. The checks inside
    // are EXPECTs, so the mode is set back even when one fails, and TempDir can then empty the
    // folder.
    if (::geteuid() != 0) {
        ::chmod(dir.str().c_str(), 0555);
        EXPECT_FALSE(saveGameFile(path, sampleData(playedGame(0, 1), typeSchieber), error));
        EXPECT_FALSE(error.empty());
        ::chmod(dir.str().c_str(), 0755);
        EXPECT_EQ(fileText(path), "old");
    }
}

// Names from a fixed clock: month 1..12, suffixes for names on disk or handed out.
TEST(SaveFileName, UniqueFromAFixedClock) {
    TempDir dir("names");
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 126 and 2 mean March 2026 and the name
    // has to contain 2026-03.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 3;
    std::set<std::string> issued;
    const std::string base = dir.str() + "/2026-03-05--09-07-03";
    EXPECT_EQ(uniqueSaveFileName(dir.str(), t, issued), base + ".jss");
    // No file has been written yet; the plain name is taken because the call before put it into
    // issued.
    EXPECT_EQ(uniqueSaveFileName(dir.str(), t, issued), base + "-2.jss");
    putFile(base + "-3.jss", "x");
    EXPECT_EQ(uniqueSaveFileName(dir.str(), t, issued), base + "-4.jss");
    // With an empty set the disk alone decides. The plain name and -3 exist as files, while -2 was
    // handed out but not written, so -2 is free.
    std::set<std::string> fresh;
    putFile(base + ".jss", "x");
    EXPECT_EQ(uniqueSaveFileName(dir.str(), t, fresh), base + "-2.jss");
}
