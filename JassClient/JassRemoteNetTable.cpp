#include "JassRemoteNetTable.h"

#include <memory>

#include "MessageText.h"
#include "SchieberMessage.h"

JassRemoteNetTable::JassRemoteNetTable(SchieberMessageHandler& localSeat, int tableNr,
                                       int playerNr, SeatTextView& view, OnlineUser& user,
                                       LinkSetup setup)
    : mLocalSeat(localSeat), mTableNr(tableNr), mPlayerNr(playerNr), mView(view), mUser(user),
      mSetup(withClock(std::move(setup))), mPoller(mSetup, user) {
    mRequest.setExchangePlayerMessages(tableNr, playerNr);
    mRequest.messages.firstMessageNr = 0;
    mRequest.firstExpectedMessageNr = -1;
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

bool JassRemoteNetTable::exchangeMessages() {
    if (!mSetup.transport || !mPoller.ready()) return false;
    bool taken = false;
    if (mSetup.transport->fetchResponse(mAnswer)) {
        mPoller.answered();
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
    if (mPoller.due()) {
        std::size_t budget = maxRequestLineBytes;
        NetMessage request = mRequest;
        mOut.take(request.messages, budget);
        if (!mPoller.send(request)) mOut.putBack(std::move(request.messages));
    }
    return taken;
}
