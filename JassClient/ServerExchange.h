#pragma once

#include <chrono>
#include <string>

// Where the game server is and how long an exchange with it may take.
struct ServerAddress {
    std::string serverName;
    int serverPort = 0;
    int socketTimeout_s = 10;
    std::string localAddress; // to connect from; empty for any
};

// How the request goes out: header and body in one write, or the header first.
enum class RequestWrites { one, headerThenBody };

class ClientConnection;

// One HTTP exchange on a connection of its own: connected within
// socketTimeout_s, the whole answer within socketTimeout_s of the request, and
// never past hardLimit. True with the answer's body.
bool exchangeWithServer(
    ClientConnection& connection, const ServerAddress& address, const std::string& requestText,
    RequestWrites writes, std::string& body,
    std::chrono::steady_clock::time_point hardLimit = std::chrono::steady_clock::time_point::max());
