// Text tables: the file format and its encodings, the lookup, the formatter, and the project's
// tables against the registry of looked-up keys.
#include "JassResources.h"
#include "TextKeys.h"
#include "TextProvider.h"
#include "TextTable.h"
#include "WxTestBase.h"
#include "jsSuit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace {

using Table = std::map<std::string, std::string>;

// Returns a fresh table per call, so no entry from an earlier input can affect
// first-definition-wins or the whole-table comparisons.
Table parse(std::string_view bytes) {
    Table t;
    parseTextTable(bytes, t);
    return t;
}

// Binary mode passes byte order marks and CR LF through unchanged, which the decoder and line
// splitter depend on. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(TextTable, ParsesLines) {
    struct Case {
        const char* name;
        const char* text;
        Table expected;
    };
    // The comment marker counts only in column one: the indented "// Y=2" is trimmed and split
    // like any other line, giving the key "// Y". Only the first equals sign splits, so "TITLE = a
    // = b" keeps "a = b".
    const Case cases[] = {
        {"value keeps later equals", "TITLE = a = b\n", {{"TITLE", "a = b"}}},
        {"first definition wins", "K=1\nK=2\n", {{"K", "1"}}},
        {"comment only at line start", "// X=1\n  // Y=2\n", {{"// Y", "2"}}},
        {"line without equals ignored", "nothing here\nA=1", {{"A", "1"}}},
        {"empty key", " = v\n", {{"", "v"}}},
        {"trimmed both sides", "\t KEY \t=\t value \t\r\n", {{"KEY", "value"}}},
        {"CR LF, CR and LF endings", "A=1\r\nB=2\rC=3\nD=4", {{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}}},
        {"empty value", "E=\n", {{"E", ""}}},
        {"keys compared exactly", "k=1\nK=2\n", {{"k", "1"}, {"K", "2"}}},
        {"bar kept in the table", "L=a|b\n", {{"L", "a|b"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.text), c.expected) << c.name;
}

TEST(TextTable, DecodesEncodings) {
    using namespace std::string_literals;
    // One two-byte and one three-byte character: U+00E4 and U+20AC, stored as E4 00 AC 20 in
    // little-endian UTF-16.
    const std::string u = "K=\xC3\xA4\xE2\x82\xAC";  // K=ä€
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    // The s suffix keeps embedded zero bytes; a plain literal would end at the first one. Literals
    // are split where a following letter such as A would be read as part of the hex escape. The
    // UTF-32 LE mark FF FE 00 00 begins with the UTF-16 LE mark, so the longer one must be tested
    // first. The pair D83D DE00 gives 10000 + F400 + 200 = 1F600 in hex.
    const Case cases[] = {
        {"UTF-8 without mark", u, u},
        {"UTF-8 mark", "\xEF\xBB\xBF" + u, u},
        {"UTF-16 LE", "\xFF\xFE" "K\0=\0\xE4\0\xAC\x20"s, u},
        {"UTF-16 BE", "\xFE\xFF" "\0K\0=\0\xE4\x20\xAC"s, u},
        {"UTF-16 odd length drops the last byte", "\xFF\xFE" "K\0=\0\xE4\0\xAC\x20\x41"s, u},
        {"UTF-32 LE before UTF-16 LE", "\xFF\xFE\0\0" "K\0\0\0=\0\0\0\xE4\0\0\0\xAC\x20\0\0"s, u},
        {"UTF-32 BE", "\0\0\xFE\xFF" "\0\0\0K\0\0\0=\0\0\0\xE4\0\0\x20\xAC"s, u},
        {"invalid UTF-8 is ISO-8859-1", "K=\xE4\xC3", "K=\xC3\xA4\xC3\x83"},
        {"UTF-16 surrogate pair", "\xFF\xFE" "\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
        {"UTF-16 lone surrogate replaced", "\xFF\xFE" "\x3D\xD8" "A\0"s, "\xEF\xBF\xBD" "A"},
        {"broken UTF-8 after a mark replaced", "\xEF\xBB\xBF" "A\xFF", "A\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeText(c.bytes), c.expected) << c.name;
    // Decoding has to come before line splitting, since in UTF-16 the line feed and equals sign
    // each carry a zero byte.
    EXPECT_EQ(parse("\xFF\xFE" "A\0=\0\xFC\0\n\0B\0=\0x\0"s), (Table{{"A", "\xC3\xBC"}, {"B", "x"}}));
}

class TextLookup : public ::testing::Test {
protected:
    // Both objects are shared by the whole process and tests change the card type and single
    // texts, so table and card type are reset before each test.
    void SetUp() override {
        JassResources& r = JassResources::getInstance();
        r.mTexts = {{"TRUMP_D_1", "Eichle"}, {"TRUMP_F_1", "Egge"}, {"TRUMP_D_4", "Schälle"},
                    {"TRUMP_D_2", "Ro|se"}, {"RANK_D_0", "keine"}, {"RANK_D_9", "Ass"}, {"RANK_D_6", "Under"},
                    {"RANK_D_4", "Neun"}, {"LOG_STOECK", "Stöck"}, {"LOG_NUM_SUIT", "%i Blatt bis %s"},
                    {"FOUR_D_6", "Vier Under"}, {"FOUR_F_6", "Vier Buben"}, {"TWO", "a|b"},
                    {"PLAYER_IDLE", "%s wartet"}, {"LOG_CALLS", "%s weist %i"}, {"ANIMATION_SPEED", "%i%%"}};
        r.mCardType = 0;
    }
    TextProvider& tp = TextProvider::getInstance();
};

TEST_F(TextLookup, BuildsKeysForTheCardSet) {
    JassResources& r = JassResources::getInstance();
    // Suit numbers start at 0 and keys at 1, so suit 0 reads TRUMP_D_1. Card type 1 selects the F
    // keys, while 0 and 2 both use the D keys.
    EXPECT_EQ(tp.suitName(0), "Eichle");
    r.mCardType = 1;
    EXPECT_EQ(tp.suitName(0), "Egge");
    r.mCardType = 2;
    EXPECT_EQ(tp.suitName(0), "Eichle");
    r.mCardType = 0;
    // With nine cards per suit, 35 = 3 * 9 + 8: TRUMP_D_4 and RANK_D_9. Card -1 gives RANK_D_0
    // alone, with no suit.
    EXPECT_EQ(tp.cardName(35), wxString::FromUTF8("Schälle Ass"));
    EXPECT_EQ(tp.cardName(-1), "keine");
    // The bar becomes a line break in getText, whereas suitName below returns it unchanged.
    EXPECT_EQ(tp.getText("TWO"), "a\nb");
    EXPECT_EQ(tp.suitName(1), "Ro|se");
    EXPECT_EQ(tp.getText("XYZ"), "XYZ not found");
}

TEST_F(TextLookup, NamesWeis) {
    // The middle number picks the wording: 2 reads LOG_STOECK, 4 is the length of a row, and 0
    // means four of a kind, whose rank 5 reads FOUR_D_6. In the bottom-up row, card 8 - (4 - 1) =
    // 5 is named, which is RANK_D_6.
    EXPECT_EQ(tp.weisText(jsSuit{-1, 2, -1}, 0), wxString::FromUTF8("Stöck"));
    // A row of four from the Ace of the first suit: bottom-up names its lowest card.
    EXPECT_EQ(tp.weisText(jsSuit{8, 4, -1}, 5), "4 Blatt bis Eichle Under");
    EXPECT_EQ(tp.weisText(jsSuit{8, 4, -1}, 0), "4 Blatt bis Eichle Ass");
    EXPECT_EQ(tp.weisText(jsSuit{-1, 0, 5}, 0), "Vier Under");
    JassResources::getInstance().mCardType = 1;
    EXPECT_EQ(tp.weisText(jsSuit{-1, 0, 5}, 0), "Vier Buben");
}

TEST_F(TextLookup, FormatsOnlyMatchingValues) {
    JassResources& r = JassResources::getInstance();
    EXPECT_EQ(tp.format("PLAYER_IDLE", {"Vreni"}), "Vreni wartet");
    EXPECT_EQ(tp.format("LOG_CALLS", {"Ruedi", 50}), "Ruedi weist 50");
    EXPECT_EQ(tp.format("ANIMATION_SPEED", {7}), "7%");
    struct Case {
        const char* name;
        const char* value;
        const char* expected;
    };
    // LOG_CALLS takes a string, then a whole number. A template that differs in kind, count or
    // order is left unfilled, and the values are appended after spaces so that they still reach
    // the reader. %d counts as %i.
    const Case cases[] = {
        {"%d for %i", "%s zeigt %d", "Ruedi zeigt 50"},
        {"%s for %i", "%s weist %s", "%s weist %s Ruedi 50"},
        {"extra %s", "%s weist %i %s", "%s weist %i %s Ruedi 50"},
        {"missing placeholder", "%s weist", "%s weist Ruedi 50"},
        {"%n", "%s %n %i", "%s %n %i Ruedi 50"},
        {"lone % at the end", "%s weist %i %", "%s weist %i % Ruedi 50"},
        {"width flag", "%s weist %5i", "%s weist %5i Ruedi 50"},
        {"placeholders swapped", "%i weist %s", "%i weist %s Ruedi 50"},
    };
    for (const Case& c : cases) {
        r.mTexts["LOG_CALLS"] = c.value;
        EXPECT_EQ(tp.format("LOG_CALLS", {"Ruedi", 50}), c.expected) << c.name;
    }
    // Arguments that do not fit the key's registered placeholders.
    r.mTexts["LOG_CALLS"] = "%s weist %i";
    // Here the template fits the key but the values come in the wrong order, which leads to the
    // same fallback.
    EXPECT_EQ(tp.format("LOG_CALLS", {50, "Ruedi"}), "%s weist %i 50 Ruedi");
    // A missing key shows what it would have said.
    EXPECT_EQ(tp.format("PLAYER_DISCONNECTED", {"Vreni"}), "PLAYER_DISCONNECTED not found Vreni");
}

TEST(TextFormat, CapsCharactersNotBytes) {
    const std::string name(2000, 'x');
    // The limit covers the filled result, not just the template: 2000 letters plus "!" are cut to
    // 1023.
    EXPECT_EQ(fillText("%s!", "s", {TextArg(name.c_str())}, 1023).size(), 1023u);
    // Each character takes two bytes, so a limit of 2 leaves four bytes; counting bytes would keep
    // only one character.
    EXPECT_EQ(fillText("\xC3\xA4\xC3\xA4\xC3\xA4", "", {}, 2), "\xC3\xA4\xC3\xA4");
    EXPECT_EQ(fillText("ab", "", {}, TextProvider::noLimit), "ab");
}

// The project's tables: every registered key, not empty, placeholders exactly as registered, and
// no key that nothing looks up.
TEST(TextTables, HoldEveryRegisteredKey) {
    const std::filesystem::path source = JASS_RSRC_SOURCE;
    const std::filesystem::path built = JASS_RSRC_DIR;
    // german.txt is read from the build's resource directory, so that must be populated before
    // this test runs.
    const std::pair<const char*, std::filesystem::path> tables[] = {
        {"german.utf", source / "texts/german.utf"},
        {"english.txt", source / "texts/english.txt"},
        {"german.txt", built / "texts/german.txt"},
    };
    for (const auto& [name, path] : tables) {
        // Stops the whole test, because readFile would turn a missing file into an empty table and
        // report every key as lacking.
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const Table t = parse(readFile(path));
        for (const TextKey& k : textKeys()) {
            const auto it = t.find(std::string(k.key));
            if (it == t.end()) {
                ADD_FAILURE() << name << " lacks " << k.key;
                continue;
            }
            EXPECT_FALSE(it->second.empty()) << name << " " << k.key;
            std::string found;
            EXPECT_TRUE(textPlaceholders(it->second, found)) << name << " " << k.key;
            EXPECT_EQ(found, k.placeholders) << name << " " << k.key;
        }
        // The reverse check: an entry that is not registered fails too, so table and registry must
        // change together.
        for (const auto& [key, value] : t) EXPECT_NE(findTextKey(key), nullptr) << name << " unknown key " << key;
    }
    // german.txt is german.utf in ISO-8859-1, so the two never drift.
    const std::string latin1 = readFile(built / "texts/german.txt");
    // Guards the comparison below: if the bytes were valid UTF-8, the ISO-8859-1 fallback would
    // not be exercised.
    EXPECT_FALSE(isValidUtf8(latin1));
    EXPECT_EQ(parse(latin1), parse(readFile(source / "texts/german.utf")));
}

// Every literal key handed to a lookup in the sources is registered.
TEST(TextTables, SourcesLookUpOnlyRegisteredKeys) {
    // The raw string needs its re delimiter because the pattern itself contains a parenthesis
    // followed by a quote. Only a literal directly after the opening parenthesis matches, so a key
    // prefix written there is checked as if it were a whole key.
    const std::regex lookup(R"re(\b(?:getText|format)\s*\(\s*"([A-Za-z0-9_]+)")re");
    // Counts matches because absent directories are skipped silently; with a wrong root the test
    // would otherwise pass without checking anything.
    int found = 0;
    for (const char* dir : {"JassCommon", "JassClient", "SchieberBase", "SchieberComputerPlayer", "DiffBase",
                            "MoBase", "JassRenderer", "tools"}) {
        const std::filesystem::path root = std::filesystem::path(JASS_SOURCE_DIR) / dir;
        if (!std::filesystem::exists(root)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            // Must stay a named variable: the regex iterator and its matches point into this
            // string.
            const std::string text = readFile(entry.path());
            for (std::sregex_iterator m(text.begin(), text.end(), lookup), end; m != end; ++m) {
                ++found;
                EXPECT_NE(findTextKey((*m)[1].str()), nullptr) << entry.path() << ": " << (*m)[1].str();
            }
        }
    }
    // The scan sees the lookups of the text provider itself.
    EXPECT_GE(found, 2);
}

}  // namespace
