/*
 * The constructor forks, runs the program with stdout on a pipe and stderr in a temporary log, and
 * returns once the line with the port has been read; otherwise it throws. After that mPid tells
 * whether there is a child to wait for: running() and stop() set it to -1 once the child is reaped
 * and leave the result in mExit. The destructor stops the server before it removes the log.
 */
#pragma once

// Starts the game server program on a free port, reads the port from its
// first line and stops it by its process id.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class ServerProcess {
public:
    explicit ServerProcess(const std::vector<std::string>& options = {}, const char* program = JASS_SERVER_PATH) {
        char logName[] = "/tmp/jass_server_log_XXXXXX";
        const int logFile = mkstemp(logName);
        mLogPath = logName;
        int out[2];
        if (logFile < 0 || pipe(out) != 0) throw std::runtime_error("no pipe for the server");
        std::vector<std::string> words = {program, "--port", "0"};
        words.insert(words.end(), options.begin(), options.end());
        // Built before the fork: the child may only make async-signal-safe calls.
        std::vector<char*> argv;
        // These pointers lead into the strings of words, so words must not change between here and
        // execv.
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        mPid = fork();
        if (mPid == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(logFile, STDERR_FILENO);
            close(out[0]);
            execv(argv[0], argv.data());
            // Reached when execv fails; _exit skips the exit handlers and stdio buffers copied
            // from the test program.
            _exit(127);
        }
        // With the parent's copy of the write end closed, a server that dies early gives readLine
        // an end of file instead of a full ten-second wait.
        close(out[1]);
        close(logFile);
        mOut = out[0];
        const std::string first = readLine(std::chrono::seconds(10));
        // The last colon counts, so a host part with colons does no harm: "listening on
        // host:40123" gives 40123.
        const auto colon = first.rfind(':');
        if (first.rfind("listening on ", 0) != 0 || colon == std::string::npos) {
            // The destructor does not run when the constructor throws, so the child has to be
            // ended here.
            stop();
            throw std::runtime_error("the server did not start: '" + first + "' " + log());
        }
        mPort = std::atoi(first.c_str() + colon + 1);
    }
    ~ServerProcess() {
        stop();
        if (mOut >= 0) close(mOut);
        std::remove(mLogPath.c_str());
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return mPort; }
    pid_t pid() const { return mPid; }

    bool running() {
        if (mPid <= 0) return false;
        int status = 0;
        // WNOHANG returns 0 while the child lives. Its id comes back once, and that call reaps it,
        // so the exit status must be kept now.
        if (waitpid(mPid, &status, WNOHANG) == mPid) {
            // An end by SIGTERM, signal 15, gives 143.
            mExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            mPid = -1;
            return false;
        }
        return true;
    }

    // Sends the signal and waits up to five seconds; the exit code, or 128 plus
    // the signal that ended it.
    int stop(int signal = SIGTERM) {
        // Also keeps kill() from being called with -1, which would signal every process the user
        // may reach.
        if (!running()) return mExit;
        kill(mPid, signal);
        for (int i = 0; i < 500 && running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (running()) {
            kill(mPid, SIGKILL);
            int status = 0;
            waitpid(mPid, &status, 0);
            mPid = -1;
            // A forced kill is reported as -1, not as 128 plus the signal.
            mExit = -1;
        }
        return mExit;
    }

    // What the server wrote to its log so far.
    std::string log() const {
        std::ifstream in(mLogPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string readLine(std::chrono::milliseconds within) {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < end) {
            // Waits in slices of 100 ms so that the deadline is checked even when nothing arrives.
            pollfd p{mOut, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char c;
            // One byte at a time leaves whatever follows the newline in the pipe. At end of file
            // or timeout the caller gets the unfinished line.
            if (read(mOut, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }

    pid_t mPid = -1;
    int mOut = -1;
    int mPort = 0;
    int mExit = -1;
    std::string mLogPath;
};
