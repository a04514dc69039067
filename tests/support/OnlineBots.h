/*
 * Answers questions meant for the person at the screen from public fields a test fills beforehand,
 * and logs notices, requests and chat in others for later checks. Scripted queues are used up from
 * the front, one entry per call, and give a fixed answer once empty. No lock is taken, so set the
 * fields before the thread that uses the object starts and read them after it has been joined.
 */
#pragma once

// Headless participants of online play: a user side that answers from a
// script and records what it was told, a view that records chat lines.

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "OnlineInterfaces.h"

// A 4 x 4 PNG as the protocol carries it.
inline const std::string testPortrait =
    "89504E470D0A1A0A0000000D49484452000000040000000408020000002693092900000006624B474400FF"
    "00FF00FFA0BDA7930000000C4944415408996360201D000000340001234383750000000049454E44AE4260"
    "82";

class RecordingView : public SeatTextView {
public:
    std::vector<std::pair<int, std::string>> lines;
    void showPlayerText(int seat, const std::string& text) override { lines.emplace_back(seat, text); }
};

// Left at its defaults it agrees to the idle question, rejects each request and presses nothing.
class ScriptedUser : public OnlineUser {
public:
    std::vector<std::pair<std::string, std::string>> notices; // key, argument
    std::vector<std::string> idleAsked;
    bool idleAnswer = true;
    std::string joinMessage = "may I";
    // Placements in order: a seat 1..3, or 0 to reject with rejectReason.
    std::deque<int> placements;
    std::string rejectReason;
    std::vector<std::string> requestsSeen; // names placed or rejected
    // One list per seat; freeSeen[s][i] belongs to the request named in requestsSeen[i].
    std::vector<bool> freeSeen[4];
    std::deque<std::string> chatToType;
    std::vector<std::pair<std::string, std::string>> waitChat; // name, text
    int waitsOpened = 0;
    bool waitOpen = false;
    // Presses choice `pressChoice` once `pressAfter` waits have opened, when set.
    int pressChoice = -1;
    // With 2, waitChoice reports no press during the first wait and pressChoice from the second
    // on; a negative value turns pressing off.
    int pressInWait = -1;
    std::vector<std::string> lastChoices;
    std::function<void()> onEvents;

    std::string text(const std::string& key) override { return key; }
    void notice(const std::string& key, const std::string& arg) override {
        notices.emplace_back(key, arg);
    }
    bool askIdle(const std::string& name) override {
        idleAsked.push_back(name);
        return idleAnswer;
    }
    std::string askJoinMessage() override { return joinMessage; }
    // With placements {0, 3, 1, 2} the first request is rejected, the next three get seats 3, 1
    // and 2, and a fifth is rejected because the queue is empty.
    int placeRequester(const std::string& name, const std::string&, const std::string&,
                       const bool freeSeats[4], std::string& reason) override {
        requestsSeen.push_back(name);
        for (int s = 0; s < 4; ++s) freeSeen[s].push_back(freeSeats[s]);
        int seat = 0;
        if (!placements.empty()) {
            seat = placements.front();
            placements.pop_front();
        }
        // An empty rejectReason leaves the text the caller passed in.
        if (seat == 0) reason = rejectReason.empty() ? reason : rejectReason;
        return seat;
    }
    void openWait(const std::string&, const std::string&, const std::string&, const std::string&,
                  const std::vector<std::string>& choices) override {
        ++waitsOpened;
        waitOpen = true;
        lastChoices = choices;
    }
    void setWaitTexts(const std::string&, const std::string&, const std::string&) override {}
    void appendWaitChat(const std::string& name, const std::string& text) override {
        waitChat.emplace_back(name, text);
    }
    bool nextPendingChat(std::string& line) override {
        if (chatToType.empty()) return false;
        line = chatToType.front();
        chatToType.pop_front();
        return true;
    }
    // The press is not used up: each call gives the same choice while the condition holds, even
    // after closeWait.
    int waitChoice() override {
        return pressInWait >= 0 && waitsOpened >= pressInWait ? pressChoice : -1;
    }
    void closeWait() override { waitOpen = false; }
    void processEvents() override {
        if (onEvents) onEvents();
    }
    // Events run before the sleep, so onEvents gets its turn even with a pause of 0.
    void waitRound(int pause_ms) override {
        processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    }

    bool told(const std::string& key) const {
        for (const auto& n : notices)
            if (n.first == key) return true;
        return false;
    }
    int count(const std::string& key) const {
        int n = 0;
        for (const auto& x : notices) n += x.first == key;
        return n;
    }
};
