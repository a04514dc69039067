#pragma once

#include "NetMessage.h"
#include "ServerTable.h"
#include "TableStore.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>

// Status answers of the server beside the protocol's done (1) and table gone
// (4): refused, and a body that is no request.
constexpr int serverStatusRefused = 3;
constexpr int serverStatusMalformed = 5;

// Bounds on what a request may carry or leave behind.
struct ServiceLimits {
    static constexpr std::size_t nameBytes = 128;         // user names and keys
    static constexpr std::size_t textBytes = 1024;        // description, user messages
    static constexpr std::size_t chatBytes = 1031;        // one lobby chat text
    static constexpr std::size_t portraitHexBytes = 262144;
    static constexpr int portraitPixels = 512;            // width and height
    static constexpr std::size_t lineBytes = 4096;        // one stream line
    static constexpr std::size_t linesPerList = 2000;
    static constexpr int unconfirmedLines = 20000;        // a reader this far behind is gone
    static constexpr std::size_t answerLineBytes = 524288;
    static constexpr std::size_t chatEntries = 1000;      // a table's lobby chat
    static constexpr std::size_t tablesPerAddress = 8;
    static constexpr std::size_t tables = 2000;
    static constexpr std::size_t listBytes = 983040;      // a table list answer
};

struct ServiceOptions {
    bool addressBinding = true;
    std::chrono::seconds requesterIdle{30};
    std::chrono::seconds hostLobbyIdle{120};
    std::chrono::seconds hostGameIdle{600};
    std::chrono::seconds playerIdle{180};
    std::uint64_t seed = 0; // of the table numbers; 0 takes one from the system
};

// One line per table event; never keys, portraits or texts.
using ServiceLog = std::function<void(const std::string& line)>;

// The game server's logic: one request from a peer address at a time, under
// one lock, with the time passed in. Knows no sockets.
class GameService {
public:
    GameService(ServiceOptions options, std::unique_ptr<TableStore> store, ServiceLog log = {});

    NetMessage handle(const NetMessage& request, const std::string& peer, ServerTime now);
    // The body of a request to the body of its answer; an unreadable body
    // gets status 5.
    std::string handleText(std::string_view body, const std::string& peer, ServerTime now);
    // Withdraws, deletes and frees whatever has been silent too long.
    void expire(ServerTime now);

    std::size_t tableCount() const;

private:
    void sweep(ServerTime now);
    NetMessage dispatch(const NetMessage& request, const std::string& peer);
    NetMessage createTable(const NetMessage& request, const std::string& peer);
    NetMessage getOpenTables(const NetMessage& request);
    NetMessage askToJoin(ServerTable& table, const NetMessage& request, const std::string& peer);
    NetMessage tableInfo(ServerTable& table, const NetMessage& request, const std::string& peer);
    NetMessage portrait(ServerTable& table, const NetMessage& request, const std::string& peer);
    NetMessage addRequester(ServerTable& table, const NetMessage& request, const std::string& peer);
    NetMessage reject(ServerTable& table, const NetMessage& request, const std::string& peer);
    NetMessage complete(ServerTable& table, const NetMessage& request, const std::string& peer);
    NetMessage playerInfo(ServerTable& table, const NetMessage& request, const std::string& peer);
    NetMessage deleteTable(ServerTable& table, const std::string& peer);
    NetMessage deletePlayer(ServerTable& table, const NetMessage& request, const std::string& peer);
    NetMessage exchangeTable(ServerTable& table, const NetMessage& request, const std::string& peer);
    NetMessage exchangePlayer(ServerTable& table, const NetMessage& request, const std::string& peer);

    bool isHost(const ServerTable& table, const std::string& peer) const;
    bool ownsSeat(const ServerTable& table, int seat, const std::string& peer) const;
    bool isRequester(const ServerTable& table, const std::string& peer) const;
    bool isParticipant(const ServerTable& table, const std::string& peer) const;
    bool seatAddressIs(const ServerTable& table, int seat, const std::string& peer) const;
    void touch(ServerTable& table, const std::string& peer);
    // Appends the lines that continue the stream; false when a gap was met.
    bool store(LineStream& stream, const MessageList& list);
    static void confirm(LineStream& stream, int firstExpected);
    static void fill(MessageList& out, const LineStream& stream, int firstExpected, std::size_t& budget);
    // Seats and tables whose reader has left too many lines unconfirmed;
    // false when the table went with them.
    bool checkReaders(ServerTable& table);
    void seatLeft(ServerTable& table, int seat, const char* why);
    void removeTable(int tableNr, const char* why, const std::string& address = {});
    void log(const ServerTable& table, const std::string& what, const std::string& address = {});
    int newTableNr();

    ServiceOptions mOptions;
    std::unique_ptr<TableStore> mStore;
    ServiceLog mLog;
    std::mt19937_64 mRandom;
    std::uint64_t mSequence = 0;
    ServerTime mNow{};
    ServerTime mLastSweep{};
    bool mSwept = false;
    mutable std::mutex mMutex;
};

// True for upper-case hexadecimal text of a PNG whose header gives at most
// the allowed size.
bool isAcceptablePortrait(const std::string& hex);
