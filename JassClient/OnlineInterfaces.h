#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CommSettings;
struct NetMessage;

// A seat's speech bubble on the table view (chat lines during play).
class SeatTextView {
public:
    virtual ~SeatTextView() = default;
    virtual void showPlayerText(int seat, const std::string& text) = 0;
};

// The user side of online play: texts, notices, questions and the wait window.
// The program implements it with its windows, tests with recorders.
class OnlineUser {
public:
    virtual ~OnlineUser() = default;

    // The text of a key in the user's language.
    virtual std::string text(const std::string& key) = 0;
    // A message box with the text of key, its %s filled with arg.
    virtual void notice(const std::string& key, const std::string& arg) = 0;
    // The "PLAYER_IDLE" question about the named player; true on Yes.
    virtual bool askIdle(const std::string& name) = 0;
    // The message that goes with a join request.
    virtual std::string askJoinMessage() = 0;
    // Places a requester on one of the free seats 1..3 (freeSeats by table
    // seat) or rejects with 0, filling reason.
    virtual int placeRequester(const std::string& name, const std::string& portrait,
                               const std::string& message, const bool freeSeats[4],
                               std::string& reason) = 0;

    // The modeless wait window: three lines, a chat log and choice buttons.
    virtual void openWait(const std::string& title, const std::string& line1,
                          const std::string& line2, const std::string& line3,
                          const std::vector<std::string>& choices) = 0;
    virtual void setWaitTexts(const std::string& line1, const std::string& line2,
                              const std::string& line3) = 0;
    virtual void appendWaitChat(const std::string& name, const std::string& text) = 0;
    // The next line typed into the wait window and not yet sent.
    virtual bool nextPendingChat(std::string& line) = 0;
    // The index of the choice pressed, -1 while none.
    virtual int waitChoice() = 0;
    virtual void closeWait() = 0;

    // Keeps the windows painted while a blocking call waits.
    virtual void processEvents() = 0;
    // One round of a wait: events, then a pause of about pause_ms.
    virtual void waitRound(int pause_ms) = 0;
};

// Milliseconds of a steady clock.
using OnlineClock = std::function<std::int64_t()>;
OnlineClock steadyOnlineClock();

// The hand-over to the worker that a table link uses; the program's goes to
// the settings' CommThread, tests use fakes.
class LinkTransport {
public:
    virtual ~LinkTransport() = default;
    virtual bool isBusy() const = 0;
    virtual bool hasFailed() const = 0;
    virtual bool retry() = 0;
    virtual bool startRequest(const NetMessage& request) = 0;
    virtual bool fetchResponse(NetMessage& answer) = 0;
    // A request whose answer nobody reads.
    virtual void post(const NetMessage& request) = 0;
};

// The settings' worker under a ticket of its own.
std::unique_ptr<LinkTransport> makeCommThreadTransport(CommSettings& settings);

// What a link needs beside its table: the time-outs, the transport, the clock.
struct LinkSetup {
    int playerTimeout_s = 60;
    int pollInterval_ms = 1000;
    std::unique_ptr<LinkTransport> transport;
    OnlineClock clock;

    // The program's: the settings' values and worker, the steady clock.
    static LinkSetup fromSettings(CommSettings& settings);
};

// The setup with the steady clock where it has none.
LinkSetup withClock(LinkSetup setup);

// The most bytes of lines one request carries; the rest wait for the next.
constexpr std::size_t maxRequestLineBytes = 512 * 1024;
