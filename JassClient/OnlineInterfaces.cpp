/*
 * Provides the working parts behind a table link: a transport that forwards calls to the settings'
 * CommThread, a steady millisecond clock, and the setup that bundles both with the time-outs.
 */
#include "OnlineInterfaces.h"

#include <chrono>

#include "CommSettings.h"
#include "CommThread.h"
#include "NetMessage.h"

// The starting point of a steady clock is arbitrary, so only differences between two readings mean
// anything.
OnlineClock steadyOnlineClock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

namespace {

class CommThreadTransport : public LinkTransport {
public:
    // The ticket is drawn once and goes with the calls about this link's own request. The thread
    // is held by reference and must outlive the transport.
    explicit CommThreadTransport(CommThread& thread)
        : mThread(thread), mTicket(thread.newTicket()) {}
    bool isBusy() const override { return mThread.isBusy(); }
    bool hasFailed() const override { return mThread.hasFailed(mTicket); }
    bool retry() override { return mThread.retry(mTicket); }
    bool startRequest(const NetMessage& request) override {
        return mThread.startRequest(mTicket, request);
    }
    bool fetchResponse(NetMessage& answer) override {
        return mThread.fetchResponse(mTicket, answer);
    }
    // No ticket is passed here, since no answer will be fetched.
    void post(const NetMessage& request) override { mThread.post(request); }

private:
    CommThread& mThread;
    const int mTicket;
};

} // namespace

std::unique_ptr<LinkTransport> makeCommThreadTransport(CommSettings& settings) {
    return std::make_unique<CommThreadTransport>(settings.thread());
}

LinkSetup LinkSetup::fromSettings(CommSettings& settings) {
    LinkSetup setup;
    setup.playerTimeout_s = settings.playerTimeout_s;
    setup.pollInterval_ms = settings.pollInterval_ms;
    setup.transport = makeCommThreadTransport(settings);
    setup.clock = steadyOnlineClock();
    return setup;
}

// LinkSetup holds a unique_ptr and can only be moved, so callers hand theirs over and go on with
// the result.
LinkSetup withClock(LinkSetup setup) {
    if (!setup.clock) setup.clock = steadyOnlineClock();
    return setup;
}
