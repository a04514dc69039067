/*
 * Pins down how a jsRules record is filled by its presets, written as a "Rules {" text block, read
 * back and checked. Most expectations sit in tables whose cases change a record through a function
 * pointer before the loop compares the outcome. scrambled() supplies values no preset produces, so
 * a field that init or read leaves untouched shows up as a difference. Reading and checking are
 * separate steps: read stores out-of-range numbers, and validateAndNormalise then accepts or
 * rejects them and clears the target of a Coiffeur game.
 */
#include <gtest/gtest.h>

#include <string>

#include "BlockText.h"
#include "jsRules.h"

namespace {

// Uses the non-fatal EXPECT macros, so one run reports each differing field, with the index for
// array entries. A field added to jsRules has to be added here, in sameRules and in scrambled, or
// a difference in it goes unnoticed.
void expectSameRules(const jsRules& a, const jsRules& b) {
    EXPECT_EQ(a.winPoints, b.winPoints);
    EXPECT_EQ(a.numRounds, b.numRounds);
    for (int i = 0; i < jsNumTrumpKinds; i++) EXPECT_EQ(a.trumpFactor[i], b.trumpFactor[i]) << i;
    EXPECT_EQ(a.velmora, b.velmora);
    EXPECT_EQ(a.valueOfSuitStoeck, b.valueOfSuitStoeck);
    for (int i = 0; i < 10; i++) EXPECT_EQ(a.valueOfSuitRow[i], b.valueOfSuitRow[i]) << i;
    for (int i = 0; i < 9; i++) EXPECT_EQ(a.valueOfSuitEquals[i], b.valueOfSuitEquals[i]) << i;
    EXPECT_EQ(a.lastTrickBonus, b.lastTrickBonus);
    EXPECT_EQ(a.matchBonus, b.matchBonus);
    EXPECT_EQ(a.skipLastRound, b.skipLastRound);
    EXPECT_EQ(a.gameType, b.gameType);
}

// Compares the same fields as expectSameRules but returns one bool and records no failure itself,
// for callers that only need to know whether a record changed.
bool sameRules(const jsRules& a, const jsRules& b) {
    // The arrays are compared entry by entry, because == on two array members would compare their
    // addresses and be false for any two separate records.
    auto same = [](const int* x, const int* y, int n) {
        for (int i = 0; i < n; i++)
            if (x[i] != y[i]) return false;
        return true;
    };
    return a.winPoints == b.winPoints && a.numRounds == b.numRounds &&
           same(a.trumpFactor, b.trumpFactor, jsNumTrumpKinds) && a.velmora == b.velmora &&
           a.valueOfSuitStoeck == b.valueOfSuitStoeck &&
           same(a.valueOfSuitRow, b.valueOfSuitRow, 10) &&
           same(a.valueOfSuitEquals, b.valueOfSuitEquals, 9) &&
           a.lastTrickBonus == b.lastTrickBonus && a.matchBonus == b.matchBonus &&
           a.skipLastRound == b.skipLastRound && a.gameType == b.gameType;
}

using Preset = void (jsRules::*)();

// Holds only what differs between the presets. Values they share, such as numRounds 0, velmora
// true and lastTrickBonus 5, are written directly into the EveryField test.
struct PresetCase {
    const char* name;
    Preset init;
    int winPoints;
    // An empty {} in the table zero-fills the array, which is how the two Coiffeur rows say that
    // no trump kind has a factor.
    int factors[jsNumTrumpKinds];
    // Selects between two outcomes for Stöck and the equals values: true expects 20 and the shared
    // equals table, false expects 0 in all of them.
    bool weis;
    int rows[10];
    int matchBonus;
    int gameType;
};

// clang-format off
const PresetCase presets[] = {
    {"Schieber", &jsRules::init, 2500, {1, 1, 2, 2, 3, 3, 0, 0, 0, 0},
     true, {0, 0, 0, 20, 50, 100, 150, 200, 250, 300}, 100, jsGameTypeSchieber},
    {"Coiffeur8", &jsRules::initCoiffeur8, 0, {}, false, {}, 0, jsGameTypeCoiffeur8},
    {"Coiffeur10", &jsRules::initCoiffeur10, 0, {}, false, {}, 0, jsGameTypeCoiffeur10},
    {"Sidi", &jsRules::initSidi, 2000, {1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
     true, {0, 0, 0, 20, 50, 100, 150, 200, 250, 300}, 100, jsGameTypeSidi},
    {"SchieberVariant", &jsRules::initSchieberVariant, 1000, {1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
     true, {0, 0, 0, 20, 50, 100, 120, 140, 160, 180}, 100, jsGameTypeSchieberVariant},
};
// clang-format on

// Starts from a record with every field off the presets.
jsRules scrambled() {
    jsRules r;
    r.winPoints = -7;
    r.numRounds = -7;
    for (int& f : r.trumpFactor) f = -7;
    // The two bools cannot hold an impossible value like -7, so they get the opposite of what the
    // presets set: velmora false here and skipLastRound true below.
    r.velmora = false;
    r.valueOfSuitStoeck = -7;
    for (int& v : r.valueOfSuitRow) v = -7;
    for (int& v : r.valueOfSuitEquals) v = -7;
    r.lastTrickBonus = -7;
    r.matchBonus = -7;
    r.skipLastRound = true;
    r.gameType = -7;
    return r;
}

TEST(RulesPresets, EveryField) {
    // Shared by the presets with weis set: index 3 is worth 150, index 5 is worth 200 and the
    // other seven 100.
    const int equals[9] = {100, 100, 100, 150, 100, 200, 100, 100, 100};
    for (const PresetCase& c : presets) {
        SCOPED_TRACE(c.name);
        // A new scrambled record per case keeps one preset's values from hiding a field that the
        // next preset forgets to set.
        jsRules r = scrambled();
        (r.*c.init)();
        EXPECT_EQ(r.winPoints, c.winPoints);
        EXPECT_EQ(r.numRounds, 0);
        for (int i = 0; i < jsNumTrumpKinds; i++) EXPECT_EQ(r.trumpFactor[i], c.factors[i]) << i;
        EXPECT_TRUE(r.velmora);
        EXPECT_EQ(r.valueOfSuitStoeck, c.weis ? 20 : 0);
        for (int i = 0; i < 10; i++) EXPECT_EQ(r.valueOfSuitRow[i], c.rows[i]) << i;
        for (int i = 0; i < 9; i++) EXPECT_EQ(r.valueOfSuitEquals[i], c.weis ? equals[i] : 0);
        EXPECT_EQ(r.lastTrickBonus, 5);
        EXPECT_EQ(r.matchBonus, c.matchBonus);
        EXPECT_FALSE(r.skipLastRound);
        EXPECT_EQ(r.gameType, c.gameType);
    }
    // The constructor has to give the same record as init(), since other tests here use a plain
    // jsRules as the Schieber preset.
    jsRules constructed;
    jsRules schieber = scrambled();
    schieber.init();
    expectSameRules(constructed, schieber);
}

// The predicates depend on gameType alone here, as the other fields stay at their defaults. They
// are not exclusive: type 4 counts as Schieber and as the variant, while types 1 and 2 are both
// Coiffeur.
TEST(RulesPresets, Predicates) {
    struct Case {
        int gameType;
        bool schieber, coiffeur, sidi, variant;
    };
    // clang-format off
    const Case cases[] = {
        {0, true, false, false, false}, {1, false, true, false, false},
        {2, false, true, false, false}, {3, false, false, true, false},
        {4, true, false, false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameType);
        jsRules r;
        r.gameType = c.gameType;
        EXPECT_EQ(r.isSchieber(), c.schieber);
        EXPECT_EQ(r.isCoiffeur(), c.coiffeur);
        EXPECT_EQ(r.isSidi(), c.sidi);
        EXPECT_EQ(r.isSchieberVariant(), c.variant);
    }
    // The same record goes from one Coiffeur preset to the other, so the count has to follow the
    // current gameType: 8 first, then 10.
    jsRules r;
    r.initCoiffeur8();
    EXPECT_EQ(r.coiffeurVariants(), 8);
    r.initCoiffeur10();
    EXPECT_EQ(r.coiffeurVariants(), 10);
}

// Asking for the number of variants is allowed only for a Coiffeur game; for the other presets the
// process must die.
TEST(RulesPresetsDeathTest, CoiffeurVariantsOfOtherGames) {
    for (Preset init : {&jsRules::init, &jsRules::initSidi, &jsRules::initSchieberVariant}) {
        jsRules r;
        (r.*init)();
        // The call runs in a child process, so the loop survives it. The child's error output has
        // to contain "isCoiffeur", which rules out a crash for some other reason.
        EXPECT_DEATH(r.coiffeurVariants(), "isCoiffeur");
    }
}

// ---- "Rules {" block ----

TEST(RulesRecord, LayoutOfTheDefault) {
    // Being const, the record also shows that write() does not need to modify it.
    const jsRules r;
    // Compares the exact text: a blank line before the block, keys one tab deeper than the braces,
    // lists in angle brackets without spaces, and bools as words. Reordering the keys or changing
    // the indentation breaks this test even if reading still works.
    EXPECT_EQ(writtenText([&](TextFileWriter& w) { r.write(w, 0); }),
              "\nRules {\n"
              "\twinPoints 2500\n"
              "\tnumRounds 0\n"
              "\ttrumpFactor <1,1,2,2,3,3,0,0,0,0>\n"
              "\tvelmora true\n"
              "\tvalueOfSuitStoeck 20\n"
              "\tvalueOfSuitRow <0,0,0,20,50,100,150,200,250,300>\n"
              "\tvalueOfSuitEquals <100,100,100,150,100,200,100,100,100>\n"
              "\tlastTrickBonus 5\n"
              "\tmatchBonus 100\n"
              "\tskipLastRound false\n"
              "\tgameType 0\n"
              "}\n");
}

TEST(RulesRecord, PresetsRoundTrip) {
    for (const PresetCase& c : presets) {
        SCOPED_TRACE(c.name);
        jsRules r;
        (r.*c.init)();
        // Writing at level 2 gives a deeper indentation than the layout test, which the reader has
        // to accept just the same.
        BlockText block(writtenText([&](TextFileWriter& w) { r.write(w, 2); }), "Rules");
        // Starting from scrambled() means that a field missing from the text or skipped by read
        // cannot match by accident.
        jsRules back = scrambled();
        ASSERT_TRUE(back.read(block.reader));
        expectSameRules(back, r);
    }
    // Every field off the defaults survives too.
    jsRules odd;
    odd.initSidi();
    odd.winPoints = 1234;
    odd.numRounds = 17;
    // The presets leave the last factor at 0, so a 7 here shows whether the list is written and
    // read to its full length of ten.
    odd.trumpFactor[9] = 7;
    odd.velmora = false;
    odd.valueOfSuitEquals[2] = 33;
    // Zero has to be stored as a real value. If it were dropped as empty, the default of 5 would
    // come back instead.
    odd.lastTrickBonus = 0;
    odd.matchBonus = 250;
    odd.skipLastRound = true;
    BlockText block(writtenText([&](TextFileWriter& w) { odd.write(w, 0); }), "Rules");
    jsRules back;
    ASSERT_TRUE(back.read(block.reader));
    expectSameRules(back, odd);
}

TEST(RulesRecord, ReadCases) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        // Lambdas without captures convert to this plain function pointer, which lets the cases
        // stay a simple array.
        void (*expect)(jsRules&); // changes the Schieber preset into the expected record
    };
    // clang-format off
    const Case cases[] = {
        {"only a gameType", "Rules {\ngameType 1\n}\n", true, [](jsRules& r) { r.gameType = 1; }},
        {"short trumpFactor list, later entries still read",
         "Rules {\ntrumpFactor <4,5,6>\nmatchBonus 50\n}\n", true,
         [](jsRules& r) {
             // Only three entries are given, so indices 3 to 9 keep the preset's 2, 3, 3, 0, 0, 0,
             // 0, and the list becomes 4, 5, 6, 2, 3, 3, 0 and so on.
             r.trumpFactor[0] = 4;
             r.trumpFactor[1] = 5;
             r.trumpFactor[2] = 6;
             r.matchBonus = 50;
         }},
        {"gameType that does not convert", "Rules {\ngameType x\n}\n", true, [](jsRules&) {}},
        {"bool that does not convert", "Rules {\nvelmora yes\nskipLastRound TRUE\n}\n", true,
         [](jsRules& r) { r.skipLastRound = true; }},
        {"keys in any case and order, unknown keys skipped",
         "RULES{ GAMETYPE 3 foo 9 winpoints 1500 NumRounds 4 VELMORA false }\n", true,
         [](jsRules& r) {
             r.gameType = 3;
             r.winPoints = 1500;
             r.numRounds = 4;
             r.velmora = false;
         }},
        {"values are read unchecked", "Rules {\ngameType 9\nwinPoints -5\n}\n", true,
         [](jsRules& r) {
             // Type 9 lies outside the valid range 0 to 4 and the target is negative, yet read
             // succeeds; rejecting them is left to validateAndNormalise.
             r.gameType = 9;
             r.winPoints = -5;
         }},
        {"no brace", "Rules\ngameType 1\n}\n", false, [](jsRules&) {}},
        {"ends with the file", "Rules {\ngameType 1\n", false, [](jsRules& r) { r.gameType = 1; }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockText block(c.text, "Rules");
        jsRules r;
        // Values of an earlier game must not survive, even when the read fails: without a brace
        // the result is false and the record is the Schieber preset. If the text ends early the
        // result is also false, but gameType 1 has already been stored.
        r.initCoiffeur10(); // the read starts from the Schieber preset
        EXPECT_EQ(r.read(block.reader), c.ok);
        jsRules expected;
        c.expect(expected);
        expectSameRules(r, expected);
    }

    // Setting gameType in the text is enough to make it a Coiffeur game for coiffeurVariants(),
    // although the other fields still hold Schieber values.
    BlockText block("Rules {\ngameType 1\n}\n", "Rules");
    jsRules r;
    ASSERT_TRUE(r.read(block.reader));
    EXPECT_EQ(r.coiffeurVariants(), 8);
}

// ---- validate ----

TEST(RulesValidate, MaxWinPoints) {
    // The bound is 100 rounds times the points of a round times the smallest non-zero factor,
    // halved. By default that is 100 * 157 * 1 / 2 = 7850; without the last-trick bonus of 5 a
    // round has 152 points, giving 7600.
    struct Case {
        const char* name;
        void (*change)(jsRules&);
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        {"Schieber: 100 rounds of 157 halved", [](jsRules&) {}, 7850},
        {"no last-trick bonus", [](jsRules& r) { r.lastTrickBonus = 0; }, 7600},
        {"smallest allowed factor 2",
         [](jsRules& r) {r.trumpFactor[0] = 0; r.trumpFactor[1] = 0;}, 15700},
        {"Slalom allowed at factor 1 among factors 3",
         [](jsRules& r) {for (int& f : r.trumpFactor) f = 3; r.trumpFactor[6] = 1;}, 7850},
        {"no factor at all", [](jsRules& r) { r.initCoiffeur8(); }, 0},
        {"huge bonus and factors do not overflow",
         [](jsRules& r) {
             // The product far exceeds an int, and the expected result is the largest int rather
             // than a wrapped, possibly negative number.
             for (int& f : r.trumpFactor) f = 100;
             r.lastTrickBonus = 2000000000;
         },
         2147483647},
        {"largest bonus and factors",
         [](jsRules& r) {
             // The expected 3260000 is 50 * (152 + maxBonus) * maxTrumpFactor, so changing either
             // constant means recalculating it.
             for (int& f : r.trumpFactor) f = jsRules::maxTrumpFactor;
             r.lastTrickBonus = jsRules::maxBonus;
         },
         3260000},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jsRules r;
        c.change(r);
        EXPECT_EQ(r.maxWinPoints(), c.expected);
    }
}

// Limits are inclusive, and the cases come in pairs on both sides of them. Factors, Weis values
// and bonuses are checked for Coiffeur too, but its target and rounds are not. Other games need a
// factor and either a target up to maxWinPoints() or, with winPoints 0, between 1 and 100 rounds.
TEST(RulesValidate, Table) {
    struct Case {
        const char* name;
        void (*change)(jsRules&);
        bool valid;
    };
    // clang-format off
    const Case cases[] = {
        {"Schieber preset", [](jsRules&) {}, true},
        {"Coiffeur8 preset", [](jsRules& r) { r.initCoiffeur8(); }, true},
        {"Coiffeur10 preset", [](jsRules& r) { r.initCoiffeur10(); }, true},
        {"Sidi preset", [](jsRules& r) { r.initSidi(); }, true},
        {"SchieberVariant preset", [](jsRules& r) { r.initSchieberVariant(); }, true},
        {"gameType -1", [](jsRules& r) { r.gameType = -1; }, false},
        {"gameType 5", [](jsRules& r) { r.gameType = 5; }, false},
        {"negative factor", [](jsRules& r) { r.trumpFactor[3] = -1; }, false},
        {"factor at the limit",
         [](jsRules& r) { r.trumpFactor[9] = jsRules::maxTrumpFactor; }, true},
        {"factor above the limit",
         [](jsRules& r) { r.trumpFactor[9] = jsRules::maxTrumpFactor + 1; }, false},
        {"Schieber without a factor", [](jsRules& r) {for (int& f : r.trumpFactor) f = 0;}, false},
        {"Sidi without a factor",
         [](jsRules& r) {r.initSidi(); for (int& f : r.trumpFactor) f = 0;}, false},
        {"Coiffeur with a negative factor",
         [](jsRules& r) {r.initCoiffeur8(); r.trumpFactor[0] = -1;}, false},
        {"negative Stöck", [](jsRules& r) { r.valueOfSuitStoeck = -1; }, false},
        {"negative row value", [](jsRules& r) { r.valueOfSuitRow[9] = -20; }, false},
        {"negative four value", [](jsRules& r) { r.valueOfSuitEquals[0] = -1; }, false},
        {"Weis value at the limit",
         [](jsRules& r) { r.valueOfSuitEquals[5] = jsRules::maxSuitValue; }, true},
        {"Weis value above the limit",
         [](jsRules& r) { r.valueOfSuitRow[3] = jsRules::maxSuitValue + 1; }, false},
        {"Coiffeur with a negative Weis value",
         [](jsRules& r) {r.initCoiffeur10(); r.valueOfSuitStoeck = -20;}, false},
        {"negative last-trick bonus", [](jsRules& r) { r.lastTrickBonus = -5; }, false},
        {"negative match bonus", [](jsRules& r) { r.matchBonus = -100; }, false},
        {"no bonuses", [](jsRules& r) { r.lastTrickBonus = r.matchBonus = 0; }, true},
        {"bonuses at the limit",
         [](jsRules& r) { r.lastTrickBonus = r.matchBonus = jsRules::maxBonus; }, true},
        {"last-trick bonus above the limit",
         [](jsRules& r) { r.lastTrickBonus = jsRules::maxBonus + 1; }, false},
        {"match bonus above the limit",
         [](jsRules& r) { r.matchBonus = jsRules::maxBonus + 1; }, false},
        {"bonus near 2^31", [](jsRules& r) { r.matchBonus = 2147483000; }, false},
        {"Coiffeur with a bonus above the limit",
         [](jsRules& r) {r.initCoiffeur8(); r.lastTrickBonus = jsRules::maxBonus + 1;}, false},
        {"negative winPoints", [](jsRules& r) { r.winPoints = -1; }, false},
        {"winPoints at the bound", [](jsRules& r) { r.winPoints = r.maxWinPoints(); }, true},
        {"winPoints above the bound",
         [](jsRules& r) { r.winPoints = r.maxWinPoints() + 1; }, false},
        {"rounds: 0 rounds", [](jsRules& r) { r.winPoints = 0; }, false},
        {"rounds: 1 round", [](jsRules& r) {r.winPoints = 0; r.numRounds = 1;}, true},
        {"rounds: 100 rounds", [](jsRules& r) {r.winPoints = 0; r.numRounds = jsMaxRounds;}, true},
        {"rounds: 101 rounds",
         [](jsRules& r) {r.winPoints = 0; r.numRounds = jsMaxRounds + 1;}, false},
        {"numRounds ignored with a target", [](jsRules& r) { r.numRounds = -3; }, true},
        {"Coiffeur ignores its target and rounds",
         [](jsRules& r) {r.initCoiffeur8(); r.winPoints = 999999; r.numRounds = -3;}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jsRules r;
        c.change(r);
        // Copied after the case's change and before validating, since validateAndNormalise may
        // modify the record it checks.
        const jsRules before = r;
        EXPECT_EQ(r.validateAndNormalise(), c.valid);
        // Only an accepted Coiffeur game is normalised: a target of 999999, for example, becomes 0
        // instead of causing a rejection.
        if (c.valid && r.isCoiffeur()) {
            EXPECT_EQ(r.winPoints, 0);
        } else {
            // A failed validate and a non-Coiffeur game change nothing.
            EXPECT_TRUE(sameRules(r, before));
        }
    }
}

TEST(RulesValidate, AfterReading) {
    BlockText block("Rules {\ngameType 1\n}\n", "Rules");
    jsRules r;
    ASSERT_TRUE(r.read(block.reader));
    EXPECT_EQ(r.winPoints, 2500); // the read itself keeps what it found
    EXPECT_TRUE(r.validateAndNormalise());
    EXPECT_EQ(r.winPoints, 0);

    // The same record is read into again. As read resets it first, the Coiffeur type from the
    // block above is gone, and the -1 in the last factor is what fails the check.
    BlockText bad("Rules {\ntrumpFactor <1,1,1,1,1,1,1,1,1,-1>\n}\n", "Rules");
    ASSERT_TRUE(r.read(bad.reader));
    EXPECT_FALSE(r.validateAndNormalise());
}

} // namespace
