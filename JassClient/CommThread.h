#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "ServerExchange.h"

struct NetMessage;

// The worker that performs one exchange with the game server at a time for
// the table links. A link takes a ticket, hands a request over and fetches the
// answer from the main tick, never waiting for the worker; an answer or failure
// belongs to the ticket that asked and is dropped once a newer ticket is taken.
// Requests sent with post() go out in order and nobody waits for their answer.
class CommThread {
public:
    explicit CommThread(const ServerAddress& address);
    // Gives the queued posts at most socketTimeout_s, then joins the worker.
    ~CommThread();
    CommThread(const CommThread&) = delete;
    CommThread& operator=(const CommThread&) = delete;

    // A new ticket; answers and failures of earlier tickets are dropped.
    int newTicket();
    // Hands a request over when the worker is free and no answer waits.
    bool startRequest(int ticket, const NetMessage& request);
    // Takes the waiting answer of the ticket's request; an answer that cannot
    // be read is used up and gives false.
    bool fetchResponse(int ticket, NetMessage& answer);
    bool isBusy() const;
    bool hasFailed(int ticket) const;
    // Sends the ticket's failed request again.
    bool retry(int ticket);
    // Sends a request whose answer nobody reads.
    void post(const NetMessage& request);

private:
    void run();
    bool isCurrent(int ticket) const { return ticket == mLatestTicket && ticket == mOwner; }

    const ServerAddress mAddress;
    mutable std::recursive_mutex mMutex;
    std::condition_variable_any mWake;
    bool mBusy = false;
    bool mResponseReady = false;
    bool mFailed = false;
    bool mStopping = false;
    // When stopping: the end of the time left for queued posts.
    std::chrono::steady_clock::time_point mStopLimit = std::chrono::steady_clock::time_point::max();
    int mLatestTicket = 0;
    int mOwner = 0; // the ticket whose request the hand-over holds
    std::string mRequestText;
    std::string mResponseText;
    std::deque<std::string> mPosts;
    std::thread mThread;
};
