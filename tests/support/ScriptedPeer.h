/*
 * Runs a small TCP server on its own thread, so that a client under test talks to a real socket
 * with answers fixed beforehand. The constructor listens before it starts the thread, so port() is
 * valid at once and early connections wait in the listen queue. From then on the two threads
 * exchange the request list, guarded by a mutex, and an atomic stop flag, which the destructor
 * sets before it joins.
 */
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "HttpHeader.h"

// A game server stand-in on the loopback: it accepts connections one after
// the other, records each request (header and Content-Length bytes of body)
// and then plays the connection's script: chunks with pauses, or silence.
struct PeerStep {
    std::string bytes;
    int pauseMs = 0; // after the bytes
};

struct PeerScript {
    std::vector<PeerStep> steps;
    bool silent = false; // answers nothing and keeps the connection open
};

inline PeerScript answerScript(const std::string& body) {
    // The body "abc" gives a header with Content-Length: 3, a blank line and abc, sent as a single
    // step without a pause.
    return {{{"HTTP/1.0 200 OK\nContent-Length: " + std::to_string(body.size()) + "\n\n" + body}}};
}

class ScriptedPeer {
public:
    // Connection i plays scripts[i]; the last script repeats.
    explicit ScriptedPeer(std::vector<PeerScript> scripts) : mScripts(std::move(scripts)) {
        mListen = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so tests can run side by side; getsockname then
        // reads the number chosen.
        a.sin_port = 0;
        ::bind(mListen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(mListen, 8);
        socklen_t len = sizeof a;
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&a), &len);
        mPort = ntohs(a.sin_port);
        mThread = std::thread([this] { serve(); });
    }
    // The listening socket is closed only after the join, since the thread polls it until then. A
    // pause already begun is slept to its end first.
    ~ScriptedPeer() {
        mStop = true;
        mThread.join();
        ::close(mListen);
    }

    int port() const { return mPort; }
    std::vector<std::string> requests() const {
        std::lock_guard lock(mMutex);
        return mRequests;
    }
    // Waits up to the given time for n recorded requests.
    bool waitForRequests(std::size_t n,
                         std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (requests().size() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    bool readable(int fd) {
        while (!mStop) {
            // The short time-out brings the loop back to mStop about every 20 ms, so false means
            // that the peer is stopping.
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    void serve() {
        for (std::size_t i = 0; readable(mListen); i++) {
            const int fd = ::accept(mListen, nullptr, nullptr);
            if (fd < 0) continue;
            // With two scripts, connections 0, 1 and 2 play scripts 0, 1 and 1. The list must hold
            // at least one script, or the index has nothing to point at.
            const PeerScript& script = mScripts[std::min(i, mScripts.size() - 1)];
            // Recorded before the answer goes out, so a client that has its answer finds its
            // request in the list.
            record(fd);
            // Later connections are not accepted while this one is held. Once mStop ends the wait,
            // the loop below sends nothing.
            if (script.silent) {
                while (!mStop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            for (const PeerStep& step : script.steps) {
                if (mStop) break;
                // A step without bytes is a plain pause. MSG_NOSIGNAL keeps a client that has
                // already closed from ending the test process with SIGPIPE.
                if (!step.bytes.empty())
                    ::send(fd, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL);
                std::this_thread::sleep_for(std::chrono::milliseconds(step.pauseMs));
            }
            ::close(fd);
        }
    }
    // Reads the request header and its body, or until the client closes.
    void record(int fd) {
        std::string bytes;
        char chunk[65536];
        for (;;) {
            HttpHeader h;
            std::size_t consumed = 0;
            // Parsing starts again from the first byte after each chunk. With 80 bytes consumed
            // and a body length of 20, reading ends at 100 bytes. A negative length counts as 0,
            // as it would otherwise turn into a huge unsigned number.
            if (h.parse(bytes, false, consumed) == HttpHeader::Parse::complete &&
                bytes.size() >= consumed + std::size_t(std::max(0, h.bodyLength())))
                break;
            if (!readable(fd)) break;
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            bytes.append(chunk, std::size_t(n));
        }
        // A request cut short by a close or a stop is recorded too, with the bytes that arrived.
        std::lock_guard lock(mMutex);
        mRequests.push_back(bytes);
    }

    std::vector<PeerScript> mScripts;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    mutable std::mutex mMutex;
    std::vector<std::string> mRequests;
    std::thread mThread;
};

// A loopback port that nobody listens on.
inline int closedPort() {
    // Binding to port 0 makes the system choose a free port; listen is never called, and the
    // number read back outlives the socket.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}
