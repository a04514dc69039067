/*
 * Serves a lobby and a line relay for tables of four seats, where seat 0 is the host and 1 to 3
 * are guests. A request enters through handle, which locks, clears out silent parties, records the
 * time and lets dispatch pick a handler; the handler checks the peer's rights, changes the table
 * in the store and builds the answer. Each guest seat has two numbered streams: exchangePlayer
 * fills fromSeat and reads toSeat, exchangeTable does the reverse. Lines stay stored until their
 * reader names a higher expected number, so a lost answer can be fetched again.
 */
#include "GameService.h"

#include <algorithm>
#include <climits>

namespace {

NetMessage statusAnswer(int status) {
    NetMessage answer;
    answer.setStatus(status);
    return answer;
}

NetMessage refused() { return statusAnswer(serverStatusRefused); }
NetMessage done() { return statusAnswer(netStatusOk); }

bool isSeat(int seat) { return 0 <= seat && seat < 4; }
bool isGuestSeat(int seat) { return 1 <= seat && seat < 4; }

bool nameFits(const std::string& text) { return text.size() <= ServiceLimits::nameBytes; }
bool textFits(const std::string& text) { return text.size() <= ServiceLimits::textBytes; }
bool userFits(const NetUser& user) { return nameFits(user.userName) && nameFits(user.userKey); }
// An empty string means that no portrait was sent, which is within bounds; askToJoin asks for
// more.
bool portraitFits(const std::string& hex) { return hex.empty() || isAcceptablePortrait(hex); }

bool listFits(const MessageList& list) {
    if (list.messages.size() > ServiceLimits::linesPerList) return false;
    for (const std::string& line : list.messages)
        if (line.size() > ServiceLimits::lineBytes) return false;
    return true;
}

// The bounds every request must keep, whatever its table.
bool withinBounds(const NetMessage& request) {
    // Only the fields that the handler of each type stores are measured. Sizes count bytes, not
    // characters.
    switch (request.messageType) {
    case NetMessageType::exchangeTableMessages:
        return std::all_of(std::begin(request.playerMessages), std::end(request.playerMessages), listFits);
    case NetMessageType::exchangePlayerMessages:
        return listFits(request.messages);
    case NetMessageType::createTable:
        return userFits(request.user) && textFits(request.description) && portraitFits(request.portrait);
    case NetMessageType::setTableStateRequest:
        return userFits(request.user) && textFits(request.userMessage) && portraitFits(request.portrait);
    case NetMessageType::setTableStateOpen:
    case NetMessageType::setTableStateComplete:
        return textFits(request.userMessage);
    case NetMessageType::getTableInfo:
        return std::all_of(request.chatMessages.begin(), request.chatMessages.end(),
                           [](const ChatMessage& c) { return c.message.size() <= ServiceLimits::chatBytes; });
    case NetMessageType::setPlayerInfo:
        // The key needs no check, because playerInfo takes only the name from the sent user.
        return nameFits(request.user.userName) && portraitFits(request.portrait);
    default:
        return true;
    }
}

int hexValue(char c) {
    if ('0' <= c && c <= '9') return c - '0';
    if ('A' <= c && c <= 'F') return c - 'A' + 10;
    // Lower-case digits also end here, so a portrait has to be written in upper-case hex.
    return -1;
}

std::uint32_t bigEndian(const unsigned char* p) {
    // The casts come before the shifts, since a first byte of 128 or more would otherwise reach
    // the sign bit of int.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::string seatText(int seat) { return "seat " + std::to_string(seat); }

} // namespace

// Judges a portrait by its PNG header alone: the signature, the chunk name, and the width and
// height at bytes 16 and 20. The rest has to be hex digits within the size limit but is not
// decoded.
bool isAcceptablePortrait(const std::string& hex) {
    constexpr std::size_t headerBytes = 24; // signature and the IHDR chunk up to the height
    if (hex.size() > ServiceLimits::portraitHexBytes || hex.size() % 2 != 0 || hex.size() < 2 * headerBytes)
        return false;
    // Has to come before the decoding below, where a -1 from hexValue would spoil the byte.
    if (!std::all_of(hex.begin(), hex.end(), [](char c) { return hexValue(c) >= 0; })) return false;
    unsigned char head[headerBytes];
    for (std::size_t i = 0; i < headerBytes; ++i)
        head[i] = static_cast<unsigned char>(hexValue(hex[2 * i]) * 16 + hexValue(hex[2 * i + 1]));
    static const unsigned char signature[12] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
    if (!std::equal(signature, signature + 12, head)) return false;
    if (!std::equal(head + 12, head + 16, "IHDR")) return false;
    const std::uint32_t width = bigEndian(head + 16), height = bigEndian(head + 20);
    return 1 <= width && width <= std::uint32_t(ServiceLimits::portraitPixels) && 1 <= height &&
           height <= std::uint32_t(ServiceLimits::portraitPixels);
}

// A non-zero seed makes the sequence of table numbers repeatable; 0 draws the seed from the
// system's random source.
GameService::GameService(ServiceOptions options, std::unique_ptr<TableStore> store, ServiceLog log)
    : mOptions(options), mStore(std::move(store)), mLog(std::move(log)),
      mRandom(options.seed != 0 ? options.seed : std::random_device{}() * 0x9E3779B97F4A7C15ull ^ std::random_device{}()) {}

std::size_t GameService::tableCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mStore->size();
}

NetMessage GameService::handle(const NetMessage& request, const std::string& peer, ServerTime now) {
    // A std::mutex cannot be locked twice by one thread, so nothing reached from dispatch may call
    // handle, expire or tableCount.
    std::lock_guard<std::mutex> lock(mMutex);
    // Sweeping first lets the request meet the table as the time limits leave it; requests within
    // a second of the last sweep skip it. mSwept covers the first call, when there is no earlier
    // time to compare with.
    if (!mSwept || now - mLastSweep >= std::chrono::seconds(1)) sweep(now);
    // touch and the handlers stamp tables and seats with mNow, so it must be set before dispatch.
    mNow = now;
    return dispatch(request, peer);
}

std::string GameService::handleText(std::string_view body, const std::string& peer, ServerTime now) {
    NetMessage request;
    NetMessage answer;
    // Parsing here and writing the answer below run without the lock, which handle takes for
    // itself.
    if (request.fromJson(std::string(body)))
        answer = handle(request, peer, now);
    else
        answer.setStatus(serverStatusMalformed);
    std::string text;
    answer.toJson(text);
    return text;
}

void GameService::expire(ServerTime now) {
    std::lock_guard<std::mutex> lock(mMutex);
    sweep(now);
}

// Applies the time limits for requesters, hosts and guests. It works from its argument and not
// from mNow, so expire can run it without a request. A party whose silence exactly equals its
// limit is kept.
void GameService::sweep(ServerTime now) {
    mSwept = true;
    mLastSweep = now;
    // Collected first and removed after the walk, because erasing a table inside forEach would
    // change the store being walked.
    std::vector<int> silentHosts;
    mStore->forEach([&](ServerTable& table) {
        if (table.state == tableStateRequest && now - table.requesterSeen > mOptions.requesterIdle) {
            log(table, "join request withdrawn, requester silent", table.requesterAddress);
            table.state = tableStateOpen;
            table.clearRequester();
        }
        // Read after the requester check, which may just have reopened the table. A complete table
        // has its own limit for host silence.
        const auto hostIdle = table.state == tableStateComplete ? mOptions.hostGameIdle : mOptions.hostLobbyIdle;
        if (now - table.hostSeen > hostIdle) silentHosts.push_back(table.tableNr);
        for (int s = 1; s < 4; ++s) {
            const ServerSeat& seat = table.seats[s];
            if (seat.joined && !seat.left && now - seat.seen > mOptions.playerIdle)
                seatLeft(table, s, "silent");
        }
    });
    for (int nr : silentHosts) removeTable(nr, "deleted, host silent");
}

NetMessage GameService::dispatch(const NetMessage& request, const std::string& peer) {
    using T = NetMessageType;
    // Sorts out the types that need no table and rejects unknown ones before any lookup. The types
    // that break out of this switch are the ones the second switch handles.
    switch (request.messageType) {
    case T::createTable:
        return withinBounds(request) ? createTable(request, peer) : refused();
    case T::getOpenTables:
        return getOpenTables(request);
    case T::exchangeTableMessages:
    case T::exchangePlayerMessages:
    case T::setTableStateRequest:
    case T::addRequester:
    case T::setTableStateOpen:
    case T::setTableStateComplete:
    case T::getTableInfo:
    case T::getPortrait:
    case T::setPlayerInfo:
    case T::deleteTable:
    case T::deletePlayer:
        break;
    default:
        return statusAnswer(serverStatusMalformed);
    }
    ServerTable* table = mStore->find(request.tableNr);
    if (table == nullptr) return statusAnswer(netStatusTableGone);
    // Checked before touch, so a request that is too large does not count as a sign of life.
    if (!withinBounds(request)) return refused();
    touch(*table, peer);
    switch (request.messageType) {
    case T::exchangeTableMessages: return exchangeTable(*table, request, peer);
    case T::exchangePlayerMessages: return exchangePlayer(*table, request, peer);
    case T::setTableStateRequest: return askToJoin(*table, request, peer);
    case T::addRequester: return addRequester(*table, request, peer);
    case T::setTableStateOpen: return reject(*table, request, peer);
    case T::setTableStateComplete: return complete(*table, request, peer);
    case T::getTableInfo: return tableInfo(*table, request, peer);
    case T::getPortrait: return portrait(*table, request, peer);
    case T::setPlayerInfo: return playerInfo(*table, request, peer);
    case T::deleteTable: return deleteTable(*table, peer);
    // Reached only by deletePlayer, thanks to the first switch. A new table request must be added
    // to both switches, or it would be treated as a player leaving.
    default: return deletePlayer(*table, request, peer);
    }
}

// --- who may do what ---

bool GameService::isHost(const ServerTable& table, const std::string& peer) const {
    // With addressBinding off no address is compared and every peer passes as host; the checks for
    // seats and requesters follow the same option.
    return !mOptions.addressBinding || table.hostAddress == peer;
}

bool GameService::seatAddressIs(const ServerTable& table, int seat, const std::string& peer) const {
    return !mOptions.addressBinding || table.seats[seat].address == peer;
}

bool GameService::ownsSeat(const ServerTable& table, int seat, const std::string& peer) const {
    if (seat == 0) return isHost(table, peer);
    // The range test comes first because seatAddressIs uses the seat as an index without checking
    // it.
    return isGuestSeat(seat) && table.seats[seat].joined && !table.seats[seat].left &&
           seatAddressIs(table, seat, peer);
}

bool GameService::isRequester(const ServerTable& table, const std::string& peer) const {
    return table.state == tableStateRequest && (!mOptions.addressBinding || table.requesterAddress == peer);
}

bool GameService::isParticipant(const ServerTable& table, const std::string& peer) const {
    if (isHost(table, peer) || isRequester(table, peer)) return true;
    for (int s = 1; s < 4; ++s)
        if (table.seats[s].joined && table.seats[s].address == peer) return true;
    return false;
}

void GameService::touch(ServerTable& table, const std::string& peer) {
    // Compares addresses even when binding is off, so handlers stamp the host or seat again once
    // the right is established. One address may hold several roles and refreshes all of them.
    if (table.hostAddress == peer) table.hostSeen = mNow;
    if (table.state == tableStateRequest && table.requesterAddress == peer) table.requesterSeen = mNow;
    for (int s = 1; s < 4; ++s)
        if (table.seats[s].joined && table.seats[s].address == peer) table.seats[s].seen = mNow;
}

// --- lobby ---

NetMessage GameService::createTable(const NetMessage& request, const std::string& peer) {
    if (request.gameType < 0 || request.gameType > 3) return refused();
    // Two limits apply, one for the whole service and one for the tables hosted from a single
    // address.
    if (mStore->size() >= ServiceLimits::tables || mStore->hostedBy(peer) >= ServiceLimits::tablesPerAddress) {
        if (mLog) mLog("table refused to " + peer + ": too many tables");
        return refused();
    }
    ServerTable table;
    table.tableNr = newTableNr();
    table.gameType = request.gameType;
    table.state = tableStateOpen;
    table.sequence = ++mSequence;
    table.hostAddress = peer;
    table.hostSeen = mNow;
    table.description = request.description;
    // The host takes seat 0 without a joined flag being set; its rights come from hostAddress, and
    // the loops over joined seats start at 1.
    ServerSeat& host = table.seats[0];
    host.user = request.user;
    host.portrait = request.portrait;
    host.address = peer;
    host.seen = mNow;
    ServerTable& stored = mStore->insert(std::move(table));
    // Clients compare this number with the one they hold, so raising it makes their next
    // getOpenTables return a full list.
    mStore->raiseListState();
    log(stored, "created, game type " + std::to_string(stored.gameType), peer);
    NetMessage answer;
    answer.reset(NetMessageType::tableCreated);
    answer.tableNr = stored.tableNr;
    return answer;
}

NetMessage GameService::getOpenTables(const NetMessage& request) {
    NetMessage answer;
    answer.reset(NetMessageType::tableList);
    answer.listState = mStore->listState();
    // An answer without tables but with the same number tells the client that its list is still
    // current.
    if (request.listState == answer.listState) return answer;
    // The whole list must fit one answer; tables beyond that wait for a later list.
    std::size_t budget = ServiceLimits::listBytes;
    for (const ServerTable* table : mStore->openTables()) {
        TableInfo entry;
        entry.tableNr = table->tableNr;
        entry.gameType = table->gameType;
        entry.description = table->description;
        // An estimate: fixed allowances plus the text. A description of 100 bytes and four names
        // of 10 count as 256 + 100 + 4 * 74 = 652. The list ends at the first table that does not
        // fit, even if a smaller one follows.
        std::size_t bytes = 256 + entry.description.size();
        for (int s = 0; s < 4; ++s) {
            entry.players[s].userName = table->seats[s].user.userName;
            bytes += 64 + entry.players[s].userName.size();
        }
        if (bytes > budget) break;
        budget -= bytes;
        answer.tables.push_back(std::move(entry));
    }
    return answer;
}

NetMessage GameService::askToJoin(ServerTable& table, const NetMessage& request, const std::string& peer) {
    if (table.state == tableStateRequest) {
        // The same player asking again (a lost answer) is told yes again.
        if (table.requesterAddress == peer && table.requester == request.user) return done();
        return refused();
    }
    // One request at a time per table, and only with a portrait, though withinBounds accepts an
    // empty one. The seat is not chosen here; the host names it in addRequester.
    if (table.state != tableStateOpen || !table.hasFreeSeat() || request.portrait.empty()) return refused();
    table.state = tableStateRequest;
    table.requester = request.user;
    table.requesterPortrait = request.portrait;
    table.requesterAddress = peer;
    table.requesterSeen = mNow;
    table.userMessage = request.userMessage;
    log(table, "join request", peer);
    return done();
}

NetMessage GameService::tableInfo(ServerTable& table, const NetMessage& request, const std::string& peer) {
    if (isParticipant(table, peer)) {
        // The claimed seat is used as author only if the peer owns it. Otherwise, as for a
        // requester who has no seat yet, the entry is stored with -1.
        const int author = ownsSeat(table, request.playerNr, peer) ? request.playerNr : -1;
        for (const ChatMessage& chat : request.chatMessages) {
            // Once the chat is full, further entries are dropped while the rest of the answer is
            // still given.
            if (table.chat.size() >= ServiceLimits::chatEntries) break;
            table.chat.push_back({author, chat.message});
        }
    }
    NetMessage answer;
    answer.reset(NetMessageType::tableInfo);
    TableInfo& info = answer.tableInfo;
    info.tableNr = table.tableNr;
    info.gameType = table.gameType;
    info.state = table.state;
    info.description = table.description;
    info.userMessage = table.userMessage;
    // Keys and instance numbers go back only to the address that gave them.
    auto shown = [&](const NetUser& user, const std::string& address) {
        NetUser copy = user;
        if (address != peer) {
            copy.userKey.clear();
            copy.instanceNr = 0;
        }
        return copy;
    };
    if (table.state == tableStateRequest) info.requester = shown(table.requester, table.requesterAddress);
    for (int s = 0; s < 4; ++s) info.players[s] = shown(table.seats[s].user, table.seats[s].address);
    std::size_t budget = ServiceLimits::answerLineBytes;
    // A chat entry's number is its index. Negative numbers start at 0, and one past the end
    // returns no entries. If the budget cuts the answer short, the client goes on from the next
    // number.
    const std::size_t first = static_cast<std::size_t>(std::max(request.firstExpectedMessageNr, 0));
    for (std::size_t i = first; i < table.chat.size(); ++i) {
        if (table.chat[i].message.size() > budget) break;
        budget -= table.chat[i].message.size();
        answer.chatMessages.push_back(table.chat[i]);
    }
    return answer;
}

NetMessage GameService::portrait(ServerTable& table, const NetMessage& request, const std::string& peer) {
    if (!isParticipant(table, peer)) return refused();
    const std::string* hex = nullptr;
    // Player number 4 stands for the requester, who has no seat yet, and is valid only while a
    // request is pending. deletePlayer uses the same number.
    if (isSeat(request.playerNr))
        hex = &table.seats[request.playerNr].portrait;
    else if (request.playerNr == 4 && table.state == tableStateRequest)
        hex = &table.requesterPortrait;
    if (hex == nullptr || hex->empty()) return refused();
    NetMessage answer;
    answer.reset(NetMessageType::portrait);
    answer.portrait = *hex;
    return answer;
}

// --- the host's requests ---

NetMessage GameService::addRequester(ServerTable& table, const NetMessage& request, const std::string& peer) {
    if (!isHost(table, peer)) return refused();
    table.hostSeen = mNow;
    const int s = request.playerNr;
    // A seat that was left keeps its joined flag, so it cannot be given to another player.
    if (table.state != tableStateRequest || !isGuestSeat(s) || table.seats[s].joined) return refused();
    ServerSeat& seat = table.seats[s];
    // Starts from an empty seat, which discards a name or portrait set through playerInfo and
    // gives the newcomer fresh streams.
    seat = ServerSeat();
    seat.user = table.requester;
    seat.portrait = table.requesterPortrait;
    seat.address = table.requesterAddress;
    seat.joined = true;
    seat.seen = mNow;
    log(table, "requester seated at " + seatText(s), seat.address);
    // Clears only after the seat has copied user, portrait and address from the requester fields.
    table.clearRequester();
    table.userMessage.clear();
    // Any state other than open completes the table.
    table.state = request.newState == tableStateOpen ? tableStateOpen : tableStateComplete;
    if (table.state == tableStateComplete) log(table, "complete", peer);
    mStore->raiseListState();
    return done();
}

NetMessage GameService::reject(ServerTable& table, const NetMessage& request, const std::string& peer) {
    if (!isHost(table, peer)) return refused();
    table.hostSeen = mNow;
    // A complete table cannot be reopened. On an open table the call only replaces the user
    // message, with no requester to turn away.
    if (table.state == tableStateComplete) return refused();
    if (table.state == tableStateRequest) log(table, "join request rejected", table.requesterAddress);
    table.state = tableStateOpen;
    table.clearRequester();
    table.userMessage = request.userMessage;
    return done();
}

NetMessage GameService::complete(ServerTable& table, const NetMessage& request, const std::string& peer) {
    if (!isHost(table, peer)) return refused();
    table.hostSeen = mNow;
    // A repeated call only updates the message; the list number is raised and the log written on
    // the first one.
    if (table.state != tableStateComplete) {
        table.state = tableStateComplete;
        table.clearRequester();
        mStore->raiseListState();
        log(table, "complete", peer);
    }
    table.userMessage = request.userMessage;
    return done();
}

NetMessage GameService::playerInfo(ServerTable& table, const NetMessage& request, const std::string& peer) {
    if (!isHost(table, peer)) return refused();
    table.hostSeen = mNow;
    const int s = request.playerNr;
    // The host may describe itself or a guest seat that nobody has joined, but may not overwrite a
    // joined player.
    if (!isSeat(s) || (s > 0 && table.seats[s].joined)) return refused();
    ServerSeat& seat = table.seats[s];
    seat.user.userName = request.user.userName;
    // A guest seat filled in by the host carries no key or instance number, while seat 0 keeps its
    // own.
    if (s > 0) {
        seat.user.userKey.clear();
        seat.user.instanceNr = 0;
    }
    seat.portrait = request.portrait;
    if (table.listed()) mStore->raiseListState();
    return done();
}

NetMessage GameService::deleteTable(ServerTable& table, const std::string& peer) {
    if (!isHost(table, peer)) return refused();
    // Destroys the table behind the reference, so nothing may use it afterwards.
    removeTable(table.tableNr, "deleted by host", peer);
    return done();
}

NetMessage GameService::deletePlayer(ServerTable& table, const NetMessage& request, const std::string& peer) {
    const int s = request.playerNr;
    if (s == 4) {
        if (!isRequester(table, peer)) return refused();
        log(table, "join request withdrawn", table.requesterAddress);
        table.state = tableStateOpen;
        table.clearRequester();
        return done();
    }
    if (!isGuestSeat(s) || !table.seats[s].joined || !seatAddressIs(table, s, peer)) return refused();
    // Leaving twice is answered with ok both times, but logged and carried out once.
    if (!table.seats[s].left) seatLeft(table, s, "left");
    return done();
}

// --- the message streams ---

bool GameService::store(LineStream& stream, const MessageList& list) {
    if (list.messages.empty()) return true;
    // Numbers overlap when a sender repeats lines. With next at 10, a list of four lines from 8
    // has 8 and 9 skipped and 10 and 11 stored. A list from 11 would leave a gap, so none of it is
    // taken. The sums use long long because the first number comes from the request and could
    // overflow an int.
    const long long next = stream.next();
    const long long first = list.firstMessageNr;
    if (first > next) return false;
    for (std::size_t i = 0; i < list.messages.size(); ++i)
        if (first + static_cast<long long>(i) >= next) stream.lines.push_back(list.messages[i]);
    return true;
}

void GameService::confirm(LineStream& stream, int firstExpected) {
    const int upTo = std::min(firstExpected, stream.next());
    if (upTo <= stream.confirmed) return;
    stream.confirmed = upTo;
    while (stream.base < stream.confirmed) {
        stream.lines.pop_front();
        // Must move with each removed line, as base is the number of the line at the front.
        ++stream.base;
    }
}

void GameService::fill(MessageList& out, const LineStream& stream, int firstExpected, std::size_t& budget) {
    // A number below base refers to lines already dropped, so the answer starts at base and
    // reports that as firstMessageNr. Sending removes nothing; only confirm does.
    const int start = std::clamp(std::max(firstExpected, 0), stream.base, stream.next());
    out.firstMessageNr = start;
    out.messages.clear();
    for (std::size_t i = static_cast<std::size_t>(start - stream.base); i < stream.lines.size(); ++i) {
        const std::string& line = stream.lines[i];
        if (line.size() > budget) {
            // The budget is shared by the seats of one answer. Setting it to 0 stops later streams
            // from adding text after this one was cut.
            budget = 0;
            break;
        }
        budget -= line.size();
        out.messages.push_back(line);
    }
}

// Limits the lines waiting for a reader. Too many for the host end the whole table; too many for a
// guest only make that seat leave. After false the table no longer exists, and the caller must not
// touch it or its seats.
bool GameService::checkReaders(ServerTable& table) {
    for (int s = 1; s < 4; ++s) {
        ServerSeat& seat = table.seats[s];
        if (!seat.joined) continue;
        if (seat.fromSeat.unconfirmed() > ServiceLimits::unconfirmedLines) {
            removeTable(table.tableNr, "deleted, host not reading");
            return false;
        }
        if (!seat.left && seat.toSeat.unconfirmed() > ServiceLimits::unconfirmedLines)
            seatLeft(table, s, "not reading");
    }
    return true;
}

NetMessage GameService::exchangeTable(ServerTable& table, const NetMessage& request, const std::string& peer) {
    if (!isHost(table, peer)) return refused();
    table.hostSeen = mNow;
    for (int s = 1; s < 4; ++s) {
        ServerSeat& seat = table.seats[s];
        if (!seat.joined || seat.left) continue; // nobody reads these lines
        if (!store(seat.toSeat, request.playerMessages[s]))
            log(table, "gap in the lines to " + seatText(s) + ", not stored", peer);
    }
    // Includes seats that have left, whose last lines the host still collects. Confirming before
    // checkReaders means that only lines still unread count against the limit.
    for (int s = 1; s < 4; ++s) confirm(table.seats[s].fromSeat, request.firstExpectedPlayerMessageNrs[s]);
    if (!checkReaders(table)) return statusAnswer(netStatusTableGone);
    NetMessage answer;
    answer.reset(NetMessageType::playerMessages);
    std::size_t budget = ServiceLimits::answerLineBytes;
    for (int s = 0; s < 4; ++s) {
        const ServerSeat& seat = table.seats[s];
        fill(answer.playerMessages[s], seat.fromSeat, request.firstExpectedPlayerMessageNrs[s], budget);
        // A seat that has left is reported once its last lines are delivered.
        if (seat.left && answer.playerMessages[s].messages.empty()) answer.playerMessages[s].firstMessageNr = -2;
    }
    return answer;
}

NetMessage GameService::exchangePlayer(ServerTable& table, const NetMessage& request, const std::string& peer) {
    const int s = request.playerNr;
    // A guest without a valid seat is told that the table is gone, not that it was refused.
    if (!isGuestSeat(s) || !table.seats[s].joined || table.seats[s].left || !seatAddressIs(table, s, peer))
        return statusAnswer(netStatusTableGone);
    ServerSeat& seat = table.seats[s];
    seat.seen = mNow;
    if (!store(seat.fromSeat, request.messages))
        log(table, "gap in the lines from " + seatText(s) + ", not stored", peer);
    confirm(seat.toSeat, request.firstExpectedMessageNr);
    // The order matters: if checkReaders removed the table, seat is dangling and the short circuit
    // keeps it from being read. Otherwise the check may just have made this very seat leave.
    if (!checkReaders(table) || seat.left) return statusAnswer(netStatusTableGone);
    NetMessage answer;
    answer.reset(NetMessageType::messages);
    std::size_t budget = ServiceLimits::answerLineBytes;
    fill(answer.messages, seat.toSeat, request.firstExpectedMessageNr, budget);
    return answer;
}

// --- bookkeeping ---

void GameService::seatLeft(ServerTable& table, int seat, const char* why) {
    ServerSeat& s = table.seats[seat];
    s.left = true;
    // Taken before the lines are cleared, so the numbering stays where it was and nothing counts
    // as unconfirmed. fromSeat is left alone, because the host has still to read what the player
    // sent last.
    const int next = s.toSeat.next();
    s.toSeat.lines.clear();
    s.toSeat.base = s.toSeat.confirmed = next;
    log(table, seatText(seat) + " " + why, s.address);
}

void GameService::removeTable(int tableNr, const char* why, const std::string& address) {
    ServerTable* table = mStore->find(tableNr);
    if (table == nullptr) return;
    log(*table, why, address.empty() ? table->hostAddress : address);
    // Read before the erase, which invalidates the pointer. The list number is raised only if the
    // table was listed.
    const bool listed = table->listed();
    mStore->erase(tableNr);
    if (listed) mStore->raiseListState();
}

void GameService::log(const ServerTable& table, const std::string& what, const std::string& address) {
    if (!mLog) return;
    std::string line = "table " + std::to_string(table.tableNr) + ": " + what;
    if (!address.empty()) line += " (" + address + ")";
    mLog(line);
}

int GameService::newTableNr() {
    // Numbers start at 1, so 0 and negative values never name a table. A number in use is drawn
    // again.
    std::uniform_int_distribution<int> numbers(1, INT_MAX);
    int nr;
    do nr = numbers(mRandom);
    while (mStore->contains(nr));
    return nr;
}
