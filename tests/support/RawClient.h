#pragma once

// A bare TCP client for the game server's tests: sends bytes in parts, from a
// chosen loopback address, and reads until the server closes.

#include "HttpHeader.h"
#include "NetMessage.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

class RawClient {
public:
    explicit RawClient(int port, const std::string& from = "127.0.0.1") {
        mSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        bind(mSocket, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        mConnected = connect(mSocket, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    }
    ~RawClient() {
        if (mSocket >= 0) close(mSocket);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return mConnected; }

    bool send(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(mSocket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Tells the server that nothing more will come.
    void finishSending() { shutdown(mSocket, SHUT_WR); }

    // Everything until the server closes; closed tells whether it did within
    // the time.
    std::string receive(std::chrono::milliseconds within, bool& closed) {
        std::string data;
        closed = false;
        const auto end = std::chrono::steady_clock::now() + within;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return data;
            pollfd p{mSocket, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[65536];
            const ssize_t n = recv(mSocket, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closed = true;
                return data;
            }
            data.append(buffer, static_cast<std::size_t>(n));
        }
    }
    std::string receive(std::chrono::milliseconds within = std::chrono::milliseconds(5000)) {
        bool closed;
        return receive(within, closed);
    }

private:
    int mSocket = -1;
    bool mConnected = false;
};

// A request as the program writes it: LF line ends, the two fields.
inline std::string postText(const std::string& body, const std::string& lineEnd = "\n") {
    return "POST Trivano HTTP/1.0" + lineEnd + "Content-Length: " + std::to_string(body.size()) + lineEnd +
           "Content-Type: text/json" + lineEnd + lineEnd + body;
}

// Splits an answer into its header and a readable message; false when it is
// none.
inline bool readAnswer(const std::string& bytes, HttpHeader& header, NetMessage& answer, std::string* body = nullptr) {
    std::size_t consumed = 0;
    if (header.parse(bytes, true, consumed) != HttpHeader::Parse::complete) return false;
    const int length = header.bodyLength();
    if (length < 0 || bytes.size() - consumed != static_cast<std::size_t>(length)) return false;
    if (body != nullptr) *body = bytes.substr(consumed);
    return answer.fromJson(bytes.substr(consumed));
}
