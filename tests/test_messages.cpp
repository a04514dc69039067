/*
 * Checks that cloning a message gives an independent object of the same class with equal fields,
 * and that diffRules and MoRules survive being written as a text block and read back. The clone
 * tests rest on three switches over the message type: makeMessage builds a sample, sameFields
 * compares, scramble alters the source. A type with fields needs a case in each, since sameFields
 * calls two messages of a type it does not list equal. The block tests share a fixture that reads
 * from a temporary file or straight from a string, and they expect a rejected block to leave the
 * record untouched.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

#include <unistd.h>

#include "DiffMessage.h"
#include "MoMessage.h"
#include "MoRules.h"
#include "TextFileReader.h"
#include "TextFileWriter.h"
#include "diffRules.h"

namespace {

// ---- field comparison -------------------------------------------------------

bool sameSuitRules(const SuitRules& a, const SuitRules& b) {
    // Covers all ten row values, including the last one, which the text block leaves out. The
    // round-trip test for MoRules has to allow for that.
    if (a.valueOfSuitStoeck != b.valueOfSuitStoeck) return false;
    for (int i = 0; i < 10; i++)
        if (a.valueOfSuitRow[i] != b.valueOfSuitRow[i]) return false;
    for (int i = 0; i < 9; i++)
        if (a.valueOfSuitEquals[i] != b.valueOfSuitEquals[i]) return false;
    return true;
}

bool sameRules(const jsRules& a, const jsRules& b) {
    // The suit values are compared through the common base SuitRules, which jsRules and MoRules
    // share.
    for (int i = 0; i < jsNumTrumpKinds; i++)
        if (a.trumpFactor[i] != b.trumpFactor[i]) return false;
    return sameSuitRules(a, b) && a.winPoints == b.winPoints && a.numRounds == b.numRounds &&
           a.velmora == b.velmora && a.lastTrickBonus == b.lastTrickBonus &&
           a.matchBonus == b.matchBonus && a.skipLastRound == b.skipLastRound &&
           a.gameType == b.gameType;
}

bool sameRules(const diffRules& a, const diffRules& b) {
    // The seat order is compared as well, although it follows from the number of players; this is
    // how a stale order after reading comes to light.
    for (int p = 0; p < jsNumPlayers; p++)
        if (a.prev[p] != b.prev[p] || a.next[p] != b.next[p]) return false;
    return a.numPlayers == b.numPlayers && a.bonus == b.bonus &&
           a.bonusNullTrick == b.bonusNullTrick && a.openCalls == b.openCalls &&
           a.callBonus == b.callBonus && a.numRounds == b.numRounds;
}

bool sameRules(const MoRules& a, const MoRules& b) {
    return sameSuitRules(a, b) && a.numRounds == b.numRounds;
}

bool sameHand(const jsHand& a, const jsHand& b) {
    // Slot by slot, so the same cards in another order count as different: a copy has to keep the
    // order too.
    for (int i = 0; i < jsHandSlots; i++)
        if (a.cards[i] != b.cards[i]) return false;
    return true;
}

bool sameSuits(const jsSuits& a, const jsSuits& b) {
    // Only the entries up to numSuits count; what lies behind them in the array is left over and
    // may differ.
    if (a.numSuits != b.numSuits) return false;
    for (int i = 0; i < a.numSuits; i++)
        if (!(a.suits[i] == b.suits[i])) return false;
    return true;
}

// Every field of two messages of the same type.
bool sameFields(const SchieberMessage& a, const SchieberMessage& b) {
    // Comes first because each case below casts both messages to the class that belongs to the
    // type of a.
    if (a.type != b.type) return false;
    switch (a.type) {
    case notifyNewGame: {
        auto &x = as<SchieberMessageNotifyNewGame>(a), &y = as<SchieberMessageNotifyNewGame>(b);
        return x.firstPlayer == y.firstPlayer && sameRules(x.rules, y.rules);
    }
    case notifyDeal: {
        auto &x = as<SchieberMessageNotifyDeal>(a), &y = as<SchieberMessageNotifyDeal>(b);
        return x.player == y.player && sameHand(x.hand, y.hand);
    }
    case notifyTrump: {
        auto &x = as<SchieberMessageNotifyTrump>(a), &y = as<SchieberMessageNotifyTrump>(b);
        return x.player == y.player && x.trump == y.trump && x.variant == y.variant &&
               x.points == y.points;
    }
    case notifyShift:
        return as<SchieberMessageNotifyShift>(a).player == as<SchieberMessageNotifyShift>(b).player;
    case notifyCard: {
        auto &x = as<SchieberMessageNotifyCard>(a), &y = as<SchieberMessageNotifyCard>(b);
        return x.player == y.player && x.card == y.card;
    }
    case notifySuitValue: {
        auto &x = as<SchieberMessageNotifySuitValue>(a), &y = as<SchieberMessageNotifySuitValue>(b);
        return x.player == y.player && x.value == y.value;
    }
    case notifySuits: {
        auto &x = as<SchieberMessageNotifySuits>(a), &y = as<SchieberMessageNotifySuits>(b);
        return x.player == y.player && sameSuits(x.suits, y.suits);
    }
    case notifyEndRound:
        return as<SchieberMessageNotifyEndRound>(a).matchTeam ==
               as<SchieberMessageNotifyEndRound>(b).matchTeam;
    case notifyWin:
        return as<SchieberMessageNotifyWin>(a).team == as<SchieberMessageNotifyWin>(b).team;
    case notifyDiffNewGame: {
        auto& x = as<SchieberMessageNotifyDiffNewGame>(a);
        auto& y = as<SchieberMessageNotifyDiffNewGame>(b);
        return x.firstPlayer == y.firstPlayer && sameRules(x.rules, y.rules);
    }
    case notifyDiffDeal: {
        auto &x = as<SchieberMessageNotifyDiffDeal>(a), &y = as<SchieberMessageNotifyDiffDeal>(b);
        return x.player == y.player && sameHand(x.hand, y.hand) && x.trump == y.trump;
    }
    case notifyCall: {
        auto &x = as<SchieberMessageNotifyCall>(a), &y = as<SchieberMessageNotifyCall>(b);
        return x.player == y.player && x.call == y.call;
    }
    case notifyDiffEndRound: {
        auto& x = as<SchieberMessageNotifyDiffEndRound>(a);
        auto& y = as<SchieberMessageNotifyDiffEndRound>(b);
        for (int p = 0; p < jsNumPlayers; p++)
            if (x.call[p] != y.call[p] || x.diff[p] != y.diff[p]) return false;
        return true;
    }
    case notifyMoNewGame: {
        auto &x = as<SchieberMessageNotifyMoNewGame>(a), &y = as<SchieberMessageNotifyMoNewGame>(b);
        return x.firstPlayer == y.firstPlayer && sameRules(x.rules, y.rules);
    }
    default: // the kinds without fields
        return true;
    }
}

// ---- message samples ----------------------------------------------------------

jsHand sampleHand() {
    // Nine different cards, 1, 5, 9 and so on up to 33. The hand is cleared first so that slots
    // beyond the ninth hold no card.
    jsHand h;
    h.clear();
    for (int i = 0; i < 9; i++) h.cards[i] = 4 * i + 1;
    return h;
}

jsSuits sampleSuits() {
    // Mixes both forms of entry: rows given by a card and a length, and a group of equals given by
    // a rank alone, with no card.
    jsSuits s;
    s.add({jsCardOf(0, jsAce), 3, jsNoRank});
    s.add({jsCardOf(1, jsTen), 5, jsNoRank});
    s.add({jsNoCard, 0, jsUnder});
    s.add({jsCardOf(0, jsKing), 2, jsNoRank}); // the Stöck entry
    return s;
}

// Builds the same sample on each call, so a second call gives the expected value after the first
// object has been changed or freed. The fields mostly differ from their defaults; a copy that was
// only default-constructed would not pass.
std::unique_ptr<SchieberMessage> makeMessage(SchieberMessageType type) {
    switch (type) {
    case notifyNewGame: {
        jsRules r;
        // Starts from a named set of rules and then changes single values, so that a copy which
        // merely runs the same initialisation is noticed.
        r.initSidi();
        r.numRounds = 7;
        r.skipLastRound = true;
        r.valueOfSuitRow[9] = 333;
        return std::make_unique<SchieberMessageNotifyNewGame>(2, r);
    }
    case notifyNewRound:
        return std::make_unique<SchieberMessageNotifyNewRound>();
    case notifyDeal:
        return std::make_unique<SchieberMessageNotifyDeal>(3, sampleHand());
    case requestTrump:
        return std::make_unique<SchieberMessageRequestTrump>();
    case notifyTrump:
        return std::make_unique<SchieberMessageNotifyTrump>(1, 7, 6, 120);
    case notifyShift:
        return std::make_unique<SchieberMessageNotifyShift>(2);
    case requestCard:
        return std::make_unique<SchieberMessageRequestCard>();
    case notifyCard:
        return std::make_unique<SchieberMessageNotifyCard>(3, 35);
    case requestSuits:
        return std::make_unique<SchieberMessageRequestSuits>();
    case notifySuitValue:
        return std::make_unique<SchieberMessageNotifySuitValue>(1, 150);
    case notifySuits:
        return std::make_unique<SchieberMessageNotifySuits>(0, sampleSuits());
    case notifyEndTrick:
        return std::make_unique<SchieberMessageNotifyEndTrick>();
    case notifyEndRound:
        return std::make_unique<SchieberMessageNotifyEndRound>(1);
    case notifyWin:
        return std::make_unique<SchieberMessageNotifyWin>(1);
    case notifyEndGame:
        return std::make_unique<SchieberMessageNotifyEndGame>();
    case notifyDiffNewGame: {
        diffRules r;
        r.bonus = 10;
        r.bonusNullTrick = 20;
        r.openCalls = true;
        r.callBonus = true;
        r.numRounds = 8;
        return std::make_unique<SchieberMessageNotifyDiffNewGame>(3, r);
    }
    case notifyDiffDeal:
        return std::make_unique<SchieberMessageNotifyDiffDeal>(2, sampleHand(), 3);
    case requestCall:
        return std::make_unique<SchieberMessageRequestCall>();
    case notifyCall:
        return std::make_unique<SchieberMessageNotifyCall>(1, 157);
    case notifyDiffEndRound: {
        const int calls[4] = {10, 40, 0, 107};
        // Negative, zero and positive differences, so a lost sign would show.
        const int diffs[4] = {-5, 12, 0, 33};
        return std::make_unique<SchieberMessageNotifyDiffEndRound>(calls, diffs);
    }
    case notifyMoNewGame: {
        MoRules r;
        r.numRounds = 4;
        r.valueOfSuitStoeck = 30;
        r.valueOfSuitEquals[3] = 175;
        return std::make_unique<SchieberMessageNotifyMoNewGame>(1, r);
    }
    case notifyMoEndRound:
        return std::make_unique<SchieberMessageNotifyMoEndRound>();
    default:
        // The clone test asserts that the result is not null, so a type added to the range without
        // a sample here fails at once.
        return nullptr;
    }
}

// Changes every field of a message.
void scramble(SchieberMessage& m) {
    // The new values have to differ from those of makeMessage, such as card 35 becoming 0. If they
    // were equal, a copy that shared its data with the source would go unnoticed.
    switch (m.type) {
    case notifyNewGame: {
        auto& x = static_cast<SchieberMessageNotifyNewGame&>(m);
        x.firstPlayer = 0;
        x.rules.initCoiffeur10();
        break;
    }
    case notifyDeal: {
        auto& x = static_cast<SchieberMessageNotifyDeal&>(m);
        x.player = 0;
        x.hand.clear();
        break;
    }
    case notifyTrump: {
        auto& x = static_cast<SchieberMessageNotifyTrump&>(m);
        x.player = x.trump = x.variant = x.points = 0;
        break;
    }
    case notifyShift:
        static_cast<SchieberMessageNotifyShift&>(m).player = 0;
        break;
    case notifyCard:
        static_cast<SchieberMessageNotifyCard&>(m).card = 0;
        break;
    case notifySuitValue:
        static_cast<SchieberMessageNotifySuitValue&>(m).value = 0;
        break;
    case notifySuits: {
        auto& x = static_cast<SchieberMessageNotifySuits&>(m);
        // The first entry is overwritten before the list is cleared, so that the stored data
        // changes and not just the count.
        x.suits.suits[0] = jsSuit{};
        x.suits.clear();
        break;
    }
    case notifyEndRound:
        static_cast<SchieberMessageNotifyEndRound&>(m).matchTeam = 0;
        break;
    case notifyWin:
        static_cast<SchieberMessageNotifyWin&>(m).team = 0;
        break;
    case notifyDiffNewGame: {
        auto& x = static_cast<SchieberMessageNotifyDiffNewGame&>(m);
        x.rules.init();
        // Player 0 is normally followed by 1, so 3 makes the seat order differ from the sample
        // too.
        x.rules.next[0] = 3;
        break;
    }
    case notifyDiffDeal:
        static_cast<SchieberMessageNotifyDiffDeal&>(m).trump = 0;
        break;
    case notifyCall:
        static_cast<SchieberMessageNotifyCall&>(m).call = 0;
        break;
    case notifyDiffEndRound: {
        auto& x = static_cast<SchieberMessageNotifyDiffEndRound&>(m);
        x.call[3] = x.diff[0] = 99;
        break;
    }
    case notifyMoNewGame:
        static_cast<SchieberMessageNotifyMoNewGame&>(m).rules.init();
        break;
    default:
        // Messages without fields have nothing to change; for them the clone test still checks
        // class and type.
        break;
    }
}

// ---- clone ----------------------------------------------------------------

TEST(MessageClone, EveryTypeCopiesItsClassAndFields) {
    // Walks through the whole range of type numbers, so each value between the two bounds needs a
    // sample.
    for (int t = schieberMessageTypeMin; t <= schieberMessageTypeMax; t++) {
        SCOPED_TRACE(t);
        const auto type = static_cast<SchieberMessageType>(t);
        std::unique_ptr<SchieberMessage> source = makeMessage(type);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->type, type);

        std::unique_ptr<SchieberMessage> copy = source->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy.get(), source.get());
        // typeid of a dereferenced pointer gives the class of the actual object. A class that only
        // inherits clone() from its parent would return the parent's class and fail here.
        EXPECT_EQ(typeid(*copy), typeid(*source));
        EXPECT_TRUE(sameFields(*copy, *source));

        // The copy shares nothing with its source.
        scramble(*source);
        // The source no longer holds the sample values, so the copy is compared with a newly built
        // sample.
        EXPECT_TRUE(sameFields(*copy, *makeMessage(type)));
        // Checked again with the source freed, for a copy that still pointed into it.
        source.reset();
        EXPECT_TRUE(sameFields(*copy, *makeMessage(type)));
    }
}

TEST(MessageClone, SuitsWithStoeckEntryEqualFieldByFieldAndSourceSurvives) {
    SchieberMessageNotifySuits source(2, sampleSuits());
    {
        // The copy lives only in this block. The check after it shows that destroying the copy did
        // not harm the source.
        std::unique_ptr<SchieberMessage> copy = source.clone();
        const auto& c = as<SchieberMessageNotifySuits>(*copy);
        ASSERT_EQ(c.suits.numSuits, 4);
        for (int i = 0; i < 4; i++) EXPECT_EQ(c.suits.suits[i], source.suits.suits[i]);
        EXPECT_EQ(c.player, 2);
    }
    EXPECT_TRUE(sameSuits(source.suits, sampleSuits()));
}

TEST(MessageClone, DefaultsMeanNone) {
    // Points and variant use -1 for a missing value, which keeps 0 free as a value of its own.
    SchieberMessageNotifyTrump trump;
    EXPECT_EQ(trump.player, jsNoPlayer);
    EXPECT_EQ(trump.trump, jsNoTrump);
    EXPECT_EQ(trump.variant, -1);
    EXPECT_EQ(trump.points, -1);
    SchieberMessageNotifyDeal deal;
    EXPECT_EQ(deal.hand.getNumCards(), 0);
    SchieberMessageNotifySuits suits;
    EXPECT_EQ(suits.suits.numSuits, 0);
}

// ---- rules records: blocks ----------------------------------------------------

class RulesBlockTest : public ::testing::Test {
protected:
    // The process id keeps test programs that run at the same time from writing to one file.
    // Within a program the tests run one after another and can share the name.
    std::string path() const {
        return ::testing::TempDir() + "jass_rules_block_" + std::to_string(getpid()) + ".txt";
    }
    void TearDown() override { std::remove(path().c_str()); }

    template <class R> std::string writeText(const R& rules, int indent) {
        // Returns the file's exact content, line breaks and tabs included. The checks are EXPECT
        // and not ASSERT, because ASSERT can only be used in functions that return void.
        TextFileWriter writer;
        EXPECT_TRUE(writer.open(path().c_str()));
        rules.write(writer, indent);
        // The file must be closed before it is opened for reading, or buffered text could be
        // missing.
        EXPECT_TRUE(writer.close());
        std::ifstream in(path());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Writes the rules and reads them back into out (after the name).
    template <class R> bool roundTrip(const R& in, R& out) {
        // Written one level deep, as inside a larger file; the reader has to cope with the
        // indentation.
        writeText(in, 1);
        TextFileReader reader;
        // The caller consumes the name "Rules", and read() takes over at the opening brace.
        if (!reader.open(path().c_str()) || !reader.expectToken("Rules")) return false;
        return out.read(reader);
    }

    template <class R> bool readText(R& rules, const char* text) {
        // Does the same from memory, for blocks the writer would not produce.
        TextFileReader reader;
        if (!reader.openText(text) || !reader.expectToken("Rules")) return false;
        return rules.read(reader);
    }
};

TEST_F(RulesBlockTest, DiffRulesDefaultsAndSeatOrder) {
    diffRules r;
    EXPECT_EQ(r.numPlayers, 4);
    EXPECT_EQ(r.bonus, 0);
    EXPECT_EQ(r.bonusNullTrick, 0);
    EXPECT_FALSE(r.openCalls);
    EXPECT_FALSE(r.callBonus);
    EXPECT_EQ(r.numRounds, 12);
    // The seats form a ring: after 3 comes 0 again, and prev is next read backwards.
    const int next[4] = {1, 2, 3, 0}, prev[4] = {3, 0, 1, 2};
    for (int p = 0; p < 4; p++) {
        EXPECT_EQ(r.next[p], next[p]);
        EXPECT_EQ(r.prev[p], prev[p]);
    }
    r.setNumPlayers(3);
    // With three players the ring closes after seat 2, and the unused fourth seat gets -1 in both
    // directions.
    const int next3[4] = {1, 2, 0, -1}, prev3[4] = {2, 0, 1, -1};
    for (int p = 0; p < 4; p++) {
        EXPECT_EQ(r.next[p], next3[p]);
        EXPECT_EQ(r.prev[p], prev3[p]);
    }
}

TEST_F(RulesBlockTest, DiffRulesWriteLayout) {
    diffRules r;
    r.bonus = 10;
    r.callBonus = true;
    // The block begins with a line break, and its fields stand one tab deeper than its name.
    // Values left at their defaults are written as well, so a file does not depend on the defaults
    // of the program that reads it.
    EXPECT_EQ(writeText(r, 1), "\n\tRules {\n"
                               "\t\tnumPlayers 4\n"
                               "\t\tbonus 10\n"
                               "\t\tbonusNullTrick 0\n"
                               "\t\topenCalls false\n"
                               "\t\tcallBonus true\n"
                               "\t\tnumRounds 12\n"
                               "\t}\n");
}

TEST_F(RulesBlockTest, DiffRulesRoundTrip) {
    diffRules in;
    in.bonus = 5;
    in.bonusNullTrick = 20;
    in.openCalls = true;
    in.callBonus = true;
    in.numRounds = 4;
    diffRules out;
    // The order is not part of the text, so equality with the written rules shows that read()
    // worked it out from the number of players.
    out.next[2] = 0; // the seat order is derived again
    ASSERT_TRUE(roundTrip(in, out));
    EXPECT_TRUE(sameRules(in, out));
}

TEST_F(RulesBlockTest, DiffRulesReadKeepsUnnamedAndPassesOverBadValues) {
    diffRules r;
    r.bonus = 20;
    // Names are matched without regard to case, an unreadable value leaves the field alone, and an
    // unknown name is passed over with its value. The bonus is not named and keeps its 20.
    ASSERT_TRUE(readText(r, "Rules {\n NUMROUNDS 6\n bonusNullTrick x\n unknown 3\n"
                            " openCalls true\n}\n"));
    EXPECT_EQ(r.numRounds, 6);
    EXPECT_EQ(r.bonus, 20);
    EXPECT_EQ(r.bonusNullTrick, 0);
    EXPECT_TRUE(r.openCalls);
}

TEST_F(RulesBlockTest, DiffRulesRejectedBlocksChangeNothing) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The first two blocks break the syntax, the others hold values out of range. A block cut off
    // by the end of the file is refused even though the values in it are good.
    const Case cases[] = {
        {"no brace", "Rules numPlayers 4 }\n"},
        {"end of file", "Rules {\n numPlayers 4\n"},
        {"three players", "Rules {\n numPlayers 3\n}\n"},
        {"no players", "Rules {\n numPlayers 0\n}\n"},
        {"seven players", "Rules {\n numPlayers 7\n}\n"},
        {"no rounds", "Rules {\n numRounds 0\n}\n"},
        {"too many rounds", "Rules {\n numRounds 101\n}\n"},
        {"negative bonus", "Rules {\n bonus -5\n}\n"},
        {"huge bonus", "Rules {\n bonusNullTrick 2000000000\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        diffRules r;
        // Not the default of 0, so a record that fell back to defaults on failure would be
        // noticed.
        r.bonus = 10;
        const diffRules before = r;
        EXPECT_FALSE(readText(r, c.text));
        EXPECT_TRUE(sameRules(r, before));
    }
}

TEST_F(RulesBlockTest, DiffRulesValidate) {
    struct Case {
        const char* name;
        void (*change)(diffRules&);
        bool valid;
    };
    // For the number of rounds the limits are tried on both sides: 1 and jsMaxRounds pass, 0 and
    // 101 fail. Three players are refused although setNumPlayers() can arrange them, because only
    // the full table of four is valid.
    const Case cases[] = {
        {"defaults", [](diffRules&) {}, true},
        {"settings",
         [](diffRules& r) {
             r.bonus = 20;
             r.bonusNullTrick = 10;
             r.numRounds = 4;
         },
         true},
        {"one round", [](diffRules& r) { r.numRounds = 1; }, true},
        {"hundred rounds", [](diffRules& r) { r.numRounds = jsMaxRounds; }, true},
        {"three players", [](diffRules& r) { r.setNumPlayers(3); }, false},
        {"numPlayers 5", [](diffRules& r) { r.numPlayers = 5; }, false},
        {"numPlayers -1", [](diffRules& r) { r.numPlayers = -1; }, false},
        {"no rounds", [](diffRules& r) { r.numRounds = 0; }, false},
        {"101 rounds", [](diffRules& r) { r.numRounds = 101; }, false},
        {"bonus -1", [](diffRules& r) { r.bonus = -1; }, false},
        {"bonus 158", [](diffRules& r) { r.bonus = 158; }, false},
        {"bonusNullTrick -1", [](diffRules& r) { r.bonusNullTrick = -1; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        diffRules r;
        c.change(r);
        EXPECT_EQ(r.validateAndNormalise(), c.valid);
    }
}

TEST_F(RulesBlockTest, DiffRulesValidateDerivesSeatOrderAgain) {
    diffRules r;
    // A wrong order is no reason to refuse the rules: validation succeeds and puts the right one
    // in its place.
    r.next[0] = 7;
    r.prev[3] = -4;
    ASSERT_TRUE(r.validateAndNormalise());
    EXPECT_EQ(r.next[0], 1);
    EXPECT_EQ(r.prev[3], 2);
}

TEST(DiffRulesDeath, SeatOrderNeedsOneToFourPlayers) {
    diffRules r;
    // The call runs in a child process, and the second argument is matched against what that
    // process prints on dying. Changing the wording of the condition in setNumPlayers() therefore
    // breaks this test.
    EXPECT_DEATH(r.setNumPlayers(0), "n > 0");
    EXPECT_DEATH(r.setNumPlayers(5), "n <= jsNumPlayers");
}

TEST_F(RulesBlockTest, MoRulesDefaults) {
    MoRules r;
    EXPECT_EQ(r.numRounds, 12);
    EXPECT_EQ(r.valueOfSuitStoeck, 20);
    // The index is the length of the row, so three cards give 20 and four give 50; shorter ones
    // are worth nothing.
    const int rows[10] = {0, 0, 0, 20, 50, 100, 150, 200, 250, 300};
    const int fours[9] = {100, 100, 100, 150, 100, 200, 100, 100, 100};
    for (int i = 0; i < 10; i++) EXPECT_EQ(r.valueOfSuitRow[i], rows[i]);
    for (int i = 0; i < 9; i++) EXPECT_EQ(r.valueOfSuitEquals[i], fours[i]);
}

TEST_F(RulesBlockTest, MoRulesWriteLayout) {
    MoRules r;
    r.numRounds = 8;
    // Only nine of the ten row values are written. The list stops at 250, and the 300 for a row of
    // nine is absent.
    EXPECT_EQ(writeText(r, 0), "\nRules {\n"
                               "\tvalueOfSuitStoeck 20\n"
                               "\tvalueOfSuitRow <0,0,0,20,50,100,150,200,250>\n"
                               "\tvalueOfSuitEquals <100,100,100,150,100,200,100,100,100>\n"
                               "\tnumRounds 8\n"
                               "}\n");
}

TEST_F(RulesBlockTest, MoRulesRoundTripKeepsRowOfNine) {
    MoRules in;
    in.numRounds = 6;
    in.valueOfSuitStoeck = 30;
    in.valueOfSuitRow[4] = 60;
    in.valueOfSuitRow[9] = 999; // not written
    in.valueOfSuitEquals[8] = 250;
    MoRules out;
    ASSERT_TRUE(roundTrip(in, out));
    // The value the text leaves out is not touched by reading: out keeps its default of 300 and
    // does not get the 999.
    EXPECT_EQ(out.valueOfSuitRow[9], 300);
    // Made equal by hand, so that the comparison can cover the other fields.
    out.valueOfSuitRow[9] = 999;
    EXPECT_TRUE(sameRules(in, out));

    // A value other than the default shows that the target's own entry is kept, not set back to
    // 300.
    out.valueOfSuitRow[9] = 42;
    ASSERT_TRUE(roundTrip(in, out));
    EXPECT_EQ(out.valueOfSuitRow[9], 42);
}

TEST_F(RulesBlockTest, MoRulesReadPassesOverBadValues) {
    MoRules r;
    // Neither a word in place of a number nor a list of two values nor an unknown name stops the
    // reading, since the number of rounds after them is still taken.
    ASSERT_TRUE(readText(r, "Rules {\n valueofsuitstoeck x\n valueOfSuitRow <1,2>\n"
                            " other 1\n NUMROUNDS 5\n}\n"));
    EXPECT_EQ(r.valueOfSuitStoeck, 20);
    EXPECT_EQ(r.numRounds, 5);
}

TEST_F(RulesBlockTest, MoRulesRejectedBlocksChangeNothing) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"no brace", "Rules numRounds 4 }\n"},
        {"end of file", "Rules {\n numRounds 4\n"},
        {"no rounds", "Rules {\n numRounds 0\n}\n"},
        {"negative Stoeck", "Rules {\n valueOfSuitStoeck -20\n}\n"},
        {"huge four", "Rules {\n valueOfSuitEquals <1,1,1,1,1,1,1,1,2000000000>\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoRules r;
        // Differs from the default of 12, so that a record reset by a failed read would not
        // compare equal.
        r.numRounds = 9;
        const MoRules before = r;
        EXPECT_FALSE(readText(r, c.text));
        EXPECT_TRUE(sameRules(r, before));
    }
}

TEST_F(RulesBlockTest, MoRulesValidate) {
    struct Case {
        const char* name;
        void (*change)(MoRules&);
        bool valid;
    };
    // The value for a row of nine is checked here too, although no text block can set it. One more
    // than maxSuitValue is already refused.
    const Case cases[] = {
        {"defaults", [](MoRules&) {}, true},
        {"no Weis", [](MoRules& r) { r.SuitRules::init(false); }, true},
        {"hundred rounds", [](MoRules& r) { r.numRounds = jsMaxRounds; }, true},
        {"no rounds", [](MoRules& r) { r.numRounds = 0; }, false},
        {"101 rounds", [](MoRules& r) { r.numRounds = 101; }, false},
        {"negative row", [](MoRules& r) { r.valueOfSuitRow[5] = -1; }, false},
        {"row of nine too high",
         [](MoRules& r) { r.valueOfSuitRow[9] = jsRules::maxSuitValue + 1; }, false},
        {"negative four", [](MoRules& r) { r.valueOfSuitEquals[0] = -100; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoRules r;
        c.change(r);
        EXPECT_EQ(r.validate(), c.valid);
    }
}

} // namespace
