#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "ByteStream.h"

// A TCP client connection whose every operation ends by one deadline: a peer
// that is silent or trickles cannot hold the calling thread past it.
class ClientConnection : public ByteStream {
public:
    using Clock = std::chrono::steady_clock;

    ClientConnection();
    ~ClientConnection() override;

    void setDeadline(Clock::time_point deadline) { mDeadline = deadline; }
    // Looks the host up and connects, from localAddress when it is not empty.
    bool connect(const std::string& host, int port, const std::string& localAddress);
    void close();

    bool read(char* data, std::size_t n) override;
    bool peek(char& byte) override;
    bool write(const char* data, std::size_t n) override;
    std::size_t lastCount() const override { return mCount; }
    bool error() const override { return mError; }

private:
    // Runs the operation started by start until it completes or the deadline
    // passes; then cancel stops it and the result is timed_out.
    template <class Start, class Cancel> asio::error_code run(Start start, Cancel cancel);
    // Reads what has arrived into the buffer, waiting for at least one byte.
    bool fill();

    asio::io_context mIo;
    asio::ip::tcp::socket mSocket;
    std::vector<char> mBuffer;
    std::size_t mBegin = 0;
    std::size_t mEnd = 0;
    std::size_t mCount = 0;
    bool mError = false;
    bool mClosed = true;
    Clock::time_point mDeadline;
};
