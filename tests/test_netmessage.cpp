/*
 * Checks the tokenizers and the reading and writing of NetMessage records as JSON text. The writer
 * is held to fixed texts character by character, and what it writes must read back to a record
 * that writes the same text again. The reader is then given looser, broken and odd texts to pin
 * down what it accepts and what a record holds after a failure: unchanged until the message type
 * is known, partly filled from there on. Small builders supply the records, some of which serve
 * several tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetMessage.h"
#include "TextTokenizer.h"

namespace {

// ---- tokenizers ---------------------------------------------------------------

std::string tokens(const std::string& text, bool json) {
    // Plain tokens come out as <...> and quoted ones as q<...>, so the expected texts tell a
    // quoted bracket from a structural one and show an empty quoted token as q<>.
    std::string out;
    TextToken t;
    auto collect = [&](TextTokenizer& tk) {
        while (tk.next(t)) out += (t.quoted ? "q<" : "<") + t.text + ">";
    };
    if (json) {
        JsonTokenizer tk(text);
        collect(tk);
    } else {
        MessageTokenizer tk(text);
        collect(tk);
    }
    return out;
}

TEST(Tokenizer, Json) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Blanks, tabs, newlines and commas separate and vanish; a carriage return doesn't, so a and b
    // joined by one stay one token. A quote opens a quoted token at the token's start; further in,
    // it is plain text. A quoted token left open runs to the end of the text, and an apostrophe is
    // an ordinary character.
    const Case cases[] = {
        {"", ""},
        {" ,\t\n, ", ""},
        {"{a:b}", "<{><a><:><b><}>"},
        {"{ a , :\t[b]\n}", "<{><a><:><[><b><]><}>"},
        {"\"x: [y]\"", "q<x: [y]>"},
        {"\"]\"]", "q<]><]>"},
        {"\"open", "q<open>"},
        {"\"\"", "q<>"},
        {"a\rb c", "<a\rb><c>"},
        {"ab\"cd\" e", "<ab\"cd\"><e>"},
        {"'a b'", "<'a><b'>"},
        {"12:-3", "<12><:><-3>"},
    };
    for (const Case& c : cases) EXPECT_EQ(tokens(c.text, true), c.expected) << c.text;
}

// The same rules with the quote character swapped: the apostrophe now keeps commas, colons and
// braces together, and the double quote is an ordinary character, so its text splits at the blank.
TEST(Tokenizer, MessageQuotesWithApostrophes) {
    EXPECT_EQ(tokens("{ type:chat, text:'a, b: }' }", false),
              "<{><type><:><chat><text><:>q<a, b: }><}>");
    EXPECT_EQ(tokens("\"a b\"", false), "<\"a><b\">");
    EXPECT_EQ(tokens("''", false), "q<>");
    EXPECT_EQ(tokens("'open", false), "q<open>");
}

// The text of both tokens is ], so the parser has to ask isPunct and not compare the text, or a
// message that is a bracket would end its list.
TEST(Tokenizer, QuotedPunctuationIsNoStructure) {
    JsonTokenizer tk("\"]\" ]");
    TextToken t;
    ASSERT_TRUE(tk.next(t));
    EXPECT_FALSE(t.isPunct(']'));
    EXPECT_FALSE(t.isAnyPunct());
    ASSERT_TRUE(tk.next(t));
    EXPECT_TRUE(t.isPunct(']'));
}

// ---- writer ---------------------------------------------------------------------

NetUser user(const char* name, const char* key, int instance) {
    return NetUser{name, key, instance};
}

MessageList list(int first, std::vector<std::string> messages) {
    return MessageList{first, std::move(messages)};
}

// The four lists differ: seat 1 has lines, seat 2 a number without lines, seats 0 and 3 keep the
// preset -1. Writer and reader must keep them apart by position, as the text carries no seat
// number.
NetMessage exchangeTable() {
    NetMessage m;
    m.setExchangeTableMessages(7);
    m.playerMessages[1] = list(3, {"{ type:requestCard }", "b"});
    m.playerMessages[2].firstMessageNr = 0;
    m.firstExpectedPlayerMessageNrs[1] = 5;
    return m;
}

NetMessage tableInfoAnswer() {
    NetMessage m;
    m.reset(NetMessageType::tableInfo);
    m.tableInfo.tableNr = 3;
    m.tableInfo.gameType = 1;
    m.tableInfo.state = tableStateRequest;
    m.tableInfo.requester = user("re", "k", 2);
    m.tableInfo.players[0] = user("host", "hk", 1);
    m.tableInfo.description = "Table";
    m.tableInfo.userMessage = "hi";
    m.chatMessages = {{0, "x"}, {2, "y: z"}};
    return m;
}

// State, requester and user message aren't written for a list entry. They stay at their presets
// here, otherwise the record read back couldn't equal this one.
NetMessage tableListAnswer() {
    NetMessage m;
    m.reset(NetMessageType::tableList);
    m.listState = 9;
    TableInfo t;
    t.tableNr = 4;
    t.gameType = 0;
    t.description = "d";
    t.players[1] = user("a", "", 0);
    m.tables = {t, t};
    m.tables[1].tableNr = 5;
    return m;
}

struct GoldenCase {
    NetMessage message;
    const char* text;
};

std::vector<GoldenCase> goldenCases() {
    std::vector<GoldenCase> cases;
    NetMessage m;
    // Stores a copy of m as it is at the call, so one record can be changed step by step: a
    // setter, then fields, then add. A change made after add belongs to the next case.
    auto add = [&](const char* text) { cases.push_back({m, text}); };

    m.reset(NetMessageType::none);
    add(R"({ "messageType" : "none" })");
    m = exchangeTable();
    add(R"({ "messageType" : "exchangeTableMessages","tableNr":7, "playerMessages" : [{"firstMessageNr":-1,"messages" : []},{"firstMessageNr":3,"messages" : ["{ type:requestCard }","b"]},{"firstMessageNr":0,"messages" : []},{"firstMessageNr":-1,"messages" : []}], "firstExpectedPlayerMessageNrs" : [-1,5,-1,-1]})");
    m.setExchangePlayerMessages(7, 2);
    m.messages = list(4, {"m"});
    m.firstExpectedMessageNr = 11;
    add(R"({ "messageType" : "exchangePlayerMessages","tableNr":7,"playerNr":2,"messages" : {"firstMessageNr":4,"messages" : ["m"]},"firstExpectedMessageNr":11})");
    // The writer drops double quotes inside a text instead of escaping them, so the description
    // goes out as my table.
    m.setCreateTable(2, user("Ueli", "K3Y", 5), "0A1B", "my \"table\"");
    add(R"({ "messageType" : "createTable","gameType":2,"user":{ "userName": "Ueli", "userKey": "K3Y", "instanceNr":5},"description":"my table","portrait":"0A1B"})");
    m.setTableStateRequest(3, user("", "", 0), "", "may I?");
    add(R"({ "messageType" : "setTableStateRequest","tableNr":3,"user":{ "userName": "", "userKey": "", "instanceNr":0}, "portrait":"", "userMessage":"may I?"})");
    m.setAddRequester(3, 1, tableStateOpen);
    add(R"({ "messageType" : "addRequester","tableNr":3,"playerNr":1,newState : "open"})");
    m.setAddRequester(3, 1, tableStateComplete);
    add(R"({ "messageType" : "addRequester","tableNr":3,"playerNr":1,newState : "complete"})");
    m.setTableStateOpen(3, "no");
    add(R"({ "messageType" : "setTableStateOpen","tableNr":3, "userMessage":"no"})");
    m.setTableStateComplete(3, "");
    add(R"({ "messageType" : "setTableStateComplete","tableNr":3, "userMessage":""})");
    m.setGetTableInfo(3);
    add(R"({ "messageType" : "getTableInfo","tableNr":3,"playerNr":0, "chatMessages":[],"firstExpectedChatMessageNr":-1})");
    m.playerNr = 2;
    // Just the texts are written, without their authors: on reading, both are given to playerNr,
    // here 2. The quote in the second text is dropped.
    m.chatMessages = {{2, "a"}, {2, "b\"c"}};
    m.firstExpectedMessageNr = 6;
    add(R"({ "messageType" : "getTableInfo","tableNr":3,"playerNr":2, "chatMessages":["a","bc"],"firstExpectedChatMessageNr":6})");
    m.setGetPortrait(12, 4);
    add(R"({ "messageType" : "getPortrait","tableNr":12,"playerNr":4})");
    m.setPlayerInfo(3, 1, "Vreni", "FF");
    add(R"({ "messageType" : "setPlayerInfo","tableNr":3,"playerNr":1,"name":"Vreni","portrait":"FF"})");
    m.setGetOpenTables(-3);
    add(R"({ "messageType" : "getOpenTables","prevState":-3})");
    m.setDeleteTable(3);
    add(R"({ "messageType" : "deleteTable","tableNr":3})");
    m.setDeletePlayer(3, 2);
    add(R"({ "messageType" : "deletePlayer","tableNr":3,"playerNr":2})");
    m.reset(NetMessageType::messages);
    m.messages = list(3, {"{ type:requestCard }"});
    add(R"({ "messageType" : "messages","messages" : {"firstMessageNr":3,"messages" : ["{ type:requestCard }"]}})");
    m.reset(NetMessageType::playerMessages);
    m.playerMessages[3] = list(-2, {});
    add(R"({ "messageType" : "playerMessages", "playerMessages" : [{"firstMessageNr":-1,"messages" : []},{"firstMessageNr":-1,"messages" : []},{"firstMessageNr":-1,"messages" : []},{"firstMessageNr":-2,"messages" : []}]})");
    m.setStatus(2);
    add(R"({ "messageType" : "status","status":2})");
    m.reset(NetMessageType::tableCreated);
    m.tableNr = 17;
    add(R"({ "messageType" : "tableCreated","tableNr":17})");
    m = tableInfoAnswer();
    add(R"({ "messageType" : "tableInfo","tableInfo":{"tableNr":3,"gameType":1,"state":"request","requester":{ "userName": "re", "userKey": "k", "instanceNr":2},"players" : [{ "userName": "host", "userKey": "hk", "instanceNr":1},{ "userName": "", "userKey": "", "instanceNr":0},{ "userName": "", "userKey": "", "instanceNr":0},{ "userName": "", "userKey": "", "instanceNr":0}],"description": "Table","userMessage": "hi","chatMessages" : [{"playerNr":0, "message" : "x"},{"playerNr":2, "message" : "y: z"}]}})");
    m = tableListAnswer();
    add(R"({ "messageType" : "tableList","listState":9,"tables" : [{"tableNr":4,"gameType":0,"description" : "d","players" : [{ "userName": "", "userKey": "", "instanceNr":0},{ "userName": "a", "userKey": "", "instanceNr":0},{ "userName": "", "userKey": "", "instanceNr":0},{ "userName": "", "userKey": "", "instanceNr":0}]},{"tableNr":5,"gameType":0,"description" : "d","players" : [{ "userName": "", "userKey": "", "instanceNr":0},{ "userName": "a", "userKey": "", "instanceNr":0},{ "userName": "", "userKey": "", "instanceNr":0},{ "userName": "", "userKey": "", "instanceNr":0}]}]})");
    m.reset(NetMessageType::portrait);
    m.portrait = "89504E47";
    add(R"({ "messageType" : "portrait","portrait":"89504E47"})");
    return cases;
}

// Texts are compared after the round trip and not records, because a dropped quote makes the
// record read back differ from the first one although its text is the same.
TEST(NetMessageJson, GoldenTextsAndRoundTrips) {
    for (const GoldenCase& c : goldenCases()) {
        SCOPED_TRACE(c.text);
        std::string text;
        c.message.toJson(text);
        EXPECT_EQ(text, c.text);
        if (c.message.messageType == NetMessageType::none) continue;
        NetMessage back;
        ASSERT_TRUE(back.fromJson(text));
        std::string again;
        back.toJson(again);
        EXPECT_EQ(again, text);
    }
}

// One record takes four texts in a row. Comparing it as a whole shows that a read leaves nothing
// over from the one before, such as the chat lines of the first.
TEST(NetMessageJson, ReadBackFields) {
    NetMessage m;
    ASSERT_TRUE(m.fromJson(
        R"({ "messageType" : "getTableInfo","tableNr":3,"playerNr":2, "chatMessages":["a",""],"firstExpectedChatMessageNr":6})"));
    ASSERT_EQ(m.chatMessages.size(), 2u);
    EXPECT_EQ(m.chatMessages[0], (ChatMessage{2, "a"}));
    EXPECT_EQ(m.chatMessages[1], (ChatMessage{2, ""}));
    EXPECT_EQ(m.firstExpectedMessageNr, 6);

    const NetMessage info = tableInfoAnswer();
    std::string text;
    info.toJson(text);
    ASSERT_TRUE(m.fromJson(text));
    EXPECT_EQ(m, info);

    const NetMessage tables = tableListAnswer();
    tables.toJson(text);
    ASSERT_TRUE(m.fromJson(text));
    EXPECT_EQ(m, tables);

    const NetMessage exchange = exchangeTable();
    exchange.toJson(text);
    ASSERT_TRUE(m.fromJson(text));
    EXPECT_EQ(m, exchange);
}

// Texts that differ from the writer's only in quoting and separators.
TEST(NetMessageJson, AlikeTextsReadTheSame) {
    // Quotes around names and values may be missing or added, even around numbers, and repeated
    // commas count as one separator. Reading ends at the brace that closes the object, so what
    // follows it has no effect.
    const char* texts[] = {
        R"({ "messageType" : "getPortrait","tableNr":12,"playerNr":4})",
        R"({messageType:getPortrait tableNr:12 playerNr:4})",
        "{\t\"messageType\"\n:\"getPortrait\",,,\"tableNr\" : \"12\" ,\"playerNr\":\"4\"}",
        R"({"messageType":"getPortrait","tableNr":12,"playerNr":4} trailing [ garbage)",
    };
    for (const char* text : texts) {
        NetMessage m;
        ASSERT_TRUE(m.fromJson(text)) << text;
        EXPECT_EQ(m.messageType, NetMessageType::getPortrait);
        EXPECT_EQ(m.tableNr, 12);
        EXPECT_EQ(m.playerNr, 4);
    }
}

TEST(NetMessageJson, WordsOfStateFields) {
    struct Case {
        const char* word;
        int state;
        int newState;
    };
    // The two fields treat words differently. In a table info, open, request and complete give 1,
    // 2 and 3 and an unknown word gives 0. newState knows just open as 1; the rest, request
    // included, gives 3. Capitals matter: Open is an unknown word.
    const Case cases[] = {
        {"open", 1, 1}, {"request", 2, 3}, {"complete", 3, 3}, {"Open", 0, 3}, {"x", 0, 3}};
    for (const Case& c : cases) {
        NetMessage m;
        std::string text =
            std::string(
                "{ \"messageType\" : \"addRequester\",\"tableNr\":1,\"playerNr\":1,newState : \"") +
            c.word + "\"}";
        ASSERT_TRUE(m.fromJson(text));
        EXPECT_EQ(m.newState, c.newState) << c.word;
        NetMessage info = tableInfoAnswer();
        info.toJson(text);
        text.replace(text.find("\"request\""), 9, std::string("\"") + c.word + "\"");
        ASSERT_TRUE(m.fromJson(text));
        EXPECT_EQ(m.tableInfo.state, c.state) << c.word;
    }
}

TEST(NetMessageJson, FailuresLeaveRecordUnchanged) {
    // These fail before a message type is known: no text, a type that can't be read, a bracket or
    // a quoted brace in place of the opening brace, a missing colon, or a name in the wrong case.
    const char* texts[] = {
        "",
        "   ",
        R"({ "messageType" : "none" })",
        R"({ "messageType" : "noSuchType" })",
        R"({ "messageType" : )",
        R"([ "messageType" : "status","status":1})",
        R"({ "messagetype" : "status","status":1})",
        R"({ "messageType" "status","status":1})",
        R"("{" "messageType" : "status","status":1})",
    };
    for (const char* text : texts) {
        NetMessage m;
        m.setStatus(2);
        const NetMessage before = m;
        EXPECT_FALSE(m.fromJson(text)) << text;
        EXPECT_EQ(m, before) << text;
    }
}

// Once the type is known the record is set to it, and fields then fill in text order; a failure
// stops there without going back. So tableNr is 3 or 7 where it stood before the fault and the
// preset -1 where the text has none.
TEST(NetMessageJson, FailuresKeepTypeAndFieldsReadSoFar) {
    struct Case {
        const char* text;
        NetMessageType type;
        int tableNr;
    };
    // Counts are exact: one message list for four seats fails, and so do three or five expected
    // numbers. A quoted bracket doesn't stand for the closing brace, and neither a brace between
    // list entries nor a list cut off by the end of the text is accepted.
    const Case cases[] = {
        {R"({ "messageType" : "deletePlayer","tableNr":3,"playerNr":2)",
         NetMessageType::deletePlayer, 3},
        {R"({ "messageType" : "deletePlayer","tableNr":3,"player":2})",
         NetMessageType::deletePlayer, 3},
        {R"({ "messageType" : "deletePlayer","tableNr":3 "playerNr" 2})",
         NetMessageType::deletePlayer, 3},
        {R"({ "messageType" : "deletePlayer","tableNr":3,"playerNr":}})",
         NetMessageType::deletePlayer, 3},
        {R"({ "messageType" : "deleteTable","tableNr":3 "]"})", NetMessageType::deleteTable, 3},
        {R"({ "messageType" : "playerMessages", "playerMessages" : [{"firstMessageNr":1,"messages" : []}]})",
         NetMessageType::playerMessages, -1},
        {R"({ "messageType" : "exchangeTableMessages","tableNr":7, "playerMessages" : [{"firstMessageNr":-1,"messages" : []},{"firstMessageNr":-1,"messages" : []},{"firstMessageNr":-1,"messages" : []},{"firstMessageNr":-1,"messages" : []}], "firstExpectedPlayerMessageNrs" : [1,2,3,4,5]})",
         NetMessageType::exchangeTableMessages, 7},
        {R"({ "messageType" : "exchangeTableMessages","tableNr":7, "playerMessages" : [{"firstMessageNr":-1,"messages" : []},{"firstMessageNr":-1,"messages" : []},{"firstMessageNr":-1,"messages" : []},{"firstMessageNr":-1,"messages" : []}], "firstExpectedPlayerMessageNrs" : [1,2,3]})",
         NetMessageType::exchangeTableMessages, 7},
        {R"({ "messageType" : "messages","messages" : {"firstMessageNr":3,"messages" : ["a" {]}})",
         NetMessageType::messages, -1},
        {R"({ "messageType" : "messages","messages" : {"firstMessageNr":3,"messages" : ["a")",
         NetMessageType::messages, -1},
    };
    for (const Case& c : cases) {
        NetMessage m;
        m.setStatus(2);
        EXPECT_FALSE(m.fromJson(c.text)) << c.text;
        EXPECT_EQ(m.messageType, c.type) << c.text;
        EXPECT_EQ(m.tableNr, c.tableNr) << c.text;
    }
}

TEST(NetMessageJson, NumbersAndQuotedStructure) {
    NetMessage m;
    // A token that is no number keeps the preset; 0x and leading 0 read as "%i".
    ASSERT_TRUE(m.fromJson(R"({ "messageType" : "deletePlayer","tableNr":abc,"playerNr":0x1F})"));
    EXPECT_EQ(m.tableNr, -1);
    EXPECT_EQ(m.playerNr, 31);
    // 010 is octal, so 8. 99999999999 is beyond a 32-bit int and reads as 0; playerNr held 31
    // before, so the 0 isn't left over from the first read.
    ASSERT_TRUE(
        m.fromJson(R"({ "messageType" : "deletePlayer","tableNr":010,"playerNr":99999999999})"));
    EXPECT_EQ(m.tableNr, 8);
    EXPECT_EQ(m.playerNr, 0);
    // A quoted bracket in a message list is a message, not its end.
    ASSERT_TRUE(m.fromJson(
        R"({ "messageType" : "messages","messages" : {"firstMessageNr":3,"messages" : ["]","{ type:chat, text:'}', playerNr:0 }"]}})"));
    ASSERT_EQ(m.messages.messages.size(), 2u);
    EXPECT_EQ(m.messages.messages[0], "]");
    EXPECT_EQ(m.messages.messages[1], "{ type:chat, text:'}', playerNr:0 }");
    // An empty table list.
    ASSERT_TRUE(m.fromJson(R"({ "messageType" : "tableList","listState":4,"tables" : []})"));
    EXPECT_EQ(m.listState, 4);
    EXPECT_TRUE(m.tables.empty());
}

// x and y are no numbers, so the presets show: an entry of a list starts at table number 0, where
// the message's own tableNr starts at -1. The state isn't in the text and stays tableStateNone.
TEST(NetMessageJson, TableListEntriesStartAtZero) {
    NetMessage m;
    ASSERT_TRUE(m.fromJson(
        R"({ "messageType" : "tableList","listState":1,"tables" : [{"tableNr":x,"gameType":y,"description" : "d","players" : [{ "userName": "", "userKey": "", "instanceNr":0},{ "userName": "", "userKey": "", "instanceNr":0},{ "userName": "", "userKey": "", "instanceNr":0},{ "userName": "", "userKey": "", "instanceNr":0}]}]})"));
    ASSERT_EQ(m.tables.size(), 1u);
    EXPECT_EQ(m.tables[0].tableNr, 0);
    EXPECT_EQ(m.tables[0].gameType, 0);
    EXPECT_EQ(m.tables[0].state, tableStateNone);
}

TEST(NetMessage, UsersAndStatus) {
    EXPECT_EQ(user("a", "b", 1), user("a", "b", 1));
    EXPECT_FALSE(user("a", "b", 1) == user("a", "b", 2));
    NetMessage m;
    m.setStatus(4);
    EXPECT_TRUE(m.isStatus(4));
    EXPECT_FALSE(m.isStatus(2));
    m.reset(NetMessageType::tableCreated);
    // The number alone isn't enough: isStatus also asks for the status type, so a 4 left in
    // another message doesn't count.
    m.status = 4;
    EXPECT_FALSE(m.isStatus(4));
    m.setGetTableInfo(1);
    EXPECT_EQ(m.tableInfo, TableInfo());
    EXPECT_EQ(m.gameType, netNoGameType);
}

} // namespace
