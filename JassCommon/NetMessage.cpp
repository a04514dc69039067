/*
 * Turns online game messages into their protocol text and back. The setters prepare a request by
 * resetting the record and then storing the few fields its type uses. toJson picks a layout by
 * messageType and builds the text through JsonWriter. fromJson finds the type word first, resets
 * the record to that type and pulls the fields through JsonReader, one token after another.
 * Nothing is looked up by key, so the two switches form a pair: a change of a key, its place or
 * its nesting in one must be made in the other too.
 */
#include "NetMessage.h"

#include <iterator>

#include "NumberText.h"
#include "TextTokenizer.h"

namespace {

// Indexed by the number of the NetMessageType, so the order must follow the enumerators. A new
// type needs its word here, its enumerator and a higher numNetMessageTypes together: with too few
// words the last entries would be null pointers, which fromJson would then compare with a string.
constexpr const char* typeWords[numNetMessageTypes] = {
    "none",
    "exchangeTableMessages",
    "exchangePlayerMessages",
    "createTable",
    "setTableStateRequest",
    "addRequester",
    "setTableStateOpen",
    "setTableStateComplete",
    "getTableInfo",
    "getPortrait",
    "setPlayerInfo",
    "getOpenTables",
    "deleteTable",
    "deletePlayer",
    "messages",
    "playerMessages",
    "status",
    "tableCreated",
    "tableInfo",
    "tableList",
    "portrait",
};

// Gives the wire word of a TableState number. JsonReader::tableInfo maps the words back, so both
// places must know the same words; a number outside the enum goes out as "none".
const char* stateWord(int state) {
    switch (state) {
    case tableStateOpen:
        return "open";
    case tableStateRequest:
        return "request";
    case tableStateComplete:
        return "complete";
    default:
        return "none";
    }
}

// ---- writing ----------------------------------------------------------------

class JsonWriter {
public:
    // Keeps a reference to the caller's string and empties it at once, so the string must outlive
    // the writer and loses its former content. Each writing method returns the writer, which lets
    // calls be chained in the order of the text.
    explicit JsonWriter(std::string& text) : mText(text) { mText.clear(); }

    // Copies the characters unchanged, quotes included. It is meant for the fixed parts of the
    // layout; free text goes through string(), which adds the enclosing quotes.
    JsonWriter& raw(const char* s) {
        mText += s;
        return *this;
    }
    JsonWriter& number(int n) {
        mText += intText(n);
        return *this;
    }
    // A string value between double quotes, without the quotes it held.
    JsonWriter& string(const std::string& s) {
        mText += '"';
        // Only the double quote is dropped, as it would end the value early for the reader. Other
        // characters, backslashes included, are copied as they are. For example, the nine
        // characters say "hi" go out as "say hi" with just the outer quotes.
        for (char c : s)
            if (c != '"') mText += c;
        mText += '"';
        return *this;
    }
    // The three keys must stay in this order, because JsonReader::user asks for them one by one in
    // the same order.
    JsonWriter& user(const NetUser& u) {
        raw("{ \"userName\": ").string(u.userName).raw(", \"userKey\": ").string(u.userKey);
        return raw(", \"instanceNr\":").number(u.instanceNr).raw("}");
    }
    // Writes the number of the first message and then the texts; later messages carry no number of
    // their own, it follows from their place. With firstMessageNr 3 and the texts a and b the
    // result is {"firstMessageNr":3,"messages" : ["a","b"]}, where b is message 4. An empty list
    // still writes its number and an empty pair of brackets.
    JsonWriter& list(const MessageList& l) {
        raw("{\"firstMessageNr\":").number(l.firstMessageNr).raw(",\"messages\" : [");
        for (std::size_t i = 0; i < l.messages.size(); i++) {
            if (i) raw(",");
            string(l.messages[i]);
        }
        return raw("]}");
    }
    // Writes all four seats in table order, including seats with an empty user, since a player's
    // seat is known only from the place in the list.
    JsonWriter& players(const NetUser (&players)[4]) {
        raw("\"players\" : [");
        for (int i = 0; i < 4; i++) {
            if (i) raw(",");
            user(players[i]);
        }
        return raw("]");
    }

private:
    std::string& mText;
};

// ---- reading ----------------------------------------------------------------

// Keeps a field's preset when its number token is no number.
class JsonReader : public TokenReader {
public:
    // The double quote is handed to the token reader as its quote character, matching the one
    // JsonWriter puts around strings. The methods below never ask for a colon or a comma; these
    // are left to the token reader.
    explicit JsonReader(const std::string& text) : TokenReader(text, '"') {}

    // The isNumber answer is dropped on purpose: a token that is no number does not make the read
    // fail by itself. What the variable held before therefore matters, for example -1 for tableNr
    // after a reset.
    bool number(int& value) {
        bool isNumber = false;
        return TokenReader::number(value, isNumber);
    }
    bool numberField(const char* name, int& value) { return key(name) && number(value); }
    bool stringField(const char* name, std::string& value) { return key(name) && word(value); }

    bool user(NetUser& u) {
        return punct('{') && stringField("userName", u.userName) &&
               stringField("userKey", u.userKey) && numberField("instanceNr", u.instanceNr) &&
               punct('}');
    }
    bool userField(const char* name, NetUser& u) { return key(name) && user(u); }
    // Expects exactly four users: a missing one fails in the loop, a fifth one fails at the
    // closing bracket. Users read before the failure stay stored.
    bool players(NetUser (&players)[4]) {
        if (!key("players") || !punct('[')) return false;
        for (NetUser& u : players)
            if (!user(u)) return false;
        return punct(']');
    }

    // Entries of an open list up to its bare ']'; each entry starts with the
    // token handed to the callback.
    template <class Entry> bool openList(const char* name, Entry entry) {
        // Used where the number of entries is not known in advance. The loop ends at the closing
        // bracket, at the end of the tokens or when the callback refuses an entry. The callback
        // gets the first token already taken, so an entry that is an object must check its opening
        // brace on that token and not read another.
        if (!key(name) || !punct('[')) return false;
        for (;;) {
            TextToken t;
            if (!token(t)) return false;
            if (t.isPunct(']')) return true;
            if (!entry(t)) return false;
        }
    }
    bool strings(const char* name, std::vector<std::string>& out) {
        return openList(name, [&](TextToken& t) {
            // A bare punctuation mark is no list entry, so it makes the whole read fail. The text
            // can be moved out because the loop in openList makes a new token for each entry.
            if (t.isAnyPunct()) return false;
            out.push_back(std::move(t.text));
            return true;
        });
    }
    bool list(MessageList& l) {
        return punct('{') && numberField("firstMessageNr", l.firstMessageNr) &&
               strings("messages", l.messages) && punct('}');
    }
    bool listField(const char* name, MessageList& l) { return key(name) && list(l); }

    // The chat entries go to a separate vector because NetMessage keeps them beside its TableInfo,
    // although the text nests them inside the tableInfo object.
    bool tableInfo(TableInfo& info, std::vector<ChatMessage>& chat) {
        std::string state;
        if (!punct('{') || !numberField("tableNr", info.tableNr) ||
            !numberField("gameType", info.gameType) || !stringField("state", state))
            return false;
        // The reverse of stateWord. An unknown word is no error, it gives tableStateNone just as
        // "none" does.
        info.state = state == "open"       ? tableStateOpen
                     : state == "request"  ? tableStateRequest
                     : state == "complete" ? tableStateComplete
                                           : tableStateNone;
        if (!userField("requester", info.requester) || !players(info.players) ||
            !stringField("description", info.description) ||
            !stringField("userMessage", info.userMessage))
            return false;
        const bool entries = openList("chatMessages", [&](TextToken& t) {
            ChatMessage m;
            if (!t.isPunct('{') || !numberField("playerNr", m.playerNr) ||
                !stringField("message", m.message) || !punct('}'))
                return false;
            // Added only after its closing brace was read, so a broken entry never gets into the
            // vector, while the entries before it remain.
            chat.push_back(std::move(m));
            return true;
        });
        return entries && punct('}');
    }

    // Entries of a table list are shorter than a full tableInfo: state, requester, user message
    // and chat are not sent, so those fields keep the defaults of TableInfo.
    bool tableEntries(std::vector<TableInfo>& tables) {
        return openList("tables", [&](TextToken& t) {
            TableInfo info;
            // These presets replace the defaults -1 and netNoGameType, so in a table list a number
            // that cannot be read ends up as 0.
            info.tableNr = 0;
            info.gameType = 0;
            if (!t.isPunct('{') || !numberField("tableNr", info.tableNr) ||
                !numberField("gameType", info.gameType) ||
                !stringField("description", info.description) || !players(info.players) ||
                !punct('}'))
                return false;
            tables.push_back(std::move(info));
            return true;
        });
    }
};

} // namespace

const char* netMessageTypeWord(NetMessageType type) {
    const int n = int(type);
    // The enum has int as its underlying type and can hold a number without an enumerator, hence
    // the check at both ends before the array is indexed.
    return n >= 0 && n < numNetMessageTypes ? typeWords[n] : "";
}

// Assigns a fresh record, so nothing from an earlier message is left and unused fields have their
// header defaults. The setters call this before they copy their arguments; an argument that refers
// to a string or user of the same record would already be emptied by then.
void NetMessage::reset(NetMessageType type) {
    *this = NetMessage();
    messageType = type;
}

// The message lists stay empty and the expected numbers stay -1. Fill them after this call,
// because the reset would wipe anything stored earlier. The same holds for
// setExchangePlayerMessages.
void NetMessage::setExchangeTableMessages(int table) {
    reset(NetMessageType::exchangeTableMessages);
    tableNr = table;
}

void NetMessage::setExchangePlayerMessages(int table, int player) {
    reset(NetMessageType::exchangePlayerMessages);
    tableNr = table;
    playerNr = player;
}

void NetMessage::setCreateTable(int type, const NetUser& u, const std::string& picture,
                                const std::string& text) {
    reset(NetMessageType::createTable);
    gameType = type;
    user = u;
    portrait = picture;
    description = text;
}

void NetMessage::setTableStateRequest(int table, const NetUser& u, const std::string& picture,
                                      const std::string& text) {
    reset(NetMessageType::setTableStateRequest);
    tableNr = table;
    user = u;
    portrait = picture;
    userMessage = text;
}

void NetMessage::setAddRequester(int table, int player, int state) {
    reset(NetMessageType::addRequester);
    tableNr = table;
    playerNr = player;
    newState = state;
}

void NetMessage::setTableStateOpen(int table, const std::string& text) {
    reset(NetMessageType::setTableStateOpen);
    tableNr = table;
    userMessage = text;
}

void NetMessage::setTableStateComplete(int table, const std::string& text) {
    reset(NetMessageType::setTableStateComplete);
    tableNr = table;
    userMessage = text;
}

// Leaves playerNr at 0, firstExpectedMessageNr at -1 and the chat empty. All three are part of the
// request text, so a caller that needs other values sets them afterwards.
void NetMessage::setGetTableInfo(int table) {
    reset(NetMessageType::getTableInfo);
    tableNr = table;
}

void NetMessage::setGetPortrait(int table, int player) {
    reset(NetMessageType::getPortrait);
    tableNr = table;
    playerNr = player;
}

void NetMessage::setPlayerInfo(int table, int player, const std::string& name,
                               const std::string& picture) {
    reset(NetMessageType::setPlayerInfo);
    tableNr = table;
    playerNr = player;
    // The name travels in user.userName; the key and the instance number of the user are not part
    // of this message.
    user.userName = name;
    portrait = picture;
}

// The state is kept in listState, the field that a tableList answer fills too, but the request
// sends it under the key prevState.
void NetMessage::setGetOpenTables(int state) {
    reset(NetMessageType::getOpenTables);
    listState = state;
}

void NetMessage::setDeleteTable(int table) {
    reset(NetMessageType::deleteTable);
    tableNr = table;
}

void NetMessage::setDeletePlayer(int table, int player) {
    reset(NetMessageType::deletePlayer);
    tableNr = table;
    playerNr = player;
}

void NetMessage::setStatus(int n) {
    reset(NetMessageType::status);
    status = n;
}

// Each case writes its type word, its fields and also the closing brace of the whole object, so a
// new case must close it itself.
void NetMessage::toJson(std::string& text) const {
    JsonWriter w(text);
    w.raw("{ \"messageType\" : ");
    using T = NetMessageType;
    switch (messageType) {
    case T::exchangeTableMessages:
        w.raw("\"exchangeTableMessages\",\"tableNr\":").number(tableNr);
        w.raw(", \"playerMessages\" : [");
        // The lists are told apart only by their place, so all four are written even when empty;
        // fromJson reads exactly four.
        for (int i = 0; i < 4; i++) {
            if (i) w.raw(",");
            w.list(playerMessages[i]);
        }
        w.raw("], \"firstExpectedPlayerMessageNrs\" : [");
        for (int i = 0; i < 4; i++) {
            if (i) w.raw(",");
            w.number(firstExpectedPlayerMessageNrs[i]);
        }
        w.raw("]}");
        break;
    case T::exchangePlayerMessages:
        w.raw("\"exchangePlayerMessages\",\"tableNr\":").number(tableNr);
        w.raw(",\"playerNr\":").number(playerNr).raw(",\"messages\" : ").list(messages);
        w.raw(",\"firstExpectedMessageNr\":").number(firstExpectedMessageNr).raw("}");
        break;
    case T::createTable:
        w.raw("\"createTable\",\"gameType\":").number(gameType).raw(",\"user\":").user(user);
        w.raw(",\"description\":").string(description).raw(",\"portrait\":").string(portrait);
        w.raw("}");
        break;
    case T::setTableStateRequest:
        w.raw("\"setTableStateRequest\",\"tableNr\":").number(tableNr).raw(",\"user\":").user(user);
        w.raw(", \"portrait\":").string(portrait).raw(", \"userMessage\":").string(userMessage);
        w.raw("}");
        break;
    case T::addRequester:
        w.raw("\"addRequester\",\"tableNr\":")
            .number(tableNr)
            .raw(",\"playerNr\":")
            .number(playerNr);
        // Only two words exist here: each state other than tableStateOpen is sent as "complete".
        w.raw(newState == tableStateOpen ? ",newState : \"open\"}" : ",newState : \"complete\"}");
        break;
    case T::setTableStateOpen:
    case T::setTableStateComplete:
        w.raw(messageType == T::setTableStateOpen ? "\"setTableStateOpen\""
                                                  : "\"setTableStateComplete\"");
        w.raw(",\"tableNr\":").number(tableNr).raw(", \"userMessage\":").string(userMessage);
        w.raw("}");
        break;
    case T::getTableInfo:
        w.raw("\"getTableInfo\",\"tableNr\":")
            .number(tableNr)
            .raw(",\"playerNr\":")
            .number(playerNr);
        w.raw(", \"chatMessages\":[");
        // Only the texts are sent. Their author is the playerNr written above, so a different
        // playerNr inside a chat entry is lost.
        for (std::size_t i = 0; i < chatMessages.size(); i++) {
            if (i) w.raw(",");
            w.string(chatMessages[i].message);
        }
        // Shares the field firstExpectedMessageNr with exchangePlayerMessages, but under a key of
        // its own.
        w.raw("],\"firstExpectedChatMessageNr\":").number(firstExpectedMessageNr).raw("}");
        break;
    case T::getPortrait:
        w.raw("\"getPortrait\",\"tableNr\":")
            .number(tableNr)
            .raw(",\"playerNr\":")
            .number(playerNr);
        w.raw("}");
        break;
    case T::setPlayerInfo:
        w.raw("\"setPlayerInfo\",\"tableNr\":")
            .number(tableNr)
            .raw(",\"playerNr\":")
            .number(playerNr);
        w.raw(",\"name\":").string(user.userName).raw(",\"portrait\":").string(portrait).raw("}");
        break;
    case T::getOpenTables:
        w.raw("\"getOpenTables\",\"prevState\":").number(listState).raw("}");
        break;
    case T::deleteTable:
        w.raw("\"deleteTable\",\"tableNr\":").number(tableNr).raw("}");
        break;
    case T::deletePlayer:
        w.raw("\"deletePlayer\",\"tableNr\":")
            .number(tableNr)
            .raw(",\"playerNr\":")
            .number(playerNr);
        w.raw("}");
        break;
    case T::messages:
        w.raw("\"messages\",\"messages\" : ").list(messages).raw("}");
        break;
    case T::playerMessages:
        w.raw("\"playerMessages\", \"playerMessages\" : [");
        for (int i = 0; i < 4; i++) {
            if (i) w.raw(",");
            w.list(playerMessages[i]);
        }
        w.raw("]}");
        break;
    case T::status:
        w.raw("\"status\",\"status\":").number(status).raw("}");
        break;
    case T::tableCreated:
        w.raw("\"tableCreated\",\"tableNr\":").number(tableNr).raw("}");
        break;
    case T::tableInfo: {
        const TableInfo& t = tableInfo;
        w.raw("\"tableInfo\",\"tableInfo\":{\"tableNr\":").number(t.tableNr);
        // The state word is written with raw, so its quotes are part of the neighbouring literals.
        w.raw(",\"gameType\":").number(t.gameType).raw(",\"state\":\"").raw(stateWord(t.state));
        w.raw("\",\"requester\":").user(t.requester).raw(",").players(t.players);
        w.raw(",\"description\": ").string(t.description);
        w.raw(",\"userMessage\": ").string(t.userMessage).raw(",\"chatMessages\" : [");
        for (std::size_t i = 0; i < chatMessages.size(); i++) {
            if (i) w.raw(",");
            w.raw("{\"playerNr\":").number(chatMessages[i].playerNr).raw(", \"message\" : ");
            w.string(chatMessages[i].message).raw("}");
        }
        // Closes the chat list, the inner tableInfo object and the message.
        w.raw("]}}");
        break;
    }
    case T::tableList:
        w.raw("\"tableList\",\"listState\":").number(listState).raw(",\"tables\" : [");
        for (std::size_t i = 0; i < tables.size(); i++) {
            const TableInfo& t = tables[i];
            if (i) w.raw(",");
            w.raw("{\"tableNr\":").number(t.tableNr).raw(",\"gameType\":").number(t.gameType);
            w.raw(",\"description\" : ").string(t.description).raw(",").players(t.players).raw("}");
        }
        w.raw("]}");
        break;
    case T::portrait:
        w.raw("\"portrait\",\"portrait\":").string(portrait).raw("}");
        break;
    default:
        // Also reached by numbers outside the enum. fromJson does not accept this text, as its
        // search leaves out the word "none".
        w.raw("\"none\" }");
        break;
    }
}

bool NetMessage::fromJson(const std::string& text) {
    JsonReader r(text);
    std::string word;
    if (!r.punct('{') || !r.key("messageType") || !r.word(word)) return false;
    // Starts at 1 so that "none" is not found. The record is still untouched here; from the reset
    // on, the old content is gone even if the rest fails.
    int type = 1;
    while (type < numNetMessageTypes && word != typeWords[type]) ++type;
    if (type >= numNetMessageTypes) return false;
    reset(NetMessageType(type));

    using T = NetMessageType;
    bool ok = false;
    switch (messageType) {
    case T::exchangeTableMessages:
        ok = r.numberField("tableNr", tableNr) && r.key("playerMessages") && r.punct('[');
        // Testing ok in the loop condition stops at the first list that fails, and the ok && in
        // the next line keeps the reader from going on after it.
        for (int i = 0; ok && i < 4; i++) ok = r.list(playerMessages[i]);
        ok = ok && r.punct(']') && r.key("firstExpectedPlayerMessageNrs") && r.punct('[');
        for (int i = 0; ok && i < 4; i++) ok = r.number(firstExpectedPlayerMessageNrs[i]);
        ok = ok && r.punct(']');
        break;
    case T::exchangePlayerMessages:
        ok = r.numberField("tableNr", tableNr) && r.numberField("playerNr", playerNr) &&
             r.listField("messages", messages) &&
             r.numberField("firstExpectedMessageNr", firstExpectedMessageNr);
        break;
    case T::createTable:
        ok = r.numberField("gameType", gameType) && r.userField("user", user) &&
             r.stringField("description", description) && r.stringField("portrait", portrait);
        break;
    case T::setTableStateRequest:
        ok = r.numberField("tableNr", tableNr) && r.userField("user", user) &&
             r.stringField("portrait", portrait) && r.stringField("userMessage", userMessage);
        break;
    case T::addRequester:
        ok = r.numberField("tableNr", tableNr) && r.numberField("playerNr", playerNr) &&
             r.stringField("newState", word);
        // The variable word held the type word until now and is reused for the state. Any word but
        // "open" counts as complete, the same two-way choice as in toJson.
        if (ok) newState = word == "open" ? tableStateOpen : tableStateComplete;
        break;
    case T::setTableStateOpen:
    case T::setTableStateComplete:
        ok = r.numberField("tableNr", tableNr) && r.stringField("userMessage", userMessage);
        break;
    case T::getTableInfo: {
        ok = r.numberField("tableNr", tableNr) && r.numberField("playerNr", playerNr);
        std::vector<std::string> texts;
        ok = ok && r.strings("chatMessages", texts);
        // The player number was read before the texts, so it can be given to each of them as the
        // author. This also runs after a failed list and keeps the texts read up to then.
        for (std::string& t : texts) chatMessages.push_back({playerNr, std::move(t)});
        ok = ok && r.numberField("firstExpectedChatMessageNr", firstExpectedMessageNr);
        break;
    }
    case T::getPortrait:
    case T::deletePlayer:
        ok = r.numberField("tableNr", tableNr) && r.numberField("playerNr", playerNr);
        break;
    case T::setPlayerInfo:
        ok = r.numberField("tableNr", tableNr) && r.numberField("playerNr", playerNr) &&
             r.stringField("name", user.userName) && r.stringField("portrait", portrait);
        break;
    case T::getOpenTables:
        ok = r.numberField("prevState", listState);
        break;
    case T::deleteTable:
    case T::tableCreated:
        ok = r.numberField("tableNr", tableNr);
        break;
    case T::messages:
        ok = r.listField("messages", messages);
        break;
    case T::playerMessages:
        ok = r.key("playerMessages") && r.punct('[');
        for (int i = 0; ok && i < 4; i++) ok = r.list(playerMessages[i]);
        ok = ok && r.punct(']');
        break;
    case T::status:
        ok = r.numberField("status", status);
        break;
    case T::tableInfo:
        // tableInfo consumes the inner object with its closing brace; the outer one is left for
        // the common check at the end.
        ok = r.key("tableInfo") && r.tableInfo(tableInfo, chatMessages);
        break;
    case T::tableList:
        ok = r.numberField("listState", listState) && r.tableEntries(tables);
        break;
    case T::portrait:
        ok = r.stringField("portrait", portrait);
        break;
    default:
        break;
    }
    // The closing brace of the message is checked here for all types, so the cases must not
    // consume it. Whatever follows it in the text is not examined.
    return ok && r.punct('}');
}
