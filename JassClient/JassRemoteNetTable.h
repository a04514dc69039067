#pragma once

#include <cstdint>
#include <string>

#include "LinkStreams.h"
#include "NetMessage.h"
#include "OnlineInterfaces.h"
#include "SchieberMessageHandler.h"

// A guest's table: the own seat's answers and the user's lines go to the
// host through the server, the host's lines for this seat come back once per
// main tick. Seats are shifted by the guest's table seat, so it is seat 0 here.
class JassRemoteNetTable : public SchieberMessageHandler {
public:
    JassRemoteNetTable(SchieberMessageHandler& localSeat, int tableNr, int playerNr,
                       SeatTextView& view, OnlineUser& user, LinkSetup setup);
    // Tells the server the player left (no wait for the answer).
    ~JassRemoteNetTable() override;
    JassRemoteNetTable(const JassRemoteNetTable&) = delete;
    JassRemoteNetTable& operator=(const JassRemoteNetTable&) = delete;

    // The own seat's answers.
    void handleSchieberMessage(const SchieberMessage* msg, int player) override;
    void sendChat(const std::string& text);
    // Once per main tick; true when an answer with this seat's lines was taken.
    bool exchangeMessages();

    bool tableDeleted() const { return mTableDeleted; }
    int tableNr() const { return mTableNr; }
    int playerNr() const { return mPlayerNr; }
    int receivedCount() const { return mReceivedCount; }
    int sentCount() const { return mOut.sentCount(); }

private:

    SchieberMessageHandler& mLocalSeat;
    const int mTableNr;
    const int mPlayerNr;
    SeatTextView& mView;
    OnlineUser& mUser;
    LinkSetup mSetup;
    OutgoingStream mOut;
    int mReceivedCount = 0;
    bool mTableDeleted = false;
    NetMessage mRequest;
    NetMessage mAnswer;
    LinkPoller mPoller;
};
