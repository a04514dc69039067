#pragma once

#include "GameService.h"

#include <asio.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

struct FrontOptions {
    std::string address = "127.0.0.1";
    unsigned short port = 8765;
    std::chrono::milliseconds requestTimeout{10000};
    std::size_t maxConnections = 2048;
    std::size_t maxConnectionsPerAddress = 256;
};

// The server's network side: one POST per connection, read within the request
// deadline, answered by the game service in one write, then closed.
class NetworkFront {
public:
    // The largest request header, and the largest body.
    static constexpr std::size_t maxHeaderBytes = 8192;
    static constexpr std::size_t maxBodyBytes = 1048576;

    // Binds and listens; throws std::system_error when it cannot.
    NetworkFront(asio::io_context& io, GameService& service, FrontOptions options, ServiceLog log);

    asio::ip::tcp::endpoint endpoint() const { return mAcceptor.local_endpoint(); }
    // Starts accepting and the once-a-second expiry of the service.
    void start();
    // Stops accepting; connections under way go on.
    void stop();
    // Connections open now.
    std::size_t connections();

private:
    asio::awaitable<void> acceptLoop();
    asio::awaitable<void> expiryLoop();
    asio::awaitable<void> serve(asio::ip::tcp::socket socket, std::string peer);
    bool admit(const std::string& peer);
    void release(const std::string& peer);

    asio::io_context& mIo;
    // Runs the accept and expiry loops and the stop, one at a time.
    asio::strand<asio::io_context::executor_type> mStrand;
    GameService& mService;
    FrontOptions mOptions;
    ServiceLog mLog;
    asio::ip::tcp::acceptor mAcceptor;
    asio::steady_timer mExpiry;
    std::mutex mMutex; // guards the connection counts
    std::size_t mConnections = 0;
    std::unordered_map<std::string, std::size_t> mPerAddress;
};

// The address of a peer as the service sees it; IPv4 for mapped addresses.
std::string peerAddress(const asio::ip::tcp::endpoint& endpoint);
