#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "LinkStreams.h"
#include "NetMessage.h"
#include "OnlineInterfaces.h"
#include "SchieberMessageHandler.h"

class JassLocalNetTable;
class Player;
class TableManager;
struct SchieberMessage;

// The host's seat of a remote player: every message for the seat reaches the
// seat's computer player, which keeps the record and stands ready to answer,
// and, until the computer takes over, the remote player's stream.
class JassNetPlayer : public SchieberMessageHandler {
public:
    JassNetPlayer(JassLocalNetTable& table, Player& computer, int seat, std::int64_t now);
    void handleSchieberMessage(const SchieberMessage* msg, int player) override;

    Player& computer;
    const int seat;
    bool replacedByComputer = false;
    bool waitingForAnswer = false;
    std::int64_t idleSince; // when the computer's answer to the latest request came

private:
    JassLocalNetTable& mTable;
};

// Links the host's referee to the game server: the remote seats' streams go
// out and come in once per main tick, remote answers reach the referee as
// their seat's, chat lines reach the table view and the other remote seats.
class JassLocalNetTable : public SchieberMessageHandler {
public:
    JassLocalNetTable(TableManager& referee, int tableNr, SeatTextView& view, OnlineUser& user,
                      LinkSetup setup);
    // Tells the server the table is gone (no wait for the answer).
    ~JassLocalNetTable() override;
    JassLocalNetTable(const JassLocalNetTable&) = delete;
    JassLocalNetTable& operator=(const JassLocalNetTable&) = delete;

    // Once per remote seat 1..3, before the game; the referee's seat must be
    // empty. The seat sees only its own deal.
    void addRemoteSeat(int seat, Player& computer, const std::string& name);
    // The fallback computer players' answers.
    void handleSchieberMessage(const SchieberMessage* msg, int seat) override;
    void queueForSeat(const SchieberMessage& msg, int seat);
    // Once per main tick; true when an answer with the seats' lists was taken.
    bool exchangeMessages();
    // The first remote seat (1, 2, 3) kept waiting longer than the player
    // time-out, its idle time restarted; -1 for none.
    int checkTimeouts();
    void replaceByComputer(int seat);
    // The host's line, to every remote seat still played from afar.
    void sendChat(const std::string& text);

    int tableNr() const { return mTableNr; }
    bool isRemote(int seat) const;
    // A request for the remote seat is out and unanswered.
    bool waitingForAnswer(int seat) const;
    bool tableDeleted() const { return mTableDeleted; }
    int receivedCount(int seat) const { return mReceivedCount[seat]; }
    int sentCount(int seat) const { return mOut[seat].sentCount(); }
    const std::string& seatName(int seat) const { return mNames[seat]; }

    // Chat lines taken from one seat's list in one answer; more are dropped.
    static constexpr int maxChatLinesPerAnswer = 20;

private:
    friend class JassNetPlayer;
    JassNetPlayer* playingRemote(int seat) const;
    void answerFor(int seat, const SchieberMessage& msg);
    void takeList(int seat, const MessageList& list);
    void handOver(int seat, const char* noticeKey);

    TableManager& mReferee;
    const int mTableNr;
    SeatTextView& mView;
    OnlineUser& mUser;
    LinkSetup mSetup;
    std::unique_ptr<JassNetPlayer> mNetPlayers[4];
    std::unique_ptr<SchieberMessage> mPendingAnswer[4];
    std::string mNames[4];
    OutgoingStream mOut[4];
    int mReceivedCount[4] = {0, 0, 0, 0};
    NetMessage mRequest;
    NetMessage mAnswer;
    LinkPoller mPoller;
    bool mTableDeleted = false;
};
