/*
 * Accepts TCP connections and answers one HTTP POST on each, handing the body to the game service
 * and closing after the answer. The accept and expiry loops share one strand with stop, which
 * guards the acceptor and the timer. Every accepted socket runs on a strand of its own, so the
 * connection counters, used from all of them, are under a mutex. admit takes a place before a
 * connection is served, and release gives it back when serving ends.
 */
#include "NetworkFront.h"

#include "HttpHeader.h"

#include <asio/experimental/as_tuple.hpp>

#include <algorithm>
#include <string_view>

namespace {

constexpr auto tupled = asio::experimental::as_tuple(asio::use_awaitable);

// Reads a header from the front of the buffer. A header whose last line end
// is a lone CR is taken as complete when it announces no body, as no further
// byte may ever come.
HttpHeader::Parse parseRequestHeader(const std::string& buffer, HttpHeader& header, std::size_t& consumed) {
    HttpHeader::Parse result = header.parse(buffer, false, consumed);
    if (result == HttpHeader::Parse::needMore && !buffer.empty() && buffer.back() == '\r') {
        // Parsed into a separate header, so that a failed attempt leaves the caller's header and
        // length as they were.
        HttpHeader closed;
        std::size_t length = 0;
        if (closed.parse(buffer, true, length) == HttpHeader::Parse::complete && closed.bodyLength() == 0) {
            header = closed;
            consumed = length;
            return HttpHeader::Parse::complete;
        }
    }
    return result;
}

std::string answerText(const std::string& body) {
    HttpHeader header;
    header.setStartLine("HTTP/1.0", "200", "OK");
    header.setIntField("Content-Length", static_cast<int>(body.size()));
    header.setField("Content-Type", "text/json");
    return header.toString() + body;
}

} // namespace

// An IPv4 client that arrives through an IPv6 socket shows as ::ffff: plus its address. It is
// turned back into plain IPv4, so that the same client gives the same text, and one count, either
// way.
std::string peerAddress(const asio::ip::tcp::endpoint& endpoint) {
    asio::ip::address address = endpoint.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    return address.to_string();
}

NetworkFront::NetworkFront(asio::io_context& io, GameService& service, FrontOptions options, ServiceLog log)
    : mIo(io), mStrand(asio::make_strand(io)), mService(service), mOptions(std::move(options)), mLog(std::move(log)), mAcceptor(io),
      mExpiry(io) {
    // The throwing overloads are used here, so a bad address or a port in use ends construction
    // with an exception, before any loop starts.
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(mOptions.address), mOptions.port);
    mAcceptor.open(endpoint.protocol());
    mAcceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    mAcceptor.bind(endpoint);
    mAcceptor.listen(asio::socket_base::max_listen_connections);
}

// Both loops only run while the io_context does, and they use members throughout, so this object
// must outlive them.
void NetworkFront::start() {
    asio::co_spawn(mStrand, acceptLoop(), asio::detached);
    asio::co_spawn(mStrand, expiryLoop(), asio::detached);
}

std::size_t NetworkFront::connections() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mConnections;
}

// May be called from any thread, as the work is posted to the strand of the loops. Connections
// already being served are left to finish.
void NetworkFront::stop() {
    asio::post(mStrand, [this] {
        std::error_code ignored;
        mAcceptor.close(ignored);
        mExpiry.cancel();
    });
}

asio::awaitable<void> NetworkFront::acceptLoop() {
    asio::steady_timer pause(mIo);
    while (mAcceptor.is_open()) {
        auto [error, socket] = co_await mAcceptor.async_accept(asio::make_strand(mIo), tupled);
        // An accept may already have completed when stop closes the acceptor. It then reports no
        // abort, so the acceptor is tested as well.
        if (error == asio::error::operation_aborted || !mAcceptor.is_open()) break;
        if (error) {
            // Out of descriptors or the like: give connections time to end.
            pause.expires_after(std::chrono::milliseconds(50));
            co_await pause.async_wait(tupled);
            continue;
        }
        std::error_code endpointError;
        const auto remote = socket.remote_endpoint(endpointError);
        if (endpointError) continue;
        std::string peer = peerAddress(remote);
        if (!admit(peer)) continue; // the socket closes as it goes
        // Fetched before the call, because the order in which arguments are evaluated is not fixed
        // and the socket is moved from in one of them.
        auto executor = socket.get_executor();
        asio::co_spawn(executor, serve(std::move(socket), std::move(peer)), asio::detached);
    }
}

asio::awaitable<void> NetworkFront::expiryLoop() {
    for (;;) {
        mExpiry.expires_after(std::chrono::seconds(1));
        auto [error] = co_await mExpiry.async_wait(tupled);
        // Cancelling has no effect on a wait that has already expired, so a closed acceptor also
        // ends the loop.
        if (error || !mAcceptor.is_open()) co_return;
        mService.expire(ServerClock::now());
    }
}

bool NetworkFront::admit(const std::string& peer) {
    std::lock_guard<std::mutex> lock(mMutex);
    // The lookup creates a zero entry for a new address. If the total limit then refuses it, the
    // entry is removed again, so refused addresses leave nothing behind.
    std::size_t& fromPeer = mPerAddress[peer];
    if (mConnections >= mOptions.maxConnections || fromPeer >= mOptions.maxConnectionsPerAddress) {
        if (fromPeer == 0) mPerAddress.erase(peer);
        return false;
    }
    ++mConnections;
    ++fromPeer;
    return true;
}

// Must run exactly once for each admit that returned true.
void NetworkFront::release(const std::string& peer) {
    std::lock_guard<std::mutex> lock(mMutex);
    --mConnections;
    auto it = mPerAddress.find(peer);
    if (it != mPerAddress.end() && --it->second == 0) mPerAddress.erase(it);
}

asio::awaitable<void> NetworkFront::serve(asio::ip::tcp::socket accepted, std::string peer) {
    // Gives the place back however the coroutine ends, by any co_return or by an exception. Being
    // declared first, it is destroyed last, after the socket has closed.
    struct Slot {
        NetworkFront& front;
        const std::string& peer;
        ~Slot() { front.release(peer); }
    } slot{*this, peer};
    // Shared, so that the timer handler can hold a weak pointer: a handler already queued may run
    // after the coroutine has gone, and then finds nothing to close.
    auto socket = std::make_shared<asio::ip::tcp::socket>(std::move(accepted));

    // The deadline closes the socket, which ends any read or write under way.
    asio::steady_timer deadline(socket->get_executor());
    // Arming again cancels the earlier wait, whose handler gets an error and leaves the socket
    // open.
    auto arm = [&](std::chrono::milliseconds after) {
        deadline.expires_after(after);
        deadline.async_wait([weak = std::weak_ptr<asio::ip::tcp::socket>(socket)](std::error_code error) {
            if (auto open = weak.lock(); open && !error) open->close(error);
        });
    };
    // This one deadline covers reading the request, handling it and writing the answer.
    arm(mOptions.requestTimeout);

    std::string buffer;
    HttpHeader header;
    std::size_t headerLength = 0;
    long long bodyLength = -1;
    char chunk[16384];
    // A length of -1 means that the header is not complete yet. With a header of 120 bytes and a
    // body of 300, reading goes on until the buffer holds 420.
    while (bodyLength < 0 || buffer.size() < headerLength + static_cast<std::size_t>(bodyLength)) {
        auto [error, n] = co_await socket->async_read_some(asio::buffer(chunk), tupled);
        if (error) co_return; // closed, reset or past the deadline
        buffer.append(chunk, n);
        if (bodyLength >= 0) continue;
        // Only a line end can complete the header; a trickle of bytes is not parsed again.
        if (std::find_if(chunk, chunk + n, [](char c) { return c == '\n' || c == '\r'; }) == chunk + n) {
            if (buffer.size() > maxHeaderBytes) co_return;
            continue;
        }
        const HttpHeader::Parse parsed = parseRequestHeader(buffer, header, headerLength);
        if (parsed == HttpHeader::Parse::failed) co_return;
        if (parsed == HttpHeader::Parse::needMore) {
            if (buffer.size() > maxHeaderBytes) co_return;
            continue;
        }
        const int length = header.bodyLength();
        // The buffer may already hold part of the body, so the header's own length is tested here,
        // not the buffer's size. Refusing long bodies now bounds what the loop will collect.
        if (headerLength > maxHeaderBytes || header.word(0) != "POST" || length < 0 ||
            static_cast<std::size_t>(length) > maxBodyBytes)
            co_return;
        bodyLength = length;
    }

    // Cut to the announced length, so surplus bytes never reach the service. The view points into
    // buffer, which must stay unchanged until the answer is made.
    const std::string_view body(buffer.data() + headerLength, static_cast<std::size_t>(bodyLength));
    const std::string answer = answerText(mService.handleText(body, peer, ServerClock::now()));
    auto [writeError, written] = co_await asio::async_write(*socket, asio::buffer(answer), tupled);
    if (writeError) co_return;

    // Bytes the client sent beyond its request are read away first, so that
    // closing does not reset the connection before the answer is read.
    std::error_code error;
    socket->shutdown(asio::ip::tcp::socket::shutdown_send, error);
    if (!error && socket->available(error) > 0) {
        arm(std::chrono::milliseconds(1000));
        // Ends when the client closes, when the new deadline closes the socket, or after
        // maxBodyBytes, so a client that keeps sending cannot hold its place for long.
        for (std::size_t drained = 0; drained < maxBodyBytes;) {
            auto [readError, n] = co_await socket->async_read_some(asio::buffer(chunk), tupled);
            if (readError) break;
            drained += n;
        }
    }
    deadline.cancel();
    socket->close(error);
}
