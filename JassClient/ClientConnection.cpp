/*
 * Runs asynchronous asio operations one at a time and waits for each, which gives blocking calls
 * that share one deadline. connect, fill and write all go through run; read and peek take bytes
 * from the buffer and call fill only when it is empty. Set the deadline before connect and again
 * for each new exchange, since it is a point in time and not a duration. After a failure the
 * connection is closed, and error() stays true until the next connect.
 */
#include "ClientConnection.h"

#include <algorithm>
#include <cstring>

#include <asio/connect.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

namespace {

constexpr std::size_t chunkSize = 65536;

} // namespace

// The deadline starts as the present moment, so an operation begun before setDeadline times out.
ClientConnection::ClientConnection() : mSocket(mIo), mBuffer(chunkSize), mDeadline(Clock::now()) {}

ClientConnection::~ClientConnection() {
    close();
}

// The handlers write through references to the caller's locals, so run must not return while one
// is still pending.
template <class Start, class Cancel>
asio::error_code ClientConnection::run(Start start, Cancel cancel) {
    asio::error_code result = asio::error::would_block;
    // The context stops when it runs out of work and would run nothing more without a restart.
    mIo.restart();
    start(result);
    mIo.run_until(mDeadline);
    // Not stopped means that the deadline came first. The second run lets the cancelled handler
    // finish, and timed_out then replaces whatever result it stored.
    if (!mIo.stopped()) {
        cancel();
        mIo.run();
        result = asio::error::timed_out;
    }
    return result;
}

bool ClientConnection::connect(const std::string& host, int port, const std::string& localAddress) {
    close();
    mError = false;
    asio::ip::tcp::resolver resolver(mIo);
    asio::ip::tcp::resolver::results_type endpoints;
    asio::error_code ec = run(
        [&](asio::error_code& r) {
            resolver.async_resolve(host, std::to_string(port),
                                   [&](const asio::error_code& e, auto results) {
                                       r = e;
                                       endpoints = std::move(results);
                                   });
        },
        [&] { resolver.cancel(); });
    if (ec) return false;

    asio::ip::address local;
    if (!localAddress.empty()) {
        local = asio::ip::make_address(localAddress, ec);
        if (ec) return false;
    }
    for (const auto& entry : endpoints) {
        const asio::ip::tcp::endpoint endpoint = entry.endpoint();
        // Opened afresh for each endpoint, because one host can have both IPv4 and IPv6 addresses.
        // A local address of the other family fails in bind, and the loop goes on to the next
        // endpoint.
        mSocket.open(endpoint.protocol(), ec);
        if (ec) continue;
        if (!localAddress.empty()) mSocket.bind(asio::ip::tcp::endpoint(local, 0), ec);
        if (!ec) {
            ec = run(
                [&](asio::error_code& r) {
                    mSocket.async_connect(endpoint, [&](const asio::error_code& e) { r = e; });
                },
                [&] { mSocket.close(); });
        }
        if (!ec) {
            mClosed = false;
            mBegin = mEnd = 0;
            return true;
        }
        asio::error_code ignored;
        mSocket.close(ignored);
        if (Clock::now() >= mDeadline) break;
    }
    return false;
}

void ClientConnection::close() {
    asio::error_code ignored;
    if (mSocket.is_open()) {
        mSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        mSocket.close(ignored);
    }
    // Unread bytes are dropped with the connection, but mError is kept so that the caller can
    // still ask why it ended.
    mClosed = true;
    mBegin = mEnd = 0;
}

// Call it only with an empty buffer: new bytes overwrite the old ones from the start.
bool ClientConnection::fill() {
    if (mClosed || mError) return false;
    std::size_t got = 0;
    const asio::error_code ec = run(
        [&](asio::error_code& r) {
            mSocket.async_read_some(asio::buffer(mBuffer),
                                    [&](const asio::error_code& e, std::size_t n) {
                                        r = e;
                                        got = n;
                                    });
        },
        [&] { mSocket.close(); });
    mBegin = 0;
    mEnd = got;
    if (got > 0) return true;
    // An orderly end by the peer closes without setting mError; a timeout or any other failure
    // sets it.
    if (ec == asio::error::eof) {
        close();
    } else {
        mError = true;
        close();
    }
    return false;
}

bool ClientConnection::read(char* data, std::size_t n) {
    mCount = 0;
    while (mCount < n) {
        if (mBegin == mEnd && !fill()) break;
        // With n = 10 and 4 bytes buffered, the first round takes 4; if fill then brings 20, the
        // second takes 6 and leaves 14 for the next call.
        const std::size_t take = std::min(n - mCount, mEnd - mBegin);
        std::memcpy(data + mCount, mBuffer.data() + mBegin, take);
        mBegin += take;
        mCount += take;
    }
    return mCount == n;
}

bool ClientConnection::peek(char& byte) {
    if (mBegin == mEnd && !fill()) return false;
    byte = mBuffer[mBegin];
    return true;
}

bool ClientConnection::write(const char* data, std::size_t n) {
    mCount = 0;
    if (mClosed || mError) return false;
    std::size_t sent = 0;
    const asio::error_code ec = run(
        [&](asio::error_code& r) {
            asio::async_write(mSocket, asio::buffer(data, n),
                              [&](const asio::error_code& e, std::size_t k) {
                                  r = e;
                                  sent = k;
                              });
        },
        [&] { mSocket.close(); });
    // Kept on failure too, so lastCount tells how much went out before the error.
    mCount = sent;
    if (ec) {
        mError = true;
        close();
    }
    return !ec && sent == n;
}
