/*
 * Runs the two ways to an online table by asking the server again and again. The host's way,
 * createTable, loops over waiting for a request, fetching the portrait, asking the user for a seat
 * and reporting it, until completeTable fills the rest with local persons. The guest's way,
 * joinTable, files a request, waits for the host's decision and then for the complete table. Both
 * rely on waitForAnswer, which leaves the last table record in mWaitTable for the next step.
 * Requests whose answer matters go through call, which blocks but keeps events running;
 * withdrawals are posted without waiting.
 */
#include "OnlineLobby.h"

#include <chrono>
#include <cstdint>

#include "CommSettings.h"
#include "PictureHeader.h"

namespace {

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Only these two status values count as a refusal; any other answer lets the flow go on.
bool isRefusal(const NetMessage& answer) {
    return answer.messageType == NetMessageType::status &&
           (answer.status == 3 || answer.status == netStatusTableGone);
}

} // namespace

OnlineLobby::OnlineLobby(CommSettings& settings, OnlineUser& user, LobbySetup setup)
    : mSettings(settings), mUser(user), mSetup(std::move(setup)) {
    clearSeats();
}

// mServerMissing describes the latest call only, so a later success clears it. Events are
// processed during the wait, so handlers of the program can run in the middle of a flow.
bool OnlineLobby::call(const NetMessage& request, NetMessage& answer) {
    const bool ok = syncCallServer(mSettings, request, answer, [this] { mUser.processEvents(); });
    mServerMissing = !ok;
    return ok;
}

void OnlineLobby::post(const NetMessage& request) { mSettings.post(request); }

void OnlineLobby::clearSeats() {
    for (OnlineSeat& s : mSeats) s = OnlineSeat();
}

// The decoded bytes are only a test; the text itself is kept, or an empty one if it does not
// decode.
std::string OnlineLobby::validPortrait(const std::string& text) const {
    std::vector<std::uint8_t> bytes;
    return decodePortraitHex(text, bytes) ? text : std::string();
}

// The request carries the list state already known, and only a higher one rebuilds the rows: with
// 5 known, an answer of 5 changes nothing and 6 does. On false the old rows stay.
bool OnlineLobby::refreshTables() {
    NetMessage request;
    NetMessage answer;
    request.setGetOpenTables(mListState);
    if (!call(request, answer) || answer.messageType != NetMessageType::tableList ||
        answer.listState <= mListState)
        return false;
    mListState = answer.listState;
    mRows.clear();
    // These rows take the indexes 0 to 3, so open table k of the answer is row 4 + k; joinTable
    // relies on that.
    for (int t = 0; t < 4; ++t) {
        TableInfo row;
        row.gameType = t;
        if (mSetup.rulesText) row.description = mSetup.rulesText(t);
        mRows.push_back(row);
    }
    for (const TableInfo& table : answer.tables) mRows.push_back(table);
    return true;
}

std::string OnlineLobby::playersText(const TableInfo& table) {
    std::string text;
    for (const NetUser& p : table.players) {
        if (!p.userName.empty())
            text += p.userName + " ";
        else
            text += "< " + mUser.text("EMPTY") + " > ";
    }
    return text;
}

// Three things end the wait: a wanted state, a status answer or a pressed button. A failed call
// ends nothing; the loop simply asks again after the next interval.
bool OnlineLobby::waitForAnswer(int table, int stateA, int stateB, const std::string& text,
                                const std::vector<std::string>& choices, int& choice) {
    mUser.openWait(mUser.text("WAIT_FOR_ANSWER"), "", "", text, choices);
    choice = -1;
    NetMessage request;
    request.setGetTableInfo(table);
    request.playerNr = mySeat; // the seat the lobby chat is filed under
    request.firstExpectedMessageNr = 0;
    // Counting starts now, so the first query goes out after one full interval.
    std::int64_t last = nowMs();
    bool reached = false;
    int status = 0;
    while (true) {
        mUser.waitRound(waitPause_ms);
        if (nowMs() - last >= queryInterval_ms) {
            request.chatMessages.clear();
            std::string line;
            while (mUser.nextPendingChat(line)) request.chatMessages.push_back({mySeat, line});
            // A new answer in each round keeps the previous round's record from being read again.
            NetMessage answer;
            call(request, answer);
            // Taken after the call, so that a slow answer is still followed by a full pause.
            last = nowMs();
            if (answer.messageType == NetMessageType::tableInfo) {
                mWaitTable = answer.tableInfo;
                mUser.setWaitTexts(mWaitTable.description, playersText(mWaitTable), text);
                for (const ChatMessage& c : answer.chatMessages) {
                    // Guards the index into players; a line from any other number is shown without
                    // a name.
                    const bool seated = c.playerNr >= 0 && c.playerNr < 4;
                    mUser.appendWaitChat(seated ? mWaitTable.players[c.playerNr].userName : "",
                                         c.message);
                }
                // Asks only for what is new: after 3 messages the next query starts at number 3,
                // otherwise the log would repeat them.
                request.firstExpectedMessageNr += static_cast<int>(answer.chatMessages.size());
                if (mWaitTable.state == stateA || mWaitTable.state == stateB) {
                    reached = true;
                    break;
                }
            } else if (answer.messageType == NetMessageType::status) {
                status = answer.status;
                break;
            }
        }
        // Reached only if this round did not end the wait, so a wanted state wins over a button
        // pressed in the same round.
        const int chosen = mUser.waitChoice();
        if (chosen >= 0) {
            choice = chosen;
            break;
        }
    }
    mUser.closeWait();
    // A pressed button leaves status at 0 and gives no notice.
    if (status != 0 && status != netStatusOk) mUser.notice("JOINING_NOT_POSSIBLE", "");
    // A netStatusOk answer counts as success too, although no wanted state was seen.
    return (reached || status == netStatusOk) && choice < 0;
}

// Each pass of the loop works out the free seats afresh, so after a failed step a plain continue
// returns to waiting. True means the table was completed, false that it was not created or was
// given up.
bool OnlineLobby::createTable(int type) {
    tableNr = -1;
    mySeat = 0;
    gameType = type;
    creating = true;
    NetMessage request;
    NetMessage answer;
    const std::string rules = mSetup.rulesText ? mSetup.rulesText(type) : std::string();
    request.setCreateTable(type, mSetup.user, mSetup.ownPortrait, rules);
    if (!call(request, answer) || answer.messageType != NetMessageType::tableCreated) {
        mUser.notice("NO_SERVER_RESPONSE", "");
        return false;
    }
    tableNr = answer.tableNr;
    clearSeats();
    while (true) {
        int accepted = 0;
        // free[0] stays false because seat 0 is the host's own.
        bool free[4] = {false, false, false, false};
        for (int s = 1; s < 4; ++s) {
            if (mSeats[s].remote)
                ++accepted;
            else
                free[s] = true;
        }
        // Three accepted players fill the table, which then starts without a button.
        if (accepted == 3) break;
        std::vector<std::string> choices = {mUser.text("CANCEL")};
        // Starting is offered once somebody has joined. Its index is 1, after cancel at 0, which
        // the test for choice 1 below depends on.
        if (accepted > 0) choices.push_back(mUser.text("START_GAME"));
        int choice = -1;
        if (waitForAnswer(tableNr, tableStateRequest, tableStateRequest,
                          mUser.text("WAIT_FOR_PLAYERS"), choices, choice)) {
            const NetUser requester = mWaitTable.requester;
            const std::string message = mWaitTable.userMessage;
            // Number 4 lies beyond the seats 0 to 3 and stands for the requester, who has no seat
            // yet.
            request.setGetPortrait(tableNr, 4);
            if (!call(request, answer) || answer.messageType != NetMessageType::portrait)
                continue;
            const std::string portrait = validPortrait(answer.portrait);
            std::string reason = mUser.text("REJECT_REASON");
            const int s = mUser.placeRequester(requester.userName, portrait, message, free, reason);
            if (s < 1 || s > 3 || !free[s]) {
                // Rejecting opens the table again, with the reason for the guest to read, so that
                // others can ask.
                request.setTableStateOpen(tableNr, reason);
                call(request, answer);
                continue;
            }
            request.setAddRequester(tableNr, s, tableStateOpen);
            // A refused placement leaves the seat free.
            if (!call(request, answer) || isRefusal(answer)) continue;
            mSeats[s] = {requester.userName, requester.userKey, portrait, true};
            continue;
        }
        // Cancel arrives below, and so does a wait that a status answer ended; the table is then
        // deleted.
        if (choice == 1) break;
        request.setDeleteTable(tableNr);
        post(request);
        return false;
    }
    return completeTable();
}

// Seats without a remote player go to local persons: with one guest on seat 2, player infos are
// sent for 0, 1 and 3. The answers are not examined and the result is true.
bool OnlineLobby::completeTable() {
    NetMessage request;
    NetMessage answer;
    for (int j = 0; j < 4; ++j) {
        if (mSeats[j].remote) continue;
        if (j == 0) {
            request.setPlayerInfo(tableNr, mySeat, mSetup.user.userName, mSetup.ownPortrait);
            mSeats[0] = {mSetup.user.userName, mSetup.user.userKey, mSetup.ownPortrait, false};
        } else {
            request.setPlayerInfo(tableNr, j, mSetup.personName[j], mSetup.personPortrait[j]);
            mSeats[j] = {mSetup.personName[j], "", mSetup.personPortrait[j], false};
        }
        call(request, answer);
    }
    // Must come after the player infos, because guests copy the names and fetch the portraits once
    // they see the complete state.
    request.setTableStateComplete(tableNr, "");
    call(request, answer);
    return true;
}

void OnlineLobby::leaveJoinedTable(int table, int seat) {
    NetMessage request;
    request.setDeletePlayer(table, seat);
    post(request);
}

bool OnlineLobby::joinTable(int row) {
    if (row < 4 || row >= static_cast<int>(mRows.size())) return false;
    // A copy, because the calls below process events and a refresh of the list would rebuild
    // mRows.
    const TableInfo table = mRows[row];
    mySeat = -1;
    const std::string message = mUser.askJoinMessage();
    NetMessage request;
    NetMessage answer;
    request.setTableStateRequest(table.tableNr, mSetup.user, mSetup.ownPortrait, message);
    if (!call(request, answer)) {
        mUser.notice("NO_SERVER_RESPONSE", "");
        return false;
    }
    if (isRefusal(answer)) {
        mUser.notice("JOINING_NOT_POSSIBLE", "");
        return false;
    }
    const std::vector<std::string> cancel = {mUser.text("CANCEL")};
    int choice = -1;
    // A table goes back to open whether the host accepts or rejects, so the state alone does not
    // tell which; the search for the own seat below does.
    if (!waitForAnswer(table.tableNr, tableStateOpen, tableStateComplete,
                       mUser.text("WAIT_FOR_ACCEPT"), cancel, choice)) {
        // The request has no seat yet, so it is withdrawn under number 4.
        leaveJoinedTable(table.tableNr, 4);
        return false;
    }
    int seat = -1;
    for (int s = 0; s < 4 && seat < 0; ++s)
        if (mWaitTable.players[s] == mSetup.user) seat = s;
    // Not being among the players means rejected, and userMessage then holds the host's reason.
    if (seat < 0) {
        mUser.notice("REJECTED", mWaitTable.userMessage);
        return false;
    }
    mySeat = seat;
    // If the host completed the table along with the acceptance, there is nothing left to wait
    // for.
    if (mWaitTable.state != tableStateComplete &&
        !waitForAnswer(table.tableNr, tableStateComplete, tableStateComplete,
                       mUser.text("WAIT_FOR_TABLE_COMPLETE"), cancel, choice)) {
        leaveJoinedTable(table.tableNr, seat);
        return false;
    }
    // Set only after both waits, so an abandoned join leaves the previous table number and game
    // type; mySeat has changed by then.
    tableNr = table.tableNr;
    gameType = table.gameType;
    creating = false;
    const TableInfo copy = mWaitTable;
    // This window has no choices and is never polled; it only shows the players while the
    // portraits are fetched.
    mUser.openWait(mUser.text("WAIT_FOR_TABLE_COMPLETE"), table.description, playersText(copy),
                   mUser.text("WAIT_FOR_ANSWER"), {});
    clearSeats();
    for (int u = 0; u < 4; ++u) {
        // Turns the table so that the user sits at 0: with mySeat 2, the local seats 0, 1, 2, 3
        // are the table's 2, 3, 0, 1.
        const int w = (u + mySeat) % 4;
        mSeats[u].name = copy.players[w].userName;
        mSeats[u].userKey = copy.players[w].userKey;
        if (u == 0) {
            mSeats[0].portrait = mSetup.ownPortrait;
            continue;
        }
        request.setGetPortrait(tableNr, w);
        // A portrait that cannot be had stays empty and does not stop the join.
        if (call(request, answer) && answer.messageType == NetMessageType::portrait)
            mSeats[u].portrait = validPortrait(answer.portrait);
    }
    mUser.closeWait();
    return true;
}
