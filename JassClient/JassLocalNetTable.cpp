#include "JassLocalNetTable.h"

#include "JassTypes.h"
#include "MessageText.h"
#include "Player.h"
#include "SchieberMessage.h"
#include "TableManager.h"

JassNetPlayer::JassNetPlayer(JassLocalNetTable& table, Player& computer, int seat,
                             std::int64_t now)
    : computer(computer), seat(seat), idleSince(now), mTable(table) {}

void JassNetPlayer::handleSchieberMessage(const SchieberMessage* msg, int player) {
    if (!msg) return;
    waitingForAnswer = false;
    // A request is answered at once, through the link, which keeps the answer.
    computer.handleSchieberMessage(msg, player);
    if (!replacedByComputer) mTable.queueForSeat(*msg, seat);
}

JassLocalNetTable::JassLocalNetTable(TableManager& referee, int tableNr, SeatTextView& view,
                                     OnlineUser& user, LinkSetup setup)
    : mReferee(referee), mTableNr(tableNr), mView(view), mUser(user),
      mSetup(withClock(std::move(setup))), mPoller(mSetup, user) {
    mRequest.setExchangeTableMessages(tableNr);
    for (int s = 0; s < 4; ++s) {
        mRequest.playerMessages[s].firstMessageNr = 0;
        mRequest.firstExpectedPlayerMessageNrs[s] = -1;
    }
}

JassLocalNetTable::~JassLocalNetTable() {
    if (mTableNr >= 0 && !mTableDeleted && mSetup.transport) {
        NetMessage close;
        close.setDeleteTable(mTableNr);
        mSetup.transport->post(close);
    }
}

void JassLocalNetTable::addRemoteSeat(int seat, Player& computer, const std::string& name) {
    if (seat < 1 || seat > 3) return;
    mNetPlayers[seat] = std::make_unique<JassNetPlayer>(*this, computer, seat, mSetup.clock());
    mNames[seat] = name;
    // Untrusted: the remote program gets only its own deal and calls.
    mReferee.setPlayer(seat, mNetPlayers[seat].get(), false);
    computer.setTable(this, seat);
}

bool JassLocalNetTable::isRemote(int seat) const { return playingRemote(seat) != nullptr; }

bool JassLocalNetTable::waitingForAnswer(int seat) const {
    const JassNetPlayer* p = playingRemote(seat);
    return p && p->waitingForAnswer;
}

JassNetPlayer* JassLocalNetTable::playingRemote(int seat) const {
    if (!jsIsPlayer(seat)) return nullptr;
    JassNetPlayer* p = mNetPlayers[seat].get();
    return p && !p->replacedByComputer ? p : nullptr;
}

void JassLocalNetTable::answerFor(int seat, const SchieberMessage& msg) {
    mReferee.handleSchieberMessage(&msg, seat);
}

void JassLocalNetTable::handleSchieberMessage(const SchieberMessage* msg, int seat) {
    if (!msg) return;
    JassNetPlayer* p = playingRemote(seat);
    if (!p) {
        answerFor(seat, *msg);
        return;
    }
    mPendingAnswer[seat] = msg->clone();
    p->waitingForAnswer = true;
    p->idleSince = mSetup.clock();
}

void JassLocalNetTable::queueForSeat(const SchieberMessage& msg, int seat) {
    if (!jsIsPlayer(seat)) return;
    std::string line;
    toText(msg, line, 0);
    mOut[seat].queue(std::move(line));
}

void JassLocalNetTable::sendChat(const std::string& text) {
    std::string line;
    writeChatMessage(text, 0, line, 0);
    for (int s = 1; s < 4; ++s)
        if (playingRemote(s)) mOut[s].queue(line);
}

void JassLocalNetTable::replaceByComputer(int seat) {
    JassNetPlayer* p = playingRemote(seat);
    if (!p) return;
    p->replacedByComputer = true;
    if (p->waitingForAnswer) {
        p->waitingForAnswer = false;
        if (std::unique_ptr<SchieberMessage> answer = std::move(mPendingAnswer[seat]))
            answerFor(seat, *answer);
    }
}

void JassLocalNetTable::handOver(int seat, const char* noticeKey) {
    if (!playingRemote(seat)) return;
    replaceByComputer(seat);
    if (noticeKey) mUser.notice(noticeKey, mNames[seat]);
}

int JassLocalNetTable::checkTimeouts() {
    const std::int64_t now = mSetup.clock();
    for (int s = 1; s < 4; ++s) {
        JassNetPlayer* p = playingRemote(s);
        if (p && p->waitingForAnswer &&
            now - p->idleSince > std::int64_t(mSetup.playerTimeout_s) * 1000) {
            p->idleSince = now;
            return s;
        }
    }
    return -1;
}

void JassLocalNetTable::takeList(int seat, const MessageList& list) {
    std::size_t skip = 0;
    // A list past the lines taken would leave a gap; one that starts before
    // them repeats lines already taken.
    if (!newLinesOf(list, mReceivedCount[seat], skip)) return;
    int chats = 0;
    for (std::size_t k = skip; k < list.messages.size(); ++k) {
        const std::string& line = list.messages[k];
        std::string chat;
        int author = 0;
        if (readChatMessage(line, chat, author, 0)) {
            if (++chats > maxChatLinesPerAnswer) continue;
            mView.showPlayerText(seat, chat);
            // The other remote players hear it too, from the stream's seat.
            std::string relay;
            writeChatMessage(chat, seat, relay, 0);
            for (int s = 1; s < 4; ++s)
                if (s != seat && playingRemote(s)) mOut[s].queue(relay);
            continue;
        }
        std::unique_ptr<SchieberMessage> msg = fromText(line, 0);
        // The stream's seat is the sender: the referee drops a line that names another.
        if (msg && playingRemote(seat)) answerFor(seat, *msg);
    }
    if (list.messages.size() > skip)
        mReceivedCount[seat] += static_cast<int>(list.messages.size() - skip);
    mRequest.firstExpectedPlayerMessageNrs[seat] = mReceivedCount[seat];
}

bool JassLocalNetTable::exchangeMessages() {
    if (mTableDeleted || !mSetup.transport || !mPoller.ready()) return false;
    bool taken = false;
    if (mSetup.transport->fetchResponse(mAnswer)) {
        mPoller.answered();
        if (mAnswer.messageType == NetMessageType::playerMessages) {
            for (int s = 0; s < 4; ++s) {
                const MessageList& list = mAnswer.playerMessages[s];
                if (list.firstMessageNr == -2) {
                    handOver(s, "PLAYER_DISCONNECTED");
                    continue;
                }
                takeList(s, list);
                taken = true;
            }
        } else if (mAnswer.isStatus(netStatusTableGone)) {
            // The server lost the table: the computer plays every remote seat on.
            mTableDeleted = true;
            bool any = false;
            for (int s = 1; s < 4; ++s) {
                if (!playingRemote(s)) continue;
                handOver(s, nullptr);
                any = true;
            }
            if (any) mUser.notice("TABLE_DELETED", "");
            return false;
        }
    }
    if (mPoller.due()) {
        std::size_t budget = maxRequestLineBytes;
        NetMessage request = mRequest;
        for (int s = 0; s < 4; ++s) mOut[s].take(request.playerMessages[s], budget);
        // Not taken: the lines go back in front of those queued since.
        if (!mPoller.send(request))
            for (int s = 0; s < 4; ++s) mOut[s].putBack(std::move(request.playerMessages[s]));
    }
    return taken;
}
