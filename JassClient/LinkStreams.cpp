/*
 * Keeps the lines of a message link in order and times its requests. Outgoing lines leave the
 * queue through take and return through putBack, while incoming lists are matched by line number
 * against the count already taken. LinkPoller measures its waits from one start time, which
 * sending, retrying and a busy worker all move.
 */
#include "LinkStreams.h"

void OutgoingStream::take(MessageList& list, std::size_t& budget) {
    // With 10 lines queued so far and 3 still waiting, the first number is 7.
    list.firstMessageNr = mSentCount - static_cast<int>(mLines.size());
    list.messages.clear();
    while (!mLines.empty() && mLines.front().size() <= budget) {
        budget -= mLines.front().size();
        list.messages.push_back(std::move(mLines.front()));
        mLines.pop_front();
    }
}

void OutgoingStream::putBack(MessageList list) {
    // Walking backwards with push_front restores the original order.
    for (auto it = list.messages.rbegin(); it != list.messages.rend(); ++it)
        mLines.push_front(std::move(*it));
}

bool newLinesOf(const MessageList& list, int taken, std::size_t& skip) {
    skip = 0;
    if (list.firstMessageNr < 0) return true;
    if (list.firstMessageNr > taken) return false;
    // A list numbered from 5 after 8 taken lines gives skip 3; skip can exceed the list's length.
    skip = static_cast<std::size_t>(taken - list.firstMessageNr);
    return true;
}

LinkPoller::LinkPoller(LinkSetup& setup, OnlineUser& user)
    : mSetup(setup), mUser(user), mPollStart(setup.clock()) {}

bool LinkPoller::ready() {
    LinkTransport& t = *mSetup.transport;
    const std::int64_t now = mSetup.clock();
    if (t.isBusy()) {
        mPollStart = now;
        return false;
    }
    if (!t.hasFailed()) return true;
    if (mFailingSince < 0) mFailingSince = now;
    if (!mNoticeGiven && now - mFailingSince >= std::int64_t(mSetup.playerTimeout_s) * 1000) {
        mNoticeGiven = true;
        mUser.notice("NO_SERVER_RESPONSE", "");
    }
    if (now - mPollStart > mSetup.pollInterval_ms && t.retry()) mPollStart = now;
    return false;
}

void LinkPoller::answered() {
    mFailingSince = -1;
    mNoticeGiven = false;
}

bool LinkPoller::due() const { return mSetup.clock() - mPollStart > mSetup.pollInterval_ms; }

bool LinkPoller::send(const NetMessage& request) {
    if (!mSetup.transport->startRequest(request)) return false;
    mPollStart = mSetup.clock();
    return true;
}
