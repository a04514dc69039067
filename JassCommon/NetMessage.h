#pragma once

#include <string>
#include <vector>

// The kinds of online messages; the wire word is the enumerator's name.
enum class NetMessageType : int {
    none = 0,
    exchangeTableMessages = 1,
    exchangePlayerMessages = 2,
    createTable = 3,
    setTableStateRequest = 4,
    addRequester = 5,
    setTableStateOpen = 6,
    setTableStateComplete = 7,
    getTableInfo = 8,
    getPortrait = 9,
    setPlayerInfo = 10,
    getOpenTables = 11,
    deleteTable = 12,
    deletePlayer = 13,
    messages = 14,
    playerMessages = 15,
    status = 16,
    tableCreated = 17,
    tableInfo = 18,
    tableList = 19,
    portrait = 20,
};

constexpr int numNetMessageTypes = 21;

// The wire word of a type; "" for a number outside 0..20.
const char* netMessageTypeWord(NetMessageType type);

enum TableState : int {
    tableStateNone = 0,
    tableStateOpen = 1,
    tableStateRequest = 2,
    tableStateComplete = 3,
};

// The game type of a table that has none (the controller's gtNone).
constexpr int netNoGameType = 5;

// Status answers: no answer came, success, the guest's table is gone.
constexpr int netStatusOk = 1;
constexpr int netStatusNoAnswer = 2;
constexpr int netStatusTableGone = 4;

struct NetUser {
    std::string userName;
    std::string userKey;
    int instanceNr = 0;

    bool operator==(const NetUser&) const = default;
};

// Consecutive messages of one stream; firstMessageNr numbers the first.
struct MessageList {
    int firstMessageNr = -1;
    std::vector<std::string> messages;

    bool operator==(const MessageList&) const = default;
};

struct ChatMessage {
    int playerNr = 0; // the author's table seat
    std::string message;

    bool operator==(const ChatMessage&) const = default;
};

struct TableInfo {
    int tableNr = -1;
    int gameType = netNoGameType;
    int state = tableStateNone; // a TableState
    NetUser requester;          // the player asking to join
    NetUser players[4];         // by table seat
    std::string description;
    std::string userMessage;

    void clear() { *this = TableInfo(); }
    bool operator==(const TableInfo&) const = default;
};

// One request to the game server or one answer from it. Every type uses a few
// of the fields.
struct NetMessage {
    NetMessageType messageType = NetMessageType::none;
    int tableNr = -1;
    int playerNr = 0;
    MessageList messages;
    int firstExpectedMessageNr = -1;
    MessageList playerMessages[4];
    int firstExpectedPlayerMessageNrs[4] = {-1, -1, -1, -1};
    int gameType = netNoGameType;
    NetUser user;
    std::string portrait; // a PNG picture as upper-case hexadecimal text
    int status = 0;
    int newState = tableStateNone;
    std::string description;
    std::string userMessage;
    std::vector<ChatMessage> chatMessages;
    TableInfo tableInfo;
    std::vector<TableInfo> tables;
    int listState = 0;

    bool operator==(const NetMessage&) const = default;

    void reset(NetMessageType type);

    void setExchangeTableMessages(int tableNr);
    void setExchangePlayerMessages(int tableNr, int playerNr);
    void setCreateTable(int gameType, const NetUser& user, const std::string& portrait,
                        const std::string& description);
    void setTableStateRequest(int tableNr, const NetUser& user, const std::string& portrait,
                              const std::string& userMessage);
    void setAddRequester(int tableNr, int playerNr, int newState);
    void setTableStateOpen(int tableNr, const std::string& userMessage);
    void setTableStateComplete(int tableNr, const std::string& userMessage);
    void setGetTableInfo(int tableNr);
    void setGetPortrait(int tableNr, int playerNr);
    void setPlayerInfo(int tableNr, int playerNr, const std::string& name,
                       const std::string& portrait);
    void setGetOpenTables(int listState);
    void setDeleteTable(int tableNr);
    void setDeletePlayer(int tableNr, int playerNr);
    void setStatus(int status);

    bool isStatus(int n) const { return messageType == NetMessageType::status && status == n; }

    // The protocol text. String values lose their double quotes, which the
    // text cannot carry.
    void toJson(std::string& text) const;
    // Reads a text in the writer's key order. A text that does not begin with
    // a known type leaves the record unchanged; a later mismatch fails with
    // the type and the fields read so far.
    bool fromJson(const std::string& text);
};
