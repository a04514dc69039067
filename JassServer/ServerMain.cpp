// jass_server: the game server of the online game.

#include "GameService.h"
#include "NetworkFront.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The defaults for address, port, threads and request timeout repeat the initial values in
// FrontOptions and CommandLine, so a change there needs one here too.
const char* usage =
    "usage: jass_server [--address A] [--port N] [--threads N] [--no-address-binding]\n"
    "                   [--request-timeout S] [--idle-requester S] [--idle-host-lobby S]\n"
    "                   [--idle-host-game S] [--idle-player S]\n"
    "  --address A           address to listen on (default 127.0.0.1, loopback only)\n"
    "  --port N              port (default 8765; 0 takes a free one)\n"
    "  --threads N           network threads (default 4)\n"
    "  --no-address-binding  let any address drive any table\n"
    "  --request-timeout S   seconds a request may take to arrive (default 10)\n"
    "  --idle-requester S    a silent join request is withdrawn (default 30)\n"
    "  --idle-host-lobby S   a silent host's open table is deleted (default 120)\n"
    "  --idle-host-game S    a silent host's table in play is deleted (default 600)\n"
    "  --idle-player S       a silent seated player has left (default 180)\n";

struct CommandLine {
    FrontOptions front;
    ServiceOptions service;
    int threads = 4;
};

// The whole text must be one number within the limits, both included. "80x" and an empty text
// fail, and so does NaN, because its comparisons are false. value is written even on failure, so
// only the result tells whether it can be used.
bool readNumber(const char* text, double low, double high, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && low <= value && value <= high;
}

// False with a message when the arguments are not understood.
bool parse(int argc, char** argv, CommandLine& line, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Handled before the check for a following argument, because this option takes no value
        // and may stand last.
        if (option == "--no-address-binding") {
            line.service.addressBinding = false;
            continue;
        }
        if (option == "--help" || option == "-h") {
            // False with an empty error means that help was asked for: main then prints the usage
            // on stdout and exits with 0 instead of 2.
            error.clear();
            return false;
        }
        if (i + 1 >= argc) {
            error = "missing value after " + option;
            return false;
        }
        const char* value = argv[++i];
        double number = 0;
        auto seconds = [&](std::chrono::seconds& out) {
            if (!readNumber(value, 1, 86400, number)) return false;
            // Fractions are dropped: "1.9" passes the range check and gives 1 second.
            out = std::chrono::seconds(static_cast<long>(number));
            return true;
        };
        bool ok = true;
        if (option == "--address") {
            std::error_code bad;
            asio::ip::make_address(value, bad);
            ok = !bad;
            line.front.address = value;
        } else if (option == "--port") {
            ok = readNumber(value, 0, 65535, number);
            line.front.port = static_cast<unsigned short>(number);
        } else if (option == "--threads") {
            ok = readNumber(value, 1, 256, number);
            line.threads = static_cast<int>(number);
        } else if (option == "--request-timeout") {
            ok = readNumber(value, 0.1, 3600, number);
            // Scaled before the cast so that fractions count: 2.5 gives 2500 ms.
            line.front.requestTimeout = std::chrono::milliseconds(static_cast<long>(number * 1000));
        } else if (option == "--idle-requester") {
            ok = seconds(line.service.requesterIdle);
        } else if (option == "--idle-host-lobby") {
            ok = seconds(line.service.hostLobbyIdle);
        } else if (option == "--idle-host-game") {
            ok = seconds(line.service.hostGameIdle);
        } else if (option == "--idle-player") {
            ok = seconds(line.service.playerIdle);
        } else {
            error = "unknown option " + option;
            return false;
        }
        if (!ok) {
            error = "bad value for " + option + ": " + value;
            return false;
        }
    }
    return true;
}

std::mutex logMutex;

// The service and the network front both get this function, and their work may run on several
// threads. The stamp is built in local buffers, with gmtime_r instead of the shared buffer of
// gmtime, so the lock is needed only for the write, where it keeps lines from mixing.
void logLine(const std::string& line) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::lock_guard<std::mutex> lock(logMutex);
    std::cerr << stamp << ' ' << line << '\n' << std::flush;
}

// Room for the connection caps: raise the soft descriptor limit to the hard one.
std::size_t raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        // Read again because setrlimit can fail; the result is then the limit really in force.
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    return static_cast<std::size_t>(limit.rlim_cur);
}

std::string shown(const asio::ip::tcp::endpoint& endpoint) {
    const std::string address = endpoint.address().to_string();
    const std::string port = std::to_string(endpoint.port());
    return endpoint.address().is_v6() ? "[" + address + "]:" + port : address + ":" + port;
}

} // namespace

int main(int argc, char** argv) {
    CommandLine line;
    std::string error;
    if (!parse(argc, argv, line, error)) {
        if (error.empty()) {
            std::cout << usage;
            return 0;
        }
        std::cerr << "jass_server: " << error << '\n' << usage;
        return 2;
    }
    // Writing to a connection the peer has closed would otherwise raise SIGPIPE and end the whole
    // server; ignored, it comes back as an ordinary write error.
    std::signal(SIGPIPE, SIG_IGN);
    const std::size_t descriptors = raiseDescriptorLimit();
    // Keeps 64 descriptors for everything that is not a connection: a limit of 1024 lowers the
    // default cap of 2048 to 960. The test also keeps the unsigned subtraction from wrapping.
    if (descriptors > 64) line.front.maxConnections = std::min(line.front.maxConnections, descriptors - 64);

    // Locals are destroyed in reverse order, so the context and the service outlive the front, the
    // signal set and the timer, which refer to them.
    asio::io_context io(line.threads);
    GameService service(line.service, makeMemoryTableStore(), logLine);
    // A pointer, so that construction can sit inside the try block while the front itself lives
    // until main returns.
    std::unique_ptr<NetworkFront> front;
    try {
        front = std::make_unique<NetworkFront>(io, service, line.front, logLine);
    } catch (const std::system_error& failure) {
        std::cerr << "jass_server: cannot listen on " << line.front.address << ":" << line.front.port << ": "
                  << failure.code().message() << '\n';
        return 1;
    }
    // The endpoint is asked of the bound socket, so with port 0 this shows the port really taken.
    std::cout << "listening on " << shown(front->endpoint()) << std::endl;
    logLine(std::string("address binding ") + (line.service.addressBinding ? "on" : "off") + ", " +
            std::to_string(line.threads) + " threads");

    // On a signal: no new connections; those under way get up to two seconds.
    asio::signal_set signals(io, SIGINT, SIGTERM);
    asio::steady_timer drain(io);
    ServerTime drainLimit{};
    // Checks every 20 ms whether the last connection has closed or the limit has passed, and then
    // stops the context, which makes run return in all threads. Each wait gets a copy of the
    // function; its references to locals stay valid because main joins the workers before it
    // returns.
    std::function<void(std::error_code)> awaitDrain = [&](std::error_code) {
        if (front->connections() == 0 || ServerClock::now() >= drainLimit) {
            io.stop();
            return;
        }
        drain.expires_after(std::chrono::milliseconds(20));
        drain.async_wait(awaitDrain);
    };
    signals.async_wait([&](std::error_code failure, int) {
        if (failure) return;
        logLine("stopping");
        front->stop();
        // Must be set before the first check: the initial time point is the clock's epoch, which
        // would count as already passed.
        drainLimit = ServerClock::now() + std::chrono::seconds(2);
        awaitDrain({});
    });
    front->start();
    std::vector<std::thread> workers;
    // Starts at 1 because the main thread also runs the context: 4 threads means three workers,
    // and 1 means none.
    for (int i = 1; i < line.threads; ++i) workers.emplace_back([&io] { io.run(); });
    io.run();
    for (std::thread& worker : workers) worker.join();
    logLine("stopped");
    return 0;
}
