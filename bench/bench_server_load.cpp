// Load on the game server over loopback, a plain program that prints figures.
//
// Polling: 50 tables, each a host and three joiners on the client transport,
// polling every 100 ms. Hosts stream numbered lines to every seat, joiners
// answer each; every line is checked for loss, duplication and order.
// Saturation: closed-loop clients in growing numbers send polls as fast as
// they can; the highest rate whose p99 stays under 50 ms is reported.
//
// bench_server_load [--seconds N] [--tables N] [--threads N] [--step-seconds N]

#include "ClientConnection.h"
#include "CommSettings.h"
#include "CommThread.h"
#include "NetMessage.h"
#include "ServerExchange.h"
#include "ServerProcess.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The unit matters: pollingRun() prints count() as milliseconds, so a value written in another
// chrono type would print a wrong figure.
const auto pollInterval = 100ms;

// Time stamps written into lines are steady-clock microseconds. Writers and readers run in this
// one process, so the reader can subtract a stamp from its own clock.
long long micros(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Reads the status file word by word and skips the rest of each line whose key is not VmRSS:.
// Returns -1 when the file cannot be opened or has no such entry.
long residentKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            in >> kib;
            return kib;
        }
        in.ignore(1 << 16, '\n');
    }
    return -1;
}

struct Percentiles {
    double p50 = 0, p99 = 0, max = 0;
};

// Takes a copy because it sorts. The index is rounded down: 200 values give p50 at index 100 and
// p99 at index 198, while with 100 values p99 is index 99, the maximum. No values give zeros.
Percentiles percentiles(std::vector<double> values) {
    Percentiles p;
    if (values.empty()) return p;
    std::sort(values.begin(), values.end());
    p.p50 = values[values.size() / 2];
    p.p99 = values[std::min(values.size() - 1, values.size() * 99 / 100)];
    p.max = values.back();
    return p;
}

// Both functions take the table's index in this program, not the number the server gave it. The
// last octet is index + 1, which the cap of 250 tables in main() keeps in range. The third octet
// is 1 for hosts and 3 to 5 for joiners at seats 1 to 3, so no two clients share an address.
std::string hostAddress(int table) { return "127.0.1." + std::to_string(table + 1); }
std::string joinerAddress(int table, int seat) { return "127.0." + std::to_string(2 + seat) + "." + std::to_string(table + 1); }

// Filled only from tick() on the thread of pollingRun(), so it needs no lock.
struct Figures {
    std::vector<double> latencies; // ms per exchange
    // ms from queuing a line to its reader taking it: host to joiner, joiner to host
    std::vector<double> delivery[2];
    // Successful exchanges only; the failed ones are counted apart and add no latency.
    long exchanges = 0;
    long failed = 0;
    long badLines = 0; // lost, duplicated, reordered or unreadable
    long linesSent = 0;
    long linesTaken = 0;
};

// One polling client on its own transport worker, as a table link drives it.
class Poller {
public:
    Poller(const ServerAddress& address) : mThread(address), mTicket(mThread.newTicket()) {}
    virtual ~Poller() = default;

    // Clients start at different times: the first poll comes after the given delay.
    void startAfter(Clock::time_point now, Clock::duration delay) { mLastEnd = now - pollInterval + delay; }

    // One step of the client, called again and again without blocking. It first collects a
    // finished exchange and then, once the interval has passed, starts the next, so a client has
    // at most one request under way. The interval runs from the end of an exchange: one that takes
    // 5 ms makes a cycle of at least 105 ms.
    void tick(Clock::time_point now, bool produce, Figures& figures) {
        if (mThread.isBusy()) return;
        if (mOutstanding) {
            mOutstanding = false;
            // Set for a failed exchange too, so a retry also waits a full interval.
            mLastEnd = now;
            NetMessage answer;
            if (mThread.hasFailed(mTicket)) {
                ++figures.failed;
                // handedOver() has already emptied the queue, so a request newly built by next()
                // would lack the lines of the failed one. Hence the same ticket is retried
                // instead.
                mRetry = true;
            } else if (mThread.fetchResponse(mTicket, answer) && take(answer, now, figures)) {
                ++figures.exchanges;
                figures.latencies.push_back(millis(now - mStarted));
            } else {
                ++figures.failed;
            }
        }
        if (now - mLastEnd < pollInterval) return;
        if (mRetry) {
            // If the retry is not accepted, mRetry and mLastEnd stay as they are and the next tick
            // tries again.
            if (mThread.retry(mTicket)) {
                mRetry = false;
                mOutstanding = true;
                mStarted = now;
            }
            return;
        }
        // next() may queue new lines each time it is called. If startRequest() then refuses, they
        // stay queued and go out with a later request, still numbered without a gap.
        NetMessage request = next(now, produce, figures);
        if (mThread.startRequest(mTicket, request)) {
            handedOver();
            mOutstanding = true;
            mStarted = now;
        }
    }
    // True between polls as well; it says only that no answer is awaited.
    bool idle() const { return !mOutstanding; }

protected:
    // The contract of the subclasses: next() builds a request from the queue without emptying it,
    // handedOver() runs once for each accepted new request but not for a retry, and take() returns
    // false for an answer that is to count as failed.
    virtual NetMessage next(Clock::time_point now, bool produce, Figures& figures) = 0;
    virtual void handedOver() = 0;
    virtual bool take(const NetMessage& answer, Clock::time_point now, Figures& figures) = 0;

    // Checks one received line "<kind> <number> <time>" against the expected number.
    static void check(const std::string& line, char kind, int& expected, Clock::time_point now, Figures& figures) {
        char k = 0;
        int number = -1;
        long long stamp = 0;
        if (std::sscanf(line.c_str(), "%c %d %lld", &k, &number, &stamp) != 3 || k != kind || number != expected) {
            ++figures.badLines;
            // Picks up again behind the line just read, so one gap is one bad line: if 5 is
            // expected and 7 arrives, 8 is expected next.
            expected = number + 1;
            return;
        }
        ++expected;
        ++figures.linesTaken;
        figures.delivery[kind == 'L' ? 0 : 1].push_back((micros(now) - stamp) / 1000.0);
    }

    // Must stay declared before mTicket, whose initialiser calls newTicket() on it.
    CommThread mThread;
    int mTicket;
    bool mOutstanding = false;
    bool mRetry = false;
    Clock::time_point mStarted{};
    Clock::time_point mLastEnd{};
};

class HostPoller : public Poller {
public:
    HostPoller(const ServerAddress& address, int table) : Poller(address), mTable(table) {}

private:
    NetMessage next(Clock::time_point now, bool produce, Figures& figures) override {
        // Seat 0 is the host itself and gets no lines. While producing, each call adds one line
        // for each joiner.
        for (int s = 1; s < 4; ++s) {
            if (!produce) continue;
            // The number is that of the first queued line plus the queue's length: with 12 lines
            // handed over and one still queued, the new line is number 13.
            mQueued[s].push_back("L " + std::to_string(mSent[s] + static_cast<int>(mQueued[s].size())) + " " +
                                 std::to_string(micros(now)));
            ++figures.linesSent;
        }
        NetMessage request;
        request.setExchangeTableMessages(mTable);
        for (int s = 0; s < 4; ++s) {
            request.playerMessages[s].firstMessageNr = mSent[s];
            request.playerMessages[s].messages = mQueued[s];
            // Asks for the lines after those already received, or sends -1 as long as no answer of
            // the right type has come.
            request.firstExpectedPlayerMessageNrs[s] = mAnswered ? mReceived[s] : -1;
        }
        return request;
    }
    void handedOver() override {
        for (int s = 0; s < 4; ++s) {
            mSent[s] += static_cast<int>(mQueued[s].size());
            mQueued[s].clear();
        }
    }
    bool take(const NetMessage& answer, Clock::time_point now, Figures& figures) override {
        if (answer.messageType != NetMessageType::playerMessages) return false;
        mAnswered = true;
        for (int s = 1; s < 4; ++s) {
            const MessageList& list = answer.playerMessages[s];
            if (list.firstMessageNr == -2) return false;
            for (const std::string& line : list.messages) check(line, 'A', mExpected[s], now, figures);
            // Counts bad lines too, since this number tells the server where to go on, whereas
            // mExpected follows the numbers written inside the lines.
            mReceived[s] += static_cast<int>(list.messages.size());
        }
        return true;
    }

    int mTable;
    bool mAnswered = false;
    // The arrays are indexed by seat. mSent is the number of the first line in mQueued, so the two
    // may only change together, as in handedOver().
    int mSent[4] = {};
    int mReceived[4] = {};
    int mExpected[4] = {};
    std::vector<std::string> mQueued[4];
};

class JoinerPoller : public Poller {
public:
    JoinerPoller(const ServerAddress& address, int table, int seat) : Poller(address), mTable(table), mSeat(seat) {}

private:
    // Ignores the produce flag: a joiner's lines arise only in take() and leave with its next
    // poll. The delivery time to the host therefore includes that wait.
    NetMessage next(Clock::time_point, bool, Figures&) override {
        NetMessage request;
        request.setExchangePlayerMessages(mTable, mSeat);
        request.messages.firstMessageNr = mSent;
        request.messages.messages = mQueued;
        request.firstExpectedMessageNr = mAnswered ? mReceived : -1;
        return request;
    }
    void handedOver() override {
        mSent += static_cast<int>(mQueued.size());
        mQueued.clear();
    }
    bool take(const NetMessage& answer, Clock::time_point now, Figures& figures) override {
        if (answer.messageType != NetMessageType::messages) return false;
        mAnswered = true;
        for (const std::string& line : answer.messages.messages) {
            // check() moves the expected number on by exactly one for a line in order. After a gap
            // or a repeat it lands elsewhere, and no answer is queued.
            const int before = mExpected;
            check(line, 'L', mExpected, now, figures);
            // Each line is answered with its number and the time of its answer.
            if (mExpected == before + 1) {
                mQueued.push_back("A " + std::to_string(mSent + static_cast<int>(mQueued.size())) + " " +
                                  std::to_string(micros(now)));
                ++figures.linesSent;
            }
        }
        mReceived += static_cast<int>(answer.messages.messages.size());
        return true;
    }

    int mTable;
    int mSeat;
    bool mAnswered = false;
    int mSent = 0;
    int mReceived = 0;
    int mExpected = 0;
    std::vector<std::string> mQueued;
};

ServerAddress addressFrom(int port, const std::string& local) { return {"127.0.0.1", port, 10, local}; }

// Opens a table from the host's address and seats three joiners from theirs.
int openTable(int port, int t) {
    // The index t serves for names and addresses only; later requests need the table number from
    // the server's answer. Any unexpected answer ends the function with -1.
    CommSettings host("127.0.0.1", port, 10, 60, 100, hostAddress(t));
    NetMessage request, answer;
    request.setCreateTable(0, {"Host" + std::to_string(t), "hostkey", t}, "", "load table");
    if (!syncCallServer(host, request, answer) || answer.messageType != NetMessageType::tableCreated) return -1;
    const int table = answer.tableNr;
    static const std::string portrait =
        "89504E470D0A1A0A0000000D49484452000000400000004008060000";
    for (int s = 1; s < 4; ++s) {
        CommSettings joiner("127.0.0.1", port, 10, 60, 100, joinerAddress(t, s));
        // The order counts: the joiner asks from its own address first, then the host adds it
        // under the same number s. Only the third joiner sets the table to complete.
        request.setTableStateRequest(table, {"Joiner", "joinkey", s}, portrait, "hello");
        if (!syncCallServer(joiner, request, answer) || !answer.isStatus(1)) return -1;
        request.setAddRequester(table, s, s == 3 ? tableStateComplete : tableStateOpen);
        if (!syncCallServer(host, request, answer) || !answer.isStatus(1)) return -1;
    }
    return table;
}

struct Options {
    int seconds = 60;
    int tables = 50;
    int threads = 4;
    int stepSeconds = 3;
};

void pollingRun(int port, const std::vector<int>& tables, const Options& options) {
    std::vector<std::unique_ptr<Poller>> pollers;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        pollers.push_back(std::make_unique<HostPoller>(addressFrom(port, hostAddress(int(t))), tables[t]));
        for (int s = 1; s < 4; ++s)
            pollers.push_back(std::make_unique<JoinerPoller>(addressFrom(port, joinerAddress(int(t), s)), tables[t], s));
    }
    Figures figures;
    const auto start = Clock::now();
    std::vector<long> slots(pollers.size());
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = static_cast<long>(i);
    // Hosts and their joiners are neighbours in the list; shuffling scatters their starts over the
    // interval. The fixed seed gives the same order on each run with the same library.
    std::shuffle(slots.begin(), slots.end(), std::mt19937(5));
    // With 200 clients, slot 50 starts after 100 ms * 50 / 200 = 25 ms. The division is in whole
    // milliseconds, so slot 51 starts at 25 ms as well.
    for (std::size_t i = 0; i < pollers.size(); ++i)
        pollers[i]->startAfter(start, pollInterval * slots[i] / static_cast<long>(pollers.size()));
    const auto produceUntil = start + std::chrono::seconds(options.seconds);
    // After the last line, two more seconds of polls deliver what is under way.
    const auto end = produceUntil + 2s;
    // One clock reading serves a whole sweep over the clients, so the latencies include the wait
    // for the next sweep and are no finer than the sleep below.
    for (auto now = Clock::now(); now < end; now = Clock::now()) {
        for (auto& poller : pollers) poller->tick(now, now < produceUntil, figures);
        std::this_thread::sleep_for(200us);
    }
    // Waits at most 5 s for a sweep that finds no request under way. tick() still starts polls
    // here, so the clients must all be idle in the same sweep.
    for (auto wait = Clock::now(); Clock::now() - wait < 5s;) {
        bool idle = true;
        for (auto& poller : pollers) {
            poller->tick(Clock::now(), false, figures);
            idle = idle && poller->idle();
        }
        if (idle) break;
        std::this_thread::sleep_for(200us);
    }
    // Covers the two extra seconds and the final wait as well, so the rate is taken over more than
    // options.seconds.
    const double seconds = millis(Clock::now() - start) / 1000.0;
    const Percentiles exchange = percentiles(figures.latencies);
    const Percentiles toJoiner = percentiles(figures.delivery[0]), toHost = percentiles(figures.delivery[1]);
    std::printf("polling: %zu tables, %zu clients every %lld ms for %d s\n", tables.size(), pollers.size(),
                static_cast<long long>(pollInterval.count()), options.seconds);
    std::printf("  requests/s            %.0f\n", figures.exchanges / seconds);
    std::printf("  exchange latency ms   p50 %.2f  p99 %.2f  max %.2f\n", exchange.p50, exchange.p99, exchange.max);
    // A line waits for its writer's next poll and then for its reader's.
    std::printf("  line delivery ms      host to joiner p50 %.1f  p99 %.1f  max %.1f\n", toJoiner.p50, toJoiner.p99,
                toJoiner.max);
    std::printf("                        joiner to host p50 %.1f  p99 %.1f  max %.1f\n", toHost.p50, toHost.p99,
                toHost.max);
    // A line counts as sent once it is queued, so one that is still under way at the end shows up
    // here as lost.
    std::printf("  lines sent %ld, taken %ld, lost/duplicated/reordered %ld\n", figures.linesSent, figures.linesTaken,
                figures.badLines + (figures.linesSent - figures.linesTaken));
    std::printf("  failed exchanges      %ld of %ld\n", figures.failed, figures.failed + figures.exchanges);
}

// Closed-loop clients with the given concurrency for a few seconds.
struct Step {
    int clients = 0;
    double rate = 0;
    Percentiles latency;
    long failed = 0;
};

// Each thread collects its own figures and merges them under the mutex when it ends, so the lock
// does not disturb the measurement. The threads refer to locals of this function and must be
// joined before it returns.
Step saturationStep(int port, const std::vector<int>& tables, int clients, int seconds) {
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<double> latencies;
    long failed = 0;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            std::mt19937 random(c + 1);
            std::vector<double> mine;
            long myFailed = 0;
            ClientConnection connection;
            std::string body;
            // The flag is read between exchanges only, so a thread finishes the one it has begun.
            while (!stop) {
                const int t = static_cast<int>(random() % tables.size());
                const int seat = static_cast<int>(random() % 4);
                NetMessage request;
                std::string local;
                // Seat 0 polls as the host, 1 to 3 as joiners, each from the address its seat was
                // opened with. The polls carry no lines.
                if (seat == 0) {
                    request.setExchangeTableMessages(tables[t]);
                    for (int s = 0; s < 4; ++s) request.playerMessages[s].firstMessageNr = 0;
                    local = hostAddress(t);
                } else {
                    request.setExchangePlayerMessages(tables[t], seat);
                    request.messages.firstMessageNr = 0;
                    local = joinerAddress(t, seat);
                }
                std::string text;
                request.toJson(text);
                const auto begin = Clock::now();
                const bool ok = exchangeWithServer(connection, addressFrom(port, local), text, RequestWrites::one, body);
                // The next poll may come from another local address, so the connection is not
                // kept. Closing it and parsing the answer fall within the measured time.
                connection.close();
                NetMessage answer;
                // A status in place of messages counts as failed and leaves no latency, so the
                // rate covers successful polls only.
                if (!ok || !answer.fromJson(body) || answer.messageType == NetMessageType::status)
                    ++myFailed;
                else
                    mine.push_back(millis(Clock::now() - begin));
            }
            std::lock_guard<std::mutex> lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
            failed += myFailed;
        });
    }
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread& thread : threads) thread.join();
    Step step;
    step.clients = clients;
    // The clock is read after the joins, so the time that the last exchanges needed to finish is
    // counted too.
    step.rate = latencies.size() / (millis(Clock::now() - start) / 1000.0);
    step.latency = percentiles(latencies);
    step.failed = failed;
    return step;
}

void saturationRun(int port, const std::vector<int>& tables, const Options& options) {
    std::printf("saturation: closed-loop clients, %d s a step\n", options.stepSeconds);
    Step best;
    for (int clients : {4, 8, 16, 32, 64, 128}) {
        const Step step = saturationStep(port, tables, clients, options.stepSeconds);
        std::printf("  %3d clients  %7.0f requests/s  p50 %.2f  p99 %.2f  max %.2f ms  failed %ld\n", step.clients,
                    step.rate, step.latency.p50, step.latency.p99, step.latency.max, step.failed);
        // A step with any failure is out, however fast. A step without successful polls has rate 0
        // and cannot win; if none qualifies, the summary prints zeros.
        if (step.latency.p99 < 50 && step.failed == 0 && step.rate > best.rate) best = step;
    }
    std::printf("  highest rate with p99 under 50 ms: %.0f requests/s (%d clients, p99 %.2f ms)\n", best.rate,
                best.clients, best.latency.p99);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    // Arguments are read in pairs: an unknown key is skipped with its value, and a last one
    // without a value is ignored. Text that is no number becomes 0 and is clamped to 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (key == "--seconds") options.seconds = std::clamp(value, 1, 600);
        else if (key == "--tables") options.tables = std::clamp(value, 1, 250);
        else if (key == "--threads") options.threads = std::clamp(value, 1, 64);
        else if (key == "--step-seconds") options.stepSeconds = std::clamp(value, 1, 60);
    }
    ServerProcess server({"--threads", std::to_string(options.threads)});
    std::printf("server on port %d with %d threads\n", server.port(), options.threads);
    // Taken before any table is opened, so the later figures include the memory for the tables.
    const long before = residentKiB(server.pid());
    std::vector<int> tables;
    for (int t = 0; t < options.tables; ++t) {
        const int table = openTable(server.port(), t);
        if (table < 0) {
            std::printf("could not open table %d\n", t);
            return 1;
        }
        // The position in this list must equal t, because both runs derive the clients' addresses
        // from it.
        tables.push_back(table);
    }
    pollingRun(server.port(), tables, options);
    const long afterPolling = residentKiB(server.pid());
    saturationRun(server.port(), tables, options);
    std::printf("server memory KiB: before %ld, after polling %ld, after saturation %ld\n", before, afterPolling,
                residentKiB(server.pid()));
    // The exit code reflects how the server stopped, not the figures: lost lines or failed
    // exchanges are only printed.
    return server.stop() == 0 ? 0 : 1;
}
