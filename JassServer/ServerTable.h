#pragma once

#include "NetMessage.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

using ServerClock = std::chrono::steady_clock;
using ServerTime = ServerClock::time_point;

// One numbered stream of lines from a writer to its reader. Lines the reader
// has confirmed are freed, so the stream keeps base..next()-1.
struct LineStream {
    int base = 0;      // number of lines.front()
    int confirmed = 0; // the reader's latest first expected number
    std::deque<std::string> lines;

    int next() const { return base + static_cast<int>(lines.size()); }
    int unconfirmed() const { return next() - confirmed; }
};

// A seat of a table. Seat 0 is the host's; seats 1..3 hold a joiner once the
// host has accepted one, or a computer player's name and portrait.
struct ServerSeat {
    NetUser user;
    std::string portrait;
    std::string address; // where the joiner's requests come from
    bool joined = false; // a joiner sits here
    bool left = false;   // the joiner has left or gone silent
    ServerTime seen{};
    LineStream toSeat;   // host to this seat
    LineStream fromSeat; // this seat to the host
};

struct ServerTable {
    int tableNr = 0;
    int gameType = 0;
    int state = tableStateOpen;
    std::uint64_t sequence = 0; // creation order, for the open list
    std::string hostAddress;
    ServerTime hostSeen{};
    std::string description;
    std::string userMessage;
    ServerSeat seats[4];

    // The player asking to join while the state is request.
    NetUser requester;
    std::string requesterPortrait;
    std::string requesterAddress;
    ServerTime requesterSeen{};

    std::vector<ChatMessage> chat;

    bool listed() const { return state != tableStateComplete; }
    bool hasFreeSeat() const {
        for (int s = 1; s < 4; ++s)
            if (!seats[s].joined) return true;
        return false;
    }
    void clearRequester() {
        requester = NetUser();
        requesterPortrait.clear();
        requesterAddress.clear();
    }
};
