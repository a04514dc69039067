#pragma once

#include <functional>
#include <string>
#include <vector>

#include "NetMessage.h"
#include "OnlineInterfaces.h"

class CommSettings;

// A seat of the online table as the lobby found it: the player's name, key
// and portrait (checked hexadecimal PNG text, else empty). remote marks a
// seat the host placed a requester on.
struct OnlineSeat {
    std::string name;
    std::string userKey;
    std::string portrait;
    bool remote = false;
};

// What the lobby takes from the program.
struct LobbySetup {
    NetUser user;
    std::string ownPortrait;                       // hexadecimal PNG text
    std::function<std::string(int gameType)> rulesText;
    std::string personName[4];                     // persons 1..3: voice profiles
    std::string personPortrait[4];
};

// The lobby's flows, plain C++: the list of open tables, hosting a table and
// joining one. Every request is a blocking call whose waits keep the user's
// windows painted.
class OnlineLobby {
public:
    OnlineLobby(CommSettings& settings, OnlineUser& user, LobbySetup setup);

    // The rows: one per game type 0..3, then the open tables of the last list.
    // True when the rows were rebuilt. serverMissing tells whether the last
    // call went unanswered.
    bool refreshTables();
    bool createTable(int gameType);
    bool joinTable(int row);
    // Queries the table about once a second until its state is a or b (true)
    // or a choice was pressed (false, choice its index); the last table record
    // is waitTable.
    bool waitForAnswer(int tableNr, int stateA, int stateB, const std::string& text,
                       const std::vector<std::string>& choices, int& choice);
    std::string playersText(const TableInfo& table);

    const std::vector<TableInfo>& rows() const { return mRows; }
    int listState() const { return mListState; }
    bool serverMissing() const { return mServerMissing; }
    const OnlineSeat& seat(int s) const { return mSeats[s]; }
    const TableInfo& waitTable() const { return mWaitTable; }

    int tableNr = -1;
    int mySeat = -1;
    int gameType = netNoGameType;
    bool creating = false;
    int queryInterval_ms = 1001; // between two queries of a wait
    int waitPause_ms = 20;       // between two event rounds of a wait

private:
    bool call(const NetMessage& request, NetMessage& answer);
    void post(const NetMessage& request);
    bool completeTable();
    void clearSeats();
    std::string validPortrait(const std::string& text) const;
    void leaveJoinedTable(int tableNr, int seat);

    CommSettings& mSettings;
    OnlineUser& mUser;
    LobbySetup mSetup;
    std::vector<TableInfo> mRows;
    int mListState = 0;
    bool mServerMissing = false;
    OnlineSeat mSeats[4];
    TableInfo mWaitTable;
};
