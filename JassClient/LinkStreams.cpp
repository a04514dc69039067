#include "LinkStreams.h"

void OutgoingStream::take(MessageList& list, std::size_t& budget) {
    list.firstMessageNr = mSentCount - static_cast<int>(mLines.size());
    list.messages.clear();
    while (!mLines.empty() && mLines.front().size() <= budget) {
        budget -= mLines.front().size();
        list.messages.push_back(std::move(mLines.front()));
        mLines.pop_front();
    }
}

void OutgoingStream::putBack(MessageList list) {
    for (auto it = list.messages.rbegin(); it != list.messages.rend(); ++it)
        mLines.push_front(std::move(*it));
}

bool newLinesOf(const MessageList& list, int taken, std::size_t& skip) {
    skip = 0;
    if (list.firstMessageNr < 0) return true;
    if (list.firstMessageNr > taken) return false;
    skip = static_cast<std::size_t>(taken - list.firstMessageNr);
    return true;
}
