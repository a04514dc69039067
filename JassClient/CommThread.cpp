/*
 * Carries requests to the server on one worker thread, with all shared state under mMutex.
 * startRequest fills the single request slot and sets mBusy; run does the exchange with the lock
 * released, then stores an answer or a failure that fetchResponse, hasFailed and retry look at.
 * Posts wait in a queue of their own and are sent when no request is pending.
 */
#include "CommThread.h"

#include "ClientConnection.h"
#include "NetMessage.h"

using Clock = std::chrono::steady_clock;

CommThread::CommThread(const ServerAddress& address) : mAddress(address) {
    // Started in the body, when the members that run uses have been built.
    mThread = std::thread([this] { run(); });
}

CommThread::~CommThread() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
        mStopLimit = Clock::now() + std::chrono::seconds(mAddress.socketTimeout_s);
    }
    mWake.notify_all();
    mThread.join();
}

int CommThread::newTicket() {
    std::lock_guard lock(mMutex);
    ++mLatestTicket;
    // While the worker is busy the slot is left alone, and run drops the old result when it ends.
    // If ticket 1 is still running when ticket 2 is taken, startRequest(2) gives false until then.
    if (!mBusy) {
        mResponseReady = false;
        mFailed = false;
        mResponseText.clear();
    }
    return mLatestTicket;
}

bool CommThread::startRequest(int ticket, const NetMessage& request) {
    std::lock_guard lock(mMutex);
    if (ticket != mLatestTicket || mBusy || mResponseReady) return false;
    request.toJson(mRequestText);
    mOwner = ticket;
    mFailed = false;
    mBusy = true;
    mWake.notify_all();
    return true;
}

bool CommThread::fetchResponse(int ticket, NetMessage& answer) {
    std::lock_guard lock(mMutex);
    if (!isCurrent(ticket) || mBusy || !mResponseReady || mFailed) return false;
    mResponseReady = false;
    const bool ok = answer.fromJson(mResponseText);
    mResponseText.clear();
    return ok;
}

bool CommThread::isBusy() const {
    std::lock_guard lock(mMutex);
    return mBusy;
}

bool CommThread::hasFailed(int ticket) const {
    std::lock_guard lock(mMutex);
    return isCurrent(ticket) && mFailed;
}

bool CommThread::retry(int ticket) {
    std::lock_guard lock(mMutex);
    // The request text is still in mRequestText after a failure, so setting mBusy is enough to
    // send it again.
    if (!isCurrent(ticket) || mBusy || mResponseReady || !mFailed) return false;
    mFailed = false;
    mBusy = true;
    mWake.notify_all();
    return true;
}

void CommThread::post(const NetMessage& request) {
    std::string text;
    request.toJson(text);
    std::lock_guard lock(mMutex);
    mPosts.push_back(std::move(text));
    mWake.notify_all();
}

void CommThread::run() {
    ClientConnection connection;
    std::string body;
    // The mutex is recursive, but it must be held just once here: wait and unlock give back a
    // single level.
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStopping || mBusy || !mPosts.empty(); });
        const Clock::time_point stopLimit = mStopLimit;
        // Once stopping, a request not yet begun is skipped and only the queued posts go out.
        if (mBusy && !mStopping) {
            // A copy, because the exchange runs without the lock.
            const std::string request = mRequestText;
            lock.unlock();
            const bool ok =
                exchangeWithServer(connection, mAddress, request, RequestWrites::one, body);
            connection.close();
            lock.lock();
            mBusy = false;
            if (mOwner != mLatestTicket) {
                // Asked by an earlier ticket: nobody takes it.
                mResponseReady = false;
                mFailed = false;
            } else if (ok) {
                mResponseText = body;
                mResponseReady = true;
                mFailed = false;
            } else {
                mFailed = true;
            }
        } else if (!mPosts.empty()) {
            // Time is up: the posts still queued are dropped.
            if (Clock::now() >= stopLimit) return;
            const std::string request = std::move(mPosts.front());
            mPosts.pop_front();
            lock.unlock();
            exchangeWithServer(connection, mAddress, request, RequestWrites::one, body, stopLimit);
            connection.close();
            lock.lock();
        } else if (mStopping) {
            return;
        }
    }
}
