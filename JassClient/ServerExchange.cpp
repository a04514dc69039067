/*
 * Sends one request and reads its answer over a connection that the caller supplies. Connect,
 * write, header read and body read run in that order, and the first one to fail closes the
 * connection and leaves body empty. On success the connection stays open, so closing it is left to
 * the caller.
 */
#include "ServerExchange.h"

#include <algorithm>

#include "ClientConnection.h"
#include "HttpHeader.h"

bool exchangeWithServer(ClientConnection& connection, const ServerAddress& address,
                        const std::string& requestText, RequestWrites writes, std::string& body,
                        std::chrono::steady_clock::time_point hardLimit) {
    using Clock = std::chrono::steady_clock;
    const auto timeout = std::chrono::seconds(address.socketTimeout_s);
    body.clear();
    // With a 10 s timeout and hardLimit 4 s away, connecting gets 4 s.
    connection.setDeadline(std::min(Clock::now() + timeout, hardLimit));
    if (!connection.connect(address.serverName, address.serverPort, address.localAddress)) {
        connection.close();
        return false;
    }
    // Restarts the clock, so a slow connect takes nothing from the time for request and answer.
    connection.setDeadline(std::min(Clock::now() + timeout, hardLimit));

    HttpHeader request;
    request.makeRequest();
    request.setIntField("Content-Length", int(requestText.size()));
    bool written = false;
    if (writes == RequestWrites::one) {
        const std::string text = request.toString() + requestText;
        written = connection.write(text.data(), text.size());
    } else {
        written =
            request.write(connection) && connection.write(requestText.data(), requestText.size());
    }
    if (!written || connection.error()) {
        connection.close();
        return false;
    }

    HttpHeader answer;
    if (!answer.read(connection)) {
        connection.close();
        return false;
    }
    const int n = answer.bodyLength();
    // A negative length must stop here, since the cast to size_t below would turn it into a huge
    // size.
    if (n < 0) {
        connection.close();
        return false;
    }
    body.resize(std::size_t(n));
    if (!connection.read(body.data(), body.size())) {
        body.clear();
        connection.close();
        return false;
    }
    return true;
}
