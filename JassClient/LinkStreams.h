#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "NetMessage.h"
#include "OnlineInterfaces.h"

// One outgoing stream of a table link: lines numbered from 0, queued until a
// request takes them.
class OutgoingStream {
public:
    void queue(std::string line) {
        mLines.push_back(std::move(line));
        ++mSentCount;
    }
    // Moves queued lines into the list while they fit the budget; the list's
    // first number is the number of the first line it carries.
    void take(MessageList& list, std::size_t& budget);
    // Returns the lines of a list that did not go out, ahead of the rest.
    void putBack(MessageList list);
    int sentCount() const { return mSentCount; }
    std::size_t waiting() const { return mLines.size(); }

private:
    std::deque<std::string> mLines;
    int mSentCount = 0;
};

// The lines of an incoming list that are new to a reader that took `taken`
// lines so far: false when the list starts past them (a gap), else skip is the
// count of lines at its head already taken.
bool newLinesOf(const MessageList& list, int taken, std::size_t& skip);

// The poll rhythm both links keep with the worker: a request at most once per
// poll interval, counted from the end of the previous exchange; a failed one
// goes out again unchanged; a run of failures as long as the player time-out
// is told once ("NO_SERVER_RESPONSE") while the retries go on.
class LinkPoller {
public:
    LinkPoller(LinkSetup& setup, OnlineUser& user);
    // False while the worker is busy or its last exchange failed.
    bool ready();
    // An answer came: a run of failures ends.
    void answered();
    // The poll interval has passed since the last request.
    bool due() const;
    // Hands the request over; true when it went out.
    bool send(const NetMessage& request);

private:
    LinkSetup& mSetup;
    OnlineUser& mUser;
    std::int64_t mPollStart;
    std::int64_t mFailingSince = -1; // the first failure of the current run
    bool mNoticeGiven = false;
};
