#include "JassRemoteNetTable.h"

#include <memory>

#include "MessageText.h"
#include "SchieberMessage.h"

JassRemoteNetTable::JassRemoteNetTable(SchieberMessageHandler& localSeat, int tableNr,
                                       int playerNr, SeatTextView& view, OnlineUser& user,
                                       LinkSetup setup)
    : mLocalSeat(localSeat), mTableNr(tableNr), mPlayerNr(playerNr), mView(view), mUser(user),
      mSetup(std::move(setup)) {
    if (!mSetup.clock) mSetup.clock = steadyOnlineClock();
    mRequest.setExchangePlayerMessages(tableNr, playerNr);
    mRequest.messages.firstMessageNr = 0;
    mRequest.firstExpectedMessageNr = -1;
    mPollStart = mSetup.clock();
}

JassRemoteNetTable::~JassRemoteNetTable() {
    if (mTableNr >= 0 && mPlayerNr >= 0 && !mTableDeleted && mSetup.transport) {
        NetMessage close;
        close.setDeletePlayer(mTableNr, mPlayerNr);
        mSetup.transport->post(close);
    }
}

void JassRemoteNetTable::handleSchieberMessage(const SchieberMessage* msg, int) {
    if (!msg) return;
    std::string line;
    toText(*msg, line, mPlayerNr);
    mOut.queue(std::move(line));
}

void JassRemoteNetTable::sendChat(const std::string& text) {
    std::string line;
    writeChatMessage(text, 0, line, mPlayerNr);
    mOut.queue(std::move(line));
}

void JassRemoteNetTable::noteFailure(std::int64_t now) {
    if (mFailingSince < 0) mFailingSince = now;
    if (!mServerNoticeGiven &&
        now - mFailingSince >= std::int64_t(mSetup.playerTimeout_s) * 1000) {
        mServerNoticeGiven = true;
        mUser.notice("NO_SERVER_RESPONSE", "");
    }
}

bool JassRemoteNetTable::exchangeMessages() {
    if (!mSetup.transport) return false;
    LinkTransport& t = *mSetup.transport;
    const std::int64_t now = mSetup.clock();
    if (t.isBusy()) {
        mPollStart = now;
        return false;
    }
    if (t.hasFailed()) {
        noteFailure(now);
        if (now - mPollStart > mSetup.pollInterval_ms && t.retry()) mPollStart = now;
        return false;
    }
    bool taken = false;
    if (t.fetchResponse(mAnswer)) {
        mFailingSince = -1;
        mServerNoticeGiven = false;
        if (mAnswer.messageType == NetMessageType::messages) {
            const MessageList& list = mAnswer.messages;
            std::size_t skip = 0;
            if (newLinesOf(list, mReceivedCount, skip)) {
                for (std::size_t k = skip; k < list.messages.size(); ++k) {
                    const std::string& line = list.messages[k];
                    std::string chat;
                    int author = 0;
                    if (readChatMessage(line, chat, author, mPlayerNr)) {
                        mView.showPlayerText(author, chat);
                        continue;
                    }
                    // The local seat takes messages with its own number.
                    if (std::unique_ptr<SchieberMessage> msg = fromText(line, mPlayerNr))
                        mLocalSeat.handleSchieberMessage(msg.get(), 0);
                }
                if (list.messages.size() > skip)
                    mReceivedCount += static_cast<int>(list.messages.size() - skip);
                mRequest.firstExpectedMessageNr = mReceivedCount;
                taken = true;
            }
        } else if (mAnswer.isStatus(netStatusTableGone)) {
            mTableDeleted = true;
        }
    }
    if (now - mPollStart > mSetup.pollInterval_ms) {
        std::size_t budget = maxRequestLineBytes;
        MessageList list;
        mOut.take(list, budget);
        NetMessage request = mRequest;
        request.messages = list;
        if (t.startRequest(request))
            mPollStart = now;
        else
            mOut.putBack(std::move(list));
    }
    return taken;
}
