/*
 * Pins the text form of game messages and chat lines in both directions: messages go out through
 * toText and come back through fromText, chat goes through writeChatMessage and readChatMessage.
 * Messages hold seats as the local player counts them while texts hold table seats, so writing
 * adds the offset modulo 4 and reading takes it off again. A table of golden rows drives the round
 * trip; later tests cover single fields after reading, tolerated spellings, and damaged texts that
 * must yield null or false. The helpers at the top build messages and expected strings for them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MessageText.h"
#include "SchieberMessage.h"

namespace {

// Must match what a default jsRules() writes, character for character, since the golden rows
// compare whole strings. It is only the rules fragment; callers add the message head before it and
// " }" after it. The malformed rows also search it for exact pieces such as "gameType:0", so a
// change here has to be carried over there.
const char* const schieberRules =
    "rules:{winPoints:2500,numRounds:0,trumpFactor:[1,1,2,2,3,3,0,0,0,0],velmora:1,"
    "suitRules:{valueOfSuitStoeck:20,valueOfSuitRow:[0,0,0,20,50,100,150,200,250,300],"
    "valueOfSuitEquals:[100,100,100,150,100,200,100,100,100]},lastTrickBonus:5,matchBonus:100,"
    "skipLastRound:0,gameType:0}";
// The neighbour lists follow from the seat number: the previous seat is (i + 3) % 4 and the next
// is (i + 1) % 4, which gives 3,0,1,2 and 1,2,3,0. They read the same at each offset, so the
// fragment needs no rotation.
const char* const diffRulesText =
    "rules:{numPlayers:4,prevPlayer:[3,0,1,2],nextPlayer:[1,2,3,0],bonus:0,bonusNullTrick:0,"
    "openCalls:0,callBonus:0,numRounds:12}";
const char* const moRulesText =
    "rules:{numRounds:12,suitRules:{valueOfSuitStoeck:20,valueOfSuitRow:[0,0,0,20,50,100,150,200,"
    "250,300],valueOfSuitEquals:[100,100,100,150,100,200,100,100,100]}}";

jsHand hand(std::vector<int> cards) {
    jsHand h;
    h.clear();
    for (int c : cards) h.addCard(c);
    return h;
}

// Holds one entry of each kind: a run of four from card 17 without a four of a kind, and a four of
// a kind without a run. The golden row shows the missing halves written as fourOf:-1 and from:-1
// with length 0.
jsSuits twoSuits() {
    jsSuits s;
    s.add({17, 4, jsNoRank});
    s.add({jsNoCard, 0, jsUnder});
    return s;
}

// Starts from an empty string on each call, so the result holds this one message and nothing from
// an earlier one.
std::string text(const SchieberMessage& m, int offset) {
    std::string t;
    toText(m, t, offset);
    return t;
}

// One row: a message in local seats, the offset to write it with, and the exact text expected. The
// pointer is shared because the rows are copied out of an initializer list, which a unique_ptr
// would not allow.
struct GoldenCase {
    std::shared_ptr<SchieberMessage> message;
    int offset;
    std::string text;
};

// Returns the base pointer so that rows of different message types fit in one list. The shared_ptr
// still destroys the object as the type M it was made with.
template <class M, class... A> std::shared_ptr<SchieberMessage> make(A&&... args) {
    return std::make_shared<M>(std::forward<A>(args)...);
}

std::vector<GoldenCase> goldenCases() {
    // Both arrays are indexed by local seat. The four values differ, so a list rotated the wrong
    // way cannot pass by chance, and the -1 shows that a call list may hold it although a single
    // notifyCall may not.
    const int calls[4] = {10, 20, 30, -1};
    const int diffs[4] = {1, -2, 3, 40};
    // Eleven cards are added and the first is taken out again. The expected text runs from 1 to 9:
    // the emptied slot is skipped rather than written as -1, and card 10 does not appear.
    jsHand twelve = hand({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    twelve.removeCard(0); // an empty first slot
    return {
        {make<SchieberMessageNotifyNewGame>(1, jsRules()), 0,
         std::string("{ type:notifyNewGame, firstPlayer:1, ") + schieberRules + " }"},
        {make<SchieberMessageNotifyNewGame>(1, jsRules()), 3,
         std::string("{ type:notifyNewGame, firstPlayer:0, ") + schieberRules + " }"},
        {make<SchieberMessageNotifyNewRound>(), 0, "{ type:notifyNewRound }"},
        {make<SchieberMessageNotifyDeal>(1, hand({35, 0, 12, 7, 8})), 3,
         "{ type:notifyDeal, player:0, hand:{cards:[35,0,12,7,8]} }"},
        {make<SchieberMessageNotifyDeal>(0, twelve), 0,
         "{ type:notifyDeal, player:0, hand:{cards:[1,2,3,4,5,6,7,8,9]} }"},
        {make<SchieberMessageRequestTrump>(), 3, "{ type:requestTrump }"},
        {make<SchieberMessageNotifyTrump>(1, 4, 0, 77), 2,
         "{ type:notifyTrump, player:3, trump:4, variant:0 }"},
        {make<SchieberMessageNotifyTrump>(3, -1, -1, -1), 0,
         "{ type:notifyTrump, player:3, trump:-1, variant:-1 }"},
        {make<SchieberMessageNotifyShift>(2), 3, "{ type:notifyShift, player:1 }"},
        {make<SchieberMessageRequestCard>(), 0, "{ type:requestCard }"},
        {make<SchieberMessageNotifyCard>(2, 17), 0, "{ type:notifyCard, player:2, card:17 }"},
        {make<SchieberMessageNotifyCard>(3, 17), 3, "{ type:notifyCard, player:2, card:17 }"},
        {make<SchieberMessageRequestSuits>(), 0, "{ type:requestSuits }"},
        {make<SchieberMessageNotifySuitValue>(0, 150), 3,
         "{ type:notifySuitValue, player:3, value:150 }"},
        {make<SchieberMessageNotifySuits>(1, twoSuits()), 0,
         "{ type:notifySuits, player:1, suits:{numSuits:2,suits:[{from:17,length:4,fourOf:-1},"
         "{from:-1,length:0,fourOf:5}]} }"},
        {make<SchieberMessageNotifySuits>(1, jsSuits()), 3,
         "{ type:notifySuits, player:0, suits:{numSuits:0,suits:[]} }"},
        {make<SchieberMessageNotifyEndTrick>(), 0, "{ type:notifyEndTrick }"},
        {make<SchieberMessageNotifyEndRound>(-1), 3, "{ type:notifyEndRound, matchTeam:-1 }"},
        {make<SchieberMessageNotifyEndRound>(0), 3, "{ type:notifyEndRound, matchTeam:1 }"},
        {make<SchieberMessageNotifyWin>(1), 0, "{ type:notifyWin, team:1 }"},
        {make<SchieberMessageNotifyWin>(0), 3, "{ type:notifyWin, team:1 }"},
        {make<SchieberMessageNotifyEndGame>(), 0, "{ type:notifyEndGame }"},
        {make<SchieberMessageNotifyDiffNewGame>(2, diffRules()), 3,
         std::string("{ type:notifyDiffNewGame, firstPlayer:1, ") + diffRulesText + " }"},
        {make<SchieberMessageNotifyDiffDeal>(0, hand({4, 5}), 2), 0,
         "{ type:notifyDiffDeal, player:0, hand:{cards:[4,5]}, trump:2 }"},
        {make<SchieberMessageRequestCall>(), 0, "{ type:requestCall }"},
        {make<SchieberMessageNotifyCall>(1, 157), 3, "{ type:notifyCall, player:0, call:157 }"},
        {make<SchieberMessageNotifyDiffEndRound>(calls, diffs), 0,
         "{ type:notifyDiffEndRound, call:[10, 20, 30, -1], diff:[1 -2 3 40] }"},
        // Local seat l is table seat l + 3.
        {make<SchieberMessageNotifyDiffEndRound>(calls, diffs), 3,
         "{ type:notifyDiffEndRound, call:[20, 30, -1, 10], diff:[-2 3 40 1] }"},
        {make<SchieberMessageNotifyMoNewGame>(0, MoRules()), 0,
         std::string("{ type:notifyMoNewGame, firstPlayer:0, ") + moRulesText + " }"},
        {make<SchieberMessageNotifyMoEndRound>(), 3, "{ type:notifyMoEndRound }"},
    };
}

// Compares texts, not fields, after the round trip, so values the text leaves out go unnoticed
// here; the 77 given to the first notifyTrump row is one. The trace names the row by its text, and
// the null check stops the test before back is dereferenced.
TEST(MessageText, GoldenTextsReadBackToTheSameText) {
    for (const GoldenCase& c : goldenCases()) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text(*c.message, c.offset), c.text);
        std::unique_ptr<SchieberMessage> back = fromText(c.text, c.offset);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->type, c.message->type);
        EXPECT_EQ(text(*back, c.offset), c.text);
    }
}

TEST(MessageText, SeatsTeamsAndListsFollowTheOffset) {
    // Reading takes the offset off: table seat 2 at offset 3 becomes (2 - 3 + 4) % 4 = 3. The cast
    // is unchecked and relies on the type named in the text.
    auto card = fromText("{ type:notifyCard, player:2, card:17 }", 3);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(static_cast<SchieberMessageNotifyCard&>(*card).player, 3);

    // Local seat 1 is written as table seat (1 + 3) % 4 = 0 and must come back as 1.
    auto deal = fromText(text(SchieberMessageNotifyDeal(1, hand({1})), 3), 3);
    ASSERT_NE(deal, nullptr);
    EXPECT_EQ(static_cast<SchieberMessageNotifyDeal&>(*deal).player, 1);

    // Table team 1 is the guest's own team at table seat 1 or 3.
    for (int offset : {1, 3}) {
        auto win = fromText("{ type:notifyWin, team:1 }", offset);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(static_cast<SchieberMessageNotifyWin&>(*win).team, 0);
        // The value -1 names no team, so it must pass through unchanged even at odd offsets, where
        // teams 0 and 1 swap.
        auto end = fromText("{ type:notifyEndRound, matchTeam:-1 }", offset);
        EXPECT_EQ(static_cast<SchieberMessageNotifyEndRound&>(*end).matchTeam, -1);
    }

    // At offset 1, local seat 0 is table seat 1 and takes the second entry, 20, while local seat 3
    // wraps to table seat 0 and takes 10. The diff list must turn by the same amount.
    auto lists = fromText("{ type:notifyDiffEndRound, call:[10, 20, 30, 40], diff:[1 2 3 4] }", 1);
    ASSERT_NE(lists, nullptr);
    const auto& m = static_cast<SchieberMessageNotifyDiffEndRound&>(*lists);
    EXPECT_EQ(m.call[0], 20);
    EXPECT_EQ(m.call[3], 10);
    EXPECT_EQ(m.diff[0], 2);
    EXPECT_EQ(m.diff[3], 1);
}

TEST(MessageText, StartingValuesAndLooseForms) {
    auto deal = fromText("{ type:notifyDeal, player:0, hand:{cards:[1,2,3,4,5]} }", 0);
    ASSERT_NE(deal, nullptr);
    const jsHand& h = static_cast<SchieberMessageNotifyDeal&>(*deal).hand;
    // A hand shorter than the slot count must leave the remaining slots at jsNoCard, not at 0,
    // which is a real card.
    for (int i = 0; i < jsHandSlots; i++) EXPECT_EQ(h.cards[i], i < 5 ? i + 1 : jsNoCard);

    auto trump = fromText("{ type:notifyTrump, player:0, trump:3, variant:2 }", 0);
    // The text has no points field, so the message read from it must start at 0.
    EXPECT_EQ(static_cast<SchieberMessageNotifyTrump&>(*trump).points, 0);

    // Commas count as mere spacing between tokens: they may be missing, doubled or replaced by
    // blanks. In the last form "3,,4" still gives two numbers, not an empty entry between them.
    const char* alike[] = {
        "{ type:notifyDiffEndRound, call:[1,2,3,4], diff:[1,2,3,4] }",
        "{ type:notifyDiffEndRound, call:[1 2 3 4], diff:[1, 2, 3, 4] }",
        "{type:notifyDiffEndRound call:[1,2 3,,4]diff:[1 2,3 4]}",
    };
    for (const char* t : alike) {
        auto m = fromText(t, 0);
        ASSERT_NE(m, nullptr) << t;
        // Whatever the input looked like, writing gives the one fixed form, with commas in call
        // and blanks alone in diff.
        EXPECT_EQ(text(*m, 0), "{ type:notifyDiffEndRound, call:[1, 2, 3, 4], diff:[1 2 3 4] }");
    }
    // Reading stops at the brace that closes the message, so an unbalanced tail does not matter.
    auto end = fromText("{ type:notifyEndGame } trailing: [tokens", 0);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->type, notifyEndGame);

    // Flags are any number other than 0; prev and next are derived again.
    std::string rules = diffRulesText;
    // The counts 20 and 11 are the lengths of the searched pieces and must change along with them.
    // The neighbour list is deliberately wrong, so prev[0] == 3 below can only come from
    // derivation, not from the text.
    rules.replace(rules.find("prevPlayer:[3,0,1,2]"), 20, "prevPlayer:[0,0,0,0]");
    rules.replace(rules.find("openCalls:0"), 11, "openCalls:7");
    auto diff =
        fromText(std::string("{ type:notifyDiffNewGame, firstPlayer:0, ") + rules + " }", 0);
    ASSERT_NE(diff, nullptr);
    const diffRules& d = static_cast<SchieberMessageNotifyDiffNewGame&>(*diff).rules;
    EXPECT_TRUE(d.openCalls);
    EXPECT_EQ(d.prev[0], 3);
}

// One damaged field per row: each gives no message.
TEST(MessageText, MalformedTextsGiveNoMessage) {
    // Works on a copy and changes the first match only, so each row differs from its base in one
    // place. If a rules constant changes and the piece no longer occurs, the failure names that
    // piece.
    auto replaced = [](std::string base, const char* from, const char* to) {
        const std::size_t at = base.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return base.replace(at, std::string(from).size(), to);
    };
    const std::string game =
        std::string("{ type:notifyNewGame, firstPlayer:1, ") + schieberRules + " }";
    const std::string diffGame =
        std::string("{ type:notifyDiffNewGame, firstPlayer:1, ") + diffRulesText + " }";
    const std::string moGame =
        std::string("{ type:notifyMoNewGame, firstPlayer:1, ") + moRulesText + " }";
    const std::string deal = "{ type:notifyDeal, player:0, hand:{cards:[1,2,3]} }";
    const std::string suits =
        "{ type:notifySuits, player:1, suits:{numSuits:1,suits:[{from:17,length:4,fourOf:-1}]} }";
    const std::string endRound = "{ type:notifyDiffEndRound, call:[1, 2, 3, 4], diff:[1 2 3 4] }";
    // Many rows sit one step past a limit: seat 4, card 36, call 158, diff 1001. Card 4294967313
    // is 2^32 + 17 and would pass as 17 if it were cut to 32 bits. Fields must come in their fixed
    // order, so card before player fails, and numSuits must agree with the entries listed. Chat is
    // refused here because it has its own reader. A run from 12 of length 5 would go 12, 11, 10,
    // 9, 8 and leave its suit of nine cards.
    const std::vector<std::string> texts = {
        "",
        "{ type:noSuchType }",
        "{ type:chat, text:'x', playerNr:0 }",
        "{ kind:notifyEndGame }",
        "{ type notifyEndGame }",
        "{ type:notifyEndGame",
        "{ type:'notifyEndGame' ]",
        "{ type:notifyCard, player:4, card:17 }",
        "{ type:notifyCard, player:-1, card:17 }",
        "{ type:notifyCard, player:x, card:17 }",
        "{ type:notifyCard, player:0, card:36 }",
        "{ type:notifyCard, player:0, card:-1 }",
        "{ type:notifyCard, player:0, card:abc }",
        "{ type:notifyCard, player:0, card:4294967313 }",
        "{ type:notifyCard, card:17, player:0 }",
        "{ type:notifyCard, player:0, card:17",
        "{ type:notifyCard, player:0, card:17 ]",
        "{ type:notifyCard, player:0, card:'}' }",
        "{ type:notifyCard, player:0, card:} }",
        "{ type:notifyTrump, player:0, trump:10, variant:0 }",
        "{ type:notifyTrump, player:0, trump:-2, variant:0 }",
        "{ type:notifyTrump, player:0, trump:0, variant:10 }",
        "{ type:notifyTrump, player:0, trump:0, variant:-2 }",
        "{ type:notifySuitValue, player:0, value:-1 }",
        "{ type:notifySuitValue, player:0, value:80001 }",
        "{ type:notifyEndRound, matchTeam:2 }",
        "{ type:notifyEndRound, matchTeam:-2 }",
        "{ type:notifyWin, team:-1 }",
        "{ type:notifyWin, team:2 }",
        "{ type:notifyCall, player:0, call:-1 }",
        "{ type:notifyCall, player:0, call:158 }",
        "{ type:notifyDiffDeal, player:0, hand:{cards:[1]}, trump:4 }",
        "{ type:notifyDiffDeal, player:0, hand:{cards:[1]}, trump:-1 }",
        replaced(deal, "[1,2,3]", "[1,2,3,4,5,6,7,8,9,10]"),
        replaced(deal, "[1,2,3]", "[1,2,1]"),
        replaced(deal, "[1,2,3]", "[1,36]"),
        replaced(deal, "[1,2,3]", "[1,-2]"),
        replaced(deal, "[1,2,3]", "[1,x]"),
        replaced(deal, "[1,2,3]", "[1,2,3}"),
        replaced(deal, "hand:{cards:[1,2,3]}", "hand:cards:[1,2,3]}"),
        replaced(suits, "numSuits:1", "numSuits:9"),
        replaced(suits, "numSuits:1", "numSuits:-1"),
        replaced(suits, "numSuits:1", "numSuits:2"),
        replaced(suits, "from:17,length:4", "from:12,length:5"), // runs below the six
        replaced(suits, "fourOf:-1", "fourOf:3"),
        replaced(suits, "]} }", "} }"),
        replaced(endRound, "[1, 2, 3, 4]", "[1, 2, 3, 4, 5]"),
        replaced(endRound, "[1, 2, 3, 4]", "[1, 2, 3, -2]"),
        replaced(endRound, "[1, 2, 3, 4]", "[1, 2, 3, 158]"),
        replaced(endRound, "[1 2 3 4]", "[1 2 3 1001]"),
        replaced(endRound, "[1 2 3 4]", "[1 2 3 -1001]"),
        replaced(game, "firstPlayer:1", "firstPlayer:4"),
        replaced(game, "trumpFactor:[1,1,2,2,3,3,0,0,0,0]", "trumpFactor:[1,1,2,2,3,3,0,0,0,0,0]"),
        replaced(game, "trumpFactor:[1,1,2,2,3,3,0,0,0,0]", "trumpFactor:[0,0,0,0,0,0,0,0,0,0]"),
        replaced(game, "valueOfSuitEquals:[100,100,100,150,100,200,100,100,100]",
                 "valueOfSuitEquals:[100,100,100,150,100,200,100,100,100,1]"),
        replaced(game, "valueOfSuitRow:[0,0,0,20,", "valueOfSuitRow:[0,0,0,-20,"),
        replaced(game, "gameType:0", "gameType:3"), // Sidi is not played online
        replaced(game, "gameType:0", "gameType:5"),
        replaced(game, "winPoints:2500", "winPoints:x"),
        replaced(game, "winPoints:2500,numRounds:0", "numRounds:0,winPoints:2500"),
        replaced(game, "gameType:0} }", "gameType:0 }"),
        replaced(diffGame, "numPlayers:4", "numPlayers:3"),
        replaced(diffGame, "prevPlayer:[3,0,1,2]", "prevPlayer:[3,0,1,2,0]"),
        replaced(diffGame, "numRounds:12", "numRounds:0"),
        replaced(diffGame, "bonus:0", "bonus:158"),
        replaced(moGame, "numRounds:12", "numRounds:101"),
        replaced(moGame, "valueOfSuitStoeck:20", "valueOfSuitStoeck:10001"),
    };
    for (const std::string& t : texts) EXPECT_EQ(fromText(t, 0), nullptr) << t;
}

TEST(ChatLine, GoldenLinesAndOffsets) {
    std::string line;
    // The apostrophe is dropped because it would end the quoted text early; commas, colons and
    // braces may stay inside the quotes. The second call shows that line is replaced, not appended
    // to.
    writeChatMessage("Grüezi, it's: {me}", 0, line, 0);
    EXPECT_EQ(line, "{ type:chat, text:'Grüezi, its: {me}', playerNr:0 }");
    writeChatMessage("hi", 0, line, 3);
    EXPECT_EQ(line, "{ type:chat, text:'hi', playerNr:3 }");

    std::string chat;
    int seat = -1;
    // Inside single quotes, double quotes and a bracket are plain text. Table seat 3 at offset 3
    // is local seat 0, and seat 1 in the next line becomes (1 - 3 + 4) % 4 = 2.
    ASSERT_TRUE(readChatMessage("{ type:chat, text:'a \"b\" ]', playerNr:3 }", chat, seat, 3));
    EXPECT_EQ(chat, "a \"b\" ]");
    EXPECT_EQ(seat, 0);
    ASSERT_TRUE(readChatMessage("{ type:chat, text:'', playerNr:1 }", chat, seat, 3));
    EXPECT_EQ(chat, "");
    EXPECT_EQ(seat, 2);
    // Text without quotes is accepted when it is a single word.
    ASSERT_TRUE(readChatMessage("{type:chat text:word playerNr:2}", chat, seat, 0));
    EXPECT_EQ(chat, "word");
}

TEST(ChatLine, VariantsThatAreNoChatLine) {
    const char* lines[] = {
        "",
        "{ type:notifyEndGame }",
        "{ type:Chat, text:'x', playerNr:0 }",
        "{ type:chat, txt:'x', playerNr:0 }",
        "{ type:chat, text:'x', player:0 }",
        "{ type:chat, playerNr:0, text:'x' }",
        "{ type:chat, text:'x', playerNr:4 }",
        "{ type:chat, text:'x', playerNr:-1 }",
        "{ type:chat, text:'x', playerNr:y }",
        "{ type:chat, text:'x', playerNr:0",
        "{ type:chat, text:], playerNr:0 }",
        "{ type:chat, text:'x, playerNr:0 }",
    };
    // Preset values that no line contains, so the checks after the loop prove that a refused line
    // leaves both outputs untouched. A reader that stored the text before checking the seat would
    // fail on playerNr:4.
    std::string chat = "kept";
    int seat = 9;
    for (const char* line : lines) EXPECT_FALSE(readChatMessage(line, chat, seat, 0)) << line;
    EXPECT_EQ(chat, "kept");
    EXPECT_EQ(seat, 9);
}

TEST(ChatLine, LongTextsAreCutAtACharacterBoundary) {
    std::string line;
    std::string chat;
    int seat = 0;
    // Each extra byte moves the two-byte characters by one, so the cut falls both between
    // characters and inside one.
    for (std::size_t extra = 0; extra < 4; extra++) {
        // Two-byte characters after a run that shifts the boundary.
        const std::string text = std::string(extra, 'a') + [] {
            std::string s;
            for (int i = 0; i < 700; i++) s += "ä";
            return s;
        }();
        writeChatMessage(text, 1, line, 0);
        EXPECT_LE(line.size(), maxChatLineLength);
        // Backing up to a character boundary costs at most one byte here, as each character takes
        // two. A shorter line would mean more was cut than needed.
        EXPECT_GE(line.size(), maxChatLineLength - 1);
        ASSERT_TRUE(readChatMessage(line, chat, seat, 0));
        EXPECT_EQ(text.compare(0, chat.size(), chat), 0);
        // In UTF-8, continuation bytes have 10 as their top two bits. The first byte left out must
        // not be one, or the cut would have split a character: "ä" is C3 A4, and A4 & C0 gives 80.
        EXPECT_NE(static_cast<unsigned char>(text[chat.size()]) & 0xC0, 0x80);
    }
    // The writer shortens, but the reader refuses: this line has 19 + 1000 + 15 = 1034 bytes and
    // is turned down whole rather than cut.
    const std::string tooLong = "{ type:chat, text:'" + std::string(1000, 'x') + "', playerNr:0 }";
    EXPECT_FALSE(readChatMessage(tooLong, chat, seat, 0));
}

// The sum wraps at four seats: 1 + 3 gives 0, and 3 + 2 gives 1.
TEST(MessageText, RotateSeat) {
    EXPECT_EQ(rotateSeat(0, 0), 0);
    EXPECT_EQ(rotateSeat(1, 3), 0);
    EXPECT_EQ(rotateSeat(3, 2), 1);
}

} // namespace
